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
  GameState& s = sim_.state;
  const bool fifthDay = s.day % 5 == 0;
  if (fifthDay)
    for (CountryState& c : s.countries)  // the dead too
      for (BudgetLine line : allValues<BudgetLine>())
        if (c.budget.valueOr(line, 0) < kBudgetMinimum[enumIndex(line)])
          c.budget.insertOrAssign(line, kBudgetMinimum[enumIndex(line)]);
  if (approvalTargets_.empty() || fifthDay) _computeTargets();
  // not yet: approval, stability, legitimacy and corruption drift toward their targets; influence; unrest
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
  _computeTargets();
}


}  // namespace dravik
