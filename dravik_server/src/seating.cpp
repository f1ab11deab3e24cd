// Who may play the running round, where he sits, and the identity checks
// (device and phone bans, sign-up details) the join and the greeting share.

#include "seating.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/season/season_system.h"
#include "engine/war/war_system.h"
#include "model/json_util.h"
#include "name_fold.h"
#include "online/player_name.h"
#include "player_registry.h"
#include "round_finish.h"

namespace dravik {

namespace {

const char* const kDeviceBanned = "هذا الجهاز محظور من اللعبة من قبل الإدارة";
const char* const kAccountBanned = "هذا الحساب محظور من إدارة اللعبة";
const char* const kSuspended = "حسابك موقوف مؤقتاً من إدارة اللعبة. راسل الإدارة";
const char* const kNoCountries = "لا توجد دول متاحة";
const char* const kNameTaken = "هذا الاسم مستخدم في هذه الجولة، اختر اسماً آخر";
// The late seat's gift in words: 1,000,000 millions.
const char* const kGiftWords = "1 تريليون دولار";

// Strips ASCII white space at the ends and leaves the inside alone. A text of nothing but white
// space comes back empty, which keptName and nameTaken read as no name yet.
std::string _seatTrim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(" \t\r\n\f\v") - first + 1));
}

// A missing key and a JSON null both read as empty text, and other types are written out as JSON,
// so callers check one kind of value instead of handling type errors.
std::string _seatText(const json::value* v) {
  if (!v || v->is_null()) return {};
  return v->is_string() ? std::string(v->get_string()) : writeJson(*v);
}

// Characters as the client counts them: UTF-16 code units.
std::size_t _seatUnits(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so skipping them counts each
    // character at its lead byte.
    if ((c & 0xC0) != 0x80) ++n;
    // A lead byte from 0xF0 starts a four-byte character, which takes two UTF-16 units: "a"
    // followed by one such character is 5 bytes and gives 1 + 2 = 3.
    if (c >= 0xF0) ++n;
  }
  return n;
}

// A missing, non-numeric or non-finite age becomes 0, which detailsError then refuses as below 5.
std::int64_t _seatAge(const json::object& body) {
  const json::value* a = body.if_contains("age");
  if (!a || !isJsonNumber(*a)) return 0;
  const double real = jsonReal(*a);
  // The clamp comes before the cast because converting a double outside the integer's range is
  // undefined behaviour. The fraction is dropped, so 17.9 counts as 17.
  return std::isfinite(real) ? static_cast<std::int64_t>(std::clamp(std::trunc(real), -1e9, 1e9)) : 0;
}

}  // namespace

// Most of the wiring is references, several of them to the server's owning pointers, so a round
// replaced later is seen here without rewiring. Whatever they refer to must outlive this object.
RoundSeating::RoundSeating(Wiring wiring) : w_(std::move(wiring)) {}

// ---- phones and bans ---------------------------------------------------------------------------

std::string RoundSeating::cleanPhone(std::string_view phone) {
  std::string out;
  // The bytes are read as unsigned because std::isspace is undefined for negative values. Letters
  // and other signs stay in, so that the pattern in detailsError can refuse them: "+963 (912)
  // 345-678" becomes "+963912345678", while "91x" keeps its x.
  for (unsigned char c : phone)
    if (!std::isspace(c) && c != '-' && c != '(' && c != ')') out.push_back(static_cast<char>(c));
  return out;
}

// Comparing the tail lets one number match with or without its country code: "+963912345678" has
// 12 digits and "0912345678" has 10, and both give "912345678".
std::string RoundSeating::phoneKey(std::string_view phone) {
  std::string digits;
  for (char c : phone)
    if (c >= '0' && c <= '9') digits.push_back(c);
  return digits.size() > 9 ? digits.substr(digits.size() - 9) : digits;
}

bool RoundSeating::samePhone(std::string_view a, std::string_view b) {
  const std::string key = phoneKey(a);
  // Without the minimum length two accounts with no phone would count as the same. Testing one key
  // is enough, since equal keys have equal lengths.
  return key.size() >= 7 && key == phoneKey(b);
}

// An empty device or phone switches off its half of the comparison; join passes no phone and so is
// checked by device alone.
std::optional<std::string> RoundSeating::banOf(std::string_view device, std::string_view phone) const {
  const std::string cleaned = cleanPhone(phone);
  const std::string key = phoneKey(cleaned);
  for (const auto& entry : w_.bans) {
    // An entry that is not an object is passed over, so the rest of the list still applies.
    if (!entry.is_object()) continue;
    const json::object& ban = entry.get_object();
    // The empty test matters: an entry without a device reads as empty text and would otherwise
    // match a caller who has none.
    if (!device.empty() && _seatText(ban.if_contains("device")) == device) return kDeviceBanned;
    if (!cleaned.empty()) {
      const std::string banned = phoneKey(_seatText(ban.if_contains("phone")));
      // The same rule as samePhone, with the caller's key worked out once before the loop. A phone
      // match answers with the device refusal too.
      if (banned.size() >= 7 && banned == key) return kDeviceBanned;
    }
  }
  return std::nullopt;
}

// Checks run in a fixed order and the first failure is the answer, with the two scans of all
// accounts left to the end. It changes nothing, so it can run before any account exists.
std::optional<std::string> RoundSeating::detailsError(const json::object& body) const {
  auto text = [&](std::string_view key) { return _seatText(body.if_contains(key)); };
  const std::string realName = cleanName(text("realName"));
  // Both tests use the cleaned name, the form takeDetails stores.
  if (_seatUnits(realName) < 5 || realName.find(' ') == std::string::npos)
    return "اكتب اسمك الحقيقي الكامل (الاسم والكنية)";
  // Being static, the pattern is compiled on the first call and reused afterwards.
  static const std::regex phonePattern("^\\+?[0-9]{8,15}$");
  const std::string phone = cleanPhone(text("phone"));
  if (!std::regex_match(phone, phonePattern)) return "رقم الجوال غير صحيح: اكتبه مع رمز الدولة مثل +963…";
  const std::int64_t age = _seatAge(body);
  // Both ends are accepted: 5 and 100 pass, 4 and 101 do not.
  if (age < 5 || age > 100) return "العمر غير صحيح";
  const std::string gender = text("gender");
  if (gender != "male" && gender != "female") return "حدد الجنس";
  if (!w_.modernAtlas->indexOf(_seatTrim(text("residence")))) return "اختر بلد الإقامة";
  const json::value* consent = body.if_contains("consent");
  // Nothing but a JSON true counts as consent; the text "true" or the number 1 is refused.
  if (!consent || !consent->is_bool() || !consent->get_bool()) return "يجب الإقرار بصحة المعلومات";
  // Bans get a full pass before suspensions, so a phone found on both a banned and a suspended
  // account is reported as banned, whatever the order of the accounts.
  for (const auto& a : w_.players->all())
    if (a->ban && samePhone(a->ph, phone)) return "هذا الرقم محظور من إدارة اللعبة";
  for (const auto& a : w_.players->all())
    if (a->susp && samePhone(a->ph, phone)) return kSuspended;
  return std::nullopt;
}

// Repeats the cleaning of detailsError, so what is stored is what was checked. It does not save;
// the caller writes the registry afterwards.
void RoundSeating::takeDetails(PlayerRecord& account, const json::object& body) {
  account.rn = cleanName(_seatText(body.if_contains("realName")));
  account.ph = cleanPhone(_seatText(body.if_contains("phone")));
  account.age = _seatAge(body);
  account.sex = _seatText(body.if_contains("gender"));
  account.res = _seatTrim(_seatText(body.if_contains("residence")));
  account.rat = w_.clock();
}

// ---- account predicates ------------------------------------------------------------------------

std::optional<int> RoundSeating::teamCountry(const PlayerRecord& account) const {
  // Team fields left from an earlier round stay on the record, so they count only while aRnd is
  // the current round's id.
  if (!w_.round || account.aRnd != _round().id) return std::nullopt;
  // A team membership in aOf wins over a request still waiting in aPen.
  if (account.aOf) return static_cast<int>(*account.aOf);
  if (account.aPen) return static_cast<int>(*account.aPen);
  return std::nullopt;
}

// Scans all accounts and returns a pointer into the registry, which keeps ownership. The leads
// test stands first because the country is dereferenced right after it.
PlayerRecord* RoundSeating::ownerOf(int country) const {
  for (const auto& a : w_.players->all())
    if (w_.members.leads(*a) && *a->country == country) return a.get();
  return nullptr;
}

bool RoundSeating::fell(const PlayerRecord& account) const {
  if (!w_.members.leads(account)) return false;
  const auto c = *account.country;
  const GameState& world = _round().state();
  // An index outside the current world counts as not fallen instead of reading past the country
  // list.
  if (c < 0 || c >= world.n()) return false;
  const CountryState& country = world.countries[static_cast<std::size_t>(c)];
  // A dead country whose fallDay is 0 or more is not fallen here: its leader still counts in
  // seated and gets no late seat.
  return !country.alive && country.fallDay < 0;
}

int RoundSeating::seated() const {
  int n = 0;
  // A signed-up account that leads no country yet is counted as well, since fell is false for it.
  for (PlayerRecord* a : w_.members.registered()) n += fell(*a) ? 0 : 1;
  return n;
}

bool RoundSeating::outForGood(std::string_view device, std::string_view phone) const {
  const GameState& world = _round().state();
  for (const auto& a : w_.players->all()) {
    if (!w_.members.leads(*a)) continue;
    // The mark is a world counter named after the country's index: country 12 is looked up as
    // "rfx_12", and any value above 0 means out.
    if (world.stat("rfx_" + std::to_string(*a->country)) <= 0) continue;
    // Either match is enough, so the same phone on another device is still recognised.
    if ((!device.empty() && a->device == device) || (!phone.empty() && samePhone(a->ph, phone))) return true;
  }
  return false;
}

// teamCountry also returns a pending request, so merely asking to join a suspended leader's team
// holds the account too. A team country without a leader holds nobody.
bool RoundSeating::held(const PlayerRecord& account) const {
  if (account.susp) return true;
  if (const std::optional<int> team = teamCountry(account)) {
    const PlayerRecord* owner = ownerOf(*team);
    return owner && owner->susp;
  }
  return false;
}

bool RoundSeating::hasLand(int country) const {
  // The range test must stay in front: it keeps a bad index from reaching the simulation's index.
  return country >= 0 && country < _round().state().n() && !_round().sim->index.controlled(country).empty();
}

// The first real name sticks: a different name sent on a later join is ignored, and one of white
// space alone is replaced.
std::string RoundSeating::keptName(const PlayerRecord& account, const std::string& name) {
  return _seatTrim(account.name).empty() ? name : account.name;
}

std::optional<std::string> RoundSeating::nameTaken(const PlayerRecord* account,
                                                   const std::string& name) const {
  // A kept name is not the player's to change (only the owner renames), so it is never refused.
  if (account && !_seatTrim(account->name).empty()) return std::nullopt;
  // Names of only marks and symbols fold to nothing: those compare as folded text.
  auto keyOf = [](const std::string& n) {
    std::string key = nicknameKey(n);
    return key.empty() ? foldedText(n) : key;
  };
  const std::string key = keyOf(name);
  const std::int64_t id = _round().id;
  for (const auto& other : w_.players->all()) {
    // Compared by address, so an account is not measured against itself; with a null account
    // nothing is skipped.
    if (other.get() == account) continue;
    // An account is in the round through a seat or sign-up, or through a team or a request to one.
    // Names borne only in earlier rounds are free again.
    const bool inRound = (other->round == id && (other->country || other->reg)) ||
                         (other->aRnd == id && (other->aOf || other->aPen));
    if (inRound && keyOf(other->name) == key) return kNameTaken;
  }
  return std::nullopt;
}

// ---- countries ---------------------------------------------------------------------------------

std::optional<int> RoundSeating::pickCountry([[maybe_unused]] const PlayerRecord& account) {
  const GameState& world = _round().state();
  std::set<int> taken;
  for (PlayerRecord* a : w_.members.humans()) taken.insert(static_cast<int>(*a->country));
  std::vector<int> candidates;
  for (int c : _round().sim->season().seasonPool())
    if (!taken.contains(c)) candidates.push_back(c);
  // The wider search runs only when the season pool has nothing left, and it is this pass that
  // tests for life and land.
  if (candidates.empty()) {
    for (int c = 0; c < world.n(); ++c)
      if (world.countries[static_cast<std::size_t>(c)].alive && !taken.contains(c) && hasLand(c))
        candidates.push_back(c);
  }
  // Must precede the draw, because below throws on a bound of 0.
  if (candidates.empty()) return std::nullopt;
  return candidates[w_.random.below(candidates.size())];
}

std::vector<int> RoundSeating::freeCountries() const {
  const GameState& world = _round().state();
  // Starts from the world's own player list and adds the accounts' countries, a stricter test than
  // pickCountry, which looks at the accounts alone.
  std::set<int> taken(world.players.begin(), world.players.end());
  for (PlayerRecord* a : w_.members.humans()) taken.insert(static_cast<int>(*a->country));
  auto free = [&](int c) {
    return world.countries[static_cast<std::size_t>(c)].alive && !taken.contains(c) && hasLand(c);
  };
  auto gdp = [&](int c) { return _atlas().countries[static_cast<std::size_t>(c)].gdp; };
  auto byGdp = [&](int a, int b) { return gdp(a) > gdp(b); };
  std::vector<int> pool;
  for (int c : _round().sim->season().seasonPool())
    if (free(c)) pool.push_back(c);
  // Stable sorting keeps countries of equal GDP in their earlier order, so the list does not
  // shuffle between calls.
  std::stable_sort(pool.begin(), pool.end(), byGdp);
  std::vector<int> small;
  std::vector<int> large;
  for (int c = 0; c < world.n(); ++c) {
    // Pool countries are already listed; skipping them keeps each country from appearing twice.
    if (!free(c) || std::find(pool.begin(), pool.end(), c) != pool.end()) continue;
    (gdp(c) <= 1'500'000 ? small : large).push_back(c);
  }
  // The small group is placed whole before the large one, each falling by GDP: 1,400,000 comes
  // ahead of 9,000,000, and exactly 1,500,000 still counts as small.
  std::stable_sort(small.begin(), small.end(), byGdp);
  std::stable_sort(large.begin(), large.end(), byGdp);
  pool.insert(pool.end(), small.begin(), small.end());
  pool.insert(pool.end(), large.begin(), large.end());
  return pool;
}

// ---- joining -----------------------------------------------------------------------------------

std::pair<PlayerRecord*, std::string> RoundSeating::join(const std::string& device, std::string_view rawName,
                                                         const std::string& countryId) {
  // Refusals come before creation all the way through: a new record is made only once the name and
  // the country or sign-up have passed, so a refused newcomer leaves nothing in the registry.
  const std::string name = cleanName(rawName);
  if (auto refusal = banOf(device, "")) return {nullptr, *refusal};
  PlayerRecord* account = w_.players->byDevice(device);
  if (account && account->ban) return {nullptr, kAccountBanned};
  if (account && held(*account)) return {nullptr, kSuspended};
  // A waiting round seats nobody yet: its start deals the countries to those signed up.
  if (_round().registration) return _signUp(account, device, name);
  // Taken before any late seat, which replaces the country this answer depends on.
  const bool fallen = account && fell(*account);
  if (fallen && outForGood(account->device, account->ph))
    return {nullptr,
            "خرجت من هذه الجولة نهائياً: ضمّ من حرر أرضك أراضيك لدولته وأنت لاجئ سياسي. يمكنك التسجيل في جولة "
            "أخرى"};
  // When one of these conditions fails, a fallen leader goes on to the leader branch below and is
  // returned with his dead country.
  if (fallen && account->reg && !_round().registration && w_.status.registrationOpen() &&
      !_round().finished) {
    // The dead country goes first: with none found, the account is a newcomer next time.
    account->country.reset();
    if (!_seatLate(*account)) {
      // Saved even on refusal, so that the cleared country is kept.
      w_.players->save();
      return {nullptr, kNoCountries};
    }
    w_.players->save();
  }
  // Returning players are recognised ahead of the finished and full checks, so they can still
  // enter such a round. The country they ask for is ignored.
  if (account && w_.members.leads(*account)) {
    account->name = keptName(*account, name);
    w_.changes.crown(*account);
    return {account, {}};
  }
  if (account && w_.members.assists(*account)) return {account, {}};
  if (account && account->aRnd == _round().id && account->aPen) {
    const auto pen = static_cast<std::size_t>(*account->aPen);
    // The index is tested against the atlas first; one outside it falls back to a general name.
    const std::string nameAr =
        pen < _atlas().countries.size() ? _atlas().countries[pen].nameAr : "أرض محايدة";
    return {nullptr, "طلب انضمامك لفريق " + nameAr + " بانتظار موافقة صاحب الدولة"};
  }
  if (_round().finished) return {nullptr, "انتهت المباراة"};
  const std::vector<PlayerRecord*> humans = w_.members.humans();
  if (static_cast<int>(humans.size()) >= _round().maxPlayers)
    return {nullptr, "الجولة ممتلئة. انتظر الجولة القادمة."};
  GameState& world = _round().state();
  int country = -1;
  if (!countryId.empty()) {
    // An unknown id, an index beyond the world and a dead country all get the same refusal.
    const std::optional<int> found = _atlas().indexOf(std::string_view(countryId));
    if (!found || *found >= world.n() || !world.countries[static_cast<std::size_t>(*found)].alive)
      return {nullptr, "الدولة غير موجودة"};
    if (std::any_of(humans.begin(), humans.end(), [&](PlayerRecord* a) { return *a->country == *found; }))
      return {nullptr, "هذه الدولة اختارها لاعب آخر"};
    country = *found;
  } else {
    // A newcomer has no record yet, so an empty one is passed; pickCountry does not read it.
    const std::optional<int> picked = pickCountry(account ? *account : PlayerRecord{});
    if (!picked) return {nullptr, kNoCountries};
    country = *picked;
  }
  if (auto refusal = nameTaken(account, name)) return {nullptr, *refusal};
  if (!account) account = &w_.players->create(device, name, w_.clock());
  account->name = keptName(*account, name);
  account->country = country;
  account->round = _round().id;
  account->seen = w_.clock();
  w_.changes.crown(*account);
  // The search before each push keeps a country already in the list from being entered twice.
  if (std::find(world.humans.begin(), world.humans.end(), country) == world.humans.end())
    world.humans.push_back(country);
  if (std::find(world.players.begin(), world.players.end(), country) == world.players.end())
    world.players.push_back(country);
  _round().sim->season().join(country, true);
  w_.keeping.markChanged();
  w_.keeping.save();
  w_.log(account->name + " joined as " + _atlas().countries[static_cast<std::size_t>(country)].id);
  return {account, {}};
}

std::pair<PlayerRecord*, std::string> RoundSeating::_signUp(PlayerRecord* account, const std::string& device,
                                                            const std::string& name) {
  // Signing up again for the same round succeeds without taking a second place. It is tested
  // before the limit, so a full round still recognises those already in it.
  if (account && account->round == _round().id && account->reg) {
    account->name = keptName(*account, name);
    return {account, {}};
  }
  if (static_cast<int>(w_.members.registered().size()) >= _round().maxPlayers)
    return {nullptr, "الجولة ممتلئة. انتظر الجولة القادمة."};
  if (auto refusal = nameTaken(account, name)) return {nullptr, *refusal};
  if (!account) account = &w_.players->create(device, name, w_.clock());
  account->name = keptName(*account, name);
  account->setRoundId(_round().id);
  account->reg = true;
  // A country left from an earlier round must not carry over, since the round's start deals a new
  // one.
  account->country.reset();
  account->seen = w_.clock();
  // The routes answer once this write is on the disk.
  w_.players->save();
  w_.log(account->name + " signed up for round " + std::to_string(_round().id));
  return {account, {}};
}

std::pair<PlayerRecord*, std::string> RoundSeating::signUpWithDetails(const std::string& device,
                                                                      const json::object& body) {
  // The details are checked before any lookup or change, so a body with a mistake leaves the
  // registry untouched.
  if (auto refusal = detailsError(body)) return {nullptr, *refusal};
  const std::string phone = cleanPhone(_seatText(body.if_contains("phone")));
  // Unlike join, this passes the phone, so a ban on the number also holds on a new device.
  if (auto refusal = banOf(device, phone)) return {nullptr, *refusal};
  PlayerRecord* account = w_.players->byDevice(device);
  if (account && account->ban) return {nullptr, kAccountBanned};
  if (account && held(*account)) return {nullptr, kSuspended};
  const auto [signedUp, refusal] = _signUp(account, device, cleanName(_seatText(body.if_contains("name"))));
  if (!signedUp) return {nullptr, refusal};
  // _signUp has already saved the account without these details, hence the second save below.
  takeDetails(*signedUp, body);
  // An existing code is kept, so signing up again does not invalidate the one already given out.
  if (signedUp->rec.empty()) signedUp->rec = w_.players->newRecoveryCode();
  w_.players->save();
  // Has to follow takeDetails, because the details it copies to earlier prizes are read from the
  // account.
  w_.roundEnd->completeWinners(*signedUp);
  return {signedUp, {}};
}

// With no country to give, it returns before touching the account or the world. On success join
// saves the registry.
bool RoundSeating::_seatLate(PlayerRecord& account) {
  const std::optional<int> picked = pickCountry(account);
  if (!picked) return false;
  const int country = *picked;
  GameState& world = _round().state();
  Sim& sim = *_round().sim;
  account.country = country;
  account.seen = w_.clock();
  w_.changes.crown(account);
  if (std::find(world.humans.begin(), world.humans.end(), country) == world.humans.end())
    world.humans.push_back(country);
  if (std::find(world.players.begin(), world.players.end(), country) == world.players.end())
    world.players.push_back(country);
  const bool each = _round().protection == "each";
  // Only "each" protection gives personal hours: the configured ones in a challenge, 72 in other
  // modes. The rounding up below turns a part of a game day into a whole one.
  const int hours = each ? (w_.settings.mode == "challenge" ? w_.settings.protectHours : 72) : 0;
  const std::int64_t days = _round().daysOfRealHours(hours, DayRounding::up);
  // The comparison is strict: with a window of 24 hours, a seat taken exactly 24 hours after the
  // start is no longer eligible.
  const bool eligible = w_.clock() < _round().start + std::chrono::hours(w_.settings.joinWindowHours);
  sim.season().join(country, eligible, each ? std::optional<std::int64_t>(days) : std::nullopt);
  // Sets the last protected day by hand when the world's own protectDays is below 1: on day 40
  // with 6 days given, the shield is 46.
  if (each && w_.settings.mode != "challenge" && world.settings.protectDays < 1)
    world.shields[country] = world.day + days;
  std::optional<std::string> left;
  // Asked after the join and the shield, so that it reflects both; the "together" text uses it.
  if (sim.season().protectedNow(country)) left = sim.season().protectionText(country);
  // The newcomer does not inherit the country's wars; the count feeds the notice and the log.
  const int ended = sim.war().endWarsOf(country);
  // Must agree with kGiftWords, or the welcome names a different sum from the one paid.
  world.countries[static_cast<std::size_t>(country)].treasury += 1'000'000;
  const std::string c = _atlas().countries[static_cast<std::size_t>(country)].nameAr;
  const std::string g = kGiftWords;
  std::string text;
  if (_round().protection == "none") {
    text = "أهلاً بك في " + c + ": حرب سريعة بلا حماية، و" + g + " هدية في خزينتك. استعد فوراً";
  } else if (_round().protection == "together") {
    text = left ? "أهلاً بك في " + c + ": حماية البداية واحدة للجميع، ويبقى منها " + *left +
                      " بالوقت الحقيقي، ثم تبدأ الحروب للكل معاً. و" + g + " هدية في خزينتك"
                : "أهلاً بك في " + c + ": انتهت حماية البداية للجميع والحروب مفتوحة، فاستعد فوراً. و" + g +
                      " هدية في خزينتك";
  } else {
    // Arabic has a dual, so the adjective after exactly 2 hours takes its own form.
    text = "أهلاً بك في " + c + ": لك حماية " + countedText(hours, nouns::hour, CountCase::after) +
           (hours == 2 ? " حقيقيتين" : " حقيقية") + " لا يهاجمك فيها أحد، و" + g + " هدية في خزينتك";
  }
  if (ended > 0) text += "، وانتهت كل الحروب التي كانت على دولتك";
  sim.notify(country, SimNotice(NoticeKind::success, text, NoticeOptions{.pause = true, .alert = true}));
  w_.keeping.markChanged();
  w_.keeping.save();
  w_.log(account.name + " took " + _atlas().countries[static_cast<std::size_t>(country)].id + " late (" +
         std::to_string(ended) + " wars ended)");
  return true;
}

}  // namespace dravik
