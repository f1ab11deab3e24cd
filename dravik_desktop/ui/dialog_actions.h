#pragma once
// The foot of a dialog that answers with something of its own (a typed name, an
// amount): cancelling closes it with nothing, the confirming button decides what
// it closes with.

#include <QString>

#include "ui/widgets.h"

namespace dravik {

class DialogRoute;

struct DialogActions {
  QString cancelName;
  /// The confirming button; it is always compact, in the kit's amber when no colour is given.
  ButtonOptions confirm;
  QString confirmName;
  QString cancelLabel = QStringLiteral("إلغاء");
};

/// Adds the row to the dialog's content, at its end: the ghost cancel, then the confirming button
/// (returned).
PrimaryButton* addDialogActions(DialogRoute* route, DialogActions actions);

}  // namespace dravik
