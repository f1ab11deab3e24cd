#pragma once
// Approval, stability, laws, budgets, elections and coups.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "model/enums.h"
#include "model/ordered_map.h"

namespace dravik {

class Sim;
struct CountryState;

class PoliticsSystem {
 public:
  explicit PoliticsSystem(Sim& sim);

  void daily();
  std::optional<std::string> enactLaw(int country, std::string_view law, int option);
  void monthly();
  void setBudget(int country, BudgetLine line, double share);
  std::optional<double> approvalTarget(int country) const;
  std::optional<double> stabilityTarget(int country) const;

  // ---- targets of approval and stability
  /// Points of approval by cause, in display order.
  OrderedMap<std::string, double> approvalBreakdown(const CountryState& country) const;
  /// Both targets of every living country, from today's figures.
  void _computeTargets();

 private:
  Sim& sim_;
  // Kept between recomputations; not saved.
  std::map<int, double> approvalTargets_;
  std::map<int, double> stabilityTargets_;
};

}  // namespace dravik
