// Adopting the round server's states, keeping the client's own statistics keys
// from each world to the next.
#include <string_view>
#include <utility>

#include "game/game_controller.h"
#include "game/online/online_session.h"
#include "game/pending_mirror.h"

#include "engine/core/sim.h"
#include "model/events_state.h"
#include "model/game_state.h"

namespace dravik {

void GameController::replaceState(GameState state, std::vector<SimNotice> notices) {
  if (disposed_) return;
  // The client's own keys are carried over before the old world is replaced, and they overwrite
  // the same keys in the server's state.
  for (const auto& [key, value] : sim_->state.stats)
    if (OwnStats::isOwn(key)) state.stats.insertOrAssign(key, value);

  // The new Sim takes the catalog from the old one before the assignment destroys it. References
  // into the old state are invalid from here on, so the map has to adopt the new world below.
  sim_ = std::make_unique<Sim>(std::move(state), sim_->catalog);
  if (selection_.army_ && !sim_->index.armyById(*selection_.army_)) selection_.army_.reset();
  ++revision_;

  for (SimNotice& n : notices)
    alerts_.receive(sim_->state.date(), std::make_shared<const SimNotice>(std::move(n)));
  alerts_.trimToasts();

  const GameState& world = sim_->state;
  breaking_.takeResent(world, revision_);

  map_.adopt(world);
  guide_.check();
  ownStats_.save();
  Q_EMIT changed();
}

void dropAnsweredEvent(GameController& controller, const PendingEvent& pending) {
  if (!controller.online().session() || controller.disposed()) return;
  // Nothing erased means the card had already left, so the views are not told.
  if (std::erase(controller.sim_->state.pendingEvents, pending) == 0) return;
  controller.refresh();
}

}  // namespace dravik
