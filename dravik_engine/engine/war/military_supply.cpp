// Supply levels of armies on land, the goods of an air sortie and expended weapons.

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/war/military_system.h"
#include "engine/war/supply_system.h"
#include "rules/buildings.h"
#include "rules/units.h"

namespace dravik {

namespace {

constexpr int kLastExpandedHop = 13;  // so provinces up to 14 hops away are reached
constexpr int kUnreached = -1;
// Serves both armies no spread reaches and, in distanceFactor, as the floor for very long
// distances.
constexpr double kCutOffFactor = 0.15;
constexpr double kLogisticsBonus = 0.03;
constexpr double kFuelDays = 3;
constexpr double kLowestSupply = 0.1;

// Full supply up to 2 hops, then 0.07 less for each further hop: 5 hops give 1.05 - 0.21 = 0.84,
// 14 give 0.21, and from 15 on the floor holds.
double distanceFactor(int hops) {
  return std::clamp(1.05 - 0.07 * std::max(hops - 2, 0), kCutOffFactor, 1.0);
}

// An army whose provisions are not counted is let through first, without penalty. Otherwise a
// fifth of the period is enough: with a period of 10, 2 or more gives 1, less gives 0.85, and none
// left gives 0.5.
double provisionsFactor(double provisions, int period) {
  if (provisions <= Army::kProvisionsUncounted) return 1;
  if (provisions > 0) return provisions >= 0.2 * period ? 1 : 0.85;
  return 0.5;
}

}  // namespace

// For each living country with armies on land, spreads outward from its supply sources province by
// province, then turns each army's hop count into a supply level scaled by fuel, munitions and
// provisions. Armies at sea are passed over and keep the level they had.
void MilitarySystem::updateSupply() {
  GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  const std::size_t n = s.countries.size();
  const std::size_t provinces = s.provinces.size();

  std::vector<std::vector<std::size_t>> onLand(n);
  for (std::size_t i = 0; i < s.armies.size(); ++i) {
    const Army& a = s.armies[i];
    if (a.seaTarget < 0 && a.owner >= 0 && static_cast<std::size_t>(a.owner) < n)
      onLand[static_cast<std::size_t>(a.owner)].push_back(i);
  }
  const int period = sim_.supply().period();

  // What every spread reads, gathered once: controllers and supply hubs.
  std::array<double, enumCount<BuildingType>> hubValue{};
  for (BuildingType type : allValues<BuildingType>())
    hubValue[enumIndex(type)] = buildingDef(type).effect("supplyHub");
  std::vector<int> controller(provinces);
  std::vector<char> hub(provinces, 0);
  for (std::size_t p = 0; p < provinces; ++p) {
    const ProvinceState& province = s.provinces[p];
    controller[p] = province.controller();
    double hubs = 0;
    // Level and condition both scale the effect, so a hub building with condition 0 supplies
    // nothing.
    for (const BuildingInstance& b : province.buildings)
      hubs += hubValue[enumIndex(b.type)] * static_cast<double>(b.level) * b.condition;
    hub[p] = hubs > 0;
  }
  const auto neighborsOf = [this](int p) { return sim_.index.provinceNeighbors(p); };

  // Reused by every country; only the provinces one spread touched are reset.
  std::vector<int> hops(provinces, kUnreached);
  std::vector<int> touched;
  std::vector<signed char> passable(n);
  // Never cleared between countries: a mark left by an earlier country differs from the current
  // index and so counts as unmarked.
  std::vector<int> wantedBy(provinces, -1);  // the country whose army stands there

  for (CountryState& c : s.countries) {
    const auto ci = static_cast<std::size_t>(c.index);
    if (!c.alive || onLand[ci].empty()) continue;
    const int country = c.index;

    std::vector<int> sources;
    const std::vector<int>& held = sim_.index.controlled(country);
    const int capital = ci < atlas.countries.size() ? atlas.countries[ci].capitalProvince : -1;
    // A capital held by someone else is no source, even if the country still lives.
    if (capital >= 0 && static_cast<std::size_t>(capital) < provinces &&
        controller[static_cast<std::size_t>(capital)] == country)
      sources.push_back(capital);
    for (int p : held)
      if (hub[static_cast<std::size_t>(p)]) sources.push_back(p);
    // A base counts only from its ready day on, and not while its owner is at war with the host.
    for (const ForeignBase& b : s.bases)
      if (b.owner == country && s.day >= b.readyDay && !s.atWar(country, b.host))
        sources.push_back(b.province);
    // Last resort for a country with land but no capital, hub or usable base, so its armies are
    // not all cut off.
    if (sources.empty() && !held.empty()) sources.push_back(held.front());

    // Answers are remembered per controller: -1 not asked yet, 0 closed, 1 open. They depend on
    // the country being supplied, so each country starts afresh.
    std::fill(passable.begin(), passable.end(), -1);
    const auto canPass = [&](int province) {
      const int by = controller[static_cast<std::size_t>(province)];
      if (by == country) return true;
      if (by < 0 || static_cast<std::size_t>(by) >= n) return false;
      signed char& known = passable[static_cast<std::size_t>(by)];
      if (known < 0) known = s.allied(country, by) || s.hasTreaty(country, by, TreatyType::militaryAccess);
      return known == 1;
    };

    // The spread stops once every army's province has its hop count: counts are final when first set.
    std::size_t waiting = 0;
    for (std::size_t i : onLand[ci]) {
      int& mark = wantedBy[static_cast<std::size_t>(s.armies[i].province)];
      // Several armies in one province count once, matching the single decrement in reach.
      if (mark != country) {
        mark = country;
        ++waiting;
      }
    }
    // Callers must first see that the province is unreached; a second call for it would lower
    // waiting twice and stop the spread too early.
    const auto reach = [&](int p, int h) {
      hops[static_cast<std::size_t>(p)] = h;
      touched.push_back(p);
      if (wantedBy[static_cast<std::size_t>(p)] == country) --waiting;
    };

    for (int p : touched) hops[static_cast<std::size_t>(p)] = kUnreached;
    touched.clear();
    // A capital that also has a hub is listed twice; the unreached test takes it once.
    for (int p : sources)
      if (p >= 0 && static_cast<std::size_t>(p) < provinces &&
          hops[static_cast<std::size_t>(p)] == kUnreached)
        reach(p, 0);
    // touched grows in breadth-first order, so it doubles as the queue.
    for (std::size_t head = 0; head < touched.size() && waiting > 0; ++head) {
      const int p = touched[head];
      const int h = hops[static_cast<std::size_t>(p)];
      if (h > kLastExpandedHop) continue;
      for (int next : neighborsOf(p))
        if (hops[static_cast<std::size_t>(next)] == kUnreached && canPass(next)) reach(next, h + 1);
    }

    const double need = c.militaryFuel;
    // Needs three times militaryFuel in stock: for a need of 10, 30 passes and 29 gives 0.6. No
    // need at all passes too.
    const double fuelFactor =
        need <= 0 || c.stock[enumIndex(Good::fuel)] / std::max(need, 0.000001) >= kFuelDays ? 1 : 0.6;
    const double munitionsFactor = c.stock[enumIndex(Good::munitions)] > 1 ? 1 : 0.85;

    for (std::size_t i : onLand[ci]) {
      Army& army = s.armies[i];
      int steps = hops[static_cast<std::size_t>(army.province)];
      // An army on land the spread may not enter, such as enemy ground, draws on its nearest
      // supplied neighbour at 2 hops extra: a neighbour at 3 makes 5. Its own province was never
      // reached, so waiting stayed above zero and the spread ran its full range, which makes the
      // neighbours' counts complete.
      if (steps == kUnreached)
        for (int next : neighborsOf(army.province)) {
          const int h = hops[static_cast<std::size_t>(next)];
          if (h != kUnreached && (steps == kUnreached || h + 2 < steps)) steps = h + 2;
        }
      double factor = steps == kUnreached ? kCutOffFactor : distanceFactor(steps);
      // Logistics units make up for distance but never lift the factor above 1: five of them turn
      // 0.84 into 0.966.
      factor = std::min(
          1.0, factor * (1 + kLogisticsBonus * static_cast<double>(army.count(UnitType::logistics))));
      // The penalties multiply, and a cut-off army lacking everything would fall to about 0.04, so
      // the lower bound matters.
      army.supply =
          std::clamp(factor * fuelFactor * munitionsFactor * provisionsFactor(army.provisions, period),
                     kLowestSupply, 1.0);
    }
  }
}

// Only works out the bill and takes nothing from stock. An empty wing gets a fuel entry of 0 and
// no munitions entry.
GoodMap MilitarySystem::sortieSupplies(const AirWing& wing) const {
  double fuel = 0;
  std::int64_t aircraft = 0;
  for (const auto& [type, count] : wing.units) {
    fuel += unitDef(type).fuel * static_cast<double>(count);
    aircraft += count;
  }
  GoodMap bill;
  bill[Good::fuel] = 6 * fuel;
  if (aircraft > 0) bill[Good::munitions] = 0.05 * static_cast<double>(aircraft);
  return bill;
}

std::int64_t MilitarySystem::expend(int country, UnitType type, std::int64_t count) {
  CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  // Asking for more than the depot holds takes what is there, and a negative count takes nothing,
  // so callers must use the returned count.
  const std::int64_t taken = std::max<std::int64_t>(0, std::min(count, c.depotCount(type)));
  if (taken > 0) {
    // The depot is part of the country's strength, so the day's sums must be dropped once it
    // changes.
    c.addDepot(type, -taken);
    invalidatePower();
  }
  return taken;
}

}  // namespace dravik
