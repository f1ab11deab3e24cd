// Toasts: their life by text length, replacement, tapping, and their look.
#include <QPointer>
#include <QTest>

#include "app/kelvora_app.h"
#include "core/theme/color_mix.h"
#include "support/ui_harness.h"
#include "ui/animation.h"
#include "ui/toast.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

class ToastTest : public testing::Test {
 protected:
  void SetUp() override {
    app.resize(800, 600);
    app.show();
  }
  void TearDown() override {
    if (currentToast()) currentToast()->remove();
    test::runDeferredDeletes();
  }
  // Toasts still on the window (a removed one has left it).
  int toastsOnWindow() const { return static_cast<int>(app.findChildren<Toast*>().size()); }

  test::ManualClock clock;
  KelvoraApp app;
};

TEST_F(ToastTest, LivesLongerWithLongerTextsThenLeavesOverTheExit) {
  struct Case {
    int length;
    int displayMs;
  };
  const Case cases[] = {{0, 2200}, {1, 2230}, {40, 3400}, {126, 5980}, {127, 6000}, {400, 6000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    showToast(&app, QString(c.length, QChar(0x0628)));
    QPointer<Toast> toast = currentToast();
    ASSERT_TRUE(toast);
    clock.advance(c.displayMs - 1);
    EXPECT_EQ(toast->entrance().value(), 1.0);
    EXPECT_FALSE(toast->entrance().isAnimating());
    clock.advance(1);
    // The exit: the entrance backwards over 220 ms.
    EXPECT_TRUE(toast->entrance().isAnimating());
    clock.advance(Toast::kEntranceMs - 1);
    EXPECT_EQ(currentToast(), toast.data());
    EXPECT_GT(toast->entrance().value(), 0.0);
    clock.advance(1);
    EXPECT_EQ(currentToast(), nullptr);
    EXPECT_EQ(toastsOnWindow(), 0);
    test::runDeferredDeletes();
    EXPECT_FALSE(toast);
  }
}

TEST_F(ToastTest, CountsUtf16CodeUnits) {
  // One emoji is two code units.
  EXPECT_EQ(Toast::displayTimeMs(QString::fromUtf8("🙂")), 2260);
}

TEST_F(ToastTest, ASecondToastReplacesTheFirstAtOnceAndKeepsItsFullTime) {
  showToast(&app, QStringLiteral("first"));
  QPointer<Toast> first = currentToast();
  clock.advance(1500);
  showToast(&app, QStringLiteral("second"), true);
  QPointer<Toast> second = currentToast();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_FALSE(first->isVisible());
  EXPECT_EQ(toastsOnWindow(), 1);

  // The first's life would end here; it does nothing to the second.
  const int life = Toast::displayTimeMs(QStringLiteral("second"));
  clock.advance(life - 1);
  EXPECT_EQ(currentToast(), second.data());
  EXPECT_TRUE(second->isVisible());
  EXPECT_FALSE(second->entrance().isAnimating());
  clock.advance(1 + Toast::kEntranceMs);
  EXPECT_EQ(currentToast(), nullptr);
  test::runDeferredDeletes();
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
}

TEST_F(ToastTest, ATapRemovesItAndALaterToastShowsNormally) {
  showToast(&app, QStringLiteral("tap me"));
  clock.advance(300);
  QPointer<Toast> tapped = currentToast();
  ASSERT_TRUE(tapped);
  QTest::mouseClick(tapped, Qt::LeftButton, {}, tapped->rect().center());
  EXPECT_EQ(currentToast(), nullptr);
  EXPECT_EQ(toastsOnWindow(), 0);

  showToast(&app, QStringLiteral("later"));
  QPointer<Toast> later = currentToast();
  ASSERT_TRUE(later);
  clock.advance(Toast::kEntranceMs);
  EXPECT_TRUE(later->isVisible());
  EXPECT_EQ(later->entrance().value(), 1.0);
  clock.advance(Toast::displayTimeMs(QStringLiteral("later")) - Toast::kEntranceMs - 1);
  EXPECT_EQ(currentToast(), later.data());
}

TEST_F(ToastTest, WithoutAnOverlayNothingIsShown) {
  QWidget orphan;
  showToast(&orphan, QStringLiteral("nowhere"));
  EXPECT_EQ(currentToast(), nullptr);
  EXPECT_TRUE(orphan.findChildren<Toast*>().isEmpty());
}

TEST_F(ToastTest, SlidesInFromAboveAndSitsCentredAtTheTop) {
  showToast(&app, QStringLiteral("hello"));
  Toast* toast = currentToast();
  ASSERT_TRUE(toast);
  EXPECT_LT(toast->y(), 10);
  clock.advance(110);
  const int midway = toast->y();
  EXPECT_LT(midway, 10);
  clock.advance(110);
  EXPECT_EQ(toast->y(), 10);
  EXPECT_EQ(toast->width(), 520);
  EXPECT_EQ(toast->x(), (800 - 520) / 2);
  // A narrow window keeps 14 pixels on each side.
  app.resize(400, 600);
  EXPECT_EQ(toast->width(), 400 - 28);
  EXPECT_EQ(toast->x(), 14);
}

TEST_F(ToastTest, GreenForAMessageRedForAFailureWithTheIconAtTheStart) {
  for (bool error : {false, true}) {
    SCOPED_TRACE(error ? "error" : "ordinary");
    showToast(&app, QStringLiteral("message"), error);
    Toast* toast = currentToast();
    ASSERT_TRUE(toast);
    clock.advance(Toast::kEntranceMs);
    // Rendered through the window: the toast's shadow effect paints it there.
    const QImage image = test::render(&app).copy(toast->geometry());
    // The box fill in the middle, away from the text at the start.
    const QColor fill = image.pixelColor(image.width() / 3, 4);
    const QColor expected = mixColor(argb(0xFF0B1220), argb(error ? 0xFFB91C1C : 0xFF15803D), 0.85);
    EXPECT_NEAR(fill.red(), expected.red(), 3);
    EXPECT_NEAR(fill.green(), expected.green(), 3);
    // Right to left: the white icon sits at the right end, 14 pixels in.
    int white = 0;
    for (int x = image.width() - 14 - 22; x < image.width() - 14; ++x)
      for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(x, y).lightness() > 230) ++white;
    EXPECT_GT(white, 30);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
