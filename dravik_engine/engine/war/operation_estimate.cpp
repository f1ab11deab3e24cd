// The planner's estimate of an operation: how far its phases are expected to
// wear the target down, the odds of the assault and the planned length.
#include <algorithm>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/diplomacy/intel_system.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/military_system.h"
#include "engine/war/operation_system.h"
#include "rules/doctrines.h"
#include "rules/units.h"

namespace dravik {

// Walks the doctrine's phases in order and changes no game state. The order matters: suppression
// gathered in g by the cyber and air phases decides how many missiles get through later. g and f
// stand for the suppression and fortBreak meters of a running operation and share their caps.
OpEstimate OperationSystem::estimate(int country, int province, Doctrine doctrine,
                                     const std::vector<std::int64_t>& armies,
                                     const std::vector<std::int64_t>& fleets, const UnitMap& missiles,
                                     const std::vector<std::int64_t>& wings) const {
  const GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  const DoctrineDef& def = doctrineDef(doctrine);
  const int holder = s.provinces[static_cast<std::size_t>(province)].controller();
  const double ad = holder >= 0 ? sim_.strikes().defenseScore(holder, province) : 0;
  const bool coastal = atlas.provinces[static_cast<std::size_t>(province)].coastal;

  OpEstimate out;
  double g = 0;
  double f = 0;
  double e = 0;
  for (const PhaseDef& phase : def.phases) {
    switch (phase.phase) {
      case OpPhase::cyber:
        // The same threshold as kCyberThreshold in the operation system, below which the phase is
        // skipped.
        if (sim_.intel().cyberPower(country) >= 1.5) {
          // A flat gain in place of the dice: _cyber adds 0.2 when its roll succeeds, so 0.12
          // matches a 60% chance.
          g = std::min(0.85, g + 0.12);
          out.days += phase.days;
        }
        break;
      case OpPhase::air: {
        double a = 0;
        for (const AirWing& wing : s.airWings) {
          if (std::find(wings.begin(), wings.end(), wing.id) == wings.end()) continue;
          for (const auto& [type, count] : wing.units) {
            const UnitDef& u = unitDef(type);
            if (u.expendable) continue;
            a += static_cast<double>(count) * (0.6 * u.airDefense + 0.4 * u.strike) * wing.readiness * 0.6;
          }
        }
        if (a > 0) {
          // With a = 30 against ad = 10 this is 30 / 61, about 0.49, and a three-day phase then
          // adds about 0.32 to g.
          e = a / (3 * ad + a + 1);
          g = std::min(0.85, g + 0.22 * e * phase.days);
          out.days += phase.days;
        } else {
          out.warnings.emplace_back("بلا طيران: الدفاعات الجوية ستبقى سليمة");
        }
        break;
      }
      case OpPhase::missiles: {
        double m = 0;
        for (const auto& [type, count] : missiles) m += static_cast<double>(count);
        if (m != 0) {
          // Air defence left after suppression. With g = 0.4 and ad = 10 it is 6, so half the
          // missiles count and 50 of them add 0.15 to f.
          const double l = (1 - g) * ad;
          f = std::min(0.7, f + m * (1 - l / (l + 6)) * 0.006);
          out.days += phase.days;
        } else {
          out.warnings.emplace_back("بلا صواريخ: التحصينات أقوى");
        }
        break;
      }
      case OpPhase::naval:
        // An inland target skips the phase without a warning, since no fleet could change that.
        if (!coastal) break;
        if (!fleets.empty()) {
          f = std::min(0.7, f + 0.04 * phase.days);
          out.days += phase.days;
        } else {
          out.warnings.emplace_back("بلا أسطول: لا قصف بحري");
        }
        break;
      case OpPhase::ground:
        // A flat ten days, because the ground phase runs until the target falls or the attack
        // fails.
        out.days += 10;
        break;
    }
  }
  out.prep = operationPrep(g, f, e);

  const MilitarySystem& military = sim_.military();
  double attack = 0;
  // Holds the shortages of the first army that has any; later ones are not reported.
  std::optional<std::vector<std::string>> missing;
  for (std::int64_t id : armies) {
    const Army* army = sim_.index.armyById(id);
    if (!army) continue;
    const auto [balance, lacks] = military.armsBalance(*army);
    // A balance of 0.5 leaves the army's power as it is; each 0.1 above or below moves it by 2%.
    attack += military.armyPower(*army) * (0.9 + 0.2 * balance);
    if (!missing && !lacks.empty()) missing = lacks;
  }
  double defence = 0;
  if (holder >= 0) {
    const std::vector<int>& around = atlas.provinces[static_cast<std::size_t>(province)].neighbors;
    double sum = 0;
    for (const Army& army : s.armies) {
      // Armies on their way by sea cannot help in the defence.
      if (army.seaTarget >= 0) continue;
      if (army.owner != holder && !s.allied(army.owner, holder)) continue;
      if (army.province == province) {
        sum += military.armyPower(army);
      } else if (std::find(around.begin(), around.end(), army.province) != around.end()) {
        // Defenders in neighbouring provinces count half, as they would have to come to the fight.
        sum += 0.5 * military.armyPower(army);
      }
    }
    const double fort = std::clamp(s.provinces[static_cast<std::size_t>(province)].effect("fort"), 0.0, 0.75);
    // With sum 200, fort 0.3 and f 0.4 the defence is 200 * 1.3 + 50 = 310. The 50 keeps an empty
    // province from counting as undefended.
    defence = sum * ((fort + 0.2) * (1 - f) + 1) + 50;
  }
  if (def.hasGround()) {
    attack *= 1 + def.prepWeight * out.prep;
    // Equal strength gives 0.5. Without any attacking power the odds are a plain 0, not the lower
    // limit of 0.03.
    out.odds = attack > 0 ? std::clamp(attack / (attack + defence), 0.03, 0.97) : 0;
    if (attack > 0 && attack < defence) {
      out.warnings.emplace_back("قواتنا البرية أضعف من المدافعين: أضف جيوشاً أو مدة تمهيد أطول");
    }
  } else {
    // With no assault, the preparation alone decides: 0.5 gives odds of 0.7.
    out.odds = std::clamp(1.4 * out.prep, 0.05, 0.95);
  }
  if (missing) out.warnings.push_back("ينقص أحد الجيوش: " + joinTexts(*missing, "، "));
  return out;
}

}  // namespace dravik
