// Store items and rushes: the catalogue, each item's effect, the rush requests
// with their days and prices, the gold the caller vouches for, and that every
// refusal leaves the world as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/sim.h"
#include "engine/economy/research_system.h"
#include "engine/season/store_items.h"
#include "engine/season/store_system.h"
#include "engine/war/military_system.h"
#include "model/json_util.h"
#include "rules/units.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
// Each test puts a country into a known condition, asks the store for an item or a rush and
// compares the state. A call returns nothing on success and the refusal text otherwise. Refusals
// go through expectRefused, which also compares the saved world before and after. rushDays only
// measures how many days would be saved; rush and apply carry the request out and weigh its price
// against the gold passed in. The world stands at day 5, and all remaining days are counted from
// there.
inline namespace DRAVIK_UNITY_ID {

namespace p = fixture::province;
constexpr int kMe = fixture::country::arvand;
// More than any price in these tests, so a refusal with this purse has another cause than gold.
constexpr GoldHeld kRich{1'000'000};

struct StoreWorld {
  // Delivery and base dates are absolute days, so the expected savings depend on this value:
  // arrival on day 9 means 4 days left.
  StoreWorld() { sim.state.day = 5; }
  Sim sim{fixtureState(), nullptr};
  CountryState& me() { return sim.state.countries[kMe]; }
  StoreSystem& store() { return sim.store(); }
  std::string saved() const { return writeJson(sim.state.toJson()); }
  // An unexpected success appears as "<applied>" in the failure message. The whole saved state is
  // compared, so even a partial change before the refusal is caught.
  void expectRefused(std::string_view id, std::string_view text, GoldHeld held = kRich) {
    SCOPED_TRACE(id);
    const std::string before = saved();
    EXPECT_EQ(store().apply(kMe, id, held).value_or("<applied>"), text);
    EXPECT_EQ(saved(), before);
  }
};

TEST(StoreItems, CatalogueAndRushPrices) {
  std::vector<std::string> ids;
  for (const StoreItem& item : storeItems()) ids.push_back(item.id);
  // The order of the catalogue is checked too, not just its contents.
  EXPECT_EQ(ids, (std::vector<std::string>{"cash", "build", "train", "influence", "calm", "repair", "vp",
                                           "badge"}));
  struct Row {
    const char* id;
    std::int64_t price, perDay;
    bool cosmetic;
  };
  for (const Row& r : {Row{"cash", 30, 1, false}, Row{"build", 25, 2, false}, Row{"train", 25, 1, false},
                       Row{"influence", 20, 1, false}, Row{"calm", 20, 1, false}, Row{"repair", 25, 1, false},
                       Row{"vp", 5000, 0, false}, Row{"badge", 50, 0, true}}) {
    const StoreItem* item = storeItem(r.id);
    ASSERT_NE(item, nullptr) << r.id;
    EXPECT_EQ(item->price, r.price) << r.id;
    EXPECT_EQ(item->perDay, r.perDay) << r.id;
    EXPECT_EQ(item->cosmetic, r.cosmetic) << r.id;
    EXPECT_FALSE(item->target) << r.id;
  }
  // A rush request is not a catalogue item, and the lookup tells capitals from small letters.
  EXPECT_EQ(storeItem("rush:build:1/oilField"), nullptr);
  EXPECT_EQ(storeItem("Cash"), nullptr);

  const double inf = std::numeric_limits<double>::infinity();
  struct Price {
    double days;
    std::int64_t gold;
  };
  // Days are rounded up to whole gold with a floor of 5: 7.2 costs 8 and 300.1 costs 301, while
  // 0.3 costs 5. Negative, infinite and undefined days also fall to the floor, so no such value
  // reaches the price.
  for (const Price& c : {Price{0.3, 5}, Price{7.2, 8}, Price{300.1, 301}, Price{5, 5}, Price{6, 6},
                         Price{-2, 5}, Price{inf, 5}, Price{-inf, 5}, Price{std::nan(""), 5}})
    EXPECT_EQ(rushPrice(c.days), c.gold) << c.days;
}

TEST(StoreItems, EachItemsEffect) {
  struct Case {
    const char* name;
    const char* id;
    std::function<void(StoreWorld&)> setUp;
    std::function<void(StoreWorld&)> check;
  };
  const Case cases[] = {
      {"cash, the least", "cash",
       [](StoreWorld& w) {
         // 2% of 1000 would be 20, so the minimum of 50 applies and 10 becomes 60.
         w.me().gdp = 1000;
         w.me().treasury = 10;
       },
       [](StoreWorld& w) { EXPECT_EQ(w.me().treasury, 60); }},
      {"cash, 2% of GDP", "cash",
       [](StoreWorld& w) {
         // 2% of 10,000 is 200, above the minimum, so 10 becomes 210.
         w.me().gdp = 10'000;
         w.me().treasury = 10;
       },
       [](StoreWorld& w) { EXPECT_EQ(w.me().treasury, 210); }},
      {"build", "build",
       [](StoreWorld& w) {
         // Three days come off each project and the result stops at zero: 8 becomes 5, while 2
         // becomes 0 and not -1.
         w.me().construction = {ConstructionProject{.province = 1, .days = 2, .totalDays = 10},
                                ConstructionProject{.province = 2, .days = 8, .totalDays = 10}};
       },
       [](StoreWorld& w) {
         EXPECT_EQ(w.me().construction[0].days, 0);
         EXPECT_EQ(w.me().construction[1].days, 5);
       }},
      {"train", "train",
       [](StoreWorld& w) {
         // A long and a short batch, to show that training ends at once however many days are
         // left.
         w.me().training = {TrainingBatch{100, 20}, TrainingBatch{50, 3}};
       },
       [](StoreWorld& w) {
         for (const TrainingBatch& b : w.me().training) EXPECT_EQ(b.days, 0);
       }},
      {"vp", "vp", [](StoreWorld&) {}, [](StoreWorld& w) { EXPECT_TRUE(w.me().vicePresident); }},
      {"influence above 100", "influence", [](StoreWorld& w) { w.me().influence = 90; },
       [](StoreWorld& w) { EXPECT_EQ(w.me().influence, 150); }},
      {"calm", "calm",
       [](StoreWorld& w) {
         // Approval starts close to the cap and stops at 100; stability has room and shows the
         // full 8 points, from 50 to 58.
         w.me().approval = 95;
         w.me().stability = 50;
       },
       [](StoreWorld& w) {
         EXPECT_EQ(w.me().approval, 100);
         EXPECT_EQ(w.me().stability, 58);
       }},
      {"repair", "repair",
       [](StoreWorld& w) {
         // Each building gains 0.4 and stops at 1: 0.9 becomes 1 and 0.3 becomes 0.7. The intact
         // one must stay at exactly 1.
         w.sim.state.provinces[p::arvCapital].buildings = {BuildingInstance{.condition = 0.9},
                                                           BuildingInstance{.condition = 0.3},
                                                           BuildingInstance{.condition = 1}};
         w.sim.state.provinces[p::balCapital].buildings = {BuildingInstance{.condition = 0.5}};
       },
       [](StoreWorld& w) {
         const auto& ours = w.sim.state.provinces[p::arvCapital].buildings;
         EXPECT_DOUBLE_EQ(ours[0].condition, 1);
         EXPECT_DOUBLE_EQ(ours[1].condition, 0.7);
         EXPECT_DOUBLE_EQ(ours[2].condition, 1);
         EXPECT_EQ(w.sim.state.provinces[p::balCapital].buildings[0].condition, 0.5);  // not ours
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps one item's effect out of the next check.
    StoreWorld w;
    c.setUp(w);
    EXPECT_EQ(w.store().apply(kMe, c.id, kRich), std::nullopt);
    c.check(w);
  }

  StoreWorld w;
  w.me().influence = 100;
  EXPECT_EQ(w.store().apply(kMe, "influence", kRich), std::nullopt);
  EXPECT_EQ(w.store().apply(kMe, "influence", kRich), std::nullopt);
  // Influence has no cap at 100 and purchases add up: 100 + 60 + 60 = 220.
  EXPECT_EQ(w.me().influence, 220);
  const std::string before = w.saved();
  // The badge is accepted but is purely cosmetic, so the saved world must not differ by a single
  // character.
  EXPECT_EQ(w.store().apply(kMe, "badge", kRich), std::nullopt);
  EXPECT_EQ(w.saved(), before);
}

TEST(StoreItems, RefusalsChangeNothing) {
  StoreWorld w;
  w.expectRefused("build", "لا توجد مشاريع جارية لتسريعها");
  w.expectRefused("train", "لا يوجد جنود قيد التدريب");
  w.expectRefused("repair", "لا توجد منشآت متضررة");
  w.expectRefused("gift", "عنصر غير معروف");
  w.expectRefused("", "عنصر غير معروف");
  // Set by hand instead of bought, so the refusal is shown to rest on this flag.
  w.me().vicePresident = true;
  w.expectRefused("vp", "لديك نائب رئيس بالفعل في هذه الجولة");
  // The engine prices the item itself: gold below its price applies nothing.
  w.expectRefused("cash", "الذهب لا يكفي", GoldHeld{29});
  // A cosmetic item changes nothing in the world and still needs its price in gold.
  w.expectRefused("badge", "الذهب لا يكفي", GoldHeld{0});
  // Exactly the price is enough; one gold less was refused above.
  EXPECT_EQ(w.store().apply(kMe, "cash", GoldHeld{30}), std::nullopt);
}

// Adds one piece of work for each kind of rush. The base constructor has already set day 5 when
// this one runs.
struct RushWorld : StoreWorld {
  RushWorld() {
    GameState& s = sim.state;
    me().treasury = 1'000'000;
    // The second project has no days left, which separates work that is already due from work that
    // does not exist.
    me().construction = {
        ConstructionProject{.province = 1, .type = BuildingType::oilField, .days = 4, .totalDays = 9},
        ConstructionProject{.province = 12, .type = BuildingType::farm, .days = 0, .totalDays = 9}};
    me().training = {TrainingBatch{100, 6.5}};
    me().deliveries = {ArmsDelivery{.unit = UnitType::infantry, .count = 5, .arrivalDay = 9, .seller = 2}};
    me().research = {ResearchSlot{.branch = TechBranch::industry}};
    // Seen from day 5, base 77 needs 25 more days and base 78 is ready today. Base 79 would need
    // 25 as well but belongs to country 3.
    s.bases.emplace_back(77, kMe, 2, p::kesMarsh, BaseKind::army, 30);
    s.bases.emplace_back(78, kMe, 2, p::kesMarsh, BaseKind::air, 5);
    s.bases.emplace_back(79, 3, 2, p::kesMarsh, BaseKind::army, 30);
    // The factory type comes from the unit's definition, so the building placed next always suits
    // the order below.
    tank = unitDef(UnitType::tankGen3).factory;
    s.provinces[p::arvCapital].buildings = {BuildingInstance{.type = tank}};
    me().production = {
        ProductionOrder{.unit = UnitType::tankGen3, .remaining = 3, .total = 3, .progress = 1}};
  }
  BuildingType tank;
};

TEST(StoreRush, DaysSavedOrWhyNot) {
  RushWorld w;
  const double capacity = w.sim.military().factoryCapacity(kMe).valueOr(w.tank, 0);
  // The table divides by the capacity, so a zero must stop the test first.
  ASSERT_GT(capacity, 0);
  struct Case {
    const char* request;
    double days;
    const char* refusal;
  };
  // A request reads rush, kind and id, and only the first two colons separate. For production the
  // work left is three units less the one day already done, divided by factory capacity. A due
  // project gives 0 days without a refusal, unlike one that cannot be found.
  const Case cases[] = {
      {"rush:build:1/oilField", 4, nullptr},
      {"rush:build:12/farm", 0, nullptr},  // due already
      {"rush:build:1/farm", 0, "المشروع لم يعد قائماً"},
      {"rush:build:12", 0, "المشروع لم يعد قائماً"},
      {"rush:train:0", 6.5, nullptr},
      {"rush:train:1", 0, "لا يوجد هذا التدريب"},
      {"rush:train:-1", 0, "لا يوجد هذا التدريب"},
      {"rush:train:zero", 0, "لا يوجد هذا التدريب"},
      {"rush:train:0:1", 0, "لا يوجد هذا التدريب"},  // the id keeps its colon
      {"rush:prod:tankGen3", (3 * unitDef(UnitType::tankGen3).buildDays - 1) / capacity, nullptr},
      {"rush:prod:infantry", 0, "لا يوجد هذا الإنتاج"},
      {"rush:research:economy", 0, "لا يوجد هذا البحث"},
      {"rush:base:77", 25, nullptr},
      {"rush:base:78", 0, "القاعدة جاهزة بالفعل"},
      {"rush:base:79", 0, "القاعدة جاهزة بالفعل"},  // another country's
      {"rush:base:7:7", 0, "القاعدة جاهزة بالفعل"},
      {"rush:delivery:0", 4, nullptr},
      {"rush:delivery:1", 0, "لا توجد هذه الشحنة"},
      {"rush:fly:1", 0, "طلب تسريع غير صالح"},
      {"rush:build", 0, "طلب تسريع غير صالح"},
      {"hurry:build:1/oilField", 0, "طلب تسريع غير صالح"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    auto [days, refusal] = w.store().rushDays(kMe, c.request);
    EXPECT_DOUBLE_EQ(days, c.days);
    EXPECT_EQ(refusal, c.refusal ? std::optional<std::string>(c.refusal) : std::nullopt);
  }
  // For research the saving is exactly what the research system estimates, so the pair is compared
  // without tolerance.
  const double eta = w.sim.research().etaDays(w.me(), TechBranch::industry);
  EXPECT_EQ(w.store().rushDays(kMe, "rush:research:industry"),
            (std::pair<double, std::optional<std::string>>{eta, {}}));

  // Without a factory for the unit.
  w.sim.state.provinces[p::arvCapital].buildings.clear();
  EXPECT_EQ(w.store().rushDays(kMe, "rush:prod:tankGen3").second, "لا يوجد مصنع لهذه الوحدة");
}

TEST(StoreRush, FinishesTheWorkAtOnce) {
  RushWorld w;
  GameState& s = w.sim.state;
  const GoldHeld enough{1000};
  // apply takes rush requests as well as catalogue ids; the calls further down use rush directly.
  EXPECT_EQ(w.store().apply(kMe, "rush:build:1/oilField", enough), std::nullopt);
  // The project stays in the list with no days left.
  EXPECT_EQ(w.me().construction[0].days, 0);
  EXPECT_EQ(w.store().apply(kMe, "rush:train:0", enough), std::nullopt);
  EXPECT_EQ(w.me().training[0].days, 0);
  EXPECT_EQ(w.store().rush(kMe, "rush:research:industry", enough), std::nullopt);
  EXPECT_EQ(w.me().research[0].points, 1e12);
  EXPECT_EQ(w.store().rush(kMe, "rush:delivery:0", enough), std::nullopt);
  // Only the arrival day moves, from 9 to today's 5; unit, count and seller are as before.
  EXPECT_EQ(w.me().deliveries[0], (ArmsDelivery{UnitType::infantry, 5, 5, 2}));
  EXPECT_EQ(w.store().rush(kMe, "rush:base:77", enough), std::nullopt);
  EXPECT_EQ(s.bases[0].readyDay, 5);
  EXPECT_EQ(s.bases[0].id, 77);

  // Cost, treasury and depot are read before the rush, because it changes the treasury and depot
  // and removes the order.
  const double cost = w.sim.military().unitCost(kMe, UnitType::tankGen3) * 3;
  const double treasury = w.me().treasury;
  const std::int64_t tanks = w.me().depot.valueOr(UnitType::tankGen3, 0);
  EXPECT_EQ(w.store().rush(kMe, "rush:prod:tankGen3", enough), std::nullopt);
  // Rushed production costs money on top of the gold: the full price of the three units leaves the
  // treasury and the units reach the depot at once.
  EXPECT_NEAR(w.me().treasury, treasury - cost, 1e-6);
  EXPECT_TRUE(w.me().production.empty());
  EXPECT_EQ(w.me().depot.valueOr(UnitType::tankGen3, 0), tanks + 3);
}

TEST(StoreRush, RefusalsChangeNothing) {
  RushWorld w;
  // rushDays reports 0 days for this project without objecting, but carrying out the rush is
  // refused, so no gold is asked for finished work.
  w.expectRefused("rush:build:12/farm", "انتهى بالفعل");
  // The same value that a research rush writes, so this stands for research that was already
  // rushed.
  w.me().research[0].points = 1e12;
  w.expectRefused("rush:research:industry", "انتهى بالفعل");
  w.expectRefused("rush:build:1", "المشروع لم يعد قائماً");
  w.expectRefused("rush:x:1", "طلب تسريع غير صالح");
  // Four days cost 5 gold, 25 days 25 gold.
  w.expectRefused("rush:build:1/oilField", "الذهب لا يكفي", GoldHeld{4});
  w.expectRefused("rush:base:77", "الذهب لا يكفي", GoldHeld{24});
  // The price itself is accepted, which fixes the limit between 24 and 25 gold.
  EXPECT_EQ(w.store().rush(kMe, "rush:base:77", GoldHeld{25}), std::nullopt);

  const double cost = w.sim.military().unitCost(kMe, UnitType::tankGen3) * 3;
  // One short of the cost. The gold is plentiful here, so the refusal comes from the treasury
  // alone, and its text names the rounded cost.
  w.me().treasury = cost - 1;
  w.expectRefused("rush:prod:tankGen3",
                  "الخزينة لا تكفي لثمن الوحدات (" + std::to_string(std::llround(cost)) + " مليون)");
  EXPECT_EQ(w.me().production.size(), 1u);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
