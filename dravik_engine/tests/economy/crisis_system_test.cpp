// World crises: the schedule, the start and end of a crisis, the answers a
// country may choose and the computer's draw, and the inflation indices.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/core/sim.h"
#include "engine/economy/crisis_system.h"
#include "model/json_util.h"
#include "rules/crises.h"
#include "rules/goods.h"
#include "support/command_test_util.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"

namespace dravik {
// Drives the crisis system on a small fixture world at day 400, mostly by calling it directly and
// in one test through the player's command. Each test sets only the few numbers its rule reads,
// calls daily, start, respond, _aiRespond or monthly, then reads the game state back. That state
// is shared by it all: crisis records, market shocks and prices, temporary modifiers, news,
// notices and the inflation history. Draws come from the state's random generator, so tests check
// ranges or run many seeds instead of expecting one outcome.
inline namespace DRAVIK_UNITY_ID {

namespace c = fixture::country;

// A neutral world in which no crisis rule singles out a country until a test changes a number:
// base prices, no shocks, no trade and no debt. A gdp of 10,000 keeps costs easy to read, since a
// share of 0.008 is 80 million.
struct CrisisWorld {
  Sim sim{fixtureState(), nullptr};
  CrisisWorld() {
    sim.state.day = 400;
    sim.state.market.shocks.clear();
    // Prices equal to the base price put every price index at 1, so imported inflation starts at
    // 0.
    for (Good g : eraGoods()) sim.state.market.prices[enumIndex(g)] = goodDef(g).price;
    for (CountryState& k : sim.state.countries) {
      // The sign of traded decides who is hit: above 0 the country imports the good, below 0 it
      // exports it, and 0 is neither.
      k.traded.fill(0);
      k.treasury = 1000;
      k.gdp = 10000;
      k.debt = 0;
    }
  }
  CountryState& country(int i) { return sim.state.countries[static_cast<std::size_t>(i)]; }
  CrisisSystem& crises() { return sim.crisis(); }
  /// A crisis record of that kind from `start` to `end`, with no answers.
  Crisis& add(CrisisKind kind, std::int64_t start, std::int64_t end) {
    // Only the record is stored: no shocks, modifiers or news come with it, unlike start(). The
    // returned reference is to the stored record, so a test can change its end or severity
    // afterwards. Take it again after start(), which may drop the oldest record.
    Crisis k;
    k.id = sim.state.newId();
    k.kind = kind;
    k.start = start;
    k.end = end;
    sim.state.crises.push_back(k);
    return sim.state.crises.back();
  }
  const CrisisOption& option(CrisisKind kind, const std::string& id) {
    for (const CrisisOption& o : crisisDef(kind).options)
      if (o.id == id) return o;
    // A mistyped id in a test fails here instead of testing another option.
    throw std::out_of_range(id);
  }
  bool hasNews(const std::string& title) const {
    return std::any_of(sim.state.news.begin(), sim.state.news.end(),
                       [&](const NewsItem& n) { return n.titleAr == title; });
  }
};

TEST(CrisisSchedule, NewWorldOnlySetsTheFirstDay) {
  for (bool online : {false, true}) {
    SCOPED_TRACE(online ? "online" : "offline");
    CrisisWorld w;
    w.sim.state.settings.online = online;
    w.crises().daily();
    ASSERT_TRUE(w.sim.state.stats.contains("nextCrisis"));
    // 400 is the fixture's day, so this is the wait in days from now.
    const double wait = w.sim.state.stat("nextCrisis") - 400;
    if (online) {
      // 48 to 120 real hours; without real minutes, whole days of the hours plus one.
      EXPECT_GE(wait, 3);
      // 48 hours give 2 + 1 = 3 days, 120 hours give 5 + 1 = 6.
      EXPECT_LE(wait, 6);
    } else {
      EXPECT_GE(wait, 240);
      EXPECT_LT(wait, 480);
    }
    // The call that sets the schedule must not start a crisis as well.
    EXPECT_TRUE(w.sim.state.crises.empty());
  }
}

TEST(CrisisSchedule, AtMostTwoActiveAndNeverTheLastKindAgain) {
  // Two running: no third, even though the schedule has passed.
  CrisisWorld w;
  // Day 100 is long past, so only the limit of two can hold a new crisis back.
  w.sim.state.stats.insertOrAssign("nextCrisis", 100);
  w.add(CrisisKind::oilShock, 300, 450);
  w.add(CrisisKind::pandemic, 350, 400);  // ends today, so still counts
  w.crises().daily();
  EXPECT_EQ(w.sim.state.crises.size(), 2u);
  EXPECT_TRUE(w.hasNews("انتهت " + crisisDef(CrisisKind::pandemic).name));

  // The day after, one is left: a new one starts, neither the running kind nor the last one.
  w.sim.state.day = 401;
  // The overdue date was kept while the limit blocked it, so a crisis starts on the first day with
  // room. Each exclusion has its own kind here: the oil shock runs until 450, and the pandemic is
  // over but is the last in the list.
  w.crises().daily();
  ASSERT_EQ(w.sim.state.crises.size(), 3u);
  const CrisisKind started = w.sim.state.crises.back().kind;
  EXPECT_NE(started, CrisisKind::oilShock);
  EXPECT_NE(started, CrisisKind::pandemic);
  // The next date counts from the day of the start: day 926 at the earliest.
  EXPECT_GE(w.sim.state.stat("nextCrisis"), 401 + 75 + 450);

  // Over many draws the kind of the last crisis, long ended, never comes straight back.
  for (std::int64_t seed = 1; seed <= 40; ++seed) {
    CrisisWorld v;
    v.sim.state.rng = GameRng(static_cast<std::uint64_t>(seed));
    v.sim.state.stats.insertOrAssign("nextCrisis", 0);
    // Over since day 20, so the kind can be ruled out only for being the last, not for running.
    v.add(CrisisKind::foodCrisis, 10, 20);
    v.crises().daily();
    // Without this stop, a day with no new crisis would leave the old food crisis at the back and
    // blur the check below.
    ASSERT_EQ(v.sim.state.crises.size(), 2u);
    EXPECT_NE(v.sim.state.crises.back().kind, CrisisKind::foodCrisis) << seed;
  }
}

TEST(CrisisSchedule, EndIsAnnouncedOnlyOnItsDay) {
  CrisisWorld w;
  // A far date keeps a new crisis from starting, whose own notice would spoil the empty check
  // below.
  w.sim.state.stats.insertOrAssign("nextCrisis", 9999);
  // The end is matched to the day itself, 399 against 400, so a missed end is not caught up later.
  w.add(CrisisKind::metalsBoom, 100, 399);  // passed without an announcement, as in an edited save
  w.crises().daily();
  EXPECT_FALSE(w.hasNews("انتهت " + crisisDef(CrisisKind::metalsBoom).name));
  EXPECT_TRUE(w.sim.notices.empty());
}

TEST(CrisisStart, ShocksModifiersNewsAndAnswers) {
  CrisisWorld w;
  w.sim.state.settings.online = false;
  w.sim.state.player = c::arvand;
  // Baltora imports oil; Sundar does not.
  w.country(c::baltora).traded[enumIndex(Good::oil)] = 5;
  const Crisis crisis = w.crises().start(CrisisKind::oilShock);
  const CrisisDef& def = crisisDef(CrisisKind::oilShock);

  EXPECT_GE(crisis.severity, 0.7);
  EXPECT_LT(crisis.severity, 1.3);
  EXPECT_GE(crisis.end - crisis.start, 150);
  EXPECT_LE(crisis.end - crisis.start, 300);
  ASSERT_EQ(w.sim.state.market.shocks.size(), def.priceShifts.size());
  EXPECT_EQ(w.sim.state.market.shocks[0].good, Good::oil);
  // Severity scales the price shift: at 0.8 oil goes up by 80 percent.
  EXPECT_DOUBLE_EQ(w.sim.state.market.shocks[0].percent, 100 * crisis.severity);
  EXPECT_EQ(w.sim.state.market.shocks[0].until, crisis.end);

  auto tempKeys = [&](int i) {
    std::vector<std::string> keys;
    for (const TempModifier& t : w.country(i).tempModifiers)
      if (t.label == def.name) keys.push_back(t.key);
    return keys;
  };
  EXPECT_EQ(tempKeys(c::baltora), (std::vector<std::string>{"gdpGrowth", "inflation"}));
  EXPECT_TRUE(tempKeys(c::sundar).empty());
  const TempModifier& hit = w.country(c::baltora).tempModifiers.front();
  // The modifiers of the crisis itself scale with severity too: at 1.25 this one is -0.015. Those
  // of a chosen answer do not.
  EXPECT_DOUBLE_EQ(hit.value, -0.012 * crisis.severity);
  EXPECT_EQ(hit.until, crisis.end);

  EXPECT_TRUE(w.hasNews("أزمة عالمية: " + def.name));
  // The player is asked and pauses; every computer country has answered or recorded "none".
  ASSERT_FALSE(w.sim.notices.empty());
  EXPECT_EQ(w.sim.notices.back().text, def.name + "! اختر كيف تواجهها من بطاقة الاقتصاد العالمي");
  EXPECT_TRUE(w.sim.notices.back().pause);
  // The answers are read from the state, because crisis above is this test's own copy.
  const Crisis& stored = w.sim.state.crises.back();
  EXPECT_FALSE(stored.responses.contains(c::arvand));
  for (int i = 0; i < w.sim.state.n(); ++i) {
    if (i != c::arvand && w.country(i).alive) {
      EXPECT_TRUE(stored.responses.contains(i)) << i;
    }
  }
}

TEST(CrisisStart, DebtorsAreHitHarder) {
  CrisisWorld w;
  w.country(c::kestria).debt = 9100;  // above 0.9 of the product
  w.country(c::sundar).debt = 9000;   // exactly 0.9: not counted
  const Crisis crisis = w.crises().start(CrisisKind::financialCrash);
  auto count = [&](int i) {
    // Modifiers of a crisis carry its name as label, which tells them from any others the country
    // has.
    return std::count_if(w.country(i).tempModifiers.begin(), w.country(i).tempModifiers.end(),
                         [&](const TempModifier& t) { return t.label == crisis.def().name; });
  };
  EXPECT_EQ(count(c::sundar), 3);   // the world's three
  EXPECT_EQ(count(c::kestria), 5);  // and the debtors' two
}

TEST(CrisisStart, KeepsTwelve) {
  CrisisWorld w;
  // All twelve ended before day 400, so the start is a thirteenth record and pushes out the
  // oldest.
  for (int i = 0; i < 12; ++i) w.add(CrisisKind::pandemic, i, i);
  const std::int64_t oldest = w.sim.state.crises.front().id;
  w.crises().start(CrisisKind::foodCrisis);
  ASSERT_EQ(w.sim.state.crises.size(), 12u);
  EXPECT_NE(w.sim.state.crises.front().id, oldest);
  EXPECT_EQ(w.sim.state.crises.back().kind, CrisisKind::foodCrisis);
}

TEST(CrisisAnswer, Blockers) {
  struct Case {
    const char* name;
    // A plain function pointer: the lambdas can capture nothing and work only on the world and
    // crisis handed to them.
    void (*setUp)(CrisisWorld&, Crisis&);
    const char* optionId;
    // Empty means that the option is open.
    std::optional<std::string> refusal;
  };
  // Renewables cost 0.008 of a 10,000 GDP: 80 million.
  const Case cases[] = {
      {"open", [](CrisisWorld&, Crisis&) {}, "renewables", std::nullopt},
      {"ended", [](CrisisWorld&, Crisis& k) { k.end = 399; }, "renewables", "انتهت الأزمة"},
      {"last day still open", [](CrisisWorld&, Crisis& k) { k.end = 400; }, "renewables", std::nullopt},
      {"answered", [](CrisisWorld&, Crisis& k) { k.responses.insertOrAssign(c::arvand, "none"); }, "subsidy",
       "اخترت ردك على هذه الأزمة"},
      {"does not fit", [](CrisisWorld&, Crisis&) {}, "pump", "هذا الخيار لا يناسب دولتك"},
      {"short of money", [](CrisisWorld& w, Crisis&) { w.country(c::arvand).treasury = 79.9; }, "renewables",
       "يحتاج 80 مليون في الخزينة"},
      {"exactly the cost", [](CrisisWorld& w, Crisis&) { w.country(c::arvand).treasury = 80; }, "renewables",
       std::nullopt},
      {"no cost never blocks", [](CrisisWorld& w, Crisis&) { w.country(c::arvand).treasury = -50; },
       "subsidy", std::nullopt},
      {"an exporter may pump",
       [](CrisisWorld& w, Crisis&) { w.country(c::arvand).traded[enumIndex(Good::oil)] = -5; }, "pump",
       std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CrisisWorld w;
    Crisis& crisis = w.add(CrisisKind::oilShock, 390, 500);
    // Runs after the crisis is stored, so a case can change the record as well as the country.
    k.setUp(w, crisis);
    EXPECT_EQ(w.crises().blocker(c::arvand, crisis, w.option(CrisisKind::oilShock, k.optionId)), k.refusal);
  }
}

TEST(CrisisAnswer, RefusalsThroughTheCommandChangeNothing) {
  test::CommandWorld w;
  w.sim.state.day = 400;
  Crisis k;
  // A fixed id lets the commands name this crisis, and 778 stay unknown.
  k.id = 777;
  k.kind = CrisisKind::oilShock;
  k.start = 390;
  k.end = 500;
  k.responses.insertOrAssign(c::baltora, "subsidy");
  w.sim.state.crises.push_back(k);
  // An empty treasury stops reserves, at 40 million for this gdp, but not the subsidy, which costs
  // nothing when chosen.
  w.country(c::arvand).treasury = 0;
  w.country(c::arvand).gdp = 10000;
  const test::Refusal cases[] = {
      {"unknown crisis", test::command("crisis", {{"c", 778}, {"o", "subsidy"}}), "أزمة غير معروفة"},
      {"unknown option", test::command("crisis", {{"c", 777}, {"o", "sellGold"}}), "خيار غير معروف"},
      {"cannot pay", test::command("crisis", {{"c", 777}, {"o", "reserves"}}), "يحتاج 40 مليون في الخزينة"},
  };
  for (const test::Refusal& r : cases) {
    SCOPED_TRACE(r.name);
    w.expectRefused(c::arvand, r.command, r.text);
  }
  w.expectRefused(c::baltora, test::command("crisis", {{"c", 777}, {"o", "reserves"}}),
                  "اخترت ردك على هذه الأزمة");

  // The same country can still answer, so the refusals above recorded no choice for it.
  CommandResult done = w.run(c::arvand, test::command("crisis", {{"c", 777}, {"o", "subsidy"}}));
  EXPECT_TRUE(done.ok);
  EXPECT_EQ(done.msg, "اعتمدت: دعم أسعار الوقود");
  const CountryState& me = w.country(c::arvand);
  EXPECT_EQ(*w.sim.state.crises.back().responses.get(c::arvand), "subsidy");
  ASSERT_EQ(me.tempModifiers.size(), 3u);
  // An answer's modifier lasts until the crisis ends, day 500, and is labelled with the option's
  // name, not the crisis's.
  EXPECT_EQ(me.tempModifiers[0], (TempModifier{"subsidySpend", 0.015, 500, "دعم أسعار الوقود"}));
}

TEST(CrisisAnswer, SellGold) {
  CrisisWorld w;
  Crisis& crisis = w.add(CrisisKind::financialCrash, 390, 600);
  w.sim.state.market.prices[enumIndex(Good::gold)] = 70;
  CountryState& me = w.country(c::arvand);
  me.stock[enumIndex(Good::gold)] = 100;
  me.approval = 99;
  auto [refusal, message] = w.crises().respond(c::arvand, crisis.id, "sellGold");
  EXPECT_FALSE(refusal);
  // 40 of the 100 gold stay in store; the other 60 at a price of 70 are worth 4200, and nine
  // tenths of that is 3780.
  EXPECT_EQ(message, "بعت احتياطي الذهب بـ3780 مليون");
  EXPECT_DOUBLE_EQ(me.stock[enumIndex(Good::gold)], 40);
  EXPECT_DOUBLE_EQ(me.treasury, 1000 + 3780);
  EXPECT_DOUBLE_EQ(me.ledger.valueOr("exports", 0), 3780);
}

TEST(CrisisAnswer, ScoresClampAndModifiersAreNotScaled) {
  CrisisWorld w;
  Crisis& crisis = w.add(CrisisKind::financialCrash, 390, 600);
  // Severity well away from 1 would show any scaling: the interest modifier would be -0.325
  // instead of -0.25, and the cost 78 instead of 60.
  crisis.severity = 1.3;
  CountryState& me = w.country(c::arvand);
  me.approval = 2;
  ASSERT_FALSE(w.crises().respond(c::arvand, crisis.id, "bailout").first);
  EXPECT_EQ(me.approval, 0);  // -4, stopping at 0
  EXPECT_DOUBLE_EQ(me.treasury, 1000 - 60);
  EXPECT_EQ(me.tempModifiers[0], (TempModifier{"debtInterest", -0.25, 600, "إنقاذ البنوك"}));
}

TEST(CrisisAnswer, ComputerWithNothingAffordableRecordsNone) {
  // The metals boom's open options both cost money, and sellGold needs gold.
  CrisisWorld w;
  Crisis& crisis = w.add(CrisisKind::metalsBoom, 400, 600);
  w.country(c::sundar).treasury = 0;
  w.crises()._aiRespond(c::sundar, crisis);
  // "none" is a stored answer like the others, and it blocks a later choice.
  EXPECT_EQ(*crisis.responses.get(c::sundar), "none");
  EXPECT_EQ(w.country(c::sundar).treasury, 0);
}

TEST(CrisisAnswer, ComputerDrawFollowsTheWeights) {
  // With only the open options of the oil shock (weights 1.2, 1.0, 0.7 and 0.3 for none),
  // every draw lands on one of them or on "none", and over many seeds on each.
  std::map<std::string, int> seen;
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    CrisisWorld w;
    w.sim.state.rng = GameRng(seed);
    Crisis& crisis = w.add(CrisisKind::oilShock, 400, 600);
    w.crises()._aiRespond(c::sundar, crisis);
    seen[*crisis.responses.get(c::sundar)] += 1;
  }
  // Size and contains come before the lookups below, since seen[...] adds a key that is missing.
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_FALSE(seen.contains("pump"));
  // The weights add up to 3.2, so "none" gets about 19 of 200 draws and even the lightest option
  // about 44.
  EXPECT_GT(seen["reserves"], seen["none"]);
}

TEST(CrisisIndices, InflationAndImports) {
  CrisisWorld w;
  // Empty history: 3 %, and imported inflation carries no world part.
  EXPECT_DOUBLE_EQ(w.crises().worldInflation(), 0.03);
  EXPECT_DOUBLE_EQ(w.crises().commodityIndex(), 1);
  EXPECT_DOUBLE_EQ(w.crises().importedInflation(c::arvand), 0);

  // The month's rate is weighted by GDP over the living countries.
  for (CountryState& k : w.sim.state.countries) k.alive = false;
  w.crises().monthly();
  EXPECT_DOUBLE_EQ(w.sim.state.inflationHistory.back(), 0.03);
  w.country(c::arvand).alive = w.country(c::baltora).alive = true;
  w.country(c::arvand).inflation = 0.02;
  w.country(c::arvand).gdp = 3000;
  w.country(c::baltora).inflation = 0.10;
  w.country(c::baltora).gdp = 1000;
  w.crises().monthly();
  // (0.02 × 3000 + 0.10 × 1000) / 4000 = 0.04. The 0.03 recorded before it has no part: only the
  // latest month counts.
  EXPECT_DOUBLE_EQ(w.crises().worldInflation(), 0.04);
  w.country(c::arvand).inflation = 0.0612345;  // kept to 4 decimals, as saved
  w.crises().monthly();
  EXPECT_DOUBLE_EQ(w.crises().worldInflation(), roundTo((0.0612345 * 3000 + 0.1 * 1000) / 4000, 4));
  // Back to 0.04, the world rate that the last check of this test builds on.
  w.country(c::arvand).inflation = 0.02;
  w.crises().monthly();
  EXPECT_DOUBLE_EQ(w.crises().worldInflation(), 0.04);
  // With the four months above this makes 74 records, of which 60 are kept.
  for (int i = 0; i < 70; ++i) w.crises().monthly();
  EXPECT_EQ(w.sim.state.inflationHistory.size(), 60u);

  // A GDP of 0.5 divides by 1; exporters come out negative.
  const double oil = goodDef(Good::oil).price;
  w.country(c::kestria).gdp = 0.5;
  w.country(c::kestria).traded[enumIndex(Good::oil)] = 1;
  // Divided by 0.5 instead of 1, the share would come out twice as large.
  EXPECT_DOUBLE_EQ(w.crises().importShare(c::kestria, {Good::oil}), oil * 0.45 * 365);
  w.country(c::kestria).traded[enumIndex(Good::oil)] = -1;
  EXPECT_LT(w.crises().importShare(c::kestria, {Good::oil}), 0);

  // Oil at twice its price: the index rises by 0.35.
  w.sim.state.market.prices[enumIndex(Good::oil)] = 2 * oil;
  EXPECT_DOUBLE_EQ(w.crises().priceIndex(Good::oil), 2);
  EXPECT_DOUBLE_EQ(w.crises().commodityIndex(), 1.35);
  // Arvand imports nothing: 0.35 × 0.012, plus (0.04 − 0.03) × 0.3.
  EXPECT_NEAR(w.crises().importedInflation(c::arvand), 0.35 * 0.012 + 0.01 * 0.3, 1e-12);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
