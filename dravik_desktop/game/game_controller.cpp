#include "game/game_controller.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPromise>

#include <utility>

#include "game/online/online_session.h"
#include "game/services/profile_service.h"
#include "ui/haptics.h"
#include "ui/map/map_camera.h"
#include "ui/map/map_geometry.h"

#include "data/world_atlas.h"
#include "engine/game_command.h"
#include "engine/sim.h"
#include "model/game_state.h"

namespace dravik {

GameController::GameController(GameAssetsPtr assets, ProfileService& profile, std::unique_ptr<Sim> sim,
                               SaveService saves)
    : assets_(std::move(assets)),
      profile_(profile),
      sim_(std::move(sim)),
      saves_(std::move(saves)),
      camera_(std::make_unique<MapCamera>(assets_->atlas->width, assets_->atlas->height)),
      geometry_(MapGeometry::of(assets_->atlas, assets_->geometry)),
      celebration_(std::make_unique<CelebrationNotifier>()),
      guide_(*this),
      selection_(*this),
      ownStats_(*this),
      clock_(*this),
      lastControlHash_(controlHash(sim_->state)) {
  connect(&alerts_, &AlertLog::changed, this, &GameController::changed);
  // The game's profile is the one whose switch its pulses follow.
  HapticSink::follow(&profile_);
}

GameController::~GameController() {
  if (!disposed_) dispose();
  if (HapticSink::followed() == &profile_) HapticSink::follow(nullptr);
}

const GameState& GameController::state() const { return sim_->state; }
GameState& GameController::stateForTests() { return sim_->state; }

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
  QPointer<GameController> self(this);
  return online_.session()->send(command).then(QCoreApplication::instance(), [self](CommandResult result) {
    if (self) self->refresh(true);
    return result;
  });
}

void GameController::refresh(bool map) {
  if (disposed_) return;
  if (map) ++mapVersion_;
  ++revision_;
  sim_->index.rebuild();
  guide_.check();
  Q_EMIT changed();
}

QFuture<void> GameController::saveTo(const QString& slot) { return saves_.save(sim_->state, slot); }

QFuture<void> GameController::autosave() { return saveTo(QStringLiteral("auto")); }

void GameController::celebrate(const Celebration& celebration) {
  celebration_->setValue(std::make_shared<const Celebration>(celebration));
}

void GameController::dispose() {
  if (disposed_) return;
  disposed_ = true;
  clock_.stop();
  celebration_->disconnect();
  guide_.walkthroughReplays().disconnect();
  online_.close();
  camera_->disconnect();
  disconnect();
}

std::int64_t GameController::controlHash(const GameState& state) {
  std::int64_t h = 17;
  for (const ProvinceState& p : state.provinces) {
    h = (h * 31 + p.controller() + 7 * p.owner + (p.nuclearScar ? 13 : 0)) & ((std::int64_t{1} << 30) - 1);
  }
  return h;
}

bool GameController::modeIsDynamic(MapMode mode, std::int64_t day) {
  switch (mode) {
    case MapMode::diplomacy:
    case MapMode::alliances:
      return day % 7 == 0;
    case MapMode::economy:
    case MapMode::unrest:
      return day % 15 == 0;
    default:
      return false;
  }
}

const CountryState* playerOf(const GameController& controller) {
  const GameState& s = controller.state();
  if (s.player < 0 || static_cast<std::size_t>(s.player) >= s.countries.size()) return nullptr;
  return &s.countries[static_cast<std::size_t>(s.player)];
}

const CountryState& ownCountry(const GameController& controller) {
  const GameState& s = controller.state();
  return s.countries[static_cast<std::size_t>(s.player)];
}

}  // namespace dravik
