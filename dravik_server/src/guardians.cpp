// Guardian countries: every game day the computer planners run a guardian's
// economy and defence in a strengthened form, keep weapons on order for it and
// hold its borders. Each guardian plans on every third day, staggered by its
// index, so a long list spreads its work over three days.

#include "guardians.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

#include "data/world_atlas.h"
#include "engine/ai/ai_system.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/war/military_system.h"
#include "rules/units.h"

namespace dravik {

namespace {

constexpr double kLeastThreat = 1.5;
constexpr double kLeastDefenseShare = 0.08;
constexpr double kArmsShareOfTreasury = 0.04;
constexpr std::int64_t kFailureLogDays = 30;

struct WeaponTarget {
  UnitType type;
  std::int64_t target;
  bool navy = false;
};

using U = UnitType;
constexpr std::array kWeapons{
    WeaponTarget{U::shortRangeAirDefense, 40},
    WeaponTarget{U::longRangeAirDefense, 40},
    WeaponTarget{U::missileDefense, 40},
    WeaponTarget{U::interceptor, 40},
    WeaponTarget{U::abmInterceptor, 40},
    WeaponTarget{U::tankGen4, 150},
    WeaponTarget{U::tankGen3, 150},
    WeaponTarget{U::ifv, 150},
    WeaponTarget{U::apc, 150},
    WeaponTarget{U::selfPropelledGun, 150},
    WeaponTarget{U::rocketLauncher, 150},
    WeaponTarget{U::electronicWarfare, 150},
    WeaponTarget{U::engineers, 150},
    WeaponTarget{U::specialForces, 150},
    WeaponTarget{U::fighterGen5, 24},
    WeaponTarget{U::fighterGen45, 24},
    WeaponTarget{U::fighterGen4, 24},
    WeaponTarget{U::groundAttack, 24},
    WeaponTarget{U::awacs, 24},
    WeaponTarget{U::attackHelicopter, 24},
    WeaponTarget{U::reconDrone, 24},
    WeaponTarget{U::combatDrone, 24},
    WeaponTarget{U::loiteringMunition, 24},
    WeaponTarget{U::cruiseMissile, 30},
    WeaponTarget{U::shortRangeBallistic, 30},
    WeaponTarget{U::mediumRangeBallistic, 30},
    WeaponTarget{U::hypersonicMissile, 30},
    WeaponTarget{U::antiShipMissile, 30},
    WeaponTarget{U::corvette, 1, true},
    WeaponTarget{U::frigate, 1, true},
    WeaponTarget{U::destroyer, 1, true},
    WeaponTarget{U::submarine, 1, true},
    WeaponTarget{U::minesweeper, 1, true},
};

// Units of the type still to be built or on their way from a seller.
std::int64_t _pipeline(const CountryState& c, UnitType type) {
  std::int64_t n = 0;
  for (const ProductionOrder& o : c.production)
    if (o.unit == type) n += o.remaining;
  for (const ArmsDelivery& d : c.deliveries)
    if (d.unit == type) n += d.count;
  return n;
}

}  // namespace

GuardianCountries::GuardianCountries(Wiring wiring) : w_(std::move(wiring)) {}

void GuardianCountries::day() {
  if (w_.list.empty()) return;
  Sim& sim = *w_.round->sim;
  GameState& s = sim.state;
  const std::int64_t day = s.day;
  for (const std::string& id : w_.list) {
    const std::optional<int> found = sim.atlas().indexOf(std::string_view(id));
    if (!found || *found >= s.n() || !s.countries[static_cast<std::size_t>(*found)].alive) continue;
    const int c = *found;
    try {
      one(c, day);
    } catch (const std::exception& e) {
      // The first failure of a guardian is logged, then one line in 30 days at most.
      auto it = failureLogged_.find(id);
      if (it == failureLogged_.end() || day - it->second >= kFailureLogDays) {
        failureLogged_[id] = day;
        w_.log("defender of " + id + ": " + e.what());
      }
    }
  }
}

void GuardianCountries::one(int c, std::int64_t day) {
  Sim& sim = *w_.round->sim;
  GameState& s = sim.state;
  const bool atWar = s.atWarAny(c);
  const double threat = std::max(kLeastThreat, 2 * sim.ai().computeThreat(c));
  auto run = [&](const GameCommand& command) {
    const CommandResult result = sim.commands().apply(c, command);
    if (onCommand) onCommand(c, command, result);
    return result;
  };
  if (day % 3 == c % 3) {
    AiEconomy& economy = sim.ai().economy();
    economy._budget(c, threat);
    economy._construction(c, threat);
    economy._research(c, threat, 3);
    economy._trade(c);
    CountryState& country = s.countries[static_cast<std::size_t>(c)];
    if (country.budget.valueOr(BudgetLine::defense, 0) < kLeastDefenseShare)
      country.budget.insertOrAssign(BudgetLine::defense, kLeastDefenseShare);
    arm(c);
    sim.ai().military().organize(c);
    if (!s.countries[static_cast<std::size_t>(c)].capWork) {
      if (!run(GameCommand::expandCapacity(BuildingCategory::militaryIndustry)).ok)
        run(GameCommand::expandCapacity(BuildingCategory::military));
    }
  }
  if (atWar) {
    sim.ai().military().autoDefend(c);
    if (day % 4 == 0) run(GameCommand::allStance(ArmyStance::defend));
  }
  if (day % (atWar ? 8 : 5) == 1) run(GameCommand::guardBorders);
}

void GuardianCountries::arm(int c) {
  Sim& sim = *w_.round->sim;
  MilitarySystem& military = sim.military();
  double budget = kArmsShareOfTreasury * sim.state.countries.at(static_cast<std::size_t>(c)).treasury;
  const bool coastal = !sim.index.coasts(c).empty();
  const double markup = military.armsMarkup(-1, -1);
  for (const WeaponTarget& w : kWeapons) {
    if (budget <= 0) break;
    if (w.navy && !coastal) continue;
    const CountryState& country = sim.state.countries[static_cast<std::size_t>(c)];
    const std::int64_t pipeline = _pipeline(country, w.type);
    if (pipeline >= w.target) continue;
    const std::int64_t need = w.target - pipeline;
    if (military.canProduce(country, w.type) &&
        military.factoryCapacity(c).valueOr(unitDef(w.type).factory, 0) > 0) {
      if (!military.orderUnits(c, w.type, need))
        budget -= military.unitCost(c, w.type) * static_cast<double>(need);
      continue;
    }
    const std::vector<int> sellers = military.armsSellers(c, w.type, true);
    const double price = unitDef(w.type).cost * markup * static_cast<double>(need);
    if (sellers.empty() || price > budget) continue;
    if (!military.buyArms(c, sellers.front(), w.type, need)) budget -= price;
  }
}

}  // namespace dravik
