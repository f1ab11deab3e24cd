// The strike console on the fixture world: the stock and the no-war state,
// the place that a ceasefire drops, the salvo steps and out-of-range rows, the
// target kinds, the aim card's line, and the report with its polls, sounds and
// dialog, none of which follow once the console is gone.
#include <QAbstractButton>
#include <QLabel>

#include <cmath>

#include "features/navy_air/strikes_panel.h"
#include "game/guidance_fixture.h"
#include "support/fake_online_session.h"
#include "ui/count_tap.h"
#include "ui/dialog_route.h"
#include "ui/format.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/navy_air/strike_system.h"
#include "model/battles.h"
#include "model/wars.h"
#include "rules/era.h"
#include "rules/units.h"

namespace dravik {
// Runs the strike console against small hand-edited worlds, partly through its plain view
// functions and partly through the live widget. A test edits a GameState, moves it into the
// controller, and then either settles a StrikesState and builds a StrikesView from it, or opens
// the panel and clicks its buttons by object name. Settling comes before viewing, because that
// step drops a place that can no longer be struck. Time passes when a test advances the fake
// clock, so polls and the delayed explosion sound can be checked to the millisecond. Sounds and
// haptics gather in recorders that empty when read, so each read covers what happened since the
// one before.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// The aim is filled in by hand rather than read from the world. Its name is what the launch button
// and the report title show, while the aim card's holder line takes the province name from the
// atlas.
StrikeAim kestriaCapital() {
  return {.province = province::kesCapital,
          .name = QStringLiteral("كسترا"),
          .capital = true,
          .population = 900000};
}

/// Arvand at war with Kestria, with a stock of weapons.
GameState warWorld(UnitMap stock = {{UnitType::cruiseMissile, 7}, {UnitType::loiteringMunition, 120}}) {
  // The day is fixed at 40 so that cases can place dates around it, such as a ceasefire until day
  // 45 or a report dated today.
  GameState s = fixtureState();
  s.day = 40;
  startWar(s, country::arvand, country::kestria);
  // insertOrAssign replaces the count of a listed type, and a type left out keeps what the fixture
  // gave it. The tests rely on the fixture holding no strike weapons of its own: a stock of
  // interceptors and anti-ship missiles alone must give no salvo rows.
  for (const auto& [type, count] : stock) s.countries[country::arvand].depot.insertOrAssign(type, count);
  return s;
}

class StrikesPanelTest : public test::GuidanceTest {
 protected:
  // The world is moved into the controller before the panel is built, since the panel takes a
  // reference to that controller. A panel from an earlier call is not deleted here, so a test that
  // opens several removes the old one itself.
  StrikesPanel* openPanel(GameState s) {
    open(std::move(s));
    panel = new StrikesPanel(*controller, page);
    panel->resize(460, 860);
    panel->show();
    runFrame();
    return panel;
  }
  // Deferred deletes run first, so a button that was already handed to deleteLater cannot be found
  // under the same name as its successor. Tests therefore look a button up again for every click
  // instead of keeping the pointer.
  QAbstractButton* button(const QString& name) {
    runDeferredDeletes();
    return findByName<QAbstractButton>(panel, name);
  }
  // A closed route can still be in the object tree until Qt deletes it, so the count goes by
  // closed() and not by mere presence.
  std::vector<DialogRoute*> dialogs() {
    std::vector<DialogRoute*> out;
    for (DialogRoute* r : app.findChildren<DialogRoute*>())
      if (!r->closed()) out.push_back(r);
    return out;
  }
  /// The sounds since the last call, without the buttons' own tap.
  std::vector<std::string> effects() {
    // The strings are moved out of what played() returns. The tap is dropped because a click on a
    // button adds it, and it would hide whether the strike itself made a sound.
    std::vector<std::string> out;
    for (std::string& sound : played())
      if (sound != "tap") out.push_back(std::move(sound));
    return out;
  }
  // The label must exist in the dialog, as the result is dereferenced at once. Parts that may be
  // absent are counted with findChildren instead.
  QString dialogText(DialogRoute* r, const char* name) {
    return findByName<QLabel>(r, QString::fromUtf8(name))->text();
  }

  // Null until openPanel runs. Tests that call open() alone work on the view functions and must
  // not use button(), which searches below this panel.
  StrikesPanel* panel = nullptr;
};

// Seven strikes of ours on days 10 to 16 and a later one by the enemy go in. The five rows must be
// ours alone, newest first, and the stock list must keep its fixed order even for types with a
// count of zero.
TEST_F(StrikesPanelTest, WithoutAWarOnlyTheStockTheHintAndTheFiveNewestStrikes) {
  GameState s = fixtureState();
  // A count above 999 shows the thousands separator: 1234 is expected as "1,234".
  s.countries[country::arvand].depot.insertOrAssign(UnitType::interceptor, 1234);
  for (int i = 0; i < 7; ++i)
    s.strikeReports.push_back({.day = 10 + i,
                               .attacker = country::arvand,
                               .target = province::kesCapital,
                               .text = "ضربة " + std::to_string(i)});
  // Day 30 is newer than all of ours, so without the filter on the attacker this report would take
  // the first row.
  s.strikeReports.push_back(
      {.day = 30, .attacker = country::kestria, .target = province::arvCapital, .text = "ضربتهم"});
  open(std::move(s));
  StrikesState state;
  state.place = kestriaCapital();
  // The place was set on purpose without a war. Settling changes the state in place and must clear
  // it before the view is built.
  settleStrikesState(*controller, state);
  EXPECT_FALSE(state.place) << "no war, no aim";
  const StrikesView view = strikesView(*controller, state);

  ASSERT_EQ(view.stock.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(view.stock[i].type, kStrikeStockTypes[i]);
  EXPECT_EQ(view.stock[7].label,
            QString::fromStdString(unitDef(UnitType::interceptor).plural) + QStringLiteral(": 1,234"));
  // A type that is not in stock still gets its row, with a 0.
  EXPECT_EQ(view.stock[0].label,
            QString::fromStdString(unitDef(UnitType::cruiseMissile).plural) + QStringLiteral(": 0"));
  EXPECT_EQ(view.noWarHint, QStringLiteral("الضربات متاحة فقط ضد دول في حالة حرب معك."));
  EXPECT_FALSE(view.aim);
  EXPECT_TRUE(view.kinds.empty());
  EXPECT_TRUE(view.launchLabel.isEmpty());
  ASSERT_EQ(view.recent.size(), 5u);
  // Row 0 is day 16 with number 6 and row 4 is day 12 with number 2, so the reports of days 10 and
  // 11 fall off the end.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(view.recent[static_cast<std::size_t>(i)],
              QStringLiteral("• ") + Fmt::date(dateOfDay(controller->state().era, 16 - i)) +
                  QStringLiteral(": ضربة ") + QString::number(6 - i));
}

// Two answers are kept apart here: whether the console offers strikes at all, and whether the
// chosen place is still a valid aim. The first follows from having an active war, the second from
// who holds the place now.
TEST_F(StrikesPanelTest, ThePlaceStaysOnlyWhileItsHolderIsAtWarWithUs) {
  struct Case {
    const char* what;
    std::function<void(GameState&)> setup;
    StrikeAim place;
    bool controls;  // the strike controls show
    // Whether the place survives settling; the aim card must appear in exactly the same cases.
    bool kept;
  };
  // The ceasefire runs to day 45 in a world on day 40, so it is in force. In the occupation case
  // the war with Kestria goes on, but the province is now held by a country we are not at war
  // with, so the controls stay and the aim goes.
  const Case cases[] = {
      {"at war", [](GameState&) {}, kestriaCapital(), true, true},
      {"a ceasefire in force: the enemy counts, its place does not",
       [](GameState& s) { s.wars.back().ceasefireUntil = s.day + 5; }, kestriaCapital(), true, false},
      {"a place that a third country took from the enemy",
       [](GameState& s) { s.provinces[province::kesCapital].occupier = country::sundar; }, kestriaCapital(),
       true, false},
      {"the war is over", [](GameState& s) { s.wars.back().active = false; }, kestriaCapital(), false, false},
  };
  for (const Case& k : cases) {
    GameState s = warWorld();
    // The setup has to be finished by now, because the state is moved into the controller and
    // later edits to s would not reach it.
    k.setup(s);
    open(std::move(s));
    StrikesState state;
    state.place = k.place;
    settleStrikesState(*controller, state);
    EXPECT_EQ(state.place.has_value(), k.kept) << k.what;
    const StrikesView view = strikesView(*controller, state);
    EXPECT_EQ(view.noWarHint.isEmpty(), k.controls) << k.what;
    EXPECT_EQ(view.aim.has_value(), k.kept) << k.what;
  }
}

// Steps are clamped at both ends instead of refused: a plus that would pass the stock stops at the
// stock, and a minus that would pass zero stops at zero.
TEST_F(StrikesPanelTest, MinusAndPlusStepWithinTheStock) {
  openPanel(warWorld());
  // Both weapons must reach the target, because a row out of range has its buttons locked and the
  // steps below would prove nothing.
  ASSERT_TRUE(controller->sim().strikes().inRange(country::arvand, province::kesCapital,
                                                  UnitType::loiteringMunition));
  ASSERT_TRUE(
      controller->sim().strikes().inRange(country::arvand, province::kesCapital, UnitType::cruiseMissile));
  panel->choosePlace(kestriaCapital());
  struct Case {
    UnitType type;
    const char* control;
    std::vector<std::int64_t> counts;
    const char* label;  // a button says how far it steps
  };
  // The cases share one panel and depend on their order. With 120 munitions, plus gives 50, 100,
  // then 120 instead of 150; minus starts from that 120 and gives 70, 20, then 0 instead of −30.
  // With 7 cruise missiles the second step of 5 stops at 7.
  const Case cases[] = {
      {UnitType::loiteringMunition, "plus", {50, 100, 120, 120}, "+50"},
      {UnitType::loiteringMunition, "minus", {70, 20, 0, 0}, "−50"},
      {UnitType::cruiseMissile, "plus", {5, 7}, "+5"},
  };
  for (const Case& k : cases) {
    // The object names are built from the engine's own name of the unit type, so renaming a type
    // there also changes the names looked up here.
    const QString key =
        QStringLiteral("salvo-") + QString::fromUtf8(toName(k.type).data()) + QStringLiteral("-");
    EXPECT_EQ(button(key + QString::fromUtf8(k.control))->text(), QString::fromUtf8(k.label));
    for (std::int64_t want : k.counts) {
      button(key + QString::fromUtf8(k.control))->click();
      EXPECT_EQ(panel->state().salvo.valueOr(k.type, 0), want) << key.toStdString() << k.control;
      // The state and the visible counter are both checked, so a panel that changes its salvo
      // without refreshing the row fails here.
      EXPECT_EQ(findByName<CountTap>(panel, key + QStringLiteral("count"))->value(), want);
    }
  }
  EXPECT_TRUE(button(QStringLiteral("strikes-launch"))->isEnabled()) << "7 cruise missiles in the salvo";
  // From 7 the first click leaves 2 and the second stops at 0. The munitions are already at 0 from
  // the cases above, so this empties the whole salvo.
  button(QStringLiteral("salvo-cruiseMissile-minus"))->click();
  button(QStringLiteral("salvo-cruiseMissile-minus"))->click();
  EXPECT_FALSE(button(QStringLiteral("strikes-launch"))->isEnabled()) << "every count back at 0";
}

TEST_F(StrikesPanelTest, AWeaponOutOfRangeIsDimmedLockedAndLeftOutOfTheLaunch) {
  // Medium-range missiles leave only from a launch site, and Arvand has none.
  GameState s = warWorld({{UnitType::mediumRangeBallistic, 20}, {UnitType::cruiseMissile, 10}});
  openPanel(std::move(s));
  ASSERT_FALSE(controller->sim().strikes().inRange(country::arvand, province::kesCapital,
                                                   UnitType::mediumRangeBallistic));
  panel->choosePlace(kestriaCapital());
  // There are 20 in stock and 15 are asked for, yet the maximum is 0: range alone closes the row,
  // whatever the depot holds.
  const StrikeSalvoRow row = salvoRow(*controller, kestriaCapital(), UnitType::mediumRangeBallistic, 15);
  EXPECT_FALSE(row.inRange);
  EXPECT_EQ(row.line, QStringLiteral("الهدف خارج مدى هذا السلاح"));
  EXPECT_EQ(row.maximum, 0);
  EXPECT_EQ(row.dialogTitle, QStringLiteral("كم ") +
                                 QString::fromStdString(unitDef(UnitType::mediumRangeBallistic).name) +
                                 QStringLiteral("؟"));
  // The row in range serves as the contrast: its line gives range and stock, and its maximum is
  // the full stock of 10.
  const StrikeSalvoRow cruise = salvoRow(*controller, kestriaCapital(), UnitType::cruiseMissile, 0);
  EXPECT_EQ(cruise.line, QStringLiteral("المدى ") + Fmt::count(unitDef(UnitType::cruiseMissile).range) +
                             QStringLiteral(" كم · متوفر 10"));
  EXPECT_EQ(cruise.maximum, 10);

  EXPECT_FALSE(button(QStringLiteral("salvo-mediumRangeBallistic-minus"))->isEnabled());
  EXPECT_FALSE(button(QStringLiteral("salvo-mediumRangeBallistic-plus"))->isEnabled());
  // Dimming is done with a graphics effect on the row, so having one or not is what tells the two
  // rows apart.
  EXPECT_TRUE(findByName<QWidget>(panel, QStringLiteral("salvo-mediumRangeBallistic"))->graphicsEffect());
  EXPECT_FALSE(findByName<QWidget>(panel, QStringLiteral("salvo-cruiseMissile"))->graphicsEffect());

  // A count set for an earlier place stays in the salvo but does not fly.
  panel->setCount(UnitType::mediumRangeBallistic, 15);
  panel->setCount(UnitType::cruiseMissile, 5);
  // strikeWeapons filters by range at the moment of launch and leaves the salvo as it is. Of 15
  // ballistic and 5 cruise missiles only the 5 pass, while the 15 are still there if a place
  // within reach is chosen next.
  const UnitMap weapons = strikeWeapons(*controller, kestriaCapital(), panel->state().salvo);
  EXPECT_EQ(weapons.size(), 1u);
  EXPECT_EQ(weapons.valueOr(UnitType::cruiseMissile, 0), 5);
  EXPECT_EQ(panel->state().salvo.valueOr(UnitType::mediumRangeBallistic, 0), 15);
}

// A kind without targets brings a warning, not a lock: the player may still launch a strike that
// will hit nothing.
TEST_F(StrikesPanelTest, KindChipsCountTargetsAndAnEmptyKindStillLaunches) {
  GameState s = warWorld();
  // One air base gives the chip at index 2 a known count of 1, which the label check below relies
  // on.
  s.provinces[province::kesCapital].buildings.push_back(BuildingInstance{BuildingType::airBase, 1, 1});
  openPanel(std::move(s));
  panel->choosePlace(kestriaCapital());
  const StrikeSystem& strikes = controller->sim().strikes();
  // Used up to the first setKind; after that the test asks the panel for its view again, so each
  // check reads the current one.
  const StrikesView& view = panel->view();
  ASSERT_EQ(view.kinds.size(), 7u);
  for (const StrikeKindChip& chip : view.kinds)
    EXPECT_EQ(chip.label, strikeTargetLabel(chip.kind) + QStringLiteral(" (") +
                              QString::number(strikes.targetsOfKind(province::kesCapital, chip.kind)) +
                              QStringLiteral(")"));
  EXPECT_TRUE(view.kinds[3].selected) << "energy at start";
  EXPECT_EQ(view.kinds[2].label, QStringLiteral("القواعد الجوية (1)"));

  panel->setKind(StrikeTarget::army);  // no army stands in the enemy's capital
  ASSERT_EQ(strikes.targetsOfKind(province::kesCapital, StrikeTarget::army), 0);
  EXPECT_EQ(panel->view().noTargets,
            QStringLiteral("لا توجد أهداف من هذا النوع هنا، فالضربة ستضيع. اختر نوعاً آخر."));
  panel->setKind(StrikeTarget::airBase);
  EXPECT_TRUE(panel->view().noTargets.isEmpty());
  // Back to the kind with no targets before a count is set, so the enabled launch below is proved
  // together with the warning and not for the air base.
  panel->setKind(StrikeTarget::army);
  panel->setCount(UnitType::cruiseMissile, 5);
  EXPECT_TRUE(panel->view().launchEnabled);
  EXPECT_EQ(panel->view().launchLabel, QStringLiteral("إطلاق الضربة على كسترا"));
  EXPECT_TRUE(panel->view().noStock.isEmpty());

  // The depot is not empty here, but it holds nothing that can be launched at a province, so the
  // view must give the hint about having no weapons rather than rows.
  open(warWorld({{UnitType::interceptor, 50}, {UnitType::antiShipMissile, 9}}));
  StrikesState none;
  none.place = kestriaCapital();
  const StrikesView empty = strikesView(*controller, none);
  EXPECT_TRUE(empty.salvo.empty()) << "only the six strike weapons get rows";
  EXPECT_EQ(empty.noStock,
            QStringLiteral("لا تملك صواريخ أو مسيرات. صنّعها أو اشترها من تبويب \"الإنتاج والصفقات\"."));
  EXPECT_FALSE(empty.launchEnabled);
}

// The line is put together from parts that can each drop out: the distance, the defence, the
// holder's interceptors and the number of facilities. The same place is read offline, online and
// for a player without land to see each part go.
TEST_F(StrikesPanelTest, TheAimCardLine) {
  GameState base = warWorld();
  base.countries[country::kestria].depot.insertOrAssign(UnitType::interceptor, 2500);
  // assign replaces whatever the fixture built there, so the facility count is exactly 3.
  base.provinces[province::kesCapital].buildings.assign(3, BuildingInstance{BuildingType::airBase, 1, 1});
  // A copy is opened because base is needed again for the landless world.
  open(GameState(base));
  const auto [word, share] = controller->sim().strikes().defenseLevel(province::kesCapital);
  // The share is a fraction, so 0.35 would read as 35%.
  const QString defence = QString::fromStdString(word) + QStringLiteral(" (يعترض نحو ") +
                          QString::number(std::lround(share * 100)) + QStringLiteral("%)");
  // The trailing separator belongs to this part, so that the line starts cleanly with the defence
  // when there is no distance.
  const QString distance =
      QStringLiteral("يبعد ") +
      Fmt::count(controller->sim().strikes().distanceFrom(country::arvand, province::kesCapital)) +
      QStringLiteral(" كم عن أقرب أراضينا · ");
  StrikesState state;
  state.place = kestriaCapital();
  const StrikesView offline = strikesView(*controller, state);
  ASSERT_TRUE(offline.aim);
  EXPECT_TRUE(offline.aim->capital);
  EXPECT_EQ(
      offline.aim->holderLine,
      QString::fromStdString(controller->state().nameOf(country::kestria)) + QStringLiteral(" · إقليم ") +
          QString::fromStdString(controller->state().atlasRef().provinces[province::kesCapital].nameAr));
  EXPECT_EQ(offline.aim->info, distance + defence + QStringLiteral(" · لديهم 2,500 صاروخ اعتراضي · 3 منشآت"));

  test::FakeOnlineSession session;
  controller->online().setSession(&session);
  EXPECT_EQ(strikesView(*controller, state).aim->info, distance + defence + QStringLiteral(" · 3 منشآت"))
      << "online the enemy's interceptors are hidden";
  // The controller holds the address of a session that lives in this test body, so it goes first.
  // The world opened next has a new controller without a session, and the interceptors show again.
  controller.reset();

  // A player that holds no province has no distance to give.
  GameState landless = base;
  // Arvand stays the owner on paper while Kestria occupies, which shows that distance is measured
  // from provinces held and not from provinces owned.
  for (ProvinceState& p : landless.provinces)
    if (p.owner == country::arvand) p.occupier = country::kestria;
  open(std::move(landless));
  ASSERT_FALSE(
      std::isfinite(controller->sim().strikes().distanceFrom(country::arvand, province::kesCapital)));
  EXPECT_EQ(strikesView(*controller, state).aim->info,
            defence + QStringLiteral(" · لديهم 2,500 صاروخ اعتراضي · 3 منشآت"));
}

// The holder's interceptors are counted in the number Arabic gives them: "7 صاروخ اعتراضي" once stood for
// every count, and none at all read as "0".
TEST_F(StrikesPanelTest, TheAimCardCountsTheHoldersInterceptors) {
  // Arabic picks the noun's form by the last two digits. None, one and two have wordings of their
  // own; 3 to 10 take the plural, so 510 follows 10 just as 7 does; 11 takes the accusative
  // singular. The 2,500 in the test above ends in 00 and takes the bare singular.
  const struct {
    int stock;
    const char* shown;
  } cases[] = {{0, " · ليس لديهم صواريخ اعتراضية"},   {1, " · لديهم صاروخ اعتراضي واحد"},
               {2, " · لديهم صاروخان اعتراضيان"},     {7, " · لديهم 7 صواريخ اعتراضية"},
               {510, " · لديهم 510 صواريخ اعتراضية"}, {11, " · لديهم 11 صاروخاً اعتراضياً"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.stock);
    GameState s = warWorld();
    s.countries[country::kestria].depot.insertOrAssign(UnitType::interceptor, k.stock);
    open(std::move(s));
    StrikesState state;
    state.place = kestriaCapital();
    const StrikesView view = strikesView(*controller, state);
    ASSERT_TRUE(view.aim);
    EXPECT_TRUE(view.aim->info.contains(QString::fromUtf8(k.shown))) << view.aim->info.toStdString();
  }
}

// Offline the engine runs the command at once, so the first look already finds the report and the
// dialog opens without the clock moving.
TEST_F(StrikesPanelTest, ALaunchEmptiesTheSalvoAndShowsTheWorldsReport) {
  openPanel(warWorld());
  panel->choosePlace(kestriaCapital());
  panel->setCount(UnitType::cruiseMissile, 5);
  button(QStringLiteral("strikes-launch"))->click();
  runFrame();
  EXPECT_TRUE(panel->state().salvo.valueOr(UnitType::cruiseMissile, 0) == 0);
  // Of the 7 in the depot 5 were fired, which leaves 2.
  EXPECT_EQ(controller->state().countries[country::arvand].depotCount(UnitType::cruiseMissile), 2);
  // The expected figures are read from the engine's report instead of being written out, so the
  // test holds however many missiles the defence stops.
  const StrikeReport& report = controller->state().strikeReports.back();
  ASSERT_EQ(dialogs().size(), 1u);
  DialogRoute* dialog = dialogs().front();
  EXPECT_EQ(dialogText(dialog, "dialog-title"), QStringLiteral("تقرير الضربة: كسترا"));
  EXPECT_EQ(dialogText(dialog, "dialog-text"), QString::fromStdString(report.text));
  EXPECT_EQ(findByName<QWidget>(dialog, QStringLiteral("strike-launched"))->accessibleName(),
            Fmt::count(double(report.launched)));
  EXPECT_EQ(findByName<QWidget>(dialog, QStringLiteral("strike-hit"))->accessibleName(),
            Fmt::count(double(report.launched - report.intercepted)));
  EXPECT_EQ(haptics.take(), std::vector<Haptic>{Haptic::heavy});
  EXPECT_EQ(effects(), std::vector<std::string>{"launch"});
  // One millisecond before the delay there must be silence, and the next one brings the sound,
  // which pins the delay exactly.
  clock.advance(StrikesPanel::kExplosionMs - 1);
  EXPECT_TRUE(effects().empty());
  clock.advance(1);
  EXPECT_EQ(effects(), std::vector<std::string>{"explosion"});
}

// reportStrike calls back once in each case here: with measured figures when a matching report
// turns up, with the bare sentence when the looks run out, and at once when the command failed.
TEST_F(StrikesPanelTest, TheReportPollsForTheWorldThenSettlesForTheSentence) {
  openPanel(warWorld());
  std::vector<StrikeFigures> got;
  auto keep = [&got](StrikeFigures f) { got.push_back(std::move(f)); };

  // Online the answer comes before the world that carries its report.
  reportStrike(panel, *controller, CommandResult::done("أُطلق 5 واعتُرض 1"), keep);
  EXPECT_TRUE(got.empty());
  clock.advance(StrikesPanel::kPollMs * 3);
  // The report is written straight into the live state, as if a new world had arrived. Its text
  // equals the sentence of the command's answer.
  controller->stateForTests().strikeReports.push_back({.day = 40,
                                                       .attacker = country::arvand,
                                                       .target = province::kesCapital,
                                                       .launched = 5,
                                                       .intercepted = 1,
                                                       .text = "أُطلق 5 واعتُرض 1"});
  clock.advance(StrikesPanel::kPollMs);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].measured);
  EXPECT_EQ(got[0].launched, 5);
  EXPECT_EQ(got[0].intercepted, 1);

  // Never found: the 15th look gives up without figures of its own.
  got.clear();
  reportStrike(panel, *controller, CommandResult::done("لم يظهر أبداً"), keep);
  // The first look happens at the call itself, so the last of kPolls looks falls after kPolls − 1
  // intervals. The clock stops one millisecond short of that to show that nothing comes early.
  clock.advance(StrikesPanel::kPollMs * (StrikesPanel::kPolls - 1) - 1);
  EXPECT_TRUE(got.empty());
  clock.advance(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].ok);
  EXPECT_FALSE(got[0].measured);
  EXPECT_EQ(got[0].text, QStringLiteral("لم يظهر أبداً"));
  // Giving up must also stop the polling, or a timer would still be pending here.
  EXPECT_EQ(clock.pendingTimers(), 0);

  struct Failed {
    CommandResult result;
    QString text;
  };
  // A failure passes on its own sentence, and one without text gets the stock sentence. A success
  // without text counts as failed too, since it has no sentence to look for or to show.
  for (const Failed& f : {Failed{CommandResult::fail("لا توجد أسلحة متاحة ضمن المدى"),
                                 QStringLiteral("لا توجد أسلحة متاحة ضمن المدى")},
                          Failed{CommandResult{.ok = false}, QStringLiteral("لم تنطلق الضربة")},
                          Failed{CommandResult::done(), QStringLiteral("لم تنطلق الضربة")}}) {
    got.clear();
    reportStrike(panel, *controller, f.result, keep);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].ok);
    EXPECT_EQ(got[0].text, f.text);
  }
}

TEST_F(StrikesPanelTest, TheDialogOfEachOutcome) {
  openPanel(warWorld());
  struct Case {
    const char* what;
    StrikeFigures figures;
    QString title;
    bool scene;
  };
  // The animation and its figures need a strike that went off and was measured. An unmatched one
  // keeps the normal title but shows text alone, so no invented numbers appear.
  const Case cases[] = {
      {"measured",
       {.ok = true, .measured = true, .launched = 4, .intercepted = 1, .text = QStringLiteral("نص")},
       QStringLiteral("تقرير الضربة: كسترا"),
       true},
      {"unmatched: the engine's sentence without figures",
       {.ok = true, .measured = false, .text = QStringLiteral("نص")},
       QStringLiteral("تقرير الضربة: كسترا"),
       false},
      {"refused",
       {.ok = false, .text = QStringLiteral("لم تنطلق الضربة")},
       QStringLiteral("لم تنطلق الضربة"),
       false},
  };
  for (const Case& k : cases) {
    auto* dialog = qobject_cast<DialogRoute*>(showStrikeReport(panel, QStringLiteral("كسترا"), k.figures));
    ASSERT_TRUE(dialog) << k.what;
    EXPECT_EQ(dialogText(dialog, "dialog-title"), k.title) << k.what;
    EXPECT_EQ(dialogText(dialog, "dialog-text"), k.figures.text) << k.what;
    EXPECT_EQ(dialog->findChildren<QWidget*>(QStringLiteral("strike-animation")).size(), k.scene ? 1u : 0u)
        << k.what;
    EXPECT_EQ(dialog->findChildren<QWidget*>(QStringLiteral("strike-launched")).size(), k.scene ? 1u : 0u)
        << k.what;
    // Each dialog is closed and given a frame before the next one opens over the same panel.
    dialog->close();
    runFrame();
  }
}

// Both moments of leaving are covered: before the server answers, and after the answer while the
// console is still polling for its report.
TEST_F(StrikesPanelTest, NothingFollowsOnceTheConsoleIsGone) {
  test::FakeOnlineSession session;
  for (const bool duringPoll : {false, true}) {
    openPanel(warWorld());
    // The session is set before the click, so the launch is sent out and waits for an answer
    // instead of being run on the spot.
    controller->online().setSession(&session);
    panel->choosePlace(kestriaCapital());
    panel->setCount(UnitType::cruiseMissile, 5);
    button(QStringLiteral("strikes-launch"))->click();
    ASSERT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(session.sent.back().t, "strike");
    if (duringPoll) {
      session.answer(CommandResult::done("تقرير لم يصل بعد"));
      runFrame();
      clock.advance(StrikesPanel::kPollMs * 2);
    }
    // Leaving is played by hiding the panel, which still exists as an object. Being hidden must
    // therefore be enough to stop the polls and the callback.
    panel->hide();
    if (!duringPoll) session.answer(CommandResult::done("تقرير لم يصل بعد"));
    runFrame();
    // This spans the whole polling time plus the explosion delay, so anything still scheduled
    // would have fired before the checks.
    clock.advance(StrikesPanel::kPollMs * StrikesPanel::kPolls + StrikesPanel::kExplosionMs);
    EXPECT_TRUE(dialogs().empty()) << duringPoll;
    EXPECT_TRUE(effects().empty()) << duringPoll;
    EXPECT_TRUE(haptics.take().empty()) << duringPoll;
    // The next pass expects exactly one sent command, so this one's is removed.
    session.sent.clear();
    // The panel refers to the controller and therefore goes first; the controller in turn must be
    // gone before the session declared above the loop.
    delete panel;
    controller.reset();
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
