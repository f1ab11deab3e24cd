/*
 * Ends a game in three steps: recordOutcome writes the result to the profile, outcomeView turns
 * the state into texts, tiles and ways on, and showOutcomeDialog builds the dialog from that view.
 * The records come first and need no window, so a result counts even when no dialog can open. Each
 * button runs a function from _outcomeAction, which either sends a command to the game or leaves
 * for the main menu, and closes the route in both cases.
 */
#include "features/country/outcome_dialog.h"

#include <algorithm>

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>

#include <cmath>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/game/side_menu.h"
#include "game/game_controller.h"
#include "game/services/profile_service.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/haptics.h"
#include "ui/navigator.h"
#include "ui/navigator_game_entry.h"
#include "ui/widgets.h"

#include "engine/commands/game_flow_commands.h"
#include "model/game_state.h"

namespace dravik {

// The status string decides icon, colour and ways on. Any status other than the three named here
// falls to the last branch, with the main menu as its only way on.
OutcomeView outcomeView(const GameState& state) {
  const std::string& status = state.outcome.status;
  const bool victory = status == "victory";
  const bool fallen = status == "electionLost" || status == "coup";
  OutcomeView view{.title = qtext(state.outcome.title.value_or("")),
                   .body = qtext(state.outcome.body.value_or(""))};
  if (victory) {
    view.icon = iconNamed("emoji_events");
    view.color = 0xFFF59E0B;
    view.actions.emplace_back(QStringLiteral("متابعة اللعب"), OutcomeWay::continuePlaying);
  } else if (fallen) {
    view.icon = iconNamed("how_to_vote");
    view.color = 0xFFA78BFA;
    view.actions.emplace_back(QStringLiteral("متابعة بقيادة جديدة"), OutcomeWay::newGovernment);
  } else {
    view.icon = iconNamed("flag");
    view.color = 0xFFEF4444;
  }
  // Added last on purpose: showOutcomeDialog styles the buttons by their position, not by their
  // way.
  view.actions.emplace_back(QStringLiteral("القائمة الرئيسية"), OutcomeWay::mainMenu);

  // With a player index outside the list, the tiles still appear, showing rank #0 and a GDP of
  // zero.
  const bool hasPlayer = state.player >= 0 && static_cast<std::size_t>(state.player) < state.countries.size();
  const std::int64_t rank = hasPlayer ? state.countries[static_cast<std::size_t>(state.player)].rank : 0;
  const double gdp = hasPlayer ? state.countries[static_cast<std::size_t>(state.player)].gdp : 0;
  view.tiles = {
      {QStringLiteral("التاريخ"), Fmt::date(state.date()), Kit::sky},
      {QStringLiteral("الترتيب"), QStringLiteral("#") + QString::number(rank), Kit::amber},
      {QStringLiteral("الناتج"), Fmt::money(gdp), Kit::green},
      {QStringLiteral("المعارك المكسوبة"), QString::number(std::llround(state.statOf("battlesWon"))),
       Kit::red},
  };
  return view;
}

// Keeps no memory of earlier calls, so the caller decides how often a result is recorded.
void recordOutcome(ProfileService& profile, const GameState& state) {
  if (state.outcome.status == "victory") profile.recordVictory(state);
  // The pointer is tested, not the number, so a daily game whose seed is 0 still counts; null
  // means the game was no daily challenge. Score and seed are rounded to whole numbers: 1234.6 is
  // recorded as 1235.
  if (const double* seed = state.stats.get("daily")) {
    const bool hasPlayer =
        state.player >= 0 && static_cast<std::size_t>(state.player) < state.countries.size();
    const double score = hasPlayer ? state.countries[static_cast<std::size_t>(state.player)].score : 0;
    profile.recordDaily(std::llround(score), std::llround(*seed));
  }
  // Runs for every outcome, and last, when the victory and the daily score have already been
  // passed to the profile.
  profile.evaluate(state);
}

namespace {

Icon iconOf(OutcomeWay way) {
  switch (way) {
    case OutcomeWay::continuePlaying:
      return iconNamed("play_arrow");
    case OutcomeWay::newGovernment:
      return iconNamed("how_to_vote");
    case OutcomeWay::mainMenu:
      return iconNamed("home");
  }
  return {};
}

/// What a way on does: continue or a new government go through the game; the main menu leaves it.
std::function<void()> _outcomeAction(OutcomeWay way, const QPointer<GameController>& target,
                                     DialogRoute* route, const QPointer<QWidget>& window) {
  switch (way) {
    case OutcomeWay::continuePlaying:
    case OutcomeWay::newGovernment:
      return [target, route, way] {
        // A second tap after the route has closed does nothing, so the command is not sent twice.
        if (route->closed()) return;
        if (target) {
          target->act(way == OutcomeWay::continuePlaying ? continuePlayingCommand() : newGovernmentCommand());
          // A later outcome (a defeat after a victory) opens the dialog again.
          target->alerts().setOutcomeShown(false);
          // Comes after the flag is cleared, so whatever the refresh sets off already finds the
          // outcome marked as not shown.
          target->refresh();
        }
        // Outside the check on target: the dialog closes even when the controller is gone.
        route->close();
      };
    case OutcomeWay::mainMenu:
      return [route, window] {
        if (route->closed()) return;
        // The dialog goes first, then the game behind it.
        route->close();
        returnToMainMenu(window);
      };
  }
  return {};
}

}  // namespace

// done is called by the route when it closes, or directly from here when there is no context or
// the route could not be shown.
void showOutcomeDialog(QWidget* context, GameController& controller, std::function<void()> done) {
  haptic(Haptic::heavy);
  recordOutcome(controller.profile(), controller.state());
  // A snapshot: the dialog does not read the state again, so later changes to the game leave its
  // texts alone.
  const OutcomeView view = outcomeView(controller.state());
  if (!context) {
    if (done) done();
    return;
  }
  const QPointer<GameController> target(&controller);
  // The window is kept instead of context, which may be destroyed before a button is pressed;
  // QPointer turns null if the window goes too.
  const QPointer<QWidget> window = context->window();

  auto* route = new DialogRoute(false, [done](const QVariant&) {
    if (done) done();
  });
  route->setObjectName(QStringLiteral("outcome-dialog"));
  QWidget* box = route->box();
  QBoxLayout* content = route->content();
  auto* icon = new IconView(view.icon, 56, argb(view.color), box);
  icon->setObjectName(QStringLiteral("outcome-icon"));
  content->addWidget(icon, 0, Qt::AlignHCenter);
  content->addSpacing(10);
  QLabel* title = centredLabel(plainLabel(view.title, 19, 900, Qt::white, box));
  title->setObjectName(QStringLiteral("outcome-title"));
  content->addWidget(title);
  content->addSpacing(6);
  QLabel* body = centredLabel(plainLabel(view.body, 13.5, 500, argb(0xFFCBD5E1), box));
  body->setObjectName(QStringLiteral("outcome-body"));
  content->addWidget(body);
  content->addSpacing(14);

  std::vector<QWidget*> tiles;
  // Each tile as wide as its widest one needs: a date of late December, "31 ديسمبر 2026", was cut.
  int tileWidth = 150;
  for (const OutcomeTile& t : view.tiles) {
    auto* tile = new StatTile({.label = t.label, .value = t.value, .color = argb(t.color)});
    tile->setObjectName(QStringLiteral("outcome-tile-%1").arg(tiles.size()));
    // The widest tile sets the width for all: needs of 120, 170 and 140 give 170, and the grid
    // below then asks for 340 plus one gap, enough for two columns.
    tileWidth = std::max(tileWidth, tile->neededWidth());
    tiles.push_back(tile);
  }
  auto* grid = new StatGrid(tiles, tileWidth, box);
  grid->setObjectName(QStringLiteral("outcome-tiles"));
  grid->setMinimumWidth(2 * tileWidth + StatGrid::kGap);
  content->addWidget(grid);
  content->addSpacing(18);

  // A victory has two actions: the first (0 + 1 < 2) becomes the primary button, the second the
  // ghost. When the main menu is the only action, the size test makes it primary, so the dialog
  // never has just a quiet button.
  for (std::size_t i = 0; i < view.actions.size(); ++i) {
    const auto& [label, way] = view.actions[i];
    const std::function<void()> action = _outcomeAction(way, target, route, window);
    // The way on stands out; the main menu beside it is the quieter button.
    QWidget* button =
        i + 1 < view.actions.size() || view.actions.size() == 1
            ? static_cast<QWidget*>(new PrimaryButton({.label = label,
                                                       .action = action,
                                                       .icon = iconOf(way),
                                                       .color = argb(view.color),
                                                       .expand = true},
                                                      box))
            : static_cast<QWidget*>(new GhostButton(
                  {.label = label, .action = action, .icon = iconOf(way), .expand = true}, box));
    button->setObjectName(QStringLiteral("outcome-action-%1").arg(i));
    if (i > 0) content->addSpacing(8);
    content->addWidget(button);
  }
  if (!showDialogRoute(context, route) && done) done();
}

void registerOutcomeDialog(Navigator& navigator) {
  addGameEntry<ShowOutcomeDialog>(navigator, showOutcomeDialog);
}

}  // namespace dravik
