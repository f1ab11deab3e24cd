// The amount dialog of the bazaar: a slider and a field over the same amount,
// its value in money, and the confirm that waits for an amount above 0.
#include "features/economy/bazaar_sheet_amount.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/economy/bazaar_sheet.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/number_field.h"
#include "ui/number_input.h"
#include "ui/widgets.h"

#include "engine/economy/bazaar_system.h"

namespace dravik {
namespace {

// Lets the player settle on one amount by sliding or typing and hands it to the caller's callback.
// AmountDialogState holds the amount; the slider and the field reach it through put and type,
// which floor it for a weapon (a key starting with "u:") and clamp it to the maximum. The summary
// and the confirm button are redrawn from that state, and askAmount reads it again when the dialog
// closes.
bool _amWeapon(std::string_view key) {
  return key.starts_with("u:");
}

QString _amAmount(std::string_view key, double quantity) {
  return qtext(BazaarSystem::amountOf(key, quantity));
}

// One step is a thousandth of the maximum. For a weapon with a maximum of 3, position 333 still
// floors to 0 and 334 is the first to give 1.
constexpr int kSliderSteps = 1000;
constexpr int kDialogWidth = 360;
constexpr unsigned int kDialogColor = 0xFF0F1A2D;

class AmountPanel : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(argb(kDialogColor));
    painter.drawRoundedRect(QRectF(rect()), 14, 14);
  }
};

int _slidAt(double position) {
  return static_cast<int>(std::lround(std::clamp(position, 0.0, 1.0) * kSliderSteps));
}

/// The field and the slider write each other; a guard stops the echo of the other's change. Both redraw the
/// summary and whether the amount may be confirmed.
void _amountFollow(const std::shared_ptr<AmountDialogState>& state, QLineEdit* field, QSlider* slider,
                   QLabel* summary, QWidget* confirm, QWidget* panel) {
  // Both handlers must see the same flag after this function has returned; a plain bool captured
  // by value would give each its own copy.
  auto echo = std::make_shared<bool>(false);
  auto redraw = [state, summary, confirm] {
    summary->setText(state->summary());
    confirm->setEnabled(state->confirmable());
  };
  // The typed amount is kept exactly while the slider takes the nearest step. With a maximum of
  // 3000, typing 1 puts the slider at 0; without the guard its signal would replace the 1 with 0.
  QObject::connect(field, &QLineEdit::textChanged, panel, [state, slider, echo, redraw](const QString& text) {
    if (*echo) return;
    state->type(text);
    *echo = true;
    slider->setValue(_slidAt(state->position()));
    *echo = false;
    redraw();
  });
  QObject::connect(slider, &QSlider::valueChanged, panel, [state, field, echo, redraw](int position) {
    if (*echo) return;
    if (const std::optional<QString> text =
            state->put(static_cast<double>(position) / kSliderSteps * state->maximum())) {
      *echo = true;
      // Position 250 of a maximum of 200 shows 50.00 for a good. The guard keeps this rounded text
      // from being read back as the amount.
      field->setText(*text);
      *echo = false;
    }
    redraw();
  });
  // Neither signal has fired yet, so a maximum of 0 needs this first call to disable the confirm
  // button.
  redraw();
}

}  // namespace

// ---- The dialog's working values ---------------------------------------------------------------

QString bazaarAmount(bool whole, double amount) {
  if (!std::isfinite(amount)) return QStringLiteral("0");
  if (whole) return QString::number(static_cast<long long>(std::trunc(amount)));
  // 12.5 reads 12.50 and 250.4 reads 250; the rounding touches the text, not the amount in the
  // state.
  return QString::number(amount, 'f', amount >= 100 ? 0 : 2);
}

// key_ is declared before whole_, so it is filled first and can be read here after the parameter
// was moved from. A negative or non-finite maximum becomes 0, which keeps the clamp's bounds in
// order.
AmountDialogState::AmountDialogState(std::string key, double maximum, double unitPrice)
    : key_(std::move(key)),
      whole_(_amWeapon(key_)),
      maximum_(std::isfinite(maximum) ? std::max(maximum, 0.0) : 0.0),
      unitPrice_(unitPrice),
      current_(0) {
  // Starts at the full maximum, so whole_ and maximum_ must be set by now.
  put(maximum_);
}

void AmountDialogState::type(const QString& text) {
  // What is neither a digit (of any script) nor a mark between digits is dropped; the rest is one number or
  // 0.
  QString kept;
  for (const QChar ch : text)
    if (ch.isDigit() || ch == u'.' || ch == u',' || ch == u'٫' || ch == u'٬') kept += ch;
  // An emptied field counts as 0, which makes the confirm button wait.
  put(readNumber(kept).value_or(0), true);
}

// Non-finite input is replaced first, since a clamp would let NaN through. The floor runs before
// the clamp, so a weapon's result is whole as long as its maximum is.
std::optional<QString> AmountDialogState::put(double amount, bool typed) {
  if (!std::isfinite(amount)) amount = 0;
  if (whole_) amount = std::floor(amount);
  current_ = std::clamp(amount, 0.0, maximum_);
  if (typed) return std::nullopt;
  return bazaarAmount(whole_, current_);
}

// Without the check a maximum of 0 would divide 0 by 0.
double AmountDialogState::position() const {
  return maximum_ > 0 ? current_ / maximum_ : 0;
}

QString AmountDialogState::availableLine() const {
  return QStringLiteral("المتاح ") + _amAmount(key_, maximum_);
}

QString AmountDialogState::fieldLabel() const {
  return QStringLiteral("الكمية (") + qtext(BazaarSystem::unitNameOf(key_)) + u')';
}

QString AmountDialogState::summary() const {
  return _amAmount(key_, current_) + QStringLiteral(" = ") + Fmt::money(current_ * unitPrice_);
}

// ---- The dialog ---------------------------------------------------------------------------------

void askAmount(QWidget* context, GameController&, const std::string& key, const QString& confirmLabel,
               const QString& title, double maximum, double unitPrice,
               std::function<void(std::optional<double>)> done) {
  // Shared because the close callback and the signal handlers use it after askAmount has returned.
  auto state = std::make_shared<AmountDialogState>(key, maximum, unitPrice);
  auto* route = new DialogRoute(true, [state, done](const QVariant& value) {
    if (!done) return;
    // Backing out, or closing without a true value, ends in the empty answer; a confirm counts if
    // the amount is still above 0.
    if (value.isValid() && value.toBool() && state->confirmable())
      done(state->current());
    else
      done(std::nullopt);
  });
  route->setObjectName(QStringLiteral("amount-dialog"));
  QWidget* box = route->box();
  box->setFixedWidth(kDialogWidth);
  route->content()->setContentsMargins(0, 0, 0, 0);
  auto* panel = new AmountPanel(box);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(22, 20, 22, 14);
  column->setSpacing(8);
  route->content()->addWidget(panel);

  QLabel* heading = plainLabel(title, 17, 900, Qt::white, panel);
  heading->setObjectName(QStringLiteral("amount-title"));
  heading->setWordWrap(true);
  column->addWidget(heading);
  QLabel* available = plainLabel(state->availableLine(), 12.5, 600, argb(Kit::grey), panel);
  available->setObjectName(QStringLiteral("amount-available"));
  column->addWidget(available);
  auto* slider = new QSlider(Qt::Horizontal, panel);
  slider->setObjectName(QStringLiteral("amount-slider"));
  slider->setRange(0, kSliderSteps);
  slider->setValue(_slidAt(state->position()));
  column->addWidget(slider);
  column->addWidget(plainLabel(state->fieldLabel(), 12.5, 700, argb(Kit::grey), panel));
  QLineEdit* field = numberField({.text = bazaarAmount(state->whole(), state->current()),
                                  .objectName = QStringLiteral("amount-field"),
                                  .whole = state->whole()},
                                 panel);
  column->addWidget(field);
  QLabel* summary = plainLabel(state->summary(), 14, 800, argb(Kit::amber), panel);
  summary->setObjectName(QStringLiteral("amount-summary"));
  summary->setWordWrap(true);
  column->addWidget(summary);
  column->addSpacing(6);

  // The choice row goes into the panel: addDialogChoice puts it in the box's content, below it.
  auto* actions = new QHBoxLayout;
  actions->setSpacing(8);
  actions->addStretch(1);
  auto* back = new GhostButton(
      {.label = QStringLiteral("تراجع"), .action = [route] { route->close(false); }, .compact = true}, panel);
  back->setObjectName(QStringLiteral("amount-cancel"));
  auto* confirm = new PrimaryButton({.label = confirmLabel,
                                     .action = [route] { route->close(true); },
                                     .color = argb(Kit::teal),
                                     .compact = true},
                                    panel);
  confirm->setObjectName(QStringLiteral("amount-confirm"));
  actions->addWidget(back);
  actions->addWidget(confirm);
  column->addLayout(actions);

  // Connected last, so setting the first values above runs no handler.
  _amountFollow(state, field, slider, summary, confirm, panel);
  if (showDialogRoute(context, route)) {
    field->setFocus();
    // With the prefilled maximum selected, the first key typed replaces it.
    field->selectAll();
  } else if (done) {
    // A dialog that could not be shown still answers, so the caller is not left waiting.
    done(std::nullopt);
  }
}

}  // namespace dravik
