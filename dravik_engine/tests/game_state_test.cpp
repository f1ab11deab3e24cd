/*
 * Checks a whole game world: its start state, news, calendar and random state, and above all that
 * saving and reading lose nothing and let no impossible world in. Most tests build a state from
 * the fixture, write it to JSON, sometimes change that object, and read it back against the same
 * atlas. A refused save must throw a JsonFormatError, and many cases also compare the path it
 * names. The current era is shared between tests: building or reading a world sets it, so tests
 * that use the medieval world put the modern era back at the end. The last tests hold the
 * generated synthetic worlds to the same rules.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

#include "model/game_state.h"
#include "model/json_util.h"
#include "model/state_ranges.h"
#include "rules/buildings.h"
#include "rules/era.h"
#include "rules/goods.h"
#include "support/fixture_ids.h"
#include "support/fixture_state.h"
#include "support/fixture_world.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using namespace std::chrono;

// The saved text serves as the measure of equality for whole worlds: two states count as the same
// when their texts match.
std::string saved(const GameState& s) {
  return writeJson(s.toJson());
}

// Passes through real text, so printing and parsing are tested along with the reader. Without an
// atlas argument the new state shares the one of the given state. A successful read also sets the
// current era to that of the world.
GameState reread(const GameState& s, std::shared_ptr<const WorldAtlas> atlas = nullptr) {
  json::value v = parseJson(saved(s));
  return GameState::fromJson(v, atlas ? atlas : s.atlas);
}

TEST(GameState, NewWorld) {
  // Starts from the wrong era on purpose, so the modern era expected below can only come from
  // building the 2026 world.
  setCurrentEra(Era::medieval);
  GameState s = fixtureState("world2026");
  // The reader refuses a living country whose output is 0, so a state that is to be read back
  // needs output first. States filled by fillEveryContainer are read without this call.
  giveStartGdp(s);
  EXPECT_EQ(currentEra(), Era::modern);
  EXPECT_EQ(s.day, 0);
  EXPECT_EQ(s.nextId, 1);
  EXPECT_TRUE(s.armies.empty() && s.wars.empty() && s.news.empty() && s.stats.empty() && s.humans.empty());
  EXPECT_EQ(s.outcome.status, "playing");
  // One cell for each ordered pair of countries, a country paired with itself included.
  EXPECT_EQ(s.knowledge.size(), static_cast<std::size_t>(s.n() * s.n()));
  EXPECT_TRUE(std::all_of(s.knowledge.begin(), s.knowledge.end(), [](float k) { return k == 0; }));
  EXPECT_EQ(s.newId(), 1);
  EXPECT_EQ(s.newId(), 2);
  EXPECT_EQ(s.newId(), 3);
  // The counter is part of the save. Ids 1 to 3 are used up, so the reread world must go on with
  // 4; starting over at 1 would give two records the same id.
  EXPECT_EQ(reread(s).newId(), 4);

  GameState medieval = fixtureState("medieval1200");
  EXPECT_TRUE(medieval.medieval());
  EXPECT_EQ(currentEra(), Era::medieval);
  // Without this the medieval era would leak into whichever test runs next.
  setCurrentEra(Era::modern);
}

TEST(GameState, GeneratorSeedsAndStatesSurviveExactly) {
  struct Case {
    std::int64_t seed;
    std::uint64_t state;
  };
  // Seed 0 is replaced by a constant, so the generator does not start at state 0. Other seeds are
  // taken bit for bit: -5 becomes 2^64 - 5, and 2^53 + 1 would lose its last bit if it passed
  // through a double.
  const Case cases[] = {
      {0, GameRng::kGoldenGamma},
      {(std::int64_t{1} << 53) + 1, (std::uint64_t{1} << 53) + 1},
      {-5, 0xFFFFFFFFFFFFFFFBull},
  };
  for (const Case& c : cases) {
    GameState s = fixtureState("world2026", c.seed);
    giveStartGdp(s);
    EXPECT_EQ(s.rng.state, c.state) << c.seed;
    // Has the highest and the lowest bit set. As a signed number it is -9223372036854775807, so
    // both the sign and the full 64 bits must survive the save.
    s.rng.state = 0x8000000000000001ull;  // negative when saved
    GameState back = reread(s);
    EXPECT_EQ(back.seed, c.seed);
    EXPECT_EQ(back.rng.state, s.rng.state);
  }
}

TEST(GameState, News) {
  GameState s = fixtureState();
  // Adds one item more than the list holds. New items go to the front, so after days 0 to 250 the
  // item of day 0 is the one pushed out.
  for (int i = 0; i < 251; ++i) s.addNews(NewsItem(i, NewsKind::war, "خبر " + std::to_string(i)));
  ASSERT_EQ(s.news.size(), 250u);
  EXPECT_EQ(s.news.front().day, 250);
  EXPECT_EQ(s.news.back().day, 1);

  struct Case {
    bool online;
    NewsKind kind;
    std::int64_t importance;
    bool kept;
  };
  // In an online game, economy, science and politics news of importance 1 is dropped, while war
  // news of the same importance stays. The last row shows that an offline game keeps what the
  // first row loses.
  const Case cases[] = {
      {true, NewsKind::economy, 1, false}, {true, NewsKind::economy, 2, true},
      {true, NewsKind::science, 1, false}, {true, NewsKind::politics, 1, false},
      {true, NewsKind::war, 1, true},      {false, NewsKind::economy, 1, true},
  };
  for (const Case& c : cases) {
    GameState w = fixtureState();
    w.settings.online = c.online;
    w.addNews(NewsItem(0, c.kind, "x", {.importance = c.importance}));
    EXPECT_EQ(w.news.size(), c.kept ? 1u : 0u) << toName(c.kind) << c.importance << c.online;
  }
}

TEST(GameState, Calendar) {
  GameState s = fixtureState();
  // Day 0 is January 1 of the start year. 2026 has 365 days, so day 365 is the next New Year.
  s.day = 365;
  EXPECT_EQ(s.date(), year{2027} / January / 1);
  EXPECT_EQ(s.year(), 2027);
  GameState m = fixtureState("medieval1200");
  // The year 1200 divides by 400 and is a leap year in the calendar of std::chrono, so its New
  // Year comes one day later than in the modern case.
  m.day = 366;
  EXPECT_EQ(m.date(), year{1201} / January / 1);
  setCurrentEra(Era::modern);
}

// A drifted cell is the double its float's shortest text reads as, for
// floats of every size and kind: tiny, huge, negative and not finite.
TEST(GameState, DriftedMatrixCellsAreTheirFloatsShortestText) {
  std::vector<float> floats = {0.1f,
                               -0.3f,
                               1e-5f,
                               0.00012345f,
                               1.5e-7f,
                               1e-30f,
                               1e-45f,
                               -2.5e-38f,
                               99.99f,
                               12345.678f,
                               1234567.9f,
                               8388607.5f,
                               0.33333334f,
                               17.000002f,
                               4.2e-23f,
                               -1.1754944e-38f,
                               std::numeric_limits<float>::quiet_NaN()};
  // Bit patterns spread over every exponent, both signs.
  for (std::uint32_t i = 1; i < 5000; ++i) {
    // Unsigned multiplication wraps without error, and since the factor is odd, no two values of i
    // give the same bit pattern.
    const float x = std::bit_cast<float>(i * 2654435761u);
    // Whole values are left out because the writer saves them as whole numbers, and the check
    // below expects each cell to be a double. NaN is kept out here too and is covered by the list
    // above.
    if (std::isfinite(x) && x != std::trunc(x)) floats.push_back(x);
  }
  GameState s = fixtureState();
  const std::size_t cells = s.relations.size();
  // Feeds the floats through the matrices one matrix at a time. In the last round the index is
  // held at the final float, so the remaining cells repeat it instead of reading past the end.
  for (std::size_t from = 0; from < floats.size(); from += cells) {
    for (std::size_t i = 0; i < cells; ++i) {
      s.relations[i] = floats[std::min(from + i, floats.size() - 1)];
      s.knowledge[i] = floats[std::min(from + i, floats.size() - 1)];
    }
    const json::object o = s.toJson();
    for (std::string_view matrix : {"relations", "knowledge"})
      for (std::size_t i = 0; i < cells; ++i) {
        const float x = floats[std::min(from + i, floats.size() - 1)];
        char text[32];
        // Without a precision, to_chars gives the shortest text that reads back as the same float.
        // For 0.1f that is "0.1", so the saved double must be 0.1 and not 0.10000000149011612, the
        // plain widening of the float.
        const char* end = std::to_chars(text, text + sizeof text, x).ptr;
        double expected = 0;
        std::from_chars(text, end, expected);
        const json::value& cell = o.at(matrix).as_array()[i];
        ASSERT_TRUE(cell.is_double()) << std::string_view(text, static_cast<std::size_t>(end - text));
        // Compares bits because NaN is not equal to itself, so a plain comparison of the doubles
        // would fail for the NaN cell.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(cell.get_double()), std::bit_cast<std::uint64_t>(expected))
            << matrix << " " << std::string_view(text, static_cast<std::size_t>(end - text));
      }
  }
}

TEST(GameState, RelationsAndKnowledgeAreKeptExactly) {
  GameState s = fixtureState();
  giveStartGdp(s);
  s.setRelation(0, 1, 33.33);
  s.setRelation(0, 2, -7.0625);
  s.setKnows(0, 1, 49.5);
  s.setKnows(0, 2, 0.4);
  // The float nearest to this value lies just above 17. It must not be saved as the whole number
  // 17.
  s.setKnows(0, 3, 17.000002);
  s.setKnows(1, 0, 60);
  json::object o = s.toJson();
  const std::size_t n = static_cast<std::size_t>(s.n());
  EXPECT_EQ(o.at("relations").as_array()[1].as_double(), 33.33);
  EXPECT_EQ(o.at("relations").as_array()[2].as_double(), -7.0625);
  EXPECT_EQ(o.at("relations").as_array().size(), n * n);
  EXPECT_EQ(o.at("knowledge").as_array()[1].as_double(), 49.5);
  EXPECT_EQ(o.at("knowledge").as_array()[2].as_double(), 0.4);  // the float's shortest text
  // The matrix is stored row by row, so cell n is the first of row 1: what country 1 knows of
  // country 0.
  EXPECT_EQ(o.at("knowledge").as_array()[n].as_int64(), 60);    // whole cells stay whole numbers
  const GameState back = GameState::fromJson(parseJson(writeJson(o)), s.atlas);
  EXPECT_EQ(back.relations, s.relations);
  EXPECT_EQ(back.knowledge, s.knowledge);

  // A save of the older form, knowledge in whole numbers, reads as it is.
  json::object old = o;
  // These three are the whole numbers nearest to 49.5, 0.4 and 17.000002, taking the half upward.
  old["knowledge"].as_array()[1] = 50;
  old["knowledge"].as_array()[2] = 0;
  old["knowledge"].as_array()[3] = 17;
  const GameState older = GameState::fromJson(old, s.atlas);
  EXPECT_EQ(older.knows(0, 1), 50);
  EXPECT_EQ(older.knows(0, 2), 0);
  EXPECT_EQ(older.knows(0, 3), 17);
  EXPECT_EQ(older.knows(1, 0), 60);
}

// Empty optional parts leave no key behind, so a plain world stays free of them. The format number
// comes first, and a fresh medieval world already has its own part.
TEST(GameState, KeysWrittenOnlyWhenNeeded) {
  GameState s = fixtureState();
  json::object o = s.toJson();
  for (const char* key : {"blog", "debts", "cnotes", "lands", "med", "wnd", "aprot", "players", "srules"}) {
    EXPECT_FALSE(o.contains(key)) << key;
  }
  EXPECT_EQ(o.begin()->key(), "v");
  EXPECT_EQ(o.at("v").as_int64(), 1);
  GameState m = fixtureState("medieval1200");
  EXPECT_TRUE(m.toJson().contains("med"));
  setCurrentEra(Era::modern);
}

TEST(GameState, EveryContainerFilledWritesTheSixtyFourKeysAndRoundTrips) {
  const std::vector<std::string> order = {
      "v",         "seed",      "rng",        "scenario",  "difficulty", "player", "day",       "nextId",
      "countries", "provinces", "relations",  "knowledge", "armies",     "air",    "fleets",    "battles",
      "fought",    "strikes",   "blog",       "wars",      "treaties",   "blocs",  "proposals", "messages",
      "cnotes",    "bases",     "debts",      "mtx",       "htx",        "bnd",    "fut",       "crt",
      "prs",       "hon",       "ah",         "mops",      "crises",     "offers", "lands",     "winf",
      "season",    "wnd",       "operations", "council",   "market",     "news",   "pending",   "scheduled",
      "intel",     "straits",   "mban",       "amail",     "madd",       "srules", "sbf",       "sanctions",
      "visits",    "settings",  "outcome",    "stats",     "humans",     "aprot",  "players",   "med"};
  for (const char* scenario : {"world2026", "medieval1200"}) {
    GameState s = fixtureState(scenario);
    fillEveryContainer(s);
    json::object o = s.toJson();
    std::vector<std::string> keys;
    for (const auto& kv : o) keys.emplace_back(kv.key());
    std::vector<std::string> expected = order;
    // The medieval key stands last in the list, so dropping the final entry leaves the 63 keys of
    // a modern world.
    if (!s.medieval()) expected.pop_back();
    EXPECT_EQ(keys, expected) << scenario;

    const std::string first = writeJson(o);
    GameState back = reread(s);
    // Saving, reading and saving again must give the same text. A field that the reader forgets or
    // changes would show up as a difference here.
    EXPECT_EQ(saved(back), first) << scenario;

    // The scratch-memory paths give the same text and world, also once the
    // thread's buffer has grown to the world.
    for (int pass = 0; pass < 2; ++pass) {
      EXPECT_EQ(s.toText(), first) << scenario << " pass " << pass;
      EXPECT_EQ(saved(GameState::fromText(first, s.atlas)), first) << scenario << " pass " << pass;
    }
  }
  setCurrentEra(Era::modern);
}

// Covers an unclosed object, a save cut in half, a stray character after a complete save, and
// valid JSON that is a list and not an object. All must throw the same error type as a bad field
// does.
TEST(GameState, FromTextRefusesWhatIsNotAWorld) {
  GameState s = fixtureState();
  giveStartGdp(s);
  const std::string text = s.toText();
  for (const std::string& bad :
       {std::string("{"), text.substr(0, text.size() / 2), text + "x", std::string("[]")}) {
    EXPECT_THROW(GameState::fromText(bad, s.atlas), JsonFormatError) << bad.substr(0, 40);
  }
  // The untouched text must still read, which shows that the refusals above come from the damage
  // and not from the state itself.
  EXPECT_EQ(saved(GameState::fromText(text, s.atlas)), text);
}

TEST(GameState, ReaderTolerance) {
  GameState s = fixtureState();
  fillEveryContainer(s);
  const json::object full = s.toJson();
  struct Case {
    const char* key;
    bool fails;
  };
  // Keys marked false may be missing and the world still reads. The others have no default, so a
  // save without them is refused. A new key that older saves lack belongs in the first group.
  const Case cases[] = {
      {"messages", false},  {"bases", false},   {"season", false},    {"humans", false},
      {"mops", false},      {"crises", false},  {"offers", false},    {"winf", false},
      {"sanctions", false}, {"visits", false},  {"countries", true},  {"strikes", true},
      {"council", true},    {"stats", true},    {"operations", true}, {"relations", true},
      {"knowledge", true},  {"settings", true}, {"rng", true},        {"difficulty", true},
  };
  for (const Case& c : cases) {
    // Each case works on a fresh copy, so exactly one key is missing at a time.
    json::object broken = full;
    broken.erase(c.key);
    if (c.fails) {
      EXPECT_THROW(GameState::fromJson(broken, s.atlas), JsonFormatError) << c.key;
    } else {
      EXPECT_NO_THROW(GameState::fromJson(broken, s.atlas)) << c.key;
    }
  }
}

TEST(GameState, SeasonRecordsAreKeyedByTheirWholeNumberCountry) {
  GameState s = fixtureState();
  giveStartGdp(s);
  json::object o = s.toJson();
  // Country 3 stands before country 1 on purpose: a map sorted by key would return 1 first and
  // fail the check on joining order.
  o["season"] = parseJson(R"([{"c":3,"j":1,"g":1,"p":1,"t":0},{"c":1,"j":1,"g":1,"p":1,"t":0}])");
  GameState back = GameState::fromJson(o, s.atlas);
  ASSERT_EQ(back.seasonRecords.size(), 2u);
  EXPECT_EQ(back.seasonRecords.begin()->first, 3);  // joining order kept
  // The parser reads 3.0 as a real, and a country key must be a whole number in the JSON itself.
  // This is stricter than the army reader, which truncates reals.
  o["season"] = parseJson(R"([{"c":3.0,"j":1,"g":1,"p":1,"t":0}])");
  EXPECT_THROW(GameState::fromJson(o, s.atlas), JsonFormatError);
}

TEST(GameState, KnowledgeListShorterOrLonger) {
  GameState s = fixtureState();
  giveStartGdp(s);
  const std::size_t cells = s.knowledge.size();
  json::object o = s.toJson();
  // Missing cells are filled with 0, so cell 2 keeps its 3 and cell 3 reads as 0. Surplus cells
  // are dropped, as the longer list shows. The relations matrix is stricter: one cell too few
  // fails the read.
  o["knowledge"] = json::array{1, 2, 3};
  GameState shorter = GameState::fromJson(o, s.atlas);
  EXPECT_EQ(shorter.knowledge[2], 3);
  EXPECT_EQ(shorter.knowledge[3], 0);
  json::array longer;
  for (std::size_t i = 0; i < cells + 7; ++i) longer.emplace_back(5);
  o["knowledge"] = longer;
  EXPECT_EQ(GameState::fromJson(o, s.atlas).knowledge.size(), cells);
}

TEST(GameState, ReferencesOutsideTheAtlasFailTheRead) {
  GameState s = fixtureState();
  fillEveryContainer(s);
  const json::object full = s.toJson();
  // Valid indexes run from 0 to n - 1, so n itself is the smallest index that is too large. The
  // province count plays the same part for provinces.
  const int n = s.n();
  const int provinces = static_cast<int>(s.provinces.size());
  struct Case {
    const char* what;
    std::function<void(json::object&)> breakIt;
    const char* path;
  };
  const Case cases[] = {
      {"player", [&](json::object& o) { o["player"] = n; }, "player"},
      {"army owner", [&](json::object& o) { o["armies"].as_array()[0].as_object()["o"] = n; }, "armies[0].o"},
      {"army province", [&](json::object& o) { o["armies"].as_array()[0].as_object()["p"] = provinces; },
       "armies[0].p"},
      {"army path",
       [&](json::object& o) {
         // The first step is valid, so the error has to name the second one and not just the path
         // as a whole.
         o["armies"].as_array()[0].as_object()["path"] = json::array{0, -4};
       },
       "armies[0].path[1]"},
      {"war side", [&](json::object& o) { o["wars"].as_array()[0].as_object()["d"] = json::array{-1}; },
       "wars[0].d[0]"},
      {"treaty party", [&](json::object& o) { o["treaties"].as_array()[0].as_object()["b"] = 99; },
       "treaties[0].b"},
      {"province owner", [&](json::object& o) { o["provinces"].as_array()[3].as_object()["o"] = -2; },
       "provinces[3].o"},
      {"human", [&](json::object& o) { o["humans"] = json::array{n + 5}; }, "humans[0]"},
      {"sanction key", [&](json::object& o) { o["sanctions"].as_object()["77"] = json::array{}; },
       "sanctions.77"},
      // An event's effects write the neighbour's relations and capital.
      {"pending event neighbour", [&](json::object& o) { o["pending"].as_array()[0].as_object()["n"] = n; },
       "pending[0].n"},
      {"scheduled event neighbour",
       [&](json::object& o) { o["scheduled"].as_array()[0].as_object()["n"] = -1; }, "scheduled[0].n"},
      {"relations size", [&](json::object& o) { o["relations"].as_array().pop_back(); }, "relations"},
      {"countries length", [&](json::object& o) { o["countries"].as_array().pop_back(); }, "countries"},
  };
  for (const Case& c : cases) {
    json::object broken = full;
    c.breakIt(broken);
    try {
      GameState::fromJson(broken, s.atlas);
      ADD_FAILURE() << c.what;
    } catch (const JsonFormatError& e) {
      // The path must match exactly, down to the list index, so that a refused save can be traced
      // to the value at fault. A read that succeeds is reported by the line above.
      EXPECT_EQ(e.path(), c.path) << c.what << ": " << e.what();
    }
  }
}

// Figures no world reaches in play: each fails the read, naming its key, so
// nothing of such a save ever reaches the tick.
TEST(GameState, HostileSavesFailWithTheKeyPath) {
  GameState s = fixtureState();
  fillEveryContainer(s);
  json::object full = s.toJson();
  // Gives province 0 one valid building of a known type, because the level cases change the first
  // building in its list.
  full["provinces"].as_array()[0].as_object()["b"] = parseJson(R"([{"t":"oilField","l":1,"c":1}])");
  // A small country builds up to four levels past the catalogue top.
  const std::int64_t maxLevel = buildingDef(BuildingType::oilField).maxLevel + 4;
  auto building = [](json::object& o) -> json::value& {
    return o["provinces"].as_array()[0].as_object()["b"].as_array()[0].as_object()["l"];
  };
  struct Case {
    const char* what;
    std::function<void(json::object&)> breakIt;
    std::string path;
  };
  auto country = [](json::object& o, int i) -> json::object& {
    return o["countries"].as_array()[i].as_object();
  };
  auto province = [](json::object& o, int i) -> json::object& {
    return o["provinces"].as_array()[i].as_object();
  };
  // The duplicate is appended after the existing armies, so its index equals their number before
  // the change. The later of two equal ids is the one reported.
  const std::string secondArmy = "armies[" + std::to_string(s.armies.size()) + "].id";
  // Finds the lowest province index that a country owns, which is where the reader first meets
  // land held by a dead country. If the country owns nothing, it returns the province count, an
  // index that no valid province has.
  const auto firstProvinceOf = [&](int c) {
    for (std::size_t p = 0; p < s.provinces.size(); ++p)
      if (s.provinces[p].owner == c) return p;
    return s.provinces.size();
  };
  const int armyOwner = s.armies[0].owner;
  const int landed = fixture::country::baltora;
  const int heir = fixture::country::kestria;
  // The dead army owner's land is handed to this heir. If both were the same country, the land
  // would stay with the dead one and the read would fail at a province instead of at the army.
  ASSERT_NE(armyOwner, heir);
  // One character more than a saved text may have. The edge cases further down show that exactly
  // the limit still reads.
  const std::string tooLong(kMaxSavedText + 1, 'x');
  const Case cases[] = {
      {"newer format", [](json::object& o) { o["v"] = 2; }, "v"},
      {"format as text", [](json::object& o) { o["v"] = "1"; }, "v"},
      {"format as a real", [](json::object& o) { o["v"] = 1.0; }, "v"},
      {"no format", [](json::object& o) { o.erase("v"); }, "v"},
      {"day near the end of int64", [](json::object& o) { o["day"] = 9'223'372'036'854'775'806; }, "day"},
      {"day before the start", [](json::object& o) { o["day"] = -1; }, "day"},
      {"day past ten thousand years", [](json::object& o) { o["day"] = kMaxSavedDay + 1; }, "day"},
      {"last id", [](json::object& o) { o["nextId"] = std::numeric_limits<std::int64_t>::max(); }, "nextId"},
      {"knowledge of 1e30", [](json::object& o) { o["knowledge"].as_array()[1] = 1e30; }, "knowledge[1]"},
      {"knowledge below 0", [](json::object& o) { o["knowledge"].as_array()[2] = -1; }, "knowledge[2]"},
      {"relation of 1e300", [](json::object& o) { o["relations"].as_array()[1] = 1e300; }, "relations[1]"},
      {"relation just above 100", [](json::object& o) { o["relations"].as_array()[1] = 100.5; },
       "relations[1]"},
      {"negative army",
       [](json::object& o) { o["armies"].as_array()[0].as_object()["u"] = parseJson(R"({"infantry":-3})"); },
       "armies[0].u.infantry"},
      {"negative depot",
       [](json::object& o) {
         o["countries"].as_array()[1].as_object()["depot"] = parseJson(R"({"tankGen4":-1})");
       },
       "countries[1].depot.tankGen4"},
      {"level 2^63", [&](json::object& o) { building(o) = std::uint64_t{1} << 63; }, "provinces[0].b[0].l"},
      {"level 2^63 - 1", [&](json::object& o) { building(o) = std::numeric_limits<std::int64_t>::max(); },
       "provinces[0].b[0].l"},
      {"level above the top any country reaches", [&](json::object& o) { building(o) = maxLevel + 1; },
       "provinces[0].b[0].l"},
      {"level 0", [&](json::object& o) { building(o) = 0; }, "provinces[0].b[0].l"},
      {"treasury of 1e300",
       [](json::object& o) { o["countries"].as_array()[2].as_object()["treasury"] = 1e300; },
       "countries[2].treasury"},
      {"debt of 1e13", [](json::object& o) { o["countries"].as_array()[0].as_object()["debt"] = 1e13; },
       "countries[0].debt"},
      {"gdp of -1e20", [](json::object& o) { o["countries"].as_array()[3].as_object()["gdp"] = -1e20; },
       "countries[3].gdp"},
      {"price of 1e308", [](json::object& o) { o["market"].as_object()["p"].as_array()[0] = 1e308; },
       "market.p[0]"},
      {"negative price", [](json::object& o) { o["market"].as_object()["p"].as_array()[4] = -0.5; },
       "market.p[4]"},
      // Hand-made saves that once loaded and played on with figures no world reaches.
      {"tax rate of 1e300", [&](json::object& o) { country(o, 0)["tax"] = 1e300; }, "countries[0].tax"},
      {"negative tax rate", [&](json::object& o) { country(o, 0)["tax"] = -0.1; }, "countries[0].tax"},
      {"negative gdp", [&](json::object& o) { country(o, 1)["gdp"] = -5; }, "countries[1].gdp"},
      // Growth multiplies the output: a living country at 0 earns nothing for the rest of the game.
      {"living country of no output", [&](json::object& o) { country(o, 1)["gdp"] = 0; }, "countries[1].gdp"},
      {"living country of output -0", [&](json::object& o) { country(o, 4)["gdp"] = -0.0; },
       "countries[4].gdp"},
      {"province of 1e300 people", [&](json::object& o) { province(o, 1)["p"] = 1e300; }, "provinces[1].p"},
      {"province of fewer than none", [&](json::object& o) { province(o, 1)["p"] = -1; }, "provinces[1].p"},
      {"negative stock", [&](json::object& o) { country(o, 2)["stock"].as_array()[3] = -1; },
       "countries[2].stock[3]"},
      {"stock of 1e308", [&](json::object& o) { country(o, 2)["stock"].as_array()[0] = 1e308; },
       "countries[2].stock[0]"},
      {"reserve of 1e300 days", [&](json::object& o) { country(o, 1)["reserveDays"].as_array()[2] = 1e300; },
       "countries[1].reserveDays[2]"},
      {"negative reserve", [&](json::object& o) { country(o, 1)["reserveDays"].as_array()[0] = -1; },
       "countries[1].reserveDays[0]"},
      {"negative research progress",
       [&](json::object& o) { country(o, 0)["research"] = parseJson(R"([{"b":"economy","p":-3}])"); },
       "countries[0].research[0].p"},
      {"negative building slots", [&](json::object& o) { province(o, 0)["s"] = -2; }, "provinces[0].s"},
      {"treaty of a country with itself",
       [](json::object& o) {
         json::object& t = o["treaties"].as_array()[0].as_object();
         t["b"] = t["a"];
       },
       "treaties[0].b"},
      {"two armies with one id",
       [](json::object& o) { o["armies"].as_array().push_back(o["armies"].as_array()[0]); }, secondArmy},
      {"negative army id", [](json::object& o) { o["armies"].as_array()[0].as_object()["id"] = -4; },
       "armies[0].id"},
      {"negative protection days", [](json::object& o) { o["settings"].as_object()["pd"] = -1; },
       "settings.pd"},
      // Hand edits that loaded and did harm: a war that never ends, a dead realm that goes on
      // ruling, figures that pin growth or inflation, a name carried into every later save.
      {"war of a country with itself",
       [](json::object& o) {
         json::object& war = o["wars"].as_array()[0].as_object();
         // Keeps the original defender first and adds the attacker after it, so the error must
         // point at the second entry.
         war["d"] = json::array{war["d"].as_array()[0], war["a"].as_array()[0]};
       },
       "wars[0].d[1]"},
      {"dead country holding land", [&](json::object& o) { country(o, landed)["alive"] = false; },
       "provinces[" + std::to_string(firstProvinceOf(landed)) + "].o"},
      {"dead country's army",
       [&](json::object& o) {
         // Provinces owned by a dead country fail the read as well, so its land has to go to a
         // living country before the army's owner can be the reported fault.
         country(o, armyOwner)["alive"] = false;
         for (json::value& p : o["provinces"].as_array())
           if (p.as_object()["o"] == armyOwner) p.as_object()["o"] = heir;
       },
       "armies[0].o"},
      {"world inflation of 1e308",
       [](json::object& o) {
         // The first value is in range, so the expected index 1 proves that the reader checks the
         // whole list.
         o["winf"] = json::array{0.0273, 1e308};
       },
       "winf[1]"},
      {"negative world inflation of -5", [](json::object& o) { o["winf"] = json::array{-5.0}; }, "winf[0]"},
      {"inflation of 1e308", [&](json::object& o) { country(o, 0)["inflation"] = 1e308; },
       "countries[0].inflation"},
      {"modifier of 1e300",
       [&](json::object& o) {
         // A valid modifier stands in front of the bad one, which makes the reader report index 1
         // and not simply the first entry.
         country(o, 1)["temp"] = parseJson(
             R"([{"k":"tourism","v":0.1,"u":90,"n":"x"},{"k":"gdpGrowth","v":1e300,"u":90,"n":"x"}])");
       },
       "countries[1].temp[1].v"},
      {"modifier of -101",
       [&](json::object& o) {
         // Lies just past the limit: the edge cases below read a modifier of -100 without error.
         country(o, 1)["temp"] = parseJson(R"([{"k":"gdpGrowth","v":-101,"u":90,"n":"x"}])");
       },
       "countries[1].temp[0].v"},
      {"negative country population", [&](json::object& o) { country(o, 2)["pop"] = -1; },
       "countries[2].pop"},
      {"leader's name past the longest text", [&](json::object& o) { country(o, 0)["leader"] = tooLong; },
       "countries[0].leader"},
      {"letter past the longest text",
       [&](json::object& o) { o["messages"].as_array()[0].as_object()["x"] = tooLong; }, "messages[0].x"},
      {"statistics key past the longest text", [&](json::object& o) { o["stats"].as_object()[tooLong] = 1; },
       "stats." + tooLong.substr(0, 16)},
  };
  // Every kind of record that commands name by id: a second record with the first one's id.
  for (const char* list :
       {"air", "fleets", "wars", "treaties", "blocs", "proposals", "bases", "mops", "debts", "htx", "bnd",
        "fut", "crt", "prs", "crises", "offers", "lands", "operations", "intel"}) {
    SCOPED_TRACE(list);
    // The loop copies the first record of each list, so an empty list must stop the test here. It
    // also catches a fixture that no longer fills one of these containers.
    ASSERT_FALSE(full.at(list).as_array().empty());
    json::object broken = full;
    json::array& records = broken[list].as_array();
    records.push_back(records[0]);
    try {
      GameState::fromJson(broken, s.atlas);
      ADD_FAILURE() << "read two records with one id";
    } catch (const JsonFormatError& e) {
      // After the copy is appended, the last index is the duplicate's, and the error must name its
      // id and not the first record's.
      EXPECT_EQ(e.path(), std::string(list) + "[" + std::to_string(records.size() - 1) + "].id") << e.what();
    }
  }
  // The council's resolutions and violations, and a country's bank loans, are named by id too.
  Resolution resolution;
  // This id has not been handed out yet, so a clash can only come from the two copies added below,
  // not from a record already in the world.
  resolution.id = s.nextId;
  CouncilViolation violation;
  violation.id = s.nextId;
  for (const auto& [key, record] : {std::pair<const char*, json::object>{"r", resolution.toJson()},
                                    std::pair<const char*, json::object>{"vio", violation.toJson()}}) {
    SCOPED_TRACE(key);
    json::object broken = full;
    json::object& council = broken["council"].as_object();
    // The council may have been written without this list, so it is created when missing.
    if (!council.contains(key)) council[key] = json::array{};
    json::array& records = council[key].as_array();
    // The list may already hold records, so both copies are appended here and the expected index
    // is worked out from the final size.
    records.push_back(record);
    records.push_back(record);
    try {
      GameState::fromJson(broken, s.atlas);
      ADD_FAILURE() << "read two records with one id";
    } catch (const JsonFormatError& e) {
      EXPECT_EQ(e.path(), "council." + std::string(key) + "[" + std::to_string(records.size() - 1) + "].id")
          << e.what();
    }
  }
  {
    json::object broken = full;
    Loan loan;
    loan.id = s.nextId;
    // Replaces the country's loans with exactly two equal ones, which fixes the expected index at
    // 1.
    country(broken, 2)["loans"] = json::array{loan.toJson(), loan.toJson()};
    try {
      GameState::fromJson(broken, s.atlas);
      ADD_FAILURE() << "read two loans with one id";
    } catch (const JsonFormatError& e) {
      EXPECT_EQ(e.path(), "countries[2].loans[1].id") << e.what();
    }
  }
  for (const Case& c : cases) {
    json::object broken = full;
    c.breakIt(broken);
    try {
      GameState::fromJson(broken, s.atlas);
      ADD_FAILURE() << c.what;
    } catch (const JsonFormatError& e) {
      EXPECT_EQ(e.path(), c.path) << c.what << ": " << e.what();
      // A figure reads as a figure: 1e308 is not three hundred digits.
      EXPECT_LT(e.reason().size(), 120u) << c.what << ": " << e.reason();
    }
  }

  // The edges of every range still read.
  json::object edges = full;
  edges["day"] = kMaxSavedDay;
  edges["relations"].as_array()[1] = 100;
  edges["relations"].as_array()[2] = -100;
  edges["knowledge"].as_array()[1] = 100;
  // Four levels above the catalogue top are accepted, while one more is refused in the cases
  // above.
  building(edges) = maxLevel;
  edges["countries"].as_array()[2].as_object()["treasury"] = -kMaxSavedMoney;
  // Four times the listed price of oil still has to read as a market price.
  edges["market"].as_object()["p"].as_array()[0] = 4 * goodDef(Good::oil).price;
  country(edges, 0)["tax"] = 1;
  // A living country needs output above 0, so this uses a small positive figure. Country 3 below
  // may have 0 because it is dead.
  country(edges, 1)["gdp"] = 0.01;
  // A fallen country that holds nothing, and keeps no output.
  country(edges, 3)["alive"] = false;
  country(edges, 3)["gdp"] = 0;
  // Country 3 is Sundar. Once dead it may hold no land, so its provinces go to -1, which means no
  // owner; -2 is refused as an invalid index.
  for (json::value& p : edges["provinces"].as_array())
    if (p.as_object()["o"] == fixture::country::sundar) p.as_object()["o"] = -1;
  country(edges, 1)["temp"] =
      parseJson(R"([{"k":"gdpGrowth","v":-100,"u":90,"n":"x"},{"k":"tourism","v":100,"u":9,"n":"y"}])");
  country(edges, 0)["leader"] = std::string(kMaxSavedText, 'x');
  country(edges, 2)["pop"] = 0;
  // Both ends of the inflation range are put in one list, so a single read covers the lower and
  // the upper limit.
  edges["winf"] = json::array{kMinSavedInflation, kMaxSavedInflation};
  country(edges, 2)["stock"].as_array()[3] = 0;
  country(edges, 2)["stock"].as_array()[0] = kMaxSavedStock;
  country(edges, 1)["reserveDays"].as_array()[2] = kMaxSavedReserveDays;
  country(edges, 1)["reserveDays"].as_array()[0] = 0;
  province(edges, 1)["p"] = 0;
  province(edges, 0)["s"] = 0;
  edges["settings"].as_object()["pd"] = 0;
  EXPECT_NO_THROW(GameState::fromJson(edges, s.atlas));
}

TEST(GameState, FailedReadLeavesTheEraAsItWas) {
  GameState m = fixtureState("medieval1200");
  giveStartGdp(m);
  json::object o = m.toJson();
  // Removes a required key, so the read fails after the save has already shown itself to be
  // medieval.
  o.erase("stats");
  // Building the medieval state switched the era, so it is set back here. Otherwise the check
  // after the failed read could not tell an untouched era from a changed one.
  setCurrentEra(Era::modern);
  EXPECT_THROW(GameState::fromJson(o, m.atlas), JsonFormatError);
  EXPECT_EQ(currentEra(), Era::modern);
  o["stats"] = json::object{};
  // The same save with the missing key restored now reads, and only this success moves the era to
  // medieval.
  GameState back = GameState::fromJson(o, m.atlas);
  EXPECT_EQ(currentEra(), Era::medieval);
  setCurrentEra(Era::modern);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

#include "support/synthetic_world.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

// The leader of side A would be its own enemy only if it also stood on side B. Twenty seeds with
// ten wars each give 200 wars to check. With a single country, the list must stay empty although
// four wars are asked for.
TEST(SyntheticWorld, NoWarSetsACountryAgainstItself) {
  // Three countries and ten wars a world: a draw of the same country for both sides is likely in each.
  const SyntheticWorldSize small{
      .countries = 3, .provincesPerCountry = 2, .wars = 10, .treaties = 0, .news = 0};
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    const GameState s = syntheticWorld(small, seed);
    // The number of wars must still be the one asked for, so avoiding a clash of sides may not
    // simply leave a war out.
    ASSERT_EQ(s.wars.size(), 10u);
    for (const War& war : s.wars)
      EXPECT_FALSE(war.areEnemies(war.leaderA(), war.leaderA()))
          << "seed " << seed << ": " << war.name << " sets country " << war.leaderA() << " against itself";
  }
  // A world of one country has no one to fight.
  EXPECT_TRUE(syntheticWorld({.countries = 1, .provincesPerCountry = 2, .wars = 4, .news = 0}).wars.empty());
}

// Reading applies the same range, reference and id checks as for any save, so a generator that
// breaks one of them fails here with an exception. The equal text then shows that nothing was lost
// on the way.
TEST(SyntheticWorld, IsValidAndRoundTrips) {
  GameState s =
      syntheticWorld({.countries = 12, .provincesPerCountry = 4, .wars = 3, .treaties = 20, .news = 10});
  const std::string first = writeJson(s.toJson());
  json::value v = parseJson(first);
  EXPECT_EQ(writeJson(GameState::fromJson(v, s.atlas).toJson()), first);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
