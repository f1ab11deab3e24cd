#pragma once
// Doctrines of phased military operations: the phases each one runs, the
// weight of the preparation in its ground assault, and the figures that the
// operation record derives from the table. The table is the same in both eras.

#include <string>
#include <vector>

#include "model/enums.h"

namespace dravik {

struct PhaseDef {
  OpPhase phase;
  int days;  // 0 for the ground phase, which lasts until the operation is decided
  OpAim aim;
};

struct DoctrineDef {
  std::string name;
  std::string description;
  std::string bestFor;
  std::vector<PhaseDef> phases;
  double prepWeight;
  bool fromSea;

  /// Some phase of the doctrine is of this kind.
  bool needs(OpPhase phase) const;
  bool hasGround() const { return needs(OpPhase::ground); }
};

/// Every doctrine's row, indexed by `enumIndex(doctrine)`.
const std::vector<DoctrineDef>& doctrineDefs();
/// The row of a doctrine (`MilitaryOperation::def`).
const DoctrineDef& doctrineDef(Doctrine doctrine);
/// The phase at an operation's phase index, or nullptr once every phase is done
/// (`MilitaryOperation::current`). A negative index has no phase either.
const PhaseDef* phaseAt(Doctrine doctrine, int phaseIndex);
/// The preparation figure 0..1 of an operation (`MilitaryOperation::prep`).
double operationPrep(double suppression, double fortBreak, double airControl);

}  // namespace dravik
