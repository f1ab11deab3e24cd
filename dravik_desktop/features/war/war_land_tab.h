#pragma once
// The war room's land command: whom we fight, the newest war alerts, the
// guide, our field armies with orders for all of them at once, the supply of
// armies abroad, the joint operations, the stance of all armies, each army's
// row, the air-defence sites and the most threatened borders. Orders that
// need a place are picked on the map and end in the deployment planner.

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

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

/// The player's armies that are not air-defence sites, strongest units first (equal ones in army order).
std::vector<const Army*> fieldArmies(const GameController& controller);

/// The countries across every active war of the player, each once, in the order first met.
std::vector<int> landTabEnemies(const GameState& state);

/// One army-wide order tile; `enabled` false draws it at half opacity and ignores taps.
struct BigOrderView {
  QString key;  // empty: none
  QString title;
  QString subtitle;
  Icon icon;
  unsigned int color = 0;
  bool enabled = true;
};

struct SupplyBoxView {
  int hungry = 0;
  int starving = 0;
  QString status;  // empty without hungry armies
  unsigned int statusColor = 0;
  unsigned int border = 0;
  QString button;
  bool buttonEnabled = false;
  bool switchOn = false;
  bool switchEnabled = false;
};
SupplyBoxView supplyBoxView(const GameController& controller, const std::vector<const Army*>& field);

struct LandTabView {
  std::vector<int> enemies;
  QString banner;  // empty: no war banner
  std::vector<AlertEntry> alerts;  // the newest 3
  int alertCount = 0;
  QString allAlerts;  // the all-alerts button, empty with 3 or fewer
  int armies = 0;
  QString soldiers;
  std::vector<BigOrderView> orders;
  bool stanceEnabled = false;
  QString armiesTitle;
  QString emptyHint;  // empty when there is a field army
  std::vector<std::int64_t> armyIds;  // the rows, in order
  std::optional<int> capital;
  int sites = 0;
  QString sitesLine;  // empty without sites
  std::vector<std::pair<int, double>> borders;  // the first 5, most threatened first
};
LandTabView landTabView(const GameController& controller);

/// The guard-borders question for so many border provinces and commandable armies.
ConfirmAsk guardBordersAsk(int borders, int armies);

// The map validators of the three picked orders.
std::optional<QString> gatherRefusal(const GameState& state, std::int64_t province);
std::optional<QString> anywhereRefusal(const GameState& state, std::int64_t province);
std::optional<QString> expeditionRefusal(const GameState& state, const std::vector<int>& partners,
                                         std::int64_t province);

/// Shows the armies that can take orders at 0.6 of the window; `done` gets the chosen id, none when closed.
void pickCommandable(QWidget* context, GameController& controller, const QString& title, Icon icon,
                     std::function<void(std::optional<std::int64_t>)> done);

/// One war alert: its text and date, a map icon when it names a province.
class AlertRow : public QWidget {
  Q_OBJECT

 public:
  /// `name` names the row; its text is `name` + "-text".
  AlertRow(GameController& controller, AlertEntry entry, const QString& name, QWidget* parent = nullptr);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointer<GameController> controller_;
  AlertEntry entry_;
};

/// The supply box of the tab, built from the field armies of the build.
class SupplyOrders : public QWidget {
  Q_OBJECT

 public:
  SupplyOrders(GameController& controller, const std::vector<const Army*>& field, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor border_;
};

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
  /// Opens the map with a pick while the sheet around the tab steps aside; `done` runs only while the tab is shown.
  void pickOnMap(std::optional<std::int64_t> province, double zoom, MapPick pick,
                 std::function<void(std::int64_t)> done);

  QPointer<GameController> controller_;
  LandTabView view_;
  LivePage* scroll_ = nullptr;
  bool guideUnfolded_ = false;  // the player's choice, kept across rebuilds
};

}  // namespace dravik
