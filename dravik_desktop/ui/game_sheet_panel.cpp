#include "ui/game_sheet_panel.h"

#include <QPointer>

#include <utility>

#include "game/game_controller.h"

namespace dravik {

SheetRoute* showPanelSheet(QWidget* context, GameController& controller, double heightFraction,
                           std::function<QWidget*(GameController&)> build, std::function<void()> over) {
  const QPointer<GameController> target(&controller);
  return showGameSheetThen(
      context,
      [target, build = std::move(build)](SheetRoute&) -> QWidget* {
        if (!target) return new QWidget;
        return build(*target);
      },
      heightFraction, std::move(over));
}

GameSheet* namedGameSheet(const QString& objectName, GameSheetOptions options) {
  auto* sheet = new GameSheet(std::move(options));
  sheet->setObjectName(objectName);
  return sheet;
}

}  // namespace dravik
