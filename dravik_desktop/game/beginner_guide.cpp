/*
 * Stores the guide's switch in the game's statistics and its opened screens in memory, notifying
 * through the controller's `changed`; replays have a notifier of their own.
 */
#include "game/beginner_guide.h"

#include "game/game_controller.h"

#include "engine/core/sim.h"
#include "model/game_state.h"

namespace dravik {

void CountNotifier::setValue(int value) {
  if (value == value_) return;
  value_ = value;
  Q_EMIT changed();
}

BeginnerGuide::BeginnerGuide(GameController& game)
    : game_(game), walkthroughReplays_(std::make_unique<CountNotifier>()) {}

bool BeginnerGuide::hidden() const {
  // A missing key gives a null pointer, which counts as not hidden.
  const double* hidden = game_.state().stats.get("missionsHidden");
  return hidden && *hidden == 1.0;
}

void BeginnerGuide::setHidden(bool hidden) {
  game_.sim_->state.stats.insertOrAssign("missionsHidden", hidden ? 1.0 : 0.0);
  Q_EMIT game_.changed();
}

void BeginnerGuide::resume() {
  setHidden(false);
}

int BeginnerGuide::replayWalkthrough() {
  const int before = walkthroughReplays_->value();
  walkthroughReplays_->setValue(before + 1);
  return before;
}

void BeginnerGuide::visit(const QString& key) {
  // A repeated visit stops here, before the steps are checked again.
  if (!visited_.insert(key).second) return;
  check();
  Q_EMIT game_.changed();
}

}  // namespace dravik
