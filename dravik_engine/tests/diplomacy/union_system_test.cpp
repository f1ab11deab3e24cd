// Producer unions of online rounds: who belongs, the weighted median of the
// members' votes, the votes themselves and the announcement of large moves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/sim.h"
#include "engine/diplomacy/union_system.h"
#include "rules/goods.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;

constexpr Good kOil = Good::oil;

// Four humans in an online round, with oil at its base price. sim is declared last, but the
// constructor body runs only after it is built.
struct UnionWorld {
  UnionWorld() {
    GameState& s = sim.state;
    s.settings.online = true;
    s.humans = {country::arvand, country::baltora, country::kestria, country::sundar};
    s.players = s.humans;
    s.market.prices[enumIndex(kOil)] = goodDef(kOil).price;  // ratio 1
  }
  // The position in the list is the country number. Countries past its end keep the output of an
  // earlier call.
  void produce(std::vector<double> output) {
    for (std::size_t i = 0; i < output.size(); ++i)
      sim.state.countries[i].produced[enumIndex(kOil)] = output[i];
  }
  UnionSystem& unions() { return sim.unions(); }

  Sim sim{fixtureState(), nullptr};
};

TEST(Unions, MembersAreTheLargestHumanProducers) {
  UnionWorld w;
  // A country without output does not count, so these are two producers; with three, as below, the
  // union forms.
  w.produce({10, 0, 30});
  w.unions().daily();
  EXPECT_FALSE(w.unions().target(kOil));  // two producers make no union
  EXPECT_TRUE(w.unions().members(kOil).empty());

  w.produce({10, 60, 30, 0});
  w.sim.state.countries[country::mirel].produced[enumIndex(kOil)] = 500;  // not human
  w.unions().daily();
  // Largest share first. Mirel's 500 is missing from the total as well, so baltora has 60 / 100 =
  // 0.6.
  EXPECT_EQ(
      w.unions().members(kOil),
      (std::vector<UnionShare>{{country::baltora, 0.6}, {country::kestria, 0.3}, {country::arvand, 0.1}}));
  EXPECT_EQ(w.unions().target(kOil), 1.0);  // nobody voted: the current ratio
  EXPECT_EQ(w.unions().unionsOf(country::kestria), std::vector<Good>{kOil});
  EXPECT_FALSE(w.unions().isMember(country::sundar, kOil));

  // Arvand produced yesterday, not today: it leaves and its vote goes with it.
  ASSERT_EQ(w.unions().vote(country::arvand, kOil, 2), std::nullopt);
  // Sundar steps in, so three producers remain and the union lives on: arvand's vote goes because
  // it left, not because the union broke up.
  w.produce({0, 60, 30, 5});
  w.unions().daily();
  EXPECT_FALSE(w.unions().isMember(country::arvand, kOil));
  EXPECT_FALSE(w.unions().voteOf(country::arvand, kOil));

  // Offline the unions and targets go, the votes stay.
  ASSERT_EQ(w.unions().vote(country::baltora, kOil, 2), std::nullopt);
  w.sim.state.settings.online = false;
  w.unions().daily();
  EXPECT_TRUE(w.unions().members(kOil).empty());
  EXPECT_FALSE(w.unions().target(kOil));
  EXPECT_EQ(w.unions().voteOf(country::baltora, kOil), 2);
}

// A share weighs at most 0.25, so 0.6, 0.3 and 0.1 become 0.25, 0.25 and 0.1, and half their sum
// is 0.3. Uncapped, the running sums would be 0.3, 0.4 and 1.0 against 0.5, and arvand alone would
// set 2.0.
TEST(Unions, TheTargetIsTheWeightedMedianOfCappedShares) {
  UnionWorld w;
  w.produce({60, 30, 10});
  w.unions().daily();
  // Weights 0.25, 0.25, 0.1: sorted sums 0.25 (0.8), 0.35 (1.5), 0.6 (2.0) against 0.3.
  ASSERT_EQ(w.unions().vote(country::arvand, kOil, 2.0), std::nullopt);
  ASSERT_EQ(w.unions().vote(country::baltora, kOil, 0.8), std::nullopt);
  ASSERT_EQ(w.unions().vote(country::kestria, kOil, 1.5), std::nullopt);
  // daily() has not run since the votes: a vote moves the target at once.
  EXPECT_DOUBLE_EQ(*w.unions().target(kOil), 1.5);
}

// Finite figures are pulled into the range 0.5 to 3 and accepted. Infinity is refused, not
// clamped, and stores nothing.
TEST(Unions, Votes) {
  UnionWorld w;
  w.produce({60, 30, 10});
  w.unions().daily();
  const std::string notMember = "لسنا من أكبر 10 منتجين لـ" + goodDef(kOil).name + ": لا صوت لنا في اتحادها";
  struct Case {
    const char* name;
    int country;
    double figure;
    std::optional<std::string> refusal;
    std::optional<double> stored;
  };
  const Case cases[] = {
      {"above the range", country::arvand, 5, std::nullopt, 3},
      {"below the range", country::baltora, 0.1, std::nullopt, 0.5},
      {"not finite", country::kestria, std::numeric_limits<double>::infinity(), "سعر غير صالح", std::nullopt},
      {"not a member", country::sundar, 1.2, notMember, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(w.unions().vote(c.country, kOil, c.figure), c.refusal) << c.name;
    EXPECT_EQ(w.unions().voteOf(c.country, kOil), c.stored) << c.name;
  }
  w.sim.state.settings.online = false;
  // arvand voted as a member above and daily() has not run since, so this refusal comes from the
  // offline round alone.
  EXPECT_EQ(w.unions().vote(country::arvand, kOil, 1), "اتحادات المنتجين في الأونلاين فقط");
}

// A target is compared with the last recorded one, not with yesterday's. 1.25 is announced because
// it counts from 1.0; from the 1.15 of the step before it would be a move of under 9%. 1.45 then
// counts from 1.25, a rise of 16%, and stays silent, while 0.9 is 28% below.
TEST(Unions, OnlyMovesOfAFifthAreAnnounced) {
  UnionWorld w;
  w.produce({60, 30, 10});
  w.unions().daily();
  const std::string key = "unp_" + std::to_string(enumIndex(kOil));
  EXPECT_EQ(w.sim.state.stat(key), 1.0);  // the first target is recorded silently
  EXPECT_TRUE(w.sim.notices.empty());

  struct Step {
    double vote;
    bool announced;
    double recorded;
  };
  const Step steps[] = {{1.15, false, 1.0}, {1.25, true, 1.25}, {1.45, false, 1.25}, {0.9, true, 0.9}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.vote);
    // When all three vote alike, the weighted median is that vote.
    for (int c : {country::arvand, country::baltora, country::kestria}) {
      ASSERT_EQ(w.unions().vote(c, kOil, step.vote), std::nullopt);
    }
    const std::size_t news = w.sim.state.news.size();
    // Cleared in each step, so the count is this step's alone and notices[0] below belongs to the
    // last one.
    w.sim.notices.clear();
    w.unions().daily();
    EXPECT_DOUBLE_EQ(w.sim.state.stat(key), step.recorded);
    EXPECT_EQ(w.sim.state.news.size(), news + (step.announced ? 1 : 0));
    // An announcement makes one news item but three notices, as many as the union has members.
    EXPECT_EQ(w.sim.notices.size(), step.announced ? 3u : 0u);
  }
  const std::string text =
      "اتحاد منتجي " + goodDef(kOil).name + " يخفض السعر العالمي إلى 90% من سعره الأساسي";
  // News is kept newest first. The text speaks of lowering because 0.9 is under the recorded 1.25,
  // while its 90% is measured from the base price.
  EXPECT_EQ(w.sim.state.news.front().titleAr, text);
  EXPECT_EQ(w.sim.state.news.front().kind, NewsKind::economy);
  EXPECT_EQ(w.sim.notices[0].text, text + " (بتصويت الأعضاء)");
  EXPECT_EQ(w.sim.notices[0].topic, "world");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
