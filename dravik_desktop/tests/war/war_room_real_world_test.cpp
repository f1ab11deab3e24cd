// The land command on world2026 of the real atlas, the USA at war with
// Mexico: the orders the tab and its rows send change the world as their
// answers say, and military aid to Canada stops at the second shipment of
// the window. Then the air defence commands move batteries as they say, an
// army sent off shows under the live operations until it is halted, and a
// battle of the war opens a detailed report.
#include <set>

#include "features/diplomacy/ally_aid.h"
#include "features/war/battle_report_sheet.h"
#include "features/war/war_air_defense_tab.h"
#include "features/war/war_army_rows.h"
#include "features/war/war_land_tab.h"
#include "features/war/war_live_tab.h"
#include "features/war/war_sheet.h"
#include "game/controller_fixture.h"
#include "game/services/game_assets.h"
#include "support/await_future.h"

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "engine/war/army_command.h"
#include "engine/war/defense_command.h"
#include "engine/war/deploy_system.h"
#include "model/country_state.h"
#include "model/forces.h"
#include "model/game_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

class WarRoomRealWorldTest : public test::ControllerTest {
 protected:
  void TearDown() override { controller.reset(); }

  CommandResult apply(const GameCommand& command) {
    CommandResult r = controller->simForTests().commands().apply(controller->state().player, command);
    controller->simForTests().index.rebuild();
    return r;
  }
  const Army* army(std::int64_t id) { return controller->sim().index.armyById(id); }

  std::unique_ptr<GameController> controller;
};

TEST_F(WarRoomRealWorldTest, UsaAtWarWithMexico) {
  QFuture<GameAssetsPtr> loading = GameAssets::load();
  ASSERT_TRUE(test::await(loading));
  const GameAssetsPtr assets = loading.result();
  const WorldAtlas& atlas = *assets->atlas;
  ScenarioBuilder builder(assets->atlas, assets->catalog);
  controller = std::make_unique<GameController>(assets, profile,
                                                builder.build(Difficulty::normal, "USA", "world2026", 7),
                                                SaveService(dir.path() + QStringLiteral("/saves")));
  GameState& state = controller->stateForTests();
  const int usa = state.player;
  const int mexico = atlas.indexById.at("MEX");
  const int canada = atlas.indexById.at("CAN");
  ASSERT_EQ(warRoomFirstTab(state, std::nullopt, std::nullopt), kWarTabLand);
  const CommandResult declared = apply(GameCommand::declare(mexico, WarGoalType::annexProvinces));
  ASSERT_TRUE(declared.ok) << declared.msg.value_or("");
  EXPECT_EQ(warRoomFirstTab(state, std::nullopt, std::nullopt), kWarTabWars);
  EXPECT_EQ(warRoomCounters(state).wars, 1);

  const LandTabView view = landTabView(*controller);
  EXPECT_EQ(view.enemies, std::vector<int>{mexico});
  ASSERT_GT(view.armies, 1);
  ASSERT_TRUE(view.capital);
  EXPECT_EQ(*view.capital, atlas.countries[static_cast<std::size_t>(usa)].capitalProvince);
  ASSERT_FALSE(view.borders.empty());

  // Every row's stance chip: the army takes that stance.
  const std::int64_t first = view.armyIds.front();
  const ArmyRowView row = armyRowView(*controller, *army(first), view.capital);
  for (const ArmyChip& chip : row.chips) {
    if (!chip.command || chip.command->t != "armyOrder") continue;
    const CommandResult r = apply(*chip.command);
    EXPECT_TRUE(r.ok) << chip.key.toStdString() << ": " << r.msg.value_or("");
    if (chip.key == QStringLiteral("army-defend")) {
      EXPECT_EQ(army(first)->stance, ArmyStance::defend);
    } else if (chip.key == QStringLiteral("army-attack")) {
      EXPECT_EQ(army(first)->stance, ArmyStance::attack);
    }
  }

  // All armies to the attack stance.
  const CommandResult stance = apply(GameCommand::allStance(ArmyStance::attack));
  ASSERT_TRUE(stance.ok) << stance.msg.value_or("");
  for (const Army* a : fieldArmies(*controller)) EXPECT_EQ(a->stance, ArmyStance::attack) << a->name;

  // Automatic supply for all: the switch reads on afterwards.
  const CommandResult supply = apply(GameCommand::autoSupplyAll(true));
  ASSERT_TRUE(supply.ok) << supply.msg.value_or("");
  const std::vector<const Army*> field = fieldArmies(*controller);
  EXPECT_TRUE(supplyBoxView(*controller, field).switchOn);

  // Guarding the borders sends armies off and sets them to defend.
  const CommandResult guarded = apply(GameCommand{.t = "guardBorders", .a = {}});
  ASSERT_TRUE(guarded.ok) << guarded.msg.value_or("");
  int defending = 0;
  for (const Army* a : fieldArmies(*controller)) defending += a->stance == ArmyStance::defend;
  EXPECT_GT(defending, 0);

  // Gathering at the capital: every army that moves heads for it.
  const int capital = *view.capital;
  const CommandResult gathered = apply(GameCommand::gatherArmies(capital));
  ASSERT_TRUE(gathered.ok) << gathered.msg.value_or("");
  int bound = 0;
  for (const Army* a : fieldArmies(*controller))
    bound += a->province == capital || (!a->path.empty() && a->path.back() == capital);
  EXPECT_GT(bound, 0);
  EXPECT_GT(warRoomCounters(state).live, 0) << "armies on the march count as live operations";

  // Two shipments of aid to Canada in the window, the third refused by the engine.
  state.countries[static_cast<std::size_t>(usa)].depot.insertOrAssign(UnitType::infantry, 3000);
  const AllyAidSetup setup = allyAidSetup(*controller, canada);
  ASSERT_FALSE(setup.refusal) << setup.refusal->toStdString();
  ASSERT_EQ(setup.ally, canada);
  const UnitCounts shipment = allyAidShipment(UnitCounts{{UnitType::infantry, 100}, {UnitType::tankGen3, 0}});
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(allyAidView(*controller, canada, shipment).sendEnabled) << i;
    const std::int64_t before = state.countries[static_cast<std::size_t>(usa)].depotCount(UnitType::infantry);
    const CommandResult sent = apply(GameCommand::militaryAid(canada, shipment));
    ASSERT_TRUE(sent.ok) << sent.msg.value_or("");
    EXPECT_EQ(state.countries[static_cast<std::size_t>(usa)].depotCount(UnitType::infantry), before - 100);
  }
  EXPECT_EQ(allyAidView(*controller, canada, shipment).left, 0);
  EXPECT_FALSE(allyAidView(*controller, canada, shipment).sendEnabled);
  const CommandResult third = apply(GameCommand::militaryAid(canada, shipment));
  EXPECT_FALSE(third.ok);
}

TEST_F(WarRoomRealWorldTest, UsaAirDefenceLiveOperationsAndABattleReport) {
  QFuture<GameAssetsPtr> loading = GameAssets::load();
  ASSERT_TRUE(test::await(loading));
  const GameAssetsPtr assets = loading.result();
  const WorldAtlas& atlas = *assets->atlas;
  ScenarioBuilder builder(assets->atlas, assets->catalog);
  controller = std::make_unique<GameController>(assets, profile,
                                                builder.build(Difficulty::normal, "USA", "world2026", 7),
                                                SaveService(dir.path() + QStringLiteral("/saves")));
  GameState& state = controller->stateForTests();
  const int usa = state.player;
  CountryState& own = state.countries[static_cast<std::size_t>(usa)];
  auto place = [&atlas](int p) {
    return QString::fromStdString(atlas.provinces[static_cast<std::size_t>(p)].nameAr);
  };

  // Spreading forms named sites and says how many.
  own.depot.insertOrAssign(UnitType::longRangeAirDefense, own.depotCount(UnitType::longRangeAirDefense) + 12);
  const CommandResult spread = apply(GameCommand::defSpread);
  ASSERT_TRUE(spread.ok) << spread.msg.value_or("");
  AirDefenseView defense = airDefenseView(*controller);
  ASSERT_FALSE(defense.sites.empty());
  EXPECT_EQ(spread.msg.value_or(""),
            "نُشرت الدفاعات على " + std::to_string(defense.sites.size()) + " موقعاً في أراضينا");
  for (const DefenseSiteView& site : defense.sites)
    EXPECT_TRUE(army(site.army)->name.starts_with("موقع دفاع جوي")) << army(site.army)->name;
  EXPECT_EQ(defense.sitesTitle,
            QStringLiteral("مواقع الدفاع (") + QString::number(defense.sites.size()) + QStringLiteral(")"));
  EXPECT_EQ(defense.cities.size(), 8u);

  // Arming orders or buys what is missing: afterwards nothing is.
  own.depot.insertOrAssign(UnitType::interceptor, 0);
  own.depot.insertOrAssign(UnitType::abmInterceptor, 0);
  const UnitMap missing = controller->sim().defense().shortfall(usa);
  ASSERT_FALSE(missing.empty()) << "an empty stock of interceptors";
  EXPECT_TRUE(airDefenseView(*controller).armLabel.startsWith(QStringLiteral("سلّح الدفاعات: ")));
  const CommandResult armed = apply(GameCommand::defArm);
  ASSERT_TRUE(armed.ok) << armed.msg.value_or("");
  EXPECT_TRUE(controller->sim().defense().shortfall(usa).empty());
  EXPECT_EQ(airDefenseView(*controller).armLabel, QStringLiteral("الصواريخ الاعتراضية تكفي دفاعاتنا"));

  // Reinforcing a site takes the batteries from the depot.
  own.depot.insertOrAssign(UnitType::longRangeAirDefense, 3);
  const DefenseSiteView& site = defense.sites.front();
  const std::int64_t before = army(site.army)->count(UnitType::longRangeAirDefense);
  const CommandResult reinforced =
      apply(GameCommand::defenseReinforce(site.army, UnitMap{{UnitType::longRangeAirDefense, 2}}));
  ASSERT_TRUE(reinforced.ok) << reinforced.msg.value_or("");
  EXPECT_EQ(reinforced.msg.value_or(""), "وصلت البطاريات إلى موقع الدفاع");
  EXPECT_EQ(army(site.army)->count(UnitType::longRangeAirDefense), before + 2);
  EXPECT_EQ(own.depotCount(UnitType::longRangeAirDefense), 1);

  // The deploy flow's command forms a new site of one battery where we picked.
  const int capital = atlas.countries[static_cast<std::size_t>(usa)].capitalProvince;
  ASSERT_EQ(deployRefusal(state, capital), std::nullopt);
  const std::size_t sites = controller->sim().defense().sites(usa).size();
  const CommandResult deployed =
      apply(GameCommand::createArmy(capital, UnitMap{{UnitType::longRangeAirDefense, 1}}));
  ASSERT_TRUE(deployed.ok) << deployed.msg.value_or("");
  EXPECT_EQ(own.depotCount(UnitType::longRangeAirDefense), 0);
  EXPECT_EQ(controller->sim().defense().sites(usa).size(), sites + 1);
  EXPECT_EQ(state.armies.back().name,
            "موقع دفاع جوي " + atlas.provinces[static_cast<std::size_t>(capital)].nameAr);
  EXPECT_EQ(state.armies.back().stance, ArmyStance::defend);

  // An army sent off by the planner is on its way until "أوقف الحركة" halts it.
  const int mexico = atlas.indexById.at("MEX");
  ASSERT_TRUE(apply(GameCommand::declare(mexico, WarGoalType::annexProvinces)).ok);
  const std::vector<const Army*> field = fieldArmies(*controller);
  ASSERT_FALSE(field.empty());
  const std::int64_t sent = field.front()->id;
  // Three provinces of our own away by land, so the march has legs to go.
  std::vector<int> ring = {army(sent)->province};
  std::set<int> seen(ring.begin(), ring.end());
  for (int step = 0; step < 3; ++step) {
    std::vector<int> next;
    for (int p : ring)
      for (int n : atlas.provinces[static_cast<std::size_t>(p)].neighbors)
        if (state.provinces[static_cast<std::size_t>(n)].controller() == usa && seen.insert(n).second)
          next.push_back(n);
    if (!next.empty()) ring = next;
  }
  const int far = ring.front();
  ASSERT_NE(far, army(sent)->province);
  const CommandResult moving = apply(GameCommand::deploy(sent, far, DeployMode::land));
  ASSERT_TRUE(moving.ok) << moving.msg.value_or("");
  LiveTabView live = liveTabView(*controller);
  const auto row = std::find_if(live.armies.begin(), live.armies.end(), [sent](const LiveRowView& r) {
    return r.key == QStringLiteral("live-army-") + QString::number(sent);
  });
  ASSERT_NE(row, live.armies.end()) << "under جيوش في الطريق";
  EXPECT_TRUE(row->title.endsWith(place(far)));
  ASSERT_FALSE(row->actions.empty());
  ASSERT_TRUE(row->actions.front().command);
  EXPECT_EQ(row->actions.front().label, QStringLiteral("أوقف الحركة"));
  const CommandResult held = apply(*row->actions.front().command);
  ASSERT_TRUE(held.ok) << held.msg.value_or("");
  EXPECT_TRUE(army(sent)->path.empty());
  live = liveTabView(*controller);
  EXPECT_TRUE(std::none_of(live.armies.begin(), live.armies.end(), [sent](const LiveRowView& r) {
    return r.key == QStringLiteral("live-army-") + QString::number(sent);
  }));

  // A battle of the war: our strongest army stands where a Mexican army does, and the days run until it ends.
  Army* theirs = nullptr;
  for (Army& a : state.armies)
    if (a.owner == mexico && a.seaTarget < 0 && !a.units.empty()) {
      theirs = &a;
      break;
    }
  ASSERT_TRUE(theirs);
  Army* ours = controller->simForTests().index.armyById(fieldArmies(*controller).front()->id);
  ours->province = theirs->province;
  ours->path.clear();
  controller->simForTests().index.rebuild();
  const auto foughtByUs = [&state, usa] {
    for (const BattleRecord& b : state.battleLog)
      if (b.attacker == usa || b.defender == usa) return true;
    return false;
  };
  for (int day = 0; day < 60 && !foughtByUs(); ++day) controller->simForTests().tick();
  ASSERT_TRUE(foughtByUs()) << "no battle in 60 days";
  live = liveTabView(*controller);
  ASSERT_FALSE(live.battles.empty());
  ASSERT_TRUE(live.battles.front().battle);
  const BattleReportView report = battleReportView(state, *live.battles.front().battle);
  EXPECT_TRUE(report.detailed);
  EXPECT_EQ(report.enemy, mexico);
  EXPECT_FALSE(report.ourEngaged.empty());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
