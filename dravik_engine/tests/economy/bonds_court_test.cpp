// Government bonds between online players and the international court: the
// terms of an issue, purchases, repayment or default at maturity, and cases
// from grievance to verdict.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "economy/money_test_util.h"
#include "engine/council/council_system.h"
#include "engine/season/transfer_guard.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::MoneyWorld;
namespace country = fixture::country;

constexpr int kMe = country::arvand;
constexpr int kBal = country::baltora;
constexpr int kKes = country::kestria;
constexpr int kSun = country::sundar;

/// An online round of four human players; Arvand's GDP allows 20,000 of bonds, and
/// the buyers' GDP lets each send players 10,000 a week.
struct BondWorld : MoneyWorld {
  explicit BondWorld(double minutesPerDay = 0) {
    online({kMe, kBal, kKes, kSun}, minutesPerDay);
    country(kMe).gdp = 100'000;
    for (int c : {kBal, kKes, kSun}) {
      country(c).treasury = 100'000;
      country(c).gdp = 100'000;
    }
  }
  // Returns the newest bond. The reference points into the state's vector, so it must be fetched
  // again after another issue.
  Bond& bond() { return state().bonds.back(); }
};

TEST(Bonds, MoneyIsWrittenInMillionsBillionsOrTrillions) {
  const std::pair<double, const char*> cases[] = {
      {1500, "1.5 مليار"},   {2'000'000, "2 تريليون"}, {250, "250 مليون"},
      {12.34, "12.3 مليون"}, {20'000, "20 مليار"},     {1000, "1 مليار"},
  };
  // The unit changes at a thousand and at a million millions. One decimal is kept and a zero
  // decimal is dropped, so 12.34 becomes 12.3 and 1000 becomes a plain 1 of the next unit.
  for (const auto& [millions, text] : cases) EXPECT_EQ(BondSystem::_money(millions), text) << millions;
}

TEST(Bonds, AnIssueIsRefusedOutsideItsTerms) {
  struct Case {
    const char* name;
    std::function<void(BondWorld&)> setup;
    int days;
    double total, coupon;
    std::string text;
  };
  // The bounds are probed from just outside: 999.9 against a minimum of 1000, and 0.9 % and 21 %
  // against a range of 1 % to 20 %. For the GDP limit, the 15,000 already issued plus 5000.01
  // exceeds a fifth of 100,000 by a hundredth.
  const Case cases[] = {
      {"a single-player game", [](BondWorld& w) { w.state().settings.online = false; }, 3, 1000, 0.05,
       "السندات بين اللاعبين في الأونلاين فقط"},
      {"a computer country online", [](BondWorld& w) { w.state().humans = {kBal}; }, 3, 1000, 0.05,
       "السندات بين اللاعبين في الأونلاين فقط"},
      {"999.9", {}, 3, 999.9, 0.05, "أقل إصدار مليار دولار"},
      {"a coupon of 0.9 %", {}, 3, 1000, 0.009, "الفائدة بين 1% و20% للمدة كلها"},
      {"a coupon of 21 %", {}, 3, 1000, 0.21, "الفائدة بين 1% و20% للمدة كلها"},
      {"five days", {}, 5, 1000, 0.05, "المدة 3 أو 7 أو 14 أيام حقيقية"},
      {"a third open issue even when the first two are sold",
       [](BondWorld& w) {
         // Both issues are sold out at once, yet each keeps its place until it matures, so a third
         // is refused although the total is far below the GDP limit.
         for (int i = 0; i < 2; ++i) {
           ASSERT_FALSE(w.bonds().issue(kMe, 3, 1000, 0.05));
           ASSERT_FALSE(w.bonds().buy(kBal, w.bond().id, 1000));
         }
       },
       3, 1000, 0.05, "لديك 2 إصدارات قائمة"},
      {"above a fifth of GDP", [](BondWorld& w) { ASSERT_FALSE(w.bonds().issue(kMe, 7, 15'000, 0.05)); }, 3,
       5000.01, 0.05, "سنداتك لا تتجاوز خمس ناتجك (20 مليار)"},
      {"under financial sanctions", [](BondWorld& w) { w.sanction(kMe, {"finance"}); }, 3, 1000, 0.05,
       "أموالنا تحت عقوبات مالية من مجلس الأمن"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BondWorld w;
    // Cases that need no preparation leave the function empty, and calling an empty std::function
    // would throw.
    if (c.setup) c.setup(w);
    w.expectRefused(kMe, GameCommand::bondIssue(c.days, c.total, c.coupon), c.text);
  }
}

TEST(Bonds, AnIssueAtTheEdgesIsAcceptedAndMaturesAfterItsRealDays) {
  struct Case {
    double minutesPerDay;
    int days;
    double total, coupon;
    std::int64_t gameDays;
  };
  // With an hour to a game day, three real days are 72 game days. With the setting at 0 the real
  // days are used as game days plus one: 3 gives 4 and 14 gives 15. The coupons of 0.01 and 0.2
  // and the total of 1000 are the limits themselves and must be accepted.
  const Case cases[] = {{0, 3, 1000, 0.01, 4}, {60, 3, 1000, 0.2, 72}, {0, 14, 5000, 0.1, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minutesPerDay << " " << c.days);
    BondWorld w(c.minutesPerDay);
    w.state().day = 10;
    // This earlier issue brings the third case to 15,000 + 5000 = 20,000, exactly a fifth of the
    // GDP, which is still allowed.
    ASSERT_FALSE(w.bonds().issue(kMe, 7, 15'000, 0.05));
    const CommandResult r = w.run(kMe, GameCommand::bondIssue(c.days, c.total, c.coupon));
    ASSERT_TRUE(r.ok) << r.msg.value_or("");
    EXPECT_EQ(r.msg, "طُرحت سنداتك في سوق السندات");
    EXPECT_EQ(w.bond().maturity, 10 + c.gameDays);
    EXPECT_EQ(w.bond().status, "open");
    EXPECT_TRUE(w.inNews(w.state().nameOf(kMe) + " تطرح سندات حكومية بـ" + BondSystem::_money(c.total) +
                         " بفائدة " + wholeNumber(c.coupon * 100) + "% لمدة " + std::to_string(c.days) +
                         " أيام"));
  }
}

TEST(Bonds, PurchasesTakeWhatIsLeftAndPayTheIssuer) {
  BondWorld w;
  ASSERT_FALSE(w.bonds().issue(kMe, 3, 1000, 0.05));
  const std::int64_t id = w.bond().id;
  // Half of the issue is sold first, so the purchases below are measured against the 500 that is
  // left and not against the total.
  ASSERT_FALSE(w.bonds().buy(kKes, id, 500));
  EXPECT_TRUE(w.told(kMe, "اشترت " + w.state().nameOf(kKes) + " من سنداتنا بـ500 مليون"));
  const test::Refusal cases[] = {
      {"a bond that is not there", GameCommand::bondBuy(999, 10), "الإصدار انتهى"},
      {"nothing", GameCommand::bondBuy(id, 0), "اكتب مبلغاً"},
      {"more than is left", GameCommand::bondBuy(id, 500.01), "بقي من الإصدار 500 مليون فقط"},
  };
  for (const test::Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    w.expectRefused(kBal, c.command, c.text);
  }
  w.expectRefused(kMe, GameCommand::bondBuy(id, 10), "هذه سنداتك");
  w.country(kSun).treasury = 9;
  w.expectRefused(kSun, GameCommand::bondBuy(id, 10), "الخزينة لا تكفي");
  w.startWar(7, kMe, kSun);
  // With money in the treasury again, the refusal can only come from the war and not from the
  // price.
  w.country(kSun).treasury = 1000;
  w.expectRefused(kSun, GameCommand::bondBuy(id, 10), "لا نقرض عدواً");

  // The sum over the countries is taken before the purchase: a sale moves money from buyer to
  // issuer and must neither create nor destroy any.
  const double money = w.money();
  const double issuer = w.country(kMe).treasury;
  // An excess as small as 0.0000005 over the remaining 500 is accepted as rounding, whereas 500.01
  // was refused. The amount asked for is what is recorded and paid, and the issue then leaves the
  // market as sold out.
  const CommandResult r = w.run(kBal, GameCommand::bondBuy(id, 500.0000005));
  ASSERT_TRUE(r.ok) << r.msg.value_or("");
  EXPECT_EQ(r.msg, "اشتريت السندات: تُسدد لك مع فائدتها في موعدها");
  EXPECT_DOUBLE_EQ(w.bond().holders[kBal], 500.0000005);
  EXPECT_DOUBLE_EQ(w.country(kMe).treasury, issuer + 500.0000005);
  EXPECT_DOUBLE_EQ(w.money(), money);
  EXPECT_TRUE(w.bonds().market().empty());
  w.expectRefused(kMe, GameCommand::bondCancel(id), "اشترى أحد منها: تُسدد في موعدها");

  w.state().day = w.bond().maturity;  // sales stop on the day itself
  // Sundar is still at war with the issuer but is told that the issue has ended, so the expiry is
  // checked before the war.
  w.expectRefused(kSun, GameCommand::bondBuy(id, 0.0000001), "الإصدار انتهى");
}

TEST(Bonds, OnlyAnIssueNobodyBoughtMayBeWithdrawn) {
  BondWorld w;
  ASSERT_FALSE(w.bonds().issue(kMe, 3, 1000, 0.05));
  const std::int64_t id = w.bond().id;
  // Another country gets the same answer as for an issue that does not exist; only the issuer can
  // withdraw it.
  w.expectRefused(kBal, GameCommand::bondCancel(id), "الإصدار غير موجود");
  ASSERT_TRUE(w.run(kMe, GameCommand::bondCancel(id)).ok);
  // The withdrawn bond stays in the list with a new status. issuedBy leaves it out, and a second
  // withdrawal finds nothing.
  EXPECT_EQ(w.bond().status, "cancelled");
  w.expectRefused(kMe, GameCommand::bondCancel(id), "الإصدار غير موجود");
  EXPECT_TRUE(w.bonds().issuedBy(kMe).empty());
}

TEST(Bonds, AtMaturityTheIssuerRepaysOrDefaultsOnAShare) {
  struct Case {
    const char* name;
    double treasury;
    std::string status;
    double toBal, toKes, reputation;
  };
  // Of the 10,000 offered, 4000 is sold, and only that is repaid. With 10 % the issuer owes 1100
  // and 3300, together 4400. A treasury of 2200 covers half, so each holder gets half, 550 and
  // 1650. A negative treasury pays nothing. Reputation goes from 60 to 32 by the 20 and the 8.
  const Case cases[] = {
      // A default costs 20 and the council's sanctions their own 8.
      {"half of what is due", 2200, "defaulted", 550, 1650, 32},
      {"all of it", 5000, "repaid", 1100, 3300, 60},
      {"an empty treasury", -10, "defaulted", 0, 0, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BondWorld w;
    w.state().day = 5;
    ASSERT_FALSE(w.bonds().issue(kMe, 3, 10'000, 0.1));
    ASSERT_FALSE(w.bonds().buy(kBal, w.bond().id, 1000));
    ASSERT_FALSE(w.bonds().buy(kKes, w.bond().id, 3000));
    w.country(kMe).treasury = c.treasury;
    // The buyers' treasuries are emptied after the purchases, so what they hold at the end is
    // exactly what the bond paid them.
    for (int c2 : {kBal, kKes}) w.country(c2).treasury = 0;
    const double money = w.money();
    // Issued on day 5, the bond matures on day 5 + 4 = 9. The run on day 8 must leave it open.
    w.state().day = 8;
    w.bonds().daily();
    EXPECT_EQ(w.bond().status, "open");
    w.state().day = 9;
    w.bonds().daily();
    EXPECT_EQ(w.bond().status, c.status);
    EXPECT_DOUBLE_EQ(w.country(kBal).treasury, c.toBal);
    EXPECT_DOUBLE_EQ(w.country(kKes).treasury, c.toKes);
    EXPECT_DOUBLE_EQ(w.money(), money);
    EXPECT_DOUBLE_EQ(w.country(kMe).reputation, c.reputation);
    const bool sanctioned = w.sim.council().measureOn(kMe, "finance");
    EXPECT_EQ(sanctioned, c.status == "defaulted");
  }
}

TEST(Bonds, ADefaultBringsFinancialSanctionsForFortyEightRealHours) {
  BondWorld w(60);
  ASSERT_FALSE(w.bonds().issue(kMe, 3, 1000, 0.1));
  ASSERT_FALSE(w.bonds().buy(kBal, w.bond().id, 1000));
  // The bond owes 1000 plus 10 %, which is 1100, so 550 is the 50 % quoted in the news.
  w.country(kMe).treasury = 550;
  w.state().day = w.bond().maturity;
  w.bonds().daily();
  const Resolution& r = w.state().council.resolutions.back();
  EXPECT_EQ(r.type, ResolutionType::sanctions);
  EXPECT_EQ(r.target, kMe);
  EXPECT_EQ(r.measures, std::vector<std::string>{"finance"});
  // At an hour to a game day, 48 real hours are 48 game days from the default.
  EXPECT_EQ(r.until, w.state().day + 48);
  EXPECT_TRUE(r.fixedTerm);
  EXPECT_EQ(r.verdict, "تخلّف عن سداد سندات حكومية");
  EXPECT_TRUE(w.inNews(w.state().nameOf(kMe) + " تتخلف عن سداد سنداتها: دفعت 50% فقط"));
}

TEST(Bonds, AnIssueNobodyBoughtLapsesAndADeadHolderIsNotPaid) {
  BondWorld w;
  ASSERT_FALSE(w.bonds().issue(kMe, 3, 1000, 0.1));
  ASSERT_FALSE(w.bonds().issue(kMe, 3, 2000, 0.1));
  ASSERT_FALSE(w.bonds().buy(kBal, w.bond().id, 1000));
  ASSERT_FALSE(w.bonds().buy(kKes, w.bond().id, 1000));
  // A holder who is gone when the bond matures receives nothing, and the bond still counts as
  // repaid rather than defaulted.
  w.country(kKes).alive = false;
  w.country(kMe).treasury = 1e6;
  const double kesTreasury = w.country(kKes).treasury;
  // Both issues mature on this day. front() is the first, which nobody bought and which lapses
  // without a default; bond() is the second.
  w.state().day = 4;
  w.bonds().daily();
  EXPECT_EQ(w.state().bonds.front().status, "cancelled");
  EXPECT_EQ(w.bond().status, "repaid");
  EXPECT_DOUBLE_EQ(w.country(kKes).treasury, kesTreasury);
}

TEST(Bonds, ClosedBondsArePrunedAWeekAfterMaturityOnceTheListIsLong) {
  for (std::size_t count : {200u, 201u}) {
    SCOPED_TRACE(count);
    BondWorld w;
    w.state().day = 100;
    for (std::size_t i = 0; i < count; ++i) {
      Bond b;
      b.id = w.state().newId();
      b.status = i == 0 ? "repaid" : "cancelled";
      // Even indexes matured 9 days ago and odd ones 8. With 201 bonds the 101 even ones are past
      // the limit and go, leaving the 100 odd ones, which is 201 / 2 in whole numbers. With 200
      // the list is not yet long enough and nothing is removed, however old.
      b.maturity = i % 2 == 0 ? 100 - 9 : 100 - 8;  // 8 days is a real week offline
      w.state().bonds.push_back(b);
    }
    w.bonds().daily();
    EXPECT_EQ(w.state().bonds.size(), count == 200 ? 200 : count / 2);
  }
}

// ---- the court -----------------------------------------------------------------------------

/// Four human players online, a real day being 24 game days.
struct CourtWorld : MoneyWorld {
  CourtWorld() {
    // An hour to a game day makes a real day 24 game days and a real week 168, the figures behind
    // the days used in the court tests. The defendant's GDP of 100,000 gives a claim of 5000.
    online({kMe, kBal, kKes, kSun}, 60);
    state().day = 1000;
    country(kBal).gdp = 100'000;
  }
  CourtCase& lastCase() { return state().courtCases.back(); }
};

TEST(Court, GrievancesAreRecordedOnlyForHumansOnlineAndLastARealWeek) {
  CourtWorld w;
  w.court().grievance(kMe, kBal, "breach", "نقضت بالتورا معاهدة معنا");
  // A complaint against oneself is dropped without an error, which the empty list below confirms.
  w.court().grievance(kMe, kMe, "breach", "أنفسنا");
  EXPECT_EQ(w.court().grievances(kMe, kBal),
            (std::vector<std::pair<std::string, std::string>>{{"breach", "نقضت بالتورا معاهدة معنا"}}));
  EXPECT_TRUE(w.court().grievances(kMe, kMe).empty());
  EXPECT_EQ(w.court().defendants(kMe), std::vector<int>{kBal});
  // 1000 + 168 = 1168 is the last day on which the grievance counts; a day later it has expired.
  w.state().day = 1168;
  EXPECT_EQ(w.court().grievances(kMe, kBal).size(), 1u);
  w.state().day = 1169;
  EXPECT_TRUE(w.court().grievances(kMe, kBal).empty());

  CourtWorld offline;
  offline.state().settings.online = false;
  offline.court().grievance(kMe, kBal, "breach", "نص");
  // The key holds the plaintiff's id, the defendant's id and the kind. Offline nothing is written,
  // so no grievance can wait there for a later online round.
  EXPECT_FALSE(offline.state().stats.contains("grv_0_1_breach"));
  offline.expectRefused(kMe, GameCommand::courtFile(kBal, "breach"), "المحكمة الدولية في الأونلاين فقط");
}

TEST(Court, AGrievanceWhoseTextWasLostCarriesItsKindsDefault) {
  CourtWorld w;
  // The statistic stores just the day of the grievance. Its wording is kept elsewhere, so an entry
  // with no text must fall back to the sentence for its kind.
  w.state().stats.insertOrAssign("grv_0_1_attack", 1000);  // recorded before the world was loaded
  EXPECT_EQ(w.court().grievances(kMe, kBal), (std::vector<std::pair<std::string, std::string>>{
                                                 {"attack", "هاجمتنا بعد انتهاء معاهدة بيننا بقليل"}}));
}

TEST(Court, FilingUsesTheGrievanceUpAndIsLimitedToOneCaseARealDay) {
  CourtWorld w;
  w.court().grievance(kMe, kBal, "breach", "نقض");
  w.court().grievance(kMe, kBal, "attack", "هجوم");
  w.court().grievance(kMe, kKes, "attack", "هجوم آخر");
  w.expectRefused(kMe, GameCommand::courtFile(kSun, "breach"),
                  "لا دليل مسجّل على هذه المظلمة في الأسبوع الأخير");
  const CommandResult r = w.run(kMe, GameCommand::courtFile(kBal, "breach"));
  ASSERT_TRUE(r.ok) << r.msg.value_or("");
  EXPECT_EQ(r.msg, "رُفعت القضية: يصوّت اللاعبون خلال يوم حقيقي");
  // A copy, because the filings further down add to the list of cases and could leave a reference
  // dangling.
  const CourtCase c = w.lastCase();
  EXPECT_EQ(c.plaintiff, kMe);
  EXPECT_EQ(c.defendant, kBal);
  EXPECT_EQ(c.kind, "breach");
  EXPECT_EQ(c.evidence, "نقض");
  // Filed on day 1000 with a real day to vote: 1000 + 24 = 1024.
  EXPECT_EQ(c.deadline, 1024);
  EXPECT_DOUBLE_EQ(c.claim, 5000);
  EXPECT_EQ(c.status, "open");
  EXPECT_TRUE(w.told(kKes, "قضية جديدة في المحكمة الدولية: " + w.state().nameOf(kMe) + " ضد " +
                               w.state().nameOf(kBal) + ". صوّت خلال يوم حقيقي"));
  EXPECT_TRUE(w.told(kBal, "رفعت " + w.state().nameOf(kMe) + " قضية علينا في المحكمة الدولية: نقض"));
  EXPECT_FALSE(w.told(kMe, "قضية جديدة في المحكمة الدولية: " + w.state().nameOf(kMe) + " ضد " +
                               w.state().nameOf(kBal) + ". صوّت خلال يوم حقيقي"));
  // Filing has used up this grievance. The missing evidence is reported before the open case and
  // the daily limit, both of which would also refuse the command.
  w.expectRefused(kMe, GameCommand::courtFile(kBal, "breach"),
                  "لا دليل مسجّل على هذه المظلمة في الأسبوع الأخير");
  w.expectRefused(kMe, GameCommand::courtFile(kKes, "attack"), "قضية واحدة كل يوم حقيقي");
  // A real day after the first filing the daily limit has passed, so the refusal now comes from
  // the case still open against the same country. A case against another country is accepted.
  w.state().day = 1024;
  w.expectRefused(kMe, GameCommand::courtFile(kBal, "attack"), "لك قضية قائمة على هذه الدولة");
  ASSERT_TRUE(w.run(kMe, GameCommand::courtFile(kKes, "attack")).ok);
  // Deciding the first case removes the obstacle of an open case against Baltora, leaving just the
  // daily limit to be checked.
  w.court().daily();  // the first case is decided
  EXPECT_NE(w.state().courtCases.front().status, "open");
  // The limit now runs from the second filing on day 1024: 23 days later is too early, and 24 days
  // later is enough.
  w.state().day = 1047;
  w.expectRefused(kMe, GameCommand::courtFile(kBal, "attack"), "قضية واحدة كل يوم حقيقي");
  w.state().day = 1048;
  EXPECT_TRUE(w.run(kMe, GameCommand::courtFile(kBal, "attack")).ok);
}

TEST(Court, TheClaimIsFivePercentOfGdpUpToHalfAMillion) {
  CourtWorld w;
  // Five percent of 20,000,000 would be 1,000,000, so the cap of 500,000 applies; five percent of
  // 100,000 is 5000 and stays below it.
  for (const auto& [gdp, claim] : {std::pair{20'000'000.0, 500'000.0}, std::pair{100'000.0, 5000.0}}) {
    w.country(kBal).gdp = gdp;
    EXPECT_DOUBLE_EQ(w.court().claimFor(kBal), claim);
  }
}

TEST(Court, OnlyOtherHumanPlayersVoteOnAnOpenCase) {
  CourtWorld w;
  w.court().grievance(kMe, kBal, "breach", "نقض");
  ASSERT_FALSE(w.court().file(kMe, kBal, "breach"));
  const std::int64_t id = w.lastCase().id;
  w.expectRefused(kKes, GameCommand::courtVote(999, true), "القضية أُغلقت");
  w.expectRefused(kMe, GameCommand::courtVote(id, true), "طرفا القضية لا يصوتان");
  w.expectRefused(kBal, GameCommand::courtVote(id, false), "طرفا القضية لا يصوتان");
  // Sundar is taken out of the human players, so it is refused as a voter although it is no party
  // to the case.
  w.state().humans = {kMe, kBal, kKes};
  w.expectRefused(kSun, GameCommand::courtVote(id, true), "التصويت للاعبين");
  ASSERT_TRUE(w.run(kKes, GameCommand::courtVote(id, true)).ok);
  ASSERT_TRUE(w.run(kKes, GameCommand::courtVote(id, false)).ok);  // a second vote replaces the first
  // Had the second vote been added to the first, each side would show one; replacing it leaves 0
  // against 1.
  EXPECT_EQ(w.lastCase().guilty(), 0);
  EXPECT_EQ(w.lastCase().innocent(), 1);
  ASSERT_FALSE(w.court().cancel(id));
  EXPECT_EQ(w.lastCase().status, "cancelled");
  // A cancelled case stays in the list with its status, but cancelling it again fails as if it did
  // not exist, and voting on it is closed.
  EXPECT_EQ(w.court().cancel(id), "القضية غير موجودة");
  w.expectRefused(kKes, GameCommand::courtVote(id, true), "القضية أُغلقت");
}

TEST(Court, GuiltyNeedsThreeVotesAndMoreThanInnocent) {
  struct Case {
    int guilty, innocent;
    std::string status;
  };
  // Two votes against none are too few, and three against three have the number but no majority;
  // both end in acquittal.
  for (const Case& c : {Case{3, 2, "guilty"}, Case{2, 0, "innocent"}, Case{3, 3, "innocent"},
                        Case{0, 0, "innocent"}, Case{4, 0, "guilty"}}) {
    SCOPED_TRACE(testing::Message() << c.guilty << " against " << c.innocent);
    CourtWorld w;
    w.court().grievance(kMe, kBal, "breach", "نقض");
    ASSERT_FALSE(w.court().file(kMe, kBal, "breach"));
    // The tally reads the stored votes; voters are numbered past the parties.
    for (int v = 0; v < c.guilty + c.innocent; ++v) w.lastCase().votes.insertOrAssign(10 + v, v < c.guilty);
    w.country(kBal).treasury = 3000;
    w.country(kBal).reputation = 50;
    const double money = w.money();
    // One day before the deadline the case must stay open; the verdict falls on the deadline
    // itself.
    w.state().day = 1023;
    w.court().daily();
    EXPECT_EQ(w.lastCase().status, "open");
    w.state().day = 1024;
    w.court().daily();
    EXPECT_EQ(w.lastCase().status, c.status);
    const bool guilty = c.status == "guilty";
    const std::string tally = " (" + std::to_string(c.guilty) + " مقابل " + std::to_string(c.innocent) + ")";
    // A claim of 5000 against a treasury of 3000: the treasury is all it pays.
    EXPECT_DOUBLE_EQ(w.country(kBal).treasury, guilty ? 0 : 3000);
    EXPECT_DOUBLE_EQ(w.country(kMe).treasury, guilty ? 3000 : 0);
    EXPECT_DOUBLE_EQ(w.money(), money);
    EXPECT_DOUBLE_EQ(w.country(kBal).reputation, guilty ? 40 : 50);
    const std::string bal = w.state().nameOf(kBal), me = w.state().nameOf(kMe);
    // The news quotes the 3 billion really paid, not the claim of 5.
    EXPECT_TRUE(w.inNews(guilty
                             ? "المحكمة الدولية تدين " + bal + " وتلزمها بتعويض " + me + " بـ3 مليار" + tally
                             : "المحكمة الدولية تبرّئ " + bal + " في قضية " + me + tally));
  }
}

// A party may not vote in its own case, nor through a second account on its device or address:
// such a vote stays on the case but is left out of the count.
TEST(Court, VotesFromAccountsLinkedToEitherPartyAreNotCounted) {
  struct Case {
    const char* name;
    std::vector<int> linkedToPlaintiff, linkedToDefendant;  // among the guilty voters 10 to 13
    std::string status;
    std::string tally;
  };
  // Four guilty votes are cast each time. Losing one still leaves the three that a conviction
  // needs, while losing two leaves 2 against 0, an acquittal.
  const Case cases[] = {
      {"no voter linked", {}, {}, "guilty", " (4 مقابل 0)"},
      {"one linked to the plaintiff", {10}, {}, "guilty", " (3 مقابل 0)"},
      {"one linked to the defendant", {}, {11}, "guilty", " (3 مقابل 0)"},
      {"one linked to each leaves too few", {10}, {11}, "innocent", " (2 مقابل 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CourtWorld w;
    w.court().grievance(kMe, kBal, "breach", "نقض");
    ASSERT_FALSE(w.court().file(kMe, kBal, "breach"));
    for (int v = 10; v < 14; ++v) w.lastCase().votes.insertOrAssign(v, true);
    for (int v : c.linkedToPlaintiff) w.sim.guard().linked.insert(TransferGuard::pair(v, kMe));
    for (int v : c.linkedToDefendant) w.sim.guard().linked.insert(TransferGuard::pair(kBal, v));
    w.state().day = 1024;
    w.court().daily();
    EXPECT_EQ(w.lastCase().status, c.status);
    // The linked votes are left out when counting but not erased from the case.
    EXPECT_EQ(w.lastCase().votes.size(), 4u);
    const std::string verdict = c.status == "guilty" ? "المحكمة الدولية تدين " : "المحكمة الدولية تبرّئ ";
    // Both ends are matched on the same news item, so the verdict and the adjusted tally must
    // belong together.
    EXPECT_TRUE(std::any_of(w.state().news.begin(), w.state().news.end(), [&](const NewsItem& n) {
      return n.titleAr.starts_with(verdict) && n.titleAr.ends_with(c.tally);
    })) << c.tally;
  }
}

TEST(Court, AGuiltyDefendantWithAnEmptyTreasuryPaysNothingButLosesReputation) {
  CourtWorld w;
  w.court().grievance(kMe, kBal, "breach", "نقض");
  ASSERT_FALSE(w.court().file(kMe, kBal, "breach"));
  for (int v = 0; v < 3; ++v) w.lastCase().votes.insertOrAssign(10 + v, true);
  // A negative treasury has nothing to give. It must stay at −100 and no transfer may be recorded,
  // not even one of zero.
  w.country(kBal).treasury = -100;
  w.country(kBal).reputation = 5;
  w.state().day = 1024;
  w.court().daily();
  EXPECT_EQ(w.lastCase().status, "guilty");
  EXPECT_DOUBLE_EQ(w.country(kBal).treasury, -100);
  // The loss of 10 would take a reputation of 5 below zero, so it stops at 0.
  EXPECT_DOUBLE_EQ(w.country(kBal).reputation, 0);
  EXPECT_TRUE(w.state().moneyTransfers.empty());
}

TEST(Court, OnlyTheLastHundredCasesAreKept) {
  CourtWorld w;
  for (int i = 0; i < 101; ++i) {
    CourtCase c;
    c.id = w.state().newId();
    // The cases are already decided, so the daily run has no verdict to reach and only the
    // trimming is seen.
    c.status = "innocent";
    w.state().courtCases.push_back(c);
  }
  const std::int64_t second = w.state().courtCases[1].id;
  w.court().daily();
  ASSERT_EQ(w.state().courtCases.size(), 100u);
  // With 101 cases one must go, and it is the oldest, which leaves the second at the front.
  EXPECT_EQ(w.state().courtCases.front().id, second);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
