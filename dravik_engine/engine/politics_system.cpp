#include "engine/politics_system.h"

#include <algorithm>

#include "engine/sim.h"
#include "engine/unfinished.h"
#include "model/enum_table.h"

namespace dravik {

namespace {

// The least share of GDP each budget line keeps, in `BudgetLine` order.
constexpr double kBudgetMinimum[] = {0.006, 0.015, 0.015, 0.008, 0.005, 0.015, 0.001, 0.0005};
static_assert(std::size(kBudgetMinimum) == enumCount<BudgetLine>);
constexpr double kBudgetMaximum = 0.3;

}  // namespace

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

void PoliticsSystem::setBudget(int country, BudgetLine line, double share) {
  CountryState& c = sim_.state.countries.at(static_cast<std::size_t>(country));
  c.budget.insertOrAssign(line, std::clamp(share, kBudgetMinimum[enumIndex(line)], kBudgetMaximum));
  // not yet: recompute the approval and stability targets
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
