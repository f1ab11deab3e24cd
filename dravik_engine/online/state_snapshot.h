#pragma once
// The round server's cut of its world for one broadcast: the full state, the
// public world every player shares and the deltas from the last broadcast's
// public world. The trees are rebuilt in memory kept from one broadcast to
// the next (the full state in one buffer, the public worlds in two that take
// turns), so a day's snapshot does not allocate and free a world's nodes.

#include <optional>

#include "model/json_scratch.h"
#include "model/json_util.h"
#include "online/history_marks.h"

namespace dravik {

struct GameState;

class StateSnapshot {
 public:
  StateSnapshot() = default;
  StateSnapshot(const StateSnapshot&) = delete;
  StateSnapshot& operator=(const StateSnapshot&) = delete;

  /// Cuts the state (before the first take, full() and world() do not exist).
  /// Every reference taken from the last take is invalid afterwards. The
  /// deltas are in heap memory of their own and may be moved out and kept.
  void take(const GameState& state);

  /// The full state's JSON (GameState::toJson).
  const json::object& full() const { return *full_; }
  /// Its public world.
  const json::object& world() const { return *world_; }
  /// jsonDiffSteps from the last take's public world to this one: the deltas
  /// a "wd" carries for the day; none on the first take.
  json::array& deltas() { return deltas_; }
  /// The countries' history marks, taken with the full state.
  const std::vector<HistoryMark>& historyMarks() const { return historyMarks_.marks(); }

 private:
  JsonScratch fullMemory_;
  JsonScratch worldMemory_[2];
  int worldSide_ = 0;
  // Optional, so a tree is only ever moved in whole, with its memory: moving
  // a tree into one on other memory would copy it node by node.
  std::optional<json::object> full_;
  std::optional<json::object> world_;
  json::array deltas_;
  HistoryMarks historyMarks_;
};

}  // namespace dravik
