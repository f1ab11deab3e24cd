// The controller's selection, map mode, visits, refresh, command entry, saving
// and disposal, watched through its change signal.
#include <set>

#include "game/controller_fixture.h"
#include "support/await_future.h"
#include "support/fake_online_session.h"
#include "ui/map/map_camera.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"

namespace dravik {
// Drives a controller made by the fixture and counts its `changed` signals, since views learn of
// new state through that signal. Next to the count, the tests compare two numbers: the revision,
// which a refresh raises, and the map version, which rises when the map needs new colours.
// Commands are followed on both paths, applied locally in single-player and sent through a fake
// session online. Disposal is checked from both sides: what it must stop, and what must still
// complete afterwards.
inline namespace DRAVIK_UNITY_ID {

namespace province = fixture::province;
namespace country = fixture::country;

// Adds nothing to the shared fixture and only gives these tests a suite name of their own.
class GameControllerTest : public test::ControllerTest {};

TEST_F(GameControllerTest, OnlyANewMapModeRecoloursAndNotifies) {
  auto c = make();
  QSignalSpy spy(c.get(), &GameController::changed);
  // Political is the mode a new controller starts in, so setting it changes nothing and must
  // neither notify nor recolour.
  c->selection().setMode(MapMode::political);
  EXPECT_EQ(spy.count(), 0);
  EXPECT_EQ(c->map().version(), 0);
  c->selection().setMode(MapMode::economy);
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(c->map().version(), 1);
  c->selection().setMode(MapMode::economy);
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(c->map().version(), 1);
}

TEST_F(GameControllerTest, OnlyTheFirstVisitOfAKeyNotifies) {
  GameState state = fixtureState();
  state.stats.insertOrAssign("mission", 13);  // the guide is through: a visit passes no step of it
  auto c = make(std::move(state));
  QSignalSpy spy(c.get(), &GameController::changed);
  // Visits form a set: the second visit of the same key adds nothing and stays silent, so three
  // calls give two signals.
  c->guide().visit(QStringLiteral("map"));
  c->guide().visit(QStringLiteral("map"));
  EXPECT_EQ(spy.count(), 1);
  c->guide().visit(QStringLiteral("economy"));
  EXPECT_EQ(spy.count(), 2);
  EXPECT_EQ(c->guide().visited(), (std::set<QString>{QStringLiteral("map"), QStringLiteral("economy")}));
}

TEST_F(GameControllerTest, SelectingAProvinceSelectsItsController) {
  GameState state = fixtureState();
  // Puts the province under an occupier who is not its owner, so the cases can tell control from
  // ownership.
  state.provinces[province::balEast].occupier = country::arvand;
  auto c = make(std::move(state));
  QSignalSpy spy(c.get(), &GameController::changed);
  struct Case {
    const char* name;
    std::optional<int> province;
    std::optional<int> country;
  };
  const Case cases[] = {
      {"own land", province::kesCapital, country::kestria},
      {"occupied land goes to its occupier", province::balEast, country::arvand},
      {"neutral land", province::frontier, -1},
      {"none clears both", std::nullopt, std::nullopt},
      {"none again still notifies", std::nullopt, std::nullopt},
  };
  int notified = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    c->selection().selectProvince(k.province);
    EXPECT_EQ(c->selection().selectedProvince(), k.province);
    EXPECT_EQ(c->selection().selectedCountry(), k.country);
    // Each call notifies once, even the last one, which clears a selection that is already empty;
    // the expected count therefore rises with every case.
    EXPECT_EQ(spy.count(), ++notified);
  }
}

// The selection stores the army's id and looks the army up on each call. Once army 77 is gone the
// lookup gives null while the id remains, so callers must check the pointer even when an id is
// selected.
TEST_F(GameControllerTest, ADestroyedArmyLeavesTheIdSelectedButNoArmy) {
  GameState state = fixtureState();
  state.armies.emplace_back(77, country::arvand, "الجيش الأول", province::arvCapital, UnitMap{});
  auto c = make(std::move(state));
  QSignalSpy spy(c.get(), &GameController::changed);
  EXPECT_EQ(c->selection().selectedArmy(), nullptr);
  c->selection().selectArmy(77);
  EXPECT_EQ(spy.count(), 1);
  ASSERT_NE(c->selection().selectedArmy(), nullptr);
  EXPECT_EQ(c->selection().selectedArmy()->id, 77);

  c->stateForTests().armies.clear();
  c->refresh();
  EXPECT_EQ(c->selection().selectedArmy(), nullptr);
  EXPECT_EQ(c->selection().selectedArmyId(), 77);
}

TEST_F(GameControllerTest, RefreshRaisesTheRevisionAndWithTheMapFlagTheMapVersion) {
  auto c = make();
  QSignalSpy spy(c.get(), &GameController::changed);
  c->refresh();
  EXPECT_EQ(c->revision(), 1);
  EXPECT_EQ(c->map().version(), 0);
  c->refresh(true);
  EXPECT_EQ(c->revision(), 2);
  EXPECT_EQ(c->map().version(), 1);
  EXPECT_EQ(spy.count(), 2);

  // After disposal a refresh does nothing at all: revision, map version and signal count keep the
  // values 2, 1 and 2.
  c->dispose();
  c->refresh(true);
  EXPECT_EQ(c->revision(), 2);
  EXPECT_EQ(c->map().version(), 1);
  EXPECT_EQ(spy.count(), 2);
}

// The state changes inside `act`, but the answer is delivered later by the event loop, so a caller
// can attach its continuation before the future finishes.
TEST_F(GameControllerTest, SinglePlayerCommandsApplyAtOnceAndAnswerInOrderThroughTheEventLoop) {
  auto c = make();
  QSignalSpy spy(c.get(), &GameController::changed);
  const double influence = c->state().countries[0].influence;
  std::vector<std::string> answers;
  QFuture<CommandResult> first = c->act(GameCommand{"guide", {{"s", "capital"}}});
  EXPECT_GT(c->state().countries[0].influence, influence);  // applied before act returned
  EXPECT_EQ(c->revision(), 1);
  EXPECT_EQ(c->map().version(), 1);
  EXPECT_EQ(spy.count(), 1);
  // Claims the same guide step again. The second command must fail, which also shows that the
  // first had taken effect by then.
  QFuture<CommandResult> second = c->act(GameCommand{"guide", {{"s", "capital"}}});
  for (QFuture<CommandResult>* f : {&first, &second})
    f->then([&answers](CommandResult r) { answers.push_back(r.msg.value_or("")); });
  EXPECT_FALSE(first.isFinished());
  EXPECT_TRUE(answers.empty());

  test::runFrame();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(first.result().ok);
  // `rfind` from position 0 returns 0 only if the text starts with the prefix; the reward after it
  // is left open.
  EXPECT_EQ(answers[0].rfind("مكافأة الخطوة: ", 0), 0u);
  EXPECT_FALSE(second.result().ok);
  EXPECT_EQ(answers[1], "استلمت مكافأة هذه الخطوة من قبل");
}

TEST_F(GameControllerTest, OnlineCommandsRefreshWhenTheServerAnswers) {
  auto c = make();
  test::FakeOnlineSession session;
  c->online().setSession(&session);
  QSignalSpy spy(c.get(), &GameController::changed);

  QFuture<CommandResult> answer = c->act(GameCommand::train(5));
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::train(5));
  // Sending alone changes nothing that views could show, so there is no signal until the answer
  // arrives.
  EXPECT_EQ(spy.count(), 0);
  session.answer(CommandResult::done("تم"));
  ASSERT_TRUE(test::await(answer));
  EXPECT_EQ(answer.result(), CommandResult::done("تم"));
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(c->map().version(), 1);

  // Without a link the session's own failure comes back, and the views refresh all the same.
  session.linked = false;
  answer = c->act(GameCommand::train(5));
  ASSERT_TRUE(test::await(answer));
  EXPECT_EQ(answer.result(), CommandResult::fail("لا يوجد اتصال بالخادم الآن"));
  EXPECT_EQ(spy.count(), 2);
  EXPECT_EQ(c->map().version(), 2);
  // The count of sent commands stays at 1: the second never left, yet its caller got a result and
  // the views were refreshed.
  EXPECT_EQ(session.sent.size(), 1u);
}

// Whoever waits for the command still gets its result after disposal, but the controller stays
// untouched, with its revision at 0.
TEST_F(GameControllerTest, AnAnswerAfterDisposeCompletesWithoutRefreshing) {
  auto c = make();
  test::FakeOnlineSession session;
  c->online().setSession(&session);
  QFuture<CommandResult> answer = c->act(GameCommand::train(5));
  c->dispose();
  session.answer(CommandResult::fail("لا"));
  ASSERT_TRUE(test::await(answer));
  EXPECT_EQ(answer.result(), CommandResult::fail("لا"));
  EXPECT_EQ(c->revision(), 0);
}

TEST_F(GameControllerTest, DisposeStopsTheClockClosesTheSessionAndDropsListeners) {
  auto c = make();
  test::FakeOnlineSession session;
  int heard = 0;
  QObject::connect(c.get(), &GameController::changed, [&heard] { ++heard; });
  QObject::connect(&c->celebration(), &CelebrationNotifier::changed, [&heard] { ++heard; });
  QObject::connect(&c->map().camera(), &MapCamera::changed, [&heard] { ++heard; });
  // Starts the clock so that there is a timer for disposal to cancel. The counter is reset
  // afterwards because changing the speed may itself notify.
  c->clock().setSpeed(1);
  heard = 0;
  c->online().setSession(&session);
  c->dispose();
  EXPECT_EQ(clock.pendingTimers(), 0);
  EXPECT_EQ(session.closes, 1);
  // Each of these calls could reach one of the connected listeners or the session; after disposal
  // none of them may.
  c->celebrate({.title = QStringLiteral("x")});
  c->map().camera().setViewport(QSizeF(800, 600));
  c->clock().setBackground(true);
  EXPECT_TRUE(session.backgrounds.empty());
  // Advances the fixture's clock, not the game's: a timer that had survived would fire now and
  // move the day on from 0.
  clock.advance(10000);
  EXPECT_EQ(c->state().day, 0);
  EXPECT_EQ(heard, 0);
  c.reset();
  // Destroying a controller that is already disposed must not close the session a second time.
  EXPECT_EQ(session.closes, 1);
}

TEST_F(GameControllerTest, FlyingToAProvinceMovesOnlyTheCamera) {
  auto c = make();
  QSignalSpy spy(c.get(), &GameController::changed);
  c->selection().flyToProvince(province::kesCapital, 3);
  // The viewport gets its size only after the flight, so the target must survive the resize: the
  // province ends up in the middle of 800 by 600, at 400 and 300, within one pixel.
  c->map().camera().setViewport(QSizeF(800, 600));
  const ProvinceDef& def = c->sim().atlas().provinces[province::kesCapital];
  const QPointF middle = c->map().camera().toScreen(QPointF(def.mapX, def.mapY));
  EXPECT_NEAR(middle.x(), 400, 1);
  EXPECT_NEAR(middle.y(), 300, 1);
  EXPECT_NEAR(c->map().camera().zoom(), 3, 1e-9);
  EXPECT_EQ(spy.count(), 0);
  EXPECT_EQ(c->selection().selectedProvince(), std::nullopt);
}

TEST_F(GameControllerTest, SavesGoToTheNamedSlotAndAutosavesToAuto) {
  auto c = make();
  QSignalSpy spy(c.get(), &GameController::changed);
  ASSERT_TRUE(test::await(c->saveTo(QStringLiteral("slot2"))));
  ASSERT_TRUE(test::await(c->autosave()));
  // The trailing underscore avoids `slots`, which Qt defines as a macro.
  std::vector<QString> slots_;
  // A separate service reads the same directory, so the check sees what is on disk and not what
  // the controller remembers.
  for (const SaveInfo& info : SaveService(dir.path() + QStringLiteral("/saves")).list())
    slots_.push_back(info.slot);
  std::sort(slots_.begin(), slots_.end());
  EXPECT_EQ(slots_, (std::vector<QString>{QStringLiteral("auto"), QStringLiteral("slot2")}));
  EXPECT_EQ(spy.count(), 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
