/*
 * Shows one celebration at a time: the overlay hears the notifier change, plays the fanfare,
 * covers its parent and starts a run whose value t drives each repaint. The picture depends only
 * on t, the size and the celebration, so the painting functions keep no state between frames. When
 * the run completes or the overlay is pressed, it hides and sets the notifier to null, after which
 * the same object can be shown again.
 */
#include "ui/celebration.h"

#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/theme/color_mix.h"
#include "model/rng.h"
#include "ui/animation.h"
#include "ui/overlay_openings.h"
#include "ui/sounds.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

constexpr std::uint64_t kConfettiSeed = 7;
constexpr double kCelebrationSideGap = 36;
constexpr double kRadius = 22;
constexpr double kCelebrationPadX = 22;
constexpr double kPadTop = 20;
constexpr double kPadBottom = 18;
constexpr double kCelebrationIconSize = 54;
constexpr double kTitlePx = 20;
constexpr double kTextPx = 13.5;

// The elastic-out curve of period 0.4.
double _elasticOut(double x) {
  // At 0 the sine is -1 and the result 0; at 0.2 it is 1.25, past the end value, which makes the
  // spring; at 1 it is about 1.001.
  return std::pow(2.0, -10 * x) * std::sin((x - 0.1) * 2 * std::numbers::pi / 0.4) + 1;
}

// Lays `text` out centred in lines of `width`, `lineHeight` pixels apart; returns the height used.
double _layoutCentred(QTextLayout& layout, double width, double lineHeight) {
  QTextOption option(Qt::AlignHCenter);
  option.setTextDirection(Qt::RightToLeft);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  double y = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    // A lineHeight of 0 keeps the font's own height. Otherwise the line is centred in its slot: 16
    // pixels in a slot of 20 start 2 pixels down.
    const double h = lineHeight > 0 ? lineHeight : line.height();
    line.setPosition(QPointF(0, y + (h - line.height()) / 2));
    y += h;
  }
  layout.endLayout();
  return y;
}

void _paintCard(QPainter& painter, const QSizeF& size, double t, const Celebration& c) {
  const double cardWidth = std::max(0.0, size.width() - 2 * kCelebrationSideGap);
  // At least 1, so the text layouts still get a positive width when the window is no wider than
  // the gaps and padding.
  const double inner = std::max(1.0, cardWidth - 2 * kCelebrationPadX);
  QTextLayout title(c.title, kitFont(kTitlePx, 900));
  const double titleHeight = _layoutCentred(title, inner, 0);
  QTextLayout text(c.text, kitFont(kTextPx, 400));
  const double textHeight = _layoutCentred(text, inner, 1.5 * kTextPx);
  const double cardHeight = kPadTop + kCelebrationIconSize + 8 + titleHeight + 6 + textHeight + kPadBottom;
  const QRectF card((size.width() - cardWidth) / 2, (size.height() - cardHeight) / 2, cardWidth, cardHeight);

  // The spring takes the first 35% of the run, 910 of 2600 ms. The card starts at half size and
  // passes 1.125 at t = 0.07 before it settles at 1.
  const double scale = 0.5 + 0.5 * _elasticOut(std::min(1.0, t / 0.35));
  painter.save();
  // Moving the centre to the origin and back makes the card grow from its middle, not from the
  // window's corner.
  painter.translate(card.center());
  painter.scale(scale, scale);
  painter.translate(-card.center());

  // The glow: rings fading outward, standing in for a blur of 40.
  painter.setPen(Qt::NoPen);
  // The widest and faintest ring comes first; each smaller one lies over it, so the colour builds
  // up towards the card.
  for (int k = 10; k >= 1; --k) {
    const double spread = 2.0 * k;
    painter.setBrush(withOpacity(c.color, 0.45 * 0.12 * (1.0 - k / 11.0)));
    painter.drawRoundedRect(card.adjusted(-spread, -spread + 2, spread, spread + 2), kRadius + spread,
                            kRadius + spread);
  }
  // Inset by 1 so that the border, 2 pixels wide, stays inside the card's rectangle.
  const QRectF edge = card.adjusted(1, 1, -1, -1);
  painter.setPen(QPen(c.color, 2));
  painter.setBrush(argb(0xF20F1A2D));
  painter.drawRoundedRect(edge, kRadius - 1, kRadius - 1);

  // The steps of y below repeat the sum in cardHeight; change both together or the content no
  // longer fits the card.
  double y = card.top() + kPadTop;
  paintIcon(
      painter,
      QRectF(card.center().x() - kCelebrationIconSize / 2, y, kCelebrationIconSize, kCelebrationIconSize),
      c.icon, kCelebrationIconSize, c.color);
  y += kCelebrationIconSize + 8;
  painter.setPen(c.color);
  title.draw(&painter, QPointF(card.left() + kCelebrationPadX, y));
  y += titleHeight + 6;
  painter.setPen(Qt::white);
  text.draw(&painter, QPointF(card.left() + kCelebrationPadX, y));
  painter.restore();
}

void _paintScene(QPainter& painter, const QSizeF& size, double t, const Celebration& c) {
  Confetti(t, c.color).paint(painter, size);
  _paintCard(painter, size, t, c);
}

}  // namespace

void CelebrationNotifier::setValue(CelebrationPtr value) {
  if (value == value_) return;
  value_ = std::move(value);
  Q_EMIT changed();
}

std::vector<ConfettiPiece> Confetti::pieces(const QSizeF& size) const {
  static const std::array<unsigned int, 6> kColours = {0xFFF59E0B, 0xFF38BDF8, 0xFF22C55E,
                                                       0xFFA78BFA, 0xFFF472B6, 0xFFFFFFFF};
  GameRng rng(kConfettiSeed);
  std::vector<ConfettiPiece> out;
  for (int i = 0; i < kPieces; ++i) {
    // All three numbers are drawn before the skip below, so a piece that is not falling yet does
    // not shift the numbers of the later ones.
    const double x0 = rng.nextDouble();
    const double s = rng.nextDouble();
    const double d = rng.nextDouble();
    // d delays the start by up to a quarter of the run and s sets the speed, from 0.6 to 1.4. With
    // d = 0.4 and s = 0.5, t = 0.6 gives m = 0.5.
    const double m = std::clamp((t_ - 0.25 * d) * (0.6 + 0.8 * s), 0.0, 1.2);
    if (m <= 0) continue;
    const QColor base = i % 4 == 0 ? color_ : argb(kColours[i % 6]);
    // A piece enters 20 pixels above the top and is 20 below the bottom at m = 1; at m = 0.5 in a
    // height of 400 it is at y = 200. The sine sways it 18 pixels to either side.
    out.push_back({.index = i,
                   .center = QPointF(x0 * size.width() + 18 * std::sin((6 * m + i) * 1.3),
                                     m * (size.height() + 40) - 20),
                   .angle = 8 * m + i,
                   .color = withOpacity(base, 0.9)});
  }
  return out;
}

void Confetti::paint(QPainter& painter, const QSizeF& size) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  for (const ConfettiPiece& piece : pieces(size)) {
    painter.save();
    painter.translate(piece.center);
    painter.rotate(piece.angle * 180 / std::numbers::pi);
    painter.fillRect(QRectF(-4, -2, 8, 4), piece.color);
    painter.restore();
  }
  painter.restore();
}

double celebrationOpacity(double t) {
  if (t <= 0.82) return 1;
  // At t = 0.91 half of the fade has passed and the result is 0.5.
  return std::clamp(1 - (t - 0.82) / 0.18, 0.0, 1.0);
}

void paintCelebration(QPainter& painter, const QSizeF& size, double t, const Celebration& celebration) {
  const double opacity = celebrationOpacity(t);
  if (opacity <= 0 || size.isEmpty()) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  if (opacity >= 1) {
    _paintScene(painter, size, t, celebration);
  } else {
    // Faded as one picture, so the card does not show the confetti through it.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Sized in device pixels so the text stays sharp: 400 by 300 at a ratio of 1.5 makes an image
    // of 600 by 450.
    QImage layer((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
      // The block ends this painter before the finished layer is drawn.
      QPainter inLayer(&layer);
      inLayer.setRenderHint(QPainter::Antialiasing);
      _paintScene(inLayer, size, t, celebration);
    }
    painter.setOpacity(opacity);
    painter.drawImage(QPointF(0, 0), layer);
  }
  painter.restore();
}

CelebrationOverlay::CelebrationOverlay(CelebrationNotifier& notifier, QWidget* parent)
    : QWidget(parent), notifier_(&notifier), run_(new AnimationController(kRunMs, this)) {
  setObjectName(QStringLiteral("celebration"));
  setAttribute(Qt::WA_TranslucentBackground);
  hide();
  openOverMarked(this);
  connect(notifier_, &CelebrationNotifier::changed, this, &CelebrationOverlay::notified_);
  connect(run_, &AnimationController::valueChanged, this, qOverload<>(&QWidget::update));
  connect(run_, &AnimationController::finished, this, [this](bool completed) {
    // Only a run that reached its end clears the celebration; finished(false) leaves it on screen.
    if (completed) completed_();
  });
  if (parent) parent->installEventFilter(this);
}

CelebrationOverlay::~CelebrationOverlay() = default;

void CelebrationOverlay::notified_() {
  const CelebrationPtr& next = notifier_->value();
  // completed_ sets the notifier to null, and that change ends here. A null set from elsewhere
  // does not cut short the card on screen either.
  if (!next || next == shown_) return;
  // A heavy haptic would come here; the desktop has none.
  sfx(Sfx::fanfare);
  shown_ = next;
  cover_();
  show();
  raise();
  // forward runs from the current value, which is 1 after a finished run, so without this reset
  // the new run would end at once.
  run_->jumpTo(0);
  run_->forward();
}

void CelebrationOverlay::completed_() {
  if (!shown_) return;
  shown_.reset();
  hide();
  // Comes last, so a listener that answers this change with a new celebration gets it shown and
  // the hide above does not undo it.
  if (notifier_) notifier_->setValue(nullptr);
}

void CelebrationOverlay::cover_() {
  if (parentWidget()) setGeometry(parentWidget()->rect());
}

bool CelebrationOverlay::eventFilter(QObject* watched, QEvent* event) {
  // Resizes are skipped while nothing is shown, since notified_ fits the overlay to the parent
  // before each showing.
  if (watched == parentWidget() && event->type() == QEvent::Resize && shown_) cover_();
  return QWidget::eventFilter(watched, event);
}

void CelebrationOverlay::paintEvent(QPaintEvent*) {
  if (!shown_) return;
  QPainter painter(this);
  paintCelebration(painter, QSizeF(size()), run_->value(), *shown_);
}

void CelebrationOverlay::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (!shown_) return;
  // jumpTo emits no finished signal, so completed_ has to be called directly.
  run_->jumpTo(1);
  completed_();
}

}  // namespace dravik
