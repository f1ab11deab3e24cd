#include "online/state_snapshot.h"

#include "model/game_state.h"
#include "online/delta.h"
#include "online/public_world.h"

namespace dravik {

void StateSnapshot::take(const GameState& state) {
  // Each tree is dropped before the memory under it is handed out again.
  full_.reset();
  // The histories read here are then warm for toJson's reading of them.
  historyMarks_.take(state);
  {
    JsonArena arena{fullMemory_.reset()};
    full_.emplace(state.toJson());
  }
  const int side = 1 - worldSide_;
  std::optional<json::object> world;
  {
    JsonArena arena{worldMemory_[side].reset()};
    world.emplace(publicWorld(*full_));
  }
  deltas_ = world_ ? jsonDiffSteps(*world_, *world) : json::array();
  world_.reset();  // yesterday's world; its memory is handed out again tomorrow
  world_.emplace(std::move(*world));
  worldSide_ = side;
}

}  // namespace dravik
