// The wonder race: durations and speed, who may start, the daily progress with
// its half-way mark, the finish with its winner and refunded losers, and the
// computer countries' monthly start.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/economy/wonder_catalogue.h"
#include "engine/economy/wonder_system.h"
#include "support/command_test_util.h"

namespace dravik {
// Names in an inline namespace are found as if declared directly in dravik, so the tests need no
// qualification. Same-named helpers in two test files, such as expectRoundTrip, stay apart only
// while the macro expands to a different name for each.
inline namespace DRAVIK_UNITY_ID {

using test::CommandWorld;
namespace country = fixture::country;
using W = WonderType;

constexpr int kMe = country::arvand;  // the player
constexpr int kThem = country::baltora;
constexpr int kOther = country::kestria;

// A command world prepared for calling daily() by hand: the clock stands still unless a test moves
// it, and every country starts out of debt so that its project can advance.
struct RaceWorld : CommandWorld {
  RaceWorld() {
    sim.state.day = 5;  // not the first of a month: no computer start
    for (CountryState& c : sim.state.countries) c.treasury = 1'000'000;
  }
  WonderSystem& race() { return sim.wonders(); }
  GameState& s() { return sim.state; }
  // Puts a project straight into the state, bypassing start(): no cost is charged and no news or
  // notice is made. The argument order differs from the order of the initializer below. A later
  // push_back may move the elements, so do not keep the returned reference across another call.
  WonderProject& project(int c, W wonder, int n, double p, int sd = 0, double pd = 100'000) {
    s().wonders.projects.push_back({c, wonder, sd, n, pd, p, false});
    return s().wonders.projects.back();
  }
  // Hands over the notice texts and empties the list, so each call reports only what was said
  // since the previous one. The exact comparisons after a second daily() rely on this.
  std::vector<std::string> told() {
    std::vector<std::string> out;
    for (const SimNotice& n : sim.notices) out.push_back(n.text);
    sim.notices.clear();
    return out;
  }
};

TEST(WonderRace, DurationsFollowTheRoundsMinutesPerDay) {
  RaceWorld w;
  struct Case {
    double mpd;
    W wonder;
    int days;
  };
  // Days times minutes is constant for a wonder: space gives 384 * 15 = 5760 minutes (four real
  // days) and researchHub 48 * 60 = 2880 (two). Zero or a negative setting falls back to the plain
  // durations, 300 for space and 180 for foodBelt.
  for (const Case& c : {Case{0, W::space, 300}, Case{15, W::space, 384}, Case{60, W::researchHub, 48},
                        Case{7, W::fusion, 1029}, Case{-1, W::foodBelt, 180}}) {
    w.s().settings.minutesPerDay = c.mpd;
    EXPECT_EQ(w.race().daysFor(c.wonder), c.days) << c.mpd << " " << toName(c.wonder);
  }
}

// The speed is one plus the constructionSpeed modifier, held between 0.5 and 1.5, and zero while
// the treasury is negative.
TEST(WonderRace, SpeedIsClampedAndStopsWhileInDebt) {
  RaceWorld w;
  struct Case {
    double constructionSpeed;
    double treasury;
    double speed;
  };
  // 1 + 0.8 would be 1.8 and is cut to 1.5; 1 - 0.7 would be 0.3 and is raised to 0.5. A treasury
  // of exactly 0 is not yet debt, so the first case still builds at speed 1.
  for (const Case& c :
       {Case{0, 0, 1}, Case{0.8, 10, 1.5}, Case{-0.7, 10, 0.5}, Case{0.2, 10, 1.2}, Case{0.3, -1, 0}}) {
    w.country(kMe).modifiers["constructionSpeed"] = c.constructionSpeed;
    w.country(kMe).treasury = c.treasury;
    EXPECT_DOUBLE_EQ(w.race().speed(kMe), c.speed) << c.constructionSpeed << " " << c.treasury;
  }
  WonderProject p{kMe, W::space, 0, 300, 1, 60, false};
  // The last case of the loop left the treasury at -1, so the speed is 0 and no finite estimate
  // exists. Reordering the cases above would change this result.
  EXPECT_EQ(w.race().daysLeft(p), std::numeric_limits<double>::infinity());
  w.country(kMe).treasury = 1;
  w.country(kMe).modifiers["constructionSpeed"] = 0.8;
  // Speed 1.5 again: the remaining 300 - 60 = 240 takes 240 / 1.5 = 160 days.
  EXPECT_DOUBLE_EQ(w.race().daysLeft(p), 160);
  p.p = 400;
  // Progress beyond the end, 400 of 300, gives 0 and not a negative number of days.
  EXPECT_EQ(w.race().daysLeft(p), 0);
}

// Each refusal is reached with the others arranged so that the expected reason is the one
// reported, which also fixes the order in which the reasons are tested.
TEST(WonderRace, RefusalsLeaveTheWorldAsItWas) {
  RaceWorld w;
  w.s().wonders.owners.insertOrAssign(W::canal, kMe);
  w.s().wonders.owners.insertOrAssign(W::fusion, kThem);
  // This running project would by itself block any other start. The canal and fusion cases still
  // expect the ownership texts, so ownership is tested before the rule of one project at a time.
  w.project(kMe, W::space, 300, 10);
  const std::string theirs = "سبقتك " + w.s().nameOf(kThem) + " إلى هذا المشروع";
  const test::Refusal cases[] = {
      {"ours already", GameCommand::startWonder(W::canal), "هذا المشروع ملكك بالفعل"},
      {"another's", GameCommand::startWonder(W::fusion), theirs},
      {"being built", GameCommand::startWonder(W::space), "المشروع قيد الإنشاء بالفعل"},
      {"another being built", GameCommand::startWonder(W::arsenal),
       "تبني «برنامج الفضاء» الآن: مشروع عظيم واحد في كل مرة"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w.expectRefused(kMe, c.command, c.text);
  }
  // With the project gone, the one-at-a-time refusal can no longer hide the exile and treasury
  // refusals.
  w.s().wonders.projects.clear();
  w.country(kMe).exileHost = kOther;
  w.expectRefused(kMe, GameCommand::startWonder(W::arsenal), "حكومة المنفى لا تبني المشاريع العظمى");
  w.country(kMe).exileHost = -1;
  // One short of the price. The treasury counts millions of dollars, so a cost of 240'000 is shown
  // to the player as 240 billion.
  w.country(kMe).treasury = 239'999;
  w.expectRefused(kMe, GameCommand::startWonder(W::arsenal), "الخزينة لا تكفي (240 مليار دولار)");
  w.expectRefused(kMe, GameCommand::wonderCancel, "لا يوجد مشروع عظيم قيد الإنشاء");
}

TEST(WonderRace, AWorldOf1200RefusesEveryWonderBeforeAnyOtherReason) {
  // Its daily step never runs there, so a started wonder would swallow its cost for nothing.
  RaceWorld w;
  w.s().era = Era::medieval;
  w.s().wonders.owners.insertOrAssign(W::canal, kMe);
  const std::string text = "المشاريع العظمى لا تُبنى في هذا العصر";
  // Space would otherwise be free to start, and canal would be refused as already owned. Both must
  // give the era text, so the era is tested ahead of ownership.
  for (W wonder : {W::space, W::canal}) {
    SCOPED_TRACE(toName(wonder));
    EXPECT_EQ(w.race().blocker(kMe, wonder), text);
    w.expectRefused(kMe, GameCommand::startWonder(wonder), text);
  }
  // Only the era changes here, which shows that nothing else was blocking space.
  w.s().era = Era::modern;
  EXPECT_EQ(w.race().blocker(kMe, W::space), std::nullopt);
}

TEST(WonderRace, StartPaysInFullAndCancelGivesHalfBack) {
  RaceWorld w;
  // Emptied so that the construction entry below holds the wonder's cost alone.
  w.country(kMe).ledger.clear();
  EXPECT_EQ(w.run(kMe, GameCommand::startWonder(W::canal)),
            CommandResult::done("بدأ بناء «القناة البحرية الكبرى»: السباق انطلق"));
  EXPECT_EQ(w.country(kMe).treasury, 1'000'000 - 220'000);
  EXPECT_EQ(w.country(kMe).ledger.at("construction"), -220'000);
  // An assertion and not an expectation, because the next line indexes the list and must not run
  // on an empty one.
  ASSERT_EQ(w.s().wonders.projects.size(), 1u);
  EXPECT_EQ(w.s().wonders.projects[0], (WonderProject{kMe, W::canal, 5, 240, 220'000, 0, false}));
  const NewsItem& first = w.s().news.front();
  EXPECT_EQ(first.titleAr, w.s().nameOf(kMe) + " تبدأ بناء «القناة البحرية الكبرى»");
  EXPECT_EQ(first.bodyAr, "أول دولة تدخل السباق على هذا المشروع العظيم");
  EXPECT_EQ(first.importance, 2);

  // A rival joins: the race counts both, and the human builder hears of it.
  w.told();
  // The notice list was emptied just above, so what told() returns next comes from this start
  // alone. A nullopt from start() means that nothing refused it.
  EXPECT_EQ(w.race().start(kThem, W::canal), std::nullopt);
  EXPECT_EQ(w.s().news.front().bodyAr, "تنضم إلى السباق: دولتان تتنافسان الآن");
  EXPECT_EQ(w.told(),
            std::vector<std::string>{w.s().nameOf(kThem) + " دخلت السباق على «القناة البحرية الكبرى»"});

  // The refund depends on the cost alone: 100 days of progress do not change it. Half of 220'000
  // is 110'000, so the treasury goes from 780'000 to 890'000 and the ledger entry from -220'000 to
  // -110'000.
  w.s().wonders.projects[0].p = 100;  // work done is lost
  EXPECT_EQ(w.run(kMe, GameCommand::wonderCancel), CommandResult::done("أُوقف المشروع واسترددنا نصف تكلفته"));
  EXPECT_EQ(w.country(kMe).treasury, 1'000'000 - 110'000);
  EXPECT_EQ(w.country(kMe).ledger.at("construction"), -110'000);
  // Cancelling removes the canceller's project only; the rival stays in the race.
  EXPECT_EQ(w.race().projectOf(kMe), nullptr);
  EXPECT_NE(w.race().projectOf(kThem), nullptr);
}

TEST(WonderRace, TheHalfWayMarkIsMadeOnceAndSkippedByAJumpToTheEnd) {
  RaceWorld w;
  w.project(kMe, W::space, 10, 4);
  w.project(kThem, W::canal, 2, 0);
  w.country(kThem).modifiers["constructionSpeed"] = 0.5;  // 1.5 a day: half-way, then done on day 2
  const std::string them = w.s().nameOf(kThem);

  // Arvand moves from 4 to 5 of 10. Exactly half is enough for the mark, so the test must be
  // inclusive. Baltora moves from 0 to 1.5 of 2, past its half of 1 but short of the end.
  w.race().daily();
  EXPECT_TRUE(w.s().wonders.projects[0].h);
  EXPECT_EQ(w.told(), (std::vector<std::string>{"بلغ «برنامج الفضاء» منتصف الطريق: واصل قبل أن يسبقك أحد",
                                                them + " أنجزت نصف «القناة البحرية الكبرى»: السباق يحتدم"}));
  EXPECT_EQ(w.s().news.front().titleAr, them + " في منتصف الطريق إلى «القناة البحرية الكبرى»");
  // Cleared so that the count after the second day covers that day's news only.
  w.s().news.clear();
  w.race().daily();
  // Progress is now past half, but the flag set on the first day keeps the mark from being
  // announced again.
  EXPECT_EQ(w.s().wonders.projects[0].p, 6);
  // Baltora's finish, and no second mark of ours.
  EXPECT_EQ(w.told(), std::vector<std::string>{them + " أكملت «القناة البحرية الكبرى» وفازت بالسباق"});
  EXPECT_EQ(w.s().news.size(), 1u);

  // Straight from below half to finished: no mark at all.
  RaceWorld jump;
  // 0.9 + 1.5 = 2.4 passes both the half at 1 and the end at 2 in one step, so the finish has to
  // be recognised before the mark.
  jump.project(kMe, W::space, 2, 0.9);
  jump.country(kMe).modifiers["constructionSpeed"] = 0.5;
  jump.race().daily();
  EXPECT_EQ(jump.race().ownerOf(W::space), kMe);
  for (const NewsItem& n : jump.s().news) EXPECT_EQ(n.titleAr.find("منتصف"), std::string::npos);
}

// Two builders of the same wonder reach the end in one daily() call. The winner is chosen by how
// far each went past the end, then by the earlier start, and never by the order of the project
// list.
TEST(WonderRace, ASameDayFinishGoesToTheLargerOvershootThenTheEarlierStart) {
  struct Case {
    const char* name;
    double speedA, speedB;  // constructionSpeed modifiers
    int sdA, sdB;
    int winner, loser;
  };
  // In the first case Arvand reaches 150.5 and Baltora 150, so Arvand wins although it started
  // later. In the last case both stand at exactly 150 and day 2 beats day 3, although Arvand's
  // project comes first in the list.
  const Case cases[] = {
      {"the larger overshoot", 0.5, 0, 4, 1, kMe, kThem},
      {"the larger overshoot, started later", 0, 0.5, 1, 4, kThem, kMe},
      {"equal overshoot, the earlier start", 0, 0, 3, 2, kThem, kMe},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaceWorld w;
    w.project(kMe, W::researchHub, 150, 149, c.sdA, 150'000);
    w.project(kThem, W::researchHub, 150, 149, c.sdB, 150'000);
    w.country(kMe).modifiers["constructionSpeed"] = c.speedA;
    w.country(kThem).modifiers["constructionSpeed"] = c.speedB;
    // Read before daily() runs, because the refund is paid inside that same call: half of 150'000
    // is 75'000.
    const double loserTreasury = w.country(c.loser).treasury;
    w.race().daily();
    EXPECT_EQ(w.race().ownerOf(W::researchHub), c.winner);
    // daily() does not move the clock, so the completion is dated with the world's current day, 5.
    EXPECT_EQ(w.s().wonders.completedOn.at(W::researchHub), 5);
    // A finish clears the losers' projects as well as the winner's, leaving nobody building a
    // wonder that is already owned.
    EXPECT_TRUE(w.s().wonders.projects.empty());
    EXPECT_EQ(w.country(c.loser).treasury, loserTreasury + 75'000);
    const NewsItem& news = w.s().news.front();
    EXPECT_EQ(news.titleAr, w.s().nameOf(c.winner) + " تُكمل «مركز الأبحاث العالمي» وتفوز بالسباق");
    EXPECT_EQ(news.bodyAr, "+25% سرعة الأبحاث · +15 هيبة");
    // The winner is listed first, then the countries it beat.
    EXPECT_EQ(news.countries, (std::vector<std::int64_t>{c.winner, c.loser}));
    // The player gets a single notice in either role: as winner it names the bonuses, as loser the
    // refund, where 75'000 is written as 75 billion.
    const std::string said = c.winner == kMe
                                 ? "اكتمل «مركز الأبحاث العالمي» وأصبح ملكنا: +25% سرعة الأبحاث، +15 هيبة"
                                 : "سبقتنا " + w.s().nameOf(kThem) +
                                       " إلى «مركز الأبحاث العالمي»: توقف مشروعنا واسترددنا 75 مليار دولار";
    EXPECT_EQ(w.told(), std::vector<std::string>{said});
  }
}

TEST(WonderRace, TheWinnerOwnsItForGood) {
  RaceWorld w;
  w.project(kThem, W::researchHub, 150, 149.5);
  w.project(kOther, W::foodBelt, 180, 179);
  w.project(kMe, W::space, 300, 10);
  // Taken before the finish, so the checks below compare the gain and do not depend on the
  // fixture's starting values.
  const double prestige = w.country(kThem).prestige;
  const double research = w.country(kThem).mod("researchSpeed");
  // The first two reach 150.5 of 150 and 180 of 180, so landing exactly on the end is a finish.
  // The player's own project only goes from 10 to 11 of 300.
  w.race().daily();
  // Two wonders on one day, both completed; the player hears of the other's win.
  EXPECT_EQ(w.race().ownerOf(W::researchHub), kThem);
  EXPECT_EQ(w.race().ownerOf(W::foodBelt), kOther);
  EXPECT_EQ(w.told(),
            (std::vector<std::string>{w.s().nameOf(kThem) + " أكملت «مركز الأبحاث العالمي» وفازت بالسباق",
                                      w.s().nameOf(kOther) + " أكملت «الحزام الأخضر العظيم» وفازت بالسباق"}));
  EXPECT_EQ(w.country(kThem).prestige, prestige + 15);
  EXPECT_DOUBLE_EQ(w.country(kThem).mod("researchSpeed"), research + 0.25);
  EXPECT_EQ(w.race().ownedBy(kThem), std::vector<W>{W::researchHub});
  EXPECT_EQ(w.race().wonderPoints(kThem), 300);
  // These are the bonuses of the one wonder that kOther owns, gathered into a map without
  // reference to its other modifiers.
  EXPECT_EQ(w.race().modifiersOf(kOther), (ModifierMap{{"farmOutput", 0.25}, {"popGrowth", 0.002}}));

  // A dead builder's project goes without a refund; a dead owner keeps its wonder.
  w.country(kMe).alive = false;
  w.country(kThem).alive = false;
  // Read after the first daily() and after the death, so an unchanged value shows that removing
  // the project pays nothing back.
  const double treasury = w.country(kMe).treasury;
  w.race().daily();
  EXPECT_EQ(w.race().projectOf(kMe), nullptr);
  EXPECT_EQ(w.country(kMe).treasury, treasury);
  EXPECT_EQ(w.race().ownerOf(W::researchHub), kThem);
  // A living country is still refused, with the dead owner's name in the text, so ownership does
  // not lapse with the owner.
  EXPECT_EQ(w.race().blocker(kOther, W::researchHub), "سبقتك " + w.s().nameOf(kThem) + " إلى هذا المشروع");
  EXPECT_EQ(w.race().racers(W::researchHub).size(), 0u);
}

// The order follows the fraction completed and not the days of work: 150 of 300 and 50 of 100 are
// both one half, while 10 of 300 is about 0.03.
TEST(WonderRace, RacersAreTheMostAdvancedFirst) {
  RaceWorld w;
  w.project(kMe, W::space, 300, 10);
  w.project(kThem, W::space, 300, 150);
  w.project(kOther, W::space, 100, 50);
  // At 200 of 240 this is the most advanced project of all, but it builds another wonder and must
  // not appear in the list.
  w.project(country::sundar, W::canal, 240, 200);
  std::vector<int> order;
  for (const WonderProject& p : w.race().racers(W::space)) order.push_back(p.c);
  EXPECT_EQ(order, (std::vector<int>{kThem, kOther, kMe}));  // ties keep list order
}

// Each seed's draw is replayed on a copy of the generator, so the test knows whether a start is
// due before daily() decides it.
TEST(WonderRace, OnTheFirstOfAMonthOneDrawDecidesAComputerStart) {
  for (std::int64_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(seed);
    RaceWorld w;
    w.s().day = 31;  // the first of February
    w.s().rng = GameRng(static_cast<std::uint64_t>(seed));
    w.country(kOther).treasury = 3'000'000;  // the richest computer country; the player is richer still
    w.country(kMe).treasury = 9'000'000;
    w.country(country::sundar).treasury = 3'000'000;  // a tie goes to the earlier in atlas order
    // The copy must be taken before daily() consumes the draw; afterwards the two generators are
    // compared by state.
    GameRng rng = w.s().rng;
    // A draw below 0.25 starts a wonder. The threshold has to agree with the one used by daily(),
    // or the expected branch will not match.
    const bool starts = rng.nextDouble() < 0.25;
    w.race().daily();
    if (starts) {
      ASSERT_NE(w.race().projectOf(kOther), nullptr);
      EXPECT_EQ(w.s().wonders.projects.size(), 1u);
    } else {
      EXPECT_TRUE(w.s().wonders.projects.empty());
      // The copy advanced by one nextDouble(), so equal states mean that daily() drew once and no
      // more. The branch with a start makes no such claim.
      EXPECT_EQ(w.s().rng.state, rng.state);  // a single draw
    }
  }
  // Two computer projects already running: no draw at all; online rounds have none either.
  RaceWorld busy;
  busy.s().day = 31;
  busy.project(kThem, W::space, 300, 0);
  busy.project(kOther, W::canal, 240, 0);
  // An unchanged state proves that no number was drawn, which is stronger than seeing no new
  // project: a wasted draw would shift every later random result.
  const std::uint64_t before = busy.s().rng.state;
  busy.race().daily();
  EXPECT_EQ(busy.s().rng.state, before);
  RaceWorld online;
  online.s().day = 31;
  online.s().settings.online = true;
  const std::uint64_t onlineBefore = online.s().rng.state;
  online.race().daily();
  EXPECT_EQ(online.s().rng.state, onlineBefore);
}

TEST(WonderCatalogue, RowsInTypeOrder) {
  // Guards the link between the enumeration and the catalogue: a row placed out of order would
  // make wonderDef() return another wonder's definition.
  for (W wonder : allValues<WonderType>()) EXPECT_EQ(wonderDef(wonder).type, wonder) << toName(wonder);
  EXPECT_EQ(wonderDef(W::tourismCapital).cost, 140'000);
  EXPECT_EQ(WonderSystem::wonderName(W::deepMining), "مشروع التعدين العميق");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
