// Public finance: the day's taxes, income, budget, upkeep and interest, the
// repayment of debt, the cover of deficits, canal income and the two player
// commands that move public money.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "support/command_test_util.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"
#include "support/fixture_world.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;

// This index goes into state.countries and is also the acting country in the commands. The 70 %
// matters twice: the borrowing limit is worked out from it, and 0.7 + 0.8 = 1.5 falls under the
// floor of 2.
constexpr int kMe = country::arvand;  // the player's country; its atlas debt is 70 % of GDP
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// gtest builds a new fixture object for each test, so changes to sim end with the test. Tests that
// loop over cases and need a clean start for each of them build a Sim of their own instead, and
// the constructor below does not touch those.
class Finance : public ::testing::Test {
 protected:
  // Country modifiers scale taxes, interest and other income, so they are emptied here to let the
  // expected figures be worked out from plain rates.
  Finance() {
    for (CountryState& c : sim.state.countries) c.modifiers.clear();
  }

  // Returns a reference into the live state, so writing through it changes what the economy reads
  // next. The index is not checked: a negative one would turn into a huge std::size_t.
  CountryState& nation(int i) { return sim.state.countries[static_cast<std::size_t>(i)]; }
  EconomySystem& economy() { return sim.economy(); }

  Sim sim{fixtureState(), nullptr};
};

// A world whose atlas gives some countries other ids and debt percents.
GameState worldWithAtlasRows(const std::vector<std::pair<int, std::string>>& ids, int debtCountry = -1,
                             double debtPct = 0) {
  // The pairs in ids are country index and new id. A negative debtCountry leaves all debt percents
  // as the fixture has them.
  GameState state = fixtureState();
  // The atlas is copied into an object of its own, so the edits below stay in this world and do
  // not reach other tests.
  auto atlas = std::make_shared<WorldAtlas>(fixtureAtlas());
  for (const auto& [i, id] : ids) atlas->countries[static_cast<std::size_t>(i)].id = id;
  // In percent of GDP, not as a ratio: 200 here counts as 2.0 in the borrowing limit.
  if (debtCountry >= 0) atlas->countries[static_cast<std::size_t>(debtCountry)].debtPct = debtPct;
  state.atlas = atlas;
  return state;
}

// Pins the share of GDP taken as tax: tax x (1 + taxRate) x (corruption factor + taxEfficiency) x
// stability factor. Corruption costs up to 40 % of the yield and zero stability costs 30 %.
TEST_F(Finance, TaxShareFollowsTheRateCorruptionAndStability) {
  struct Case {
    double tax, corruption, stability, taxRate, taxEfficiency;
    double share;
  };
  // In the last row corruption 50 gives 0.8 and the efficiency of 0.1 is added to it, making 0.9;
  // multiplying would give 0.88 and fail. Stability 50 gives 0.7 + 0.3 x 0.5 = 0.85, so the share
  // is 0.2 x 1.5 x 0.9 x 0.85 = 0.2295.
  const Case cases[] = {
      {0.2, 0, 100, 0, 0, 0.2},
      {0.2, 50, 100, 0, 0, 0.2 * 0.8},
      {0.2, 0, 0, 0, 0, 0.2 * 0.7},
      {0.2, 50, 50, 0.5, 0.1, 0.2 * 1.5 * 0.9 * 0.85},
  };
  for (const Case& c : cases) {
    CountryState& me = nation(kMe);
    me.tax = c.tax;
    me.corruption = c.corruption;
    me.stability = c.stability;
    me.modifiers = {{"taxRate", c.taxRate}, {"taxEfficiency", c.taxEfficiency}};
    EXPECT_NEAR(economy().taxShare(kMe), c.share, 1e-12) << c.corruption << " " << c.stability;
  }
}

// Follows one call of dailyFinance through each ledger line and then into treasury, debt and GDP.
// The figures are picked to divide by 365: taxes 200, other 10, spending 135, upkeep 0.3, interest
// 3.2, so the net is 71.5.
TEST_F(Finance, OneDayOfTheBooks) {
  CountryState& me = nation(kMe);
  me.gdp = 365'000;
  me.tax = 0.2;
  me.corruption = 0;
  me.stability = 100;
  me.debt = 36'500;  // a tenth of GDP: below the 60 % where the rate climbs
  me.inflation = 0.03;
  me.budget = {{BudgetLine::defense, 0.05}, {BudgetLine::health, 0.1}};
  // Trades already booked today. They count in the day's balance but must not be paid into the
  // treasury a second time.
  me.ledger = {{"exports", 5}, {"imports", -2}};
  // GDP earned by buildings is taken off the base for spending, which leaves 328,500, while taxes
  // are still charged on the full 365,000.
  sim.state.provinces[province::arvCapital].builtGdp = 36'500;
  // A level 2 building at a condition of 0.1: scaling upkeep by condition would give 0.03 instead
  // of 0.3.
  sim.state.provinces[province::arvNorth].buildings.push_back({BuildingType::oilField, 2, 0.1});

  economy().dailyFinance();

  const double taxes = 200;                      // 365,000 x 0.2 / 365
  const double other = 10;                       // 1 % of GDP a year
  const double spending = 0.15 * 328'500 / 365;  // on GDP less what buildings earn
  const double upkeep = 0.6 * 2 * 0.25;          // whatever the condition
  // The debt is a tenth of GDP, so only the base rate and inflation count: 0.02 + 0.4 x 0.03 =
  // 0.032. Interest is charged on the debt as it stood before today's repayment.
  const double interest = 36'500 * 0.032 / 365;  // 2 % + 0.4 x inflation
  const double net = taxes + other - spending - upkeep - interest;
  EXPECT_NEAR(me.ledger.at("taxes"), taxes, 1e-9);
  EXPECT_NEAR(me.ledger.at("other"), other, 1e-9);
  EXPECT_NEAR(me.ledger.at("spending"), -spending, 1e-9);
  EXPECT_NEAR(me.ledger.at("upkeep"), -upkeep, 1e-12);
  EXPECT_NEAR(me.ledger.at("interest"), -interest, 1e-9);
  // A tenth of the net goes to the debt: 7.15 of 71.5.
  EXPECT_NEAR(me.ledger.at("debtRepay"), -0.1 * net, 1e-9);
  EXPECT_NEAR(me.interest, 0.032, 1e-12);
  // The balance holds the 3 from trade and leaves the repayment out, so it is 74.5 and not 67.35.
  EXPECT_NEAR(me.lastDayBalance, 3 + net, 1e-9);
  // Only the net less the repayment reaches the treasury, 64.35. The 3 from trade is absent
  // because booking it was not the finance step's work.
  EXPECT_NEAR(me.treasury, 0.9 * net, 1e-9);
  EXPECT_NEAR(me.debt, 36'500 - 0.1 * net, 1e-9);
  // GDP grows by 2 % a year in daily steps, here by 20. It grows after the taxes are taken: a tax
  // on 365,020 would be about 200.01 and miss the expected 200.
  EXPECT_NEAR(me.gdp, 365'000 * (1 + 0.02 / 365), 1e-6);
}

// The rate is (0.02 + 0.4 x inflation + 0.04 x the debt ratio above 0.6) x (1 + debtInterest),
// held between 0.002 and 0.25.
TEST_F(Finance, InterestRateStaysWithinItsBounds) {
  struct Case {
    const char* name;
    double gdp, debt, inflation, debtInterest;
    double rate;
  };
  // With a debt of 1600 on a GDP of 1000 the ratio is 1.6, one whole above 0.6, so the rate is
  // 0.02 + 0.04 = 0.06. In the last row 0.02 x 0.01 = 0.0002 is lifted to 0.002.
  const Case cases[] = {
      {"no GDP: the ratio counts 0", 0, 5000, 0.05, 0.5, (0.02 + 0.4 * 0.05) * 1.5},
      {"at 60 % the ratio adds nothing", 1000, 600, 0, 0, 0.02},
      {"above 60 % it climbs", 1000, 1600, 0, 0, 0.06},
      {"never above 25 %", 1000, 1e9, 5, 3, 0.25},
      {"never below 0.2 %", 1000, 0, 0, -0.99, 0.002},
  };
  for (const Case& c : cases) {
    // dailyFinance also moves GDP, debt and treasury, so a shared Sim would carry one case into
    // the next.
    Sim fresh{fixtureState(), nullptr};
    CountryState& me = fresh.state.countries[kMe];
    me.modifiers = {{"debtInterest", c.debtInterest}};
    me.gdp = c.gdp;
    me.debt = c.debt;
    me.inflation = c.inflation;
    fresh.economy().dailyFinance();
    EXPECT_NEAR(me.interest, c.rate, 1e-12) << c.name;
  }
}

TEST_F(Finance, ASurplusRepaysATenthOfItselfAtMostTheDebt) {
  struct Case {
    double debt;
    double taxRate;  // drives the day's net
    double repaid;   // share of the net, or -1 for the whole debt
  };
  // The first row tells the two limits apart: a tenth of about 50 would be 5, but only 3 is owed.
  const Case cases[] = {
      {3, 0, -1},     // a surplus of about 50 repays 3, not 5
      {1e4, 0, 0.1},  // a tenth of it
      {0, 0, 0},      // nothing owed
      {1e4, -2, 0},   // a deficit repays nothing
  };
  for (const Case& c : cases) {
    Sim fresh{fixtureState(), nullptr};
    CountryState& me = fresh.state.countries[kMe];
    // tourism at -1 wipes out the other income, so the net is the 50 of taxes less a little
    // interest.
    me.modifiers = {{"tourism", -1}, {"taxRate", c.taxRate}};
    me.gdp = 91'250;  // taxes of 50 a day at a share of 0.2
    me.tax = 0.2;
    me.corruption = 0;
    me.stability = 100;
    me.debt = c.debt;
    // Enough money to carry the deficit row, so the treasury does not go below zero and no
    // borrowing blurs the debt.
    me.treasury = 1000;
    fresh.economy().dailyFinance();
    // Spending and upkeep are left out of this sum. The treasury check at the end of the loop
    // holds only if they are zero here.
    const double net = me.ledger.at("taxes") + me.ledger.at("other") + me.ledger.at("interest");
    const double repaid = -me.ledger.at("debtRepay");
    SCOPED_TRACE(c.debt);
    if (c.repaid < 0) {
      EXPECT_NEAR(net, 50, 0.01);
      // Compared exactly, because a capped repayment is the debt itself and must leave no rounding
      // remainder behind.
      EXPECT_EQ(repaid, c.debt);
      EXPECT_EQ(me.debt, 0);
    } else {
      EXPECT_NEAR(repaid, c.repaid * std::max(0.0, net), 1e-9);
    }
    EXPECT_NEAR(me.treasury, std::max(0.0, 1000 + net - repaid), 1e-9);
  }
}

// Calls cover directly on a treasury of -100. Below the limit the hole becomes debt; at or above
// it the hole is written off, and approval, stability and the armies' organization pay for it.
TEST_F(Finance, DeficitsAreBorrowedBelowTheLimitAndLeftUnpaidAtIt) {
  struct Case {
    const char* name;
    double gdp, debt;
    bool borrows;
  };
  // Arvand's limit is max(2, 0.7 + 0.8) = 2 times GDP.
  const Case cases[] = {
      {"no GDP borrows: the ratio counts 0", 0, 1e6, true},
      {"just below the limit", 1000, 1999, true},
      {"at the limit", 1000, 2000, false},
      {"above it", 1000, 9000, false},
  };
  for (const Case& c : cases) {
    Sim fresh{fixtureState(), nullptr};
    GameState& s = fresh.state;
    CountryState& me = s.countries[kMe];
    me.gdp = c.gdp;
    me.debt = c.debt;
    me.treasury = -100;
    // Three armies show the loss of 0.01 with its floor of 0.3: one well above, one that would
    // land at 0.295, and one already below. The indexes used next count on the list being empty
    // before these are added.
    s.armies.emplace_back(s.newId(), kMe, "الأول", province::arvCapital, UnitMap{{UnitType::infantry, 1}});
    s.armies.emplace_back(s.newId(), kMe, "الثاني", province::arvCapital, UnitMap{{UnitType::infantry, 1}});
    s.armies.emplace_back(s.newId(), kMe, "الثالث", province::arvCapital, UnitMap{{UnitType::infantry, 1}});
    s.armies[0].organization = 0.8;
    s.armies[1].organization = 0.305;
    s.armies[2].organization = 0.25;  // already below the floor: not raised
    fresh.economy().cover(kMe);
    SCOPED_TRACE(c.name);
    // Zero on both paths: an unpaid hole is not carried over to the next day.
    EXPECT_EQ(me.treasury, 0);
    if (c.borrows) {
      // The ratio is tested before borrowing, so a single cover may pass the limit: 1999 + 100 =
      // 2099 is allowed on a limit of 2000.
      EXPECT_EQ(me.debt, c.debt + 100);
      EXPECT_EQ(me.approval, 60);
      EXPECT_TRUE(fresh.notices.empty());
      continue;
    }
    EXPECT_EQ(me.debt, c.debt);
    EXPECT_DOUBLE_EQ(me.approval, 59.6);
    EXPECT_DOUBLE_EQ(me.stability, 59.75);
    EXPECT_DOUBLE_EQ(s.armies[0].organization, 0.79);
    EXPECT_DOUBLE_EQ(s.armies[1].organization, 0.3);
    EXPECT_DOUBLE_EQ(s.armies[2].organization, 0.25);
    // An ASSERT, because the comparison below reads notices[0].
    ASSERT_EQ(fresh.notices.size(), 1u);
    SimNotice warning(NoticeKind::danger,
                      "الخزينة فارغة ولا أحد يقرضنا: رواتب متأخرة بقيمة 100 مليون، الشعب غاضب "
                      "والجيش يفقد معنوياته. خفّض الإنفاق أو اقترض من البنك الدولي",
                      {.alert = true});
    // The country is part of the comparison, so the warning must be addressed to the one that
    // could not pay.
    warning.country = kMe;
    EXPECT_EQ(fresh.notices[0], warning);
  }
}

// Both dailyFinance and settle cover a negative treasury, so a country at its limit is punished
// twice in one day, while the warning is held back for 15 days after the last one.
TEST_F(Finance, AtTheLimitTwiceADayWithOneWarningEveryFifteenDays) {
  CountryState& me = nation(kMe);
  me.gdp = 1000;
  me.debt = 3000;
  struct Day {
    std::int64_t day;
    bool warned;
  };
  // Day 24 is 14 days after the warning of day 10 and stays quiet; day 25 is the fifteenth and
  // warns again, which moves the next one to day 40.
  const Day days[] = {{10, true}, {11, false}, {24, false}, {25, true}, {39, false}, {40, true}};
  double approval = me.approval;
  for (const Day& d : days) {
    sim.state.day = d.day;
    sim.notices.clear();
    me.treasury = -50;  // spent before the books
    economy().dailyFinance();
    // The first cover has brought the treasury to 0, so this opens a second hole of 30 for settle.
    me.treasury -= 30;  // spent by other systems during the day
    economy().settle();
    SCOPED_TRACE(d.day);
    // 0.4 for each of the two covers.
    approval -= 0.8;
    EXPECT_NEAR(me.approval, approval, 1e-9);
    EXPECT_EQ(me.treasury, 0);
    EXPECT_EQ(me.debt, 3000);
    EXPECT_EQ(sim.notices.size(), d.warned ? 1u : 0u);
  }
  // Keeps the day of the last warning, not of the last unpaid day. Had day 24 been stored, day 25
  // would have been silent.
  EXPECT_EQ(sim.state.stats.at("unpaid_0"), 40);
}

// The limit is the larger of 2 and the atlas debt ratio + 0.8. A debt of 200 % gives 2.0 + 0.8 =
// 2.8, and an index outside the country list gets the floor.
TEST_F(Finance, BorrowLimitReadsTheAtlasDebt) {
  Sim heavy{worldWithAtlasRows({}, country::baltora, 200), nullptr};
  EXPECT_EQ(heavy.economy().borrowLimit(kMe), 2);  // 0.7 + 0.8 is below the floor
  EXPECT_NEAR(heavy.economy().borrowLimit(country::baltora), 2.8, 1e-12);
  EXPECT_EQ(heavy.economy().borrowLimit(-1), 2);
  EXPECT_EQ(heavy.economy().borrowLimit(country::count), 2);
}

// Canal income goes by the country's atlas id, not its index, which is why two fixture countries
// are renamed. transitIncome is added as a flat amount: 25 + 5 = 30.
TEST_F(Finance, CanalsPayOnlyTheirOwnCountries) {
  Sim canals{worldWithAtlasRows({{country::sundar, "EGY"}, {country::mirel, "PAN"}}), nullptr};
  EconomySystem& e = canals.economy();
  EXPECT_EQ(e._canalIncome(country::sundar), 25);
  EXPECT_EQ(e._canalIncome(country::mirel), 13);
  EXPECT_EQ(e._canalIncome(kMe), 0);
  EXPECT_EQ(e._canalIncome(-1), 0);
  canals.state.countries[country::sundar].modifiers = {{"transitIncome", 5}};
  EXPECT_DOUBLE_EQ(e._canalIncome(country::sundar), 30);
}

TEST_F(Finance, ClosedWatersCutEgyptsCanal) {
  // A held strait whose holder set no rule is closed to all; a rule of 0 for all opens it.
  struct Case {
    const char* name;
    bool suezHeld, suezOpen, gateHeld, gateOpen;
    double income;
  };
  // Closing the canal itself stops the income. Closing Bab el-Mandeb leaves 30 % of it, 25 x 0.3 =
  // 7.5, and with both closed nothing is left.
  const Case cases[] = {
      {"nobody holds either", false, false, false, false, 25},
      {"the canal held and open", true, true, false, false, 25},
      {"the canal closed", true, false, false, false, 0},
      {"Bab el-Mandeb closed", false, false, true, false, 7.5},
      {"Bab el-Mandeb held and open", false, false, true, true, 25},
      {"both closed", true, false, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sim canals{worldWithAtlasRows({{country::sundar, "EGY"}}), nullptr};
    GameState& s = canals.state;
    // Gives the strait to a third country. Without the open rule it stops after setting the
    // holder, which is the closed state.
    const auto hold = [&s](const std::string& strait, bool open) {
      s.straits.insertOrAssign(strait, country::baltora);
      if (!open) return;
      s.straitRuleOwners.insertOrAssign(strait, country::baltora);
      // The key -1 stands for all countries, and the value 0 is the rule that opens the strait to
      // them.
      s.straitRules.insertOrAssign(strait, OrderedMap<std::int64_t, double>{{-1, 0}});
    };
    if (c.suezHeld) hold("suez", c.suezOpen);
    if (c.gateHeld) hold("bab_el_mandeb", c.gateOpen);
    EXPECT_DOUBLE_EQ(canals.economy()._canalIncome(country::sundar), c.income);
  }
}

// Both ends of the truce count, so one from day 10 to day 10 works on day 10. Only defence becomes
// free; health still costs its 100.
TEST_F(Finance, TheOwnersTruceFreesTheDefenceLine) {
  struct Case {
    const char* name;
    std::optional<std::pair<double, double>> truce;  // from, until
    double spending;
  };
  // 365,000 of GDP and no built GDP: defence 5 % and health 10 % cost 50 and 100 a day.
  const Case cases[] = {
      {"no truce", std::nullopt, 150},
      {"a truce from today to today", std::pair{10.0, 10.0}, 100},
      {"a truce that ended yesterday", std::pair{5.0, 9.0}, 150},
      {"a truce from tomorrow", std::pair{11.0, 20.0}, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sim fresh{fixtureState(), nullptr};
    fresh.state.day = 10;
    // Without a truce neither stat is written, so this row also covers a world where the keys are
    // absent.
    if (c.truce) {
      fresh.state.stats.insertOrAssign("otFrom", c.truce->first);
      fresh.state.stats.insertOrAssign("otUntil", c.truce->second);
    }
    CountryState& me = fresh.state.countries[kMe];
    me.modifiers.clear();
    me.gdp = 365'000;
    me.budget = {{BudgetLine::defense, 0.05}, {BudgetLine::health, 0.1}};
    // Built GDP would be taken off the base for spending and move the round 50 and 100.
    for (ProvinceState& p : fresh.state.provinces) p.builtGdp = 0;
    fresh.economy().dailyFinance();
    EXPECT_NEAR(me.ledger.at("spending"), -c.spending, 1e-9);
  }
}

// An occupied province splits its books: the occupier pays for the buildings, while the owner is
// still credited with the GDP they make.
TEST_F(Finance, UpkeepFollowsControlAndBuiltGdpFollowsOwnership) {
  GameState& s = sim.state;
  s.provinces[province::kesMarsh].occupier = kMe;
  s.provinces[province::kesMarsh].buildings.push_back({BuildingType::steelMill, 3, 0});
  s.provinces[province::kesMarsh].builtGdp = 40;
  s.provinces[province::arvCapital].buildings.push_back({BuildingType::farm, 1, 1});
  s.provinces[province::arvCapital].builtGdp = 7;
  // The occupier was written straight into the state, so the index of who controls what has to be
  // built again before upkeep is asked.
  sim.index.rebuild();

  // A steel mill costs 1 a level and a farm 0.1, each times 0.25: 0.75 + 0.025 = 0.775. The mill's
  // condition of 0 gives no discount.
  EXPECT_DOUBLE_EQ(economy().buildingUpkeep(kMe), 1 * 3 * 0.25 + 0.1 * 0.25);
  EXPECT_EQ(economy().buildingUpkeep(country::kestria), 0);
  const std::vector<double> built = economy().builtGdpByCountry();
  ASSERT_EQ(built.size(), static_cast<std::size_t>(country::count));
  EXPECT_EQ(built[kMe], 7);
  EXPECT_EQ(built[country::kestria], 40);
}

// The upkeep is kept between asks while the land and its buildings stand: each step
// changes one of them and the figure must be the one a fresh world gives.
TEST_F(Finance, UpkeepAskedAgainFollowsEachChangeOfTheBuildingsAndTheLand) {
  GameState& s = sim.state;
  s.provinces[province::arvCapital].buildings.push_back({BuildingType::farm, 1, 1});
  s.provinces[province::kesMarsh].buildings.push_back({BuildingType::steelMill, 2, 1});
  sim.index.rebuild();
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  // The steps run in order and build on each other. Upkeep goes from 0.025 to 0.1, 0.35, 0.85, 0.6
  // and 0.5. The first step leaves the number of buildings as it was, so noticing only a changed
  // count would miss it.
  const Step steps[] = {
      {"a level raised in place", [&] { s.provinces[province::arvCapital].buildings.edit()[0].level = 4; }},
      {"a building added",
       [&] {
         s.provinces[province::arvWest].buildings.push_back({BuildingType::steelMill, 1, 1});
       }},
      {"a province occupied",
       [&] {
         s.provinces[province::kesMarsh].occupier = kMe;
         sim.index.rebuild();
       }},
      {"a province lost",
       [&] {
         s.provinces[province::arvWest].occupier = country::kestria;
         sim.index.rebuild();
       }},
      {"the buildings demolished", [&] { s.provinces[province::arvCapital].buildings.clear(); }},
  };
  // This first ask fills the kept figure. Without it the first step would have nothing stale to
  // expose.
  double before = economy().buildingUpkeep(kMe);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    const double now = economy().buildingUpkeep(kMe);
    // Makes sure the step really moves the figure; otherwise a stale value could pass the next
    // check.
    EXPECT_NE(now, before);
    EXPECT_EQ(now, Sim(s, nullptr).economy().buildingUpkeep(kMe));
    before = now;
  }
}

// settle adds up the population of a country by ownership, so occupied land still counts for its
// owner. A dead country is passed over and keeps the figure it had.
TEST_F(Finance, SettlementCountsThePeopleOfTheLandEachCountryOwns) {
  GameState& s = sim.state;
  s.provinces[province::kesMarsh].occupier = kMe;  // still Kestria's people
  nation(country::mirel).alive = false;
  nation(country::mirel).population = 5;
  economy().settle();
  double kestria = 0;
  for (int p : {province::kesMarsh, province::kesCapital}) kestria += s.provinces[p].population;
  EXPECT_EQ(nation(country::kestria).population, kestria);
  EXPECT_EQ(nation(country::mirel).population, 5);
}

TEST_F(Finance, RepayingPublicDebtByHand) {
  struct Case {
    double debt, treasury, amount;
    std::optional<std::string> refusal;
    double debtAfter, treasuryAfter;
  };
  // The amount is cut to the debt before the treasury is looked at: 500 against a debt of 100
  // passes with 150 in hand. An amount the treasury cannot meet is refused outright, not paid in
  // part, as 80 against 60 shows. Paying out the last unit is allowed.
  const Case cases[] = {
      {0, 500, 10, "لا دين عام على الدولة", 0, 500},
      {100, 500, 0, "اكتب المبلغ", 100, 500},
      {100, 500, -5, "اكتب المبلغ", 100, 500},
      {100, 500, kNan, "اكتب المبلغ", 100, 500},
      {100, 500, kInf, "اكتب المبلغ", 100, 500},
      {100, 60, 80, "الخزينة لا تكفي لهذا المبلغ", 100, 60},
      {100, 150, 500, std::nullopt, 0, 50},  // cut to the debt
      {100, 80, 80, std::nullopt, 20, 0},
  };
  for (const Case& c : cases) {
    CountryState& me = nation(kMe);
    me.debt = c.debt;
    me.treasury = c.treasury;
    EXPECT_EQ(economy().repayPublicDebt(kMe, c.amount), c.refusal) << c.amount;
    EXPECT_EQ(me.debt, c.debtAfter) << c.amount;
    EXPECT_EQ(me.treasury, c.treasuryAfter) << c.amount;
    // A repayment by hand leaves no ledger line, unlike the daily one, which books debtRepay.
    EXPECT_TRUE(me.ledger.empty());
  }
}

// Runs the same repayment, and the budget, through the command layer, checking both the answer to
// the player and the state behind it.
TEST(FinanceCommands, PublicRepayAndBudgetChangeTheState) {
  test::CommandWorld w;
  CountryState& me = w.country(kMe);
  me.debt = 100;
  me.treasury = 30;
  w.expectRefused(kMe, GameCommand::repayPublicDebt(40), "الخزينة لا تكفي لهذا المبلغ");
  // A command that carries no amount is refused with the same text as a zero amount.
  w.expectRefused(kMe, test::command("publicRepay"), "اكتب المبلغ");
  me.treasury = 500;
  // Only the text is rounded: it says 40 while the full 40.4 leaves debt and treasury.
  EXPECT_EQ(w.run(kMe, GameCommand::repayPublicDebt(40.4)),
            CommandResult::done("سُدد 40 مليون من الدين العام"));
  EXPECT_DOUBLE_EQ(me.debt, 59.6);
  EXPECT_DOUBLE_EQ(me.treasury, 459.6);

  struct Line {
    BudgetLine line;
    double share, stored;
  };
  // Shares out of range are not refused but pulled to the nearest bound of their line. Health
  // stays between 0.015 and 0.3, and the lower bounds differ by line, so even 0 or -1 leaves
  // something funded.
  const Line lines[] = {
      {BudgetLine::health, 0.5, 0.3},         {BudgetLine::health, 0, 0.015},
      {BudgetLine::intelligence, -1, 0.0005}, {BudgetLine::defense, 0.04, 0.04},
      {BudgetLine::infrastructure, 0, 0.008},
  };
  for (const Line& l : lines) {
    EXPECT_EQ(w.run(kMe, GameCommand::budget(l.line, l.share)), CommandResult::done());
    EXPECT_EQ(me.budget.at(l.line), l.stored) << toName(l.line) << " " << l.share;
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
