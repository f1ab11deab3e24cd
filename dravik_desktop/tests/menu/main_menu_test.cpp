// The main menu in the app: the splash until the data arrives, the error page
// of a failed load, the two levels of entries with their back rule, the saves
// sheet, opening and leaving saved games and the daily challenge.
#include <QFile>
#include <QLabel>
#include <QScrollArea>

#include "features/menu/campaign_start.h"
#include "features/menu/daily_challenge.h"
#include "features/menu/menu_views.h"
#include "game/services/background.h"
#include "menu/menu_fixture.h"
#include "support/arabic_text_rules.h"
#include "support/scripted_dialogs.h"
#include "ui/game_sheet.h"
#include "ui/map/map_camera.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "model/game_state.h"
#include "rules/era.h"

namespace dravik::test {
// Another test file of this namespace defines a u() with the same signature. Where DRAVIK_UNITY_ID
// differs between the files, the inline namespace keeps the two definitions apart, while the code
// in here still calls its helpers unqualified.
inline namespace DRAVIK_UNITY_ID {

// The literals are Arabic in UTF-8, so they must be decoded as such; read as Latin-1, each letter
// would turn into two characters and no comparison with a label would hold.
QString u(const char* text) {
  return QString::fromUtf8(text);
}

// The helpers search the widget tree below the fixture's app, which exists only after open(). Call
// open() first in a test, and again after app.reset().
class MainMenuTest : public MenuTest {
 protected:
  MenuControl* control(const char* key) {
    return findByName<MenuControl>(app.get(), QString::fromLatin1(key));
  }
  // Answers by presence alone, which lets a test assert that an entry is absent; control() is for
  // entries that must exist, since its callers dereference the result.
  bool has(const char* key) const { return app->findChild<QWidget*>(QString::fromLatin1(key)) != nullptr; }
  // Counts what is still in the widget tree, so a closed sheet that waits for its deferred delete
  // can still be listed. Run the deferred deletes before expecting an empty list.
  QList<SheetRoute*> sheets() const { return app->findChildren<SheetRoute*>(); }
  QString labelText(const QString& name) { return findByName<QLabel>(app.get(), name)->text(); }
};

TEST_F(MainMenuTest, ShowsTheSplashUntilTheDataArrivesThenStartsTheAudio) {
  // A promise that is started but not finished keeps the load pending for as long as the test
  // wants, which holds the menu on its splash.
  QPromise<GameAssetsPtr> pending;
  pending.start();
  open(pending.future());
  EXPECT_EQ(menu->form(), MainMenu::Form::splash);
  EXPECT_TRUE(findByName(app.get(), QStringLiteral("menu-splash"))->isVisible());
  EXPECT_EQ(audioStarts, 0);

  pending.addResult(fixtureAssets());
  pending.finish();
  ASSERT_TRUE(until([&] { return menu->form() == MainMenu::Form::menu; }));
  // Compares the shared pointers, not their contents: the menu must hold the very set that the
  // future delivered.
  EXPECT_EQ(menu->assets(), fixtureAssets());
  EXPECT_EQ(menu->profile(), &profile);
  ASSERT_TRUE(menu->camera());
  EXPECT_EQ(menu->camera()->worldSize(),
            QSizeF(fixtureAssets()->atlas->width, fixtureAssets()->atlas->height));
  EXPECT_TRUE(has("menu-map"));
  // With the 0 checked on the splash, this pins the start to the arrival of the data, and to a
  // single one.
  EXPECT_EQ(audioStarts, 1);
}

TEST_F(MainMenuTest, AMenuClosedWhileLoadingTouchesNothingWhenTheDataArrives) {
  QPromise<GameAssetsPtr> pending;
  pending.start();
  open(pending.future());
  // The order matters: the app is destroyed and its deferred deletes are run before the result is
  // added, so the result arrives when no menu is left to take it.
  app.reset();
  runDeferredDeletes();
  pending.addResult(fixtureAssets());
  pending.finish();
  // A condition that never holds makes until() run all of its 20 rounds, which gives a late
  // callback time to arrive. Its false result is expected and therefore not checked.
  until([] { return false; });
  EXPECT_EQ(audioStarts, 0);
}

TEST_F(MainMenuTest, AFailedLoadShowsItsTextAndNeverStartsTheAudio) {
  // The future carries an exception instead of a set. The text of its what() must appear behind
  // the Arabic prefix, so the reader learns which asset failed.
  open(failedFuture<GameAssetsPtr>(
      std::make_exception_ptr(std::runtime_error("Cannot read asset geo/world.json"))));
  ASSERT_TRUE(until([&] { return menu->form() == MainMenu::Form::failed; }));
  EXPECT_EQ(labelText(QStringLiteral("menu-failed-text")),
            u("تعذر تحميل بيانات العالم: ") + QStringLiteral("Cannot read asset geo/world.json"));
  EXPECT_FALSE(has("mode-online"));
  EXPECT_EQ(audioStarts, 0);
}

TEST_F(MainMenuTest, WithoutSavesTheOfflineEntriesOfferNoContinueAndAFadedLoadTile) {
  open();
  EXPECT_EQ(control("mode-offline")->entry().subtitle, u("حملتك الخاصة، تحدي اليوم، أو العب ضد صديقك"));
  click("mode-offline");
  EXPECT_TRUE(menu->offline());
  EXPECT_FALSE(has("menu-continue"));
  EXPECT_FALSE(has("mode-online"));
  auto* campaign = findByName<PrimaryButton>(app.get(), QStringLiteral("menu-new-campaign"));
  ASSERT_TRUE(campaign);
  EXPECT_EQ(campaign->label(), u("حملة جديدة"));
  MenuControl* load = control("menu-load");
  EXPECT_EQ(load->entry().subtitle, u("لا توجد ألعاب محفوظة"));
  EXPECT_FALSE(load->isEnabled());
  EXPECT_DOUBLE_EQ(load->opacity(), 0.55);
  // A click on the disabled tile must have no effect: neither a sheet nor a request may follow.
  click("menu-load");
  EXPECT_TRUE(sheets().isEmpty());
  // This also covers the step to the offline entries: the menu switches that level itself, without
  // asking the navigator.
  EXPECT_TRUE(navigator.requests.empty());
}

TEST_F(MainMenuTest, BothModesShowWithoutScrollingInADesktopWindow) {
  for (const QSize window : {QSize(1280, 800), QSize(1440, 900)}) {
    SCOPED_TRACE(window.height());
    // Each round builds a new app, which open() sizes to 480 by 900; the desktop size therefore
    // has to be set afterwards, with a frame for the layout to follow.
    open();
    app->resize(window);
    runFrame();
    auto* scroll = menu->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    for (const char* key : {"mode-online", "mode-offline"}) {
      SCOPED_TRACE(key);
      const QWidget* button = control(key);
      // Moves the button's rectangle into viewport coordinates, where contains() demands that all
      // of it is visible. A button 60 high at y 700 ends at row 759 and would fail in a viewport
      // 750 high, whose last row is 749.
      const QRect inView(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
      EXPECT_TRUE(scroll->viewport()->rect().contains(inView))
          << inView.bottom() << " of " << scroll->viewport()->height();
    }
  }
}

TEST_F(MainMenuTest, TheBackEntryAndTheSystemBackReturnToTheModeChoice) {
  struct Case {
    const char* name;
    std::function<void()> back;
  };
  // The three ways back run one after another on the same menu, so each round also depends on the
  // one before having returned to the mode choice.
  const Case cases[] = {
      {"the back entry", [this] { click("mode-back"); }},
      {"the back key", [this] { QTest::keyClick(&app->pages(), Qt::Key_Back); }},
      {"the mouse's back button", [this] { QTest::mouseClick(&app->pages(), Qt::BackButton); }},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    click("mode-offline");
    ASSERT_TRUE(menu->offline());
    c.back();
    // The key and the bare mouse click do not run a frame themselves as click() does, so the
    // rebuilt entries are given one here.
    runFrame();
    EXPECT_FALSE(menu->offline());
    EXPECT_TRUE(has("mode-online"));
    // Going back changes the level inside the menu; the page itself must stay on the stack.
    EXPECT_EQ(app->pages().top(), menu);
  }
  // On the mode choice the back leaves the menu as it is.
  QTest::keyClick(&app->pages(), Qt::Key_Back);
  EXPECT_FALSE(menu->offline());
  EXPECT_EQ(app->pages().depth(), 1);
}

TEST_F(MainMenuTest, EntriesOpenTheirScreensThroughTheNavigator) {
  open();
  click("open-talents");
  EXPECT_EQ(navigator.requests.back().name, ShowTalents::name);
  click("mode-online");
  EXPECT_EQ(navigator.requests.back().name, ShowOnlineModes::name);
  // The online road gets the menu's set and profile, which it hands on to the game.
  EXPECT_EQ(navigator.last<ShowOnlineModes>().assets, menu->assets());
  EXPECT_EQ(navigator.last<ShowOnlineModes>().profile, menu->profile());
  // A long press on the online entry is the operators' way in, and no tap.
  QWidget* online = findByName(app.get(), QStringLiteral("mode-online"));
  QTest::mousePress(online, Qt::LeftButton, {}, online->rect().center());
  // The press becomes a long one by moving the test's clock, with no real waiting. The button must
  // still be down at that moment, so the release comes after it.
  clock.advance(MenuControl::kLongPressMs);
  QTest::mouseRelease(online, Qt::LeftButton, {}, online->rect().center());
  // Three requests so far: talents, online modes and the admin chat. If the release also counted
  // as a tap, a second request for the online modes would make it four.
  ASSERT_EQ(navigator.requests.size(), 3u);
  EXPECT_FALSE(navigator.last<ShowAdminChat>().forumOnly);
  click("menu-help");
  EXPECT_EQ(navigator.last<ShowHelpSheet>().topic, QStringLiteral("goal"));

  click("mode-offline");
  const std::pair<const char*, std::string_view> entries[] = {
      {"menu-friends", ShowFriendsMatch::name},
      {"menu-achievements", ShowAchievements::name},
      {"mode-medieval", ShowMedievalStart::name},
  };
  for (const auto& [key, entry] : entries) {
    SCOPED_TRACE(key);
    click(key);
    EXPECT_EQ(navigator.requests.back().name, entry);
  }
  // Checked on the page stack, as this entry opens a page directly instead of sending a request.
  // It comes last because the new page covers the menu.
  click("menu-new-campaign");
  EXPECT_EQ(app->pages().top()->objectName(), QStringLiteral("new-game-screen"));
}

TEST_F(MainMenuTest, ThreeSavesNameTheNewestAndTheSheetListsThem) {
  // The minutes give the saves the times 10:01, 10:02 and 10:03, so the automatic save is the
  // newest and slot2 the oldest. The slot numbers run against the times, which shows that the list
  // goes by time and not by slot.
  saveInto(QStringLiteral("slot2"), 1);
  saveInto(QStringLiteral("slot1"), 2);
  saveInto(QStringLiteral("auto"), 3);
  open();
  ASSERT_EQ(menu->saves().size(), 3u);
  const SaveInfo newest = menu->saves().front();
  EXPECT_EQ(newest.slot, QStringLiteral("auto"));
  EXPECT_EQ(control("mode-offline")->entry().subtitle, u("تابع ") + newest.name + u(" أو ابدأ حملة جديدة"));
  click("mode-offline");
  EXPECT_EQ(findByName<PrimaryButton>(app.get(), QStringLiteral("menu-continue"))->label(),
            u("متابعة: ") + newest.name + u(" — ") + newest.date);
  EXPECT_EQ(control("menu-load")->entry().subtitle, u("3 ملفات حفظ"));

  click("menu-load");
  ASSERT_EQ(sheets().size(), 1);
  // The rank is taken from the last save in the list, which is slot2 as the oldest; its minute 1
  // is the 10:01 of the expected text.
  EXPECT_EQ(labelText(QStringLiteral("save-subtitle-slot2")),
            u("الخانة 2 · الترتيب #") + QString::number(menu->saves().back().rank) + u(" · 10:01 1/5/2026"));
  // The first ten characters are exactly the words for an automatic save; what follows them is
  // left open.
  EXPECT_EQ(labelText(QStringLiteral("save-subtitle-auto")).left(10), u("حفظ تلقائي"));
}

TEST_F(MainMenuTest, DeletingTheLastSaveClosesTheSheetAndDisablesTheLoadTile) {
  saveInto(QStringLiteral("slot1"), 1);
  open();
  click("mode-offline");
  click("menu-load");
  ASSERT_EQ(sheets().size(), 1);
  click("save-delete-slot1");
  // The list empties only once the deletion has been worked off, so the test waits for that and
  // then lets the sheet be destroyed before it counts sheets.
  ASSERT_TRUE(until([&] { return menu->saves().empty(); }));
  runFrame();
  runDeferredDeletes();
  EXPECT_TRUE(sheets().isEmpty());
  EXPECT_FALSE(QFile::exists(savesFolder() + QStringLiteral("/slot1.sav")));
  EXPECT_FALSE(control("menu-load")->isEnabled());
  EXPECT_FALSE(has("menu-continue"));
}

TEST_F(MainMenuTest, ASaveOpensWithTheSetOfItsEraAndLeavingItListsTheAutosaveFirst) {
  GameState medieval = fixtureState();
  saveInto(QStringLiteral("slot1"), 1);
  saveInto(QStringLiteral("slot2"), 2);
  // The summary names the 1200 campaign; the set is chosen by the summary.
  {
    // Only the small summary beside the world file is rewritten. It is closed between reading and
    // writing, and truncated on opening, since a shorter text would otherwise leave the tail of
    // the old one behind.
    QFile summary(savesFolder() + QStringLiteral("/slot1.json"));
    ASSERT_TRUE(summary.open(QIODevice::ReadOnly));
    SaveInfo info = SaveInfo::fromJsonText(summary.readAll().toStdString());
    summary.close();
    info.scenario = QString::fromLatin1(kMedievalScenario.data());
    ASSERT_TRUE(summary.open(QIODevice::WriteOnly | QIODevice::Truncate));
    summary.write(QByteArray::fromStdString(info.toJsonText()));
  }
  open();
  struct Case {
    const char* slot;
    GameAssetsPtr set;
  };
  // Both sets have the same content but are separate objects, so comparing the address of the
  // controller's assets tells which one the game was given.
  const Case cases[] = {{"slot1", medievalSet()}, {"slot2", fixtureAssets()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    menu->loadSave(QString::fromLatin1(c.slot));
    ASSERT_TRUE(until([&] { return gamePage() != nullptr; }));
    EXPECT_EQ(&gamePage()->controller()->assets(), c.set.get());
    // The game is left; it saved on its way.
    setCurrentEra(Era::medieval);
    // The save is awaited while the game page still stands, because the controller is reached
    // through that page. Only then is the page popped, so the menu finds the finished autosave
    // when it lists again.
    ASSERT_TRUE(await(gamePage()->controller()->autosave()));
    app->pages().pop();
    runDeferredDeletes();
    runFrame();
    // The era was set to medieval by hand above, even for the modern save, so this proves that
    // returning to the menu resets it and not merely that it never changed.
    EXPECT_EQ(currentEra(), Era::modern);
    EXPECT_EQ(app->pages().top(), menu);
    ASSERT_FALSE(menu->saves().empty());
    EXPECT_EQ(menu->saves().front().slot, QStringLiteral("auto"));
  }
}

TEST_F(MainMenuTest, ASaveMissingFromTheListOpensWithTheModernSet) {
  open();
  saveInto(QStringLiteral("slot3"), 1);  // after the menu listed its saves
  menu->loadSave(QStringLiteral("slot3"));
  ASSERT_TRUE(until([&] { return gamePage() != nullptr; }));
  EXPECT_EQ(&gamePage()->controller()->assets(), fixtureAssets().get());
  // The lookup by scenario was not used at all: with no summary in its list, the menu fell back on
  // the modern set it already had.
  EXPECT_TRUE(askedSets.empty());
}

TEST_F(MainMenuTest, ASaveThatCannotBeOpenedIsRefusedWithAToast) {
  struct Case {
    const char* name;
    std::function<void(const QString& folder)> damage;
  };
  const Case cases[] = {
      {"the world file is missing",
       [](const QString& f) { QFile::remove(f + QStringLiteral("/slot1.sav")); }},
      {"the world file is not a world",
       [](const QString& f) {
         QFile sav(f + QStringLiteral("/slot1.sav"));
         // A failed ASSERT leaves only this lambda, not the test around it.
         ASSERT_TRUE(sav.open(QIODevice::WriteOnly | QIODevice::Truncate));
         sav.write("not gzip at all");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Saved anew in each round, as the damage of the previous one is still in the folder.
    saveInto(QStringLiteral("slot1"), 1);
    c.damage(savesFolder());
    open();
    // The summary survives both kinds of damage, so the menu still lists the save and the failure
    // shows up only on opening it.
    ASSERT_EQ(menu->saves().size(), 1u);
    menu->loadSave(QStringLiteral("slot1"));
    ASSERT_TRUE(until([] { return currentToast() != nullptr; }));
    EXPECT_EQ(currentToast()->text(), u("تعذر تحميل الحفظ"));
    EXPECT_TRUE(currentToast()->error());
    EXPECT_EQ(app->pages().depth(), 1);
    // Removed so that the next round waits for a toast of its own instead of finding this one.
    currentToast()->remove();
    app.reset();
    runDeferredDeletes();
  }
}

TEST_F(MainMenuTest, TheDailyChallengeStartsTheSameHardWorldWithoutTalents) {
  profile.addXp(1'000'000);
  // Three levels of the treasury talent make the comparison at the end meaningful: had the talents
  // been applied, the treasury would differ from the plain build.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(profile.upgradeTalent(QStringLiteral("treasury")));
  const std::int64_t campaigns = profile.campaigns();
  open();
  // The seed is the fixture's date written as one number: 7 March 2026 gives 2026 * 10000 + 3 *
  // 100 + 7 = 20260307.
  const DailyPick pick = dailyPick(*fixtureAssets()->atlas, 20260307);
  ScriptedDialogs dialogs;
  // One answer for each of the two clicks below, first no, then yes.
  dialogs.answers = {false, true};
  click("mode-offline");
  click("menu-daily");  // declined: nothing happens
  EXPECT_EQ(dialogs.asked, QStringList{u("تحدي اليوم")});
  // The clock passes the build delay even after the refusal, so a world that had been scheduled
  // anyway would show up here.
  clock.advance(kBuildDelayMs);
  EXPECT_EQ(app->pages().depth(), 1);
  EXPECT_EQ(profile.campaigns(), campaigns);

  click("menu-daily");
  // After the yes a building page stands in until the delay has passed; the game page exists only
  // after the clock is advanced.
  EXPECT_TRUE(app->findChild<QWidget*>(QStringLiteral("building-world")));
  clock.advance(kBuildDelayMs);
  runFrame();
  GameScreen* game = gamePage();
  ASSERT_TRUE(game);
  const GameState& state = game->controller()->state();
  EXPECT_EQ(state.stat("daily"), 20260307.0);
  EXPECT_EQ(state.difficulty, Difficulty::hard);
  EXPECT_EQ(state.scenario, pick.scenario);
  EXPECT_EQ(state.player, pick.country);
  EXPECT_EQ(profile.campaigns(), campaigns + 1);
  // No talent applied: the same build without a profile has the same treasury.
  ScenarioBuilder builder(fixtureAssets()->atlas, fixtureAssets()->catalog);
  const auto plain = builder.build(Difficulty::hard, fixtureAssets()->atlas->countries[pick.country].id,
                                   pick.scenario, 20260307);
  EXPECT_EQ(state.countries[state.player].treasury, plain->state.countries[plain->state.player].treasury);
}

TEST_F(MainMenuTest, EveryTextIsPlainAndTheLayoutRunsRightToLeft) {
  saveInto(QStringLiteral("slot1"), 1);
  open();
  click("mode-offline");
  click("menu-load");
  // Takes in the menu and the sheet open above it, down to their inner widgets, so a single label
  // or container that falls out of line is caught and named by the trace.
  QList<QWidget*> all = app->findChildren<QWidget*>();
  for (QWidget* w : all) {
    SCOPED_TRACE(w->objectName().toStdString());
    EXPECT_EQ(w->layoutDirection(), Qt::RightToLeft);
    if (auto* label = qobject_cast<QLabel*>(w)) {
      // A label left to detect its format could read a save's name as markup; plain text shows it
      // letter for letter.
      EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
  }
  // The back entry stands at the start edge, the right; the daily tile leads the grid's first row.
  QWidget* back = findByName(app.get(), QStringLiteral("mode-back"));
  EXPECT_GT(rectIn(back, app.get()).right(), app->width() / 2);
  // In a layout from right to left the first tile of a row has the larger x.
  EXPECT_GT(rectIn(control("menu-daily"), app.get()).x(), rectIn(control("menu-load"), app.get()).x());
}

// The attributions the atlas's sources ask to ship are English lines; each reads left to right, full stop
// last.
TEST_F(MainMenuTest, TheEnglishAttributionsReadLeftToRight) {
  open();
  const PanelSight menuSight = sightOf("main menu", app.get());
  const auto english = std::count_if(menuSight.shown.begin(), menuSight.shown.end(), [](const ShownText& s) {
    return s.text.contains(QStringLiteral("GeoNames"));
  });
  // Exactly one line must match before the rule is applied; without this, a menu that lost its
  // attribution would pass with no findings.
  ASSERT_EQ(english, 1);
  // Only faultsIn is filled, so the walk judges texts by the Latin line check and refuses no text
  // or icon as such.
  const WalkRule rule{.name = "latin line",
                      .refusesText = {},
                      .refusesIcon = {},
                      .iconName = {},
                      .faultsIn = [](const ShownText& s) { return latinLineFaults(s.text); }};
  const std::vector<WalkFinding> found = check({menuSight}, {rule});
  EXPECT_TRUE(found.empty()) << found.size() << " found:\n" << describe(found);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::test
