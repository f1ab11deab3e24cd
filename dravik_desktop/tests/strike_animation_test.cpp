// The strike scene: how many missiles are drawn and shot down, and the
// skyline's colour as the hits land, read from its pixels.
#include <QPainter>

#include "core/theme/color_mix.h"
#include "support/ui_harness.h"
#include "ui/animation.h"
#include "ui/strike_animation.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

const QSize kScene(360, 150);
// Inside the seventh building, away from every target and burst.
const QPoint kSkyline(98, 150 - 18 - 4);

QColor skylineAt(double t, int launched, int intercepted) {
  QImage image(kScene, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  StrikePainter::forStrike(t, launched, intercepted).paint(painter, QSizeF(kScene));
  return image.pixelColor(kSkyline);
}

TEST(StrikeAnimationTest, DrawsAtMostTwelveMissilesWithTheInterceptedShare) {
  struct Case {
    int launched, intercepted, drawn, shotDown;
  };
  // Halves of a missile round away from zero (24 / 1 gives 0.5).
  const Case cases[] = {{30, 15, 12, 6}, {30, 29, 12, 12}, {5, 0, 5, 0},
                        {24, 1, 12, 1},  {40, 13, 12, 4},  {8, 3, 8, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.launched << "/" << c.intercepted);
    const StrikePainter scene = StrikePainter::forStrike(0, c.launched, c.intercepted);
    EXPECT_EQ(scene.drawn(), c.drawn);
    EXPECT_EQ(scene.intercepted(), c.shotDown);
  }
}

TEST(StrikeAnimationTest, TheSkylineReddensOnlyWithTheHitsThatLanded) {
  const QColor calm = argb(0xFF2A3654);
  const QColor burning = argb(0xFF5A2A22);
  // All drawn missiles intercepted: never red.
  for (double t : {0.0, 0.3, 0.6, 0.85, 1.0}) EXPECT_EQ(skylineAt(t, 30, 29), calm) << t;
  // None intercepted: calm before the first landing, fully red once the last (j = 11) has landed.
  EXPECT_EQ(skylineAt(0.41, 12, 0), calm);
  EXPECT_EQ(skylineAt(0.81, 12, 0), burning);
  EXPECT_EQ(skylineAt(1.0, 12, 0), burning);
  // Half way through the landings the colour is between the two.
  const QColor middle = skylineAt(0.6, 12, 0);
  EXPECT_GT(middle.red(), calm.red());
  EXPECT_LT(middle.red(), burning.red());
  // Half intercepted: the six hits alone turn it fully red.
  EXPECT_EQ(skylineAt(1.0, 30, 15), burning);
}

TEST(StrikeAnimationTest, RunsOnceOverTheRunFromItsFirstBuild) {
  test::ManualClock clock;
  StrikeAnimation view(30, 15);
  EXPECT_EQ(view.height(), 150);
  EXPECT_TRUE(view.run().isAnimating());
  clock.advance(StrikeAnimation::kRunMs / 2);
  EXPECT_NEAR(view.painter().hitShare(), StrikePainter::forStrike(0.5, 30, 15).hitShare(), 1e-9);
  clock.advance(StrikeAnimation::kRunMs / 2);
  EXPECT_EQ(view.run().value(), 1.0);
  EXPECT_FALSE(view.run().isAnimating());
  EXPECT_EQ(view.painter().hitShare(), 1.0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
