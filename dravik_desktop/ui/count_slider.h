#pragma once
// A count of units chosen two ways: typed through a CountTap, or dragged on a
// slider of one step per unit, at most 200 steps, each position rounded to a
// whole count.

#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <functional>

class QSlider;

namespace dravik {

class CountTap;

struct CountSliderOptions {
  qint64 value = 0;
  qint64 maximum = 0;
  QString dialogTitle;  // of the CountTap's dialog
  std::function<void(qint64)> onChanged;
  /// With a maximum of 1: a continuous slider (true) or none (false).
  bool sliderAtOne = false;
  QColor color;  // invalid: the kit's green
  /// The caller puts tap() and slider() into its own layout; the CountSlider itself stays empty.
  bool detached = false;
};

class CountSlider : public QWidget {
  Q_OBJECT

 public:
  /// Positions of a continuous slider (a maximum of 1 with `sliderAtOne`).
  static constexpr int kContinuous = 1000;

  explicit CountSlider(CountSliderOptions options, QWidget* parent = nullptr);

  /// The slider's steps for a maximum: min(maximum, 200); 0 below 2.
  static int steps(qint64 maximum);
  /// The whole count at a slider position of `steps` positions over 0 … maximum, rounded, halves up.
  static qint64 countAt(int position, int steps, qint64 maximum);

  qint64 value() const { return value_; }
  /// Moves tap and slider to `value` (clamped to 0 … maximum) without calling onChanged.
  void setValue(qint64 value);
  CountTap* tap() const { return tap_; }
  /// nullptr when the maximum gives none.
  QSlider* slider() const { return slider_; }

 private:
  void changeTo_(qint64 value);

  CountSliderOptions options_;
  qint64 value_ = 0;
  int steps_ = 0;
  CountTap* tap_;
  QSlider* slider_ = nullptr;
};

}  // namespace dravik
