// What damage that reaches a province destroys, by the kind of target aimed at:
// units of the enemy armies there, air-defence batteries, or buildings, the
// most expensive first.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "data/world_atlas.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/military_system.h"
#include "rules/buildings.h"

namespace dravik {

namespace {

// Shares out damage through _applyStrike, which takes one of three paths. An army target costs
// units and organization and returns at once; an air-defence target first costs batteries in
// armies and the capital's depot, then goes on to buildings; the other kinds go straight to
// buildings. _matches decides which buildings belong to a kind, and targetsOfKind counts with the
// same rule. Changes to forces or buildings are followed by an invalidate call on the military or
// economy system, and that must come after the change.
constexpr std::array kBatteryKinds{UnitType::longRangeAirDefense, UnitType::shortRangeAirDefense,
                                   UnitType::missileDefense, UnitType::aaVehicle, UnitType::manpadsInfantry};
constexpr std::size_t kLinesShown = 3;

bool isExtraction(BuildingType type) {
  // _matches files these under energy and keeps them out of industry, whatever their category.
  return type == BuildingType::oilField || type == BuildingType::offshoreRig ||
         type == BuildingType::gasField || type == BuildingType::coalMine;
}

bool holdsBatteries(const Army& army) {
  return std::any_of(kBatteryKinds.begin(), kBatteryKinds.end(),
                     [&](UnitType t) { return army.count(t) > 0; });
}

std::string batteryLine(std::int64_t n) {
  return "تدمير " + std::to_string(n) + " بطارية دفاع جوي";
}

/// Every unit type loses floor(count x share); the units destroyed.
std::int64_t strikeArmy(Army& army, double share) {
  // Losses are collected first so that army.units is not altered while it is being walked.
  std::vector<std::pair<UnitType, std::int64_t>> losses;
  for (const auto& [type, count] : army.units) {
    // Rounding down spares small groups: at a share of 0.25, 3 units lose none and 4 lose one.
    const auto lost = static_cast<std::int64_t>(std::floor(static_cast<double>(count) * share));
    if (lost > 0) losses.emplace_back(type, lost);
  }
  std::int64_t total = 0;
  for (const auto& [type, lost] : losses) {
    army.add(type, -lost);
    total += lost;
  }
  return total;
}

/// ceil(count x share) of the count, never more than it.
std::int64_t ceilShare(std::int64_t count, double share) {
  // Rounding up means a positive share costs at least one of any stock: 7 at 0.3 is 2.1, so 3 are
  // lost, while 0 stays 0.
  return std::min(count, static_cast<std::int64_t>(std::ceil(static_cast<double>(count) * share)));
}

}  // namespace

bool StrikeSystem::_matches(BuildingType type, StrikeTarget kind) {
  if (!buildingDefs().contains(type)) return false;
  const BuildingDef& def = buildingDef(type);
  switch (kind) {
    case StrikeTarget::infrastructure:
      return def.category == BuildingCategory::infrastructure;
    case StrikeTarget::military:
      return def.category == BuildingCategory::military;
    case StrikeTarget::airBase:
      return type == BuildingType::airBase;
    case StrikeTarget::energy:
      return def.category == BuildingCategory::energy || isExtraction(type);
    case StrikeTarget::industry:
      return (def.category == BuildingCategory::industry && !isExtraction(type)) ||
             def.category == BuildingCategory::militaryIndustry || type == BuildingType::foodProcessing;
    case StrikeTarget::army:
      // Armies are not buildings; targetsOfKind and _applyStrike handle this kind before they look
      // at buildings.
      return false;
    case StrikeTarget::airDefense:
      return def.effects.contains("airDefense") || def.effects.contains("radar");
  }
  return false;
}

int StrikeSystem::targetsOfKind(int province, StrikeTarget kind) const {
  int n = 0;
  if (kind == StrikeTarget::army || kind == StrikeTarget::airDefense) {
    for (const Army& army : sim_.index.armiesAt(province)) {
      // An army counts once, however many batteries it holds.
      if (kind == StrikeTarget::army || holdsBatteries(army)) ++n;
    }
    if (kind == StrikeTarget::army) return n;
  }
  for (const BuildingInstance& b : sim_.state.provinces[static_cast<std::size_t>(province)].buildings) {
    if (_matches(b.type, kind)) ++n;
  }
  return n;
}

std::string StrikeSystem::_applyStrike(int attacker, int targetCountry, int province, StrikeTarget kind,
                                       double damage) {
  // Written as a negation so that NaN is turned away along with zero and negative damage.
  if (!(damage > 0)) return "لم تُصب أي أهداف";
  GameState& s = sim_.state;

  if (kind == StrikeTarget::army) {
    std::int64_t destroyed = 0;
    for (Army& army : sim_.index.armiesAt(province)) {
      if (!s.atWar(army.owner, attacker)) continue;
      // The floor of 10 keeps a tiny or empty army from causing a division by zero or a huge
      // quotient.
      const double power = std::max(MilitarySystem::powerOf(army.units), 10.0);
      // Each army meets the full damage; it is not split among them. Damage 100 against power 400
      // gives 0.15, while damage 200 would give 0.3 and is capped at 0.25.
      const double share = std::min(0.6 * damage / power, 0.25);
      destroyed += strikeArmy(army, share);
      // Organization falls by the share even when rounding down spared every unit.
      army.organization = std::max(0.0, army.organization - share);
    }
    sim_.military().invalidatePower();
    if (destroyed < 1) return "لم توجد جيوش";
    return "تدمير " + countedText(destroyed, nouns::piece, CountCase::after) + " ومعدات";
  }

  std::int64_t batteries = 0;
  if (kind == StrikeTarget::airDefense) {
    // The cap is reached at damage 120; damage 40 gives 0.1.
    const double share = std::min(damage / 400, 0.3);
    for (Army& army : sim_.index.armiesAt(province)) {
      if (!s.atWar(army.owner, attacker)) continue;
      for (UnitType type : kBatteryKinds) {
        const std::int64_t lost = ceilShare(army.count(type), share);
        army.add(type, -lost);
        batteries += lost;
      }
    }
    // The depot can be hit only through the capital province, the same place defenseScore and
    // shieldScore assume for it.
    const bool capital =
        targetCountry >= 0 && targetCountry < s.n() &&
        sim_.atlas().countries[static_cast<std::size_t>(targetCountry)].capitalProvince == province;
    if (capital) {
      CountryState& c = s.countries[static_cast<std::size_t>(targetCountry)];
      for (UnitType type : kBatteryKinds) {
        // Stored batteries suffer half the share, at most 0.15: of 10 in the depot, 1.5 rounds up
        // to 2.
        const std::int64_t lost = ceilShare(c.depotCount(type), share * 0.5);
        c.addDepot(type, -lost);
        batteries += lost;
      }
    }
    if (batteries > 0) sim_.military().invalidatePower();
  }

  ProvinceState& p = s.provinces[static_cast<std::size_t>(province)];
  // These pointers lead into the province's building list, so nothing may add or remove buildings
  // until the loop below is done.
  std::vector<BuildingInstance*> hit;
  for (BuildingInstance& b : p.buildings.edit()) {
    if (_matches(b.type, kind)) hit.push_back(&b);
  }
  if (hit.empty()) return batteries < 1 ? "لا توجد منشآت من هذا النوع" : batteryLine(batteries);

  auto value = [](const BuildingInstance* b) {
    // The lookup needs no check here, since _matches has already rejected types without a
    // definition.
    return buildingDef(b->type).costAtLevel(static_cast<int>(b->level));
  };
  // A stable sort keeps buildings of equal cost in their stored order, so the same state gives the
  // same result.
  std::stable_sort(hit.begin(), hit.end(),
                   [&](const BuildingInstance* a, const BuildingInstance* b) { return value(a) > value(b); });
  const double hardening = std::clamp(p.effect("hardening"), 0.0, 0.6);

  std::vector<std::string> lines;
  if (batteries > 0) lines.push_back(batteryLine(batteries));
  // Batteries destroyed above use up no damage; buildings face the full amount.
  double left = damage;
  for (BuildingInstance* b : hit) {
    if (!(left > 0)) break;
    const double d = value(b) / 1000 + 1;
    // d is the damage that would take an unhardened building from full condition to zero. For a
    // cost of 4000, d = 5; with 2 damage left and hardening 0.5, g = 2 / 5 x 0.5 = 0.2. That uses
    // up 5 x 0.2 = 1, and the other 1 passes to the next building.
    const double g = std::min(b->condition, left / d * (1 - hardening));
    // Skips buildings already at zero condition, which would otherwise add an empty line to the
    // summary.
    if (!(g > 0)) continue;
    b->condition -= g;
    left -= d * g;
    lines.push_back(buildingDef(b->type).name + " -" + std::to_string(std::llround(g * 100)) + "%");
    if (b->type != BuildingType::airBase) continue;
    for (AirWing& wing : s.airWings) {
      if (wing.base != province) continue;
      std::vector<std::pair<UnitType, std::int64_t>> losses;
      for (const auto& [type, count] : wing.units) {
        losses.emplace_back(type,
                            static_cast<std::int64_t>(std::floor(static_cast<double>(count) * g * 0.2)));
      }
      // Applied after the walk over wing.units, as in strikeArmy. With g = 0.5, a type with 24
      // aircraft loses floor(2.4) = 2.
      for (const auto& [type, lost] : losses) wing.add(type, -lost);
      const double dropped = wing.readiness - 0.5 * g;
      // Readiness is not pushed below 0.2, yet a wing already lower is not raised: 0.5 with g =
      // 0.8 ends at 0.2, while 0.15 stays 0.15.
      wing.readiness = dropped < 0.2 ? std::min(wing.readiness, 0.2) : dropped;
    }
  }
  sim_.economy().invalidateEffects();

  if (lines.empty()) return "أضرار طفيفة";
  std::string text;
  // Only the first three lines are shown. The battery line, when present, takes one of them, and
  // the costliest damaged buildings follow.
  for (std::size_t i = 0; i < lines.size() && i < kLinesShown; ++i) {
    if (i > 0) text += "، ";
    text += lines[i];
  }
  return text;
}

}  // namespace dravik
