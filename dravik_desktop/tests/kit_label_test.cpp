// The kit's labels: a size such as 12.5 pixels kept, wrapped lines the body
// text's line height apart, and the text painted right to left in its colour
// without a mark above or a tail below cut off.
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/theme/app_theme.h"
#include "core/theme/color_mix.h"
#include "support/ui_harness.h"
#include "ui/kit_label.h"
#include "ui/widgets.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

// Accents above (hamza, fatha, shadda) and letters with tails below.
const QString kMarked = QStringLiteral("أَمِيرٌ إِقْلِيمٌ قُوَّةٌ يَجْرِي");

std::unique_ptr<KitLabel> kitLabel(const QString& text, double size, bool wrap = false) {
  std::unique_ptr<KitLabel> label(qobject_cast<KitLabel*>(plainLabel(text, size, 500, argb(0xFFF59E0B))));
  label->setWordWrap(wrap);
  label->ensurePolished();
  return label;
}

int apart(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

/// The rows of `image` that hold any ink.
std::pair<int, int> inkRows(const QImage& image) {
  int first = -1, last = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).alpha() > 40) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return {first, last};
}

TEST(KitLabelTest, AFractionalSizeStaysBetweenItsWholeNeighbours) {
  const QString text = QStringLiteral("الناتج المحلي 30.7 مليار دينار");
  auto wide = [&](double size) { return kitLabel(text, size)->sizeHint().width(); };
  EXPECT_GT(wide(12.5), wide(12) + 2);
  EXPECT_LT(wide(12.5), wide(13) - 2);
  auto label = kitLabel(text, 12.5);
  EXPECT_DOUBLE_EQ(label->pixelSize(), 12.5);
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  // A font given later wins over the size first asked for.
  label->setFont(kitFont(20, 500));
  EXPECT_DOUBLE_EQ(label->pixelSize(), 20);
  EXPECT_GT(label->sizeHint().width(), wide(13));
}

TEST(KitLabelTest, WrappedLinesStandTheBodyLineHeightApart) {
  EXPECT_DOUBLE_EQ(appliedTheme().bodyMedium.lineHeight, 1.45);
  for (double size : {11.0, 12.5, 14.0}) {
    SCOPED_TRACE(size);
    auto label = kitLabel(kMarked + QLatin1Char(' ') + kMarked + QLatin1Char(' ') + kMarked, size, true);
    EXPECT_DOUBLE_EQ(label->linePitch(), size * 1.45);
    const QFontMetricsF fm(kitFont(size * 4, 500));
    const double oneLine = fm.height() / 4;
    const int width = label->minimumSizeHint().width() + 20;
    const int lines = label->lineCount(width);
    ASSERT_GE(lines, 3);
    EXPECT_NEAR(label->heightForWidth(width), oneLine + (lines - 1) * size * 1.45, 1.5);  // rounded up to whole pixels
    // One line keeps the font's whole height, as it had before.
    EXPECT_EQ(label->lineCount(100000), 1);
    EXPECT_NEAR(label->heightForWidth(100000), oneLine, 1.01);
    EXPECT_NEAR(label->minimumSizeHint().height(), oneLine, 1.01);
  }
}

TEST(KitLabelTest, PaintsRightToLeftInItsColourWithNothingCut) {
  struct Case {
    const char* name;
    bool wrap;
    int width;  // 0: its own hint
  };
  const Case cases[] = {{"one line", false, 0}, {"one line in a wide box", false, 600}, {"wrapped", true, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto label = kitLabel(kMarked, 12.5, c.wrap);
    label->setLayoutDirection(Qt::RightToLeft);
    const int width = c.width ? c.width : label->sizeHint().width();
    label->resize(width, label->heightForWidth(width));
    const QImage image = test::render(label.get(), QWidget::DrawChildren);
    const auto [top, bottom] = inkRows(image);
    ASSERT_GE(top, 0) << "nothing painted";
    EXPECT_GT(top, 0) << "cut at the top";
    EXPECT_LT(bottom, image.height() - 1) << "cut at the bottom";
    // The ink is the label's colour, and it starts from the right.
    int amber = 0, leftHalf = 0, inked = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor p = image.pixelColor(x, y);
        if (p.alpha() < 200) continue;
        ++inked;
        if (apart(p, argb(0xFFF59E0B)) < 60) ++amber;
        if (x < width / 2) ++leftHalf;
      }
    EXPECT_GT(amber, inked / 2);
    if (c.width == 600) {
      EXPECT_EQ(leftHalf, 0);
    }
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
