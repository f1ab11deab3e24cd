#include "engine/coalition_system.h"

#include "engine/unfinished.h"

namespace dravik {

CoalitionSystem::CoalitionSystem(Sim& sim) : sim_(sim) {}

void CoalitionSystem::daily() {
  // not yet: move the joint armies to arrive together and drop operations 60 days after their attack
}

std::optional<std::string> CoalitionSystem::join([[maybe_unused]] int country,
                                                 [[maybe_unused]] std::int64_t operationId,
                                                 [[maybe_unused]] const std::vector<std::int64_t>& armies) {
  // not yet: commit armies to the operation
  return notAvailableYet();
}

std::optional<std::string> CoalitionSystem::joinDefault([[maybe_unused]] int country,
                                                        [[maybe_unused]] std::int64_t operationId) {
  // not yet: join with the strongest army that reaches the target before attack day
  return notAvailableYet();
}

std::optional<DeployMode> CoalitionSystem::planFor([[maybe_unused]] const Army& army,
                                                   [[maybe_unused]] int province) const {
  // not yet: the deployment plan that brings the army to the province
  return std::nullopt;
}

std::pair<std::optional<std::string>, std::string> CoalitionSystem::launch(
    [[maybe_unused]] int country, [[maybe_unused]] War& war, [[maybe_unused]] int province,
    [[maybe_unused]] const std::vector<std::int64_t>& armies, [[maybe_unused]] int days) {
  // not yet: a joint operation led by the country
  return {notAvailableYet(), std::string()};
}

}  // namespace dravik
