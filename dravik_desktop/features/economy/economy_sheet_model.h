#pragma once
// The economy sheet's view model: the overview's figures, ledger and budget lines, the goods with
// their trade, and the construction projects, each worked out afresh from the controller's state.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/dialog_service.h"

#include "engine/commands/game_command.h"
#include "model/enums.h"

namespace dravik {

class GameController;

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

/// Where the cost of a budget line per day is counted from: GDP less the built GDP, between a tenth of GDP
/// and GDP.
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

}  // namespace dravik
