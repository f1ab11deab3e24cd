#pragma once
// The hub of one running game. It owns the simulation and the day clock, is
// the only door through which panels change the world, and notifies its views
// (`changed`) whenever what they show may have moved. Online it never ticks:
// it mirrors the states the round server sends.

#include <QFuture>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commands.h"
#include "engine/sim_notice.h"
#include "game/alert_log.h"
#include "game/beginner_guide.h"
#include "game/breaking_news.h"
#include "game/day_clock.h"
#include "game/map_canvas.h"
#include "game/map_selection.h"
#include "game/online_link.h"
#include "game/own_stats.h"
#include "game/services/game_assets.h"
#include "game/services/save_service.h"
#include "ui/celebration.h"

namespace dravik {

class ProfileService;
class GameState;
class Sim;
struct PendingEvent;
struct CountryState;
struct GameCommand;

class GameController : public QObject {
  Q_OBJECT

 public:
  /// Starts paused; no timer runs until `clock().setSpeed`. `saves` is the service of this game's saves.
  GameController(GameAssetsPtr assets, ProfileService& profile, std::unique_ptr<Sim> sim,
                 SaveService saves = SaveService());
  ~GameController() override;
  GameController(const GameController&) = delete;
  GameController& operator=(const GameController&) = delete;

  // ---- what views read ------------------------------------------------------------------------
  /// The engine's systems, for the queries views ask of them; a view changes the world only by `act`.
  const Sim& sim() const { return *sim_; }
  /// For tests, tools and benches that drive the systems themselves; views use `sim()`.
  Sim& simForTests() { return *sim_; }
  /// Read only: a view shows the world and changes it only by a command (`act`).
  const GameState& state() const;
  /// For tests that set up a world in place; views use `state()`.
  GameState& stateForTests();
  const GameAssets& assets() const { return *assets_; }
  GameAssetsPtr sharedAssets() const { return assets_; }
  ProfileService& profile() const { return profile_; }
  /// The map view's camera, the provinces' shapes and the version of the map's colouring.
  MapCanvas& map() { return map_; }
  const MapCanvas& map() const { return map_; }
  /// The day clock: speed, pause and the background rule.
  DayClock& clock() { return clock_; }
  const DayClock& clock() const { return clock_; }
  /// The map's layer and what the player has picked on it.
  MapSelection& selection() { return selection_; }
  const MapSelection& selection() const { return selection_; }
  int revision() const { return revision_; }
  /// What the game has told the player and what the player has seen of it.
  AlertLog& alerts() { return alerts_; }
  const AlertLog& alerts() const { return alerts_; }
  CelebrationNotifier& celebration() const { return *celebration_; }
  /// The beginner guide's progress and the screens opened so far.
  BeginnerGuide& guide() { return guide_; }
  const BeginnerGuide& guide() const { return guide_; }
  const BreakingNews& breaking() const { return breaking_; }
  bool disposed() const { return disposed_; }
  /// The round server's session of an online game.
  OnlineLink& online() { return online_; }
  const OnlineLink& online() const { return online_; }

  // ---- commands and changes -------------------------------------------------------------------
  /// Runs the command for the player. Single player applies it before returning; the answer
  /// comes through the event loop either way, so answers arrive in command order.
  QFuture<CommandResult> act(const GameCommand& command);
  /// Tells the views the world moved; `map` also rebuilds the map's colouring.
  void refresh(bool map = false);
  QFuture<void> saveTo(const QString& slot);
  QFuture<void> autosave();
  void celebrate(const Celebration& celebration);

  // ---- online ---------------------------------------------------------------------------------
  /// Adopts the server's next world, keeping the client's own statistics.
  void replaceState(GameState state, std::vector<SimNotice> notices);
  /// The statistics keys that belong to the client, the one way a view writes to the world's stats.
  OwnStats& ownStats() { return ownStats_; }

  /// Stops the clock, closes the session and drops every listener; the controller stays readable.
  void dispose();

 Q_SIGNALS:
  void changed();

 private:
  // The guide keeps its steps in the client's own statistics keys of the world.
  friend class BeginnerGuide;
  // Each day moves the world and its news.
  friend class DayClock;
  // A new layer recolours the map.
  friend class MapSelection;
  // The client's own keys are written into the world's statistics.
  friend class OwnStats;
  // Online, an answered card leaves the local mirror at once (pending_mirror.h).
  friend void dropAnsweredEvent(GameController& controller, const PendingEvent& pending);

  GameAssetsPtr assets_;
  ProfileService& profile_;
  std::unique_ptr<Sim> sim_;
  SaveService saves_;
  MapCanvas map_;
  std::unique_ptr<CelebrationNotifier> celebration_;
  AlertLog alerts_;
  BeginnerGuide guide_;
  MapSelection selection_;
  OnlineLink online_;
  OwnStats ownStats_;
  BreakingNews breaking_;
  DayClock clock_;

  int revision_ = 0;
  bool disposed_ = false;
};

/// The player's country; null while there is none.
const CountryState* playerOf(const GameController& controller);
/// The player's country, for screens that only show while there is one.
const CountryState& ownCountry(const GameController& controller);

}  // namespace dravik
