// The bloc treasury: donations, support under the daily cap, the war fund, the
// log and the money text.
#include <gtest/gtest.h>

#include "diplomacy/bloc_test_util.h"
#include "model/council.h"
#include "rules/units.h"

namespace dravik {
// Exercises the money paths of BlocAffairs: donate() moves a member's money into the bloc,
// support() pays it out to a member, and warFund() sends money and units from one partner to
// another. All three answer nullopt on success or a refusal text, and comparing the saved world
// before and after shows that a refusal changes nothing. Accepted payments leave an entry in the
// bloc's log and a money transfer, and support also keeps counters for the receiver in stats.
// Amounts are in millions throughout.
inline namespace DRAVIK_UNITY_ID {

using test::BlocSim;
namespace fc = fixture::country;
using U = UnitType;

// The unit changes at 1,000 and at 1,000,000 millions. Whole values have no decimals and others
// get two: 1,234.5 / 1,000 = 1.2345 is shown as 1.23, while 999.5 stays in millions as 999.50.
TEST(BlocMoney, MillionsBillionsAndTrillions) {
  struct Case {
    double millions;
    const char* text;
  };
  const Case cases[] = {
      {250, "250 مليون"},       {999.5, "999.50 مليون"},     {1'000, "1 مليار"},
      {1'500, "1.50 مليار"},    {1'234.5, "1.23 مليار"},     {300'000, "300 مليار"},
      {1'000'000, "1 تريليون"}, {2'500'000, "2.50 تريليون"}, {0, "0 مليون"},
  };
  for (const Case& c : cases) EXPECT_EQ(BlocAffairs::money(c.millions), c.text) << c.millions;
}

// Arvand leads, Kestria may spend through role 1 with the economy power, and Baltora, the player,
// has no power. The bloc's 5,000,000 is five times the daily cap, so the cap can be reached
// without emptying the treasury.
struct FundWorld : BlocSim {
  FundWorld() {
    s().player = fc::baltora;
    Bloc& b = addBloc("t", {fc::arvand, fc::baltora, fc::kestria});
    b.roles.push_back(BlocRole{.id = 1, .name = "أمين الخزينة", .powers = {BlocPower::economy}});
    b.holders.insertOrAssign(fc::kestria, 1);
    b.treasury = 5'000'000;
    country(fc::arvand).treasury = 1000;
  }
};

TEST(BlocDonations, MoveMoneyLogItAndBalanceSupportReceived) {
  FundWorld w;
  // The key ends in the country's index, 0 for Arvand, and counts support received. Donating 50
  // against 30 leaves 0 and not -20.
  w.s().stats.insertOrAssign("bgr_0", 30);
  const std::string before = w.saved();
  EXPECT_EQ(w.affairs().donate(fc::sundar, w.bloc("t"), 10), "لست عضواً في هذا التكتل");
  EXPECT_EQ(w.affairs().donate(fc::arvand, w.bloc("t"), 0), "اكتب مبلغاً صحيحاً");
  // NaN fails every ordered comparison, so a plain amount <= 0 check would let it through; it
  // needs a refusal too.
  EXPECT_EQ(w.affairs().donate(fc::arvand, w.bloc("t"), std::nan("")), "اكتب مبلغاً صحيحاً");
  EXPECT_EQ(w.affairs().donate(fc::arvand, w.bloc("t"), 1000.5), "خزينتنا لا تكفي: فيها 1 مليار");
  // A debt is shown as 0 million, not as a negative amount. The treasury is set back to 1000 below
  // because the comparison with the saved world would fail otherwise.
  w.country(fc::arvand).treasury = -5;
  EXPECT_EQ(w.affairs().donate(fc::arvand, w.bloc("t"), 1), "خزينتنا لا تكفي: فيها 0 مليون");
  w.country(fc::arvand).treasury = 1000;
  EXPECT_EQ(w.saved(), before);

  ASSERT_EQ(w.affairs().donate(fc::arvand, w.bloc("t"), 50), std::nullopt);
  EXPECT_DOUBLE_EQ(w.country(fc::arvand).treasury, 950);
  EXPECT_DOUBLE_EQ(w.bloc("t").treasury, 5'000'050);
  EXPECT_EQ(w.s().stats.at("bgr_0"), 0);
  ASSERT_EQ(w.bloc("t").log.size(), 1u);
  EXPECT_EQ(w.bloc("t").log[0],
            (BlocEntry{.day = w.s().day, .outflow = false, .member = 0, .by = 0, .amount = 50}));
  ASSERT_FALSE(w.s().moneyTransfers.empty());
  EXPECT_EQ(w.s().moneyTransfers.back().from, fc::arvand);
  EXPECT_DOUBLE_EQ(w.s().moneyTransfers.back().amount, 50);
  EXPECT_EQ(w.noticesOf(fc::baltora), (std::vector<std::string>{"أرفاند تتبرع بـ50 مليون لخزينة «تكتل t»"}));
}

TEST(BlocSupport, TheDailyCapCountsEveryBlocsSupport) {
  FundWorld w;
  // 700,000 received today: 300,000 more may come, and 400,000 is refused.
  ASSERT_EQ(w.affairs().support(fc::kestria, w.bloc("t"), fc::baltora, "", 700'000), std::nullopt);
  EXPECT_DOUBLE_EQ(w.affairs().grantLeft(fc::baltora), 300'000);
  const std::string before = w.saved();
  EXPECT_EQ(w.affairs().support(fc::kestria, w.bloc("t"), fc::baltora, "", 400'000),
            "الحد الأقصى لدعم دولة 1 تريليون كل يوم حقيقي: بقي لـبالتورا اليوم 300 مليار");
  EXPECT_EQ(w.saved(), before);
  ASSERT_EQ(w.affairs().support(fc::kestria, w.bloc("t"), fc::baltora, "", 300'000), std::nullopt);
  EXPECT_EQ(w.affairs().support(fc::kestria, w.bloc("t"), fc::baltora, "", 1),
            "نالت بالتورا الحد الأقصى للدعم اليوم: 1 تريليون كل يوم حقيقي");
  EXPECT_DOUBLE_EQ(w.affairs().granted(fc::baltora), 1'000'000);

  // Another bloc's support counts against the same cap.
  Bloc& other = w.addBloc("o", {fc::sundar, fc::baltora});
  // Sundar leads "o", and 5 is within its treasury of 10, so Baltora's used-up cap is what causes
  // the refusal.
  other.treasury = 10;
  EXPECT_EQ(w.affairs().support(fc::sundar, other, fc::baltora, "", 5),
            "نالت بالتورا الحد الأقصى للدعم اليوم: 1 تريليون كل يوم حقيقي");

  // Two game days later (no real time) the window has run out and a new one opens.
  w.s().day += 2;
  EXPECT_DOUBLE_EQ(w.affairs().grantedToday(fc::baltora), 0);
  ASSERT_EQ(w.affairs().support(fc::kestria, w.bloc("t"), fc::baltora, "", 1'000'000), std::nullopt);
  // The window's counters start afresh: bgd_1 holds the day it opened and bgv_1 the amount paid in
  // it. bgr_1 runs on across windows: 1,000,000 + 1,000,000.
  EXPECT_EQ(w.s().stats.at("bgd_1"), w.s().day);
  EXPECT_EQ(w.s().stats.at("bgv_1"), 1'000'000);
  EXPECT_EQ(w.s().stats.at("bgr_1"), 2'000'000);
}

// The last case also breaks the daily cap of 1,000,000, yet the text speaks of the treasury, so
// that check comes first.
TEST(BlocSupport, RefusalsInOrderAndTheLoggedPayment) {
  struct Case {
    const char* name;
    int actor;
    int member;
    double amount;
    const char* text;
  };
  const Case cases[] = {
      {"no economy power", fc::baltora, fc::baltora, 10, "ليست لديك صلاحية الاقتصاد في التكتل"},
      {"an outsider", fc::kestria, fc::sundar, 10, "اختر عضواً في التكتل"},
      {"nothing", fc::kestria, fc::baltora, -1, "اكتب مبلغاً صحيحاً"},
      {"beyond the treasury", fc::kestria, fc::baltora, 5'000'001, "خزينة التكتل لا تكفي: فيها 5 تريليون"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FundWorld w;
    const std::string before = w.saved();
    EXPECT_EQ(w.affairs().support(c.actor, w.bloc("t"), c.member, "", c.amount), std::string(c.text));
    EXPECT_EQ(w.saved(), before);
  }
  FundWorld w;
  // Trimming comes before the cut to 40 characters. The other way round, the two leading spaces
  // would count and leave 38 letters.
  const std::string note = "  " + std::string(50, 'n') + " ";
  ASSERT_EQ(w.affairs().support(fc::kestria, w.bloc("t"), fc::baltora, note, 1'234.5), std::nullopt);
  const BlocEntry& e = w.bloc("t").log.back();
  EXPECT_TRUE(e.outflow);
  EXPECT_EQ(e.member, fc::baltora);
  EXPECT_EQ(e.by, fc::kestria);
  // The log and the treasury keep the exact 1,234.5; the notice text rounds it to 1.23.
  EXPECT_DOUBLE_EQ(e.amount, 1'234.5);
  EXPECT_EQ(e.note, std::string(40, 'n'));
  EXPECT_DOUBLE_EQ(w.bloc("t").treasury, 5'000'000 - 1'234.5);
  EXPECT_EQ(w.noticesOf(fc::baltora), (std::vector<std::string>{"دعمنا «تكتل t» بـ1.23 مليار من خزينته (" +
                                                                std::string(40, 'n') + ")"}));
  EXPECT_EQ(w.s().moneyTransfers.back().to, fc::baltora);
}

TEST(BlocLog, KeepsTheNewestHundredEntries) {
  Bloc b;
  // Days 0 to 100 make 101 entries, one too many, so day 0 falls out at the front while new
  // entries join at the back.
  for (int i = 0; i < 101; ++i) BlocAffairs::_entry(b, BlocEntry{.day = i});
  ASSERT_EQ(b.log.size(), 100u);
  EXPECT_EQ(b.log.front().day, 1);
  EXPECT_EQ(b.log.back().day, 100);
}

/// An online round past protection: Arvand and Sundar share a bloc.
struct WarFundWorld : BlocSim {
  // The small stocks let the refusal cases go just past a limit, such as 501 of 500 money or 11 of
  // 10 infantry.
  WarFundWorld() {
    online({fc::arvand, fc::sundar});
    addBloc("f", {fc::arvand, fc::sundar});
    country(fc::arvand).treasury = 500;
    country(fc::arvand).gdp = 10'000;  // room for 1,000 a week to players
    country(fc::arvand).depot.insertOrAssign(U::infantry, 10);
    country(fc::arvand).depot.insertOrAssign(U::destroyer, 2);
  }
};

// Where two conditions fail, the text shows which check runs first: 501 with 99 infantry exceeds
// both treasury and depot, and the treasury answers. Kestria joins the bloc in the ship case so
// that the partner check passes and the missing coast is reached.
TEST(BlocWarFund, RefusalsInTheirOrderChangeNothing) {
  struct Case {
    const char* name;
    void (*change)(WarFundWorld&);
    int receiver;
    UnitMap units;
    double amount;
    // A std::string and not a const char*, since some texts are joined with a unit's name from
    // unitDef at run time.
    std::string text;
  };
  const Case cases[] = {
      {"single player",
       [](WarFundWorld& w) { w.s().settings.online = false; },
       fc::sundar,
       {},
       10,
       "التمويل الحربي في جولات الأونلاين"},
      {"bought protection",
       [](WarFundWorld& w) { w.s().shields.insertOrAssign(fc::arvand, w.s().day); },
       fc::sundar,
       {},
       10,
       "يفتح التمويل الحربي حين تنتهي حمايتك"},
      {"start protection",
       [](WarFundWorld& w) {
         // Start protection is set up through protectDays and the country's season record, apart
         // from the bought shield above; both lead to the same answer.
         w.s().settings.protectDays = 5;
         w.s().seasonRecords.insertOrAssign(fc::arvand, SeasonRecord{.country = fc::arvand});
       },
       fc::sundar,
       {},
       10,
       "يفتح التمويل الحربي حين تنتهي حمايتك"},
      {"in no bloc",
       [](WarFundWorld& w) { w.s().blocs.clear(); },
       fc::sundar,
       {},
       10,
       "التمويل الحربي بين أعضاء التكتل: انضم إلى تكتل أولاً"},
      {"not in our bloc", [](WarFundWorld&) {}, fc::kestria, {}, 10, "اختر دولة من تكتلك"},
      {"ourselves", [](WarFundWorld&) {}, fc::arvand, {}, 10, "اختر دولة من تكتلك"},
      {"a fallen partner",
       [](WarFundWorld& w) { w.country(fc::sundar).alive = false; },
       fc::sundar,
       {},
       10,
       "اختر دولة من تكتلك"},
      {"a negative amount", [](WarFundWorld&) {}, fc::sundar, {}, -1, "مبلغ غير صالح"},
      {"nothing at all", [](WarFundWorld&) {}, fc::sundar, {{U::infantry, 0}}, 0, "اختر مبلغاً أو معدات"},
      {"beyond the treasury, before the depot",
       [](WarFundWorld&) {},
       fc::sundar,
       {{U::infantry, 99}},
       501,
       "خزينتنا لا تكفي: فيها 500 مليون"},
      {"beyond the depot",
       [](WarFundWorld&) {},
       fc::sundar,
       {{U::infantry, 11}},
       0,
       "لا نملك في المستودعات إلا 10 " + unitDef(U::infantry).name},
      {"ships to a landlocked partner",
       [](WarFundWorld& w) { w.bloc("f").members.push_back(fc::kestria); },
       fc::kestria,
       {{U::destroyer, 1}},
       0,
       "كستريا بلا ساحل: لا يمكنها استلام سفن"},
      {"arms under an embargo",
       [](WarFundWorld& w) {
         // The embargo is passed, aimed at the receiver and still running. No money is sent, so
         // the refusal comes from the infantry alone.
         Resolution r;
         r.type = ResolutionType::armsEmbargo;
         r.target = fc::sundar;
         r.state = "passed";
         r.until = 400;
         w.s().council.resolutions.push_back(r);
       },
       fc::sundar,
       {{U::infantry, 1}},
       0,
       "سوندار تحت حظر سلاح دولي"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WarFundWorld w;
    c.change(w);
    const std::string before = w.saved();
    EXPECT_EQ(w.affairs().warFund(fc::arvand, c.receiver, c.units, c.amount), c.text);
    EXPECT_EQ(w.saved(), before);
  }
}

TEST(BlocWarFund, MovesMoneyAndUnitsBetweenPartners) {
  WarFundWorld w;
  ASSERT_EQ(w.affairs().warFund(fc::arvand, fc::sundar, {{U::infantry, 10}, {U::destroyer, 1}}, 200),
            std::nullopt);
  EXPECT_DOUBLE_EQ(w.country(fc::arvand).treasury, 300);
  EXPECT_EQ(w.country(fc::arvand).depotCount(U::infantry), 0);
  // A type that reaches zero is erased from the depot instead of staying as a 0 entry; one
  // destroyer of two is sent, so that type remains.
  EXPECT_FALSE(w.country(fc::arvand).depot.contains(U::infantry));
  EXPECT_EQ(w.country(fc::sundar).depotCount(U::destroyer), 1);
  EXPECT_EQ(w.s().moneyTransfers.back().kind, "warFund");
  const BlocEntry& e = w.bloc("f").log.back();
  EXPECT_EQ(e, (BlocEntry{.day = w.s().day,
                          .outflow = true,
                          .member = fc::sundar,
                          .by = fc::arvand,
                          .amount = 200,
                          .note = "تمويل حربي"}));
  const std::string summary =
      "200 مليون و10 " + unitDef(U::infantry).name + " و1 " + unitDef(U::destroyer).name;
  EXPECT_EQ(w.noticesOf(fc::sundar).front(),
            "تمويل حربي من أرفاند: " + summary + " وصل إلى خزينتنا ومستودعاتنا");

  // Units only: an entry with amount 0.
  WarFundWorld units;
  // A fresh world keeps the first transfer's log entry and spent money out of these checks.
  ASSERT_EQ(units.affairs().warFund(fc::arvand, fc::sundar, {{U::infantry, 3}}, 0), std::nullopt);
  EXPECT_DOUBLE_EQ(units.bloc("f").log.back().amount, 0);
  EXPECT_EQ(units.country(fc::sundar).depotCount(U::infantry), 3);
  EXPECT_DOUBLE_EQ(units.country(fc::arvand).treasury, 500);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
