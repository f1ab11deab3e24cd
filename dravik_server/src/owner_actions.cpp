// The owner's actions on one account of the running round and their lines in
// the owner log.

#include "owner_actions.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "alerts.h"
#include "command_desk.h"
#include "data/world_atlas.h"
#include "data_files.h"
#include "engine/core/sim.h"
#include "engine/council/council_system.h"
#include "engine/diplomacy/message_system.h"
#include "engine/navy_air/nuclear_system.h"
#include "engine/politics/names.h"
#include "engine/season/season_system.h"
#include "model/json_util.h"
#include "net/body_fields.h"
#include "online/player_name.h"
#include "owner_words.h"
#include "player_registry.h"
#include "round_broadcast.h"
#include "rules/era.h"
#include "seating.h"
#include "session.h"
#include "session_ledger.h"
#include "teams.h"

namespace dravik {

namespace {

// Bounds both a balance and a single change to it. Two values of at most 2^30 add up to at most
// 2^31, so the sum in _actGold cannot overflow its 64 bits.
constexpr std::int64_t kGoldCeiling = std::int64_t{1} << 30;
constexpr double kMoneyLimit = 1e12;
constexpr std::size_t kOwnerLogKept = 1000;
constexpr auto kLeadershipCodeLife = std::chrono::hours(48);

const char* const kNotLeading = "هذا اللاعب لا يقود دولة في الجولة الحالية";

// Text of nothing but whitespace gives an empty string, which the callers treat as not filled in.
std::string _ownTrim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(" \t\r\n\f\v") - first + 1));
}

// The body's value as it came: its JSON text, or the text itself.
std::string _asSent(const json::object& body, std::string_view key, std::string fallback) {
  const json::value* v = body.if_contains(key);
  if (!v || v->is_null()) return fallback;
  return v->is_string() ? std::string(v->get_string()) : writeJson(*v);
}

// The stamp becomes part of a file name in ownerAct, and a colon is not allowed in one on Windows.
std::string _stampOf(UtcTime t) {
  std::string s = writeUtcTime(t);
  std::replace(s.begin(), s.end(), ':', '-');
  std::replace(s.begin(), s.end(), '.', '-');
  return s;
}

// Puts `to` in the place of `from` without ever listing it twice: with {3, 5, 7}, from 5 to 7, the
// 7 is erased first and the 5 then becomes 7, giving {3, 7}. If `from` is not listed, `to` is
// added at the end, so `to` is a member afterwards either way.
void _swap(std::vector<int>& set, int from, int to) {
  std::erase(set, to);
  auto it = std::find(set.begin(), set.end(), from);
  if (it != set.end())
    *it = to;
  else
    set.push_back(to);
}

}  // namespace

OwnerActions::OwnerActions(Wiring wiring) : w_(std::move(wiring)) {}

// ---- the owner log -------------------------------------------------------------------------

std::shared_future<void> OwnerActions::ownerAct(const std::string& line) {
  // The time and the round are taken here, not when the queued job runs, so a line keeps the
  // moment of its action even if the queue is behind or a new round has begun. The job still logs
  // through w_, so this object must outlive the jobs it has queued.
  json::object entry{{"at", writeUtcTime(w_.clock())}, {"round", w_.round->id}, {"what", line}};
  const std::filesystem::path file = w_.logFile;
  const std::string stamp = _stampOf(w_.clock());
  // One read, insert and write at a time: the save queue runs its jobs in order.
  return w_.keeping.queue().push([this, file, stamp, entry = std::move(entry)]() mutable {
    try {
      // The inner try covers the reading alone: a list that cannot be parsed leaves `list` empty
      // and the new line is still written. A failure further down reaches the outer catch, which
      // logs it, so the returned future does not carry it.
      json::array list;
      try {
        list = readJsonList(file);
      } catch (const std::exception& e) {
        // Kept for the owner; the log begins again beside it.
        std::error_code ec;
        std::filesystem::rename(file, file.string() + ".bad-" + stamp, ec);
        w_.log(std::string("owner log unreadable (") + e.what() + "), moved aside and begun again");
      }
      // Newest first, so the resize below cuts the oldest: a full list of 1000 grows to 1001 and
      // loses its last entry.
      list.insert(list.begin(), json::value(std::move(entry)));
      if (list.size() > kOwnerLogKept) list.resize(kOwnerLogKept);
      writeAtomic(file, writeJson(list));
    } catch (const std::exception& e) {
      w_.log(std::string("owner log not written: ") + e.what());
    }
  });
}

// Must run before playerAction, because a rename, an erase or a move changes the name or the
// country this line quotes. It works on the raw body, so it tells what was asked for and checks
// nothing; the caller logs the line only once the action has gone through.
std::optional<std::string> OwnerActions::actionAr(const json::object& body) const {
  const PlayerRecord* account = w_.players->byToken(_asSent(body, "token", ""));
  if (!account) return std::nullopt;
  std::string who = account->name;
  if (const std::optional<int> c = w_.members.countryOf(*account))
    who += " (" + w_.round->state().nameOf(*c) + ")";
  const std::string action = _asSent(body, "action", "");
  const json::value* on = body.if_contains("on");
  // Only an explicit false means off. A missing "on" or a value of another kind reads as on,
  // matching the default of true that playerAction and _actSuspend pass to bodyBool.
  const bool off = on && on->is_bool() && !on->get_bool();
  if (action == "gold") return "ذهب لـ" + who + ": " + _asSent(body, "amount", "0");
  if (action == "money") {
    const json::value* amount = body.if_contains("amount");
    // Anything but a JSON number is shown as 0 here.
    const double x = amount && isJsonNumber(*amount) ? jsonReal(*amount) : 0;
    return "أموال لخزينة " + who + ": " + moneyAr(x);
  }
  if (action == "message") return "رسالة إلى " + who + ": " + _asSent(body, "text", "");
  if (action == "ban") {
    const std::string reason = _ownTrim(_asSent(body, "reason", ""));
    return "حظر " + who + (reason.empty() ? "" : ": " + reason);
  }
  if (action == "unban") return "فك حظر " + who;
  if (action == "suspend") return off ? "إلغاء إيقاف " + who : "إيقاف مؤقت لـ" + who;
  if (action == "remove") return "إخراج " + who + " من الجولة";
  if (action == "move") return "نقل " + who + " إلى دولة أخرى";
  if (action == "rename") return "تغيير اسم " + who + " إلى " + _asSent(body, "name", "");
  if (action == "idleExempt")
    return off ? "إلغاء إعفاء " + who + " من قانون الغياب" : "إعفاء " + who + " من قانون الغياب";
  if (action == "nuke") return "تسريع البرنامج النووي لـ" + who;
  if (action == "handover" || action == "takeover") return "تسليم دولة " + who + " لقائد جديد";
  if (action == "erase") return "حذف حساب " + who;
  // An action with no wording of its own still gets a line, under its raw name.
  return "إجراء «" + action + "» على " + who;
}

// ---- leaving and moving --------------------------------------------------------------------

void OwnerActions::_computerLeader(int country) {
  // An index outside the world is ignored. The name is drawn with the world's own rng, so the call
  // belongs to the round's state, and the current leader's name is handed over along with whether
  // the government is military.
  GameState& world = w_.round->state();
  if (country < 0 || country >= world.n()) return;
  CountryState& c = world.countries[static_cast<std::size_t>(country)];
  c.leader = leaderNameFor(w_.atlas->countries[static_cast<std::size_t>(country)], world.rng,
                           c.government == "military", c.leader);
}

void OwnerActions::removeFromRound(PlayerRecord& account) {
  w_.teams.sendAway(account.token, "أخرجتك إدارة اللعبة من الجولة", "removed");
  // Only a leader leaves a country behind: it drops out of the human, player and away lists, gets
  // a computer leader and loses its team. For an assistant or someone without a country this block
  // is skipped, and just his own fields are cleared below.
  if (w_.members.leads(account)) {
    GameState& world = w_.round->state();
    const int country = static_cast<int>(*account.country);
    std::erase(world.humans, country);
    std::erase(world.players, country);
    std::erase(world.awayCountries, country);
    _computerLeader(country);
    for (PlayerRecord* a : w_.teams.assistantsOf(country))
      w_.teams.dropFromTeam(*a, "خرج صاحب الدولة من الجولة، فانتهى فريق الحكم");
  }
  // Cleared last, since the block above needs account.country both for the leads check and for the
  // index. The account itself stays in the registry; this only marks the change, and saving is
  // left to the caller.
  account.reg = false;
  account.country.reset();
  account.aOf.reset();
  account.aPen.reset();
  w_.keeping.markChanged();
}

// All the checks come before the first change, so a refusal leaves the round as it was. After them
// the order matters: the people are sent away, the lists and the season follow, and the accounts
// are pointed at the new country last.
std::optional<std::string> OwnerActions::moveCountry(PlayerRecord& account, std::optional<int> target) {
  if (!w_.members.leads(account) || w_.round->registration || w_.round->finished)
    return "هذا اللاعب لا يقود دولة في الجولة الجارية";
  const std::vector<int> free = w_.seating.freeCountries();
  // With no country free, `target` stays unset and the next line refuses. A named country must be
  // in the free list too, so a leader cannot be moved to the one he already holds unless the
  // seating counts it as free.
  if (!target && !free.empty()) target = free.front();
  if (!target || std::find(free.begin(), free.end(), *target) == free.end()) return "هذه الدولة غير متاحة";
  GameState& world = w_.round->state();
  const int from = static_cast<int>(*account.country);
  const int to = *target;
  const std::string toAr = world.nameOf(to);
  // Collected while the assistants still belong to `from`. The same pointers serve twice, to send
  // them away and, near the end, to set their aOf to the new country.
  const std::vector<PlayerRecord*> team = w_.teams.assistantsOf(from);
  const std::string away = "نقلتك إدارة اللعبة إلى " + toAr + ". ادخل من جديد";
  w_.teams.sendAway(account.token, away, "moved");
  for (PlayerRecord* a : team) w_.teams.sendAway(a->token, away, "moved");
  // Both lists change place for place, so the new country takes the old one's position in each.
  _swap(world.humans, from, to);
  _swap(world.players, from, to);
  std::erase(world.awayCountries, from);
  _computerLeader(from);
  // The new country starts its season afresh, with the old one's prize eligibility.
  SeasonSystem season(*w_.round->sim);
  const SeasonRecord* old = season.of(from);
  // Copied out before the erase and the join below change the season records, as `old` points at
  // one of them. A leader with no record counts as eligible.
  const bool eligible = !old || old->eligible;
  // Whatever the new country had recorded goes before the join, so none of it passes to the
  // arriving leader.
  world.seasonRecords.erase(to);
  season.join(to, eligible);
  account.country = to;
  account.seen = w_.clock();
  w_.changes.crown(account);
  for (PlayerRecord* a : team) a->aOf = to;
  w_.alerts.add(account.token, "نقلتك إدارة اللعبة إلى " + toAr, std::nullopt);
  w_.keeping.markChanged();
  w_.log("owner moved " + account.name + " from " + w_.atlas->countries[static_cast<std::size_t>(from)].id +
         " to " + w_.atlas->countries[static_cast<std::size_t>(to)].id);
  return std::nullopt;
}

// ---- the fourteen actions ------------------------------------------------------------------

std::optional<std::string> OwnerActions::playerAction(const json::object& body) {
  // Finds the account, runs the one branch that matches, then saves. A refusal leaves either by a
  // return inside the branch or through `refused`, and both skip the save, so each branch has to
  // finish its checks before its first change.
  PlayerRecord* found = w_.players->byToken(bodyText(body, "token"));
  if (!found) return "اللاعب غير موجود";
  PlayerRecord& account = *found;
  const std::string action = bodyText(body, "action");
  ScopedEra era(w_.round->state().era);
  const std::string name = account.name;

  std::optional<std::string> refused;
  if (action == "gold") {
    refused = _actGold(account, body);
  } else if (action == "money") {
    refused = _actMoney(account, body);
  } else if (action == "idleExempt") {
    // A request without "on" grants the exemption; only "on" read as false takes it back.
    account.ie = bodyBool(body, "on", true);
    w_.log(account.ie ? "owner exempted " + name + " from the away rule"
                      : "owner no longer exempts " + name + " from the away rule");
  } else if (action == "ban") {
    const std::string reason = _ownTrim(bodyText(body, "reason"));
    // The ban lives on the account, which stays in the registry, while the removal takes away his
    // country and registration. The unban below therefore restores neither: it only lifts the flag
    // and clears the reason.
    account.ban = true;
    account.banR = reason;
    removeFromRound(account);
    w_.log("owner banned " + name);
  } else if (action == "unban") {
    account.ban = false;
    account.banR.clear();
    w_.log("owner unbanned " + name);
  } else if (action == "suspend") {
    refused = _actSuspend(account, body);
  } else if (action == "remove") {
    removeFromRound(account);
    w_.log("owner removed " + name + " from round " + std::to_string(w_.round->id));
  } else if (action == "erase") {
    refused = _actErase(account);
  } else if (action == "handover") {
    // Two checks with different subjects: the first asks whether this country can be handed over,
    // the second whether the chosen account may lead it. Both must pass before handover changes
    // anything.
    if (auto blocked = w_.teams.handoverBlocker(account)) return blocked;
    PlayerRecord* next = w_.players->byToken(bodyText(body, "to"));
    if (!next) return "اختر القائد الجديد";
    if (auto blocked = w_.teams.newLeaderBlocker(next, next->ph)) return blocked;
    w_.teams.handover(account, *next);
  } else if (action == "move") {
    refused = _actMove(account, body);
  } else if (action == "takeover") {
    if (auto blocked = w_.teams.handoverBlocker(account)) return blocked;
    // Nothing changes hands here. The action only stores a fresh code and the time 48 hours from
    // now up to which it is meant to last, replacing an earlier code if there was one.
    account.tvC = w_.changes.newCode(6);
    account.tvU = w_.clock() + std::chrono::duration_cast<std::chrono::microseconds>(kLeadershipCodeLife);
    w_.log("owner made a leadership code for " + name + "'s country");
  } else if (action == "nuke") {
    refused = _actNuke(account, body);
  } else if (action == "message") {
    refused = _actMessage(account, body);
  } else if (action == "rename") {
    refused = _actRename(account, body);
  } else {
    return "إجراء غير معروف";
  }
  // After an erase the record behind `account` has been removed from the registry, so nothing from
  // here on may use it.
  if (refused) return refused;
  w_.keeping.markChanged();
  // One commit: the accounts and the round of the action together; the route answers once it has run.
  w_.keeping.save();
  return std::nullopt;
}

// The account must lead a country, as its index is read unchecked; _actMoney and _actNuke make
// sure of that first. The notice goes to the simulation, routeNotices passes it on to the ledger,
// and only then is a broadcast requested for this one token, so that the notice is there to be
// sent.
void OwnerActions::_tellLeader(const PlayerRecord& account, NoticeKind kind, const std::string& text) {
  w_.round->sim->notify(static_cast<int>(*account.country),
                        SimNotice(kind, text, NoticeOptions{.alert = true}));
  w_.ledger.routeNotices();
  w_.broadcast.request(std::set<std::string>{account.token});
}

std::optional<std::string> OwnerActions::_actGold(PlayerRecord& account, const json::object& body) {
  if (w_.commands.noGold()) return "هذه الجولة بلا ذهب: لا فائدة من إعطاء الذهب فيها";
  const double given = bodyReal(body, "amount");
  // Fractions are cut toward zero: 2.9 gives 2, while 0.5 gives 0 and is refused. Clamping to 4e18
  // keeps the cast within 64 bits, as converting a larger double would be undefined, and an
  // infinite or NaN amount becomes 0.
  const std::int64_t amount =
      std::isfinite(given) ? static_cast<std::int64_t>(std::clamp(std::trunc(given), -4e18, 4e18)) : 0;
  if (amount == 0) return "اكتب الكمية";
  const std::int64_t step = std::clamp(amount, -kGoldCeiling, kGoldCeiling);
  // The balance stays between 0 and the ceiling: taking 500 from a balance of 200 leaves 0, not
  // -300.
  account.gold = std::clamp(account.gold + step, std::int64_t{0}, kGoldCeiling);
  w_.ledger.pushWallet(account, amount >= 1 ? "هدية: " + std::to_string(amount) + " ذهب من إدارة اللعبة"
                                            : std::string("عدّلت الإدارة رصيدك من الذهب"));
  w_.log("owner gave " + account.name + " " + std::to_string(amount) + " gold");
  return std::nullopt;
}

std::optional<std::string> OwnerActions::_actMoney(PlayerRecord& account, const json::object& body) {
  if (!w_.members.leads(account)) return kNotLeading;
  const double amount = bodyReal(body, "amount");
  // The limit holds in both directions, and the finite check keeps a NaN or an infinity from ever
  // reaching the treasury, where every later sum would inherit it.
  if (amount == 0 || !std::isfinite(amount) || std::fabs(amount) > kMoneyLimit) return "اكتب المبلغ";
  GameState& world = w_.round->state();
  world.countries[static_cast<std::size_t>(*account.country)].treasury += amount;
  const std::string c = world.nameOf(static_cast<int>(*account.country));
  // The sign picks the notice: 250 is told as an addition, -250 as a deduction of 250 and as a
  // warning.
  if (amount > 0)
    _tellLeader(account, NoticeKind::success, "أضافت إدارة اللعبة " + moneyAr(amount) + " إلى خزينة " + c);
  else
    _tellLeader(account, NoticeKind::warning, "خصمت إدارة اللعبة " + moneyAr(-amount) + " من خزينة " + c);
  const std::string whole = std::to_string(static_cast<std::int64_t>(std::llround(amount)));
  w_.log(amount > 0 ? "owner gave " + whole + "M to " + c + " (" + account.name + ")"
                    : "owner took " + whole + "M from " + c + " (" + account.name + ")");
  return std::nullopt;
}

std::optional<std::string> OwnerActions::_actSuspend(PlayerRecord& account, const json::object& body) {
  const bool on = bodyBool(body, "on", true);
  // Suspending needs a leader because the team is looked up by his country below. Lifting does
  // not, so a suspension can still be lifted after the account has lost its country.
  if (on && !w_.members.leads(account)) return "هذا اللاعب لا يقود دولة في هذه الجولة";
  account.susp = on;
  if (on) {
    const char* const held = "حسابك موقوف مؤقتاً من إدارة اللعبة. راسل الإدارة";
    // The leader and his assistants are all sent away, but only the leader's account is marked.
    // Unlike removeFromRound, this leaves the country, the team and the player lists as they are.
    w_.teams.sendAway(account.token, held, "suspended");
    for (PlayerRecord* a : w_.teams.assistantsOf(static_cast<int>(*account.country)))
      w_.teams.sendAway(a->token, held, "suspended");
  }
  const std::optional<int> c = w_.members.countryOf(account);
  w_.log((on ? "owner suspended " : "owner lifted the suspension of ") + account.name +
         (c ? " (" + w_.round->state().nameOf(*c) + ")" : std::string()));
  return std::nullopt;
}

std::optional<std::string> OwnerActions::_actErase(PlayerRecord& account) {
  // The ban is a field of the record, so erasing the record would lift it; a banned account is
  // refused before anything is touched.
  if (account.ban) return "هذا الحساب محظور: مسحه يلغي حظره. احظر جهازه أولاً ثم امسحه";
  const std::string name = account.name;
  // Has to come before the registry drops the record: leaving the round reads the account's
  // country and token and releases its team. The token is then copied, because the queues and
  // alert lists below are keyed by it and are cleaned after the record is gone.
  removeFromRound(account);
  const std::string token = account.token;
  w_.players->remove(account);
  w_.ledger.noticeQueues.erase(token);
  // The dirty flags are set only when an entry was really erased, so an account without devices or
  // alerts marks nothing as changed.
  if (w_.alerts.devices.erase(token)) w_.alerts.devicesDirty = true;
  if (w_.alerts.lists.erase(token)) w_.alerts.listsDirty = true;
  w_.log("owner erased the account of " + name);
  return std::nullopt;
}

std::optional<std::string> OwnerActions::_actMove(PlayerRecord& account, const json::object& body) {
  std::string id = _ownTrim(bodyText(body, "country"));
  // Ids are matched in capitals, so "egy" and "EGY" name the same country. The unsigned char
  // matters: toupper is undefined for negative values, which a plain char can hold for non-ASCII
  // bytes.
  std::transform(id.begin(), id.end(), id.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
  std::optional<int> target;
  if (!id.empty()) {
    target = w_.atlas->indexOf(std::string_view(id));
    // The atlas can know a country whose index lies beyond the round's own list, so the index is
    // checked against the round as well. An empty id skips all this and lets moveCountry choose.
    if (!target || *target >= w_.round->state().n()) return "دولة غير معروفة";
  }
  return moveCountry(account, target);
}

std::optional<std::string> OwnerActions::_actNuke(PlayerRecord& account, const json::object& body) {
  if (!w_.members.leads(account)) return kNotLeading;
  const double given = bodyReal(body, "percent");
  // boost takes a fraction, so 25 is passed on as 0.25. Values outside 0 to 100 are pulled to the
  // nearer end, and a value that is not finite counts as 0.
  const double percent = std::isfinite(given) ? std::clamp(given, 0.0, 100.0) : 0.0;
  const int country = static_cast<int>(*account.country);
  if (auto refused = w_.round->sim->nuclear().boost(country, percent / 100)) return refused;
  const GameState& world = w_.round->state();
  // Read after the boost, so the notice tells where the program stands now and not how much was
  // added. Rounding down keeps an unfinished program from showing as complete: 0.996 is told as
  // 99%.
  const double progress = world.countries[static_cast<std::size_t>(country)].nuclearProgress;
  const std::string c = world.nameOf(country);
  _tellLeader(account, NoticeKind::success,
              progress >= 1 ? "أنجزت إدارة اللعبة برنامج " + c + " النووي"
                            : "سرّعت إدارة اللعبة برنامج " + c + " النووي: أُنجز " +
                                  std::to_string(static_cast<int>(std::floor(progress * 100))) + "%");
  w_.log("owner moved the nuclear program of " + c + " on by " + std::to_string(std::llround(percent)) +
         "% (" + account.name + ")");
  return std::nullopt;
}

std::optional<std::string> OwnerActions::_actMessage(PlayerRecord& account, const json::object& body) {
  const std::string text = _ownTrim(bodyText(body, "text"));
  if (text.empty()) return "اكتب الرسالة";
  const std::string notice = "رسالة من إدارة اللعبة: " + text;
  // The same text goes out by up to three ways: the notices waiting for his token, his alerts and,
  // if he belongs to a country, a letter there. An account without a country still gets the first
  // two.
  w_.ledger.noticeQueues[account.token].push_back(json::object{{"k", "info"}, {"t", notice}, {"a", true}});
  w_.alerts.add(account.token, notice, std::nullopt);
  if (const std::optional<int> c = w_.members.countryOf(account))
    w_.round->sim->messages().adminLetter(*c, text);
  w_.broadcast.request(std::set<std::string>{account.token});
  return std::nullopt;
}

std::optional<std::string> OwnerActions::_actRename(PlayerRecord& account, const json::object& body) {
  if (_ownTrim(bodyText(body, "name")).empty()) return "اكتب الاسم الجديد";
  const std::string next = cleanName(bodyText(body, "name"));
  // Only accounts of the current round can clash, so a name used in an earlier round is free
  // again. The account itself is skipped, which lets a name be set again in a slightly different
  // form.
  for (const auto& other : w_.players->all())
    if (other.get() != &account && other->round == w_.round->id && _ownTrim(other->name) == next)
      return "هذا الاسم لاعب آخر في الجولة";
  const std::string name = account.name;
  account.name = next;
  w_.changes.crown(account);
  w_.ledger.pushWallet(account, "غيّرت إدارة اللعبة اسمك إلى «" + next + "»");
  // Not limited to his token, unlike the requests of the other actions here.
  w_.broadcast.request(std::nullopt);
  w_.log("owner renamed " + name + " to " + next);
  return std::nullopt;
}

// ---- the pardon ----------------------------------------------------------------------------

json::array OwnerActions::pardon() {
  // Does not pass through playerAction, so it marks, saves and writes its own owner-log line. With
  // nobody to free it still does all of that, and the line says that no one was under sanctions.
  GameState& world = w_.round->state();
  ScopedEra era(world.era);
  const std::vector<int> freed = w_.round->sim->council().pardonPlayers();
  json::array names;
  std::string joined;
  for (int c : freed) {
    names.emplace_back(world.nameOf(c));
    joined += (joined.empty() ? "" : "، ") + world.nameOf(c);
  }
  w_.keeping.markChanged();
  w_.keeping.save();
  w_.broadcast.request(std::nullopt);
  w_.log("owner pardoned " + std::to_string(freed.size()) + " player countries");
  ownerAct("عفو عن العقوبات: " + (joined.empty() ? std::string("لا أحد كان معاقباً") : joined) +
           " (بقيت عقوبات النووي)");
  return names;
}

}  // namespace dravik
