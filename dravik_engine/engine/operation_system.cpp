/*
 * Reports how strongly the active operations against a province weaken it, in suppression, air
 * control, fortification break and ground bonus. Each query scans the current operation list
 * afresh and takes the largest single figure, so operations do not add up. Suppression counts
 * operations of any owner, while the other three share one template that filters by a list of
 * countries and takes a lambda to pick the figure.
 */
#include "engine/operation_system.h"

#include <algorithm>

#include "engine/sim.h"
#include "engine/unfinished.h"
#include "rules/doctrines.h"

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
  // Starting at zero makes zero the answer when nothing matches, and keeps a negative figure from
  // showing.
  double most = 0;
  for (const MilitaryOperation& op : sim_.state.militaryOps) {
    if (op.status == OpStatus::active && op.target == province) most = std::max(most, op.suppression);
  }
  return most;
}

namespace {

/// The largest figure over the active operations of the countries against the province.
template <class Figure>
double most(const std::vector<MilitaryOperation>& ops, int province, const std::vector<int>& countries,
            Figure figure) {
  double best = 0;
  for (const MilitaryOperation& op : ops) {
    if (op.status != OpStatus::active || op.target != province) continue;
    // An empty country list matches no owner, so the result is then 0.
    if (std::find(countries.begin(), countries.end(), op.owner) == countries.end()) continue;
    // std::max needs both arguments of one type, so the figure passed in must return a double.
    best = std::max(best, figure(op));
  }
  return best;
}

}  // namespace

double OperationSystem::airControl(int province, const std::vector<int>& countries) const {
  return most(sim_.state.militaryOps, province, countries, [](const MilitaryOperation& op) { return op.airControl; });
}

double OperationSystem::fortBreak(int province, const std::vector<int>& countries) const {
  return most(sim_.state.militaryOps, province, countries, [](const MilitaryOperation& op) { return op.fortBreak; });
}

double OperationSystem::groundBonus(int province, const std::vector<int>& countries) const {
  return most(sim_.state.militaryOps, province, countries, [](const MilitaryOperation& op) {
    // The current phase can be null, so it is tested before use. Operations outside the ground
    // phase give 0 and cannot raise the maximum; in it, a weight of 0.4 and preparation of 0.5
    // give 0.2.
    const PhaseDef* phase = op.current();
    return phase && phase->phase == OpPhase::ground ? op.def().prepWeight * op.prep() : 0.0;
  });
}

}  // namespace dravik
