#pragma once
// Phased military operations: the launch and its checks, the daily walk
// through the doctrine's phases, the commander's orders, and the meters that
// land combat and air defence read from running operations.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/map_types.h"

namespace dravik {

class Sim;
struct Army;
struct AirWing;
struct Fleet;
struct MilitaryOperation;

/// The planner's view of an operation before it is launched.
struct OpEstimate {
  double prep = 0;  // 0..1, what the phases before the ground phase are expected to reach
  double odds = 0;
  int days = 0;  // planned days of the phases that will run, 10 for a ground phase
  std::vector<std::string> warnings;
};

class OperationSystem {
 public:
  explicit OperationSystem(Sim& sim);

  /// One day of every active operation, then the pruning of old finished ones.
  void daily();
  std::optional<std::string> cancel(int country, std::int64_t operationId);
  std::optional<std::string> launch(int country, int province, Doctrine doctrine,
                                    const std::vector<std::int64_t>& armies, const UnitMap& missiles,
                                    const std::vector<std::int64_t>& wings,
                                    const std::vector<std::int64_t>& fleets = {});
  std::optional<std::string> next(int country, std::int64_t operationId);
  /// The country's active operations, in list order.
  std::vector<const MilitaryOperation*> activeOf(int country) const;
  /// Some active operation of any owner lists the army.
  bool busy(std::int64_t armyId) const;
  /// Expected preparation, odds and length of a plan; checks neither ownership, war nor limits.
  OpEstimate estimate(int country, int province, Doctrine doctrine, const std::vector<std::int64_t>& armies,
                      const std::vector<std::int64_t>& fleets, const UnitMap& missiles,
                      const std::vector<std::int64_t>& wings) const;
  /// A computer country's chance to open an operation with the army against the province.
  void aiConsider(int country, std::int64_t armyId, int province);

  /// The largest air-defence suppression among the active operations against the province.
  double suppression(int province) const;
  /// The largest air control among the countries' active operations against the province.
  double airControl(int province, const std::vector<int>& countries) const;
  /// The largest fortification break among the same operations.
  double fortBreak(int province, const std::vector<int>& countries) const;
  /// The largest ground weight times preparation among those of them in their ground phase.
  double groundBonus(int province, const std::vector<int>& countries) const;

  // ---- steps shared with the phase steps (operation_phases.cpp)
  void _advance(MilitaryOperation& op);
  void _finish(MilitaryOperation& op, OpStatus status, std::string_view text);
  /// The live forces of the operation: the owner's, still listed and not empty, in the state's order.
  std::vector<Army*> _armies(const MilitaryOperation& op);
  std::vector<AirWing*> _wings(const MilitaryOperation& op);
  std::vector<Fleet*> _fleets(const MilitaryOperation& op);

 private:
  void _startPhase(MilitaryOperation& op);
  void _sendTroops(MilitaryOperation& op);
  void _note(MilitaryOperation& op, std::string_view text);
  MilitaryOperation* _ownActive(int country, std::int64_t operationId);

  // phase steps (operation_phases.cpp)
  void _phaseStep(MilitaryOperation& op);
  void _cyber(MilitaryOperation& op);
  void _air(MilitaryOperation& op);
  void _missiles(MilitaryOperation& op);
  void _naval(MilitaryOperation& op);
  void _ground(MilitaryOperation& op);
  void _shakeDefenders(const MilitaryOperation& op, double amount);

  Sim& sim_;
};

/// The Arabic name of a phase, as journal lines and notices show it.
std::string_view phaseName(OpPhase phase);

}  // namespace dravik
