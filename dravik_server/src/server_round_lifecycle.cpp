// Creating, loading the world of, starting, changing and resetting a round.

#include <algorithm>
#include <cmath>

#include "data/medieval_atlas.h"
#include "data/world_atlas.h"
#include "data_files.h"
#include "engine/core/chat_filter.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/season/season_system.h"
#include "model/json_util.h"
#include "player_registry.h"
#include "rules/era.h"
#include "rules/events.h"
#include "server.h"
#include "session.h"

namespace dravik {

namespace {

using std::chrono::hours;
using std::chrono::microseconds;
using std::chrono::seconds;

// Text of blanks alone gives an empty string, which crown relies on to refuse a blank name.
std::string _trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// A key that is absent or not a string counts as not given, so updateRound leaves that value alone
// instead of reporting an error.
std::optional<UtcTime> _time(const json::object& map, std::string_view key) {
  const json::value* v = map.if_contains(key);
  if (!v || !v->is_string()) return std::nullopt;
  return parseUtcTime(v->get_string());
}

std::optional<double> _number(const json::object& map, std::string_view key) {
  const json::value* v = map.if_contains(key);
  if (!v || !isJsonNumber(*v)) return std::nullopt;
  return jsonReal(*v);
}

template <class T>
void _shuffle(std::vector<T>& list, SecureRandom& random) {
  // Walks from the end and swaps each slot with one at or before it. With three items the last
  // slot draws from 3 and the middle one from 2; a list of none or one is left as it is.
  for (std::size_t i = list.size(); i > 1; --i) std::swap(list[i - 1], list[random.below(i)]);
}

}  // namespace

std::string DravikServer::_newScenario() const {
  return settings_.mode == "medieval" ? std::string(kMedievalScenario) : std::string("world2026");
}

// A file directly in the assets folder wins over the one in the subfolder. The fallback path is
// returned unchecked, so a missing file shows up only when the caller reads it. The error code
// keeps a failing lookup from throwing.
std::filesystem::path DravikServer::_asset(std::string_view file, std::string_view folder) const {
  const std::filesystem::path direct = std::filesystem::path(config_.assetsDir) / std::string(file);
  std::error_code ec;
  if (std::filesystem::exists(direct, ec)) return direct;
  return std::filesystem::path(config_.assetsDir) / std::string(folder) / std::string(file);
}

// Built on first use from the modern atlas, which must already be loaded, then shared by later
// medieval rounds. If reading or building throws, the pointer stays null and the next call tries
// again.
std::shared_ptr<const WorldAtlas> DravikServer::_medievalAtlas() {
  if (!medievalAtlas_) {
    const std::string text = readFileBytes(_asset("medieval1200.json", "geo"));
    medievalAtlas_ = std::make_shared<const WorldAtlas>(buildMedievalAtlas(*modernAtlas_, text));
  }
  return medievalAtlas_;
}

// Switches atlas_ and events_ as a pair, since countries and events must belong to the same era.
// The medieval files are loaded before either member is assigned, so a failed read leaves the
// current pair in place.
void DravikServer::_useWorld(std::string_view scenario) {
  if (eraOfScenario(scenario) == Era::medieval) {
    auto atlas = _medievalAtlas();
    if (!medievalEvents_) {
      medievalEvents_ =
          std::make_shared<const EventCatalog>(EventCatalog::parse(readFileBytes(_asset("medieval_events.json", "data"))));
    }
    atlas_ = std::move(atlas);
    events_ = medievalEvents_;
  } else {
    atlas_ = modernAtlas_;
    events_ = modernEvents_;
  }
}

// Builds a fresh world from the settings and puts it in round_, already running: registration is
// off and the start is now. The previous round is destroyed on the way, so a GameRound or
// GameState reference taken before the call must not be used after it.
GameRound& DravikServer::newRound(std::int64_t id, bool announce) {
  const std::int64_t seed = static_cast<std::int64_t>(random_.below(std::uint64_t{1} << 31));
  const std::string scenario = _newScenario();
  // Must come before the builder, which takes atlas_ and events_ as they stand.
  _useWorld(scenario);
  ScopedEra era(eraOfScenario(scenario));
  ScenarioBuilder builder(atlas_, events_);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, atlas_->countries.at(0).id, scenario, seed);
  sim->chatFilter = chatFilter;

  // The kind decides who sets the protection: "each" fills protectDays below, "together" is left
  // to _protectTogether once the round object exists, and "none" sets no protection here.
  std::string protection = "together";
  if (settings_.mode == "rapid") protection = "none";
  if (settings_.mode == "challenge") protection = "each";

  GameSettings& gs = sim->state.settings;
  // A pace given for the next start is used once and cleared, so the round after it goes back to
  // the settings.
  const double mpd = startMinutesPerDay_.value_or(settings_.minutesPerDay);
  startMinutesPerDay_.reset();
  // The hours are real ones: at a pace above 1 a game day takes fewer real minutes.
  const double realMinutes = realMinutesPerDay(mpd, settings_.pace);
  gs.protectDays =
      protection == "each"
          ? realHoursAsDays(config_.protectionHours(settings_.protectHours), realMinutes, DayRounding::nearest)
          : 0;
  // A supply time that rounds to less than a day still counts as one day.
  gs.supplyDays =
      std::max<std::int64_t>(1, realHoursAsDays(settings_.supplyHours, realMinutes, DayRounding::nearest));
  gs.minutesPerDay = mpd;
  gs.pace = settings_.pace;
  gs.buildSpeed = settings_.buildSpeed;
  gs.researchSpeed = settings_.researchSpeed;
  gs.productionSpeed = settings_.productionSpeed;
  gs.online = true;
  gs.pauseEvents = false;
  gs.pauseOffers = false;
  gs.pauseMilitary = false;
  // The builder had to be given a country, here the atlas's first, but an online round begins with
  // no human seats; they are filled as players join.
  sim->state.humans.clear();
  sim->season().cleanSlate();
  sim->season().levelComputerArmies();

  auto round = std::make_unique<GameRound>();
  round->id = id;
  round->start = clock_();
  round->end = round->start + std::chrono::duration_cast<microseconds>(config_.roundLength());
  round->startDay = sim->state.day;
  round->minutesPerDay = mpd;
  round->maxPlayers = settings_.maxPlayers;
  round->registration = false;
  round->protection = protection;
  round->sim = std::move(sim);
  // Reads the world through the round, so the sim must have been moved in first.
  _protectTogether(*round);
  round_ = std::move(round);
  markChanged();
  save();
  if (announce)
    _log("round " + std::to_string(id) + " started (seed " + std::to_string(seed) + "), ends " +
         writeUtcTime(round_->end));
  return *round_;
}

// Shared protection is an absolute day for the whole world, not a length per country: on day 10
// with 48 days of protection it holds until day 58. With no protection hours it is -1. Rounds of
// another kind are left untouched.
void DravikServer::_protectTogether(GameRound& round) {
  if (round.protection != "together") return;
  GameSettings& gs = round.state().settings;
  gs.protectDays = 0;
  gs.protectAllUntil =
      settings_.protectHours > 0
          ? round.state().day + round.daysOfRealHours(config_.protectionHours(settings_.protectHours),
                                                      DayRounding::nearest)
          : -1;
}

// Brings day counts in line with the settings. The per-country protection changes only during
// sign-up, so a running round keeps what it started with; the shared kind is worked out again in
// startRound.
void DravikServer::syncProtection() {
  GameSettings& gs = round_->state().settings;
  gs.supplyDays =
      std::max<std::int64_t>(1, round_->daysOfRealHours(settings_.supplyHours, DayRounding::nearest));
  if (round_->registration && round_->protection == "each")
    gs.protectDays = round_->daysOfRealHours(config_.protectionHours(settings_.protectHours), DayRounding::nearest);
}

// Returns a message for the owner on refusal, or nothing on success. The order matters when
// several values come together: the new start moves the end along, roundDays then counts from that
// new start, and an explicit end replaces both results.
std::optional<std::string> DravikServer::updateRound(const json::object& changes) {
  GameRound& r = *round_;
  const UtcTime now = clock_();
  const std::optional<UtcTime> start = _time(changes, "start");
  const std::optional<UtcTime> end = _time(changes, "end");
  const std::optional<double> roundDays = _number(changes, "roundDays");
  const std::optional<double> maxPlayers = _number(changes, "maxPlayers");
  GameSettings& gs = r.state().settings;
  // The speeds reach the world before any check, as the owner's page expects.
  if (auto v = _number(changes, "buildSpeed")) gs.buildSpeed = std::clamp(*v, 0.25, 10.0);
  if (auto v = _number(changes, "researchSpeed")) gs.researchSpeed = std::clamp(*v, 0.25, 10.0);
  if (auto v = _number(changes, "productionSpeed")) gs.productionSpeed = std::clamp(*v, 0.25, 10.0);

  if (start) {
    if (!r.registration) return "لا يمكن تغيير موعد بدء جولة انطلقت";
    // A minute of slack lets a start chosen as "now" pass although the request arrives a little
    // later.
    if (*start < now - seconds(60)) return "اختر موعداً في المستقبل";
    // Taken before the start changes, so the round keeps its length: moving the start by two hours
    // moves the end by two hours.
    const auto length = r.end - r.start;
    r.start = *start;
    r.end = *start + length;
  }
  if (roundDays) {
    // Fractions are dropped before the check: 0.9 becomes 0 and is refused, 120.7 becomes 120 and
    // passes.
    const double days = std::trunc(*roundDays);
    if (days < 1 || days > 120) return "مدة الجولة بين يوم و120 يوماً";
    r.end = r.start + hours(24 * static_cast<int>(days));
  }
  if (end) {
    if (!(*end > now)) return "موعد النهاية يجب أن يكون في المستقبل";
    r.end = *end;
  }
  if (maxPlayers) {
    const double limit = std::trunc(*maxPlayers);
    if (limit < 2 || limit > 194) return "عدد اللاعبين بين 2 و194";
    r.maxPlayers = static_cast<int>(limit);
  }
  markChanged();
  save();
  _log("owner updated round " + std::to_string(r.id) + ": start " + writeUtcTime(r.start) + ", end " +
       writeUtcTime(r.end) + ", max " + std::to_string(r.maxPlayers));
  return std::nullopt;
}

// Turns sign-up into a running round: resets the season, then seats the registered accounts, those
// with a reserved country first. advanceClock calls it once the start time has passed.
void DravikServer::startRound() {
  GameRound& r = *round_;
  GameState& world = r.state();
  ScopedEra era(world.era);
  std::vector<PlayerRecord*> accounts = members_.registered();
  // Shuffled before the partition below, which keeps this random order inside each of its two
  // groups.
  _shuffle(accounts, random_);

  const UtcTime now = clock_();
  r.registration = false;
  // The end is set while r.start still holds the planned time. A seven-day round planned for 10:00
  // that starts at 10:05 ends at 10:05 seven days later, so a late tick costs no playing time.
  r.end = now + (r.end - r.start);
  r.start = now;

  world.settings.evenArms = true;
  r.sim->season().cleanSlate();
  r.sim->season().levelComputerArmies();
  world.stats["seasonStart"] = static_cast<double>(world.day);
  // Worked out again here because protection hours changed during sign-up do not reach the shared
  // kind through syncProtection.
  _protectTogether(r);

  std::vector<int> pool = r.sim->season().seasonPool();
  _shuffle(pool, random_);

  // Countries reserved by hand for accounts; the first entry for a country wins.
  std::map<std::string, int> reserved;  // token to country
  std::set<int> reservedCountries;
  json::array promised;
  try {
    promised = readJsonList(dataFile("promised.json"));
  } catch (const std::exception&) {
    // A list that cannot be read means no reservations; the round starts all the same.
    promised.clear();
  }
  for (const auto& entry : promised) {
    if (!entry.is_object()) continue;
    const json::object& o = entry.get_object();
    const json::value* id = o.if_contains("country");
    if (!id || !id->is_string()) continue;
    const std::optional<int> country = atlas_->indexOf(std::string_view(id->get_string()));
    // Entries naming an unknown country, one outside this world or one no longer alive are passed
    // over, which also covers a list written for the other era.
    if (!country || *country >= world.n() || !world.countries[*country].alive) continue;
    if (reservedCountries.contains(*country)) continue;
    const json::value* token = o.if_contains("token");
    const std::string tokenText =
        !token ? "" : token->is_string() ? std::string(token->get_string()) : writeJson(*token);
    reservedCountries.insert(*country);
    // An account listed for several countries gets the first, since emplace keeps the existing
    // entry.
    reserved.emplace(tokenText, *country);
  }
  // Holders of a reservation are seated first, so running out of free countries cannot end the
  // loop before their turn.
  std::stable_partition(accounts.begin(), accounts.end(),
                        [&](const PlayerRecord* a) { return reserved.contains(a->token); });
  // A reserved country leaves the pool even when its holder has not signed up, so nobody draws it
  // here.
  std::erase_if(pool, [&](int c) { return reservedCountries.contains(c); });

  std::vector<int> seated;
  for (PlayerRecord* account : accounts) {
    std::optional<int> country;
    if (auto it = reserved.find(account->token); it != reserved.end()) {
      country = it->second;
    } else if (!pool.empty()) {
      // The pool is already shuffled, so taking its last entry is a random draw.
      country = pool.back();
      pool.pop_back();
    } else {
      country = seating_->pickCountry(*account);
    }
    // Once no country is found for one account, the accounts after it get no seat in this loop
    // either.
    if (!country) break;
    account->country = *country;
    account->seen = now;
    // Needs the country assigned above, as crown reads it from the account.
    crown(*account);
    seated.push_back(*country);
    // Updated on every pass so that join, and pickCountry for the next account, work on a world
    // that lists everyone seated so far.
    world.humans = seated;
    r.sim->season().join(*country);
  }
  // Needed when nobody was seated: the loop never ran, and the old list must still be emptied.
  world.humans = seated;
  world.players = seated;
  markChanged();
  save();
  _log("round " + std::to_string(r.id) + " started with " + std::to_string(seated.size()) + " players, ends " +
       writeUtcTime(r.end));
}

// Puts the current round back into sign-up at the given start and keeps its length.
void DravikServer::openRegistration(UtcTime start, bool announce) {
  GameRound& r = *round_;
  const auto length = r.end - r.start;
  r.registration = true;
  r.start = start;
  r.end = start + length;
  // Must follow the switch to registration, because protectDays is recomputed only while that flag
  // is set.
  syncProtection();
  markChanged();
  save();
  if (announce)
    _log("round " + std::to_string(r.id) + " open for sign-up, starts " + writeUtcTime(r.start) + ", ends " +
         writeUtcTime(r.end));
}

// Shows the player's name as the country's leader. An account of another round, without a country
// or with a blank name changes nothing, so the existing leader stays.
void DravikServer::crown(const PlayerRecord& account) {
  if (!round_ || account.round != round_->id || !account.country) return;
  const std::string name = _trimmed(account.name);
  const auto country = *account.country;
  if (name.empty() || country < 0 || country >= round_->state().n()) return;
  round_->state().countries[static_cast<std::size_t>(country)].leader = name;
}

// Late sign-up never outlasts the round: 24 late hours in a round of 12 close at its end.
UtcTime DravikServer::registrationEnds() const {
  const UtcTime ends = round_->start + hours(settings_.lateRegistrationHours);
  return std::min(ends, round_->end);
}

bool DravikServer::registrationOpen() const {
  if (round_->registration) return true;
  if (round_->finished) return false;
  return clock_() < registrationEnds();
}

std::pair<PlayerRecord*, std::string> DravikServer::registerAccount([[maybe_unused]] const json::object& signUp) {
  return {nullptr, "هذا الخادم لا يستخدم التسجيل المسبق"};
}

// Archives the old round, closes the sessions, clears what accounts held in it and starts the next
// id. The results text must be taken before newRound replaces round_.
void DravikServer::resetRound([[maybe_unused]] std::optional<UtcTime> start, bool announce) {
  save();
  const std::int64_t oldId = round_->id;
  // A finished round's places stay in the history and the winners; only an unfinished one goes without results.
  const std::string results =
      round_->finished ? "round " + std::to_string(oldId) + " results kept: " + roundEnd_->placesText(oldId)
                       : "no results";
  // The copy is taken behind the save above, so it holds the round as it is now.
  std::string stamp = writeUtcTime(clock_());
  // Colons are not allowed in Windows file names, so the time is rewritten before it goes into the
  // copy's name.
  std::replace(stamp.begin(), stamp.end(), ':', '-');
  std::replace(stamp.begin(), stamp.end(), '.', '-');
  // Paths and name are captured by value because round_ may already be the next round when the
  // task runs. It is queued before newRound so that it comes ahead of that round's save.
  keeper_.queue().push([this, archive = dataFile("archive"), file = dataFile("round.json.gz"),
               copy = "round-" + std::to_string(oldId) + "-" + stamp + ".json.gz"] {
    try {
      std::filesystem::create_directories(archive);
      std::error_code ec;
      if (std::filesystem::exists(file, ec)) writeAtomic(archive / copy, readFileBytes(file));
    } catch (const std::exception& e) {
      // Caught inside the task, so a failed copy is counted and logged while the reset goes on.
      ++keeper_.failedSaves();
      _log(std::string("the finished round's copy not written: ") + e.what());
    }
  });
  // Every open link is told and closed, one after the other.
  const std::string rejoin =
      writeJson(json::object{{"op", "error"}, {"code", "rejoin"}, {"msg", "بدأت جولة جديدة: سجّل فيها من قائمة الجولات"}});
  for (auto& [token, list] : ledger_.sessions) {
    for (Session* s : list) {
      // The notice is added before the close, so the client can learn why its link ended.
      s->add(rejoin);
      s->socket->close(std::nullopt, "");
    }
  }
  ledger_.sessions.clear();
  ledger_.noticeQueues.clear();
  alerts_->lists.clear();
  alerts_->listsDirty = true;
  missions_->clear();
  for (const auto& account : players_->all()) {
    // Only the ties to the old round are dropped; the account itself and its gold stay.
    account->country.reset();
    account->reg = false;
    account->aOf.reset();
    account->aPen.reset();
    account->tRoles.clear();
  }
  players_->save();
  // One line for the reset and the round it starts.
  newRound(oldId + 1, false);
  // A start time given to the reset has no effect: the new round runs at once.
  markChanged();
  save();
  if (announce)
    _log("owner reset to a fresh round " + std::to_string(round_->id) + " (" + results + "), starts " +
         writeUtcTime(round_->start) + ", ends " + writeUtcTime(round_->end));
}

}  // namespace dravik
