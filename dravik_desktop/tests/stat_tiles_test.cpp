// The statistic tiles' grid by its columns, and the meters by their pixels.

#include <QPainter>

#include <functional>
#include <vector>

#include "core/theme/color_mix.h"
#include "ui/stat_tiles.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

QImage paintedBy(const QSize& size, const std::function<void(QPainter&)>& paint) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  paint(painter);
  return image;
}

TEST(StatGridTest, GivesAtLeastTwoColumnsSharingTheWidthWithGaps) {
  struct Case {
    int width;
    int minimum;
    int columns;
    int tileWidth;
  };
  const Case cases[] = {{300, 150, 2, 146}, {200, 150, 2, 96}, {620, 150, 4, 149}, {100, 150, 2, 46}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    std::vector<QWidget*> tiles;
    for (int i = 0; i < 5; ++i) {
      tiles.push_back(new StatTile({.label = QStringLiteral("الخزينة"), .value = QString::number(i)}));
      tiles.back()->setObjectName(QStringLiteral("tile-%1").arg(i));
    }
    StatGrid grid(tiles, c.minimum);
    grid.resize(c.width, grid.heightForWidth(c.width));
    grid.show();
    EXPECT_EQ(StatGrid::columns(c.width, c.minimum), c.columns);
    for (QWidget* tile : tiles) EXPECT_EQ(tile->width(), c.tileWidth);
    // Reading order runs from the right; the next row starts 8 pixels below the first.
    EXPECT_EQ(tiles[0]->geometry().right(), c.width - 1);
    EXPECT_EQ(tiles[1]->geometry().right(), c.width - 1 - c.tileWidth - StatGrid::kGap);
    EXPECT_EQ(tiles[c.columns]->y(), tiles[0]->height() + StatGrid::kGap);
    EXPECT_EQ(tiles[c.columns]->geometry().right(), c.width - 1);
  }
}

// A wide window fits more tiles in a row, but never so many that a tile is narrower than its widest
// line: the armed forces' limit line and the economy's labels were cut at 1280.
TEST(StatGridTest, FitsNoMoreColumnsThanTheWidestLineAllows) {
  struct Case {
    int width;
    const char* sub;
  };
  const Case cases[] = {{1280, "الحد 2.64 مليون (تجنيد محدود)"},
                        {1240, "90% من الناتج · فائدة 7.8%"},
                        {900, "الحد 2.64 مليون (تجنيد محدود)"},
                        {620, "الكهرباء · اضغط للتفاصيل"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    std::vector<QWidget*> tiles;
    for (int i = 0; i < 8; ++i)
      tiles.push_back(new StatTile({.label = QStringLiteral("الجنود"),
                                    .value = QString::number(i),
                                    .sub = i == 5 ? QString::fromUtf8(c.sub) : QString()}));
    StatGrid grid(tiles, 150);
    grid.resize(c.width, grid.heightForWidth(c.width));
    grid.show();
    for (QWidget* tile : tiles) EXPECT_GE(tile->width(), static_cast<StatTile*>(tile)->neededWidth());
    // Every row still shares the whole width: the first tile stands at the right edge.
    EXPECT_EQ(tiles[0]->geometry().right(), c.width - 1);
  }
}

TEST(MeterBarTest, ClampsTheValueAndFillsFromTheStartEdge) {
  const QColor bar = argb(0xFF22C55E);
  const QColor track = argb(0xFF1F2A3D);
  struct Case {
    double value;
    QColor atStart, atMiddle, atEnd;  // sampled at mid-height
  };
  const Case cases[] = {{1.7, bar, bar, bar}, {-0.2, track, track, track}, {0.5, bar, track, track}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const QImage image = paintedBy(
        {200, 8}, [&](QPainter& p) { paintMeter(p, QRectF(0, 0, 200, 8), c.value, bar, Qt::RightToLeft); });
    EXPECT_EQ(image.pixelColor(190, 4), c.atStart);
    EXPECT_EQ(image.pixelColor(90, 4), c.atMiddle);
    EXPECT_EQ(image.pixelColor(10, 4), c.atEnd);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
