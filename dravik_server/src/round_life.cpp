// Creating, starting, changing and resetting a round.

#include "round_life.h"

#include <algorithm>
#include <cmath>

#include "alerts.h"
#include "data/world_atlas.h"
#include "data_files.h"
#include "engine/core/chat_filter.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/season/season_system.h"
#include "game_round.h"
#include "missions.h"
#include "model/json_util.h"
#include "player_registry.h"
#include "round_finish.h"
#include "round_settings.h"
#include "round_worlds.h"
#include "rules/era.h"
#include "rules/events.h"
#include "save_queue.h"
#include "seating.h"
#include "secure_random.h"
#include "server_config.h"
#include "server_log.h"
#include "session.h"
#include "session_ledger.h"

namespace dravik {

namespace {

using std::chrono::hours;
using std::chrono::microseconds;
using std::chrono::seconds;

// A key that is absent, or that holds something other than a string, counts as not given, so
// updateRound leaves that part of the round as it is instead of refusing the request.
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

// Swaps from the back: each step draws one of the first i places and fixes place i - 1. An empty
// list or one with a single entry never enters the loop.
template <class T>
void _shuffle(std::vector<T>& list, SecureRandom& random) {
  for (std::size_t i = list.size(); i > 1; --i) std::swap(list[i - 1], list[random.below(i)]);
}

}  // namespace

std::filesystem::path RoundLife::_dataFile(std::string_view name) const {
  return std::filesystem::path(w_.config.dataDir) / std::string(name);
}

// Any mode other than "medieval" plays the present-day world; rapid and challenge differ in their
// protection, which newRound picks.
std::string RoundLife::_newScenario() const {
  return w_.settings.mode == "medieval" ? std::string(kMedievalScenario) : std::string("world2026");
}

GameRound& RoundLife::newRound(std::int64_t id, bool announce) {
  const std::int64_t seed = static_cast<std::int64_t>(w_.random.below(std::uint64_t{1} << 31));
  const std::string scenario = _newScenario();
  // Goes before the builder, which takes the atlas and the events from w_.worlds.
  w_.worlds.use(scenario);
  // Lasts to the end of the method, so the build, the season steps and the first save all run
  // under the scenario's era.
  ScopedEra era(eraOfScenario(scenario));
  ScenarioBuilder builder(w_.worlds.atlas, w_.worlds.events);
  std::unique_ptr<Sim> sim =
      builder.build(Difficulty::normal, w_.worlds.atlas->countries.at(0).id, scenario, seed);
  sim->chatFilter = w_.chatFilter;

  std::string protection = "together";
  if (w_.settings.mode == "rapid") protection = "none";
  if (w_.settings.mode == "challenge") protection = "each";

  GameSettings& gs = sim->state.settings;
  // The override serves one round: it is cleared as soon as it is read, and the next round goes
  // back to the settings' pace of days.
  const double mpd = w_.startMinutesPerDay.value_or(w_.settings.minutesPerDay);
  w_.startMinutesPerDay.reset();
  // The hours are real ones: at a pace above 1 a game day takes fewer real minutes.
  const double realMinutes = realMinutesPerDay(mpd, w_.settings.pace);
  // Only "each" counts protection in days per country. "together" gets one shared end day from
  // _protectTogether below, and "none" stays at 0.
  gs.protectDays = protection == "each" ? realHoursAsDays(w_.config.protectionHours(w_.settings.protectHours),
                                                          realMinutes, DayRounding::nearest)
                                        : 0;
  // Hours that round to zero game days still give one day, so the supply never lasts less than a
  // day.
  gs.supplyDays =
      std::max<std::int64_t>(1, realHoursAsDays(w_.settings.supplyHours, realMinutes, DayRounding::nearest));
  gs.minutesPerDay = mpd;
  gs.pace = w_.settings.pace;
  gs.buildSpeed = w_.settings.buildSpeed;
  gs.researchSpeed = w_.settings.researchSpeed;
  gs.productionSpeed = w_.settings.productionSpeed;
  gs.online = true;
  gs.pauseEvents = false;
  gs.pauseOffers = false;
  gs.pauseMilitary = false;
  // The build was given the atlas's first country to play; nobody holds a country until startRound
  // seats the accounts.
  sim->state.humans.clear();
  sim->season().cleanSlate();
  sim->season().levelComputerArmies();

  auto round = std::make_unique<GameRound>();
  round->id = id;
  round->start = w_.clock();
  round->end = round->start + std::chrono::duration_cast<microseconds>(w_.config.roundLength());
  round->startDay = sim->state.day;
  round->minutesPerDay = mpd;
  round->maxPlayers = w_.settings.maxPlayers;
  // A new round runs from the moment it is made; openRegistration is what turns it into one
  // waiting for sign-ups.
  round->registration = false;
  round->protection = protection;
  round->sim = std::move(sim);
  // The round is passed in because w_.round still holds the previous one here. Its sim must
  // already be in place, as the end day is counted from the world's day.
  _protectTogether(*round);
  // Destroys the previous round: a reference into it taken before this call is dangling
  // afterwards.
  w_.round = std::move(round);
  // Marked before the save, so that the save's snapshot covers the change. Without the mark a
  // failed save would not be retried, since saveDue() passes over a round that is not dirty.
  w_.keeping.markChanged();
  w_.keeping.save();
  if (announce)
    w_.log("round " + std::to_string(id) + " started (seed " + std::to_string(seed) + "), ends " +
           writeUtcTime(w_.round->end));
  return *w_.round;
}

// One end day for the whole world, counted from the world's present day: on day 10, hours worth 3
// game days protect everyone until day 13. With no protection hours the end day is -1.
void RoundLife::_protectTogether(GameRound& round) {
  if (round.protection != "together") return;
  GameSettings& gs = round.state().settings;
  gs.protectDays = 0;
  gs.protectAllUntil =
      w_.settings.protectHours > 0
          ? round.state().day + round.daysOfRealHours(w_.config.protectionHours(w_.settings.protectHours),
                                                      DayRounding::nearest)
          : -1;
}

// The supply follows the settings at any time, but the days of "each" change only during sign-up,
// so a running round keeps the protection it started with.
void RoundLife::syncProtection() {
  GameSettings& gs = w_.round->state().settings;
  gs.supplyDays =
      std::max<std::int64_t>(1, w_.round->daysOfRealHours(w_.settings.supplyHours, DayRounding::nearest));
  if (w_.round->registration && w_.round->protection == "each")
    gs.protectDays =
        w_.round->daysOfRealHours(w_.config.protectionHours(w_.settings.protectHours), DayRounding::nearest);
}

// Returns nothing when the changes were taken, else the refusal's text. The order decides the end:
// a new start shifts it and keeps the length, roundDays then counts it anew from the start, and an
// explicit end overrides both.
std::optional<std::string> RoundLife::updateRound(const json::object& changes) {
  GameRound& r = *w_.round;
  const UtcTime now = w_.clock();
  const std::optional<UtcTime> start = _time(changes, "start");
  const std::optional<UtcTime> end = _time(changes, "end");
  const std::optional<double> roundDays = _number(changes, "roundDays");
  const std::optional<double> maxPlayers = _number(changes, "maxPlayers");
  GameSettings& gs = r.state().settings;
  // The speeds reach the world before any check, as the owner's page expects.
  if (auto v = _number(changes, "buildSpeed")) gs.buildSpeed = std::clamp(*v, 0.25, 10.0);
  // A speed out of range is pulled to the nearest bound, not refused: 20 becomes 10 and 0.1
  // becomes 0.25.
  if (auto v = _number(changes, "researchSpeed")) gs.researchSpeed = std::clamp(*v, 0.25, 10.0);
  if (auto v = _number(changes, "productionSpeed")) gs.productionSpeed = std::clamp(*v, 0.25, 10.0);

  if (start) {
    if (!r.registration) return "لا يمكن تغيير موعد بدء جولة انطلقت";
    // A start up to 60 seconds in the past still passes, so choosing the current minute is not
    // refused.
    if (*start < now - seconds(60)) return "اختر موعداً في المستقبل";
    // Taken before r.start is overwritten, else the round's length would be lost.
    const auto length = r.end - r.start;
    r.start = *start;
    r.end = *start + length;
  }
  if (roundDays) {
    // Fractions are cut before the check: 120.9 passes as 120, while 0.9 becomes 0 and is refused.
    // The check also keeps huge numbers away from the cast to int.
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
  w_.keeping.markChanged();
  w_.keeping.save();
  w_.log("owner updated round " + std::to_string(r.id) + ": start " + writeUtcTime(r.start) + ", end " +
         writeUtcTime(r.end) + ", max " + std::to_string(r.maxPlayers));
  return std::nullopt;
}

// Turns the sign-up round into a running one: it is timed anew from now, the world is cleaned, and
// the registered accounts are seated in random order, those with a reserved country first.
void RoundLife::startRound() {
  GameRound& r = *w_.round;
  GameState& world = r.state();
  ScopedEra era(world.era);
  std::vector<PlayerRecord*> accounts = w_.members.registered();
  _shuffle(accounts, w_.random);

  const UtcTime now = w_.clock();
  r.registration = false;
  // The end moves before the start does, as the length is read from both: a ten-day round started
  // two minutes late also ends two minutes late.
  r.end = now + (r.end - r.start);
  r.start = now;

  world.settings.evenArms = true;
  r.sim->season().cleanSlate();
  r.sim->season().levelComputerArmies();
  world.stats["seasonStart"] = static_cast<double>(world.day);
  // Counted again from the world's day at the real start, replacing the end day newRound set.
  _protectTogether(r);

  std::vector<int> pool = r.sim->season().seasonPool();
  _shuffle(pool, w_.random);

  // Countries reserved by hand for accounts; the first entry for a country wins.
  std::map<std::string, int> reserved;  // token to country
  std::set<int> reservedCountries;
  json::array promised;
  try {
    promised = readJsonList(_dataFile("promised.json"));
  } catch (const std::exception&) {
    // A list that cannot be read means no reservations; the round starts all the same.
    promised.clear();
  }
  for (const auto& entry : promised) {
    if (!entry.is_object()) continue;
    const json::object& o = entry.get_object();
    const json::value* id = o.if_contains("country");
    if (!id || !id->is_string()) continue;
    const std::optional<int> country = w_.worlds.atlas->indexOf(std::string_view(id->get_string()));
    // The checks run in this order because the atlas's index must fall within this world's
    // countries before it may be used to look one up.
    if (!country || *country >= world.n() || !world.countries[*country].alive) continue;
    if (reservedCountries.contains(*country)) continue;
    const json::value* token = o.if_contains("token");
    const std::string tokenText = !token               ? ""
                                  : token->is_string() ? std::string(token->get_string())
                                                       : writeJson(*token);
    // The country leaves the random pool even if the entry names no account. An account listed
    // twice keeps its first country, as emplace does not overwrite, and the second one stays out
    // of the pool too.
    reservedCountries.insert(*country);
    reserved.emplace(tokenText, *country);
  }
  // Reserved accounts go first, so their countries are taken before pickCountry may choose for
  // others or the loop ends early. The rest keep their shuffled order.
  std::stable_partition(accounts.begin(), accounts.end(),
                        [&](const PlayerRecord* a) { return reserved.contains(a->token); });
  std::erase_if(pool, [&](int c) { return reservedCountries.contains(c); });

  std::vector<int> seated;
  for (PlayerRecord* account : accounts) {
    std::optional<int> country;
    if (auto it = reserved.find(account->token); it != reserved.end()) {
      country = it->second;
    } else if (!pool.empty()) {
      country = pool.back();
      pool.pop_back();
    } else {
      country = w_.seating->pickCountry(*account);
    }
    // By now the reserved accounts are seated and the pool is empty, so the accounts behind this
    // one are left without a country as well.
    if (!country) break;
    account->country = *country;
    account->seen = now;
    w_.changes.crown(*account);
    seated.push_back(*country);
    // Brought up to date before each join, so the world already lists this player and those seated
    // before him.
    world.humans = seated;
    r.sim->season().join(*country);
  }
  // Needed when no account was seated: the loop never set the list then.
  world.humans = seated;
  world.players = seated;
  w_.keeping.markChanged();
  w_.keeping.save();
  w_.log("round " + std::to_string(r.id) + " started with " + std::to_string(seated.size()) +
         " players, ends " + writeUtcTime(r.end));
}

void RoundLife::openRegistration(UtcTime start, bool announce) {
  GameRound& r = *w_.round;
  const auto length = r.end - r.start;
  // Set before syncProtection(), which writes the protection days of "each" only while
  // registration is open.
  r.registration = true;
  r.start = start;
  r.end = start + length;
  syncProtection();
  w_.keeping.markChanged();
  w_.keeping.save();
  if (announce)
    w_.log("round " + std::to_string(r.id) + " open for sign-up, starts " + writeUtcTime(r.start) +
           ", ends " + writeUtcTime(r.end));
}

void RoundLife::resetRound([[maybe_unused]] std::optional<UtcTime> start, bool announce) {
  w_.keeping.save();
  // The id and the results are read now because newRound below destroys this round.
  const std::int64_t oldId = w_.round->id;
  // A finished round's places stay in the history and the winners; only an unfinished one goes without
  // results.
  const std::string results = w_.round->finished ? "round " + std::to_string(oldId) +
                                                       " results kept: " + w_.roundEnd->placesText(oldId)
                                                 : "no results";
  // The copy is taken behind the save above, so it holds the round as it is now.
  std::string stamp = writeUtcTime(w_.clock());
  // Colons and dots leave the stamp before it becomes part of a file name: 12:30:05.250 turns into
  // 12-30-05-250.
  std::replace(stamp.begin(), stamp.end(), ':', '-');
  std::replace(stamp.begin(), stamp.end(), '.', '-');
  // The queue runs its jobs in order, so the copy falls between the old round's save and the new
  // round's, which overwrites the same file. The job holds its paths by value and does not touch
  // w_.round, which is another round by the time it runs.
  w_.keeping.queue().push([this, archive = _dataFile("archive"), file = _dataFile("round.json.gz"),
                           copy = "round-" + std::to_string(oldId) + "-" + stamp + ".json.gz"] {
    try {
      std::filesystem::create_directories(archive);
      std::error_code ec;
      if (std::filesystem::exists(file, ec)) writeAtomic(archive / copy, readFileBytes(file));
    } catch (const std::exception& e) {
      // A failed copy does not stop the reset, but it counts in failedWrites(), so a commit
      // waiting across it is answered as not written.
      ++w_.keeping.failedSaves();
      w_.log(std::string("the finished round's copy not written: ") + e.what());
    }
  });
  // Every open link is told and closed, one after the other.
  const std::string rejoin = writeJson(json::object{
      {"op", "error"}, {"code", "rejoin"}, {"msg", "بدأت جولة جديدة: سجّل فيها من قائمة الجولات"}});
  for (auto& [token, list] : w_.ledger.sessions) {
    for (Session* s : list) {
      s->add(rejoin);
      s->socket->close(std::nullopt, "");
    }
  }
  w_.ledger.sessions.clear();
  w_.ledger.noticeQueues.clear();
  w_.alerts->lists.clear();
  // Without the mark the next save would leave alerts.json as it is, and the old round's lists
  // would remain on the disk.
  w_.alerts->listsDirty = true;
  w_.missions->clear();
  // The accounts stay and lose only what ties them to the old round. This comes before newRound,
  // whose save writes the accounts and the new round in one commit.
  for (const auto& account : w_.players->all()) {
    account->country.reset();
    account->reg = false;
    account->aOf.reset();
    account->aPen.reset();
    account->tRoles.clear();
  }
  w_.players->save();
  // One line for the reset and the round it starts.
  newRound(oldId + 1, false);
  // A start time given to the reset has no effect: the new round runs at once.
  w_.keeping.markChanged();
  w_.keeping.save();
  if (announce)
    w_.log("owner reset to a fresh round " + std::to_string(w_.round->id) + " (" + results + "), starts " +
           writeUtcTime(w_.round->start) + ", ends " + writeUtcTime(w_.round->end));
}

}  // namespace dravik
