/*
 * Draws the whole scene from the time t alone, so any frame can be painted without the ones before
 * it. StrikeAnimation runs a controller once, repaints on each of its values, and builds a fresh
 * StrikePainter for every paint. Times inside the scene are shares of that run. The sky and the
 * missiles are painted first, then the skyline and the ground over them, and the bursts last.
 */
#include "ui/strike_animation.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/theme/color_mix.h"
#include "ui/animation.h"

namespace dravik {
namespace {

// A missile's time from launch to target. The last of 12 starts at 0.385 and so lands at 0.805.
constexpr double kFlight = 0.42;
constexpr double kIntercept = 0.22;
// Widths and heights are read by the same index, so both arrays need the same length.
constexpr std::array<double, 8> kWidths = {10, 14, 8, 16, 11, 9, 13, 7};
constexpr std::array<double, 8> kHeights = {22, 34, 18, 40, 26, 16, 30, 12};

struct Burst {
  QPointF at;
  double progress;
  bool blue;
};

QPointF _lerp(const QPointF& a, const QPointF& b, double u) {
  return a + (b - a) * u;
}

// A quadratic curve from a (u = 0) to b (u = 1). It is pulled towards c without reaching it:
// halfway it is a quarter a, half c and a quarter b.
QPointF _bezier(const QPointF& a, const QPointF& c, const QPointF& b, double u) {
  const double v = 1 - u;
  return v * v * a + 2 * v * u * c + u * u * b;
}

void _paintBurst(QPainter& painter, const Burst& burst) {
  if (burst.progress >= 1) return;
  const double k = std::clamp(burst.progress, 0.0, 1.0);
  // The burst grows fast and then slows, while its colour fades evenly to nothing.
  const double radius = (burst.blue ? 12.0 : 22.0) * easeOutCurve().valueForProgress(k);
  painter.setPen(Qt::NoPen);
  painter.setBrush(withOpacity(argb(burst.blue ? 0xFF7DD3FC : 0xFFFF6A2B), 0.75 * (1 - k)));
  painter.drawEllipse(burst.at, radius, radius);
  painter.setBrush(withOpacity(Qt::white, 0.8 * (1 - k)));
  painter.drawEllipse(burst.at, 0.45 * radius, 0.45 * radius);
}

void _dot(QPainter& painter, const QPointF& at, double radius, const QColor& color) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.drawEllipse(at, radius, radius);
}

}  // namespace

StrikePainter StrikePainter::forStrike(double t, int launched, int intercepted) {
  // For 40 launched and 30 intercepted, 12 are drawn and 12 * 30 / 40 = 9 of them are shot down.
  // Up to 12 launched, the numbers stay as they are. A strike with none launched skips the
  // division.
  const int n = std::min(launched, kMaxDrawn);
  const int c =
      launched == 0 ? 0 : static_cast<int>(std::lround(static_cast<double>(n) * intercepted / launched));
  return {t, n, c};
}

double StrikePainter::hitShare() const {
  int hits = 0;
  for (int j = c_; j < n_; ++j) {
    // Repeats the launch delay and flight time of paint(), so both must change together. With 12
    // drawn and 9 intercepted, the last three land at 0.735, 0.77 and 0.805, which makes the share
    // 2/3 at t = 0.78.
    if (std::clamp((t_ - 0.035 * j) / kFlight, 0.0, 1.0) >= 1) ++hits;
  }
  return std::min(1.0, static_cast<double>(hits) / std::max(n_ - c_, 1));
}

void StrikePainter::paint(QPainter& painter, const QSizeF& size) const {
  const double w = size.width();
  const double h = size.height();
  const double g = h - 18;
  const QPointF launcher(w - 26, g);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath clip;
  clip.addRoundedRect(QRectF(QPointF(0, 0), size), 12, 12);
  painter.setClipPath(clip);

  QLinearGradient sky(0, 0, 0, h);
  sky.setColorAt(0, argb(0xFF050A16));
  sky.setColorAt(0.5, argb(0xFF0E1A33));
  sky.setColorAt(1, argb(0xFF1B2440));
  painter.fillRect(QRectF(QPointF(0, 0), size), sky);

  for (int i = 0; i <= 25; ++i) {
    // Star positions come from the index alone, so the stars stand still from frame to frame.
    const QPointF star(std::fmod(73.3 * i, w), std::fmod(37.7 * i, 0.55 * h));
    _dot(painter, star, i % 3 == 0 ? 1.1 : 0.6, argb(0x66FFFFFF));
  }

  std::vector<Burst> bursts;
  for (int j = 0; j < n_; ++j) {
    // Missiles start one after another, 0.035 apart, and one that has not started draws nothing.
    const double e = 0.035 * j;
    if (t_ < e) continue;
    const double f = std::clamp((t_ - e) / kFlight, 0.0, 1.0);
    const QPointF target(46 + 9 * ((j % 5) - 2), g);
    // The control point varies with j so the arcs do not cover each other. A curve rises half as
    // high as its control point, so the lowest arcs peak at 0.475 of the height above the ground.
    const QPointF control((launcher.x() + target.x()) / 2 + 14 * (j % 3) - 14,
                          g - (0.95 + 0.08 * (j % 4)) * h);
    const bool intercepted = j < c_;
    // The point of the arc where the missile ends: 1 is the target, while intercepted ones stop at
    // 0.62, 0.68 or 0.74.
    const double o = intercepted ? 0.62 + 0.06 * (j % 3) : 1.0;
    const double r = std::min(f, o);

    // The trail is full while the missile flies and fades out within 0.15 after its end.
    const double v = f < o ? 1.0 : std::clamp(1 - (t_ - e - kFlight * o) / 0.15, 0.0, 1.0);
    QPolygonF trail;
    for (double u = std::max(r - 0.35, 0.0); u < r; u += 0.02) trail << _bezier(launcher, control, target, u);
    // The steps of 0.02 rarely land on r, so the end is added on its own to join the trail to the
    // missile.
    trail << _bezier(launcher, control, target, r);
    QPen trailPen(withOpacity(QColor(255, 170, 60), 0.55 * v), 1.6);
    trailPen.setCapStyle(Qt::RoundCap);
    trailPen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(trailPen);
    painter.setBrush(Qt::NoBrush);
    if (v > 0) painter.drawPolyline(trail);
    if (f < o) _dot(painter, _bezier(launcher, control, target, r), 2.4, argb(0xFFFFD27A));

    if (intercepted) {
      // Timed backwards from the meeting, so the interceptor arrives just as the missile does. For
      // the first missile that is 0.42 * 0.62 = 0.2604, less 0.22: it leaves at 0.0404.
      const double leaves = e + kFlight * o - kIntercept;
      const QPointF from(36 + 7 * (j % 4), g);
      const QPointF meet = _bezier(launcher, control, target, o);
      if (t_ >= leaves) {
        const double k = std::clamp((t_ - leaves) / kIntercept, 0.0, 1.0);
        if (k < 1) {
          const QPointF head = _lerp(from, meet, k);
          painter.setPen(QPen(argb(0xAA7DD3FC), 1.3));
          painter.drawLine(_lerp(from, meet, std::max(k - 0.3, 0.0)), head);
          _dot(painter, head, 1.8, argb(0xFFBDEBFF));
        }
      }
      if (f >= o) bursts.push_back({meet, (t_ - e - kFlight * o) / 0.18, true});
    } else if (f >= 1) {
      bursts.push_back({target, (t_ - e - kFlight) / 0.2, false});
    }
  }

  const QColor buildings = mixColor(argb(0xFF2A3654), argb(0xFF5A2A22), hitShare());
  double x = 8;
  for (std::size_t b = 0; b < kWidths.size(); ++b) {
    painter.fillRect(QRectF(x, g - kHeights[b], kWidths[b], kHeights[b]), buildings);
    x += kWidths[b] + 2;
  }
  painter.fillRect(QRectF(0, g, w, h - g), argb(0xFF0A1222));
  painter.fillRect(QRectF(launcher.x() - 8, g - 6, 16, 6), argb(0xFF3B4A66));
  // Kept until now so that the buildings and the ground do not cover the bursts.
  for (const Burst& burst : bursts) _paintBurst(painter, burst);
  painter.restore();
}

StrikeAnimation::StrikeAnimation(int launched, int intercepted, int height, QWidget* parent)
    : QWidget(parent),
      launched_(launched),
      intercepted_(intercepted),
      run_(new AnimationController(kRunMs, this)) {
  setFixedHeight(height);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(run_, &AnimationController::valueChanged, this, qOverload<>(&QWidget::update));
  run_->forward();
}

StrikePainter StrikeAnimation::painter() const {
  return StrikePainter::forStrike(run_->value(), launched_, intercepted_);
}

void StrikeAnimation::paintEvent(QPaintEvent*) {
  QPainter p(this);
  painter().paint(p, QSizeF(size()));
}

}  // namespace dravik
