// A step that waits for a widget's first frame: it runs once, on the turn after
// that paint, and never for a widget gone before it.
#include <gtest/gtest.h>

#include <QWidget>

#include <memory>

#include "support/ui_harness.h"
#include "ui/later.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::runFrame;

TEST(AfterFirstPaintTest, RunsOnceOnTheTurnAfterTheFirstPaint) {
  enum class Gone { never, beforeItsPaint, beforeTheTurnAfter };
  struct Case {
    const char* what;
    bool shown;
    Gone gone;
    int runs;
  };
  const Case cases[] = {
      {"shown and painted", true, Gone::never, 1},
      {"never shown, so never painted", false, Gone::never, 0},
      {"destroyed before its first paint", true, Gone::beforeItsPaint, 0},
      {"destroyed between its paint and the turn after", true, Gone::beforeTheTurnAfter, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto widget = std::make_unique<QWidget>();
    widget->resize(200, 100);
    int runs = 0;
    afterFirstPaint(widget.get(), [&runs] { ++runs; });
    if (k.gone == Gone::beforeItsPaint) widget.reset();
    if (widget && k.shown) {
      widget->show();
      // Painted here and now, as a frame of the window would paint it.
      widget->grab();
      EXPECT_EQ(runs, 0) << "the painted frame comes first";
    }
    if (k.gone == Gone::beforeTheTurnAfter) widget.reset();
    runFrame();
    EXPECT_EQ(runs, k.runs);
    if (widget && k.shown) {
      widget->grab();
      runFrame();
      EXPECT_EQ(runs, k.runs) << "later paints run nothing";
    }
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
