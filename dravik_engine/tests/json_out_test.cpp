// The two outputs of a record's writer: text streamed into JsonText must be,
// byte for byte, what writeJson makes of the tree the same writer builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "model/country_state.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "model/json_out.h"
#include "model/json_util.h"
#include "model/province_state.h"
#include "model/wars.h"
#include "rules/era.h"
#include "support/fixture_state.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

// One value through both sinks: {tree text, streamed text}.
template <class T>
std::pair<std::string, std::string> bothWays(const T& x) {
  // The same assignment goes to a tree sink and to a text sink. The tree sink writes into this
  // object by reference, so the object is declared first and serialized only at the end.
  json::object tree;
  TreeObject sink(tree);
  sink["k"] = x;
  const std::string streamed =
      jsonText([&](JsonText& text) { TextSlot(text).object([&](TextObject& o) { o["k"] = x; }); });
  return {writeJson(tree), streamed};
}

// Streams a whole record as the root of the text, for comparison with writeJson of the tree its
// toJson returns.
template <class R>
std::string streamed(const R& r) {
  return jsonText([&](JsonText& text) { TextSlot(text).record(r); });
}

TEST(JsonOut, ScalarsAreWrittenAsTheTreeHoldsThem) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  // Covers signed zero, values around 100000, very large and very small exponents, the smallest
  // positive double and a fraction with no finite decimal form. JSON has no infinity or NaN, so
  // for those the two sinks must agree on what to write instead.
  const double reals[] = {0.0,  -0.0, 1.0,    -3.5,   0.1, 99999.0, 100000.0,     123456789.0,
                          1e21, 1e-7, -1e300, 5e-324, inf, -inf,    std::nan(""), 1.0 / 3};
  for (double x : reals) {
    const auto [tree, text] = bothWays(x);
    EXPECT_EQ(text, tree) << x;
  }
  // 0.1f widened to double is 0.100000001490116..., so a sink that widened differently from the
  // other would show different digits.
  const float singles[] = {0.1f, 33.33f, -100.0f, std::numeric_limits<float>::max()};
  for (float x : singles) {
    const auto [tree, text] = bothWays(x);
    EXPECT_EQ(text, tree) << x;
  }
  // The minimum has no positive counterpart in 64 bits, so digits cannot be had by simply negating
  // it first.
  for (std::int64_t x : {std::int64_t{0}, std::int64_t{-1}, std::numeric_limits<std::int64_t>::min(),
                         std::numeric_limits<std::int64_t>::max()}) {
    const auto [tree, text] = bothWays(x);
    EXPECT_EQ(text, tree) << x;
  }
  {
    // 2^64 - 1 does not fit a signed integer; the fixed text proves it does not come out as -1
    // from both sinks alike.
    const auto [tree, text] = bothWays(std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(text, tree);
    EXPECT_EQ(text, R"({"k":18446744073709551615})");
  }
  for (bool b : {true, false}) {
    const auto [tree, text] = bothWays(b);
    EXPECT_EQ(text, tree) << b;
  }
  // The last text holds a zero byte in the middle, so it needs the explicit length 4; built from
  // the pointer alone it would end after two characters.
  const std::string texts[] = {"", "plain", "قُبلت", "quote \" backslash \\ tab \t line \n",
                               std::string("\x01\x1f\0z", 4)};
  for (const std::string& s : texts) {
    const auto [tree, text] = bothWays(s);
    EXPECT_EQ(text, tree) << s;
  }
  {
    const auto [tree, text] = bothWays(nullptr);
    EXPECT_EQ(text, R"({"k":null})");
    EXPECT_EQ(text, tree);
  }
  for (const std::optional<std::int64_t>& o :
       {std::optional<std::int64_t>(), std::optional<std::int64_t>(7)}) {
    const auto [tree, text] = bothWays(orNull(o));
    EXPECT_EQ(text, tree);
  }
  const json::value nested = parseJson(R"({"a":[1,2.5,{"b":null}],"c":"x\"y","d":{}})");
  // The same content as a whole map, as a list and as an empty map, since each kind starts the
  // output differently.
  for (const json::value& v : {nested, json::value(nested.at("a")), json::value(nested.at("d"))}) {
    const auto [tree, text] = bothWays(v);
    EXPECT_EQ(text, tree) << writeJson(v);
  }
  {
    const auto [tree, text] = bothWays(nested.as_object());
    EXPECT_EQ(text, tree);
  }
}

// Texts through the writer's own buffer: runs that fit it, fill it to the
// byte, cross its end or are longer than it, plain and with escapes, come
// out as boost writes them, and the text written so far can be read midway.
TEST(JsonOut, LongTextsCrossTheWritersBufferWhole) {
  json::array list;
  json::object map;
  for (const std::size_t n : {0, 1, 4095, 4096, 4097, 8190, 8191, 8192, 8193, 20000}) {
    std::string plain(n, 'a');
    // Cycling letters make a lost or repeated stretch visible, which a run of one letter would
    // hide.
    for (std::size_t i = 0; i < n; ++i) plain[i] = static_cast<char>('a' + i % 26);
    std::string quoted = plain;
    // Lengths 0 and 1 are left plain: for 0, n - 1 would wrap around.
    if (n > 2) {
      // Each escape takes two bytes in the output, so 8190 characters with these two become 8192
      // between the quotes. One sits in the middle and one at the very end, where a buffer limit
      // may split them.
      quoted[n / 2] = '"';
      quoted[n - 1] = '\n';
    }
    list.emplace_back(plain);
    list.emplace_back(quoted);
    list.emplace_back(static_cast<std::int64_t>(n));
    map[std::to_string(n)] = quoted;
  }
  const json::value whole = json::object{{"list", list}, {"map", map}};
  // Boost's own serializer can be the reference because the data holds only texts and integers;
  // reals are written in another form there, 1E0 for 1.0.
  EXPECT_EQ(writeJson(whole), json::serialize(whole));
  // Into a string that held a longer text, with room for far less than is written.
  std::string out(50000, 'x');
  JsonText t(out, 16);
  t.value(list);
  // Copied into a string at once, because the writer goes on adding to the same output.
  const std::string half(t.written());
  t.put(',');
  t.value(map);
  t.finish();
  EXPECT_EQ(half, json::serialize(list));
  // Read only after finish(), when the writer's buffer has been handed over to out.
  EXPECT_EQ(out, json::serialize(list) + "," + json::serialize(map));
}

TEST(JsonOut, NestedListsObjectsAndEmptyOnes) {
  // The parameter is generic, so one body drives both the tree sink and the text sink, and any
  // difference must come from the sinks.
  auto write = [](auto& o) {
    o["empty"].list([](auto&) {});
    o["none"].object([](auto&) {});
    o["rows"].list([](auto& rows) {
      rows.list([](auto& row) {
        row.add(1);
        row.add(2.0);
      });
      rows.object([](auto& cell) { cell["x"] = "y"; });
      rows.add(nullptr);
    });
    putIntIntMap(o["m"], IntIntMap{{-1, 4}, {12, -7}});
    putIntDoubleMap(o["d"], IntDoubleMap{{3, 0.25}, {-9, std::nan("")}});
    putUnitMap(o["u"], UnitMap{{UnitType::infantry, 5}, {UnitType::frigate, 1}});
    putTexts(o["t"], {"a", "\"b\""});
    putInts(o["i"], std::vector<int>{3, -4});
    const double reals[] = {1.5, -std::numeric_limits<double>::infinity()};
    putDoubles(o["r"], reals);
  };
  json::object tree;
  TreeObject sink(tree);
  write(sink);
  const std::string text =
      jsonText([&](JsonText& t) { TextSlot(t).object([&](TextObject& o) { write(o); }); });
  EXPECT_EQ(text, writeJson(tree));
  // A fixed text on top of the comparison catches an error common to both sinks. NaN and negative
  // infinity come out as 0.0, and "3" stands before "-9", so map entries keep the order they were
  // given in.
  EXPECT_EQ(
      text,
      R"({"empty":[],"none":{},"rows":[[1,2.0],{"x":"y"},null],"m":{"-1":4,"12":-7},"d":{"3":0.25,"-9":0.0},)"
      R"("u":{"infantry":5,"frigate":1},"t":["a","\"b\""],"i":[3,-4],"r":[1.5,0.0]})");
}

// Every key a record writes only on a condition is written, with values the
// fast paths of the text writer treat apart.
TEST(JsonOut, StreamedRecordsWriteTheirTreesText) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();

  // The bare country leaves optional state unset and the full one sets it, so both the missing
  // keys and the present ones are compared.
  CountryState bare(0);
  CountryState full(3);
  full.alive = false;
  full.exileHost = 2;
  full.exileDay = 40;
  full.fallDay = 41;
  full.fallAllies = {1, 2};
  full.refugee = true;
  full.capBase[BuildingCategory::energy] = 3;
  full.capStart[BuildingCategory::energy] = 1;
  full.capLevels[BuildingCategory::energy] = 2;
  full.capWork = CapWork{BuildingCategory::energy, 0.5};
  full.capWork2 = CapWork{BuildingCategory::energy, 1.25};
  full.autoSupplyAll = true;
  full.capProvinces = 4;
  full.hasCoast = false;
  full.armsBonus = 2;
  full.armsProgramDays = 12.5;
  full.treasury = nan;
  full.debt = -0.0;
  full.gdp = 1e21;
  full.ledger["tax"] = 12.125;
  full.ledger["aid"] = -std::numeric_limits<double>::infinity();
  full.lastDayBalance = -3.75;
  // Many digits, a negative near zero and a tiny exponent: however the writers shorten reals, both
  // outputs must do it alike.
  full.produced[0] = 1.23456;
  full.consumed[1] = -0.0004;
  full.traded[2] = 1e-9;
  full.shortage[3] = 0.5;
  full.powerSupply = 10.0004;
  full.powerDemand = 2;
  full.powerRatio = 0.99999999;
  full.tradeEfficiency = 0.7;
  full.researchPerDay = 1.0005;
  full.militaryFuel = 3;
  full.militaryPower = 77.7777;
  full.stock[4] = 123456.789;
  full.leader = "قائد \"الأمة\"";
  full.bio = "سطر\nآخر";
  full.laws["conscription"] = 2;
  full.traits = {"bold"};
  full.loans.push_back(Loan{});
  full.depot[UnitType::infantry] = 9;
  full.suppliers[5] = 2.5;
  full.casusBelli[6] = 300;
  full.delegated = {"economy"};
  full.vicePresident = true;
  full.ministerLog.push_back(MinisterLogEntry{3, "تقرير"});
  full.guideDone = {"intro"};
  full.warheads = 2;
  full.nuclearProgress = 0.25;
  full.nuclearPermit = true;
  full.nuclearIllegal = true;
  full.aiTarget = 4;
  full.cooldown["ev"] = 17;
  for (const CountryState* c : {&bare, &full}) EXPECT_EQ(streamed(*c), writeJson(c->toJson())) << c->index;

  ProvinceState plain(0, 1, 1000);
  ProvinceState marked(1, 2, 2.5e6);
  marked.occupier = 3;
  marked.buildings = {BuildingInstance{BuildingType::oilField, 2, 0.333}, BuildingInstance{}};
  marked.deposits["oil"] = 5;
  marked.siegeDays = 1.5;
  marked.soldBy = 4;
  marked.sellerUntil = 90;
  marked.nuclearScar = NuclearScar{2, 44, 1234.5, 5e6};
  marked.takenBy = 2;
  // Copied after takenBy is set but before takenBuildings is filled, which gives a province that
  // was taken with no buildings recorded.
  ProvinceState takenNothing = marked;
  marked.takenBuildings[BuildingCategory::energy] = 1;
  for (const ProvinceState* p : {&plain, &marked, &takenNothing})
    EXPECT_EQ(streamed(*p), writeJson(p->toJson())) << p->index;
  // A building's map is a copy of one shape: the streamed fields are its reference.
  for (const BuildingInstance& b :
       {BuildingInstance{}, BuildingInstance{BuildingType::airBase, -3, -0.0},
        BuildingInstance{BuildingType::radar, std::numeric_limits<std::int64_t>::max(), std::nan("")},
        BuildingInstance{BuildingType::coalMine, 0, 1e-300}}) {
    EXPECT_EQ(streamed(b), writeJson(b.toJson())) << toName(b.type);
  }
  {
    // While the arena is in place, the map that toJson returns must use the storage in force now,
    // not one left over from the shape it is copied from.
    JsonArena arena;
    EXPECT_EQ(BuildingInstance{}.toJson().storage().get(), jsonStorage().get());
  }

  // The quiet army keeps its defaults, while the busy one has a name that needs escaping, no
  // units, and its optional fields set.
  Army quiet(1, 0, "الجيش الأول", 5, UnitMap{{UnitType::infantry, 5}});
  Army busy(2, 1, "back\\slash", 6, UnitMap{});
  busy.allyGuard = true;
  busy.path = {7, 8, 9};
  busy.operation = 11;
  busy.provisions = 20.5;
  busy.autoSupply = true;
  busy.embarkAt = 3;
  busy.landingGoal = 4;
  busy.airlift = true;
  busy.transitDays = 2.25;
  busy.transitFrom = 1;
  for (const Army* a : {&quiet, &busy}) EXPECT_EQ(streamed(*a), writeJson(a->toJson())) << a->id;

  Fleet docked(3, 0, 2);
  Fleet sailing(4, 1, 3, FleetMission::patrol, UnitMap{{UnitType::frigate, 2}});
  sailing.targetCountry = 2;
  sailing.targetStrait = "hormuz";
  sailing.sailTo = 5;
  sailing.sailFrom = 3;
  sailing.sailDays = 4.5;
  sailing.sailLeft = 1.5;
  sailing.aircraft[UnitType::fighterGen4] = 6;
  sailing.lastAttack = 9;
  for (const Fleet* f : {&docked, &sailing}) EXPECT_EQ(streamed(*f), writeJson(f->toJson())) << f->id;

  AirWing grounded(5, 0, 2);
  AirWing flying(6, 1, 3, AirMission::support, UnitMap{{UnitType::fighterGen4, 2}});
  flying.target = 7;
  flying.arrivalDay = 12;
  flying.toFleet = 4;
  for (const AirWing* w : {&grounded, &flying}) EXPECT_EQ(streamed(*w), writeJson(w->toJson())) << w->id;

  Treaty permanent;
  Treaty ending;
  ending.id = 9;
  ending.endDay = 400;
  // The terms are free-form JSON, so a nested list, a real and an escaped text pass through the
  // record's writer here.
  ending.terms = parseJson(R"({"share":0.25,"goods":["oil"],"note":"\"x\""})").as_object();
  ending.active = false;
  for (const Treaty* t : {&permanent, &ending}) EXPECT_EQ(streamed(*t), writeJson(t->toJson())) << t->id;
}

// The whole world, as play leaves it: armies on the march, treaties, relations
// that have drifted off whole numbers, a month's statistics.
TEST(JsonOut, RealWorldTextIsItsTreesText) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "USA", "world2026", 7);
  while (sim->state.day < 35) sim->tick();
  const GameState& s = sim->state;
  // Without armies and treaties the comparison below would pass while leaving out the very records
  // it is for.
  ASSERT_FALSE(s.armies.empty());
  ASSERT_FALSE(s.treaties.empty());
  const std::string tree = writeJson(s.toJson());
  // Twice: the second text starts in the buffer sized by the first.
  EXPECT_EQ(s.toText(), tree);
  EXPECT_EQ(s.toText(), tree);
}

TEST(JsonOut, FilledFixtureWorldsTextIsItsTreesText) {
  for (const char* scenario : {"world2026", "medieval1200"}) {
    GameState s = fixtureState(scenario);
    // Filled containers matter because an empty one writes no entries, and a difference in how
    // they are written would go unseen.
    fillEveryContainer(s);
    s.relations[1] = 33.33f;
    s.relations[2] = -0.1f;
    EXPECT_EQ(s.toText(), writeJson(s.toJson())) << scenario;
  }
  // The loop ends on the medieval scenario; setting the modern era here keeps later tests in the
  // same process from depending on that.
  setCurrentEra(Era::modern);
}

// The matrices' cells are written straight as text; the tree still holds
// each as a value. Both must agree for every kind of float a cell can hold,
// in the whole-as-integer matrix and the other.
TEST(JsonOut, MatrixCellsTextIsTheTreesText) {
  GameState s = fixtureState("world2026");
  ASSERT_GE(s.relations.size(), 16u);
  // Equal sizes let one index range serve both matrices in the loop below.
  ASSERT_EQ(s.knowledge.size(), s.relations.size());
  // Whole numbers and fractions, both zeros, values below the normal float range, 2^24, after
  // which floats skip integers, and 8388607.5, the largest float with a half.
  const float awkward[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -100.0f,
                           0.1f,
                           -0.1f,
                           33.33f,
                           99.99f,
                           1e-5f,
                           1e-7f,
                           -2.5e-3f,
                           1e-45f,
                           1.17549e-38f,
                           16777216.0f,
                           8388607.5f,
                           1e10f,
                           3.4e38f,
                           1.0f / 3,
                           std::numeric_limits<float>::infinity(),
                           std::nanf("")};
  std::vector<float> cells(std::begin(awkward), std::end(awkward));
  // Then floats from every binade, by bit pattern, and the small steps
  // relations drift by.
  for (std::uint32_t bits = 1; bits < 0x7f800000u; bits += 0x0013579bu) {
    float x;
    // Copies the bit pattern, as a cast would convert the number instead. The step is 1267611 and
    // a binade has 8388608 patterns, so six or seven values fall in each. The loop ends before
    // 0x7f800000, the pattern of infinity.
    std::memcpy(&x, &bits, sizeof x);
    cells.push_back(x);
    cells.push_back(-x);
  }
  for (int k = -1000; k <= 1000; k += 7)
    cells.push_back(static_cast<float>(k) * 0.1f + 0.05f * static_cast<float>(k % 3));
  const std::size_t n = s.relations.size();
  for (std::size_t from = 0; from < cells.size(); from += n) {
    // Fills both matrices from one window of n values, the knowledge matrix backwards, so a value
    // stands at different places in the two. The modulo wraps the last window round to the start
    // of the list.
    for (std::size_t j = 0; j < n; ++j) {
      const float x = cells[(from + j) % cells.size()];
      s.relations[j] = x;
      // A whole knowledge cell is written as a 64-bit integer, which holds no larger float.
      s.knowledge[n - 1 - j] = std::fabs(x) < 1e18f ? x : 0.5f;
    }
    ASSERT_EQ(s.toText(), writeJson(s.toJson())) << "cells from " << from;
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
