#pragma once
// Research points, the slots they fill and the tech levels they reach, and the
// rewards of the player's goals.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/modifier_rows.h"
#include "model/enums.h"

namespace dravik {

class Sim;
struct CountryState;

/// The answer to a goal-reward claim; the money, influence and research are paid by the claim itself.
struct GoalReward {
  bool big = false;   // every fifth claim
  double amount = 0;  // millions paid
  std::optional<std::string> refusal;
};

/// 1, plus 1 over each of 150 billion, 1.2 trillion and 7 trillion of GDP.
int researchSlotCount(const CountryState& country);
/// Running research and running capacity expansions share the slots.
bool researchSlotFree(const CountryState& country);

class ResearchSystem {
 public:
  explicit ResearchSystem(Sim& sim);

  /// The country's own points of a day, never below 0.
  double pointsPerDay(const CountryState& country) const;
  void daily();
  /// Completes the branch's level when its slot holds enough points; the rest is lost.
  void _checkDone(CountryState& country, TechBranch branch);
  /// Points from outside the daily step; opens a slot when the branch has none, busy slots or not.
  void addPoints(int country, TechBranch branch, double points);
  /// Game days until the branch's next level at today's own rate.
  double etaDays(const CountryState& country, TechBranch branch) const;

  // ---- reached by the player's commands ----
  std::optional<std::string> start(int country, TechBranch branch);
  /// Drops the branch's slot with its points.
  void cancel(int country, TechBranch branch);
  /// An online claim: spaced by a cooldown and counted by the world's own claim count, since the
  /// server cannot see the client's goals.
  GoalReward goalReward(int country);
  /// A single-player claim of a finished goal: never spaced, the chest on every fifth of the
  /// player's goal count "goalsDone", which it raises.
  GoalReward goalClaim(int country);

 private:
  /// Pays one goal's money and influence, and for a chest a quarter of each running level.
  GoalReward pay_(CountryState& country, bool big);
  Sim& sim_;
  ModifierRows mods_{"researchSpeed"};
  // The day's tech cooperation partners, (country, partner) by country and then
  // in treaty-list order; a working buffer, refilled by every daily step.
  std::vector<std::pair<int, int>> partners_;
  // A country's running branches, copied before they are paid: a finished one leaves the slots.
  std::vector<TechBranch> running_;
};

}  // namespace dravik
