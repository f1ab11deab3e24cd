// The shared controls: the grid's columns, meters and spark lines by their
// pixels, and the buttons' tap sound coming before their action.
#include <QPainter>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/theme/app_theme.h"
#include "core/theme/color_mix.h"
#include "game/services/audio_service.h"
#include "support/recording_audio.h"
#include "support/ui_harness.h"
#include "ui/dialog_route.h"
#include "ui/filled_button.h"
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
  const Case cases[] = {{1280, "الحد 2.64 مليون (تجنيد محدود)"}, {1240, "90% من الناتج · فائدة 7.8%"},
                        {900, "الحد 2.64 مليون (تجنيد محدود)"}, {620, "الكهرباء · اضغط للتفاصيل"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    std::vector<QWidget*> tiles;
    for (int i = 0; i < 8; ++i)
      tiles.push_back(new StatTile({.label = QStringLiteral("الجنود"), .value = QString::number(i),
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
    const QImage image = paintedBy({200, 8}, [&](QPainter& p) {
      paintMeter(p, QRectF(0, 0, 200, 8), c.value, bar, Qt::RightToLeft);
    });
    EXPECT_EQ(image.pixelColor(190, 4), c.atStart);
    EXPECT_EQ(image.pixelColor(90, 4), c.atMiddle);
    EXPECT_EQ(image.pixelColor(10, 4), c.atEnd);
  }
}

TEST(SparklineTest, DrawsNothingForOneValueAndAFlatLineTwoPixelsAboveTheBottom) {
  const QColor sky = argb(Kit::sky);
  const QImage single = paintedBy({120, 40}, [&](QPainter& p) { paintSparkline(p, {120, 40}, {5}, sky, true); });
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) ASSERT_EQ(qAlpha(single.pixel(x, y)), 0) << x << "," << y;

  // A 2-pixel line centred 2 pixels above the bottom covers the rows 37 and 38 of 40.
  const QImage flat = paintedBy({120, 40}, [&](QPainter& p) { paintSparkline(p, {120, 40}, {5, 5, 5}, sky, false); });
  for (int x : {5, 60, 115}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(flat.pixelColor(x, 37), sky);
    EXPECT_EQ(flat.pixelColor(x, 38), sky);
    EXPECT_EQ(qAlpha(flat.pixel(x, 36)), 0);
    EXPECT_EQ(qAlpha(flat.pixel(x, 39)), 0);
  }

  // Rising values: the first point at the bottom margin, the last at the top margin.
  const QImage rising = paintedBy({120, 40}, [&](QPainter& p) { paintSparkline(p, {120, 40}, {0, 10}, sky, false); });
  EXPECT_GT(qAlpha(rising.pixel(1, 37)), 0);
  EXPECT_GT(qAlpha(rising.pixel(118, 2)), 0);
  EXPECT_EQ(qAlpha(rising.pixel(118, 37)), 0);
}

class KitButtonTest : public testing::Test {
 protected:
  KitButtonTest() {
    service.start();
    AudioService::install(&service);
    log.take();
  }
  ~KitButtonTest() override { AudioService::install(nullptr); }

  test::ManualClock clock;
  test::Recording log;
  AudioService service{std::make_unique<test::RecordingBackend>(log), false,
                       [] { return static_cast<const ProfileService*>(nullptr); }};
};

TEST_F(KitButtonTest, AnEnabledButtonPlaysTheTapBeforeItsActionAndADisabledOneDoesNeither) {
  auto action = [this] { log.calls.push_back("action"); };
  PrimaryButton primary({.label = QStringLiteral("ابدأ"), .action = action});
  GhostButton ghost({.label = QStringLiteral("رجوع"), .action = action, .compact = true});
  PrimaryButton disabled({.label = QStringLiteral("معطّل")});
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{&primary, &ghost}) {
    button->resize(button->sizeHint());
    clock.advance(1000);  // beyond the taps' gap
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"tap stop", "tap volume 0.350000", "tap play", "action"}));
  }
  disabled.resize(disabled.sizeHint());
  EXPECT_FALSE(disabled.isEnabled());
  QTest::mouseClick(&disabled, Qt::LeftButton);
  EXPECT_TRUE(log.take().empty());
}

// The kit's buttons keep their own colours and corner whatever the theme; a dialog's accept of no
// colour of its own is the theme's filled button and follows the theme that is applied.
TEST(KitButtonLookTest, TheFilledButtonWearsTheAppliedThemeAndTheKitsOwnKeepTheirLook) {
  ThemeData green = AppTheme::dark();
  green.filledButton = argb(0xFF16A34A);
  green.buttonRadius = 2;
  struct Case {
    const char* name;
    const ThemeData& theme;
    bool filled;   // the theme's button, else the kit's primary one
    bool enabled;
    QColor middle;  // the fill beside the label, over black
    bool corner;    // the pixel next to the corner is filled
  };
  const ThemeData dark = AppTheme::dark();
  const Case cases[] = {
      {"theme's, dark", dark, true, true, argb(0xFFDC2626), false},
      {"theme's, disabled", dark, true, false, QColor(30, 30, 30), false},
      {"theme's, another theme", green, true, true, argb(0xFF16A34A), true},
      {"kit's primary, another theme", green, false, true, argb(0xFFF59E0B), false},
      {"kit's primary, disabled", green, false, false, argb(0xFF2A3446), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    applyTheme(c.theme);
    const ButtonOptions options{.label = QStringLiteral("تم"),
                                .action = c.enabled ? std::function<void()>([] {}) : std::function<void()>(),
                                .compact = true};
    std::unique_ptr<PrimaryButton> button(c.filled ? new FilledButton(options) : new PrimaryButton(options));
    button->resize(120, 40);
    QImage image(button->size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    button->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QColor middle = image.pixelColor(5, 20);
    EXPECT_LE(std::abs(middle.red() - c.middle.red()) + std::abs(middle.green() - c.middle.green()) +
                  std::abs(middle.blue() - c.middle.blue()),
              12)
        << middle.name().toStdString();
    EXPECT_EQ(image.pixelColor(1, 1) != QColor(Qt::black), c.corner);
  }
  applyTheme(AppTheme::dark());

  DialogRoute route(true, {});
  EXPECT_NE(qobject_cast<FilledButton*>(addDialogChoice(&route, QStringLiteral("لا"), QStringLiteral("no"),
                                                        QStringLiteral("نعم"), QStringLiteral("yes"))),
            nullptr);
  PrimaryButton* teal = addDialogChoice(&route, QStringLiteral("لا"), QStringLiteral("no-2"), QStringLiteral("نعم"),
                                        QStringLiteral("yes-2"), argb(0xFF14B8A6));
  EXPECT_EQ(qobject_cast<FilledButton*>(teal), nullptr);
}

}  // namespace
}  // namespace dravik
