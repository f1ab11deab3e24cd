// The daily cost of the armed forces, their fuel need and readiness.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/sim.h"
#include "engine/council/council_system.h"
#include "engine/war/military_system.h"
#include "rules/units.h"

namespace dravik {

namespace {

// Multipliers applied to a whole group of units by what the group is doing. Idle forces still cost
// half their listed upkeep; fuel is what varies most between the states.
struct Activity {
  double upkeep;  // share of the yearly upkeep / 365
  double fuel;    // share of the fuel of a day in the field
};

constexpr Activity kDepot{0.05, 0.05};
constexpr Activity kArmyActive{0.5, 1};  // marching or at sea
constexpr Activity kArmyResting{0.5, 0.25};
constexpr Activity kWingIdle{0.5, 0.1};
constexpr Activity kWingFlying{0.5, 0.4};
constexpr Activity kFleetInPort{0.5, 0.1};
constexpr Activity kFleetAtSea{0.5, 0.6};

// Days of tax income that a treasury top-up must leave untouched.
constexpr double kReserveTaxDays = 3;
constexpr double kUnfundedCoverage = 1.5;
constexpr double kMostCoverage = 1.2;
constexpr double kRelationCutOff = -30;
// Points of readiness target lost when the whole arms import is cut off; a partial cut loses its
// share.
constexpr double kImportCutWeight = 35;
constexpr double kReadinessDrift = 0.02;

// The ledger's lines, made once: a line's name built for every country each day was
// an allocation per country for the longer ones.
const std::string& upkeepLine() {
  static const std::string line = "militaryUpkeep";
  return line;
}
const std::string& treasuryLine() {
  static const std::string line = "militaryTreasury";
  return line;
}
const std::string& taxesLine() {
  static const std::string line = "taxes";
  return line;
}

// A country without an entry in the sanctions table has no list, which counts as not sanctioned.
bool sanctionedBy(const GameState& s, int country, int by) {
  const std::vector<std::int64_t>* list = s.sanctions.get(country);
  return list && std::find(list->begin(), list->end(), by) != list->end();
}

}  // namespace

// Works in two passes: first upkeep and fuel are summed per owner over depots, armies, wings and
// fleets, then each living country is charged and its readiness drifts towards what the funding
// supports.
void MilitarySystem::dailyUpkeep(bool fromTreasury) {
  GameState& s = sim_.state;
  const std::size_t n = s.countries.size();
  std::vector<double> upkeep(n, 0.0);
  std::vector<double> fuel(n, 0.0);
  const UnitDefTable& rows = unitDefTable();
  // Ten units with a yearly upkeep of 365 cost 5 a day in an army (10 * 1 * 0.5) and 0.5 in the
  // depot. Owners outside the country list are skipped, as they would index past the sums.
  const auto add = [&](int owner, const auto& units, Activity a) {
    if (owner < 0 || static_cast<std::size_t>(owner) >= n) return;
    for (const auto& [type, count] : units) {
      const UnitDef& def = unitDefIn(rows, type);
      upkeep[static_cast<std::size_t>(owner)] += def.upkeep / 365 * static_cast<double>(count) * a.upkeep;
      fuel[static_cast<std::size_t>(owner)] += def.fuel * static_cast<double>(count) * a.fuel;
    }
  };
  for (const CountryState& c : s.countries)
    if (c.alive) add(c.index, c.depot, kDepot);
  // The battle step keeps no list of the armies that fought yet, so only movement counts as active.
  for (const Army& army : s.armies) add(army.owner, army.units, army.moving() ? kArmyActive : kArmyResting);
  for (const AirWing& wing : s.airWings)
    add(wing.owner, wing.units, wing.mission == AirMission::idle ? kWingIdle : kWingFlying);
  for (const Fleet& fleet : s.fleets)
    add(fleet.owner, fleet.units, fleet.mission == FleetMission::port ? kFleetInPort : kFleetAtSea);

  // During the truce nothing is charged and readiness stays where it is. The ledger lines are
  // still written as zero, so yesterday's figures do not linger.
  if (sim_.council().ownerTruceActive()) {
    for (CountryState& c : s.countries) {
      if (!c.alive) continue;
      c.militaryFuel = 0;
      c.ledger.insertOrAssign(upkeepLine(), 0.0);
      c.ledger.insertOrAssign(treasuryLine(), 0.0);
    }
    return;
  }

  const std::vector<int> humans = [&s] {
    if (!s.settings.online) return std::vector<int>{s.player};
    std::vector<int> out = s.players;
    out.insert(out.end(), s.humans.begin(), s.humans.end());
    return out;
  }();
  for (CountryState& c : s.countries) {
    if (!c.alive) continue;
    // The sums are indexed by country index, so c.index must match the country's place in the
    // list.
    const auto i = static_cast<std::size_t>(c.index);
    c.militaryFuel = fuel[i];
    const double cost = upkeep[i] * std::clamp(1 + upkeepMods_.of(c)[0], 0.5, 2.0);
    c.ledger.insertOrAssign(upkeepLine(), -cost);
    const bool human = std::find(humans.begin(), humans.end(), c.index) != humans.end();
    const double reserve = kReserveTaxDays * std::max(0.0, c.ledger.valueOr(taxesLine(), 0));
    const double budget = c.budget.valueOr(BudgetLine::defense, 0) * c.gdp / 365;
    double paid = 0;
    // The treasury covers only the gap, and only what lies above the reserve. With cost 100,
    // budget 70, taxes 50 and a treasury of 1000, the reserve is 150 and 30 is paid.
    if (fromTreasury && human && s.settings.treasuryUpkeep && budget < cost && c.treasury > reserve) {
      paid = std::min(cost - budget, c.treasury - reserve);
      c.treasury -= paid;
      c.lastDayBalance -= paid;
    }
    c.ledger.insertOrAssign(treasuryLine(), -paid);
    // Zero cost would divide by zero, so it takes the fixed coverage instead, which the cap then
    // brings down to 1.2.
    const double coverage = std::min(cost > 0 ? (budget + paid) / cost : kUnfundedCoverage, kMostCoverage);
    // Full funding aims at 90, half funding at 67.5, and the capped coverage of 1.2 at 99.
    double target = 45 + 45 * coverage;
    if (c.armsImport > 0) {
      const bool councilSanctions = sim_.council()._active(c.index, ResolutionType::sanctions);
      double cut = 0;
      for (const auto& [supplier, amount] : c.suppliers) {
        const int by = static_cast<int>(supplier);
        // Council sanctions cut every supplier; otherwise each one is judged by war, poor
        // relations or its own sanctions.
        if (councilSanctions || s.atWar(c.index, by) || s.relation(c.index, by) < kRelationCutOff ||
            sanctionedBy(s, c.index, by))
          cut += amount;
      }
      // Losing suppliers of 40 out of an import of 100 lowers the target by 14.
      target -= cut / c.armsImport * kImportCutWeight;
    }
    target = std::clamp(target, 10.0, 100.0);
    // Closes 2% of the gap a day: from 50 towards 90 is 50.8 after one day, so a funding change
    // takes weeks to show.
    c.readiness += (target - c.readiness) * kReadinessDrift;
    // The floor from the settings applies to human countries only and comes last, so it holds
    // whatever the target was.
    if (human) c.readiness = std::max(c.readiness, s.settings.readinessFloor);
  }
}

}  // namespace dravik
