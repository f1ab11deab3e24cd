// The game page: the one dialog it shows after a change, in its fixed order,
// the kick, round-over and fall dialogs, the banner, the drawer and what it
// asks of the platform.
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "core/theme/medieval_look.h"
#include "core/theme/parchment_painter.h"
#include "features/game/game_dialogs.h"
#include "features/game/game_hud_top.h"
#include "features/game/news_ticker.h"
#include "features/game/side_menu.h"
#include "game/game_screen_fixture.h"
#include "game/online/local_host.h"
#include "online/online_test_support.h"
#include "support/scripted_host.h"
#include "ui/celebration.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/widgets.h"

#include "model/operations.h"
#include "model/proposals.h"
#include "rules/achievements.h"

namespace dravik {
// Drives a real game page through the fixture: a state is prepared, open() pushes the page,
// change() refreshes the controller and runs one frame, and the checks read the open dialogs, the
// requests kept by the navigator double, or the page's widgets. A state given to open() is moved
// away, so later edits go through controller->stateForTests(). A test that opens a page more than
// once closes the old one first, because open() replaces the controller the page holds by
// reference.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::findByName;
using test::runFrame;

using GameScreenDialogs = test::GameScreenTest;

// The channel is fixed here, so the cases differ only in id, sender and text. The id is what gets
// compared with the mark kept in the state's stats.
LeaderMessage note(std::int64_t id, int from, const std::string& text) {
  LeaderMessage n;
  n.id = id;
  n.from = from;
  n.to = kCouncilNotesChannel;
  n.text = text;
  return n;
}

// Only the id is filled in, the rest keeps its defaults; the tests recognise the event by this id
// in the navigator's request.
PendingEvent pending(const std::string& id) {
  PendingEvent e;
  e.eventId = id;
  return e;
}

// Each case starts with the mark "ms_cnote" at 4. Notes 5 and 6 give one dialog, for 6, and move
// the mark to 6; the player's own note 5 gives no dialog but still moves it to 5; note 3 lies
// below the mark, which stays at 4 and does not go back.
TEST_F(GameScreenDialogs, CouncilNotesShowOnlyTheNewestOfAnotherCountryAndAlwaysMoveTheMark) {
  struct Case {
    const char* name;
    std::vector<LeaderMessage> notes;
    std::optional<QString> shown;
    double mark;
  };
  const Case cases[] = {
      {"two new notes",
       {note(5, country::baltora, "الخامس"), note(6, country::kestria, "<b>السادس</b>")},
       QStringLiteral("<b>السادس</b>"),
       6},
      {"own note", {note(5, country::arvand, "بياني")}, std::nullopt, 5},
      {"nothing above the mark", {note(3, country::baltora, "قديم")}, std::nullopt, 4},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameState state = fixtureState();
    state.player = country::arvand;
    state.councilNotes = k.notes;
    state.stats.insertOrAssign("ms_cnote", 4.0);
    open(std::move(state));
    change();
    EXPECT_EQ(controller->state().stats.at("ms_cnote"), k.mark);
    if (k.shown) {
      QLabel* text = dialogLabel(QStringLiteral("council-note-text"));
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->text(), *k.shown);
      // The note is text another player wrote, so its tags must stay visible as typed. Rich text,
      // or Qt's automatic detection, would turn the <b> into formatting.
      EXPECT_EQ(text->textFormat(), Qt::PlainText);
      // The sender is fixed to kestria because the one case that shows a dialog takes its newest
      // note from there. A further case with another sender needs its own expected name.
      EXPECT_EQ(dialogLabel(QStringLiteral("council-note-from"))->text(),
                QString::fromStdString(controller->sim().atlas().countries[country::kestria].nameAr));
      // A tap outside leaves it; its button closes it and nothing follows.
      DialogRoute* dialog = openDialogs().front();
      QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(2, 2));
      EXPECT_FALSE(dialog->closed());
      clickIn(dialog, QStringLiteral("close-council-note"));
      EXPECT_TRUE(openDialogs().isEmpty());
    } else {
      EXPECT_TRUE(openDialogs().isEmpty());
    }
    // The council note is a dialog of the page's own and does not go through the navigator, so no
    // request may be recorded in any case.
    EXPECT_TRUE(navigator.requests.empty());
    // The page has to be gone before the next round, since open() assigns a new controller and the
    // old one dies there while a living page would still refer to it.
    app.pages().pop();
    test::runDeferredDeletes();
  }
}

// An announcement arriving while a sheet is open opens over it and stays until its button; the next
// waits for the first to close.
TEST_F(GameScreenDialogs, AnnouncementsOpenOverAnOpenSheetOneAtATime) {
  open(fixtureState(), true);
  SheetRoute* sheet = showGameSheet(
      screen, [](SheetRoute& route) { return new QWidget(&route); }, 0.8);
  ASSERT_NE(sheet, nullptr);
  runFrame();
  // Both notices are of the plain info kind and begin with the announcement lead. The dialog shows
  // the whole text, lead included.
  const std::string lead(AlertLog::kAnnouncementLead);
  std::vector<SimNotice> notices;
  notices.emplace_back(NoticeKind::info, lead + "أرفاند (سالم): <b>الأول</b>");
  notices.emplace_back(NoticeKind::info, lead + "بالتورا (منى): الثاني");
  controller->replaceState(fixtureState(), std::move(notices));
  runFrame();

  QLabel* text = dialogLabel(QStringLiteral("announcement-text"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text().toStdString(), lead + "أرفاند (سالم): <b>الأول</b>");
  EXPECT_EQ(text->textFormat(), Qt::PlainText);
  DialogRoute* first = openDialogs().front();
  EXPECT_TRUE(first->isVisible());
  // Qt keeps sibling widgets in stacking order, the last one on top, so a higher index among the
  // parent's direct children means drawn later and therefore above.
  const QWidgetList above = first->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  EXPECT_GT(above.indexOf(first), above.indexOf(sheet));  // drawn over the sheet
  // Neither a tap near the corner nor a new state may close or replace the first announcement.
  // Comparing the pointer below shows it is the same dialog and not a fresh one with the same
  // text.
  QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(2, 2));
  change();  // the next day's state changes nothing while it is open
  ASSERT_EQ(openDialogs().size(), 1);
  EXPECT_EQ(openDialogs().front(), first);

  clickIn(first, QStringLiteral("dialog-ok"));
  runFrame();
  text = dialogLabel(QStringLiteral("announcement-text"));
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->text().endsWith(QStringLiteral("الثاني")));
  clickIn(openDialogs().front(), QStringLiteral("dialog-ok"));
  runFrame();
  EXPECT_TRUE(openDialogs().isEmpty());
  EXPECT_FALSE(sheet->isHidden());  // the sheet was never closed
  // Closing the dialogs takes nothing out of the log: both announcements are still there to be
  // read later.
  EXPECT_EQ(controller->alerts().log().size(), 2u);
}

TEST_F(GameScreenDialogs, AnEventPendingUnderTheWalkthroughOpensWhenItEnds) {
  GameState state = fixtureState();
  state.pendingEvents = {pending("e1")};
  // The last argument leaves the walkthrough undone in the profile, so it covers the page and
  // holds the event back even after a change.
  open(std::move(state), false, true);
  ASSERT_TRUE(screen->tutorialShown());
  change();
  EXPECT_TRUE(navigator.requests.empty());

  // No change() and no frame follow the click, so ending the walkthrough must itself look for the
  // next dialog. If it waited for the next day, the request for "e1" would be absent here.
  findByName<QAbstractButton>(screen, QStringLiteral("tutorial-skip"))->click();
  EXPECT_TRUE(profile.tutorialDone());
  EXPECT_FALSE(screen->tutorialShown());
  EXPECT_EQ(navigator.last<ShowEventDialog>().event.eventId, "e1");
}

// Covering the page stops its tickers but not its check for dialogs. The outcome is requested
// while the map is on top, the page is busy until the panel completes, and the alerts remember
// that it was shown, so the next change leaves the count of requests at 1.
TEST_F(GameScreenDialogs, AnOutcomeReachedUnderTheMapPageOpensOverIt) {
  open();
  auto* map = new QWidget;
  app.pages().push(map);
  controller->stateForTests().outcome.status = "victory";
  change();
  EXPECT_FALSE(screen->tickersEnabled());
  navigator.last<ShowOutcomeDialog>();
  EXPECT_TRUE(controller->alerts().outcomeShown());
  EXPECT_TRUE(screen->busy());
  navigator.complete<ShowOutcomeDialog>(0);
  EXPECT_FALSE(screen->busy());
  change();
  EXPECT_EQ(navigator.requests.size(), 1u);

  app.pages().pop();
  change();
  EXPECT_TRUE(screen->tickersEnabled());
}

// Paused under the map, the world changed; back on top the page shows it at once, not at the next day.
TEST_F(GameScreenDialogs, WhatChangedUnderACoveringPageShowsWhenItCloses) {
  open();
  // Looks the label up on each call, so the answer is right even if the page has made the widget
  // anew in between.
  auto dateShown = [this] { return findByName<LineText>(screen, QStringLiteral("time-date"))->text(); };
  const QString before = dateShown();
  app.pages().push(new QWidget);
  controller->stateForTests().day += 9;
  change();
  EXPECT_EQ(dateShown(), before);
  app.pages().pop();
  // Only a frame runs here, with no refresh of the controller. Being uncovered must be enough for
  // the page to catch up with the nine days it missed.
  runFrame();
  EXPECT_EQ(dateShown(), Fmt::fullDate(controller->state().date()));
  EXPECT_NE(dateShown(), before);
  EXPECT_TRUE(screen->tickersEnabled());
}

// Three achievements are queued at once, and each change takes one from the front: after the first
// change the spy counts 1, after the third it counts 3 and the queue is empty. A fourth change
// adds nothing. Showing all three together would leave only the last one visible in the notifier's
// single value.
TEST_F(GameScreenDialogs, EachCheckCelebratesOneNewAchievement) {
  open();
  const auto& defs = achievementDefs();
  controller->alerts().addAchievements({&defs[0], &defs[1], &defs[2]});
  QSignalSpy celebrations(&controller->celebration(), &CelebrationNotifier::changed);
  for (int i = 0; i < 3; ++i) {
    change();
    ASSERT_EQ(celebrations.size(), i + 1);
    const Celebration& shown = *controller->celebration().value();
    EXPECT_EQ(shown.title, QStringLiteral("إنجاز جديد: ") + QString::fromStdString(defs[i].name));
    EXPECT_EQ(shown.text, QStringLiteral("+%1 خبرة لرتبتك").arg(defs[i].points));
    // The value is in Qt's order of alpha, red, green, blue: FF is fully opaque, then A7, 8B and
    // FA.
    EXPECT_EQ(shown.color.rgba(), 0xFFA78BFAu);
  }
  EXPECT_TRUE(controller->alerts().newAchievements().empty());
  change();
  EXPECT_EQ(celebrations.size(), 3);
}

TEST_F(GameScreenDialogs, AFinishedOperationIsReportedOnceBeforeAPendingEvent) {
  GameState state = fixtureState();
  state.player = country::arvand;
  // The status is set after the operation is built because the constructor call does not carry
  // one. The lambda writes into the local state, so it can be used only until that state is moved
  // into open().
  auto addOp = [&](std::int64_t id, int owner, OpStatus status) {
    state.militaryOps.emplace_back(id, owner, country::baltora, 5, Doctrine::blitz, "عملية", 0,
                                   std::vector<std::int64_t>{}, std::vector<std::int64_t>{},
                                   std::vector<std::int64_t>{}, UnitMap{});
    state.militaryOps.back().status = status;
  };
  // Just one of the three qualifies: 70 is the player's but still active, 71 is finished but
  // belongs to another country, 72 is the player's and has failed. Failure is reported as well as
  // success.
  addOp(70, country::arvand, OpStatus::active);
  addOp(71, country::kestria, OpStatus::success);
  addOp(72, country::arvand, OpStatus::failed);
  state.pendingEvents = {pending("e1")};
  open(std::move(state));
  change();
  ASSERT_EQ(navigator.requests.size(), 1u);
  EXPECT_EQ(navigator.last<ShowOperationReport>().operation, 72);
  // The stat named after the operation's id is the memory that its report was given. It lives in
  // the game state and is set as the report is requested, before the panel completes.
  EXPECT_EQ(controller->state().stats.at("opr_72"), 1);
  change();
  EXPECT_EQ(navigator.requests.size(), 1u) << "one dialog at a time";

  // Completing the report frees the page, and the waiting event is requested at once, without
  // another change. The report's place before the event comes from the order of the checks, not
  // from the order of the data.
  navigator.complete<ShowOperationReport>(0);
  ASSERT_EQ(navigator.requests.size(), 2u);
  EXPECT_EQ(navigator.last<ShowEventDialog>().event.eventId, "e1");
}

TEST_F(GameScreenDialogs, APanelThatOpensNothingWaitsForTheNextChange) {
  GameState state = fixtureState();
  state.pendingEvents = {pending("e1")};
  open(std::move(state));
  // This navigator lives on the stack and is installed by address, so it must be replaced before
  // the test returns. The spy has to be made after the install, because it listens to whichever
  // navigator is current then.
  Navigator unbuilt;  // no panel registered: the event dialog is not built
  Navigator::install(&unbuilt);
  QSignalSpy notBuilt(&Navigator::current(), &Navigator::notBuilt);
  change();
  EXPECT_EQ(notBuilt.size(), 1);
  // A panel that was not built must not leave the page waiting for a completion that will never
  // come. A frame alone does not try again either; otherwise the page would repeat the failed
  // request on every frame.
  EXPECT_FALSE(screen->busy());
  runFrame();
  EXPECT_EQ(notBuilt.size(), 1);
  // Puts the fixture's double back before the local navigator is destroyed. The checks above are
  // EXPECTs, which do not return on failure, so this line is reached either way.
  Navigator::install(&navigator);
}

// kickText takes the present time as an argument, so the text can be checked without a page or a
// running clock. The result is built from up to three parts with an empty line between them: the
// notice's message, the time left, and the calming line.
TEST(KickText, TheMaintenanceFormCountsTheMinutesLeftAndTheUpdateFormNamesTheScreen) {
  const QDateTime now(QDate(2026, 12, 15), QTime(20, 0), Qt::UTC);
  const QString calm = QStringLiteral("لا تقلق: زمن الجولة متوقف أثناء الصيانة ولن تخسر شيئاً.");
  struct Case {
    const char* name;
    ClosingNotice notice;
    QString text;
  };
  // Writes the end time as ISO text in UTC, as the notice carries it; 90 seconds after 20:00:00
  // becomes 20:01:30.
  const auto at = [&](int seconds) { return now.addSecs(seconds).toString(Qt::ISODate); };
  // 90 s is a minute and a half and reads as 2 minutes, while 30 s and a time ten minutes past
  // both read as "in moments", so no zero or negative count appears. An unreadable time drops that
  // part entirely, an empty message still leaves its blank line in front, and the update form
  // ignores the time it is given.
  const Case cases[] = {
      {"90 s ahead",
       {QStringLiteral("maintenance"), QStringLiteral("تحديث الخادم"), at(90)},
       QStringLiteral("تحديث الخادم\n\nنعود بعد 2 دقيقة تقريباً\n\n") + calm},
      {"30 s ahead",
       {QStringLiteral("maintenance"), QString(), at(30)},
       QStringLiteral("\n\nنعود خلال لحظات\n\n") + calm},
      {"already past",
       {QStringLiteral("maintenance"), QString(), at(-600)},
       QStringLiteral("\n\nنعود خلال لحظات\n\n") + calm},
      {"unreadable until",
       {QStringLiteral("maintenance"), QStringLiteral("صيانة"), QStringLiteral("قريباً")},
       QStringLiteral("صيانة\n\n") + calm},
      {"update",
       {QStringLiteral("outdated"), QStringLiteral("إصدار قديم"), at(90)},
       QStringLiteral("إصدار قديم\n\nحمّل آخر إصدار من شاشة «لعب أونلاين» ← «المحاكاة».")},
  };
  for (const Case& k : cases) EXPECT_EQ(kickText(k.notice, now), k.text) << k.name;
}

TEST_F(GameScreenDialogs, AKickShowsOnceAndItsButtonLeavesTheGameFromAboveTheMap) {
  open(fixtureState(), true);
  // The notice ends 90 seconds after the fixture's own now, which the page reads through the
  // function given to it in open(). That makes the "2 minutes" in the text independent of the real
  // date.
  session.notice = ClosingNotice{QStringLiteral("maintenance"), QStringLiteral("<i>صيانة</i>"),
                                 now.addSecs(90).toString(Qt::ISODate)};
  app.pages().push(new QWidget);
  change();
  ASSERT_EQ(openDialogs().size(), 1);
  EXPECT_EQ(dialogLabel(QStringLiteral("dialog-title"))->text(), QStringLiteral("اللعبة في صيانة"));
  QLabel* text = dialogLabel(QStringLiteral("dialog-text"));
  EXPECT_EQ(text->textFormat(), Qt::PlainText);
  EXPECT_TRUE(text->text().startsWith(QStringLiteral("<i>صيانة</i>\n\nنعود بعد 2 دقيقة")));
  change();
  EXPECT_EQ(openDialogs().size(), 1);

  clickIn(openDialogs().front(), QStringLiteral("dialog-ok"));
  // Depth 1 is the bottom page alone: the button took away the map as well as the game page under
  // it.
  EXPECT_EQ(app.pages().depth(), 1);
  test::runDeferredDeletes();
}

// A sheet and a dialog the player left open when the round ended go with the game, not onto the lobby.
TEST_F(GameScreenDialogs, LeavingAtTheRoundsEndClosesWhatWasOpenOverTheGame) {
  GameState state = fixtureState();
  state.player = country::arvand;
  open(std::move(state), true);
  bool sheetDone = false;
  // Leaving may delete the sheet and the dialog at once or later, so both are held by QPointer,
  // which turns null on deletion. The checks below accept either a null pointer or a closed
  // widget.
  QPointer<SheetRoute> sheet = showGameSheet(
      screen, [](SheetRoute&) -> QWidget* { return new QLabel(QStringLiteral("الترتيب")); }, 0.5,
      [&](std::optional<QVariant>) { sheetDone = true; });
  ASSERT_TRUE(sheet);
  auto* left = new DialogRoute(true, {});
  ASSERT_TRUE(showDialogRoute(screen, left));
  QPointer<DialogRoute> leftOpen = left;
  session.table =
      std::vector<RoundResult>{{1, QStringLiteral("لاعب"), QStringLiteral("دولة"), QString(), 10.0}};
  session.name = QStringLiteral("لاعب");
  session.info = RoundInfo{.id = 9};
  // With a result table in the session, this change opens the round-over dialog over the two
  // things already open.
  change();
  // Two dialogs are open now, so dialogLabel(), which expects exactly one, cannot be used. The one
  // left open was made without content, and the "dialog-ok" button tells the round-over dialog
  // from it.
  DialogRoute* over = nullptr;
  for (DialogRoute* d : openDialogs())
    if (d->findChild<QAbstractButton*>(QStringLiteral("dialog-ok"))) over = d;
  ASSERT_TRUE(over);
  clickIn(over, QStringLiteral("dialog-ok"));
  EXPECT_EQ(app.pages().depth(), 1);
  // The sheet's done callback must run even though the player did not close it, so that whoever
  // opened the sheet is not left waiting.
  EXPECT_TRUE(sheetDone);
  EXPECT_TRUE(!sheet || !sheet->isVisible());
  EXPECT_TRUE(!leftOpen || leftOpen->closed());
  EXPECT_TRUE(openDialogs().isEmpty());
  test::runDeferredDeletes();
  session.table.reset();
}

TEST_F(GameScreenDialogs, RoundOverListsTenRowsWithThePlayersOwnLineAboveThem) {
  struct Case {
    const char* name;
    bool friends;
    QString button;
  };
  const Case cases[] = {
      {"public round", false, QStringLiteral("إلى الجولة الجديدة")},
      {"friends match", true, QStringLiteral("العودة")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameState state = fixtureState();
    state.player = country::arvand;
    const QString mine = QString::fromStdString(state.atlasRef().countries[country::arvand].nameAr);
    std::vector<RoundResult> table;
    // 25 places with scores falling from 999 to 975. The player stands at 18, outside the ten rows
    // listed, so the separate own line is what shows the place.
    for (int place = 1; place <= 25; ++place) {
      table.push_back({place, QStringLiteral("لاعب %1").arg(place),
                       place == 18 ? mine : QStringLiteral("دولة %1").arg(place), QString(), 1000.0 - place});
    }
    // The same country under another player's name is not the player's line.
    table[3].countryAr = mine;
    // Index 17 is place 18, the player's row. The title holds tags to show that it too is drawn as
    // plain text.
    table[17].title = QStringLiteral("<b>الصامد</b>");
    session.table = table;
    session.name = QStringLiteral("لاعب 18");
    session.info = RoundInfo{.id = 9, .friends = k.friends};
    open(std::move(state), true);
    change();

    const QList<DialogRoute*> dialogs = openDialogs();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogLabel(QStringLiteral("dialog-title"))->text(), QStringLiteral("انتهت الجولة!"));
    QLabel* own = dialogLabel(QStringLiteral("round-own-line"));
    // Place 4 has the player's country but the name of player 4, so a search by country alone
    // would stop there and print 4. Getting 18 shows that the player's name counts in the match.
    EXPECT_EQ(own->text(), QStringLiteral("مركزك: 18 — لقب \"<b>الصامد</b>\""));
    EXPECT_EQ(own->textFormat(), Qt::PlainText);
    int rows = 0;
    // The heading's object name shares the rows' prefix and has to be left out, or the count would
    // be 11.
    for (QWidget* w : dialogs.front()->findChildren<QWidget*>())
      if (w->objectName().startsWith(QLatin1String("round-row-")) &&
          w->objectName() != QLatin1String("round-row-title"))
        ++rows;
    EXPECT_EQ(rows, 10);
    auto* button = findByName<KitButton>(dialogs.front(), QStringLiteral("dialog-ok"));
    EXPECT_EQ(button->label(), k.button);
    clickIn(dialogs.front(), QStringLiteral("dialog-ok"));
    EXPECT_EQ(app.pages().depth(), 1);
    test::runDeferredDeletes();
    session.table.reset();
  }
}

// The same country passes through two states. Dead but a refugee, it gets the exile dialog, whose
// button asks for the refuge and keeps the page; with the refugee flag gone it gets the final
// dialog, whose button leaves. The second dialog opens although the test never completes the
// refuge request.
TEST_F(GameScreenDialogs, AFallenCountryLeavesTheGameAndARefugeeStaysWithTheRefugeOnce) {
  GameState state = fixtureState();
  state.player = country::arvand;
  state.countries[country::arvand].alive = false;
  state.countries[country::arvand].refugee = true;
  open(std::move(state), true);
  const QString name = QString::fromStdString(controller->sim().atlas().countries[country::arvand].nameAr);
  change();
  EXPECT_EQ(dialogLabel(QStringLiteral("dialog-title"))->text(),
            QStringLiteral("سقطت ") + name + QStringLiteral(": أنت لاجئ سياسي"));
  clickIn(openDialogs().front(), QStringLiteral("dialog-ok"));
  navigator.last<ShowRefuge>();
  change();
  EXPECT_TRUE(openDialogs().isEmpty()) << "once per exile";
  EXPECT_EQ(app.pages().top(), screen);

  // Out of exile and fallen for good.
  controller->stateForTests().countries[country::arvand].refugee = false;
  change();
  EXPECT_EQ(dialogLabel(QStringLiteral("dialog-title"))->text(), QStringLiteral("سقطت ") + name);
  clickIn(openDialogs().front(), QStringLiteral("dialog-ok"));
  EXPECT_EQ(app.pages().depth(), 1);
  test::runDeferredDeletes();
}

TEST_F(GameScreenDialogs, SinglePlayerHasNoFallDialog) {
  GameState state = fixtureState();
  state.player = country::arvand;
  state.countries[country::arvand].alive = false;
  // The country is as dead as in the test above, but no online session is attached, and that alone
  // keeps the dialog away.
  open(std::move(state));
  change();
  EXPECT_TRUE(openDialogs().isEmpty());
}

using GameScreenPage = test::GameScreenTest;

TEST_F(GameScreenPage, TheBreakingBannerStaysForSixRevisions) {
  open();
  // The item is dated tomorrow. At speed 4 a day takes 280 ms, so the advance below makes that day
  // the current one, and the pause after it leaves change() as the only source of new revisions.
  controller->stateForTests().addNews(
      NewsItem(controller->state().day + 1, NewsKind::war, "<b>عاجل جداً</b>", {.importance = 3}));
  controller->clock().setSpeed(4);
  clock.advance(280);
  controller->clock().pause();
  runFrame();
  auto* banner = findByName(screen, QStringLiteral("breaking-banner"));
  auto* title = findByName<QLabel>(screen, QStringLiteral("breaking-title"));
  EXPECT_EQ(title->text(), QStringLiteral("<b>عاجل جداً</b>"));
  EXPECT_EQ(title->textFormat(), Qt::PlainText);
  // Visibility is checked before each change: the banner is there after 0 to 5 further revisions
  // and gone after the sixth. The 6 is written out, so a different length for the banner fails
  // here, while the ticker test below follows the constant.
  for (int i = 1; i <= 6; ++i) {
    EXPECT_TRUE(banner->isVisible()) << i;
    change();
  }
  EXPECT_FALSE(banner->isVisible());
}

// A breaking headline is drawn once: while the banner under the top bar shows it, the dashboard's ticker
// just below leaves it out (and takes no height when it has nothing else), then takes it back.
TEST_F(GameScreenPage, TheBannersHeadlineIsNotRepeatedByTheTicker) {
  for (const bool older : {false, true}) {
    SCOPED_TRACE(older ? "an older headline beside it" : "the only headline");
    open();
    const int today = controller->state().day;
    if (older)
      controller->stateForTests().addNews(NewsItem(today - 3, NewsKind::war, "قديم", {.importance = 3}));
    controller->stateForTests().addNews(NewsItem(today + 1, NewsKind::war, "جديد", {.importance = 3}));
    controller->clock().setSpeed(4);
    clock.advance(280);
    controller->clock().pause();
    runFrame();
    // The game clock is paused, so moving the test's time on turns the ticker without a new day or
    // a new revision that would use up the banner's stay.
    clock.advance(NewsTicker::kPeriodMs);  // the ticker's own turn comes while the banner stays
    runFrame();
    auto* ticker = findByName<NewsTicker>(screen, QStringLiteral("news-ticker"));
    ASSERT_TRUE(ticker);
    const auto titles = [&] {
      QStringList out;
      for (const NewsItem& item : ticker->shown()) out << QString::fromStdString(item.titleAr);
      return out;
    };
    ASSERT_TRUE(findByName(screen, QStringLiteral("breaking-banner"))->isVisible());
    EXPECT_EQ(titles(), older ? QStringList{QStringLiteral("قديم")} : QStringList{});
    if (!older) {
      // Without an older headline the ticker has nothing to draw, and its height must fall to 0 so
      // that no empty strip is left above the dashboard's cards.
      EXPECT_EQ(ticker->height(), 0);
    }
    for (int i = 0; i < BreakingBanner::kShownRevisions; ++i) change();
    EXPECT_FALSE(findByName(screen, QStringLiteral("breaking-banner"))->isVisible());
    EXPECT_TRUE(titles().contains(QStringLiteral("جديد")));
    // Same order as in TearDown: the page first, then the controller it refers to. The second
    // round opens both anew.
    test::closePages(app);
    controller.reset();
  }
}

// Back works as a switch for the drawer: the first press opens it, the second closes it, and the
// page stays on top both times. The mouse's back button takes the same way.
TEST_F(GameScreenPage, SystemBackAndTheEdgeDragOpenTheDrawerAndNeverCloseThePage) {
  open();
  QTest::keyClick(screen, Qt::Key_Back);
  EXPECT_TRUE(screen->drawerOpen());
  EXPECT_EQ(app.pages().top(), screen);
  QTest::keyClick(screen, Qt::Key_Back);
  EXPECT_FALSE(screen->drawerOpen());
  EXPECT_EQ(app.pages().top(), screen);
  QTest::mouseRelease(screen, Qt::BackButton, {}, QPoint(200, 300));
  EXPECT_TRUE(screen->drawerOpen());
  EXPECT_EQ(app.pages().top(), screen);
  screen->closeDrawer();

  // A drag that starts within 28 of the start edge (the right one, right to left) and moves inwards.
  auto drag = [&](int fromEdge, int inwards) {
    const int w = screen->width();
    const QPoint start(w - 1 - fromEdge, 300);
    const QPoint end = start - QPoint(inwards, 0);
    // sendEvent delivers straight to the given widget and does no hit testing, so the deepest
    // child under the starting point is looked up here. That way the drag meets the same widget a
    // real finger would, and the page has to notice it from there.
    QWidget* under = screen->childAt(start) ? screen->childAt(start) : screen;
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
      QMouseEvent e(type, QPointF(under->mapFrom(screen, at)), QPointF(screen->mapToGlobal(at)), button, held,
                    {});
      QApplication::sendEvent(under, &e);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    const bool opened = screen->drawerOpen();
    // Closes the drawer before returning, so a drag that opened it cannot make the next one look
    // successful.
    screen->closeDrawer();
    return opened;
  };
  // On a page 480 wide the first drag runs from x 475 to 435. The next two start just inside and
  // just outside the edge strip, and the last starts inside it but moves only 3 pixels, too little
  // to count as a drag.
  EXPECT_TRUE(drag(4, 40));
  EXPECT_TRUE(drag(GameScreen::kEdgeDragWidth - 1, 40));
  EXPECT_FALSE(drag(GameScreen::kEdgeDragWidth + 2, 40));
  EXPECT_FALSE(drag(4, 3)) << "a tap near the edge";
  EXPECT_EQ(app.pages().top(), screen);
  screen->openDrawer();

  // A tap on the scrim closes it; the menu buttons open it.
  QTest::mouseClick(findByName(screen, QStringLiteral("game-drawer")), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_FALSE(screen->drawerOpen());
  for (const char* name : {"open-side-menu", "dock-more"}) {
    findByName<QAbstractButton>(screen, QString::fromLatin1(name))->click();
    EXPECT_TRUE(screen->drawerOpen()) << name;
    screen->closeDrawer();
  }
}

// Escape closes what is open and nothing else: on the bare game screen it opened the side menu, since the
// screen took it as its system back.
TEST_F(GameScreenPage, EscapeClosesTheDrawerAndOnTheBareScreenOpensNothing) {
  open();
  QWidget* window = screen->window();
  window->activateWindow();
  // Keyboard focus and window shortcuts in Qt depend on the active window, so the key is sent only
  // once the window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  struct Case {
    const char* name;
    bool drawerBefore;
  };
  for (const Case& c : {Case{"the bare screen", false}, Case{"the drawer open", true}}) {
    SCOPED_TRACE(c.name);
    if (c.drawerBefore) screen->openDrawer();
    QTest::keyClick(window, Qt::Key_Escape);
    runFrame();
    EXPECT_FALSE(screen->drawerOpen());
    EXPECT_EQ(app.pages().top(), screen);
  }
}

// Opening the page asks for the display to stay on, and closing it releases it: true, then false.
// With a friends host running the false must not come, as the others still play on this device.
// The count of open games goes back in both cases.
TEST_F(GameScreenPage, TheDisplayStaysAwakeAfterClosingOnlyWhileAFriendsHostRuns) {
  test::ScriptedHosts hosts;
  hosts.autoReady = 41010;
  for (const bool hosting : {false, true}) {
    SCOPED_TRACE(hosting ? "hosting" : "not hosting");
    std::shared_ptr<LocalHost> host;
    if (hosting) host = test::valueOf(LocalHost::start(60, 12));
    // Without this the second round would still hold the calls of the first, and its exact
    // comparison would fail.
    keeper.calls.clear();
    const int games = MedievalLook::openGames();
    open();
    EXPECT_EQ(keeper.calls, std::vector<bool>{true});
    EXPECT_EQ(MedievalLook::openGames(), games + 1);
    app.pages().pop();
    test::runDeferredDeletes();
    EXPECT_EQ(keeper.calls, hosting ? std::vector<bool>{true} : std::vector<bool>({true, false}));
    EXPECT_EQ(MedievalLook::openGames(), games);
    if (host) test::await(host->stop(), 5000);
  }
}

TEST_F(GameScreenPage, AMedievalWorldLaysParchmentBehindThePageAndHoldsTheLookWhileOpen) {
  for (const char* scenario : {"world2026", "medieval1200"}) {
    SCOPED_TRACE(scenario);
    // Compared as a string_view because == on two const char pointers compares addresses, not
    // text.
    const bool medieval = std::string_view(scenario) == "medieval1200";
    open(fixtureState(scenario));
    runFrame();
    EXPECT_EQ(screen->findChildren<ParchmentView*>().size(), medieval ? 1 : 0);
    EXPECT_EQ(MedievalLook::active(), medieval);
    app.pages().pop();
    test::runDeferredDeletes();
    // Deleting the page is not enough: the look goes back in a frame after it, so the check needs
    // this one.
    runFrame();
    EXPECT_FALSE(MedievalLook::active());
  }
}

TEST_F(GameScreenPage, TheDrawerSlidesInFromTheStartEdge) {
  open();
  auto* menu = findByName<GameSideMenu>(screen, QStringLiteral("game-side-menu"));
  screen->openDrawer();
  // The resting place, with the menu's right side on the page's right edge. The slide starts at x
  // equal to the page's width, where the menu is just out of sight, and ends here.
  const int home = screen->width() - menu->width();
  EXPECT_EQ(menu->x(), screen->width()) << "right to left the start edge is the right one";
  clock.advance(GameScreen::kDrawerSlideMs / 2);
  EXPECT_GT(menu->x(), home);
  EXPECT_LT(menu->x(), screen->width());
  const int halfway = menu->x();
  // A second opening must leave x where it is. Starting over would make the menu jump out of sight
  // halfway through its slide.
  screen->openDrawer();
  EXPECT_EQ(menu->x(), halfway) << "opening an open drawer does not start it again";
  clock.advance(GameScreen::kDrawerSlideMs);
  EXPECT_EQ(menu->x(), home);
  // Closing is at once, and the next opening slides again.
  screen->closeDrawer();
  EXPECT_FALSE(screen->drawerOpen());
  screen->openDrawer();
  EXPECT_EQ(menu->x(), screen->width());
}

// At 4x a day passes every 280 ms: the dashboard and the open menu must stay where the reader
// left them, and the menu's unchanged rows stay the same widgets.
TEST_F(GameScreenPage, TheDashboardAndTheMenuKeepTheirPlaceAcrossDaysAndSpeedChanges) {
  open();
  QScrollBar* cards = findByName<QScrollArea>(screen, QStringLiteral("dashboard"))->verticalScrollBar();
  // Asks for real room to scroll, so that half of it is clearly different from 0 and a list thrown
  // back to its top is noticed.
  ASSERT_GT(cards->maximum(), 200);
  const int at = cards->maximum() / 2;
  cards->setValue(at);
  const std::int64_t day = controller->state().day;
  controller->clock().setSpeed(4);
  runFrame();
  EXPECT_EQ(cards->value(), at) << "a change of speed";
  for (int i = 1; i <= 3; ++i) {
    clock.advance(280);
    runFrame();
    EXPECT_EQ(controller->state().day, day + i);
    EXPECT_EQ(cards->value(), at) << "day " << i;
  }
  controller->clock().setSpeed(1);
  runFrame();
  EXPECT_EQ(cards->value(), at);

  screen->openDrawer();
  clock.advance(GameScreen::kDrawerSlideMs);
  runFrame();
  QScrollBar* list = findByName<QScrollArea>(screen, QStringLiteral("side-scroll"))->verticalScrollBar();
  ASSERT_GT(list->maximum(), 200);
  const int listAt = list->maximum() / 2;
  list->setValue(listAt);
  // Finds the row by name every time. Comparing the pointer with the one taken earlier tells
  // whether the row was kept or rebuilt, which its text alone would not show.
  auto row = [&](const char* key) {
    return findByName<QAbstractButton>(screen, QStringLiteral("side-") + QLatin1String(key));
  };
  QAbstractButton* politics = row("politics");
  QAbstractButton* buildings = row("buildings");
  controller->clock().setSpeed(4);
  clock.advance(2 * 280);
  runFrame();
  EXPECT_EQ(list->value(), listAt);
  EXPECT_EQ(row("politics"), politics);
  EXPECT_EQ(row("buildings"), buildings);
  controller->clock().pause();

  // A row whose badge changed is made anew; its neighbours stay.
  controller->stateForTests()
      .countries[static_cast<std::size_t>(controller->stateForTests().player)]
      .construction.assign(1, ConstructionProject{});
  controller->refresh();
  runFrame();
  EXPECT_NE(row("buildings"), buildings);
  EXPECT_EQ(row("buildings")->property("badge").toString(), QStringLiteral("1"));
  EXPECT_EQ(row("politics"), politics);
  EXPECT_EQ(list->value(), listAt);
  EXPECT_EQ(cards->value(), at);
}

TEST_F(GameScreenPage, TheApplicationsForegroundReachesTheClock) {
  open(fixtureState(), true);
  // Emitting the signal by hand passes each state as an argument and does not alter what the
  // application itself reports. Hidden and suspended count as background; inactive counts as
  // foreground, like active, so losing focus alone does not send the session to the background.
  Q_EMIT qApp->applicationStateChanged(Qt::ApplicationHidden);
  Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
  Q_EMIT qApp->applicationStateChanged(Qt::ApplicationSuspended);
  Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_EQ(session.backgrounds, (std::vector<bool>{true, false, true, false}));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
