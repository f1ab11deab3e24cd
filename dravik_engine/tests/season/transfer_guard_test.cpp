// Money between online players on the fixture world: who pays at once and what
// is held, the first days of a new account, the weekly cap and its window, and
// the held transfers released, returned and cancelled.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/season/transfer_guard.h"
#include "model/season_record.h"
#include "support/command_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
// The tests below also write these indexes out as text: "0_1" is the pair of Arvand and Baltora,
// and "pw_0" is Arvand's weekly total.
constexpr int kArv = country::arvand, kBal = country::baltora, kKes = country::kestria;
// Far enough from day 0 that accounts joined then are past their first 72 game days at this pace.
constexpr std::int64_t kToday = 500;

// An online round at 60 real minutes a game day: Arvand and Baltora are players
// who joined long ago, Kestria is a computer country.
struct GuardWorld : test::CommandWorld {
  GuardWorld() {
    GameState& s = sim.state;
    s.day = kToday;
    s.settings.online = true;
    s.settings.minutesPerDay = 60;
    // Here humans are the players present and players are those who hold an account. Tests remove
    // a country from humans alone to send its player away, and the guard must still apply.
    s.humans = {kArv, kBal};
    s.players = {kArv, kBal};
    for (CountryState& c : s.countries) {
      // Money is counted in millions, so 5 reads as 5 million and 1'000'000 as one trillion. The
      // GDP below gives each country a weekly cap of 3'000'000.
      c.treasury = 5'000'000;
      c.gdp = 30'000'000;
    }
    joined(kArv, 0);
    joined(kBal, 0);
  }
  GameState& s() { return sim.state; }
  TransferGuard& guard() { return sim.guard(); }
  // Replaces an existing record, so a test can call it again to turn an old account into a new
  // one.
  void joined(int c, int day) {
    SeasonRecord record;
    record.country = c;
    record.joinDay = day;
    sim.state.seasonRecords.insertOrAssign(c, record);
  }
  // Keeps the order in which the notices were sent, so tests can compare the full list for one
  // country.
  std::vector<std::string> texts(int c) const {
    std::vector<std::string> out;
    for (const SimNotice& n : sim.notices)
      if (n.country == c) out.push_back(n.text);
    return out;
  }
  // Returns the first match, or null if there is none. The pointer leads into sim.notices and must
  // not be kept once that list changes.
  const SimNotice* notice(int c, const std::string& text) const {
    for (const SimNotice& n : sim.notices)
      if (n.country == c && n.text == text) return &n;
    return nullptr;
  }
  // A held payment of Arvand to Baltora, the two linked.
  std::int64_t held(double amount, std::string kind = "aid", std::string note = "دعم") {
    // The link makes even a payment of 5 wait, so tests can use small sums. It stays in place
    // afterwards: later payments between the two are held as well until linked is cleared.
    guard().linked.insert(TransferGuard::pair(kArv, kBal));
    EXPECT_TRUE(guard().pay(kArv, kBal, kind, note, amount));
    // The payment just made is the last in the list, and its id is what release and cancel take.
    return s().heldTransfers.back().id;
  }
};

TEST(TransferGuard, PairKeysAndLinks) {
  GuardWorld w;
  EXPECT_EQ(TransferGuard::pair(7, 3), "3_7");
  EXPECT_EQ(TransferGuard::pair(3, 7), "3_7");
  EXPECT_EQ(TransferGuard::pair(12, 9), "9_12");  // compared as numbers, not as text
  EXPECT_FALSE(w.guard().isLinked(kArv, kBal));
  // One key covers both directions, so the check below asks with the countries swapped.
  w.guard().linked.insert("0_1");
  EXPECT_TRUE(w.guard().isLinked(kBal, kArv));
  EXPECT_FALSE(w.guard().isLinked(kArv, kKes));
}

TEST(TransferGuard, WhoIsPaidAtOnceAndWhatIsHeld) {
  // held is the expected result of pay, counted says whether the sum goes into the payer's weekly
  // total, and linked is the flag stored with the held transfer. A null setUp leaves the world as
  // built.
  struct Case {
    const char* name;
    std::function<void(GuardWorld&)> setUp;
    int payer, payee;
    double amount;
    bool held, counted, linked;
  };
  const auto offline = [](GuardWorld& w) {
    w.s().settings.online = false;
    w.s().player = kArv;
  };
  const auto link = [](GuardWorld& w) { w.guard().linked.insert(TransferGuard::pair(kArv, kBal)); };
  // The limit is inclusive: 1'000'000 between unlinked players arrives at once, while 1'000'000.01
  // is held. Between linked players even 1 is held. Links mean nothing offline or when one side is
  // a computer country.
  const Case cases[] = {
      {"single player, the largest sum", offline, kArv, kBal, 4'000'000, false, false, false},
      {"single player, linked",
       [&](GuardWorld& w) {
         offline(w);
         link(w);
       },
       kArv, kBal, 5, false, false, false},
      {"player to a computer", nullptr, kArv, kKes, 4'000'000, false, false, false},
      {"computer to a player", nullptr, kKes, kArv, 4'000'000, false, false, false},
      {"player to a computer, linked", [](GuardWorld& w) { w.guard().linked.insert("0_2"); }, kArv, kKes, 5,
       false, false, false},
      {"between players, one trillion", nullptr, kArv, kBal, 1'000'000, false, true, false},
      {"between players, a cent more", nullptr, kArv, kBal, 1'000'000.01, true, true, false},
      {"linked players, a little", link, kArv, kBal, 1, true, true, true},
      {"linked players, a lot", link, kArv, kBal, 2'000'000, true, true, true},
      // An account that is away still holds its country: keeping it offline opens no way round the guard.
      {"to a player who is away", [](GuardWorld& w) { w.s().humans = {kArv}; }, kArv, kBal, 1'000'000.01,
       true, true, false},
      {"from a player who is away", [](GuardWorld& w) { w.s().humans = {kBal}; }, kArv, kBal, 1'000'000.01,
       true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuardWorld w;
    if (c.setUp) c.setUp(w);
    const double payerBefore = w.s().countries[c.payer].treasury;
    const double payeeBefore = w.s().countries[c.payee].treasury;
    EXPECT_EQ(w.guard().pay(c.payer, c.payee, "aid", "دعم", c.amount), c.held);
    // The payer is charged at once even when the money is held, so the same sum cannot be spent
    // again while it waits. The payee's treasury moves only if nothing is held.
    EXPECT_EQ(w.s().countries[c.payer].treasury, payerBefore - c.amount);
    EXPECT_EQ(w.s().countries[c.payee].treasury, c.held ? payeeBefore : payeeBefore + c.amount);
    // A held payment is logged like one that arrives, and cancel later marks that log entry.
    ASSERT_EQ(w.s().moneyTransfers.size(), 1u);
    EXPECT_EQ(w.s().moneyTransfers[0].amount, c.amount);
    // The weekly total grows when the payment is made, held or not.
    EXPECT_EQ(w.s().stat("pw_" + std::to_string(c.payer)), c.counted ? c.amount : 0);
    ASSERT_EQ(w.s().heldTransfers.size(), c.held ? 1u : 0u);
    if (c.held) {
      const HeldTransfer& h = w.s().heldTransfers[0];
      EXPECT_EQ(h.day, kToday);
      // The hold is one real hour, which is one game day at 60 minutes a day.
      EXPECT_EQ(h.releaseDay, kToday + 1);
      EXPECT_EQ(h.from, c.payer);
      EXPECT_EQ(h.to, c.payee);
      EXPECT_EQ(h.amount, c.amount);
      EXPECT_EQ(h.kind, "aid");
      EXPECT_EQ(h.reason, "دعم");
      EXPECT_EQ(h.linked, c.linked);
    }
    // Offline and towards computers the guard refuses nothing, however new the account or large the sum.
    if (!c.counted) {
      // Makes the payer a brand new account and asks for a sum far over its cap, so either rule
      // would refuse if it applied to this pair.
      w.joined(c.payer, static_cast<int>(kToday));
      EXPECT_EQ(w.guard().blocker(c.payer, c.payee, 1e12), std::nullopt);
    }
  }
}

TEST(TransferGuard, SinglePlayerRefusesNothing) {
  GuardWorld w;
  w.s().settings.online = false;
  w.s().player = kArv;
  // Joined today, which online would lock the account for 72 hours.
  w.joined(kArv, static_cast<int>(kToday));
  EXPECT_EQ(w.guard().newHoursLeft(kArv), 0);
  EXPECT_EQ(w.guard().blocker(kArv, kBal, 1e12), std::nullopt);
  EXPECT_EQ(w.guard().landBlocker(kArv), std::nullopt);
  // A computer country online has no first days either.
  w.s().settings.online = true;
  // Kestria now has a record with a fresh join day, yet it is not among the players, so the lock
  // does not apply.
  w.joined(kKes, static_cast<int>(kToday));
  EXPECT_EQ(w.guard().landBlocker(kKes), std::nullopt);
}

TEST(TransferGuard, AHoldTellsBothSides) {
  GuardWorld w;
  ASSERT_TRUE(w.guard().pay(kArv, kBal, "loan", "قرض", 1'500'000));
  const std::string text = "تحويل 1.5 تريليون من " + w.s().nameOf(kArv) + " إلى " + w.s().nameOf(kBal) +
                           " محجوز ساعة حقيقية لمراجعة الإدارة، ثم يصل تلقائياً";
  // Exactly one notice for each side, the payer's first.
  ASSERT_EQ(w.sim.notices.size(), 2u);
  EXPECT_EQ(w.sim.notices[0].country, kArv);
  EXPECT_EQ(w.sim.notices[1].country, kBal);
  for (const SimNotice& n : w.sim.notices) {
    EXPECT_EQ(n.text, text);
    EXPECT_EQ(n.kind, NoticeKind::info);
    EXPECT_FALSE(n.alert);
  }
}

TEST(TransferGuard, TheSpansFollowTheRoundsPace) {
  struct Case {
    double mpd;
    std::int64_t hold, newDays;
  };
  // Without real time 72 hours are 72 / 24 + 1 game days.
  const Case cases[] = {{60, 1, 72}, {5, 12, 864}, {1440, 1, 3}, {0, 1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mpd);
    GuardWorld w;
    w.s().settings.minutesPerDay = c.mpd;
    w.joined(kArv, static_cast<int>(kToday));
    // The account is new at this point and the payment still goes through: pay does not check the
    // first days, so callers have to ask blocker beforehand.
    w.held(5);
    EXPECT_EQ(w.s().heldTransfers[0].releaseDay - kToday, c.hold);
    // The last locked day and the first free one are both checked, to catch a span that is off by
    // one.
    w.s().day = kToday + c.newDays - 1;
    EXPECT_GT(w.guard().newHoursLeft(kArv), 0);
    w.s().day = kToday + c.newDays;
    EXPECT_EQ(w.guard().newHoursLeft(kArv), 0);
  }
}

TEST(TransferGuard, ANewAccountMayNotSendOrOfferLand) {
  const std::string sendHead =
      "حسابك جديد: لا ترسل أموالاً أو مساعدات أو قروضاً للاعبين ولا تبيعهم أراضي قبل مرور 3 أيام حقيقية على "
      "دخولك ";
  const std::string landHead = "حسابك جديد: لا تعرض أرضاً على اللاعبين قبل مرور 3 أيام حقيقية على دخولك ";
  const std::string landTail = ". يمكنك البيع للبنك الدولي";
  struct Case {
    double mpd;
    std::int64_t day;
    std::int64_t left;  // hours, or game days without real time
    std::string text;   // what is left, as the refusals end
  };
  // The account joined on day 100. At 60 minutes a day, day 150 leaves 72 - 50 = 22 hours. At 10
  // minutes the lock lasts 432 days, so 382 remain, which is 63.67 hours, shown as 64. Without
  // real time it lasts 4 game days, so day 101 leaves 3. One hour has a wording of its own.
  const Case cases[] = {
      {60, 100, 72, "(بقي 72 ساعة)"},        {60, 150, 22, "(بقي 22 ساعة)"},
      {60, 171, 1, "(بقي ساعة واحدة)"},      {60, 172, 0, ""},
      {10, 150, 64, "(بقي 64 ساعة)"},  // 382 days of 10 minutes
      {0, 101, 3, "(بقي 3 أيام في اللعبة)"}, {0, 104, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mpd) + " " + std::to_string(c.day));
    GuardWorld w;
    w.s().settings.minutesPerDay = c.mpd;
    w.joined(kArv, 100);
    w.s().day = c.day;
    EXPECT_EQ(w.guard().newHoursLeft(kArv), c.left);
    if (c.left == 0) {
      EXPECT_EQ(w.guard().blocker(kArv, kBal, 1), std::nullopt);
      EXPECT_EQ(w.guard().landBlocker(kArv), std::nullopt);
      continue;
    }
    // value_or turns a missing refusal into an empty text, so the test fails on the comparison and
    // prints both texts.
    EXPECT_EQ(w.guard().blocker(kArv, kBal, 1).value_or(""), sendHead + c.text);
    EXPECT_EQ(w.guard().landBlocker(kArv).value_or(""), landHead + c.text + landTail);
    // The lock is on money to players only.
    EXPECT_EQ(w.guard().blocker(kArv, kKes, 1), std::nullopt);
    // A player away from the game is still locked.
    w.s().humans = {kBal};
    EXPECT_EQ(w.guard().blocker(kArv, kBal, 1).value_or(""), sendHead + c.text);
    EXPECT_EQ(w.guard().landBlocker(kArv).value_or(""), landHead + c.text + landTail);
  }
  // Not enrolled in the season: no first days to wait for.
  GuardWorld w;
  // The first days are counted from the join day in the season record, so without a record there
  // is nothing to count from.
  w.s().seasonRecords.erase(kArv);
  EXPECT_EQ(w.guard().newHoursLeft(kArv), 0);
}

TEST(TransferGuard, TheWeeklyCapIsATenthOfTheGdp) {
  const std::string capHead = "حد ما ترسله للاعبين ";
  struct Case {
    const char* name;
    double gdp, sent, amount;
    std::optional<std::string> refusal;
  };
  // A GDP of 2'000 gives a cap of 200, so 150 sent leaves 50. A tiny excess such as 50.0000005 is
  // tolerated, but 50.01 is refused. With 250 sent the rest is shown as 0, not as -50. A GDP of
  // 25'000 gives 2'500, written as 2.5 billion, and 1'000 sent leaves 1.5 billion.
  const Case cases[] = {
      {"the whole cap at once", 2'000, 0, 200, std::nullopt},
      {"past the whole cap", 2'000, 0, 201,
       capHead + "200 مليون في الأسبوع الحقيقي (10% من ناتجك)، بقي لك 200 مليون"},
      {"what is left", 2'000, 150, 50, std::nullopt},
      {"within the slack", 2'000, 150, 50.0000005, std::nullopt},
      {"a cent past what is left", 2'000, 150, 50.01,
       capHead + "200 مليون في الأسبوع الحقيقي (10% من ناتجك)، بقي لك 50 مليون"},
      {"nothing left", 2'000, 250, 1,
       capHead + "200 مليون في الأسبوع الحقيقي (10% من ناتجك)، بقي لك 0 مليون"},
      {"billions and a fraction", 25'000, 1'000, 2'000,
       capHead + "2.5 مليار في الأسبوع الحقيقي (10% من ناتجك)، بقي لك 1.5 مليار"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuardWorld w;
    w.s().countries[kArv].gdp = c.gdp;
    EXPECT_EQ(w.guard().weeklyCap(kArv), c.gdp / 10);
    // pay does not enforce the cap: 250 goes through against a cap of 200 and is counted in full.
    // The refusal comes from blocker, which has to be asked before paying.
    if (c.sent > 0) {
      EXPECT_FALSE(w.guard().pay(kArv, kBal, "aid", "دعم", c.sent));
    }
    EXPECT_EQ(w.guard().sentThisWeek(kArv), c.sent);
    EXPECT_EQ(w.guard().blocker(kArv, kBal, c.amount), c.refusal);
    // The cap is on money to players only.
    EXPECT_EQ(w.guard().blocker(kArv, kKes, c.amount), std::nullopt);
  }
}

TEST(TransferGuard, AWeekWindowRunsFromItsFirstPayment) {
  GuardWorld w;
  GameState& s = w.s();
  s.day = 10;
  w.guard().pay(kArv, kBal, "aid", "دعم", 100);
  // pw_0 holds the sum sent and pw_0_d the day its window began.
  EXPECT_EQ(s.stat("pw_0_d"), 10);
  // The week is 168 days: the window still counts on day 178.
  s.day = 178;
  EXPECT_EQ(w.guard().sentThisWeek(kArv), 100);
  w.guard().pay(kArv, kBal, "aid", "دعم", 20);
  EXPECT_EQ(w.guard().sentThisWeek(kArv), 120);
  // A later payment adds to the sum but does not move the start, so steady payments cannot keep
  // one window open for ever.
  EXPECT_EQ(s.stat("pw_0_d"), 10);
  // Held money counts too.
  w.held(5);
  EXPECT_EQ(w.guard().sentThisWeek(kArv), 125);
  s.day = 179;
  // The old sum reads as 0 as soon as the window has passed, before any new payment is made.
  EXPECT_EQ(w.guard().sentThisWeek(kArv), 0);
  EXPECT_EQ(w.guard().weeklyLeft(kArv), 3'000'000);
  // The next payment opens a window of its own.
  w.guard().pay(kArv, kBal, "aid", "دعم", 30);
  EXPECT_EQ(s.stat("pw_0_d"), 179);
  EXPECT_EQ(w.guard().sentThisWeek(kArv), 30);
  // Money to computers or from computers opens none.
  w.guard().pay(kBal, kKes, "aid", "دعم", 30);
  w.guard().pay(kKes, kBal, "aid", "دعم", 30);
  EXPECT_FALSE(s.stats.contains("pw_1"));
  EXPECT_FALSE(s.stats.contains("pw_2"));
}

TEST(TransferGuard, DailyReleasesWhatIsDue) {
  GuardWorld w;
  GameState& s = w.s();
  w.s().settings.minutesPerDay = 30;  // a hold of 2 days
  const std::int64_t first = w.held(5);
  s.day = kToday + 1;
  // Made a day after the first, so it is due on kToday + 3 and the first on kToday + 2.
  const std::int64_t second = w.held(7);
  // Read after both payments; Baltora has received neither, so the amounts released later show up
  // as plain additions.
  const double before = s.countries[kBal].treasury;

  s.day = kToday + 1;
  w.guard().daily();
  EXPECT_EQ(s.heldTransfers.size(), 2u);
  s.day = kToday + 2;
  // Drops the notices of the two holds, so that those below come from the release alone.
  w.sim.notices.clear();
  w.guard().daily();
  ASSERT_EQ(s.heldTransfers.size(), 1u);
  // Only the transfer that is due leaves the list; the other keeps its place and its id.
  EXPECT_EQ(s.heldTransfers[0].id, second);
  EXPECT_EQ(s.countries[kBal].treasury, before + 5);
  EXPECT_EQ(w.texts(kBal),
            std::vector<std::string>{"وصلنا تحويل 5 مليون من " + s.nameOf(kArv) + " بعد مراجعته"});
  EXPECT_EQ(w.notice(kBal, w.texts(kBal)[0])->kind, NoticeKind::success);
  EXPECT_TRUE(w.texts(kArv).empty());
  // A day late is still due.
  s.day = kToday + 9;
  w.guard().daily();
  EXPECT_TRUE(s.heldTransfers.empty());
  EXPECT_EQ(s.countries[kBal].treasury, before + 12);
  // Released already: the owner's release or cancel finds nothing.
  for (const std::int64_t id : {first, second}) {
    SCOPED_TRACE(id);
    // The saved world is compared before and after, so a repeated release or cancel can neither
    // pay twice nor leave a trace.
    const std::string saved = w.saved();
    EXPECT_EQ(w.guard().release(id).value_or(""), "التحويل غير موجود");
    EXPECT_EQ(w.guard().cancel(id).value_or(""), "التحويل غير موجود");
    EXPECT_EQ(w.saved(), saved);
  }
}

TEST(TransferGuard, AReleaseToACountryThatIsGoneReturnsTheMoney) {
  GuardWorld w;
  GameState& s = w.s();
  const std::int64_t id = w.held(1'500);
  // Read after the hold, so it already lacks the 1'500 that must come back.
  const double payer = s.countries[kArv].treasury;
  const double payee = s.countries[kBal].treasury;
  s.countries[kBal].alive = false;
  w.sim.notices.clear();
  // The day has not moved since the payment, so release does not wait for the release day. An
  // empty result means that the transfer was settled, even though the money went back to the
  // payer.
  EXPECT_EQ(w.guard().release(id), std::nullopt);
  EXPECT_TRUE(s.heldTransfers.empty());
  EXPECT_EQ(s.countries[kArv].treasury, payer + 1'500);
  EXPECT_EQ(s.countries[kBal].treasury, payee);
  EXPECT_EQ(w.texts(kArv), std::vector<std::string>{"عاد إلينا تحويل 1.5 مليار إلى " + s.nameOf(kBal) +
                                                    ": الدولة لم تعد قائمة"});
  EXPECT_EQ(w.sim.notices[0].kind, NoticeKind::info);
  // The country that is gone gets no notice, only the payer does.
  EXPECT_TRUE(w.texts(kBal).empty());
}

TEST(TransferGuard, ACancelRefundsMarksItsOwnLogEntryAndAlertsBoth) {
  GuardWorld w;
  GameState& s = w.s();
  // Read before the four payments of 5, so that the balance after the refund can be checked: 20
  // paid and 5 returned make start - 15.
  const double start = s.countries[kArv].treasury;
  // Two payments of the same pair and sum on two days, a third of another kind, and one credited at once.
  const std::int64_t older = w.held(5);
  s.day = kToday + 1;
  w.held(5);
  w.held(5, "loan", "قرض");
  // Without the link a payment of 5 is credited at once, so the log gets a fourth entry with no
  // held transfer behind it.
  w.guard().linked.clear();
  w.guard().pay(kArv, kBal, "aid", "دعم", 5);
  ASSERT_EQ(s.moneyTransfers.size(), 4u);
  w.sim.notices.clear();
  // Read after that direct credit, so it must not change when the held transfer is cancelled.
  const double payee = s.countries[kBal].treasury;

  EXPECT_EQ(w.guard().cancel(older), std::nullopt);
  EXPECT_EQ(s.heldTransfers.size(), 2u);
  EXPECT_EQ(s.countries[kArv].treasury, start - 15);
  EXPECT_EQ(s.countries[kBal].treasury, payee);
  std::vector<bool> marks;
  for (const MoneyTransfer& t : s.moneyTransfers) marks.push_back(t.reversed);
  // Entry 0 is the one cancelled. Entry 1 has the same pair, kind and sum but a later day, entry 2
  // differs in kind as well, and entry 3 has already arrived. Marking by pair and sum alone could
  // hit the wrong one.
  EXPECT_EQ(marks, (std::vector<bool>{true, false, false, false}));
  // The week is not given back.
  EXPECT_EQ(w.guard().sentThisWeek(kArv), 20);
  const std::string text = "ألغت إدارة اللعبة تحويل 5 مليون من " + s.nameOf(kArv) + " إلى " + s.nameOf(kBal) +
                           "، وعاد المبلغ إلى المرسل";
  ASSERT_EQ(w.sim.notices.size(), 2u);
  EXPECT_EQ(w.sim.notices[0].country, kArv);
  EXPECT_EQ(w.sim.notices[1].country, kBal);
  for (const SimNotice& n : w.sim.notices) {
    EXPECT_EQ(n.text, text);
    EXPECT_EQ(n.kind, NoticeKind::warning);
    // Unlike the notice of a hold, a cancellation is raised as an alert to both sides.
    EXPECT_TRUE(n.alert);
  }

  // Cancelling the same one again, or releasing it, changes nothing.
  const std::string saved = w.saved();
  EXPECT_EQ(w.guard().cancel(older).value_or(""), "التحويل غير موجود");
  EXPECT_EQ(w.guard().release(older).value_or(""), "التحويل غير موجود");
  EXPECT_EQ(w.saved(), saved);
}

TEST(TransferGuard, ACancelMatchesTheAmountAsSaved) {
  GuardWorld w;
  GameState& s = w.s();
  // 5.004 has a fraction below a cent, so rounding changes it to 5.00.
  const std::int64_t id = w.held(5.004);
  // A save rounds the logged amount to cents; the held one keeps its own.
  GameState loaded = GameState::fromJson(parseJson(w.saved()), s.atlas);
  // Takes just the log from the loaded state. The world then has a rounded log entry beside an
  // unrounded held transfer, as it would after a reload.
  s.moneyTransfers = loaded.moneyTransfers;
  // Makes sure that the two amounts really differ; otherwise the cancel below would prove nothing
  // about rounding.
  ASSERT_NE(s.moneyTransfers[0].amount, s.heldTransfers[0].amount);
  // The refund must still find its log entry, so the amounts cannot be matched by exact equality.
  EXPECT_EQ(w.guard().cancel(id), std::nullopt);
  EXPECT_TRUE(s.moneyTransfers[0].reversed);
}

TEST(TransferGuard, HeldMoneySurvivesASaveAndArrivesAfterIt) {
  GuardWorld w;
  w.held(2'000'000, "price", "ثمن موافقة");
  const std::string saved = w.saved();
  Sim loaded(GameState::fromJson(parseJson(saved), w.s().atlas), nullptr);
  // Saving the loaded world again must give the same text, so nothing saved is lost or altered by
  // loading.
  EXPECT_EQ(writeJson(loaded.state.toJson()), saved);
  ASSERT_EQ(loaded.state.heldTransfers, w.s().heldTransfers);
  // The linked accounts are not saved: the round server fills them again.
  EXPECT_TRUE(loaded.guard().linked.empty());
  const double before = loaded.state.countries[kBal].treasury;
  // The hold is one game day at this pace, so the transfer is due now. It arrives although the
  // pair is no longer linked in the loaded world: the link matters when the payment is made, not
  // when it is released.
  loaded.state.day = kToday + 1;
  loaded.guard().daily();
  EXPECT_TRUE(loaded.state.heldTransfers.empty());
  EXPECT_EQ(loaded.state.countries[kBal].treasury, before + 2'000'000);
}

TEST(TransferGuard, RefusedMoneyAndLandLeaveTheWorldAsItWas) {
  GuardWorld w;
  // Ten game days at 60 minutes are 10 hours, which leaves 72 - 10 = 62, the number in both
  // refusals.
  w.joined(kArv, static_cast<int>(kToday) - 10);
  const std::string young =
      "حسابك جديد: لا ترسل أموالاً أو مساعدات أو قروضاً للاعبين ولا تبيعهم أراضي قبل مرور 3 أيام حقيقية على "
      "دخولك "
      "(بقي 62 ساعة)";
  // These refusals go through the player commands, which shows that the commands ask the guard
  // before any money or land moves.
  w.expectRefused(kArv, GameCommand::aid(kBal, "دعم للإعمار", 10), young);
  w.expectRefused(kArv, GameCommand::listLand(province::arvSteppe, 1e9),
                  "حسابك جديد: لا تعرض أرضاً على اللاعبين قبل مرور 3 أيام حقيقية على دخولك (بقي 62 ساعة). "
                  "يمكنك البيع للبنك الدولي");
  // Past the cap: Baltora's GDP allows 3,000,000 a week.
  w.expectRefused(kBal, GameCommand::aid(kArv, "دعم للإعمار", 3'000'001),
                  "حد ما ترسله للاعبين 3 تريليون في الأسبوع الحقيقي (10% من ناتجك)، بقي لك 3 تريليون");
  // The bank still buys the new account's land.
  const double before = w.country(kArv).treasury;
  // The same province that could not be offered to players can be sold to the bank, as the land
  // refusal says.
  EXPECT_TRUE(w.run(kArv, GameCommand::sellLandToBank(province::arvSteppe)).ok);
  EXPECT_GT(w.country(kArv).treasury, before);
  // After the sale to the bank the province belongs to no country, which is stored as -1.
  EXPECT_EQ(w.sim.state.provinces[province::arvSteppe].owner, -1);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
