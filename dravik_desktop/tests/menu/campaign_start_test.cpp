// A new campaign: the progress dialog first, the build a moment later, the
// campaign counted, the talents applied when asked, and a failed build refused.
#include <QLabel>

#include "features/menu/campaign_start.h"
#include "menu/menu_fixture.h"
#include "ui/dialog_route.h"

#include "engine/core/sim.h"
#include "model/game_state.h"

namespace dravik::test {
// Runs startCampaign on a clock the test moves by hand and checks what the build leaves behind.
// The helper run starts a campaign from the blank page, records whether the dialog came first and
// whether the build came early, and hands the built world back. The tests compare its treasury
// with that of a world built directly by plainTreasury, and the campaign count with its value
// before the run. The factor 1.24 relies on the three talent levels bought in SetUp.
inline namespace DRAVIK_UNITY_ID {

class CampaignStartTest : public MenuTest {
 protected:
  void SetUp() override {
    page = showBlankPage(blank);
    profile.addXp(1'000'000);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(profile.upgradeTalent(QStringLiteral("treasury")));
  }

  /// Starts a campaign from the blank page and runs it to its end.
  std::unique_ptr<Sim> run(CampaignStart start) {
    std::unique_ptr<Sim> built;
    bool done = false;
    // The callback writes into locals of run, so the build has to end before run returns, which is
    // why the clock is taken through the whole delay. It is expected for a failed build too, with
    // a null world.
    startCampaign(page, std::move(start), [&](std::unique_ptr<Sim> sim) {
      built = std::move(sim);
      done = true;
    });
    dialog = blank.findChild<DialogRoute*>(QStringLiteral("building-world"));
    dialogShownFirst = dialog && !done;
    clock.advance(kBuildDelayMs - 1);
    builtEarly = done;
    clock.advance(1);
    EXPECT_TRUE(done);
    return built;
  }

  // Uses the same scenario, country and difficulty as the campaign under test but no talents, so
  // the ratio of the two treasuries is the talent factor alone.
  double plainTreasury(std::int64_t seed) {
    ScenarioBuilder builder(fixtureAssets()->atlas, fixtureAssets()->catalog);
    const auto sim = builder.build(Difficulty::normal, "ARV", "world2026", seed);
    return sim->state.countries[sim->state.player].treasury;
  }

  KelvoraApp blank;
  QWidget* page = nullptr;
  // A QPointer turns null when its object is deleted, so the tests accept either a null pointer or
  // a dialog that reports itself closed.
  QPointer<DialogRoute> dialog;
  bool dialogShownFirst = false;
  bool builtEarly = false;
};

TEST_F(CampaignStartTest, BuildsBehindTheProgressDialogCountsAndAppliesTalentsWhenAsked) {
  struct Case {
    const char* name;
    bool talents;
    bool withProfile;
    double treasuryFactor;
    int counted;
  };
  const Case cases[] = {
      {"talents on: treasury at level 3", true, true, 1.24, 1},
      {"talents off", false, true, 1.0, 1},
      {"no profile: nothing counted or applied", true, false, 1.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read again for each case, because the profile lives through the loop and already holds the
    // campaigns of earlier cases.
    const std::int64_t before = profile.campaigns();
    const auto sim = run({.assets = fixtureAssets(),
                          .scenario = "world2026",
                          .country = "ARV",
                          .difficulty = Difficulty::normal,
                          .seed = 41,
                          .talents = c.talents,
                          .profile = c.withProfile ? &profile : nullptr});
    ASSERT_TRUE(sim);
    EXPECT_TRUE(dialogShownFirst);
    EXPECT_FALSE(builtEarly);
    EXPECT_TRUE(!dialog || dialog->closed());
    EXPECT_EQ(sim->state.seed, 41);
    EXPECT_DOUBLE_EQ(sim->state.countries[sim->state.player].treasury, plainTreasury(41) * c.treasuryFactor);
    EXPECT_EQ(profile.campaigns(), before + c.counted);
  }
}

TEST_F(CampaignStartTest, AFailedBuildClosesTheDialogAndShowsAnErrorToast) {
  // Works on a copy, since clearing the atlas in the shared fixture set would reach the other
  // tests.
  auto broken = std::make_shared<GameAssets>(*fixtureAssets());
  broken->atlas = nullptr;
  const std::int64_t before = profile.campaigns();
  const auto sim = run({.assets = broken, .scenario = "world2026", .country = "ARV", .profile = &profile});
  EXPECT_FALSE(sim);
  EXPECT_TRUE(!dialog || dialog->closed());
  ASSERT_TRUE(currentToast());
  EXPECT_EQ(currentToast()->text(), QString::fromUtf8("تعذر بناء العالم"));
  EXPECT_TRUE(currentToast()->error());
  EXPECT_EQ(profile.campaigns(), before);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::test
