#include "engine/army_command.h"

#include "data/world_atlas.h"
#include "engine/sim.h"
#include "engine/unfinished.h"

namespace dravik {

ArmyCommand::ArmyCommand(Sim& sim) : sim_(sim) {}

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

std::vector<Army*> ArmyCommand::commandable([[maybe_unused]] int country) {
  // not yet: the country's armies that can take orders
  return {};
}

std::pair<int, int> ArmyCommand::gather([[maybe_unused]] int country, [[maybe_unused]] int province) {
  // not yet: send every commandable army to the province
  return {0, 0};
}

std::tuple<int, int, int> ArmyCommand::guardBorders([[maybe_unused]] int country) {
  // not yet: split and spread the armies over the border provinces in the defend stance
  return {0, 0, 0};
}

std::optional<std::string> ArmyCommand::order([[maybe_unused]] Army& army, [[maybe_unused]] ArmyOrder order) {
  // not yet: home, hold, or set the stance
  return notAvailableYet();
}

std::optional<std::string> ArmyCommand::sendAid([[maybe_unused]] int country, [[maybe_unused]] int receiver,
                                                [[maybe_unused]] const UnitMap& units) {
  // not yet: send depot units as military aid
  return notAvailableYet();
}

std::optional<std::string> ArmyCommand::sendTo([[maybe_unused]] Army& army, [[maybe_unused]] int province) {
  // not yet: try the workable deployment plans, the land plan first, and carry out the first affordable one
  return notAvailableYet();
}

}  // namespace dravik
