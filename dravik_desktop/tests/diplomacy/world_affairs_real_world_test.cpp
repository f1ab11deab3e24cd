// The world institutions on an online round of the 2026 world with three
// player countries, opened through the program's Navigator and served here as
// the round server does, by applying what the session sends: a statement
// published and a second one the same real day refused; bonds issued, bought
// by another player and then no longer withdrawn; a broken treaty sued for
// and voted on by a third player; and a union's target moved by a vote.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>

#include "core/qt_text.h"
#include "features/diplomacy/unions_sheet.h"
#include "features/diplomacy/world_affairs.h"
#include "support/fake_online_session.h"
#include "support/real_world_panel_test.h"
#include "ui/dialog_route.h"
#include "ui/game_sheet.h"
#include "ui/navigator.h"

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/press_system.h"
#include "engine/diplomacy/union_system.h"
#include "engine/economy/bonds_court.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/money.h"
#include "model/press_post.h"
#include "model/wars.h"
#include "rules/goods.h"

namespace dravik {
// Follows the press, bonds, court and unions sheets from a click to the changed game state and
// back to the labels. A click queues a command in link; serve() applies it for usa and answers,
// while by() applies a given country's command straight to the simulation. Both then refresh the
// controller and settle the interface, so the checks after them see current widgets. Since
// commands run through the real engine, refusals and recorded values come from its rules and not
// from prepared answers.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// Sets up the online round the tests share. The country indices are valid once SetUp has run, and
// s() and sim() ask the controller at each call instead of holding references.
class WorldAffairsRealWorldTest : public test::RealWorldPanelTest {
 protected:
  void SetUp() override {
    RealWorldPanelTest::SetUp();
    GameController& c = play("USA");
    GameState& s = c.stateForTests();
    usa = s.player;
    gbr = idx("GBR");
    fra = idx("FRA");
    s.settings.online = true;
    s.settings.minutesPerDay = 10;
    s.humans = {usa, gbr, fra};
    s.players = s.humans;
    c.online().setSession(&link);
    c.refresh();
  }
  // The lookup result is dereferenced at once, so id has to be a code the atlas knows.
  int idx(const char* id) { return *controller->state().atlasRef().indexOf(std::string_view(id)); }
  GameState& s() { return controller->stateForTests(); }
  Sim& sim() { return controller->simForTests(); }
  /// Plays the round server: applies the oldest command the session holds and answers with the result.
  CommandResult serve() {
    // With nothing waiting, the index below would equal sent.size(), one past the last command, so
    // the helper records a failure and returns early.
    EXPECT_FALSE(link.waiting.empty());
    if (link.waiting.empty()) return CommandResult::fail("nothing sent");
    // sent keeps answered commands too, while waiting holds the open ones, so the oldest open
    // command sits at the difference: three sent and one waiting gives index 2. It has to be read
    // before answer() settles the command.
    const GameCommand command = link.sent.at(link.sent.size() - link.waiting.size());
    // Applied before the answer goes out, so a sheet that reacts to success finds the new state in
    // place.
    const CommandResult result = sim().commands().apply(usa, command);
    link.answer(result);
    controller->refresh(true);
    settle();
    return result;
  }
  /// Another player's command, as the server applies it.
  CommandResult by(int country, const GameCommand& command) {
    // Bypasses link and the widgets, so it can also try a command for usa whose button is disabled
    // or gone.
    const CommandResult result = sim().commands().apply(country, command);
    controller->refresh(true);
    settle();
    return result;
  }
  void closeSheets() {
    for (DialogRoute* d : app.findChildren<DialogRoute*>()) d->close();
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    settle();
  }
  bool has(const QString& name) {
    runDeferredDeletes();
    return !app.findChildren<QWidget*>(name).isEmpty();
  }

  test::FakeOnlineSession link;
  int usa = -1, gbr = -1, fra = -1;
};

TEST_F(WorldAffairsRealWorldTest, AStatementIsPublishedAndASecondOneWaitsForTheNextRealDay) {
  navigate(page, controller.get(), ShowPressSheet{});
  settle();
  const QString statement = QStringLiteral("تدعو حكومتنا كل الدول إلى احترام حرية الملاحة.");
  findByName<QPlainTextEdit>(&app, QStringLiteral("press-field"))->setPlainText(statement);
  click(&app, QStringLiteral("press-publish"));
  ASSERT_TRUE(serve().ok);
  ASSERT_EQ(s().pressPosts.size(), 1u);
  EXPECT_EQ(qtext(s().pressPosts.back().x), statement);
  EXPECT_EQ(s().pressPosts.back().c, usa);
  EXPECT_TRUE(findByName<QPlainTextEdit>(&app, QStringLiteral("press-field"))->toPlainText().isEmpty());
  const QString card = QStringLiteral("press-post-") + QString::number(s().pressPosts.back().id);
  EXPECT_EQ(findByName<QLabel>(&app, card + QStringLiteral("-text"))->text(), statement);
  EXPECT_EQ(findByName<QLabel>(&app, card + QStringLiteral("-age"))->text(), QStringLiteral("قبل 0 ساعة"));

  // Read from the engine and expected in both the button and the refusal, which ties the two texts
  // together without fixing a number of hours.
  const int h = sim().press().hoursLeft(usa);
  ASSERT_GE(h, 1);
  auto* button = findByName<QAbstractButton>(&app, QStringLiteral("press-publish"));
  EXPECT_EQ(button->text(), QStringLiteral("بعد ") + QString::number(h) + QStringLiteral(" ساعة"));
  EXPECT_FALSE(button->isEnabled());
  // The publish button is disabled by now, so the command goes to the engine directly, which has
  // to refuse it on its own and leave the single post untouched.
  const CommandResult again = by(usa, GameCommand::pressPost("بيان ثانٍ في اليوم الحقيقي نفسه"));
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.msg.value_or(""), "بيان واحد كل يوم حقيقي: انتظر " + std::to_string(h) + " ساعة");
  EXPECT_EQ(s().pressPosts.size(), 1u);
  shoot(QStringLiteral("world-press"));
}

TEST_F(WorldAffairsRealWorldTest, BondsAreIssuedBoughtByAnotherPlayerAndThenNoLongerWithdrawn) {
  navigate(page, controller.get(), ShowBondsSheet{});
  settle();
  click(&app, QStringLiteral("bonds-issue"));
  DialogRoute* dialog = app.findChild<DialogRoute*>(QStringLiteral("bonds-money-dialog"));
  ASSERT_NE(dialog, nullptr);
  // The field counts in thousands of the unit the bond is stored in: typing 2 records a total of
  // 2'000.
  findByName<QLineEdit>(dialog, QStringLiteral("bonds-money-field"))->setText(QStringLiteral("2"));
  click(dialog, QStringLiteral("bonds-money-ok"));
  const CommandResult issued = serve();
  ASSERT_TRUE(issued.ok) << issued.msg.value_or("");
  ASSERT_FALSE(s().bonds.empty());
  // A copy, so the id and figures stay usable whatever the purchase and the cancellation do to the
  // list.
  const Bond bond = s().bonds.back();
  EXPECT_EQ(bond.issuer, usa);
  EXPECT_DOUBLE_EQ(bond.total, 2'000);
  EXPECT_DOUBLE_EQ(bond.rate, 0.08);
  EXPECT_GT(bond.maturity, s().day);
  const QString own = QStringLiteral("bond-") + QString::number(bond.id);
  EXPECT_TRUE(has(own + QStringLiteral("-withdraw")));
  EXPECT_FALSE(has(own + QStringLiteral("-buy"))) << "our own issue is not on our market";
  EXPECT_EQ(bondsView(*controller).ownTitle, QStringLiteral("سنداتنا المطروحة (1)"));

  // Buys 500 of the 2'000: a partial sale is enough to bar withdrawal, and the issue stays open
  // afterwards.
  const CommandResult bought = by(gbr, GameCommand::bondBuy(bond.id, 500));
  ASSERT_TRUE(bought.ok) << bought.msg.value_or("");
  EXPECT_FALSE(has(own + QStringLiteral("-withdraw"))) << "somebody holds some of it now";
  const CommandResult cancelled = by(usa, GameCommand::bondCancel(bond.id));
  EXPECT_FALSE(cancelled.ok);
  EXPECT_EQ(cancelled.msg.value_or(""), "اشترى أحد منها: تُسدد في موعدها");
  EXPECT_EQ(s().bonds.back().status, "open");
  shoot(QStringLiteral("world-bonds"));
}

TEST_F(WorldAffairsRealWorldTest, ABrokenTreatyIsSuedForAndAThirdPlayerVotes) {
  // A pact for a term: broken early from one side (a permanent one ends with notice instead).
  Treaty pact{.id = s().newId(),
              .type = TreatyType::nonAggression,
              .a = usa,
              .b = fra,
              .startDay = s().day,
              .endDay = s().day + 100};
  s().treaties.push_back(pact);
  // The side that cancels becomes the defendant, so fra breaks the pact and usa gains the right to
  // sue.
  ASSERT_TRUE(by(fra, GameCommand::cancelTreaty(pact.id)).ok);
  ASSERT_EQ(sim().court().defendants(usa), (std::vector<int>{fra}));

  navigate(page, controller.get(), ShowWorldCourt{});
  settle();
  // Taken before the filing, which uses up the grievance that this list is built from.
  const WorldCourtView before = worldCourtView(*controller);
  EXPECT_EQ(before.filingTitle, QStringLiteral("ارفع قضية (1)"));
  ASSERT_EQ(before.filings.size(), 1u);
  EXPECT_EQ(before.filings[0].kind, QStringLiteral("breach"));
  click(&app, QStringLiteral("court-file-") + QString::number(fra) + QStringLiteral("-breach-send"));
  const CommandResult filed = serve();
  ASSERT_TRUE(filed.ok) << filed.msg.value_or("");
  ASSERT_EQ(s().courtCases.size(), 1u);
  // A reference into courtCases, valid while no further case is added. The steps below vote on
  // this case but file no other.
  const CourtCase& opened = s().courtCases.back();
  EXPECT_EQ(opened.plaintiff, usa);
  EXPECT_EQ(opened.defendant, fra);
  EXPECT_DOUBLE_EQ(opened.claim, sim().court().claimFor(fra))
      << "the claim the sheet showed is the one recorded";
  const QString card = QStringLiteral("court-case-") + QString::number(opened.id);
  EXPECT_TRUE(has(card));
  EXPECT_FALSE(has(card + QStringLiteral("-guilty"))) << "the plaintiff does not vote";
  EXPECT_TRUE(has(QStringLiteral("court-no-grievance"))) << "the grievance was spent";

  // gbr is neither plaintiff nor defendant, so its vote is accepted; true counts as guilty, which
  // makes the line read 1 to 0.
  ASSERT_TRUE(by(gbr, GameCommand::courtVote(opened.id, true)).ok);
  EXPECT_EQ(s().courtCases.back().guilty(), 1);
  EXPECT_TRUE(findByName<QLabel>(&app, card + QStringLiteral("-line"))
                  ->text()
                  .contains(QStringLiteral(" · مذنبة 1 · بريئة 0 · ")));
  shoot(QStringLiteral("world-court"));
}

TEST_F(WorldAffairsRealWorldTest, AVoteOfThreePlayerProducersSetsTheUnionsTarget) {
  // Searches for the good instead of naming one, as the output comes from the world's data. It
  // returns the first good of the era that all three countries produce, three producers being
  // enough for a union, or nothing.
  const auto madeByAll = [&]() -> std::optional<Good> {
    for (Good g : eraGoods()) {
      const auto made = [&](int c) {
        return s().countries[static_cast<std::size_t>(c)].produced[enumIndex(g)] > 0;
      };
      if (made(usa) && made(gbr) && made(fra)) return g;
    }
    return std::nullopt;
  };
  // Output may still be missing in a newly opened world, so one tick is allowed to produce it and
  // the search is then repeated.
  if (!madeByAll()) sim().tick();  // the first day's output
  const std::optional<Good> good = madeByAll();
  ASSERT_TRUE(good) << "no good made by all three";
  sim().unions().daily();
  controller->refresh();
  ASSERT_TRUE(sim().unions().isMember(usa, *good));
  navigate(page, controller.get(), ShowUnionsSheet{});
  settle();
  const QString name = QStringLiteral("union-") + qtext(toName(*good));
  // The last step, 50, stands for 0.5 + 50 × 0.05 = 3, the vote expected back below and shown as
  // 300%.
  findByName<QSlider>(&app, name + QStringLiteral("-slider"))->setValue(kUnionVoteSteps);
  click(&app, name + QStringLiteral("-vote"));
  const CommandResult voted = serve();
  ASSERT_TRUE(voted.ok) << voted.msg.value_or("");
  ASSERT_TRUE(sim().unions().voteOf(usa, *good));
  EXPECT_DOUBLE_EQ(*sim().unions().voteOf(usa, *good), 3);
  ASSERT_TRUE(sim().unions().target(*good));
  // Compared with the union system's own median and not with 3, since the figures of other members
  // may enter it.
  EXPECT_DOUBLE_EQ(*sim().unions().target(*good), sim().unions()._median(*good));
  EXPECT_EQ(findByName<QLabel>(&app, name + QStringLiteral("-vote-line"))->text(),
            QStringLiteral("صوتك: 300% من السعر الأساسي"));
  // serve() has changed the world, so the 300% above comes from the recorded vote, with no draft
  // left to supply it.
  EXPECT_TRUE(app.findChild<UnionsSheet*>()->drafts().empty());
  shoot(QStringLiteral("world-unions"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
