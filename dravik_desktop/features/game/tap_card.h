#pragma once
// A panel that runs its tap when released inside it, painting an optional
// rounded fill and border behind its children.

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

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

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!fill_.isValid() && !border_.isValid()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(border_.isValid() ? QPen(border_, 1) : QPen(Qt::NoPen));
    p.setBrush(fill_.isValid() ? QBrush(fill_) : QBrush(Qt::NoBrush));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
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
};

}  // namespace dravik
