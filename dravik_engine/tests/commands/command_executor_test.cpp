// The executor's door: the acting country, the type table, the argument
// readers and when the world index is rebuilt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "engine/commands/command_table.h"
#include "engine/war/war_system.h"
#include "support/command_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::command;
using test::CommandWorld;
namespace country = fixture::country;

constexpr std::string_view kRefugeeText =
    "أنت لاجئ سياسي: تستطيع الكتابة في المنبر ومراسلة القادة فقط حتى تُحرر أرضك";

/// The refusal a reader gives: its own text, or "generic" for a value of the wrong kind.
std::string refusalOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const InvalidCommand& e) {
    return e.arabicMessage;
  } catch (const MalformedCommand&) {
    return "generic";
  }
  return "accepted";
}

json::value parsed(std::string_view text) {
  return parseJson(text);
}

// ---- the table ----------------------------------------------------------------------------

TEST(CommandTable, HoldsEveryTypeOnceInChainOrder) {
  auto rows = commandTable();
  ASSERT_EQ(rows.size(), 159u);
  std::set<std::string_view> types;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].position, static_cast<int>(i) + 1);
    EXPECT_TRUE(types.insert(rows[i].type).second) << rows[i].type;
    EXPECT_EQ(findCommandRow(rows[i].type), &rows[i]);
  }
  EXPECT_EQ(findCommandRow("Build"), nullptr);
  EXPECT_EQ(findCommandRow(""), nullptr);
}

TEST(CommandTable, EveryFactoryWritesAKnownType) {
  for (const GameCommand* c :
       {&GameCommand::endProtection, &GameCommand::armsProgram, &GameCommand::resupplyAll,
        &GameCommand::wonderCancel, &GameCommand::nukeRequest, &GameCommand::nukeProgram,
        &GameCommand::guardBorders, &GameCommand::defSpread, &GameCommand::defArm, &GameCommand::goalReward,
        &GameCommand::priceControls, &GameCommand::absorbMoney, &GameCommand::buyProtection,
        &GameCommand::campaign}) {
    EXPECT_NE(findCommandRow(c->t), nullptr) << c->t;
  }
  for (const GameCommand& c :
       {GameCommand::build(0, BuildingType::oilField), GameCommand::train(3), GameCommand::bankLoan(12, 0, 5),
        GameCommand::fleetAttack(1, 2), GameCommand::councilPropose(ResolutionType::sanctions, 1),
        GameCommand::createBloc("x", "military", 1), GameCommand::councilMessage("x")}) {
    EXPECT_NE(findCommandRow(c.t), nullptr) << c.t;
  }
}

// ---- the acting country -------------------------------------------------------------------

TEST(CommandExecutor, AnswersAnInvalidCountryWithoutReadingTheCommand) {
  CommandWorld w;
  // Arguments that every reader would refuse with another text.
  GameCommand garbage = command("build", {{"p", "x"}, {"b", 5}});
  for (int acting : {-1, country::count, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
    SCOPED_TRACE(acting);
    w.expectRefused(acting, garbage, "دولة غير صالحة");
    w.expectRefused(acting, command("nothing-at-all"), "دولة غير صالحة");
  }
}

TEST(CommandExecutor, RefusesEveryTypeToADeadCountry) {
  CommandWorld w;
  w.country(country::mirel).alive = false;
  for (const CommandRow& row : commandTable()) {
    w.expectRefused(country::mirel, command(std::string(row.type)), "دولة غير صالحة");
  }
  w.expectRefused(country::mirel, command("Build"), "دولة غير صالحة");
}

TEST(CommandExecutor, LetsARefugeeWriteInTheForumAndToLeadersOnly) {
  CommandWorld w;
  w.country(country::mirel).alive = false;
  w.country(country::mirel).refugee = true;
  for (const CommandRow& row : commandTable()) {
    GameCommand c = command(std::string(row.type), {{"c", country::arvand}, {"x", "سلام"}});
    if (row.type == "world" || row.type == "msg") {
      // Past the door: the message system takes it.
      EXPECT_TRUE(w.run(country::mirel, c).ok) << row.type;
    } else {
      w.expectRefused(country::mirel, c, kRefugeeText);
    }
  }
}

TEST(CommandExecutor, TypesAreCaseSensitive) {
  CommandWorld w;
  w.expectRefused(country::arvand, command("Build", {{"p", 0}, {"b", "oilField"}}), "أمر غير معروف: Build");
  w.expectRefused(country::arvand, command("BUILD"), "أمر غير معروف: BUILD");
  w.expectRefused(country::arvand, command(""), "أمر غير معروف: ");
}

TEST(CommandExecutor, AnswersAnyOtherFailureWithTheGenericText) {
  CommandWorld w;
  // The province is a text: a value of the wrong kind, not a refusal of its own.
  w.expectRefused(country::arvand, command("build", {{"p", "0"}, {"b", "oilField"}}), test::kGeneric);
  w.expectRefused(country::arvand, command("build", {{"p", 0}, {"b", "noSuchBuilding"}}), test::kGeneric);
}

// ---- when the world index is rebuilt ------------------------------------------------------

TEST(CommandExecutor, RebuildsTheIndexAfterAResultButNotAfterAReaderFailure) {
  CommandWorld w;
  w.sim.index.rebuild();
  const int moved = fixture::province::arvCapital;
  // A change the index has not seen yet: the province passes to Baltora.
  w.sim.state.provinces[moved].owner = country::baltora;
  auto seen = [&] {
    const std::vector<int>& owned = w.sim.index.owned(country::baltora);
    return std::find(owned.begin(), owned.end(), moved) != owned.end();
  };
  ASSERT_FALSE(seen());

  struct Case {
    const char* name;
    int acting;
    GameCommand command;
    bool rebuilds;
  };
  const Case cases[] = {
      {"reader refusal", country::arvand, command("build", {{"p", -1}, {"b", "oilField"}}), false},
      {"wrong kind", country::arvand, command("export", {{"g", 1}, {"v", 1}}), false},
      {"row refusal thrown", country::arvand, command("cancelProject", {{"p", 0}, {"b", "oilField"}}), false},
      {"invalid country", -1, command("capCancel"), false},
      {"refusal returned", country::arvand, command("unionVote", {{"g", "silk"}, {"r", 1}}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(w.sim.commands().apply(c.acting, c.command).ok);
    EXPECT_EQ(seen(), c.rebuilds);
  }

  // An unknown type is answered, so it rebuilds too.
  w.sim.state.provinces[moved].owner = country::arvand;
  w.sim.commands().apply(country::arvand, command("Build"));
  EXPECT_FALSE(seen());
}

// ---- readers ------------------------------------------------------------------------------

TEST(CommandReaders, IntCutsTowardZeroAndRefusesWhatHasNoInteger) {
  struct Case {
    const char* json;
    std::string answer;
    std::int64_t value;
  };
  const Case cases[] = {
      {"2.9", "accepted", 2},
      {"-2.9", "accepted", -2},
      {"9223372036854775807", "accepted", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", "accepted", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", "قيمة غير صالحة", 0},
      {"18446744073709551615", "قيمة غير صالحة", 0},
      {"1e19", "قيمة غير صالحة", 0},
      {"-1e300", "قيمة غير صالحة", 0},
      {"\"5\"", "generic", 0},
      {"null", "generic", 0},
      {"true", "generic", 0},
      {"[1]", "generic", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::int64_t got = 0;
    EXPECT_EQ(refusalOf([&] { got = CommandExecutor::readInt(parsed(c.json)); }), c.answer);
    EXPECT_EQ(got, c.value);
  }
  for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(refusalOf([&] { CommandExecutor::readInt(json::value(bad)); }), "قيمة غير صالحة");
    EXPECT_EQ(refusalOf([&] { CommandExecutor::readNum(json::value(bad)); }), "قيمة غير صالحة");
  }
  EXPECT_EQ(refusalOf([] { CommandExecutor::readInt32(json::value(std::int64_t{1} << 31)); }),
            "قيمة غير صالحة");
  EXPECT_EQ(refusalOf([] { CommandExecutor::readNum(json::value("1")); }), "generic");
}

TEST(CommandReaders, PositiveAcceptsOneToATrillion) {
  const std::pair<json::value, std::string> cases[] = {
      {json::value(0), "كمية غير صالحة"},
      {json::value(-3), "كمية غير صالحة"},
      {json::value(1'000'000'000'001), "كمية غير صالحة"},
      {json::value(0.9), "كمية غير صالحة"},
      {json::value("3"), "generic"},
      {json::value(std::numeric_limits<double>::infinity()), "قيمة غير صالحة"},
      {json::value(1'000'000'000'000), "accepted"},
  };
  for (const auto& [v, answer] : cases) {
    SCOPED_TRACE(writeJson(v));
    EXPECT_EQ(refusalOf([&] { CommandExecutor::readPositive(v); }), answer);
  }
  EXPECT_EQ(CommandExecutor::readPositive(json::value(2.9)), 2);
}

TEST(CommandReaders, MoneyMustBeAFiniteAmountAboveZero) {
  for (const json::value& v : {json::value(0), json::value(-5), json::value("10"), json::value(nullptr),
                               json::value(true), json::value(std::numeric_limits<double>::infinity()),
                               json::value(std::numeric_limits<double>::quiet_NaN())}) {
    SCOPED_TRACE(writeJson(v));
    EXPECT_EQ(refusalOf([&] { CommandExecutor::readMoney(v); }), "اكتب مبلغاً صحيحاً");
  }
  EXPECT_EQ(CommandExecutor::readMoney(json::value(2.5)), 2.5);
}

TEST(CommandReaders, UnitMapKeepsPositiveCountsOnly) {
  UnitMap units =
      CommandExecutor::readUnitMap(parsed(R"({"infantry": 5, "tankGen4": 0, "carrier": -2, "apc": 2.7})"));
  EXPECT_EQ(units, (UnitMap{{UnitType::infantry, 5}, {UnitType::apc, 2}}));
  EXPECT_EQ(CommandExecutor::readUnitMap(parsed(R"({"infantry": 1e15})")),
            (UnitMap{{UnitType::infantry, CommandExecutor::kMaxCount}}));
  EXPECT_TRUE(CommandExecutor::readUnitMap(parsed("[1, 2]")).empty());
  EXPECT_TRUE(CommandExecutor::readUnitMap(parsed("null")).empty());
  EXPECT_EQ(refusalOf([] { CommandExecutor::readUnitMap(parsed(R"({"dragon": 1})")); }), "generic");
  EXPECT_EQ(refusalOf([] { CommandExecutor::readUnitMap(parsed(R"({"infantry": "1"})")); }), "generic");
}

TEST(CommandReaders, IntsReadAListOfNumbers) {
  EXPECT_EQ(CommandExecutor::ints(parsed("[1, 2.7, -3]")), (std::vector<std::int64_t>{1, 2, -3}));
  EXPECT_TRUE(CommandExecutor::ints(parsed("\"1,2\"")).empty());
  EXPECT_EQ(refusalOf([] { CommandExecutor::ints(parsed(R"([1, "a"])")); }), "generic");
}

TEST(CommandReaders, GoalMustNameAWarGoal) {
  EXPECT_EQ(CommandExecutor::readGoal(json::value("liberate")), WarGoalType::liberate);
  EXPECT_EQ(refusalOf([] { CommandExecutor::readGoal(json::value("conquest")); }), "هدف حرب غير صالح");
  EXPECT_EQ(refusalOf([] { CommandExecutor::readGoal(json::value(2)); }), "هدف حرب غير صالح");
}

TEST(CommandReaders, WorldRecordsAreLookedUpAndChecked) {
  CommandWorld w;
  GameState& s = w.sim.state;
  s.countries[country::mirel].alive = false;
  s.countries[country::sundar].alive = false;
  s.countries[country::sundar].refugee = true;
  s.armies.emplace_back(70, country::baltora, "جيش", fixture::province::balCapital,
                        UnitMap{{UnitType::infantry, 1}});
  War over;
  over.id = 80;
  over.attackers = {country::arvand};
  over.defenders = {country::baltora};
  over.active = false;
  War theirs;
  theirs.id = 81;
  theirs.attackers = {country::baltora};
  theirs.defenders = {country::kestria};
  s.wars = {over, theirs};
  Bloc bloc;
  bloc.id = "7";
  s.blocs.push_back(bloc);
  w.sim.index.rebuild();
  CommandExecutor& x = w.sim.commands();
  const int arvand = country::arvand;

  struct Case {
    const char* name;
    std::function<void()> read;
    std::string answer;
  };
  const Case cases[] = {
      {"province -1", [&] { x.readProvince(json::value(-1)); }, "إقليم غير موجود"},
      {"province past the end", [&] { x.readProvince(json::value(fixture::province::count)); },
       "إقليم غير موجود"},
      {"province of another", [&] { x.readOwnProvince(arvand, json::value(fixture::province::balCapital)); },
       "هذا الإقليم ليس من أراضينا"},
      {"own province", [&] { x.readOwnProvince(arvand, json::value(fixture::province::arvCapital)); },
       "accepted"},
      {"no building", [&] { x.readBuilding(fixture::province::arvCapital, json::value(0)); },
       "المنشأة غير موجودة"},
      {"army of another", [&] { x.readArmy(arvand, json::value(70)); }, "الجيش غير موجود"},
      {"own army", [&] { x.readArmy(country::baltora, json::value(70)); }, "accepted"},
      {"no army", [&] { x.readArmy(arvand, json::value(71)); }, "الجيش غير موجود"},
      {"dead country", [&] { x.readCountry(json::value(country::mirel)); }, "دولة غير موجودة"},
      {"country past the end", [&] { x.readCountry(json::value(country::count)); }, "دولة غير موجودة"},
      {"other is self", [&] { x.readOther(arvand, json::value(arvand)); }, "لا يمكن فعل ذلك مع دولتك"},
      {"letter to a refugee", [&] { x.readLetterTo(arvand, json::value(country::sundar)); }, "accepted"},
      {"letter to the dead", [&] { x.readLetterTo(arvand, json::value(country::mirel)); }, "دولة غير موجودة"},
      {"letter to self", [&] { x.readLetterTo(arvand, json::value(arvand)); }, "لا يمكن فعل ذلك مع دولتك"},
      {"bloc by text", [&] { x.readBloc(json::value("7")); }, "accepted"},
      {"bloc by number", [&] { x.readBloc(json::value(7)); }, "التكتل غير موجود"},
      {"ended war", [&] { x.readWar(json::value(80)); }, "الحرب انتهت"},
      {"war of others", [&] { x.readMyWar(arvand, json::value(81)); }, "لسنا طرفاً في هذه الحرب"},
      {"own war", [&] { x.readMyWar(country::kestria, json::value(81)); }, "accepted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusalOf(c.read), c.answer);
  }
}

TEST(CommandReaders, AllyCallTextNamesEachNonEmptyList) {
  CommandWorld w;
  GameState& s = w.sim.state;
  AllyCall call;
  call.joined = {country::baltora, country::kestria};
  call.refused = {country::sundar};
  std::string expected = "انضم فوراً: " + s.nameOf(country::baltora) + "، " + s.nameOf(country::kestria) +
                         " · رفض: " + s.nameOf(country::sundar);
  EXPECT_EQ(w.sim.commands().allyCallText(call), expected);
  call = AllyCall{};
  call.asked = {country::mirel};
  call.alliedToEnemy = {country::arvand};
  EXPECT_EQ(w.sim.commands().allyCallText(call),
            "وصل النداء إلى " + s.nameOf(country::mirel) +
                " وينتظر ردهم · لن يقاتل حليفاً له: " + s.nameOf(country::arvand));
  EXPECT_EQ(w.sim.commands().allyCallText(AllyCall{}), "");
}

TEST(CommandArgs, NullReadsAsAbsent) {
  json::object args{{"re", nullptr}, {"c", nullptr}, {"x", nullptr}, {"on", nullptr}};
  CommandArgs a(args);
  EXPECT_FALSE(a.has("re"));
  EXPECT_EQ(a.optNumber("re"), std::nullopt);
  EXPECT_EQ(a.optName<BuildingCategory>("c"), std::nullopt);
  EXPECT_EQ(a.optText("x"), "");
  EXPECT_EQ(a.anyText("x"), "");
  EXPECT_EQ(a.optReal("v"), 0);
  EXPECT_FALSE(a.flag("on"));
  EXPECT_EQ(refusalOf([&] { a.text("x"); }), "generic");
  EXPECT_EQ(refusalOf([&] { a.real("v"); }), "generic");
}

TEST(CommandArgs, AnyTextGivesTheValuesTextForm) {
  json::object args{{"s", "نص"}, {"i", 12}, {"r", 12.0}, {"f", 2.5}, {"b", true}};
  CommandArgs a(args);
  EXPECT_EQ(a.anyText("s"), "نص");
  EXPECT_EQ(a.anyText("i"), "12");
  EXPECT_EQ(a.anyText("r"), "12");
  EXPECT_EQ(a.anyText("f"), "2.5");
  EXPECT_EQ(a.anyText("b"), "true");
  EXPECT_EQ(a.anyText("missing"), "");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
