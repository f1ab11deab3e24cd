// Every pulse of the client follows the "haptics" switch of the running game's profile.
#include "game/controller_fixture.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

class HapticsSwitchTest : public test::ControllerTest {};

TEST_F(HapticsSwitchTest, PulsesStopWhileTheGamesProfileHasThemOff) {
  auto c = make();
  ASSERT_EQ(HapticSink::followed(), &profile);
  const Haptic kinds[] = {Haptic::selection, Haptic::medium, Haptic::heavy};
  for (Haptic kind : kinds) haptic(kind);
  EXPECT_EQ(haptics.take(), (std::vector<Haptic>{Haptic::selection, Haptic::medium, Haptic::heavy}));
  profile.setHaptics(false);
  for (Haptic kind : kinds) haptic(kind);
  c->clock().setSpeed(1);  // the clock's own click
  EXPECT_TRUE(haptics.take().empty());
  profile.setHaptics(true);
  haptic(Haptic::medium);
  EXPECT_EQ(haptics.take(), std::vector<Haptic>{Haptic::medium});
  c->clock().pause();
}

TEST_F(HapticsSwitchTest, AGameGoneLeavesTheSwitchToTheRunsProfile) {
  profile.setHaptics(false);
  auto c = make();
  c.reset();
  EXPECT_EQ(HapticSink::followed(), nullptr);
  // No run profile in the test binary: the switch reads as on.
  haptic(Haptic::heavy);
  EXPECT_EQ(haptics.take(), std::vector<Haptic>{Haptic::heavy});
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
