/*
 * Shows the navy tab as a scrolling page made from one reading of the world. A rebuild takes a new
 * view, builds a whole new page from it and hands that page to the LivePage, so no widget is
 * patched in place. The view settles which fleets appear and in what order, while every card works
 * out its own texts from the fleet.
 */
#include "features/navy_air/navy_panel.h"

#include <QBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/theme/color_mix.h"
#include "features/navy_air/fleet_card.h"
#include "features/navy_air/navy_panel_parts.h"
#include "features/navy_air/strikes_panel.h"
#include "game/act.h"
#include "ui/chip_wrap.h"
#include "ui/count_slider.h"
#include "ui/dialog_route.h"
#include "ui/dialog_service.h"
#include "ui/game_sheet.h"
#include "ui/live_page.h"
#include "ui/sheet_body.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "engine/core/sim.h"
#include "engine/navy_air/fleet_command.h"
#include "engine/navy_air/naval_system.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "model/province_state.h"
#include "ui/counted.h"

namespace dravik {

// ---- The tab ------------------------------------------------------------------------------------

NavyCommand::NavyCommand(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("war-sea"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  scroll_ = new LivePage(this);
  scroll_->setObjectName(QStringLiteral("war-sea-scroll"));
  frame->addWidget(scroll_);
  rebuild();
}

// Replaces view_ together with the page, so view() describes the page on show. Once the controller
// is gone it does nothing and the last page stays.
void NavyCommand::rebuild() {
  if (!controller_) return;
  scroll_->setPage(build_());
}

QWidget* NavyCommand::build_() {
  GameController& controller = *controller_;
  view_ = navyView(controller);
  auto* page = new QWidget(scroll_->place());
  page->setObjectName(QStringLiteral("war-sea-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 10, 14, 18);
  column->setSpacing(12);
  auto* title =
      new SectionTitle(view_.title, iconNamed("directions_boat"), nullptr, argb(kNavyRestColor), page);
  title->setObjectName(QStringLiteral("navy-title"));
  title->setAccessibleName(view_.title);
  column->addWidget(title);
  if (!view_.hint.isEmpty()) {
    auto* hint = new EmptyHint(view_.hint, iconNamed("directions_boat"), page);
    hint->setObjectName(QStringLiteral("navy-hint"));
    hint->setAccessibleName(view_.hint);
    column->addWidget(hint);
  }
  const GameState& state = controller.state();
  // Only the id of the view's card is used here; a fleet the state no longer holds gets no card.
  for (const FleetCardView& card : view_.cards)
    if (const Fleet* fleet = findNavyFleet(state, card.fleet))
      column->addWidget(new FleetCommandCard(controller, *fleet, page));
  // Keeps a short list of cards at the top of the page.
  column->addStretch(1);
  return page;
}

}  // namespace dravik
