// The round owner's output boosts: the boostable keys of both eras, the
// refusals, one boost per key, the days a boost lasts, its removal beside other
// temporary modifiers, and on world2026 the oil it adds to a day's output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/economy/owner_boost.h"
#include "model/json_util.h"
#include "rules/era.h"
#include "rules/goods.h"
#include "rules/medieval_rules.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"
#include "support/scenario_test_util.h"

namespace dravik {
// A boost is set as a percent, stored among the country's temporary modifiers as a fraction, and
// added to what mod() returns for its key. The tests follow it through set, all and remove, and
// through recomputeModifiers, which drops expired entries. The fixture tests start on day 100, so
// end days are known numbers. Where nothing may change, the whole saved state is compared before
// and after. The last test runs a real day's production to show that the modifier reaches the
// output.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
constexpr int kMe = country::arvand;
const std::string kCyberLabel = "هجوم سيبراني على الشبكة";

struct BoostWorld {
  Sim sim{fixtureState(), nullptr};
  // With the day fixed at 100, a boost of three days must end on 103.
  BoostWorld() { sim.state.day = 100; }
  CountryState& me() { return sim.state.countries[kMe]; }
  // The state as one string, so a single comparison catches a change in any saved field, not just
  // in the boosts.
  std::string saved() const { return writeJson(sim.state.toJson()); }
  // Returns copies in the order all() gives them, so tests can check positions as well as
  // contents.
  std::vector<TempModifier> boostsOf(int c) {
    std::vector<TempModifier> out;
    for (const auto& [owner, m] : OwnerBoost::all(sim))
      if (owner == c) out.push_back(m);
    return out;
  }
};

TEST(OwnerBoost, TheKeysOfBothEras) {
  const std::vector<std::pair<std::string, std::string>> keys = OwnerBoost::keys();
  ASSERT_EQ(keys.size(), 26u);
  EXPECT_EQ(keys[0], (std::pair<std::string, std::string>{"powerOutput", "الكهرباء"}));
  EXPECT_EQ(keys[1].first, "oilOutput");
  EXPECT_EQ(keys[1].second, goodDef(Good::oil).name);
  EXPECT_EQ(keys[25].first, "medicineOutput");
  EXPECT_NE(
      std::find_if(keys.begin(), keys.end(), [](const auto& k) { return k.first == "rareEarthsOutput"; }),
      keys.end());
  EXPECT_EQ(OwnerBoost::labelOf("gasOutput"), goodDef(Good::gas).name);
  // The whole key must match: a good without the suffix, a unit with the suffix and a key with a
  // trailing space are all unknown.
  for (const char* unknown : {"oil", "infantryOutput", "Output", "", "powerOutput "})
    EXPECT_EQ(OwnerBoost::labelOf(unknown), std::nullopt) << unknown;

  // From here to the end of the test labels are read in the medieval era; the checks above needed
  // the era in force before it.
  ScopedEra era(Era::medieval);
  const GoodDefMap& medieval = medievalGoodOverrides();
  ASSERT_FALSE(medieval.empty());
  for (const auto& [good, def] : medieval) {
    const std::string key = std::string(toName(good)) + "Output";
    EXPECT_EQ(OwnerBoost::labelOf(key), def.name) << key;
  }
  // The key is the same in both eras and only the label changes, so the modern name has to be
  // asked for by era.
  EXPECT_EQ(OwnerBoost::labelOf("lithiumOutput"), "خيول");
  EXPECT_NE(OwnerBoost::labelOf("lithiumOutput"), goodDefsOf(Era::modern).at(Good::lithium).name);
}

TEST(OwnerBoost, RefusalsChangeNothing) {
  // NaN compares false with both ends of the range, so a test for below or above alone would let
  // it through.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::string kPercent = "النسبة بين -90% و1000% وليست صفراً";
  struct Case {
    const char* name;
    int country;
    std::string key;
    double percent;
    std::string refusal;
  };
  const Case cases[] = {
      {"a little below -90", kMe, "oilOutput", -90.5, kPercent},
      {"a little above 1000", kMe, "oilOutput", 1000.1, kPercent},
      {"zero", kMe, "oilOutput", 0, kPercent},
      {"not a number", kMe, "oilOutput", nan, kPercent},
      {"infinite", kMe, "oilOutput", inf, kPercent},
      {"minus infinity", kMe, "oilOutput", -inf, kPercent},
      {"a dead country", country::mirel, "oilOutput", 50, "الدولة غير موجودة"},
      {"below the countries", -1, "oilOutput", 50, "الدولة غير موجودة"},
      {"past the last country", country::count, "oilOutput", 50, "الدولة غير موجودة"},
      {"a unit's name", kMe, "infantry", 50, "المادة غير معروفة"},
      {"a unit's name as output", kMe, "infantryOutput", 50, "المادة غير معروفة"},
      // The country is checked first, then the key, then the percent.
      {"dead, unknown and zero", country::mirel, "infantry", 0, "الدولة غير موجودة"},
      {"unknown and zero", kMe, "infantry", 0, "المادة غير معروفة"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoostWorld w;
    // Done before the state is saved, so the death is part of both strings and cannot hide or
    // cause a difference.
    w.sim.state.countries[country::mirel].alive = false;
    // An earlier boost of the key stays in force through a refused one.
    ASSERT_EQ(OwnerBoost::set(w.sim, kMe, "oilOutput", 5, 20), std::nullopt);
    const std::string before = w.saved();
    // Success returns no text, so a boost accepted by mistake shows as <done> and matches no
    // refusal. The 3 days differ from the 5 of the earlier boost, so a replacement would also show
    // in the saved state.
    EXPECT_EQ(OwnerBoost::set(w.sim, c.country, c.key, 3, c.percent).value_or("<done>"), c.refusal);
    EXPECT_EQ(w.saved(), before);
    ASSERT_EQ(w.boostsOf(kMe).size(), 1u);
    EXPECT_EQ(w.boostsOf(kMe)[0].value, 0.2);
  }
}

TEST(OwnerBoost, TheEndsOfTheRangeAreAccepted) {
  struct Case {
    double percent, value;
  };
  // The value is the percent over 100, compared exactly; the halves show that fractions of a
  // percent are kept, not rounded.
  for (const Case c : {Case{-90, -0.9}, Case{1000, 10}, Case{0.5, 0.005}, Case{-0.5, -0.005}}) {
    SCOPED_TRACE(c.percent);
    BoostWorld w;
    // The country may already have a modifier for this key, so the boost is measured against this
    // reading and not against zero.
    const double base = w.me().mod("powerOutput");
    EXPECT_EQ(OwnerBoost::set(w.sim, kMe, "powerOutput", 0, c.percent), std::nullopt);
    ASSERT_EQ(w.boostsOf(kMe).size(), 1u);
    EXPECT_EQ(w.boostsOf(kMe)[0].value, c.value);
    // Zero days means a boost without an end, not one that ends today.
    EXPECT_EQ(w.boostsOf(kMe)[0].until, OwnerBoost::kForever);
    EXPECT_DOUBLE_EQ(w.me().mod("powerOutput"), base + c.value);
  }
}

TEST(OwnerBoost, OneBoostPerKeyAndTheKeysAddUp) {
  BoostWorld w;
  const double oil = w.me().mod("oilOutput"), gas = w.me().mod("gasOutput");
  const double theirOil = w.sim.state.countries[country::baltora].mod("oilOutput");
  ASSERT_EQ(OwnerBoost::set(w.sim, kMe, "oilOutput", 10, 50), std::nullopt);
  ASSERT_EQ(OwnerBoost::set(w.sim, kMe, "gasOutput", 0, 25), std::nullopt);
  // Replaces the 50% set above, both value and end day, instead of adding to it.
  ASSERT_EQ(OwnerBoost::set(w.sim, kMe, "oilOutput", 3, -30), std::nullopt);
  ASSERT_EQ(OwnerBoost::set(w.sim, country::baltora, "oilOutput", 3, 40), std::nullopt);
  const std::vector<TempModifier> mine = w.boostsOf(kMe);
  ASSERT_EQ(mine.size(), 2u);
  // Gas comes first although oil was set first: the replaced oil boost went to the end of the
  // list.
  EXPECT_EQ(mine[0].key, "gasOutput");
  EXPECT_EQ(mine[1].key, "oilOutput");
  EXPECT_EQ(mine[1].value, -0.3);
  EXPECT_EQ(mine[1].until, 103);
  EXPECT_EQ(mine[1].label, "دعم الإدارة");
  // If the first boost had stayed, this would be oil + 0.2, from 0.5 - 0.3.
  EXPECT_DOUBLE_EQ(w.me().mod("oilOutput"), oil - 0.3);
  EXPECT_DOUBLE_EQ(w.me().mod("gasOutput"), gas + 0.25);
  EXPECT_DOUBLE_EQ(w.sim.state.countries[country::baltora].mod("oilOutput"), theirOil + 0.4);
  // In country order, and within a country in the order of its modifiers.
  std::vector<int> owners;
  for (const auto& [owner, m] : OwnerBoost::all(w.sim)) owners.push_back(owner);
  EXPECT_EQ(owners, (std::vector<int>{kMe, kMe, country::baltora}));
}

TEST(OwnerBoost, ABoostOfThreeDaysIsListedThroughItsLastDay) {
  BoostWorld w;
  ASSERT_EQ(OwnerBoost::set(w.sim, kMe, "steelOutput", 3, 10), std::nullopt);
  for (std::int64_t day = 100; day <= 104; ++day) {
    SCOPED_TRACE(day);
    // The day is moved by hand without a tick, so no recompute runs in between. On day 104 the
    // boost is absent from the listing because its end, 103, has passed.
    w.sim.state.day = day;
    EXPECT_EQ(w.boostsOf(kMe).size(), day <= 103 ? 1u : 0u);
  }
  // The next recompute drops it, and the modifier with it.
  w.sim.recomputeModifiers(w.me());
  EXPECT_TRUE(w.me().tempModifiers.empty());
  // A dead country's boosts are still listed.
  ASSERT_EQ(OwnerBoost::set(w.sim, kMe, "steelOutput", 0, 10), std::nullopt);
  w.me().alive = false;
  EXPECT_EQ(w.boostsOf(kMe).size(), 1u);
}

TEST(OwnerBoost, OnlyTheOwnersModifiersAreRemovedOrReplaced) {
  BoostWorld w;
  // Read before the attack is added, so the sums below count both the attack and the boost from
  // the same start.
  const double base = w.me().mod("powerOutput");
  TempModifier cyber;
  cyber.key = "powerOutput";
  cyber.value = -0.25;
  // Later than day 100, so the recomputes in this test keep it.
  cyber.until = 114;
  cyber.label = kCyberLabel;
  w.me().tempModifiers.push_back(cyber);
  // An entry pushed straight into the list does not count in mod() until this recompute; after set
  // and remove the test needs no such call.
  w.sim.recomputeModifiers(w.me());

  // Nothing of the owner's to remove: false, and the world as it was.
  const std::string before = w.saved();
  // A modifier with this key exists, but it is not the owner's, so the key alone must not be
  // enough to remove it.
  EXPECT_FALSE(OwnerBoost::remove(w.sim, kMe, "powerOutput"));
  // Indexes on either side of the country list give false as well.
  EXPECT_FALSE(OwnerBoost::remove(w.sim, -1, "powerOutput"));
  EXPECT_FALSE(OwnerBoost::remove(w.sim, country::count, "powerOutput"));
  EXPECT_EQ(w.saved(), before);

  ASSERT_EQ(OwnerBoost::set(w.sim, kMe, "powerOutput", 0, 40), std::nullopt);
  ASSERT_EQ(OwnerBoost::set(w.sim, kMe, "powerOutput", 0, 60), std::nullopt);
  // The attack and one boost: the 60 took the place of the 40 and left the attack first in the
  // list.
  ASSERT_EQ(w.me().tempModifiers.size(), 2u);
  EXPECT_EQ(w.me().tempModifiers[0], cyber);
  // The attack's -0.25 and the boost's 0.60 add up to 0.35.
  EXPECT_DOUBLE_EQ(w.me().mod("powerOutput"), base + 0.35);
  EXPECT_EQ(w.boostsOf(kMe).size(), 1u);

  EXPECT_TRUE(OwnerBoost::remove(w.sim, kMe, "powerOutput"));
  ASSERT_EQ(w.me().tempModifiers.size(), 1u);
  EXPECT_EQ(w.me().tempModifiers[0], cyber);
  EXPECT_DOUBLE_EQ(w.me().mod("powerOutput"), base - 0.25);
  EXPECT_FALSE(OwnerBoost::remove(w.sim, kMe, "powerOutput"));
}

TEST(OwnerBoostRealWorld, HalfAgainTheOilOfTheLargestProducer) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> built = builder.build(Difficulty::normal, "", "world2026", 2026);
  const std::size_t oil = enumIndex(Good::oil);
  int largest = 0;
  // The strict comparison keeps the first country on a tie. If no country produced oil, the search
  // would stay at 0 and the assertion after it would stop the test.
  for (const CountryState& c : built->state.countries)
    if (c.produced[oil] > built->state.countries[static_cast<std::size_t>(largest)].produced[oil])
      largest = c.index;
  ASSERT_GT(built->state.countries[static_cast<std::size_t>(largest)].produced[oil], 0);

  // Both worlds start from the same state and play one day, so the boost is the only difference
  // put between them.
  Sim plain(built->state, nullptr);
  Sim boosted(built->state, nullptr);
  // Read before the boost is set, since the expected ratio needs the modifier without it.
  const double before = boosted.state.countries[static_cast<std::size_t>(largest)].mod("oilOutput");
  ASSERT_EQ(OwnerBoost::set(boosted, largest, "oilOutput", 0, 50), std::nullopt);
  plain.tick();
  boosted.tick();
  const double made = plain.state.countries[static_cast<std::size_t>(largest)].produced[oil];
  ASSERT_GT(made, 0);
  // Output grows with 1 + modifier, so the gain is 1.5 only when there was no modifier before:
  // with 0.25 already there it is 1.75 / 1.25 = 1.4.
  EXPECT_NEAR(boosted.state.countries[static_cast<std::size_t>(largest)].produced[oil] / made,
              (1.5 + before) / (1 + before), 1e-9)
      << plain.state.nameOf(largest);
  // Puts the earlier modifier in the test report, so the ratio that was expected can be worked out
  // from it.
  testing::Test::RecordProperty("oil_modifier_before", std::to_string(before));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
