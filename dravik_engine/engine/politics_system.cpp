#include "engine/politics_system.h"

#include "engine/unfinished.h"

namespace dravik {

PoliticsSystem::PoliticsSystem(Sim& sim) : sim_(sim) {}

void PoliticsSystem::daily() {
  // not yet: raise budgets to their minimums, recompute targets, move approval and stability toward them
}

std::optional<std::string> PoliticsSystem::enactLaw([[maybe_unused]] int country,
                                                    [[maybe_unused]] std::string_view law,
                                                    [[maybe_unused]] int option) {
  // not yet: change a law
  return notAvailableYet();
}

void PoliticsSystem::monthly() {
  // not yet: monthly factions, elections and coups
}

void PoliticsSystem::setBudget([[maybe_unused]] int country, [[maybe_unused]] BudgetLine line,
                               [[maybe_unused]] double share) {
  // not yet: clamp the share between the line's minimum and 0.3 and recompute the targets
}

std::optional<double> PoliticsSystem::approvalTarget([[maybe_unused]] int country) const {
  // not yet: the country's approval target
  return std::nullopt;
}

std::optional<double> PoliticsSystem::stabilityTarget([[maybe_unused]] int country) const {
  // not yet: the country's stability target
  return std::nullopt;
}

}  // namespace dravik
