#pragma once
// The statistic tile, the grid that lays tiles out by width, and the meters: a bar and its labelled row.

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

#include "ui/icons.h"

class QPainter;

namespace dravik {

struct StatTileOptions {
  QString label;
  QString value;
  Icon icon;
  QColor color;  // invalid: sky
  QString sub;   // empty: none
  std::function<void()> onTap;
};

class StatTile : public QWidget {
  Q_OBJECT

 public:
  explicit StatTile(const StatTileOptions& options, QWidget* parent = nullptr);

  /// The width a tile needs beyond its widest line: paddings, the icon and the space after it.
  static constexpr int kChromeWidth = 10 + 20 + 8 + 10;
  /// The width at which `value` stands on its line uncut.
  static int widthFor(const QString& value);
  /// The width at which every line of the tile (label, value and sub line) stands uncut.
  int neededWidth() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<void()> onTap_;
  bool pressed_ = false;
};

/// Tiles in reading order, in max(2, floor(W / minimum)) columns 8 pixels apart.
class StatGrid : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kGap = 8;

  StatGrid(const std::vector<QWidget*>& tiles, int minTileWidth, QWidget* parent = nullptr);

  static int columns(int width, int minTileWidth);
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  int place_(int width, bool apply) const;

  std::vector<QWidget*> tiles_;
  int minTileWidth_;
};

/// Fills `box` as a progress bar of `value` (clamped to 0 … 1) from the start edge of `direction`.
void paintMeter(QPainter& painter, const QRectF& box, double value, const QColor& color,
                Qt::LayoutDirection direction);

class MeterBar : public QWidget {
  Q_OBJECT

 public:
  MeterBar(double value, QColor color, int height, QWidget* parent = nullptr);
  double value() const { return value_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double value_;
  QColor color_;
};

class MeterRow : public QWidget {
  Q_OBJECT

 public:
  MeterRow(const QString& label, double value, const QString& valueText, QColor color, Icon icon = {},
           QWidget* parent = nullptr);
};

}  // namespace dravik
