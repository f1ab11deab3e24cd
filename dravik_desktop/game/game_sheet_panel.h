#pragma once
// A panel of the game in a sheet: the sheet holds its controller weakly, so a
// sheet still opening when the game is gone shows an empty view.

#include <QString>
#include <QWidget>

#include <functional>

#include "ui/game_sheet.h"

namespace dravik {

class GameController;

/// Opens the view `build` makes for `controller` as a sheet no taller than `heightFraction` of the
/// window; `over` runs once when it closes (at once when nothing opened).
SheetRoute* showPanelSheet(QWidget* context, GameController& controller, double heightFraction,
                           std::function<QWidget*(GameController&)> build, std::function<void()> over);

/// The view of a panel that closes its sheet itself, with a value or without.
using PanelBuilder = std::function<QWidget*(GameController&, SheetRoute&)>;

/// As above, for a view that closes its own sheet.
SheetRoute* showPanelSheet(QWidget* context, GameController& controller, double heightFraction,
                           PanelBuilder build, std::function<void()> over = {});
/// As showPanelSheet, for a sheet that closes with a value: `done` gets it, or nothing; at once
/// when nothing opened.
SheetRoute* showPanelChoice(QWidget* context, GameController& controller, double heightFraction,
                            PanelBuilder build, SheetRoute::Done done = {});

/// A panel's frame under `objectName`, the name the walk and the tests find it by.
GameSheet* namedGameSheet(const QString& objectName, GameSheetOptions options);

}  // namespace dravik
