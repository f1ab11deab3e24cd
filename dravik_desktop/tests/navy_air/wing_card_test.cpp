// The air wing card: header, hosting line and mission chips, the route line
// over foreign airspace, the raid range, picking a raid target with the
// airspace warning, and the airfield list a wing moves to.
#include <QLabel>

#include "features/navy_air/wing_card.h"
#include "game/guidance_fixture.h"
#include "support/scripted_dialogs.h"
#include "ui/game_sheet.h"
#include "ui/widgets.h"
#include "war/forces_card_fixture.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/navy_air/airspace_system.h"
#include "model/battles.h"
#include "model/forces.h"
#include "rules/units.h"

namespace dravik {
// Checks the air wing card from its text rules up to the commands it sends. The pure functions for
// the route line, raid reach, header and airfield rows are fed hand-made wings and worlds, while
// the live card is driven by clicks. A raid passes through the target picker, the range check, the
// airspace warning and then the session, and the tests stop it at each of these gates. The wing is
// known by its id alone, so world() has to run before a card is opened or one of its widgets is
// looked up.
inline namespace DRAVIK_UNITY_ID {

namespace province = fixture::province;
namespace country = fixture::country;
using test::findByName;
using test::runFrame;

// Appends to the buildings already there, so the province keeps whatever the fixture gave it.
void wingAirfield(GameState& s, int at, std::int64_t level = 3) {
  s.provinces[static_cast<std::size_t>(at)].buildings.push_back(
      {.type = BuildingType::airBase, .level = level, .condition = 1});
}

class WingCardTest : public test::ForcesCardTest {
 protected:
  /// A world with one wing of ours on the capital's airfield; `wing` is its id.
  GameState world(UnitMap aircraft = UnitMap{{UnitType::fighterGen4, 4}, {UnitType::bomber, 2}}) {
    GameState s = fixtureState();
    wingAirfield(s, province::arvCapital);
    // The id is kept rather than a reference, because the state is moved into the controller and
    // the wing list may grow, either of which could leave a reference dangling.
    wing =
        s.airWings.emplace_back(s.newId(), 0, province::arvCapital, AirMission::support, std::move(aircraft))
            .id;
    return s;
  }
  // Finds the wing in the live state on every call, so a change made through the result is seen by
  // the card at its next read. The reference should not be kept past a change to the list of
  // wings.
  AirWing& ours() {
    for (AirWing& w : controller->stateForTests().airWings)
      if (w.id == wing) return w;
    throw std::logic_error("no wing");
  }
  void start(GameState s) {
    open(std::move(s));
    // The tests place wings and airfields by hand, so the index is rebuilt once the world is open
    // and before anything looks them up.
    controller->simForTests().index.rebuild();
  }
  WingCard* card() {
    auto* c = new WingCard(*controller, ours(), page);
    c->resize(460, 300);
    c->show();
    return c;
  }
  // For a wing with id 57 the suffix "-raid" gives "formation-wing-57-raid".
  QString key(const char* suffix) {
    return QStringLiteral("formation-wing-") + QString::number(wing) + QString::fromUtf8(suffix);
  }
  /// Picks `province` in the target picker the raid chip opened last.
  void pick(int province, const QString& name) {
    // An ASSERT ends only the function it stands in, so on failure the calling test goes on from
    // its next line.
    ASSERT_FALSE(navigator.requests.empty());
    navigator.complete<PickStrikeTarget>(navigator.requests.size() - 1,
                                         StrikeAim{.province = province, .name = name});
    settle();
  }

  // Set by world() and replaced when a test builds a second one, after which key() and ours() mean
  // the new wing.
  std::int64_t wing = 0;
};

TEST_F(WingCardTest, TheRouteLine) {
  const GameState s = fixtureState();
  struct Case {
    const char* what;
    std::vector<AirCrossing> crossings;
    const char* text;  // nullptr: no line
    bool amber;
  };
  // The fields are the country, the province, whether we may pass and the defence score. Strong
  // starts above 20: 20.1 is strong, while 20 and 0.5 are weak and 0 is none. A permitted crossing
  // leaves its score out, even at 50. The line turns amber as soon as one crossing lacks
  // permission.
  const Case cases[] = {
      {"no foreign airspace", {}, nullptr, false},
      {"allied or treaty countries only",
       {{country::baltora, province::balNorth, true, 50}, {country::kestria, province::kesMarsh, true, 0}},
       "المسار يعبر: بالتورا (بإذن)، كستريا (بإذن)",
       false},
      {"defence scores around the line",
       {{country::baltora, province::balNorth, false, 20.1},
        {country::kestria, province::kesMarsh, false, 20},
        {country::sundar, province::sunWest, false, 0},
        {country::mirel, province::mirel, true, 0}},
       "المسار يعبر: بالتورا (دون إذن، دفاع قوي)، كستريا (دون إذن، دفاع ضعيف)، سوندار (دون إذن، بلا دفاع)، "
       "ميريل (بإذن)",
       true},
      {"one weak crossing",
       {{country::sundar, province::sunWest, false, 0.5}},
       "المسار يعبر: سوندار (دون إذن، دفاع ضعيف)",
       true},
  };
  for (const Case& k : cases) {
    const std::optional<RouteNote> note = routeNoteOf(s, k.crossings);
    // A missing note and a null text must go together, so a case that expects no line fails if one
    // appears.
    ASSERT_EQ(note.has_value(), k.text != nullptr) << k.what;
    if (!note) continue;
    EXPECT_EQ(note->text, QString::fromUtf8(k.text)) << k.what;
    EXPECT_EQ(note->amber, k.amber) << k.what;
  }
}

TEST_F(WingCardTest, TheRaidRange) {
  using U = UnitType;
  // A wing without aircraft has a reach of 0, so the last check below refuses even a target 1 km
  // away.
  const AirWing empty(1, 0, province::arvCapital);
  EXPECT_EQ(wingRaidRange(empty), 0);
  const AirWing mixed(2, 0, province::arvCapital, AirMission::support,
                      UnitMap{{U::attackHelicopter, 3}, {U::bomber, 1}, {U::fighterGen4, 2}});
  const double longest =
      std::max({unitDef(U::attackHelicopter).range, unitDef(U::bomber).range, unitDef(U::fighterGen4).range});
  // Guards the checks that follow, since ranges of 0 would let them pass without proving anything.
  ASSERT_GT(longest, 0);
  EXPECT_DOUBLE_EQ(wingRaidRange(mixed), longest * 1.5) << "every aircraft counts, strike value or not";
  // The limit itself is still allowed and gives no refusal; half a kilometre more gives the
  // sentence.
  EXPECT_FALSE(raidRangeRefusal(mixed, longest * 1.5, QStringLiteral("تاليس"))) << "exactly at the reach";
  EXPECT_EQ(raidRangeRefusal(mixed, longest * 1.5 + 0.5, QStringLiteral("تاليس")),
            QStringLiteral("تاليس أبعد من مدى طائرات هذه القاعدة"));
  EXPECT_TRUE(raidRangeRefusal(empty, 1, QStringLiteral("تاليس")));
}

TEST_F(WingCardTest, HeaderHostingAndMissionChips) {
  struct Case {
    const char* what;
    int base;
    AirMission mission;
    std::optional<int> target;
    const char* hosted;
    const char* raid;
  };
  // A wing on raids without a target keeps the plain chip label and has no route line, though its
  // chip is marked as selected. The host line appears when the base lies in another country's
  // province.
  const Case cases[] = {
      {"at home in support", province::arvCapital, AirMission::support, std::nullopt, "", "ضربات على هدف"},
      {"on a host's airfield", province::balCapital, AirMission::defend, std::nullopt,
       "في مطارات بالتورا (استضافة)", "ضربات على هدف"},
      {"raids without a target", province::arvCapital, AirMission::strike, std::nullopt, "", "ضربات على هدف"},
  };
  for (const Case& k : cases) {
    GameState s = world();
    AirWing& w = s.airWings.back();
    w.base = k.base;
    w.mission = k.mission;
    w.target = k.target;
    // 0.754 must read as 75%, and the 4 fighters and 2 bombers of world() as 6 aircraft.
    w.readiness = 0.754;
    start(std::move(s));
    const FormationWingView view = formationWingView(*controller, ours());
    EXPECT_EQ(view.hosted, QString::fromUtf8(k.hosted)) << k.what;
    EXPECT_EQ(view.raid, QString::fromUtf8(k.raid)) << k.what;
    EXPECT_EQ(view.raidSelected, k.mission == AirMission::strike) << k.what;
    EXPECT_FALSE(view.route) << k.what;
    EXPECT_EQ(view.total, QStringLiteral("6 طائرات · جاهزية 75%"));
    ASSERT_EQ(view.missions.size(), 4u);
    for (const FormationWingChip& chip : view.missions)
      EXPECT_EQ(chip.selected, chip.mission == k.mission) << k.what;
  }
  GameState s = world();
  start(std::move(s));
  card();
  EXPECT_EQ(findByName<QLabel>(&app, key("-title"))->text(), QStringLiteral("قاعدة بارسان"));
  // An empty line gets no widget at all, so the search is for absence and not for empty text.
  EXPECT_TRUE(app.findChildren<QWidget*>(key("-hosted")).isEmpty());
  EXPECT_TRUE(app.findChildren<QWidget*>(key("-route")).isEmpty());
}

TEST_F(WingCardTest, AMissionChipGoesStraightToTheController) {
  start(world());
  // Going online makes the session receive the command, where it can be compared with the expected
  // one.
  goOnline();
  card();
  expectSilentChip(key("-defend"), GameCommand::wingMission(wing, AirMission::defend), "السرب في الجو");
}

TEST_F(WingCardTest, PickingARaidTarget) {
  GameState s = world();
  start(std::move(s));
  // A target of another country whose route crosses a third one, and one the route reaches directly.
  const GameState& state = controller->state();
  const WorldAtlas& atlas = state.atlasRef();
  AirspaceSystem& airspace = controller->simForTests().airspace();
  int crossingTarget = -1;
  int directTarget = -1;
  // Takes the first province of each sort from the atlas instead of fixed numbers. Controller 0 is
  // our own country and is skipped along with negative values, and provinces out of reach are
  // skipped because the range refusal would come before the warning.
  for (const ProvinceDef& p : atlas.provinces) {
    if (state.provinces[static_cast<std::size_t>(p.index)].controller() <= 0) continue;
    if (atlas.distanceKm(province::arvCapital, p.index) > wingRaidRange(ours())) continue;
    bool unpermitted = false;
    for (const AirCrossing& c : airspace.route(0, province::arvCapital, p.index)) unpermitted |= !c.permitted;
    if (unpermitted && crossingTarget < 0) crossingTarget = p.index;
    // The target is foreign and yet its route can be empty, so the airspace of the target's own
    // holder does not count as a crossing.
    if (airspace.route(0, province::arvCapital, p.index).empty() && directTarget < 0) directTarget = p.index;
  }
  ASSERT_GE(crossingTarget, 0) << "the fixture has a route over a third country";
  ASSERT_GE(directTarget, 0);
  goOnline();
  card();
  test::ScriptedDialogs dialogs;

  button(key("-raid"))->click();
  settle();
  EXPECT_EQ(navigator.last<PickStrikeTarget>().title, QStringLiteral("اختر هدف الغارات الجوية"));
  EXPECT_EQ(navigator.last<PickStrikeTarget>().fromProvince, province::arvCapital);

  // Declining the warning sends nothing.
  dialogs.answers.push_back(false);
  pick(crossingTarget, QStringLiteral("الهدف"));
  ASSERT_EQ(dialogs.asked, QStringList{QStringLiteral("عبور أجواء دون إذن")});
  EXPECT_TRUE(dialogs.confirms.back().text.startsWith(QStringLiteral("الطريق يعبر أجواء ")));
  EXPECT_EQ(dialogs.confirms.back().accept, QStringLiteral("انطلق رغم ذلك"));
  EXPECT_EQ(dialogs.confirms.back().cancel, QStringLiteral("تراجع"));
  EXPECT_TRUE(session.sent.empty());

  // Going ahead sends the raid on the target.
  button(key("-raid"))->click();
  settle();
  dialogs.answers.push_back(true);
  pick(crossingTarget, QStringLiteral("الهدف"));
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::wingMission(wing, AirMission::strike, crossingTarget));
  session.answer(CommandResult::done("x"));
  // The toast is the card's own sentence with the picked name; the engine's "x" is not shown. A
  // refusal further down is shown in the engine's words.
  EXPECT_EQ(toast(), QStringLiteral("بدأت الغارات على الهدف"));
  currentToast()->remove();

  // A route with no foreign airspace asks nothing.
  button(key("-raid"))->click();
  settle();
  // No answer is queued here, because this route must not open a warning.
  pick(directTarget, QStringLiteral("المباشر"));
  ASSERT_EQ(session.sent.size(), 2u);
  EXPECT_EQ(session.sent[1], GameCommand::wingMission(wing, AirMission::strike, directTarget));
  session.answer(CommandResult::fail("لسنا في حرب مع صاحب الهدف"));
  EXPECT_EQ(toast(), QStringLiteral("لسنا في حرب مع صاحب الهدف"));
  currentToast()->remove();

  // Beyond the reach: the card refuses before anything is sent.
  ours().units = UnitMap{{UnitType::attackHelicopter, 2}};
  int far = -1;
  for (const ProvinceDef& p : atlas.provinces)
    if (atlas.distanceKm(province::arvCapital, p.index) > wingRaidRange(ours())) far = p.index;
  ASSERT_GE(far, 0);
  button(key("-raid"))->click();
  settle();
  pick(far, QStringLiteral("البعيد"));
  EXPECT_EQ(toast(), QStringLiteral("البعيد أبعد من مدى طائرات هذه القاعدة"));
  EXPECT_TRUE(currentToast()->error());
  EXPECT_EQ(session.sent.size(), 2u);
  // Still the two questions from before: range is checked ahead of the airspace, so a target out
  // of reach never brings up the warning.
  EXPECT_EQ(dialogs.asked.size(), 2);
}

TEST_F(WingCardTest, TheAirfieldList) {
  // Only full fields elsewhere: the card says so.
  GameState full = world();
  // The one other field of ours is filled by a wing of 400 aircraft, so it exists but has no room
  // to offer.
  wingAirfield(full, province::arvWest, 1);
  full.airWings.emplace_back(full.newId(), 0, province::arvWest, AirMission::idle,
                             UnitMap{{UnitType::fighterGen4, 400}});
  start(std::move(full));
  WingCard* first = card();
  button(key("-rebase"))->click();
  settle();
  EXPECT_EQ(toast(), QStringLiteral("لا مطار آخر فيه مكان للسرب. اطلب من حليف استضافة طيرانك من ملف دولته"));
  EXPECT_TRUE(app.findChildren<QWidget*>(QStringLiteral("airfield-list")).isEmpty());
  currentToast()->remove();
  // The card refers to the controller of the first world, so it is removed before start() opens
  // another.
  delete first;

  // Our other field, then the host's; never the wing's own.
  GameState s = world();
  wingAirfield(s, province::arvNorth);
  wingAirfield(s, province::balCapital);
  // Country 0 is our side. This entry makes Baltora our host, which is what puts its airfield on
  // the list.
  s.airHosts.push_back({.guest = 0, .host = country::baltora, .day = 0});
  start(std::move(s));
  const std::vector<AirfieldRowView> rows = airfieldRows(*controller, ours());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].province, province::arvNorth);
  EXPECT_TRUE(rows[0].own);
  EXPECT_EQ(rows[0].line, QStringLiteral("مطار لنا"));
  EXPECT_EQ(rows[1].province, province::balCapital);
  EXPECT_FALSE(rows[1].own);
  EXPECT_EQ(rows[1].line, QStringLiteral("مطار بالتورا (استضافة)"));

  goOnline();
  card();
  button(key("-rebase"))->click();
  settle();
  ASSERT_TRUE(findByName<QWidget>(&app, QStringLiteral("airfield-list")));
  // The wing's present base is left out, as moving there would be no move.
  EXPECT_TRUE(app.findChildren<QWidget*>(QStringLiteral("airfield-") + QString::number(province::arvCapital))
                  .isEmpty());
  EXPECT_EQ(findByName<LineText>(&app, QStringLiteral("airfield-13-line"))->text(),
            QStringLiteral("مطار بالتورا (استضافة)"));
  // Rows are named by province index, and 13 is that of Baltora's capital, as the command checked
  // below confirms.
  button(QStringLiteral("airfield-13"))->click();
  settle();
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::rebaseWing(wing, province::balCapital));
  session.answer(CommandResult::done("أقلع السرب إلى تاليس: يصل بعد يوم"));
  EXPECT_EQ(toast(), QStringLiteral("أقلع السرب إلى تاليس: يصل بعد يوم")) << "the engine's own answer";
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
