// The celebration overlay on a clock moved by hand: replacement, the fanfare,
// the fade, taps and the notifier; and its confetti and card as painted.
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>

#include "core/theme/color_mix.h"
#include "game/services/audio_service.h"
#include "support/recording_audio.h"
#include "support/ui_harness.h"
#include "ui/animation.h"
#include "ui/celebration.h"
#include "ui/widgets.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

CelebrationPtr make(const char* title, unsigned int color = 0xFFE11D48) {
  return std::make_shared<const Celebration>(Celebration{
      QString::fromUtf8(title), QStringLiteral("ارتقيت في الترتيب"), iconNamed("emoji_events"), argb(color)});
}

QImage frame(const QSize& size, double t, const Celebration& c) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  paintCelebration(painter, QSizeF(size), t, c);
  return image;
}

class CelebrationOverlayTest : public testing::Test {
 protected:
  CelebrationOverlayTest() {
    service.start();
    AudioService::install(&service);
    log.take();
    screen.resize(600, 800);
    screen.show();
  }
  ~CelebrationOverlayTest() override { AudioService::install(nullptr); }

  int fanfares() {
    const auto calls = log.take();
    return static_cast<int>(std::count(calls.begin(), calls.end(), std::string("fanfare play")));
  }

  test::ManualClock clock;
  test::Recording log;
  AudioService service{std::make_unique<test::RecordingBackend>(log), false,
                       [] { return static_cast<const ProfileService*>(nullptr); }};
  QWidget screen;
  CelebrationNotifier notifier;
  CelebrationOverlay overlay{notifier, &screen};
};

TEST_F(CelebrationOverlayTest, ANewCelebrationReplacesTheShownOneAndTheSameOneDoesNothing) {
  EXPECT_FALSE(overlay.isVisible());
  const CelebrationPtr first = make("إنجاز");
  notifier.setValue(first);
  EXPECT_EQ(overlay.shown(), first);
  EXPECT_TRUE(overlay.isVisible());
  EXPECT_EQ(overlay.geometry(), screen.rect());
  EXPECT_EQ(fanfares(), 1);

  clock.advance(1000);
  const double before = overlay.run().value();
  EXPECT_GT(before, 0.3);
  // The same object again: no fanfare, no restart.
  notifier.setValue(nullptr);
  notifier.setValue(first);
  EXPECT_EQ(fanfares(), 0);
  EXPECT_EQ(overlay.run().value(), before);

  const CelebrationPtr second = make("هدف");
  notifier.setValue(second);
  EXPECT_EQ(overlay.shown(), second);
  EXPECT_EQ(fanfares(), 1);
  EXPECT_EQ(overlay.run().value(), 0.0);

  // The run completes 2600 ms after the second began, and only then empties the notifier.
  clock.advance(CelebrationOverlay::kRunMs - 1);
  EXPECT_EQ(notifier.value(), second);
  clock.advance(1);
  EXPECT_FALSE(overlay.shown());
  EXPECT_FALSE(notifier.value());
  EXPECT_FALSE(overlay.isVisible());
}

TEST_F(CelebrationOverlayTest, ATapAnywhereEndsItAndClearsTheNotifier) {
  notifier.setValue(make("إنجاز"));
  clock.advance(300);
  QTest::mouseClick(&overlay, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(overlay.run().value(), 1.0);
  EXPECT_FALSE(overlay.run().isAnimating());
  EXPECT_FALSE(overlay.shown());
  EXPECT_FALSE(notifier.value());
  EXPECT_FALSE(overlay.isVisible());
  // A new one afterwards starts from the beginning.
  notifier.setValue(make("هدف"));
  EXPECT_EQ(overlay.run().value(), 0.0);
  EXPECT_TRUE(overlay.run().isAnimating());
}

TEST(CelebrationFrameTest, FadesOutOverTheLastFifthOfTheRun) {
  const CelebrationPtr c = make("إنجاز");
  const QSize size(400, 600);
  // Inside the card's left padding at mid-height, clear of the confetti in these frames.
  const QPoint inCard(48, 300);
  const int full = qAlpha(frame(size, 0.5, *c).pixel(inCard));
  EXPECT_GE(full, 240);
  EXPECT_NEAR(qAlpha(frame(size, 0.91, *c).pixel(inCard)), full / 2.0, 3);
  const QImage gone = frame(size, 1.0, *c);
  for (int y = 0; y < size.height(); y += 3)
    for (int x = 0; x < size.width(); x += 3) ASSERT_EQ(qAlpha(gone.pixel(x, y)), 0) << x << "," << y;
}

TEST(CelebrationFrameTest, SpringsTheCardUpFromHalfItsSize) {
  const CelebrationPtr c = make("إنجاز");
  const QSize size(400, 600);
  // At t = 0 the card is half its size: its left padding is bare, the centre is covered.
  const QImage start = frame(size, 0.0, *c);
  const QImage settled = frame(size, 0.6, *c);
  EXPECT_GE(qAlpha(settled.pixel(48, 300)), 240);
  EXPECT_LT(qAlpha(start.pixel(48, 300)), 200);
  EXPECT_GE(qAlpha(start.pixel(200, 300)), 240);
}

TEST(ConfettiTest, PieceZeroTakesTheColourAndPiecesStayPutAtTheSameT) {
  const QColor color = argb(0xFFE11D48);
  const QSizeF size(400, 600);
  const auto pieces = Confetti(0.6, color).pieces(size);
  ASSERT_FALSE(pieces.empty());
  const auto zero =
      std::find_if(pieces.begin(), pieces.end(), [](const ConfettiPiece& p) { return p.index == 0; });
  ASSERT_NE(zero, pieces.end());
  QColor expected = color;
  expected.setAlphaF(0.9f);
  EXPECT_EQ(zero->color, expected);
  for (const ConfettiPiece& p : pieces) {
    if (p.index % 4 != 0) {
      EXPECT_NE(p.color.rgb(), color.rgb()) << p.index;
    }
  }
  // Nothing falls before it starts, and everything falls from above the top.
  EXPECT_TRUE(Confetti(0.0, color).pieces(size).empty());
  for (const ConfettiPiece& p : Confetti(0.02, color).pieces(size)) EXPECT_LT(p.center.y(), 0) << p.index;

  auto paint = [&](double t) {
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Confetti(t, color).paint(painter, size);
    return image;
  };
  EXPECT_EQ(paint(0.6), paint(0.6));
  EXPECT_NE(paint(0.6), paint(0.61));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
