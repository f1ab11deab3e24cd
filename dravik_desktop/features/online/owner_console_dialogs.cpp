// The owner console's dialogs: the letter, the forum mute and the money gift.

#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include "core/qt_text.h"
#include "core/theme/color_mix.h"
#include "features/online/owner_console_dialogs.h"
#include "features/online/owner_console_parts.h"
#include "ui/chip_wrap.h"
#include "ui/dialog_actions.h"
#include "ui/dialog_service.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

// Builds the console's three form dialogs and hands each result to the caller's callback. Each
// dialog shares one optional answer, empty at first, between its confirm action and the close
// callback given to DialogRoute. Confirming fills the answer and then closes the route, and the
// close callback passes on whatever it finds there. Cancelling therefore reports nothing without
// any code of its own, and the answer has to be written before close() is called.
QLineEdit* _ocLine(QWidget* box, const QString& name) {
  auto* field = new QLineEdit(box);
  field->setObjectName(name);
  field->setFont(kitFont(14, 600));
  field->setStyleSheet(
      QStringLiteral("QLineEdit { background: rgba(148,163,184,0.14); color: white; border: none; "
                     "border-radius: 10px; padding: 8px 10px; }"));
  return field;
}

// The closing row of a form dialog: "إلغاء", then the action, which decides itself whether it closes.
void _ocActions(DialogRoute* route, const QString& go, const QString& goName, std::function<void()> action) {
  // The cancel button's object name is derived from the confirm button's: "owner-mute-go" gives
  // "owner-mute-go-cancel". Renaming a confirm button therefore renames its cancel button too.
  addDialogActions(route, {.cancelName = goName + QStringLiteral("-cancel"),
                           .confirm = {.label = go, .action = std::move(action)},
                           .confirmName = goName});
}

// Opens a made dialog; without an overlay it closes at once with nothing.
void _ocShow(QWidget* context, DialogRoute* route) {
  if (showDialogRoute(context, route)) route->growIn();
}

}  // namespace

// The letter dialog: a non-empty trimmed text, or none.
void askOwnerLetter(QWidget* context, const QString& label,
                    std::function<void(std::optional<QString>)> done) {
  // Held by a shared pointer because both the close callback and the send action use it after this
  // function has returned; a local variable would be gone by then.
  auto answer = std::make_shared<std::optional<QString>>();
  auto* route = new DialogRoute(true, [answer, done](const QVariant&) { done(*answer); });
  route->setObjectName(QStringLiteral("owner-letter-dialog"));
  QWidget* box = route->box();
  route->content()->addWidget(plainLabel(qtext("رسالة إلى ") + label, 16, 900, Qt::white, box));
  route->content()->addWidget(plainLabel(qtext("الرسالة"), 12.5, 700, argb(kOcPale), box));
  auto* field = new QPlainTextEdit(box);
  field->setObjectName(QStringLiteral("owner-letter-field"));
  field->setFont(kitFont(14, 500));
  // The field's height is kept between two and five text lines. The chrome adds the document
  // margin and the frame on both sides: with a line of 20, a margin of 4 and a frame of 1 it is
  // 10, so the limits are 50 and 110.
  const int line = QFontMetrics(field->font()).lineSpacing();
  const int chrome = 2 * static_cast<int>(field->document()->documentMargin()) + 2 * field->frameWidth();
  field->setMinimumHeight(2 * line + chrome);
  field->setMaximumHeight(5 * line + chrome);
  route->content()->addWidget(field);
  QPointer<DialogRoute> guard = route;
  QPointer<QPlainTextEdit> text = field;
  _ocActions(route, qtext("أرسل"), QStringLiteral("owner-letter-send"), [guard, text, answer] {
    if (!guard || !text) return;
    const QString typed = text->toPlainText().trimmed();
    // Blank text also closes the dialog but leaves the answer empty, so the caller sees the same
    // result as after a cancel.
    if (!typed.isEmpty()) *answer = typed;
    guard->close();
  });
  _ocShow(context, route);
}

// ---- MuteDialog ---------------------------------------------------------------------------------

MuteDialog::MuteDialog(const QString& label, std::function<void(std::optional<Answer>)> done,
                       std::shared_ptr<std::optional<Answer>> answer)
    : DialogRoute(true, [answer, done = std::move(done)](const QVariant&) { done(*answer); }),
      answer_(answer) {
  // The answer comes in as a defaulted constructor parameter because the base class is built
  // before the members: its callback needs the pointer while answer_ does not exist yet. Both then
  // point to the same optional.
  setObjectName(QStringLiteral("owner-mute-dialog"));
  QWidget* box = this->box();
  content()->addWidget(plainLabel(qtext("منع ") + label + qtext(" من المنبر"), 16, 900, Qt::white, box));
  auto* chips = new ChipWrap(6, box);
  for (const MuteChoice& c : muteChoices()) {
    auto* chip = new ChoiceChip(
        {.label = c.label, .selected = c.hours == hours_, .onTap = [this, h = c.hours] { choose_(h); }},
        chips);
    chip->setObjectName(QStringLiteral("owner-mute-") + QString::number(c.hours));
    // The hours are stored on the chip itself so that choose_ can match chips without going back
    // to muteChoices().
    chip->setProperty("hours", c.hours);
    chips_.push_back(chip);
  }
  content()->addWidget(chips);
  content()->addWidget(plainLabel(qtext("السبب (يراه اللاعب، اختياري)"), 12.5, 700, argb(kOcPale), box));
  reason_ = _ocLine(box, QStringLiteral("owner-mute-reason"));
  content()->addWidget(reason_);
  // A duration is selected from the start, so confirming gives an answer even if no chip was
  // touched. An empty reason is passed on as an empty string.
  _ocActions(this, qtext("امنع"), QStringLiteral("owner-mute-go"), [this] {
    *answer_ = Answer{hours_, reason_->text().trimmed()};
    close();
  });
}

// Updates every chip, so the earlier choice loses its mark as the new one gains it. The cast
// relies on chips_ holding nothing but the ChoiceChip objects added in the constructor.
void MuteDialog::choose_(int hours) {
  hours_ = hours;
  for (QWidget* chip : chips_)
    static_cast<ChoiceChip*>(chip)->setSelected(chip->property("hours").toInt() == hours);
}

void MuteDialog::open(QWidget* context, const QString& label,
                      std::function<void(std::optional<Answer>)> done) {
  _ocShow(context, new MuteDialog(label, std::move(done)));
}

// ---- MoneyDialog --------------------------------------------------------------------------------

MoneyDialog::MoneyDialog(const QString& label, std::function<void(std::optional<double>)> done,
                         std::shared_ptr<std::optional<double>> answer)
    : DialogRoute(true, [answer, done = std::move(done)](const QVariant&) { done(*answer); }),
      answer_(answer) {
  setObjectName(QStringLiteral("owner-money-dialog"));
  QWidget* box = this->box();
  content()->addWidget(plainLabel(qtext("هدية لخزينة ") + label, 16, 900, Qt::white, box));
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  amount_ = _ocLine(box, QStringLiteral("owner-money-amount"));
  amount_->setLayoutDirection(Qt::LeftToRight);
  amount_->setText(QStringLiteral("1"));
  // The hint only guides on-screen keyboards and does not reject typed letters; the text is judged
  // by moneyGift on confirm.
  amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  row->addWidget(amount_, 1);
  unit_ = new QComboBox(box);
  unit_->setObjectName(QStringLiteral("owner-money-unit"));
  unit_->setFont(kitFont(13.5, 700));
  // Each item carries its size in millions as item data, so a unit of one trillion carries
  // 1000000. QComboBox selects the first item added to an empty box, so the order of moneyUnits()
  // decides the starting unit.
  for (const MoneyUnit& u : moneyUnits()) unit_->addItem(u.label, u.millions);
  row->addWidget(unit_);
  content()->addLayout(row);
  _ocActions(this, qtext("أرسل"), QStringLiteral("owner-money-go"), [this] {
    const std::optional<double> gift = moneyGift(amount_->text(), unit_->currentData().toDouble());
    // Not a gift: the dialog stays for a correction.
    if (!gift) return;
    *answer_ = gift;
    close();
  });
}

void MoneyDialog::open(QWidget* context, const QString& label,
                       std::function<void(std::optional<double>)> done) {
  _ocShow(context, new MoneyDialog(label, std::move(done)));
}

}  // namespace dravik
