/*
 * Selects the armies a country may command and carries out its orders on them. Orders that move an
 * army end in sendTo, which compares land, sea and air plans with the owner's treasury and hands
 * the chosen one to the deploy system. Refusals travel back as text and success as an empty
 * optional, so a set value means failure.
 */
#include "engine/war/army_command.h"

#include <algorithm>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/war/deploy_system.h"
#include "rules/units.h"

namespace dravik {

namespace {

bool takesOrders(const Army& army, int country) {
  return army.owner == country && army.seaTarget < 0 && !army.operation && !army.retreating &&
         !isAirDefenceSite(army.units);
}

}  // namespace

ArmyCommand::ArmyCommand(Sim& sim) : sim_(sim) {}

// When the capital is lost, the first province in list order that the country still controls
// stands in for it. Nothing is returned for an index out of range or a country without land.
std::optional<int> ArmyCommand::capitalOf(int country) const {
  const GameState& state = sim_.state;
  if (country < 0 || country >= state.n()) return std::nullopt;
  const int capital = sim_.atlas().countries[static_cast<std::size_t>(country)].capitalProvince;
  if (capital >= 0 && capital < static_cast<int>(state.provinces.size()) &&
      state.provinces[static_cast<std::size_t>(capital)].controller() == country)
    return capital;
  for (const ProvinceState& p : state.provinces)
    if (p.controller() == country) return p.index;
  return std::nullopt;
}

// The pointers must not be kept across a change to the army list, such as a split.
std::vector<Army*> ArmyCommand::commandable(int country) {
  std::vector<Army*> out;
  for (Army& army : sim_.state.armies)
    if (takesOrders(army, country)) out.push_back(&army);
  return out;
}

std::vector<const Army*> ArmyCommand::commandable(int country) const {
  std::vector<const Army*> out;
  for (const Army& army : sim_.state.armies)
    if (takesOrders(army, country)) out.push_back(&army);
  return out;
}

std::optional<std::string> ArmyCommand::order(Army& army, ArmyOrder order) {
  switch (order) {
    case ArmyOrder::home: {
      // order does not apply takesOrders itself, so an army at sea has to be turned away here.
      if (army.seaTarget >= 0) return "الجيش في الطريق الآن";
      const std::optional<int> capital = capitalOf(army.owner);
      if (!capital) return "لا توجد عاصمة نسيطر عليها";
      if (army.province == *capital) return "الجيش في العاصمة بالفعل";
      return sendTo(army, *capital);
    }
    case ArmyOrder::hold:
      army.path.clear();
      return std::nullopt;
    case ArmyOrder::defend:
      army.stance = ArmyStance::defend;
      return std::nullopt;
    case ArmyOrder::attack:
      army.stance = ArmyStance::attack;
      return std::nullopt;
    case ArmyOrder::balanced:
      army.stance = ArmyStance::balanced;
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> ArmyCommand::sendTo(Army& army, int province) {
  // Already there: the march and any embarkation or landing still planned are dropped, or the army
  // would leave again.
  if (province == army.province) {
    army.path.clear();
    army.embarkAt = -1;
    army.landingGoal = -1;
    return std::nullopt;
  }
  DeploySystem& deploy = sim_.deploy();
  const double treasury = sim_.state.countries.at(static_cast<std::size_t>(army.owner)).treasury;
  // The land plan comes first; sea and air are planned only when it cannot start.
  const DeployPlan land = deploy.plan(army, province, DeployMode::land);
  if (!land.blocker && land.cost <= treasury && !deploy.deploy(army, province, DeployMode::land))
    return std::nullopt;
  std::vector<DeployPlan> others{deploy.plan(army, province, DeployMode::sea),
                                 deploy.plan(army, province, DeployMode::air)};
  std::erase_if(others, [](const DeployPlan& p) { return p.blocker.has_value(); });
  // Fastest first; sea stands before air when both take the same days.
  std::stable_sort(others.begin(), others.end(),
                   [](const DeployPlan& a, const DeployPlan& b) { return a.days < b.days; });
  for (const DeployPlan& p : others)
    if (p.cost <= treasury && !deploy.deploy(army, province, p.mode)) return std::nullopt;
  // If some mode was open but none was carried out, the treasury is given as the reason. Otherwise
  // the land plan's own blocker is returned.
  if (!land.blocker || !others.empty()) return "الخزينة لا تكفي لنقل الجيش";
  return land.blocker;
}

std::pair<int, int> ArmyCommand::gather(int country, int province) {
  int sent = 0;
  int failed = 0;
  for (Army* army : commandable(country)) {
    // An army already in the province is halted there and counted neither as sent nor as failed.
    if (army->province == province) {
      sendTo(*army, province);
    } else if (sendTo(*army, province)) {
      ++failed;
    } else {
      ++sent;
    }
  }
  return {sent, failed};
}

}  // namespace dravik
