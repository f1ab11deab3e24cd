/*
 * Draws one figure of the bar as a chip, and the bar's square icon buttons. A chip holds its
 * figure until setFigure replaces it; a different value restarts the swap animation, whose
 * progress reaches the screen in a few coarse steps. Painting takes its texts from a small cache
 * of ready images, so a swap only moves and fades a pixmap. A press starts the hold timer, and
 * held_ carries the outcome to the release: either the explanation was shown or the press counts
 * as a tap.
 */
#include "features/game/game_hud_chip.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/theme/color_mix.h"
#include "game/game_controller.h"
#include "ui/animation.h"
#include "ui/format.h"
#include "ui/kit_text.h"
#include "ui/ui_clock.h"
#include "ui/widgets.h"

#include "rules/era.h"

namespace dravik {
namespace {

constexpr int kRowHeight = HudChip::kRowHeight;
constexpr unsigned int kMedievalChip = 0xFF5A3E26;
constexpr unsigned int kModernChip = 0xFF1E2A44;

// Read at each call: a chip follows a change of era at its next paint, while an explanation keeps
// the colour it was made with.
QColor chipBackground() {
  return argb(isMedieval() ? kMedievalChip : kModernChip);
}

}  // namespace

// ---- one figure --------------------------------------------------------------------------------------

HudChip::HudChip(HudFigure figure, GameController& controller, QWidget* parent)
    : QWidget(parent),
      figure_(std::move(figure)),
      controller_(&controller),
      swap_(new AnimationController(kSwapMs, this)),
      hold_(UiClock::current().createTimer()),
      explainLife_(UiClock::current().createTimer()) {
  setObjectName(figure_.name);
  // A chip keeps its full width; the row scrolls instead.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The swap starts out finished, so the first figure appears at rest; only setFigure sets it
  // going.
  swap_->jumpTo(1);
  connect(swap_, &AnimationController::valueChanged, this, [this] {
    // The animation reports far more values than are drawn. A repaint is asked for only when the
    // step changes, at 0.25, 0.5, 0.75 and 1 of the way with four steps.
    const int step = swapStep(swap_->value());
    if (step == swapStep_) return;
    swapStep_ = step;
    update();
  });
  hold_->onTimeout = [this] {
    // Marks the press as used up, so that the release that follows does not also count as a tap.
    held_ = true;
    showExplanation_();
  };
  explainLife_->onTimeout = [this] {
    if (explain_) explain_->deleteLater();
    // Cleared by hand because deleteLater leaves the label alive until the event loop runs; a long
    // press in between would otherwise reuse a label about to vanish.
    explain_ = nullptr;
  };
}

HudChip::~HudChip() {
  // The explanation is a child of the window, not of the chip, and would outlive it. If the window
  // has already deleted it, the guarded pointer is null and nothing happens.
  delete explain_.data();
}

void HudChip::setFigure(HudFigure figure) {
  // Compared before the move overwrites the old figure. Only the value's text counts: a new colour
  // or daily change is redrawn without a slide. A value that changes in mid-swap starts the slide
  // over.
  const bool swapped = figure.value != figure_.value;
  figure_ = std::move(figure);
  if (swapped) {
    swap_->jumpTo(0);
    swapStep_ = 0;
    swap_->forward();
  }
  // The width depends on the texts and the size policy is fixed, so the layout has to ask for the
  // size hint again.
  updateGeometry();
  update();
}

QString HudChip::changeText(double change) {
  // The sign follows the amount as written: a loss too small to show reads "+0م", as no change does.
  const QString amount = Fmt::moneyShort(change);
  return amount.startsWith(u'-') ? amount : QStringLiteral("+") + amount;
}

QString HudChip::drawnText(const QString& text) {
  return isolatedNumbers(text);
}

int HudChip::swapStep(double t) {
  // Down, so the last step is drawn only once the swap has ended.
  return static_cast<int>(std::floor(std::clamp(t, 0.0, 1.0) * kSwapSteps + 1e-9));
}

QSize HudChip::minimumSizeHint() const {
  return sizeHint();
}

QSize HudChip::sizeHint() const {
  const QFontMetrics value(kitFont(13, 800));
  // Margin, icon, gap, value and margin: a value 40 wide makes 10 + 16 + 6 + 40 + 10 = 82. These
  // numbers must agree with the slots paintEvent takes, or the texts no longer fit the chip.
  int w = 10 + 16 + 6 + value.horizontalAdvance(figure_.value) + 10;
  if (figure_.change) w += 6 + QFontMetrics(kitFont(11, 700)).horizontalAdvance(changeText(*figure_.change));
  return {w, kRowHeight - 4};
}

void HudChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor color = argb(figure_.color);
  // Half a pixel inwards, so that the one-pixel outline lies fully inside the widget.
  QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(withOpacity(color, 0.35), 1));
  p.setBrush(chipBackground());
  p.drawRoundedRect(box, box.height() / 2, box.height() / 2);

  // Laid out in the reading direction: icon, value, change.
  const bool rtl = isRightToLeft();
  double x = rtl ? width() - 10 : 10;
  // Hands out the next slot from the reading edge and moves past it and a gap of 6, so the order
  // of the calls is the order on screen. In a chip 100 wide, the icon gets 10 to 26 left to right,
  // or 74 to 90 right to left.
  auto take = [&](double w) {
    const QRectF r(rtl ? x - w : x, 0, w, height());
    x += rtl ? -(w + 6) : w + 6;
    return r;
  };
  paintIcon(p, take(16), figure_.icon, 16, color);
  const QFont valueFont = kitFont(13, 800);
  // Rounded to the same steps as the repaint requests, so a repaint with another cause shows no
  // position in between.
  const double t = static_cast<double>(swapStep(swap_->value())) / kSwapSteps;
  const QFontMetrics valueMetrics(valueFont);
  const QRectF valueBox = take(valueMetrics.horizontalAdvance(figure_.value));
  p.save();
  p.setClipRect(rect());
  // Only the new value is drawn, sliding up from below as it fades in: at the top speed a new value
  // comes every day, and drawing the old one on its way out showed two numbers in most frames. It
  // starts half seen, so no frame shows the chip without a value.
  if (!figure_.value.isEmpty()) {
    const QPixmap& image = textImage_(figure_.value, valueFont, Qt::white);
    const QSizeF size = image.deviceIndependentSize();
    QRectF box(QPointF(), size);
    box.moveCenter(valueBox.center());
    p.setOpacity(kSwapFirstOpacity + (1 - kSwapFirstOpacity) * t);
    // Starts 0.45 of the image's height too low: an image 20 high is 9 down at step 0, 4.5 at step
    // 2 and in place at step 4.
    p.drawPixmap(box.topLeft() + QPointF(0, (1 - t) * 0.45 * size.height()), image);
  }
  p.restore();
  if (figure_.change) {
    const QString text = changeText(*figure_.change);
    const QFont font = kitFont(11, 700);
    // The colour goes by the written sign as well, so a loss that rounds to nothing is green.
    const QPixmap& image = textImage_(text, font, argb(text.startsWith(u'-') ? Kit::red : Kit::green));
    QRectF box(QPointF(), image.deviceIndependentSize());
    box.moveCenter(take(QFontMetrics(font).horizontalAdvance(text)).center());
    p.drawPixmap(box.topLeft(), image);
  }
}

// The returned reference holds only until the next call, which may erase an entry or move the
// vector's storage; draw the image before asking for another. The pixel ratio is part of the key,
// so a chip moved to a screen with a different ratio gets a sharp image.
const QPixmap& HudChip::textImage_(const QString& text, const QFont& font, const QColor& color) {
  const double ratio = devicePixelRatioF();
  const QString fontKey = font.key();
  for (const TextImage& t : texts_)
    if (t.text == text && t.font == fontKey && t.color == color.rgba() && t.ratio == ratio) return t.image;
  // Drops the entry added first, even if it was used a moment ago; it is drawn again when next
  // needed.
  if (texts_.size() >= 4) texts_.erase(texts_.begin());
  // The text's whole line box, drawn as the chip would draw it straight onto itself.
  const QFontMetricsF metrics(font);
  const QSizeF size(std::ceil(metrics.horizontalAdvance(text)) + 2, std::ceil(metrics.height()));
  // The pixmap is sized in device pixels but painted in logical ones: 42 by 18 at a ratio of 2
  // becomes 84 by 36.
  QPixmap image((size * ratio).toSize());
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  {
    // The inner block ends the painter before the image is moved into the cache.
    QPainter p(&image);
    p.setLayoutDirection(layoutDirection());
    p.setFont(font);
    p.setPen(color);
    p.drawText(QRectF(QPointF(), size), Qt::AlignCenter, drawnText(text));
  }
  texts_.push_back(
      {.text = text, .font = fontKey, .color = color.rgba(), .ratio = ratio, .image = std::move(image)});
  return texts_.back().image;
}

void HudChip::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  held_ = false;
  // Without an explanation the timer never starts, so a press of any length stays a tap.
  if (!figure_.explain.isEmpty()) hold_->start(QGuiApplication::styleHints()->mousePressAndHoldInterval());
  event->accept();
}

void HudChip::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  // Stopped before anything else, so that a short press cannot bring up the explanation after the
  // release.
  hold_->stop();
  event->accept();
  // A held press showed the explanation; only a short one is a tap.
  if (std::exchange(held_, false) || !rect().contains(event->position().toPoint())) return;
  if (figure_.action && controller_) figure_.action(this, *controller_);
}

void HudChip::showExplanation_() {
  QWidget* host = window();
  if (!explain_) {
    // Made in the window rather than in the chip, so that the scrolling row does not clip it.
    // Later long presses reuse it while it is on screen.
    explain_ = plainLabel(figure_.explain, 12, 600, Qt::white, host);
    explain_->setObjectName(QStringLiteral("hud-explain"));
    explain_->setWordWrap(true);
    explain_->setMargin(8);
    explain_->setAutoFillBackground(true);
    QPalette palette = explain_->palette();
    palette.setColor(QPalette::Window, chipBackground());
    explain_->setPalette(palette);
  }
  explain_->setText(figure_.explain);
  // The window's width less 16, kept between 120 and 280: a window 200 wide gives 184. The width
  // has to be fixed before adjustSize, which works out the wrapped height from it.
  const int w = std::min(280, std::max(120, host->width() - 16));
  explain_->setFixedWidth(w);
  explain_->adjustSize();
  const QPoint below = mapTo(host, QPoint(0, height() + 4));
  // The inner max keeps the upper bound from dropping below 8, as std::clamp requires: a window
  // 100 wide would give 100 - 120 - 8 = -28.
  const int x = std::clamp(below.x(), 8, std::max(8, host->width() - w - 8));
  explain_->move(x, below.y());
  explain_->show();
  explain_->raise();
  explainLife_->start(kExplainMs);
}

// ---- a square button ----------------------------------------------------------------------------------

HudIcon::HudIcon(Icon icon, unsigned int color, const QString& label, std::function<void()> action, int badge,
                 QWidget* parent)
    : QAbstractButton(parent), icon_(icon), color_(color), badge_(badge) {
  setToolTip(label);
  setAccessibleName(label);
  setFixedSize(kSize, kSize);
  setCursor(Qt::PointingHandCursor);
  connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
    // An empty std::function throws when called, so a button without an action has to be caught
    // here.
    if (action) action();
  });
}

void HudIcon::set(unsigned int color, int badge) {
  color_ = color;
  badge_ = badge;
  update();
}

QRect HudIcon::badgeRect() const {
  // A count of zero or less gives an empty rectangle, which is also how paintEvent knows to draw
  // no badge.
  if (badge_ <= 0) return {};
  constexpr int side = 14;
  // The top end corner: the top left when reading right to left.
  return isRightToLeft() ? QRect(0, 0, side, side) : QRect(width() - side, 0, side, side);
}

void HudIcon::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor color = argb(color_);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(withOpacity(color, 0.4), 1));
  p.setBrush(withOpacity(color, 0.14));
  p.drawRoundedRect(box, 8, 8);
  paintIcon(p, box, icon_, 17, color);
  if (const QRect b = badgeRect(); !b.isEmpty()) {
    p.setPen(Qt::NoPen);
    p.setBrush(argb(Kit::red));
    p.drawEllipse(b);
    p.setPen(Qt::white);
    p.setFont(kitFont(9, 800));
    p.drawText(b, Qt::AlignCenter, QString::number(badge_));
  }
}

}  // namespace dravik
