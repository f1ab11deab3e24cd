// The land forces rows: the checks they make before the army systems are
// called, the army flags they set themselves, and the answers they build from
// what the systems hand back.
#include <gtest/gtest.h>

#include "engine/commands/actions.h"
#include "engine/commands/command_table.h"
#include "engine/war/army_command.h"
#include "engine/war/deploy_system.h"
#include "rules/units.h"
#include "support/command_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::command;
using test::CommandWorld;
using test::kGeneric;
namespace country = fixture::country;
namespace province = fixture::province;

constexpr int kMe = country::arvand;

// Armies 101 and 102 stand in our capital, 103 on Baltoran land, and 201 belongs to Baltora. With
// the two occupied provinces this gives the tests each mix of owner and holder they need: land
// that is ours but held by an enemy, and foreign land that we hold.
struct LandWorld : CommandWorld {
  LandWorld() {
    GameState& s = sim.state;
    s.armies.emplace_back(101, kMe, "الجيش الأول", province::arvCapital, UnitMap{{UnitType::infantry, 10}});
    s.armies.emplace_back(102, kMe, "الجيش الثاني", province::arvCapital, UnitMap{{UnitType::tankGen3, 4}});
    // Our army on Baltoran land we do not hold.
    s.armies.emplace_back(103, kMe, "جيش الحدود", province::balNorth, UnitMap{{UnitType::infantry, 5}});
    s.armies.emplace_back(201, country::baltora, "جيش بالتورا", province::balCapital,
                          UnitMap{{UnitType::infantry, 8}});
    // Our own steppe, held by Baltora; Baltora's east, held by us.
    s.provinces[province::arvSteppe].occupier = country::baltora;
    s.provinces[province::balEast].occupier = kMe;
    // Armies and occupiers were written straight into the state, so lookups such as armyById need
    // the index rebuilt before the first command.
    sim.index.rebuild();
  }
  // Meant for armies that exist: armyById gives a null pointer for an id it does not know, as
  // after a merge, and this dereferences the result unchecked.
  Army& army(std::int64_t id) { return *sim.index.armyById(id); }
};

// The refusals run one after another in a single world, so each case relies on the earlier ones
// having changed nothing.
TEST(LandCommands, RefusalsLeaveTheWorldAsItWas) {
  LandWorld w;
  // With a tank order in the queue, cancelling infantry is refused because the type does not match
  // and not because the queue is empty.
  w.country(kMe).production = {ProductionOrder{.unit = UnitType::tankGen3, .remaining = 2, .total = 2}};
  const UnitMap five{{UnitType::infantry, 5}};

  // Raw command() calls carry values that the typed GameCommand builders cannot express, such as a
  // unit called "dragon"; these get the generic refusal. An id equal to count lies one past the
  // last valid one. Another country's army and an army that does not exist get the same answer, so
  // the reply does not tell them apart.
  const test::Refusal cases[] = {
      {"train none", GameCommand::train(0), "كمية غير صالحة"},
      {"train too many", GameCommand::train(1'000'000'000'001), "كمية غير صالحة"},
      {"order an unknown unit", command("order", {{"u", "dragon"}, {"n", 1}}), kGeneric},
      {"cancel an order not queued", GameCommand::cancelOrder(UnitType::infantry),
       "لا يوجد طلب تصنيع لهذا النوع"},
      {"buy from a dead seller", GameCommand::buyArms(country::count, UnitType::infantry, 1),
       "دولة غير موجودة"},
      {"army in our land an enemy holds", GameCommand::createArmy(province::arvSteppe, five),
       "يجب تشكيل الجيش في أرض نسيطر عليها"},
      {"army in foreign land", GameCommand::createArmy(province::balCapital, five),
       "يجب تشكيل الجيش في أرض نسيطر عليها"},
      {"army past the provinces", GameCommand::createArmy(province::count, five), kGeneric},
      {"army below the provinces", GameCommand::createArmy(-1, five), kGeneric},
      {"army with a unit that is no type",
       command("createArmy", {{"p", province::arvCapital}, {"units", {{"dragon", 1}}}}), kGeneric},
      {"reinforce abroad", GameCommand::reinforce(103, five), "التعزيز ممكن فقط في أراضينا"},
      {"reinforce another's army", GameCommand::reinforce(201, five), "الجيش غير موجود"},
      {"reinforce no army", GameCommand::reinforce(999, five), "الجيش غير موجود"},
      {"merge with itself", GameCommand::merge(101, 101), "لا يمكن دمج الجيش بنفسه"},
      {"merge with another's army", GameCommand::merge(101, 201), "الجيش غير موجود"},
      {"merge across provinces", GameCommand::merge(101, 103), "الدمج ممكن فقط لجيشين في الإقليم نفسه"},
      {"disband abroad", GameCommand::disband(103), "التسريح ممكن فقط في أراضينا"},
      {"move nowhere", command("move", {{"army", 101}, {"p", province::count}}), "إقليم غير موجود"},
      {"deploy with an unknown mode", command("deploy", {{"army", 101}, {"p", 2}, {"m", "swim"}}), kGeneric},
      {"stop another's army", GameCommand::stop(201), "الجيش غير موجود"},
      {"guard for another's army", GameCommand::allyGuard(201, true), "الجيش غير موجود"},
      {"order an unknown order", command("armyOrder", {{"army", 101}, {"o", "dance"}}), kGeneric},
      {"stance unknown", command("allStance", {{"s", "asleep"}}), kGeneric},
      {"aid to a dead country", GameCommand::militaryAid(country::count, five), "دولة غير موجودة"},
      {"base of an unknown kind", command("base", {{"p", 1}, {"k", "fort"}}), kGeneric},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w.expectRefused(kMe, c.command, c.text);
  }
}

// The steps depend on their order: the first convoy fills army 103, which makes the "full army"
// and "no army hungry" refusals true, and the army is then emptied again for the case without
// money.
TEST(LandCommands, ConvoysFillArmiesAbroadAndRefuseTheRest) {
  LandWorld w;
  w.country(kMe).treasury = 1'000'000;
  // Kept so that the treasury can be put back after the part that runs without money.
  const double treasury = w.country(kMe).treasury;
  EXPECT_EQ(w.run(kMe, GameCommand::resupply(103)),
            CommandResult::done("انطلقت قافلة الإمداد إلى جيش الحدود: مؤونتها ممتلئة"));
  // Provisions are full at 60; the later convoy has to bring the army from 10 back to the same
  // figure.
  EXPECT_EQ(w.army(103).provisions, 60);

  // Army 101 is refused for being at home, since armies in our own land are supplied without a
  // convoy. For the same reason resupplyAll has no one to serve once 103 is full.
  const test::Refusal cases[] = {
      {"an army at home", GameCommand::resupply(101), "الجيش الأول داخل أرضنا: تتموّن تلقائياً"},
      {"a full army", GameCommand::resupply(103), "مؤونة جيش الحدود ممتلئة"},
      {"another's army", GameCommand::resupply(201), "الجيش غير موجود"},
      {"automatic supply for another's army", GameCommand::autoSupply(201, true), "الجيش غير موجود"},
      {"automatic supply for no army", GameCommand::autoSupply(999, false), "الجيش غير موجود"},
      {"no army hungry", GameCommand::resupplyAll,
       "كل جيوشنا في الخارج مؤونتها ممتلئة، والتي في أرضنا تتموّن وحدها"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w.expectRefused(kMe, c.command, c.text);
  }

  // Without the money for the goods the convoy stays home and nothing is paid.
  w.army(103).provisions = 10;
  // A treasury below zero cannot cover a cost of any size, so the test does not depend on the
  // price of the goods.
  w.country(kMe).treasury = -1;
  for (const GameCommand& c : {GameCommand::resupply(103), GameCommand::resupplyAll}) {
    // Comparing the whole saved world before and after catches a partial payment or a partly
    // filled army, not just a changed treasury.
    std::string before = w.saved();
    CommandResult result = w.run(kMe, c);
    EXPECT_FALSE(result.ok);
    // Only the beginning of the text is fixed, which leaves what follows the army's name open.
    EXPECT_TRUE(result.msg.value_or("").starts_with("لا تكفي الموارد لـإمداد جيش الحدود")) << *result.msg;
    EXPECT_EQ(w.saved(), before);
  }

  w.country(kMe).treasury = treasury;
  // Of our three armies just 103 is abroad and hungry, so the answer uses the wording for a single
  // army.
  EXPECT_EQ(w.run(kMe, GameCommand::resupplyAll), CommandResult::done("انطلقت قوافل الإمداد إلى جيش واحد"));
  EXPECT_EQ(w.army(103).provisions, 60);
  // The count of three covers our armies at home as well as the one abroad; Baltora's army 201
  // must keep its flag off.
  EXPECT_EQ(w.run(kMe, GameCommand::autoSupplyAll(true)),
            CommandResult::done("الإمداد التلقائي مفعّل لكل جيوشنا (3) وللجيوش الجديدة"));
  EXPECT_TRUE(w.army(102).autoSupply);
  EXPECT_FALSE(w.army(201).autoSupply);
}

TEST(LandCommands, CancelOrderRemovesEveryOrderOfTheType) {
  LandWorld w;
  // A reference to the live queue, so the size checked after the command is what the command left
  // behind.
  auto& line = w.country(kMe).production;
  // The tank orders stand on both sides of the infantry order, so a removal that stopped at the
  // first match would leave two entries instead of one.
  line = {ProductionOrder{.unit = UnitType::tankGen3, .remaining = 2},
          ProductionOrder{.unit = UnitType::infantry, .remaining = 5},
          ProductionOrder{.unit = UnitType::tankGen3, .remaining = 1}};
  double treasury = w.country(kMe).treasury;

  CommandResult result = w.run(kMe, GameCommand::cancelOrder(UnitType::tankGen3));
  EXPECT_EQ(result, CommandResult::done("أُلغي تصنيع " + unitDef(UnitType::tankGen3).plural));
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(line[0].unit, UnitType::infantry);
  EXPECT_EQ(w.country(kMe).treasury, treasury);  // nothing is refunded
}

// Calls the settling step directly on armies already placed in the state. An army without units is
// removed and not counted; one with a single unit stays and raises the armiesMade statistic.
TEST(LandCommands, ANewArmyWithoutUnitsIsDropped) {
  LandWorld w;
  GameState& s = w.sim.state;
  // What the military system leaves when the depot held none of the units asked for.
  s.armies.emplace_back(301, kMe, "الجيش الفارغ", province::arvCapital, UnitMap{});
  // Counted with the empty army included, so the size drops by one when it is removed and returns
  // to this figure once army 302 has been added and kept.
  std::size_t armies = s.armies.size();

  EXPECT_EQ(actions::settleNewArmy(w.sim.commands(), kMe, 301),
            CommandResult::fail("لا توجد قوات في الاحتياط"));
  EXPECT_EQ(s.armies.size(), armies - 1);
  EXPECT_EQ(s.statOf("armiesMade"), 0);

  s.armies.emplace_back(302, kMe, "الجيش الجديد", province::arvCapital, UnitMap{{UnitType::infantry, 1}});
  EXPECT_EQ(actions::settleNewArmy(w.sim.commands(), kMe, 302), CommandResult::done("تشكّلت الجيش الجديد"));
  EXPECT_EQ(s.armies.size(), armies);
  EXPECT_EQ(s.statOf("armiesMade"), 1);
}

TEST(LandCommands, CreateArmyInLandWeHoldLeavesNoArmyWhenNoneCanBeFormed) {
  // Held land passes the row's check; without units from the depot no army remains.
  LandWorld w;
  // Our capital and Baltora's east under our occupation: holding the land is enough to pass the
  // check, owning it is not needed.
  for (int p : {province::arvCapital, province::balEast}) {
    SCOPED_TRACE(p);
    std::size_t armies = w.sim.state.armies.size();
    CommandResult result =
        w.run(kMe, GameCommand::createArmy(p, UnitMap{{UnitType::shortRangeAirDefense, 3}}));
    EXPECT_FALSE(result.ok);
    // The refusal must come from a later step than the land check, so the test rules out that one
    // text without fixing which other is given.
    EXPECT_NE(result.msg, "يجب تشكيل الجيش في أرض نسيطر عليها");
    EXPECT_EQ(w.sim.state.armies.size(), armies);
  }
}

// The flag cases run in sequence on one army, and each row gives both flags, so a command that
// disturbed the other flag would be noticed.
TEST(LandCommands, FlagsAndStopAreSetOnTheArmy) {
  LandWorld w;
  Army& army = w.army(101);
  // Given a route directly, so that stop has something to clear without a march being ordered
  // first.
  army.path = {province::arvNorth, province::arvCape};

  EXPECT_EQ(w.run(kMe, GameCommand::stop(101)), CommandResult::done());
  EXPECT_TRUE(w.army(101).path.empty());

  struct Case {
    GameCommand command;
    bool allyGuard;
    bool autoSupply;
    std::string text;
  };
  // Expected flags go from guard on, to both on, to supply alone, to both off. In the last row the
  // number 1 counts as off, and because supply was on before it, the change can be seen.
  const Case cases[] = {
      {GameCommand::allyGuard(101, true), true, false,
       "الجيش الأول في وضع مساندة الحلفاء: تتحرك للدفاع عن حليف يُهاجَم فقط حين تكون غير متصل"},
      {GameCommand::autoSupply(101, true), true, true, "الإمداد التلقائي مفعّل لـالجيش الأول"},
      {GameCommand::allyGuard(101, false), false, true, "أُلغي وضع مساندة الحلفاء لـالجيش الأول"},
      // Only the JSON true switches on.
      {command("autoSupply", {{"army", 101}, {"on", 1}}), false, false, "أُوقف الإمداد التلقائي"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(w.run(kMe, c.command), CommandResult::done(c.text));
    EXPECT_EQ(w.army(101).allyGuard, c.allyGuard);
    EXPECT_EQ(w.army(101).autoSupply, c.autoSupply);
  }
}

// The answers are made by plain functions from counts, so cases such as eleven armies or twelve
// border provinces need no world that produces them. Each result is computed while the table is
// being built.
TEST(LandCommands, AnswersMadeFromTheSystemsCounts) {
  struct Case {
    const char* name;
    CommandResult got;
    CommandResult expected;
  };
  const std::string refusal = "تعذر الوصول إلى جيش الشرق";
  // Arabic wording changes with the number: one and two have their own forms, 3 to 10 take a
  // plural noun, and from 11 the noun is singular again. In the border answers the noun follows
  // the total, so (2, 2) uses the dual and (12, 12) the singular. Two zeros mean there is nothing
  // to act on at all, while a zero beside a positive second count names a different obstacle.
  const Case cases[] = {
      {"no convoy, no reason", actions::resupplyAllAnswer(0, std::nullopt),
       CommandResult::fail("كل جيوشنا في الخارج مؤونتها ممتلئة، والتي في أرضنا تتموّن وحدها")},
      {"no convoy, the reason", actions::resupplyAllAnswer(0, refusal), CommandResult::fail(refusal)},
      {"convoys", actions::resupplyAllAnswer(3, std::nullopt),
       CommandResult::done("انطلقت قوافل الإمداد إلى 3 جيوش")},
      {"convoys and a reason", actions::resupplyAllAnswer(2, refusal),
       CommandResult::done("انطلقت قوافل الإمداد إلى جيشين. وتعذّر بعضها: " + refusal)},
      {"nobody to gather", actions::gatherAnswer(0, 0, "بارسان"),
       CommandResult::fail("لا توجد جيوش متاحة للتحريك")},
      {"no route for anyone", actions::gatherAnswer(0, 2, "بارسان"),
       CommandResult::fail("لا يوجد طريق لأي جيش إلى هناك")},
      {"one sets out", actions::gatherAnswer(1, 0, "بارسان"),
       CommandResult::done("جيش واحد يتحرك إلى بارسان")},
      {"two set out", actions::gatherAnswer(2, 0, "بارسان"), CommandResult::done("جيشان يتحركان إلى بارسان")},
      {"eleven set out", actions::gatherAnswer(11, 0, "بارسان"),
       CommandResult::done("11 جيشاً تتحرك إلى بارسان")},
      {"some without a route", actions::gatherAnswer(3, 1, "بارسان"),
       CommandResult::done("3 جيوش تتحرك إلى بارسان (1 لم تجد طريقاً)")},
      {"no land border", actions::guardBordersAnswer(0, 0),
       CommandResult::fail("لا حدود برية لدولتنا مع أحد")},
      {"nothing to spread", actions::guardBordersAnswer(0, 4),
       CommandResult::fail("لا توجد جيوش متاحة للتوزيع")},
      {"every border", actions::guardBordersAnswer(4, 4),
       CommandResult::done("عادت الجيوش إلى الوطن وتوزعت على 4 من 4 محافظات حدودية بتمركز دفاعي")},
      {"both borders", actions::guardBordersAnswer(2, 2),
       CommandResult::done("عادت الجيوش إلى الوطن وتوزعت على 2 من محافظتين حدوديتين بتمركز دفاعي")},
      {"twelve", actions::guardBordersAnswer(12, 12),
       CommandResult::done("عادت الجيوش إلى الوطن وتوزعت على 12 من 12 محافظة حدودية بتمركز دفاعي")},
      {"part of the border", actions::guardBordersAnswer(3, 5),
       CommandResult::done(
           "عادت الجيوش إلى الوطن وتوزعت على 3 من 5 محافظات حدودية بتمركز دفاعي. لم تكفِ القوات "
           "لكل الحدود: درّب جنوداً أكثر لتغطية البقية")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.expected);
  }
}

TEST(LandCommands, MarchVoyageDeploymentOrderAndAidRowsAnswerWithTheirSystems) {
  LandWorld w;
  // These refusals come from the systems behind the commands and are run before any army moves:
  // 101 has to be standing in the capital for both "already here" and "already home" to hold.
  const test::Refusal refused[] = {
      {"march with no road", command("move", {{"army", 101}, {"p", province::sunIsland}}),
       "لا يوجد طريق بري متاح إلى الجزيرة"},
      {"sail inland", command("transport", {{"army", 101}, {"p", province::arvHighland}}),
       "الوجهة ليست ساحلية"},
      {"deploy where it stands", GameCommand::deploy(101, province::arvCapital, DeployMode::land),
       "الجيش موجود هنا بالفعل"},
      {"home from the capital", GameCommand::armyOrder(101, ArmyOrder::home), "الجيش في العاصمة بالفعل"},
      {"aid to ourselves", GameCommand::militaryAid(kMe, {{UnitType::infantry, 5}}),
       "لا يمكن إرسال الدعم لأنفسنا"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    w.expectRefused(kMe, c.command, c.text);
  }
  EXPECT_EQ(w.run(kMe, command("move", {{"army", 101}, {"p", province::arvNorth}})),
            CommandResult::done("يتحرك الجيش الأول نحو الشمال"));
  // The path lists the provinces still to be entered and leaves out the one the army stands in, so
  // a march to a neighbour has a single entry.
  EXPECT_EQ(w.army(101).path, std::vector<int>{province::arvNorth});
  EXPECT_EQ(w.run(kMe, GameCommand::deploy(102, province::arvWest, DeployMode::land)),
            CommandResult::done("الجيش الثاني يتحرك برّاً إلى الساحل الغربي"));
  EXPECT_EQ(w.army(102).path, std::vector<int>{province::arvWest});
}

TEST(LandCommands, DisbandTextListsTheEquipmentThatWentBack) {
  EXPECT_EQ(actions::disbandedText("الجيش الأول", {}), "سُرّح جنود الجيش الأول وعادوا إلى بيوتهم");
  // Quantities follow Arabic number forms here too: four tanks are a digit with the plural name,
  // while two carriers are a dual noun with no digit.
  EXPECT_EQ(actions::disbandedText("الجيش الأول", UnitMap{{UnitType::tankGen3, 4}, {UnitType::apc, 2}}),
            "سُرّح جنود الجيش الأول، وعادت معداته إلى المستودعات: 4 " + unitDef(UnitType::tankGen3).plural +
                "، ناقلتا جند مدرعتان");
}

// One world carries through the whole sequence, so each answer depends on what the commands before
// it did to the armies.
TEST(LandCommands, StanceAndSupplyForEveryArmyCountWhatTheSystemsGive) {
  LandWorld w;
  // Pays for the convoy at the end; without money that step would be refused instead of sending
  // one.
  w.country(kMe).treasury = 1'000'000;
  // Folds success and text into one string, so a refusal that happened to carry the expected text
  // would still fail the comparison, and a mismatch prints both.
  auto said = [](const CommandResult& r) { return std::string(r.ok ? "ok: " : "no: ") + r.msg.value_or(""); };
  EXPECT_EQ(said(w.run(kMe, GameCommand::allStance(ArmyStance::defend))), "ok: كل الجيوش (3) في وضع دفاعي");
  EXPECT_EQ(said(w.run(kMe, GameCommand::autoSupplyAll(true))),
            "ok: الإمداد التلقائي مفعّل لكل جيوشنا (3) وللجيوش الجديدة");
  EXPECT_EQ(said(w.run(kMe, GameCommand::autoSupplyAll(false))), "ok: أُوقف الإمداد التلقائي لكل الجيوش");
  // Armies 101 and 102 are in the capital already, so just 103 has to set out.
  EXPECT_EQ(said(w.run(kMe, GameCommand::gatherArmies(province::arvCapital))),
            "ok: جيش واحد يتحرك إلى بارسان");
  // The figures count border provinces, not armies: five are covered although the country began
  // this test with three armies.
  EXPECT_EQ(said(w.run(kMe, GameCommand::guardBorders)),
            "ok: عادت الجيوش إلى الوطن وتوزعت على 5 من 5 محافظات حدودية بتمركز دفاعي");
  EXPECT_EQ(said(w.run(kMe, GameCommand::resupplyAll)), "ok: انطلقت قوافل الإمداد إلى جيش واحد");
}

// A chain of commands on one world: form, split, merge, rename and disband, where the units left
// by one step are the input of the next.
TEST(LandCommands, ArmyCommandsChangeTheWorld) {
  LandWorld w;
  GameState& s = w.sim.state;
  // Holds fewer infantry than are asked for below and no tanks at all, which gives one partly
  // filled request and one that is refused.
  w.country(kMe).depot = {{UnitType::infantry, 10}, {UnitType::apc, 2}};

  // The names are cleaned before they are checked: " ب " trims to one letter, below the minimum of
  // two, and the name with three spaces collapses into that of army 103. Asking for tanks fails
  // because the depot has none, not because the land is wrong.
  const test::Refusal refused[] = {
      {"nothing in the depot", GameCommand::createArmy(province::arvNorth, {{UnitType::tankGen3, 5}}),
       "لا توجد قوات في الاحتياط"},
      {"split a single tank", GameCommand::split(102), "الجيش صغير جداً للتقسيم"},
      {"rename too short", GameCommand::renameArmy(101, " ب "), "الاسم من 2 إلى 30 حرفاً"},
      {"rename to a name in use", GameCommand::renameArmy(101, "جيش   الحدود"), "لديك جيش بهذا الاسم"},
      {"train beyond manpower", GameCommand::train(100),
       "لا تكفي القوى البشرية: المتاح 0 — غيّر قانون التجنيد"},
      {"order without research", GameCommand::order(UnitType::tankGen3, 2),
       "تحتاج مستوى بحث أعلى في القوات البرية"},
      {"cancel a batch not there", GameCommand::cancelTraining(0), "دفعة التدريب غير موجودة"},
      {"programme at the top level", GameCommand::armsProgram, "صناعتنا العسكرية في أعلى مستوى"},
  };
  // Leaves one of the four tanks, too few to split. The refusal table above only holds the
  // commands; they run after this line, so the order still works.
  w.army(102).add(UnitType::tankGen3, -3);
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    w.expectRefused(kMe, c.command, c.text);
  }

  // Twenty infantry are asked for and the depot has ten. The army is still formed with what is
  // there, ten infantry and two carriers, and the depot ends up empty.
  EXPECT_EQ(
      w.run(kMe, GameCommand::createArmy(province::arvNorth, {{UnitType::infantry, 20}, {UnitType::apc, 2}})),
      CommandResult::done("تشكّلت الفرقة الأولى"));
  // New armies go to the end of the list, so this is the one just formed; it is read before the
  // split below adds another.
  const Army& made = s.armies.back();
  EXPECT_EQ(made.units, (UnitMap{{UnitType::infantry, 10}, {UnitType::apc, 2}}));
  EXPECT_EQ(made.province, province::arvNorth);
  EXPECT_TRUE(w.country(kMe).depot.empty());
  EXPECT_EQ(s.statOf("armiesMade"), 1);

  EXPECT_EQ(w.run(kMe, GameCommand::split(101)), CommandResult::done("تشكّلت الفرقة الثانية"));
  // The ten infantry are shared equally, five staying and five going to a new army in the same
  // province.
  EXPECT_EQ(w.army(101).units, (UnitMap{{UnitType::infantry, 5}}));
  EXPECT_EQ(s.armies.back().units, (UnitMap{{UnitType::infantry, 5}}));
  EXPECT_EQ(s.armies.back().province, province::arvCapital);

  // The first army named takes over the units of the second, which then no longer exists. Both
  // stand in the capital, as merging demands, and the tank is the one left after three were
  // removed.
  EXPECT_EQ(w.run(kMe, GameCommand::merge(101, 102)), CommandResult::done("تم الدمج"));
  EXPECT_EQ(w.sim.index.armyById(102), nullptr);
  EXPECT_EQ(w.army(101).units, (UnitMap{{UnitType::infantry, 5}, {UnitType::tankGen3, 1}}));

  EXPECT_EQ(w.run(kMe, GameCommand::renameArmy(101, "  الحرس   الجمهوري ")),
            CommandResult::done("تغيّر اسم الجيش"));
  // Spaces at the ends are dropped and runs inside the name become one, so the stored name differs
  // from the one sent.
  EXPECT_EQ(w.army(101).name, "الحرس الجمهوري");

  EXPECT_EQ(
      w.run(kMe, GameCommand::disband(101)),
      CommandResult::done("سُرّح جنود الحرس الجمهوري، وعادت معداته إلى المستودعات: دبابة قتال واحدة (جيل 3)"));
  EXPECT_EQ(w.sim.index.armyById(101), nullptr);
  // The five infantry go home and do not return to the depot; only the tank does. The depot was
  // emptied by the army formed earlier, so nothing else can be in it.
  EXPECT_EQ(w.country(kMe).depot, (UnitMap{{UnitType::tankGen3, 1}}));
}

TEST(LandCommands, ProductionAndTrainingCommands) {
  LandWorld w;
  CountryState& me = w.country(kMe);
  // Population gives manpower, land technology and the armour factory open tank production, and
  // the treasury pays for both. Training and the tank order are refused in the previous test,
  // where none of this is set up.
  me.population = 1'000'000;
  me.treasury = 100;
  me.tech[TechBranch::land] = 3;
  w.sim.state.provinces[province::arvCapital].buildings.push_back(
      BuildingInstance{.type = BuildingType::armorFactory, .level = 1});
  EXPECT_EQ(w.run(kMe, GameCommand::train(1000)), CommandResult::done("بدأ التدريب"));
  EXPECT_EQ(me.training, (std::vector<TrainingBatch>{{.soldiers = 1000, .days = 60}}));
  EXPECT_EQ(w.run(kMe, GameCommand::order(UnitType::tankGen3, 2)),
            CommandResult::done("أُضيف إلى خط الإنتاج"));
  EXPECT_EQ(me.production,
            (std::vector<ProductionOrder>{{.unit = UnitType::tankGen3, .remaining = 2, .total = 2}}));
  // Read after the training and the tank order have been paid for, so the difference below is the
  // refund alone.
  const double treasury = me.treasury;
  EXPECT_EQ(w.run(kMe, GameCommand::cancelTraining(0)).ok, true);
  EXPECT_TRUE(me.training.empty());
  // Cancelling gives back three quarters of the infantry cost of the 1000 soldiers. Production
  // orders differ: cancelling those refunds nothing.
  EXPECT_NEAR(me.treasury, treasury + 0.75 * 1000 * unitDef(UnitType::infantry).cost, 1e-9);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
