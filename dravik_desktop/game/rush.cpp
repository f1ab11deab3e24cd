/*
 * Offers to finish a waiting item for gold and carries one tap through to the server's answer.
 * RushButton rebuilds itself from rushLabel whenever the controller reports a change, and its tap
 * runs rushNow. That looks up the days left again, asks through rushAsk, sends the key with the
 * session's useItem and reports the end through a callback. waiting_ is raised before rushNow and
 * lowered only by that callback, so an early way out of rushNow that skipped it would leave the
 * button disabled.
 */
#include "game/rush.h"

#include <QBoxLayout>
#include <QCoreApplication>

#include <memory>
#include <utility>

#include "core/theme/color_mix.h"
#include "game/game_controller.h"
#include "ui/format.h"
#include "ui/haptics.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/widgets.h"

#include "engine/core/sim.h"
#include "engine/season/store_system.h"
#include "model/game_state.h"

namespace dravik {
namespace {

// Below this the item finishes on its own before a rush could arrive.
constexpr double kNearlyDone = 0.05;

// The second member holds the refusal text when the item cannot be rushed; callers test it before
// they use the days.
std::pair<double, std::optional<std::string>> daysLeft(GameController& controller, const QString& key) {
  return controller.sim().store().rushDays(controller.state().player, key.toStdString());
}

}  // namespace

std::optional<QString> rushLabel(GameController& controller, const QString& key) {
  OnlineSession* session = controller.online().session();
  if (!session) return std::nullopt;
  // A round that is not known yet does not hide the button.
  if (const std::optional<RoundInfo> round = session->round(); round && round->ng) return std::nullopt;
  const auto [days, refusal] = daysLeft(controller, key);
  // The limit itself counts as nearly done: 0.05 days left shows no button, 0.06 does.
  if (refusal || days <= kNearlyDone) return std::nullopt;
  return QStringLiteral("تسريع · ") + QString::number(rushPrice(days)) + QStringLiteral(" ذهب");
}

ConfirmAsk rushAsk(double days, std::int64_t gold) {
  const std::int64_t price = rushPrice(days);
  // Gold equal to the price is enough: at a price of 5, a balance of 5 enables the accept and 4
  // does not.
  const bool enough = gold >= price;
  return {.title = QStringLiteral("تسريع بالذهب"),
          .text = QStringLiteral("بقي ") + Fmt::days(days) + QStringLiteral(" على الانتهاء.\n") +
                  QStringLiteral("أنهِه الآن مقابل ") + QString::number(price) +
                  QStringLiteral(" ذهب (ذهبة لكل يوم لعب، 5 على الأقل).\n\n") + QStringLiteral("رصيدك: ") +
                  QString::number(gold) + QStringLiteral(" ذهب"),
          .accept = enough ? QStringLiteral("أنهِه الآن") : QStringLiteral("الذهب لا يكفي"),
          .cancel = QStringLiteral("إلغاء"),
          .acceptEnabled = enough,
          .icon = iconNamed("bolt"),
          .iconColor = argb(Kit::amber)};
}

void rushNow(QWidget* context, GameController& controller, const QString& key, std::function<void()> done) {
  // The callback is shared by the copies of `end` that the dialog and the reply hold. The exchange
  // empties it before calling it, so a second `end` does nothing, even one made from inside the
  // callback.
  auto finish = std::make_shared<std::function<void()>>(std::move(done));
  auto end = [finish] {
    if (*finish) std::exchange(*finish, {})();
  };
  if (!controller.online().session()) return end();
  const auto [days, refusal] = daysLeft(controller, key);
  if (refusal) {
    showToast(context, QString::fromStdString(*refusal), true);
    return end();
  }
  const ConfirmAsk ask = rushAsk(days, controller.online().session()->gold());
  const QPointer<QWidget> caller(context);
  const QPointer<GameController> target(&controller);
  DialogService::current().confirm(context, ask, [caller, target, key, end](bool yes) {
    // The widget, the controller or the session may have gone while the dialog was open, so each
    // is checked again before anything is sent.
    if (!yes || !stillShown(caller) || !target || !target->online().session()) return end();
    target->online().session()->useItem(key).then(
        QCoreApplication::instance(), [caller, end](CommandResult result) {
          // The continuation is bound to the application rather than to the caller, so it still
          // reaches `end` when the widget is gone; only the haptic and the toast depend on the
          // widget.
          if (stillShown(caller)) {
            if (result.ok) haptic(Haptic::heavy);
            QString message = QString::fromStdString(result.msg.value_or(std::string()));
            if (message.isEmpty())
              message = result.ok ? QStringLiteral("تم التسريع") : QStringLiteral("تعذر التسريع");
            showToast(caller, message, !result.ok);
          }
          end();
        });
  });
}

RushButton::RushButton(GameController& controller, QString key, QWidget* parent)
    : QWidget(parent), controller_(&controller), key_(std::move(key)) {
  setObjectName(QStringLiteral("rush-") + key_);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  connect(&controller, &GameController::changed, this, &RushButton::rebuild);
  rebuild();
}

void RushButton::rebuild() {
  const std::optional<QString> label = controller_ ? rushLabel(*controller_, key_) : std::nullopt;
  // The waiting state is compared as well as the label, because a tap changes the button's action
  // while its label can stay the same.
  if (button_ && label && *label == shown_ && waiting_ == shownWaiting_) return;
  // The old button may be the one being tapped: it goes after the tap is through.
  if (button_) {
    // Hidden and stripped of its name at once, so that until the deferred deletion it is neither
    // seen beside its replacement nor found under "rush-button".
    button_->hide();
    button_->setObjectName(QString());
    button_->deleteLater();
    button_ = nullptr;
  }
  // shown_ may keep an old label here; the comparison above ignores it while button_ is null.
  if (!label) return;
  shown_ = *label;
  shownWaiting_ = waiting_;
  const QPointer<RushButton> self(this);
  // One tap sends one request: the button stays disabled until the answer.
  std::function<void()> action;
  if (!waiting_)
    action = [self] {
      if (!self || !self->controller_ || self->waiting_) return;
      // Set before the rebuild, which then makes a button without an action, and before rushNow,
      // which can call back before it returns, for instance when the item is refused.
      self->waiting_ = true;
      self->rebuild();
      rushNow(self, *self->controller_, self->key_, [self] {
        if (!self) return;
        self->waiting_ = false;
        self->rebuild();
      });
    };
  button_ = new GhostButton({.label = *label,
                             .action = std::move(action),
                             .icon = iconNamed("bolt"),
                             .color = argb(Kit::amber),
                             .compact = true},
                            this);
  button_->setObjectName(QStringLiteral("rush-button"));
  layout()->addWidget(button_);
}

}  // namespace dravik
