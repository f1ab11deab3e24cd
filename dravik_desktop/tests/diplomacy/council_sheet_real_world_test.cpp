// The security council sheet on the 2026 world through the program's own
// Navigator and the real command executor: the United States, a permanent
// member, tables sanctions on the attacker of a scripted war and votes on a
// draft; Egypt campaigns for a seat; and in an online round, served here by
// applying what the session sends, sanctions with measures are judged at once
// and a lift opens the players' vote, which counts the votes cast.
#include <QTest>

#include "features/diplomacy/council_sheet.h"
#include "game/services/game_assets.h"
#include "support/await_future.h"
#include "support/fake_online_session.h"
#include "support/real_world_panel_test.h"
#include "ui/dialog_route.h"
#include "ui/game_sheet.h"
#include "ui/navigator.h"
#include "ui/toast.h"

#include "data/world_atlas.h"
#include "engine/core/scenario.h"
#include "engine/council/council_system.h"
#include "model/council.h"
#include "model/wars.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

class CouncilSheetRealWorldTest : public test::RealWorldPanelTest {
 protected:
  int idx(const char* id) { return *controller->state().atlasRef().indexOf(std::string_view(id)); }
  void openSheet() {
    navigate(page, controller.get(), ShowCouncilSheet{});
    runFrame();
    ASSERT_NE(app.findChild<CouncilSheet*>(), nullptr);
  }
  void press(const QString& name) {
    auto* w = findByName<QWidget>(&app, name);
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton);
    runFrame();
    runDeferredDeletes();
  }
  /// Plays the round server: applies the oldest command the session holds and answers with the result.
  void serve() {
    ASSERT_FALSE(link.waiting.empty());
    const GameCommand command = link.sent.at(link.sent.size() - link.waiting.size());
    link.answer(controller->simForTests().commands().apply(controller->state().player, command));
    controller->refresh(true);
    runFrame();
    runDeferredDeletes();
  }
  double influence() {
    return controller->state().countries[static_cast<std::size_t>(controller->state().player)].influence;
  }
  const Resolution& last() { return controller->state().council.resolutions.back(); }

  test::FakeOnlineSession link;
};

TEST_F(CouncilSheetRealWorldTest, TheUnitedStatesTablesSanctionsOnAnAttackerAndVotes) {
  GameController& c = play("USA");
  GameState& s = c.stateForTests();
  const int usa = s.player, rus = idx("RUS"), ukr = idx("UKR");
  ASSERT_TRUE(std::find(s.council.permanent.begin(), s.council.permanent.end(), usa) !=
              s.council.permanent.end());
  const std::int64_t war = startWar(s, rus, ukr).id;
  s.countries[static_cast<std::size_t>(usa)].influence = 100;
  const bool presides = c.sim().council().president() == usa;

  // The picker is capped, puts the attacker first and never lists the player.
  const std::vector<CouncilTargetRow> targets = councilTargets(s);
  ASSERT_EQ(targets.size(), 80u);
  EXPECT_EQ(targets.front().country, rus);
  EXPECT_TRUE(targets.front().atWar);
  EXPECT_TRUE(std::none_of(targets.begin(), targets.end(),
                           [usa](const CouncilTargetRow& r) { return r.country == usa; }));

  openSheet();
  press(QStringLiteral("council-propose-sanctions"));
  press(QStringLiteral("council-target-") + QString::number(rus));
  runFrame();
  const Resolution& filed = last();
  EXPECT_EQ(filed.type, ResolutionType::sanctions);
  EXPECT_EQ(filed.target, rus);
  EXPECT_EQ(filed.state, "pending");
  EXPECT_EQ(filed.warId, war);
  EXPECT_TRUE(filed.measures.empty());
  EXPECT_EQ(filed.votes.valueOr(usa, 0), 0);  // filing casts no vote, the proposer's neither
  EXPECT_DOUBLE_EQ(influence(), presides ? 100 : 70);
  EXPECT_EQ(councilVotesWaiting(c), 1);  // its own draft waits for its vote as any member's does

  // A draft of another member, voted against from its card.
  const std::int64_t other = [&] {
    Resolution r{.id = s.newId(),
                 .type = ResolutionType::condemnation,
                 .target = ukr,
                 .proposer = idx("FRA"),
                 .day = s.day};
    s.council.resolutions.push_back(r);
    return r.id;
  }();
  c.refresh(true);
  EXPECT_EQ(councilVotesWaiting(c), 2);
  app.findChild<CouncilSheet*>()->rebuild();
  runFrame();
  runDeferredDeletes();
  press(QStringLiteral("council-pending-") + QString::number(other) + QStringLiteral("-no"));
  runFrame();
  EXPECT_EQ(c.simForTests().council()._byId(other)->votes.valueOr(usa, 0), -1);
  EXPECT_EQ(councilVotesWaiting(c), 1);
}

TEST_F(CouncilSheetRealWorldTest, EgyptCampaignsForASeat) {
  GameController& c = play("EGY");
  ASSERT_FALSE(c.state().council.isMember(c.state().player));
  c.stateForTests().countries[static_cast<std::size_t>(c.stateForTests().player)].influence = 50;
  openSheet();
  EXPECT_EQ(app.findChild<QWidget*>(QStringLiteral("council-propose-title")), nullptr);
  press(QStringLiteral("council-tab-third"));
  press(QStringLiteral("council-campaign"));
  runFrame();
  EXPECT_DOUBLE_EQ(influence(), 30);
  ASSERT_TRUE(currentToast());
  EXPECT_EQ(currentToast()->text(), QStringLiteral("تعززت حظوظنا في الانتخابات"));
}

TEST_F(CouncilSheetRealWorldTest, OnlineSanctionsAreJudgedAtOnceAndALiftGoesToThePlayers) {
  GameController& c = play("USA");
  GameState& s = c.stateForTests();
  const int usa = s.player, rus = idx("RUS"), ukr = idx("UKR"), chn = idx("CHN"), fra = idx("FRA");
  s.settings.online = true;
  s.settings.minutesPerDay = 10;
  s.humans = {usa, rus, chn, fra};
  s.players = s.humans;
  startWar(s, rus, ukr).justified = false;  // an aggression the council punishes
  c.online().setSession(&link);

  openSheet();
  press(QStringLiteral("council-propose-sanctions"));
  press(QStringLiteral("council-target-") + QString::number(rus));
  auto* dialog = app.findChild<DialogRoute*>(QStringLiteral("council-measures"));
  ASSERT_TRUE(dialog);
  press(QStringLiteral("council-measure-finance"));
  press(QStringLiteral("council-measures-submit"));
  ASSERT_EQ(link.sent.size(), 1u);
  serve();
  const Resolution& judged = last();
  EXPECT_EQ(judged.type, ResolutionType::sanctions);
  EXPECT_EQ(judged.measures, (std::vector<std::string>{"trade", "finance"}));
  EXPECT_NE(judged.state, "pending");
  ASSERT_EQ(judged.state, "passed") << judged.verdict.value_or("");
  const std::int64_t sanctions = judged.id;

  // The next real day (its wait cleared here), the lift of those sanctions goes to the players' vote.
  s.stats.erase("cprop_" + std::to_string(usa));
  c.refresh(true);
  app.findChild<CouncilSheet*>()->rebuild();
  runFrame();
  runDeferredDeletes();
  press(QStringLiteral("council-lift-") + QString::number(sanctions));
  serve();
  const Resolution& lift = last();
  ASSERT_EQ(lift.type, ResolutionType::lift);
  ASSERT_EQ(lift.state, "pending");
  EXPECT_EQ(lift.votes.valueOr(usa, 0), 1);  // the proposer's own yes
  // Russia, the target, has no say; China votes no through the engine.
  c.simForTests().commands().apply(chn, GameCommand::councilVote(lift.id, -1));
  c.refresh(true);
  const CouncilView v = councilView(c);
  const auto card = std::find_if(v.pending.begin(), v.pending.end(),
                                 [&](const PendingCardView& p) { return p.id == lift.id; });
  ASSERT_NE(card, v.pending.end());
  EXPECT_TRUE(card->line.contains(QStringLiteral(" · نعم 1، لا 1 من 3 · "))) << card->line.toStdString();
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
