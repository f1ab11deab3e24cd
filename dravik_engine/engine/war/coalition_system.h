#pragma once
// Joint operations of allied armies: launching and joining them, sending their
// armies off so that all arrive on the attack day, and the estimate of the
// defenders a player would meet there.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/war/deploy_system.h"

namespace dravik {

class Sim;
struct Army;
struct CoalitionOperation;
struct War;

/// What an observer can tell of the defence of a province before attacking it.
struct ForceAssessment {
  bool hidden = false;  // the defender's forces are secret to the observer
  double knows = 0;     // 0..100
  double defenseLow = 0;
  double defenseHigh = 0;
  double attackPower = 0;
  double powerNeeded = 0;  // twice the high estimate
  double winChance = 0;    // 0.03..0.97, or 0 without attacking power
  std::vector<std::string> notes;
};

class CoalitionSystem {
 public:
  explicit CoalitionSystem(Sim& sim);

  /// Sends the joined armies off just in time and ends operations that can no longer happen.
  void daily();
  std::optional<std::string> join(int country, std::int64_t operationId,
                                  const std::vector<std::int64_t>& armies);
  std::optional<std::string> joinDefault(int country, std::int64_t operationId);
  std::pair<std::optional<std::string>, std::string> launch(int country, War& war, int province,
                                                            const std::vector<std::int64_t>& armies,
                                                            int days);
  /// Countries the organiser may invite, in country order.
  std::vector<int> candidates(int organizer, const War& war) const;
  /// The plan an army of an operation travels by: land when it can, else the
  /// quickest the owner can pay for (the quickest of all when none is affordable).
  std::optional<DeployPlan> planFor(const Army& army, int province) const;
  /// The most whole days any of the armies needs to reach the province (0 without a plan).
  int slowest(const std::vector<std::int64_t>& armies, int province) const;
  /// Lift and supplies for sending the army, in millions; 0 without a plan.
  double billFor(const Army& army, int province) const;
  ForceAssessment assess(int observer, int province, double attackPower) const;

 private:
  std::optional<std::string> _armiesBlocker(int country, const std::vector<std::int64_t>& armies,
                                            int province) const;
  void _enter(CoalitionOperation& op, int country, War& war);
  bool _aiJoins(int ally, int organizer, const War& war);
  std::optional<std::int64_t> _aiArmy(int country, int province, std::int64_t attackDay) const;
  /// Listed by an operation that is not finished.
  bool _committed(std::int64_t armyId) const;
  CoalitionOperation* _open(std::int64_t operationId);
  std::string _provinceName(int province) const;

  Sim& sim_;
};

}  // namespace dravik
