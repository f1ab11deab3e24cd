// The overlay painter: the selected province's pulse.
#include <cmath>

#include "ui/map/overlay_painter.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(OverlayPainterTest, ThePulseRunsFromATenthToOne) {
  EXPECT_NEAR(OverlayPainter::pulse(0), 0.55, 1e-12);
  EXPECT_NEAR(OverlayPainter::pulse(M_PI / 8), 1.0, 1e-12);
  EXPECT_NEAR(OverlayPainter::pulse(3 * M_PI / 8), 0.1, 1e-12);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
