#pragma once
// A panel that runs its tap when released inside it, painting an optional
// rounded fill (flat, a vertical or a radial gradient), border and soft shadow
// behind its children.

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <utility>

#include "core/theme/color_mix.h"

namespace dravik {

class TapCard : public QWidget {
 public:
  TapCard(std::function<void()> tap, QColor fill, QColor border, QWidget* parent, double radius = 14)
      : QWidget(parent), tap_(std::move(tap)), fill_(fill), border_(border), radius_(radius) {
    if (tap_) setCursor(Qt::PointingHandCursor);
  }

  void setTap(std::function<void()> tap) {
    tap_ = std::move(tap);
    setCursor(Qt::PointingHandCursor);
  }
  /// The fill runs from the flat fill at the top (or at the centre when `radial`) into `end`.
  void setGradient(QColor end, bool radial = false) {
    end_ = end;
    radial_ = radial;
  }
  void setBorderWidth(double width) { borderWidth_ = width; }
  /// A soft shadow below the panel, inside its own box: the panel keeps `shadowDepth` free at the bottom.
  void setShadow(QColor shadow) { shadow_ = shadow; }

  QColor fill() const { return fill_; }
  QColor fillEnd() const { return end_; }
  bool radial() const { return radial_; }
  QColor border() const { return border_; }
  double borderWidth() const { return borderWidth_; }
  QColor shadow() const { return shadow_; }

  static constexpr int kShadowDepth = 4;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!fill_.isValid() && !border_.isValid()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double inset = border_.isValid() ? borderWidth_ / 2 : 0.5;
    QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    if (shadow_.isValid()) {
      box.adjust(0, 0, 0, -kShadowDepth);
      // Layers that fade outwards stand in for a blur.
      p.setPen(Qt::NoPen);
      for (int i = kShadowDepth; i >= 1; --i) {
        QColor layer = shadow_;
        layer.setAlphaF(shadow_.alphaF() * (1.0 - (i - 1.0) / kShadowDepth) * 0.5);
        p.setBrush(layer);
        p.drawRoundedRect(box.translated(0, i).adjusted(-i / 2.0, 0, i / 2.0, 0), radius_ + i / 2.0,
                          radius_ + i / 2.0);
      }
    }
    p.setPen(border_.isValid() ? QPen(border_, borderWidth_) : QPen(Qt::NoPen));
    if (fill_.isValid() && end_.isValid()) {
      if (radial_) {
        QRadialGradient g(box.center(), std::min(box.width(), box.height()) / 2);
        g.setColorAt(0, fill_);
        g.setColorAt(1, end_);
        p.setBrush(g);
      } else {
        QLinearGradient g(box.topLeft(), box.bottomLeft());
        g.setColorAt(0, fill_);
        g.setColorAt(1, end_);
        p.setBrush(g);
      }
    } else {
      p.setBrush(fill_.isValid() ? QBrush(fill_) : QBrush(Qt::NoBrush));
    }
    p.drawRoundedRect(box, radius_, radius_);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // A card without a tap is only a drawing: a release on it belongs to the card around it.
    if (!tap_) {
      event->ignore();
      return;
    }
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) tap_();
  }

 private:
  std::function<void()> tap_;
  QColor fill_;
  QColor border_;
  double radius_;
  QColor end_;
  bool radial_ = false;
  double borderWidth_ = 1;
  QColor shadow_;
};

}  // namespace dravik
