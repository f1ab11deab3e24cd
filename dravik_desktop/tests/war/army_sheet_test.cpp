// The army sheet on the fixture world: what it shows of one army, which
// orders it offers and what they send, the reinforcement flow from the depot,
// and what happens when the army goes while the sheet is open.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "core/theme/accent_colors.h"
#include "features/war/army_sheet.h"
#include "game/guidance_fixture.h"
#include "support/scripted_dialogs.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/game_sheet.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/war/army_command.h"
#include "model/country_state.h"
#include "model/forces.h"
#include "model/province_state.h"

namespace dravik {
// Checks the army sheet at two levels: armySheetView() as plain data, and the sheet opened over a
// page and driven by clicks on named buttons. A test fills a fixture state, keeps the army's id,
// hands the state to open() and reads the results through the controller. With the fake session
// attached, commands are recorded and the world stays as it was; without it the engine carries
// them out and the sheet redraws. Tests that loop over cases with a sheet on screen close it at
// the end of a round, because lookups search the whole window.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
namespace province = fixture::province;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// Adds an army at the end of s.armies and returns a reference into that vector. A later call may
// move the elements, so tests with several armies copy the id before adding the next.
Army& sheetArmy(GameState& s, int at, UnitMap units = {{UnitType::infantry, 100}},
                int owner = country::arvand, const char* name = "الفيلق") {
  s.armies.emplace_back(s.newId(), owner, name, at, std::move(units));
  return s.armies.back();
}

QString armyProvinceName(const GameState& s, int p) {
  return QString::fromStdString(s.atlasRef().provinces[static_cast<std::size_t>(p)].nameAr);
}

std::vector<QString> buttonKeys(const ArmySheetView& view) {
  std::vector<QString> keys;
  for (const ArmyButtonView& b : view.buttons) keys.push_back(b.key);
  return keys;
}

// Null when the view has no such button. The pointer leads into `view`, which must therefore
// outlive it.
const ArmyButtonView* buttonOf(const ArmySheetView& view, const QString& key) {
  for (const ArmyButtonView& b : view.buttons)
    if (b.key == key) return &b;
  return nullptr;
}

class ArmySheetTest : public test::GuidanceTest {
 protected:
  // Builds a fresh view from the controller's present state, so it needs no open sheet and works
  // for an army that no longer exists.
  ArmySheetView viewOf(std::int64_t id) { return armySheetView(*controller, id); }

  /// The sheet of the army opened over the page, laid out.
  void openSheet(std::int64_t id) {
    showArmySheet(page, *controller, id);
    settle();
  }
  void settle() {
    runFrame();
    runDeferredDeletes();
  }
  // Presses a button that must exist and be enabled, then settles. The lookup is repeated for each
  // click because a redraw may replace the button. A failed assertion leaves this helper but not
  // the test that called it.
  void click(const QString& name) {
    auto* button = findByName<QAbstractButton>(&app, name);
    ASSERT_TRUE(button) << name.toStdString();
    ASSERT_TRUE(button->isEnabled()) << name.toStdString();
    button->click();
    settle();
  }
  // Takes the current toast down after copying its text and error flag, so consecutive calls
  // report different toasts. It gives an empty pair if none shows up before qWaitFor's default
  // limit.
  std::pair<QString, bool> toast() {
    if (!QTest::qWaitFor([] { return currentToast() != nullptr && !currentToast()->removed(); })) return {};
    std::pair<QString, bool> out{currentToast()->text(), currentToast()->error()};
    currentToast()->remove();
    settle();
    return out;
  }
  QString titleShown() { return findByName<QLabel>(&app, QStringLiteral("game-sheet-title"))->text(); }
  // Looks for a visible route, since a closed one may remain among the children until it is
  // deleted.
  bool sheetOpen() {
    for (SheetRoute* s : app.findChildren<SheetRoute*>())
      if (s->isVisible()) return true;
    return false;
  }

  test::FakeOnlineSession session;
};

const QString kMove = QStringLiteral("army-sheet-move"), kStop = QStringLiteral("army-sheet-stop"),
              kHome = QStringLiteral("army-sheet-home"), kReinforce = QStringLiteral("army-reinforce"),
              kSplit = QStringLiteral("army-sheet-split"), kDisband = QStringLiteral("army-sheet-disband");

// The lists are compared whole, so both the choice of buttons and their order are fixed. Stop
// needs a path, home needs an army on land outside the capital, and disbanding is withheld on land
// that we do not control.
TEST_F(ArmySheetTest, OrdersByWhereTheArmyIs) {
  struct Case {
    const char* what;
    std::function<void(GameState&, Army&)> setup;
    std::vector<QString> buttons;
    bool moveEnabled = true;
    // Separate from the button list: the reinforce button is offered even where this is false, and
    // pressing it then explains why it is refused.
    bool reinforceable = true;
  };
  const Case cases[] = {
      {"at home, away from the capital",
       [](GameState&, Army&) {},
       {kMove, kHome, kReinforce, kSplit, kDisband}},
      {"in the capital: no way home",
       [](GameState&, Army& a) { a.province = province::arvCapital; },
       {kMove, kReinforce, kSplit, kDisband}},
      {"on the march: it can stop",
       [](GameState&, Army& a) {
         a.path = {province::arvCapital, province::arvNorth};
       },
       {kMove, kStop, kHome, kReinforce, kSplit, kDisband}},
      {"at sea: no move and no way home",
       [](GameState&, Army& a) {
         // The army still has a province of ours while it sails; seaTarget is what puts it at sea,
         // so move is shown but disabled.
         a.province = province::arvCape;
         a.seaTarget = province::balNorth;
       },
       {kMove, kReinforce, kSplit, kDisband},
       false,
       false},
      {"abroad: not disbanded there",
       [](GameState&, Army& a) { a.province = province::kesMarsh; },
       {kMove, kHome, kReinforce, kSplit},
       true,
       false},
      {"our land in enemy hands",
       [](GameState& s, Army&) { s.provinces[province::arvWest].occupier = country::kestria; },
       {kMove, kHome, kReinforce, kSplit},
       true,
       false},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    Army& a = sheetArmy(s, province::arvWest);
    const std::int64_t id = a.id;
    k.setup(s, a);
    open(std::move(s));
    const ArmySheetView view = viewOf(id);
    EXPECT_EQ(buttonKeys(view), k.buttons) << k.what;
    EXPECT_EQ(buttonOf(view, kMove)->enabled, k.moveEnabled) << k.what;
    EXPECT_EQ(view.reinforceable, k.reinforceable) << k.what;
  }
}

// The cases sit on the thresholds. Supply of 0.5 gives no warning and 0.49 does; experience of
// 0.75 is elite, 0.45 professional, 0.2 trained, and 0.19 still a recruit.
TEST_F(ArmySheetTest, PositionMetersAndWarnings) {
  struct Case {
    const char* what;
    std::function<void(Army&)> setup;
    // A function and not a text, because the province names come from the atlas of the state that
    // is loaded later.
    std::function<QString(const GameState&)> position;
    QString experience;
    bool warning;
  };
  const Case cases[] = {
      {"standing, supply at the edge, elite",
       [](Army& a) {
         a.supply = 0.5;
         a.experience = 0.75;
       },
       [](const GameState& s) { return armyProvinceName(s, province::arvWest); }, QStringLiteral("نخبة"),
       false},
      {"marching, short of supply, professional",
       [](Army& a) {
         // Three provinces in the path make three stages. The line names just the present province
         // and the last one, so arvNorth does not appear.
         a.path = {province::arvCapital, province::arvNorth, province::arvCape};
         a.supply = 0.49;
         a.experience = 0.45;
       },
       [](const GameState& s) {
         return armyProvinceName(s, province::arvWest) + QStringLiteral(" ← ") +
                armyProvinceName(s, province::arvCape) + QStringLiteral(" (3 مراحل)");
       },
       QStringLiteral("محترف"), true},
      {"at sea, trained",
       [](Army& a) {
         a.seaTarget = province::balNorth;
         a.seaDaysLeft = 4;
         a.experience = 0.2;
       },
       [](const GameState& s) {
         return QStringLiteral("في البحر نحو ") + armyProvinceName(s, province::balNorth) +
                QStringLiteral(" — يصل خلال ") + Fmt::days(4);
       },
       QStringLiteral("مدرب"), false},
      {"a recruit", [](Army& a) { a.experience = 0.19; },
       [](const GameState& s) { return armyProvinceName(s, province::arvWest); }, QStringLiteral("مجند"),
       false},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    Army& a = sheetArmy(s, province::arvWest);
    const std::int64_t id = a.id;
    k.setup(a);
    open(std::move(s));
    const ArmySheetView view = viewOf(id);
    EXPECT_EQ(view.position, k.position(controller->state())) << k.what;
    EXPECT_EQ(view.experienceText, k.experience) << k.what;
    EXPECT_EQ(view.supplyWarning.isEmpty(), !k.warning) << k.what;
  }
  GameState s = fixtureState();
  Army& a = sheetArmy(s, province::arvWest);
  // Percentages are rounded to whole numbers: 0.876 becomes 88%.
  a.organization = 0.876;
  a.morale = 0.5;
  a.supply = 0.3;
  const std::int64_t id = a.id;
  open(std::move(s));
  const ArmySheetView view = viewOf(id);
  EXPECT_EQ(view.organizationText, QStringLiteral("88%"));
  EXPECT_EQ(view.moraleText, QStringLiteral("50%"));
  EXPECT_EQ(view.supplyText, QStringLiteral("30%"));
  EXPECT_EQ(view.supplyWarning,
            QStringLiteral("⚠ الإمداد ضعيف: ابقَ قريباً من القواعد والطرق أو أضف كتائب لوجستيات."));
  EXPECT_EQ(view.soldiers, QStringLiteral("100"));
}

// A merge button needs an army that is ours and in the same province. The foreign army shares the
// province and the distant one shares the owner, so each fails on one condition alone.
TEST_F(ArmySheetTest, MergeButtonsOnlyForOurArmiesThere) {
  GameState s = fixtureState();
  const std::int64_t id = sheetArmy(s, province::arvWest).id;
  const std::int64_t second =
      sheetArmy(s, province::arvWest, {{UnitType::infantry, 5}}, country::arvand, "الثاني").id;
  sheetArmy(s, province::arvWest, {{UnitType::infantry, 5}}, country::kestria, "الغريب");
  sheetArmy(s, province::arvNorth, {{UnitType::infantry, 5}}, country::arvand, "البعيد");
  const std::int64_t third =
      sheetArmy(s, province::arvWest, {{UnitType::infantry, 5}}, country::arvand, "الثالث").id;
  const std::int64_t alone = sheetArmy(s, province::arvForest).id;
  open(std::move(s));

  std::vector<std::pair<QString, GameCommand>> merges;
  for (const ArmyButtonView& b : viewOf(id).buttons)
    if (b.key.startsWith(QStringLiteral("army-sheet-merge-"))) merges.emplace_back(b.label, *b.command);
  // The open army comes first in the command and is the one that remains; the other is absorbed.
  // The buttons follow the order in which the armies were added.
  const std::vector<std::pair<QString, GameCommand>> expected = {
      {QStringLiteral("دمج الثاني"), GameCommand::merge(id, second)},
      {QStringLiteral("دمج الثالث"), GameCommand::merge(id, third)}};
  EXPECT_EQ(merges, expected);
  for (const ArmyButtonView& b : viewOf(alone).buttons)
    EXPECT_FALSE(b.key.startsWith(QStringLiteral("army-sheet-merge-"))) << b.key.toStdString();
}

TEST_F(ArmySheetTest, CompositionChipsAndBalance) {
  // Classes in the order they first occur, with their totals.
  GameState s = fixtureState();
  // Tanks of two kinds are placed at both ends of the list, so their chip must add up 5 and 20 and
  // still take the first place.
  const std::int64_t id = sheetArmy(s, province::arvWest,
                                    {{UnitType::tankGen3, 5},
                                     {UnitType::infantry, 1200},
                                     {UnitType::selfPropelledGun, 12},
                                     {UnitType::tankGen4, 20}})
                              .id;
  open(std::move(s));
  ArmySheetView view = viewOf(id);
  std::vector<QString> chips;
  for (const ArmyClassChip& c : view.classes) chips.push_back(c.label);
  EXPECT_EQ(chips, (std::vector<QString>{QStringLiteral("مدرعات 25"), QStringLiteral("مشاة 1,200"),
                                         QStringLiteral("مدفعية 12")}));
  // The unit rows stay separate by type, four of them, while the chips fold them into three
  // classes.
  ASSERT_EQ(view.units.size(), 4u);
  EXPECT_EQ(view.units[0].type, UnitType::tankGen3);
  EXPECT_EQ(view.units[1].count, QStringLiteral("1,200"));
  // Three of the four branches held: only the air defence is missing.
  EXPECT_EQ(view.balance.color, Kit::green);
  EXPECT_EQ(view.balance.effect, QStringLiteral("+5% قوة"));
  EXPECT_EQ(view.balance.line,
            QStringLiteral("ينقصه: دفاع جوي. أضفها من \"تعزيز\" ليرتفع أداؤه في المعارك."));

  GameState m = fixtureState("medieval1200");
  // The same unit types carry other class names in this era. The 4 of tankGen3 get a chip as
  // cavalry but are too few for the balance, so that branch is reported as missing.
  const std::int64_t old =
      sheetArmy(m, province::arvWest,
                {{UnitType::infantry, 1500}, {UnitType::tankGen3, 4}, {UnitType::selfPropelledGun, 12}})
          .id;
  open(std::move(m));
  view = viewOf(old);
  chips.clear();
  for (const ArmyClassChip& c : view.classes) chips.push_back(c.label);
  EXPECT_EQ(chips, (std::vector<QString>{QStringLiteral("مشاة 1,500"), QStringLiteral("فرسان 4"),
                                         QStringLiteral("رماة ومجانيق 12")}));
  // Two of three branches are held: (2/3 − 1/2) × 20 is about 3.3, shown as +3%.
  EXPECT_EQ(view.balance.effect, QStringLiteral("+3% قوة"));
  EXPECT_EQ(view.balance.line, QStringLiteral("ينقصه: فرسان. أضفها من \"تعزيز\" ليرتفع أداؤه في المعارك."));
}

// The effect grows in a straight line with the share of branches held, from -10% with none to +10%
// with all four, so each of the four is worth 5 points. Above zero is green, zero is amber and
// below is red.
TEST_F(ArmySheetTest, BalanceEffectAndColour) {
  struct Case {
    UnitMap units;
    QString effect;
    unsigned int color;
    QString line;
  };
  const QString complete = QStringLiteral("مشاة ومدرعات ومدفعية ودفاع جوي معاً: الجيش يقاتل بأفضل ما لديه.");
  // A branch counts from a minimum number on: 1000 infantry is enough and 999 is not, and the
  // amounts in the first case are enough for all four.
  const Case cases[] = {
      {{{UnitType::infantry, 1000},
        {UnitType::tankGen4, 20},
        {UnitType::selfPropelledGun, 10},
        {UnitType::shortRangeAirDefense, 4}},
       QStringLiteral("+10% قوة"),
       Kit::green,
       complete},
      {{{UnitType::infantry, 1000}, {UnitType::tankGen4, 20}},
       QStringLiteral("0% قوة"),
       Kit::amber,
       QStringLiteral("ينقصه: مدفعية، دفاع جوي. أضفها من \"تعزيز\" ليرتفع أداؤه في المعارك.")},
      {{{UnitType::infantry, 999}, {UnitType::selfPropelledGun, 10}},
       QStringLiteral("-5% قوة"),
       Kit::red,
       QStringLiteral("ينقصه: مشاة، مدرعات، دفاع جوي. أضفها من \"تعزيز\" ليرتفع أداؤه في المعارك.")},
      {{{UnitType::infantry, 100}},
       QStringLiteral("-10% قوة"),
       Kit::red,
       QStringLiteral("ينقصه: مشاة، مدرعات، مدفعية، دفاع جوي. أضفها من \"تعزيز\" ليرتفع أداؤه في المعارك.")},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    const std::int64_t id = sheetArmy(s, province::arvWest, k.units).id;
    open(std::move(s));
    const ArmyBalanceView b = viewOf(id).balance;
    EXPECT_EQ(b.effect, k.effect) << k.effect.toStdString();
    EXPECT_EQ(b.color, k.color) << k.effect.toStdString();
    EXPECT_EQ(b.line, k.line) << k.effect.toStdString();
  }
  // The medieval era has three branches.
  EXPECT_EQ(balanceEffect(2.0 / 3), QStringLiteral("+3% قوة"));
  // (1/3 − 1/2) × 20 is about -3.3, which is shown as -3%.
  EXPECT_EQ(balanceEffect(1.0 / 3), QStringLiteral("-3% قوة"));
}

// The offer is the depot filtered and ordered by the era's list of army units. Aircraft and ships
// are dropped, and so is a type whose count is 0; infantry leads although the depot names the
// tanks first.
TEST_F(ArmySheetTest, DepotOfferFollowsTheErasList) {
  GameState s = fixtureState();
  CountryState& own = GuidanceTest::own(s);
  own.depot = {{UnitType::fighterGen4, 8},
               {UnitType::tankGen4, 3},
               {UnitType::frigate, 2},
               {UnitType::infantry, 500},
               {UnitType::aaVehicle, 0}};
  open(std::move(s));
  EXPECT_EQ(depotOffer(controller->state()),
            (UnitCounts{{UnitType::infantry, 500}, {UnitType::tankGen4, 3}}));

  GameState air = fixtureState();
  GuidanceTest::own(air).depot = {{UnitType::fighterGen4, 8}, {UnitType::frigate, 2}};
  // A depot holding just aircraft and ships has nothing to offer an army, so the result is empty
  // although the depot is not.
  open(std::move(air));
  EXPECT_TRUE(depotOffer(controller->state()).empty());

  // In 1200 the spearmen come before the archers, the reverse of the modern list.
  GameState m = fixtureState("medieval1200");
  // Air defence lies in the depot as well, but it is not offered in this era.
  GuidanceTest::own(m).depot = {{UnitType::apc, 4}, {UnitType::ifv, 6}, {UnitType::shortRangeAirDefense, 2}};
  open(std::move(m));
  EXPECT_EQ(depotOffer(controller->state()), (UnitCounts{{UnitType::ifv, 6}, {UnitType::apc, 4}}));
}

// The session gives no answers, so the army keeps its path, its neighbour and its stance. That is
// why the six buttons can be pressed one after another on the same sheet, although a carried-out
// merge or stop would change it.
TEST_F(ArmySheetTest, ButtonsSendTheirCommands) {
  GameState s = fixtureState();
  Army& a = sheetArmy(s, province::arvWest, {{UnitType::infantry, 100}, {UnitType::tankGen3, 4}});
  // The path is needed for the stop button to be there.
  a.path = {province::arvCapital};
  const std::int64_t id = a.id;
  const std::int64_t other =
      sheetArmy(s, province::arvWest, {{UnitType::infantry, 5}}, country::arvand, "الثاني").id;
  open(std::move(s));
  controller->online().setSession(&session);
  openSheet(id);
  const QString merge = QStringLiteral("army-sheet-merge-") + QString::number(other);
  for (const QString& name : {kStop, kHome, kSplit, merge, QStringLiteral("army-sheet-stance-attack"),
                              QStringLiteral("army-sheet-stance-balanced")})
    click(name);
  // The stance it already holds sends nothing.
  EXPECT_EQ(session.sent,
            (std::vector<GameCommand>{GameCommand::stop(id), GameCommand::armyOrder(id, ArmyOrder::home),
                                      GameCommand::split(id), GameCommand::merge(id, other),
                                      GameCommand::armyOrder(id, ArmyOrder::attack)}));
  EXPECT_TRUE(findByName<QAbstractButton>(&app, QStringLiteral("army-sheet-stance-balanced")));

  // Move and map open other views through the navigator and send no command, so the requests hold
  // exactly these two, in this order.
  click(kMove);
  click(QStringLiteral("army-sheet-map"));
  ASSERT_EQ(navigator.requests.size(), 2u);
  // The cast throws if the first request is of another type, which fails the test.
  const auto& deploy = std::any_cast<const ShowDeploySheet&>(navigator.requests[0].entry);
  EXPECT_EQ(deploy.army, id);
  // No destination is suggested; the deploy sheet is opened with the army alone.
  EXPECT_EQ(deploy.dest, std::nullopt);
  EXPECT_EQ(navigator.last<ShowArmyOnMap>().army, id);
  // Using the sheet also marks the "army" topic as visited in the guide.
  EXPECT_TRUE(controller->guide().visited().contains(QStringLiteral("army")));
}

// No session is attached here, so the orders run in the engine and the toasts report what really
// happened to the army.
TEST_F(ArmySheetTest, StopAndStanceAnswers) {
  GameState s = fixtureState();
  Army& a = sheetArmy(s, province::arvWest);
  a.path = {province::arvCapital};
  const std::int64_t id = a.id;
  open(std::move(s));
  openSheet(id);
  // The stop button exists thanks to the path set above.
  click(kStop);
  EXPECT_EQ(toast(), std::make_pair(QStringLiteral("توقف الفيلق مكانه"), false));
  click(QStringLiteral("army-sheet-stance-defend"));
  EXPECT_EQ(toast(), std::make_pair(QStringLiteral("الفيلق: تمركز دفاعي"), false));
  EXPECT_EQ(controller->sim().index.armyById(id)->stance, ArmyStance::defend);
  EXPECT_TRUE(findByName<QAbstractButton>(&app, kMove));
}

TEST_F(ArmySheetTest, ReinforcementRefusedAwayFromOurLand) {
  for (const bool atSea : {true, false}) {
    GameState s = fixtureState();
    // The depot is stocked on purpose: an empty one has its own dialog, and the refusal here must
    // come from the army's position.
    GuidanceTest::own(s).depot = {{UnitType::infantry, 50}};
    Army& a = sheetArmy(s, atSea ? province::arvCape : province::kesMarsh);
    // arvCape is our own land, so in this round it is the sea voyage alone that rules out
    // reinforcement.
    if (atSea) a.seaTarget = province::balNorth;
    const std::int64_t id = a.id;
    open(std::move(s));
    controller->online().setSession(&session);
    openSheet(id);
    click(kReinforce);
    EXPECT_EQ(
        toast(),
        std::make_pair(
            QStringLiteral("التعزيز ممكن فقط والجيش داخل أراضينا. أعده إلى محافظة نسيطر عليها أولاً"), true))
        << atSea;
    // The refusal comes before anything is asked or sent: no dialog opens and the session stays
    // empty.
    EXPECT_TRUE(app.findChildren<DialogRoute*>().isEmpty()) << atSea;
    EXPECT_TRUE(session.sent.empty()) << atSea;
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    settle();
  }
}

// Having nothing for an army leads to a question that offers the way to production. The way is
// taken only when the question is accepted while the sheet is still open.
TEST_F(ArmySheetTest, AnEmptyDepotPointsToProduction) {
  struct Case {
    const char* what;
    UnitMap depot;
    bool goThere;
    bool closedFirst;
    // The number of requests expected at the navigator, counted from the moment the sheet is open.
    std::size_t opened;
  };
  const Case cases[] = {
      {"nothing at all, later", {}, false, false, 0},
      {"only aircraft and ships, to production",
       {{UnitType::fighterGen4, 8}, {UnitType::frigate, 2}},
       true,
       false,
       1},
      {"answered after the sheet closed", {}, true, true, 0},
  };
  for (const Case& k : cases) {
    GameState s = fixtureState();
    GuidanceTest::own(s).depot = k.depot;
    const std::int64_t id = sheetArmy(s, province::arvWest).id;
    open(std::move(s));
    openSheet(id);
    // Starts the count afresh, so that only what the dialog's answer opens is compared below.
    navigator.requests.clear();
    // The empty-depot dialog is the window's own: drive it by its buttons.
    click(kReinforce);
    EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("ask-title"))->text(), QStringLiteral("المستودع فارغ"))
        << k.what;
    EXPECT_EQ(findByName<QAbstractButton>(&app, QStringLiteral("ask-cancel"))->text(),
              QStringLiteral("لاحقاً"));
    // The dialog outlives the sheet it was asked from, so it can still be accepted; the answer
    // must then lead nowhere.
    if (k.closedFirst) {
      for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
      settle();
    }
    click(k.goThere ? QStringLiteral("ask-accept") : QStringLiteral("ask-cancel"));
    ASSERT_EQ(navigator.requests.size(), k.opened) << k.what;
    if (k.opened) {
      // Tab 1 is the one that the accepted question asks the military sheet for.
      EXPECT_EQ(navigator.last<ShowMilitarySheet>().tab, 1) << k.what;
    }
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    settle();
  }
}

// Follows the amounts from the sliders to the command. The dialog opens with everything selected,
// slider steps are converted to whole units, and types left at zero are not sent.
TEST_F(ArmySheetTest, ReinforcementDialogStartsWithEverythingChosen) {
  GameState s = fixtureState();
  GuidanceTest::own(s).depot = {{UnitType::tankGen4, 250}, {UnitType::infantry, 1}, {UnitType::engineers, 7}};
  const std::int64_t id = sheetArmy(s, province::arvWest).id;
  open(std::move(s));
  controller->online().setSession(&session);
  openSheet(id);
  click(kReinforce);
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("reinforce-title"))->text(),
            QStringLiteral("تعزيز الفيلق"));
  // One unit: a continuous slider whose rounded value is 0 or 1; 250 units: 200 steps.
  auto* one = findByName<QSlider>(&app, QStringLiteral("reinforce-slider-infantry"));
  auto* many = findByName<QSlider>(&app, QStringLiteral("reinforce-slider-tankGen4"));
  ASSERT_TRUE(one && many);
  EXPECT_EQ(many->maximum(), 200);
  EXPECT_EQ(many->value(), 200);
  // A slider with just the steps 0 and 1 would jump; this one has many steps and rounds to a whole
  // unit.
  EXPECT_GT(one->maximum(), 1);
  EXPECT_EQ(one->value(), one->maximum());
  EXPECT_EQ(findByName<QAbstractButton>(&app, QStringLiteral("reinforce-tap-tankGen4"))->text(),
            QStringLiteral("250 / 250"));
  // One step below the middle is less than 0.5 of a unit and rounds down to 0.
  one->setValue(one->maximum() / 2 - 1);
  EXPECT_EQ(findByName<QAbstractButton>(&app, QStringLiteral("reinforce-tap-infantry"))->text(),
            QStringLiteral("0 / 1"));
  // 250 units on 200 steps make 1.25 units a step, so step 100 stands for 125.
  many->setValue(100);
  findByName<QSlider>(&app, QStringLiteral("reinforce-slider-engineers"))->setValue(0);
  click(QStringLiteral("reinforce-confirm"));
  ASSERT_EQ(session.sent.size(), 1u);
  // Infantry and engineers were brought to 0 and are absent from the map; they are not listed with
  // a count of zero.
  EXPECT_EQ(session.sent[0], GameCommand::reinforce(id, UnitMap{{UnitType::tankGen4, 125}}));
  session.answer(CommandResult::done("وصلت التعزيزات إلى الفيلق"));
  settle();
  EXPECT_EQ(toast(), std::make_pair(QStringLiteral("وصلت التعزيزات إلى الفيلق"), false));
}

// Three ways out that must send nothing: confirming with zero selected, cancelling, and confirming
// after the sheet has closed.
TEST_F(ArmySheetTest, ReinforcementWithNothingChosenSendsNothing) {
  struct Case {
    const char* what;
    const char* button;
    bool closedFirst;
  };
  for (const Case& k :
       {Case{"everything at 0", "reinforce-confirm", false}, Case{"cancelled", "reinforce-cancel", false},
        Case{"the sheet closed first", "reinforce-confirm", true}}) {
    GameState s = fixtureState();
    GuidanceTest::own(s).depot = {{UnitType::infantry, 30}};
    const std::int64_t id = sheetArmy(s, province::arvWest).id;
    open(std::move(s));
    controller->online().setSession(&session);
    openSheet(id);
    click(kReinforce);
    // The third case keeps all 30 selected, so there only the closed sheet can hold the command
    // back. The comparison goes through string_view because comparing the two C strings directly
    // would compare addresses.
    if (std::string_view(k.button) == "reinforce-confirm" && !k.closedFirst)
      findByName<QSlider>(&app, QStringLiteral("reinforce-slider-infantry"))->setValue(0);
    if (k.closedFirst) {
      for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
      settle();
    }
    click(QString::fromUtf8(k.button));
    EXPECT_TRUE(session.sent.empty()) << k.what;
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    settle();
  }
}

// The sheet passes on the text exactly as it stands in the field, surrounding spaces included; it
// neither trims nor judges the name itself.
TEST_F(ArmySheetTest, RenameSendsTheFieldAsTyped) {
  GameState s = fixtureState();
  const std::int64_t id = sheetArmy(s, province::arvWest).id;
  open(std::move(s));
  controller->online().setSession(&session);
  openSheet(id);
  click(QStringLiteral("army-sheet-rename"));
  auto* field = findByName<QLineEdit>(&app, QStringLiteral("army-rename-field"));
  ASSERT_TRUE(field);
  EXPECT_EQ(field->text(), QStringLiteral("الفيلق"));
  // The field cuts input at 30 characters, so a longer name cannot be typed.
  EXPECT_EQ(field->maxLength(), 30);
  field->setText(QStringLiteral("  جيش الشمال  "));
  click(QStringLiteral("army-rename-save"));
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::renameArmy(id, "  جيش الشمال  "));

  // Cancelled, or answered after the sheet closed: nothing goes out.
  click(QStringLiteral("army-sheet-rename"));
  click(QStringLiteral("army-rename-cancel"));
  click(QStringLiteral("army-sheet-rename"));
  // The rename dialog stays usable after the sheet is closed, and saving from it must no longer
  // send anything.
  for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
  settle();
  click(QStringLiteral("army-rename-save"));
  // Still the one command from the first save.
  EXPECT_EQ(session.sent.size(), 1u);
}

// Runs against the engine, with the confirmation answered by a script that also records the
// question. The first answer is no and leaves both army and sheet in place; the second is yes and
// removes them.
TEST_F(ArmySheetTest, DisbandClosesTheSheetOnSuccess) {
  test::ScriptedDialogs dialogs;
  GameState s = fixtureState();
  // Starting from an empty depot means that the 4 tanks found at the end can only have come from
  // this army.
  GuidanceTest::own(s).depot = {};
  const std::int64_t id =
      sheetArmy(s, province::arvWest, {{UnitType::infantry, 100}, {UnitType::tankGen3, 4}}).id;
  open(std::move(s));
  openSheet(id);

  // The answer must be in place before the click, since the question is settled during it.
  dialogs.answers = {false};
  click(kDisband);
  ASSERT_EQ(dialogs.confirms.size(), 1u);
  EXPECT_EQ(dialogs.confirms[0].title, QStringLiteral("تسريح الفيلق؟"));
  EXPECT_EQ(dialogs.confirms[0].accept, QStringLiteral("سرّح"));
  EXPECT_TRUE(controller->sim().index.armyById(id));
  EXPECT_TRUE(sheetOpen());

  dialogs.answers = {true};
  click(kDisband);
  settle();
  EXPECT_FALSE(controller->sim().index.armyById(id));
  EXPECT_EQ(GuidanceTest::own().depotCount(UnitType::tankGen3), 4);
  EXPECT_FALSE(sheetOpen());
}

// Covers an army that vanishes through something other than its own sheet. The sheet must stay
// open and turn into a hint, without orders or rename, instead of reading an army that is no
// longer there.
TEST_F(ArmySheetTest, AnArmyThatGoesLeavesTheHint) {
  GameState s = fixtureState();
  const std::int64_t id = sheetArmy(s, province::arvWest).id;
  const std::int64_t other =
      sheetArmy(s, province::arvWest, {{UnitType::infantry, 5}}, country::arvand, "الثاني").id;
  open(std::move(s));
  openSheet(other);
  EXPECT_EQ(titleShown(), QStringLiteral("الثاني"));
  // Merged into the other army from elsewhere: the next notification shows the hint.
  ASSERT_TRUE(controller->simForTests().commands().apply(country::arvand, GameCommand::merge(id, other)).ok);
  // The merge was applied straight to the engine, so the sheet learns of it only through this
  // notification.
  controller->refresh();
  settle();
  EXPECT_EQ(titleShown(), QStringLiteral("التشكيل"));
  EXPECT_TRUE(findByName(&app, QStringLiteral("army-sheet-gone")));
  EXPECT_TRUE(app.findChildren<QWidget*>(QStringLiteral("army-sheet-orders")).isEmpty());
  EXPECT_TRUE(app.findChildren<QWidget*>(QStringLiteral("army-sheet-rename")).isEmpty());
  // For a missing army the view is still built, with `gone` set.
  EXPECT_TRUE(viewOf(other).gone);
}

// The provisions box depends on ownership alone, while the ally-guard box needs ownership and an
// online game, since it concerns what the army does when the player is not connected.
TEST_F(ArmySheetTest, BoxesOnlyForOurArmies) {
  struct Case {
    const char* what;
    int owner;
    bool online;
    bool provisions;
    bool guard;
  };
  for (const Case& k : {Case{"ours, single player", country::arvand, false, true, false},
                        Case{"ours, online", country::arvand, true, true, true},
                        Case{"a foreign army, online", country::kestria, true, false, false}}) {
    GameState s = fixtureState();
    s.settings.online = k.online;
    const std::int64_t id = sheetArmy(s, province::arvWest, {{UnitType::infantry, 100}}, k.owner).id;
    open(std::move(s));
    const ArmySheetView view = viewOf(id);
    EXPECT_EQ(view.provisions, k.provisions) << k.what;
    EXPECT_EQ(view.allyGuard, k.guard) << k.what;
    openSheet(id);
    // The widgets are counted as well as the flags, so the sheet must build exactly what the view
    // promises and build it once.
    EXPECT_EQ(app.findChildren<QWidget*>(QStringLiteral("provisions-box")).size(), k.provisions ? 1 : 0)
        << k.what;
    EXPECT_EQ(app.findChildren<QWidget*>(QStringLiteral("ally-guard-box")).size(), k.guard ? 1 : 0) << k.what;
    // Boxes of this round would otherwise be counted again in the next one.
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    settle();
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
