#pragma once
// The dialog shown while the game prepares a world: an amber ring beside one
// line of text, with no buttons and no way to tap it away.

#include <QString>

class QWidget;

namespace dravik {

class DialogRoute;

/// Shows the dialog above context; the route, or null when it could not be shown.
/// The text's label is named objectName + "-text".
DialogRoute* showWaitingDialog(QWidget* context, const QString& objectName, const QString& text);

}  // namespace dravik
