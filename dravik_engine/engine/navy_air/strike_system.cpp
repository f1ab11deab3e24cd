// Reach of strikes: where a country can fire from, how far its land is, and the
// name a struck place is shown by.
#include "engine/navy_air/strike_system.h"

#include <limits>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "rules/units.h"

namespace dravik {

namespace {

// Measures how near a country can get its weapons to a province. launchPoint picks the closest
// firing place, and inRange compares that distance with the weapon's range; infinity stands for
// nowhere, so it loses every comparison. distanceFrom looks at controlled land alone. placeName
// stands apart and fills the placeCity_ table on its first call.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A fleet's own missiles carry it this much nearer than its port.
constexpr double kFleetReachKm = 800;

bool firesFromSea(const Fleet& fleet) {
  return fleet.count(UnitType::destroyer) > 0 || fleet.count(UnitType::submarine) > 0;
}

}  // namespace

StrikeSystem::StrikeSystem(Sim& sim) : sim_(sim) {}

LaunchPoint StrikeSystem::launchPoint(int country, int province, bool siteOnly) const {
  const GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  LaunchPoint best{-1, kInfinity};
  auto consider = [&](int from, double km) {
    // The strict test keeps the first of equal distances, so controlled land wins over bases, and
    // bases over fleets.
    if (km < best.km) best = {from, km};
  };
  for (int p : sim_.index.controlled(country)) {
    if (siteOnly && !(s.provinces[static_cast<std::size_t>(p)].effect("launchSite") > 0)) continue;
    consider(p, atlas.distanceKm(p, province));
  }
  // Weapons that need a launch site cannot use foreign bases or fleets.
  if (siteOnly) return best;
  for (const ForeignBase& base : s.bases) {
    if (base.owner == country && s.day >= base.readyDay)
      consider(base.province, atlas.distanceKm(base.province, province));
  }
  for (const Fleet& fleet : s.fleets) {
    if (fleet.owner != country || !firesFromSea(fleet)) continue;
    // The distance reported for a fleet is already shortened: a port 1000 km away counts as 200,
    // one within 800 km as 0.
    consider(fleet.base, std::max(atlas.distanceKm(fleet.base, province) - kFleetReachKm, 0.0));
  }
  return best;
}

bool StrikeSystem::inRange(int country, int province, UnitType type) const {
  if (!unitDefs().contains(type)) return false;
  LaunchPoint from = launchPoint(country, province, needsLaunchSite(type));
  return from.province >= 0 && from.km <= unitDef(type).range;
}

double StrikeSystem::distanceFrom(int country, int province) const {
  double best = kInfinity;
  for (int p : sim_.index.controlled(country)) best = std::min(best, sim_.atlas().distanceKm(p, province));
  return best;
}

std::string StrikeSystem::placeName(int province) const {
  const WorldAtlas& atlas = sim_.atlas();
  if (placeCity_.empty()) {
    placeCity_.assign(atlas.provinces.size(), -1);
    for (std::size_t i = 0; i < atlas.cities.size(); ++i) {
      const CityDef& city = atlas.cities[i];
      // Cities with no province in the table are left out, which also protects the index below.
      if (city.province < 0 || static_cast<std::size_t>(city.province) >= placeCity_.size()) continue;
      int& kept = placeCity_[static_cast<std::size_t>(city.province)];
      // On equal population the city listed first stays.
      if (kept < 0 || city.pop > atlas.cities[static_cast<std::size_t>(kept)].pop) kept = static_cast<int>(i);
    }
  }
  const int city = placeCity_[static_cast<std::size_t>(province)];
  return city >= 0 ? atlas.cities[static_cast<std::size_t>(city)].nameAr
                   : atlas.provinces[static_cast<std::size_t>(province)].nameAr;
}

}  // namespace dravik
