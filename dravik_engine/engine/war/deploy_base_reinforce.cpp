// Forces flown from home to a ready base abroad: what the base takes, what
// the lift costs, and where the units end up there.
#include <algorithm>
#include <cstddef>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/war/deploy_system.h"
#include "engine/war/military_system.h"
#include "rules/units.h"

namespace dravik {

namespace {

// The most aircraft one country may have in a base's province, counting its wings already there:
// with 50 present, 10 more fit and 11 are refused.
constexpr std::int64_t kAirBaseRoom = 60;

double crewOf(const UnitMap& units) {
  double crew = 0;
  for (const auto& [type, count] : units) crew += unitDef(type).crew * static_cast<double>(count);
  return crew;
}

}  // namespace

double DeploySystem::_kmFromCapital(int owner, int province) const {
  const WorldAtlas& atlas = sim_.atlas();
  return atlas.distanceKm(atlas.countries.at(static_cast<std::size_t>(owner)).capitalProvince, province);
}

// One percent of the units' value, plus the crew in thousands times the distance in steps of 500
// km. Units worth 200 with a crew of 2000, sent 1500 km, cost 2 + 2 * 3 = 8.
double DeploySystem::reinforceCost(int owner, int province, const UnitMap& units) const {
  double value = 0;
  for (const auto& [type, count] : units) value += unitDef(type).cost * static_cast<double>(count);
  return 0.01 * value + crewOf(units) / 1000 * _kmFromCapital(owner, province) / 500;
}

// Distance scales the fuel but not the food, and k never drops below 1, so 400 km burns as much as
// 1000. At 2500 km, units using 10 fuel a day with a crew of 3000 need 10 * 2.5 * 4 + 2.5 * 3 * 2
// = 115 fuel and 3 * 0.2 = 0.6 food.
GoodMap DeploySystem::airliftSupplies(int owner, int province, const UnitMap& units) const {
  const double k = std::max(1.0, _kmFromCapital(owner, province) / 1000);
  const double crew = crewOf(units);
  double fuelPerDay = 0;
  for (const auto& [type, count] : units) fuelPerDay += unitDef(type).fuel * static_cast<double>(count);
  GoodMap bill;
  const auto add = [&](Good good, double quantity) {
    // Tiny amounts stay off the bill: a crew of 40 would need 0.008 food, so no food entry is
    // made.
    if (quantity >= 0.01) bill.insertOrAssign(good, quantity);
  };
  add(Good::fuel, fuelPerDay * k * 4 + k * (crew / 1000) * 2);
  add(Good::food, crew / 1000 * 0.2);
  return bill;
}

// Works in two phases: every refusal comes before the first unit moves, so a refused order leaves
// depot, wings and base as they were. Only `chosen`, the entries that passed the checks, is priced
// and moved.
std::optional<std::string> DeploySystem::reinforceBase(int country, std::int64_t baseId,
                                                       const UnitMap& units) {
  GameState& s = sim_.state;
  auto it = std::find_if(s.bases.begin(), s.bases.end(),
                         [&](const ForeignBase& b) { return b.id == baseId && b.owner == country; });
  if (it == s.bases.end()) return "القاعدة غير موجودة";
  ForeignBase& base = *it;
  if (base.readyDay > s.day) return "القاعدة لم تجهز بعد";

  UnitMap chosen;
  std::int64_t aircraft = 0;
  for (const auto& [type, count] : units) {
    if (count <= 0) continue;
    const UnitDef& def = unitDef(type);
    if (def.domain == UnitDomain::air && base.kind != BaseKind::air) return "الطائرات تحتاج قاعدة جوية";
    if (def.domain == UnitDomain::sea && base.kind != BaseKind::naval && base.kind != BaseKind::shipyard)
      return "السفن تحتاج قاعدة بحرية";
    // Space units are skipped without a refusal; an order holding nothing else ends at the empty
    // check below.
    if (def.domain == UnitDomain::space) continue;
    if (count > availableForBase(country, type)) {
      if (def.domain == UnitDomain::air) return "لا يوجد في المستودع وأسراب الوطن ما يكفي من " + def.plural;
      return "لا يوجد في المستودع ما يكفي من " + def.plural;
    }
    chosen[type] = count;
    if (def.domain == UnitDomain::air) aircraft += count;
  }
  if (chosen.empty()) return "اختر ما ترسله إلى القاعدة";
  if (aircraft > 0) {
    std::int64_t there = 0;
    for (const AirWing& wing : s.airWings)
      if (wing.owner == country && wing.base == base.province) there += wing.total();
    if (aircraft + there > kAirBaseRoom)
      return "القاعدة تتسع لـ" + std::to_string(kAirBaseRoom) + " طائرة فقط (فيها " + std::to_string(there) +
             ")";
  }
  const double cost = reinforceCost(country, base.province, chosen);
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  if (c.treasury < cost) return "الخزينة لا تكفي لنقلها (" + wholeNumber(cost) + " مليون)";
  // The last step that can refuse, so it has to stay ahead of the moves. The cost is handed over
  // here together with the supplies; nothing else in this function charges it.
  if (std::optional<std::string> refusal =
          consume(country, airliftSupplies(country, base.province, chosen), "نقل التعزيزات", cost))
    return refusal;

  const int province = base.province;
  UnitMap land;
  UnitMap planes;
  UnitMap ships;
  // Aircraft go through takeAircraft because their count may include home wings. The other types
  // were checked against the depot alone and are taken straight from it. Missiles join no force:
  // they are stored on the base record, from which _evict returns them to the depot.
  for (const auto& [type, count] : chosen) {
    const UnitDomain domain = unitDef(type).domain;
    if (domain == UnitDomain::air) {
      takeAircraft(country, type, count);
      planes[type] = count;
      continue;
    }
    c.addDepot(type, -count);
    if (domain == UnitDomain::land) land[type] = count;
    if (domain == UnitDomain::sea) ships[type] = count;
    if (domain == UnitDomain::missile) base.missiles[type] += count;
  }
  if (!planes.empty()) {
    // Looked up after the aircraft were taken: taking them may drop emptied wings.
    auto wing = std::find_if(s.airWings.begin(), s.airWings.end(),
                             [&](const AirWing& w) { return w.owner == country && w.base == province; });
    if (wing == s.airWings.end())
      wing = s.airWings.insert(s.airWings.end(), AirWing(s.newId(), country, province));
    for (const auto& [type, count] : planes) wing->add(type, count);
  }
  if (!ships.empty()) {
    // One fleet per country and port is enough: ships join the first one based here, and a new
    // fleet is made only when there is none.
    auto fleet = std::find_if(s.fleets.begin(), s.fleets.end(),
                              [&](const Fleet& f) { return f.owner == country && f.base == province; });
    if (fleet == s.fleets.end()) fleet = s.fleets.insert(s.fleets.end(), Fleet(s.newId(), country, province));
    for (const auto& [type, count] : ships) fleet->add(type, count);
  }
  if (!land.empty()) {
    // Only an army standing still in the province takes the units; one at sea or with a path left
    // to march would carry them away from the base.
    auto army = std::find_if(s.armies.begin(), s.armies.end(), [&](const Army& a) {
      return a.owner == country && a.province == province && a.seaTarget < 0 && a.path.empty();
    });
    if (army != s.armies.end()) {
      for (const auto& [type, count] : land) army->add(type, count);
    } else {
      // The loop above already took these units out of the depot. They go back first so that
      // createArmy finds them in stock, the same state in which DefenseCommand::spread calls it.
      for (const auto& [type, count] : land) c.addDepot(type, count);
      sim_.military().createArmy(country, province, land);
    }
  }
  sim_.military().invalidatePower();
  sim_.index.rebuild();
  return std::nullopt;
}

}  // namespace dravik
