// The armed forces sheet: its tabs and header, rebuilding only the tab on
// screen, and the production tab: the arms industry box, factory capacity, the
// queues with their bars, estimates, cancels and rush keys, recruitment, and
// the branch chips with the order cards they bring.
#include <QAbstractButton>
#include <QLabel>

#include "features/war/military_sheet.h"
#include "features/war/unit_order_card.h"
#include "features/war/war_sheet.h"
#include "game/guidance_fixture.h"
#include "ui/format.h"
#include "ui/help_button.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "engine/commands/game_command.h"
#include "engine/war/military_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "rules/buildings.h"
#include "rules/medieval_units.h"
#include "rules/units.h"

namespace dravik {
// Checks the armed forces sheet at two levels. Some tests read productionView straight from the
// controller, which needs no widget; others open the sheet, press buttons found by object name and
// look at the state, the toast or the rebuilt tab. Each test starts from a fixture state that is
// adjusted before it is moved into the controller; later edits go to the live state. A test that
// opens a second sheet first closes the routes, runs a frame and runs the deferred deletes, so
// that name lookups cannot meet widgets of the first.
inline namespace DRAVIK_UNITY_ID {

namespace province = fixture::province;
using test::findByName;
using test::runFrame;

// Puts a finished building at full condition straight into the province, bypassing cost and
// construction time. It appends, so two calls for the same province add up; the index is not
// checked.
void militaryFactory(GameState& s, int at, BuildingType type, std::int64_t level = 1) {
  s.provinces[static_cast<std::size_t>(at)].buildings.push_back(
      {.type = type, .level = level, .condition = 1});
}

class MilitarySheetTest : public test::GuidanceTest {
 protected:
  // Takes the state by value because the controller is opened anew with it. The frame lets the
  // sheet be built before it is looked up. Lookups search the whole app, so close an earlier sheet
  // before calling this again.
  MilitarySheet* openSheet(GameState s, int tab) {
    open(std::move(s));
    showMilitarySheet(page, *controller, tab);
    runFrame();
    return findByName<MilitarySheet>(&app, QStringLiteral("military-sheet"));
  }
  MilitarySheetProduction* production() {
    return findByName<MilitarySheetProduction>(&app, QStringLiteral("military-production"));
  }
  QAbstractButton* button(const QString& name) { return findByName<QAbstractButton>(&app, name); }
  bool has(const QString& name) { return !app.findChildren<QWidget*>(name).isEmpty(); }
  // Switches the running game to online play with the player as the only human. It edits the live
  // state and does not emit changed itself, so check the result with view(), which computes
  // afresh, rather than with texts already on screen.
  void goOnline() {
    GameState& state = controller->stateForTests();
    state.settings.online = true;
    state.players = {state.player};
    controller->online().setSession(&session);
  }
  // Computes a new view from the controller at each call and does not touch the tab. The branch is
  // therefore independent of the chip chosen on screen; production()->view() is what the tab
  // itself holds.
  ProductionView view(ArmyBranch branch = ArmyBranch::infantry) {
    return productionView(*controller, branch);
  }

  // Records the commands sent while online in sent, where a test can compare them with the
  // expected GameCommand.
  test::FakeOnlineSession session;
};

TEST_F(MilitarySheetTest, FiveTabsInOrderStartingOnTheGivenOne) {
  const char* labels[] = {"القوات", "الإنتاج والصفقات", "التشكيلات", "الضربات", "التطوير العسكري"};
  for (int i = 0; i < kMilitaryTabCount; ++i)
    EXPECT_EQ(militaryTabs()[static_cast<std::size_t>(i)].label, QString::fromUtf8(labels[i]));
  EXPECT_EQ(militaryTabs()[kMilitaryTabDevelop].key, QStringLiteral("tab-develop"));

  struct Case {
    int tab;
    const char* page;
  };
  // Each case opens its own sheet on a fresh state, so the starting tab comes from the argument
  // and not from a tab left over from the case before.
  for (const Case& k :
       {Case{0, "military-forces"}, Case{1, "military-production"}, Case{2, "military-formations"},
        Case{3, "military-strikes-later"}, Case{4, "military-develop"}}) {
    MilitarySheet* sheet = openSheet(fixtureState(), k.tab);
    ASSERT_TRUE(sheet) << k.tab;
    EXPECT_EQ(sheet->current(), k.tab);
    EXPECT_TRUE(findByName<QWidget>(sheet, QString::fromUtf8(k.page))->isVisible()) << k.page;
    for (int i = 0; i < kMilitaryTabCount; ++i)
      EXPECT_EQ(button(militaryTabs()[static_cast<std::size_t>(i)].key)->isChecked(), i == k.tab);
    EXPECT_TRUE(controller->guide().visited().contains(QStringLiteral("military")));
    // Without the close and the deferred deletes, the next case could find this sheet's tab
    // buttons under the same names.
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    runFrame();
    test::runDeferredDeletes();
  }
}

TEST_F(MilitarySheetTest, TheHeaderOpensTheWarRoomOverTheSheetAndHelpOnTheArmy) {
  MilitarySheet* sheet = openSheet(fixtureState(), kMilitaryTabForces);
  EXPECT_EQ(findByName<HelpButton>(&app, QStringLiteral("military-help"))->topic(), QStringLiteral("army"));
  button(QStringLiteral("tab-develop"))->click();
  EXPECT_EQ(sheet->current(), kMilitaryTabDevelop);
  button(QStringLiteral("open-warroom"))->click();
  runFrame();
  EXPECT_TRUE(findByName<WarRoom>(&app, QStringLiteral("war-room")));
  // Two routes mean the war room was pushed on top; one would mean that it had replaced the sheet.
  EXPECT_EQ(app.findChildren<SheetRoute*>().size(), 2u) << "the war room stands over the armed forces sheet";
  EXPECT_TRUE(controller->guide().visited().contains(QStringLiteral("war")));
}

TEST_F(MilitarySheetTest, AChangeRebuildsOnlyTheTabOnScreenAndKeepsTheChosenBranchAndCounts) {
  MilitarySheet* sheet = openSheet(fixtureState(), kMilitaryTabForces);
  button(QStringLiteral("tab-production"))->click();
  button(QStringLiteral("branch-armor"))->click();
  auto* card = findByName<UnitOrderCard>(&app, QStringLiteral("order-card-tankGen4"));
  card->setCount(7);
  // Writing to the state alone tells nobody; the changed signal below is what makes the sheet
  // refresh the tab on screen and mark the others as stale.
  own().training.push_back({.soldiers = 5000, .days = 60});
  Q_EMIT controller->changed();
  runFrame();
  // The forces tab was built when the sheet opened but is now hidden, so it is only marked. The
  // develop tab was never shown and counts as stale too.
  EXPECT_TRUE(sheet->stale(kMilitaryTabForces));
  EXPECT_FALSE(sheet->stale(kMilitaryTabProduction));
  EXPECT_TRUE(sheet->stale(kMilitaryTabDevelop));
  ASSERT_EQ(production()->view().queue.size(), 1u) << "the day's figures are read again";
  EXPECT_EQ(production()->branch(), ArmyBranch::armor);
  // The rebuild replaces the cards, and the old ones wait for deletion. They must go first, or the
  // lookup could return the old card, whose count of 7 would prove nothing.
  test::runDeferredDeletes();
  EXPECT_EQ(findByName<UnitOrderCard>(&app, QStringLiteral("order-card-tankGen4"))->count(), 7);
  // Coming back to a stale tab rebuilds it, which clears its mark.
  button(QStringLiteral("tab-forces"))->click();
  EXPECT_FALSE(sheet->stale(kMilitaryTabForces));
}

TEST_F(MilitarySheetTest, TheArmsIndustryBox) {
  struct Case {
    const char* what;
    int arms;
    double programDays;
    int industryTech;
    double treasury;
    int level;
    bool running, button, enabled;
    const char* blocker;
  };
  // A programDays of -1 means no programme is running. The last two rows differ only in industry
  // research, 0 against 5, with the same treasury, so the research alone decides whether the
  // button is enabled. The third row shows that a running programme hides the button even at level
  // 0.
  const Case cases[] = {
      {"top level, nothing running", 5, -1, 0, 100, 3, false, false, false, ""},
      {"top level while a programme runs", 5, 40, 0, 100, 3, true, false, false, ""},
      {"level 0 while a programme runs", -5, 12, 0, 100, 0, true, false, false, ""},
      {"level 0 without the research", -5, -1, 0, 1e6, 0, false, true, false,
       "يحتاج بحث الصناعة مستوى 2 أولاً"},
      {"level 0 able to start", -5, -1, 5, 1e6, 0, false, true, true, ""},
  };
  // Indexed by the level of a case, so the order is level 0 to 3.
  const char* levels[] = {"بلا صناعة عسكرية ثقيلة: تشتري سلاحها المتطور",
                          "صناعة عسكرية خفيفة: مدرعات ومدفعية وطائرات قديمة بالشراء",
                          "صناعة عسكرية متوسطة: مقاتلات الجيل الرابع وسفن وصواريخ",
                          "صناعة عسكرية متقدمة: حتى المقاتلات الشبحية من الجيل الخامس"};
  for (const Case& k : cases) {
    GameState s = fixtureState();
    CountryState& c = own(s);
    c.armsBonus = k.arms;
    c.armsProgramDays = k.programDays;
    c.tech.insertOrAssign(TechBranch::industry, k.industryTech);
    c.treasury = k.treasury;
    // Only the controller is opened here, no sheet, since the view is computed without widgets.
    open(std::move(s));
    const ProductionView v = view();
    ASSERT_TRUE(v.industry) << k.what;
    const ArmsIndustryView& box = *v.industry;
    EXPECT_EQ(box.level, QStringLiteral("الصناعة العسكرية الوطنية: المستوى ") + QString::number(k.level) +
                             QStringLiteral(" من 3"))
        << k.what;
    EXPECT_EQ(box.description, QString::fromUtf8(levels[k.level])) << k.what;
    EXPECT_EQ(box.running.isEmpty(), !k.running) << k.what;
    if (k.running) {
      EXPECT_EQ(box.running,
                QStringLiteral("برنامج التصنيع العسكري قيد التنفيذ: يكتمل خلال ") + Fmt::days(k.programDays));
    }
    EXPECT_EQ(box.button, k.button) << k.what;
    EXPECT_EQ(box.buttonEnabled, k.enabled) << k.what;
    EXPECT_EQ(box.blocker, QString::fromUtf8(k.blocker)) << k.what;
  }

  // On the tab: the blocked button stays disabled with its sentence under it; an able one starts.
  GameState blocked = fixtureState();
  own(blocked).armsBonus = -5;
  openSheet(std::move(blocked), kMilitaryTabProduction);
  EXPECT_FALSE(button(QStringLiteral("arms-program"))->isEnabled());
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("arms-program-blocker"))->text(),
            QStringLiteral("يحتاج بحث الصناعة مستوى 2 أولاً"));
  for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
  runFrame();
  test::runDeferredDeletes();

  GameState able = fixtureState();
  own(able).armsBonus = -5;
  own(able).tech.insertOrAssign(TechBranch::industry, 5);
  own(able).treasury = 1e6;
  openSheet(std::move(able), kMilitaryTabProduction);
  EXPECT_FALSE(has(QStringLiteral("arms-program-blocker")));
  button(QStringLiteral("arms-program"))->click();
  runFrame();
  ASSERT_TRUE(currentToast());
  EXPECT_EQ(currentToast()->text(), QStringLiteral("بدأ برنامج التصنيع العسكري الوطني"));
  // Zero or more days marks a running programme, as opposed to -1 for none; the tab then swaps the
  // button for the running line.
  EXPECT_GE(own().armsProgramDays, 0);
  EXPECT_TRUE(has(QStringLiteral("arms-program-running")));
  EXPECT_FALSE(has(QStringLiteral("arms-program")));
}

TEST_F(MilitarySheetTest, CapacityChipsLeaveOutArtilleryAndHelicoptersAndTheNoteOnlyWithoutFactories) {
  openSheet(fixtureState(), kMilitaryTabProduction);
  EXPECT_TRUE(view().noFactories);
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("capacity-none"))->text(),
            QStringLiteral("لا تملك مصانع عسكرية. ابنِ مصانع أو اشترِ السلاح من الدول الصديقة."));
  for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
  runFrame();
  test::runDeferredDeletes();

  GameState s = fixtureState();
  // An armour, an artillery and a helicopter factory, but no aircraft factory: the aircraft chip
  // expected below can only come from the helicopter one.
  militaryFactory(s, province::arvCapital, BuildingType::armorFactory, 2);
  militaryFactory(s, province::arvWest, BuildingType::artilleryFactory);
  militaryFactory(s, province::arvWest, BuildingType::helicopterFactory);
  openSheet(std::move(s), kMilitaryTabProduction);
  const ProductionView v = view();
  EXPECT_FALSE(v.noFactories);
  EXPECT_FALSE(has(QStringLiteral("capacity-none")));
  const OrderedMap<BuildingType, double> capacity =
      controller->sim().military().factoryCapacity(controller->state().player);
  std::vector<BuildingType> shown;
  for (const CapacityChipView& chip : v.capacity) {
    shown.push_back(chip.type);
    EXPECT_EQ(chip.label, QString::fromStdString(buildingDef(chip.type).name) + QStringLiteral(": ") +
                              QString::number(capacity.valueOr(chip.type, 0), 'f', 2));
    // The dot must be the first in the label and third from the end, as in 2.00, where the text
    // after it is exactly two digits long.
    EXPECT_TRUE(chip.label.contains(QLatin1Char('.')) &&
                chip.label.indexOf(QLatin1Char('.')) == chip.label.size() - 3)
        << "two decimals: " << chip.label.toStdString();
  }
  EXPECT_EQ(shown, (std::vector<BuildingType>{BuildingType::armorFactory, BuildingType::aircraftFactory}))
      << "the artillery and helicopter lines only show in the armour and aircraft factories";
  EXPECT_TRUE(has(QStringLiteral("capacity-armorFactory")));
  EXPECT_FALSE(has(QStringLiteral("capacity-artilleryFactory")));
}

TEST_F(MilitarySheetTest, AShortenedTrainingStartsEmptyAndFillsOverItsOwnDays) {
  GameState s = fixtureState();
  militaryFactory(s, province::arvCapital, BuildingType::trainingCamp, 2);
  openSheet(std::move(s), kMilitaryTabProduction);
  const int player = controller->state().player;
  const double days = controller->sim().military().trainingDays(player);
  // Guards the test itself: if the camps did not shorten anything, a bar that wrongly measured
  // against a fixed 60 days would pass as well. With 48 days, for example, such a bar would show a
  // fresh batch at 1 - 48/60 = 0.2 instead of 0.
  ASSERT_LT(days, 60) << "the camps shorten the training";
  EXPECT_TRUE(view().recruitLine.endsWith(QStringLiteral(" للجندي · ") + QString::number(std::lround(days)) +
                                          QStringLiteral(" يوماً")))
      << "the line promises the country's own time, not the 60 days of a country without camps: "
      << view().recruitLine.toStdString();
  own().training = {{.soldiers = 100, .days = days}};  // as the engine starts a batch today
  EXPECT_DOUBLE_EQ(view().queue.at(0).progress, 0) << "a batch started today";
  // The field counts the days still left, so halving it means half the training is done.
  own().training.at(0).days = days / 2;
  EXPECT_DOUBLE_EQ(view().queue.at(0).progress, 0.5);
}

TEST_F(MilitarySheetTest, QueueRowsBarsEstimatesAndCancels) {
  openSheet(fixtureState(), kMilitaryTabProduction);
  EXPECT_TRUE(view().queue.empty());
  EXPECT_FALSE(has(QStringLiteral("queue-title"))) << "no queue, no section";
  for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
  runFrame();
  test::runDeferredDeletes();

  GameState s = fixtureState();
  militaryFactory(s, province::arvCapital, BuildingType::armorFactory);
  const UnitDef& tank = unitDef(UnitType::tankGen3);
  // Without camps a batch takes 60 days. The first has 30 left, giving 1 - 30/60 = 0.5; the second
  // has 75 left, which would give -0.25 and has to be held at 0.
  own(s).training = {{.soldiers = 20000, .days = 30}, {.soldiers = 5000, .days = 75}};
  // The tank order has 3 of 5 left, hence 2/5 in its title. Its progress is counted in build days
  // of the tank in work, so a quarter of buildDays fills a quarter of the bar.
  own(s).production = {
      {.unit = UnitType::tankGen3, .remaining = 3, .total = 5, .progress = tank.buildDays / 4},
      {.unit = UnitType::frigate, .remaining = 2, .total = 2, .progress = 0}};
  openSheet(std::move(s), kMilitaryTabProduction);
  const ProductionView v = view();
  ASSERT_EQ(v.queue.size(), 4u);
  EXPECT_EQ(v.queue[0].title, QStringLiteral("تدريب 20,000 جندي"));
  EXPECT_EQ(v.queue[0].subtitle, QStringLiteral("متبقٍ ") + Fmt::days(30));
  EXPECT_DOUBLE_EQ(v.queue[0].progress, 0.5) << "30 of 60 days left: half done";
  EXPECT_DOUBLE_EQ(v.queue[1].progress, 0) << "never below 0";
  EXPECT_EQ(v.queue[1].cancel, GameCommand::cancelTraining(1));

  const double capacity = controller->sim()
                              .military()
                              .factoryCapacity(controller->state().player)
                              .valueOr(BuildingType::armorFactory, 0);
  // The estimate below divides by this capacity, so zero must stop the test here.
  ASSERT_GT(capacity, 0);
  EXPECT_EQ(v.queue[2].title, QString::fromStdString(tank.plural) + QStringLiteral(": 2/5"));
  EXPECT_DOUBLE_EQ(v.queue[2].progress, 0.25);
  // Three tanks need 3 times buildDays, less the quarter already done, which leaves 2.75 times
  // buildDays to divide by the factory capacity.
  EXPECT_EQ(v.queue[2].subtitle, QStringLiteral("الانتهاء خلال ") +
                                     Fmt::days((3 * tank.buildDays - tank.buildDays / 4) / capacity) +
                                     QStringLiteral(" تقريباً · ") +
                                     Fmt::moneyShort(controller->sim().military().unitCost(
                                         controller->state().player, UnitType::tankGen3)) +
                                     QStringLiteral(" للوحدة"));
  EXPECT_EQ(v.queue[3].subtitle, QStringLiteral("متوقف: لا توجد مصانع"))
      << "no shipyard while the armour factory works";
  // An order is cancelled by its unit type, while a training batch is cancelled by its position in
  // the queue, as in the second row above.
  EXPECT_EQ(v.queue[3].cancel, GameCommand::cancelOrder(UnitType::frigate));
  for (const QueueRowView& row : v.queue) EXPECT_TRUE(row.rushKey.isEmpty()) << "offline: no rush";

  EXPECT_TRUE(has(QStringLiteral("queue-title")));
  EXPECT_DOUBLE_EQ(findByName<MeterBar>(&app, QStringLiteral("queue-train-0-bar"))->value(), 0.5);
  button(QStringLiteral("queue-prod-frigate-cancel"))->click();
  runFrame();
  ASSERT_EQ(own().production.size(), 1u);
  EXPECT_EQ(own().production[0].unit, UnitType::tankGen3);
  EXPECT_FALSE(has(QStringLiteral("queue-prod-frigate"))) << "the tab follows the command";
  const double before = own().treasury;
  // Removing batch 0 moves the 5,000 soldiers up from position 1 to 0. Keys and cancel commands
  // are built from the position, so they must be read again after each change.
  button(QStringLiteral("queue-train-0-cancel"))->click();
  runFrame();
  ASSERT_EQ(own().training.size(), 1u);
  EXPECT_GT(own().treasury, before) << "a cancelled batch pays back";

  goOnline();
  const ProductionView live = view();
  ASSERT_EQ(live.queue.size(), 2u);
  // The surviving batch now answers to index 0, although it was queued second.
  EXPECT_EQ(live.queue[0].rushKey, QStringLiteral("rush:train:0"));
  EXPECT_EQ(live.queue[1].rushKey, QStringLiteral("rush:prod:tankGen3"));
}

TEST_F(MilitarySheetTest, RecruitmentLineAndPresets) {
  GameState s = fixtureState();
  own(s).treasury = 1e5;
  own(s).population = 5e7;  // the fixture's countries have nobody to recruit
  openSheet(std::move(s), kMilitaryTabProduction);
  MilitarySystem& military = controller->simForTests().military();
  // The room left is the manpower cap less the soldiers already serving, never below zero. Both
  // figures come from the engine, so the test follows its rules instead of copying a number.
  const double free =
      std::max(0.0, military.manpowerCap(own()) - military.soldiersInService(controller->state().player));
  EXPECT_EQ(view().recruitLine, QStringLiteral("المتاح للتجنيد: ") + Fmt::people(free) +
                                    QStringLiteral(" · التكلفة 10 آلاف $ للجندي · 60 يوماً"));
  std::vector<QString> labels;
  for (const PresetView& p : view().presets) labels.push_back(p.label);
  EXPECT_EQ(labels.front(), QStringLiteral("5 آلاف"));
  EXPECT_EQ(labels.size(), 4u);

  button(QStringLiteral("train-5000"))->click();
  runFrame();
  ASSERT_TRUE(currentToast());
  EXPECT_EQ(currentToast()->text(), QStringLiteral("بدأ تدريب 5,000 جندي"));
  // Offline the command is applied at once to the local state, so the new batch can be read
  // directly.
  ASSERT_EQ(own().training.size(), 1u);
  EXPECT_EQ(own().training[0].soldiers, 5000);
  EXPECT_TRUE(has(QStringLiteral("train-custom")));

  goOnline();
  // Online the line drops the population limit and names money as the only one; cost and training
  // time stay as before.
  EXPECT_EQ(view().recruitLine,
            QStringLiteral("التجنيد بلا حد سكاني: يحدّه المال فقط · التكلفة 10 آلاف $ للجندي · 60 يوماً"));
  button(QStringLiteral("train-100000"))->click();
  // Online the same kind of press hands the command to the session, so the test looks there and
  // not in the training queue.
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::train(100000));
}

TEST_F(MilitarySheetTest, BranchChipsAndTheCardsTheyBring) {
  openSheet(fixtureState(), kMilitaryTabProduction);
  // Asks for the air branch while the tab on screen still shows infantry, so the selected flag has
  // to follow the argument.
  const ProductionView v = view(ArmyBranch::air);
  ASSERT_EQ(v.branches.size(), 8u);
  EXPECT_EQ(v.branches[0].key, QStringLiteral("branch-infantry"));
  EXPECT_EQ(v.branches[7].key, QStringLiteral("branch-space"));
  EXPECT_EQ(v.branches[3].label, QStringLiteral("الطيران والإنزال الجوي"));
  EXPECT_TRUE(v.branches[3].selected);
  EXPECT_FALSE(v.branches[0].selected);
  EXPECT_TRUE(std::find(v.cards.begin(), v.cards.end(), UnitType::tanker) == v.cards.end()) << "no tanker";
  EXPECT_FALSE(v.cards.empty());
  // Both branches are checked because infantry as a unit type must not turn up as an order card in
  // either.
  for (ArmyBranch b : {ArmyBranch::infantry, ArmyBranch::armor})
    for (UnitType t : view(b).cards)
      EXPECT_NE(t, UnitType::infantry) << "soldiers are recruited, not ordered";

  // The tab starts on infantry; a chip chooses its branch.
  EXPECT_EQ(production()->branch(), ArmyBranch::infantry);
  EXPECT_TRUE(findByName<ChoiceChip>(&app, QStringLiteral("branch-infantry"))->selected());
  button(QStringLiteral("branch-naval"))->click();
  EXPECT_EQ(production()->branch(), ArmyBranch::naval);
  // The chip is looked up again by name after the press instead of reusing a pointer, since
  // choosing a branch may replace the widgets.
  EXPECT_TRUE(findByName<ChoiceChip>(&app, QStringLiteral("branch-naval"))->selected());
  EXPECT_TRUE(has(QStringLiteral("order-card-frigate")));
}

TEST_F(MilitarySheetTest, TheMedievalTab) {
  GameState s = fixtureState("medieval1200");
  own(s).treasury = 1e5;
  openSheet(std::move(s), kMilitaryTabProduction);
  const ProductionView v = view(ArmyBranch::armor);
  EXPECT_FALSE(v.industry) << "no arms industry in 1200";
  EXPECT_FALSE(has(QStringLiteral("arms-industry")));
  EXPECT_TRUE(v.recruitLine.contains(QStringLiteral(" · التكلفة ") +
                                     Fmt::money(unitDef(UnitType::infantry).cost) +
                                     QStringLiteral(" للجندي")));
  EXPECT_TRUE(v.recruitLine.contains(QStringLiteral("دينار")));
  // Three branches remain instead of eight, so positions shift: naval is at index 2 here. Use the
  // key, not the index, to tell branches apart.
  ASSERT_EQ(v.branches.size(), 3u);
  EXPECT_EQ(v.branches[0].key, QStringLiteral("branch-infantry"));
  EXPECT_EQ(v.branches[1].key, QStringLiteral("branch-armor"));
  EXPECT_EQ(v.branches[2].key, QStringLiteral("branch-naval"));
  EXPECT_EQ(v.branches[0].label, QStringLiteral("المشاة والرماة"));
  EXPECT_EQ(v.branches[1].label, QStringLiteral("الفرسان وآلات الحصار"));
  EXPECT_EQ(v.branches[2].label, QStringLiteral("الأساطيل"));
  for (ArmyBranch b : {ArmyBranch::armor, ArmyBranch::naval}) {
    const std::vector<UnitType> cards = view(b).cards;
    // Without this check an empty card list would pass the loop below without testing a single
    // unit.
    EXPECT_FALSE(cards.empty());
    for (UnitType t : cards) EXPECT_FALSE(medievalBannedUnits().contains(t)) << toName(t);
  }
  EXPECT_FALSE(has(QStringLiteral("branch-air")));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
