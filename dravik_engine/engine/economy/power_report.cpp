/*
 * Explains a country's electricity from the current state without changing it. The provinces it
 * controls are gathered first, then the input needs of their buildings are totalled, and last each
 * plant's output is worked out from those totals. Supply and demand come from the country's stored
 * figures, so they need not equal the sums of the rows.
 */
#include "engine/economy/power_report.h"

#include <algorithm>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "rules/buildings.h"

namespace dravik {

namespace {

constexpr double kOccupiedRate = 0.45;
constexpr double kSmallEconomyGdp = 5000;
constexpr double kNotShort = 0.999;

// Finds the row of a building type or appends one. The reference holds until the next append to
// the same vector, so callers finish with it before asking for another row.
template <class Row>
Row& rowFor(std::vector<Row>& rows, BuildingType type) {
  auto it = std::find_if(rows.begin(), rows.end(), [type](const Row& r) { return r.building == type; });
  if (it != rows.end()) return *it;
  rows.push_back(Row{.building = type});
  return rows.back();
}

}  // namespace

PowerReport PowerReport::of(const Sim& sim, int country) {
  PowerReport report;
  const GameState& state = sim.state;
  if (country < 0 || country >= state.n()) return report;
  const CountryState& c = state.countries[static_cast<std::size_t>(country)];
  const WorldAtlas& atlas = sim.atlas();
  const EconomySystem& economy = sim.economy();

  std::vector<const ProvinceState*> held;
  for (const ProvinceState& p : state.provinces)
    if (p.controller() == country) held.push_back(&p);

  // Needs cover the inputs of all working buildings, not just plants, because they draw on the
  // same stock. The total must be complete before any plant's share is taken.
  EconomySystem::PerGood need{};
  for (const ProvinceState* p : held) {
    for (const BuildingInstance& b : p->buildings) {
      const double size = static_cast<double>(b.level) * b.condition;
      if (!(size > 0)) continue;
      const BuildingDef& def = buildingDef(b.type);
      for (const auto& [good, quantity] : def.inputs) need[enumIndex(good)] += quantity * size;
      if (def.power < 0) {
        PowerConsumer& row = rowFor(report.consumers, b.type);
        ++row.count;
        row.use += -def.power * size;
      }
    }
  }

  report.gridFactor = multiplierOf(economy.countryEffect(country, "gridEfficiency") + c.mod("powerOutput"));
  for (const ProvinceState* p : held) {
    const auto site = static_cast<std::size_t>(p->index);
    for (const BuildingInstance& b : p->buildings) {
      const BuildingDef& def = buildingDef(b.type);
      if (!(def.power > 0)) continue;
      PowerPlant plant{.province = p->index, .building = b.type, .occupied = p->occupier >= 0};
      // A plant of power 100 at level 2 and condition 0.5 gives 100, or 45 in an occupied
      // province.
      double out =
          def.power * static_cast<double>(b.level) * b.condition * (plant.occupied ? kOccupiedRate : 1.0);
      for (const auto& [good, quantity] : def.inputs) {
        const double n = need[enumIndex(good)];
        // With 30 in stock and 40 needed the share is 0.75. Shares multiply, so a second input at
        // 0.5 leaves 0.375 of the output, while the scarcest input is the one named as the limit.
        const double s = n > 0 ? std::clamp(c.stock[enumIndex(good)] / n, 0.0, 1.0) : 1.0;
        out *= s;
        if (s < plant.inputShare) {
          plant.inputShare = s;
          plant.limitedBy = good;
        }
      }
      if (site < atlas.provinces.size())
        out *= EconomySystem::renewableSiteFactor(def, atlas.provinces[site], c.mod("renewableOutput"));
      plant.output = out * report.gridFactor;
      // A shortage this slight is not reported as a limit, though the output still carries it.
      if (plant.inputShare >= kNotShort) plant.limitedBy.reset();
      report.plants.push_back(plant);
    }
  }
  // Stable sorting keeps plants of equal output in province order.
  std::stable_sort(report.plants.begin(), report.plants.end(),
                   [](const PowerPlant& a, const PowerPlant& b) { return a.output > b.output; });
  std::stable_sort(report.consumers.begin(), report.consumers.end(),
                   [](const PowerConsumer& a, const PowerConsumer& b) { return a.use > b.use; });

  report.supply = c.powerSupply;
  report.demand = c.powerDemand;
  report.civil = c.alive ? economy.powerDemandCivil(country) : 0;
  double plantOutput = 0;
  for (const PowerPlant& plant : report.plants) plantOutput += plant.output;
  // True when a small economy's demand is met although its plants fall short: plants 20, demand 50
  // and supply 50 qualify. The small margin absorbs rounding.
  report.smallExempt =
      c.gdp < kSmallEconomyGdp && report.demand > plantOutput && report.supply >= report.demand - 0.000001;
  return report;
}

std::vector<PowerPlantGroup> PowerReport::byType() const {
  std::vector<PowerPlantGroup> groups;
  for (const PowerPlant& plant : plants) {
    PowerPlantGroup& group = rowFor(groups, plant.building);
    ++group.count;
    group.output += plant.output;
  }
  // Sorted again by group sums: two plants of 30 and 20 together outrank a single one of 45.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const PowerPlantGroup& a, const PowerPlantGroup& b) { return a.output > b.output; });
  return groups;
}

}  // namespace dravik
