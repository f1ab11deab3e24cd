/*
 * Pins the JSON form of CountryState and the small lookups around it. One half checks what toJson
 * writes: the exact key order, which keys are left out at their default, and how figures are
 * rounded. The other half changes one key of a freshly written record, feeds it to fromJson and
 * checks whether the reader rejects, defaults, truncates or drops the value. Two key lists and the
 * populated() builder are shared by the writing tests, so a new saved field has to be added to all
 * of the ones it affects. The closing tests cover law options and the change stamps that
 * ModifierTotals carries through copies, moves and edits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string_view>

#include "model/country_state.h"
#include "record_test_util.h"
#include "rules/laws.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::expectReadFails;
using test::expectStableRoundTrip;
using test::keysOf;
using test::text;
using test::withKey;

// Keys of a country that has only an id, in the order they are written. The test compares whole
// vectors, so an extra key, a missing one or a swapped pair all fail. A key that is left out at
// its default must not be listed here, while aiTarget belongs here because it is written even when
// it is null.
const std::vector<std::string> kFreshKeys{"i",
                                          "alive",
                                          "treasury",
                                          "debt",
                                          "gdp",
                                          "growth",
                                          "baseGrowth",
                                          "inflation",
                                          "unemp",
                                          "baseUnemp",
                                          "tax",
                                          "interest",
                                          "budget",
                                          "stock",
                                          "demandScale",
                                          "reserveDays",
                                          "export",
                                          "pop",
                                          "approval",
                                          "stability",
                                          "legitimacy",
                                          "corruption",
                                          "influence",
                                          "prestige",
                                          "reputation",
                                          "exhaustion",
                                          "factions",
                                          "gov",
                                          "leader",
                                          "election",
                                          "laws",
                                          "traits",
                                          "temp",
                                          "depot",
                                          "production",
                                          "training",
                                          "deliveries",
                                          "readiness",
                                          "armsImport",
                                          "suppliers",
                                          "manpowerUsed",
                                          "cb",
                                          "construction",
                                          "tech",
                                          "research",
                                          "personality",
                                          "aiPlan",
                                          "aiArmy",
                                          "aiTarget",
                                          "aiPrep",
                                          "cooldown",
                                          "score",
                                          "rank",
                                          "history"};

// The same sequence with the conditional keys in their places: 54 keys that are written regardless
// and 38 that appear only when their field holds something to save. For example "ex", "exd", "fd"
// and "fa" come between "alive" and "treasury". A new conditional key goes into this list only, a
// new unconditional one into both.
const std::vector<std::string> kAllKeys{"i",
                                        "alive",
                                        "ex",
                                        "exd",
                                        "fd",
                                        "fa",
                                        "rfg",
                                        "fcb",
                                        "fcs",
                                        "fcl",
                                        "fcw",
                                        "fcw2",
                                        "asa",
                                        "fsp",
                                        "hc",
                                        "ab",
                                        "aw",
                                        "treasury",
                                        "debt",
                                        "gdp",
                                        "growth",
                                        "led",
                                        "ldb",
                                        "pg",
                                        "cg",
                                        "tg",
                                        "sg",
                                        "ps",
                                        "pd",
                                        "pr",
                                        "te",
                                        "rpt",
                                        "mf",
                                        "mp",
                                        "baseGrowth",
                                        "inflation",
                                        "unemp",
                                        "baseUnemp",
                                        "tax",
                                        "interest",
                                        "budget",
                                        "stock",
                                        "demandScale",
                                        "reserveDays",
                                        "export",
                                        "pop",
                                        "approval",
                                        "stability",
                                        "legitimacy",
                                        "corruption",
                                        "influence",
                                        "prestige",
                                        "reputation",
                                        "exhaustion",
                                        "factions",
                                        "gov",
                                        "leader",
                                        "bio",
                                        "election",
                                        "laws",
                                        "traits",
                                        "temp",
                                        "loans",
                                        "depot",
                                        "production",
                                        "training",
                                        "deliveries",
                                        "readiness",
                                        "armsImport",
                                        "suppliers",
                                        "manpowerUsed",
                                        "cb",
                                        "construction",
                                        "tech",
                                        "research",
                                        "personality",
                                        "aiPlan",
                                        "dlg",
                                        "mlog",
                                        "vp",
                                        "gd",
                                        "nw",
                                        "np",
                                        "nperm",
                                        "nill",
                                        "aiArmy",
                                        "aiTarget",
                                        "aiPrep",
                                        "cooldown",
                                        "score",
                                        "rank",
                                        "history"};

// Every field away from its default, so that every conditional key is written.
CountryState populated() {
  // Fields that are not saved stay untouched here, namely civilDemand, industryDemand and
  // modifiers; UnsavedFieldsReadBackEmpty sets them itself on top of this record.
  CountryState c(7);
  c.alive = false;
  c.exileHost = 3;
  c.exileDay = 40;
  c.fallDay = 55;
  c.fallAllies = {1, 4};
  c.refugee = true;
  c.capBase[BuildingCategory::energy] = 4;
  c.capBase[BuildingCategory::mining] = 2;
  c.capStart[BuildingCategory::energy] = 3;
  c.capLevels[BuildingCategory::civil] = 1;
  c.capWork = CapWork{BuildingCategory::industry, 0.5};
  c.capWork2 = CapWork{BuildingCategory::military, 1.25};
  c.capProvinces = 12;
  c.autoSupplyAll = true;
  // An optional flag: false is a stored answer and differs from unset, so "hc" is written for it.
  c.hasCoast = false;
  c.armsBonus = 2;
  // Zero is a set value here. The default is -1, and only a value such as that one or NaN leaves
  // "aw" out.
  c.armsProgramDays = 0;
  c.treasury = 1523.125;
  c.debt = 8000.5;
  c.gdp = 120000;
  c.growth = 0.031;
  c.baseGrowth = 0.025;
  c.inflation = 0.041;
  c.unemployment = 0.075;
  c.baseUnemployment = 0.07;
  c.tax = 0.22;
  c.interest = 0.035;
  c.budget = {{BudgetLine::defense, 0.3}, {BudgetLine::health, 0.125}};
  c.ledger = {{"taxes", 12.5}, {"imports", -3.25}};
  c.lastDayBalance = -0.75;
  // Each good gets its own figures, so a list written or read with shifted positions would not
  // match. Index 0 yields plain zeros in several lists, and odd goods alone have a shortage. The
  // 0.1234 gives produced more decimals than are saved: produced[1] is 0.6234 and goes out as
  // 0.623.
  for (std::size_t g = 0; g < enumCount<Good>; ++g) {
    double x = static_cast<double>(g);
    c.stock[g] = 10.125 * x;
    c.produced[g] = 0.5 * x + 0.1234;
    c.consumed[g] = 0.25 * x;
    c.traded[g] = -0.125 * x;
    c.shortage[g] = g % 2 ? 0.5 : 0;
    c.demandScale[g] = 1 + 0.01 * x;
    c.reserveDays[g] = 30 + x;
    c.exportAllowed[g] = g % 3 != 0;
  }
  c.militaryFuel = 4.5;
  c.powerSupply = 120.25;
  c.powerDemand = 130.5;
  c.powerRatio = 0.921;
  c.tradeEfficiency = 1.05;
  c.population = 4.5e7;
  c.approval = 52.5;
  c.stability = 48;
  c.legitimacy = 70;
  c.corruption = 25;
  c.influence = 140;
  c.prestige = 12;
  c.reputation = 55;
  c.exhaustion = 3.5;
  // The values skip 55, the default of a faction, so no entry could pass by being filled in
  // instead of read.
  c.factions = {50, 51, 52, 53, 54, 56, 57};
  c.government = "monarchy";
  c.leader = "الملك";
  c.bio = "سيرة قصيرة";
  c.election = 400;
  c.laws = {{"conscription", 2}, {"press", 0}};
  c.traits = {"industrious", "proud"};
  c.tempModifiers = {{"approval", 5, 90, "احتفال وطني"}};
  c.loans = {{11, 500, 0.05, 20, 12, 44, 300, 3, 0, 0, 1, 5}};
  c.depot = {{UnitType::infantry, 12}, {UnitType::tankGen4, 3}};
  c.production = {{UnitType::frigate, 1, 2, 0.25}};
  c.training = {{5000, 12.5}};
  c.deliveries = {{UnitType::fighterGen5, 4, 60, 2}};
  c.readiness = 75;
  c.armsImport = 900.5;
  c.suppliers = {{2, 900.5}};
  c.manpowerUsed = 12;
  // Ids are the member names of a JSON object, so they pass through text both ways; the -1 shows
  // that a negative one has to survive that too.
  c.casusBelli = {{5, 300}, {-1, 2}};
  c.construction = {{3, BuildingType::coalMine, 2, 10, 30, 120}};
  c.tech = {{TechBranch::cyber, 3}, {TechBranch::land, 1}};
  c.research = {{TechBranch::space, 4.5}};
  c.researchPerDay = 2.125;
  c.delegated = {"economy", "military"};
  c.vicePresident = true;
  c.ministerLog = {{10, "وزير الاقتصاد رفع الضرائب"}};
  c.guideDone = {"capital", "time"};
  c.warheads = 6;
  c.nuclearProgress = 1;
  c.nuclearPermit = true;
  c.nuclearIllegal = true;
  c.personality = AiPersonality::expansionist;
  c.aiPlan = 31;
  c.aiArmy = 32;
  // Country 0 is a real target. Code that tested the number for being non-zero would lose it and
  // write null.
  c.aiTarget = 0;
  c.aiPrep = 45;
  c.cooldown = {{"flood", 12}};
  c.score = 77.5;
  c.rank = 3;
  c.militaryPower = 1234.5678;
  c.history = {{30, 1000, 20, 60, 5, 70, 2}};
  return c;
}

TEST(CountryState, FreshRecordWritesExactlyTheDefaultKeys) {
  json::object o = CountryState(5).toJson();
  EXPECT_EQ(keysOf(o), kFreshKeys);

  // Expected values are JSON source. They are parsed and printed by the same text() as the written
  // value, so both sides get the same number formatting. The budget and tech rows also show that a
  // new country carries an entry for each line and branch at zero, not an empty object.
  const std::pair<const char*, const char*> values[] = {
      {"i", "5"},
      {"alive", "true"},
      {"treasury", "0.0"},
      {"growth", "0.02"},
      {"baseGrowth", "0.02"},
      {"inflation", "0.03"},
      {"unemp", "0.06"},
      {"baseUnemp", "0.06"},
      {"tax", "0.2"},
      {"interest", "0.03"},
      {"budget",
       R"({"defense":0.0,"health":0.0,"education":0.0,"infrastructure":0.0,"security":0.0,"social":0.0,"research":0.0,"intelligence":0.0})"},
      {"approval", "60.0"},
      {"corruption", "30.0"},
      {"influence", "100.0"},
      {"reputation", "60.0"},
      {"factions", "[55.0,55.0,55.0,55.0,55.0,55.0,55.0]"},
      {"gov", R"("presidential_republic")"},
      {"leader", R"("")"},
      {"election", "-1"},
      {"laws", "{}"},
      {"traits", "[]"},
      {"depot", "{}"},
      {"readiness", "80.0"},
      {"cb", "{}"},
      {"tech",
       R"({"economy":0,"industry":0,"energy":0,"agriculture":0,"land":0,"air":0,"drones":0,"naval":0,"missiles":0,"space":0,"cyber":0,"society":0})"},
      {"personality", R"("trader")"},
      {"aiPlan", "0"},
      {"aiTarget", "null"},
      {"aiPrep", "-1"},
      {"rank", "0"},
      {"history", "[]"},
  };
  for (const auto& [key, expected] : values) {
    EXPECT_EQ(text(o.at(key)), text(parseJson(expected))) << key;
  }
  // Lists with one entry per good, where each of the 25 entries must equal the same default.
  const std::pair<const char*, const char*> lists[] = {
      {"stock", "0.0"}, {"demandScale", "1.0"}, {"reserveDays", "30.0"}, {"export", "true"}};
  for (const auto& [key, entry] : lists) {
    const json::array& list = o.at(key).as_array();
    // Fatal on purpose: with a wrong length the entry checks below would say little.
    ASSERT_EQ(list.size(), 25u) << key;
    for (const json::value& x : list) EXPECT_EQ(text(x), text(parseJson(entry))) << key;
  }
}

TEST(CountryState, FullyPopulatedRecordWritesEveryKeyInOrderAndRoundTrips) {
  CountryState c = populated();
  EXPECT_EQ(keysOf(c.toJson()), kAllKeys);
  // Holds the total apart from the list, so a key added to both the writer and kAllKeys still
  // fails here until this number is raised as well.
  EXPECT_EQ(kAllKeys.size(), 92u);
  expectStableRoundTrip(c);
}

TEST(CountryState, DailyFiguresAreWrittenWhenTheyDifferFromTheirDefault) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The pointer to member lets a single table drive many double fields through the same steps.
  struct Case {
    double CountryState::*field;
    const char* key;
    double value;
    const char* written;  // nullptr: not written
  };
  // Whether a key is written is decided on the raw value, and rounding comes afterwards. So a
  // powerSupply of 0.0004 differs from 0 and "ps" appears, but as 0.0 once cut to three decimals,
  // while 2.0005 becomes 2.001. NaN goes two ways: it differs from 1, so "pr" is written as 0.0,
  // but for "aw" and "np" it counts as nothing to save and the key stays out.
  const Case cases[] = {
      {&CountryState::powerRatio, "pr", 1, nullptr},
      {&CountryState::powerRatio, "pr", 0.9996, "0.9996"},  // full precision: it differs from 1
      {&CountryState::powerRatio, "pr", 0.5, "0.5"},
      {&CountryState::powerRatio, "pr", nan, "0.0"},  // JSON holds no NaN
      {&CountryState::tradeEfficiency, "te", 1, nullptr},
      {&CountryState::tradeEfficiency, "te", 1.23456, "1.23456"},  // full precision: read before recomputed
      {&CountryState::powerSupply, "ps", 0, nullptr},
      {&CountryState::powerSupply, "ps", 0.0004, "0.0"},
      {&CountryState::powerDemand, "pd", 12.3456, "12.346"},
      {&CountryState::researchPerDay, "rpt", 2.0005, "2.001"},
      {&CountryState::militaryFuel, "mf", -0.25, "-0.25"},
      {&CountryState::militaryFuel, "mf", 0.0001234567,
       "0.0001234567"},  // full precision: read before recomputed
      {&CountryState::militaryPower, "mp", 1234.5678, "1234.568"},
      {&CountryState::lastDayBalance, "ldb", 0.123456789, "0.123456789"},  // full precision
      {&CountryState::armsProgramDays, "aw", -1, nullptr},
      {&CountryState::armsProgramDays, "aw", 0, "0.0"},
      {&CountryState::armsProgramDays, "aw", nan, nullptr},
      {&CountryState::nuclearProgress, "np", 0, nullptr},
      {&CountryState::nuclearProgress, "np", 0.5, "0.5"},
      {&CountryState::nuclearProgress, "np", nan, nullptr},
  };
  for (const Case& c : cases) {
    // A new country for each row, so only the field under test is away from its default.
    CountryState s(0);
    s.*c.field = c.value;
    json::object o = s.toJson();
    if (c.written) {
      // Fatal, because at() on the next line would throw for a key that is not there.
      ASSERT_TRUE(o.contains(c.key)) << c.key << " " << c.value;
      EXPECT_EQ(text(o.at(c.key)), text(parseJson(c.written))) << c.key << " " << c.value;
    } else {
      EXPECT_FALSE(o.contains(c.key)) << c.key << " " << c.value;
    }
  }
}

TEST(CountryState, FlowListsAreWrittenWhenAnyEntryIsNonZero) {
  using Flow = GoodArray CountryState::*;
  // All four lists follow one rule: left out while each entry is zero, written in full, with 25
  // entries, as soon as one is not.
  const std::pair<Flow, const char*> flows[] = {{&CountryState::produced, "pg"},
                                                {&CountryState::consumed, "cg"},
                                                {&CountryState::traded, "tg"},
                                                {&CountryState::shortage, "sg"}};
  for (const auto& [field, key] : flows) {
    CountryState s(0);
    EXPECT_FALSE(s.toJson().contains(key)) << key;

    (s.*field)[3] = 0.0004;  // the condition looks at the unrounded entries
    json::object o = s.toJson();
    ASSERT_TRUE(o.contains(key)) << key;
    // The single 0.0004 was enough to get the list written, yet it rounds to 0.0, so reading it
    // back gives a list of zeros. The next write of that country would leave the key out.
    CountryState back = CountryState::fromJson(o);
    for (double x : back.*field) EXPECT_EQ(x, 0.0) << key;

    (s.*field)[24] = 12.34567;
    (s.*field)[0] = -0.0;
    // Kept in a named object because list below is a reference into it.
    json::object written = s.toJson();
    const json::array& list = written.at(key).as_array();
    ASSERT_EQ(list.size(), 25u);
    EXPECT_EQ(list[24].as_double(), 12.346) << key;
    // Minus zero loses its sign on the way out, so it cannot show up as a difference between two
    // saves.
    EXPECT_EQ(text(list[0]), "0.0") << key;
  }
}

TEST(CountryState, ExileAndFallMarks) {
  struct Case {
    int exileHost;
    std::int64_t exileDay;
    std::int64_t fallDay;
    std::vector<std::string> keys;  // those among "ex", "exd", "fd", "fa", in order
  };
  // The exile day depends on the host: with host -1 a day of 40 is not written, and with host 2 a
  // day of -1 leaves "ex" alone. A fall on day 0 counts, since only a negative day means none, and
  // "fa" accompanies "fd" even though no allies are set in these rows.
  const Case cases[] = {
      {-1, 40, -1, {}},          {2, 40, -1, {"ex", "exd"}},           {2, -1, -1, {"ex"}},
      {-1, -1, 0, {"fd", "fa"}}, {3, 0, 9, {"ex", "exd", "fd", "fa"}},
  };
  const std::vector<std::string> marks{"ex", "exd", "fd", "fa"};
  for (const Case& c : cases) {
    CountryState s(0);
    s.exileHost = c.exileHost;
    s.exileDay = c.exileDay;
    s.fallDay = c.fallDay;
    json::object o = s.toJson();
    std::vector<std::string> keys = keysOf(o);
    std::vector<std::string> present;
    for (const std::string& k : keys) {
      // Filters the written keys in their own order, so the comparison below checks the sequence
      // as well as the presence of the marks.
      if (std::find(marks.begin(), marks.end(), k) != marks.end()) present.push_back(k);
    }
    EXPECT_EQ(present, c.keys) << c.exileHost << "/" << c.exileDay << "/" << c.fallDay;
    if (c.fallDay >= 0) {  // "fa" directly after "fd"
      auto fd = std::find(keys.begin(), keys.end(), "fd");
      // When "fd" is the last key there is nothing after it to read, so the test stops before
      // dereferencing end().
      ASSERT_NE(fd + 1, keys.end());
      EXPECT_EQ(*(fd + 1), "fa");
    }
    CountryState back = CountryState::fromJson(o);
    EXPECT_EQ(back.exileHost, c.exileHost);
    EXPECT_EQ(back.exileDay, c.exileHost >= 0 ? c.exileDay : -1);  // dropped outside exile
    EXPECT_EQ(back.fallDay, c.fallDay);
  }
}

// Starts from a complete record made by the writer itself, so any failure in a test comes from the
// one key it changed. Callers pass nullptr as the value for a key that is absent and the text
// "null" for a JSON null. The tests call read many times in a row and count on fresh keeping its
// content in between.
class CountryReading : public ::testing::Test {
 protected:
  json::object fresh = CountryState(2).toJson();
  CountryState read(const char* key, const char* valueJson) {
    return CountryState::fromJson(withKey(fresh, key, valueJson));
  }
};

TEST_F(CountryReading, RequiredKeysFailWhenMissingOrNull) {
  // These 47 keys, the six tolerated ones below and aiTarget together make up the 54 of
  // kFreshKeys. A key that joins that list should therefore also be placed in one of these groups.
  const char* required[] = {
      "i",          "alive",      "treasury",   "debt",         "gdp",        "growth",       "baseGrowth",
      "inflation",  "unemp",      "baseUnemp",  "tax",          "interest",   "budget",       "export",
      "pop",        "approval",   "stability",  "legitimacy",   "corruption", "influence",    "prestige",
      "reputation", "exhaustion", "factions",   "gov",          "leader",     "election",     "laws",
      "traits",     "temp",       "production", "training",     "deliveries", "construction", "research",
      "history",    "readiness",  "armsImport", "manpowerUsed", "tech",       "personality",  "aiPlan",
      "aiArmy",     "aiPrep",     "cooldown",   "score",        "rank"};
  for (const char* key : required) {
    // Absent and null are tried apart because a reader can easily treat them differently; for
    // these keys both must fail.
    EXPECT_THROW(read(key, nullptr), JsonFormatError) << key;
    EXPECT_THROW(read(key, "null"), JsonFormatError) << key;
  }
  // Written always but read tolerantly.
  for (const char* key : {"stock", "demandScale", "reserveDays", "depot", "suppliers", "cb"}) {
    EXPECT_NO_THROW(read(key, nullptr)) << key;
  }
  // A fresh record has no "loans" key to begin with, so its absence is the normal case and means
  // no loans.
  EXPECT_TRUE(read("loans", nullptr).loans.empty());
  // A missing target reads as no target, which must stay distinct from country 0.
  EXPECT_FALSE(read("aiTarget", nullptr).aiTarget.has_value());
}

TEST_F(CountryReading, ValuesOfTheWrongKindFail) {
  // Being tolerant of a missing key does not extend to its contents: "depot", "suppliers" and "cb"
  // may be absent, but a bad value inside them fails. The same holds for optional keys such as
  // "bio" and "dlg". Names of enum values are matched exactly, so "Trader" fails where "trader" is
  // read, and an unknown tech branch fails even beside a known one. "alive" and "nperm" demand a
  // real boolean, unlike the flags in FlagsAreTrueOnlyForTrue. The id 1e20 is a number but fits no
  // 64-bit integer.
  const std::pair<const char*, const char*> cases[] = {
      {"alive", "1"},
      {"treasury", R"("0")"},
      {"budget", R"({"defence":0.3})"},
      {"budget", R"({"defense":"x"})"},
      {"export", "[true, 1]"},
      {"export", "{}"},
      {"factions", R"([55, "55"])"},
      {"gov", "3"},
      {"laws", R"({"press":"open"})"},
      {"traits", "[1]"},
      {"temp", "[1]"},
      {"research", R"([{"b":"magic","p":1}])"},
      {"deliveries", R"([{"u":"Infantry","c":1,"a":1,"s":0}])"},
      {"tech", R"({"cyber":1,"dragons":2})"},
      {"personality", R"("Trader")"},
      {"personality", "0"},
      {"cooldown", R"({"flood":true})"},
      {"depot", R"({"infantry":"3"})"},
      {"suppliers", R"({"two":1})"},
      {"cb", R"({"1":null})"},
      {"stock", R"([1, "2"])"},
      {"fcb", R"({"energy":"4"})"},
      {"fa", R"("1,2")"},
      {"led", "[1]"},
      {"bio", "7"},
      {"loans", "{}"},
      {"dlg", "[1]"},
      {"gd", R"({"capital":true})"},
      {"mlog", R"(["text"])"},
      {"hc", R"("yes")"},
      {"nperm", "1"},
      {"aiTarget", R"("3")"},
      {"fcw", "5"},
      {"fcw", R"({"c":"heaven","p":1})"},
      {"i", "1e20"},
  };
  for (const auto& [key, value] : cases) {
    EXPECT_THROW(read(key, value), JsonFormatError) << key << " = " << value;
  }
}

TEST_F(CountryReading, FailuresNameTheKeyPath) {
  // The first entry is good, so the message has to carry the position of the second, counted from
  // zero, and the member inside it.
  expectReadFails([&] { read("research", R"([{"b":"space","p":1},{"b":"magic","p":1}])"); }, "research[1].b");
  expectReadFails([&] { read("export", "[true, true, 3]"); }, "export[2]");
}

TEST_F(CountryReading, PerGoodListsFillTheirFirstEntries) {
  // Five entries more than there are goods, each holding its index plus 0.5 so that its origin can
  // be recognised.
  json::array thirty;
  for (int i = 0; i < 30; ++i) thirty.emplace_back(i + 0.5);
  // Changes the shared record itself, which stays so for the rest of this test; the next read
  // replaces "stock" again.
  fresh["stock"] = thirty;
  CountryState c = CountryState::fromJson(fresh);
  // The last good gets the entry at its own index, and entries 25 to 29 are ignored without an
  // error.
  EXPECT_EQ(c.stock[24], 24.5);

  // A short list fills from the front and the remaining goods keep their default, which is 0 for
  // stock, 1 for demandScale and true for export.
  c = read("stock", "[1, 2, 3]");
  EXPECT_EQ(c.stock[2], 3.0);
  EXPECT_EQ(c.stock[3], 0.0);
  // A value that is no list at all leaves the defaults in place here. That differs from "export",
  // which rejects an object, and from a list with a bad entry, which fails.
  c = read("reserveDays", R"("many")");
  for (double x : c.reserveDays) EXPECT_EQ(x, 30.0);
  c = read("demandScale", "[2]");
  EXPECT_EQ(c.demandScale[0], 2.0);
  EXPECT_EQ(c.demandScale[24], 1.0);
  c = read("export", "[false]");
  EXPECT_FALSE(c.exportAllowed[0]);
  EXPECT_TRUE(c.exportAllowed[1]);
}

TEST_F(CountryReading, StructuredKeysBecomeFreshMaps) {
  // The map read holds just what was saved. It is not merged into the eight lines that a new
  // country starts with, so the size is 1.
  CountryState c = read("budget", R"({"defense":0.3})");
  EXPECT_EQ(c.budget.size(), 1u);
  EXPECT_EQ(c.budget.at(BudgetLine::defense), 0.3);

  // Fractions are cut towards zero, not rounded: 2.9 gives level 2. Branches that were not saved
  // have no entry and are looked up as 0.
  c = read("tech", R"({"cyber":2.9})");
  EXPECT_EQ(c.tech.size(), 1u);
  EXPECT_EQ(c.techLevel(TechBranch::cyber), 2);
  EXPECT_EQ(c.techLevel(TechBranch::land), 0);

  // The capacity maps are lenient where "budget" and "tech" are strict: an unknown category is
  // skipped and a value that is no object gives an empty map. A known category with a text value
  // still fails, as the table of wrong kinds shows.
  c = read("fcb", R"({"energy":4,"factories":9})");
  EXPECT_EQ(c.capBase, (CategoryCounts{{BuildingCategory::energy, 4}}));
  EXPECT_TRUE(read("fcb", "7").capBase.empty());

  // Law options are truncated the same way, 1.8 to 1, but neither the law name nor the range is
  // checked while reading. The -1 is kept as it stands, and lawOption deals with it when the
  // option is looked up.
  c = read("laws", R"({"press":1.8,"army":-1})");
  EXPECT_EQ(c.laws, (OrderedMap<std::string, std::int64_t>{{"press", 1}, {"army", -1}}));

  // Repeated names collapse into the first one, keeping the order of first appearance.
  c = read("dlg", R"(["economy","research","economy"])");
  EXPECT_EQ(c.delegated, (std::vector<std::string>{"economy", "research"}));

  c = read("election", "3.7");
  EXPECT_EQ(c.election, 3);
}

TEST_F(CountryReading, FlagsAreTrueOnlyForTrue) {
  // For these three keys anything but a JSON true counts as false, including the text "true" and
  // the number 1, and none of it raises an error.
  const std::pair<const char*, bool> cases[] = {
      {R"("true")", false}, {"1", false}, {"false", false}, {"null", false}, {"true", true}};
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(read("rfg", value).refugee, expected) << value;
    EXPECT_EQ(read("asa", value).autoSupplyAll, expected) << value;
    EXPECT_EQ(read("vp", value).vicePresident, expected) << value;
  }
}

TEST_F(CountryReading, FactionsKeepOneValuePerFaction) {
  // Missing factions take the default 55, and entries beyond the seventh are dropped, so the array
  // has the same length whatever was saved.
  CountryState c = read("factions", "[10, 20, 30]");
  EXPECT_EQ(c.factions, (FactionArray{10, 20, 30, 55, 55, 55, 55}));
  c = read("factions", "[1, 2, 3, 4, 5, 6, 7, 8, 9]");
  EXPECT_EQ(c.factions, (FactionArray{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(CountryReading, CapacityWorks) {
  CapWork first{BuildingCategory::energy, 1};
  CapWork second{BuildingCategory::civil, 2};
  CountryState c(0);
  // Lists only the works that are set, first slot before second, so no empty placeholder appears
  // for an idle slot.
  EXPECT_TRUE(c.capWorks().empty());
  c.capWork = first;
  c.capWork2 = second;
  EXPECT_EQ(c.capWorks(), (std::vector<CapWork>{first, second}));

  c = read("fcw2", R"({"c":"civil","p":2})");
  // A work saved in the second slot stays there. It is not moved up into the free first slot, yet
  // capWorks still reports it as the sole entry.
  EXPECT_FALSE(c.capWork.has_value());
  EXPECT_EQ(c.capWorks(), (std::vector<CapWork>{second}));
}

TEST(CountryState, DepotNeverHoldsZeroOrNegativeEntries) {
  struct Case {
    std::int64_t held;  // 0: no entry
    std::int64_t added;
    std::int64_t expected;
    bool entry;
  };
  // A result of zero or less removes the entry instead of storing it: 5 - 7 leaves no infantry,
  // not -2, and taking 5 from a depot without infantry creates nothing. Adding 0 to an existing 5
  // keeps the entry.
  const Case cases[] = {{5, -5, 0, false}, {0, -5, 0, false}, {5, -7, 0, false},
                        {5, 3, 8, true},   {0, 4, 4, true},   {5, 0, 5, true}};
  for (const Case& c : cases) {
    CountryState s(0);
    // Skipped for 0 because storing it would create the very zero entry that addDepot is meant to
    // keep out.
    if (c.held) s.depot[UnitType::infantry] = c.held;
    s.addDepot(UnitType::infantry, c.added);
    EXPECT_EQ(s.depotCount(UnitType::infantry), c.expected) << c.held << " + " << c.added;
    // depotCount returns 0 both for no entry and for a stored zero, so only contains can tell the
    // two apart.
    EXPECT_EQ(s.depot.contains(UnitType::infantry), c.entry) << c.held << " + " << c.added;
  }
}

TEST(CountryState, LookupsReadMissingEntriesAsZero) {
  CountryState c(0);
  EXPECT_EQ(c.mod("gdpGrowth"), 0.0);
  c.modifiers["gdpGrowth"] = 0.05;
  EXPECT_EQ(c.mod("gdpGrowth"), 0.05);
  EXPECT_EQ(c.depotCount(UnitType::carrier), 0);
  // A new country has every branch at level 0, so the map is emptied first to reach the case of a
  // missing entry.
  c.tech.clear();
  EXPECT_EQ(c.techLevel(TechBranch::space), 0);
}

TEST(CountryState, UnsavedFieldsReadBackEmpty) {
  CountryState c = populated();
  // Filled with values away from zero so that a list that did get saved would show up below.
  c.civilDemand.fill(3);
  c.industryDemand.fill(4);
  c.modifiers["approval"] = 2;
  CountryState back = CountryState::fromJson(c.toJson());
  EXPECT_EQ(back.civilDemand, GoodArray{});
  EXPECT_EQ(back.industryDemand, GoodArray{});
  EXPECT_TRUE(back.modifiers.empty());
  // Compared as an optional, so an unset flag fails as well; converting to bool would not tell
  // unset from false.
  EXPECT_EQ(back.hasCoast, std::optional<bool>(false));
  EXPECT_EQ(back.aiTarget, std::optional<int>(0));
  EXPECT_EQ(back.casusBelli, c.casusBelli);
  EXPECT_EQ(back.ministerLog, c.ministerLog);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(CountryState, LawOptionFallsBackToTheDefaultOutsideTheOptions) {
  const LawDef& taxes = lawDef("taxes");
  CountryState c(0);
  // The options run from 0 to size - 1, and both edges are tried along with the first value beyond
  // each. The row with 2^40 guards the order of steps: its low 32 bits are all zero, so narrowing
  // it to int before the range check would turn it into option 0 and accept it.
  const std::pair<std::optional<std::int64_t>, int> cases[] = {
      {std::nullopt, taxes.defaultOption},
      {0, 0},
      {static_cast<std::int64_t>(taxes.options.size()) - 1, static_cast<int>(taxes.options.size()) - 1},
      {static_cast<std::int64_t>(taxes.options.size()), taxes.defaultOption},
      {-1, taxes.defaultOption},
      {std::int64_t{1} << 40, taxes.defaultOption},
  };
  for (const auto& [saved, expected] : cases) {
    // The country is reused, so the option of the previous row has to go before the row without a
    // saved one can mean anything.
    c.laws.clear();
    if (saved) c.laws["taxes"] = *saved;
    EXPECT_EQ(c.lawOption(taxes), expected) << (saved ? *saved : -99);
  }
}

// ---- modifier totals --------------------------------------------------------------------------

// A reader may keep figures derived from a table while its stamp holds, so
// every change must move the stamp and only a copy may share one.
TEST(ModifierTotals, EveryChangeTakesANewStampAndACopyKeepsItsSources) {
  using Sums = TextMap<double>;
  // The change is a function that edits the table in place; moves says whether the stamp must
  // differ afterwards.
  struct Case {
    const char* what;
    Sums start;
    std::function<void(ModifierTotals&)> change;
    bool moves;
    Sums after;
  };
  const Sums farm{{"farmOutput", 0.2}};
  // Access through [] hands out a reference that could be written later, so it moves the stamp
  // even if nothing is stored. Assigning whole sums is compared with the old content instead, so a
  // recount with the same result keeps the stamp and whatever was derived from it. The 0.2 + 0.1
  // is spelled out because the sum in doubles is not exactly 0.3.
  const std::vector<Case> cases{
      {"a new name",
       farm,
       [](ModifierTotals& t) { t["taxRate"] = 0.1; },
       true,
       {{"farmOutput", 0.2}, {"taxRate", 0.1}}},
      {"a name added to",
       farm,
       [](ModifierTotals& t) { t["farmOutput"] += 0.1; },
       true,
       {{"farmOutput", 0.2 + 0.1}}},
      {"a name only looked up through []", farm, [](ModifierTotals& t) { (void)t["farmOutput"]; }, true,
       farm},
      {"cleared", farm, [](ModifierTotals& t) { t.clear(); }, true, {}},
      {"other sums",
       farm,
       [](ModifierTotals& t) {
         t = Sums{{"farmOutput", 0.3}};
       },
       true,
       {{"farmOutput", 0.3}}},
      {"a list of sums",
       farm,
       [](ModifierTotals& t) {
         // Goes through assignment from a braced list instead of a finished map, which must move
         // the stamp just the same.
         t = {{"tourism", -1}};
       },
       true,
       {{"tourism", -1}}},
      {"one more name",
       farm,
       [](ModifierTotals& t) {
         // A new name counts as a change even though its sum is 0 and mod would return the same
         // for it as before.
         t = Sums{{"farmOutput", 0.2}, {"x", 0}};
       },
       true,
       {{"farmOutput", 0.2}, {"x", 0}}},
      {"the same sums again", farm,
       [](ModifierTotals& t) {
         t = Sums{{"farmOutput", 0.2}};
       },
       false, farm},
      // -0 reads as 0 but need not print as 0: a recount that turns one into the other is a change.
      {"0 recounted as -0",
       {{"x", 0.0}},
       [](ModifierTotals& t) {
         // 0.0 == -0.0 is true, so comparing the sums with == alone would miss this change and
         // leave the old stamp in place.
         t = Sums{{"x", -0.0}};
       },
       true,
       {{"x", -0.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModifierTotals table = c.start;
    const std::uint64_t before = table.stamp();
    // Taken before the change, so it can show afterwards that neither the content nor the stamp of
    // a copy follows its source.
    const ModifierTotals copy = table;
    EXPECT_EQ(copy.stamp(), before);
    c.change(table);
    EXPECT_EQ(table.stamp() != before, c.moves);
    EXPECT_EQ(table, c.after);
    EXPECT_EQ(copy.stamp(), before) << "a copy is not touched by a change to its source";
    EXPECT_EQ(copy, c.start);
  }
}

TEST(ModifierTotals, AMovedTableLeavesAnEmptyNewOneBehind) {
  ModifierTotals source = TextMap<double>{{"farmOutput", 0.2}};
  const std::uint64_t stamp = source.stamp();
  ModifierTotals target(std::move(source));
  // The content moves unchanged, so its stamp goes with it and figures derived from the source
  // remain valid for the target.
  EXPECT_EQ(target.stamp(), stamp);
  EXPECT_EQ(target, (TextMap<double>{{"farmOutput", 0.2}}));
  // The source now matches a table never written, whose stamp is 0, and no other.
  EXPECT_TRUE(source.empty());  // NOLINT(bugprone-use-after-move)
  // If the emptied source kept its stamp, two tables with different content would share one, and a
  // reader could use figures of the old sums for the empty table.
  EXPECT_EQ(source.stamp(), 0u);
  ModifierTotals other = TextMap<double>{{"tourism", 1}};
  // Move assignment replaces both the sums and the stamp that other had, then resets target just
  // as the move constructor reset source.
  other = std::move(target);
  EXPECT_EQ(other.stamp(), stamp);
  EXPECT_TRUE(target.empty());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(target.stamp(), 0u);
  EXPECT_EQ(ModifierTotals().stamp(), 0u);
}

TEST(ModifierTotals, StampsAreUniqueAcrossTables) {
  ModifierTotals a, b;
  // Both tables take the same single step, so stamps counted per table would come out equal; they
  // have to be drawn from something common to all tables.
  a["x"] = 1;
  b["x"] = 1;
  EXPECT_NE(a.stamp(), b.stamp()) << "equal sums written apart are still two changes";
  EXPECT_EQ(a, b);
  CountryState country(0);
  EXPECT_EQ(country.mod("x"), 0);
  // Copying into a country shares the stamp too, so figures worked out from the first table also
  // hold for the modifiers of that country.
  country.modifiers = a;
  EXPECT_EQ(country.modifiers.stamp(), a.stamp());
  EXPECT_EQ(country.mod("x"), 1);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
