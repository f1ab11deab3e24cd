/*
 * Opens game panels as sheets by wrapping each panel's builder in one that first checks whether
 * the controller still exists. Both showPanelSheet overloads and showPanelChoice go through that
 * wrapper, and they differ only in how the close is reported.
 */
#include "game/game_sheet_panel.h"

#include <QPointer>

#include <optional>
#include <utility>

#include "game/game_controller.h"

namespace dravik {

namespace {

SheetBuilder _panelBuilder(GameController& controller, PanelBuilder build) {
  const QPointer<GameController> target(&controller);
  return [target, build = std::move(build)](SheetRoute& route) -> QWidget* {
    // The sheet still gets a widget to hold, never a null one.
    if (!target) return new QWidget;
    return build(*target, route);
  };
}

}  // namespace

SheetRoute* showPanelSheet(QWidget* context, GameController& controller, double heightFraction,
                           std::function<QWidget*(GameController&)> build, std::function<void()> over) {
  // The lambda takes two arguments, so this call resolves to the PanelBuilder overload below and
  // not back to this function.
  return showPanelSheet(
      context, controller, heightFraction,
      [build = std::move(build)](GameController& game, SheetRoute&) { return build(game); }, std::move(over));
}

SheetRoute* showPanelSheet(QWidget* context, GameController& controller, double heightFraction,
                           PanelBuilder build, std::function<void()> over) {
  return showGameSheetThen(context, _panelBuilder(controller, std::move(build)), heightFraction,
                           std::move(over));
}

SheetRoute* showPanelChoice(QWidget* context, GameController& controller, double heightFraction,
                            PanelBuilder build, SheetRoute::Done done) {
  // done is copied, not moved, because it is needed again below when no sheet opened.
  SheetRoute* route =
      showGameSheet(context, _panelBuilder(controller, std::move(build)), heightFraction, done);
  if (!route && done) done(std::nullopt);
  return route;
}

GameSheet* namedGameSheet(const QString& objectName, GameSheetOptions options) {
  auto* sheet = new GameSheet(std::move(options));
  sheet->setObjectName(objectName);
  return sheet;
}

}  // namespace dravik
