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

#include "features/economy/economy_sheet_model.h"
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

/// Records the visit "economy" and opens "الاقتصاد الوطني" at 0.92 of the window on `tab`; `done` when it
/// closes.
void showEconomySheet(QWidget* context, GameController& controller, int tab = 0,
                      std::function<void()> done = {});

void registerEconomySheet(Navigator& navigator);

}  // namespace dravik
