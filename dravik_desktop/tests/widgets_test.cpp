// The shared controls: spark lines by their pixels.
#include <QPainter>

#include <functional>
#include <vector>

#include "core/theme/color_mix.h"
#include "ui/widgets.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

QImage paintedBy(const QSize& size, const std::function<void(QPainter&)>& paint) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  paint(painter);
  return image;
}

TEST(SparklineTest, DrawsNothingForOneValueAndAFlatLineTwoPixelsAboveTheBottom) {
  const QColor sky = argb(Kit::sky);
  const QImage single = paintedBy({120, 40}, [&](QPainter& p) {
    paintSparkline(p, {120, 40}, {5}, sky, true);
  });
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) ASSERT_EQ(qAlpha(single.pixel(x, y)), 0) << x << "," << y;

  // A 2-pixel line centred 2 pixels above the bottom covers the rows 37 and 38 of 40.
  const QImage flat = paintedBy({120, 40}, [&](QPainter& p) {
    paintSparkline(p, {120, 40}, {5, 5, 5}, sky, false);
  });
  for (int x : {5, 60, 115}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(flat.pixelColor(x, 37), sky);
    EXPECT_EQ(flat.pixelColor(x, 38), sky);
    EXPECT_EQ(qAlpha(flat.pixel(x, 36)), 0);
    EXPECT_EQ(qAlpha(flat.pixel(x, 39)), 0);
  }

  // Rising values: the first point at the bottom margin, the last at the top margin.
  const QImage rising = paintedBy({120, 40}, [&](QPainter& p) {
    paintSparkline(p, {120, 40}, {0, 10}, sky, false);
  });
  EXPECT_GT(qAlpha(rising.pixel(1, 37)), 0);
  EXPECT_GT(qAlpha(rising.pixel(118, 2)), 0);
  EXPECT_EQ(qAlpha(rising.pixel(118, 37)), 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
