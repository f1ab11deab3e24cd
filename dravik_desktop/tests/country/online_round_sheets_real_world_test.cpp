// The war fund, bought protection and the refuge in an online round of 2026
// on the real atlas: each command the fake link carries is applied to a copy
// of the world as the round server would, whose state the client then adopts.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "features/diplomacy/protection_sheet.h"
#include "features/diplomacy/refuge_sheet.h"
#include "features/economy/war_fund_sheet.h"
#include "support/fake_online_session.h"
#include "support/real_world_panel_test.h"
#include "support/scripted_dialogs.h"
#include "ui/format.h"

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/season/season_system.h"
#include "engine/war/war_system.h"
#include "model/blocs.h"
#include "model/country_state.h"
#include "model/province_state.h"
#include "model/season_record.h"
#include "rules/units.h"

namespace dravik {
// Plays one online round through the sheets a player would use. A prepared copy of the real atlas
// world feeds two sims: one stands for the round server, the other sits in the controller behind
// the screen. A click only puts a command on the fake link; serve() then applies it to the server,
// hands the server's world to the controller and answers. The three parts run in order on the same
// server and session, so each begins with what the one before left behind.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;

// Adds the server's side of the link to the real-world panel fixture. The session outlives the
// controller under test, which the test resets itself before the fixture goes.
class OnlineRoundSheetsRealWorldTest : public test::RealWorldPanelTest {
 protected:
  /// Applies the oldest command the link carries on the server, adopts the server's world and answers.
  CommandResult serve(GameController& c, Sim& server, int player) {
    // An EXPECT, because ASSERT needs a function that returns void. It does not stop the run, so
    // callers must assert the number of sent commands first: back() on an empty list is undefined.
    EXPECT_FALSE(session.sent.empty());
    // back() is the command sent last. Each step of the test sends one and serves it before the
    // next, so the last one is also the one waiting for an answer.
    const CommandResult result = server.commands().apply(player, session.sent.back());
    // The new world goes in before the answer, so whatever the answer sets off (the toast, a
    // cleared field, new sheet texts) reads the state after the command.
    c.replaceState(server.state, {});
    session.answer(result);
    settle();
    return result;
  }
  void closeSheets() {
    // findChildren returns a list of its own, so closing a route cannot upset the loop. Sheets go
    // before the next step, whose lookups by name search the whole app.
    for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
    settle();
  }

  test::FakeOnlineSession session;
};

TEST_F(OnlineRoundSheetsRealWorldTest, EgyptFundsSaudiArabiaBuysProtectionAndSeesLibyaInRefuge) {
  // The offline game only supplies the atlas, the starting state, the catalogue and the shared
  // assets; no command is played in it.
  GameController& offline = play("EGY");
  const WorldAtlas& atlas = offline.state().atlasRef();
  const int egypt = offline.state().player;
  // The result is dereferenced unchecked, so both codes must exist in the atlas.
  const int saudi = *atlas.indexOf(std::string_view("SAU"));
  const int libya = *atlas.indexOf(std::string_view("LBY"));

  // All edits below must be made on this copy before the two sims are built from it, or server and
  // client would start from different worlds.
  GameState copy = offline.state();
  copy.settings.online = true;
  // One game day lasts 60 real minutes, so a day left reads as an hour. The same 60 is passed to
  // protectionLeftText further down; change both together.
  copy.settings.minutesPerDay = 60;
  copy.settings.pace = 1;
  copy.settings.protectDays = 0;
  copy.players = {egypt, saudi, libya};
  copy.humans = {egypt, saudi, libya};
  // Every player joined long enough ago for the new-account wait on transfers to be over.
  for (const int c : copy.players)
    copy.seasonRecords.insertOrAssign(
        c, SeasonRecord{.country = c, .joinDay = static_cast<int>(copy.day) - 100});
  Bloc pact;
  pact.id = "nile-gulf";
  pact.name = "حلف النيل والخليج";
  pact.kind = "military";
  pact.members = {egypt, saudi};
  pact.leader = egypt;
  // Inserted at the front so that blocs.front() is this pact in the checks, whatever blocs the
  // atlas brings. Both countries are members, which puts Saudi Arabia among the sheet's choices.
  copy.blocs.insert(copy.blocs.begin(), pact);
  CountryState& own = copy.countries[static_cast<std::size_t>(egypt)];
  // Treasuries count in millions: the 2 typed as billions becomes 2,000, leaving 5,000,000 - 2,000
  // = 4,998,000.
  own.treasury = 5'000'000;
  own.depot.insertOrAssign(UnitType::tankGen3, 30);
  // The Saudi figures come from the atlas data, so they are read before the transfer and compared
  // as differences, not as fixed numbers.
  const double saudiMoney = copy.countries[static_cast<std::size_t>(saudi)].treasury;
  const std::int64_t saudiTanks =
      copy.countries[static_cast<std::size_t>(saudi)].depotCount(UnitType::tankGen3);

  Sim server(copy, offline.sim().catalog);
  // Held by pointer so that the test can destroy it at a chosen moment, after the last sheet is
  // closed.
  auto c = std::make_unique<GameController>(offline.sharedAssets(), profile,
                                            std::make_unique<Sim>(copy, server.catalog),
                                            SaveService(dir.path() + QStringLiteral("/saves-online")));
  session.info = RoundInfo{.id = 9};
  c->online().setSession(&session);

  // The war fund: 2 billion and 10 tanks to Saudi Arabia.
  navigate(page, c.get(), ShowWarFundSheet{});
  settle();
  click(&app, QStringLiteral("war-fund-member-") + QString::number(saudi));
  QTest::keyClicks(findByName<QLineEdit>(&app, QStringLiteral("war-fund-amount")), QStringLiteral("2"));
  // The selection moves first, since the count field for the tank is looked up by its unit's name
  // only after it.
  findByName<QComboBox>(&app, QStringLiteral("war-fund-unit"))->setCurrentIndex(1);
  QTest::keyClicks(findByName<QLineEdit>(&app, QStringLiteral("war-fund-count-") +
                                                   QString::fromUtf8(toName(UnitType::tankGen3))),
                   QStringLiteral("10"));
  {
    // Scripted for this block alone: the one true accepts the confirmation that the send button
    // asks for.
    test::ScriptedDialogs dialogs;
    dialogs.answers = {true};
    click(&app, QStringLiteral("war-fund-send"));
  }
  // Nothing has changed yet in either world: the click has only queued a command. The count also
  // proves that it was sent once.
  ASSERT_EQ(session.sent.size(), 1u);
  const CommandResult funded = serve(*c, server, egypt);
  ASSERT_TRUE(funded.ok) << funded.msg.value_or("");
  EXPECT_EQ(toast(), QStringLiteral("وصل التمويل الحربي إلى ") +
                         QString::fromStdString(atlas.countries[saudi].nameAr));
  // Read after serve(), when the controller already holds the server's world, so these checks
  // cover both the command and its adoption.
  const GameState& world = c->state();
  EXPECT_DOUBLE_EQ(world.countries[static_cast<std::size_t>(egypt)].treasury, 5'000'000 - 2'000);
  EXPECT_DOUBLE_EQ(world.countries[static_cast<std::size_t>(saudi)].treasury, saudiMoney + 2'000);
  EXPECT_EQ(world.countries[static_cast<std::size_t>(egypt)].depotCount(UnitType::tankGen3), 20);
  EXPECT_EQ(world.countries[static_cast<std::size_t>(saudi)].depotCount(UnitType::tankGen3), saudiTanks + 10);
  // An ASSERT, since back() on an empty log would be undefined.
  ASSERT_FALSE(world.blocs.front().log.empty());
  EXPECT_EQ(world.blocs.front().log.back().member, saudi);
  EXPECT_EQ(world.blocs.front().log.back().by, egypt);
  // The entry's amount is the money alone; the ten tanks sent with it do not raise it.
  EXPECT_DOUBLE_EQ(world.blocs.front().log.back().amount, 2'000);
  EXPECT_TRUE(findByName<QLineEdit>(&app, QStringLiteral("war-fund-amount"))->text().isEmpty());
  shoot(QStringLiteral("war-fund-online"));
  closeSheets();

  // Bought protection: the shield is set and the sheet reads the hours left.
  navigate(page, c.get(), ShowProtectionSheet{});
  settle();
  {
    test::ScriptedDialogs dialogs;
    dialogs.answers = {true};
    click(&app, QStringLiteral("protection-buy"));
  }
  // The session keeps the served command too, so the total is now two and back() is the purchase.
  ASSERT_EQ(session.sent.size(), 2u);
  const CommandResult bought = serve(*c, server, egypt);
  ASSERT_TRUE(bought.ok) << bought.msg.value_or("");
  EXPECT_EQ(toast(), QStringLiteral("اشتريت حماية 6 ساعات: لا حرب عليك ولا منك حتى تنتهي"));
  // The end is taken from the client's own sim, which shows that the shield arrived with the
  // adopted state.
  const std::int64_t end = c->sim().season().shieldUntil(egypt);
  ASSERT_GE(end, c->state().day);
  const ProtectionView view = findByName<ProtectionSheet>(&app, QStringLiteral("protection"))->view();
  EXPECT_EQ(view.bought, QStringLiteral("1 من 2"));
  EXPECT_EQ(view.now, protectionLeftText(end, c->state().day, 60));
  EXPECT_TRUE(view.now.endsWith(QStringLiteral(" ساعات"))) << "the hours counted as words are";
  EXPECT_EQ(view.blocked, QStringLiteral("دولتك تحت الحماية الآن"));
  EXPECT_FALSE(findByName<QAbstractButton>(&app, QStringLiteral("protection-buy"))->isEnabled());
  shoot(QStringLiteral("protection-online"));
  closeSheets();

  // Libya has fallen: Egypt holds one of its provinces, the refuge counts it.
  const std::vector<int> home = server.war().homeland(libya);
  ASSERT_FALSE(home.empty());
  // The fall is written straight into the server's state, with no command and no answer, and
  // reaches the client through replaceState alone.
  server.state.countries[static_cast<std::size_t>(libya)].refugee = true;
  server.state.provinces[static_cast<std::size_t>(home.front())].occupier = egypt;
  c->replaceState(server.state, {});
  navigate(page, c.get(), ShowRefuge{});
  settle();
  // A reference into the open sheet, so it may be read only until closeSheets() below; the
  // protection view above was copied.
  const RefugeView& refuge = findByName<Refuge>(&app, QStringLiteral("refuge"))->view();
  ASSERT_EQ(refuge.cards.size(), 1u);
  EXPECT_EQ(refuge.cards[0].country, libya);
  EXPECT_TRUE(refuge.cards[0].sender.startsWith(QStringLiteral("لاجئ سياسي - ")));
  // Only home.front() was given to Egypt, so the line counts 1 out of the size of the homeland.
  EXPECT_EQ(
      findByName<QLabel>(&app, QStringLiteral("refuge-line-") + QString::number(libya))->text(),
      QStringLiteral("حُرِّر من أرضه الآن 1 من ") + QString::number(home.size()) + QStringLiteral(" إقليم"));
  shoot(QStringLiteral("refuge-online"));
  closeSheets();
  // The sheets were given this controller, so it is destroyed only once they are closed.
  c.reset();
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
