// The war room's frame: the tab it opens on, the counters of its tab bar,
// the tabs' keys, the ready operations, and what a change of the game
// rebuilds.
#include <QAbstractButton>

#include "features/war/war_land_tab.h"
#include "features/war/war_sheet.h"
#include "game/guidance_fixture.h"
#include "ui/game_sheet.h"
#include "ui/help_button.h"

#include "model/forces.h"
#include "model/operations.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runFrame;

MilitaryOperation sheetOperation(GameState& s, int owner, int defender, OpStatus status = OpStatus::active) {
  MilitaryOperation op(s.newId(), owner, defender, province::kesMarsh, Doctrine{}, "عملية", 0, {}, {}, {},
                       {});
  op.status = status;
  return op;
}

class WarSheetTest : public test::GuidanceTest {
 protected:
  WarRoom* openRoom(std::optional<WarTab> section = std::nullopt, std::optional<int> tab = std::nullopt) {
    showWarRoom(page, *controller, section, tab);
    runFrame();
    return findByName<WarRoom>(&app, QStringLiteral("war-room"));
  }
  void closeAll() {
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    runFrame();
    test::runDeferredDeletes();
  }
};

TEST_F(WarSheetTest, TheFirstTab) {
  GameState peace = fixtureState();
  GameState war = fixtureState();
  startWar(war, country::kestria, country::arvand).ceasefireUntil = 99;  // a ceasefire still counts
  GameState over = fixtureState();
  startWar(over, country::arvand, country::kestria).active = false;
  GameState elsewhere = fixtureState();
  startWar(elsewhere, country::kestria, country::baltora);
  struct Case {
    const char* what;
    const GameState* state;
    std::optional<WarTab> section;
    std::optional<int> tab;
    int first;
  };
  const Case cases[] = {
      {"the section beats the number", &peace, WarTab::sea, 3, 2},
      {"number 0 is land", &war, std::nullopt, 0, 0},
      {"number 1 is live operations", &peace, std::nullopt, 1, 3},
      {"number 2 is air defence", &peace, std::nullopt, 2, 4},
      {"number 3 is wars", &peace, std::nullopt, 3, 5},
      {"number 4 is strikes", &peace, std::nullopt, 4, 6},
      {"number 5 is as none: at war", &war, std::nullopt, 5, 5},
      {"a negative number is as none: at peace", &peace, std::nullopt, -1, 0},
      {"none at war, under ceasefire too", &war, std::nullopt, std::nullopt, 5},
      {"none at peace", &peace, std::nullopt, std::nullopt, 0},
      {"a war that ended", &over, std::nullopt, std::nullopt, 0},
      {"a war of others", &elsewhere, std::nullopt, std::nullopt, 0},
  };
  for (const Case& k : cases) EXPECT_EQ(warRoomFirstTab(*k.state, k.section, k.tab), k.first) << k.what;
}

TEST_F(WarSheetTest, TheCounters) {
  GameState s = fixtureState();
  auto army = [&s](int owner) -> Army& {
    s.armies.emplace_back(s.newId(), owner, "جيش", province::arvWest, UnitMap{{UnitType::infantry, 5}});
    return s.armies.back();
  };
  army(country::arvand);                                // standing: not counted
  army(country::arvand).path = {province::arvCapital};  // on the march
  Army& sailing = army(country::arvand);                // at sea with a path: once
  sailing.seaTarget = province::kesMarsh;
  sailing.path = {province::kesMarsh};
  army(country::kestria).path = {province::kesCapital};  // someone else's
  s.militaryOps.push_back(sheetOperation(s, country::arvand, country::kestria));
  s.militaryOps.push_back(sheetOperation(s, country::kestria, country::arvand));  // aimed at us
  s.militaryOps.push_back(sheetOperation(s, country::arvand, country::kestria, OpStatus::success));
  s.militaryOps.push_back(sheetOperation(s, country::kestria, country::baltora));
  startWar(s, country::arvand, country::kestria);
  startWar(s, country::baltora, country::arvand).ceasefireUntil = 30;
  startWar(s, country::arvand, country::sundar).active = false;
  const WarRoomCounters counters = warRoomCounters(s);
  EXPECT_EQ(counters.live, 4);
  EXPECT_EQ(counters.wars, 2);
  const auto tabs = warTabs(counters);
  EXPECT_EQ(tabs[3].label, QStringLiteral("الجارية (4)"));
  EXPECT_EQ(tabs[5].label, QStringLiteral("الحروب (2)"));
  const auto bare = warTabs({});
  EXPECT_EQ(bare[3].label, QStringLiteral("الجارية"));
  EXPECT_EQ(bare[5].label, QStringLiteral("الحروب"));
}

TEST_F(WarSheetTest, TheFrameItsKeysAndTheReadyOperations) {
  open(fixtureState());
  WarRoom* room = openRoom();
  ASSERT_TRUE(room);
  EXPECT_TRUE(controller->guide().visited().contains(QStringLiteral("war")));
  EXPECT_EQ(findByName<HelpButton>(&app, QStringLiteral("war-room-help"))->topic(),
            QStringLiteral("warroom"));
  for (const char* key : {"tab-air", "tab-sea", "tab-live", "tab-strikes", "tab-ops"})
    EXPECT_TRUE(findByName<QAbstractButton>(&app, QString::fromUtf8(key))) << key;
  EXPECT_EQ(room->current(), kWarTabLand);
  EXPECT_TRUE(findByName<WarLandTabCommand>(&app, QStringLiteral("war-land")));

  findByName<QAbstractButton>(&app, QStringLiteral("tab-ops"))->click();
  EXPECT_EQ(room->current(), kWarTabReadyOps);
  findByName<QAbstractButton>(&app, QStringLiteral("ready-op-1"))->click();
  findByName<QAbstractButton>(&app, QStringLiteral("ready-op-2"))->click();
  findByName<QAbstractButton>(&app, QStringLiteral("ready-op-3"))->click();
  ASSERT_EQ(navigator.requests.size(), 3u);
  EXPECT_EQ(navigator.requests[0].name, ShowOperationPlanner::name);
  EXPECT_EQ(navigator.requests[1].name, ShowOperations::name);
  EXPECT_EQ(navigator.requests[2].name, ShowRaidSheet::name);
  findByName<QAbstractButton>(&app, QStringLiteral("ready-op-4"))->click();
  EXPECT_EQ(room->current(), kWarTabWars);

  // Reopened, it chooses again instead of remembering.
  closeAll();
  room = openRoom();
  EXPECT_EQ(room->current(), kWarTabLand);
}

TEST_F(WarSheetTest, AChangeRebuildsTheCountersAndTheShownTabOnly) {
  GameState s = fixtureState();
  s.armies.emplace_back(s.newId(), country::arvand, "جيش", province::arvWest,
                        UnitMap{{UnitType::infantry, 5}});
  open(std::move(s));
  WarRoom* room = openRoom();
  findByName<QAbstractButton>(&app, QStringLiteral("tab-ops"))->click();
  findByName<QAbstractButton>(&app, QStringLiteral("war-tab-land"))->click();
  EXPECT_FALSE(room->stale(kWarTabReadyOps));
  EXPECT_TRUE(room->stale(kWarTabWars)) << "never shown";

  controller->stateForTests().armies.back().path = {province::arvCapital};
  controller->refresh();
  EXPECT_EQ(room->counters().live, 1);
  EXPECT_EQ(findByName<QAbstractButton>(&app, QStringLiteral("tab-live"))->text(),
            QStringLiteral("الجارية (1)"));
  EXPECT_FALSE(room->stale(kWarTabLand));
  EXPECT_TRUE(room->stale(kWarTabReadyOps));
  room->switchTo(kWarTabReadyOps);
  EXPECT_FALSE(room->stale(kWarTabReadyOps));
  // The land tab keeps its widget across rebuilds, so its flows still find it.
  auto* land = findByName<WarLandTabCommand>(&app, QStringLiteral("war-land"));
  room->switchTo(kWarTabLand);
  EXPECT_EQ(findByName<WarLandTabCommand>(&app, QStringLiteral("war-land")), land);
}

TEST_F(WarSheetTest, TheLandTabSwitchesToWarsAndAirDefence) {
  GameState s = fixtureState();
  startWar(s, country::arvand, country::kestria);
  s.armies.emplace_back(s.newId(), country::arvand, "دفاع", province::arvNorth,
                        UnitMap{{UnitType::longRangeAirDefense, 2}});
  open(std::move(s));
  WarRoom* room = openRoom(WarTab::land);
  findByName<QAbstractButton>(&app, QStringLiteral("war-banner-wars"))->click();
  EXPECT_EQ(room->current(), kWarTabWars);
  room->switchTo(kWarTabLand);
  findByName<QAbstractButton>(&app, QStringLiteral("sites-open"))->click();
  EXPECT_EQ(room->current(), kWarTabAirDefense);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
