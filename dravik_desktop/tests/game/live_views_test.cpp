// The live views on the hand-moved clock: the round's clock, the time strip
// and its explanation, a toast tile's deadline and the headline ticker.
#include <QLabel>

#include "features/game/game_hud.h"
#include "features/game/news_ticker.h"
#include "game/guidance_fixture.h"
#include "support/fake_online_session.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/widgets.h"

namespace dravik {
// Drives the timed widgets with the fixture's clock, so that periods and deadlines can be hit to
// the millisecond without waiting. A test opens a state, shows a widget under the page, changes
// the session or the state behind it and advances the clock. The widgets pick up the change at
// their next tick or at an explicit rebuild(). Old child widgets may linger until deferred deletes
// run, so the tests flush those before looking a child up by name. Hidden widgets are expected to
// stop their timers.
inline namespace DRAVIK_UNITY_ID {

using namespace std::chrono_literals;
using test::findByName;
using test::runFrame;

// The default importance of 3 is enough for the ticker; 2 is not.
NewsItem headline(std::int64_t day, const char* title, std::int64_t importance = 3) {
  return NewsItem(day, NewsKind::world, title, {.importance = importance});
}

class LiveViewsTest : public test::GuidanceTest {
 protected:
  /// A shown time strip over a new game, online over `link` when `online`.
  TimeStrip* showStrip(test::FakeOnlineSession& link, bool online) {
    GameController& c = open(fixtureState());
    // The session is set before the strip is built, so the strip starts out in its online form.
    // The controller is given a pointer, so link must outlive both.
    if (online) c.online().setSession(&link);
    auto* strip = new TimeStrip(c, page);
    strip->show();
    runFrame();
    return strip;
  }

  test::FakeOnlineSession session;
};

// The clock shows the largest whole unit and rounds down: 90 minutes read as 1 hour, 75 seconds as
// 1 minute. The countdown never turns minutes into hours, so 25 hours become 25 * 60 = 1500:00.
// Time already past is shown as zero in both.
TEST(LiveViewLabels, TheClockAndTheCountdown) {
  const struct {
    std::chrono::milliseconds left;
    const char* clock;
    const char* countdown;
  } cases[] = {
      {90min, "1س", "90:00"},    {25h, "1ي", "1500:00"}, {59min, "59د", "59:00"}, {75s, "1د", "01:15"},
      {2h + 5s, "2س", "120:05"}, {0ms, "0د", "00:00"},   {-5s, "0د", "00:00"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.left.count());
    EXPECT_EQ(OnlineClock::label(k.left), QString::fromUtf8(k.clock));
    EXPECT_EQ(TimeStrip::countdown(k.left), QString::fromUtf8(k.countdown));
  }
}

TEST_F(LiveViewsTest, TheOnlineClockFollowsTheRoundEveryTwentySecondsAndTellsTheLink) {
  GameController& c = open(fixtureState());
  c.online().setSession(&session);
  session.left = 90min;
  session.untilNextDay = 75s;
  auto* view = new OnlineClock(c, page);
  view->show();
  auto label = [view] {
    runFrame();
    // Clears labels that a rebuild has replaced, so that the lookup finds the current one.
    test::runDeferredDeletes();
    return findByName<QLabel>(view, QStringLiteral("clock-label"))->text();
  };
  EXPECT_EQ(label(), QStringLiteral("1س"));
  EXPECT_EQ(view->tipText(),
            QStringLiteral("تنتهي الجولة بعد ساعة واحدة و30 دقيقة · اليوم التالي بعد دقيقة واحدة"));

  // The new value must not appear before the period is over: one millisecond short of it the old
  // label stands, and the last millisecond brings the new one.
  session.left = 59min;
  clock.advance(OnlineClock::kPeriodMs - 1);
  EXPECT_EQ(label(), QStringLiteral("1س"));
  clock.advance(1);
  EXPECT_EQ(label(), QStringLiteral("59د"));

  // The tip is read without advancing the clock, so it has to ask the session at the time of the
  // call.
  session.up = false;
  EXPECT_EQ(view->tipText(), QStringLiteral("انقطع الاتصال — نحاول إعادة الاتصال"));
  view->hide();
  EXPECT_FALSE(view->timerRunning());
  view->show();
  EXPECT_TRUE(view->timerRunning());
  delete view;
}

// The timer depends on being online alone. It runs even while the round is unknown or its days
// have no length, though there is no countdown to show then.
TEST_F(LiveViewsTest, TheTimeStripShowsTheDayAndCountsDownOnlyOnline) {
  const struct {
    const char* name;
    bool online;
    std::optional<RoundInfo> round;
    bool countdown;
  } cases[] = {
      {"single player", false, std::nullopt, false},
      {"online with ten-minute days", true, RoundInfo{.mpd = 10}, true},
      {"online before the round is known", true, std::nullopt, false},
      {"online with days of no length", true, RoundInfo{.mpd = 0}, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    test::FakeOnlineSession link;
    link.info = k.round;
    link.untilNextDay = 75s;
    auto* strip = showStrip(link, k.online);
    EXPECT_EQ(strip->timerRunning(), k.online);
    EXPECT_EQ(strip->findChild<QLabel*>(QStringLiteral("time-countdown")) != nullptr, k.countdown);
    if (k.countdown) {
      auto* count = findByName<QLabel>(strip, QStringLiteral("time-countdown"));
      EXPECT_EQ(count->text(), QStringLiteral("01:15"));
      // Keeps minutes before seconds inside a right-to-left interface.
      EXPECT_EQ(count->layoutDirection(), Qt::LeftToRight);
      EXPECT_EQ(findByName<QLabel>(strip, QStringLiteral("time-day-length"))->text(),
                QStringLiteral("كل 10 دقائق = يوم"));
      link.untilNextDay = 74s;
      clock.advance(TimeStrip::kPeriodMs);
      runFrame();
      // The replaced countdown has to be gone before the lookup by the same name.
      test::runDeferredDeletes();
      EXPECT_EQ(findByName<QLabel>(strip, QStringLiteral("time-countdown"))->text(), QStringLiteral("01:14"));
      strip->hide();
      EXPECT_FALSE(strip->timerRunning());
    }
    // link ends with this pass, so the strip and the controller that use it go first.
    delete strip;
    controller.reset();
  }
}

// A widget new to a shown strip shows only at the event loop's next turn: a frame drawn before it
// (an expose, a repaint) would show the strip without its date. A new day's texts go into the
// widgets on screen.
TEST_F(LiveViewsTest, ANewDayIsInTheStripOnScreenBeforeTheEventLoopTurns) {
  const struct {
    const char* name;
    bool online;
    std::vector<const char*> pieces;
  } cases[] = {
      {"single player", false, {"time-date"}},
      {"online", true, {"time-date", "time-day-length", "time-countdown"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    test::FakeOnlineSession link;
    link.info = RoundInfo{.mpd = 10};
    link.untilNextDay = 75s;
    auto* strip = showStrip(link, k.online);
    GameController& c = *controller;
    // The day is moved directly and rebuild() is called by hand. There is no runFrame() before the
    // checks, since it would turn the event loop and also show widgets that came too late.
    c.stateForTests().day += 1;
    link.untilNextDay = 74s;
    strip->rebuild();
    for (const char* piece : k.pieces) {
      SCOPED_TRACE(piece);
      QWidget* shown = findByName(strip, QString::fromLatin1(piece));
      ASSERT_TRUE(shown);
      EXPECT_TRUE(shown->isVisible());
    }
    EXPECT_EQ(findByName<LineText>(strip, QStringLiteral("time-date"))->text(),
              Fmt::fullDate(c.state().date()));
    if (k.online) {
      EXPECT_EQ(findByName<QLabel>(strip, QStringLiteral("time-countdown"))->text(), QStringLiteral("01:14"));
    }
    delete strip;
    controller.reset();
  }
}

// The text is put together from parts. Offline it is the date and the campaign's speed controls;
// online it is the date and the tail, with the day-length paragraph in between when the length
// isn't 0.
TEST_F(LiveViewsTest, TheExplanationLeavesOutTheOnlineFiguresWithoutALengthOfDay) {
  GameController& c = open(fixtureState());
  const QString date = findByName<LineText>(new TimeStrip(c, page), QStringLiteral("time-date"))->text();
  EXPECT_EQ(pauseExplanation(c, 0),
            QStringLiteral("تاريخ العالم الآن: ") + date +
                QStringLiteral(".\nفي الحملة تتحكم أنت بسرعة الوقت من أزرار الإيقاف والتسريع."));
  c.online().setSession(&session);
  session.left = 3h;
  const QString tail = QStringLiteral(
      "العداد يبين متى يبدأ اليوم التالي، وفيه يُحسب الدخل والبناء والتدريب والمعارك.\n"
      "تنتهي الجولة بعد 3 ساعات.");
  EXPECT_EQ(pauseExplanation(c, 0),
            QStringLiteral("تاريخ العالم الآن: ") + date + QStringLiteral(".\n\n") + tail);
  // At 10 minutes a day a real hour holds 60 / 10 = 6 game days, and a real day 24 * 6 = 144,
  // close to 5 months.
  EXPECT_EQ(
      pauseExplanation(c, 10),
      QStringLiteral("تاريخ العالم الآن: ") + date + QStringLiteral(".\n\nكل 10 دقائق") +
          QStringLiteral(" حقيقية = يوم كامل في اللعبة، للجميع وفي نفس اللحظة، والعالم يستمر حتى وأنت خارج "
                         "اللعبة.\n\nساعة حقيقية = 6 أيام في اللعبة، ويوم حقيقي ≈ 5 أشهر.\n\n") +
          tail);

  // explainPause() reports whether it opened the dialog; the button must then close it.
  ASSERT_TRUE(explainPause(page, c, 10));
  runFrame();
  DialogRoute* dialog = app.findChild<DialogRoute*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(findByName<QLabel>(dialog, QStringLiteral("explain-title"))->text(),
            QStringLiteral("الوقت في اللعبة"));
  findByName<QAbstractButton>(dialog, QStringLiteral("explain-ok"))->click();
  EXPECT_TRUE(dialog->closed());
}

TEST_F(LiveViewsTest, AToastTileKeepsItsFirstDeadlineAcrossRebuilds) {
  int expired = 0;
  int tapped = 0;
  // The markup in the notice is deliberate: the label has to show it as plain text instead of
  // rendering it.
  auto notice = std::make_shared<const SimNotice>(NoticeKind::war, "<b>هجوم</b> على الحدود");
  auto* tile = new ToastTile(
      notice, [&] { ++tapped; }, [&] { ++expired; }, page);
  tile->resize(300, 60);
  tile->show();
  runFrame();
  EXPECT_EQ(findByName<QLabel>(tile, QStringLiteral("toast-text"))->textFormat(), Qt::PlainText);
  // The deadline is 5000 ms after the tile appears. The rebuild at 3000 must not restart it, so
  // nothing happens at 3000 + 1999 = 4999 and it expires one millisecond later.
  clock.advance(3000);
  tile->rebuild();
  clock.advance(1999);
  EXPECT_EQ(expired, 0);
  clock.advance(1);
  EXPECT_EQ(expired, 1);
  // Expiry is reported once, however long the tile stays. The tile doesn't remove itself, so it
  // can still be tapped here, and the tap runs its own callback.
  clock.advance(10000);
  EXPECT_EQ(expired, 1);
  QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(tapped, 1);
  delete tile;
}

TEST_F(LiveViewsTest, TheTickerPicksTheMonthsTopHeadlines) {
  const struct {
    const char* name;
    // The order matters: the walk goes from the newest on and stops at the first item that is too
    // old.
    std::vector<NewsItem> news;  // newest first
    QStringList picked;
  } cases[] = {
      {"importance 2 never shows",
       {headline(100, "أ"), headline(99, "ثانوي", 2), headline(98, "ب")},
       {QStringLiteral("أ"), QStringLiteral("ب")}},
      {"an item 31 days old ends the walk",
       {headline(100, "أ"), headline(70, "حد الشهر"), headline(69, "قديم"), headline(68, "أقدم")},
       {QStringLiteral("أ"), QStringLiteral("حد الشهر")}},
      {"at most eight",
       {headline(100, "1"), headline(100, "2"), headline(100, "3"), headline(100, "4"), headline(100, "5"),
        headline(100, "6"), headline(100, "7"), headline(100, "8"), headline(100, "9")},
       {"1", "2", "3", "4", "5", "6", "7", "8"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    GameState s = fixtureState();
    // Counted from day 100, an item of day 70 is 30 days old and still in, while one of day 69 is
    // 31 days old and ends the walk.
    s.day = 100;
    s.news = k.news;
    QStringList picked;
    for (const NewsItem& item : NewsTicker::pickItems(s)) picked << QString::fromStdString(item.titleAr);
    EXPECT_EQ(picked, k.picked);
  }
}

TEST_F(LiveViewsTest, TheTickerRotatesJumpsToANewerHeadlineAndRestsWhenHidden) {
  GameState s = fixtureState();
  s.day = 100;
  s.news = {headline(100, "وحيد")};
  GameController& c = open(std::move(s));
  auto* ticker = new NewsTicker(c, page);
  ticker->resize(440, 26);
  ticker->show();
  runFrame();
  // Returns the title, a space and the counter. A single headline has no counter, so its text ends
  // in the bare space.
  auto current = [ticker] {
    runFrame();
    test::runDeferredDeletes();
    const QLabel* counter = ticker->findChild<QLabel*>(QStringLiteral("news-counter"));
    return findByName<LineText>(ticker, QStringLiteral("news-title"))->text() + QLatin1Char(' ') +
           (counter ? counter->text() : QString());
  };
  EXPECT_EQ(current(), QStringLiteral("وحيد "));
  // generation() shows whether the ticker was rebuilt. With one headline there is nothing to
  // rotate to, so three periods must leave it unchanged.
  const int once = ticker->generation();
  clock.advance(3 * NewsTicker::kPeriodMs);
  EXPECT_EQ(ticker->generation(), once);

  // A new top headline is shown first at the next tick; from there the ticker moves one step a
  // period and wraps from 3/3 to 1/3.
  c.stateForTests().news = {headline(100, "ج"), headline(100, "ب"), headline(100, "أ")};
  clock.advance(NewsTicker::kPeriodMs);
  EXPECT_EQ(current(), QStringLiteral("ج 1/3"));
  clock.advance(NewsTicker::kPeriodMs);
  EXPECT_EQ(current(), QStringLiteral("ب 2/3"));
  clock.advance(NewsTicker::kPeriodMs);
  EXPECT_EQ(current(), QStringLiteral("أ 3/3"));
  clock.advance(NewsTicker::kPeriodMs);
  EXPECT_EQ(current(), QStringLiteral("ج 1/3"));
  clock.advance(NewsTicker::kPeriodMs);
  EXPECT_EQ(current(), QStringLiteral("ب 2/3"));

  // The ticker stands at 2/3, so plain rotation would go on to the third item. The newer headline
  // sends it back to the front, now 1 of 4.
  c.stateForTests().news.insert(c.stateForTests().news.begin(), headline(101, "أحدث"));
  clock.advance(NewsTicker::kPeriodMs);
  EXPECT_EQ(current(), QStringLiteral("أحدث 1/4"));

  ticker->hide();
  EXPECT_FALSE(ticker->timerRunning());
  // Taken after hiding, so that four further periods show that a hidden ticker does no work.
  const int resting = ticker->generation();
  clock.advance(4 * NewsTicker::kPeriodMs);
  EXPECT_EQ(ticker->generation(), resting);

  ticker->show();
  QTest::mouseClick(ticker, Qt::LeftButton, {}, QPoint(100, 10));
  // A tap opens the news sheet on its breaking news, not on the general list.
  EXPECT_TRUE(navigator.last<ShowNewsSheet>().breaking);
  delete ticker;
}

// With no headline to pick the ticker keeps a height of 0 and creates no title at all.
TEST_F(LiveViewsTest, AnEmptyTickerTakesNoRoom) {
  GameController& c = open(fixtureState());
  auto* ticker = new NewsTicker(c, page);
  ticker->show();
  runFrame();
  EXPECT_EQ(ticker->height(), 0);
  EXPECT_EQ(ticker->findChild<LineText*>(), nullptr);
  delete ticker;
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
