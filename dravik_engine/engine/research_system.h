#pragma once
// Research slots and the techs they reach.

#include <optional>
#include <string>

#include "model/enums.h"

namespace dravik {

class Sim;

/// The answer to a goal-reward claim; the money, influence and research are paid by the claim itself.
struct GoalReward {
  bool big = false;   // every fifth claim
  double amount = 0;  // millions paid
  std::optional<std::string> refusal;
};

class ResearchSystem {
 public:
  explicit ResearchSystem(Sim& sim);

  void daily();

  // ---- reached by the player's commands ----
  std::optional<std::string> start(int country, TechBranch branch);
  /// Drops the branch's slot with its points.
  void cancel(int country, TechBranch branch);
  GoalReward goalReward(int country);

 private:
  Sim& sim_;
};

}  // namespace dravik
