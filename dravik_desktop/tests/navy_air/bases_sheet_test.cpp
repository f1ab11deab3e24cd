// The bases sheet on the fixture world: its three groups and their labels, the
// hosted base's ban and closing, sending an army, the card of a base abroad
// with its reinforcement and strikes, and founding a base abroad from the
// treaty question to the build order.
#include <QAbstractButton>
#include <QLabel>
#include <QSlider>

#include <cmath>

#include "features/navy_air/bases_sheet.h"
#include "features/navy_air/strike_target_sheet.h"
#include "game/guidance_fixture.h"
#include "support/atlas_names.h"
#include "support/fake_online_session.h"
#include "support/scripted_dialogs.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/toast.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/deploy_system.h"
#include "model/forces.h"
#include "model/wars.h"
#include "rules/buildings.h"
#include "rules/units.h"

namespace dravik {
// The inline namespace keeps these helpers in a scope named by the macro, while code inside dravik
// can still use them unqualified. That matters for short names such as kMe and addBase, which
// could clash with another test's helpers in one translation unit.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::provinceName;
using test::runDeferredDeletes;
using test::runFrame;

// The country these tests play. Tests that need another player, such as landlocked Kestria,
// overwrite GameState::player themselves.
constexpr int kMe = country::arvand;

/// The fixture world with no base anywhere and no base building at home.
GameState basesWorld() {
  GameState s = fixtureState();
  // Base readiness is measured against this day: a base with readyDay 50 is finished, while
  // readyDay 130 still has 30 days to go.
  s.day = 100;
  // The fixture's own bases and forces would change the counts in the titles and chips, so each
  // test adds exactly the ones it expects to see.
  s.bases.clear();
  s.armies.clear();
  s.airWings.clear();
  s.fleets.clear();
  // Home bases are read from province buildings rather than from s.bases, so the four base
  // building types have to go as well. Other buildings stay.
  for (ProvinceState& p : s.provinces)
    std::erase_if(p.buildings.edit(), [](const BuildingInstance& b) {
      return b.type == BuildingType::armyBase || b.type == BuildingType::airBase ||
             b.type == BuildingType::navalBase || b.type == BuildingType::missileSilo;
    });
  // Enough money that no test is refused for lack of funds. The build test checks the exact sum
  // taken from the treasury.
  s.countries[kMe].treasury = 100'000;
  return s;
}

// Adds a working level 1 building. The index p is not checked, so it must be a valid fixture
// province.
void addBuilding(GameState& s, int p, BuildingType type) {
  s.provinces[static_cast<std::size_t>(p)].buildings.push_back(
      BuildingInstance{.type = type, .level = 1, .condition = 1});
}

// Appends a base and returns a reference into s.bases. Read what you need from it, usually the id,
// before the state is moved into openSheet(). The default readyDay lies before day 100 of
// basesWorld(), so a base is ready unless the test says otherwise.
ForeignBase& addBase(GameState& s, int owner, int host, int p, BaseKind kind, int readyDay = 50) {
  return s.bases.emplace_back(s.newId(), owner, host, p, kind, readyDay);
}

QString countryName(const GameState& s, int c) {
  return QString::fromStdString(s.nameOf(c));
}
// Takes the label from DeploySystem, so expected titles stay in step with the rules instead of
// repeating the Arabic names.
QString kindName(BaseKind k) {
  return QString::fromStdString(std::string(DeploySystem::baseLabel(k)));
}

// Shared steps for driving the sheet: openSheet() puts a prepared state on screen, button() and
// dialog() reach its widgets by object name, and baseById() reads the resulting state back.
// Widgets and bases are looked up afresh on each call because a click may rebuild the sheet or
// remove a base.
class BasesSheetTest : public test::GuidanceTest {
 protected:
  // Opens the state first, since that provides the controller, then attaches the fake session
  // before the sheet is shown, so the first build already sees the online mode. The frame lets the
  // sheet lay itself out before it is looked up.
  BasesSheet* openSheet(GameState s, bool online = false) {
    open(std::move(s));
    if (online) controller->online().setSession(&session);
    showBasesSheet(page, *controller);
    runFrame();
    return sheet();
  }
  BasesSheet* sheet() {
    // A widget scheduled with deleteLater() stays in the object tree until the event is processed,
    // so a lookup without this step could return one that has already been replaced.
    runDeferredDeletes();
    return findByName<BasesSheet>(&app, QStringLiteral("bases"));
  }
  QAbstractButton* button(const QString& name) {
    runDeferredDeletes();
    return findByName<QAbstractButton>(&app, name);
  }
  QString toastText() {
    // Runs a frame first so that a toast raised by the last click is in place. With no toast
    // showing the result is a null string, which fails a text comparison instead of crashing.
    runFrame();
    return currentToast() ? currentToast()->text() : QString();
  }
  // Skips closed routes, because a dismissed dialog can remain among the children for a while.
  // Returns null when none is open, so tests can assert on the pointer.
  DialogRoute* dialog(const QString& name) {
    for (DialogRoute* r : app.findChildren<DialogRoute*>())
      if (!r->closed() && r->objectName() == name) return r;
    return nullptr;
  }
  // Finds the route by the name of a widget it contains, at any depth, because the frame's name
  // sits on the content and not on the route.
  SheetRoute* openSheetRoute(const QString& frame) {
    for (SheetRoute* r : app.findChildren<SheetRoute*>())
      if (r->findChild<QWidget*>(frame)) return r;
    return nullptr;
  }
  // Points into the controller's live state and gives null once the base is gone, which is how the
  // closing test detects success. Do not hold the pointer across a command that may add or remove
  // bases.
  const ForeignBase* baseById(std::int64_t id) {
    for (const ForeignBase& b : controller->state().bases)
      if (b.id == id) return &b;
    return nullptr;
  }

  // Records the commands sent while online in sent and holds them until the test calls answer().
  // It belongs to the fixture, so its record carries over between the cases of a loop inside one
  // test.
  test::FakeOnlineSession session;
};

// ---- The three groups -------------------------------------------------------------------------

TEST_F(BasesSheetTest, WithoutBasesBothEmptyTextsAndNoHostedSection) {
  BasesSheet* s = openSheet(basesWorld());
  ASSERT_TRUE(s);
  const BasesView& v = s->view();
  EXPECT_EQ(v.abroadTitle, QStringLiteral("في الخارج (0)"));
  EXPECT_EQ(v.abroadEmpty, QStringLiteral("لا قواعد خارجية بعد."));
  EXPECT_EQ(v.homeTitle, QStringLiteral("داخل البلاد (0)"));
  EXPECT_EQ(v.homeEmpty, QStringLiteral("لا قواعد بعد. ابنِها من \"مشروع جديد\" ← عسكري."));
  // The hosted group behaves differently from the other two: with nothing to list it has neither a
  // title nor an empty text, and its title widget is not built at all.
  EXPECT_TRUE(v.hostedTitle.isEmpty());
  EXPECT_EQ(app.findChild<QWidget*>(QStringLiteral("bases-hosted-title")), nullptr);
  // Checks that the widget shows the view's text, since the expectations above only read the view.
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("bases-home-empty"))->text(), v.homeEmpty);
}

// What counts as home is control, not original ownership. Five base buildings are placed, but
// arvNorth is occupied by Kestria, so only four rows appear, and the occupied kesMarsh is one of
// them.
TEST_F(BasesSheetTest, HomeRowsFollowControlAndAreLabelledByTheFirstPlace) {
  GameState w = basesWorld();
  addBuilding(w, province::arvCapital, BuildingType::armyBase);
  addBuilding(w, province::arvCapital, BuildingType::airBase);
  addBuilding(w, province::arvHighland, BuildingType::missileSilo);
  // Kestria's marsh is ours by occupation; our north is Kestria's by occupation.
  w.provinces[province::kesMarsh].occupier = kMe;
  addBuilding(w, province::kesMarsh, BuildingType::navalBase);
  w.provinces[province::arvNorth].occupier = country::kestria;
  addBuilding(w, province::arvNorth, BuildingType::armyBase);
  BasesSheet* s = openSheet(std::move(w));
  const GameState& st = controller->state();
  const std::vector<StrikeAim> aims = strikeAimsOf(*controller, kMe);
  // Rebuilds the expected place label: the name of the first strike aim in the province, or the
  // province name when it has no aim. Taking the first match matters where a province holds
  // several aims.
  auto label = [&](int p) {
    for (const StrikeAim& a : aims)
      if (a.province == p) return a.name;
    return provinceName(st, p);
  };
  const BuildingDefMap& defs = buildingDefs();
  auto title = [&](BuildingType t, int p) {
    return QString::fromStdString(defs.at(t).name) + QStringLiteral(" · ") + label(p);
  };
  struct Row {
    int province;
    BuildingType type;
  };
  // Order is part of the check. Both capital buildings come first, in the order they were added,
  // and the row number also appears in button names such as bases-home-0-map.
  const Row expected[] = {{province::arvCapital, BuildingType::armyBase},
                          {province::arvCapital, BuildingType::airBase},
                          {province::arvHighland, BuildingType::missileSilo},
                          {province::kesMarsh, BuildingType::navalBase}};
  const BasesView& v = s->view();
  ASSERT_EQ(v.home.size(), std::size(expected));
  for (std::size_t i = 0; i < v.home.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(v.home[i].province, expected[i].province);
    EXPECT_EQ(v.home[i].title, title(expected[i].type, expected[i].province));
    // The subtitle uses the province name even where the title uses the name of a place inside it.
    EXPECT_EQ(v.home[i].subtitle, QStringLiteral("إقليم ") + provinceName(st, expected[i].province));
  }
  // The expected titles above come from the same aims the sheet may use, so one literal name pins
  // the result down independently.
  EXPECT_EQ(v.home[0].title,
            QString::fromStdString(defs.at(BuildingType::armyBase).name) + QStringLiteral(" · بارسان"))
      << "the capital city names its province";
  EXPECT_EQ(v.homeTitle, QStringLiteral("داخل البلاد (4)"));
  EXPECT_TRUE(v.homeEmpty.isEmpty());

  // Row 0 is the army base in the capital, so the map must open on that province. A home base
  // opens at zoom 4, while picking a target from a base abroad uses zoom 3.
  button(QStringLiteral("bases-home-0-map"))->click();
  const OpenMap& map = navigator.last<OpenMap>();
  EXPECT_EQ(map.province, province::arvCapital);
  EXPECT_EQ(map.zoom, 4);
}

// ---- Hosted bases -----------------------------------------------------------------------------

TEST_F(BasesSheetTest, HostedCardChipsAndButtons) {
  struct Case {
    const char* name;
    bool banned;
    int violations;
    int lastAttack;  // days ago, -1 for none
    // Going online hides the size of the guest's force: the troops chip is replaced by a text
    // saying the number is secret.
    bool online;
    std::vector<BaseChip> chips;
    QString ban;
    // Closing needs both a standing ban and at least one violation. A ban that is being kept, or
    // an attack made before any ban, is not enough.
    bool closable;
  };
  const QString secret = QStringLiteral("حجم قواتها سري");
  const QString troops = QStringLiteral("1,200 جندي");
  // Chips keep a fixed order: troops, ban, violations, last attack. A chip whose fact is missing
  // is left out, so the quiet base shows only its troops. The ban and violation chips are the red
  // ones, which is the second value in their braces.
  const Case cases[] = {
      {"quiet", false, 0, -1, false, {{troops}}, QStringLiteral("منع الهجمات من القاعدة"), false},
      {"banned, kept",
       true,
       0,
       -1,
       false,
       {{troops}, {QStringLiteral("الهجمات منها ممنوعة"), true}},
       QStringLiteral("رفع المنع"),
       false},
      {"banned, broken today",
       true,
       2,
       0,
       true,
       {{secret},
        {QStringLiteral("الهجمات منها ممنوعة"), true},
        {QStringLiteral("خالفت المنع مرتين"), true},
        {QStringLiteral("آخر هجوم منها قبل 0 يوماً")}},
       QStringLiteral("رفع المنع"),
       true},
      {"attacked before any ban",
       false,
       0,
       7,
       false,
       {{troops}, {QStringLiteral("آخر هجوم منها قبل 7 أيام")}},
       QStringLiteral("منع الهجمات من القاعدة"),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState w = basesWorld();
    ForeignBase& b = addBase(w, country::baltora, kMe, province::arvWest, BaseKind::army);
    b.banned = c.banned;
    b.violations = c.violations;
    // Turns days ago into a calendar day: with the world on day 100, 7 becomes day 93 and 0
    // becomes day 100. For -1 the field is left unset, which must remove the chip rather than show
    // an age.
    if (c.lastAttack >= 0) b.lastAttack = static_cast<int>(w.day) - c.lastAttack;
    w.armies.emplace_back(w.newId(), country::baltora, "الضيف", province::arvWest,
                          UnitMap{{UnitType::infantry, 1200}});
    // This second guest army stands in the same province but has a sea target, so it counts as
    // sailing. The chip must say 1,200 and not 1,700.
    Army& sailing = w.armies.emplace_back(w.newId(), country::baltora, "البحار", province::arvWest,
                                          UnitMap{{UnitType::infantry, 500}});
    sailing.seaTarget = province::arvCape;
    const std::int64_t id = b.id;
    BasesSheet* s = openSheet(std::move(w), c.online);
    ASSERT_EQ(s->view().hosted.size(), 1u);
    const HostedBaseView& h = s->view().hosted[0];
    EXPECT_EQ(s->view().hostedTitle, QStringLiteral("قواعد أجنبية على أرضنا (1)"));
    // The title is owner, kind and place. The place is cut out of baseLabelOf() by dropping
    // everything before its first separator.
    EXPECT_EQ(h.title, countryName(controller->state(), country::baltora) + QStringLiteral(" · ") +
                           kindName(BaseKind::army) + QStringLiteral(" · ") +
                           baseLabelOf(*controller, *baseById(id)).section(QStringLiteral(" · "), 1));
    EXPECT_EQ(h.chips, c.chips);
    EXPECT_EQ(h.banLabel, c.ban);
    const QString key = QStringLiteral("bases-hosted-") + QString::number(id);
    EXPECT_EQ(button(key + QStringLiteral("-ban"))->text(), c.ban);
    // The close button is present in every case. When closing is not allowed it is disabled and
    // its text gives the condition.
    QAbstractButton* close = button(key + QStringLiteral("-close"));
    EXPECT_EQ(close->isEnabled(), c.closable);
    EXPECT_EQ(close->text(), c.closable ? QStringLiteral("إغلاق القاعدة وطرد قواتها")
                                        : QStringLiteral("الإغلاق بعد مخالفة المنع"));
    // Teardown order matters: the sheets were given the controller by reference, so they are
    // closed before it is reset. The deferred deletes then clear the old widgets, which would
    // otherwise answer to the same names in the next case.
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    controller.reset();
    runDeferredDeletes();
  }
}

// Walks one hosted base through its whole life: ban, breach, lifted ban, second ban and breach,
// then a closing that is first declined and then confirmed.
TEST_F(BasesSheetTest, BanThenCloseAfterABreachAndLiftingDisablesClosingAgain) {
  GameState w = basesWorld();
  const std::int64_t id = addBase(w, country::baltora, kMe, province::arvWest, BaseKind::army).id;
  openSheet(std::move(w));
  const QString key = QStringLiteral("bases-hosted-") + QString::number(id);

  button(key + QStringLiteral("-ban"))->click();
  EXPECT_EQ(toastText(), QStringLiteral("مُنعت الهجمات من القاعدة، وأُبلغ صاحبها"));
  ASSERT_TRUE(baseById(id)->banned);
  EXPECT_FALSE(button(key + QStringLiteral("-close"))->isEnabled()) << "banned but not yet broken";

  // The owner breaks the ban; the sheet follows at the next notification.
  const_cast<ForeignBase*>(baseById(id))->violations = 1;
  // The violation was written straight into the state, so nothing has told the sheet about it.
  // Without this refresh and the frame after it, the close button would keep its old disabled
  // state.
  controller->refresh();
  runFrame();
  ASSERT_TRUE(button(key + QStringLiteral("-close"))->isEnabled());
  button(key + QStringLiteral("-ban"))->click();
  EXPECT_EQ(toastText(), QStringLiteral("رُفع المنع"));
  // Lifting the ban resets the count to zero, so an old breach cannot be used to close the base
  // after a later ban.
  EXPECT_EQ(baseById(id)->violations, 0);
  EXPECT_FALSE(button(key + QStringLiteral("-close"))->isEnabled()) << "lifting the ban forgives the breach";

  // Banned and broken again: the close asks first, "تراجع" keeps the base, "أغلقها" closes it.
  button(key + QStringLiteral("-ban"))->click();
  const_cast<ForeignBase*>(baseById(id))->violations = 1;
  controller->refresh();
  runFrame();
  test::ScriptedDialogs dialogs;
  // Answers are used in order: the first click on close gets false and the base stays, the second
  // gets true and the base goes.
  dialogs.answers = {false, true};
  button(key + QStringLiteral("-close"))->click();
  ASSERT_EQ(dialogs.confirms.size(), 1u);
  const QString owner = countryName(controller->state(), country::baltora);
  EXPECT_EQ(dialogs.confirms[0].title, QStringLiteral("إغلاق القاعدة"));
  EXPECT_EQ(dialogs.confirms[0].text, QStringLiteral("تُغلق قاعدة ") + owner +
                                          QStringLiteral(" وتعود قواتها وصواريخها إلى بلادها. ستغضب ") +
                                          owner + QStringLiteral("."));
  EXPECT_EQ(dialogs.confirms[0].accept, QStringLiteral("أغلقها"));
  EXPECT_EQ(dialogs.confirms[0].cancel, QStringLiteral("تراجع"));
  EXPECT_NE(baseById(id), nullptr);
  button(key + QStringLiteral("-close"))->click();
  EXPECT_EQ(baseById(id), nullptr);
  EXPECT_EQ(toastText(), QStringLiteral("أُغلقت القاعدة وعادت قواتها إلى بلادها"));
  // The only hosted base is gone, so the whole group disappears again instead of showing a count
  // of zero.
  EXPECT_TRUE(sheet()->view().hostedTitle.isEmpty());
}

// ---- Sending an army --------------------------------------------------------------------------

TEST_F(BasesSheetTest, SendArmyOffersArmiesAshoreAndElsewhereAndOpensThePlanner) {
  GameState w = basesWorld();
  addBuilding(w, province::arvCapital, BuildingType::armyBase);
  // The only army the picker should offer. Each of the three added below fails one condition: it
  // already stands at the base, it is at sea, or it belongs to another country.
  const std::int64_t away =
      w.armies.emplace_back(w.newId(), kMe, "الثاني", province::arvWest, UnitMap{{UnitType::infantry, 3000}})
          .id;
  w.armies.emplace_back(w.newId(), kMe, "المقيم", province::arvCapital, UnitMap{{UnitType::infantry, 10}});
  w.armies.emplace_back(w.newId(), kMe, "البحري", province::arvCape, UnitMap{{UnitType::infantry, 10}})
      .seaTarget = province::sunWest;
  w.armies.emplace_back(w.newId(), country::baltora, "الغريب", province::balCapital,
                        UnitMap{{UnitType::infantry, 10}});
  openSheet(w);

  // Asks for the choices directly first, so a wrong filter is told apart from a fault in the
  // picker's widgets.
  const std::vector<BaseArmyChoice> choices = baseArmyChoices(*controller, province::arvCapital);
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_EQ(choices[0].army, away);
  EXPECT_EQ(choices[0].title, QStringLiteral("الثاني"));
  EXPECT_EQ(choices[0].line,
            provinceName(controller->state(), province::arvWest) + QStringLiteral(" · 3,000 جندي"));

  button(QStringLiteral("bases-home-0-send"))->click();
  runFrame();
  // Picker rows are named by army id, not by position, so this click does not depend on their
  // order.
  button(QStringLiteral("bases-army-") + QString::number(away))->click();
  runFrame();
  const ShowDeploySheet& deploy = navigator.last<ShowDeploySheet>();
  EXPECT_EQ(deploy.army, away);
  // The planner opens with the base's province already set as destination. The attack button of a
  // base abroad leaves it empty instead.
  EXPECT_EQ(deploy.dest, province::arvCapital);

  // With every army gone there is nothing to send.
  controller->stateForTests().armies.clear();
  // The armies were removed behind the simulation's back, so its index is rebuilt before anything
  // reads it. Otherwise it could still refer to armies that no longer exist.
  controller->simForTests().index.rebuild();
  controller->refresh();
  runFrame();
  button(QStringLiteral("bases-home-0-send"))->click();
  EXPECT_EQ(toastText(), QStringLiteral("لا جيوش متاحة. شكّل جيشاً من شاشة الجيش"));
}

// ---- A base abroad -------------------------------------------------------------------------------

TEST_F(BasesSheetTest, ABaseBeingBuiltShowsOnlyItsDaysTheMapAndTheRush) {
  GameState w = basesWorld();
  const std::int64_t id = addBase(w, kMe, country::baltora, province::balCapital, BaseKind::air, 130).id;
  // A war is started so that the missing strike button can only be explained by the unfinished
  // base, not by peace.
  startWar(w, kMe, country::kestria);
  BasesSheet* s = openSheet(std::move(w));
  ASSERT_EQ(s->view().abroad.size(), 1u);
  const AbroadBaseView& a = s->view().abroad[0];
  EXPECT_FALSE(a.ready);
  EXPECT_EQ(a.title, kindName(BaseKind::air) + QStringLiteral(" · تاليس"));
  // Day 100 with readyDay 130 leaves 30 days, shown in place of the word for ready.
  EXPECT_EQ(a.subtitle,
            countryName(controller->state(), country::baltora) + QStringLiteral(" · تجهز خلال 30 يوماً"));
  // The rush key carries the base id, so two bases under construction cannot share one rush.
  EXPECT_EQ(a.rushKey, QStringLiteral("rush:base:") + QString::number(id));
  EXPECT_TRUE(a.chips.empty());
  EXPECT_EQ(a.missiles, BaseMissileButton::none) << "no strike while building, even at war";
  const QString key = QStringLiteral("bases-abroad-") + QString::number(id);
  // The map and the rush are useful before the base is finished, so these buttons exist while the
  // ones that need a working base are absent.
  EXPECT_NE(app.findChild<QWidget*>(key + QStringLiteral("-map")), nullptr);
  EXPECT_NE(app.findChild<QWidget*>(key + QStringLiteral("-rush")), nullptr);
  for (const char* absent : {"-reinforce", "-send", "-missiles", "-chips"})
    EXPECT_EQ(app.findChild<QWidget*>(key + QString::fromLatin1(absent)), nullptr) << absent;
}

// War decides whether strike buttons appear at all, and the base's stock decides which missile
// button it is. At war an empty stock gives homeStrikes and any missile gives fromBase, even when
// there are only interceptors.
TEST_F(BasesSheetTest, AReadyBaseChipsAndStrikeButtonsFollowWarAndStock) {
  struct Case {
    const char* name;
    BaseKind kind;
    bool atWar;
    UnitMap missiles;
    bool banned;
    int violations;
    std::vector<QString> chips;
    BaseMissileButton button;
  };
  // The troops chip comes first, then what the kind of base holds: aircraft out of 60 for an air
  // base, ships for a naval base. Missiles are shown only when there are some, and a host's ban
  // comes last together with its violation count.
  const Case cases[] = {
      {"air base at peace",
       BaseKind::air,
       false,
       {},
       false,
       0,
       {QStringLiteral("2,000 جندي في جيش واحد"), QStringLiteral("12 / 60 طائرة")},
       BaseMissileButton::none},
      {"air base at war without missiles",
       BaseKind::air,
       true,
       {},
       false,
       0,
       {QStringLiteral("2,000 جندي في جيش واحد"), QStringLiteral("12 / 60 طائرة")},
       BaseMissileButton::homeStrikes},
      {"naval base with interceptors only",
       BaseKind::naval,
       true,
       UnitMap{{UnitType::interceptor, 5}},
       false,
       0,
       {QStringLiteral("2,000 جندي في جيش واحد"), QStringLiteral("0 سفينة"), QStringLiteral("5 صواريخ")},
       BaseMissileButton::fromBase},
      {"banned army base",
       BaseKind::army,
       true,
       UnitMap{{UnitType::cruiseMissile, 3}},
       true,
       2,
       {QStringLiteral("2,000 جندي في جيش واحد"), QStringLiteral("3 صواريخ"),
        QStringLiteral("بالتورا منعت الهجمات منها · مخالفات 2")},
       BaseMissileButton::fromBase},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState w = basesWorld();
    ForeignBase& b = addBase(w, kMe, country::baltora, province::balCapital, c.kind);
    b.missiles = c.missiles;
    b.banned = c.banned;
    b.violations = c.violations;
    const std::int64_t id = b.id;
    if (c.atWar) startWar(w, kMe, country::kestria);
    const std::int64_t army = w.armies
                                  .emplace_back(w.newId(), kMe, "الحامية", province::balCapital,
                                                UnitMap{{UnitType::infantry, 2000}})
                                  .id;
    // An army of ours that is putting to sea from the same province. It must neither add its 50
    // men to the troops chip nor get an attack button, so a.armies holds only the garrison.
    w.armies.emplace_back(w.newId(), kMe, "المبحر", province::balCapital, UnitMap{{UnitType::infantry, 50}})
        .seaTarget = province::sunWest;
    const std::int64_t wing = w.airWings
                                  .emplace_back(w.newId(), kMe, province::balCapital, AirMission::support,
                                                UnitMap{{UnitType::fighterGen4, 12}})
                                  .id;
    // An empty second wing at the same base. It leaves the aircraft count at 12 and shows that the
    // air strike takes the first wing rather than the last.
    w.airWings.emplace_back(w.newId(), kMe, province::balCapital, AirMission::support, UnitMap{});
    BasesSheet* s = openSheet(std::move(w));
    ASSERT_EQ(s->view().abroad.size(), 1u);
    const AbroadBaseView& a = s->view().abroad[0];
    EXPECT_TRUE(a.ready);
    EXPECT_TRUE(a.subtitle.endsWith(QStringLiteral(" · جاهزة")));
    std::vector<QString> chips;
    for (const BaseChip& chip : a.chips) chips.push_back(chip.text);
    EXPECT_EQ(chips, c.chips);
    // Only the ban chip is red, and it is the last one, so looking at the final chip is enough.
    EXPECT_EQ(a.chips.back().red, c.banned);
    EXPECT_EQ(a.missiles, c.button);
    EXPECT_EQ(a.armies, std::vector<std::int64_t>{army});
    // The air strike depends on the war and on a wing being stationed there, not on the kind of
    // base. That is why the naval and army cases expect a wing too.
    EXPECT_EQ(a.airWing.has_value(), c.atWar);
    if (a.airWing) {
      EXPECT_EQ(*a.airWing, wing) << "the first wing based here";
    }
    const QString key = QStringLiteral("bases-abroad-") + QString::number(id);
    // The attack button is there in peace as well, because the first case runs this check without
    // a war.
    EXPECT_EQ(button(key + QStringLiteral("-attack-") + QString::number(army))->text(),
              QStringLiteral("هجوم بـالحامية"));
    if (c.button == BaseMissileButton::none) {
      EXPECT_EQ(app.findChild<QWidget*>(key + QStringLiteral("-missiles")), nullptr);
      EXPECT_EQ(app.findChild<QWidget*>(key + QStringLiteral("-air")), nullptr);
    } else {
      EXPECT_EQ(button(key + QStringLiteral("-missiles"))->text(),
                c.button == BaseMissileButton::fromBase ? QStringLiteral("ضربة صاروخية من القاعدة")
                                                        : QStringLiteral("ضربة صاروخية"));
    }
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    controller.reset();
    // A toast is not part of any sheet, so closing the routes does not remove it, and it could be
    // taken for one from the next case.
    if (currentToast()) currentToast()->remove();
    runDeferredDeletes();
  }
}

// The same missile button leads to different places depending on the stock: interceptors alone
// give only a toast, while an empty stock sends the player to the military sheet.
TEST_F(BasesSheetTest, StrikeButtonsOpenTheirFlows) {
  GameState w = basesWorld();
  ForeignBase& b = addBase(w, kMe, country::baltora, province::balCapital, BaseKind::air);
  b.missiles = UnitMap{{UnitType::interceptor, 5}};
  const std::int64_t id = b.id;
  startWar(w, kMe, country::kestria);
  const std::int64_t army =
      w.armies
          .emplace_back(w.newId(), kMe, "الحامية", province::balCapital, UnitMap{{UnitType::infantry, 20}})
          .id;
  openSheet(std::move(w));
  const QString key = QStringLiteral("bases-abroad-") + QString::number(id);

  button(key + QStringLiteral("-missiles"))->click();
  EXPECT_EQ(toastText(), QStringLiteral("لا صواريخ هجومية في القاعدة: انقلها من \"تعزيز القاعدة\""));
  EXPECT_TRUE(navigator.requests.empty()) << "no map for defensive missiles";

  button(key + QStringLiteral("-attack-") + QString::number(army))->click();
  EXPECT_EQ(navigator.last<ShowDeploySheet>().army, army);
  // No destination is filled in: the button fixes the attacking army and leaves the target to the
  // planner.
  EXPECT_EQ(navigator.last<ShowDeploySheet>().dest, std::nullopt);

  // Emptying the stock changes the button from fromBase to homeStrikes, which opens tab 3 of the
  // military sheet. The refresh is needed because this edit bypasses the commands.
  const_cast<ForeignBase*>(baseById(id))->missiles = {};
  controller->refresh();
  runFrame();
  button(key + QStringLiteral("-missiles"))->click();
  EXPECT_EQ(navigator.last<ShowMilitarySheet>().tab, 3);
}

// ---- Reinforcing --------------------------------------------------------------------------------

TEST_F(BasesSheetTest, WhatFitsWhichBase) {
  struct Case {
    BaseKind kind;
    UnitType type;
    bool fits;
  };
  // Aircraft need an air base, ships need a naval base or a shipyard, and the satellite fits
  // neither base tried here. Infantry and cruise missiles are each checked at one base that takes
  // them.
  const Case cases[] = {
      {BaseKind::army, UnitType::infantry, true},      {BaseKind::shipyard, UnitType::cruiseMissile, true},
      {BaseKind::naval, UnitType::fighterGen4, false}, {BaseKind::air, UnitType::fighterGen4, true},
      {BaseKind::air, UnitType::frigate, false},       {BaseKind::naval, UnitType::frigate, true},
      {BaseKind::shipyard, UnitType::frigate, true},   {BaseKind::army, UnitType::frigate, false},
      {BaseKind::air, UnitType::navSatellite, false},  {BaseKind::army, UnitType::navSatellite, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(baseUnitFits(c.kind, c.type), c.fits) << toName(c.kind) << " " << toName(c.type);
}

// Checks the offer and the totals as plain functions first, then takes the same choice through the
// dialog, so the cost on screen can be compared with the computed one.
TEST_F(BasesSheetTest, ReinforcementOfferSlidersCostAndCommand) {
  GameState w = basesWorld();
  const std::int64_t id = addBase(w, kMe, country::baltora, province::balCapital, BaseKind::naval).id;
  CountryState& me = w.countries[kMe];
  me.depot.clear();
  // The four stocks each have a purpose: 250 infantry for a stepped slider, 1 missile for a
  // continuous one, and fighters and a satellite that a naval base must not be offered.
  me.depot.insertOrAssign(UnitType::infantry, 250);
  me.depot.insertOrAssign(UnitType::cruiseMissile, 1);
  me.depot.insertOrAssign(UnitType::fighterGen4, 9);
  me.depot.insertOrAssign(UnitType::navSatellite, 2);
  openSheet(std::move(w));
  const ForeignBase& base = *baseById(id);

  const std::vector<ReinforceRow> offer = reinforceOffer(*controller, base);
  ASSERT_EQ(offer.size(), 2u) << "no aircraft at a naval base, no space units anywhere";
  EXPECT_EQ(offer[0].type, UnitType::infantry);
  EXPECT_EQ(offer[0].maximum, 250);
  // A large stock gets a limited number of stops, here 200 for 250 men. A stock of one has no
  // useful steps, so its slider moves freely and the amount is rounded.
  EXPECT_EQ(offer[0].steps, 200);
  EXPECT_EQ(offer[1].type, UnitType::cruiseMissile);
  EXPECT_EQ(offer[1].steps, 0) << "continuous";

  const ReinforceTotals none = reinforceTotals(*controller, base, offer, {});
  EXPECT_FALSE(none.sendEnabled);
  // The infantry entry of zero must be dropped from the units sent, while the missile alone is
  // enough to enable sending.
  const UnitMap chosen{{UnitType::infantry, 0}, {UnitType::cruiseMissile, 1}};
  const ReinforceTotals some = reinforceTotals(*controller, base, offer, chosen);
  EXPECT_TRUE(some.sendEnabled);
  EXPECT_EQ(some.units, (UnitMap{{UnitType::cruiseMissile, 1}}));
  EXPECT_EQ(some.costText,
            QStringLiteral("تكلفة النقل: ") +
                Fmt::money(controller->sim().deploy().reinforceCost(kMe, province::balCapital, some.units)));

  // Through the dialog: the one missile's continuous slider, then the command.
  const QString key = QStringLiteral("bases-abroad-") + QString::number(id);
  button(key + QStringLiteral("-reinforce"))->click();
  ASSERT_TRUE(dialog(QStringLiteral("bases-reinforce")));
  QAbstractButton* send = button(QStringLiteral("bases-reinforce-yes"));
  EXPECT_FALSE(send->isEnabled());
  QSlider* slider = findByName<QSlider>(&app, QStringLiteral("bases-reinforce-cruiseMissile-slider"));
  // Two thirds of the way along a slider that runs up to one missile is about 0.67, which has to
  // round to a whole missile. The cost label and the stock after sending both confirm the 1.
  slider->setValue(slider->maximum() * 2 / 3);
  EXPECT_TRUE(send->isEnabled());
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("bases-reinforce-cost"))->text(), some.costText);
  send->click();
  EXPECT_EQ(toastText(), QStringLiteral("وصلت التعزيزات إلى القاعدة"));
  // Reinforcing with missiles adds to the base's own stock, which is what its strikes draw on
  // later.
  EXPECT_EQ(baseById(id)->missiles.valueOr(UnitType::cruiseMissile, 0), 1);

  // Nothing left that fits.
  controller->stateForTests().countries[kMe].depot.clear();
  // Removes the success toast so that the next toastText() cannot read it again.
  currentToast()->remove();
  controller->refresh();
  runFrame();
  button(key + QStringLiteral("-reinforce"))->click();
  EXPECT_EQ(
      toastText(),
      QStringLiteral("لا شيء في المستودع (ولا في أسراب الوطن) يناسب هذه القاعدة: اصنع أو اشترِ وحدات أولاً"));
}

// ---- Striking -----------------------------------------------------------------------------------

TEST_F(BasesSheetTest, TheReachTheTargetsAndTheSalvo) {
  GameState w = basesWorld();
  ForeignBase& b = addBase(w, kMe, country::baltora, province::balCapital, BaseKind::air);
  b.missiles =
      UnitMap{{UnitType::interceptor, 9}, {UnitType::shortRangeBallistic, 3}, {UnitType::cruiseMissile, 10}};
  // A copy, because b refers into w, which is moved into the controller below.
  const ForeignBase base = b;
  startWar(w, kMe, country::kestria);
  openSheet(std::move(w));
  const GameState& s = controller->state();
  const double cruise = unitDef(UnitType::cruiseMissile).range;
  const double srbm = unitDef(UnitType::shortRangeBallistic).range;
  ASSERT_GT(cruise, srbm);
  // The nine interceptors play no part in the reach. With only them in stock there is no reach at
  // all, which is nullopt and not zero.
  EXPECT_EQ(baseMissileReach(base), cruise) << "the longest offensive range";
  ForeignBase defensive = base;
  defensive.missiles = UnitMap{{UnitType::interceptor, 9}};
  EXPECT_EQ(baseMissileReach(defensive), std::nullopt);

  // The real distance on the atlas serves as the reach in the cases below, so they test the exact
  // limit whatever the fixture's geography is.
  const double km = s.atlasRef().distanceKm(province::balCapital, province::kesCapital);
  struct Case {
    const char* name;
    std::int64_t target;
    double reach;
    bool aircraft;
    std::optional<QString> refusal;
  };
  const QString noWar = QStringLiteral("الهدف يجب أن يكون لدولة في حرب معنا");
  // The limit is inclusive: a reach equal to the distance is accepted and one kilometre less is
  // refused. The last three cases use a reach of 1e6 km, so only the missing war with the target's
  // owner can explain the refusal.
  const Case cases[] = {
      {"exactly at the reach", province::kesCapital, km, false, std::nullopt},
      {"just beyond", province::kesCapital, km - 1, false,
       QStringLiteral("الهدف أبعد من مدى صواريخ القاعدة (") + QString::number(std::lround(km - 1)) +
           QStringLiteral(" كم)")},
      {"aircraft beyond", province::kesCapital, km - 1, true,
       QStringLiteral("الهدف أبعد من مدى طائرات القاعدة (") + QString::number(std::lround(km - 1)) +
           QStringLiteral(" كم)")},
      {"a country at peace", province::sunWest, 1e6, false, noWar},
      {"our own land", province::arvWest, 1e6, true, noWar},
      {"no man's land", province::frontier, 1e6, false, noWar},
  };
  for (const Case& c : cases)
    EXPECT_EQ(baseTargetRefusal(*controller, base, c.reach, c.aircraft, c.target), c.refusal) << c.name;
  // Written as a comparison so it holds on either side: beyond 1500 km the aircraft are refused,
  // otherwise kesCapital is accepted.
  EXPECT_EQ(
      baseTargetRefusal(*controller, base, kBaseAircraftReachKm, true, province::kesCapital).has_value(),
      km > 1500);

  EXPECT_EQ(baseUsableMissiles(base, srbm),
            (UnitMap{{UnitType::shortRangeBallistic, 3}, {UnitType::cruiseMissile, 10}}))
      << "a range equal to the distance reaches";
  // One kilometre past the shorter range removes all 3 ballistic missiles and leaves the 10 cruise
  // missiles.
  EXPECT_EQ(baseUsableMissiles(base, srbm + 1), (UnitMap{{UnitType::cruiseMissile, 10}}));
  // The opening salvo takes up to 4 of each type: a stock of 3 stays 3 and a stock of 10 becomes
  // 4. At distance 0 every offensive missile is usable, and the interceptors are still left out.
  EXPECT_EQ(baseStrikeStart(baseUsableMissiles(base, 0)),
            (UnitMap{{UnitType::shortRangeBallistic, 3}, {UnitType::cruiseMissile, 4}}));
}

// Runs online so the exact commands can be read from the session instead of being judged by their
// effect. The base is banned to show that a host's ban warns the player but does not stop the
// strike.
TEST_F(BasesSheetTest, AMissileStrikeAndAnAirStrikeGoOutFromTheBase) {
  GameState w = basesWorld();
  ForeignBase& b = addBase(w, kMe, country::baltora, province::balCapital, BaseKind::air);
  b.missiles = UnitMap{{UnitType::cruiseMissile, 10}};
  b.banned = true;
  const std::int64_t id = b.id;
  startWar(w, kMe, country::kestria);
  const std::int64_t wing = w.airWings
                                .emplace_back(w.newId(), kMe, province::balCapital, AirMission::support,
                                              UnitMap{{UnitType::fighterGen4, 6}})
                                .id;
  openSheet(std::move(w), true);
  const QString key = QStringLiteral("bases-abroad-") + QString::number(id);

  button(key + QStringLiteral("-missiles"))->click();
  const OpenMap& map = navigator.last<OpenMap>();
  EXPECT_EQ(map.province, province::balCapital);
  EXPECT_EQ(map.zoom, 3);
  ASSERT_TRUE(map.pick);
  EXPECT_EQ(map.pick->prompt, QStringLiteral("اختر هدفاً لصواريخ القاعدة"));
  EXPECT_EQ(map.pick->confirmLabel, QStringLiteral("اضرب هنا"));
  // The map itself refuses a bad target through this validator, with the same text as
  // baseTargetRefusal(), so the player learns the reason before confirming.
  EXPECT_EQ(map.pick->validator(province::sunWest), QStringLiteral("الهدف يجب أن يكون لدولة في حرب معنا"));
  // Stands in for the player confirming a province on the map: it answers the latest request, and
  // that answer opens the strike dialog.
  navigator.complete<OpenMap>(navigator.requests.size() - 1,
                              std::optional<std::int64_t>(province::kesCapital));
  runFrame();
  ASSERT_TRUE(dialog(QStringLiteral("bases-strike")));
  EXPECT_NE(app.findChild<QLabel*>(QStringLiteral("bases-strike-ban")), nullptr);
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("bases-strike-title"))->text(),
            QStringLiteral("ضربة من القاعدة على ") + provinceName(controller->state(), province::kesCapital));
  button(QStringLiteral("bases-strike-kind-energy"))->click();
  button(QStringLiteral("bases-strike-yes"))->click();
  ASSERT_EQ(session.sent.size(), 1u);
  const std::string place = provinceName(controller->state(), province::kesCapital).toStdString();
  // Four missiles are sent although the base holds ten, because the dialog starts from
  // baseStrikeStart() and the test leaves the amount alone. The id at the end names the base as
  // the origin of the strike.
  EXPECT_EQ(session.sent[0], GameCommand::strike(province::kesCapital, UnitMap{{UnitType::cruiseMissile, 4}},
                                                 StrikeTarget::energy, place, id));
  // The first command has to be answered before the sheet is used again, as it is still waiting
  // for its result.
  session.answer(CommandResult::done("ok"));
  runFrame();

  button(key + QStringLiteral("-air"))->click();
  const OpenMap& air = navigator.last<OpenMap>();
  ASSERT_TRUE(air.pick);
  EXPECT_EQ(air.pick->prompt, QStringLiteral("اختر هدفاً لطيران القاعدة"));
  EXPECT_EQ(air.pick->confirmLabel, QStringLiteral("اقصف هنا"));
  navigator.complete<OpenMap>(navigator.requests.size() - 1, std::optional<std::int64_t>(province::kesMarsh));
  runFrame();
  // An air strike has no dialog for salvo or target kind: choosing the province sends the command
  // at once.
  ASSERT_EQ(session.sent.size(), 2u);
  // The order is given to the wing found at the base, so unlike the missile strike it carries no
  // base id.
  EXPECT_EQ(session.sent[1], GameCommand::wingMission(wing, AirMission::strike, province::kesMarsh));
  session.answer(CommandResult::done("ok"));
  // The toast is read only after the answer, because the wing has not been ordered out until the
  // command succeeds.
  EXPECT_EQ(toastText(), QStringLiteral("انطلق طيران القاعدة لقصف ") +
                             provinceName(controller->state(), province::kesMarsh));
}

// ---- Founding a base ----------------------------------------------------------------------------

TEST_F(BasesSheetTest, TheTreatyQuestionPutsTheSeaFirstForALandlockedPlayer) {
  const QString port = QString::fromStdString(treatyNames().at(TreatyType::navalPort));
  const QString rights = QString::fromStdString(treatyNames().at(TreatyType::baseRights));
  struct Case {
    int player;
    std::vector<TreatyType> order;
    QString portLine;
    QString rightsLine;
  };
  // For Kestria, which has no coast, the port moves to first place and its line adds that it is
  // the country's only way to the sea. Its base rights line no longer mentions naval bases, since
  // that treaty cannot give it one.
  const Case cases[] = {
      {kMe,
       {TreatyType::baseRights, TreatyType::navalPort},
       QStringLiteral("قاعدة بحرية وحوض بناء سفن على ساحلها: تصنع سفنك وتبحر منها"),
       QStringLiteral("قواعد برية وجوية وبحرية على أرضها")},
      {country::kestria,
       {TreatyType::navalPort, TreatyType::baseRights},
       QStringLiteral(
           "قاعدة بحرية وحوض بناء سفن على ساحلها: تصنع سفنك وتبحر منها، وهي طريق دولتك الوحيد إلى البحر"),
       QStringLiteral("قواعد برية وجوية على أرضها")},
  };
  for (const Case& c : cases) {
    GameState w = basesWorld();
    w.player = c.player;
    open(std::move(w));
    const std::vector<BaseTreatyOption> options = baseTreatyOptions(*controller, country::baltora);
    ASSERT_EQ(options.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(options[i].type, c.order[i]);
      const bool isPort = options[i].type == TreatyType::navalPort;
      EXPECT_EQ(options[i].title, isPort ? port : rights);
      EXPECT_EQ(options[i].line, isPort ? c.portLine : c.rightsLine);
    }
  }
}

// Each preset's label can carry the fee's share of our daily income, and the chance of acceptance
// stands beside it. The share needs a positive balance, and the chance needs a host run by the
// computer.
TEST_F(BasesSheetTest, FeePresetsTheirShareOfIncomeAndTheChance) {
  struct Case {
    const char* name;
    double lastBalance;
    bool online;
    bool humanHost;
    bool share;
    bool chance;
  };
  // A balance of zero or below has no meaningful percentage, so the label leaves the share out. A
  // human host's decision cannot be predicted, so only that case hides the chance.
  const Case cases[] = {
      {"offline with income", 200, false, false, true, true},
      {"no income", 0, false, false, false, true},
      {"a loss", -50, false, false, false, true},
      {"online, computer host", 200, true, false, true, true},
      {"online, human host", 200, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState w = basesWorld();
    w.countries[kMe].lastDayBalance = c.lastBalance;
    if (c.online) {
      // A host counts as human when the game is online and its country is among the players, so
      // the computer host case lists only us.
      w.settings.online = true;
      w.players = {kMe};
      if (c.humanHost) w.players.push_back(country::baltora);
    }
    open(std::move(w));
    if (c.online) controller->online().setSession(&session);
    const BaseFeeAsk ask = baseFeeAsk(*controller, country::baltora, TreatyType::baseRights);
    EXPECT_EQ(ask.title, QStringLiteral("قاعدة في بالتورا"));
    EXPECT_EQ(ask.text,
              QStringLiteral(
                  "لبناء قاعدة تحتاج معاهدة \"قاعدة عسكرية\" 30 سنة، تدفع فيها رسوماً يومية لـبالتورا. كلما "
                  "زادت الرسوم زادت فرصة القبول."));
    const double feeBase = controller->sim().diplomacy().feeBase(kMe, country::baltora);
    const std::pair<const char*, double> presets[] = {
        {"رسوم منخفضة", 0.004}, {"رسوم عادلة", 0.008}, {"رسوم سخية", 0.015}};
    ASSERT_EQ(ask.presets.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      // The presets are 0.4, 0.8 and 1.5 percent of the diplomacy system's fee base for this pair
      // of countries.
      const double fee = presets[i].second * feeBase;
      EXPECT_DOUBLE_EQ(ask.presets[i].fee, fee);
      QString label = QString::fromUtf8(presets[i].first) + QStringLiteral(": ") + Fmt::money(fee) +
                      QStringLiteral(" يومياً");
      if (c.share)
        label += QStringLiteral(" (") + QString::number(std::lround(fee / c.lastBalance * 100)) +
                 QStringLiteral("% من صافي دخلنا)");
      EXPECT_EQ(ask.presets[i].label, label);
      EXPECT_EQ(ask.presets[i].chance.isEmpty(), !c.chance);
    }
    controller.reset();
  }
  GameState w = basesWorld();
  open(std::move(w));
  EXPECT_EQ(baseFeeAsk(*controller, country::baltora, TreatyType::navalPort).title,
            QStringLiteral("ميناء بحري في بالتورا"));
}

// A host without coast can only grant base rights, so there is nothing to choose between and the
// fee dialog comes first. All three cases send the same request and differ only in who answers and
// whether a treaty then exists.
TEST_F(BasesSheetTest, ACoastlessHostGoesStraightToTheFeeAndTheAnswerDecidesWhatFollows) {
  struct Case {
    const char* name;
    bool humanHost;
    bool signs;  // the treaty stands once the request is answered
    QString toast;
    bool error;
  };
  const QString host = QStringLiteral("كستريا");
  const Case cases[] = {
      {"a human host is asked", true, false, QStringLiteral("أُرسل الطلب، انتظر ردهم"), false},
      {"refused", false, false, host + QStringLiteral(" رفضت. جرّب رسوماً أعلى أو حسّن العلاقات"), true},
      {"accepted", false, true, host + QStringLiteral(" وافقت! اختر الآن مكان القاعدة"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState w = basesWorld();
    w.settings.online = true;
    w.players = {kMe};
    if (c.humanHost) w.players.push_back(country::kestria);
    BasesSheet* s = openSheet(std::move(w), true);
    startBaseAbroad(s, *controller, country::kestria);
    runFrame();
    ASSERT_TRUE(dialog(QStringLiteral("bases-fee"))) << "no treaty question for a host without coast";
    EXPECT_EQ(app.findChild<QWidget*>(QStringLiteral("bases-treaty")), nullptr);
    EXPECT_EQ(app.findChild<QLabel*>(QStringLiteral("bases-fee-chance-0")) == nullptr, c.humanHost);
    // The presets are numbered from zero, so this is the middle one, matching the 0.008 used for
    // the expected fee.
    button(QStringLiteral("bases-fee-1"))->click();
    runFrame();
    ASSERT_EQ(session.sent.size(), 1u);
    const double fee = 0.008 * controller->sim().diplomacy().feeBase(kMe, country::kestria);
    TreatyDraft draft{.type = TreatyType::baseRights, .years = 30, .terms = {}};
    draft.terms["feePerDay"] = fee;
    EXPECT_EQ(session.sent[0], GameCommand::treaty(country::kestria, draft));
    // The signature is put into the state before the answer arrives. The answer itself is the same
    // "ok" in every case, so acceptance has to be read from the treaty now standing and not from
    // the command's result.
    if (c.signs) signTreaty(controller->stateForTests(), TreatyType::baseRights, kMe, country::kestria);
    session.answer(CommandResult::done("ok"));
    EXPECT_EQ(toastText(), c.toast);
    EXPECT_EQ(currentToast()->error(), c.error);
    // The sheet for choosing a place opens only once the treaty stands. A refusal or a pending
    // human answer stops at the toast.
    EXPECT_EQ(openSheetRoute(QStringLiteral("new-base-sheet")) != nullptr, c.signs);
    // The session outlives the case, so without this the next case would find two commands where
    // it expects one.
    session.sent.clear();
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    currentToast()->remove();
    controller.reset();
    runDeferredDeletes();
  }
}

// The treaty in force decides what can be built: base rights give land, air and, for a country
// with a coast, naval bases, while the port treaty gives a naval base and a shipyard.
TEST_F(BasesSheetTest, TheNewBaseSheetOffersTheTreatysKindsAndPlaces) {
  struct Case {
    const char* name;
    int player;
    std::vector<TreatyType> treaties;
    std::vector<BaseKind> kinds;
    BaseKind start;
    QString port;
  };
  const QString ask = QStringLiteral("اطلب معاهدة \"") +
                      QString::fromStdString(treatyNames().at(TreatyType::navalPort)) + QStringLiteral("\"");
  // The port button is offered while that treaty is missing, with an extra note for a landlocked
  // player. Its label is empty once the port treaty is signed. Base rights start on the air base,
  // a port on the naval base.
  const Case cases[] = {
      {"base rights",
       kMe,
       {TreatyType::baseRights},
       {BaseKind::army, BaseKind::air, BaseKind::naval},
       BaseKind::air,
       ask},
      {"base rights, landlocked",
       country::kestria,
       {TreatyType::baseRights},
       {BaseKind::army, BaseKind::air},
       BaseKind::air,
       ask + QStringLiteral(" (لدولة بلا بحر)")},
      {"naval port",
       kMe,
       {TreatyType::navalPort},
       {BaseKind::naval, BaseKind::shipyard},
       BaseKind::naval,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState w = basesWorld();
    w.player = c.player;
    for (TreatyType t : c.treaties) signTreaty(w, t, c.player, country::baltora);
    open(std::move(w));
    const std::vector<StrikeAim> places = strikeAimsOf(*controller, country::baltora);
    NewBaseState state = newBaseStart(*controller, country::baltora);
    EXPECT_EQ(state.kinds, c.kinds);
    EXPECT_EQ(state.chosenKind, c.start);
    NewBaseView v = newBaseView(*controller, country::baltora, places, state);
    EXPECT_EQ(v.title, QStringLiteral("قاعدة في بالتورا"));
    EXPECT_EQ(v.portLabel, c.port);
    ASSERT_EQ(v.kinds.size(), c.kinds.size());
    for (const NewBaseKindChip& k : v.kinds) {
      EXPECT_EQ(k.label, kindName(k.kind) + QStringLiteral(" (") +
                             QString::number(std::lround(DeploySystem::baseCost(k.kind))) +
                             QStringLiteral(" م)"));
      EXPECT_EQ(k.selected, k.kind == c.start);
    }
    if (c.start == BaseKind::air) {
      // One literal price guards against an error in the cost table, which the comparison above
      // would share. The air base is second in both base rights cases.
      EXPECT_EQ(v.kinds[1].label, QStringLiteral("قاعدة جوية (300 م)"));
    }
    auto coastOnly = [](BaseKind k) { return k == BaseKind::naval || k == BaseKind::shipyard; };
    // Tries the starting kind and the last kind of each case. This covers both sides of the coast
    // rule for base rights and both port kinds, and leaves the last kind chosen for the shipyard
    // check below.
    for (const BaseKind kind : {c.start, c.kinds.back()}) {
      state.chosenKind = kind;
      v = newBaseView(*controller, country::baltora, places, state);
      std::size_t coastal = 0;
      for (const StrikeAim& a : places)
        coastal += controller->state().atlasRef().provinces[a.province].coastal ? 1 : 0;
      // Naval bases and shipyards list only the coastal places, while army and air bases list
      // every place of the host.
      EXPECT_EQ(v.places.size(), coastOnly(kind) ? coastal : places.size()) << toName(kind);
      for (const NewBasePlace& p : v.places)
        EXPECT_EQ(p.subtitle.endsWith(QStringLiteral(" · ساحلي")),
                  controller->state().atlasRef().provinces[p.province].coastal);
    }
    // Only the port case ends on a shipyard, so the 540 days are checked once.
    if (state.chosenKind == BaseKind::shipyard) {
      EXPECT_EQ(
          v.kindLine,
          QStringLiteral("على الساحل: يصنع سفنك الحربية كحوض في بلدك، ومنه تخرج أساطيلك وتبحر. يجهز خلال "
                         "540 يوماً."));
    }
    controller.reset();
  }
}

// Starts with the treaty already signed, so founding skips both dialogs. It then returns to the
// same sheet and takes the port button instead.
TEST_F(BasesSheetTest, TheNewBaseSheetBuildsWhereTappedOrAsksForThePort) {
  GameState w = basesWorld();
  signTreaty(w, TreatyType::baseRights, kMe, country::baltora);
  BasesSheet* s = openSheet(std::move(w));
  const double treasury = controller->state().countries[kMe].treasury;
  startBaseAbroad(s, *controller, country::baltora);
  runFrame();
  ASSERT_TRUE(openSheetRoute(QStringLiteral("new-base-sheet")));
  EXPECT_EQ(app.findChild<QWidget*>(QStringLiteral("bases-treaty")), nullptr) << "the treaty stands already";
  button(QStringLiteral("new-base-kind-army"))->click();
  runFrame();
  EXPECT_EQ(findByName<NewBase>(&app, QStringLiteral("new-base"))->state().chosenKind, BaseKind::army);
  // Tapping a place is the order itself, with no confirmation in between, so the kind has to be
  // chosen first. Otherwise the base would be built as the preselected air base.
  button(QStringLiteral("new-base-place-") + QString::number(province::balWoods))->click();
  runFrame();
  ASSERT_EQ(controller->state().bases.size(), 1u);
  const ForeignBase& b = controller->state().bases[0];
  EXPECT_EQ(b.kind, BaseKind::army);
  EXPECT_EQ(b.province, province::balWoods);
  // The 150 is the price of an army base and is taken when building starts, not when the base is
  // ready 45 days later.
  EXPECT_EQ(controller->state().countries[kMe].treasury, treasury - 150);
  EXPECT_EQ(toastText(), QStringLiteral("بدأ بناء القاعدة: تجهز خلال 45 يوماً"));
  currentToast()->remove();
  // The unfinished base already appears among the bases abroad. The sheet is looked up again
  // because the order may have rebuilt it.
  EXPECT_EQ(sheet()->view().abroad.size(), 1u);

  // The port button turns into the naval port's fee dialog.
  startBaseAbroad(sheet(), *controller, country::baltora);
  runFrame();
  // The treaty kind is already settled by this button, so it goes straight to the fee and skips
  // the treaty question, even though Baltora has a coast.
  button(QStringLiteral("new-base-port"))->click();
  runFrame();
  ASSERT_TRUE(dialog(QStringLiteral("bases-fee")));
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("bases-fee-title"))->text(),
            QStringLiteral("ميناء بحري في بالتورا"));
  button(QStringLiteral("bases-fee-cancel"))->click();
  runFrame();
  // Cancelling the fee leaves the state alone: only the army base built earlier is there.
  EXPECT_EQ(controller->state().bases.size(), 1u);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
