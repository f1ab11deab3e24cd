#pragma once
// Approval, stability, laws, budgets, elections and coups.

#include <optional>
#include <string>
#include <string_view>

#include "model/enums.h"

namespace dravik {

class Sim;

class PoliticsSystem {
 public:
  explicit PoliticsSystem(Sim& sim);

  void daily();
  std::optional<std::string> enactLaw(int country, std::string_view law, int option);
  void monthly();
  void setBudget(int country, BudgetLine line, double share);
  std::optional<double> approvalTarget(int country) const;
  std::optional<double> stabilityTarget(int country) const;

 private:
  Sim& sim_;
};

}  // namespace dravik
