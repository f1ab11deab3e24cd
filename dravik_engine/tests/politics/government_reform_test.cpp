/*
 * Sets up one country's government, influence, stability and legitimacy, calls reformGovernment,
 * then compares the returned text and the state left behind. An empty optional means the reform
 * went through; otherwise it holds the refusal message and the state must be untouched. The tests
 * cover the order of the checks, the exact thresholds, the legitimacy and election changes, and
 * the modifiers and news that follow a reform. Gtest builds a new fixture, and with it a new Sim,
 * for each test, but rows of one table share theirs.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/sim.h"
#include "engine/politics/government_reform.h"
#include "model/json_util.h"
#include "rules/traits.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

constexpr int kCountry = fixture::country::arvand;

struct ReformFixture : ::testing::Test {
  Sim sim{fixtureState(), nullptr};
  CountryState& country() { return sim.state.countries[kCountry]; }

  // Writes these four fields and nothing else. Modifiers keep their old values until
  // recomputeModifiers runs, and the election day is left to the caller.
  void prepare(std::string government, double influence, double stability, double legitimacy = 60) {
    country().government = std::move(government);
    country().influence = influence;
    country().stability = stability;
    country().legitimacy = legitimacy;
  }
};

struct Refusal {
  const char* name;
  const char* current;
  const char* target;
  double influence;
  double stability;
  const char* message;
};

TEST_F(ReformFixture, RefusalsInOrderChangeNothing) {
  // Several rows break two rules at once, so the message shows which check comes first: influence
  // 100 with stability 10 must report the influence.
  const Refusal cases[] = {
      {"current form", "presidential_republic", "presidential_republic", 0, 0, "هذا هو نظام الحكم الحالي"},
      {"current form before lookup", "nonesuch", "nonesuch", 500, 90, "هذا هو نظام الحكم الحالي"},
      {"unknown form before the costs", "one_party", "nonesuch", 0, 0, "نظام غير معروف"},
      {"influence short", "one_party", "military", 119.99, 90, "الإصلاح الدستوري يحتاج 120 نفوذاً"},
      {"influence before stability", "one_party", "military", 100, 10, "الإصلاح الدستوري يحتاج 120 نفوذاً"},
      {"stability short", "one_party", "military", 500, 44.99, "الاستقرار منخفض جداً لإصلاح دستوري"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    prepare(c.current, c.influence, c.stability);
    // The whole state is compared as JSON, so a partial payment or a stray news item would show as
    // well.
    const std::string before = writeJson(sim.state.toJson());
    EXPECT_EQ(reformGovernment(sim, kCountry, c.target), std::optional<std::string>(c.message));
    EXPECT_EQ(writeJson(sim.state.toJson()), before);
  }
}

TEST_F(ReformFixture, ExactlyTheThresholdsPay120InfluenceAnd15Stability) {
  // Both limits are inclusive. Paying 120 leaves no influence, and 45 stability less 15 leaves 30,
  // below the minimum asked for beforehand.
  prepare("presidential_republic", kReformInfluence, kReformMinStability);
  EXPECT_EQ(reformGovernment(sim, kCountry, "one_party"), std::nullopt);
  EXPECT_EQ(country().government, "one_party");
  EXPECT_DOUBLE_EQ(country().influence, 0);
  EXPECT_DOUBLE_EQ(country().stability, 30);
}

struct Transition {
  const char* from;
  const char* to;
  double legitimacy;
  double legitimacyAfter;
  bool elections;
};

TEST_F(ReformFixture, LegitimacyAndElectionsFollowTheNewForm) {
  sim.state.day = 100;
  // Legitimacy moves by 10, up for the targets with elections and down for the others, and stays
  // within 0 to 100: 95 ends at 100 and 5 at 0.
  const Transition cases[] = {
      {"one_party", "parliamentary_republic", 50, 60, true},
      {"parliamentary_republic", "one_party", 50, 40, false},
      {"military", "constitutional_monarchy", 95, 100, true},
      {"presidential_republic", "kingdom", 5, 0, false},
  };
  for (const Transition& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    prepare(c.from, 200, 80, c.legitimacy);
    // 555 matches neither expected result, so an untouched field fails. From day 100 the next
    // election falls on 100 + 730 = 830, and -1 stands for none.
    country().election = 555;
    ASSERT_EQ(reformGovernment(sim, kCountry, c.to), std::nullopt);
    EXPECT_DOUBLE_EQ(country().legitimacy, c.legitimacyAfter);
    EXPECT_EQ(country().election, c.elections ? 830 : -1);
  }
}

TEST_F(ReformFixture, NewFormsModifiersApplyAtOnceAndTheNewsTellsIt) {
  prepare("parliamentary_republic", 200, 80);
  sim.recomputeModifiers(country());
  // Without a positive value here, the zero expected after the reform would prove nothing.
  ASSERT_GT(country().mod("warDeclarationCost"), 0);
  sim.state.day = 12;
  const std::size_t newsBefore = sim.state.news.size();

  ASSERT_EQ(reformGovernment(sim, kCountry, "one_party"), std::nullopt);
  EXPECT_EQ(country().mod("warDeclarationCost"), 0);  // the old form's modifier is gone
  EXPECT_GT(country().mod("industryOutput"), 0);

  ASSERT_EQ(sim.state.news.size(), newsBefore + 1);
  // The new item is expected at the front of the list, not at its end.
  const NewsItem& news = sim.state.news.front();
  EXPECT_EQ(news.day, 12);
  EXPECT_EQ(news.titleAr, sim.state.nameOf(kCountry) + " تتحول إلى " + governmentDef("one_party")->name);
  EXPECT_EQ(news.bodyAr, "");
  EXPECT_EQ(news.kind, NewsKind::politics);
  EXPECT_EQ(news.importance, 2);
  EXPECT_EQ(news.countries, std::vector<std::int64_t>{kCountry});
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
