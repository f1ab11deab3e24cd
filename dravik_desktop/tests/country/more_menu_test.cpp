// The more menu's tiles in each kind of game, the taps that close it and open
// what they name, music and sound, the settings sheet and its effect on the
// world and on haptics, and the save slots.
#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QTest>

#include "features/country/more_menu.h"
#include "game/guidance_fixture.h"
#include "ui/toggle_rows.h"

#include "model/game_state.h"
#include "model/json_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runFrame;

std::vector<int> numbers(const std::vector<MoreTile>& tiles) {
  std::vector<int> out;
  for (const MoreTile& t : tiles) out.push_back(t.number);
  return out;
}

const MoreTile* tile(const std::vector<MoreTile>& tiles, int number) {
  for (const MoreTile& t : tiles)
    if (t.number == number) return &t;
  return nullptr;
}

class MoreMenuTest : public test::GuidanceTest {
 protected:
  SheetRoute* sheet() const {
    for (SheetRoute* s : app.findChildren<SheetRoute*>())
      if (s->isVisible()) return s;
    return nullptr;
  }
  void click(const QString& name) {
    ASSERT_NE(sheet(), nullptr);
    auto* button = findByName<QAbstractButton>(sheet(), name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
    runFrame();
  }
  QString toast() const { return currentToast() ? currentToast()->text() : QString(); }

  test::FakeOnlineSession session;
};

TEST_F(MoreMenuTest, TheTilesFollowTheKindOfGame) {
  const std::vector<int> common = {1, 2, 4, 5, 6, 7, 8};
  const struct {
    const char* name;
    bool online;  // the controller holds a session
    bool onlineWorld;
    bool medieval;
    std::vector<int> middle;  // after the common tiles
    std::vector<int> end;
    const char* fourteen;
    const char* last;
  } cases[] = {
      {"single player", false, false, false, {13, 14}, {25, 26, 27}, "مجلس الأمن", "القائمة الرئيسية"},
      {"single player 1200",
       false,
       false,
       true,
       {13, 14},
       {25, 26, 27},
       "البلاط والسلالة",
       "القائمة الرئيسية"},
      {"online modern",
       true,
       true,
       false,
       {9, 10, 11, 12, 13, 14},
       {24, 27},
       "مجلس الأمن",
       "مغادرة (العالم يستمر)"},
      {"online 1200", true, true, true, {13, 14}, {24, 27}, "البلاط والسلالة", "مغادرة (العالم يستمر)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameState s = fixtureState();
    s.settings.online = c.onlineWorld;
    if (c.medieval) s.era = Era::medieval;
    GameController& g = open(std::move(s));
    if (c.online) g.online().setSession(&session);
    std::vector<int> expected = common;
    expected.insert(expected.end(), c.middle.begin(), c.middle.end());
    for (int n = 15; n <= 23; ++n) expected.push_back(n);
    expected.insert(expected.end(), c.end.begin(), c.end.end());
    const std::vector<MoreTile> tiles = moreMenuTiles(g);
    EXPECT_EQ(numbers(tiles), expected);
    EXPECT_EQ(tile(tiles, 14)->label, QString::fromUtf8(c.fourteen));
    EXPECT_EQ(tiles.back().label, QString::fromUtf8(c.last));
    g.online().setSession(nullptr);
    controller.reset();
  }
}

TEST_F(MoreMenuTest, TheStoreNeedsASessionAndARoundWithGold) {
  const struct {
    bool session;
    std::optional<bool> noGold;  // none: no round information yet
    bool store;
  } cases[] = {
      {false, std::nullopt, false}, {true, std::nullopt, true}, {true, false, true}, {true, true, false}};
  for (const auto& c : cases) {
    GameController& g = open(fixtureState());
    session.info.reset();
    if (c.noGold) {
      session.info = RoundInfo{};
      session.info->ng = *c.noGold;
    }
    if (c.session) g.online().setSession(&session);
    EXPECT_EQ(tile(moreMenuTiles(g), 24) != nullptr, c.store) << c.session << " " << c.noGold.value_or(-1);
    g.online().setSession(nullptr);
    controller.reset();
  }
}

TEST_F(MoreMenuTest, ShowMissionsStandsOnlyWhileTheCardIsHiddenAndAStepRemains) {
  const struct {
    bool hidden;
    bool allDone;
    bool shown;
  } cases[] = {{false, false, false}, {true, false, true}, {true, true, false}};
  for (const auto& c : cases) {
    GameState s = fixtureState();
    if (c.hidden) s.stats.insertOrAssign("missionsHidden", 1.0);
    if (c.allDone) s.stats.insertOrAssign("mission", 999.0);
    GameController& g = open(std::move(s));
    EXPECT_EQ(tile(moreMenuTiles(g), 3) != nullptr, c.shown) << c.hidden << c.allDone;
    controller.reset();
  }
  GameState s = fixtureState();
  s.stats.insertOrAssign("missionsHidden", 1.0);
  GameController& g = open(std::move(s));
  showMoreMenu(page, g);
  runFrame();
  click(QStringLiteral("more-tile-3"));
  EXPECT_FALSE(g.guide().hidden());
  EXPECT_EQ(sheet(), nullptr);
}

TEST_F(MoreMenuTest, PoliticsAndResearchOpenAtOnceWithoutTheGrid) {
  GameController& g = open(fixtureState());
  showMoreMenu(page, g, QStringLiteral("research"));
  runFrame();
  EXPECT_EQ(sheet(), nullptr);
  navigator.last<ShowResearchSheet>();
  showMoreMenu(page, g, QStringLiteral("politics"));
  runFrame();
  EXPECT_EQ(sheet(), nullptr);
  navigator.last<ShowPoliticsSheet>();
  EXPECT_EQ(navigator.requests.size(), 2u);
}

TEST_F(MoreMenuTest, ATapClosesTheMenuThenOpensItsPanel) {
  GameController& g = open(fixtureState());
  int closed = 0;
  showMoreMenu(page, g, std::nullopt, [&] { ++closed; });
  runFrame();
  ASSERT_NE(sheet(), nullptr);
  EXPECT_DOUBLE_EQ(sheet()->heightFraction(), 0.7);
  click(QStringLiteral("more-tile-15"));
  EXPECT_EQ(sheet(), nullptr);
  EXPECT_EQ(closed, 1);
  navigator.last<ShowRankingSheet>();
  showMoreMenu(page, g);
  runFrame();
  click(QStringLiteral("more-tile-8"));
  EXPECT_TRUE(navigator.last<ShowBazaar>().arms);
}

// A switch leaves the grid open and its tile reads the state it took.
TEST_F(MoreMenuTest, MusicAndSoundShowTheStateAtOpeningAndToastTheNewOne) {
  GameController& g = open(fixtureState());
  profile.setSound(false);
  showMoreMenu(page, g);
  runFrame();
  auto labelOf = [&](const char* name) {
    return findByName<QLabel>(sheet(), QString::fromLatin1(name) + QStringLiteral("-label"))->text();
  };
  EXPECT_EQ(labelOf("more-tile-19"), QStringLiteral("الموسيقى: تعمل"));
  EXPECT_EQ(labelOf("more-tile-20"), QStringLiteral("المؤثرات الصوتية: متوقفة"));
  SheetRoute* menu = sheet();
  click(QStringLiteral("more-tile-19"));
  EXPECT_FALSE(profile.music());
  EXPECT_EQ(toast(), QStringLiteral("توقفت الموسيقى"));
  ASSERT_EQ(sheet(), menu);
  EXPECT_EQ(labelOf("more-tile-19"), QStringLiteral("الموسيقى: متوقفة"));
  EXPECT_EQ(findByName<QAbstractButton>(menu, QStringLiteral("more-tile-19"))->text(),
            QStringLiteral("الموسيقى: متوقفة"));
  click(QStringLiteral("more-tile-20"));
  EXPECT_TRUE(profile.sound());
  EXPECT_EQ(toast(), QStringLiteral("المؤثرات الصوتية تعمل"));
  EXPECT_EQ(labelOf("more-tile-20"), QStringLiteral("المؤثرات الصوتية: تعمل"));
  EXPECT_EQ(sheet(), menu);
  // Reopened, the menu reads the same.
  menu->close();
  runFrame();
  showMoreMenu(page, g);
  runFrame();
  EXPECT_EQ(labelOf("more-tile-19"), QStringLiteral("الموسيقى: متوقفة"));
}

TEST_F(MoreMenuTest, TheSettingsSwitchesAreInForceAtOnceAndSavedWithTheWorld) {
  GameController& g = open(fixtureState());
  showSettingsSheet(page, g);
  runFrame();
  ASSERT_NE(sheet(), nullptr);
  std::vector<QString> order;
  for (SwitchRow* row : sheet()->findChildren<SwitchRow*>()) order.push_back(row->objectName());
  EXPECT_EQ(order,
            (std::vector<QString>{"setting-w", "setting-e", "setting-p", "setting-d", "setting-haptics"}));

  const struct {
    const char* row;
    bool GameSettings::*flag;
    const char* saved;
  } cases[] = {{"setting-w", &GameSettings::pauseMilitary, R"("w":false)"},
               {"setting-e", &GameSettings::pauseEvents, R"("e":false)"},
               {"setting-p", &GameSettings::pauseOffers, R"("p":false)"},
               {"setting-d", &GameSettings::autoDefend, R"("d":false)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    click(QString::fromLatin1(c.row));
    runFrame();
    EXPECT_FALSE(g.state().settings.*(c.flag));
    const std::string saved = writeJson(g.state().settings.toJson());
    EXPECT_NE(saved.find(c.saved), std::string::npos) << saved;
    EXPECT_FALSE(findByName<SwitchRow>(sheet(), QString::fromLatin1(c.row))->on());
  }
  click(QStringLiteral("setting-haptics"));
  runFrame();
  EXPECT_FALSE(profile.haptics());
  EXPECT_FALSE(findByName<SwitchRow>(sheet(), QStringLiteral("setting-haptics"))->on());
  click(QStringLiteral("setting-e"));
  runFrame();
  EXPECT_TRUE(g.state().settings.pauseEvents);
}

TEST_F(MoreMenuTest, WithTheMilitarySwitchOffAWarNoticeNoLongerStopsTheClock) {
  const struct {
    bool military;
    NoticeKind kind;
    bool paused;
  } cases[] = {
      {true, NoticeKind::war, true}, {false, NoticeKind::war, false}, {false, NoticeKind::danger, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.military << " " << toName(c.kind));
    GameState s = fixtureState();
    s.settings.pauseMilitary = c.military;
    GameController& g = open(std::move(s));
    g.clock().setSpeed(1);
    queue(g, c.kind, "هجوم", {.pause = true});
    clock.advance(DayClock::kDayMs[1] + 1);
    EXPECT_EQ(g.clock().speed() == 0, c.paused);
    g.clock().pause();
    controller.reset();
  }
}

TEST_F(MoreMenuTest, OpeningTheSaveSheetPausesEvenWhenClosedUnsaved) {
  GameController& g = open(fixtureState());
  g.clock().setSpeed(2);
  showSaveSheet(page, g);
  runFrame();
  EXPECT_EQ(g.clock().speed(), 0);
  ASSERT_NE(sheet(), nullptr);
  EXPECT_DOUBLE_EQ(sheet()->heightFraction(), 0.6);
  std::vector<QString> labels;
  for (const char* slot : {"save-slot1", "save-slot2", "save-slot3"})
    labels.push_back(
        findByName<QLabel>(sheet(), QString::fromLatin1(slot) + QStringLiteral("-label"))->text());
  EXPECT_EQ(labels, (std::vector<QString>{"الخانة 1", "الخانة 2", "الخانة 3"}));
  sheet()->close();
  runFrame();
  EXPECT_EQ(g.clock().speed(), 0);
}

TEST_F(MoreMenuTest, ASlotIsOverwrittenWithoutAskingAndTheGameStaysPaused) {
  GameController& g = open(fixtureState());
  const QString file = dir.path() + QStringLiteral("/saves/slot2.sav");
  for (std::int64_t day : {3, 8}) {
    SCOPED_TRACE(day);
    g.stateForTests().day = day;
    showSaveSheet(page, g);
    runFrame();
    click(QStringLiteral("save-slot2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet() == nullptr; }, 20000));
    EXPECT_EQ(toast(), QStringLiteral("تم الحفظ"));
    EXPECT_EQ(g.clock().speed(), 0);
    EXPECT_TRUE(QFile::exists(file));
    const std::vector<SaveInfo> saved = SaveService(dir.path() + QStringLiteral("/saves")).list();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].day, day);
  }
}

TEST_F(MoreMenuTest, AFailedSaveKeepsTheSheetAndSaysSo) {
  // The save folder's place is taken by a file, so nothing can be written there.
  const QString blocked = dir.path() + QStringLiteral("/blocked");
  QFile f(blocked);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  controller = std::make_unique<GameController>(
      fixtureAssets(), profile, std::make_unique<Sim>(fixtureState(), nullptr), SaveService(blocked));
  showSaveSheet(page, *controller);
  runFrame();
  click(QStringLiteral("save-slot1"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return toast() == QStringLiteral("تعذر حفظ اللعبة"); }, 20000));
  EXPECT_TRUE(currentToast()->error());
  EXPECT_NE(sheet(), nullptr);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
