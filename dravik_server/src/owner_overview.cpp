// The owner's dashboard of the server: the running round with its clock,
// players, protection, council, countries, boosts and leaders, then the
// server's settings, maintenance, client versions, push service and uptime.
// Read-only: it changes nothing in the round, the accounts or the files.

#include "owner_overview.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "alerts.h"
#include "data/world_atlas.h"
#include "data_files.h"
#include "engine/core/sim.h"
#include "engine/council/council_system.h"
#include "engine/economy/owner_boost.h"
#include "engine/season/season_system.h"
#include "model/json_util.h"
#include "player_registry.h"
#include "push_sender.h"
#include "round_affairs_views.h"
#include "round_finish.h"
#include "rules/era.h"

namespace dravik {

namespace {

// Builds one JSON snapshot from the live round and the server's settings on each request and keeps
// nothing between calls. The server part is filled in at the top and the round part is delegated
// downwards, with the list of human players fetched once and shared by the protection and council
// sections. Time spans counted in game days are converted to real hours at the round's pace. Long
// lists are cut to fixed sizes, while countries, boosts and candidates are given in full.
constexpr std::size_t kResolutionsShown = 12;
// Counts open violations only, since the others are skipped before they reach the list.
constexpr std::size_t kViolationsShown = 30;
constexpr std::size_t kLeadersShown = 10;
// Only reported here as "maxTruces", next to the number used; nothing in this view enforces it.
constexpr int kMaxTruces = 3;

// llround has no defined result for NaN or infinity, so those become 0. 2.5 rounds away from zero
// to 3.
std::int64_t _roundedInt(double x) {
  return std::isfinite(x) ? static_cast<std::int64_t>(std::llround(x)) : 0;
}

// The app file is edited by hand: a field of the wrong type reads as missing.
std::string _fieldText(const json::object& file, std::string_view key) {
  const json::value* v = file.if_contains(key);
  return v && v->is_string() ? std::string(v->get_string()) : std::string();
}

// A missing key, a value of another type and a number that jsonInt refuses by throwing all read as
// 0, so a slip in the file can't fail the whole dashboard.
std::int64_t _fieldInt(const json::object& file, std::string_view key) {
  const json::value* v = file.if_contains(key);
  if (!v || !isJsonNumber(*v)) return 0;
  try {
    return jsonInt(*v);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

OwnerOverview::OwnerOverview(Wiring wiring) : w_(std::move(wiring)) {}

// Outside maintenance the answer is just "on": false, without the time or message. "closed"
// appears only when true, and only during maintenance.
json::object OwnerOverview::maintenanceJson() const {
  if (!w_.status.inMaintenance()) return json::object{{"on", false}};
  json::object out{
      {"on", true}, {"until", w_.status.maintenanceUntil()}, {"message", w_.status.maintenanceText()}};
  if (w_.status.closed()) out["closed"] = true;
  return out;
}

// Gathers the file, download and push facts first, then fills the answer section by section.
json::object OwnerOverview::view() {
  const UtcTime at = w_.clock();
  GameState& world = w_.round->state();
  // Held until the method returns, so _round() and the helpers it calls run under the round's era
  // as well.
  ScopedEra era(world.era);
  // Read again on each call, so an edit to the file shows on the next request without a restart.
  const json::object app = readJsonMap(w_.appFile);

  json::object pcSection;
  // A missing or mistyped "pc" leaves an empty section, whose version then reads as empty text and
  // its build as 0.
  if (const json::value* pc = app.if_contains("pc"); pc && pc->is_object()) pcSection = pc->get_object();
  // With an error code, is_regular_file doesn't throw: a missing file or an unreadable path simply
  // counts as not hosted.
  std::error_code ec;
  const bool hosted = std::filesystem::is_regular_file(w_.pcDownload, ec);
  const bool apkHosted = std::filesystem::is_regular_file(w_.apkDownload, ec);
  int pushPlayers = 0;
  // Counts players, not phones: a token with three devices adds 1. Tokens with no devices left or
  // no account behind them add nothing.
  for (const auto& [token, devices] : w_.alerts.devices)
    pushPlayers += !devices.empty() && w_.players->byToken(token) ? 1 : 0;
  const auto uptime = std::chrono::duration_cast<std::chrono::minutes>(at - w_.startedAt).count();

  json::object out;
  out["round"] = _round();
  out["settings"] = w_.settings.toJson();
  out["roundMinutes"] = w_.roundMinutes;
  out["maintenance"] = maintenanceJson();
  out["heldTx"] = world.heldTransfers.size();
  // The flag picks the client: false asks for the phone app's minimum here, true for the PC
  // client's below.
  out["minBuild"] = w_.status.minBuild(false);
  out["app"] = json::object{{"version", _fieldText(app, "version")},
                            {"build", _fieldInt(app, "build")},
                            {"telegram", _fieldText(app, "telegram")},
                            {"hosted", apkHosted}};
  out["pc"] = json::object{{"version", _fieldText(pcSection, "version")},
                           {"build", _fieldInt(pcSection, "build")},
                           {"minBuild", w_.status.minBuild(true)},
                           {"hosted", hosted}};
  out["push"] = json::object{{"on", w_.alerts.sender != nullptr},
                             {"project", w_.alerts.sender ? w_.alerts.sender->projectId() : std::string()},
                             {"players", pushPlayers}};
  out["server"] =
      json::object{{"uptimeMin", std::max<std::int64_t>(uptime, 0)}, {"players", w_.players->all().size()}};
  return out;
}

// Puts together the counts and clock itself, then adds the protection and council sections and
// lets _countries write its lists into the same object.
json::object OwnerOverview::_round() {
  GameState& world = w_.round->state();
  const std::int64_t today = world.day;
  const int linked = w_.linked();
  // Fetched once and handed on, so the number playing, the protection count and the council
  // candidates all come from the same list.
  const std::vector<PlayerRecord*> humans = w_.members.humans();
  int wars = 0;
  int humanWars = 0;
  for (const War& w : world.wars) {
    if (!w.active) continue;
    ++wars;
    const std::int64_t a = w.leaderA();
    const std::int64_t d = w.leaderD();
    // A side's leader can be negative, so the sign is tested before isHuman gets the index. A war
    // with humans on both sides still counts once.
    if ((a >= 0 && world.isHuman(static_cast<int>(a))) || (d >= 0 && world.isHuman(static_cast<int>(d))))
      ++humanWars;
  }

  json::object roundView;
  roundView["id"] = w_.round->id;
  // Registration is tested first and wins over finished; a round that is neither is running.
  roundView["phase"] = w_.round->registration ? "registration" : w_.round->finished ? "finished" : "running";
  roundView["start"] = writeUtcTime(w_.round->start);
  roundView["end"] = writeUtcTime(w_.round->end);
  roundView["regEnd"] = nullptr;
  // Days since the round began, not the world's own day number: a start on day 100 and a world on
  // day 112 give 12.
  roundView["day"] = today - w_.round->startDay;
  roundView["date"] = writeUtcTime(std::chrono::sys_days(world.date()));
  roundView["minutesPerDay"] = w_.round->minutesPerDay;
  roundView["max"] = w_.round->maxPlayers;
  roundView["buildSpeed"] = world.settings.buildSpeed;
  roundView["researchSpeed"] = world.settings.researchSpeed;
  roundView["productionSpeed"] = world.settings.productionSpeed;
  roundView["capacity"] = w_.members.capacity();
  roundView["registered"] = w_.members.registered().size();
  roundView["playing"] = humans.size();
  roundView["online"] = linked;
  roundView["wars"] = wars;
  roundView["humanWars"] = humanWars;
  roundView["protection"] = _protection(humans);
  roundView["council"] = _council(humans);
  _countries(roundView);
  // An ended round has no leaders left: its places and the moment it ended come from its record.
  if (w_.round->finished) {
    // A finished round whose record can't be found simply lacks "ended" and "results", so a reader
    // must allow for both being absent.
    if (std::optional<json::object> record = w_.roundEnd.historyOf(w_.round->id)) {
      roundView["ended"] = (*record)["ended"];
      roundView["results"] = (*record)["results"];
    }
  }
  return roundView;
}

// At 20 real minutes a day, 6 game days are 6 * 20 / 60 = 2 hours. The result changes with the
// pace, so it holds for the speed the round has now.
double OwnerOverview::_hours(std::int64_t days) const {
  return static_cast<double>(days) * w_.round->realMinutesPerDay() / 60.0;
}

// Reports four separate things: the switch that turns protection off, the span covering everyone,
// the shields given to single countries, and the guardians. The count of protected players comes
// from the season system's own verdict, not from adding these up.
json::object OwnerOverview::_protection(const std::vector<PlayerRecord*>& humans) {
  GameState& world = w_.round->state();
  SeasonSystem& season = w_.round->sim->season();
  const std::int64_t today = world.day;
  int shielded = 0;
  // Reads the country without a check, so each record in humans must hold one.
  for (const PlayerRecord* a : humans) shielded += season.protectedNow(static_cast<int>(*a->country)) ? 1 : 0;
  json::array special;
  for (const auto& [c, last] : world.shields) {
    // Expired shields may still be in the map, so they are filtered here, together with indexes
    // outside the world.
    if (last < today || c < 0 || c >= world.n()) continue;
    special.push_back(json::object{{"id", w_.atlas->countries[static_cast<std::size_t>(c)].id},
                                   {"ar", world.nameOf(static_cast<int>(c))},
                                   {"hours", _hours(last - today + 1)}});
  }
  json::array guarded;
  for (const std::string& code : w_.guardians) {
    const std::optional<int> c = w_.atlas->indexOf(std::string_view(code));
    // A code the atlas doesn't know, or one whose index lies beyond this world's countries, is
    // left out without an error.
    if (!c || *c >= world.n()) continue;
    guarded.push_back(json::object{{"id", code}, {"ar", world.nameOf(*c)}});
  }
  json::object protection;
  protection["off"] = world.settings.protectionOff;
  // An end that has passed gives 0 rather than negative hours.
  protection["allHours"] = _hours(std::max<std::int64_t>(world.settings.protectAllUntil - today, 0));
  protection["protected"] = shielded;
  protection["players"] = humans.size();
  protection["countries"] = std::move(special);
  protection["guardians"] = std::move(guarded);
  return protection;
}

// Combines the owner's council settings, the state stored in the world and what the council system
// works out, such as the sitting president and each player's conduct.
json::object OwnerOverview::_council(const std::vector<PlayerRecord*>& humans) {
  GameState& world = w_.round->state();
  CouncilSystem& council = w_.round->sim->council();
  const std::int64_t today = world.day;
  const CouncilState& cs = world.council;
  json::array chosen;
  for (const std::int64_t c : world.settings.councilSeats) chosen.emplace_back(c);
  json::array resolutions;
  // Walked from the back, so the entries added last come first and the cap drops the oldest.
  for (auto it = cs.resolutions.rbegin();
       it != cs.resolutions.rend() && resolutions.size() < kResolutionsShown; ++it)
    resolutions.push_back(
        json::object{{"what", council.describe(*it)},
                     {"status", it->state},
                     {"by", it->proposer == it->target ? std::string("المجلس تلقائياً")
                                                       : world.nameOf(static_cast<int>(it->proposer))}});
  json::array violations;
  for (auto it = cs.violations.rbegin(); it != cs.violations.rend() && violations.size() < kViolationsShown;
       ++it) {
    // Skipped before anything is added, so closed entries don't use up the cap and the walk goes
    // on to older open ones.
    if (it->state != "open") continue;
    violations.push_back(json::object{{"who", world.nameOf(static_cast<int>(it->violator))},
                                      {"target", world.nameOf(static_cast<int>(it->partner))},
                                      {"what", it->text}});
  }
  json::array permanent;
  for (const std::int64_t c : cs.permanent)
    permanent.push_back(json::object{{"c", c}, {"ar", world.nameOf(static_cast<int>(c))}});
  std::vector<std::pair<std::int64_t, json::object>> ranked;
  for (const PlayerRecord* a : humans) {
    const int c = static_cast<int>(*a->country);
    // Rounded before sorting, so the order agrees with the numbers shown: 71.6 and 72.4 both
    // become 72 and count as equal.
    const std::int64_t conduct = _roundedInt(council.conduct(c));
    ranked.emplace_back(
        conduct, json::object{{"c", c}, {"ar", world.nameOf(c)}, {"name", a->name}, {"conduct", conduct}});
  }
  // Best conduct first; the stable sort leaves equal players in the order of the humans list.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& x, const auto& y) { return x.first > y.first; });
  json::array candidates;
  for (auto& [conduct, entry] : ranked) candidates.push_back(std::move(entry));
  const std::optional<int> president = council.president();
  json::object councilView;
  councilView["chosen"] = std::move(chosen);
  // The owner's setting, while "presidentAr" names the president the council system reports, or
  // null when there is none.
  councilView["president"] = world.settings.councilPresident;
  councilView["presidentAr"] = president ? json::value(world.nameOf(*president)) : json::value(nullptr);
  councilView["truces"] = cs.trucesUsed;
  councilView["maxTruces"] = kMaxTruces;
  councilView["truceHours"] = cs.truceUntil >= today ? _hours(cs.truceUntil - today) : 0.0;
  councilView["stopsWars"] = !council.playersOnly();
  councilView["ownerTruce"] = w_.views.ownerTruce();
  councilView["resolutions"] = std::move(resolutions);
  councilView["violations"] = std::move(violations);
  councilView["permanent"] = std::move(permanent);
  councilView["candidates"] = std::move(candidates);
  return councilView;
}

// Writes four lists into the caller's object instead of returning them: living countries, the
// kinds of boost, the boosts in force and the leading players.
void OwnerOverview::_countries(json::object& roundView) {
  GameState& world = w_.round->state();
  Sim& sim = *w_.round->sim;
  CouncilSystem& council = sim.council();
  const std::int64_t today = world.day;
  // Indexes the atlas without a check, so it is only for countries taken from the world or from a
  // boost.
  const auto idOf = [this](std::int64_t c) { return w_.atlas->countries[static_cast<std::size_t>(c)].id; };
  json::array countries;
  for (const CountryState& c : world.countries) {
    if (!c.alive) continue;
    json::object entry{{"id", idOf(c.index)},
                       {"ar", world.nameOf(c.index)},
                       {"player", world.isHuman(c.index)},
                       {"warheads", c.warheads}};
    // Present only when the country is under nuclear sanctions; a missing key means none.
    if (!council.nuclearSanctions(c.index).empty()) entry["nban"] = true;
    countries.push_back(std::move(entry));
  }
  json::array boostKeys;
  for (const auto& [key, ar] : OwnerBoost::keys())
    boostKeys.push_back(json::object{{"key", key}, {"ar", ar}});
  json::array boosts;
  for (const auto& [c, m] : OwnerBoost::all(sim)) {
    boosts.push_back(
        json::object{{"id", idOf(c)},
                     {"ar", world.nameOf(c)},
                     {"player", world.isHuman(c)},
                     {"key", m.key},
                     {"goodAr", OwnerBoost::labelOf(m.key).value_or(m.key)},
                     {"pct", _roundedInt(m.value * 100)},
                     {"hours", m.until >= OwnerBoost::kForever ? json::value(nullptr)
                                                               : json::value(_hours(m.until - today + 1))}});
  }
  const auto standings = w_.members.standings();
  json::array leaders;
  // Stops at the end of the standings when there are fewer than ten. Each account listed must hold
  // a country, as it is read without a check.
  for (std::size_t i = 0; i < standings.size() && i < kLeadersShown; ++i) {
    const auto& [account, points] = standings[i];
    leaders.push_back(json::object{{"name", account->name},
                                   {"countryAr", world.nameOf(static_cast<int>(*account->country))},
                                   {"points", _roundedInt(points)},
                                   {"online", w_.members.online(account->token)}});
  }
  roundView["countries"] = std::move(countries);
  roundView["boostKeys"] = std::move(boostKeys);
  roundView["boosts"] = std::move(boosts);
  roundView["leaders"] = std::move(leaders);
}

}  // namespace dravik
