#include "engine/raid_system.h"

#include "engine/unfinished.h"

namespace dravik {

RaidSystem::RaidSystem(Sim& sim) : sim_(sim) {}

std::pair<bool, std::string> RaidSystem::raid([[maybe_unused]] Army& army, [[maybe_unused]] int province,
                                              [[maybe_unused]] RaidKind kind) {
  // not yet: carry out the raid and report
  return {false, kNotAvailableYet};
}

}  // namespace dravik
