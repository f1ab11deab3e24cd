// The army and border rows of the land command and the target picker of the
// attack order: which chips an army gets and what they send, how a border
// reads, and which enemy provinces are offered with which garrison.
#include <QAbstractButton>

#include "core/theme/accent_colors.h"
#include "features/war/war_army_rows.h"
#include "game/guidance_fixture.h"
#include "support/fake_online_session.h"
#include "ui/dialog_route.h"
#include "ui/icons.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/war/army_command.h"
#include "model/forces.h"
#include "model/province_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runFrame;

// Infantry is the only unit, so the soldier count a row shows equals the number passed in. The
// name given here reappears in the title of the target picker.
Army& rowArmy(GameState& s, int at, std::int64_t soldiers = 100, int owner = country::arvand) {
  s.armies.emplace_back(s.newId(), owner, "الفيلق", at, UnitMap{{UnitType::infantry, soldiers}});
  return s.armies.back();
}

// Keeps the order of the chips, so comparing the result checks their sequence as well as their
// presence.
std::vector<QString> chipKeys(const ArmyRowView& view) {
  std::vector<QString> keys;
  for (const ArmyChip& c : view.chips) keys.push_back(c.key);
  return keys;
}

// Returns null when the army has no such chip. The pointer leads into the view, so it may be kept
// only as long as the view lives.
const ArmyChip* chipOf(const ArmyRowView& view, const char* key) {
  for (const ArmyChip& c : view.chips)
    if (c.key == QString::fromUtf8(key)) return &c;
  return nullptr;
}

QString provinceAr(const GameState& s, int p) {
  return QString::fromStdString(s.atlasRef().provinces[static_cast<std::size_t>(p)].nameAr);
}

// Most checks go through the view functions, without any widget; the session is attached only in
// the tests that need commands sent or an online round.
class WarArmyRowsTest : public test::GuidanceTest {
 protected:
  // Dereferences the lookup directly, so the id must belong to an army in the opened state.
  // Passing nullopt as capital stands for a country whose capital is not known.
  ArmyRowView rowOf(std::int64_t id, std::optional<int> capital = province::arvCapital) {
    return armyRowView(*controller, *controller->sim().index.armyById(id), capital);
  }
  TargetPickerView targetsOf(std::int64_t id) {
    return targetPickerView(*controller, *controller->sim().index.armyById(id));
  }
  test::FakeOnlineSession session;
};

// Each case starts from the same army in the west, at peace and offline, and changes only what its
// description names. The expected list is the full row in order, so a chip too many fails as
// surely as one missing.
TEST_F(WarArmyRowsTest, ChipsByTheArmysState) {
  struct Case {
    const char* what;
    // Runs before the state is opened and gets the army by reference. A setup must not add armies,
    // since growing the container could leave that reference dangling.
    std::function<void(GameState&, Army&)> setup;
    std::optional<int> capital;
    std::vector<QString> chips;
    std::vector<QString> disabled;
  };
  const QString map = QStringLiteral("army-map"), move = QStringLiteral("army-move"),
                target = QStringLiteral("army-target"), home = QStringLiteral("army-home"),
                defend = QStringLiteral("army-defend"), attack = QStringLiteral("army-attack"),
                hold = QStringLiteral("army-hold"), resupply = QStringLiteral("army-resupply"),
                autoSupply = QStringLiteral("army-auto"), guard = QStringLiteral("army-guard"),
                details = QStringLiteral("army-details");
  const Case cases[] = {
      {"balanced at home, away from the capital",
       [](GameState&, Army&) {},
       province::arvCapital,
       {map, move, home, defend, attack, details},
       {}},
      {"in the capital: no way home",
       [](GameState&, Army& a) { a.province = province::arvCapital; },
       province::arvCapital,
       {map, move, defend, attack, details},
       {}},
      {"no capital known", [](GameState&, Army&) {}, std::nullopt, {map, move, defend, attack, details}, {}},
      // The stance taken stays in its place, unpressable, so the chips after it do not move.
      {"defending: defend shows taken",
       [](GameState&, Army& a) { a.stance = ArmyStance::defend; },
       province::arvCapital,
       {map, move, home, defend, attack, details},
       {defend}},
      {"attacking: attack shows taken",
       [](GameState&, Army& a) { a.stance = ArmyStance::attack; },
       province::arvCapital,
       {map, move, home, defend, attack, details},
       {attack}},
      {"on the march: it can stop",
       [](GameState&, Army& a) { a.path = {province::arvNorth}; },
       province::arvCapital,
       {map, move, home, defend, attack, hold, details},
       {}},
      {"at war: the attack order",
       [](GameState& s, Army&) { startWar(s, country::arvand, country::kestria); },
       province::arvCapital,
       {map, move, target, home, defend, attack, details},
       {}},
      {"at sea: moving, attacking and going home wait for the landing",
       [](GameState& s, Army& a) {
         // War brings the target chip onto the row and the sea target then disables it. Without
         // the war this case could not show that the attack order waits for the landing.
         startWar(s, country::arvand, country::kestria);
         a.seaTarget = province::kesMarsh;
       },
       province::arvCapital,
       {map, move, target, home, defend, attack, details},
       {move, target, home}},
      {"abroad: supply and automatic supply",
       [](GameState&, Army& a) {
         // Kestria's marsh is foreign ground, which is what brings the two supply chips; the way
         // home stays on offer from there.
         a.province = province::kesMarsh;
         a.provisions = 3;
       },
       province::arvCapital,
       {map, move, home, defend, attack, resupply, autoSupply, details},
       {}},
      {"an online round: ally guard",
       [](GameState& s, Army&) { s.settings.online = true; },
       province::arvCapital,
       {map, move, home, defend, attack, guard, details},
       {}},
      {"in an operation: no chips at all",
       [](GameState&, Army& a) { a.operation = 77; },
       province::arvCapital,
       {},
       {}},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    Army& a = rowArmy(s, province::arvWest);
    // Copied now because the state, and the army with it, is moved into open() below.
    const std::int64_t id = a.id;
    k.setup(s, a);
    open(std::move(s));
    const ArmyRowView view = rowOf(id, k.capital);
    EXPECT_EQ(chipKeys(view), k.chips) << k.what;
    for (const ArmyChip& c : view.chips) {
      // Chips not listed as disabled must be enabled, so a chip switched off by mistake fails as
      // well.
      const bool off = std::find(k.disabled.begin(), k.disabled.end(), c.key) != k.disabled.end();
      EXPECT_EQ(c.enabled, !off) << k.what << " " << c.key.toStdString();
    }
    // Only the case in an operation expects an empty row, so the empty list doubles as the
    // expected flag.
    EXPECT_EQ(view.inOperation, k.chips.empty()) << k.what;
  }
}

TEST_F(WarArmyRowsTest, LocationAndStance) {
  GameState s = fixtureState();
  Army& sea = rowArmy(s, province::arvCape);
  // The army has both a sea target and a path by land. The row must name the sea target, Baltora's
  // north, and leave the path out.
  sea.seaTarget = province::balNorth;
  sea.path = {province::arvNorth};
  // Read before the next rowArmy call, which adds to the same container and may move its elements.
  const std::int64_t atSea = sea.id;
  Army& walking = rowArmy(s, province::arvWest);
  // Of the two stops only the last is named: the row reads west to north and skips the capital in
  // between.
  walking.path = {province::arvCapital, province::arvNorth};
  walking.stance = ArmyStance::attack;
  const std::int64_t marching = walking.id;
  open(std::move(s));
  const GameState& w = controller->state();
  const ArmyRowView seaRow = rowOf(atSea);
  EXPECT_EQ(seaRow.location, QStringLiteral("في الطريق إلى ") + provinceAr(w, province::balNorth));
  // Checks only the start of the line, which leaves the strength figure open to changes in the
  // combat rules.
  EXPECT_TRUE(seaRow.subline.startsWith(seaRow.location + QStringLiteral(" · 100 جندي · قوة ")));
  // No stance was set on this army, so this is also the label of the default.
  EXPECT_EQ(seaRow.stanceLabel, QStringLiteral("متوازن"));
  const ArmyRowView walkRow = rowOf(marching);
  EXPECT_EQ(walkRow.location,
            provinceAr(w, province::arvWest) + QStringLiteral(" ← ") + provinceAr(w, province::arvNorth));
  EXPECT_EQ(walkRow.stanceLabel, QStringLiteral("هجومي"));
  EXPECT_EQ(walkRow.stanceColor, Kit::red);
}

TEST_F(WarArmyRowsTest, WhatTheChipsSend) {
  GameState s = fixtureState();
  Army& a = rowArmy(s, province::kesMarsh);
  // Zero provisions turn the supply chip into its red, hungry form.
  a.provisions = 0;
  // Already on, so the chip shows a tick, is drawn quiet and sends false. The guard chip is the
  // reverse: it is off, so it sends true and is not quiet.
  a.autoSupply = true;
  // The setting alone brings the guard chip; no session is attached yet.
  s.settings.online = true;
  const std::int64_t id = a.id;
  open(std::move(s));
  const ArmyRowView view = rowOf(id);
  EXPECT_EQ(chipOf(view, "army-home")->command, GameCommand::armyOrder(id, ArmyOrder::home));
  EXPECT_EQ(chipOf(view, "army-defend")->command, GameCommand::armyOrder(id, ArmyOrder::defend));
  EXPECT_EQ(chipOf(view, "army-attack")->command, GameCommand::armyOrder(id, ArmyOrder::attack));
  const ArmyChip* supply = chipOf(view, "army-resupply");
  EXPECT_EQ(supply->label, QStringLiteral("إمداد (جائع!)"));
  EXPECT_EQ(supply->color, Kit::red);
  EXPECT_EQ(supply->command, GameCommand::resupply(id));
  const ArmyChip* automatic = chipOf(view, "army-auto");
  EXPECT_EQ(automatic->label, QStringLiteral("إمداد تلقائي ✓"));
  EXPECT_EQ(automatic->command, GameCommand::autoSupply(id, false));
  EXPECT_TRUE(automatic->quiet);
  const ArmyChip* guard = chipOf(view, "army-guard");
  EXPECT_EQ(guard->label, QStringLiteral("مساندة الحلفاء"));
  EXPECT_EQ(guard->command, GameCommand::allyGuard(id, true));
  EXPECT_FALSE(guard->quiet);
  // The map chip carries no command, so nothing goes to the engine through it.
  EXPECT_FALSE(chipOf(view, "army-map")->command);

  // Pressed in the widget: the commands go out, and the panels open through the Navigator.
  controller->online().setSession(&session);
  // Given page as parent but held on the stack. It is destroyed when the test body ends, before
  // the fixture's page, and so takes itself off the parent's child list and is not deleted twice.
  ArmyRow row(*controller, *controller->sim().index.armyById(id), province::arvCapital, page);
  row.show();
  const QString suffix = QStringLiteral("-") + QString::number(id);
  findByName<QAbstractButton>(&row, QStringLiteral("army-auto") + suffix)->click();
  findByName<QAbstractButton>(&row, QStringLiteral("army-move") + suffix)->click();
  findByName<QAbstractButton>(&row, QStringLiteral("army-head") + suffix)->click();
  // Three presses but one command: the automatic supply chip sends, while the move chip and the
  // row's head each open a panel instead.
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::autoSupply(id, false));
  ASSERT_EQ(navigator.requests.size(), 2u);
  // The move chip opens the planner with the destination left open; choosing a target, as in the
  // last test, fills it in.
  EXPECT_EQ(std::any_cast<const ShowDeploySheet&>(navigator.requests[0].entry).dest, std::nullopt);
  EXPECT_EQ(navigator.last<ShowArmySheet>().army, id);
}

TEST_F(WarArmyRowsTest, BorderRows) {
  struct Level {
    double threat;
    const char* label;
    unsigned int color;
  };
  // The lower ends belong to the higher level: 10 is already a war front and 4 already danger,
  // while 3.99 is still quiet. 25 shows that the top level has no upper end here.
  for (const Level& l : {Level{10, "جبهة حرب", Kit::red}, Level{4, "خطر", Kit::amber},
                         Level{3.99, "هادئة", Kit::green}, Level{25, "جبهة حرب", Kit::red}}) {
    EXPECT_EQ(borderLevel(l.threat).label, QString::fromUtf8(l.label)) << l.threat;
    EXPECT_EQ(borderLevel(l.threat).color, l.color) << l.threat;
  }

  // The steppe borders our north, highland and cape, Kestria's capital and Baltora's woods.
  GameState s = fixtureState();
  // Kestria now holds two neighbours of the steppe, its own capital and our highland, and must
  // still be named once in the line.
  s.provinces[province::arvHighland].occupier =
      country::kestria;  // a neighbour of ours held by Kestria: once
  // Opens a copy, because s is the starting point of the cover cases below.
  open(GameState(s));
  const GameState& w = controller->state();
  const QString with = QStringLiteral("مع ") + QString::fromStdString(w.nameOf(country::kestria)) +
                       QStringLiteral("، ") + QString::fromStdString(w.nameOf(country::baltora));
  // The threat of 5 affects the level, not this text.
  EXPECT_EQ(borderRowView(*controller, province::arvSteppe, 5).line, with + QStringLiteral(" · بلا جيش"));

  struct Cover {
    const char* what;
    std::function<void(GameState&)> setup;
    bool covered;
  };
  // Cover follows where one of our armies is or will end up: standing there or having it as last
  // stop counts, crossing it does not, and neither does another country's army.
  const Cover covers[] = {
      {"an army standing there", [](GameState& g) { rowArmy(g, province::arvSteppe); }, true},
      {"an army whose path ends there",
       [](GameState& g) { rowArmy(g, province::arvNorth).path = {province::arvSteppe}; }, true},
      {"an army passing through",
       [](GameState& g) {
         // The steppe is the first of two stops, so the army leaves it again for the highland.
         rowArmy(g, province::arvNorth).path = {province::arvSteppe, province::arvHighland};
       },
       false},
      {"a foreign army there", [](GameState& g) { rowArmy(g, province::arvSteppe, 100, country::kestria); },
       false},
  };
  for (const Cover& c : covers) {
    // A fresh copy for each case, so the army of one case does not cover the border in the next.
    GameState g = s;
    c.setup(g);
    open(std::move(g));
    const BorderRowView view = borderRowView(*controller, province::arvSteppe, 5);
    EXPECT_EQ(view.covered, c.covered) << c.what;
    EXPECT_TRUE(view.line.endsWith(c.covered ? QStringLiteral("محمية بجيش") : QStringLiteral("بلا جيش")))
        << c.what;
  }
}

TEST_F(WarArmyRowsTest, TargetsOfTheAttackOrder) {
  GameState s = fixtureState();
  // These 300 soldiers are the measure for the marks: the garrisons below are set to exactly as
  // many and to one more.
  const std::int64_t id = rowArmy(s, province::arvSteppe, 300).id;
  startWar(s, country::arvand, country::kestria);
  // We are not at war with Baltora, so this province becomes a target only through its occupier.
  s.provinces[province::balWoods].occupier = country::kestria;  // held by the enemy: a target
  s.provinces[province::kesCapital].nuclearScar = NuclearScar{};
  rowArmy(s, province::kesMarsh, 300, country::kestria);
  rowArmy(s, province::balWoods, 301, country::kestria);
  // Stands in the same province as the 301 but is bound elsewhere by sea. Counted by mistake, it
  // would raise the garrison to 351.
  rowArmy(s, province::balWoods, 50, country::kestria).seaTarget =
      province::balNorth;  // at sea: not a garrison
  open(std::move(s));
  const TargetPickerView view = targetsOf(id);
  EXPECT_EQ(view.title, QStringLiteral("هدف الفيلق"));
  EXPECT_EQ(view.intro, QStringLiteral("جيشك 300 جندي. اختر إقليماً ثم طريق الوصول."));
  std::vector<int> provinces;
  for (const TargetRow& r : view.rows) provinces.push_back(r.province);
  // Nearest first; the scarred capital is never offered.
  std::vector<int> want = {province::kesMarsh, province::balWoods};
  // The expected order is worked out from the atlas instead of fixed here, so the test holds
  // whichever of the two is nearer in the fixture.
  const WorldAtlas& atlas = controller->state().atlasRef();
  if (atlas.distanceKm(province::arvSteppe, province::balWoods) <
      atlas.distanceKm(province::arvSteppe, province::kesMarsh))
    std::swap(want[0], want[1]);
  EXPECT_EQ(provinces, want);
  for (const TargetRow& r : view.rows) {
    if (r.province == province::kesMarsh) {
      EXPECT_EQ(r.color, Kit::amber) << "a garrison equal to our soldiers";
      EXPECT_TRUE(r.subtitle.endsWith(QStringLiteral(" كم · حامية 300 جندي")));
    } else {
      EXPECT_EQ(r.color, Kit::red) << "one soldier more";
      EXPECT_TRUE(r.subtitle.endsWith(QStringLiteral(" كم · حامية 301 جندي")));
      // The title names the country holding the province, Kestria, not Baltora, which owns it.
      EXPECT_EQ(r.title, provinceAr(controller->state(), province::balWoods) + QStringLiteral(" · ") +
                             QString::fromStdString(controller->state().nameOf(country::kestria)));
    }
  }

  // Online every garrison is secret and every mark amber.
  controller->online().setSession(&session);
  // Binding the loop to a member of the returned view keeps the whole temporary alive until the
  // loop ends. The view is computed again here because the session changed what it may show.
  for (const TargetRow& r : targetsOf(id).rows) {
    EXPECT_EQ(r.color, Kit::amber);
    EXPECT_TRUE(r.subtitle.endsWith(QStringLiteral(" كم · حاميتها سرية")));
  }
}

TEST_F(WarArmyRowsTest, TargetListEdges) {
  // A ceasefire: still at war, so the chip shows, but no province is offered.
  GameState calm = fixtureState();
  const std::int64_t id = rowArmy(calm, province::arvSteppe).id;
  // The war stays on record while the ceasefire runs. The chip depends on the first, the list of
  // targets on the second.
  startWar(calm, country::arvand, country::kestria).ceasefireUntil = 50;
  open(std::move(calm));
  // The view passed in is a temporary, so the pointer is only tested for null within this
  // expression and never kept.
  EXPECT_TRUE(chipOf(rowOf(id), "army-target"));
  EXPECT_TRUE(targetsOf(id).rows.empty());
  EXPECT_TRUE(targetsOf(id).intro.isEmpty());

  // Twenty enemy provinces: the fourteen nearest.
  GameState wide = fixtureState();
  const std::int64_t far = rowArmy(wide, province::arvSteppe).id;
  startWar(wide, country::arvand, country::baltora);
  // Home provinces have indices up to arvSteppe and are spared, as are mirel and the frontier. The
  // rest go to Baltora, which gives more targets than the list has room for.
  for (int p = 0; p < province::count; ++p)
    if (p > province::arvSteppe && p != province::mirel && p != province::frontier)
      wide.provinces[static_cast<std::size_t>(p)].occupier = country::baltora;
  open(std::move(wide));
  const TargetPickerView view = targetsOf(far);
  // An ASSERT on the exact cap, so the list is known to be full before its order is checked.
  ASSERT_EQ(view.rows.size(), kTargetRows);
  const WorldAtlas& atlas = controller->state().atlasRef();
  double last = 0;
  for (const TargetRow& r : view.rows) {
    const double km = atlas.distanceKm(province::arvSteppe, r.province);
    // Distances may not fall from one row to the next; equal ones pass. Starting from 0 lets the
    // first row through.
    EXPECT_GE(km, last);
    last = km;
  }
}

TEST_F(WarArmyRowsTest, ATargetOpensThePlannerWithIt) {
  GameState s = fixtureState();
  const std::int64_t id = rowArmy(s, province::arvSteppe).id;
  // Without the war the marsh would not be among the targets and there would be no row to press.
  startWar(s, country::arvand, country::kestria);
  open(std::move(s));
  pickTarget(page, *controller, id);
  // Lets the dialog build its rows before one is looked up by name.
  runFrame();
  findByName<QAbstractButton>(&app, QStringLiteral("target-") + QString::number(province::kesMarsh))->click();
  runFrame();
  const ShowDeploySheet& deploy = navigator.last<ShowDeploySheet>();
  EXPECT_EQ(deploy.army, id);
  // The army and the chosen province travel on together, so the planner starts with its
  // destination set.
  EXPECT_EQ(deploy.dest, province::kesMarsh);
  // The picker must close itself once a target is chosen, or it would stay open over the planner.
  EXPECT_TRUE(findByName<DialogRoute>(&app, QStringLiteral("target-dialog"))->closed());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
