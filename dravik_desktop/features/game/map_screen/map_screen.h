#pragma once
// The full-screen world map of a running game. Opened to look at the world
// (select provinces and armies, read the selection card, open panels from the
// side buttons) or with a pick request, which asks the player for one province
// and hands it back to the caller. The screen only reads the game: selections
// go through the controller and every order is given by the panels it opens.

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

#include "features/game/map_screen/map_screen_model.h"
#include "ui/navigator.h"

namespace dravik {

class AnimationController;
class GameController;
class GameState;
class GameToasts;
class GameTopHud;
class WorldMapView;
class SelectionCard;
class SideButtons;

using MapDone = std::function<void(std::optional<std::int64_t>)>;

/// Opens the map from `caller`; `done` gets the confirmed province, or none for every other way
/// of leaving (also when the game closes under it), exactly once.
void openMap(QWidget* caller, GameController& controller, const OpenMap& options, MapDone done = {});
/// A province of the player's own, unoccupied land, starting on the capital.
void pickOwnProvince(QWidget* caller, GameController& controller, MapDone done = {});
/// The map on the army's sea destination, else on its province, which becomes selected.
void showArmyOnMap(QWidget* caller, GameController& controller, std::int64_t army, MapDone done = {});
/// What covers the map screen while it fades in: the page's background, thinning as the transition
/// runs, so the map shows through at the page's opacity. A graphics effect would do the same, but the
/// window shows none of its frames before the effect is taken off.
class FadeVeil : public QWidget {
 public:
  explicit FadeVeil(QWidget* parent);
  /// The page's opacity shown, 0 … 1.
  void setPageOpacity(double opacity);
  double pageOpacity() const { return opacity_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double opacity_ = 0;
};

class MapScreen : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kFadeMs = 260;
  static constexpr int kSideTop = 60;  // the side column is centred below this inset
  static constexpr int kEdge = 8;

  /// `done` is called once, when the screen closes: with the picked province on confirm, else none.
  MapScreen(GameController& controller, std::optional<MapPick> pick, std::optional<int> start,
            MapDone done = {}, QWidget* parent = nullptr);
  ~MapScreen() override;

  GameController* controller() const { return controller_.data(); }
  bool picking() const { return pick_.has_value(); }
  /// The province picked in pick mode.
  std::optional<int> picked() const { return picked_; }
  WorldMapView* map() const { return map_; }
  AnimationController& fade() const { return *fade_; }
  /// The veil over the page while it fades in; none once the page is settled.
  FadeVeil* fadeVeil() const { return veil_; }
  /// The animate flag of the last build.
  bool animatedLastBuild() const { return animating_; }

  /// Rebuilds while the screen is shown.
  void onChange();
  /// The map's tap: moves the pick in pick mode, else `onTapProvince`.
  void tapMap(int province);
  /// The tap when looking: selects, keeps a moving army's destination, or clears a second tap.
  void onTapProvince(int province);
  /// Closes the screen with `result` (none: nothing chosen); later calls do nothing.
  void leave(std::optional<std::int64_t> result = std::nullopt);

 Q_SIGNALS:
  /// Emitted once, as the screen's result is delivered: the province, or an invalid value for none.
  void finished(const QVariant& province);

 protected:
  bool event(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void rebuild_();
  QWidget* _pickBar();
  void place_();
  void finish_(std::optional<std::int64_t> result);
  void controllerGone_();

  QPointer<GameController> controller_;
  QPointer<QObject> watcher_;  // a child of the controller: its end is the controller's
  std::optional<MapPick> pick_;
  std::optional<int> start_;
  MapDone done_;
  bool finished_ = false;
  std::optional<int> picked_;
  bool animating_ = false;
  bool faded_ = false;

  WorldMapView* map_;
  QWidget* back_ = nullptr;
  QWidget* banner_ = nullptr;
  GameTopHud* hud_ = nullptr;
  GameToasts* toasts_ = nullptr;
  SideButtons* side_ = nullptr;
  SelectionCard* card_ = nullptr;
  QWidget* pickBar_ = nullptr;
  AnimationController* fade_;
  QPointer<FadeVeil> veil_;
};

/// Gives the Navigator its map entries.
void registerMapScreen(Navigator& navigator);

}  // namespace dravik
