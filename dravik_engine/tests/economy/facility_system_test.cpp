// Building capacity: the small-country figures, start capacities, the bonus of
// taken land, the refusal of a full category, and expansions from start to end.
#include <gtest/gtest.h>

#include <string>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/facility_system.h"
#include "engine/economy/research_system.h"
#include "model/json_util.h"
#include "rules/buildings.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
// Capacity is built up in layers: a start figure per category, plus the small-country and
// taken-land bonuses, gives the base, and completed expansions raise that to the cap. Buildings
// and new construction orders are counted against the cap. Tests change the state directly, then
// call ensureCaps() to bring the stored start, base and taken-land records up to date before
// reading them. Expansions live in two work slots per country, share the research slots, and move
// through start, daily work and completion, or are cancelled or rushed.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;

using Cat = BuildingCategory;

// Googletest makes a new fixture object for every test, so each starts from an untouched world.
// The helpers write straight into the state, past the game's own checks on money and capacity.
class Capacity : public ::testing::Test {
 protected:
  CountryState& nation(int i) { return sim.state.countries[static_cast<std::size_t>(i)]; }
  ProvinceState& land(int p) { return sim.state.provinces[static_cast<std::size_t>(p)]; }
  void put(int p, BuildingType type, int n = 1) {
    for (int k = 0; k < n; ++k) land(p).buildings.push_back({type, 1, 1});
  }
  // The index is rebuilt because it was made with the old owner. The taking itself is recorded
  // only by the ensureCaps() call that tests make afterwards.
  void takeOver(int p, int owner) {
    land(p).owner = owner;
    sim.index.rebuild();
  }
  // The whole state as text, which lets a test show that a refused action left no trace in the
  // saved data.
  std::string saved() const { return writeJson(sim.state.toJson()); }

  // Must stay declared before the reference below, since members are initialised in that order and
  // the reference is taken from this object.
  Sim sim{fixtureState(), nullptr};
  FacilitySystem& f = sim.facilities();
};

TEST_F(Capacity, SmallCountriesGetMoreOfEverything) {
  struct Case {
    int country;
    int home, bonus, steps, expansions, perExpansion;
  };
  // The bonus is what a country lacks to ten home provinces. Each step adds one expansion to the
  // normal five, and the steps stop at 3 even for Mirel's bonus of 9. The places per expansion are
  // 3 plus half the bonus rounded up: Arvand gets 3 + 2 = 5, Mirel 3 + 5 = 8. Indices outside the
  // country list get the ordinary figures.
  const Case cases[] = {
      {country::baltora, 10, 0, 0, 5, 3},  // ten home provinces: no bonus at all
      {country::arvand, 7, 3, 1, 6, 5},
      {country::sundar, 3, 7, 3, 8, 7},
      {country::kestria, 2, 8, 3, 8, 7},
      {country::mirel, 1, 9, 3, 8, 8},
      {-1, 10, 0, 0, 5, 3},
      {country::count, 10, 0, 0, 5, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.country);
    EXPECT_EQ(f.homeProvinces(c.country), c.home);
    EXPECT_EQ(f.smallBonus(c.country), c.bonus);
    EXPECT_EQ(f.smallSteps(c.country), c.steps);
    EXPECT_EQ(f.maxExpansionsFor(c.country), c.expansions);
    EXPECT_EQ(f.perExpansionFor(c.country), c.perExpansion);
  }
  // The small steps also raise the highest building level, 3 + 3 = 6 for Mirel, but a building
  // with a single level keeps it.
  BuildingDef single, tall;
  single.maxLevel = 1;
  tall.maxLevel = 3;
  EXPECT_EQ(f.maxLevel(country::mirel, single), 1);
  EXPECT_EQ(f.maxLevel(country::baltora, tall), 3);
  EXPECT_EQ(f.maxLevel(country::mirel, tall), 6);
}

TEST_F(Capacity, ANewWorldStartsFromWhatEachCountryOwns) {
  put(province::balCapital, BuildingType::steelMill, 3);
  put(province::balEast, BuildingType::refinery);
  put(province::balEast, BuildingType::airDefenseSite, 4);  // defence never counts
  f.ensureCaps();
  const CountryState& bal = nation(country::baltora);
  // Three mills and a refinery make 4, and the start is that count plus 3, so 7. Categories with
  // nothing standing begin at the least figure of 5.
  EXPECT_EQ(bal.capStart.valueOr(Cat::industry, 0), 7);
  EXPECT_EQ(bal.capStart.valueOr(Cat::military, 0), 5);
  EXPECT_EQ(bal.capStart.valueOr(Cat::mining, 0), 5);
  // Infrastructure has no limit, so it gets no entry at all.
  EXPECT_FALSE(bal.capStart.contains(Cat::infrastructure));
  EXPECT_EQ(bal.capBase, bal.capStart);  // no bonus for Baltora
  EXPECT_EQ(bal.capProvinces, 10);
  // Mirel's nine places of small-country bonus come on top of its start.
  EXPECT_EQ(nation(country::mirel).capStart.valueOr(Cat::energy, 0), 5);
  EXPECT_EQ(nation(country::mirel).capBase.valueOr(Cat::energy, 0), 14);

  // The start is fixed once: later buildings do not raise it.
  put(province::balCapital, BuildingType::steelMill, 5);
  // Nine industry buildings would now give 12 if the start were worked out again.
  f.ensureCaps();
  EXPECT_EQ(bal.capStart.valueOr(Cat::industry, 0), 7);
  // Without figures the base is read from what stands now.
  nation(country::sundar).capBase.clear();
  put(province::sunWest, BuildingType::farm, 4);
  // Four farms give a start of 4 + 3 = 7, and Sundar's small-country bonus adds another 7.
  EXPECT_EQ(f.base(country::sundar, Cat::agriculture), 7 + 7);
}

TEST_F(Capacity, TakenLandCarriesTheBuildingsFoundThere) {
  // Baltora's south: 239,000 km², so 1 + 1 + 1 before its buildings.
  put(province::balSouth, BuildingType::steelMill, 3);
  // Run while Baltora still holds the south, so Arvand's start is fixed and the two figures below
  // are its base without the conquest.
  f.ensureCaps();
  const int industry = f.base(country::arvand, Cat::industry);
  const int mining = f.base(country::arvand, Cat::mining);

  takeOver(province::balSouth, country::arvand);
  f.ensureCaps();
  EXPECT_EQ(land(province::balSouth).takenBy, country::arvand);
  EXPECT_EQ(land(province::balSouth).takenBuildings, (CategoryCounts{{Cat::industry, 3}}));
  // The land brings 3 places to every capped category checked here, and each building found there
  // one more in its own: 3 + 3 = 6 for industry, 3 for mining.
  EXPECT_EQ(f.base(country::arvand, Cat::industry), industry + 6);
  EXPECT_EQ(f.base(country::arvand, Cat::mining), mining + 3);
  EXPECT_EQ(f.landBonus(country::arvand, Cat::industry), 6);

  // The conqueror's own factories count against capacity and add nothing to it.
  const int count = f.count(country::arvand, Cat::industry);
  // Five mills stand now, but the record still says 3, so the bonus stays at 6.
  put(province::balSouth, BuildingType::steelMill, 2);
  f.ensureCaps();
  EXPECT_EQ(f.count(country::arvand, Cat::industry), count + 2);
  EXPECT_EQ(f.base(country::arvand, Cat::industry), industry + 6);

  // Two of the three found there destroyed instead.
  land(province::balSouth).buildings.resize(1);
  // The bonus follows the smaller of the recorded and the standing buildings. With one mill left
  // it is 3 + 1 = 4.
  f.ensureCaps();
  EXPECT_EQ(f.base(country::arvand, Cat::industry), industry + 4);

  // Home again: the record is cleared; a new taker records what stands then.
  takeOver(province::balSouth, country::baltora);
  // The former owner taking its land back is no conquest, so it must not earn a bonus from it.
  // Clearing the record also lets the next taker start afresh, with the one mill left standing.
  f.ensureCaps();
  EXPECT_EQ(land(province::balSouth).takenBy, -1);
  EXPECT_TRUE(land(province::balSouth).takenBuildings.empty());
  EXPECT_EQ(f.landBonus(country::baltora, Cat::industry), 0);
  takeOver(province::balSouth, country::kestria);
  f.ensureCaps();
  EXPECT_EQ(land(province::balSouth).takenBy, country::kestria);
  EXPECT_EQ(land(province::balSouth).takenBuildings, (CategoryCounts{{Cat::industry, 1}}));
}

// Area and population add up separately on top of one place for the land itself. The rows sit on
// the edges: 1,999,999 people bring nothing and 2,000,000 one place, and exactly 200,000 km² is
// enough for the full area bonus of two.
TEST_F(Capacity, LandBonusBySizeOfTheTakenProvince) {
  struct Case {
    const char* name;
    double area;
    std::int64_t people;
    int bonus;
  };
  // Kestria's marsh is 150,841 km² with 800,000 people.
  const Case cases[] = {
      {"as it is", 150'840.6, 800'000, 2},          {"small and empty", 39'999, 1'999'999, 1},
      {"two million people", 10'000, 2'000'000, 2}, {"200,000 km²", 200'000, 0, 3},
      {"ten million people", 1'000, 10'000'000, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Area and population belong to the atlas and not to the state, so each case needs its own
    // copy to change them.
    auto atlas = std::make_shared<WorldAtlas>(sim.atlas());
    atlas->provinces[province::kesMarsh].area = c.area;
    atlas->provinces[province::kesMarsh].pop = c.people;
    GameState s = fixtureState();
    s.atlas = atlas;
    // Set before the world is built, so its index knows the new owner from the start and needs no
    // rebuild.
    s.provinces[province::kesMarsh].owner = country::arvand;
    Sim world(std::move(s), nullptr);
    EXPECT_EQ(world.facilities().landBonus(country::arvand, Cat::energy), c.bonus);
    // The former owner earns nothing for land it lost.
    EXPECT_EQ(world.facilities().landBonus(country::kestria, Cat::energy), 0);
  }
}

TEST_F(Capacity, AFullCategoryRefusesNewBuildingsOnly) {
  f.ensureCaps();
  ASSERT_EQ(f.cap(country::baltora, Cat::industry), 5);
  put(province::balCapital, BuildingType::steelMill, 4);
  CountryState& bal = nation(country::baltora);
  // An order for level 2 raises a building that already stands, while the level 1 order below is a
  // new one and takes its place as soon as it is queued.
  bal.construction.push_back({.province = province::balCapital, .type = BuildingType::steelMill, .level = 2});
  EXPECT_EQ(f.count(country::baltora, Cat::industry), 4);  // an upgrade takes no place
  EXPECT_EQ(f.blocker(country::baltora, Cat::industry), std::nullopt);

  bal.construction.push_back({.province = province::balEast, .type = BuildingType::refinery, .level = 1});
  EXPECT_EQ(f.count(country::baltora, Cat::industry), 5);
  // The refusal names the category and shows count and cap, so this text also checks that both
  // figures reach the player.
  const std::string name = *buildingCategoryNames().get(Cat::industry);
  EXPECT_EQ(
      f.blocker(country::baltora, Cat::industry),
      "امتلأت سعة «" + name +
          "» (5 من 5). زِد السعة من الأبحاث: «توسعة سعة المنشآت»، أو بضم أراضٍ جديدة، أو رقِّ منشآتك الحالية");
  // Each completed expansion adds three places for Baltora.
  bal.capLevels.insertOrAssign(Cat::industry, 1);
  EXPECT_EQ(f.cap(country::baltora, Cat::industry), 8);
  EXPECT_EQ(f.blocker(country::baltora, Cat::industry), std::nullopt);

  // Defence structures never fill the military category; infrastructure has no limit.
  put(province::balCapital, BuildingType::armyBase, 5);
  put(province::balCapital, BuildingType::fortifications, 3);
  put(province::balCapital, BuildingType::laserDefense);
  put(province::balCapital, BuildingType::missileDefenseSite);
  EXPECT_EQ(f.count(country::baltora, Cat::military), 5);
  put(province::balCapital, BuildingType::highways, 20);
  EXPECT_EQ(f.blocker(country::baltora, Cat::infrastructure), std::nullopt);
}

TEST_F(Capacity, ExpansionTimesAndWork) {
  struct Case {
    const char* name;
    int country;
    int completed;
    bool online;
    double minutesPerDay;
    double days;
    double work;
  };
  // Single-player days are 20 for each step up to the fifth, where they stay at 100, and each
  // place of small-country bonus takes 4 percent off: 20 x 0.64 = 12.8 for Mirel. Online the
  // length is real time divided by the minutes per day: 180 / 30 = 6 for the first, and 1440 / 30
  // x 0.64 = 30.72 for the small country's eighth. At 1000 minutes a day 0.18 is raised to one
  // day. Past the maximum both days and work are 0.
  const Case cases[] = {
      {"first, single player", country::baltora, 0, false, 0, 20, 400},
      {"first, online at 30 minutes a day", country::baltora, 0, true, 30, 6, 400},
      {"online without minutes per day", country::baltora, 0, true, 0, 20, 400},
      {"minutes per day offline", country::baltora, 0, false, 30, 20, 400},
      {"fifth", country::baltora, 4, false, 0, 100, 6000},
      {"past Baltora's maximum", country::baltora, 5, false, 0, 0, 0},
      {"small country, first", country::mirel, 0, false, 0, 12.8, 400},
      {"small country, seventh", country::mirel, 6, false, 0, 64, 6000},
      {"small country, eighth online", country::mirel, 7, true, 30, 30.72, 6000},
      {"small country at its maximum", country::mirel, 8, false, 0, 0, 0},
      {"never under a day", country::baltora, 0, true, 1000, 1, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one world, so both settings and the completed count are written anew each
    // time.
    sim.state.settings.online = c.online;
    sim.state.settings.minutesPerDay = c.minutesPerDay;
    nation(c.country).capLevels.insertOrAssign(Cat::energy, c.completed);
    EXPECT_DOUBLE_EQ(f.days(c.country, Cat::energy), c.days);
    EXPECT_EQ(f.cost(c.country, Cat::energy), c.work);
  }
}

TEST_F(Capacity, StartRefusesInOrderAndChangesNothing) {
  CountryState& bal = nation(country::baltora);
  bal.gdp = 150'000;  // exactly the first threshold: still one slot
  // Five completed expansions are Baltora's maximum, while the research below fills its only slot.
  bal.capLevels.insertOrAssign(Cat::agriculture, 5);
  bal.research.push_back({TechBranch::industry, 10});
  struct Case {
    const char* name;
    Cat category;
    const char* refusal;
  };
  // The slot is taken in all three cases, yet the first two give their own reasons, so those
  // checks must come before the one for a free slot.
  const Case busy[] = {
      {"infrastructure", Cat::infrastructure, "البنية التحتية بلا حد: تبنيها متى توفر المال"},
      {"at the maximum", Cat::agriculture, "بلغت هذه الفئة أقصى توسعة"},
      {"the research slot is taken", Cat::energy, "كل خانات البحث مشغولة (1): أوقف بحثاً لتبدأ التوسعة"},
  };
  for (const Case& c : busy) {
    SCOPED_TRACE(c.name);
    const std::string before = saved();
    EXPECT_EQ(f.start(country::baltora, c.category), c.refusal);
    EXPECT_EQ(saved(), before);
  }

  bal.gdp = 8'000'000;  // four slots: research plus two expansions leaves one free
  ASSERT_EQ(f.start(country::baltora, Cat::mining), std::nullopt);
  ASSERT_EQ(f.start(country::baltora, Cat::energy), std::nullopt);
  // The first expansion started goes into the first work slot and the next into the second, both
  // with no progress yet.
  EXPECT_EQ(bal.capWork, (CapWork{Cat::mining, 0}));
  EXPECT_EQ(bal.capWork2, (CapWork{Cat::energy, 0}));
  // A research slot is still free, so these refusals come from the running expansions alone.
  // Energy meets both conditions, which shows that "already expanding" is checked before "two
  // running".
  const Case full[] = {
      {"already expanding", Cat::energy, "هذه الفئة قيد التوسعة بالفعل"},
      {"two running", Cat::industry, "توسعتان قيد البحث: انتظر إحداهما أو ألغها"},
  };
  for (const Case& c : full) {
    SCOPED_TRACE(c.name);
    const std::string before = saved();
    EXPECT_EQ(f.start(country::baltora, c.category), c.refusal);
    EXPECT_EQ(saved(), before);
  }
}

TEST_F(Capacity, CancellingTheFirstMovesTheSecondUp) {
  CountryState& arv = nation(country::arvand);
  arv.capWork = CapWork{Cat::mining, 120};
  arv.capWork2 = CapWork{Cat::energy, 80};
  // Cancelling a category that is not being expanded must leave the running work alone.
  f.cancel(country::arvand, Cat::industry);  // nothing runs there
  EXPECT_EQ(arv.capWork, (CapWork{Cat::mining, 120}));
  f.cancel(country::arvand, Cat::mining);
  // The second work moves up with its progress of 80 intact, so the second slot is never left
  // filled behind an empty first one.
  EXPECT_EQ(arv.capWork, (CapWork{Cat::energy, 80}));
  EXPECT_FALSE(arv.capWork2);

  arv.capWork2 = CapWork{Cat::civil, 5};
  f.cancel(country::arvand, Cat::civil);
  EXPECT_EQ(arv.capWork, (CapWork{Cat::energy, 80}));
  EXPECT_FALSE(arv.capWork2);
  // Without a category the first work is the one cancelled.
  f.cancel(country::arvand, std::nullopt);
  EXPECT_FALSE(arv.capWork);
}

TEST_F(Capacity, AnExpansionRunsItsDaysAndAddsPlaces) {
  f.ensureCaps();
  CountryState& arv = nation(country::arvand);
  const int before = f.cap(country::arvand, Cat::mining);
  ASSERT_EQ(f.start(country::arvand, Cat::mining), std::nullopt);
  // Arvand's bonus of 3 makes it 20 x 0.88 = 17.6 days.
  for (int day = 1; day <= 17; ++day) f._work(arv, *arv.capWork);
  // The work is held in an optional that completion empties, so it must be known to be there
  // before it is read again.
  ASSERT_TRUE(arv.capWork);
  // 17.6 - 17 = 0.6 days remain, so the eighteenth step finishes the expansion with time to spare.
  EXPECT_NEAR(f.daysLeft(country::arvand, *arv.capWork), 0.6, 1e-9);
  EXPECT_TRUE(sim.notices.empty());
  f._work(arv, *arv.capWork);
  EXPECT_FALSE(arv.capWork);
  EXPECT_EQ(f.level(country::arvand, Cat::mining), 1);
  // The expansion adds Arvand's 5 places at once, without another ensureCaps(), because the cap
  // takes in completed expansions when it is read.
  EXPECT_EQ(f.cap(country::arvand, Cat::mining), before + 5);
  ASSERT_EQ(sim.notices.size(), 1u);
  const SimNotice& notice = sim.notices.front();
  EXPECT_EQ(notice.text, "اكتملت توسعة «" + *buildingCategoryNames().get(Cat::mining) + "»: السعة الآن " +
                             std::to_string(before + 5) + " منشأة");
  EXPECT_EQ(notice.kind, NoticeKind::success);
  EXPECT_TRUE(notice.pause && notice.alert);
  EXPECT_EQ(notice.topic, "research");
}

TEST_F(Capacity, TheFinishedExpansionCountsItsPlaces) {
  struct Case {
    std::int64_t base;  // Arvand adds 5 places an expansion
    const char* places;
  };
  // Arabic counts 3 to 10 with the plural noun and 11 with the singular, so totals of 5, 10 and 11
  // test both forms and the border between them.
  const Case cases[] = {{0, "5 منشآت"}, {5, "10 منشآت"}, {6, "11 منشأة"}};
  for (const Case& k : cases) {
    // The cases share one world. An old notice or completed expansion left over would upset both
    // the count of notices and the places in the text.
    sim.notices.clear();
    CountryState& arv = nation(country::arvand);
    arv.capLevels = {};
    // Written directly, and ensureCaps() is not called afterwards, as it would work the base out
    // again and replace the figure.
    arv.capBase.insertOrAssign(Cat::mining, k.base);
    ASSERT_EQ(f.start(country::arvand, Cat::mining), std::nullopt);
    // The work is checked before each step because completion empties the slot. Arvand needs 18
    // steps, so the limit of 30 leaves room and still ends the loop if the work never finishes.
    for (int day = 0; day < 30 && arv.capWork; ++day) f._work(arv, *arv.capWork);
    ASSERT_EQ(sim.notices.size(), 1u);
    EXPECT_EQ(sim.notices.front().text,
              "اكتملت توسعة «" + *buildingCategoryNames().get(Cat::mining) + "»: السعة الآن " + k.places);
  }
}

TEST_F(Capacity, RushesAndExpansionsPastTheMaximum) {
  CountryState& bal = nation(country::baltora);
  // Both works are put in directly, which avoids the research slots that starting them would
  // require.
  bal.capWork = CapWork{Cat::mining, 0};
  bal.capWork2 = CapWork{Cat::energy, 0};
  // The share is of the whole work, not of what is left: 0.5 x 400 = 200, which leaves 10 of the
  // 20 days.
  f.rush(bal, *bal.capWork, 0.5);
  EXPECT_EQ(bal.capWork->progress, 200);
  EXPECT_DOUBLE_EQ(f.daysLeft(country::baltora, *bal.capWork), 10);
  f.rush(bal, *bal.capWork, 7);  // at most the whole work
  EXPECT_EQ(f.level(country::baltora, Cat::mining), 1);
  // The rush completed mining, so energy has moved up and the first slot now holds another
  // category than before the call.
  EXPECT_EQ(bal.capWork, (CapWork{Cat::energy, 0}));

  // The category reached its maximum meanwhile: the work is dropped, unfinished.
  bal.capLevels.insertOrAssign(Cat::energy, 5);
  f._work(bal, *bal.capWork);
  EXPECT_FALSE(bal.capWork);
  EXPECT_EQ(f.level(country::baltora, Cat::energy), 5);
  // An expansion past the maximum has no length, so its remaining time is 0.
  EXPECT_EQ(f.daysLeft(country::baltora, CapWork{Cat::energy, 0}), 0);
}

TEST_F(Capacity, ResearchSlotsAreSharedWithExpansions) {
  CountryState& arv = nation(country::arvand);
  struct Case {
    double gdp;
    int slots;
  };
  // A slot is gained only above a threshold, not on it: 150,000 still gives one and 150,000.5 two.
  // Four is the most, however large the economy.
  for (const Case& c : {Case{0, 1}, Case{150'000, 1}, Case{150'000.5, 2}, Case{1'200'000, 2},
                        Case{1'200'001, 3}, Case{7'000'001, 4}, Case{1e12, 4}}) {
    arv.gdp = c.gdp;
    EXPECT_EQ(researchSlotCount(arv), c.slots) << c.gdp;
  }
  arv.gdp = 150'000;
  EXPECT_TRUE(researchSlotFree(arv));
  // With one slot a single expansion is enough to block research. At 200,000 there are two, and
  // the research project added below fills the second.
  arv.capWork = CapWork{Cat::energy, 0};
  EXPECT_FALSE(researchSlotFree(arv));
  arv.gdp = 200'000;
  EXPECT_TRUE(researchSlotFree(arv));
  arv.research.push_back({TechBranch::naval, 0});
  EXPECT_FALSE(researchSlotFree(arv));
}

TEST_F(Capacity, ComputerCountriesExpandTheFirstFullProductionCategory) {
  f.ensureCaps();
  CountryState& bal = nation(country::baltora);
  // Placed first so that a full category exists which the computer has to pass over before it
  // reaches industry.
  put(province::balCapital, BuildingType::hospital, 5);   // civil is never chosen
  put(province::balCapital, BuildingType::steelMill, 5);  // industry: 5 of 5
  f.aiExpand(bal);
  EXPECT_EQ(bal.capWork, (CapWork{Cat::industry, 0}));
  // One at a time.
  put(province::balCapital, BuildingType::oilField, 5);
  // Enough for four research slots, so a second expansion is not held back by a lack of them but
  // by the one already running.
  bal.gdp = 8'000'000;
  f.aiExpand(bal);
  EXPECT_FALSE(bal.capWork2);
}

// The daily base of each capped category is its start plus the land and small-country
// bonuses, whatever order or gaps the tables came with (a save, a season's join).
TEST_F(Capacity, TheDailyBaseFollowsTheStartInAnyOrder) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*shape)(CountryState&);
  };
  const Case cases[] = {
      {"as the first day made them", [](CountryState&) {}},
      {"the start in reverse order",
       [](CountryState& c) {
         // The iterator steps back before it is read, as end() itself holds no entry. Every figure
         // is also raised by one, so a base left over from the earlier ensureCaps() would not
         // match.
         CategoryCounts reversed;
         for (auto it = c.capStart.end(); it != c.capStart.begin();) {
           --it;
           reversed.insertOrAssign(it->first, it->second + 1);
         }
         c.capStart = reversed;
       }},
      {"the start without energy", [](CountryState& c) { c.capStart.erase(Cat::energy); }},
      {"the base without industry", [](CountryState& c) { c.capBase.erase(Cat::industry); }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Sim world(fixtureState(), nullptr);
    FacilitySystem& caps = world.facilities();
    CountryState& mirel = world.state.countries[static_cast<std::size_t>(country::mirel)];
    // Land taken from Kestria brings its bonus on top of Mirel's small-country places.
    world.state.provinces[static_cast<std::size_t>(province::kesMarsh)].owner = country::mirel;
    // The index must know the new owner before ensureCaps() records the conquest. That first call
    // makes full tables, the case then disturbs them, and the second call has to put the base
    // right.
    world.index.rebuild();
    caps.ensureCaps();
    test.shape(mirel);
    caps.ensureCaps();
    for (Cat category : FacilitySystem::cappedCategories()) {
      SCOPED_TRACE(std::string(toName(category)));
      // A category without a start figure is expected at 5, the least start, which is what the
      // case without energy relies on.
      const std::int64_t expected = mirel.capStart.valueOr(category, 5) +
                                    caps.landBonus(country::mirel, category) +
                                    caps.smallBonus(country::mirel);
      // Stops the test if the entry is missing, since the next line reads through the pointer.
      ASSERT_NE(mirel.capBase.get(category), nullptr);
      EXPECT_EQ(*mirel.capBase.get(category), expected);
    }
    // Makes sure the conquest really brought something; with a bonus of 0 the sums above would
    // hold even if land were ignored.
    EXPECT_GT(caps.landBonus(country::mirel, Cat::energy), 0);
  }
}

TEST_F(Capacity, TheDailyTickRefreshesCapacity) {
  // Below the usual least start of 5, which shows that a figure already present is kept as it is:
  // the tick adds only Mirel's bonus and comes to 11.
  nation(country::mirel).capStart.insertOrAssign(Cat::energy, 2);
  sim.tick();
  EXPECT_EQ(nation(country::mirel).capBase.valueOr(Cat::energy, 0), 2 + 9);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
