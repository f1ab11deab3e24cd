// The owner's small views of a running round: waiting and running welcome
// gifts, open court cases and the newspaper, the market's bans and additions
// with the tradable items, and the owner's truce.

#include "round_affairs_views.h"

#include <algorithm>
#include <cmath>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/council/council_system.h"
#include "engine/season/season_system.h"
#include "engine/war/military_system.h"
#include "model/enum_table.h"
#include "owner_messages.h"
#include "player_registry.h"
#include "rules/era.h"
#include "rules/goods.h"
#include "rules/medieval_units.h"
#include "rules/units.h"

namespace dravik {

namespace {

// Upper limit on the newspaper posts in one view.
constexpr std::size_t kPressShown = 40;

}  // namespace

AffairsViews::AffairsViews(Wiring wiring) : w_(std::move(wiring)) {}

json::object AffairsViews::welcome() const {
  const GameState& world = _round().state();
  ScopedEra era(world.era);
  const SeasonSystem season(*_round().sim);
  // The index is cast to an unsigned type and not checked, so callers must first make sure that c
  // lies between 0 and world.n() - 1.
  const auto idOf = [this](std::int64_t c) { return w_.atlas->countries[static_cast<std::size_t>(c)].id; };
  json::array waiting;
  for (const int c : season.welcoming())
    if (c >= 0 && c < world.n()) waiting.push_back(json::object{{"id", idOf(c)}, {"ar", world.nameOf(c)}});
  const std::vector<PlayerRecord*> humans = w_.members.humans();
  // The gift's length was set in game days at the world's minutes per day, before the pace.
  const double minutes = world.settings.minutesPerDay;
  json::array active;
  for (const auto& [c, record] : world.seasonRecords) {
    // A gift that ends today still counts as running. Records of countries outside the world are
    // skipped before idOf and nameOf use the index.
    if (record.welcomeUntil < world.day || c < 0 || c >= world.n()) continue;
    const auto leader =
        std::find_if(humans.begin(), humans.end(), [c](const PlayerRecord* a) { return *a->country == c; });
    // Days left become real hours, rounded up: 3 days at 50 minutes each are 150 minutes, or 2.5
    // hours, shown as 3. A gift in its last day gives 0. A result that is not finite is sent as 0
    // below, since casting it to an integer would be undefined.
    const double hours = std::ceil(static_cast<double>(record.welcomeUntil - world.day) * minutes / 60.0);
    // A country without a human leader still appears, with a null name.
    active.push_back(
        json::object{{"id", idOf(c)},
                     {"ar", world.nameOf(static_cast<int>(c))},
                     {"name", leader == humans.end() ? json::value(nullptr) : json::value((*leader)->name)},
                     {"hoursLeft", std::isfinite(hours) ? static_cast<std::int64_t>(hours) : 0}});
  }
  return json::object{{"waiting", std::move(waiting)}, {"active", std::move(active)}};
}

json::object AffairsViews::affairs() const {
  const GameState& world = _round().state();
  ScopedEra era(world.era);
  json::array cases;
  for (const CourtCase& k : world.courtCases) {
    if (k.status != "open") continue;
    std::int64_t guilty = 0;
    std::int64_t innocent = 0;
    // The verdict picks which counter is raised: votes of true, true and false give 2 guilty and 1
    // innocent.
    for (const auto& [voter, verdict] : k.votes) ++(verdict ? guilty : innocent);
    cases.push_back(json::object{{"id", k.id},
                                 {"p", world.nameOf(static_cast<int>(k.plaintiff))},
                                 {"d", world.nameOf(static_cast<int>(k.defendant))},
                                 {"e", k.evidence},
                                 {"g", guilty},
                                 {"i", innocent}});
  }
  json::array press;
  // Walks from the end of the list and stops at the limit, so with 55 posts the last 40 are sent,
  // the latest entry first, and the first 15 are left out.
  for (auto it = world.pressPosts.rbegin(); it != world.pressPosts.rend() && press.size() < kPressShown; ++it)
    press.push_back(json::object{{"id", it->id}, {"c", world.nameOf(it->c)}, {"x", it->x}});
  return json::object{{"cases", std::move(cases)}, {"press", std::move(press)}};
}

json::object AffairsViews::market() const {
  const GameState& world = _round().state();
  // goodDefs() and unitDefTable() take no world argument, so the era is set before they are called
  // and held until the view is built.
  ScopedEra era(world.era);
  json::array bans;
  for (const std::string& key : world.marketBans) bans.emplace_back(key);
  json::array adds;
  for (const std::string& key : world.marketAdds) adds.emplace_back(key);
  json::array goods;
  // The "g:" prefix here and "u:" on the units keep the ids apart even if a good and a unit had
  // the same name.
  for (const auto& [good, def] : goodDefs())
    goods.push_back(json::object{{"id", "g:" + std::string(toName(good))}, {"name", def.name}});
  json::array units;
  const UnitDefTable& table = unitDefTable();
  // Every enum value is visited, but the table may hold a null entry for a type, which must be
  // skipped before its name is read.
  for (const UnitType type : allValues<UnitType>()) {
    const UnitDef* def = table[enumIndex(type)];
    // The medieval world has no form of most modern types: they are not sold there.
    if (!def || (world.medieval() && medievalBannedUnits().contains(type))) continue;
    const bool standard = MilitarySystem::marketStandard(type);
    units.push_back(
        json::object{{"id", "u:" + std::string(toName(type))}, {"name", def->name}, {"std", standard}});
  }
  return json::object{{"bans", std::move(bans)},
                      {"adds", std::move(adds)},
                      {"goods", std::move(goods)},
                      {"units", std::move(units)}};
}

// Gives null when no truce is set or the last one is over. A truce that has yet to begin is still
// returned, and "active" tells whether it holds now.
json::value AffairsViews::ownerTruce() const {
  const GameState& world = _round().state();
  const double* from = world.stats.get("otFrom");
  const double* until = world.stats.get("otUntil");
  // Both values are stored as doubles, and the finite test must come before the casts below, which
  // are undefined for infinity or NaN.
  if (!from || !until || !std::isfinite(*from) || !std::isfinite(*until)) return nullptr;
  const auto first = static_cast<std::int64_t>(*from);
  const auto last = static_cast<std::int64_t>(*until);
  // The last day is included: with until at 10, the truce is still shown on day 10 and becomes
  // null on day 11. The casts drop fractions, so 10.9 also counts as 10.
  if (last < world.day) return nullptr;
  return json::object{{"from", w_.ownerMessages.atOfDay(first)},
                      {"until", w_.ownerMessages.atOfDay(last)},
                      {"active", _round().sim->council().ownerTruceActive()}};
}

}  // namespace dravik
