#pragma once
// The national accounts: headline figures, repayment of the public debt, the
// day's ledger and the eight budget lines; the goods the country makes, uses
// and trades with their export switches; and the construction projects with
// the way to a new one. Three tabs of one sheet, each worked out afresh from
// the controller's state; only the tab on screen is redrawn on a change.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ui/dialog_service.h"
#include "ui/lazy_tabs.h"
#include "ui/navigator.h"

#include "engine/commands/game_command.h"
#include "model/enums.h"

class QAbstractButton;
class QLabel;
class QSlider;
class QStackedWidget;

namespace dravik {

class GameController;
class LivePage;
class UnderlinedTab;

inline constexpr int kEconomyTabOverview = 0;
inline constexpr int kEconomyTabResources = 1;
inline constexpr int kEconomyTabProjects = 2;
inline constexpr int kEconomyTabCount = 3;

inline constexpr std::size_t kTopBuildingsShown = 24;

// ---- The overview ---------------------------------------------------------------------------------

struct EconomyTileView {
  QString label;
  QString value;
  QString sub;
  unsigned int color = 0;
};

struct RepayButtonView {
  int percent = 0;  // 10, 25 or 100
  QString label;
  double amount = 0;
  bool enabled = false;
  GameCommand command;
};

/// One line of the day's ledger.
struct LedgerRow {
  QString label;
  double amount = 0;
  bool bold = false;
  QString text() const;
  unsigned int color() const;
};

/// A step button of a budget line.
struct BudgetStepView {
  double target = 0;
  bool enabled = false;
  QString tooltip;
  GameCommand command;
};

struct BudgetSliderView {
  BudgetLine line{};
  QString label;
  double share = 0;  // as stored, or the thumb's while it is dragged
  double minimum = 0;
  double maximum = 0;
  int divisions = 0;
  int position = 0;  // of the slider, 0 … divisions: the share clamped to the range
  unsigned int color = 0;
  QString text;
  BudgetStepView minus;
  BudgetStepView plus;

  /// The share a slider position stands for.
  double shareAt(int position) const;
};

/// Where the cost of a budget line per day is counted from: GDP less the built GDP, between a tenth of GDP and GDP.
double budgetBase(double gdp, double builtGdp);
/// One budget line at `share` over `base`.
BudgetSliderView budgetSlider(BudgetLine line, double share, double base);

struct OverviewView {
  std::array<EconomyTileView, 8> tiles;  // in grid order; [5] inflation and [7] electricity open sheets
  std::vector<double> gdpHistory;        // empty: no chart
  bool debt = false;                     // the repayment section shows
  std::vector<RepayButtonView> repay;
  std::vector<LedgerRow> ledger;  // the rows before the net, the remainder last when shown
  LedgerRow net;
  std::vector<BudgetSliderView> budget;
  double budgetBase = 0;  // what a dragged line's cost per day is counted from
};

OverviewView economyOverview(const GameController& controller);

// ---- Goods ----------------------------------------------------------------------------------------

struct GoodRowView {
  Good good{};
  int index = 0;
  QString name;
  QString icon;  // the catalogue's icon key
  QString price;
  unsigned int priceColor = 0;
  std::vector<double> history;
  unsigned int chartColor = 0;
  QString produced;
  QString used;
  QString trade;
  unsigned int tradeColor = 0;
  QString stock;
  std::optional<QString> shortage;
  bool exportAllowed = false;
  GameCommand exportOn;   // sent when switched on
  GameCommand exportOff;  // sent when switched off
};

struct ResourcesView {
  QString note;
  std::vector<GoodRowView> goods;  // only those the country has anything of
};

ResourcesView economyResources(const GameController& controller);

// ---- Projects -------------------------------------------------------------------------------------

struct EconomyProjectView {
  int province = -1;
  BuildingType type{};
  QString title;
  QString line;
  double progress = 0;
  std::optional<QString> rushKey;  // online only
  ConfirmAsk cancelAsk;
  GameCommand cancel;
};

struct TopBuildingView {
  BuildingType type{};
  std::int64_t count = 0;
  QString text;
};

struct ProjectsView {
  QString header;
  std::optional<QString> empty;
  std::vector<EconomyProjectView> projects;
  std::vector<TopBuildingView> top;  // most levels first, at most 24
};

ProjectsView economyProjects(const GameController& controller);

/// One province the picker offers.
struct ProvincePickView {
  int province = -1;
  QString title;
  QString subtitle;
};

/// The player's own provinces no one occupies, most populous first.
std::vector<ProvincePickView> economyPickRows(const GameController& controller);

// ---- The widgets ----------------------------------------------------------------------------------

/// One budget line: its label and figures, the two steps and the slider. A drag moves only the
/// figures; the released value is sent.
class BudgetSlider : public QWidget {
  Q_OBJECT

 public:
  BudgetSlider(GameController& controller, BudgetSliderView view, double base, QWidget* parent = nullptr);

  bool dragging() const;
  const BudgetSliderView& view() const { return view_; }
  QSlider* slider() const { return slider_; }

 Q_SIGNALS:
  void released();

 private:
  QAbstractButton* _step(const char* icon, const BudgetStepView& step, const QString& name);
  void preview_(int position);
  void send_(double share);

  QPointer<GameController> controller_;
  BudgetSliderView view_;
  double base_;
  QLabel* text_ = nullptr;
  QSlider* slider_ = nullptr;
};

/// A tab of the sheet: its scrolling page, rebuilt by `redraw`.
class EconomyTab : public QWidget {
  Q_OBJECT

 public:
  EconomyTab(GameController& controller, const QString& name, QWidget* parent = nullptr);
  virtual void redraw() = 0;

 protected:
  QPointer<GameController> controller_;
  LivePage* live_ = nullptr;
};

class EconomySheetOverview : public EconomyTab {
  Q_OBJECT

 public:
  explicit EconomySheetOverview(GameController& controller, QWidget* parent = nullptr);
  /// Waits for a dragged slider to be let go: a rebuild under the thumb would drop the drag.
  void redraw() override;

 private:
  QWidget* page_();
  std::vector<QPointer<BudgetSlider>> sliders_;
  bool pending_ = false;
};

class Resources : public EconomyTab {
  Q_OBJECT

 public:
  explicit Resources(GameController& controller, QWidget* parent = nullptr);
  void redraw() override;
};

class EconomySheetProjects : public EconomyTab {
  Q_OBJECT

 public:
  explicit EconomySheetProjects(GameController& controller, QWidget* parent = nullptr);
  void redraw() override;

  /// The chips of the most frequent buildings.
  std::vector<QWidget*> topBuildings(const ProjectsView& view, QWidget* parent);
  /// The province picker; a chosen province opens its sheet with the build menu.
  void pickProvince(QWidget* context);
  void cancelProject(const EconomyProjectView& project);

 private:
  void openBuild_(int province);
  void fromMap_();
};

/// The sheet's body: the tab bar over the three tabs.
class EconomySheet : public QWidget {
  Q_OBJECT

 public:
  EconomySheet(GameController& controller, int tab, QWidget* parent = nullptr);

  int current() const { return lazy_.current(); }
  void switchTo(int index);
  /// How many times each tab was drawn, for the tests of what a change redraws.
  const std::array<int, kEconomyTabCount>& draws() const { return draws_; }

 private:
  void build_(int index);

  QPointer<GameController> controller_;
  LazyTabs lazy_{kEconomyTabCount, [this](int index) { build_(index); }};
  std::array<UnderlinedTab*, kEconomyTabCount> tabs_{};
  std::array<EconomyTab*, kEconomyTabCount> pages_{};
  std::array<int, kEconomyTabCount> draws_{};
  QStackedWidget* stack_ = nullptr;
};

/// Records the visit "economy" and opens "الاقتصاد الوطني" at 0.92 of the window on `tab`; `done` when it closes.
void showEconomySheet(QWidget* context, GameController& controller, int tab = 0, std::function<void()> done = {});

void registerEconomySheet(Navigator& navigator);

}  // namespace dravik
