// The finance sheet's two dialogs: asking a country for a loan on the terms
// the player sets, and sending money with a reason. Both take their figures
// once when they open, then ask for the typed confirmation or send at once.
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QSlider>

#include <cmath>
#include <memory>
#include <vector>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/economy/finance_sheet.h"
#include "features/economy/finance_sheet_asks.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "ui/counted.h"
#include "ui/dialog_route.h"
#include "ui/number_field.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

// Builds each dialog from a request value, keeps the widgets and that value in step while it is
// open, and acts on it in the route's closing callback. The loan dialog shares one editable
// request between its sliders, chips and callback, and asks for a typed confirmation before
// sending. The transfer dialog keeps a fixed request, reads its two text fields on closing and
// sends directly. Because an answer can come after the page or the game has gone, the callbacks
// hold guarded pointers and test them before acting. The caller's done may be empty, so it is
// tested before it is called.
constexpr int kAskMonths[] = {3, 6, 12, 24, 36};
constexpr int kRateSteps = 30;  // whole points from 0 to 30 %
constexpr int kReasonMost = 200;
constexpr int kFinanceDialogWidth = 360;
constexpr int kDialogInset = 48;  // the box's side margins

QLabel* _fdTitle(const QString& text, const QString& name, QWidget* box) {
  QLabel* title = plainLabel(text, 17, 900, Qt::white, box);
  title->setObjectName(name);
  title->setWordWrap(true);
  return title;
}

/// Shows the dialog, placed again once its fields have taken their styled height.
bool _fdShow(QWidget* context, DialogRoute* route) {
  // A false result means nothing was shown, and the callers then run done themselves so that
  // whoever waits for the dialog is not left waiting.
  if (!showDialogRoute(context, route)) return false;
  // Queued so the layout runs after the current event. The route is also the context object, so
  // the call is dropped if the route is destroyed first.
  QMetaObject::invokeMethod(
      route, [route] { route->relayout(); }, Qt::QueuedConnection);
  return true;
}

/// A wrapped paragraph that keeps the height of all its lines: the box is as tall as its
/// content claims, and a wrapped label alone claims too little beside the styled fields.
QLabel* _fdLine(const QString& text, double size, int weight, unsigned int color, const QString& name,
                QWidget* box) {
  QLabel* label = wrappedLabel(text, size, weight, color, name, box);
  // The text gets the box width less its margins, 360 - 48 = 312, and the height its lines need at
  // that width becomes the minimum.
  label->setMinimumHeight(label->heightForWidth(kFinanceDialogWidth - kDialogInset));
  return label;
}

/// The loan's months, one chip each; a tap picks the months and redraws the figures.
void _fdMonthChips(const std::shared_ptr<LoanAsk>& ask, std::vector<ChoiceChip*>& chips,
                   const std::function<void()>& redraw, QHBoxLayout* monthsRow, QWidget* box) {
  // The chips are appended in the order of kAskMonths, and redraw relies on it: it finds each
  // chip's months by the same index.
  for (int m : kAskMonths) {
    auto* chip = new ChoiceChip({.label = counted(m, nouns::month),
                                 .selected = m == ask->months,
                                 .onTap =
                                     [ask, m, redraw] {
                                       ask->months = m;
                                       redraw();
                                     },
                                 .color = argb(Kit::amber)},
                                box);
    chip->setObjectName(QStringLiteral("loan-months-") + QString::number(m));
    chips.push_back(chip);
    monthsRow->addWidget(chip);
  }
}

}  // namespace

// Runs done on each way out: after a refusal, after a cancelled dialog, after the typed answer
// whether yes or no, and when the dialog cannot be shown.
void showLoanRequest(QWidget* context, GameController& controller, int lender, std::function<void()> done) {
  QString refusal;
  const std::optional<LoanAsk> start = LoanAsk::start(controller, lender, &refusal);
  if (!start) {
    showToast(context, refusal, true);
    if (done) done();
    return;
  }
  // Shared because the slider handlers, the chips and the closing callback all outlive this
  // function and must see the same edited request.
  auto ask = std::make_shared<LoanAsk>(*start);
  // Guarded pointers turn null when their object is destroyed, which the callbacks check before
  // touching the page or the game.
  const QPointer<QWidget> from(context);
  const QPointer<GameController> target(&controller);
  auto* route = new DialogRoute(true, [ask, from, target, done](const QVariant& value) {
    // Only a valid, true value counts as sending. A dialog closed any other way, or one whose page
    // or game has gone, ends here without asking for confirmation.
    if (!value.isValid() || !value.toBool() || !stillShown(from) || !target) {
      if (done) done();
      return;
    }
    // The lines are built now, not when the dialog opened, so they state the final amount, months
    // and rate.
    DialogService::current().confirmTyped(from, ask->confirmLines(), ask->title(),
                                          [ask, from, target, done](bool yes) {
                                            // Checked again because the typed confirmation can
                                            // stay open for long, and the page or the game may end
                                            // in that time.
                                            if (yes && stillShown(from) && target && !target->disposed())
                                              runAct(from, *target, ask->command());
                                            if (done) done();
                                          });
  });
  route->setObjectName(QStringLiteral("loan-dialog"));
  QWidget* box = route->box();
  box->setFixedWidth(kFinanceDialogWidth);
  QBoxLayout* content = route->content();
  content->setSpacing(8);
  content->addWidget(_fdTitle(ask->title(), QStringLiteral("loan-title"), box));
  QLabel* amountLine =
      _fdLine(ask->amountLine(), 13.5, 800, 0xFFFFFFFF, QStringLiteral("loan-amount-line"), box);
  content->addWidget(amountLine);
  auto* amount = new QSlider(Qt::Horizontal, box);
  amount->setObjectName(QStringLiteral("loan-amount"));
  amount->setRange(static_cast<int>(std::lround(kAskMinLoan)),
                   static_cast<int>(std::lround(ask->sliderMax())));
  // The slider holds a rounded whole while the request keeps its own starting amount. The value is
  // set before valueChanged is connected below, so placing the handle does not write back into the
  // request.
  amount->setValue(static_cast<int>(std::lround(ask->amount)));
  content->addWidget(amount);

  content->addWidget(plainLabel(QStringLiteral("المدة"), 12.5, 700, argb(Kit::grey), box));
  auto* monthsRow = new QHBoxLayout;
  monthsRow->setSpacing(6);
  // Shared and still empty here: redraw captures it first and the chips are added afterwards, so
  // redraw sees them through the same vector.
  auto chips = std::make_shared<std::vector<ChoiceChip*>>();
  // The rate and instalment labels are made before their place in the layout because redraw has to
  // capture them.
  QLabel* rateLine = _fdLine(ask->rateLine(), 13.5, 800, 0xFFFFFFFF, QStringLiteral("loan-rate-line"), box);
  QLabel* instalment =
      _fdLine(ask->instalmentLine(), 13.5, 800, Kit::amber, QStringLiteral("loan-instalment"), box);
  // Rewrites all three figures and the chip selection from the request, so any control may call it
  // after changing just one field. The instalment depends on amount, rate and months together.
  auto redraw = [ask, amountLine, rateLine, instalment, chips] {
    amountLine->setText(ask->amountLine());
    rateLine->setText(ask->rateLine());
    instalment->setText(ask->instalmentLine());
    for (std::size_t i = 0; i < chips->size(); ++i) (*chips)[i]->setSelected(kAskMonths[i] == ask->months);
  };
  _fdMonthChips(ask, *chips, redraw, monthsRow, box);
  monthsRow->addStretch(1);
  content->addLayout(monthsRow);
  content->addWidget(rateLine);
  auto* rate = new QSlider(Qt::Horizontal, box);
  rate->setObjectName(QStringLiteral("loan-rate"));
  rate->setRange(0, kRateSteps);
  // Qt's default page step is 10, which would jump ten points at once on a scale of thirty.
  rate->setPageStep(1);
  rate->setValue(static_cast<int>(std::lround(ask->rate * 100)));
  content->addWidget(rate);
  content->addWidget(instalment);
  content->addWidget(_fdLine(ask->note(), 12, 500, Kit::grey, QStringLiteral("loan-note"), box));
  QObject::connect(amount, &QSlider::valueChanged, box, [ask, redraw](int value) {
    ask->amount = value;
    redraw();
  });
  QObject::connect(rate, &QSlider::valueChanged, box, [ask, redraw](int step) {
    // Divided by 100.0 to stay in floating point: step 12 becomes 0.12, where a whole-number
    // division would give 0 for each step on this slider.
    ask->rate = step / 100.0;
    redraw();
  });
  content->addSpacing(8);
  addDialogChoice(route, QStringLiteral("إلغاء"), QStringLiteral("loan-cancel"), QStringLiteral("أرسل الطلب"),
                  QStringLiteral("loan-send"), argb(Kit::amber));
  if (!_fdShow(context, route) && done) done();
}

// Opens only if at least one whole million can be sent. The limits shown and checked stay those of
// the opening moment.
void showTransferDialog(QWidget* context, GameController& controller, int recipient,
                        std::function<void()> done) {
  QString refusal;
  const std::optional<TransferAsk> start = TransferAsk::start(controller, recipient, &refusal);
  if (!start) {
    showToast(context, refusal, true);
    if (done) done();
    return;
  }
  const TransferAsk ask = *start;
  const QPointer<QWidget> from(context);
  const QPointer<GameController> target(&controller);
  // The fields are read once the dialog has closed, whichever way.
  auto fields = std::make_shared<std::pair<QPointer<QLineEdit>, QPointer<QLineEdit>>>();
  // The callback is made before the fields exist, since they are built inside the route's own box.
  // It therefore holds the shared pair, which is filled further down.
  auto* route = new DialogRoute(true, [ask, fields, from, target, done](const QVariant& value) {
    // A field already destroyed counts as amount 0 or an empty reason instead of being read.
    const double amount = fields->first ? TransferAsk::amountOf(fields->first->text()) : 0;
    const QString reason = fields->second ? fields->second->text().trimmed() : QString();
    // The success text is made here from the amount being sent, so the toast names the same figure
    // as the command.
    if (value.isValid() && value.toBool() && stillShown(from) && target && !target->disposed())
      runAct(from, *target, GameCommand::aid(ask.recipient, reason.toStdString(), amount),
             {.success = ask.success(amount)});
    if (done) done();
  });
  route->setObjectName(QStringLiteral("transfer-dialog"));
  QWidget* box = route->box();
  box->setFixedWidth(kFinanceDialogWidth);
  QBoxLayout* content = route->content();
  content->setSpacing(8);
  content->addWidget(_fdTitle(ask.title(), QStringLiteral("transfer-title"), box));
  content->addWidget(_fdLine(ask.header(), 12.5, 600, Kit::grey, QStringLiteral("transfer-header"), box));
  content->addWidget(plainLabel(QStringLiteral("المبلغ (مليون دولار)"), 12.5, 700, argb(Kit::grey), box));
  QLineEdit* amount = numberField(
      {.text = ask.startAmount(), .objectName = QStringLiteral("transfer-amount"), .whole = true}, box);
  // Digits only, in any of the scripts players type them in.
  amount->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9٠-٩۰-۹]*")), amount));
  content->addWidget(amount);
  content->addWidget(plainLabel(QStringLiteral("سبب التحويل"), 12.5, 700, argb(Kit::grey), box));
  auto* reason = new QLineEdit(box);
  reason->setObjectName(QStringLiteral("transfer-reason"));
  reason->setFont(kitFont(14, 600));
  reason->setPlaceholderText(QStringLiteral("مثلاً: دعم إعمار بعد الحرب"));
  reason->setMaxLength(kReasonMost);
  content->addWidget(reason);
  *fields = {amount, reason};
  content->addWidget(_fdLine(QStringLiteral("السبب يُحفظ وتراجعه إدارة اللعبة."), 12, 500, Kit::grey,
                             QStringLiteral("transfer-review"), box));
  content->addWidget(
      _fdLine(QStringLiteral("تحذير: أي تحويل بهدف الغش بين الدول يُعاقَب صاحبه بالحظر من اللعبة. "
                             "التحويلات يجب أن تكون لسبب منطقي داخل اللعبة وبرقم منطقي."),
              12, 800, Kit::red, QStringLiteral("transfer-warning"), box));
  content->addSpacing(8);
  PrimaryButton* send =
      addDialogChoice(route, QStringLiteral("إلغاء"), QStringLiteral("transfer-cancel"),
                      QStringLiteral("حوّل"), QStringLiteral("transfer-send"), argb(Kit::green));
  // Captures the widgets by pointer and reads their text at each call. It is connected after the
  // send button exists, because it switches that button.
  auto check = [ask, amount, reason, send] {
    send->setEnabled(ask.sendable(amount->text(), reason->text()));
  };
  QObject::connect(amount, &QLineEdit::textChanged, box, check);
  QObject::connect(reason, &QLineEdit::textChanged, box, check);
  // Neither field has changed yet, so the button's first state must be set by hand: online, the
  // empty reason turns it off from the start.
  check();
  // The amount takes the keyboard only in a dialog that was really shown; otherwise the caller is
  // released through done.
  if (_fdShow(context, route))
    amount->setFocus();
  else if (done)
    done();
}

}  // namespace dravik
