#pragma once
// The computer economy planner: budget, construction, research and trade of computer
// countries, and the economy and research ministers of human countries.

#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/enums.h"

namespace dravik {

class Sim;
struct CountryState;

/// One thing a country would like to build, best score first.
struct AiWish {
  double score = 0;
  int province = -1;
  BuildingType type = BuildingType::farm;
  double cost = 0;  // what its check asked when the list was drawn up
};

class AiEconomy {
 public:
  /// A figure the planner may sum: anything not finite counts as nothing.
  static double finite(double x) { return std::isfinite(x) ? x : 0; }

  explicit AiEconomy(Sim& sim) : sim_(sim) {}

  /// A computer country's pass: budget, construction, research, reserves.
  void plan(int country, double threat);
  /// What the delegated ministers did, as Arabic lines.
  std::vector<std::string> planDelegated(int country, double threat, const std::set<std::string>& areas);
  /// The same for the areas the country delegated.
  std::vector<std::string> planDelegated(int country, double threat);
  std::vector<std::string> balanceBudget(int country);

  void _budget(int country, double threat);
  /// Reserve targets of the war goods: longer while at war.
  void _trade(int country);
  void _fixShortages(int country, std::vector<std::string>& lines);
  void _payDebt(int country, std::vector<std::string>& lines);

  /// Starts up to `starts` of the best affordable wishes with `share` of the free treasury.
  void _construction(int country, double threat, int starts = 2, double share = 0.3);
  /// The wish list of _construction, sorted best first; empty when it would build nothing.
  std::vector<AiWish> _wishes(int country, double threat);
  /// Fills the free research slots. `cadence` is the days since the caller's previous
  /// pass, so a capacity expansion meant for every 30th day is not skipped between passes.
  void _research(int country, double threat, std::int64_t cadence = 1);

  /// How well a province grows food, by terrain and river.
  double _farmScore(int province) const;
  /// The building that works a deposit, if any; fish only on a coast.
  static std::optional<BuildingType> _extractionFor(const std::string& deposit, bool coastal);
  /// The research branches in the order a country takes them.
  std::vector<TechBranch> _researchOrder(int country, double threat) const;

  /// Least share of GDP a budget line keeps; also the value of a missing line.
  static double minimumShare(BudgetLine line);
  /// Yearly balance as a share of GDP, negative in deficit.
  static double balanceRatio(const CountryState& country);

 private:
  Sim& sim_;
};

}  // namespace dravik
