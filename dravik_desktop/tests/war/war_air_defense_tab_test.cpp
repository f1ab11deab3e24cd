// The air defence tab of the war room: the arming label, the weapon rows with
// their make and deploy buttons and totals, the sites by population, the city
// rows and their tags, the strikes on our own land, and the order, reinforce
// and deploy flows with what they send.
#include <QAbstractButton>
#include <QLabel>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/war/war_air_defense_tab.h"
#include "features/war/war_sheet.h"
#include "game/guidance_fixture.h"
#include "support/scripted_dialogs.h"
#include "ui/format.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/war/military_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/forces.h"
#include "rules/units.h"

namespace dravik {
// Being inline, this namespace lets dravik code reach the names below without qualification. The
// helpers are not static, so the macro's name inside their symbols is what separates them from
// equal names compiled under another value of the macro.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runFrame;

// The reference points into s.armies. Callers that need the army later copy its id at once,
// because the state is moved into the page before the id is used.
Army& defenseArmy(GameState& s, int at, UnitMap units, int owner = country::arvand) {
  s.armies.emplace_back(s.newId(), owner, "موقع", at, std::move(units));
  return s.armies.back();
}

/// Every research branch at `level` and the arms industry moved by `arms`.
void defenseSkill(CountryState& c, int level, int arms) {
  // Casts each index to a TechBranch, so the enum's values have to run from 0 to enumCount - 1
  // without gaps.
  for (std::size_t i = 0; i < enumCount<TechBranch>; ++i)
    c.tech.insertOrAssign(static_cast<TechBranch>(i), level);
  // Assigned rather than added: the result is the same whatever the fixture held before.
  c.armsBonus = arms;
}

/// The factory that makes `type`, in the capital, so an order gets past the engine's first checks.
void defenseFactory(GameState& s, UnitType type) {
  // The building type is read from the unit's own definition, so a test stays right if the rules
  // move a unit to another factory.
  s.provinces[static_cast<std::size_t>(province::arvCapital)].buildings.push_back(
      {.type = unitDef(type).factory, .level = 1, .condition = 1});
}

// Each report gets day 1, so the day cannot decide the order of a list built from several of them;
// their position in strikeReports is what differs. An attacker of -1 stands for no country.
StrikeReport strikeOn(int target, std::int64_t launched, std::int64_t intercepted,
                      int attacker = country::kestria) {
  return {.day = 1,
          .attacker = attacker,
          .from = -1,
          .target = target,
          .launched = launched,
          .intercepted = intercepted,
          .text = ""};
}

// Searches the rows of each layer and returns the first of the type. The reference points into the
// view, so the view has to outlive it.
const DefenseRowView& rowOf(const AirDefenseView& view, UnitType type) {
  for (const DefenseLayerView& l : view.layers)
    for (const DefenseRowView& r : l.rows)
      if (r.type == type) return r;
  // Static because it is returned by reference. ADD_FAILURE marks the test as failed without
  // leaving the function, so the caller still needs a row it can read.
  static const DefenseRowView none;
  ADD_FAILURE() << "no row " << toName(type);
  return none;
}

// Tests work at two levels: view() checks the computed data alone, while openTab builds the real
// page so that widgets can be read and pressed.
class WarAirDefenseTabTest : public test::GuidanceTest {
 protected:
  // Takes the state by value and moves it on, so ids and anything else a test needs from it must
  // be read before the call. A frame runs before the lookup to let the sheet build its widgets.
  AirDefense* openTab(GameState s) {
    open(std::move(s));
    showWarRoom(page, *controller, WarTab::airDefense, std::nullopt);
    runFrame();
    return findByName<AirDefense>(&app, QStringLiteral("war-airdefense"));
  }
  // From here on the commands the page issues land in session.sent, where tests compare them, and
  // get their result when a test calls session.answer.
  void goOnline() { controller->online().setSession(&session); }
  QAbstractButton* button(const QString& name) { return findByName<QAbstractButton>(&app, name); }
  // Computed afresh from the controller's current state on each call, so it works after a plain
  // open() with no page on screen, and a view kept from before a second open() does not follow the
  // change.
  AirDefenseView view() { return airDefenseView(*controller); }
  // Reads the atlas of the opened state, so it needs a prior open(). The index must be a real
  // province: a negative one would turn into a huge number in the cast.
  QString place(int p) {
    return QString::fromStdString(
        controller->state().atlasRef().provinces[static_cast<std::size_t>(p)].nameAr);
  }

  // GoogleTest builds a new fixture object for each test, so nothing carries over between tests.
  // Within one test, though, sent keeps growing across a second openTab.
  test::FakeOnlineSession session;
};

TEST_F(WarAirDefenseTabTest, WithoutSitesTheCountAndTheHintAndTheCitiesStillThere) {
  AirDefense* tab = openTab(fixtureState());
  ASSERT_TRUE(tab);
  EXPECT_EQ(tab->view().sitesTitle, QStringLiteral("مواقع الدفاع (0)"));
  EXPECT_EQ(findByName<QLabel>(tab, QStringLiteral("ad-no-sites"))->text(),
            QStringLiteral("لا مواقع دفاع بعد: انشر البطاريات بالزر في الأعلى."));
  EXPECT_TRUE(findByName<QWidget>(tab, QStringLiteral("ad-cities-title")));
  // Absence is checked through findChildren, which gives an empty list when no widget has the
  // name.
  EXPECT_TRUE(tab->findChildren<QWidget*>(QStringLiteral("ad-strikes-title")).isEmpty());
  EXPECT_EQ(tab->view().armLabel, QStringLiteral("الصواريخ الاعتراضية تكفي دفاعاتنا"));
  EXPECT_TRUE(button(QStringLiteral("ad-arm"))->isEnabled()) << "the engine answers when nothing is missing";
}

// The expected number of rows comes from the engine's index of controlled provinces, not from
// ownership; the second half separates the two.
TEST_F(WarAirDefenseTabTest, CitiesOneRowPerControlledProvinceUpToEightMostPopulousFirst) {
  open(fixtureState());
  const AirDefenseView v = view();
  const std::vector<int>& controlled = controller->sim().index.controlled(country::arvand);
  // Below eight the cap cuts nothing, so the row count must equal the number of controlled
  // provinces. A larger fixture would make the next assertion wrong, and this one stops the test
  // first.
  ASSERT_LT(controlled.size(), 8u);
  ASSERT_EQ(v.cities.size(), controlled.size());
  const WorldAtlas& atlas = controller->state().atlasRef();
  // Starts at 1 to compare each row with the one before it. GE lets two provinces of equal
  // population stand in either order.
  for (std::size_t i = 1; i < v.cities.size(); ++i)
    EXPECT_GE(atlas.provinces[static_cast<std::size_t>(v.cities[i - 1].province)].pop,
              atlas.provinces[static_cast<std::size_t>(v.cities[i].province)].pop);

  // Ownership stays with Arvand and only the occupier changes, so the empty list shows that
  // control, not ownership, earns a row.
  GameState none = fixtureState();
  for (ProvinceState& p : none.provinces)
    if (p.owner == country::arvand) p.occupier = country::kestria;
  open(std::move(none));
  EXPECT_TRUE(view().cities.empty());
}

TEST_F(WarAirDefenseTabTest, CityTagsAndIcon) {
  struct Case {
    double air, shield;
    bool airTag, missileTag, green;
  };
  // The air tag needs a value strictly above 1: exactly 1 turns the icon green but gives no tag,
  // 1.01 gives both. The missile tag already comes at 0.5, and either value alone is enough for
  // green.
  const Case cases[] = {
      {0, 0, false, false, false}, {1, 0, false, false, true}, {1.01, 0, true, false, true},
      {0, 0.5, false, true, true}, {4, 2, true, true, true},
  };
  for (const Case& k : cases) {
    // The province 3 and the name "x" are fillers; the air and shield values are what each case
    // varies.
    const DefenseCityView city = defenseCity(3, QStringLiteral("x"), k.air, k.shield);
    EXPECT_EQ(city.air, k.airTag) << k.air;
    EXPECT_EQ(city.missile, k.missileTag) << k.shield;
    EXPECT_EQ(city.covered, k.green) << k.air << " " << k.shield;
  }
  // On the page: a battery site over the west makes it green with the air tag.
  GameState s = fixtureState();
  // Long-range batteries give air cover but no missile shield, so one city shows a tick and a
  // cross side by side.
  defenseArmy(s, province::arvWest, {{UnitType::longRangeAirDefense, 6}});
  AirDefense* tab = openTab(std::move(s));
  const QString key = QStringLiteral("ad-city-") + QString::number(province::arvWest);
  EXPECT_EQ(findByName<IconView>(tab, key + QStringLiteral("-icon"))->color(), argb(Kit::green));
  EXPECT_EQ(findByName<QLabel>(tab, key + QStringLiteral("-air"))->text(), QStringLiteral("✓ جوي"));
  EXPECT_EQ(findByName<QLabel>(tab, key + QStringLiteral("-missile"))->text(), QStringLiteral("✗ صاروخي"));
}

TEST_F(WarAirDefenseTabTest, SitesMostPopulousFirstWithTheirUnits) {
  GameState s = fixtureState();
  const WorldAtlas& atlas = s.atlasRef();
  // The two home provinces of most and least people.
  int big = province::arvWest, small = province::arvWest;
  // Walks the home provinces as one run of indices, so their constants have to stay consecutive
  // from arvWest to arvSteppe. The strict comparisons keep the earlier province on a tie.
  for (int p = province::arvWest; p <= province::arvSteppe; ++p) {
    if (atlas.provinces[static_cast<std::size_t>(p)].pop > atlas.provinces[static_cast<std::size_t>(big)].pop)
      big = p;
    if (atlas.provinces[static_cast<std::size_t>(p)].pop <
        atlas.provinces[static_cast<std::size_t>(small)].pop)
      small = p;
  }
  // If both were the same province, the order of the two sites would prove nothing.
  ASSERT_NE(big, small);
  // The site in the smaller province is added first, so a list left in insertion order would come
  // out the wrong way round and fail.
  const std::int64_t first = defenseArmy(s, small, {{UnitType::shortRangeAirDefense, 4}}).id;
  const std::int64_t second =
      defenseArmy(s, big, {{UnitType::missileDefense, 2}, {UnitType::longRangeAirDefense, 1}}).id;
  defenseArmy(s, big, {{UnitType::infantry, 10}});  // a field army is no site
  AirDefense* tab = openTab(std::move(s));
  const AirDefenseView& v = tab->view();
  EXPECT_EQ(v.sitesTitle, QStringLiteral("مواقع الدفاع (2)"));
  ASSERT_EQ(v.sites.size(), 2u);
  EXPECT_EQ(v.sites[0].army, second);
  EXPECT_EQ(v.sites[1].army, first);
  // Counts are joined to the names from the unit definitions, so renaming a unit in the rules does
  // not break the expected text.
  EXPECT_EQ(v.sites[0].units,
            QStringLiteral("2 ") + QString::fromStdString(unitDef(UnitType::missileDefense).name) +
                QStringLiteral("، 1 ") + QString::fromStdString(unitDef(UnitType::longRangeAirDefense).name));
  EXPECT_TRUE(tab->findChildren<QWidget*>(QStringLiteral("ad-no-sites")).isEmpty());
  // The button is keyed by the army's id, not its province, which keeps the names distinct when
  // two sites stand in one province.
  EXPECT_TRUE(findByName<QWidget>(tab, QStringLiteral("ad-reinforce-") + QString::number(first)));
}

TEST_F(WarAirDefenseTabTest, StrikesOnLandWeOwn) {
  GameState s = fixtureState();
  s.provinces[province::arvNorth].occupier = country::kestria;  // ours, held by the enemy: listed
  s.provinces[province::kesMarsh].occupier = country::arvand;   // theirs, held by us: not listed
  // Of these four reports, the one on kesMarsh drops out and the rest appear in reverse: the
  // strike on the capital, pushed last, becomes row 0 and the one on the west row 2.
  s.strikeReports = {strikeOn(province::arvWest, 10, 4), strikeOn(province::kesMarsh, 5, 5),
                     strikeOn(province::arvNorth, 0, 0), strikeOn(province::arvCapital, 3, 3, -1)};
  open(std::move(s));
  const AirDefenseView v = view();
  const GameState& w = controller->state();
  ASSERT_EQ(v.strikes.size(), 3u);
  // The attacker -1 has no country name to look up, so the title says neutral land instead.
  EXPECT_EQ(v.strikes[0].title, QStringLiteral("أرض محايدة ← ") + place(province::arvCapital));
  EXPECT_EQ(v.strikes[1].title, QString::fromStdString(w.nameOf(country::kestria)) + QStringLiteral(" ← ") +
                                    place(province::arvNorth));
  // Nothing launched must read as 0% and not lead to a division by zero.
  EXPECT_EQ(v.strikes[1].sub, QStringLiteral("أُطلق 0 واعترضنا 0 (0%)"));
  // 4 of 10 intercepted gives 40%.
  EXPECT_EQ(v.strikes[2].sub, QStringLiteral("أُطلق 10 واعترضنا 4 (40%)"));

  GameState many = fixtureState();
  // The launched count doubles as a label for each report, running from 1 to 7. Newest first and
  // cut to five rows, the list must show 7, 6, 5, 4 and 3, so checking both ends is enough.
  for (int i = 0; i < 7; ++i) many.strikeReports.push_back(strikeOn(province::arvWest, i + 1, 0));
  open(std::move(many));
  const AirDefenseView capped = view();
  ASSERT_EQ(capped.strikes.size(), 5u);
  EXPECT_TRUE(capped.strikes[0].sub.startsWith(QStringLiteral("أُطلق 7 ")));
  EXPECT_TRUE(capped.strikes[4].sub.startsWith(QStringLiteral("أُطلق 3 ")));
}

TEST_F(WarAirDefenseTabTest, WeaponRowsMakeDeployAndTotals) {
  struct Case {
    const char* what;
    int tech, arms;
    bool canMake;
  };
  // The same depot and armies are used for both countries, so whatever differs between the runs
  // comes from research and arms industry alone.
  for (const Case& k :
       {Case{"a country that makes everything", 20, 5, true}, Case{"one that makes nothing", 0, -5, false}}) {
    GameState s = fixtureState();
    CountryState& c = own(s);
    defenseSkill(c, k.tech, k.arms);
    // Emptied before it is filled, so the totals and the number on the deploy button depend only
    // on the two entries below.
    c.depot = {};
    c.depot.insertOrAssign(UnitType::longRangeAirDefense, 2);
    c.depot.insertOrAssign(UnitType::interceptor, 40);
    defenseArmy(s, province::arvWest, {{UnitType::longRangeAirDefense, 3}});  // a site
    defenseArmy(s, province::arvNorth,
                {{UnitType::longRangeAirDefense, 1}, {UnitType::infantry, 9}});  // a field army
    defenseArmy(s, province::kesCapital, {{UnitType::longRangeAirDefense, 50}},
                country::kestria);  // not ours
    AirDefense* tab = openTab(std::move(s));
    const AirDefenseView& v = tab->view();
    ASSERT_EQ(v.layers.size(), 2u);
    EXPECT_EQ(v.layers[0].title, QStringLiteral("الدفاع الجوي"));
    EXPECT_EQ(v.layers[1].title, QStringLiteral("الدفاع الصاروخي"));
    const DefenseRowView& lr = rowOf(v, UnitType::longRangeAirDefense);
    // 2 in the depot, 3 at the site and 1 in the field army make 6. The field army counts here
    // although it is no site, and Kestria's 50 do not.
    EXPECT_EQ(lr.total, 6) << k.what;
    EXPECT_EQ(AirDefense::totalUnits(*controller, UnitType::longRangeAirDefense), 6);
    EXPECT_EQ(lr.line, QStringLiteral("تغطي 250 كم حول موقعها · ") +
                           Fmt::money(unitDef(UnitType::longRangeAirDefense).cost) +
                           QStringLiteral(" للواحدة"));
    EXPECT_EQ(lr.canMake, k.canMake) << k.what;
    // Batteries are offered in ones and threes, interceptors in tens and fifties. A country that
    // cannot make the type gets an empty list, hence no make buttons.
    const std::vector<int> batteries = k.canMake ? std::vector<int>{1, 3} : std::vector<int>{};
    const std::vector<int> missiles = k.canMake ? std::vector<int>{10, 50} : std::vector<int>{};
    EXPECT_EQ(lr.makeCounts, batteries) << k.what;
    EXPECT_EQ(rowOf(v, UnitType::interceptor).makeCounts, missiles) << k.what;
    // Expected in both runs: deploying draws on the depot and does not depend on being able to
    // make the type.
    EXPECT_TRUE(lr.deploy);
    EXPECT_EQ(lr.deployLabel, QStringLiteral("انشر من المستودع (2)"));
    EXPECT_FALSE(rowOf(v, UnitType::interceptor).deploy)
        << "a missile never deploys, whatever the depot holds";
    EXPECT_FALSE(rowOf(v, UnitType::shortRangeAirDefense).deploy) << "none in the depot";
    EXPECT_EQ(rowOf(v, UnitType::missileDefense).total, 0);

    EXPECT_EQ(tab->findChildren<QWidget*>(QStringLiteral("ad-make-longRangeAirDefense-3")).size(),
              k.canMake ? 1 : 0);
    EXPECT_EQ(tab->findChildren<QWidget*>(QStringLiteral("ad-make-interceptor-50")).size(),
              k.canMake ? 1 : 0);
    auto notes = tab->findChildren<QLabel*>(QStringLiteral("ad-research-missileDefense"));
    // An ASSERT, because notes[0] is read below and must exist in the run that makes nothing.
    ASSERT_EQ(notes.size(), k.canMake ? 0 : 1);
    if (!k.canMake) {
      EXPECT_EQ(notes[0]->text(), QStringLiteral("تحتاج بحثاً أعلى أو اشترِها من حليف"));
    }
    EXPECT_TRUE(findByName<QWidget>(tab, QStringLiteral("ad-deploy-longRangeAirDefense")));
    EXPECT_TRUE(tab->findChildren<QWidget*>(QStringLiteral("ad-deploy-interceptor")).isEmpty());
    QLabel* total = findByName<QLabel>(tab, QStringLiteral("ad-total-missileDefense"));
    // Qt may leave the final styling of a widget until it is first shown. Polishing it now makes
    // sure the palette read next is the final one.
    total->ensurePolished();
    EXPECT_EQ(total->palette().color(QPalette::WindowText), argb(Kit::red)) << "a total of 0 is red";
    // The loop opens a second page with the same object names. Closing the sheet, running a frame
    // and then carrying out the deferred deletes keeps the next lookup from finding widgets of
    // this run.
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    runFrame();
    test::runDeferredDeletes();
  }
}

TEST_F(WarAirDefenseTabTest, TheArmingLabelNamesWhatIsMissing) {
  GameState s = fixtureState();
  // The batteries lie in the depot and there is no site, yet they count: two long-range batteries
  // and one missile defence leave 16 interceptors and 6 of the other missile to be made.
  own(s).depot.insertOrAssign(UnitType::longRangeAirDefense, 2);
  own(s).depot.insertOrAssign(UnitType::missileDefense, 1);
  AirDefense* tab = openTab(std::move(s));
  EXPECT_EQ(tab->view().armLabel, QStringLiteral("سلّح الدفاعات: 16 ") +
                                      QString::fromStdString(unitDef(UnitType::interceptor).name) +
                                      QStringLiteral(" و6 ") +
                                      QString::fromStdString(unitDef(UnitType::abmInterceptor).name));
  goOnline();
  // Both buttons send at once, with no dialog between, and the second does not wait for an answer
  // to the first.
  button(QStringLiteral("ad-arm"))->click();
  button(QStringLiteral("ad-spread"))->click();
  ASSERT_EQ(session.sent.size(), 2u);
  EXPECT_EQ(session.sent[0], GameCommand::defArm);
  EXPECT_EQ(session.sent[1], GameCommand::defSpread);
}

TEST_F(WarAirDefenseTabTest, TheOrderDialogSendsOnlyOnAdd) {
  GameState s = fixtureState();
  // The skill makes the order buttons appear and the factory gets the order past the engine's
  // check; without either, the dialog would never be reached.
  defenseSkill(own(s), 20, 5);
  defenseFactory(s, UnitType::interceptor);
  openTab(std::move(s));
  goOnline();
  // Built without the page, so its wording is checked directly. Cost and upkeep are both
  // multiplied by the count, here 10.
  const ConfirmAsk ask = defenseOrderAsk(UnitType::interceptor, 10);
  const UnitDef& def = unitDef(UnitType::interceptor);
  EXPECT_EQ(ask.title, QStringLiteral("10 × ") + QString::fromStdString(def.name));
  EXPECT_EQ(ask.text, QStringLiteral("التكلفة: ") + Fmt::money(10 * def.cost) +
                          QStringLiteral(" وصيانة سنوية ") + Fmt::money(10 * def.upkeep) +
                          QStringLiteral(".\nتُصنع في مصانعنا حسب طاقتها، وتُدفع تكلفتها أثناء الإنتاج."));
  EXPECT_EQ(ask.accept, QStringLiteral("أضف إلى الإنتاج"));
  EXPECT_EQ(ask.cancel, QStringLiteral("إلغاء"));

  test::ScriptedDialogs dialogs;
  // One answer for each dialog in turn: the order of 10 is cancelled and must send nothing, the
  // order of 50 is accepted.
  dialogs.answers = {false, true};
  button(QStringLiteral("ad-make-interceptor-10"))->click();
  EXPECT_TRUE(session.sent.empty());
  button(QStringLiteral("ad-make-interceptor-50"))->click();
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::order(UnitType::interceptor, 50));
  // Cancelled dialogs are recorded too, so the second one is at index 1.
  EXPECT_EQ(dialogs.confirms.at(1).title, QStringLiteral("50 × ") + QString::fromStdString(def.name));
  // The toast is looked for only after the engine has answered and a frame has run.
  session.answer(CommandResult::done("ok"));
  runFrame();
  ASSERT_TRUE(currentToast());
  EXPECT_EQ(currentToast()->text(), QStringLiteral("أُضيف إلى خط الإنتاج"));
}

TEST_F(WarAirDefenseTabTest, AnOrderTheEngineWouldRefuseIsToldWithoutTheDialog) {
  GameState s = fixtureState();
  // Research is high enough for the order button to exist, which leaves the lacking factory as the
  // reason for the refusal.
  defenseSkill(own(s), 20, 5);
  const BuildingType factory = unitDef(UnitType::interceptor).factory;
  // Clears the factory type from each province, so the refusal does not depend on where the
  // fixture happens to place one.
  for (ProvinceState& p : s.provinces)
    std::erase_if(p.buildings.edit(), [factory](const BuildingInstance& b) { return b.type == factory; });
  openTab(std::move(s));
  goOnline();
  // Asks the engine about the same type and count as the button pressed below, so the toast is
  // compared with the engine's own words and not with a copy of them.
  const std::optional<std::string> refusal =
      controller->sim().military().orderBlocker(controller->state().player, UnitType::interceptor, 10);
  ASSERT_TRUE(refusal) << "no factory for the type";
  test::ScriptedDialogs dialogs;
  button(QStringLiteral("ad-make-interceptor-10"))->click();
  runFrame();
  EXPECT_TRUE(dialogs.confirms.empty()) << "nothing to confirm";
  EXPECT_TRUE(session.sent.empty());
  ASSERT_TRUE(currentToast());
  EXPECT_EQ(currentToast()->text(), QString::fromStdString(*refusal));
  EXPECT_TRUE(currentToast()->error());
}

TEST_F(WarAirDefenseTabTest, ReinforceNeedsBatteriesInTheDepotAndOffersThemInOrder) {
  GameState s = fixtureState();
  // The only battery stands at the site itself. It is not in the depot, so there is nothing to
  // reinforce with.
  const std::int64_t site = defenseArmy(s, province::arvNorth, {{UnitType::longRangeAirDefense, 1}}).id;
  openTab(std::move(s));
  goOnline();
  button(QStringLiteral("ad-reinforce-") + QString::number(site))->click();
  runFrame();
  ASSERT_TRUE(currentToast());
  EXPECT_EQ(currentToast()->text(), QStringLiteral("لا بطاريات في المستودع: اصنعها أو اشترِها أولاً"));
  EXPECT_TRUE(currentToast()->error());
  EXPECT_TRUE(navigator.requests.empty()) << "no picker";

  // The first page has to be gone before the second opens, or lookups by name could find its old
  // widgets.
  for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
  runFrame();
  test::runDeferredDeletes();
  GameState stocked = fixtureState();
  const std::int64_t id = defenseArmy(stocked, province::arvNorth, {{UnitType::longRangeAirDefense, 1}}).id;
  // Stocked in a different order from the one expected below: the picker offers long range,
  // missile defence, then short range. The 90 interceptors are left out because they are missiles,
  // not batteries.
  own(stocked).depot.insertOrAssign(UnitType::shortRangeAirDefense, 5);
  own(stocked).depot.insertOrAssign(UnitType::missileDefense, 2);
  own(stocked).depot.insertOrAssign(UnitType::longRangeAirDefense, 3);
  own(stocked).depot.insertOrAssign(UnitType::interceptor, 90);
  openTab(std::move(stocked));
  goOnline();
  button(QStringLiteral("ad-reinforce-") + QString::number(id))->click();
  ASSERT_EQ(navigator.requests.size(), 1u);
  const PickUnits& pick = navigator.last<PickUnits>();
  EXPECT_EQ(pick.available, (UnitCounts{{UnitType::longRangeAirDefense, 3},
                                        {UnitType::missileDefense, 2},
                                        {UnitType::shortRangeAirDefense, 5}}));
  EXPECT_EQ(pick.title, QStringLiteral("تعزيز موقع ") + place(province::arvNorth));
  EXPECT_EQ(pick.confirmLabel, QStringLiteral("عزّز"));
  EXPECT_EQ(pick.explanation, QStringLiteral("اختر عدد البطاريات التي تنضم إلى هذا الموقع من المستودع."));
  // The player picked 2 of one type and 0 of another; the zero entry must not reach the command.
  navigator.complete<PickUnits>(
      0, UnitCounts{{UnitType::longRangeAirDefense, 2}, {UnitType::missileDefense, 0}});
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0],
            GameCommand::defenseReinforce(id, UnitCounts{{UnitType::longRangeAirDefense, 2}}));
  // A cancelled picker sends nothing.
  button(QStringLiteral("ad-reinforce-") + QString::number(id))->click();
  // Index 1 is the second picker request, and the empty optional is what a cancelled picker
  // returns.
  navigator.complete<PickUnits>(1, std::optional<UnitCounts>());
  EXPECT_EQ(session.sent.size(), 1u);
}

TEST_F(WarAirDefenseTabTest, DeployPicksAProvinceWeControlFromTheCapital) {
  GameState s = fixtureState();
  own(s).depot.insertOrAssign(UnitType::longRangeAirDefense, 2);
  // The north stays ours on paper but is held by Kestria, so the validator below has to refuse it.
  s.provinces[province::arvNorth].occupier = country::kestria;
  openTab(std::move(s));
  goOnline();
  button(QStringLiteral("ad-deploy-longRangeAirDefense"))->click();
  ASSERT_EQ(navigator.requests.size(), 1u);
  const OpenMap& map = navigator.last<OpenMap>();
  EXPECT_EQ(map.province, province::arvCapital);
  EXPECT_DOUBLE_EQ(map.zoom, 2.5);
  ASSERT_TRUE(map.pick);
  EXPECT_EQ(map.pick->prompt, QStringLiteral("أين تنشر ") +
                                  QString::fromStdString(unitDef(UnitType::longRangeAirDefense).name) +
                                  QStringLiteral("؟"));
  EXPECT_EQ(map.pick->confirmLabel, QStringLiteral("انشر هنا"));
  // No message means the province is accepted.
  EXPECT_EQ(map.pick->validator(province::arvWest), std::nullopt);
  // Covers an occupied province of ours, foreign land, the frontier and two indices outside the
  // map. For -1 and 9999 the validator has to check the range before it looks the province up.
  for (int p : {province::arvNorth, province::kesCapital, province::frontier, -1, 9999})
    EXPECT_EQ(map.pick->validator(p), QStringLiteral("اختر محافظة نسيطر عليها")) << p;
  navigator.complete<OpenMap>(0, std::int64_t{province::arvWest});
  ASSERT_EQ(session.sent.size(), 1u);
  // One battery goes out for each deployment, although the depot holds 2.
  EXPECT_EQ(session.sent[0],
            GameCommand::createArmy(province::arvWest, UnitMap{{UnitType::longRangeAirDefense, 1}}));
  session.answer(CommandResult::done("ok"));
  runFrame();
  ASSERT_TRUE(currentToast());
  EXPECT_EQ(currentToast()->text(), QStringLiteral("نُشرت المنظومة في ") + place(province::arvWest));
}

TEST_F(WarAirDefenseTabTest, NothingIsSentOnceTheWarRoomShowsAnotherTab) {
  GameState s = fixtureState();
  // Stock, research and factory are all in place, so neither the deployment nor the order fails
  // for want of them; the change of tab is what silences both.
  own(s).depot.insertOrAssign(UnitType::longRangeAirDefense, 2);
  defenseSkill(own(s), 20, 5);
  defenseFactory(s, UnitType::longRangeAirDefense);
  AirDefense* tab = openTab(std::move(s));
  goOnline();
  button(QStringLiteral("ad-deploy-longRangeAirDefense"))->click();
  switchWarRoomTab(tab, kWarTabLand);
  // The map was opened while the tab was showing, and its answer arrives after the switch. This
  // late result must be dropped.
  navigator.complete<OpenMap>(0, std::int64_t{province::arvWest});
  test::ScriptedDialogs dialogs;
  // Scripted to accept, so the silence cannot come from a cancelled dialog.
  dialogs.answers = {true};
  // Called on the tab directly, as its buttons may no longer be on screen. The pointer is still
  // used after the switch, so the switch must not destroy the tab at once.
  tab->orderUnits(UnitType::longRangeAirDefense, 1);
  EXPECT_TRUE(session.sent.empty());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
