// The inflation tools: the explanation of causes, liquidity absorption within
// its real-day window, and price controls.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/sim.h"
#include "engine/economy/inflation_system.h"
#include "model/json_util.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
// Checks how inflation is explained, lowered and held down for one country. The causes are a list
// of shares that add up to the target rate before resistance is applied, and the two tools act on
// the country at once. Both tools remember in the world's stats when they were last used, so the
// tests move the day by hand to step inside and outside the real-day window. Offline that window
// is two game days.
inline namespace DRAVIK_UNITY_ID {

constexpr int kMe = fixture::country::arvand;

// Each test gets a new fixture, and with it a world at day 10 with an inflation of 5 % and money
// for ten absorptions.
class Inflation : public ::testing::Test {
 protected:
  Inflation() {
    me().modifiers.clear();
    me().gdp = 1000;  // an absorption costs 10
    me().treasury = 100;
    me().inflation = 0.05;
    sim.state.day = 10;
  }
  CountryState& me() { return sim.state.countries[kMe]; }
  std::string saved() const { return writeJson(sim.state.toJson()); }
  void expectRefused(const std::optional<std::string>& refusal, const std::string& before, const char* text) {
    // A tool that succeeds returns an empty optional, which never equals a text, so this one
    // comparison checks both that it refused and why.
    EXPECT_EQ(refusal, text);
    EXPECT_EQ(saved(), before);
  }

  // Must stay declared before the reference below, which is bound to a system inside it; members
  // are initialised in the order of their declaration.
  Sim sim{fixtureState(), nullptr};
  InflationSystem& tools = sim.inflation();
};

TEST_F(Inflation, CausesInTheirOrder) {
  struct Case {
    const char* name;
    std::function<void(CountryState&)> setup;
    std::vector<std::pair<std::string, double>> lines;
  };
  // The expected lines are compared by position, so their order is part of the check. In the full
  // case half the food missing gives 0.03, a quarter of the fuel 0.015 and a fifth of the power
  // 0.012. Debt counts above 1.2 times GDP: 1500 / 1000 is 0.3 over, for 0.006. With the base and
  // the policy the target is 0.093.
  const Case cases[] = {
      {"only the base", [](CountryState&) {}, {{"base", 0.02}}},
      {"shortages at the threshold count nothing",
       [](CountryState& c) {
         c.shortage[enumIndex(Good::food)] = 0.001;
         c.powerRatio = 0.9995;
         // Exactly 1.2 times the GDP of 1000, the most debt that adds no line.
         c.debt = 1200;
         c.modifiers = {{"inflation", 0}};
       },
       {{"base", 0.02}}},
      {"every cause",
       [](CountryState& c) {
         c.shortage[enumIndex(Good::food)] = 0.5;
         c.shortage[enumIndex(Good::fuel)] = 0.25;
         c.powerRatio = 0.8;
         c.debt = 1500;
         c.modifiers = {{"inflation", 0.01}};
       },
       {{"base", 0.02},
        {"food", 0.03},
        {"fuel", 0.015},
        {"power", 0.012},
        {"debt", 0.006},
        {"policy", 0.01}}},
      {"debt without a GDP counts nothing",
       [](CountryState& c) {
         // Without a GDP there is no debt ratio to form, so even a large debt adds no line.
         c.gdp = 0;
         c.debt = 1e6;
       },
       {{"base", 0.02}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sim world{fixtureState(), nullptr};
    CountryState& nation = world.state.countries[kMe];
    nation.modifiers.clear();
    nation.gdp = 1000;
    c.setup(nation);
    const std::vector<InflationCause> causes = world.inflation().causes(kMe);
    // Stops here on a different length, since the loop indexes both lists.
    ASSERT_EQ(causes.size(), c.lines.size());
    double sum = 0;
    for (std::size_t i = 0; i < causes.size(); ++i) {
      EXPECT_EQ(causes[i].key, c.lines[i].first);
      EXPECT_NEAR(causes[i].share, c.lines[i].second, 1e-12) << causes[i].key;
      sum += causes[i].share;
    }
    // Holds because no case sets a resistance, which would scale the sum down.
    EXPECT_DOUBLE_EQ(world.inflation().target(kMe), sum);
  }
}

TEST_F(Inflation, CauseTextsAndThePolicyLineBySign) {
  me().modifiers = {{"inflation", 0.02}, {"inflationResist", 0.25}};
  std::vector<InflationCause> causes = tools.causes(kMe);
  ASSERT_EQ(causes.size(), 2u);
  EXPECT_EQ(causes[0], (InflationCause{"base", "المستوى الطبيعي لكل اقتصاد", 0.02, "لا يحتاج علاجاً"}));
  EXPECT_EQ(causes[1], (InflationCause{"policy", "قوانين وأحداث ترفعه", 0.02,
                                       "راجع السياسة النقدية والدعم في القوانين"}));
  // The shares 0.02 + 0.02 are cut by the resistance of a quarter, giving 0.03. Resistance has no
  // line among the causes, which is why two are expected above.
  EXPECT_DOUBLE_EQ(tools.target(kMe), 0.04 * 0.75);
  EXPECT_EQ(tools.resistance(kMe), 0.25);

  me().modifiers = {{"inflation", -0.03}};
  causes = tools.causes(kMe);
  EXPECT_EQ(causes.back(), (InflationCause{"policy", "قوانين وإجراءات تخفضه", -0.03, "تعمل لصالحك"}));
  // The target is not held at zero: 0.02 - 0.03 stays negative.
  EXPECT_DOUBLE_EQ(tools.target(kMe), -0.01);
}

TEST_F(Inflation, ThreeAbsorptionsPerRealDay) {
  for (int i = 0; i < 3; ++i) ASSERT_EQ(tools.absorb(kMe), std::nullopt) << i;
  // Each absorption takes off one point, 0.05 down to 0.02, and costs 1 % of GDP, 100 down to 70.
  EXPECT_NEAR(me().inflation, 0.02, 1e-12);
  EXPECT_EQ(me().treasury, 70);
  EXPECT_EQ(tools.absorbedToday(kMe), 3);
  // One stat holds the day the window opened and the other the uses within it. A window opened on
  // day 10 covers days 10 and 11.
  EXPECT_EQ(sim.state.stat("infa_d_0"), 10);
  EXPECT_EQ(sim.state.stat("infa_n_0"), 3);
  EXPECT_TRUE(me().ledger.empty());

  // Offline a real day is two game days.
  expectRefused(tools.absorb(kMe), saved(), "امتصاص السيولة 3 مرات في اليوم الحقيقي");
  sim.state.day = 11;
  expectRefused(tools.absorb(kMe), saved(), "امتصاص السيولة 3 مرات في اليوم الحقيقي");
  sim.state.day = 12;
  // The count reads zero once the window has passed, before a new absorption rewrites the stored
  // stats.
  EXPECT_EQ(tools.absorbedToday(kMe), 0);
  EXPECT_EQ(tools.absorb(kMe), std::nullopt);
  EXPECT_EQ(sim.state.stat("infa_d_0"), 12);
  EXPECT_EQ(tools.absorbedToday(kMe), 1);
}

TEST_F(Inflation, AbsorptionRefusalsAndTheFloor) {
  me().inflation = 0.005;
  // A full point would lead to -0.005; the result stops at exactly zero, and from there on
  // absorbing is refused.
  EXPECT_EQ(tools.absorb(kMe), std::nullopt);
  EXPECT_EQ(me().inflation, 0);
  expectRefused(tools.absorb(kMe), saved(), "لا تضخم لنخفّضه");
  me().inflation = -0.01;
  expectRefused(tools.absorb(kMe), saved(), "لا تضخم لنخفّضه");
  me().inflation = 0.05;
  // Just under the price of 10, so the refusal comes from the treasury and not from the inflation.
  me().treasury = 9.99;
  expectRefused(tools.absorb(kMe), saved(), "الخزينة لا تكفي");
  EXPECT_DOUBLE_EQ(tools.absorbPrice(kMe), 10);
}

TEST_F(Inflation, PriceControlsOncePerRealDay) {
  // A copy with its modifiers recomputed serves as the baseline, since the fixture emptied them.
  // The differences below then show the controls alone.
  CountryState plain = me();
  sim.recomputeModifiers(plain);
  ASSERT_EQ(tools.priceControls(kMe), std::nullopt);
  // The 12 is the last day in force, so controls begun on day 10 cover days 10, 11 and 12.
  EXPECT_EQ(me().tempModifiers, (std::vector<TempModifier>{{"inflation", -0.03, 12, "تثبيت الأسعار"},
                                                           {"gdpGrowth", -0.01, 12, "تثبيت الأسعار"}}));
  EXPECT_EQ(sim.state.stat("infc_0"), 10);
  EXPECT_EQ(me().treasury, 100);  // costs nothing
  EXPECT_TRUE(tools.controlsOn(kMe));
  // In force at once.
  EXPECT_NEAR(me().mod("inflation") - plain.mod("inflation"), -0.03, 1e-12);
  EXPECT_NEAR(me().mod("gdpGrowth") - plain.mod("gdpGrowth"), -0.01, 1e-12);

  for (std::int64_t day : {10, 11, 12}) {
    sim.state.day = day;
    expectRefused(tools.priceControls(kMe), saved(), "تثبيت الأسعار سارٍ الآن");
  }
  sim.state.day = 13;
  EXPECT_FALSE(tools.controlsOn(kMe));
  EXPECT_EQ(tools.priceControls(kMe), std::nullopt);

  // Controls lifted early (an edited world) still wait out the real day.
  me().tempModifiers.clear();
  sim.state.day = 14;
  // With the modifiers gone the controls no longer count as running, so the refusal changes to the
  // once-a-day one: day 14 is still in the real day begun on day 13. Otherwise three days of
  // controls outlast the two-day window and hide this check.
  expectRefused(tools.priceControls(kMe), saved(), "تثبيت الأسعار مرة في اليوم الحقيقي");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
