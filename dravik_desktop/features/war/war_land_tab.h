#pragma once
// The war room's land command: whom we fight, the newest war alerts, the
// guide, our field armies with orders for all of them at once, the supply of
// armies abroad, the joint operations, the stance of all armies, each army's
// row, the air-defence sites and the most threatened borders. Orders that
// need a place are picked on the map and end in the deployment planner.

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "features/war/war_land_tab_rows.h"
#include "features/war/war_land_tab_view.h"
#include "game/game_controller.h"
#include "ui/dialog_service.h"
#include "ui/icons.h"
#include "ui/navigator.h"

class QVBoxLayout;

namespace dravik {

class GameState;
class LivePage;
class Sim;
struct Army;

/// The land command tab. It keeps nothing of the world: `rebuild` reads it again.
class WarLandTabCommand : public QWidget {
  Q_OBJECT

 public:
  explicit WarLandTabCommand(GameController& controller, QWidget* parent = nullptr);

  void rebuild();
  const LandTabView& view() const { return view_; }

  void guard();
  void gather();
  void sendAnywhere();
  void expedition();
  void showAlertLog();

 private:
  QWidget* build_();
  void addBanner_(QVBoxLayout* column, QWidget* page);
  void addAlerts_(QVBoxLayout* column, QWidget* page);
  void addOrders_(QVBoxLayout* column, QWidget* page);
  void addStances_(QVBoxLayout* column, QWidget* page);
  void addArmies_(QVBoxLayout* column, QWidget* page, const std::vector<const Army*>& field);
  void addSites_(QVBoxLayout* column, QWidget* page);
  /// Opens the map with a pick while the sheet around the tab steps aside; `done` runs only while the tab is
  /// shown.
  void pickOnMap(std::optional<std::int64_t> province, double zoom, MapPick pick,
                 std::function<void(std::int64_t)> done);

  QPointer<GameController> controller_;
  LandTabView view_;
  LivePage* scroll_ = nullptr;
  bool guideUnfolded_ = false;  // the player's choice, kept across rebuilds
};

}  // namespace dravik
