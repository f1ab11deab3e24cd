/*
 * Builds statistic tiles and meters out of small text and icon widgets, and arranges tiles in a
 * grid. The grid asks its tiles how wide their lines are, derives the column count from that, and
 * uses the same pass, place_, to measure its height and to move the tiles. A tile handles its own
 * press and release, while the meters only display. MeterBar and its labelled row both end in
 * paintMeter, which does the drawing.
 */
#include "ui/stat_tiles.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/theme/color_mix.h"
#include "ui/widgets.h"
#include "ui/widgets_parts.h"

namespace dravik {

StatTile::StatTile(const StatTileOptions& options, QWidget* parent) : QWidget(parent), onTap_(options.onTap) {
  const QColor color = kitColorOr(options.color, Kit::sky);
  auto* row = new QHBoxLayout(this);
  // The side margins of 10, the icon's 20 and the spacing of 8 add up to kChromeWidth, 48. Change
  // them together, or widthFor and neededWidth give wrong widths.
  row->setContentsMargins(10, 9, 10, 9);
  row->setSpacing(8);
  row->addWidget(new IconView(options.icon, 20, color, this), 0, Qt::AlignVCenter);
  auto* column = new QVBoxLayout;
  column->setSpacing(0);
  column->addWidget(new LineText(options.label, kitFont(11, 400), argb(Kit::grey), this));
  column->addWidget(new LineText(options.value, kitFont(14, 800), Qt::white, this));
  if (!options.sub.isEmpty()) column->addWidget(new LineText(options.sub, kitFont(10, 400), color, this));
  row->addLayout(column, 1);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  if (onTap_) setCursor(Qt::PointingHandCursor);
}

void StatTile::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(eraCardColor());
  painter.drawRoundedRect(QRectF(rect()), 12, 12);
  if (pressed_) kitPaintPressed(painter, QRectF(rect()), 12);
}

// Has to measure with the font the constructor gives the value line, 14 pixels at weight 800.
int StatTile::widthFor(const QString& value) {
  return static_cast<int>(std::ceil(QFontMetricsF(kitFont(14, 800)).horizontalAdvance(value))) +
         kChromeWidth + 1;
}

// Finds the lines by type among the children, so a line added to the tile later counts too.
int StatTile::neededWidth() const {
  int widest = 0;
  for (const LineText* line : findChildren<LineText*>()) widest = std::max(widest, line->sizeHint().width());
  return widest + kChromeWidth + 1;
}
void StatTile::mousePressEvent(QMouseEvent* event) {
  // Stays false for a tile without an action, which is why the release can call onTap_ without
  // checking it again.
  pressed_ = event->button() == Qt::LeftButton && onTap_;
  update();
  event->accept();
}

void StatTile::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // Dragging out of the tile before letting go cancels the tap.
  const bool tapped = pressed_ && rect().contains(event->position().toPoint());
  pressed_ = false;
  update();
  if (tapped) onTap_();
}

// The grid becomes the tiles' parent but also keeps plain pointers to them, so a tile must not be
// null or be deleted while the grid is in use.
StatGrid::StatGrid(const std::vector<QWidget*>& tiles, int minTileWidth, QWidget* parent)
    : QWidget(parent), tiles_(tiles), minTileWidth_(std::max(1, minTileWidth)) {
  for (QWidget* tile : tiles_) tile->setParent(this);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int StatGrid::columns(int width, int minTileWidth) {
  // With a minimum of 150, a width of 500 gives 3 columns, and a width of 200 gives 2 instead of
  // 1.
  return std::max(2, width / std::max(1, minTileWidth));
}

int StatGrid::place_(int width, bool apply) const {
  // A wider grid takes more columns, never more than leave each tile its widest line uncut.
  int least = minTileWidth_;
  // The gap is added because columns() divides the plain width. For a widest line needing 160, the
  // least is 168: a width of 520 gives 3 columns of (520 - 16) / 3 = 168 pixels.
  for (QWidget* tile : tiles_)
    if (auto* stat = qobject_cast<StatTile*>(tile)) least = std::max(least, stat->neededWidth() + kGap);
  const int n = columns(width, least);
  const double tileWidth = std::max(0.0, (width - kGap * (n - 1.0)) / n);
  const int w = static_cast<int>(std::floor(tileWidth));
  int y = 0;
  for (std::size_t first = 0; first < tiles_.size(); first += n) {
    const std::size_t end = std::min(tiles_.size(), first + n);
    int rowHeight = 0;
    for (std::size_t i = first; i < end; ++i) {
      QWidget* tile = tiles_[i];
      // Each row is as high as its tallest tile, and all tiles of the row get that height.
      const int h = tile->hasHeightForWidth() ? tile->heightForWidth(w) : tile->sizeHint().height();
      rowHeight = std::max(rowHeight, h);
    }
    for (std::size_t i = first; apply && i < end; ++i) {
      // Steps by the unrounded width so that rounding does not add up. At a width of 500 with 3
      // columns the step is 169.33, the tiles start at 0, 169 and 339, and the last one, 161 wide,
      // ends exactly at 500.
      const int x = static_cast<int>(std::lround((i - first) * (tileWidth + kGap)));
      const QRect logical(x, y, w, rowHeight);
      tiles_[i]->setGeometry(QStyle::visualRect(layoutDirection(), QRect(0, 0, width, 1), logical));
    }
    y += rowHeight + kGap;
  }
  // Each row added a gap below itself, and the last one is taken off again.
  return tiles_.empty() ? 0 : y - kGap;
}

int StatGrid::heightForWidth(int width) const {
  return place_(width, false);
}

QSize StatGrid::sizeHint() const {
  const int width = 2 * minTileWidth_ + kGap;
  return {width, heightForWidth(width)};
}

void StatGrid::resizeEvent(QResizeEvent*) {
  // The one place where tiles are moved; the height queries run the same pass without applying it.
  place_(width(), true);
}

// ---- meters

void paintMeter(QPainter& painter, const QRectF& box, double value, const QColor& color,
                Qt::LayoutDirection direction) {
  // NaN and both infinities draw an empty track, since clamping alone would let NaN through.
  const double v = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
  const double radius = std::min(box.height(), box.width()) / 2;
  QPainterPath track;
  track.addRoundedRect(box, radius, radius);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(track, argb(0xFF1F2A3D));
  if (v > 0) {
    const double w = box.width() * v;
    const double x = direction == Qt::RightToLeft ? box.right() - w : box.left();
    QPainterPath bar;
    bar.addRoundedRect(QRectF(x, box.top(), w, box.height()), radius, radius);
    // Cut to the track because a very short bar has smaller corners than the track and would stick
    // out of its rounded end.
    painter.fillPath(bar.intersected(track), color);
  }
  painter.restore();
}

MeterBar::MeterBar(double value, QColor color, int height, QWidget* parent)
    : QWidget(parent), value_(value), color_(std::move(color)) {
  setFixedHeight(std::max(1, height));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MeterBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintMeter(painter, QRectF(rect()), value_, color_, layoutDirection());
}

MeterRow::MeterRow(const QString& label, double value, const QString& valueText, QColor color, Icon icon,
                   QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 4, 0, 4);
  row->setSpacing(0);
  if (!icon.isNull()) {
    row->addWidget(new IconView(icon, 16, color, this));
    row->addSpacing(6);
  }
  auto* name = new LineText(label, kitFont(12, 400), Qt::white, this);
  // Label and amount have fixed widths and the bar takes the rest, so the bars of rows under one
  // another line up as long as all or none have an icon.
  name->setFixedWidth(110);
  row->addWidget(name);
  row->addWidget(new MeterBar(value, color, 7, this), 1);
  row->addSpacing(8);
  auto* amount = new LineText(valueText, kitFont(12, 700), Qt::white, this);
  amount->setFixedWidth(54);
  amount->setAlignEnd(true);
  row->addWidget(amount);
}

}  // namespace dravik
