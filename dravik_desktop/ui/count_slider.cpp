/*
 * Keeps one count in step between a CountTap and, where the maximum allows one, a QSlider. Either
 * control reports to changeTo_, which clamps the count, brings the controls into line and calls
 * onChanged when the count differs from before. setValue is the silent way in and also does the
 * aligning for changeTo_. The slider knows positions, not counts: countAt converts one way and
 * setValue the other.
 */
#include "ui/count_slider.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "ui/count_tap.h"

namespace dravik {

int CountSlider::steps(qint64 maximum) {
  if (maximum < 2) return 0;
  return static_cast<int>(std::min<qint64>(maximum, 200));
}

qint64 CountSlider::countAt(int position, int steps, qint64 maximum) {
  if (steps <= 0 || maximum <= 0) return 0;
  // Position 1 of 200 over a maximum of 500 is 2.5, which becomes 3.
  const double at = std::clamp(position, 0, steps) * static_cast<double>(maximum) / steps;
  return std::clamp<qint64>(static_cast<qint64>(std::floor(at + 0.5)), 0, maximum);
}

CountSlider::CountSlider(CountSliderOptions options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  // The upper bound is raised to 0 first, since std::clamp is undefined when a negative maximum
  // reverses its bounds.
  value_ = std::clamp<qint64>(options_.value, 0, std::max<qint64>(options_.maximum, 0));
  tap_ = new CountTap({.value = value_,
                       .maximum = options_.maximum,
                       .dialogTitle = options_.dialogTitle,
                       .onChanged = [this](qint64 v) { changeTo_(v); },
                       .showMaximum = true},
                      this);
  tap_->setObjectName(QStringLiteral("count-tap"));

  steps_ = steps(options_.maximum);
  if (steps_ == 0 && options_.maximum == 1 && options_.sliderAtOne) steps_ = kContinuous;
  if (steps_ > 0) {
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("count-slider"));
    slider_->setRange(0, steps_);
    const QColor color = options_.color.isValid() ? options_.color : argb(Kit::green);
    QPalette palette = slider_->palette();
    palette.setColor(QPalette::Highlight, color);
    slider_->setPalette(palette);
    setValue(value_);
    connect(slider_, &QSlider::valueChanged, this,
            [this](int position) { changeTo_(countAt(position, steps_, options_.maximum)); });
  }
  if (options_.detached) {
    setVisible(false);
    return;
  }
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto* tapRow = new QHBoxLayout;
  tapRow->setContentsMargins(0, 0, 0, 0);
  tapRow->addWidget(tap_);
  tapRow->addStretch(1);
  column->addLayout(tapRow);
  if (slider_) column->addWidget(slider_);
}

void CountSlider::setValue(qint64 value) {
  value_ = std::clamp<qint64>(value, 0, std::max<qint64>(options_.maximum, 0));
  tap_->setValue(value_);
  if (!slider_) return;
  // Unblocked, the move would come back through changeTo_ as a rounded count: 503 of 1000 stands
  // at position 101 of 200, which reads back as 505.
  const QSignalBlocker quiet(slider_);
  // The nearest position; a typed count between steps stands there too.
  const double at = options_.maximum > 0 ? static_cast<double>(value_) * steps_ / options_.maximum : 0;
  slider_->setValue(static_cast<int>(std::lround(at)));
}

void CountSlider::changeTo_(qint64 value) {
  const qint64 before = value_;
  value = std::clamp<qint64>(value, 0, std::max<qint64>(options_.maximum, 0));
  if (slider_ && slider_->isSliderDown()) {
    // While dragging, leave the handle where the hand is.
    value_ = value;
    tap_->setValue(value_);
  } else {
    // Outside a drag the handle also snaps to the position nearest the new count.
    setValue(value);
  }
  if (value_ != before && options_.onChanged) options_.onChanged(value_);
}

}  // namespace dravik
