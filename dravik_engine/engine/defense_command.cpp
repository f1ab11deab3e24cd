#include "engine/defense_command.h"

#include "engine/unfinished.h"

namespace dravik {

DefenseCommand::DefenseCommand(Sim& sim) : sim_(sim) {}

void DefenseCommand::daily() {
  // not yet: keep the names of air-defence sites and rename duplicate army names
}

std::pair<std::string, std::optional<std::string>> DefenseCommand::arm([[maybe_unused]] int country) {
  // not yet: arm the air-defence sites
  return {std::string(), notAvailableYet()};
}

std::optional<std::string> DefenseCommand::reinforce([[maybe_unused]] int country,
                                                     [[maybe_unused]] std::int64_t siteArmyId,
                                                     [[maybe_unused]] const UnitMap& batteries) {
  // not yet: add batteries to a site
  return notAvailableYet();
}

std::pair<int, std::optional<std::string>> DefenseCommand::spread([[maybe_unused]] int country) {
  // not yet: make air-defence sites over the country
  return {0, notAvailableYet()};
}

}  // namespace dravik
