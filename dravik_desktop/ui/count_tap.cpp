/*
 * Draws a count as a button and asks for a new one in a dialog. A click on CountTap runs askCount,
 * which builds a DialogRoute, and the answer travels back through the route's QVariant, where an
 * invalid value means no answer. The tap does not store the answer itself: it passes it to
 * onChanged, and the owner shows it by calling setValue, as CountSlider does. Drawing and sizing
 * share textRoom_ and one font, so the size hint and the painted layout agree.
 */
#include "ui/count_tap.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStyle>

#include <algorithm>

#include "core/theme/color_mix.h"
#include "ui/dialog_route.h"
#include "ui/filled_button.h"
#include "ui/format.h"
#include "ui/icons.h"
#include "ui/number_input.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

constexpr int kEditSize = 13;
constexpr int kEditGap = 3;
constexpr int kCountPadX = 4;
constexpr int kCountPadY = 2;

QFont _countFont() {
  return kitFont(14, 900);
}

}  // namespace

std::optional<qint64> readCount(const QString& text, qint64 maximum) {
  const std::optional<double> typed = readNumber(text, {.whole = true});
  if (!typed) return std::nullopt;
  const qint64 top = std::max<qint64>(maximum, 0);
  // The comparison is made in double before the cast, because casting a number beyond the range of
  // qint64 is undefined. With a maximum of 500, a typed 750 gives 500.
  return *typed >= static_cast<double>(top) ? top : static_cast<qint64>(*typed);
}

DialogRoute* askCount(QWidget* context, const QString& title, qint64 current, qint64 maximum,
                      std::function<void(std::optional<qint64>)> done) {
  // The route is dismissible, so Escape and a tap on the barrier also end here with nothing. A
  // count of 0 is a valid QVariant and stays distinct from that.
  auto* route = new DialogRoute(true, [done = std::move(done)](const QVariant& value) {
    if (done) done(value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt);
  });
  QBoxLayout* content = route->content();
  QWidget* box = route->box();

  auto* heading = new QLabel(title, box);
  heading->setObjectName(QStringLiteral("count-title"));
  heading->setTextFormat(Qt::PlainText);
  heading->setWordWrap(true);
  heading->setProperty("textStyle", QStringLiteral("dialogTitle"));
  content->addWidget(heading);
  content->addSpacing(16);

  auto* field = new QLineEdit(box);
  field->setObjectName(QStringLiteral("count-field"));
  field->setInputMethodHints(Qt::ImhPreferNumbers);
  field->setPlaceholderText(QStringLiteral("اكتب العدد (حتى ") + Fmt::count(static_cast<double>(maximum)) +
                            QStringLiteral(")"));
  // A count of 0 leaves the field empty, so the placeholder with the maximum shows.
  if (current >= 1) field->setText(QString::number(current));
  content->addWidget(field);
  content->addSpacing(20);

  // A reading that gives nothing still closes the dialog: the count stays as it was.
  auto closeWith = [route](const std::optional<qint64>& value) {
    route->close(value ? QVariant::fromValue(*value) : QVariant());
  };
  auto* actions = new QHBoxLayout;
  actions->setSpacing(8);
  actions->addStretch(1);
  auto* cancel = new GhostButton(
      {.label = QStringLiteral("إلغاء"), .action = [route] { route->close(); }, .compact = true}, box);
  cancel->setObjectName(QStringLiteral("count-cancel"));
  auto* all = new GhostButton(
      {.label = QStringLiteral("الكل (") + Fmt::count(static_cast<double>(maximum)) + QStringLiteral(")"),
       .action = [closeWith, maximum] { closeWith(std::max<qint64>(maximum, 0)); },
       .compact = true},
      box);
  all->setObjectName(QStringLiteral("count-all"));
  auto* accept = new FilledButton(
      {.label = QStringLiteral("تم"),
       .action = [closeWith, field = QPointer<QLineEdit>(field),
                  maximum] { closeWith(field ? readCount(field->text(), maximum) : std::nullopt); },
       .compact = true},
      box);
  accept->setObjectName(QStringLiteral("count-done"));
  actions->addWidget(cancel);
  actions->addWidget(all);
  actions->addWidget(accept);
  content->addLayout(actions);
  // The raw pointer will do here, since the field is the sender; the accept button's action holds
  // a QPointer instead.
  QObject::connect(field, &QLineEdit::returnPressed, route,
                   [closeWith, field, maximum] { closeWith(readCount(field->text(), maximum)); });

  // On failure the route has been deleted and the field with it, so neither may be touched after
  // this.
  if (!showDialogRoute(context, route)) return nullptr;
  field->setFocus();
  return route;
}

CountTap::CountTap(CountTapOptions options, QWidget* parent)
    : QAbstractButton(parent), options_(std::move(options)) {
  setText(shownText());
  setEnabled(options_.maximum > 0);
  if (isEnabled()) setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(this, &QAbstractButton::clicked, this, [this] {
    // The callback is copied so that the dialog's answer does not reach into this widget, which
    // may be gone by then.
    auto onChanged = options_.onChanged;
    askCount(this, options_.dialogTitle, options_.value, options_.maximum,
             [onChanged](std::optional<qint64> value) {
               if (value && onChanged) onChanged(*value);
             });
  });
}

void CountTap::setValue(qint64 value) {
  if (value == options_.value) return;
  options_.value = value;
  setText(shownText());
  // setValue does not clamp, so a value above the maximum can widen the size hint.
  updateGeometry();
  update();
}

QString CountTap::shownText() const {
  return shownText(options_);
}

QString CountTap::shownText(const CountTapOptions& options) {
  QString shown = Fmt::count(static_cast<double>(options.value));
  if (options.showMaximum) shown += QStringLiteral(" / ") + Fmt::count(static_cast<double>(options.maximum));
  return shown;
}

int CountTap::textRoom_() const {
  // As wide as the widest count it can show, the maximum's: a count that gained a digit widened the
  // control and moved the buttons beside it under the pointer.
  const QFontMetrics fm(_countFont());
  CountTapOptions widest = options_;
  widest.value = std::max(options_.value, options_.maximum);
  return std::max(fm.horizontalAdvance(text()), fm.horizontalAdvance(shownText(widest))) + 1;
}

QSize CountTap::sizeHint() const {
  const QFontMetrics fm(_countFont());
  // Must add up to the boxes paintEvent lays out: a text room of 40 gives a width of 64, with the
  // mark from 47 to 60 and 4 left over.
  return {2 * kCountPadX + textRoom_() + kEditGap + kEditSize, 2 * kCountPadY + fm.height()};
}

void CountTap::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (isDown()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 20));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
  }
  const Qt::LayoutDirection dir = layoutDirection();
  const int textWidth = textRoom_();
  // Both boxes are laid out left to right; visualRect mirrors them for a right-to-left widget,
  // where a mark from 47 to 60 in a width of 64 starts at 4.
  const QRect textBox(kCountPadX, 0, textWidth, height());
  const QRect editBox(kCountPadX + textWidth + kEditGap, (height() - kEditSize) / 2, kEditSize, kEditSize);
  painter.setFont(_countFont());
  painter.setPen(Qt::white);
  QTextOption option(Qt::AlignCenter);
  option.setTextDirection(dir);
  painter.drawText(QRectF(QStyle::visualRect(dir, rect(), textBox)), text(), option);
  paintIcon(painter, QStyle::visualRect(dir, rect(), editBox), iconNamed("edit"), kEditSize, argb(Kit::grey));
}

}  // namespace dravik
