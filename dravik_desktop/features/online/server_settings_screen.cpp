/*
 * Lets the player type, save or drop the round server's address. The widgets are built once, and
 * refresh_() fills them from the saved settings at the start and after each save. Enter, the save
 * button and the reset button all end in saveAddress(), so one path does the checking, the saving
 * and the `changed` signal.
 */
#include "features/online/server_settings_screen.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/online/online_config.h"
#include "features/online/online_prefs.h"
#include "features/online/server_settings_model.h"
#include "game/online/online_exception.h"
#include "ui/toast.h"
#include "ui/widgets.h"

namespace dravik {

ServerSettingsScreen::ServerSettingsScreen(std::shared_ptr<OnlinePrefs> prefs, QWidget* parent)
    : OnlinePage(QStringLiteral("server-settings"), qtext("إعدادات الخادم"), parent),
      prefs_(std::move(prefs)) {
  QVBoxLayout* column = clearColumn();
  QWidget* body = this->body();
  hint_ = wrappedLabel({}, 13, 500, Kit::grey, QStringLiteral("server-settings-hint"), body);
  column->addWidget(hint_);
  current_ = wrappedLabel({}, 13, 700, 0xFFCBD5E1, QStringLiteral("server-settings-current"), body);
  column->addWidget(current_);
  note_ = wrappedLabel({}, 12, 600, Kit::amber, QStringLiteral("server-settings-note"), body);
  column->addWidget(note_);
  field_ = new QLineEdit(body);
  field_->setObjectName(QStringLiteral("server-settings-field"));
  // An address reads left to right in the right-to-left page.
  field_->setLayoutDirection(Qt::LeftToRight);
  field_->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
  field_->setMaxLength(300);
  field_->setFont(kitFont(15, 600));
  field_->setMinimumHeight(44);
  field_->setStyleSheet(
      QStringLiteral("QLineEdit { background: #111c30; color: white; border: 1px solid #334155;"
                     " border-radius: 12px; padding: 0 12px; }"));
  connect(field_, &QLineEdit::returnPressed, this, [this] { saveAddress(); });
  column->addWidget(field_);
  error_ = wrappedLabel({}, 12.5, 700, Kit::red, QStringLiteral("server-settings-error"), body);
  error_->hide();
  column->addWidget(error_);
  auto* row = new QHBoxLayout;
  auto* save = new PrimaryButton(
      {.label = qtext("احفظ"), .action = [this] { saveAddress(); }, .icon = iconNamed("save")}, body);
  save->setObjectName(QStringLiteral("server-settings-save"));
  row->addWidget(save);
  auto* reset = new GhostButton(
      {.label = qtext("الخادم الرسمي"), .action = [this] { forgetAddress(); }, .icon = iconNamed("restore")},
      body);
  reset->setObjectName(QStringLiteral("server-settings-reset"));
  // Without an official server there is nothing to go back to.
  reset->setVisible(serverSettingsView(OnlineConfig::current(), *prefs_).official);
  row->addWidget(reset);
  row->addStretch(1);
  column->addLayout(row);
  column->addStretch(1);
  // Comes last, since it writes into the labels and the field made above.
  refresh_();
}

// Also puts the saved address back into the field, replacing what was typed. That is why a refused
// address does not lead here: the player keeps the text to correct it.
void ServerSettingsScreen::refresh_() {
  const ServerSettingsView v = serverSettingsView(OnlineConfig::current(), *prefs_);
  hint_->setText(v.hint);
  current_->setText(qtext("الخادم الآن: ") + v.current);
  note_->setText(v.startNote);
  note_->setVisible(!v.startNote.isEmpty());
  field_->setText(v.field);
  field_->setPlaceholderText(v.placeholder);
}

// The check has two steps: the form of the address, then whether this build can do without one. A
// blank field passes the first, and fails the second when no official address is built in.
bool ServerSettingsScreen::saveAddress() {
  ServerFieldCheck check = checkServerField(field_->text());
  // An empty field goes back to the official server; a build without one has nowhere to go.
  if (check.address && check.address->isEmpty() && OnlineConfig::current().officialAddress.isEmpty())
    check = {std::nullopt, qtext(OnlineText::noAddress)};
  if (!check.address) {
    error_->setText(check.error);
    error_->show();
    return false;
  }
  error_->hide();
  // Saved before refresh_() and `changed`, because refresh_() reads the settings back and a
  // listener may do the same.
  prefs_->setSavedServer(*check.address);
  refresh_();
  Q_EMIT changed();
  showToast(this, qtext(check.address->isEmpty() ? kServerResetText : kServerSavedText));
  return true;
}

// An emptied field is saved like a typed one, so the reset shares the check and the toast. In a
// build without an official server this would be refused and the saved address kept; the button is
// hidden there.
void ServerSettingsScreen::forgetAddress() {
  field_->clear();
  saveAddress();
}

}  // namespace dravik
