// The operation planner on the fixture world: what it shows before and after
// a target, which forces it lists and proposes and how far they may be, the
// missile counts, the doctrine cards, the estimate bar offline and online,
// and the launch with its answer.
#include <QAbstractButton>
#include <QLabel>

#include <boost/json/serialize.hpp>

#include <numbers>

#include "core/theme/accent_colors.h"
#include "features/war/operation_sheet.h"
#include "features/war/operation_sheet_planner.h"
#include "game/guidance_fixture.h"
#include "support/arabic_text_rules.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/operation_system.h"
#include "model/country_state.h"
#include "model/forces.h"
#include "model/operations.h"
#include "model/wars.h"

namespace dravik {
// Exercises the planner at two levels: `view` turns a hand-built `PlannerState` into plain data,
// while `openPlanner`, `pick` and `click` drive the real widget. Each test starts from `world`,
// adds just the forces it needs, and opens that state before asking for a view or a plan.
// `Planner::suggest` fills the picks of a plan that has a target, and the view then marks them.
// Target choice goes through the navigator, which records the request until the test completes it.
// Online tests attach a fake session that keeps sent commands and replies when told to.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using op_planner::Planner;
using op_planner::PlannerState;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

constexpr int kTarget = province::balNorth;  // coastal
// Stands in wherever landings and fleets must be unavailable.
constexpr int kInland = province::balWoods;

/// The fixture atlas with the given provinces moved due south of the target, each `km` away.
std::shared_ptr<const WorldAtlas> movedSouthOfTarget(const std::vector<std::pair<int, double>>& moves) {
  // Works on a copy of the province list, so moves made for one test do not leak into the shared
  // fixture atlas.
  std::vector<ProvinceDef> provinces = fixtureAtlas().provinces;
  const ProvinceDef target = provinces[kTarget];
  for (const auto& [p, km] : moves) {
    provinces[static_cast<std::size_t>(p)].lon = target.lon;
    // Turns kilometres into degrees of latitude on a sphere of radius 6371 km: 1800 km gives 1800
    // / 6371 * 180 / pi, about 16.19 degrees. With equal longitudes the whole distance lies along
    // the meridian, so the latitude difference alone sets it.
    provinces[static_cast<std::size_t>(p)].lat = target.lat - km / 6371.0 * 180 / std::numbers::pi;
  }
  return std::make_shared<const WorldAtlas>(WorldAtlas::derived(
      fixtureAtlas(), fixtureAtlas().cities, fixtureAtlas().countries, std::move(provinces)));
}

StrikeAim aimAt(int p, const char* name = "الهدف") {
  return {.province = p, .name = QString::fromUtf8(name)};
}

class OperationPlannerTest : public test::GuidanceTest {
 protected:
  /// The fixture world at war with Baltora, with none of the player's forces.
  static GameState world() {
    GameState s = fixtureState();
    // The fixture's own forces go, so lists, proposals and counts in a test come from what that
    // test adds.
    s.armies.clear();
    s.airWings.clear();
    s.fleets.clear();
    War w;
    w.id = 1;
    w.name = "حرب";
    w.attackers = {s.player};
    w.defenders = {country::baltora};
    s.wars.push_back(w);
    return s;
  }
  // An `owner` of -2 means the player, whose id is known only from the state. An `infantry` of 0
  // makes an army with an empty unit map, which the planner must leave out. The returned id is
  // what the tests compare and what button names are built from.
  static std::int64_t army(GameState& s, int at, std::int64_t infantry = 1000, int owner = -2) {
    s.armies.emplace_back(s.newId(), owner == -2 ? s.player : owner,
                          "جيش " + std::to_string(s.armies.size() + 1), at,
                          infantry > 0 ? UnitMap{{UnitType::infantry, infantry}} : UnitMap{});
    return s.armies.back().id;
  }
  // The 12 aircraft show up again in the tile title, so a change here must be matched there.
  static std::int64_t wing(GameState& s, int base) {
    s.airWings.emplace_back(s.newId(), s.player, base, AirMission::support,
                            UnitMap{{UnitType::fighterGen4, 12}});
    return s.airWings.back().id;
  }
  static std::int64_t fleet(GameState& s, int base) {
    s.fleets.emplace_back(s.newId(), s.player, base, FleetMission::patrol, UnitMap{{UnitType::frigate, 3}});
    return s.fleets.back().id;
  }

  // Takes the state by value, so callers can move a prepared world in or pass a copy of the
  // running one. The result is null if the planner did not open.
  Planner* openPlanner(GameState s) {
    open(std::move(s));
    showOperationPlanner(page, *controller);
    runFrame();
    return findByName<Planner>(&app, QStringLiteral("operation-planner"));
  }
  /// Picks the target through the strike target picker the planner asks for.
  void pick(Planner* planner, const StrikeAim& aim) {
    // The button's name depends on the plan: the first choice uses the pick button, later ones the
    // change button on the target card.
    findByName<QAbstractButton>(planner, planner->plan().chosenTarget
                                             ? QStringLiteral("planner-target-change")
                                             : QStringLiteral("planner-pick"))
        ->click();
    ASSERT_EQ(navigator.last<PickStrikeTarget>().title, QStringLiteral("هدف العملية"));
    // Answers the newest request, since the navigator keeps earlier ones in the list too.
    navigator.complete<PickStrikeTarget>(navigator.requests.size() - 1, aim);
    runFrame();
  }
  void click(Planner* planner, const QString& name) {
    auto* button = findByName<QAbstractButton>(planner, name);
    // A fatal assertion needs a void function and leaves only this helper, so it guards the click
    // below but does not stop the calling test.
    ASSERT_NE(button, nullptr) << name.toStdString();
    button->click();
    runFrame();
  }
  // Gives null when no such child exists, which is how tests check that a block is absent.
  template <class W = QWidget>
  W* child(Planner* planner, const QString& name) {
    return planner->findChild<W*>(name);
  }
  OpPlannerView view(const PlannerState& plan) { return opPlannerView(*controller, plan); }
  // Leaves all force picks empty; call `Planner::suggest` afterwards when a test needs the
  // proposed ones.
  static PlannerState planOn(int target, Doctrine doctrine = Doctrine::shockAndAwe) {
    PlannerState plan;
    plan.chosenTarget = aimAt(target);
    plan.chosenDoctrine = doctrine;
    return plan;
  }

  // Collects commands in `sent` and holds the reply back until `answer` is called, so the state
  // between launch and answer can be checked.
  test::FakeOnlineSession session;
};

std::vector<std::int64_t> armyIds(const OpPlannerView& view) {
  std::vector<std::int64_t> out;
  for (const ArmyTileView& tile : view.armies) out.push_back(tile.id);
  return out;
}

TEST_F(OperationPlannerTest, BeforeATargetAndAfterOne) {
  GameState s = world();
  army(s, province::arvCape);
  Planner* planner = openPlanner(std::move(s));
  ASSERT_NE(planner, nullptr);
  EXPECT_NE(child(planner, QStringLiteral("planner-pick")), nullptr);
  EXPECT_EQ(child(planner, QStringLiteral("planner-target")), nullptr);
  const char* doctrines[] = {"shockAndAwe", "blitz", "siege", "amphibious", "surgical"};
  // Starts below zero so that a first card at y = 0 passes. Each later card must then lie strictly
  // lower, which proves the order on screen.
  int previous = -1;
  for (const char* name : doctrines) {
    auto* card = child<QAbstractButton>(planner, QStringLiteral("doctrine-") + QString::fromUtf8(name));
    ASSERT_NE(card, nullptr) << name;
    EXPECT_GT(card->y(), previous) << name;
    previous = card->y();
    const bool amphibious = std::string_view(name) == "amphibious";
    EXPECT_EQ(card->isEnabled(), !amphibious) << name;
    // Compares presence with expectation in one check: the landing card must carry the coast note
    // and the other four must not.
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("doctrine-") + QString::fromUtf8(name) +
                                       QStringLiteral("-coast")) != nullptr,
              amphibious)
        << name;
  }
  EXPECT_EQ(child(planner, QStringLiteral("planner-armies")), nullptr);
  EXPECT_EQ(child(planner, QStringLiteral("planner-estimate")), nullptr);
  // Launching without a target sends nothing.
  played();
  // The sound log was emptied just before, so a sound found afterwards could come only from this
  // call.
  planner->launchOperation();
  EXPECT_TRUE(played().empty());

  // A coastal target un-dims the landing and says so on the target card.
  pick(planner, aimAt(kTarget, "التندرا"));
  EXPECT_TRUE(child<QAbstractButton>(planner, QStringLiteral("doctrine-amphibious"))->isEnabled());
  EXPECT_EQ(child<QLabel>(planner, QStringLiteral("planner-target-name"))->text(), QStringLiteral("التندرا"));
  const QString line = child<QLabel>(planner, QStringLiteral("planner-target-line"))->text();
  // `share` is a fraction, shown as a whole percentage: 0.254 would read 25%.
  const auto [word, share] = controller->sim().strikes().defenseLevel(kTarget);
  EXPECT_EQ(line, QString::fromStdString(controller->state().nameOf(country::baltora)) +
                      QStringLiteral(" · ") + QString::fromStdString(word) + QStringLiteral(" (") +
                      QString::number(std::lround(share * 100)) +
                      QStringLiteral("%) · لا جيوش ظاهرة · ساحلي"));
  EXPECT_NE(child(planner, QStringLiteral("planner-armies")), nullptr);
  EXPECT_NE(child(planner, QStringLiteral("planner-estimate")), nullptr);

  // Closing the picker without a choice keeps the target; an inland one dims the landing again.
  findByName<QAbstractButton>(planner, QStringLiteral("planner-target-change"))->click();
  // An empty answer is what the picker gives when it is closed without a choice.
  navigator.complete<PickStrikeTarget>(navigator.requests.size() - 1, std::nullopt);
  runFrame();
  EXPECT_EQ(planner->plan().chosenTarget->province, kTarget);
  pick(planner, aimAt(kInland));
  EXPECT_FALSE(child<QAbstractButton>(planner, QStringLiteral("doctrine-amphibious"))->isEnabled());
  // The coast note is the last part of the line, so checking the ending is enough.
  EXPECT_FALSE(child<QLabel>(planner, QStringLiteral("planner-target-line"))
                   ->text()
                   .endsWith(QStringLiteral(" · ساحلي")));
}

// 1200 plans with armies and fleets: no surgical strike of missiles and aircraft, no squadrons or
// missiles to pick, and the doctrines told without cyber attacks, aircraft or missiles.
TEST_F(OperationPlannerTest, The1200PlannerOffersOnlyItsArmiesAndFleets) {
  struct Case {
    const char* scenario;
    std::vector<Doctrine> doctrines;
    bool wings, missiles;
    const char* description;
  };
  const Case cases[] = {
      {"world2026",
       {Doctrine::shockAndAwe, Doctrine::blitz, Doctrine::siege, Doctrine::amphibious, Doctrine::surgical},
       true,
       true,
       "هجوم سيبراني يعمي الرادارات، ثم الطيران يسحق الدفاعات الجوية، ثم موجات صواريخ على المواقع العسكرية، "
       "ثم "
       "القصف البحري، وأخيراً يدخل المشاة والمدرعات على عدو منهك."},
      {"medieval1200",
       {Doctrine::shockAndAwe, Doctrine::blitz, Doctrine::siege, Doctrine::amphibious},
       false,
       false,
       "الأسطول يقصف الساحل ويضرب الحامية، ثم يدخل المشاة والفرسان على عدو منهك."},
  };
  // Each scenario opens a new state but uses the same target and doctrine, so differences in the
  // view come from the scenario alone.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.scenario);
    GameState s = fixtureState(k.scenario);
    open(std::move(s));
    const OpPlannerView v = view(planOn(kTarget));
    std::vector<Doctrine> doctrines;
    for (const DoctrineCardView& card : v.doctrines) doctrines.push_back(card.doctrine);
    EXPECT_EQ(doctrines, k.doctrines);
    // Fatal, because `front()` on an empty list is undefined.
    ASSERT_FALSE(v.doctrines.empty());
    EXPECT_EQ(v.doctrines.front().description, QString::fromUtf8(k.description));
    EXPECT_EQ(v.wingsBlock, k.wings);
    EXPECT_EQ(v.missilesBlock, k.missiles);
    EXPECT_TRUE(v.armiesBlock);
  }
}

TEST_F(OperationPlannerTest, TheDefendersOnTheTargetCard) {
  GameState s = world();
  army(s, kTarget, 1500, country::baltora);
  army(s, kTarget, 2500, country::baltora);
  army(s, kTarget, 900, country::kestria);             // not the holder's
  army(s, province::balEast, 7000, country::baltora);  // elsewhere
  open(std::move(s));
  // 1,500 + 2,500 = 4,000. Counting Kestria's army would show 4,900, and counting the one in
  // balEast 11,000, so the sum covers just the holder's armies in the target province.
  EXPECT_TRUE(view(planOn(kTarget)).targetLine.contains(QStringLiteral(" · 4,000 جندي مدافع · ساحلي")));
}

TEST_F(OperationPlannerTest, ArmiesListedNearestFirstAndTheTwoNearestProposed) {
  // The cape stands at indexes 1 and 3, which is why `made[1]` and `made[3]` are the expected
  // proposal. Repeated provinces also create the equal distances that the tie rule needs.
  const int spots[] = {province::arvWest,  province::arvCape,     province::arvCapital, province::arvCape,
                       province::arvNorth, province::arvHighland, province::arvForest,  province::arvSteppe,
                       province::arvWest,  province::arvCapital,  province::arvNorth,   province::arvSteppe};
  // One run below the limit of 8 tiles and one above it: 7 armies list 7, 12 armies list 8.
  for (std::size_t count : {std::size_t{7}, std::size_t{12}}) {
    GameState s = world();
    std::vector<std::int64_t> made;
    for (std::size_t i = 0; i < count; ++i) made.push_back(army(s, spots[i]));
    open(std::move(s));
    PlannerState plan = planOn(kTarget, Doctrine::blitz);
    Planner::suggest(*controller, plan);
    const OpPlannerView v = view(plan);
    const std::vector<std::int64_t> listed = armyIds(v);
    ASSERT_EQ(listed.size(), std::min<std::size_t>(count, 8)) << count;
    const WorldAtlas& atlas = controller->state().atlasRef();
    // Measures from the army's own province again instead of reading the tile, so the order is
    // checked against real distances. The iterator is used unchecked, which relies on the listed
    // ids coming from this same state.
    auto km = [&](std::int64_t id) {
      const auto it = std::find_if(controller->state().armies.begin(), controller->state().armies.end(),
                                   [id](const Army& a) { return a.id == id; });
      return atlas.distanceKm(it->province, kTarget);
    };
    for (std::size_t i = 1; i < listed.size(); ++i) {
      EXPECT_LE(km(listed[i - 1]), km(listed[i])) << count << " at " << i;
      // For equal distances the ids must rise, because armies raised later in this test get higher
      // ids. Without this rule tiles could swap places between refreshes.
      if (km(listed[i - 1]) == km(listed[i])) {
        EXPECT_LT(listed[i - 1], listed[i]) << "equal ones keep the world's order";
      }
    }
    // Both armies on the cape are the nearest, in the order they were raised.
    EXPECT_EQ(plan.pickedArmies, (std::vector<std::int64_t>{made[1], made[3]})) << count;
    // The two proposed armies are also the two nearest, so they head the list and the third tile
    // stays unchecked.
    EXPECT_TRUE(v.armies[0].checked && v.armies[1].checked && !v.armies[2].checked) << count;
  }
}

TEST_F(OperationPlannerTest, ArmiesBusyElsewhereOrEmptyAreLeftOut) {
  GameState s = world();
  const std::int64_t free = army(s, province::arvCape);
  const std::int64_t busy = army(s, province::arvCape);
  army(s, province::arvCape, 0);
  const std::int64_t onceBusy = army(s, province::arvCape);
  army(s, province::arvCape, 800, country::kestria);
  // A running operation against another province holds its army, so `busy` cannot be picked for
  // this target either.
  s.militaryOps.emplace_back(s.newId(), s.player, country::baltora, kInland, Doctrine::blitz, "عملية", 0,
                             std::vector<std::int64_t>{busy}, std::vector<std::int64_t>{},
                             std::vector<std::int64_t>{}, UnitMap{});
  s.militaryOps.emplace_back(s.newId(), s.player, country::baltora, kInland, Doctrine::blitz, "عملية", 0,
                             std::vector<std::int64_t>{onceBusy}, std::vector<std::int64_t>{},
                             std::vector<std::int64_t>{}, UnitMap{});
  // Once an operation has failed it no longer holds its armies, so `onceBusy` is free again. This
  // touches the last operation added, so it must follow the second insertion.
  s.militaryOps.back().status = OpStatus::failed;
  open(std::move(s));
  std::vector<std::int64_t> mine;
  for (const Army* a : Planner::myArmies(*controller, planOn(kTarget))) mine.push_back(a->id);
  // Of five armies two remain: the others are busy, without units, or Kestria's.
  EXPECT_EQ(mine, (std::vector<std::int64_t>{free, onceBusy}));
  // None left: the hint.
  PlannerState plan = planOn(kTarget);
  // The armies stay in the state with no units, so the empty list comes from the filter and not
  // from missing armies.
  for (Army& a : controller->stateForTests().armies) a.units.clear();
  EXPECT_TRUE(view(plan).armies.empty());
}

TEST_F(OperationPlannerTest, WingsWithin1800KmAndFleetsCloserThan2500) {
  GameState s = world();
  // The distances sit close to the limits on both sides: just under 1800 and 1801 for wings, 2499
  // and just over 2500 for fleets. The 1e-6 margins absorb rounding in the conversion to degrees
  // and back, which could otherwise tip a value across the limit.
  s.atlas = movedSouthOfTarget({{province::arvSteppe, 1800 - 1e-6},
                                {province::arvHighland, 1801},
                                {province::arvForest, 2499},
                                {province::arvWest, 2500 + 1e-6}});
  const std::int64_t near = wing(s, province::arvSteppe);
  const std::int64_t far = wing(s, province::arvHighland);
  s.airWings.emplace_back(s.newId(), s.player, province::arvSteppe);  // no aircraft: not listed
  const std::int64_t close = fleet(s, province::arvForest);
  const std::int64_t away = fleet(s, province::arvWest);
  s.fleets.emplace_back(s.newId(), s.player, province::arvForest);  // no ships: not listed
  army(s, province::arvCape);
  open(std::move(s));
  PlannerState plan = planOn(kTarget);
  Planner::suggest(*controller, plan);
  // Only the wing in range is proposed, although the far one is still listed below as a disabled
  // tile that tells why.
  EXPECT_EQ(plan.pickedWings, std::vector<std::int64_t>{near});
  EXPECT_EQ(plan.pickedFleets, std::vector<std::int64_t>{close});
  const OpPlannerView v = view(plan);
  // Three wings were made but two are listed, since the one without aircraft gets no tile. The
  // fleets follow the same rule.
  ASSERT_EQ(v.wings.size(), 2u);
  EXPECT_TRUE(v.wings[0].enabled);
  EXPECT_EQ(v.wings[0].title, QStringLiteral("سرب السهوب · 12 طائرة"));
  EXPECT_EQ(v.wings[0].sub, QStringLiteral("جاهزية 100%"));
  EXPECT_EQ(v.wings[1].id, far);
  EXPECT_FALSE(v.wings[1].enabled);
  EXPECT_EQ(v.wings[1].sub, QStringLiteral("الهدف خارج المدى"));
  EXPECT_EQ(v.wings[1].subColor, Kit::red);
  ASSERT_EQ(v.fleets.size(), 2u);
  EXPECT_EQ(v.fleets[1].id, away);
  EXPECT_FALSE(v.fleets[1].checked);
  EXPECT_EQ(v.fleets[0].title, QStringLiteral("أسطول الغابة · 3 قطع"));
  EXPECT_EQ(v.fleets[0].sub, QStringLiteral("2,499 كم عن الهدف"));

  // Inland, no fleet block and no fleet proposed.
  PlannerState inland = planOn(kInland);
  // The same fleet that was close enough before is not proposed here, because an inland target
  // cannot be reached from the sea.
  Planner::suggest(*controller, inland);
  EXPECT_TRUE(inland.pickedFleets.empty());
  EXPECT_FALSE(view(inland).fleetsBlock);
}

TEST_F(OperationPlannerTest, MissileCountsAndSteps) {
  GameState s = world();
  army(s, province::arvCape);
  own(s).depot.clear();
  own(s).addDepot(UnitType::cruiseMissile, 7);
  own(s).addDepot(UnitType::shortRangeBallistic, 1);
  open(std::move(s));
  const StrikeSystem& strikes = controller->sim().strikes();
  // A precondition: if the target were out of range, the counts below would say nothing about how
  // the stock is split.
  ASSERT_TRUE(strikes.inRange(controller->state().player, kTarget, UnitType::cruiseMissile));
  ASSERT_TRUE(strikes.inRange(controller->state().player, kTarget, UnitType::shortRangeBallistic));
  PlannerState plan = planOn(kTarget);
  Planner::suggest(*controller, plan);
  // The proposal is half the stock, rounded down: 7 gives 3. A stock of 1 gives 0, and then the
  // type is left out of the map instead of being stored as zero.
  EXPECT_EQ(plan.pickedMissiles.valueOr(UnitType::cruiseMissile, -1), 3);
  EXPECT_FALSE(plan.pickedMissiles.contains(UnitType::shortRangeBallistic));

  const OpPlannerView v = view(plan);
  // All four missile types get a row, even those with no stock, which are dimmed and cannot be
  // raised.
  ASSERT_EQ(v.missiles.size(), 4u);
  EXPECT_EQ(v.missiles[0].type, UnitType::cruiseMissile);
  EXPECT_EQ(v.missiles[0].sub, QStringLiteral("في المخزون 7"));
  EXPECT_EQ(v.missiles[0].chosen, 3);
  EXPECT_TRUE(v.missiles[0].minusEnabled && v.missiles[0].plusEnabled);
  EXPECT_EQ(v.missiles[0].opacity, 1);
  EXPECT_EQ(v.missiles[3].type, UnitType::hypersonicMissile);
  EXPECT_EQ(v.missiles[3].opacity, 0.45);  // none in stock
  EXPECT_FALSE(v.missiles[3].plusEnabled);

  struct Case {
    std::int64_t stock;
    std::int64_t step;
  };
  // The step is a tenth of the stock, rounded with halves going up, and at least 1: 14 gives 1, 15
  // gives 2, 25 gives 3. Small stocks therefore still move by one.
  for (const Case& k : {Case{1, 1}, Case{14, 1}, Case{15, 2}, Case{25, 3}, Case{100, 10}}) {
    controller->stateForTests()
        .countries[static_cast<std::size_t>(controller->stateForTests().player)]
        .depot.insertOrAssign(UnitType::cruiseMissile, k.stock);
    EXPECT_EQ(view(plan).missiles[0].step, k.step) << k.stock;
  }

  // The buttons move by the step and stay within 0 and the stock.
  controller->stateForTests()
      .countries[static_cast<std::size_t>(controller->stateForTests().player)]
      .depot.insertOrAssign(UnitType::cruiseMissile, 15);
  // Passes a copy of the running state, so the stock of 15 set just above carries over into the
  // newly opened planner.
  Planner* planner = openPlanner(controller->state());
  pick(planner, aimAt(kTarget));
  // Half of 15 rounded down is 7, and the step for 15 is 2, so one press of plus gives 9.
  EXPECT_EQ(planner->plan().pickedMissiles.valueOr(UnitType::cruiseMissile, -1), 7);
  click(planner, QStringLiteral("plan-missile-cruiseMissile-plus"));
  EXPECT_EQ(planner->plan().pickedMissiles.valueOr(UnitType::cruiseMissile, -1), 9);
  // From 9 the count goes 11, 13, 15; the fourth press changes nothing because the stock is used
  // up.
  for (int i = 0; i < 4; ++i) click(planner, QStringLiteral("plan-missile-cruiseMissile-plus"));
  EXPECT_EQ(planner->plan().pickedMissiles.valueOr(UnitType::cruiseMissile, -1), 15);
  EXPECT_FALSE(
      child<QAbstractButton>(planner, QStringLiteral("plan-missile-cruiseMissile-plus"))->isEnabled());
  // Eight presses run 13, 11, 9, 7, 5, 3, 1, 0. The last one moves by just 1, since the count
  // stops at zero instead of going negative.
  for (int i = 0; i < 8; ++i) click(planner, QStringLiteral("plan-missile-cruiseMissile-minus"));
  EXPECT_EQ(planner->plan().pickedMissiles.valueOr(UnitType::cruiseMissile, -1), 0);
  EXPECT_FALSE(
      child<QAbstractButton>(planner, QStringLiteral("plan-missile-cruiseMissile-minus"))->isEnabled());
}

TEST_F(OperationPlannerTest, TappingTheChosenDoctrineAgainDropsManualChanges) {
  GameState s = world();
  const std::int64_t first = army(s, province::arvCape);
  const std::int64_t second = army(s, province::arvCape);
  const std::int64_t third = army(s, province::arvWest);
  Planner* planner = openPlanner(std::move(s));
  pick(planner, aimAt(kTarget));
  EXPECT_EQ(planner->plan().pickedArmies, (std::vector<std::int64_t>{first, second}));
  // A tap on a picked army removes it and a tap on an unpicked one appends it, so {first, second}
  // becomes {second, third}.
  click(planner, QStringLiteral("plan-army-") + QString::number(first));
  click(planner, QStringLiteral("plan-army-") + QString::number(third));
  EXPECT_EQ(planner->plan().pickedArmies, (std::vector<std::int64_t>{second, third}));
  // The doctrine is already chosen, yet the tap builds the proposal anew, which brings `first`
  // back and drops `third`.
  click(planner, QStringLiteral("doctrine-shockAndAwe"));
  EXPECT_EQ(planner->plan().pickedArmies, (std::vector<std::int64_t>{first, second}));
  // A dimmed card ignores the tap.
  pick(planner, aimAt(kInland));
  // `QAbstractButton::click` does nothing on a disabled button, so the plan must keep its
  // doctrine.
  child<QAbstractButton>(planner, QStringLiteral("doctrine-amphibious"))->click();
  runFrame();
  EXPECT_EQ(planner->plan().chosenDoctrine, Doctrine::shockAndAwe);
}

TEST_F(OperationPlannerTest, SurgicalStrikesWithoutArmies) {
  GameState s = world();
  army(s, province::arvCape);
  wing(s, province::arvCape);
  own(s).addDepot(UnitType::cruiseMissile, 10);
  Planner* planner = openPlanner(std::move(s));
  pick(planner, aimAt(kTarget));
  click(planner, QStringLiteral("doctrine-surgical"));
  // An army stands ready on the cape, so the empty pick comes from the doctrine and not from a
  // lack of forces.
  EXPECT_TRUE(planner->plan().pickedArmies.empty());
  EXPECT_FALSE(planner->plan().pickedWings.empty());
  EXPECT_EQ(planner->plan().pickedMissiles.valueOr(UnitType::cruiseMissile, 0), 5);
  const OpPlannerView v = view(planner->plan());
  EXPECT_FALSE(v.armiesBlock);
  EXPECT_FALSE(v.fleetsBlock);
  EXPECT_TRUE(v.wingsBlock && v.missilesBlock);
  // The label follows the doctrine: without armies the land cannot be taken, so the odds are for
  // doing damage. Switching to the blitz below brings back the odds of control.
  EXPECT_EQ(v.estimate->firstLabel, QStringLiteral("فرصة الإضرار"));
  EXPECT_EQ(child(planner, QStringLiteral("planner-armies")), nullptr);
  EXPECT_EQ(child(planner, QStringLiteral("planner-fleets")), nullptr);
  EXPECT_EQ(child(planner, QStringLiteral("planner-odds"))->accessibleName().endsWith(QStringLiteral("%")),
            true);
  click(planner, QStringLiteral("doctrine-blitz"));
  EXPECT_EQ(view(planner->plan()).estimate->firstLabel, QStringLiteral("فرصة السيطرة"));
}

TEST_F(OperationPlannerTest, OddsColoursAndTheWarningLine) {
  struct Case {
    double odds;
    unsigned int color;
  };
  // Pairs on either side of each limit: 0.65 is still green and 0.6499 amber, 0.4 still amber and
  // 0.3999 red.
  for (const Case& k : {Case{0.97, Kit::green}, Case{0.65, Kit::green}, Case{0.6499, Kit::amber},
                        Case{0.4, Kit::amber}, Case{0.3999, Kit::red}, Case{0, Kit::red}}) {
    EXPECT_EQ(plannerOddsColor(k.odds, false), k.color) << k.odds;
    // When the odds are secret the colour is amber whatever the value, since green or red would
    // give the hidden number away.
    EXPECT_EQ(plannerOddsColor(k.odds, true), Kit::amber) << k.odds;
  }
  // Nothing but an army on a coastal target: no fleet, no missiles, no aircraft; the first two are shown.
  GameState s = world();
  army(s, province::arvCape);
  own(s).depot.clear();
  open(std::move(s));
  PlannerState plan = planOn(kTarget);
  Planner::suggest(*controller, plan);
  // The estimate exists only once a target is set, so this dereference relies on `planOn`.
  const EstimateBarView bar = *view(plan).estimate;
  // The estimate warns phase by phase: the air strikes come before the missiles and the fleet.
  EXPECT_EQ(bar.warnings,
            QStringLiteral("بلا طيران: الدفاعات الجوية ستبقى سليمة · بلا صواريخ: التحصينات أقوى"));
  EXPECT_FALSE(bar.secret);
  ASSERT_TRUE(bar.odds);
  EXPECT_TRUE(bar.days.startsWith(QStringLiteral("~"))) << bar.days.toStdString();
  EXPECT_TRUE(test::countFaults(bar.days).empty()) << bar.days.toStdString();
}

TEST_F(OperationPlannerTest, OnlineTheOddsAndTheDefendersAreSecret) {
  GameState s = world();
  // 50 soldiers against 90,000 make the warning about stronger defenders certain, and that is the
  // warning which must later disappear online.
  army(s, province::arvCape, 50);
  army(s, kTarget, 90000, country::baltora);
  own(s).depot.clear();
  PlannerState plan = planOn(kTarget, Doctrine::blitz);
  // Opens a copy, because the same world is opened again online below and its army ids must still
  // match those in `plan`.
  open(s);
  Planner::suggest(*controller, plan);
  ASSERT_EQ(plan.pickedArmies.size(), 1u);
  // Offline the estimate warns that our armies are weaker than the defenders.
  const OpEstimate estimate = controller->sim().ops().estimate(
      controller->state().player, kTarget, plan.chosenDoctrine, plan.pickedArmies, {}, {}, {});
  // Proves the warning really occurs offline; without this, its absence online would prove
  // nothing.
  ASSERT_TRUE(std::any_of(estimate.warnings.begin(), estimate.warnings.end(),
                          [](const std::string& w) { return w.find("المدافعين") != std::string::npos; }));
  s.settings.online = true;
  open(std::move(s));
  // Attached after `open`, and before the view is read.
  controller->online().setSession(&session);
  const OpPlannerView v = view(plan);
  EXPECT_TRUE(v.targetLine.contains(QStringLiteral(" · حجم المدافعين سري")));
  ASSERT_TRUE(v.estimate);
  EXPECT_TRUE(v.estimate->secret);
  EXPECT_FALSE(v.estimate->odds);
  EXPECT_EQ(v.estimate->oddsColor, Kit::amber);
  EXPECT_TRUE(v.estimate->warnings.startsWith(
      QStringLiteral("قوات العدو وعتاده سرية: لا أحد يعرف فرصتك قبل المعركة، فاحسب حسابك")));
  // The estimate's own warning about the defenders must be dropped, since it would reveal how
  // strong they are.
  EXPECT_FALSE(v.estimate->warnings.contains(QStringLiteral("المدافعين")));

  showOperationPlanner(page, *controller);
  runFrame();
  Planner* planner = findByName<Planner>(&app, QStringLiteral("operation-planner"));
  pick(planner, aimAt(kTarget));
  // The widget has to hide the odds as well as the view: offline this accessible name ends in a
  // percent sign.
  EXPECT_EQ(child(planner, QStringLiteral("planner-odds"))->accessibleName(), QStringLiteral("سري"));
}

TEST_F(OperationPlannerTest, TheLaunchSendsThePlanAndClosesOnlyOnSuccess) {
  GameState s = world();
  const std::int64_t a1 = army(s, province::arvCape);
  const std::int64_t a2 = army(s, province::arvCape);
  const std::int64_t a3 = army(s, province::arvNorth);
  own(s).depot.clear();
  own(s).addDepot(UnitType::cruiseMissile, 8);
  own(s).addDepot(UnitType::shortRangeBallistic, 2);
  open(std::move(s));
  controller->online().setSession(&session);
  showOperationPlanner(page, *controller);
  runFrame();
  Planner* planner = findByName<Planner>(&app, QStringLiteral("operation-planner"));
  pick(planner, aimAt(kTarget));
  // The proposal starts as {a1, a2}. Adding a3 gives {a1, a2, a3}, taking a1 out gives {a2, a3},
  // and picking it again puts it last: {a2, a3, a1}.
  click(planner, QStringLiteral("plan-army-") + QString::number(a3));
  click(planner, QStringLiteral("plan-army-") + QString::number(a1));
  click(planner, QStringLiteral("plan-army-") + QString::number(a1));
  // Half of 2 is 1 and the step is 1, so one press takes this type to zero.
  click(planner, QStringLiteral("plan-missile-shortRangeBallistic-minus"));
  // A copy, not a reference, so that the plan after the failed answer can be compared with the one
  // that was sent.
  const PlannerState before = planner->plan();
  played();
  haptics.take();

  click(planner, QStringLiteral("planner-launch"));
  const std::vector<std::string> sounds = played();
  ASSERT_FALSE(sounds.empty());
  // Looks at the last sound because the click itself may add others before it.
  EXPECT_EQ(sounds.back(), "launch");
  EXPECT_EQ(haptics.take(), std::vector<Haptic>{Haptic::heavy});
  // The command goes out at once, while its answer is still open.
  ASSERT_EQ(session.sent.size(), 1u);
  const GameCommand& sent = session.sent[0];
  EXPECT_EQ(sent.t, "milop");
  EXPECT_EQ(sent.a.at("p").as_int64(), kTarget);
  EXPECT_EQ(sent.a.at("d").as_string(), "shockAndAwe");
  // The armies travel in the order they were picked, not sorted by id, so a3 comes before a1.
  EXPECT_EQ(boost::json::serialize(sent.a.at("ar")),
            "[" + std::to_string(a2) + "," + std::to_string(a3) + "," + std::to_string(a1) + "]");
  // Half of 8 is 4. The ballistic missiles were lowered to zero, so they do not appear in the
  // command at all.
  EXPECT_EQ(boost::json::serialize(sent.a.at("m")), R"({"cruiseMissile":4})");

  // A refusal must leave the planner open with its picks intact, so the player can fix the cause
  // and launch again without planning anew.
  session.answer(CommandResult::fail("لديك 3 عمليات جارية، أنهِ إحداها أولاً"));
  runFrame();
  ASSERT_NE(findByName<Planner>(&app, QStringLiteral("operation-planner")), nullptr);
  EXPECT_EQ(planner->plan().pickedArmies, before.pickedArmies);
  EXPECT_EQ(planner->plan().chosenDoctrine, before.chosenDoctrine);
  EXPECT_EQ(planner->plan().chosenTarget, before.chosenTarget);

  click(planner, QStringLiteral("planner-launch"));
  session.answer(CommandResult::done("انطلقت العملية"));
  runFrame();
  runDeferredDeletes();
  // Closing takes effect once the deferred deletes have run; before that the planner could still
  // be found as a child of `app`.
  EXPECT_EQ(app.findChild<Planner*>(QStringLiteral("operation-planner")), nullptr);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
