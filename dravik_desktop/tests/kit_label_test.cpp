// The kit's labels: a size such as 12.5 pixels kept, wrapped lines the body
// text's line height apart, and the text painted right to left in its colour
// without a mark above or a tail below cut off.
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/theme/app_theme.h"
#include "core/theme/color_mix.h"
#include "support/arabic_text_rules.h"
#include "support/panel_walk.h"
#include "support/ui_harness.h"
#include "ui/kit_label.h"
#include "ui/kit_text.h"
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

// Text painted straight onto a widget (a single line, a chip, a tab) keeps a half pixel too, while a
// whole size stays exactly the toolkit's font.
TEST(KitTextTest, PaintedTextKeepsAFractionalSize) {
  const QString text = QStringLiteral("الناتج المحلي 30.7 مليار دينار");
  auto advance = [&](double size) { return KitText(size, 700).advance(text); };
  EXPECT_GT(advance(12.5), advance(12) + 2);
  EXPECT_LT(advance(12.5), advance(13) - 2);
  const KitText whole(13, 700);
  EXPECT_EQ(whole.scale(), 1);
  EXPECT_EQ(whole.wholeAdvance(text), QFontMetrics(kitFont(13, 700)).horizontalAdvance(text));
  EXPECT_EQ(whole.elided(text, 60), QFontMetrics(kitFont(13, 700)).elidedText(text, Qt::ElideRight, 60));
  EXPECT_LE(KitText(12.5, 700).advance(KitText(12.5, 700).elided(text, 60)), 60);

  // A line of text is as wide as its size asks, and draws its ink inside that width.
  for (const double size : {12.0, 12.5, 13.0}) {
    SCOPED_TRACE(size);
    LineText line(text, size, 700, Qt::white);
    line.setLayoutDirection(Qt::RightToLeft);
    EXPECT_NEAR(line.sizeHint().width(), advance(size), 2.0);
    line.resize(line.sizeHint().width() + 40, line.sizeHint().height());
    QImage image(line.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    line.render(&image, {}, {}, QWidget::DrawChildren);
    int firstInk = image.width();
    for (int x = 0; x < image.width() && firstInk == image.width(); ++x)
      for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(x, y).alpha() > 40) {
          firstInk = x;
          break;
        }
    // Right to left: the text sits against the right edge, its ink starting one advance from it.
    EXPECT_NEAR(image.width() - firstInk, advance(size), 3.0);
  }
}

// A label keeps its last layouts; each change that moves the text must still reach the screen.
TEST(KitLabelTest, ALaidOutLabelFollowsItsTextFontAndWrapping) {
  const QString shortText = QStringLiteral("مصر");
  const QString longText = QStringLiteral("الناتج المحلي 30.7 مليار دينار والدين العام يرتفع كل شهر");
  auto label = kitLabel(shortText, 12.5);
  const QSize first = label->sizeHint();
  label->setText(longText);
  EXPECT_GT(label->sizeHint().width(), first.width() * 3);
  const int oneLine = label->heightForWidth(120);
  label->setWordWrap(true);
  EXPECT_GT(label->heightForWidth(120), oneLine * 2);
  EXPECT_GT(label->lineCount(120), 2);
  const int wrapped = label->heightForWidth(120);
  label->setFont(kitFont(20, 500));
  EXPECT_GT(label->heightForWidth(120), wrapped);
  label->setText(shortText);
  label->setFont(kitFont(12.5, 500));
  label->setWordWrap(false);
  EXPECT_EQ(label->sizeHint(), first);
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
    EXPECT_NEAR(label->heightForWidth(width), oneLine + (lines - 1) * size * 1.45,
                1.5);  // rounded up to whole pixels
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
  const Case cases[] = {
      {"one line", false, 0}, {"one line in a wide box", false, 600}, {"wrapped", true, 150}};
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

TEST(KitLabelTest, DrawsSignedNumbersAndPercentsIsolatedAndKeepsItsText) {
  const QString lri(QChar(0x2066)), pdi(QChar(0x2069));
  const struct {
    const char* text;
    QString drawn;
  } cases[] = {
      {"-2", lri + "-2" + pdi},
      {"+25%", lri + "+25%" + pdi},
      {"نمو 105% اليوم", QStringLiteral("نمو ") + lri + "105%" + pdi + QStringLiteral(" اليوم")},
      {"الفرق \u2212"
       "3.5 و+1",
       QStringLiteral("الفرق ") + lri +
           QStringLiteral("\u2212"
                          "3.5") +
           pdi + QStringLiteral(" و") + lri + "+1" + pdi},
      {"2020-2026", QStringLiteral("2020-2026")},
      {"3 سنوات", QStringLiteral("3 سنوات")},
  };
  for (const auto& c : cases) {
    const auto label = kitLabel(QString::fromUtf8(c.text), 14);
    EXPECT_EQ(label->drawnText(), c.drawn) << c.text;
    EXPECT_EQ(label->text(), QString::fromUtf8(c.text));
  }
}

// What the eye reads on screen, not the string handed to the layout: each sign stands on its number's
// left and each percent on its right, at a whole size and a fraction, on one line and wrapped.
TEST(KitLabelTest, PaintsEachSignAndPercentOnTheSideAReaderLooksFor) {
  const struct {
    const char* text;
    const char* seen;  // one number as it must stand on screen
  } cases[] = {
      {"+8 شرعية، +5% بحث، -4 استقرار، -5 فساد", "+8"},
      {"+8 شرعية، +5% بحث، -4 استقرار، -5 فساد", "+5%"},
      {"العلاقة -2", "-2"},
      {"السعر +105%", "+105%"},
  };
  for (const double size : {11.5, 14.0})
    for (const bool wrap : {false, true})
      for (const auto& c : cases) {
        auto label = kitLabel(QString::fromUtf8(c.text), size, wrap);
        label->setLayoutDirection(Qt::RightToLeft);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->resize(320, label->heightForWidth(320));
        const QString seen = test::seenText(label.get());
        const std::string what =
            std::string(c.text) + " at " + std::to_string(size) + " reads " + seen.toStdString();
        EXPECT_TRUE(seen.contains(QString::fromUtf8(c.seen))) << what;
        EXPECT_TRUE(test::drawnSignFaults(seen).empty()) << what;
      }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
