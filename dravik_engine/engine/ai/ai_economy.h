#pragma once
// The computer economy planner: budget, construction, research and trade of computer
// countries, and the economy and research ministers of human countries.

#include <set>
#include <string>
#include <vector>

namespace dravik {

class Sim;

class AiEconomy {
 public:
  explicit AiEconomy(Sim& sim) : sim_(sim) {}

  void plan(int country, double threat);
  /// What the delegated ministers did, as Arabic lines.
  std::vector<std::string> planDelegated(int country, double threat, const std::set<std::string>& areas);
  std::vector<std::string> balanceBudget(int country);

 private:
  Sim& sim_;
};

}  // namespace dravik
