// The single-player day clock on a hand-moved clock: speeds, the background
// rule, what each day does with its notices and news, map recolouring, the
// rank celebration, the automatic pause and the month's report.
#include <QThreadPool>

#include "game/controller_fixture.h"
#include "support/await_future.h"
#include "support/fake_online_session.h"
#include "support/limit_clock.h"
#include "ui/format.h"

#include "engine/core/texts.h"
#include "rules/achievements.h"
#include "rules/crises.h"

namespace dravik {
// Runs game days by moving a test clock and checks what each of them leaves behind. The usual path
// is that make() builds a controller, the test edits its state or queues notices, a speed starts
// the timer, and moving `clock` fires it, so the day has run by the time advance() returns.
// Results are read from the state, alerts, breaking news, celebration and map, or from the
// recorded haptics and sounds. Whatever a day should see must be in place before the time moves,
// and a pause ends the run until a speed is set again. The last two tests attach an online
// session, which supplies the day fraction and takes the background changes.
inline namespace DRAVIK_UNITY_ID {

namespace province = fixture::province;
namespace country = fixture::country;

class DayClockTest : public test::ControllerTest {
 protected:
  /// Runs `days` game days at speed 4 and leaves the clock paused.
  void runDays(GameController& c, int days) {
    // A notice that pauses during the run cuts it short: the rest of the time passes with no timer
    // set, so fewer than `days` days are run. Setting the speed here also restarts a clock that an
    // earlier run left paused.
    c.clock().setSpeed(4);
    // Speed 4 has a 280 ms day, so the move ends exactly on the last day's timer, as 3 days take
    // 840 ms. The 64-bit factor keeps the product from being computed as int.
    clock.advance(std::int64_t{280} * days);
    c.clock().pause();
  }

  /// The slots in the saves folder once the autosaves have landed: each packs its world on the pool,
  /// then writes it on the pool from a step the event loop starts.
  std::vector<SaveInfo> landedSaves() const {
    // Reads the folder through a service of its own, so the result is what reached the disk and
    // not what the controller remembers.
    const SaveService saves(dir.path() + QStringLiteral("/saves"));
    QThreadPool& pool = *QThreadPool::globalInstance();
    // An entry in the list is not enough to stop, since a pool thread may still be writing. Each
    // round drains the pool and then runs a frame, which lets the event loop start the write that
    // follows the packing. When no save ever arrives, 20 rounds end the wait and the empty list
    // goes back to the caller.
    for (int i = 0; i < 20 && (saves.list().empty() || pool.activeThreadCount() > 0); ++i) {
      pool.waitForDone();
      test::runFrame();
    }
    return saves.list();
  }
};

TEST_F(DayClockTest, EachSpeedRunsADayPerItsInterval) {
  struct Case {
    int speed;
    int ms;
  };
  const Case cases[] = {{1, 3000}, {2, 1400}, {3, 650}, {4, 280}};
  auto c = make();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.speed);
    const std::int64_t day = c->state().day;
    c->clock().setSpeed(k.speed);
    // Stops one millisecond short of the interval, so the next step shows the day falling exactly
    // on it. At speed 3 nothing has run at 649 ms and the day has run at 650.
    clock.advance(k.ms - 1);
    EXPECT_EQ(c->state().day, day);
    clock.advance(1);
    EXPECT_EQ(c->state().day, day + 1);
    // A second full interval shows that the timer is set again after a day without another
    // setSpeed.
    clock.advance(k.ms);
    EXPECT_EQ(c->state().day, day + 2);
    c->clock().pause();
  }
  clock.advance(10000);
  // Four speeds ran two days each, which makes 8, and the 10000 ms after the last pause added
  // none.
  EXPECT_EQ(c->state().day, 8);
  EXPECT_EQ(clock.pendingTimers(), 0);
}

// A busy interface takes up each day a little after its time: the days keep their schedule all
// the same, and only a stall longer than a day starts it again.
TEST_F(DayClockTest, ADayTakenUpLateKeepsTheNextOnItsTime) {
  struct Case {
    const char* name;
    std::vector<int> lateBy;  // how long after its time each day's timer is taken up
    std::vector<int> nextIn;  // then how far the next day is
  };
  // The next wait is the interval less the lateness, so the schedule does not drift. In the second
  // case a day taken up 10 ms late leaves 270 ms, the next one comes 38 ms after that and leaves
  // 242, one on time leaves 280, and 25 ms late leaves 255. A lateness of 280 or more starts a
  // fresh interval: it leaves neither a zero wait nor a burst of missed days.
  const Case cases[] = {
      {"on time", {0, 0}, {280, 280}},
      {"late behind a day's work", {10, 38, 0, 25}, {270, 242, 280, 255}},
      {"a stall of a whole day", {280, 9}, {280, 271}},
      {"a stall of days", {1000, 0}, {280, 280}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Declared before the controller, so it is destroyed after it and outlives the timers the
    // controller sets.
    test::LimitClock late;  // fires a timer only when moved past it, as the event loop gets to it
    auto c = make();
    c->clock().setSpeed(4);
    std::int64_t wait = 280;
    for (std::size_t i = 0; i < k.lateBy.size(); ++i) {
      SCOPED_TRACE(i);
      // One move covers the wait and the lateness together, so the timer is taken up at the end of
      // it. In the 1000 ms case the move is 1280 ms, more than four days long, and still runs one
      // day.
      late.advance(wait + k.lateBy[i]);
      EXPECT_EQ(c->state().day, static_cast<std::int64_t>(i) + 1) << "one day, however late";
      EXPECT_EQ(late.nextDueIn(), k.nextIn[i]);
      // The next round starts from the wait the clock reports, so an error in one day's schedule
      // would carry into the following ones.
      wait = late.nextDueIn();
    }
    c->clock().pause();
  }
}

TEST_F(DayClockTest, ANewSpeedClicksAndNotifiesTheSameSpeedDoesNothing) {
  auto c = make();
  QSignalSpy spy(c.get(), &GameController::changed);
  c->clock().setSpeed(2);
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(haptics.take(), std::vector<Haptic>{Haptic::selection});
  c->clock().setSpeed(2);
  // Still 1: repeating the speed in force neither notifies nor clicks.
  EXPECT_EQ(spy.count(), 1);
  EXPECT_TRUE(haptics.take().empty());
  // A new speed does not move the day's start: its first day is one full interval away.
  clock.advance(1000);
  c->clock().setSpeed(3);
  // 1000 of speed 2's 1400 ms had passed at the change. Were they credited to the new day, it
  // would have run well before these 649 ms were over.
  clock.advance(649);
  EXPECT_EQ(c->state().day, 0);
  clock.advance(1);
  EXPECT_EQ(c->state().day, 1);
}

TEST_F(DayClockTest, TheBackgroundKeepsThePartOfTheDayAlreadyRun) {
  auto c = make();
  QSignalSpy spy(c.get(), &GameController::changed);
  c->clock().setSpeed(1);
  clock.advance(1200);
  c->clock().setBackground(true);
  // A minute in the background is twenty days' worth at speed 1, and none of it counts.
  clock.advance(60000);
  EXPECT_EQ(c->state().day, 0);
  c->clock().setBackground(false);
  // 1200 of the 3000 ms ran before the background, so 1800 are left on the return. After 1799 the
  // day is still open and its fraction is (1200 + 1799) / 3000.
  clock.advance(1799);
  EXPECT_EQ(c->state().day, 0);
  EXPECT_NEAR(c->clock().dayFraction(), 2999.0 / 3000, 1e-9);
  clock.advance(1);
  EXPECT_EQ(c->state().day, 1);
  EXPECT_EQ(c->clock().dayFraction(), 0);
  // The shortened wait applies to the interrupted day alone; the one after it takes the full 3000
  // ms again.
  clock.advance(2999);
  EXPECT_EQ(c->state().day, 1);
  clock.advance(1);
  EXPECT_EQ(c->state().day, 2);
  EXPECT_EQ(spy.count(), 3);  // the speed and two days; the background itself never notifies
}

TEST_F(DayClockTest, PausedInTheBackgroundNothingStartsUntilTheReturn) {
  auto c = make();
  c->clock().setBackground(true);
  c->clock().setBackground(false);
  // Returning from the background must not start a clock that was paused when it went there.
  clock.advance(10000);
  EXPECT_EQ(clock.pendingTimers(), 0);

  c->clock().setBackground(true);
  c->clock().setSpeed(1);
  // A speed chosen in the background is kept but sets no timer until the return.
  EXPECT_EQ(clock.pendingTimers(), 0);
  clock.advance(10000);
  EXPECT_EQ(c->state().day, 0);
  c->clock().setBackground(false);
  // No part of a day had run before the return, so the wait is the whole 3000 ms and not a
  // remainder.
  clock.advance(2999);
  EXPECT_EQ(c->state().day, 0);
  clock.advance(1);
  EXPECT_EQ(c->state().day, 1);
}

TEST_F(DayClockTest, SpeedAndPauseCancelAPendingResume) {
  auto c = make();
  c->clock().setSpeed(1);
  clock.advance(1000);
  c->clock().setBackground(true);
  c->clock().setBackground(false);
  // The return has left the remaining 2000 ms of the day pending. The pause has to cancel that
  // shortened wait too, or a day would run on a paused clock.
  c->clock().pause();
  clock.advance(10000);
  EXPECT_EQ(c->state().day, 0);
  EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(DayClockTest, AWarNoticeWithPauseAlarmsRecordsAndPauses) {
  auto c = make();
  c->clock().setSpeed(4);
  queue(*c, NoticeKind::war, "أعلنت كستريا الحرب علينا", {.pause = true, .alert = true});
  // Drops the click that setSpeed made, so the comparison after the day holds only what the day
  // itself caused.
  haptics.take();
  clock.advance(280);
  // The impact, then the pause's own click.
  EXPECT_EQ(haptics.take(), (std::vector<Haptic>{Haptic::heavy, Haptic::selection}));
  EXPECT_EQ(played(), std::vector<std::string>{"alert"});
  ASSERT_EQ(c->alerts().toasts().size(), 1u);
  EXPECT_EQ(c->alerts().toasts()[0]->text, "أعلنت كستريا الحرب علينا");
  ASSERT_EQ(c->alerts().log().size(), 1u);
  // Compares the pointers, not the texts: the log entry and the toast must hold the same notice
  // object.
  EXPECT_EQ(c->alerts().log()[0].notice, c->alerts().toasts()[0]);  // one notice, shared
  EXPECT_EQ(c->alerts().log()[0].date, c->state().date());
  ASSERT_EQ(c->alerts().important().size(), 1u);
  EXPECT_EQ(c->clock().speed(), 0);
  // The day takes the notices out of the simulation's queue; one left there would be reported
  // again the next day.
  EXPECT_TRUE(c->sim().notices.empty());
  // Time for 35 more days at speed 4 passes, and the day number stays at 1 because the pause
  // removed the timer.
  clock.advance(10000);
  EXPECT_EQ(c->state().day, 1);
}

TEST_F(DayClockTest, TheDaysSoundFollowsItsGravestNotice) {
  struct Case {
    const char* name;
    std::vector<NoticeKind> kinds;
    std::vector<std::string> sounds;
  };
  // A day makes one sound at most, however many notices it brings. Danger outranks success even
  // when the success was queued first, a finished construction sounds like a success, and
  // information, diplomacy and warnings are silent.
  const Case cases[] = {
      {"success and danger", {NoticeKind::success, NoticeKind::danger}, {"alert"}},
      {"war without a pause", {NoticeKind::war}, {"alert"}},
      {"success", {NoticeKind::info, NoticeKind::success}, {"success"}},
      {"construction", {NoticeKind::construction}, {"success"}},
      {"only news", {NoticeKind::info, NoticeKind::diplomacy, NoticeKind::warning}, {}},
      {"a quiet day", {}, {}},
  };
  auto c = make();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    for (NoticeKind kind : k.kinds) queue(*c, kind, "خبر");
    runDays(*c, 1);
    // One controller serves all the cases, so the sounds taken here must be only those since the
    // last round. Otherwise the two silent cases at the end would still see the earlier ones.
    EXPECT_EQ(played(), k.sounds);
    const std::vector<Haptic> impulses = haptics.take();
    // runDays makes selection clicks of its own when it sets the speed and pauses, so only the
    // heavy impulse is counted. The war case shows that the kind alone does not bring the impact;
    // the war notice that also pauses and alerts does.
    EXPECT_EQ(std::count(impulses.begin(), impulses.end(), Haptic::heavy), 0);
  }
}

TEST_F(DayClockTest, ToastsKeepTheNewestFourTheLogKeepsEveryNotice) {
  auto c = make();
  // The even numbers carry the alert flag, so n0, n2, n4 and n6 belong in the important list as
  // well as the log.
  for (int i = 0; i < 7; ++i) queue(*c, NoticeKind::info, "n" + std::to_string(i), {.alert = i % 2 == 0});
  runDays(*c, 1);
  std::vector<std::string> toasts;
  for (const NoticePtr& n : c->alerts().toasts()) toasts.push_back(n->text);
  // Toasts run from oldest to newest, while the log and the important list put the newest first.
  // Code that wants the latest notice therefore takes back() here and front() there.
  EXPECT_EQ(toasts, (std::vector<std::string>{"n3", "n4", "n5", "n6"}));
  std::vector<std::string> log;
  for (const AlertEntry& e : c->alerts().log()) log.push_back(e.notice->text);
  EXPECT_EQ(log, (std::vector<std::string>{"n6", "n5", "n4", "n3", "n2", "n1", "n0"}));
  std::vector<std::string> important;
  for (const AlertEntry& e : c->alerts().important()) important.push_back(e.notice->text);
  EXPECT_EQ(important, (std::vector<std::string>{"n6", "n4", "n2", "n0"}));
}

TEST_F(DayClockTest, TheAlertListsStopAtTheirLimits) {
  auto c = make();
  // 195 is under the log's limit of 200, so trimming the list has no reason to lower the read
  // count, and it must come out unchanged.
  c->alerts().setReadForTests(195);
  for (int i = 0; i < 205; ++i) queue(*c, NoticeKind::info, "n" + std::to_string(i), {.alert = true});
  runDays(*c, 1);
  // Notices n0 to n204 arrive in one day. The log keeps the newest 200, which ends it at n5, and
  // the important list keeps the newest 60, which ends it at n145, as 204 - 60 + 1 = 145.
  EXPECT_EQ(c->alerts().log().size(), 200u);
  EXPECT_EQ(c->alerts().log().front().notice->text, "n204");
  EXPECT_EQ(c->alerts().log().back().notice->text, "n5");
  EXPECT_EQ(c->alerts().important().size(), 60u);
  EXPECT_EQ(c->alerts().important().back().notice->text, "n145");
  EXPECT_EQ(c->alerts().read(), 195);
}

TEST_F(DayClockTest, BreakingNewsComesOnlyFromTodaysImportantItems) {
  auto c = make();
  GameState& s = c->stateForTests();
  // Tomorrow's day number is today once the day has run.
  s.addNews(NewsItem(0, NewsKind::war, "أمس المهم", {.importance = 3}));
  // Of the three items only this one qualifies: the first is important but dated day 0, and the
  // third is dated day 1 but has importance 2.
  s.addNews(NewsItem(1, NewsKind::war, "اليوم المهم", {.importance = 3}));
  s.addNews(NewsItem(1, NewsKind::economy, "اليوم العادي", {.importance = 2}));
  haptics.take();
  runDays(*c, 1);
  ASSERT_NE(c->breaking().item(), nullptr);
  EXPECT_EQ(c->breaking().item()->titleAr, "اليوم المهم");
  EXPECT_EQ(c->breaking().at(), 1);
  // Counts in the recorded list without draining it. The selection clicks of runDays are in there
  // too, so only the heavy ones are compared.
  EXPECT_EQ(std::count(haptics.impulses.begin(), haptics.impulses.end(), Haptic::heavy), 1);

  // A day whose news is all older keeps the item on show.
  runDays(*c, 1);
  EXPECT_EQ(c->breaking().item()->titleAr, "اليوم المهم");
  // The number stays at 1 although day 2 has run, so it belongs to the item on show and does not
  // follow the current day.
  EXPECT_EQ(c->breaking().at(), 1);
}

TEST_F(DayClockTest, OnlyARiseInRankCelebrates) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> ranks;  // before each day
    bool celebrates;
    bool worldEndsOnTheLastDay = false;
  };
  // A lower number is a better rank, and 0 means unranked. A first rank after 0 has nothing to
  // rise from, so it does not celebrate. In {12, 0, 9} the 0 is passed over and 9 is compared with
  // 12.
  const Case cases[] = {
      {"12 to 9", {12, 9}, true},
      {"9 to 12", {9, 12}, false},
      {"unranked to 5", {0, 5}, false},
      {"unranked in between keeps the last rank", {12, 0, 9}, true},
      {"the same rank", {4, 4}, false},
      // The outcome's dialog stands alone: the card of the rise was drawn under it, an empty frame.
      {"12 to 9 on the day the world ends", {12, 9}, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A fresh controller for each case, because the last rank it saw carries over from day to day
    // and would reach into the next case.
    auto c = make();
    for (std::size_t day = 0; day < k.ranks.size(); ++day) {
      c->stateForTests().countries[country::arvand].rank = k.ranks[day];
      // With the player's country no longer alive, the day that follows ends the game. The rise
      // from 12 to 9 falls on that same day, so the two compete.
      if (k.worldEndsOnTheLastDay && day + 1 == k.ranks.size())
        c->stateForTests().countries[country::arvand].alive = false;
      runDays(*c, 1);
    }
    if (k.worldEndsOnTheLastDay) {
      // Checks the premise first: without an ended world, a missing celebration would prove
      // nothing about the outcome taking precedence.
      ASSERT_TRUE(c->state().outcome.over());
    }
    const CelebrationPtr& shown = c->celebration().value();
    EXPECT_EQ(shown != nullptr, k.celebrates);
    if (shown) {
      EXPECT_EQ(shown->title, QStringLiteral("تقدّم في الترتيب العالمي!"));
      // The fixed #9 works because both cases that celebrate end at rank 9. A new celebrating case
      // with another final rank needs its own text.
      EXPECT_EQ(shown->text, QString::fromStdString(c->state().nameOf(country::arvand)) +
                                 QStringLiteral(" الآن في المركز #9"));
      EXPECT_EQ(shown->color, QColor::fromRgba(0xFFF59E0B));
    }
  }
}

TEST_F(DayClockTest, DynamicModesRecolourOnTheirDays) {
  struct Case {
    MapMode mode;
    std::int64_t day;
    bool recolours;
  };
  const Case cases[] = {
      {MapMode::economy, 30, true},   {MapMode::economy, 31, false},   {MapMode::unrest, 15, true},
      {MapMode::diplomacy, 14, true}, {MapMode::alliances, 15, false}, {MapMode::political, 30, false},
      {MapMode::military, 28, false},
  };
  for (const Case& k : cases) {
    // Packs the mode and the day into one number for the failure message: a mode with value 2 on
    // day 30 reads 2030.
    SCOPED_TRACE(static_cast<int>(k.mode) * 1000 + k.day);
    EXPECT_EQ(MapCanvas::modeIsDynamic(k.mode, k.day), k.recolours);
  }
  auto c = make();
  c->selection().setMode(MapMode::economy);
  runDays(*c, 29);
  // Read after the mode was set and 29 days were run, so recolouring from either is already in the
  // count and day 30 stands alone.
  const int before = c->map().version();
  runDays(*c, 1);
  EXPECT_EQ(c->map().version(), before + 1);  // day 30, nothing changed hands
  runDays(*c, 1);
  EXPECT_EQ(c->map().version(), before + 1);
}

TEST_F(DayClockTest, TheControlHashMovesWithOwnersOccupiersAndScars) {
  const GameState base = fixtureState();
  const std::int64_t h = MapCanvas::controlHash(base);
  // The hash must stay within 0 to 2^30 - 1, both for the base state and after each change below.
  EXPECT_GE(h, 0);
  EXPECT_LT(h, std::int64_t{1} << 30);
  struct Case {
    const char* name;
    // Lambdas without captures convert to plain function pointers, so each case can carry its own
    // edit.
    void (*change)(GameState&);
  };
  const Case cases[] = {
      {"an owner", [](GameState& s) { s.provinces[province::balEast].owner = country::arvand; }},
      {"an occupier", [](GameState& s) { s.provinces[province::balEast].occupier = country::arvand; }},
      {"neutral land taken", [](GameState& s) { s.provinces[province::frontier].owner = country::sundar; }},
      {"a scar", [](GameState& s) { s.provinces[province::kesMarsh].nuclearScar = NuclearScar{}; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Edits a copy, so the cases do not add up and each hash differs from the base by one change
    // alone.
    GameState changed = base;
    k.change(changed);
    const std::int64_t moved = MapCanvas::controlHash(changed);
    EXPECT_NE(moved, h);
    EXPECT_LT(moved, std::int64_t{1} << 30);
    EXPECT_GE(moved, 0);
  }

  // A day on which a province changed hands recolours any mode.
  auto c = make();
  // One day runs before the version is read, so a recolouring on that first day is not taken for
  // the effect of the occupier.
  runDays(*c, 1);
  const int before = c->map().version();
  c->stateForTests().provinces[province::balEast].occupier = country::arvand;
  runDays(*c, 1);
  EXPECT_EQ(c->map().version(), before + 1);
  // The occupier is still there but nothing new has changed, so the map stays as it is: a day is
  // compared with the one before it, not with the start of the game.
  runDays(*c, 1);
  EXPECT_EQ(c->map().version(), before + 1);
}

TEST_F(DayClockTest, AFinishedWorldStopsAndNoSpeedRestartsIt) {
  auto c = make();
  c->clock().setSpeed(2);
  // The world ends while a timer is already pending. That timer still fires at 1400 ms, and it is
  // this firing that sets the speed to 0.
  c->stateForTests().outcome.status = "defeat";
  clock.advance(1400);
  EXPECT_EQ(c->state().day, 0);  // the engine runs no day of a finished world
  EXPECT_EQ(c->clock().speed(), 0);
  QSignalSpy spy(c.get(), &GameController::changed);
  c->clock().setSpeed(3);
  // The speed is stored and announced as usual even in a finished world; only the timer is
  // withheld. Code that reads speed() cannot conclude from a value above 0 that days are running.
  EXPECT_EQ(c->clock().speed(), 3);
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(clock.pendingTimers(), 0);
  clock.advance(10000);
  // Both new speeds emitted changed(), yet the revision is 1, so it does not count those signals
  // one for one.
  EXPECT_EQ(c->revision(), 1);
}

TEST_F(DayClockTest, APendingEventPausesWhenTheWorldSaysSo) {
  for (bool pauseOnEvents : {true, false}) {
    SCOPED_TRACE(pauseOnEvents);
    GameState state = fixtureState();
    state.settings.pauseEvents = pauseOnEvents;
    auto c = make(std::move(state));
    c->clock().setSpeed(4);
    PendingEvent event;
    event.eventId = "flood";
    // The event goes straight into the state with no notice beside it, so the pause has to come
    // from the pending list itself.
    c->stateForTests().pendingEvents.push_back(event);
    clock.advance(280);
    // With the switch off the event stays pending and the clock keeps speed 4, with no cause
    // recorded.
    EXPECT_EQ(c->clock().speed(), pauseOnEvents ? 0 : 4);
    EXPECT_EQ(c->clock().pauseCause().has_value(), pauseOnEvents);
    if (pauseOnEvents) {
      EXPECT_EQ(c->clock().pauseCause()->key, QStringLiteral("e"));
    }
    c->clock().pause();
  }
}

TEST_F(DayClockTest, EachAutomaticPauseFollowsItsSwitchAndNamesItsCause) {
  const std::string crisis = crisisDefs().front().name + "! اختر كيف تواجهها من بطاقة الاقتصاد العالمي";
  struct Case {
    const char* name;
    NoticeKind kind;
    std::string text;
    NoticeOptions options;
    const char* key;  // the switch that governs it; "" for none
  };
  // Four of these cases are of kind danger, yet three answer to "w" and the crisis to "e", so the
  // kind alone does not pick the switch. An offer answers to "p". The election has no switch and
  // stops the clock in any case.
  const std::vector<Case> cases = {
      {"war", NoticeKind::war, "أعلنت كستريا الحرب علينا", {.pause = true}, "w"},
      {"army lost",
       NoticeKind::danger,
       "الجيش الأول: انهار",
       {.province = province::arvCapital, .pause = true},
       "w"},
      {"troops massing on our border",
       NoticeKind::danger,
       "استخباراتنا: كستريا تحشد قواتها على حدودنا!",
       {.pause = true, .topic = "war"},
       "w"},
      {"capital lost",
       NoticeKind::danger,
       "خسرنا السيطرة على أرفاند",
       {.province = province::arvCapital, .pause = true, .alert = true},
       "w"},
      {"crisis", NoticeKind::danger, crisis, {.pause = true}, "e"},
      {"event", NoticeKind::event, "فيضان في العاصمة", {.pause = true}, "e"},
      {"offer",
       NoticeKind::diplomacy,
       "كستريا تقترح اتفاقية تجارة حرة",
       {.pause = true, .topic = "diplomacy"},
       "p"},
      {"election", NoticeKind::success, "فزتم في الانتخابات! الشرعية +12", {.pause = true}, ""},
  };
  for (const Case& k : cases) {
    for (bool on : {true, false}) {
      SCOPED_TRACE(std::string(k.name) + (on ? " on" : " off"));
      GameState state = fixtureState();
      // All three switches move together, so on and off show whether a notice obeys a switch at
      // all, and the key in the cause shows which one.
      state.settings.pauseMilitary = state.settings.pauseEvents = state.settings.pauseOffers = on;
      auto c = make(std::move(state));
      c->clock().setSpeed(4);
      queue(*c, k.kind, k.text, k.options);
      clock.advance(280);
      // With the switches off, the offer has key "p" and the clock stays at 4, while the election
      // has an empty key and still stops it.
      const bool stops = on || std::string(k.key).empty();
      EXPECT_EQ(c->clock().speed(), stops ? 0 : 4);
      if (stops) {
        ASSERT_TRUE(c->clock().pauseCause());
        EXPECT_EQ(c->clock().pauseCause()->text, QString::fromStdString(k.text));
        EXPECT_EQ(c->clock().pauseCause()->key, QString::fromUtf8(k.key));
      } else {
        EXPECT_FALSE(c->clock().pauseCause());
      }
      // Starting the clock again, or the player's own pause, leaves no cause behind.
      c->clock().setSpeed(2);
      EXPECT_FALSE(c->clock().pauseCause());
      c->clock().pause();
      EXPECT_FALSE(c->clock().pauseCause());
    }
  }
}

TEST_F(DayClockTest, TheFirstMonthOnlyRecordsTheNextOneReportsItAndEachMonthSaves) {
  auto c = make();
  runDays(*c, 31);  // 1 February
  for (const NoticePtr& n : c->alerts().toasts()) EXPECT_EQ(n->text.find("تقرير"), std::string::npos);
  // A reference into the live state, so its values move on with the days. The February figures are
  // therefore copied into the snapshot before the next month runs.
  const CountryState& me = c->state().countries[country::arvand];
  const CountrySnapshotLite february{me.treasury, me.approval, me.rank};
  // 31 and 27 days lead to 28 February, one day short of the change of month, so no report may be
  // up yet.
  runDays(*c, 27);
  EXPECT_TRUE(c->alerts().toasts().empty());
  runDays(*c, 1);  // 1 March
  ASSERT_FALSE(c->alerts().toasts().empty());
  const SimNotice& report = *c->alerts().toasts().back();
  const double approvalChange = me.approval - february.approval;
  // The report comes on 1 March but is named after the month that ended, hence the February date
  // in the title.
  QString expected = QStringLiteral("تقرير ") + Fmt::monthYear(std::chrono::year(2026) / 2 / 28) +
                     QStringLiteral(": الخزينة ") + Fmt::money(me.treasury - february.treasury, true) +
                     QStringLiteral(" · الرضا ") + (approvalChange >= 0 ? QStringLiteral("+") : QString()) +
                     QString::fromStdString(oneDecimal(approvalChange));
  // The rank appears only when it changed, with the old one written first and the new one after
  // the arrow.
  if (me.rank != february.rank)
    expected += QStringLiteral(" · الترتيب ") + QString::number(february.rank) + QStringLiteral(" ← ") +
                QString::number(me.rank);
  EXPECT_EQ(QString::fromStdString(report.text), expected);
  EXPECT_EQ(report.kind, NoticeKind::info);
  EXPECT_EQ(report.country, -1);
  EXPECT_FALSE(report.pause || report.alert || report.province || report.topic);
  // The report is shown as a toast but never enters the log.
  EXPECT_TRUE(c->alerts().log().empty());

  const std::vector<SaveInfo> saves = landedSaves();
  // Two changes of month leave a single entry, because autosaves share the slot "auto" and a later
  // one replaces the earlier.
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].slot, QStringLiteral("auto"));
}

TEST_F(DayClockTest, TheDayAGameEndsSavesItAsEnded) {
  // The monthly save before the end would otherwise be the newest, offered to continue a month before the
  // end.
  auto c = make();
  // Three days stay inside January, so no monthly save exists and the one found below can only
  // come from the end of the game.
  runDays(*c, 3);
  c->stateForTests().countries[country::arvand].alive = false;
  runDays(*c, 1);
  ASSERT_TRUE(c->state().outcome.over());
  const std::vector<SaveInfo> saves = landedSaves();
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].slot, QStringLiteral("auto"));
  // The save must hold the state after the final day, with the outcome already in it; one taken
  // before that day would carry a lower number and no finished mark.
  EXPECT_EQ(saves[0].day, c->state().day);
  EXPECT_TRUE(saves[0].finished);
}

TEST_F(DayClockTest, AchievementsOfTheMonthArriveOnTheirOwnAfterTheDay) {
  auto c = make();
  c->stateForTests().stats.insertOrAssign("built", 1);
  runDays(*c, 30);  // no change of month, no evaluation
  test::runFrame();
  EXPECT_TRUE(c->alerts().newAchievements().empty());
  // Set before the spy is attached, so the notification for the new speed is not counted with
  // those of the day.
  c->clock().setSpeed(4);
  QSignalSpy spy(c.get(), &GameController::changed);
  clock.advance(280);  // 1 February
  EXPECT_EQ(spy.count(), 1);
  // Right after the day the list is still empty. The achievements come from a later turn of the
  // event loop with a changed() of their own, which is why a frame has to run before the count
  // reaches 2.
  EXPECT_TRUE(c->alerts().newAchievements().empty());
  test::runFrame();
  EXPECT_EQ(spy.count(), 2);
  const std::vector<const AchievementDef*>& unlocked = c->alerts().newAchievements();
  // Looks for the one achievement the stat was set up for, since others may unlock in the same
  // month.
  EXPECT_TRUE(std::any_of(unlocked.begin(), unlocked.end(),
                          [](const AchievementDef* a) { return a->id == "first_build"; }));
  c->clock().pause();
}

TEST_F(DayClockTest, DayFractionFollowsTheLastDayOrTheRound) {
  auto c = make();
  EXPECT_EQ(c->clock().dayFraction(), 0);
  c->clock().setSpeed(1);
  clock.advance(1500);
  EXPECT_DOUBLE_EQ(c->clock().dayFraction(), 0.5);
  c->clock().pause();
  EXPECT_EQ(c->clock().dayFraction(), 0);

  // Declared before the controller that gets its address, so it is destroyed after it.
  test::FakeOnlineSession session;
  auto online = make();
  online->online().setSession(&session);
  EXPECT_EQ(online->clock().dayFraction(), 0);  // no round yet
  session.info = RoundInfo{.id = 12, .mpd = 0};
  session.untilNextDay = std::chrono::milliseconds(30000);
  // A round whose mpd is 0 has no day length to divide by, so the fraction is 0.
  EXPECT_EQ(online->clock().dayFraction(), 0);
  session.info->mpd = 2;
  // With mpd at 2 the day is 120000 ms long. 30000 ms are left, which is a quarter, so 0.75 of the
  // day has passed.
  EXPECT_DOUBLE_EQ(online->clock().dayFraction(), 0.75);
  session.untilNextDay = std::chrono::milliseconds(500000);
  // 500000 ms left is more than the whole 120000 ms day. The plain formula would give about -3.17,
  // so the result is held at 0.
  EXPECT_EQ(online->clock().dayFraction(), 0);
}

TEST_F(DayClockTest, OnlineTheClockNeverRunsAndTheBackgroundGoesToTheSession) {
  test::FakeOnlineSession session;
  auto c = make();
  c->online().setSession(&session);
  QSignalSpy spy(c.get(), &GameController::changed);
  c->clock().setSpeed(4);
  // Online the speed is refused without a sound to the listeners: it stays 0 and changed() is not
  // emitted.
  EXPECT_EQ(c->clock().speed(), 0);
  EXPECT_EQ(spy.count(), 0);
  c->clock().setBackground(true);
  c->clock().setBackground(true);
  c->clock().setBackground(false);
  // Three calls reach the session as two, because a repeat of the current background state is not
  // passed on.
  EXPECT_EQ(session.backgrounds, (std::vector<bool>{true, false}));
  EXPECT_EQ(clock.pendingTimers(), 0);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
