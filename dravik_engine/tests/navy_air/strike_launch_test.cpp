// Missile salvos on the fixture world: the refusals that spend nothing, the
// three layers of interception with their stocks and draws, launches from a
// fleet, and the reach of launch points.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "data/world_atlas.h"
#include "engine/navy_air/strike_system.h"
#include "support/command_test_util.h"
#include "support/draw_count.h"

namespace dravik {
// Fires salvos at provinces and follows them from the launch point to the report. A launch takes
// weapons from the depot or a fleet's deck, lets the defences shoot at them, and applies the
// damage of what gets through. Each interception attempt draws once from the world's random
// generator, so the tests count draws or replay a copy of the generator to know the outcome. Where
// the number of hits is left open, the expected losses are worked out from the reported result.
// State is edited directly, so tests that add armies or change who controls land rebuild the index
// before they ask the engine.
inline namespace DRAVIK_UNITY_ID {

using test::CommandWorld;
namespace country = fixture::country;
namespace province = fixture::province;

constexpr int kMe = country::arvand;
constexpr int kEnemy = country::baltora;
constexpr int kTarget = province::balCapital;

struct StrikeWorld : CommandWorld {
  StrikeWorld() {
    startWar(7, kMe, kEnemy);
    sim.index.rebuild();
  }
  GameState& s() { return sim.state; }
  // Adds at full condition and leaves the index as it is; the tests that call this get the
  // building's effect without a rebuild.
  void build(int p, BuildingType type, std::int64_t level = 1) {
    s().provinces[static_cast<std::size_t>(p)].buildings.push_back(BuildingInstance{type, level, 1});
  }
  // Names no place, base or fleet, so the engine picks the launch point and the place name itself.
  StrikeResult fire(const UnitMap& weapons, int target = kTarget,
                    StrikeTarget kind = StrikeTarget::military) {
    return sim.strikes().launch(kMe, target, weapons, kind);
  }
};

// The cases also fix the order of the checks. Those about a base, a fleet or the target hold no
// missiles at all, yet they get their own reason and not the one about missing weapons, so stock
// must be looked at last.
TEST(StrikeLaunch, RefusalsSpendNothing) {
  struct Case {
    const char* name;
    std::function<void(StrikeWorld&)> setUp;
    GameCommand command;
    std::string text;
  };
  const UnitMap cruise{{UnitType::cruiseMissile, 2}};
  const Case cases[] = {
      {"a base that is not ready",
       [](StrikeWorld& w) {
         w.s().bases.emplace_back(31, kMe, country::kestria, province::kesCapital, BaseKind::army, 50);
       },
       GameCommand::strike(kTarget, cruise, StrikeTarget::military, std::nullopt, 31), "القاعدة غير جاهزة"},
      {"another's fleet", [](StrikeWorld& w) { w.s().fleets.emplace_back(21, kEnemy, province::balCapital); },
       GameCommand::strike(kTarget, cruise, StrikeTarget::military, std::nullopt, std::nullopt, 21),
       "الأسطول غير موجود"},
      {"a fleet under way",
       [](StrikeWorld& w) {
         // A destination is what marks a fleet as under way; it still stands in its old province.
         w.s().fleets.emplace_back(21, kMe, province::arvCape).sailTo = province::arvWest;
       },
       GameCommand::strike(kTarget, cruise, StrikeTarget::military, std::nullopt, std::nullopt, 21),
       "الأسطول يبحر الآن: يضرب حين يصل"},
      {"land nobody holds", [](StrikeWorld&) {},
       GameCommand::strike(province::frontier, cruise, StrikeTarget::military, std::nullopt), "لا يوجد هدف"},
      {"land we sold",
       [](StrikeWorld& w) {
         // This is enemy land in a running war and would otherwise be a lawful target, so the sale
         // alone causes the refusal.
         ProvinceState& p = w.s().provinces[province::balNorth];
         p.soldBy = kMe;
         p.sellerUntil = 20;
       },
       GameCommand::strike(province::balNorth, cruise, StrikeTarget::military, std::nullopt),
       "بعتَ هذه الأرض: لا تستطيع ضربها أو احتلالها قبل مرور 5 أيام حقيقية على البيع"},
      {"a country at peace", [](StrikeWorld&) {},
       GameCommand::strike(province::kesCapital, cruise, StrikeTarget::military, std::nullopt),
       "يجب أن تكون في حرب مع كستريا"},
      {"no weapons in the depot", [](StrikeWorld&) {},
       GameCommand::strike(kTarget, cruise, StrikeTarget::military, std::nullopt),
       "لا توجد أسلحة متاحة ضمن المدى"},
      {"mid-range missiles without a launch site",
       [](StrikeWorld& w) { w.country(kMe).depot.insertOrAssign(UnitType::mediumRangeBallistic, 4); },
       GameCommand::strike(kTarget, UnitMap{{UnitType::mediumRangeBallistic, 4}}, StrikeTarget::military,
                           std::nullopt),
       "لا توجد أسلحة متاحة ضمن المدى"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrikeWorld w;
    c.setUp(w);
    // The set-ups write bases, fleets and provinces straight into the state, so the index has to
    // catch up before the command is tried.
    w.sim.index.rebuild();
    w.expectRefused(kMe, c.command, c.text);
  }
}

// Each defending shot costs one draw whether it hits or not, so the draw count tells how many
// shots were fired. With 2 free shots and 3 in stock against 4 missiles, the shield fires 4 times:
// the free ones go first, then 2 from stock, and 1 is left.
TEST(StrikeLaunch, LayersSpendStocksAndDrawOncePerAttempt) {
  struct Case {
    const char* name;
    std::function<void(StrikeWorld&)> setUp;
    UnitMap weapons;
    std::int64_t launched;
    std::uint64_t draws;
    std::int64_t abmLeft;  // the defender's depot afterwards
    std::int64_t interceptorLeft;
  };
  // A complete shield with ammunition, so that the untouched 5 interceptors prove that cruise
  // missiles are ignored and not that the shield was empty.
  auto shieldInDepot = [](StrikeWorld& w) {
    w.country(kEnemy).depot.insertOrAssign(UnitType::missileDefense, 2);
    w.country(kEnemy).depot.insertOrAssign(UnitType::abmInterceptor, 5);
  };
  // Medium-range missiles cannot be fired without a launch site.
  auto silo = [](StrikeWorld& w) { w.build(province::arvCapital, BuildingType::missileSilo); };
  const Case cases[] = {
      // Cruise missiles never meet the shield; with no air defence nothing shoots at all.
      {"cruise missiles pass the shield", shieldInDepot, {{UnitType::cruiseMissile, 5}}, 5, 0, 5, 0},
      // A defence score of 0 still fires every interceptor it has, one draw each.
      {"interceptors without air defence",
       [&](StrikeWorld& w) {
         silo(w);
         w.country(kEnemy).depot.insertOrAssign(UnitType::interceptor, 3);
       },
       {{UnitType::mediumRangeBallistic, 4}},
       4,
       3,
       0,
       0},
      // Shield buildings give floor(2 x 1) free shots, spent before the 3 in stock.
      {"free shots first",
       [&](StrikeWorld& w) {
         silo(w);
         w.build(kTarget, BuildingType::missileDefenseSite);
         w.country(kEnemy).depot.insertOrAssign(UnitType::abmInterceptor, 3);
       },
       {{UnitType::mediumRangeBallistic, 4}},
       4,
       4,
       1,
       0},
      {"more requested than held",
       [](StrikeWorld& w) { w.country(kMe).depot.insertOrAssign(UnitType::cruiseMissile, 3); },
       {{UnitType::cruiseMissile, 9}, {UnitType::combatDrone, 0}},
       3,
       0,
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrikeWorld w;
    // Stock goes in before the set-up runs, because the last case overwrites its 9 missiles with
    // 3. The other way round, it would fire all 9.
    for (const auto& [type, n] : c.weapons) w.country(kMe).depot.insertOrAssign(type, n);
    c.setUp(w);
    // A copy, not a reference: the launch advances the generator in the state, and the draws are
    // counted from this point.
    const GameRng before = w.s().rng;
    const StrikeResult r = w.fire(c.weapons);
    EXPECT_EQ(r.launched, c.launched) << r.text;
    EXPECT_EQ(drawsBetween(before, w.s().rng), c.draws);
    EXPECT_EQ(w.country(kEnemy).depotCount(UnitType::abmInterceptor), c.abmLeft);
    EXPECT_EQ(w.country(kEnemy).depotCount(UnitType::interceptor), c.interceptorLeft);
    // Fired weapons are gone whether or not they were shot down, and a request above the stock
    // empties it without going below 0.
    for (const auto& [type, n] : c.weapons) EXPECT_EQ(w.country(kMe).depotCount(type), 0) << enumText(type);
  }
}

// The sum 0.3 + 3 x 0.21 = 0.93 is well above the limit, so the clamp is really put to use.
TEST(StrikeLaunch, LasersShootDronesAtTheirShareAndInterceptorsFollow) {
  StrikeWorld w;
  // 0.3 in the province and 0.3 x 0.7 in each of its three neighbours: clamped to 0.6.
  for (int p : {kTarget, province::balNorth, province::balEast, province::balCentral})
    w.build(p, BuildingType::laserDefense, 2);
  ASSERT_DOUBLE_EQ(w.sim.strikes().laserShare(kTarget), 0.6);
  w.country(kMe).depot.insertOrAssign(UnitType::combatDrone, 10);
  // Must be copied before the launch. Ten draws compared with 0.6 repeat what the lasers will do,
  // one draw for each drone.
  GameRng replay = w.s().rng;
  std::int64_t lasered = 0;
  for (int i = 0; i < 10; ++i) lasered += replay.nextDouble() < 0.6 ? 1 : 0;

  const StrikeResult r = w.fire({{UnitType::combatDrone, 10}});
  EXPECT_EQ(r.launched, 10);
  EXPECT_EQ(r.intercepted, lasered);  // no air defence behind the lasers
  // Equal states mean that the launch made these ten draws and no more: without interceptors or
  // batteries, the drones that pass the lasers cost no further draw.
  EXPECT_EQ(w.s().rng.state, replay.state);
}

// The chance is (1 - evasion / weapons) x q, for example (1 - 0.5 / 2) x 0.5 = 0.375. Evasion is
// summed over the whole salvo while the weapons are those left after the lasers, so the ratio can
// exceed 1. The result then stays negative, here -0.15, and is not clamped. With no weapons left
// the answer is 0 instead of a division by zero.
TEST(StrikeLaunch, EvasionAboveOneBlocksEveryInterceptorHit) {
  struct Case {
    double evasion;
    std::int64_t weapons;
    double q;
    double chance;
  };
  // Ten drones of evasion 0.3 and one weapon of 0.5, eight lasered: 3.5 over 3 left.
  for (const Case& c : {Case{3.5, 3, 0.9, (1 - 3.5 / 3) * 0.9}, Case{0.5, 2, 0.5, 0.375}, Case{1, 0, 0.9, 0},
                        Case{3, 3, 1, 0}}) {
    EXPECT_DOUBLE_EQ(interceptChance(c.evasion, c.weapons, c.q), c.chance) << c.evasion << "/" << c.weapons;
  }
  GameRng rng(42);
  // About -0.165. A draw is never below 0, so the comparison fails each time, as it must for a
  // salvo this evasive.
  const double blocked = interceptChance(3.5, 3, 0.99);
  for (int i = 0; i < 1000; ++i) ASSERT_FALSE(rng.nextDouble() < blocked);
}

// Follows one salvo through all its traces: report, relation, statistics, notices and news. The
// enemy has no industry in the target province, so the report ends with the line for a missing
// kind.
TEST(StrikeLaunch, ASalvoReportsNotifiesAndCounts) {
  StrikeWorld w;
  w.s().settings.online = true;
  // Both sides are played by people, so each gets a notice of its own.
  w.s().humans = {kMe, kEnemy};
  w.country(kMe).depot.insertOrAssign(UnitType::cruiseMissile, 39);
  // Read before the launch, which lowers it by 3.
  const double relation = w.s().relation(kMe, kEnemy);

  const StrikeResult r =
      w.sim.strikes().launch(kMe, kTarget, {{UnitType::cruiseMissile, 19}}, StrikeTarget::industry, "المطار");
  EXPECT_EQ(r.text, "ضربة على المطار: أُطلق 19 واعتُرض 0 — لا توجد منشآت من هذا النوع");
  ASSERT_EQ(w.s().strikeReports.size(), 1u);
  const StrikeReport& report = w.s().strikeReports[0];
  EXPECT_EQ(report.attacker, kMe);
  EXPECT_EQ(report.target, kTarget);
  EXPECT_EQ(report.launched, 19);
  EXPECT_EQ(report.text, r.text);
  EXPECT_GE(report.from, 0);
  EXPECT_DOUBLE_EQ(w.s().relation(kMe, kEnemy), relation - 3);
  // The key ends in the attacker's country index, so this line holds only while kMe is 0.
  EXPECT_EQ(w.s().stat("strikes_0"), 1);
  EXPECT_TRUE(w.s().news.empty());  // 19 weapons make no world news
  // The attacker's notice comes first. The defender's has another kind, puts a warning before the
  // same text, and also asks for a pause and an alert.
  ASSERT_EQ(w.sim.notices.size(), 2u);
  SimNotice told(NoticeKind::war, r.text, {.province = kTarget});
  told.country = kMe;
  EXPECT_EQ(w.sim.notices[0], told);
  SimNotice hit(NoticeKind::danger, "تعرضنا لضربة: " + r.text,
                {.province = kTarget, .pause = true, .alert = true});
  hit.country = kEnemy;
  EXPECT_EQ(w.sim.notices[1], hit);

  // The place name defaults to the most populous city of the province; 20 weapons make news.
  w.country(kMe).depot.insertOrAssign(UnitType::cruiseMissile, 20);
  const StrikeResult wide = w.fire({{UnitType::cruiseMissile, 20}});
  EXPECT_TRUE(wide.text.starts_with("ضربة على تاليس: أُطلق 20")) << wide.text;
  ASSERT_EQ(w.s().news.size(), 1u);
  EXPECT_EQ(w.s().news[0].titleAr, w.s().nameOf(kMe) + " تشن ضربة واسعة على تاليس");
  EXPECT_EQ(w.s().news[0].importance, 2);
  EXPECT_EQ(w.s().stat("strikes_0"), 2);
}

// Interceptions are counted over the whole salvo, and the fighters lose their proportional part.
// With 7 of 14 intercepted, 10 x 7 / 14 = 5 fighters are lost and the other 5 return to the deck.
TEST(StrikeLaunch, AircraftFromADeckAreLostInProportionToTheInterceptions) {
  StrikeWorld w;
  Fleet& fleet = w.s().fleets.emplace_back(21, kMe, province::arvCape, FleetMission::patrol,
                                           UnitMap{{UnitType::carrier, 1}});
  // The aircraft are put on the deck and not in the country's depot, so the launch has to draw on
  // the fleet.
  fleet.aircraft = {{UnitType::fighterGen4, 10}, {UnitType::loiteringMunition, 4}};
  // A heavy air-defence group over the target.
  w.s().armies.emplace_back(90, kEnemy, "الدفاع", province::balNorth,
                            UnitMap{{UnitType::longRangeAirDefense, 10}});
  w.sim.index.rebuild();

  const StrikeResult r = w.sim.strikes().launch(
      kMe, province::balNorth, {{UnitType::fighterGen4, 10}, {UnitType::loiteringMunition, 4}},
      StrikeTarget::military, {}, std::nullopt, 21);
  ASSERT_EQ(r.launched, 14) << r.text;
  // The proportional loss is only tested if something was shot down.
  ASSERT_GE(r.intercepted, 1);
  const Fleet& after = w.s().fleets[0];
  // Even a single interception costs a fighter: 10 / 14 = 0.71 rounds to 1.
  const std::int64_t lost = std::min<std::int64_t>(10, std::llround(10.0 * r.intercepted / 14));
  EXPECT_EQ(after.aircraft.valueOr(UnitType::fighterGen4, 0), 10 - lost);
  EXPECT_EQ(after.aircraft.valueOr(UnitType::loiteringMunition, 0), 0);  // expendable: gone whatever happens
  EXPECT_TRUE(r.text.starts_with("ضربة من الأسطول على ")) << r.text;
  if (lost >= 1) {
    EXPECT_NE(r.text.find(" (سقطت " + std::to_string(lost) + " طائرة)"), std::string::npos) << r.text;
  }
}

// The missiles come from the country's depot and the ship only fires them. The frigate goes first
// and must spend nothing; the submarine then takes 2 of the 4, so the final 2 confirms both.
TEST(StrikeLaunch, CruiseMissilesFromAFleetNeedAWarshipThatFiresThem) {
  StrikeWorld w;
  w.s().fleets.emplace_back(21, kMe, province::arvCape, FleetMission::patrol,
                            UnitMap{{UnitType::nuclearSubmarine, 1}});
  w.s().fleets.emplace_back(22, kMe, province::arvCape, FleetMission::patrol,
                            UnitMap{{UnitType::frigate, 1}});
  w.country(kMe).depot.insertOrAssign(UnitType::cruiseMissile, 4);
  const UnitMap two{{UnitType::cruiseMissile, 2}};
  EXPECT_EQ(w.sim.strikes().launch(kMe, kTarget, two, StrikeTarget::military, {}, std::nullopt, 22).launched,
            0);
  EXPECT_EQ(w.sim.strikes().launch(kMe, kTarget, two, StrikeTarget::military, {}, std::nullopt, 21).launched,
            2);
  EXPECT_EQ(w.country(kMe).depotCount(UnitType::cruiseMissile), 2);
}

// Without fleets the launch point is the nearest controlled province. Passing true accepts only
// places with a launch site, which may lie farther away. Province -1 means that there is none.
TEST(StrikeLaunch, LaunchPointsFromLandBasesAndFleets) {
  StrikeWorld w;
  StrikeSystem& strikes = w.sim.strikes();
  const WorldAtlas& atlas = w.sim.atlas();
  const double inf = std::numeric_limits<double>::infinity();

  LaunchPoint home = strikes.launchPoint(kMe, kTarget, false);
  double nearest = inf;
  for (int p : w.sim.index.controlled(kMe)) nearest = std::min(nearest, atlas.distanceKm(p, kTarget));
  EXPECT_DOUBLE_EQ(home.km, nearest);
  EXPECT_DOUBLE_EQ(strikes.distanceFrom(kMe, kTarget), nearest);
  EXPECT_EQ(strikes.launchPoint(kMe, kTarget, true).province, -1);  // no launch site
  EXPECT_FALSE(strikes.inRange(kMe, kTarget, UnitType::mediumRangeBallistic));

  w.build(province::arvWest, BuildingType::missileSilo);
  EXPECT_EQ(strikes.launchPoint(kMe, kTarget, true).province, province::arvWest);
  EXPECT_TRUE(strikes.inRange(kMe, kTarget, UnitType::mediumRangeBallistic));

  // A nuclear submarine alone is no launch point; a destroyer is, 800 km nearer.
  w.s().fleets.emplace_back(21, kMe, province::balDelta, FleetMission::patrol,
                            UnitMap{{UnitType::nuclearSubmarine, 1}});
  EXPECT_DOUBLE_EQ(strikes.launchPoint(kMe, kTarget, false).km, nearest);
  // The submarine can fire cruise missiles, as the test above shows, but does not open a launch
  // point for other weapons. The destroyer does, and its reach of 800 km is taken off the
  // distance, down to 0 at the least.
  w.s().fleets[0].add(UnitType::destroyer, 1);
  const LaunchPoint sea = strikes.launchPoint(kMe, kTarget, false);
  EXPECT_EQ(sea.province, province::balDelta);
  EXPECT_DOUBLE_EQ(sea.km, std::max(0.0, atlas.distanceKm(province::balDelta, kTarget) - 800));

  // A country that controls nothing has no launch point and no distance.
  for (ProvinceState& p : w.s().provinces)
    if (p.owner == country::mirel) p.occupier = kMe;
  // Control follows the occupier and not the owner. Without this rebuild the index would still
  // list the provinces as controlled by mirel.
  w.sim.index.rebuild();
  EXPECT_EQ(strikes.launchPoint(country::mirel, kTarget, false).province, -1);
  EXPECT_EQ(strikes.launchPoint(country::mirel, kTarget, false).km, inf);
  EXPECT_EQ(strikes.distanceFrom(country::mirel, kTarget), inf);
}

// Builds one score up step by step, so each expectation rests on the previous one and the order of
// the steps matters.
TEST(StrikeLaunch, DefenceScoresAndLevels) {
  StrikeWorld w;
  StrikeSystem& strikes = w.sim.strikes();
  EXPECT_EQ(strikes.defenseLevel(province::frontier), (std::pair<std::string, double>{"لا يوجد دفاع", 0}));
  // Held land with a score of 0 is called weakly defended; only land without a holder has no
  // defence at all.
  EXPECT_EQ(strikes.defenseLevel(kTarget).first, "دفاع جوي ضعيف");
  EXPECT_EQ(strikes.defenseScore(kEnemy, kTarget), 0);

  // One long-range battery in the province: 12 x 2.2; an ally's counts, a stranger's does not.
  w.s().armies.emplace_back(90, country::kestria, "دفاع", kTarget,
                            UnitMap{{UnitType::longRangeAirDefense, 1}});
  w.sim.index.rebuild();
  EXPECT_EQ(strikes.defenseScore(kEnemy, kTarget), 0);
  // The same battery starts to count as soon as its owner changes, without a rebuild.
  for (Army& a : w.s().armies)
    if (a.id == 90) a.owner = kEnemy;
  EXPECT_DOUBLE_EQ(strikes.defenseScore(kEnemy, kTarget), 12 * 2.2);
  // A radar next door and the interception modifier scale it.
  w.build(province::balNorth, BuildingType::radar);
  w.country(kEnemy).modifiers["interception"] = 0.5;
  // The radar's bonus of 0.15 is weighted by 0.7 because it stands in a neighbouring province, as
  // with the lasers. In numbers: 26.4 x 1.105 x 1.5 = 43.76.
  const double scaled = 12 * 2.2 * (1 + 0.7 * 0.15) * 1.5;
  EXPECT_NEAR(strikes.defenseScore(kEnemy, kTarget), scaled, 1e-9);
  EXPECT_EQ(strikes.defenseLevel(kTarget).first, "دفاع جوي كثيف");
  // The level approaches 1 but never reaches it: 43.76 / 49.76 = 0.88.
  EXPECT_NEAR(strikes.defenseLevel(kTarget).second, scaled / (6 + scaled), 1e-12);
  // An operation's suppression lowers it.
  w.s().militaryOps.emplace_back(5, kMe, kEnemy, kTarget, Doctrine::blitz, "x", 0,
                                 std::vector<std::int64_t>{}, std::vector<std::int64_t>{},
                                 std::vector<std::int64_t>{}, UnitMap{});
  // Suppression of 0.5 takes away half of the finished score, leaving about 21.9.
  w.s().militaryOps[0].suppression = 0.5;
  EXPECT_NEAR(strikes.defenseScore(kEnemy, kTarget), scaled * 0.5, 1e-9);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
