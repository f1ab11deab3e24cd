/*
 * Shows one short message at a time over the overlay found from a widget. showToast removes the
 * current toast, inserts a new one and starts it. Two animations then run together: one slides and
 * fades the toast in, the other measures its time on screen and, once over, plays the first
 * backwards. The end of that exit, or a click, calls onDone_, which leads to remove(). The text is
 * wrapped by the same helper for the box height and for painting.
 */
#include "ui/toast.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/theme/app_theme.h"
#include "core/theme/color_mix.h"
#include "ui/animation.h"
#include "ui/icons.h"
#include "ui/overlay.h"

namespace dravik {
namespace {

constexpr int kToastSideGap = 14;
constexpr int kTopGap = 10;
constexpr int kToastMaxWidth = 520;
constexpr int kToastPadX = 14;
constexpr int kToastPadY = 12;
constexpr int kToastIconSize = 22;
constexpr int kToastIconGap = 10;
constexpr int kFontPx = 14;
constexpr double kLineHeight = 1.4;

// Becomes null by itself when the toast is deleted, for instance along with its overlay.
QPointer<Toast> gCurrentToast;

// Lays the text out in lines of `width`, each line kLineHeight times the font size apart.
double _layoutText(QTextLayout& layout, double width) {
  const double lineHeight = kLineHeight * kFontPx;
  layout.beginLayout();
  double y = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y + (lineHeight - line.height()) / 2));
    y += lineHeight;
  }
  layout.endLayout();
  return y;
}

}  // namespace

Toast::Toast(QString text, bool error, std::function<void()> onDone, QWidget* parent)
    : QWidget(parent),
      text_(std::move(text)),
      error_(error),
      onDone_(std::move(onDone)),
      entrance_(new AnimationController(kEntranceMs, this)),
      life_(new AnimationController(displayTimeMs(text_), this)) {
  setObjectName(QStringLiteral("toast"));
  setAttribute(Qt::WA_TranslucentBackground);
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setColor(argb(0x88000000));
  shadow->setOffset(0, 6);
  shadow->setBlurRadius(18);
  setGraphicsEffect(shadow);
  connect(entrance_, &AnimationController::valueChanged, this, [this] { place_(); });
  connect(life_, &AnimationController::finished, this, &Toast::lifeEnded_);
}

int Toast::displayTimeMs(const QString& text) {
  // 30 ms for each UTF-16 unit on top of 2200, up to 6000: 20 units give 2800, and from 127 on the
  // cap holds.
  return std::min<qsizetype>(6000, std::max<qsizetype>(2200, 2200 + 30 * text.size()));
}

void Toast::start() {
  // A toast runs once; neither a second start nor a start after removal does anything.
  if (started_ || removed_) return;
  started_ = true;
  if (parentWidget()) parentWidget()->installEventFilter(this);
  place_();
  // Both start together, so the entrance is part of the display time while the exit comes on top
  // of it.
  life_->forward();
  entrance_->forward();
}

void Toast::remove() {
  if (removed_) return;
  removed_ = true;
  // Signals are blocked before stopping, so that the stop cannot call back into lifeEnded_ or
  // onDone_.
  entrance_->blockSignals(true);
  life_->blockSignals(true);
  entrance_->stop();
  life_->stop();
  // Has to come before setParent(nullptr), after which the host is no longer known.
  if (parentWidget()) parentWidget()->removeEventFilter(this);
  hide();
  setParent(nullptr);
  // Deferred because remove() can be reached from the toast's own mouse handler or animation
  // signal.
  deleteLater();
}

void Toast::lifeEnded_(bool completed) {
  if (removed_) return;
  // A life that was cut short skips the exit.
  if (!completed) {
    onDone_();
    return;
  }
  // The exit is the entrance run backwards; whatever ends it, the toast then goes.
  connect(
      entrance_, &AnimationController::finished, this,
      [this] {
        if (!removed_) onDone_();
      },
      Qt::SingleShotConnection);
  entrance_->reverse();
}

QFont Toast::textFont_() const {
  QFont font(QString::fromLatin1(kBodyFamily));
  font.setPixelSize(kFontPx);
  font.setWeight(QFont::Bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

int Toast::boxHeightFor_(int width) const {
  QTextLayout layout(text_, textFont_());
  // Has to equal the text width in paintEvent, or the lines break differently and the height is
  // wrong. At 520 it is 520 - 28 - 22 - 10 = 460. One line of 19.6 is lower than the icon, so the
  // box is 24 + 22 = 46 high; two lines make it 64.
  const double textWidth = std::max(1, width - 2 * kToastPadX - kToastIconSize - kToastIconGap);
  const double textHeight = _layoutText(layout, textWidth);
  return 2 * kToastPadY + static_cast<int>(std::ceil(std::max<double>(kToastIconSize, textHeight)));
}

QSize Toast::sizeHint() const {
  return {kToastMaxWidth, boxHeightFor_(kToastMaxWidth)};
}

void Toast::place_() {
  QWidget* host = parentWidget();
  if (!host) return;
  // A host 400 wide gives a toast of 372, and one 800 wide gives the full 520, centred at x = 140.
  const int width = std::max(0, std::min(host->width() - 2 * kToastSideGap, kToastMaxWidth));
  const int height = boxHeightFor_(width);
  const double v = entrance_->value();
  // Starts 0.4 of its height above its place and eases down: a box of 46 goes from y = -8 to y =
  // 10.
  const double slide = -0.4 * height * (1.0 - easeOutCurve().valueForProgress(v));
  setGeometry((host->width() - width) / 2, kTopGap + static_cast<int>(std::lround(slide)), width, height);
  update();
}

bool Toast::eventFilter(QObject* watched, QEvent* event) {
  // Only watches the host's resizing to stay centred; the event itself goes on as usual.
  if (watched == parentWidget() && event->type() == QEvent::Resize) place_();
  return QWidget::eventFilter(watched, event);
}

void Toast::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Follows the entrance's value, so the exit fades the toast out again.
  painter.setOpacity(entrance_->value());

  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor border(255, 255, 255);
  border.setAlphaF(0.15f);
  painter.setPen(QPen(border, 1));
  painter.setBrush(mixColor(argb(0xFF0B1220), argb(error_ ? 0xFFB91C1C : 0xFF15803D), 0.85));
  painter.drawRoundedRect(box, 14, 14);

  // Laid out from the leading edge; visualRect mirrors it in right-to-left.
  const Qt::LayoutDirection dir = layoutDirection();
  const QRect content = rect().adjusted(kToastPadX, kToastPadY, -kToastPadX, -kToastPadY);
  const QRect iconLogical(content.x(), content.y() + (content.height() - kToastIconSize) / 2, kToastIconSize,
                          kToastIconSize);
  paintIcon(painter, QStyle::visualRect(dir, rect(), iconLogical),
            error_ ? Icons::errorOutline : Icons::checkCircle, kToastIconSize, Qt::white);

  const int textX = content.x() + kToastIconSize + kToastIconGap;
  // QRect::right() is the last pixel inside, hence the 1 added for the width.
  const QRect textLogical(textX, content.y(), content.right() + 1 - textX, content.height());
  const QRect textBox = QStyle::visualRect(dir, rect(), textLogical);
  QTextLayout layout(text_, textFont_());
  QTextOption option(Qt::AlignLeading);
  option.setTextDirection(dir);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  const double textHeight = _layoutText(layout, textBox.width());
  painter.setPen(Qt::white);
  layout.draw(&painter, QPointF(textBox.x(), textBox.y() + (textBox.height() - textHeight) / 2));
}

void Toast::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

void Toast::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // onDone_ may remove the toast, but the deletion is deferred, so the member can still be written
  // afterwards.
  if (pressed_ && rect().contains(event->position().toPoint()) && !removed_) onDone_();
  pressed_ = false;
}

void showToast(QWidget* context, const QString& text, bool error) {
  Overlay* overlay = Overlay::of(context);
  // Without an overlay the message is dropped and the current toast stays.
  if (!overlay) return;
  if (gCurrentToast) gCurrentToast->remove();
  // The entry's own done: forget it as current, and take it off the overlay if it is still there.
  auto entry = std::make_shared<QPointer<Toast>>();
  // The callback is needed before the toast exists, so it holds a shared slot that is filled right
  // after construction.
  auto onDone = [entry, where = QPointer<Overlay>(overlay)] {
    Toast* toast = entry->data();
    // Compared first, so that an older toast finishing late cannot clear a newer one.
    if (gCurrentToast == toast) gCurrentToast = nullptr;
    if (toast && where && where->contains(toast)) toast->remove();
  };
  auto* toast = new Toast(text, error, std::move(onDone));
  *entry = toast;
  overlay->insert(toast);
  gCurrentToast = toast;
  // Comes after the insert because start() places the toast within its parent.
  toast->start();
}

Toast* currentToast() {
  return gCurrentToast.data();
}

}  // namespace dravik
