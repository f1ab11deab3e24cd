#pragma once
// How Sim::tick runs the rows of kTickOrder: one call per row at the same
// position, and the test of each row's condition. kTickOrder stays the one
// description of the day; the calls only say what each row does.

#include <span>
#include <string_view>
#include <vector>

#include "engine/core/tick_order.h"

namespace dravik {

class Sim;
class GameState;

/// What one tick carries from one step to a later one; nothing survives the tick.
struct TickRun {
  bool stopped = false;                // a finished offline game stands still
  std::vector<double> treasury, debt;  // remembered before the day's systems, online only
};

struct TickCall {
  std::string_view system;
  std::string_view call;
  void (*run)(Sim&, TickRun&);
};

/// One call per row of kTickOrder, in the same order and naming the same call.
std::span<const TickCall> tickCalls();

/// Whether a row's condition holds for the world as it stands now; the rows
/// after the day counter's advance see the new day.
bool tickConditionHolds(TickCondition when, const GameState& state);

}  // namespace dravik
