/*
 * Sends a command to the local simulation or, while a session is open, to the round server, and
 * calls refresh once the result is known. refresh brings the map, the index and the guide up to
 * date before it tells the views, so they redraw from finished figures. After dispose it does
 * nothing, so a late server answer still reaches its caller but moves no view.
 */
#include "game/game_controller.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPromise>

#include <utility>

#include "game/online/online_session.h"
#include "game/services/profile_service.h"
#include "ui/haptics.h"
#include "ui/map/map_camera.h"

#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "model/game_state.h"

namespace dravik {

// Members are built in the order the class declares them, whatever the order here. map_ reads
// assets_ and sim_, so both must stay declared before it.
GameController::GameController(GameAssetsPtr assets, ProfileService& profile, std::unique_ptr<Sim> sim,
                               SaveService saves)
    : assets_(std::move(assets)),
      profile_(profile),
      sim_(std::move(sim)),
      saves_(std::move(saves)),
      map_(*assets_, sim_->state),
      celebration_(std::make_unique<CelebrationNotifier>()),
      guide_(*this),
      selection_(*this),
      ownStats_(*this),
      clock_(*this) {
  connect(&alerts_, &AlertLog::changed, this, &GameController::changed);
  // The game's profile is the one whose switch its pulses follow.
  HapticSink::follow(&profile_);
}

GameController::~GameController() {
  if (!disposed_) dispose();
  // Lets go only if the pulses still follow this profile, since another game may have pointed them
  // at its own.
  if (HapticSink::followed() == &profile_) HapticSink::follow(nullptr);
}

const GameState& GameController::state() const {
  return sim_->state;
}
GameState& GameController::stateForTests() {
  return sim_->state;
}

QFuture<CommandResult> GameController::act(const GameCommand& command) {
  if (!online_.session()) {
    const CommandResult result = sim_->commands().apply(sim_->state.player, command);
    refresh(true);
    // Handed back through the event loop, like an answer from the server.
    auto promise = std::make_shared<QPromise<CommandResult>>();
    promise->start();
    QFuture<CommandResult> answer = promise->future();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [promise, result] {
          promise->addResult(result);
          promise->finish();
        },
        Qt::QueuedConnection);
    return answer;
  }
  // The controller may be destroyed while the server works; the caller then still gets the result,
  // without the refresh.
  QPointer<GameController> self(this);
  return online_.session()->send(command).then(QCoreApplication::instance(), [self](CommandResult result) {
    if (self) self->refresh(true);
    return result;
  });
}

void GameController::refresh(bool map) {
  if (disposed_) return;
  if (map) map_.recolour();
  ++revision_;
  sim_->index.rebuild();
  guide_.check();
  Q_EMIT changed();
}

QFuture<void> GameController::saveTo(const QString& slot) {
  return saves_.save(sim_->state, slot);
}

QFuture<void> GameController::autosave() {
  return saveTo(QStringLiteral("auto"));
}

void GameController::celebrate(const Celebration& celebration) {
  celebration_->setValue(std::make_shared<const Celebration>(celebration));
}

void GameController::dispose() {
  if (disposed_) return;
  // Set before the teardown, so that a refresh or a second dispose started by one of these steps
  // returns at once.
  disposed_ = true;
  clock_.stop();
  celebration_->disconnect();
  guide_.walkthroughReplays().disconnect();
  online_.close();
  map_.camera().disconnect();
  disconnect();
}

const CountryState* playerOf(const GameController& controller) {
  const GameState& s = controller.state();
  if (s.player < 0 || static_cast<std::size_t>(s.player) >= s.countries.size()) return nullptr;
  return &s.countries[static_cast<std::size_t>(s.player)];
}

const CountryState& ownCountry(const GameController& controller) {
  const GameState& s = controller.state();
  // No range check here: the caller must already know there is a player country, for instance from
  // playerOf.
  return s.countries[static_cast<std::size_t>(s.player)];
}

}  // namespace dravik
