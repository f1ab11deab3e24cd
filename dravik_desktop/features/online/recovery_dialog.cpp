#include "features/online/recovery_dialog.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPointer>

#include <memory>

#include "core/qt_text.h"
#include "core/theme/color_mix.h"
#include "ui/dialog_actions.h"
#include "ui/dialog_route.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

QLineEdit* _recoveryField(QWidget* box, QBoxLayout* content, const char* label, const QString& name) {
  content->addWidget(plainLabel(qtext(label), 12.5, 700, argb(0xFFCBD5E1), box));
  auto* field = new QLineEdit(box);
  field->setObjectName(name);
  field->setFont(kitFont(15, 700));
  field->setLayoutDirection(Qt::LeftToRight);
  field->setStyleSheet(
      QStringLiteral("QLineEdit { background: rgba(148,163,184,0.14); color: white; border: none; "
                     "border-radius: 10px; padding: 8px 10px; }"));
  content->addWidget(field);
  return field;
}

}  // namespace

QString recoveredText(const QString& name) {
  return qtext("رجع حسابك يا ") + name + QLatin1Char('!');
}

void askRecovery(QWidget* context, const QString& phone,
                 std::function<void(std::optional<RecoveryAsk>)> done) {
  auto answer = std::make_shared<std::optional<RecoveryAsk>>();
  auto* route = new DialogRoute(true, [answer, done](const QVariant&) { done(*answer); });
  route->setObjectName(QStringLiteral("recovery-dialog"));
  QWidget* box = route->box();
  QBoxLayout* content = route->content();
  content->addWidget(plainLabel(qtext(kRecoveryTitle), 17, 900, Qt::white, box));
  QLineEdit* phoneField = _recoveryField(box, content, "رقم الجوال المسجل", QStringLiteral("recover-phone"));
  phoneField->setText(phone);
  phoneField->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  QLineEdit* codeField =
      _recoveryField(box, content, "رمز الاسترجاع (8 أحرف)", QStringLiteral("recover-code"));
  codeField->setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhNoPredictiveText);
  QPointer<DialogRoute> guard = route;
  QPointer<QLineEdit> phoneGuard = phoneField;
  QPointer<QLineEdit> codeGuard = codeField;
  addDialogActions(route, {.cancelName = QStringLiteral("recover-cancel"),
                           .confirm = {.label = qtext("استرجاع"),
                                       .action =
                                           [guard, answer, phoneGuard, codeGuard] {
                                             if (!guard || !phoneGuard || !codeGuard) return;
                                             *answer = RecoveryAsk{phoneGuard->text(), codeGuard->text()};
                                             guard->close();
                                           },
                                       .icon = iconNamed("restore")},
                           .confirmName = QStringLiteral("recover-go")});
  if (!showDialogRoute(context, route)) {
    done(std::nullopt);
    return;
  }
  route->growIn();
}

}  // namespace dravik
