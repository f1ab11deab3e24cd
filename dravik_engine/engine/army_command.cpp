#include "engine/army_command.h"

#include "engine/unfinished.h"

namespace dravik {

ArmyCommand::ArmyCommand(Sim& sim) : sim_(sim) {}

std::optional<int> ArmyCommand::capitalOf([[maybe_unused]] int country) const {
  // not yet: the atlas capital when controlled, else the first controlled province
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
