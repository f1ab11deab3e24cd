// Research: the day's points, their split between slots, completed levels with
// their notices and news, points from outside, goal rewards and estimates.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/facility_system.h"
#include "engine/economy/research_system.h"
#include "model/json_util.h"
#include "rules/era.h"
#include "rules/research.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;

constexpr int kMe = country::arvand;  // the player's country

class ResearchSlots : public ::testing::Test {
 protected:
  // With its budget cleared a country falls back to the default lines; an entry of 0 is something
  // else and means nothing is spent.
  ResearchSlots() {
    // Default budget lines and no modifiers: 1.8 points a day at GDP 0.
    for (CountryState& c : sim.state.countries) {
      c.budget.clear();
      c.modifiers.clear();
    }
  }
  CountryState& nation(int i) { return sim.state.countries[static_cast<std::size_t>(i)]; }
  ResearchSlot* slot(int i, TechBranch b) {
    for (ResearchSlot& s : nation(i).research)
      if (s.branch == b) return &s;
    return nullptr;
  }
  // The whole state as text. Comparing it before and after a refused call also catches changes in
  // fields that a test does not name. Notices are kept on the Sim, outside this text.
  std::string saved() const { return writeJson(sim.state.toJson()); }

  Sim sim{fixtureState(), nullptr};
  // Refers into sim, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  ResearchSystem& research = sim.research();
};

// The day starts from 1 point, as the empty lines show. The education line adds to it, 0.8 by
// default and 1 at 0.05, even at GDP 0. The research line works on the GDP of a day: 365,000 / 365
// x 0.01 x 0.018 = 0.18. A university adds 2. The researchSpeed modifier then multiplies by 1 +
// speed, 1.8 x 1.5 = 2.7, and the world's setting multiplies as well.
TEST_F(ResearchSlots, PointsOfADay) {
  struct Case {
    const char* name;
    double gdp;
    std::optional<double> researchLine, educationLine;
    double speed;    // the researchSpeed modifier
    double setting;  // the world's research speed
    int universities;
    double points;
  };
  const Case cases[] = {
      {"default lines", 0, {}, {}, 0, 1, 0, 1.8},
      {"lines of the budget", 365'000, 0.01, 0.05, 0, 1, 0, 0.18 + 1 + 1},
      {"empty lines", 365'000, 0, 0, 0, 1, 0, 1},
      {"a university", 0, {}, {}, 0, 1, 1, 3.8},
      {"faster by half", 0, {}, {}, 0.5, 1, 0, 2.7},
      {"a world at double speed", 0, {}, {}, 0, 2, 0, 3.6},
      {"speed -1", 0, {}, {}, -1, 1, 0, 0},
      // Stacked penalties stop at 0: progress is never drained.
      {"speed -3", 0, {}, {}, -3, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sim world{fixtureState(), nullptr};
    CountryState& me = world.state.countries[kMe];
    me.gdp = c.gdp;
    me.budget.clear();
    // An unset option leaves the line out of the budget, so that the default applies; a 0 is
    // stored as a real line.
    if (c.researchLine) me.budget.insertOrAssign(BudgetLine::research, *c.researchLine);
    if (c.educationLine) me.budget.insertOrAssign(BudgetLine::education, *c.educationLine);
    me.modifiers = {{"researchSpeed", c.speed}};
    world.state.settings.researchSpeed = c.setting;
    for (int u = 0; u < c.universities; ++u)
      world.state.provinces[province::arvCapital].buildings.push_back({BuildingType::university, 1, 1});
    // The universities were pushed straight into the province, so stored effects have to be
    // dropped before the points are asked for.
    world.economy().invalidateEffects();
    EXPECT_NEAR(world.research().pointsPerDay(me), c.points, 1e-12);
  }
}

// The expansion fills one of the three slots but draws no points, so the single point of the day
// is halved between the two research slots. Were it counted, each would gain a third instead of
// 0.5.
TEST_F(ResearchSlots, SlotsShareTheDayAndExpansionsTakeNoShare) {
  CountryState& me = nation(kMe);
  me.gdp = 1'300'000;  // three slots
  me.budget.insertOrAssign(BudgetLine::research, 0);
  me.budget.insertOrAssign(BudgetLine::education, 0);  // 1 point a day
  me.research = {{TechBranch::economy, 10}, {TechBranch::naval, 20}};
  me.capWork = CapWork{BuildingCategory::energy, 0};
  research.daily();
  EXPECT_EQ(me.researchPerDay, 1);
  EXPECT_EQ(me.research, (std::vector<ResearchSlot>{{TechBranch::economy, 10.5}, {TechBranch::naval, 20.5}}));
  // The expansion moved by its own clock: 400 work over 17.6 days.
  EXPECT_NEAR(me.capWork->progress, 400 / 17.6, 1e-9);
}

// The cost belongs to the next level: 300 for level 1, 2,200 for level 3, 5,200 for level 4 and
// 12,000 for level 5. Reaching it exactly is enough. The slot closes with the level and points
// beyond the cost are not carried over. World news starts at level 4, while a notice and the techs
// count come with each level reached here.
TEST_F(ResearchSlots, ALevelCompletesWhenItsCostIsReached) {
  struct Case {
    const char* name;
    int level;
    double points;
    int after;
    bool slotLeft;
    int news;  // importance of the world news, 0 for none
  };
  const Case cases[] = {
      {"short of level 1", 0, 299.99, 0, true, 0},
      {"exactly level 1", 0, 300, 1, false, 0},
      {"350 for level 1, 50 lost", 0, 350, 1, false, 0},
      {"level 3", 2, 2200, 3, false, 0},
      {"short of level 4", 3, 5199, 3, true, 0},
      {"level 4 makes minor news", 3, 5200, 4, false, 1},
      {"level 5 makes major news", 4, 12000, 5, false, 2},
      {"a slot past level 5 just closes", 5, 1e6, 5, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sim world{fixtureState(), nullptr};
    CountryState& me = world.state.countries[kMe];
    // Level 0 is the absence of an entry, so none is written for it.
    if (c.level > 0) me.tech.insertOrAssign(TechBranch::energy, c.level);
    me.research = {{TechBranch::energy, c.points}};
    // Called directly and not through a day's run, which would add points and blur the edge
    // between 299.99 and 300.
    world.research()._checkDone(me, TechBranch::energy);
    EXPECT_EQ(me.techLevel(TechBranch::energy), c.after);
    EXPECT_EQ(me.research.empty(), !c.slotLeft);
    // A slot that closes at level 5 without a new level must leave no notice, no count and no
    // news.
    const bool reached = c.after > c.level;
    EXPECT_EQ(world.notices.size(), reached ? 1u : 0u);
    EXPECT_EQ(world.state.stat("techs"), reached ? 1 : 0);
    // Asserted, not just expected, because the first item is read next and would not exist in an
    // empty list.
    ASSERT_EQ(world.state.news.size(), c.news ? 1u : 0u);
    if (c.news) {
      const NewsItem& item = world.state.news.front();
      EXPECT_EQ(item.titleAr, world.state.nameOf(kMe) +
                                  " تحقق اختراقاً تقنياً: " + techDef(TechBranch::energy, c.after).name);
      EXPECT_EQ(item.importance, c.news);
      EXPECT_EQ(item.kind, NewsKind::science);
      EXPECT_EQ(item.countries, std::vector<std::int64_t>{kMe});
      EXPECT_TRUE(item.bodyAr.empty());
    }
  }
}

// The 300 points from outside complete the level within the call, with no day run in between. The
// notice both pauses the game and raises an alert.
TEST_F(ResearchSlots, AReachedLevelNotifiesAndTakesEffect) {
  CountryState& me = nation(kMe);
  me.research = {{TechBranch::economy, 0}};
  research.addPoints(kMe, TechBranch::economy, 300);
  ASSERT_EQ(me.techLevel(TechBranch::economy), 1);
  const TechDef& tech = techDef(TechBranch::economy, 1);
  ASSERT_EQ(sim.notices.size(), 1u);
  EXPECT_EQ(sim.notices[0].text, "إنجاز علمي: " + tech.name + " (" +
                                     techBranchNames()[enumIndex(TechBranch::economy)] + " — المستوى 1)");
  EXPECT_EQ(sim.notices[0].kind, NoticeKind::success);
  EXPECT_TRUE(sim.notices[0].pause && sim.notices[0].alert);
  EXPECT_EQ(sim.notices[0].topic, "research");
  // The fixture cleared the country's modifiers, so a value other than 0 under these keys shows
  // the new tech at work.
  for (const auto& [key, value] : tech.modifiers) EXPECT_NE(me.mod(key), 0) << key;
}

// Points from outside ignore the limit on slots: naval gets a second slot while the only one is
// busy.
TEST_F(ResearchSlots, PointsFromOutsideOpenASlot) {
  CountryState& me = nation(kMe);
  me.research = {{TechBranch::economy, 0}};  // the only slot is busy
  research.addPoints(kMe, TechBranch::naval, 40);
  EXPECT_EQ(me.research, (std::vector<ResearchSlot>{{TechBranch::economy, 0}, {TechBranch::naval, 40}}));
  // 40 + 260 = 300 completes level 1 and closes the naval slot again.
  research.addPoints(kMe, TechBranch::naval, 260);
  EXPECT_EQ(me.techLevel(TechBranch::naval), 1);
  me.tech.insertOrAssign(TechBranch::space, 5);
  // Space is already at level 5, so the points are dropped and no slot opens; economy's remains as
  // the only one.
  research.addPoints(kMe, TechBranch::space, 100);
  EXPECT_EQ(me.research.size(), 1u);
}

// Each side receives 15 % of what the other makes by itself, not of the other's total. Arvand gets
// 0.15 x 2.7 = 0.405 and Baltora 0.15 x 1.8 = 0.27, so it doesn't matter which of the two is
// handled first.
TEST_F(ResearchSlots, TechCooperationAddsAShareOfThePartnersOwnPoints) {
  Treaty t;
  t.type = TreatyType::techCooperation;
  t.a = country::baltora;
  t.b = kMe;
  sim.state.treaties.push_back(t);
  // The treaty was pushed into the list by hand, so what the state has derived from its treaties
  // must be dropped, or the pact could go unseen.
  sim.state.invalidateTreaties();
  nation(country::baltora).gdp = 3'650'000;  // 0.005 x 10,000 x 0.018 + 1.8 = 2.7 a day
  nation(kMe).research = {{TechBranch::economy, 0}};
  research.daily();
  EXPECT_NEAR(nation(kMe).researchPerDay, 1.8 + 0.15 * 2.7, 1e-12);
  EXPECT_NEAR(nation(country::baltora).researchPerDay, 2.7 + 0.15 * 1.8, 1e-12);
  EXPECT_NEAR(nation(kMe).research[0].points, 1.8 + 0.15 * 2.7, 1e-12);
  // The estimate counts only the country's own points.
  EXPECT_NEAR(research.etaDays(nation(kMe), TechBranch::economy), (300 - (1.8 + 0.405)) / 1.8, 1e-9);
}

// The single slot is taken by land, so the first two cases would fail for lack of a slot as well.
// That they give their own reason shows the order: complete branch, then already running, then
// slots.
TEST_F(ResearchSlots, StartRefusesInOrderAndChangesNothing) {
  CountryState& me = nation(kMe);
  me.tech.insertOrAssign(TechBranch::cyber, 5);
  me.research = {{TechBranch::land, 0}};
  struct Case {
    const char* name;
    TechBranch branch;
    const char* refusal;
  };
  const Case cases[] = {
      {"complete branch", TechBranch::cyber, "هذا الفرع مكتمل"},
      {"already running", TechBranch::land, "قيد البحث بالفعل"},
      {"no free slot", TechBranch::naval, "كل خانات البحث مشغولة (1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = saved();
    EXPECT_EQ(research.start(kMe, c.branch), c.refusal);
    EXPECT_EQ(saved(), before);
  }
  // GDP 200,000: two slots, one research and one expansion fill them.
  me.gdp = 200'000;
  // An expansion holds a slot just as research does: with land it fills both, and the refusal now
  // names 2 slots.
  me.capWork = CapWork{BuildingCategory::energy, 0};
  EXPECT_EQ(research.start(kMe, TechBranch::naval), "كل خانات البحث مشغولة (2)");
  // Ending the expansion frees its slot at once, and the same request goes through, starting from
  // 0 points.
  me.capWork.reset();
  EXPECT_EQ(research.start(kMe, TechBranch::naval), std::nullopt);
  EXPECT_EQ(me.research.back(), (ResearchSlot{TechBranch::naval, 0}));

  research.cancel(kMe, TechBranch::land);
  EXPECT_EQ(me.research, (std::vector<ResearchSlot>{{TechBranch::naval, 0}}));
}

// A plain TEST, since the fixture would build a world of its own beside the medieval one. The
// guard is declared before the Sim, so it is destroyed after it and puts the era back for later
// tests on this thread.
TEST(ResearchSlotsOfTheEra, BranchesOfTheOtherEraAreRefused) {
  const ScopedEra restore(currentEra());  // a medieval world sets the era of the whole thread
  Sim sim{fixtureState("medieval1200"), nullptr};
  EXPECT_EQ(sim.research().start(0, TechBranch::air), "هذا الفرع لا يُعرف في هذا العصر");
  EXPECT_EQ(sim.research().start(0, TechBranch::naval), std::nullopt);
}

// The amount is 0.4 % of GDP, 8,000 at 2,000,000, but at least 40 and at most 60,000. Each fifth
// claim is big and pays three times as much, 24,000, still under the same cap: the tenth gets
// 60,000. Influence does not depend on GDP: 12, or 40 for a big claim.
TEST_F(ResearchSlots, GoalRewards) {
  struct Claim {
    double gdp;
    bool big;
    double amount;
    double influence;
  };
  const Claim claims[] = {
      {2'000'000, false, 8000, 12},   {2'000'000, false, 8000, 12},   {1'000, false, 40, 12},
      {2'000'000, false, 8000, 12},   {2'000'000, true, 24000, 40},   {20'000'000, false, 60000, 12},
      {20'000'000, false, 60000, 12}, {20'000'000, false, 60000, 12}, {20'000'000, false, 60000, 12},
      {20'000'000, true, 60000, 40},
  };
  CountryState& me = nation(kMe);
  me.research = {{TechBranch::economy, 100}, {TechBranch::naval, 0}};
  me.tech.insertOrAssign(TechBranch::naval, 2);
  int n = 0;
  for (const Claim& c : claims) {
    SCOPED_TRACE(++n);
    me.gdp = c.gdp;
    // The rewards pile up over the claims, so each one is measured against the values just before
    // it.
    const double treasury = me.treasury, influence = me.influence;
    const GoalReward reward = research.goalReward(kMe);
    EXPECT_EQ(reward.refusal, std::nullopt);
    EXPECT_EQ(reward.big, c.big);
    EXPECT_DOUBLE_EQ(reward.amount, c.amount);
    EXPECT_DOUBLE_EQ(me.treasury - treasury, c.amount);
    EXPECT_EQ(me.influence - influence, c.influence);
    // The slots began at 100 and 0 and show exactly one addition each, so the four small claims
    // before this gave no points.
    if (n == 5) {
      // A quarter of each next level: 75 of 300, 550 of 2200, without completing anything yet.
      EXPECT_EQ(me.research,
                (std::vector<ResearchSlot>{{TechBranch::economy, 175}, {TechBranch::naval, 550}}));
    }
    // A second claim on the same day would be refused, so each claim gets a day of its own.
    ++sim.state.day;
  }
  // The first key counts the claims and the second holds the day of the last one: ten claims from
  // day 0 end on day 9. The 0 at the end of both keys goes with kMe.
  EXPECT_EQ(sim.state.stat("gr_n_0"), 10);
  EXPECT_EQ(sim.state.stat("gr_d_0"), 9);
}

// Offline the next day is enough. Online the wait is measured in real minutes: at 10 minutes a day
// one day is too short and two days, 20 minutes, are enough. With 0 minutes per day there is
// nothing to measure by and the offline rule applies.
TEST_F(ResearchSlots, GoalRewardCooldown) {
  struct Case {
    const char* name;
    bool online;
    double minutesPerDay;
    std::int64_t daysLater;
    bool paid;
  };
  const Case cases[] = {
      {"offline, same day", false, 0, 0, false},
      {"offline, next day", false, 0, 1, true},
      {"online at 10 minutes, a day later", true, 10, 1, false},
      {"online at 10 minutes, two days later", true, 10, 2, true},
      {"online without minutes per day", true, 0, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sim world{fixtureState(), nullptr};
    world.state.settings.online = c.online;
    world.state.settings.minutesPerDay = c.minutesPerDay;
    world.state.day = 30;
    ASSERT_FALSE(world.research().goalReward(kMe).refusal);
    world.state.day += c.daysLater;
    // Taken after the day was moved on, so that a difference can only come from the refused claim.
    const std::string before = writeJson(world.state.toJson());
    const GoalReward second = world.research().goalReward(kMe);
    if (c.paid) {
      EXPECT_EQ(second.refusal, std::nullopt);
    } else {
      EXPECT_EQ(second.refusal, "استلمت مكافأة هدف قبل قليل: أكمل الهدف التالي");
      EXPECT_EQ(second.amount, 0);
      EXPECT_EQ(writeJson(world.state.toJson()), before);
    }
  }
}

// Two open slots get 0.9 each of the day's 1.8, so economy needs 180 / 0.9 = 200 days. Naval has
// no slot and is reckoned at the same 0.9, not at the third it would get as a further slot. A
// complete branch gives 0 days.
TEST_F(ResearchSlots, EstimatesNeverDivideByNothing) {
  CountryState& me = nation(kMe);
  me.research = {{TechBranch::economy, 120}, {TechBranch::land, 0}};
  EXPECT_NEAR(research.etaDays(me, TechBranch::economy), (300 - 120) / 0.9, 1e-9);
  EXPECT_NEAR(research.etaDays(me, TechBranch::naval), 300 / 0.9, 1e-9);  // no slot: from 0
  me.tech.insertOrAssign(TechBranch::naval, 5);
  EXPECT_EQ(research.etaDays(me, TechBranch::naval), 0);
  me.modifiers = {{"researchSpeed", -1.5}};
  // Speed -1.5 brings the points to 0; the estimate then divides by a least rate of 0.01, giving
  // 18,000 days and not infinity.
  EXPECT_NEAR(research.etaDays(me, TechBranch::economy), 180 / 0.01, 1e-6);
}

TEST_F(ResearchSlots, DeadCountriesStandStill) {
  CountryState& dead = nation(country::sundar);
  dead.alive = false;
  // One point short of level 1, so even a single day's research would show as a completed level
  // and a closed slot.
  dead.research = {{TechBranch::economy, 299}};
  dead.capWork = CapWork{BuildingCategory::energy, 10};
  research.daily();
  EXPECT_EQ(dead.research, (std::vector<ResearchSlot>{{TechBranch::economy, 299}}));
  EXPECT_EQ(dead.capWork->progress, 10);
  EXPECT_EQ(dead.researchPerDay, 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
