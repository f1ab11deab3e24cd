// Aid within its window and cap, state visits, condemnations and a country's
// own sanctions.
#include <gtest/gtest.h>

#include <limits>

#include "engine/diplomacy/diplomacy_system.h"
#include "support/command_test_util.h"

namespace dravik {
// Calls the diplomacy system directly and checks aid, visits, condemnations and sanctions against
// their limits. The calls that can be refused return the refusal text, or no value once the deed
// is done. Aid shares one total per giver, kept in stats beside the day its window opened, while
// visits are stored by an ordered pair of countries and sanctions by the country they hit. Tests
// move the day and these records by hand to land exactly on a limit.
inline namespace DRAVIK_UNITY_ID {

using test::CommandWorld;
namespace country = fixture::country;
constexpr int kArv = country::arvand, kBal = country::baltora, kKes = country::kestria;

struct AidWorld : CommandWorld {
  AidWorld() {
    // Everyone starts with twice the transfer cap, so the cap can be reached before the treasury
    // runs dry. Influence begins at 0, so what is earned can be read off directly.
    for (CountryState& c : sim.state.countries) {
      c.treasury = 200'000;
      c.reputation = 50;
      c.influence = 0;
    }
  }
  DiplomacySystem& d() { return sim.diplomacy(); }
  /// The refusal, with the world left exactly as it was.
  void refused(std::function<std::optional<std::string>()> act, std::string_view text) {
    const std::string before = saved();
    // A call that succeeds by mistake shows up as "<done>" in the failure, where reading an empty
    // optional would break the test.
    EXPECT_EQ(act().value_or("<done>"), text);
    EXPECT_EQ(saved(), before);
  }
};

TEST(DiplomacyAid, RefusalsInTheirOrder) {
  AidWorld w;
  GameState& s = w.sim.state;
  const double inf = std::numeric_limits<double>::infinity();
  w.refused([&] { return w.d().sendAid(kArv, kKes, "", 0); }, "مبلغ غير صالح");
  w.refused([&] { return w.d().sendAid(kArv, kKes, "", inf); }, "مبلغ غير صالح");
  w.refused([&] { return w.d().sendAid(kArv, kKes, "", -3); }, "مبلغ غير صالح");
  w.refused([&] { return w.d().sendAid(kArv, kArv, "", 10); }, "لا يمكن فعل ذلك مع دولتك");
  // The sum is over the treasury and over the cap too; the treasury's text comes back, so that
  // check runs first.
  w.refused([&] { return w.d().sendAid(kArv, kKes, "", 200'000.5); }, "الخزينة لا تكفي");

  // 99,500 of 100,000 is used, which leaves 500 for a transfer of 600.
  s.stats["tx_0"] = 99'500;
  s.stats["tx_0_d"] = 0;
  s.day = 30;  // the window opened 30 days ago is still open
  w.refused([&] { return w.d().sendAid(kArv, kKes, "", 600); },
            "المتبقي من حد التحويلات اليوم 500 مليون (100 مليار في اليوم الحقيقي لكل الدول معاً)");
  // Only half a million is left, less than one whole unit, so the text says that the limit is
  // reached and names no remainder.
  s.stats["tx_0"] = 99'999.5;
  w.refused([&] { return w.d().sendAid(kArv, kKes, "", 1); },
            "بلغت حد التحويلات اليوم (100 مليار في اليوم الحقيقي لكل الدول معاً)");
}

TEST(DiplomacyAid, AidOpensAWindowAndBuysGoodwill) {
  AidWorld w;
  GameState& s = w.sim.state;
  s.countries[kKes].gdp = 100'000;
  s.countries[kBal].gdp = 500;
  s.day = 7;

  EXPECT_EQ(w.d().sendAid(kArv, kKes, "", 1000), std::nullopt);
  EXPECT_EQ(s.stat("tx_0"), 1000);
  EXPECT_EQ(s.stat("tx_0_d"), 7);
  EXPECT_EQ(w.d().transferred(kArv), 1000);
  EXPECT_EQ(s.relation(kArv, kKes), 23);  // 1000 / 100 x 2 + 3
  EXPECT_EQ(s.countries[kArv].influence, 5);
  EXPECT_EQ(s.countries[kArv].reputation, 51);

  // The cap counts all receivers together; a poor receiver's gain is capped at 25.
  s.day = 37;
  // Day 37 is 30 days after the window opened, so the sum is added to it. The opening day stays 7:
  // more aid never prolongs a window.
  EXPECT_EQ(w.d().sendAid(kArv, kBal, "", 10'000), std::nullopt);
  EXPECT_EQ(s.stat("tx_0"), 11'000);
  EXPECT_EQ(s.stat("tx_0_d"), 7);
  EXPECT_EQ(s.relation(kArv, kBal), 25);
  EXPECT_EQ(s.countries[kArv].influence, 35);  // 30 at most for one transfer

  // 31 days after it began the window is over: the next aid opens a new one.
  s.day = 38;
  EXPECT_EQ(w.d().transferred(kArv), 0);
  EXPECT_EQ(w.d().sendAid(kArv, kKes, "", 5), std::nullopt);
  EXPECT_EQ(s.stat("tx_0"), 5);
  EXPECT_EQ(s.stat("tx_0_d"), 38);

  s.countries[kArv].reputation = 100;
  // Aid still goes through at full reputation, which simply stays at 100.
  EXPECT_EQ(w.d().sendAid(kArv, kKes, "", 5), std::nullopt);
  EXPECT_EQ(s.countries[kArv].reputation, 100);
}

// The real-time length of a day counts only online. Setting it alone leaves the 30 days, and going
// online turns 1440 / 7 into 206 whole game days.
TEST(DiplomacyAid, OnlineTheWindowIsOneRealDay) {
  AidWorld w;
  GameSettings& settings = w.sim.state.settings;
  EXPECT_EQ(w.d().transferWindowDays(), 30);
  settings.minutesPerDay = 7;
  EXPECT_EQ(w.d().transferWindowDays(), 30);
  settings.online = true;
  EXPECT_EQ(w.d().transferWindowDays(), 206);  // 1440 / 7 = 205.7
}

TEST(DiplomacyAid, StateVisitsWaitNinetyDaysEachWay) {
  AidWorld w;
  GameState& s = w.sim.state;
  s.countries[kArv].influence = 30;
  s.day = 100;
  EXPECT_EQ(w.d().stateVisit(kArv, kKes), std::nullopt);
  EXPECT_EQ(s.countries[kArv].influence, 20);
  EXPECT_EQ(s.countries[kArv].treasury, 200'000 - 20);
  // The key is ordered, giver of the visit times 1000 plus host, so the way back has its own entry
  // and its own wait.
  EXPECT_EQ(s.visits.valueOr(kArv * 1000 + kKes, -1), 100);
  EXPECT_GE(s.relation(kArv, kKes), 8);
  EXPECT_LT(s.relation(kArv, kKes), 12);

  // The visit was on day 100, so the next is open on day 190 and a single day is missing.
  s.day = 189;
  w.refused([&] { return w.d().stateVisit(kArv, kKes); }, "زيارة رسمية متاحة بعد يوم واحد");
  // The wait is per direction.
  s.countries[kKes].influence = 10;
  EXPECT_EQ(w.d().stateVisit(kKes, kArv), std::nullopt);
  s.day = 190;
  EXPECT_EQ(w.d().stateVisit(kArv, kKes), std::nullopt);

  // The text cuts 9.9 down to 9, since rounding up would tell the player that he has the 10 he
  // lacks.
  s.countries[kArv].influence = 9.9;
  const std::optional<std::string> shortOf = w.d().stateVisit(kArv, kBal);
  ASSERT_TRUE(shortOf);
  EXPECT_TRUE(shortOf->starts_with("الزيارة الرسمية يحتاج 10 نفوذاً ولديك 9. ")) << *shortOf;
  s.countries[kArv].influence = 10;
  s.countries[kArv].treasury = 19;
  w.refused([&] { return w.d().stateVisit(kArv, kBal); }, "الزيارة تكلف 20 مليون والخزينة لا تكفي");
  // Influence and treasury now just suffice, so the war is the one thing left to refuse the visit.
  s.countries[kArv].treasury = 20;
  War war;
  war.attackers = {kBal};
  war.defenders = {kArv};
  s.wars.push_back(war);
  w.refused([&] { return w.d().stateVisit(kArv, kBal); }, "لا زيارات مع عدو");
}

TEST(DiplomacyAid, ACondemnationCostsFiveInfluence) {
  AidWorld w;
  GameState& s = w.sim.state;
  s.countries[kArv].influence = 4.99;
  const std::optional<std::string> shortOf = w.d().condemn(kArv, kBal);
  ASSERT_TRUE(shortOf);
  EXPECT_TRUE(shortOf->starts_with("بيان الإدانة يحتاج 5 نفوذاً ولديك 4. ")) << *shortOf;
  // Exactly the price is enough, and it leaves an influence of 0.
  s.countries[kArv].influence = 5;
  s.countries[kBal].reputation = 1;
  EXPECT_EQ(w.d().condemn(kArv, kBal), std::nullopt);
  EXPECT_EQ(s.countries[kArv].influence, 0);
  EXPECT_EQ(s.relation(kArv, kBal), -10);
  EXPECT_EQ(s.countries[kBal].reputation, 0);
}

TEST(DiplomacyAid, SanctionsCountOnceAndOnlyARealLiftEarnsGoodwill) {
  AidWorld w;
  GameState& s = w.sim.state;
  w.d().sanction(kArv, kBal);
  // Repeating a sanction changes nothing: the relation falls by 20 once, the list holds Arvand
  // once and one news item appears.
  w.d().sanction(kArv, kBal);
  EXPECT_EQ(s.relation(kArv, kBal), -20);
  EXPECT_EQ(*s.sanctions.get(kBal), (std::vector<std::int64_t>{kArv}));
  ASSERT_EQ(s.news.size(), 1u);
  EXPECT_EQ(s.news.front().titleAr, s.nameOf(kArv) + " تفرض عقوبات اقتصادية على " + s.nameOf(kBal));
  // The sanction goes one way, but the base relation has to come out the same from both sides.
  EXPECT_EQ(w.sim.diplomacy().baseRelation(kArv, kBal), w.sim.diplomacy().baseRelation(kBal, kArv));

  // Kestria never sanctioned Baltora: lifting gives nothing.
  w.d().liftSanction(kKes, kBal);
  // Nobody has sanctioned Sundar, so the lift must also cope with a country that has no list at
  // all.
  w.d().liftSanction(kKes, country::sundar);
  EXPECT_EQ(s.relation(kKes, kBal), 0);
  w.d().liftSanction(kArv, kBal);
  // A real lift gives back 6 of the 20 lost. The emptied list stays under its key, so an entry in
  // sanctions does not by itself mean that someone is sanctioned.
  EXPECT_EQ(s.relation(kArv, kBal), -14);
  EXPECT_TRUE(s.sanctions.get(kBal)->empty());
  w.d().liftSanction(kArv, kBal);
  EXPECT_EQ(s.relation(kArv, kBal), -14);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
