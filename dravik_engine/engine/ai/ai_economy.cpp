#include "engine/ai/ai_economy.h"

#include "engine/sim.h"

namespace dravik {

void AiEconomy::plan(int, double) {
  // not yet: budget, construction, research and trade choices of a computer country
}

std::vector<std::string> AiEconomy::planDelegated(int, double, const std::set<std::string>&) {
  // not yet: the economy and research ministers' work
  return {};
}

std::vector<std::string> AiEconomy::balanceBudget(int) {
  // not yet: taxes and spending brought back into balance
  return {};
}

}  // namespace dravik
