#pragma once
// The one way a panel sends a player action: the council's warning first in an
// online round, then the controller's act, then the answer as a toast.

#include <QFuture>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace dravik {

class DialogRoute;
class GameController;
struct GameCommand;

struct ActOptions {
  bool quiet = false;              // no toast on success; a failure is always shown
  std::optional<QString> success;  // replaces the executor's text on success
};

/// Completes with true when the command succeeded. A context that is gone or hidden by then
/// gets no toast, but the answer still tells how the command went.
QFuture<bool> runAct(QWidget* context, GameController& controller, const GameCommand& command,
                     ActOptions options = {});

/// The council's sanction warning: `done` gets true only for "أكمل رغم العقوبة"; "تراجع", a tap
/// outside or Escape give false. nullptr (and no call) without an overlay.
DialogRoute* showSanctionWarning(QWidget* context, const QString& warning, std::function<void(bool)> done);

}  // namespace dravik
