/*
 * Builds the armed forces sheet: a bar of tab buttons over a stack of pages, the frame around them
 * and the navigator entry that opens it. Choosing a tab runs through switchTo to lazy_, whose
 * callback build_ fills the page: a widget with choices worth keeping reads the game again in
 * place, another is made anew by make_. The controller's changed signal reaches lazy_ through
 * onChange_. One number stands for a tab throughout, as its position in militaryTabs, buttons_,
 * pages_ and the stack.
 */
#include "features/war/military_sheet.h"

#include <QBoxLayout>

#include <algorithm>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/navy_air/strikes_panel.h"
#include "features/war/forces_tabs.h"
#include "features/war/formations_tab.h"
#include "features/war/train_dialog.h"
#include "features/war/unit_order_card.h"
#include "features/war/war_sheet.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "game/rush.h"
#include "ui/chip_wrap.h"
#include "ui/game_sheet.h"
#include "ui/help_button.h"
#include "ui/live_page.h"
#include "ui/navigator_game_entry.h"
#include "ui/tab_frame.h"
#include "ui/toggle_rows.h"
#include "ui/underlined_tab.h"
#include "ui/widgets.h"

#include "engine/core/sim.h"
#include "model/country_state.h"
#include "rules/era.h"

namespace dravik {
namespace {

/// The tab content fills the sheet up to its cap whatever the tab holds.
}  // namespace

// ---- The frame ----------------------------------------------------------------------------------

bool militaryTabShown(int tab) {
  return tab != kMilitaryTabStrikes || !isMedieval();
}

// The order has to follow the kMilitaryTab constants, because an entry's position is the tab's
// number: the strikes entry is at 3 and kMilitaryTabStrikes is 3. The strikes entry is present in
// both eras.
const std::array<MilitaryTabView, kMilitaryTabCount>& militaryTabs() {
  static const std::array<MilitaryTabView, kMilitaryTabCount> tabs = {{
      {QStringLiteral("القوات"), QStringLiteral("tab-forces"), "shield"},
      {QStringLiteral("الإنتاج والصفقات"), QStringLiteral("tab-production"), "precision_manufacturing"},
      {QStringLiteral("التشكيلات"), QStringLiteral("tab-formations"), "groups"},
      {QStringLiteral("الضربات"), QStringLiteral("tab-military-strikes"), "rocket_launch"},
      {QStringLiteral("التطوير العسكري"), QStringLiteral("tab-develop"), "science"},
  }};
  return tabs;
}

MilitarySheet::MilitarySheet(GameController& controller, int firstTab, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("military-sheet"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);

  const SidewaysTabBar tabBar = sidewaysTabBar(this, QStringLiteral("military-tabs"));
  QWidget* bar = tabBar.bar;
  QHBoxLayout* row = tabBar.row;
  std::vector<TabSpec> specs;
  // A tab the era hides gets a button too. Leaving strikes out would move development from 4 to 3,
  // and its tap would call switchTo(3).
  for (const MilitaryTabView& tab : militaryTabs()) specs.push_back({tab.icon, tab.key, tab.label});
  const auto buttons = addUnderlinedTabs(bar, row, specs, Kit::red, [this](int i) { switchTo(i); });
  std::copy(buttons.begin(), buttons.end(), buttons_.begin());
  for (int i = 0; i < kMilitaryTabCount; ++i)
    buttons_[static_cast<std::size_t>(i)]->setVisible(militaryTabShown(i));
  // A tab outside the bar is pulled to the nearest end, so 9 becomes 4 and -1 becomes 0. Strikes
  // in the medieval era falls back to forces, as switchTo would ignore it and build nothing.
  int first = std::clamp(firstTab, 0, kMilitaryTabCount - 1);
  if (!militaryTabShown(first)) first = kMilitaryTabForces;
  addSidewaysTabBar(tabBar, column);

  stack_ = new TallPageStack(this);
  addEmptyPages(stack_, kMilitaryTabCount);
  column->addWidget(stack_, 1);

  connect(&controller, &GameController::changed, this, &MilitarySheet::onChange_);
  // Comes last because switchTo uses the stack and the buttons, which have to exist by then.
  switchTo(first);
}

bool MilitarySheet::stale(int index) const {
  return lazy_.stale(index);
}

void MilitarySheet::switchTo(int index) {
  if (index < 0 || index >= kMilitaryTabCount || !militaryTabShown(index)) return;
  // Goes ahead of the stack, so that a page built at this point is in its slot before the stack
  // turns to it.
  lazy_.show(index);
  stack_->setCurrentIndex(index);
  for (int i = 0; i < kMilitaryTabCount; ++i) buttons_[static_cast<std::size_t>(i)]->setChecked(i == index);
}

void MilitarySheet::onChange_() {
  // The guarded pointer turns null once the controller is destroyed; a disposed one that still
  // exists is turned away as well.
  if (!controller_ || controller_->disposed()) return;
  lazy_.changed();
}

void MilitarySheet::build_(int index) {
  if (!controller_) return;
  const auto at = static_cast<std::size_t>(index);
  // Marked before the branches below, since three of them return early and would skip it.
  lazy_.drawn(index);
  // The production tab stays one widget: its chosen branch and the cards' counts live in it.
  if (auto* production = qobject_cast<MilitarySheetProduction*>(pages_[at])) {
    production->rebuild();
    return;
  }
  // The formations tab keeps its scroll position across the game's days.
  if (auto* formations = qobject_cast<Formations*>(pages_[at])) {
    formations->rebuild();
    return;
  }
  // The strikes console keeps its place, kind and salvo across the game's days.
  if (auto* strikes = qobject_cast<StrikesPanel*>(pages_[at])) {
    strikes->rebuild();
    return;
  }
  // Reached on a tab's first build, when pages_ holds null and so do the casts above, and on later
  // builds of forces and development, which have no branch of their own.
  replacePage(stack_, index, pages_[at], [this, index](QWidget* slot) { return make_(index, slot); });
}

// Relies on build_ having tested controller_. Development is the default case, so a new tab
// without its own case would show that page.
QWidget* MilitarySheet::make_(int index, QWidget* slot) {
  GameController& controller = *controller_;
  switch (index) {
    case kMilitaryTabForces:
      return new ForcesTabs(controller, slot);
    case kMilitaryTabProduction:
      return new MilitarySheetProduction(controller, slot);
    case kMilitaryTabFormations:
      return new Formations(controller, slot);
    case kMilitaryTabStrikes: {
      auto* strikes = new StrikesPanel(controller, slot);
      strikes->setObjectName(QStringLiteral("military-strikes-later"));
      return strikes;
    }
    default:
      return new Development(controller, slot);
  }
}

void showMilitarySheet(QWidget* context, GameController& controller, int tab, std::function<void()> done) {
  controller.guide().visit(QStringLiteral("military"));
  showPanelSheet(
      context, controller, 0.94,
      [tab](GameController& controller) -> QWidget* {
        const QPointer<GameController> target(&controller);
        auto* body = new MilitarySheet(*target, tab);
        // The war room button sits in the frame, not in the body, and its tap comes after this
        // function has returned; the guarded pointers make it do nothing once either object is
        // gone.
        QPointer<MilitarySheet> self(body);
        auto* room = new TextButton({.label = QStringLiteral("غرفة الحرب"),
                                     .action =
                                         [self, target] {
                                           if (self && target)
                                             showWarRoom(self, *target, std::nullopt, std::nullopt);
                                         },
                                     .icon = iconNamed("military_tech"),
                                     .color = argb(Kit::red),
                                     .compact = true});
        room->setObjectName(QStringLiteral("open-warroom"));
        auto* help = new HelpButton(QStringLiteral("army"));
        help->setObjectName(QStringLiteral("military-help"));
        return namedGameSheet(QStringLiteral("military-sheet-frame"),
                              {.title = QStringLiteral("القوات المسلحة"),
                               .icon = iconNamed("shield"),
                               .iconColor = argb(Kit::red),
                               .child = body,
                               .actions = {room, help}});
      },
      std::move(done));
}

void registerMilitarySheet(Navigator& navigator) {
  addGameEntry<ShowMilitarySheet>(
      navigator, [](QWidget* window, GameController& controller, const ShowMilitarySheet& entry, auto done) {
        showMilitarySheet(window, controller, entry.tab, done);
      });
}

}  // namespace dravik
