// The owner's view of a player's running work and its rush, over real HTTP
// with the admin token: what the view shows, how a share moves buildings,
// expansions, research and the wonder on, the refusals and the log lines.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "engine/core/sim.h"
#include "engine/economy/facility_system.h"
#include "engine/economy/wonder_system.h"
#include "owner_client.h"
#include "rules/buildings.h"
#include "rules/era.h"
#include "rules/research.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;

// Both endpoints answer with this one text: the view test gets it for an unknown token and for an
// account without a country, the rush test for an unknown token.
const char* const kNotLeading = "هذا اللاعب لا يقود دولة في الجولة الحالية";

/// A leader of ARV whose running work the test lays out.
struct Works {
  // The name given here is the one the log lines name the player by, so the expected log texts
  // below change with it.
  Works() { token = admin.leader("ARV", "عامل"); }
  // Hands out a reference into the live world and does not enter the strand itself, so every
  // caller here wraps it in onStrand, as it does province() below.
  CountryState& country() { return admin.world().countries[static_cast<std::size_t>(admin.index("ARV"))]; }
  // Takes the first province in list order that ARV owns. As long as ownership does not change,
  // repeated calls give the same one, which lets a test place a job with one call and look for the
  // finished building with another. It throws rather than return an index that could not be used.
  int province() {
    const GameState& w = admin.world();
    for (const ProvinceState& p : w.provinces)
      if (p.owner == admin.index("ARV")) return p.index;
    throw std::runtime_error("ARV holds no province");
  }
  /// One project of ten days' work with the days left.
  void building(double daysLeft) {
    // The assignment replaces the whole queue, so the job is always number 0 and number 1 is
    // always past the end. With totalDays fixed at 10, each percent of a rush is worth 0.1 day.
    admin.onStrand([&] {
      country().construction = {ConstructionProject{.province = province(),
                                                    .type = BuildingType::oilField,
                                                    .level = 1,
                                                    .days = daysLeft,
                                                    .totalDays = 10,
                                                    .cost = 50}};
    });
  }
  // The body comes by value because the token is written into it. That overwrites any token
  // already there, so a request for another account has to be posted directly.
  OwnerReply rush(json::object body) {
    body["token"] = token;
    return admin.post("/admin/builds/rush", body);
  }
  OwnerClient admin;
  std::string token;
};

TEST(BuildsView, ShowsEachKindOfRunningWorkWithItsProgressAndTimeLeft) {
  Works w;
  const int site = w.admin.onStrand([&] { return w.province(); });
  w.admin.onStrand([&] {
    GameState& world = w.admin.world();
    // 60 minutes a day at pace 2 make 30 real minutes a day: the 2.6 days left below are 78
    // minutes, shown as 1.3 hours.
    world.settings.minutesPerDay = 60;
    world.settings.pace = 2;
    CountryState& c = w.country();
    // Progress is the share of the total already done: (10 - 2.6) / 10 gives the 74 expected
    // below.
    c.construction = {ConstructionProject{.province = site,
                                          .type = BuildingType::oilField,
                                          .level = 2,
                                          .days = 2.6,
                                          .totalDays = 10,
                                          .cost = 50}};
    // Level 1 of this branch takes 300 points, so 150 show as 50 percent. The level shown is the
    // one being worked towards, 1, while the level held is 0.
    c.research = {ResearchSlot{.branch = TechBranch::economy, .points = 150},
                  ResearchSlot{.branch = TechBranch::land}};
    c.tech.insertOrAssign(TechBranch::economy, 0);
    c.tech.insertOrAssign(TechBranch::land, 5);  // a finished branch is not shown
    // The first expansion takes 400, so 200 show as 50 percent.
    c.capWork = CapWork{.category = BuildingCategory::energy, .progress = 200};
    c.capWork2 = CapWork{.category = BuildingCategory::mining, .progress = 0};
    // The maximum is asked of the running simulation instead of being written as a number. With it
    // reached, the view must show 100 although the slot's own progress is 0.
    c.capLevels.insertOrAssign(BuildingCategory::mining,
                               w.admin.server().round().sim->facilities().maxExpansionsFor(c.index));
    world.wonders.projects.push_back(WonderProject{.c = c.index, .w = WonderType::space, .n = 100, .p = 25});
  });
  const OwnerReply r = w.admin.post("/admin/builds", {{"token", w.token}});
  ASSERT_EQ(r.status, 200) << r.body;
  const json::object& view = r.body.as_object();
  // Comparing two JSON objects ignores the order of their keys, so the keys are collected into a
  // vector to pin the order as well.
  std::vector<std::string> keys;
  for (const auto& [key, value] : view) keys.emplace_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"country", "buildings", "research", "expansions", "wonder"}));
  // The expected names are read from the catalogues with the world's era in force, so the test
  // holds no copy of them. The technology is looked up at level 1, the level in progress.
  const auto [buildingAr, placeAr, countryAr, techAr, branchAr, energyAr, wonderAr] = w.admin.onStrand([&] {
    ScopedEra era(w.admin.world().era);
    return std::tuple{buildingDef(BuildingType::oilField).name,
                      w.admin.server().atlas().provinces[site].nameAr,
                      w.admin.world().nameOf(w.admin.index("ARV")),
                      techDef(TechBranch::economy, 1).name,
                      techBranchNames().at(enumIndex(TechBranch::economy)),
                      buildingCategoryNames().find(BuildingCategory::energy)->second,
                      WonderSystem::wonderName(WonderType::space)};
  });
  EXPECT_EQ(view.at("country"), json::value(countryAr));
  // 2.6 days at 30 real minutes a day.
  EXPECT_EQ(view.at("buildings"), (json::array{json::object{{"i", 0},
                                                            {"name", buildingAr},
                                                            {"level", 2},
                                                            {"place", placeAr},
                                                            {"progress", 74},
                                                            {"left", "1.3 ساعة"}}}));
  EXPECT_EQ(view.at("research"),
            (json::array{json::object{
                {"b", "economy"}, {"name", techAr}, {"branch", branchAr}, {"level", 1}, {"progress", 50}}}));
  // Both work slots of the country land in this one list, capWork first and capWork2 second.
  const json::array& expansions = view.at("expansions").as_array();
  ASSERT_EQ(expansions.size(), 2u);
  EXPECT_EQ(expansions[0],
            (json::object{{"c", "energy"}, {"name", energyAr}, {"level", 1}, {"progress", 50}}));
  EXPECT_EQ(expansions[1].at("progress"), 100);  // the category is at its maximum
  EXPECT_EQ(view.at("wonder").at("name"), json::value(wonderAr));
  EXPECT_EQ(view.at("wonder").at("progress"), 25);

  // Without real minutes a day the time left is whole game days, rounded up.
  w.admin.onStrand([&] { w.admin.world().settings.minutesPerDay = 0; });
  EXPECT_EQ(w.admin.post("/admin/builds", {{"token", w.token}}).body.at("buildings").at(0).at("left"),
            "3 يوماً");

  // An unknown token and an account leading nothing are refused alike.
  const std::string idle = w.admin.onStrand(
      [&] { return w.admin.server().players().create("device-idle", "خامل", w.admin.server().now()).token; });
  for (const std::string& token : {std::string("nobody"), idle}) {
    const OwnerReply refused = w.admin.post("/admin/builds", {{"token", token}});
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.body, errorOf(kNotLeading));
  }
}

TEST(BuildsRush, MovesABuildingOnByTheShareAndCompletesItWhenNoWorkIsLeft) {
  struct Case {
    const char* what;
    json::object body;
    int rushes;
    double daysLeft;  // -1: completed
  };
  // The share is taken of the job's total days, not of what is left: 50 percent of 10 takes 5 days
  // each time, so two rushes reach 0, where halving the rest would leave 2.5. The least share, 0.1
  // percent, takes 0.01 day and leaves 9.99. A body without a percent means the whole job, and a
  // fractional number such as 0.9 picks job 0.
  const std::vector<Case> cases = {
      {"percent 0 still moves 0.1 %", {{"percent", 0}, {"i", 0}}, 1, 9.99},
      {"a negative percent the same", {{"percent", -20}, {"all", true}}, 1, 9.99},
      {"half", {{"percent", 50}, {"i", 0}}, 1, 5},
      {"half twice completes it", {{"percent", 50}, {"i", 0}}, 2, -1},
      {"all of it at once", {{"i", 0}}, 1, -1},
      {"150 counts as 100", {{"percent", 150}, {"i", 0.9}}, 1, -1},
      {"a misspelt kind is a building", {{"kind", "bulding"}, {"percent", 50}, {"i", 0}}, 1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case: a completed job leaves an oil field on the province, which would
    // spoil the count of the next case. The count also relies on the province having no oil field
    // at the start.
    Works w;
    w.building(10);
    for (int i = 0; i < c.rushes; ++i) {
      const OwnerReply r = w.rush(c.body);
      ASSERT_EQ(r.status, 200) << r.body;
      EXPECT_EQ(r.body.at("ok"), true);
      // A rush answers with the view fields beside "ok", also when the job has just been
      // completed.
      EXPECT_TRUE(r.body.as_object().contains("buildings"));
    }
    // The pair holds copies of the queue and the count, so the checks below run outside the strand
    // without touching the live world.
    const auto [queue, built] = w.admin.onStrand([&] {
      const ProvinceState& site = w.admin.world().provinces[static_cast<std::size_t>(w.province())];
      const auto n =
          std::count_if(site.buildings.begin(), site.buildings.end(),
                        [](const BuildingInstance& b) { return b.type == BuildingType::oilField; });
      return std::pair{w.country().construction, static_cast<int>(n)};
    });
    if (c.daysLeft < 0) {
      EXPECT_TRUE(queue.empty());
      EXPECT_EQ(built, 1);
    } else {
      ASSERT_EQ(queue.size(), 1u);
      // Compared with a tolerance, since 10 less 0.1 percent of 10 need not be the very same
      // double as 9.99.
      EXPECT_NEAR(queue[0].days, c.daysLeft, 1e-9);
      EXPECT_EQ(built, 0);
    }
  }
}

TEST(BuildsRush, RefusesWorkThatIsNotThereAndChangesNothing) {
  struct Case {
    json::object body;
    const char* error;
  };
  // Jobs of the first three kinds are running, so those refusals come from the selector and not
  // from an empty list. The first body is taken as a building but has neither "i" nor "all": a
  // missing number is refused and does not fall back to job 0, which exists.
  const std::vector<Case> cases = {
      {{{"kind", "bulding"}}, "لا يوجد مبنى قيد البناء بهذا الرقم"},
      {{{"i", 1}}, "لا يوجد مبنى قيد البناء بهذا الرقم"},
      {{{"i", -1}}, "لا يوجد مبنى قيد البناء بهذا الرقم"},
      {{{"kind", "expansion"}, {"c", "mining"}}, "لا توجد توسعة منشآت جارية بهذا الاسم"},
      {{{"kind", "research"}, {"b", "naval"}}, "لا يوجد بحث جارٍ بهذا الاسم"},
      {{{"kind", "wonder"}}, "لا يبني مشروعاً عظيماً الآن"},
  };
  // One world serves all the cases, which works only because a refusal changes nothing. None of
  // the bodies has a percent, so one accepted by mistake would ask for the whole job and show in
  // the last check.
  Works w;
  w.building(10);
  w.admin.onStrand([&] {
    w.country().capWork = CapWork{.category = BuildingCategory::energy, .progress = 0};
    w.country().research = {ResearchSlot{.branch = TechBranch::economy}};
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const OwnerReply r = w.rush(c.body);
    EXPECT_EQ(r.status, 400);
    EXPECT_EQ(r.body, errorOf(c.error));
  }
  // Posted directly because rush() would put the leader's own token in. Asking for "all" does not
  // get round the check of the account.
  const OwnerReply stranger = w.admin.post("/admin/builds/rush", {{"token", "nobody"}, {"all", true}});
  EXPECT_EQ(stranger.body, errorOf(kNotLeading));
  EXPECT_EQ(w.admin.onStrand([&] { return w.country().construction.at(0).days; }), 10);
}

TEST(BuildsRush, ResearchExpansionsAndTheWonderMoveOnAndTheLogWritesEachForm) {
  Works w;
  w.admin.onStrand([&] {
    CountryState& c = w.country();
    c.research = {ResearchSlot{.branch = TechBranch::economy, .points = 0}};
    c.tech.insertOrAssign(TechBranch::economy, 0);
    c.capWork = CapWork{.category = BuildingCategory::energy, .progress = 0};
    // At 90 of 100, half of the whole length would give 140, so this start shows the cap at 100.
    // The project is still in the list afterwards: the rush itself does not take it out.
    w.admin.world().wonders.projects.push_back(
        WonderProject{.c = c.index, .w = WonderType::space, .n = 100, .p = 90});
  });
  // building() enters the strand on its own, so it is called after the block above and not inside
  // it.
  w.building(10);
  // The four calls cover the ways to choose work: by branch, all of a kind, the wonder with no
  // selector, and "all" with no kind, which means buildings.
  ASSERT_EQ(w.rush({{"kind", "research"}, {"b", "economy"}, {"percent", 50}}).status, 200);
  ASSERT_EQ(w.rush({{"kind", "expansion"}, {"all", true}, {"percent", 50}}).status, 200);
  ASSERT_EQ(w.rush({{"kind", "wonder"}, {"percent", 50}}).status, 200);
  ASSERT_EQ(w.rush({{"all", true}, {"percent", 50}}).status, 200);
  w.admin.onStrand([&] {
    const CountryState& c = w.country();
    EXPECT_EQ(c.research.at(0).points, 150);                   // half of level 1's 300
    EXPECT_EQ(c.capWork->progress, 200);                       // half of the first expansion's 400
    EXPECT_EQ(w.admin.world().wonders.projects.at(0).p, 100);  // no further than its whole length
  });
  // The forms differ: research and expansions write the share with one decimal, the wonder and
  // buildings without, and the wonder's line has no count.
  EXPECT_TRUE(w.admin.logged("owner moved 1 research(es) of عامل on by 50.0%"));
  EXPECT_TRUE(w.admin.logged("owner moved 1 facility expansion(s) of عامل on by 50.0%"));
  EXPECT_TRUE(w.admin.logged("owner moved the mega project of عامل on by 50%"));
  EXPECT_TRUE(w.admin.logged("owner moved 1 building job(s) of عامل on by 50%"));
}

TEST(BuildsRush, ResearchOfAllWithOnlyAFinishedBranchSucceedsAndChangesNothing) {
  Works w;
  w.admin.onStrand([&] {
    CountryState& c = w.country();
    c.tech.insertOrAssign(TechBranch::land, 5);
    // The 7 points are a marker: adding to them or resetting them to 0 would both show in the
    // comparison below.
    c.research = {ResearchSlot{.branch = TechBranch::land, .points = 7}};
  });
  const OwnerReply r = w.rush({{"kind", "research"}, {"all", true}});
  ASSERT_EQ(r.status, 200) << r.body;
  // The slot still exists, but the view leaves finished branches out, so the list is empty.
  EXPECT_EQ(r.body.at("research"), json::array());
  w.admin.onStrand([&] {
    EXPECT_EQ(w.country().research,
              (std::vector<ResearchSlot>{ResearchSlot{.branch = TechBranch::land, .points = 7}}));
    EXPECT_EQ(w.country().techLevel(TechBranch::land), 5);
  });
  // The count is of the slots chosen, not of those that gained points, so the finished branch
  // counts as 1. The missing percent is logged as 100.0.
  EXPECT_TRUE(w.admin.logged("owner moved 1 research(es) of عامل on by 100.0%"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
