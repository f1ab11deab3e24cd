#include "engine/research_system.h"

#include "engine/unfinished.h"

namespace dravik {

ResearchSystem::ResearchSystem(Sim& sim) : sim_(sim) {}

void ResearchSystem::daily() {
  // not yet: add the day's research points to every running slot and reach new levels
}

std::optional<std::string> ResearchSystem::start([[maybe_unused]] int country,
                                                 [[maybe_unused]] TechBranch branch) {
  // not yet: open a research slot for the branch
  return notAvailableYet();
}

void ResearchSystem::cancel([[maybe_unused]] int country, [[maybe_unused]] TechBranch branch) {
  // not yet: remove every slot of the branch
}

GoalReward ResearchSystem::goalReward([[maybe_unused]] int country) {
  // not yet: the cooldown, the money and influence, every fifth claim a big reward
  return GoalReward{.refusal = notAvailableYet()};
}

}  // namespace dravik
