#include "engine/operation_system.h"

#include <algorithm>

#include "engine/sim.h"
#include "engine/unfinished.h"

namespace dravik {

OperationSystem::OperationSystem(Sim& sim) : sim_(sim) {}

void OperationSystem::daily() {
  // not yet: run and advance the phases of active operations and finish them
}

std::optional<std::string> OperationSystem::cancel([[maybe_unused]] int country,
                                                   [[maybe_unused]] std::int64_t operationId) {
  // not yet: cancel the operation
  return notAvailableYet();
}

std::optional<std::string> OperationSystem::launch([[maybe_unused]] int country,
                                                   [[maybe_unused]] int province,
                                                   [[maybe_unused]] Doctrine doctrine,
                                                   [[maybe_unused]] const std::vector<std::int64_t>& armies,
                                                   [[maybe_unused]] const UnitMap& missiles,
                                                   [[maybe_unused]] const std::vector<std::int64_t>& wings,
                                                   [[maybe_unused]] const std::vector<std::int64_t>& fleets) {
  // not yet: start an operation on the target province
  return notAvailableYet();
}

std::optional<std::string> OperationSystem::next([[maybe_unused]] int country,
                                                 [[maybe_unused]] std::int64_t operationId) {
  // not yet: move the operation to its next phase
  return notAvailableYet();
}

double OperationSystem::suppression(int province) const {
  double most = 0;
  for (const MilitaryOperation& op : sim_.state.militaryOps) {
    if (op.status == OpStatus::active && op.target == province) most = std::max(most, op.suppression);
  }
  return most;
}

}  // namespace dravik
