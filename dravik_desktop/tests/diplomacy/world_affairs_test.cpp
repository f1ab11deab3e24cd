// The world press, the world court and the bonds sheet on the fixture world:
// the press's waiting time, ages and field; the court's grievances, claims,
// votes, statuses and past verdicts; the bonds market, own issues, holdings,
// the issue form and the amount dialog's reading, cancel and dismissal.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>

#include "core/qt_text.h"
#include "features/diplomacy/world_affairs.h"
#include "game/guidance_fixture.h"
#include "support/fake_online_session.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/toggle_rows.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/press_system.h"
#include "engine/economy/bonds_court.h"
#include "model/country_state.h"
#include "model/money.h"
#include "model/press_post.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// Every date in these tests is set relative to this day, and the largest offset back is 100, so
// the day numbers stay positive.
constexpr std::int64_t kToday = 300;

/// An online round of four human countries, one game day to a real hour.
GameState affairsWorld(double minutesPerDay = 60) {
  GameState s = fixtureState();
  s.settings.online = true;
  // Sixty minutes make a game day last one real hour, so a gap of 10 game days is worded as 10
  // hours and one of 72 as 3 days. The expected texts below depend on this. The ages test also
  // passes 0, where a gap is worded in game days directly.
  s.settings.minutesPerDay = minutesPerDay;
  s.settings.pace = 1;
  s.day = kToday;
  // The tests play as Arvand. The other three give it a defendant, a rival and an outsider, so it
  // can be a party to one case and a mere voter in another.
  s.humans = {country::arvand, country::baltora, country::kestria, country::sundar};
  s.players = s.humans;
  return s;
}

// A test usually starts a world, opens a sheet on the page, runs a frame, finds widgets by object
// name and clicks them. It then checks the commands collected in the session and answers them by
// hand.
class WorldAffairsTest : public test::GuidanceTest {
 protected:
  // Takes the world by value because it is moved into the controller. The session is attached
  // after the world is opened, and the refresh then lets the views see both. Loops call this once
  // per case, and each call opens a fresh world with the same session.
  GameController& start(GameState s) {
    open(std::move(s));
    controller->online().setSession(&session);
    controller->refresh();
    return *controller;
  }
  // Pending deletes run first, so that a widget already replaced by a rebuild is not found under
  // the same name. For the same reason a returned pointer should not be kept across a rebuild
  // unless the widget is known to survive it.
  template <class T = QWidget>
  T* widget(const QString& name) {
    runDeferredDeletes();
    return findByName<T>(&app, name);
  }
  // Tests for existence in the widget tree, not for visibility: a hidden widget still counts as
  // present.
  bool has(const QString& name) {
    runDeferredDeletes();
    return !app.findChildren<QWidget*>(name).isEmpty();
  }
  QString text(const QString& name) { return widget<QLabel>(name)->text(); }
  // Clicking a disabled button does nothing in Qt, so the check turns a silent no-op into a
  // failure. The assertion leaves this helper but not the calling test, which goes on to its next
  // line. The button may be gone once the deferred deletes have run.
  void click(const QString& name) {
    auto* b = widget<QAbstractButton>(name);
    ASSERT_TRUE(b->isEnabled()) << name.toStdString();
    b->click();
    runFrame();
    runDeferredDeletes();
  }
  // Closes the dialogs and then the sheets beneath them, and flushes the deletes. A test that
  // loops calls this at the end of a pass, so that the next pass does not find the old widgets by
  // name.
  void closeAll() {
    for (DialogRoute* d : app.findChildren<DialogRoute*>()) d->close();
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    runFrame();
    runDeferredDeletes();
  }
  // A closed dialog can remain in the tree until its delete runs, so closed ones are skipped. The
  // result is null when no amount dialog is open, which callers assert on before using it.
  DialogRoute* dialog() {
    for (DialogRoute* d : app.findChildren<DialogRoute*>(QStringLiteral("bonds-money-dialog")))
      if (!d->closed()) return d;
    return nullptr;
  }
  // Reads the atlas of the open world, so it needs start() first. The index must be a real
  // country: -1, used for a post without one, would wrap to a huge index in the cast.
  QString name(int c) {
    return qtext(controller->state().atlasRef().countries[static_cast<std::size_t>(c)].nameAr);
  }
  // Gives write access to the live state, bypassing commands. An open sheet shows such a change
  // after controller->refresh().
  GameState& s() { return controller->stateForTests(); }

  // Shared by every start() within one test, so the list of sent commands keeps growing unless the
  // test clears it.
  test::FakeOnlineSession session;
};

// ---- The world press ----------------------------------------------------------------------------

TEST_F(WorldAffairsTest, ThePressAsksForTheTextOrTellsTheWait) {
  start(affairsWorld());
  EXPECT_EQ(controller->sim().press().hoursLeft(country::arvand), 0) << "never published";
  showPressSheet(page, *controller);
  runFrame();
  EXPECT_EQ(widget<QPlainTextEdit>(QStringLiteral("press-field"))->placeholderText(),
            QStringLiteral("نص البيان الرسمي لدولتك"));
  EXPECT_EQ(widget<QAbstractButton>(QStringLiteral("press-publish"))->text(), QStringLiteral("انشر البيان"));
  EXPECT_TRUE(widget<QAbstractButton>(QStringLiteral("press-publish"))->isEnabled());
  EXPECT_EQ(widget(QStringLiteral("press-empty"))->findChild<QLabel*>()->text(),
            QStringLiteral("لا بيانات بعد"));

  // Published four game hours ago: the wait follows the world at the next notification.
  s().stats.insertOrAssign("press_" + std::to_string(country::arvand), static_cast<double>(kToday - 4));
  // The wait is taken from the engine instead of being written as a number, so the test holds for
  // any waiting time longer than the hours already passed. The assertion below makes sure that
  // some wait is left; with 0 the sheet would show its ordinary text.
  const int h = controller->sim().press().hoursLeft(country::arvand);
  ASSERT_GE(h, 1);
  // The stat was written straight into the state, so the open sheet has to be told to read the
  // world again.
  controller->refresh();
  runFrame();
  const QString hours = QString::number(h) + QStringLiteral(" ساعة");
  EXPECT_EQ(widget<QPlainTextEdit>(QStringLiteral("press-field"))->placeholderText(),
            QStringLiteral("بيانك القادم بعد ") + hours);
  EXPECT_EQ(widget<QAbstractButton>(QStringLiteral("press-publish"))->text(), QStringLiteral("بعد ") + hours);
  EXPECT_FALSE(widget<QAbstractButton>(QStringLiteral("press-publish"))->isEnabled());
}

TEST_F(WorldAffairsTest, StatementsComeNewestFirstWithTheirAges) {
  struct Case {
    double minutesPerDay;
    int daysAgo;
    QString age;
  };
  // At 60 minutes a day, 47 game days are 47 hours and still read as hours. From 48 the text
  // changes to days, rounded down: 71 hours are 2.96 days and read as two. With 0 minutes there is
  // no real time to convert to, so 5 game days read as 5 days.
  const Case cases[] = {
      {60, 0, QStringLiteral("قبل 0 ساعة")}, {60, 47, QStringLiteral("قبل 47 ساعة")},
      {60, 48, QStringLiteral("قبل يومين")}, {60, 71, QStringLiteral("قبل يومين")},
      {0, 5, QStringLiteral("قبل 5 أيام")},
  };
  for (const Case& k : cases) {
    GameState w = affairsWorld(k.minutesPerDay);
    // The posts are added oldest first so that the view has to reverse them. In the cases with an
    // age of 0, posts 12 and 13 share a day, and the one added later must still come first.
    w.pressPosts.push_back(
        {.id = 11, .d = static_cast<int>(kToday - 100), .c = country::baltora, .x = "بيان قديم من بلطورة"});
    w.pressPosts.push_back({.id = 12,
                            .d = static_cast<int>(kToday - k.daysAgo),
                            .c = country::kestria,
                            .x = "بيان كستريا الجديد"});
    // A post whose country is -1 must not be looked up in the atlas. It is shown under the name
    // for neutral land.
    w.pressPosts.push_back({.id = 13, .d = static_cast<int>(kToday), .c = -1, .x = "بيان بلا دولة"});
    start(std::move(w));
    const PressView v = pressView(*controller);
    ASSERT_EQ(v.posts.size(), 3u);
    EXPECT_EQ(v.posts[0].id, 13);
    EXPECT_EQ(v.posts[0].name, QStringLiteral("أرض محايدة"));
    EXPECT_EQ(v.posts[1].id, 12);
    EXPECT_EQ(v.posts[1].age, k.age) << k.daysAgo << " days at " << k.minutesPerDay;
    EXPECT_EQ(v.posts[1].text, QStringLiteral("بيان كستريا الجديد"));
    EXPECT_EQ(v.posts[1].name, name(country::kestria));
    EXPECT_EQ(v.posts[2].id, 11);
  }
  // The world of the last case is still open here, which is why post 12 reads as 5 days old.
  showPressSheet(page, *controller);
  runFrame();
  EXPECT_EQ(text(QStringLiteral("press-post-12-age")), QStringLiteral("قبل 5 أيام"));
  EXPECT_FALSE(has(QStringLiteral("press-empty")));
}

TEST_F(WorldAffairsTest, TheStatementGoesAsTypedIsKeptOnRefusalAndClearedOnSuccess) {
  start(affairsWorld());
  showPressSheet(page, *controller);
  runFrame();
  auto* field = widget<QPlainTextEdit>(QStringLiteral("press-field"));
  // Two leading spaces, four letters and one trailing space make the 7 in the counter, so spaces
  // count towards the limit.
  const QString typed = QStringLiteral("  قصير ");
  field->setPlainText(typed);
  EXPECT_EQ(text(QStringLiteral("press-counter")), QStringLiteral("7/500"));
  // The text is below the minimum of 10 characters, yet the sheet sends it. The length rule is
  // answered by the refusal, not applied by the button.
  click(QStringLiteral("press-publish"));
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::pressPost(typed.toStdString())) << "sent as typed, untrimmed";
  session.answer(CommandResult::fail("اكتب بياناً من 10 أحرف على الأقل"));
  runFrame();
  EXPECT_EQ(field->toPlainText(), typed) << "a refusal keeps the text";

  controller->refresh();  // a rebuild keeps it too
  runFrame();
  EXPECT_EQ(widget<QPlainTextEdit>(QStringLiteral("press-field"))->toPlainText(), typed);

  // This pointer was taken before the refresh, so the test also relies on the field widget itself
  // surviving a rebuild, not just its text being copied to a new one.
  field->setPlainText(QStringLiteral("بيان رسمي طويل بما يكفي"));
  click(QStringLiteral("press-publish"));
  ASSERT_EQ(session.sent.size(), 2u);
  session.answer(CommandResult::done("نُشر البيان"));
  runFrame();
  EXPECT_TRUE(field->toPlainText().isEmpty()) << "a success clears the field";
  EXPECT_EQ(text(QStringLiteral("press-counter")), QStringLiteral("0/500"));
}

TEST_F(WorldAffairsTest, TheFieldHoldsFiveHundredCharacters) {
  start(affairsWorld());
  showPressSheet(page, *controller);
  runFrame();
  auto* field = widget<QPlainTextEdit>(QStringLiteral("press-field"));
  // The text is set by code, not typed, so the limit must also hold for text that arrives all at
  // once. Of the 600 characters the first 500 places are filled and the counter agrees.
  field->setPlainText(QString(600, QChar(u'ب')));
  EXPECT_EQ(field->toPlainText().size(), kPressLimit);
  EXPECT_EQ(text(QStringLiteral("press-counter")), QStringLiteral("500/500"));
}

// ---- The world court ----------------------------------------------------------------------------

TEST_F(WorldAffairsTest, GrievancesGiveOneCardEachWithTheEnginesClaim) {
  GameState w = affairsWorld();
  // A claim is 5% of the defendant's output up to a cap of 500,000. One million gives 50,000;
  // forty million would give 2,000,000 and is cut to the cap.
  w.countries[country::baltora].gdp = 1'000'000;
  w.countries[country::kestria].gdp = 40'000'000;
  start(std::move(w));
  WorldCourtView none = worldCourtView(*controller);
  EXPECT_EQ(none.filingTitle, QStringLiteral("ارفع قضية (0)"));
  EXPECT_TRUE(none.filings.empty());

  // Grievances are recorded through the engine itself. Two against the same country differ in
  // kind, so they must stay separate cards and not be merged.
  CourtSystem& court = controller->simForTests().court();
  court.grievance(country::arvand, country::baltora, "breach",
                  "نقضت بلطورة معاهدة عدم اعتداء معنا من طرف واحد");
  court.grievance(country::arvand, country::baltora, "attack", "هاجمتنا بعد انتهاء معاهدة بيننا بقليل");
  court.grievance(country::arvand, country::kestria, "breach", "نقضت كستريا معاهدة دفاع معنا من طرف واحد");
  controller->refresh();
  const WorldCourtView v = worldCourtView(*controller);
  // The title says 2 while three cards follow: the number matches the two accused countries, not
  // the cards.
  EXPECT_EQ(v.filingTitle, QStringLiteral("ارفع قضية (2)"));
  struct Row {
    int defendant;
    const char* kind;
    QString claim;
  };
  const Row rows[] = {
      {country::baltora, "breach", Fmt::money(50'000)},
      {country::baltora, "attack", Fmt::money(50'000)},
      {country::kestria, "breach", Fmt::money(500'000)}};  // a rich defendant's claim is capped
  ASSERT_EQ(v.filings.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(v.filings[i].defendant, rows[i].defendant) << i;
    EXPECT_EQ(v.filings[i].kind, qtext(rows[i].kind)) << i;
    EXPECT_TRUE(v.filings[i].evidenceLine.endsWith(QStringLiteral(" · التعويض المطلوب ") + rows[i].claim))
        << v.filings[i].evidenceLine.toStdString();
    // The sheet's amount is checked against the engine's own figure, so the two cannot drift apart
    // unnoticed.
    EXPECT_DOUBLE_EQ(court.claimFor(rows[i].defendant), i < 2 ? 50'000 : 500'000);
  }
  EXPECT_EQ(v.filings[0].evidenceLine,
            QStringLiteral("الدليل: نقضت بلطورة معاهدة عدم اعتداء معنا من طرف واحد · التعويض المطلوب ") +
                Fmt::money(50'000));

  showWorldCourt(page, *controller);
  runFrame();
  // The button's name carries both the defendant and the kind, because one country can have
  // several cards. Sending the second card for Baltora proves that the kind is passed on.
  click(QStringLiteral("court-file-") + QString::number(country::baltora) + QStringLiteral("-attack-send"));
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::courtFile(country::baltora, "attack"));
  session.answer(CommandResult::fail("قضية واحدة كل يوم حقيقي"));
  runFrame();
}

TEST_F(WorldAffairsTest, ACourtWithoutGrievancesOrCasesSaysSo) {
  start(affairsWorld());
  showWorldCourt(page, *controller);
  runFrame();
  EXPECT_EQ(text(QStringLiteral("court-no-grievance")), QStringLiteral("لا مظلمة مسجلة لك الآن."));
  EXPECT_EQ(text(QStringLiteral("court-no-case")), QStringLiteral("لا قضايا الآن."));
  EXPECT_FALSE(has(QStringLiteral("court-past-title")));
  EXPECT_EQ(worldCourtView(*controller).openTitle, QStringLiteral("القضايا المنظورة (0)"));
}

TEST_F(WorldAffairsTest, OpenCasesTakeVotesFromEveryoneButTheParties) {
  GameState w = affairsWorld();
  // Returns a pointer to the new case so that a vote can be added at once. The pointer must not be
  // kept, since the next push_back may move the vector's contents.
  const auto add = [&w](std::int64_t id, int plaintiff, int defendant) {
    CourtCase c{.id = id,
                .plaintiff = plaintiff,
                .defendant = defendant,
                .evidence = "نقضت معاهدة معنا من طرف واحد",
                .day = kToday,
                .deadline = kToday + 10,
                .claim = 1000};
    w.courtCases.push_back(c);
    return &w.courtCases.back();
  };
  add(1, country::baltora, country::kestria)->votes.insertOrAssign(country::arvand, true);
  add(2, country::arvand, country::kestria);
  add(3, country::sundar, country::arvand);
  add(4, country::sundar, country::baltora)->votes.insertOrAssign(country::kestria, false);
  start(std::move(w));
  const WorldCourtView v = worldCourtView(*controller);
  EXPECT_EQ(v.openTitle, QStringLiteral("القضايا المنظورة (4)"));
  ASSERT_EQ(v.open.size(), 4u);
  // Arvand is an outsider in cases 1 and 4, the plaintiff in 2 and the defendant in 3. A vote
  // already cast, as in case 1, does not take the right away.
  const bool votes[] = {true, false, false, true};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(v.open[i].vote, votes[i]) << "case " << v.open[i].id;
  EXPECT_EQ(v.open[0].parties, name(country::baltora) + QStringLiteral(" ضد ") + name(country::kestria));
  EXPECT_EQ(v.open[0].line,
            QStringLiteral("نقضت معاهدة معنا من طرف واحد · مذنبة 1 · بريئة 0 · تنتهي بعد 10 ساعات"));
  EXPECT_EQ(v.open[3].line,
            QStringLiteral("نقضت معاهدة معنا من طرف واحد · مذنبة 0 · بريئة 1 · تنتهي بعد 10 ساعات"));

  showWorldCourt(page, *controller);
  runFrame();
  // The button of the vote already cast is marked as the player's own and disabled, while the
  // other stays enabled so that the vote can be changed.
  auto* guilty = widget<QAbstractButton>(QStringLiteral("court-case-1-guilty"));
  auto* innocent = widget<QAbstractButton>(QStringLiteral("court-case-1-innocent"));
  EXPECT_EQ(guilty->text(), QStringLiteral("صوتك: مذنبة"));
  EXPECT_FALSE(guilty->isEnabled());
  EXPECT_EQ(innocent->text(), QStringLiteral("بريئة"));
  EXPECT_TRUE(innocent->isEnabled());
  EXPECT_FALSE(has(QStringLiteral("court-case-2-guilty"))) << "the plaintiff does not vote";
  EXPECT_FALSE(has(QStringLiteral("court-case-3-innocent"))) << "nor the defendant";
  // Kestria has voted in this case but the player has not, so the label stays plain: another
  // country's vote must not be shown as one's own.
  EXPECT_EQ(widget<QAbstractButton>(QStringLiteral("court-case-4-guilty"))->text(), QStringLiteral("مذنبة"));

  click(QStringLiteral("court-case-1-innocent"));  // the other button changes the vote
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::courtVote(1, false));
  session.answer(CommandResult::done());
  runFrame();
  click(QStringLiteral("court-case-4-guilty"));
  ASSERT_EQ(session.sent.size(), 2u);
  EXPECT_EQ(session.sent[1], GameCommand::courtVote(4, true));
  session.answer(CommandResult::done());
  runFrame();
}

TEST_F(WorldAffairsTest, ClosedCasesReadTheirVerdictAndOnlyTheNewestFifteenShow) {
  GameState w = affairsWorld();
  const char* statuses[] = {"guilty", "innocent", "cancelled"};
  // Sixteen cases are one more than the list shows. Statuses repeat in threes, so case 115, at
  // index 15, is guilty again because 15 % 3 is 0.
  for (std::int64_t i = 0; i < 16; ++i)
    w.courtCases.push_back(CourtCase{.id = 100 + i,
                                     .plaintiff = country::baltora,
                                     .defendant = country::kestria,
                                     .evidence = "دليل",
                                     .day = kToday - 30,
                                     .deadline = kToday - 29,
                                     .status = statuses[i % 3]});
  // Carries the highest id and no explicit status. It must be listed as open and must not take one
  // of the fifteen places of the past cases.
  w.courtCases.push_back(CourtCase{.id = 200,
                                   .plaintiff = country::baltora,
                                   .defendant = country::sundar,
                                   .evidence = "دليل",
                                   .day = kToday,
                                   .deadline = kToday + 30});
  start(std::move(w));
  const WorldCourtView v = worldCourtView(*controller);
  ASSERT_EQ(v.past.size(), kPastCasesShown);
  EXPECT_EQ(v.past.front().id, 115);
  EXPECT_EQ(v.past.back().id, 101) << "the oldest of sixteen is left out";
  // The player is an outsider in these cases, so it is their being closed that removes the vote.
  for (const WorldCourtCaseView& c : v.past) EXPECT_FALSE(c.vote);
  const QString words[] = {QStringLiteral("أُدينت"), QStringLiteral("بُرّئت"), QStringLiteral("ألغتها الإدارة")};
  for (const WorldCourtCaseView& c : v.past) EXPECT_EQ(c.status, words[(c.id - 100) % 3]) << c.id;
  ASSERT_EQ(v.open.size(), 1u);
  EXPECT_EQ(v.open[0].status, QStringLiteral("تنتهي بعد 30 ساعة"));

  showWorldCourt(page, *controller);
  runFrame();
  EXPECT_TRUE(has(QStringLiteral("court-past-title")));
  EXPECT_TRUE(has(QStringLiteral("court-case-115")));
  EXPECT_FALSE(has(QStringLiteral("court-case-100")));
  EXPECT_FALSE(has(QStringLiteral("court-case-115-guilty")));
}

// ---- Government bonds ---------------------------------------------------------------------------

struct BondIds {
  std::int64_t onSale = 1, ownFree = 2, ownBought = 3, almostSold = 4, matured = 5, repaid = 6;
};

/// Issues of every kind the sheet tells apart; Arvand, the player, holds shares of three.
GameState bondsWorld() {
  GameState w = affairsWorld();
  // A fifth of this is 50,000, the borrowing limit expected in the issue hint.
  w.countries[country::arvand].gdp = 250'000;
  const BondIds ids;
  // Holders are pairs of country and amount. An issue counts as open unless another status is
  // given, and the interest is 10% throughout so that repayments are easy to work out.
  const auto add = [&w](std::int64_t id, int issuer, double total, std::int64_t maturity,
                        std::vector<std::pair<std::int64_t, double>> holders, const char* status = "open") {
    Bond b{.id = id, .issuer = issuer, .total = total, .rate = 0.1, .day = kToday - 2, .maturity = maturity};
    for (const auto& [c, a] : holders) b.holders.insertOrAssign(c, a);
    b.status = status;
    w.bonds.push_back(std::move(b));
  };
  add(ids.onSale, country::baltora, 5000, kToday + 72, {});
  add(ids.ownFree, country::arvand, 3000, kToday + 72, {});
  add(ids.ownBought, country::arvand, 4000, kToday + 72, {{country::kestria, 1000}});
  // With 1999.5 of 2000 sold, 0.5 is left. That remainder is too small to be offered, so the issue
  // is off the market although it is open and not yet due.
  add(ids.almostSold, country::kestria, 2000, kToday + 20, {{country::arvand, 1999.5}});
  // Due exactly today and still open: it can no longer be bought, but the player's share in it
  // still counts as a holding.
  add(ids.matured, country::sundar, 2000, kToday, {{country::arvand, 100}});
  // The player held a share of this one too, but it has been repaid, so it must appear in none of
  // the three lists.
  add(ids.repaid, country::baltora, 2000, kToday - 1, {{country::arvand, 500}}, "repaid");
  return w;
}

TEST_F(WorldAffairsTest, TheMarketHoldsOthersIssuesOnSaleAndOwnIssuesStandApart) {
  start(bondsWorld());
  const BondIds ids;
  const BondsView v = bondsView(*controller);
  const auto idsOf = [](const std::vector<BondCardView>& cards) {
    std::vector<std::int64_t> out;
    for (const BondCardView& c : cards) out.push_back(c.id);
    return out;
  };
  // One issue passes every condition. The others are dropped for being the player's own, nearly
  // sold out, due today or repaid.
  EXPECT_EQ(idsOf(v.market), (std::vector<std::int64_t>{ids.onSale}));
  EXPECT_EQ(idsOf(v.own), (std::vector<std::int64_t>{ids.ownFree, ids.ownBought}));
  EXPECT_EQ(v.ownTitle, QStringLiteral("سنداتنا المطروحة (2)"));
  EXPECT_EQ(idsOf(v.held), (std::vector<std::int64_t>{ids.almostSold, ids.matured}))
      << "holdings of open issues, even off the market";
  EXPECT_TRUE(v.market[0].buy);
  EXPECT_TRUE(v.own[0].withdraw);
  EXPECT_FALSE(v.own[1].withdraw) << "somebody holds some of it";
  EXPECT_EQ(v.market[0].head, QStringLiteral(" · ") + Fmt::money(5000) + QStringLiteral(" بفائدة 10%"));
  // Seventy-two game days of one hour each are 72 hours, worded as 3 days. The issue below with 20
  // left stays in hours.
  EXPECT_EQ(v.market[0].line,
            QStringLiteral("بيع منها ") + Fmt::money(0) + QStringLiteral(" · تُسدد بعد 3 أيام"));
  // The interest covers the whole term and is not scaled by the time left: 1999.5 at 10% returns
  // 2199.45.
  EXPECT_EQ(v.held[0].line, QStringLiteral("بيع منها ") + Fmt::money(1999.5) +
                                QStringLiteral(" · تُسدد بعد 20 ساعة · لنا فيها ") + Fmt::money(1999.5) +
                                QStringLiteral(" تعود ") + Fmt::money(1999.5 * 1.1));
  EXPECT_EQ(v.issueHint, QStringLiteral("حتى خمس ناتجك: ") + Fmt::money(50'000));

  showBondsSheet(page, *controller);
  runFrame();
  EXPECT_TRUE(has(QStringLiteral("bond-2-withdraw")));
  EXPECT_FALSE(has(QStringLiteral("bond-3-withdraw")));
  EXPECT_FALSE(has(QStringLiteral("bond-2-buy")));
  EXPECT_TRUE(has(QStringLiteral("bonds-held-title")));
  click(QStringLiteral("bond-2-withdraw"));
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::bondCancel(ids.ownFree));
  session.answer(CommandResult::done());
  runFrame();
}

// A new account may buy nothing for its first three real days: the card says so before the amount is
// asked, in the engine's words, and its button cannot be pressed.
TEST_F(WorldAffairsTest, ANewAccountSeesWhyItCannotBuyBeforeChoosing) {
  struct Case {
    const char* name;
    std::optional<int> joinedDaysAgo;  // a game day is a real hour; none: no record in the round
    QString refused;
  };
  // Three real days are 72 game days here. Having joined 10 days ago leaves 62 hours to wait,
  // while 96 is past the limit. A player without a season record is not held back.
  const Case cases[] = {
      {"joined ten hours ago", 10,
       QStringLiteral(
           "حسابك جديد: لا ترسل أموالاً أو مساعدات أو قروضاً للاعبين ولا تبيعهم أراضي قبل مرور 3 أيام "
           "حقيقية على دخولك (بقي 62 ساعة)")},
      {"joined four days ago", 96, {}},
      {"no record in the round", std::nullopt, {}},
  };
  const BondIds ids;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState w = bondsWorld();
    if (c.joinedDaysAgo)
      w.seasonRecords.insertOrAssign(
          country::arvand,
          SeasonRecord{.country = country::arvand, .joinDay = static_cast<int>(kToday - *c.joinedDaysAgo)});
    start(std::move(w));
    const BondsView v = bondsView(*controller);
    ASSERT_EQ(v.market.size(), 1u);
    // The refusal does not withdraw the offer: the card keeps its buy button, and the reason comes
    // in a separate field that is empty when buying is allowed.
    EXPECT_TRUE(v.market[0].buy);
    EXPECT_EQ(v.market[0].buyRefused, c.refused);

    showBondsSheet(page, *controller);
    runFrame();
    const QString card = QStringLiteral("bond-") + QString::number(ids.onSale);
    auto* buy = widget<QAbstractButton>(card + QStringLiteral("-buy"));
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->isEnabled(), c.refused.isEmpty());
    EXPECT_EQ(has(card + QStringLiteral("-refused")), !c.refused.isEmpty());
    // The label exists only when there is a refusal, so its text may be read only in that case.
    if (!c.refused.isEmpty()) {
      EXPECT_EQ(text(card + QStringLiteral("-refused")), c.refused);
    }
    closeAll();
  }
}

TEST_F(WorldAffairsTest, AnEmptyMarketAndNoHoldingsReadPlainly) {
  start(affairsWorld());
  showBondsSheet(page, *controller);
  runFrame();
  EXPECT_EQ(text(QStringLiteral("bonds-market-empty")), QStringLiteral("لا سندات معروضة الآن."));
  EXPECT_FALSE(has(QStringLiteral("bonds-held-title")));
  EXPECT_TRUE(bondsNote().contains(
      QStringLiteral("(حتى 20% للمدة كلها، و3 أيام أو 7 أيام أو 14 يوماً من الزمن الحقيقي)")));
}

TEST_F(WorldAffairsTest, TheIssueFormStartsAtEightPercentForSevenDaysEveryTimeItOpens) {
  start(bondsWorld());
  // The first pass leaves the form at 15% and 14 days. The second then proves that reopening the
  // sheet starts from the defaults, not from the last choice.
  for (int round = 0; round < 2; ++round) {
    showBondsSheet(page, *controller);
    runFrame();
    // This pointer is used again after the refresh and after the refusal, so the form widget is
    // expected to live as long as the sheet.
    auto* bonds = widget<WorldAffairsBonds>(QStringLiteral("bonds"));
    EXPECT_DOUBLE_EQ(bonds->rate(), 0.08);
    EXPECT_EQ(bonds->term(), 7);
    // The slider works in whole percent and the form in fractions, so position 8 is a rate of
    // 0.08.
    auto* slider = widget<QSlider>(QStringLiteral("bonds-rate"));
    EXPECT_EQ(slider->minimum(), 1);
    EXPECT_EQ(slider->maximum(), 20) << "19 steps of a percent";
    EXPECT_EQ(slider->value(), 8);
    EXPECT_TRUE(widget<ChoiceChip>(QStringLiteral("bonds-term-7"))->selected());
    EXPECT_EQ(text(QStringLiteral("bonds-rate-line")), QStringLiteral("الفائدة: 8% للمدة كلها"));
    slider->setValue(15);
    EXPECT_DOUBLE_EQ(bonds->rate(), 0.15);
    EXPECT_EQ(text(QStringLiteral("bonds-rate-line")), QStringLiteral("الفائدة: 15% للمدة كلها"));
    click(QStringLiteral("bonds-term-14"));
    EXPECT_EQ(bonds->term(), 14);
    EXPECT_TRUE(widget<ChoiceChip>(QStringLiteral("bonds-term-14"))->selected());
    EXPECT_FALSE(widget<ChoiceChip>(QStringLiteral("bonds-term-7"))->selected());
    // Unlike reopening, a refresh of the open sheet must not reset the form, or any change in the
    // world would undo the player's choice. The widgets are looked up anew in case they were
    // rebuilt.
    controller->refresh();  // a notification keeps the choice
    runFrame();
    EXPECT_EQ(widget<QSlider>(QStringLiteral("bonds-rate"))->value(), 15);
    EXPECT_TRUE(widget<ChoiceChip>(QStringLiteral("bonds-term-14"))->selected());

    click(QStringLiteral("bonds-issue"));
    DialogRoute* d = dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(findByName<QLabel>(d, QStringLiteral("bonds-money-title"))->text(),
              QStringLiteral("كم تقترض؟"));
    EXPECT_EQ(findByName<QLabel>(d, QStringLiteral("bonds-money-hint"))->text(),
              QStringLiteral("حتى خمس ناتجك: ") + Fmt::money(50'000));
    // The unit is left at its default of thousands, so 2.5 becomes 2500 in the command, next to
    // the 14 days and the 0.15 chosen above.
    findByName<QLineEdit>(d, QStringLiteral("bonds-money-field"))->setText(QStringLiteral("2.5"));
    findByName<QAbstractButton>(d, QStringLiteral("bonds-money-ok"))->click();
    runFrame();
    ASSERT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(session.sent[0], GameCommand::bondIssue(14, 2500, 0.15));
    session.answer(CommandResult::fail("لديك 2 إصدارات قائمة"));
    runFrame();
    EXPECT_DOUBLE_EQ(bonds->rate(), 0.15) << "a refusal keeps the form";
    // The session is shared by both passes. Without this the second would find two commands where
    // it expects one.
    session.sent.clear();
    closeAll();
  }
}

TEST_F(WorldAffairsTest, TheAmountIsReadInItsUnitAndNothingElseIsSent) {
  struct Case {
    const char* typed;
    double unit;
    std::optional<double> millions;
  };
  // A comma before three digits groups thousands, so "1,000" in thousands is a million, while in
  // "1,5" it is a decimal mark. Arabic digits and their decimal sign read like Latin ones, and
  // outer spaces are ignored. Empty text, letters, zero and negative amounts give no value.
  const Case cases[] = {
      {"2.5", 1'000, 2'500},         {"1,000", 1'000, 1'000'000},   {"٢٫٥", 1'000, 2'500},
      {"1,5", 1'000'000, 1'500'000}, {" 3 ", 1'000'000, 3'000'000}, {"", 1'000, std::nullopt},
      {"abc", 1'000, std::nullopt},  {"0", 1'000, std::nullopt},    {"-2", 1'000, std::nullopt},
  };
  for (const Case& k : cases) {
    const std::optional<double> read = bondMoney(QString::fromUtf8(k.typed), k.unit);
    EXPECT_EQ(read.has_value(), k.millions.has_value()) << k.typed;
    // Expectations do not stop the test, so both values are checked before being dereferenced.
    if (read && k.millions) {
      EXPECT_DOUBLE_EQ(*read, *k.millions) << k.typed;
    }
  }

  start(bondsWorld());
  showBondsSheet(page, *controller);
  runFrame();
  const BondIds ids;
  const QString buy = QStringLiteral("bond-") + QString::number(ids.onSale) + QStringLiteral("-buy");

  // "تراجع" and a tap outside send nothing, whatever was typed.
  for (int way = 0; way < 2; ++way) {
    click(buy);
    DialogRoute* d = dialog();
    ASSERT_NE(d, nullptr);
    findByName<QLineEdit>(d, QStringLiteral("bonds-money-field"))->setText(QStringLiteral("2"));
    // The second way clicks near the corner of the route, which covers more than the dialog box,
    // so the point lies outside the box.
    if (way == 0)
      findByName<QAbstractButton>(d, QStringLiteral("bonds-money-cancel"))->click();
    else
      QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(3, 3));
    runFrame();
    // Checked before the next click(), which runs the deferred deletes and may free the closed
    // dialog.
    EXPECT_TRUE(d->closed()) << way;
    EXPECT_TRUE(session.sent.empty()) << way;
  }

  click(buy);
  DialogRoute* d = dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(findByName<QLabel>(d, QStringLiteral("bonds-money-title"))->text(),
            QStringLiteral("شراء سندات ") + name(country::baltora));
  EXPECT_EQ(findByName<QLabel>(d, QStringLiteral("bonds-money-hint"))->text(),
            QStringLiteral("بقي منها ") + Fmt::money(5000));
  EXPECT_TRUE(findByName<ChoiceChip>(d, QStringLiteral("bonds-money-unit-1000"))->selected());
  findByName<QAbstractButton>(d, QStringLiteral("bonds-money-unit-1000000"))->click();
  // In the unit of millions chosen just above, 0.004 is 4,000, which fits in the 5,000 still on
  // sale.
  findByName<QLineEdit>(d, QStringLiteral("bonds-money-field"))->setText(QStringLiteral("٠٫٠٠٤"));
  findByName<QAbstractButton>(d, QStringLiteral("bonds-money-ok"))->click();
  runFrame();
  ASSERT_EQ(session.sent.size(), 1u);
  // Stops the test if another command was sent, since the argument lookups below would then fail
  // on missing keys.
  ASSERT_EQ(session.sent[0].t, "bondBuy");
  EXPECT_EQ(session.sent[0].a.at("id").to_number<std::int64_t>(), ids.onSale);
  // Multiplying 0.004 by a million need not give exactly 4,000 in floating point. The amount is
  // therefore compared with a tolerance, and the arguments are read one by one instead of
  // comparing whole commands.
  EXPECT_NEAR(session.sent[0].a.at("a").to_number<double>(), 4'000, 1e-6);
  session.answer(CommandResult::done());
  runFrame();

  // "تم" with nothing readable sends nothing.
  click(buy);
  // The click opened a new dialog, so the pointer has to be fetched again; the old one belongs to
  // a closed dialog.
  d = dialog();
  ASSERT_NE(d, nullptr);
  findByName<QLineEdit>(d, QStringLiteral("bonds-money-field"))->setText(QStringLiteral("0"));
  findByName<QAbstractButton>(d, QStringLiteral("bonds-money-ok"))->click();
  runFrame();
  // The one command is still the purchase above, so this last confirmation added nothing.
  EXPECT_EQ(session.sent.size(), 1u);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
