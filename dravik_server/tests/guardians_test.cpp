// Guardian countries on the game's own world: the commands their day runs and
// on which days, what their planning day leaves in the budget and the
// capacity works, the weapons round with its budget and targets, and the
// failure log. The test's thread is the round's strand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "data/world_atlas.h"
#include "engine/ai/ai_system.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/war/military_system.h"
#include "model/enum_table.h"
#include "rules/units.h"
#include "server_fixture.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

struct Guarded {
  /// world: an atlas of the test's own instead of the game's world.
  explicit Guarded(std::shared_ptr<const WorldAtlas> world = nullptr) : f(true) {
    if (world) {
      f.server = std::make_unique<DravikServer>(f.config, std::move(world), world2026Events(),
                                                f.clock.clock(), false);
      f.server->open();
    } else {
      f.open();
    }
    server().guardianCountries().onCommand = [this](int, const GameCommand& command,
                                                    const CommandResult& result) {
      std::string text = command.t;
      if (const json::value* c = command.a.if_contains("c")) text += ":" + std::string(c->as_string());
      if (const json::value* s = command.a.if_contains("s")) text += ":" + std::string(s->as_string());
      ran.push_back(text + (result.ok ? "" : " refused"));
      if (!result.ok) refusals.push_back(result.msg.value_or(""));
    };
  }
  DravikServer& server() { return *f.server; }
  Sim& sim() { return *server().round().sim; }
  GameState& s() { return sim().state; }
  int idx(const char* id) { return *sim().atlas().indexOf(std::string_view(id)); }
  CountryState& country(const char* id) { return s().countries[static_cast<std::size_t>(idx(id))]; }
  void war(const char* a, const char* b) {
    War w;
    w.id = s().newId();
    w.attackers = {idx(a)};
    w.defenders = {idx(b)};
    s().wars.push_back(w);
  }
  void day(std::int64_t d) {
    ran.clear();
    s().day = d;
    server().guardianCountries().day();
  }
  ServerFixture f;
  std::vector<std::string> ran;
  std::vector<std::string> refusals;
};

TEST(Guardians, BordersAndStancesAreOrderedOnTheirDays) {
  Guarded g;
  g.server().guardians = {"SYR", "XXX"};
  ASSERT_EQ(g.idx("SYR") % 3, 1);  // days 11, 12, 17 and 21 are no planning days
  struct Case {
    std::int64_t day;
    bool atWar;
    std::vector<std::string> ran;
  };
  const std::vector<Case> cases{
      {11, false, {"guardBorders"}},  // 11 mod 5 = 1
      {12, false, {}},
      {21, false, {"guardBorders"}},
      {11, true, {}},
      {17, true, {"guardBorders"}},      // 17 mod 8 = 1
      {12, true, {"allStance:defend"}},  // every fourth day at war
  };
  for (const Case& k : cases) {
    g.s().wars.clear();
    if (k.atWar) g.war("TUR", "SYR");
    g.day(k.day);
    std::vector<std::string> got;
    for (const std::string& r : g.ran) got.push_back(r.substr(0, r.find(' ')));
    EXPECT_EQ(got, k.ran) << "day " << k.day << (k.atWar ? " at war" : " at peace");
  }
  // A fallen guardian is skipped, and so is an id no country has.
  g.country("SYR").alive = false;
  g.day(11);
  EXPECT_TRUE(g.ran.empty());
  EXPECT_FALSE(g.f.logged("defender of"));
}

TEST(Guardians, APlanningDayRaisesTheDefenceShareThePlannersLeaveToItsFloor) {
  // The planners' budget step sets the defence share afresh from the country's
  // military spending and the threat, whatever the share was before; the floor
  // then applies to what they set. A world of our own whose Swiss spending
  // makes the planners' share 0.05 or 0.12 at the guardian's least threat of
  // 1.5 (a factor of 1 + 0.6 * 1.5).
  struct Case {
    double planned;  // the share the planners set
    double before;   // the share the day starts with
    double after;
  };
  for (const Case& k : {Case{0.05, 0.30, 0.08}, Case{0.12, 0.01, 0.12}, Case{0.12, 0.12, 0.12}}) {
    auto atlas = std::make_shared<WorldAtlas>(*world2026Atlas());
    const int che = *atlas->indexOf(std::string_view("CHE"));
    atlas->countries[static_cast<std::size_t>(che)].milPct = k.planned * 100 / 1.9;
    Guarded g(atlas);
    g.server().guardians = {"CHE"};
    ASSERT_LE(g.sim().ai().computeThreat(che), 0.75) << "the guardian's threat is not the least";
    CountryState& country = g.country("CHE");
    country.personality = AiPersonality::loyal;  // neither raises nor lowers the planners' share
    country.budget.insertOrAssign(BudgetLine::defense, k.before);
    g.day(che % 3 + 45);
    EXPECT_NEAR(country.budget.valueOr(BudgetLine::defense, 0), k.after, 1e-12)
        << "planned " << k.planned << ", before " << k.before;
  }
}

TEST(Guardians, TheCapacityExpansionFallsBackAndWaitsForAFreeSlot) {
  struct Case {
    const char* what;
    bool busy;
    std::vector<BuildingCategory> full;  // at their last expansion
    std::vector<std::string> ran;
  };
  using B = BuildingCategory;
  const std::vector<Case> cases{
      {"busy slot", true, {}, {}},
      {"military industry first", false, {}, {"capExpand:militaryIndustry"}},
      {"military industry full",
       false,
       {B::militaryIndustry},
       {"capExpand:militaryIndustry refused", "capExpand:military"}},
      {"both full",
       false,
       {B::militaryIndustry, B::military},
       {"capExpand:militaryIndustry refused", "capExpand:military refused"}},
  };
  for (const Case& k : cases) {
    Guarded g;
    g.server().guardians = {"CHE"};
    CountryState& che = g.country("CHE");
    che.capWork.reset();
    che.capWork2.reset();
    if (k.busy) che.capWork = CapWork{.category = BuildingCategory::energy, .progress = 0};
    for (B full : k.full) che.capLevels.insertOrAssign(full, 99);
    // Every branch learnt to the end: the planners start no research, so a research slot stays free.
    che.research.clear();
    for (TechBranch b : allValues<TechBranch>()) che.tech.insertOrAssign(b, 5);
    const int c = g.idx("CHE");
    std::int64_t day = 45 + c % 3;
    while (day % 5 == 1) day += 3;  // no border day
    g.ran.clear();
    g.s().day = day;
    g.server().guardianCountries().one(c, day);
    EXPECT_EQ(g.ran, k.ran) << k.what << ": " << (g.refusals.empty() ? "" : g.refusals.front());
  }
}

struct Arms : Guarded {
  // The types on order or on their way, with their counts.
  std::map<UnitType, std::int64_t> pipeline(const char* id) {
    std::map<UnitType, std::int64_t> out;
    for (const ProductionOrder& o : country(id).production) out[o.unit] += o.remaining;
    for (const ArmsDelivery& d : country(id).deliveries) out[d.unit] += d.count;
    return out;
  }
  void clear(const char* id) {
    country(id).production.clear();
    country(id).deliveries.clear();
  }
};

TEST(Guardians, TheWeaponsBudgetIsFourPercentOfTheTreasury) {
  Arms g;
  const int usa = g.idx("USA");
  const UnitType first = UnitType::shortRangeAirDefense;
  // The fewest of the first type whose cost reaches the 40 of a treasury of 1,000.
  const auto reach = static_cast<std::int64_t>(std::ceil(40 / g.sim().military().unitCost(usa, first)));
  ASSERT_GE(reach, 2);
  ASSERT_LE(reach, 40);
  struct Case {
    std::int64_t need;  // of the first type, short of its target of 40
    bool more;          // a further type is ordered
  };
  for (const Case& k : {Case{reach - 1, true}, Case{reach, false}}) {
    g.clear("USA");
    g.country("USA").treasury = 1000;
    if (k.need < 40)
      g.country("USA").production.push_back(
          ProductionOrder{.unit = first, .remaining = 40 - k.need, .total = 40 - k.need});
    g.server().guardianCountries().arm(usa);
    const auto ordered = g.pipeline("USA");
    EXPECT_EQ(ordered.at(first), 40) << k.need;
    EXPECT_EQ(ordered.size() > 1, k.more) << k.need << " of " << reach;
  }
}

TEST(Guardians, WeaponsCountWhatIsOnOrderAndOnTheWayAndShipsNeedACoast) {
  Arms g;
  const int usa = g.idx("USA");
  struct Case {
    std::int64_t ordered, coming, after;
  };
  for (const Case& k : {Case{40, 10, 50}, Case{30, 5, 40}}) {
    g.clear("USA");
    g.country("USA").production.push_back(
        ProductionOrder{.unit = UnitType::shortRangeAirDefense, .remaining = k.ordered, .total = k.ordered});
    g.country("USA").deliveries.push_back(ArmsDelivery{
        .unit = UnitType::shortRangeAirDefense, .count = k.coming, .arrivalDay = 999, .seller = 0});
    g.country("USA").treasury = 1e12;
    g.server().guardianCountries().arm(usa);
    EXPECT_EQ(g.pipeline("USA")[UnitType::shortRangeAirDefense], k.after) << k.ordered << " + " << k.coming;
  }
  auto ships = [&](const char* id) {
    std::int64_t n = 0;
    for (const auto& [type, count] : g.pipeline(id))
      if (unitDef(type).domain == UnitDomain::sea) n += count;
    return n;
  };
  EXPECT_GT(ships("USA"), 0);
  for (const char* landlocked : {"CHE", "AFG"}) {
    g.clear(landlocked);
    g.country(landlocked).treasury = 1e12;
    g.server().guardianCountries().arm(g.idx(landlocked));
    EXPECT_EQ(ships(landlocked), 0) << landlocked;
  }
}

TEST(Guardians, AFailingGuardianIsLoggedOnceInThirtyDays) {
  Guarded g;
  g.server().guardians = {"CHE"};
  g.server().guardianCountries().onCommand = [](int, const GameCommand&, const CommandResult&) {
    throw std::runtime_error("boom");
  };
  std::vector<std::int64_t> failedOn;
  for (std::int64_t d = 60; d <= 100; ++d) {
    const std::size_t before = g.server().log().lines().size();
    g.day(d);
    if (g.server().log().lines().size() > before) failedOn.push_back(d);
  }
  ASSERT_EQ(failedOn.size(), 2u);
  EXPECT_GE(failedOn[1] - failedOn[0], 30);
  EXPECT_LT(failedOn[0], 64);
  EXPECT_TRUE(g.f.logged("defender of CHE: boom"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
