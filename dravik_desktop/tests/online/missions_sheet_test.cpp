// The missions: the time left and the progress as written, the keys that tell
// a daily mission from a weekly one with the same id, the claim button's
// states, and the sheet against a stand-in server: its gates and visit, the
// first read, a claim that pays and one the server refuses.
#include <QAbstractButton>
#include <QLabel>

#include "core/qt_text.h"
#include "features/online/missions_sheet.h"
#include "features/online/round_gold.h"
#include "game/guidance_fixture.h"
#include "online/gold_test_support.h"
#include "online/online_test_support.h"

namespace dravik {
// Builds the server's replies by hand and checks them on two levels: missionsView as a plain
// function from a reply to texts and flags, and the sheet inside an app with RouteServer
// answering. showWeeklyMissions opens the sheet and its first read fills the view; a click on a
// claim button posts to the same route, and the reply either replaces the view or ends as an error
// toast. While a claim is under way, state().inFlight holds the mission's key. Because reads and
// claims share one route, each test sets the next answer before the step that asks for it.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runFrame;
using test::waitUntil;

namespace {

// Makes one mission as the reply carries it. done and paid are passed in and not worked out from
// progress, so a case may combine them freely, such as 7.6 of 5 that is not done.
json::object mission(const char* id, double progress, double target, bool done, bool paid,
                     std::int64_t gold = 15) {
  return json::object{{"id", id},         {"name", std::string("مهمة ") + id},
                      {"how", "هكذا"},    {"icon", "flag"},
                      {"target", target}, {"progress", progress},
                      {"done", done},     {"paid", paid},
                      {"gold", gold}};
}

// Wraps both lists into a whole reply. The default hours are the ones the title checks rely on: 36
// reads as one day and 12 hours, and 5.4 as 5 hours.
json::object missionsOf(json::array weekly, json::array daily, double hoursLeft = 36,
                        double dailyHoursLeft = 5.4) {
  return json::object{{"week", 2},
                      {"gold", 40},
                      {"list", std::move(weekly)},
                      {"daily", std::move(daily)},
                      {"hoursLeft", hoursLeft},
                      {"dailyHoursLeft", dailyHoursLeft}};
}

}  // namespace

TEST(MissionsViewTest, TimeLeftIsWrittenInDaysHoursOrMinutes) {
  // The unit is chosen before rounding: 23.6 is under a day, so it reads as 24 hours and not as
  // one day. From a day up, the total is rounded to whole hours and then split: 150.6 becomes 151,
  // which is 6 days and 7 hours, and 48.2 becomes 48, two days with no hours part. Below an hour
  // the minutes are rounded up: 0.25 gives 15, while 0.251 is 15.06 minutes and gives 16. Negative
  // time counts as zero.
  const struct {
    double hours;
    const char* shown;
  } cases[] = {{36, "يوم واحد و12 ساعة"},
               {24, "يوم واحد"},
               {168, "7 أيام"},
               {150.6, "6 أيام و7 ساعات"},
               {48.2, "يومين"},
               {23.6, "24 ساعة"},
               {5.4, "5 ساعات"},
               {1, "ساعة واحدة"},
               {2.2, "ساعتان"},
               {0.25, "15 دقيقة"},
               {0.251, "16 دقيقة"},
               {0, "0 دقيقة"},
               {-3, "0 دقيقة"}};
  for (const auto& c : cases) EXPECT_EQ(missionTimeLeft(c.hours), QString::fromUtf8(c.shown)) << c.hours;

  // A reply without the hours counts them as none.
  const MissionsView view = missionsView(json::object{{"list", json::array{}}}, std::nullopt, std::nullopt);
  EXPECT_EQ(view.weeklyTitle, QStringLiteral("مهام الأسبوع · تتجدد بعد 0 دقيقة"));
}

TEST(MissionsViewTest, ProgressIsCutToTheTargetAndGrowthIsAShare) {
  // The text and the bar round differently. 2.9 of 5 is written as 2, cut down to a whole number,
  // while the bar keeps the raw share 0.58. 7.6 is cut to the target and -1 raised to zero. The
  // growth id alone is written as a percentage with one decimal, 3.24 becoming 3.2%, with a bar of
  // 3.24/5 = 0.648. A target of 0 gives a full bar instead of a division by zero.
  const struct {
    const char* id;
    double progress;
    double target;
    const char* shown;
    double fill;
  } cases[] = {
      {"build", 7.6, 5, "5 من 5", 1.0}, {"build", 2.9, 5, "2 من 5", 0.58},
      {"build", -1, 5, "0 من 5", 0.0},  {"growth", 3.24, 5, "3.2% من 5%", 0.648},
      {"land", 0, 0, "0 من 0", 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    json::array weekly;
    weekly.push_back(mission(c.id, c.progress, c.target, false, false));
    const MissionsView view = missionsView(missionsOf(std::move(weekly), {}), std::nullopt, std::nullopt);
    // The next lines index the list, so a wrong size must end the test here.
    ASSERT_EQ(view.weekly.size(), 1u);
    EXPECT_EQ(view.weekly[0].progress, QString::fromUtf8(c.shown));
    EXPECT_NEAR(view.weekly[0].fill, c.fill, 1e-9);
  }
}

TEST(MissionsViewTest, AClaimMarksOnlyItsOwnButtonAndDisablesTheOthers) {
  json::array weekly;
  weekly.push_back(mission("build", 5, 5, true, false, 40));
  weekly.push_back(mission("land", 1, 1, true, true, 80));
  weekly.push_back(mission("ops", 0, 1, false, false));
  json::array daily;
  // Shares the id build with a weekly mission that can be claimed too, but pays 10 instead of 40,
  // so a mix-up between the two lists would show in the labels.
  daily.push_back(mission("build", 2, 2, true, false, 10));
  const json::object received = missionsOf(std::move(weekly), std::move(daily));

  MissionsView idle = missionsView(received, std::nullopt, std::nullopt);
  ASSERT_EQ(idle.daily.size(), 1u);
  ASSERT_EQ(idle.weekly.size(), 3u);
  EXPECT_EQ(idle.dailyTitle, QStringLiteral("مهام اليوم · تتجدد بعد 5 ساعات"));
  EXPECT_EQ(idle.weeklyTitle, QStringLiteral("مهام الأسبوع · تتجدد بعد يوم واحد و12 ساعة"));
  // The prefix d: is what separates the daily mission from the weekly one with the same id; weekly
  // keys are the bare id.
  EXPECT_EQ(idle.daily[0].key, QStringLiteral("d:build"));
  EXPECT_EQ(idle.weekly[0].key, QStringLiteral("build"));
  EXPECT_EQ(idle.daily[0].claimLabel, QStringLiteral("استلم 10 ذهب"));
  EXPECT_EQ(idle.weekly[0].claimLabel, QStringLiteral("استلم 40 ذهب"));
  EXPECT_EQ(idle.weekly[0].reward, QStringLiteral("+40 ذهب"));
  EXPECT_TRUE(idle.weekly[0].claimEnabled);
  EXPECT_TRUE(idle.weekly[0].highlighted);
  // Paid: the mark, no button, a plain border; not done: nothing.
  EXPECT_TRUE(idle.weekly[1].paid);
  EXPECT_FALSE(idle.weekly[1].claimLabel);
  EXPECT_FALSE(idle.weekly[1].highlighted);
  EXPECT_FALSE(idle.weekly[2].claimLabel);
  EXPECT_FALSE(idle.weekly[2].highlighted);

  // The key in flight names the daily mission, so only its label turns into the ellipsis. The
  // weekly build keeps its label, yet both are disabled, since one claim at a time blocks the
  // rest.
  const MissionsView claiming = missionsView(received, std::nullopt, QStringLiteral("d:build"));
  EXPECT_EQ(claiming.daily[0].claimLabel, QStringLiteral("…"));
  EXPECT_EQ(claiming.weekly[0].claimLabel, QStringLiteral("استلم 40 ذهب"));
  EXPECT_FALSE(claiming.daily[0].claimEnabled);
  EXPECT_FALSE(claiming.weekly[0].claimEnabled);
  // A plain read in flight marks no button but disables them all.
  const MissionsView reading = missionsView(received, std::nullopt, QString());
  EXPECT_EQ(reading.weekly[0].claimLabel, QStringLiteral("استلم 40 ذهب"));
  EXPECT_FALSE(reading.weekly[0].claimEnabled);
}

TEST(MissionsViewTest, AnEmptyDailyListLeavesOnlyTheWeeklyTitle) {
  const MissionsView view = missionsView(missionsOf({}, {}), std::nullopt, std::nullopt);
  // With no daily missions the title is absent altogether, even though the reply still carries
  // hours for the daily list.
  EXPECT_FALSE(view.dailyTitle);
  EXPECT_TRUE(view.weekly.empty());
  EXPECT_EQ(view.weeklyTitle, QStringLiteral("مهام الأسبوع · تتجدد بعد يوم واحد و12 ساعة"));
  // No reply yet and a read in flight is what makes the view wait.
  EXPECT_TRUE(missionsView(std::nullopt, std::nullopt, QString()).waiting);
  // An error passed in reaches the view even when a reply is present.
  EXPECT_EQ(missionsView(missionsOf({}, {}), QStringLiteral("تعذر"), std::nullopt).error,
            QStringLiteral("تعذر"));
}

class MissionsSheetTest : public test::GuidanceTest {
 protected:
  // Opens the game with online set and prepares the default reply: a weekly build ready to claim,
  // a weekly ops not done, and a daily build at 1 of 2, which shares the weekly one's id but has
  // no button. No session is set here; tests that need one add it themselves.
  void SetUp() override {
    test::GuidanceTest::SetUp();
    GameState s = fixtureState();
    s.settings.online = true;
    open(std::move(s));
    json::array weekly;
    weekly.push_back(mission("build", 5, 5, true, false, 40));
    weekly.push_back(mission("ops", 0, 1, false, false));
    json::array daily;
    daily.push_back(mission("build", 1, 2, false, false, 10));
    server.set("/api/missions", missionsOf(std::move(weekly), std::move(daily)));
  }
  // Looks the sheet up anew on each call, so it gives null before opening and after the sheet has
  // been deleted.
  MissionsSheet* sheet() { return app.findChild<MissionsSheet*>(QStringLiteral("missions")); }
  // A toast already marked as removed counts as none, so an old text cannot satisfy a later check.
  QString toast() {
    return currentToast() && !currentToast()->removed() ? currentToast()->text() : QString();
  }

  test::GoldSession session;
  test::RouteServer server;
};

TEST_F(MissionsSheetTest, ARoundWithoutGoldOpensNothingAndRecordsNoVisit) {
  // The ng flag is what marks the round as one without gold here; the claim test further down uses
  // the same id without it.
  session.info = RoundInfo{.id = 3, .ng = true};
  controller->online().setSession(&session);
  int closed = 0;
  showWeeklyMissions(
      page, *controller, [&] { ++closed; }, server.api());
  runFrame();
  EXPECT_EQ(toast(), qtext(kNoGoldText));
  EXPECT_EQ(sheet(), nullptr);
  // The visit is recorded only when the sheet really opens, so being turned away must leave it
  // out.
  EXPECT_FALSE(controller->guide().visited().contains(QStringLiteral("missions")));
  // The close callback still runs, once, although nothing was opened, so a caller waiting for it
  // can go on.
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(server.count(), 0u);
}

TEST_F(MissionsSheetTest, WithoutASessionTheSheetOpensWithItsHintAndAsksNothing) {
  showWeeklyMissions(page, *controller, {}, server.api());
  runFrame();
  ASSERT_TRUE(sheet());
  EXPECT_TRUE(controller->guide().visited().contains(QStringLiteral("missions")));
  // The hint takes the place of an error in the view, and the request count below shows that it is
  // decided without asking the server.
  EXPECT_EQ(sheet()->view().error, QStringLiteral("المهام الأسبوعية في اللعب أونلاين فقط"));
  EXPECT_TRUE(findByName(&app, QStringLiteral("missions-error")));
  EXPECT_EQ(server.count(), 0u);
}

TEST_F(MissionsSheetTest, TheSheetReadsOnceAndAClaimPaysOrKeepsTheView) {
  session.info = RoundInfo{.id = 3};  // a round with gold
  controller->online().setSession(&session);
  showWeeklyMissions(page, *controller, {}, server.api());
  runFrame();
  ASSERT_TRUE(sheet());
  EXPECT_TRUE(controller->guide().visited().contains(QStringLiteral("missions")));
  // One frame after opening, the reply has not been handled yet, so the sheet must already exist
  // and show that it is waiting.
  EXPECT_TRUE(sheet()->view().waiting);
  ASSERT_TRUE(waitUntil([&] { return !sheet()->view().waiting; }));
  ASSERT_EQ(server.to("/api/missions").size(), 1u);
  // A plain read sends a body with a single member; the claim and daily members belong to claims.
  EXPECT_EQ(json::parse(server.to("/api/missions")[0].body.toStdString()).as_object().size(), 1u)
      << "the token alone";
  EXPECT_TRUE(findByName(&app, QStringLiteral("missions-daily-title")));
  // Mission names arrive from the server, and plain text keeps any markup in them from being
  // interpreted.
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("mission-name-d:build"))->textFormat(), Qt::PlainText);
  // The daily mission stands at 1 of 2, so only the weekly build gets a button, despite the shared
  // id.
  EXPECT_EQ(app.findChild<QWidget*>(QStringLiteral("mission-claim-d:build")), nullptr) << "not done";
  EXPECT_EQ(app.findChild<QWidget*>(QStringLiteral("mission-claim-ops")), nullptr);

  // The server refuses: the view stays and the button is usable again.
  server.set("/api/missions", json::object{{"error", "لم تكمل هذه المهمة بعد"}}, 409);
  findByName<QAbstractButton>(&app, QStringLiteral("mission-claim-build"))->click();
  runFrame();
  // Checked after one frame, before the refusal is handled, to catch the state in between: the key
  // is held and the button shows the ellipsis.
  EXPECT_EQ(sheet()->state().inFlight, QStringLiteral("build"));
  EXPECT_EQ(findByName<QAbstractButton>(&app, QStringLiteral("mission-claim-build"))->text(),
            QStringLiteral("…"));
  ASSERT_TRUE(waitUntil([&] { return !sheet()->state().inFlight; }));
  // The server's own error text is what the player reads.
  EXPECT_EQ(toast(), QStringLiteral("لم تكمل هذه المهمة بعد"));
  EXPECT_TRUE(currentToast()->error());
  // A refused claim goes to the toast only. The view's error belongs to a failed first read, and
  // setting it here would put the hint in place of a list that is still valid.
  EXPECT_FALSE(sheet()->view().error);
  EXPECT_TRUE(findByName<QAbstractButton>(&app, QStringLiteral("mission-claim-build"))->isEnabled());
  // Reads and claims go to the same route, so the last request recorded is the claim.
  const json::object claim = json::parse(server.to("/api/missions").back().body.toStdString()).as_object();
  EXPECT_EQ(claim.at("claim"), "build");
  // A weekly claim leaves the member out instead of sending false.
  EXPECT_FALSE(claim.contains("daily"));

  // It pays: the reply is the view with the mission paid.
  json::array weekly;
  // This reply holds fewer missions than the first and no daily ones, so the paid mark and the
  // vanished daily title below show that the view is taken from the reply and not patched locally.
  weekly.push_back(mission("build", 5, 5, true, true, 40));
  server.set("/api/missions", missionsOf(std::move(weekly), {}));
  findByName<QAbstractButton>(&app, QStringLiteral("mission-claim-build"))->click();
  ASSERT_TRUE(waitUntil([&] { return !sheet()->state().inFlight; }));
  EXPECT_EQ(toast(), QStringLiteral("استلمت الجائزة ذهباً 🎉"));
  EXPECT_FALSE(currentToast()->error());
  EXPECT_TRUE(findByName(&app, QStringLiteral("mission-paid-build")));
  EXPECT_EQ(app.findChild<QWidget*>(QStringLiteral("missions-daily-title")), nullptr);
}

TEST_F(MissionsSheetTest, ADailyClaimSaysSoAndAFailedFirstReadIsTheHint) {
  json::array daily;
  daily.push_back(mission("build", 2, 2, true, false, 10));
  // Replaces the fixture's default reply before the sheet opens, so the first read already brings
  // a daily mission that can be claimed.
  server.set("/api/missions", missionsOf({}, std::move(daily)));
  controller->online().setSession(&session);
  showWeeklyMissions(page, *controller, {}, server.api());
  runFrame();
  ASSERT_TRUE(waitUntil([&] { return sheet() && !sheet()->view().waiting; }));
  findByName<QAbstractButton>(&app, QStringLiteral("mission-claim-d:build"))->click();
  runFrame();
  EXPECT_EQ(sheet()->state().inFlight, QStringLiteral("d:build"));
  ASSERT_TRUE(waitUntil([&] { return !sheet()->state().inFlight; }));
  const json::object claim = json::parse(server.to("/api/missions").back().body.toStdString()).as_object();
  // The button's key carries the d: prefix, but the request sends the bare id and tells the server
  // the list through the daily member.
  EXPECT_EQ(claim.at("claim"), "build");
  EXPECT_EQ(claim.at("daily"), true);
  // The old sheet must be closed and really deleted before the next one opens; until the deferred
  // deletion runs, the lookup by name could still return it with its loaded view.
  for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
  runFrame();
  test::runDeferredDeletes();

  server.set("/api/missions", json::object{{"error", "المهام لمن يلعب في الجولة الجارية"}}, 403);
  showWeeklyMissions(page, *controller, {}, server.api());
  runFrame();
  // The sheet opens before its answer comes, so the wait covers both its presence and the error.
  ASSERT_TRUE(waitUntil([&] { return sheet() && sheet()->view().error; }));
  // On a first read there is no list to keep, so the server's text becomes the sheet's hint
  // instead of a toast.
  EXPECT_EQ(*sheet()->view().error, QStringLiteral("المهام لمن يلعب في الجولة الجارية"));
  EXPECT_TRUE(findByName(&app, QStringLiteral("missions-error")));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
