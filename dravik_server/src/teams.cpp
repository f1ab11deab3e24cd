// Ruling teams: a leader's assistants with their roles, the requests that
// wait for him, and the owner's handover of an abandoned country to a new
// leader with a leadership code.

#include <algorithm>
#include <chrono>
#include <cmath>

#include "alerts.h"
#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "model/json_util.h"
#include "online/player_name.h"
#include "player_registry.h"
#include "rules/team_roles.h"
#include "seating.h"
#include "session.h"
#include "session_ledger.h"
#include "teams.h"

namespace dravik {

namespace {

// Moves accounts between three states kept on their records: a pending request (aPen), a place in
// a team (aOf with tRoles) and leading a country (country). askToAssist() records a request, or
// hands over to _takeOverWithCode() when the code matches a leadership code; act() is where the
// leader turns the request into a place or refuses it. The blocker methods answer why a change is
// not possible and change nothing, so they run before handover(). handover() and dropFromTeam()
// alter the records in memory and close links, and their callers save afterwards.
constexpr std::size_t kMaxAssistants = 4;
constexpr std::size_t kMaxRequests = 10;
// Length of the invite codes drawn here, and also the gate for leadership codes: askToAssist()
// compares a typed code with neither kind unless it has this length.
constexpr std::size_t kTeamCodeLength = 6;
constexpr std::size_t kTeamMemberIdLength = 8;

// Each of these refusals is given on both ways in, the request to assist and the takeover with a
// leadership code, so the player reads the same text on either.
const char* const kTeamAccountBanned = "هذا الحساب محظور من إدارة اللعبة";
const char* const kTeamSuspended = "حسابك موقوف مؤقتاً من إدارة اللعبة. راسل الإدارة";
const char* const kTeamBadDevice = "معرّف الجهاز غير صالح";
const char* const kTeamPhoneTaken = "رقم الجوال هذا مستخدم في هذه الجولة من حساب آخر";

std::string _teamTrim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(" \t\r\n\f\v") - first + 1));
}

// Reads a field as text whatever its JSON type. A missing or null field gives an empty string, and
// a value that is not a string is written out as JSON, so a phone sent as the number 512 becomes
// "512".
std::string _teamText(const json::object& body, std::string_view key) {
  const json::value* v = body.if_contains(key);
  if (!v || v->is_null()) return {};
  return v->is_string() ? std::string(v->get_string()) : writeJson(*v);
}

// Counts UTF-16 code units in UTF-8 text. Continuation bytes (10xxxxxx) add nothing, other bytes
// add one, and the lead byte of a four-byte character adds a second for its surrogate pair. An
// Arabic letter of two bytes counts 1, an emoji of four bytes counts 2.
std::size_t _teamUnits(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) {
    if ((c & 0xC0) != 0x80) ++n;
    if (c >= 0xF0) ++n;
  }
  return n;
}

bool _teamDeviceOk(const std::string& device) {
  const std::size_t n = _teamUnits(device);
  return n >= 8 && n <= 80;
}

// Changes ASCII letters only; other bytes, including those of multi-byte characters, pass through
// untouched.
std::string _teamUpper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

json::array _teamRoleList() {
  json::array out;
  for (std::size_t i = 0; i < enumCount<TeamRole>; ++i) {
    const auto role = static_cast<TeamRole>(i);
    out.push_back(json::object{
        {"id", std::string(toName(role))}, {"ar", teamRoleNames()[i]}, {"hint", teamRoleDescriptions()[i]}});
  }
  return out;
}

// Entries that are not strings are skipped, and the rest go through parseRoles() and back to
// names, so what is stored on a record is spelled by toName() rather than by the client. A missing
// list gives an empty result, which act() refuses for "accept" and "roles".
std::vector<std::string> _teamRoleNames(const json::object& body) {
  std::vector<std::string> given;
  if (const json::value* list = body.if_contains("roles"); list && list->is_array())
    for (const json::value& v : list->get_array())
      if (v.is_string()) given.emplace_back(v.get_string());
  std::vector<std::string> out;
  for (TeamRole role : parseRoles(given)) out.emplace_back(toName(role));
  return out;
}

}  // namespace

RoundTeams::RoundTeams(Wiring wiring) : w_(std::move(wiring)) {}

// ---- who is in which team ----------------------------------------------------------------------

std::vector<PlayerRecord*> RoundTeams::assistants() const {
  std::vector<PlayerRecord*> out;
  for (const auto& a : w_.players->all())
    if (w_.members.assists(*a)) out.push_back(a.get());
  return out;
}

// Reads aOf without testing it, so it relies on assists() being true only for accounts that have
// aOf set.
std::vector<PlayerRecord*> RoundTeams::assistantsOf(int country) const {
  std::vector<PlayerRecord*> out;
  for (PlayerRecord* a : assistants())
    if (*a->aOf == country) out.push_back(a);
  return out;
}

// The round number is compared as well as the country, so a request left from an earlier round
// does not show up for whoever leads the same country number now. An empty aPen equals no country.
std::vector<PlayerRecord*> RoundTeams::pendingFor(int country) const {
  std::vector<PlayerRecord*> out;
  for (const auto& a : w_.players->all())
    if (a->aRnd == w_.round->id && a->aPen == country) out.push_back(a.get());
  return out;
}

// A code belongs to one round. If the stored round differs from the current one, or no code
// exists, a new one is drawn and saved at once; otherwise the same code comes back on every call.
std::string RoundTeams::codeFor(PlayerRecord& leader) {
  if (leader.tCodeR != w_.round->id || leader.tCode.empty()) {
    leader.tCode = w_.changes.newCode(kTeamCodeLength);
    leader.tCodeR = w_.round->id;
    w_.players->save();
  }
  return leader.tCode;
}

// ---- the team view -----------------------------------------------------------------------------

std::optional<json::object> RoundTeams::teamJson(PlayerRecord& account) {
  // The three states are tried in the order leader, assistant, pending, and the first match
  // decides the shape of the reply. For a leader this is not a pure read: codeFor() may draw a
  // code and save the registry.
  const GameState& world = w_.round->state();
  auto member = [&](const PlayerRecord& a) {
    return json::object{{"id", a.tId},
                        {"name", a.name},
                        {"roles", textsToJson(a.tRoles)},
                        {"online", w_.members.online(a.token)},
                        {"seen", writeUtcTime(a.seen)}};
  };
  if (w_.members.leads(account)) {
    const int country = static_cast<int>(*account.country);
    json::array members;
    for (const PlayerRecord* a : assistantsOf(country)) members.push_back(member(*a));
    json::array requests;
    for (const PlayerRecord* a : pendingFor(country))
      requests.push_back(
          json::object{{"id", a->tId}, {"name", a->name}, {"age", a->age}, {"residence", a->res}});
    return json::object{{"role", "owner"},
                        {"countryAr", world.nameOf(country)},
                        {"code", codeFor(account)},
                        {"max", kMaxAssistants},
                        {"members", std::move(members)},
                        {"requests", std::move(requests)},
                        {"allRoles", _teamRoleList()}};
  }
  if (w_.members.assists(account)) {
    const int country = static_cast<int>(*account.aOf);
    const PlayerRecord* owner = w_.seating.ownerOf(country);
    json::array members;
    for (const PlayerRecord* a : assistantsOf(country))
      if (a != &account) members.push_back(member(*a));
    return json::object{{"role", "assistant"},
                        {"countryAr", world.nameOf(country)},
                        {"ownerName", owner ? owner->name : std::string()},
                        {"roles", textsToJson(account.tRoles)},
                        {"members", std::move(members)},
                        {"allRoles", _teamRoleList()}};
  }
  // aPen is tested by presence, not by value, so a request to country 0 still counts.
  if (account.aRnd == w_.round->id && account.aPen)
    return json::object{{"role", "pending"}, {"countryAr", world.nameOf(static_cast<int>(*account.aPen))}};
  return std::nullopt;
}

// ---- team actions ------------------------------------------------------------------------------

std::optional<std::string> RoundTeams::act(PlayerRecord& account, const json::object& body) {
  const std::string action = _teamText(body, "action");
  // Leaving is handled before the leader check because the one who leaves is an assistant. The
  // country is read first, since dropFromTeam() clears aOf and the owner could no longer be found
  // from the record afterwards.
  if (action == "leave") {
    const std::optional<int> country = w_.seating.teamCountry(account);
    if (!country) return "لست في فريق حكم";
    dropFromTeam(account, "غادرت فريق الحكم");
    if (PlayerRecord* owner = w_.seating.ownerOf(*country))
      w_.ledger.tell(*owner, account.name + " غادر فريق حكم دولتك");
    w_.players->save();
    return std::nullopt;
  }
  if (!w_.members.leads(account)) return "فقط صاحب الدولة يدير فريق الحكم";
  const int country = static_cast<int>(*account.country);
  if (action == "renew") {
    // Setting the code's round to 0 makes codeFor() see a mismatch and draw a new code, which also
    // stops the old one from matching in askToAssist(). This depends on the current round's id not
    // being 0.
    account.tCodeR = 0;
    codeFor(account);
    return std::nullopt;
  }
  const std::string id = _teamText(body, "id");
  PlayerRecord* m = nullptr;
  // Records without a tId are passed over. Without that test a body lacking "id" would give an
  // empty string and match the first account that never asked for a team.
  for (const auto& a : w_.players->all())
    if (!a->tId.empty() && a->tId == id) {
      m = a.get();
      break;
    }
  if (!m) return "العضو غير موجود";
  const std::vector<std::string> roles = _teamRoleNames(body);
  // assists() comes first so that aOf is read only for a current assistant.
  auto inTeam = [&] { return w_.members.assists(*m) && *m->aOf == country; };
  if (action == "accept") {
    // The request is checked again at the moment of acceptance, because the account may have asked
    // another country since the leader's list was drawn.
    if (m->aRnd != w_.round->id || m->aPen != country) return "الطلب لم يعد قائماً";
    // Room is counted here and not only when the request was made: ten requests may wait for four
    // places, so after the fourth acceptance the remaining ones are refused at this line.
    if (assistantsOf(country).size() >= kMaxAssistants) return "الفريق مكتمل (4 مساعدين)";
    if (roles.empty()) return "اختر صلاحية واحدة على الأقل";
    m->aPen.reset();
    m->aOf = country;
    m->tRoles = roles;
    w_.log(account.name + " took " + m->name + " into the team of " +
           w_.atlas->countries[static_cast<std::size_t>(country)].id);
  } else if (action == "reject") {
    if (m->aPen != country) return "الطلب لم يعد قائماً";
    m->aPen.reset();
  } else if (action == "roles") {
    if (!inTeam()) return "ليس عضواً في فريقك";
    if (roles.empty()) return "اختر صلاحية واحدة على الأقل، أو أخرجه من الفريق";
    m->tRoles = roles;
    std::string names;
    for (TeamRole role : parseRoles(roles))
      names += (names.empty() ? "" : "، ") + teamRoleNames()[enumIndex(role)];
    // An assistant with open links learns of the new roles at once; without any, the roles are
    // simply stored. find() is used so that looking up an absent token adds no empty entry to the
    // table.
    if (auto it = w_.ledger.sessions.find(m->token); it != w_.ledger.sessions.end()) {
      const std::string text = writeJson(json::object{{"op", "wallet"},
                                                      {"gold", m->gold},
                                                      {"supporter", m->sup},
                                                      {"roles", textsToJson(roles)},
                                                      {"msg", "غيّر صاحب الدولة صلاحياتك: " + names}});
      // The loop walks a copy of the list, so a change to the table's own list while messages are
      // being added cannot invalidate the iteration.
      const std::vector<Session*> open = it->second;
      for (Session* s : open) s->add(text);
    }
  } else if (action == "remove") {
    if (!inTeam()) return "ليس عضواً في فريقك";
    dropFromTeam(*m, "أخرجك صاحب الدولة من فريق الحكم");
  } else {
    return "إجراء غير معروف";
  }
  // Shared save for accept, reject, roles and remove. Refusals return earlier, before anything on
  // the record has changed.
  w_.players->save();
  return std::nullopt;
}

// ---- asking for a place ------------------------------------------------------------------------

std::pair<PlayerRecord*, std::string> RoundTeams::askToAssist(const json::object& body) {
  if (w_.status.inMaintenance()) return {nullptr, w_.status.maintenanceText()};
  if (w_.round->registration) return {nullptr, "الجولة لم تبدأ بعد: فرق الحكم تتشكل بعد انطلاقها"};
  const std::string code = _teamUpper(_teamTrim(_teamText(body, "code")));
  // The length test also keeps an empty code from matching accounts whose tvC is empty. Leadership
  // codes are tried before invite codes, so if the same text were both, the takeover would win.
  if (code.size() == kTeamCodeLength) {
    for (const auto& a : w_.players->all())
      if (a->tvC == code) return _takeOverWithCode(*a, body);
  }
  PlayerRecord* leader = nullptr;
  if (code.size() == kTeamCodeLength) {
    // A matching text is not enough: the code must be from this round and its holder must still
    // lead, so a code kept on the record of a leader who lost his country opens nothing.
    for (const auto& a : w_.players->all())
      if (a->tCode == code && a->tCodeR == w_.round->id && w_.members.leads(*a)) {
        leader = a.get();
        break;
      }
  }
  if (!leader) return {nullptr, "رمز الدعوة غير صحيح. اطلبه من صاحب الدولة (شاشة فريق الحكم)"};
  const int country = static_cast<int>(*leader->country);
  GameState& world = w_.round->state();
  const std::string countryAr = world.nameOf(country);
  if (!world.countries[static_cast<std::size_t>(country)].alive) return {nullptr, "هذه الدولة سقطت"};
  const std::string device = _teamTrim(_teamText(body, "device"));
  if (!_teamDeviceOk(device)) return {nullptr, kTeamBadDevice};
  const std::string phone = RoundSeating::cleanPhone(_teamText(body, "phone"));
  if (w_.seating.banOf(device, phone)) return {nullptr, "هذا الجهاز محظور من اللعبة من قبل الإدارة"};
  if (auto refusal = w_.seating.detailsError(body)) return {nullptr, *refusal};
  PlayerRecord* account = w_.players->byDevice(device);
  if (account && account->ban) return {nullptr, kTeamAccountBanned};
  if (account && w_.seating.held(*account)) return {nullptr, kTeamSuspended};
  // Only a leader whose country fell for good may leave it to serve another.
  std::optional<int> fallen;
  // An account that is registered but has no country yet has an empty c, so dead is false and it
  // is refused. A country that is not alive but still marked refugee also holds its leader back.
  // Past the refusal c is known to have a value, which the next assignment needs.
  if (account && account->round == w_.round->id && (account->country || account->reg)) {
    const auto c = account->country;
    const bool dead = c && *c >= 0 && *c < world.n() &&
                      !world.countries[static_cast<std::size_t>(*c)].alive &&
                      !world.countries[static_cast<std::size_t>(*c)].refugee;
    if (!dead) return {nullptr, "لديك دولة (أو تسجيل) في هذه الجولة، والمساعد يجب ألا تكون له دولة"};
    fallen = static_cast<int>(*c);
  }
  // A phone may be used by one leader or team member per round. The asker's own record is skipped;
  // when the device is new, account is null and no record is skipped.
  for (const auto& a : w_.players->all()) {
    if (a.get() == account) continue;
    if ((w_.members.leads(*a) || w_.seating.teamCountry(*a)) && RoundSeating::samePhone(a->ph, phone))
      return {nullptr, kTeamPhoneTaken};
  }
  if (account && w_.members.assists(*account))
    return {nullptr,
            "أنت مساعد في " + world.nameOf(static_cast<int>(*account->aOf)) + ". غادر ذلك الفريق أولاً"};
  if (assistantsOf(country).size() >= kMaxAssistants)
    return {nullptr, "فريق " + countryAr + " مكتمل (4 مساعدين)"};
  if (pendingFor(country).size() >= kMaxRequests)
    return {nullptr, "طلبات كثيرة تنتظر صاحب الدولة، حاول لاحقاً"};
  const std::string name = cleanName(_teamText(body, "name"));
  if (auto refusal = w_.seating.nameTaken(account, name)) return {nullptr, *refusal};
  // The record is created after the last refusal, so a rejected attempt leaves no new account
  // behind.
  if (!account) account = &w_.players->create(device, name, w_.clock());
  if (fallen) {
    w_.log(account->name + " leaves fallen " + world.nameOf(*fallen) + " to serve " +
           w_.atlas->countries[static_cast<std::size_t>(country)].id);
    // Gives up the fallen country before the request is written, so the account does not hold a
    // country and a request at the same time.
    account->country.reset();
    account->reg = false;
  }
  account->name = RoundSeating::keptName(*account, name);
  w_.seating.takeDetails(*account, body);
  // A new request replaces any earlier one. aOf and the roles are emptied together with it,
  // because stamping the current round on the record would otherwise put an old membership and its
  // roles beside the new request; roles are granted on acceptance.
  account->aPen = country;
  account->aOf.reset();
  account->aRnd = w_.round->id;
  account->tRoles.clear();
  // Drawn once and then kept. The team view sends this id and act() finds members by it, so the
  // leader's screen does not need an assistant's token.
  if (account->tId.empty()) account->tId = w_.changes.newCode(kTeamMemberIdLength);
  w_.players->save();
  w_.log(account->name + " asked to join the team of " +
         w_.atlas->countries[static_cast<std::size_t>(country)].id);
  w_.ledger.tell(
      *leader,
      name + " يطلب الانضمام إلى فريق حكم دولتك كمساعد. اقبله أو ارفضه من \"فريق الحكم\" في القائمة");
  return {account, {}};
}

std::pair<PlayerRecord*, std::string> RoundTeams::_takeOverWithCode(PlayerRecord& holder,
                                                                    const json::object& body) {
  // A code without an end time counts as expired. At exactly the end time it still works, since
  // only a later clock refuses it.
  if (!holder.tvU || w_.clock() > *holder.tvU)
    return {nullptr, "انتهت صلاحية رمز القيادة. اطلب رمزاً جديداً من إدارة اللعبة"};
  // Checked again when the code is used, not just when it was issued: the absent leader may have
  // come back in the meantime, and then he keeps his country.
  if (auto reason = handoverBlocker(holder)) return {nullptr, "لم يعد بالإمكان تسليم هذه الدولة: " + *reason};
  const std::string device = _teamTrim(_teamText(body, "device"));
  if (!_teamDeviceOk(device)) return {nullptr, kTeamBadDevice};
  const std::string phone = RoundSeating::cleanPhone(_teamText(body, "phone"));
  if (w_.seating.banOf(device, phone)) return {nullptr, "هذا الجهاز محظور من اللعبة من قبل الإدارة"};
  if (auto refusal = w_.seating.detailsError(body)) return {nullptr, *refusal};
  PlayerRecord* account = w_.players->byDevice(device);
  if (account == &holder) return {nullptr, "هذا رمز لتسليم دولتك لقائد آخر"};
  if (auto reason = newLeaderBlocker(account, phone)) return {nullptr, *reason};
  const std::string name = cleanName(_teamText(body, "name"));
  if (auto refusal = w_.seating.nameTaken(account, name)) return {nullptr, *refusal};
  if (!account) account = &w_.players->create(device, name, w_.clock());
  account->name = RoundSeating::keptName(*account, name);
  w_.seating.takeDetails(*account, body);
  if (account->tId.empty()) account->tId = w_.changes.newCode(kTeamMemberIdLength);
  // The handover touches both the accounts and the world, so the registry and the round are both
  // saved after it.
  handover(holder, *account);
  w_.players->save();
  w_.keeping.save();
  return {account, {}};
}

// ---- leadership changes ------------------------------------------------------------------------

std::optional<std::string> RoundTeams::newLeaderBlocker(const PlayerRecord* account,
                                                        std::string_view phone) const {
  // A null account means a device seen for the first time, for which only the phone check below
  // applies.
  if (account) {
    if (account->ban) return kTeamAccountBanned;
    if (w_.seating.held(*account)) return kTeamSuspended;
    // Stricter than askToAssist(): having held a country in this round blocks the account even if
    // that country has fallen.
    if (account->round == w_.round->id && account->country)
      return "هذا الحساب يقود دولة في هذه الجولة (أو سقطت دولته فيها)";
    if (const std::optional<int> team = w_.seating.teamCountry(*account))
      return "هذا الحساب في فريق حكم " + w_.round->state().nameOf(*team) + ": يغادر الفريق أولاً";
  }
  for (const auto& a : w_.players->all()) {
    if (a.get() == account) continue;
    if ((w_.members.leads(*a) || w_.seating.teamCountry(*a)) && RoundSeating::samePhone(a->ph, phone))
      return kTeamPhoneTaken;
  }
  return std::nullopt;
}

std::optional<std::string> RoundTeams::handoverBlocker(const PlayerRecord& leader) const {
  // Runs first because the lines below read leader.country without testing it.
  if (!w_.members.leads(leader) || w_.round->registration || w_.round->finished)
    return "هذا اللاعب لا يقود دولة في الجولة الجارية";
  const GameState& world = w_.round->state();
  const auto c = *leader.country;
  if (c < 0 || c >= world.n() || !world.countries[static_cast<std::size_t>(c)].alive)
    return "سقطت هذه الدولة";
  if (leader.susp) return "هذه الدولة موقوفة من الإدارة: ألغِ الإيقاف أولاً";
  if (w_.members.online(leader.token)) return leader.name + " متصل الآن";
  const auto away = w_.clock() - leader.seen;
  // Absence equal to the limit is enough. With a limit of 24, someone away for 23 hours 50 minutes
  // is refused, and the message says 23 because the duration is cut to whole hours.
  if (away < std::chrono::hours(w_.settings.autopilotHours)) {
    const auto whole = std::chrono::duration_cast<std::chrono::hours>(away).count();
    return leader.name + " غائب منذ " + std::to_string(whole) + " ساعة فقط، ويمكن تسليم دولته بعد " +
           std::to_string(w_.settings.autopilotHours) + " ساعة من الغياب";
  }
  return std::nullopt;
}

void RoundTeams::sendAway(const std::string& token, const std::string& message, const std::string& reason) {
  const auto it = w_.ledger.sessions.find(token);
  if (it == w_.ledger.sessions.end()) return;
  // The list is moved out and the table entry erased before any link is closed, so nothing that
  // happens during closing can find these sessions under the token or disturb the loop.
  const std::vector<Session*> open = std::move(it->second);
  w_.ledger.sessions.erase(it);
  const std::string text = writeJson(json::object{{"op", "error"}, {"code", "rejoin"}, {"msg", message}});
  for (Session* s : open) {
    // Queued ahead of the close, so that the reason precedes the end of the link.
    s->add(text);
    s->socket->close(4003, reason);
    // Out of the table, the link no longer speaks for the account (which may be erased next).
    s->account = nullptr;
  }
}

void RoundTeams::handover(PlayerRecord& old, PlayerRecord& now) {
  // Expects a pair that passed handoverBlocker() and newLeaderBlocker(), and does not check them
  // again. The country number is copied first because old.country is emptied below.
  const int country = static_cast<int>(*old.country);
  GameState& world = w_.round->state();
  const std::string countryAr = world.nameOf(country);
  sendAway(old.token, "سلّمت إدارة اللعبة قيادة " + countryAr + " لقائد آخر", "handover");
  old.country.reset();
  old.reg = false;
  old.tvC.clear();
  old.tvU.reset();
  const UtcTime t = w_.clock();
  now.country = country;
  now.round = w_.round->id;
  now.reg = true;
  if (!now.rat) now.rat = t;
  // handoverBlocker() measures absence from seen. Without this a new leader with an old record
  // could count as long absent and lose the country straight away.
  now.seen = t;
  // Any request or place of his own ends here, before the assistants are told below, so the new
  // leader is not addressed as one of them.
  now.aOf.reset();
  now.aPen.reset();
  now.tvC.clear();
  now.tvU.reset();
  if (now.rec.empty()) now.rec = w_.players->newRecoveryCode();
  w_.changes.crown(now);
  // Each list gets the country only if it is not there already, which keeps a repeated handover
  // from entering it twice.
  if (std::find(world.humans.begin(), world.humans.end(), country) == world.humans.end())
    world.humans.push_back(country);
  if (std::find(world.players.begin(), world.players.end(), country) == world.players.end())
    world.players.push_back(country);
  // His links were closed above, so the reason is left as an alert under his token.
  w_.alerts.add(old.token,
                "لغيابك أكثر من " + std::to_string(w_.settings.autopilotHours) +
                    " ساعة سلّمت إدارة اللعبة قيادة " + countryAr + " لقائد آخر",
                std::nullopt);
  // The team stays with the country.
  for (PlayerRecord* a : assistantsOf(country))
    w_.ledger.tell(*a, "صار " + now.name + " قائد " + countryAr + " بعد غياب " + old.name +
                           " الطويل، وما زلت في فريق الحكم");
  w_.ledger.tell(now, "سلّمتك إدارة اللعبة قيادة " + countryAr + ". افتح «لعب أونلاين» ← «المحاكاة» لتبدأ");
  w_.keeping.markChanged();
  w_.log(old.name + " lost " + w_.atlas->countries[static_cast<std::size_t>(country)].id +
         " after being away; " + now.name + " leads it now");
}

// Serves members who leave and members who are removed. The record is cleared before the links
// close, so a client that joins again finds itself outside the team.
void RoundTeams::dropFromTeam(PlayerRecord& account, const std::string& message) {
  account.aOf.reset();
  account.aPen.reset();
  account.tRoles.clear();
  sendAway(account.token, message, "team");
  // Notices still queued for the token are discarded, so none gathered during his time in the team
  // reaches him later.
  w_.ledger.noticeQueues.erase(account.token);
}

json::array RoundTeams::spareLeaders() const {
  std::vector<const PlayerRecord*> spare;
  // Each candidate is tested with his own phone, and that test scans all accounts again, so the
  // cost grows with the square of their number. Accounts without rn are left out before the scan.
  for (const auto& a : w_.players->all())
    if (!a->rn.empty() && !newLeaderBlocker(a.get(), a->ph)) spare.push_back(a.get());
  // Compares the written times, newest first; accounts whose written times are equal keep their
  // registry order.
  std::stable_sort(spare.begin(), spare.end(), [](const PlayerRecord* a, const PlayerRecord* b) {
    return writeUtcTime(a->seen) > writeUtcTime(b->seen);
  });
  json::array out;
  for (const PlayerRecord* a : spare)
    out.push_back(json::object{{"token", a->token},
                               {"name", a->name},
                               {"realName", a->rn},
                               {"phone", a->ph},
                               {"seen", writeUtcTime(a->seen)}});
  return out;
}

}  // namespace dravik
