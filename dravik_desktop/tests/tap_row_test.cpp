// The row that is one button: which releases run its tap.
#include <QTest>

#include <gtest/gtest.h>

#include "app/kelvora_app.h"
#include "ui/tap_row.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(TapRowTest, RunsItsTapOnALeftReleaseInsideItOnly) {
  KelvoraApp app;
  int taps = 0;
  TapRow row([&] { ++taps; });
  row.resize(200, 40);
  row.show();
  struct Case {
    const char* name;
    Qt::MouseButton button;
    QPoint at;
    int taps;
  };
  const Case cases[] = {{"a left tap inside", Qt::LeftButton, QPoint(100, 20), 1},
                        {"the right button", Qt::RightButton, QPoint(100, 20), 1},
                        {"released outside", Qt::LeftButton, QPoint(260, 20), 1},
                        {"again inside", Qt::LeftButton, QPoint(5, 5), 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTest::mouseRelease(&row, c.button, {}, c.at);
    EXPECT_EQ(taps, c.taps);
  }
  EXPECT_EQ(row.cursor().shape(), Qt::PointingHandCursor);
  // Without a tap a release does nothing.
  TapRow idle({});
  idle.resize(200, 40);
  idle.show();
  QTest::mouseRelease(&idle, Qt::LeftButton, {}, QPoint(100, 20));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
