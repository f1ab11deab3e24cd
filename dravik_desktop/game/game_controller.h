#pragma once
// The hub of one running game: it owns the simulation, is the only door through
// which panels change the world, and notifies its views (`changed`) whenever what
// they show may have moved. The rest of the game lives in the objects it owns.

#include <QFuture>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

#include "engine/commands/commands.h"
#include "engine/core/sim_notice.h"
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
  int revision() const { return revision_; }
  bool disposed() const { return disposed_; }

  /// Runs the command for the player. Single player applies it before returning; the answer
  /// comes through the event loop either way, so answers arrive in command order.
  QFuture<CommandResult> act(const GameCommand& command);
  /// Tells the views the world moved; `map` also rebuilds the map's colouring.
  void refresh(bool map = false);
  /// Adopts the round server's next world, keeping the client's own statistics.
  void replaceState(GameState state, std::vector<SimNotice> notices);
  QFuture<void> saveTo(const QString& slot);
  QFuture<void> autosave();
  CelebrationNotifier& celebration() const { return *celebration_; }
  void celebrate(const Celebration& celebration);
  /// Stops the clock, closes the session and drops every listener; the controller stays readable.
  void dispose();

  DayClock& clock() { return clock_; }
  const DayClock& clock() const { return clock_; }
  OnlineLink& online() { return online_; }
  const OnlineLink& online() const { return online_; }
  MapCanvas& map() { return map_; }
  const MapCanvas& map() const { return map_; }
  MapSelection& selection() { return selection_; }
  const MapSelection& selection() const { return selection_; }
  AlertLog& alerts() { return alerts_; }
  const AlertLog& alerts() const { return alerts_; }
  BeginnerGuide& guide() { return guide_; }
  const BeginnerGuide& guide() const { return guide_; }
  const BreakingNews& breaking() const { return breaking_; }
  OwnStats& ownStats() { return ownStats_; }

 Q_SIGNALS:
  void changed();

 private:
  friend class BeginnerGuide;  // keeps its steps in the client's own statistics keys of the world
  friend class DayClock;       // each day moves the world and its news
  friend class OwnStats;       // writes the client's own keys into the world's statistics
  friend void dropAnsweredEvent(GameController&, const PendingEvent&);  // an answered card leaves the mirror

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
