// The themes as the application shows them, and the drawings of the 1200 look.
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include "core/theme/app_theme.h"
#include "core/theme/color_mix.h"
#include "core/theme/medieval_look.h"
#include "core/theme/parchment_painter.h"
#include "core/theme/wood_frame.h"
#include "support/ui_harness.h"
#include "ui/dialog_route.h"
#include "ui/icons.h"
#include "ui/wax_seal.h"
#include "ui/widgets.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

QImage paintParchment(bool dark, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  ParchmentPainter(dark).paint(painter, QSizeF(size));
  return image;
}

int distance(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

TEST(ParchmentPainterTest, EveryPaintOfOneSizeGivesTheSamePixels) {
  for (bool dark : {true, false}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    const QImage first = paintParchment(dark, {320, 240});
    EXPECT_EQ(first, paintParchment(dark, {320, 240}));
    // The wash: c1 about the centre, c2 toward the corners.
    const QColor centre = first.pixelColor(160, 120);
    EXPECT_LT(distance(centre, argb(dark ? 0xFF3A2918 : 0xFFEBDCB9)), 24);
    EXPECT_LT(distance(first.pixelColor(0, 0), centre),
              distance(argb(dark ? 0xFF1E140A : 0xFFB79A63), centre));
  }
  EXPECT_NE(paintParchment(true, {320, 240}), paintParchment(false, {320, 240}));
}

TEST(ParchmentPainterTest, RepaintsOnlyWhenTheShadeChanges) {
  EXPECT_FALSE(ParchmentPainter(true).shouldRepaint(ParchmentPainter(true)));
  EXPECT_TRUE(ParchmentPainter(true).shouldRepaint(ParchmentPainter(false)));
}

// The box around the pixels where two images differ.
QRect differenceBox(const QImage& a, const QImage& b) {
  QRect box;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (distance(a.pixelColor(x, y), b.pixelColor(x, y)) > 40) box |= QRect(x, y, 1, 1);
  return box;
}

TEST(WaxSealTest, ASealOfSize40DrawsItsIconAt19Point2Pixels) {
  WaxSeal sealed(Icons::close, 40, argb(0xFF8E1F1A));
  WaxSeal plain(Icon{}, 40, argb(0xFF8E1F1A));
  const QRect glyph = differenceBox(test::render(&sealed), test::render(&plain));
  ASSERT_FALSE(glyph.isEmpty());

  // The glyph's own outline at 19.2 pixels, against what a 24-pixel icon would cover.
  QRawFont font = QRawFont::fromFont(QFont(QString::fromLatin1(kIconFamily)));
  ASSERT_TRUE(font.isValid());
  font.setPixelSize(19.2);
  const QRectF expected =
      font.pathForGlyph(font.glyphIndexesForString(QString(QChar(0xe5cd))).front()).boundingRect();
  EXPECT_NEAR(glyph.width(), expected.width(), 1.5);
  EXPECT_NEAR(glyph.height(), expected.height(), 1.5);
  EXPECT_NEAR(glyph.center().x(), 20, 1.5);
  EXPECT_NEAR(glyph.center().y(), 20, 1.5);
  // The glyph is parchment-coloured on the seal.
  EXPECT_LT(distance(test::render(&sealed).pixelColor(20, 20), argb(0xFFF2E3C2)), 60);
}

TEST(WaxSealTest, TheBodyIsTheSealColourWithAWavyRim) {
  WaxSeal seal(Icon{}, 100, argb(0xFF8E1F1A));
  const QImage image = test::render(&seal);
  EXPECT_TRUE(test::reddish(image.pixelColor(50 + 30, 50)));
  // The rim runs between 0.86 and 1.0 of the radius: a point at 0.99 r is inside on some rays and outside on
  // others.
  int inside = 0;
  for (int i = 0; i < 360; ++i) {
    const double a = 2 * M_PI * i / 360;
    const QColor c =
        image.pixelColor(static_cast<int>(50 + 49 * std::cos(a)), static_cast<int>(50 + 49 * std::sin(a)));
    if (c.alpha() > 200 && test::reddish(c)) ++inside;
  }
  EXPECT_GT(inside, 0);
  EXPECT_LT(inside, 360);
}

TEST(WoodFrameTest, LightParchmentInsideTheWood) {
  auto* body = new QWidget;
  body->setFixedSize(100, 60);
  QWidget window;
  auto* frame = new WoodFrame(body, 12, 12, &window);
  frame->resize(frame->sizeHint());
  window.resize(frame->size());
  // Rendered through its parent: the frame's shadow effect paints it there.
  const QImage image = test::render(&window);
  // Wood at the edge (inside the 4-pixel band), light parchment in the padding.
  const QColor wood = image.pixelColor(2, image.height() / 2);
  EXPECT_LT(distance(wood, argb(0xFF4E2F15)), distance(wood, argb(0xFFEBDCB9)));
  const QColor paper = image.pixelColor(10, image.height() / 2);
  EXPECT_LT(distance(paper, argb(0xFFEBDCB9)), 90);
}

TEST(ThemeTest, StylesheetsNameNoSide) {
  for (const ThemeData& theme : {AppTheme::dark(), MedievalLook::theme(AppTheme::dark())}) {
    const QString css = theme.styleSheet();
    EXPECT_FALSE(css.contains(QStringLiteral("left"), Qt::CaseInsensitive));
    EXPECT_FALSE(css.contains(QStringLiteral("right"), Qt::CaseInsensitive));
  }
}

// Under the theme a scroll bar is a thin handle: no arrow buttons at its ends.
TEST(ThemeTest, ScrollBarsAreThinWithoutArrowButtons) {
  applyTheme(AppTheme::dark());
  QScrollArea area;
  auto* tall = new QWidget;
  tall->setMinimumSize(100, 2000);
  area.setWidget(tall);
  area.resize(200, 300);
  area.show();
  QScrollBar* bar = area.verticalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->width(), AppTheme::kScrollBarWidth);
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.orientation = Qt::Vertical;
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.pageStep = bar->pageStep();
  option.sliderPosition = bar->sliderPosition();
  option.rect = bar->rect();
  for (QStyle::SubControl arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine}) {
    EXPECT_TRUE(bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar).isEmpty());
  }
  EXPECT_GT(
      bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar).height(),
      20);
}

TEST(ThemeTest, TheBundledFamiliesStandBehindTheThemesNames) {
  struct Case {
    const char* family;
    int weight;
    const char* file;
    bool bold;
  };
  const Case cases[] = {
      {kBodyFamily, 400, "Noto Sans Arabic", false},
      {kBodyFamily, 900, "Noto Sans Arabic", true},
      {kScriptFamily, 400, "Amiri", false},
      {kIconFamily, 400, "Material Icons", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    QFont font(QString::fromLatin1(c.family));
    font.setWeight(static_cast<QFont::Weight>(c.weight));
    const QFontInfo info(font);
    EXPECT_EQ(info.family(), QString::fromLatin1(c.file));
    EXPECT_EQ(info.bold(), c.bold);
  }
}

// Labels take the era's fonts through the stylesheet: headings in the script in 1200, body text never.
TEST(ThemeTest, TheMedievalLookWritesHeadingsInTheScript) {
  struct Case {
    const char* style;
    const char* modern;
    const char* medieval;
  };
  const Case cases[] = {
      {"titleMedium", "Noto Sans Arabic", "Amiri"},
      {"headlineMedium", "Noto Sans Arabic", "Amiri"},
      {"bodyMedium", "Noto Sans Arabic", "Noto Sans Arabic"},
      {"labelLarge", "Noto Sans Arabic", "Noto Sans Arabic"},
  };
  for (bool medieval : {false, true}) {
    applyTheme(medieval ? MedievalLook::theme(AppTheme::dark()) : AppTheme::dark());
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.style) + (medieval ? " in 1200" : ""));
      QLabel label(QStringLiteral("نص"));
      label.setProperty("textStyle", QString::fromLatin1(c.style));
      label.ensurePolished();
      EXPECT_EQ(QFontInfo(label.font()).family(), QString::fromLatin1(medieval ? c.medieval : c.modern));
      EXPECT_EQ(label.palette().color(QPalette::WindowText), argb(medieval ? 0xFFF2E3C2 : 0xFFF8FAFC));
    }
  }
  applyTheme(AppTheme::dark());
}

// Letter spacing is no style-sheet property: labels naming a spaced style still get it.
TEST(ThemeTest, LabelsTakeTheirStylesLetterSpacing) {
  applyTheme(AppTheme::dark());
  const std::pair<const char*, double> cases[] = {{"displaySmall", -0.8},
                                                  {"headlineMedium", -0.4},
                                                  {"labelLarge", 0.2},
                                                  {"titleMedium", 0},
                                                  {"bodyMedium", 0}};
  for (const auto& [style, spacing] : cases) {
    SCOPED_TRACE(style);
    QLabel label(QStringLiteral("نص"));
    label.setProperty("textStyle", QString::fromLatin1(style));
    label.ensurePolished();
    EXPECT_NEAR(label.font().letterSpacing(), spacing, 0.02);  // kept in 64ths of a pixel
    if (spacing != 0) {
      EXPECT_EQ(label.font().letterSpacingType(), QFont::AbsoluteSpacing);
    }
  }
}

// A dialog's box is the theme's: the card colour with a wide corner, and in 1200 a smaller corner
// inside a gold border.
TEST(ThemeTest, DialogBoxesWearTheirErasFrame) {
  struct Case {
    bool medieval;
    int radius;
    unsigned int edge;  // a pixel on the middle of the top edge
  };
  const Case cases[] = {{false, 16, 0xFF111827}, {true, 12, 0xFFD4A84B}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.medieval ? "1200" : "modern");
    applyTheme(c.medieval ? MedievalLook::theme(AppTheme::dark()) : AppTheme::dark());
    const ThemeData& theme = appliedTheme();
    EXPECT_EQ(theme.dialogRadius, c.radius);
    EXPECT_EQ(theme.dialogColor, argb(0xFF111827));
    EXPECT_EQ(theme.dialogBorder.isValid(), c.medieval);
    if (c.medieval) {
      EXPECT_EQ(theme.dialogBorder, argb(0xFFD4A84B));
      EXPECT_DOUBLE_EQ(theme.dialogBorderWidth, 1.5);
    }
    DialogRoute route(true, {});
    QWidget* box = route.box();
    box->resize(300, 200);
    const QImage image = box->grab().toImage();
    EXPECT_LE(distance(image.pixelColor(150, 0), argb(c.edge)), 60);
    EXPECT_LE(distance(image.pixelColor(150, 100), argb(0xFF111827)), 3);
    // The corner stays outside the rounded box.
    EXPECT_GT(distance(image.pixelColor(1, 1), image.pixelColor(150, 100)), 20);
  }
  applyTheme(AppTheme::dark());
}

// A card that names no colours of its own is the theme's: a 1-pixel border in the outline variant
// round a wide corner, and in 1200 a smaller corner in bronze round the era's wood.
TEST(ThemeTest, PlainCardsWearTheThemesCard) {
  struct Case {
    bool medieval;
    int radius;
    unsigned int border, fill;
  };
  const Case cases[] = {{false, 12, 0xFF263244, 0xFF111827}, {true, 10, 0xFF8C6A33, 0xFF4A3320}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.medieval ? "1200" : "modern");
    applyTheme(c.medieval ? MedievalLook::theme(AppTheme::dark()) : AppTheme::dark());
    EXPECT_EQ(appliedTheme().cardRadius, c.radius);
    struct Card : QWidget {
      void paintEvent(QPaintEvent*) override { paintThemeCard(this); }
    } card;
    card.setAttribute(Qt::WA_TranslucentBackground);
    card.resize(200, 80);
    QImage image(card.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    card.render(&image, {}, {}, QWidget::DrawChildren);
    EXPECT_LE(distance(image.pixelColor(100, 0), argb(c.border)), 60);
    EXPECT_LE(distance(image.pixelColor(100, 40), argb(c.fill)), 3);
    EXPECT_LT(image.pixelColor(0, 0).alpha(), 20);
    // The corner's curve: inside the smaller radius the diagonal is already filled.
    EXPECT_GT(image.pixelColor(c.radius / 2 + 2, c.radius / 2 + 2).alpha(), 200);
  }
  applyTheme(AppTheme::dark());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
