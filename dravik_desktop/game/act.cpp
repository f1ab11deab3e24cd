/*
 * Sends a player's command and reports the result as a toast. With an online session, runAct first
 * asks the engine for a warning; without a session or a warning, the command goes straight to
 * sendAndShow, which chains the toast onto the controller's future. When there is a warning, the
 * caller gets the future of a promise at once, and the dialog's answer later decides whether the
 * command is sent at all.
 */
#include "game/act.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPromise>

#include <memory>
#include <utility>

#include "game/game_controller.h"
#include "ui/dialog_route.h"
#include "ui/icons.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/widgets.h"

#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "model/game_state.h"

namespace dravik {
namespace {

QFuture<bool> sendAndShow(QPointer<QWidget> context, GameController& controller, const GameCommand& command,
                          ActOptions options) {
  // The continuation is tied to the application object, not to the widget, so it still runs and
  // passes the result on after the widget is gone. The guarded pointer then decides only about the
  // toast.
  return controller.act(command).then(
      QCoreApplication::instance(), [context, options = std::move(options)](CommandResult result) {
        if (stillShown(context)) {
          const QString message = result.ok && options.success
                                      ? *options.success
                                      : QString::fromStdString(result.msg.value_or(std::string()));
          // An empty text shows no toast. With `quiet` set, a success stays silent while a failure
          // that carries a message still appears.
          if (!message.isEmpty() && (!result.ok || !options.quiet)) showToast(context, message, !result.ok);
        }
        return result.ok;
      });
}

}  // namespace

QFuture<bool> runAct(QWidget* context, GameController& controller, const GameCommand& command,
                     ActOptions options) {
  const QPointer<QWidget> caller(context);
  std::optional<std::string> warning;
  if (controller.online().session())
    warning = controller.sim().commands().dealWarning(controller.state().player, command);
  if (!warning) return sendAndShow(caller, controller, command, std::move(options));

  // Held by shared_ptr because QPromise can only be moved, while the dialog's std::function needs
  // a callable that can be copied.
  auto promise = std::make_shared<QPromise<bool>>();
  promise->start();
  QFuture<bool> answer = promise->future();
  const QPointer<GameController> target(&controller);
  auto finish = [promise](bool ok) {
    promise->addResult(ok);
    promise->finish();
  };
  const DialogRoute* dialog = showSanctionWarning(
      context, QString::fromStdString(*warning),
      [caller, target, command, options = std::move(options), finish](bool goOn) {
        // The answer can come long after the call, so both the widget and the controller are
        // checked again here; if either is gone, nothing is sent and the future completes with
        // false.
        if (!goOn || !stillShown(caller) || !target) return finish(false);
        sendAndShow(caller, *target, command, options).then([finish](bool ok) { finish(ok); });
      });
  // Nowhere to ask counts as going back.
  if (!dialog) finish(false);
  return answer;
}

DialogRoute* showSanctionWarning(QWidget* context, const QString& warning, std::function<void(bool)> done) {
  auto* route = new DialogRoute(true, [done = std::move(done)](const QVariant& value) {
    // A dialog closed without a choice carries an invalid value, which counts as false.
    if (done) done(value.isValid() && value.toBool());
  });
  QBoxLayout* content = route->content();
  QWidget* box = route->box();

  content->addWidget(new IconView(iconNamed("gavel"), 36, QColor::fromRgba(0xFFF87171), box), 0,
                     Qt::AlignHCenter);
  content->addSpacing(8);
  QLabel* title = plainLabel(QStringLiteral("تحذير مجلس الأمن"), 17, 900, Qt::white, box);
  title->setObjectName(QStringLiteral("sanction-title"));
  title->setAlignment(Qt::AlignCenter);
  content->addWidget(title);
  content->addSpacing(12);
  content->addWidget(dialogText(warning, QStringLiteral("sanction-text"), box));
  content->addSpacing(20);
  addDialogChoice(route, QStringLiteral("تراجع"), QStringLiteral("sanction-back"),
                  QStringLiteral("أكمل رغم العقوبة"), QStringLiteral("sanction-go"));

  return showDialogRoute(context, route) ? route : nullptr;
}

}  // namespace dravik
