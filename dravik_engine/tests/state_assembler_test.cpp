// The state messages and their assembly on the client: which sequences of
// "world", "wd" and "mine" give a state and when the gap flag rises and falls,
// that malformed messages change nothing, that a private part laid over the
// held world comes off again before the next delta, the frames' encoding and
// its failures, the notice form, and reading an assembled state; and the
// protocol over a real online round on world2026 (120 days; 40 under the sanitizers), where receivers
// of every delta, of a week of deltas at once and of whole worlds only mirror
// the same world, each player's own records come through whole, and a second
// run sends the same frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/gzip.h"
#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/core/sim_notice.h"
#include "model/game_state.h"
#include "model/json_util.h"
#include "online/delta.h"
#include "online/history_marks.h"
#include "online/private_parts.h"
#include "online/protocol.h"
#include "online/public_world.h"
#include "online/state_assembler.h"
#include "online/state_message.h"
#include "online/state_snapshot.h"
#include "support/fixture_state.h"
#include "support/fixture_world.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

json::object parsed(std::string_view text) {
  return json::object(parseJson(text).get_object(), json::storage_ptr());
}

// A public world of two countries whose "day" tells the worlds apart.
json::object worldAt(int day) {
  return parsed(R"({"day":)" + std::to_string(day) +
                R"(,"countries":[{"n":0,"history":[]},{"n":1,"history":[]}],
      "stats":{"gold":1},"messages":[{"id":1,"f":0,"to":-1},{"id":4,"f":1,"to":-4}],"treaties":[{"id":9,"a":0,"b":1}],
      "proposals":[],"pending":[],"intel":[],"armies":[{"id":1,"o":1,"xp":0},{"id":2,"o":0,"xp":0}],
      "air":[],"fleets":[],"bases":[],"battles":[],"mops":[],"blog":[{"a":0,"f":0,"d":2},{"a":1,"f":0,"d":9}]})");
}

json::object worldMessage(std::int64_t seq, int day) {
  json::object m;
  m["op"] = "world";
  m["seq"] = seq;
  m["state"] = worldAt(day);
  m["round"] = parsed(R"({"id":1})");
  return m;
}

json::object wdMessage(std::int64_t from, std::int64_t seq, std::vector<json::value> patches) {
  json::object m;
  m["op"] = "wd";
  m["seq"] = seq;
  m["from"] = from;
  json::array p;
  for (json::value& d : patches) p.push_back(std::move(d));
  m["p"] = std::move(p);
  m["round"] = parsed(R"({"id":2})");
  return m;
}

json::value dayDelta(int from, int to) {
  return jsonDiff(worldAt(from), worldAt(to));
}

json::object mineMessage(std::int64_t seq, int player = 1) {
  json::object m;
  m["op"] = "mine";
  m["seq"] = seq;
  m["mine"] =
      parsed(R"({"player":)" + std::to_string(player) + R"(,"ledger":{"history":[{"d":30}],"led":{"tax":2.5}},
      "forces":{"armies":{"1":{"u":{"infantry":4},"xp":7.5}},"air":{},"fleets":{},"bases":{},"battles":[],"mops":[]},
      "proposals":[{"id":5,"f":0,"to":1}],"pending":[],"intel":[],"messages":[{"id":3,"f":0,"to":1},{"id":2,"f":1,"to":0}],
      "tally":{"t:won:1":2},"blog":[{"a":1,"f":0,"d":5}],"amail":[],"fut":[],
      "streaty":[{"id":10,"a":0,"b":1,"x":{"secret":true}}]})");
  m["notices"] = parsed(R"({"n":[{"k":"war","t":"حرب","p":null}]})").at("n");
  return m;
}

TEST(StateAssembler, GivesOneStatePerSequenceNumberWhicheverPartComesLast) {
  struct Step {
    json::object message;
    std::optional<std::int64_t> state;  // the seq of the state returned, if any
    bool gap;
    int day = -1;  // the world's day in that state, when not its seq
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"mine then world", {{mineMessage(5), {}, false}, {worldMessage(5, 5), 5, false}}},
      {"world then mine, a second mine",
       {{worldMessage(5, 5), {}, false}, {mineMessage(5), 5, false}, {mineMessage(5), {}, false}}},
      {"a delta brings the world to the mine",
       {{worldMessage(5, 5), {}, false},
        {mineMessage(6), {}, false},
        {wdMessage(5, 6, {dayDelta(5, 6)}), 6, false}}},
      {"a misfit delta raises the gap, a fitting one keeps it, a world clears it",
       {{worldMessage(5, 5), {}, false},
        {wdMessage(4, 6, {dayDelta(4, 6)}), {}, true},
        {mineMessage(6), {}, true},
        {wdMessage(5, 6, {dayDelta(5, 6)}), 6, true},
        {worldMessage(7, 7), {}, false}}},
      {"a delta before any world", {{mineMessage(6), {}, false}, {wdMessage(5, 6, {}), {}, true}}},
      {"an empty delta list advances the world",
       {{worldMessage(5, 5), {}, false}, {mineMessage(6), {}, false}, {wdMessage(5, 6, {}), 6, false, 5}}},
      {"an older or the same world never steps back",
       {{worldMessage(5, 5), {}, false},
        {mineMessage(5), 5, false},
        {worldMessage(5, 5), {}, false},
        {worldMessage(4, 4), {}, false},
        {mineMessage(4), {}, false},
        {worldMessage(6, 6), {}, false},
        {mineMessage(6), 6, false}}},
      {"an unknown op",
       {{worldMessage(5, 5), {}, false},
        {parsed(R"({"op":"hello","seq":5})"), {}, false},
        {mineMessage(5), 5, false}}},
      {"several deltas at once",
       {{worldMessage(5, 5), {}, false},
        {mineMessage(8), {}, false},
        {wdMessage(5, 8, {dayDelta(5, 6), dayDelta(6, 7), dayDelta(7, 8)}), 8, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StateAssembler assembler;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      const json::object* out = assembler.add(step.message);
      ASSERT_EQ(out != nullptr, step.state.has_value()) << "step " << i;
      if (out) {
        EXPECT_EQ(out->at("seq"), *step.state);
        EXPECT_EQ(out->at("state").at("day"), step.day < 0 ? *step.state : step.day);
        EXPECT_EQ(out->at("op"), "state");
      }
      EXPECT_EQ(assembler.gap(), step.gap) << "step " << i;
    }
  }
}

TEST(StateAssembler, MalformedMessagesThrowAndChangeNothing) {
  const auto bad = [](std::string_view text) { return parsed(text); };
  struct Case {
    const char* name;
    json::object message;
    bool raisesGap;
  };
  json::object badPatch = wdMessage(5, 6, {parseJson(R"({"m":{"countries":{"l":{"n":9,"i":{}}}}})")});
  json::object laterBad = wdMessage(5, 7, {dayDelta(5, 6), parseJson(R"({"m":{"day":{"q":1}}})")});
  json::object notAWorld = wdMessage(5, 6, {parseJson(R"({"=":3})")});
  json::object aList = wdMessage(5, 6, {parseJson(R"({"l":{"n":0,"i":{}}})")});
  const std::vector<Case> cases = {
      {"seq a text", bad(R"({"op":"world","seq":"5","state":{}})"), false},
      {"seq a fraction", bad(R"({"op":"mine","seq":5.5,"mine":{"player":1}})"), false},
      {"world without a state map", bad(R"({"op":"world","seq":6,"state":[]})"), false},
      // Every "wd" that fails leaves the held world behind: a whole one is asked for.
      {"from null", bad(R"({"op":"wd","seq":6,"from":null,"p":[]})"), true},
      {"a delta's seq a fraction", bad(R"({"op":"wd","seq":6.5,"from":5,"p":[]})"), true},
      {"p not a list", bad(R"({"op":"wd","seq":6,"from":5,"p":{}})"), true},
      {"a delta that does not apply", badPatch, true},
      {"a later delta that does not apply", laterBad, true},
      {"a delta that makes the world a number", notAWorld, true},
      {"a delta that makes the world a list", aList, true},
      {"mine not a map", bad(R"({"op":"mine","seq":6,"mine":[]})"), false},
      {"mine without a player", bad(R"({"op":"mine","seq":6,"mine":{}})"), false},
      {"player a text", bad(R"({"op":"mine","seq":6,"mine":{"player":"1"}})"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StateAssembler assembler;
    ASSERT_EQ(assembler.add(worldMessage(5, 5)), nullptr);
    const json::object* first = assembler.add(mineMessage(5));
    ASSERT_NE(first, nullptr);
    EXPECT_ANY_THROW(assembler.add(c.message));
    EXPECT_EQ(assembler.gap(), c.raisesGap);
    EXPECT_EQ(assembler.worldSeq(), 5);
    EXPECT_EQ(assembler.mineSeq(), 5);
    EXPECT_EQ(assembler.lastSeq(), 5);
    // The held world is as it was: the next fitting delta and its mine give day 6.
    ASSERT_EQ(assembler.add(mineMessage(6)), nullptr);
    const json::object* next = assembler.add(wdMessage(5, 6, {dayDelta(5, 6)}));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->at("state").at("day"), 6);
    StateAssembler fresh;
    fresh.add(worldMessage(6, 6));
    const json::object* direct = fresh.add(mineMessage(6));
    ASSERT_NE(direct, nullptr);
    EXPECT_TRUE(direct->at("state") == next->at("state")) << writeJson(next->at("state"));
  }
}

TEST(StateAssembler, LaysThePrivatePartOverTheWorldAndTakesItOffAgain) {
  StateAssembler assembler;
  assembler.add(worldMessage(5, 5));
  const json::object* out = assembler.add(mineMessage(5));
  ASSERT_NE(out, nullptr);
  const json::object& state = out->at("state").as_object();
  EXPECT_EQ(state.at("player"), 1);
  EXPECT_EQ(state.at("countries").at(1), parseJson(R"({"n":1,"history":[{"d":30}],"led":{"tax":2.5}})"));
  EXPECT_EQ(state.at("countries").at(0), parseJson(R"({"n":0,"history":[]})"));
  EXPECT_EQ(state.at("stats"), parseJson(R"({"gold":1,"t:won:1":2})"));
  std::vector<std::int64_t> letters;
  for (const json::value& m : state.at("messages").as_array()) letters.push_back(jsonInt(m.at("id")));
  EXPECT_EQ(letters, (std::vector<std::int64_t>{1, 2, 3, 4}));
  EXPECT_EQ(state.at("treaties"),
            parseJson(R"([{"id":9,"a":0,"b":1},{"id":10,"a":0,"b":1,"x":{"secret":true}}])"));
  EXPECT_EQ(state.at("blog"), parseJson(R"([{"a":0,"f":0,"d":2},{"a":1,"f":0,"d":5}])"));
  EXPECT_EQ(state.at("armies"),
            parseJson(R"([{"id":1,"o":1,"xp":7.5,"u":{"infantry":4}},{"id":2,"o":0,"xp":0}])"));
  EXPECT_EQ(state.at("proposals"), parseJson(R"([{"id":5,"f":0,"to":1}])"));
  EXPECT_EQ(out->at("notices"), parseJson(R"([{"k":"war","t":"حرب","p":null}])"));
  EXPECT_EQ(out->at("round"), parseJson(R"({"id":1})"));

  // Without secret treaties, battle records or ledger the public parts stay.
  json::object plain = mineMessage(6, 0);
  json::object& body = plain["mine"].as_object();
  body["streaty"] = json::array();
  body.erase("blog");
  body.erase("ledger");
  body.erase("forces");
  ASSERT_EQ(assembler.add(plain), nullptr);
  out = assembler.add(wdMessage(5, 6, {dayDelta(5, 6)}));
  ASSERT_NE(out, nullptr);
  const json::object& next = out->at("state").as_object();
  const json::object world6 = worldAt(6);
  // Taken off, the held world writes as it came, its keys in their order.
  for (std::string_view key : {"countries", "treaties", "blog", "armies"})
    EXPECT_EQ(writeJson(next.at(key)), writeJson(world6.at(key))) << key;
  EXPECT_EQ(next.at("stats"), parseJson(R"({"gold":1,"t:won:1":2})")) << "the tally of player 1's part";
  EXPECT_EQ(out->at("round"), parseJson(R"({"id":2})"));

  // The world's own letters, laid out beside the player's, are back in the
  // held world when the next delta edits them.
  json::object world7 = worldAt(6);
  json::array& forum = world7["messages"].as_array();
  forum[0].as_object()["x"] = "معدّلة";
  forum.push_back(parseJson(R"({"id":6,"f":1,"to":-1})"));
  ASSERT_EQ(assembler.add(mineMessage(7)), nullptr);
  out = assembler.add(wdMessage(6, 7, {jsonDiff(worldAt(6), world7)}));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(writeJson(out->at("state").at("messages")),
            R"([{"id":1,"f":0,"to":-1,"x":"معدّلة"},{"id":2,"f":1,"to":0},{"id":3,"f":0,"to":1},)"
            R"({"id":4,"f":1,"to":-4},{"id":6,"f":1,"to":-1}])");
}

TEST(StateMessages, FramesRoundTripWithNumbersKeptApart) {
  const json::object state = parsed(R"({"a":1,"b":1.0,"c":[1e300,-0.0,"نص"],"d":{"e":null}})");
  RoundInfo round;
  round.id = 3;
  const std::string bytes = worldMessageBytes(state, round, 12);
  const json::object decoded = decodeStateMessage(encodeWorldMessage(state, round, 12));
  EXPECT_EQ(writeJson(decoded), bytes);
  EXPECT_EQ(decoded.at("op"), "world");
  EXPECT_EQ(decoded.at("seq"), 12);
  EXPECT_TRUE(decoded.at("state").at("b").is_double());
  EXPECT_TRUE(decoded.at("state").at("a").is_int64());
  EXPECT_EQ(decoded.at("round"), round.toJson());
  EXPECT_EQ(gzipDecompress(encodeWorldMessage(state, round, 12)), bytes);

  json::array notices;
  notices.push_back(noticeToJson(SimNotice(NoticeKind::war, "حرب", {.province = 4, .alert = true})));
  EXPECT_EQ(encodeMineMessage(parsed(R"({"player":2})"), notices, 7),
            R"({"op":"mine","seq":7,"mine":{"player":2},"notices":[{"k":"war","t":"حرب","p":4,"a":true}]})");
}

TEST(StateMessages, DecodingRefusesWhatIsNotAStateFrame) {
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "{\"m\":";
  deep += "1";
  for (int i = 0; i < 300; ++i) deep += "}";
  std::string nested;  // as deep as the deepest delta a patch takes
  for (int i = 0; i < 200; ++i) nested += "[";
  for (int i = 0; i < 200; ++i) nested += "]";
  struct Case {
    const char* name;
    std::string frame;
    bool gzip;
  };
  const Case cases[] = {
      {"not gzip", "{\"op\":\"world\"}", true},
      {"cut short", gzipCompress("{\"op\":\"world\"}").substr(0, 12), true},
      {"not UTF-8", gzipCompress("{\"op\":\"\xff\"}"), false},
      {"not JSON", gzipCompress("{\"op\":"), false},
      {"not an object", gzipCompress("[1,2]"), false},
      {"nested too deep", gzipCompress(deep), false},
      {"unpacks past 64 MB", gzipCompress(std::string((std::size_t{64} << 20) + 1, ' '), 1), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.gzip) {
      EXPECT_THROW((void)decodeStateMessage(c.frame), GzipError);
    } else {
      EXPECT_THROW((void)decodeStateMessage(c.frame), JsonFormatError);
    }
  }
  EXPECT_NO_THROW((void)decodeStateMessage(gzipCompress("{\"p\":" + nested + "}")));
}

TEST(StateMessages, NoticesReadWithTheirDefaults) {
  struct Case {
    const char* json;
    NoticeKind kind;
    std::optional<int> province;
    bool alert;
  };
  const Case cases[] = {
      {R"({"k":"war","t":"x","p":3,"a":true})", NoticeKind::war, 3, true},
      {R"({"k":"diplomacy","t":"x","p":null})", NoticeKind::diplomacy, std::nullopt, false},
      {R"({"k":"unheard","t":"x","p":null,"a":false})", NoticeKind::info, std::nullopt, false},
      {R"({"t":"x"})", NoticeKind::info, std::nullopt, false},
  };
  for (const Case& c : cases) {
    const SimNotice n = noticeFromJson(parseJson(c.json));
    EXPECT_EQ(n.kind, c.kind) << c.json;
    EXPECT_EQ(n.province, c.province) << c.json;
    EXPECT_EQ(n.alert, c.alert) << c.json;
    EXPECT_EQ(n.text, "x");
  }
  EXPECT_THROW((void)noticeFromJson(parseJson(R"({"k":"war"})")), JsonFormatError);
  EXPECT_THROW((void)noticeFromJson(parseJson(R"({"k":"war","t":"x","p":"3"})")), JsonFormatError);
  const json::object plain = noticeToJson(SimNotice(NoticeKind::info, "x"));
  EXPECT_EQ(plain, parseJson(R"({"k":"info","t":"x","p":null})"));
}

// The fixture world with every list filled, online, countries 0 and 1 played
// and 2 left to the computer.
GameState onlineFixture() {
  GameState s = fixtureState();
  fillEveryContainer(s);
  s.settings.online = true;
  s.humans = {0, 1};
  s.players = {0, 1};
  s.countries[0].ledger.insertOrAssign("tax", 12.5);
  s.countries[1].aiTarget = 2;
  s.countries[0].warheads = 3;
  s.stats["t:won:0"] = 2;
  s.stats["t:won:1"] = 4;
  return s;
}

// The server's two shortcuts against the plain cut: the snapshot built in
// memory it hands out again day after day, and the mines written straight
// from the full state for every country at once.
TEST(StateSnapshot, TakesTheCutOfEachDayAndTheDeltaFromTheDayBefore) {
  GameState s = onlineFixture();
  StateSnapshot snap;
  json::value yesterday;  // on the heap, apart from the snapshot's memory
  for (int day = 0; day < 4; ++day) {
    SCOPED_TRACE(day);
    s.day = day;
    s.countries[0].treasury += 1000.0 * day;
    snap.take(s);
    const json::object full = s.toJson();
    EXPECT_EQ(snap.full(), full);
    EXPECT_EQ(snap.world(), publicWorld(full));
    EXPECT_EQ(snap.deltas(), day == 0 ? json::array() : jsonDiffSteps(yesterday.as_object(), snap.world()));
    yesterday = json::value(snap.world(), json::storage_ptr());
  }
}

TEST(PrivateParts, EachCountrysMineIsItsPrivatePartWrittenOut) {
  GameState s = onlineFixture();
  s.stats["t:won:02"] = 1;  // no country's: 2 is written "2"
  LeaderMessage self;
  self.id = s.nextId++;
  self.from = 1;
  self.to = 1;
  self.text = "إلى نفسي\n\"مقتبس\"";
  s.messages.push_back(self);
  const json::object full = s.toJson();
  const PrivateParts parts(full);
  json::array notices;
  notices.push_back(noticeToJson(SimNotice(NoticeKind::war, "حرب", {.province = 3})));
  for (int player = 0; player < s.n(); ++player) {
    SCOPED_TRACE(player);
    EXPECT_EQ(parts.mineText(player, notices, 41), encodeMineMessage(privatePart(full, player), notices, 41));
    EXPECT_EQ(parts.part(player), privatePart(full, player));
  }
  const json::object part1 = parts.part(1);
  const json::array& ownLetters = part1.at("messages").as_array();
  EXPECT_EQ(std::count(ownLetters.begin(), ownLetters.end(), full.at("messages").as_array().back()), 1)
      << "a letter to oneself comes once";
  EXPECT_THROW((void)parts.mineText(s.n(), notices, 41), std::out_of_range);
  EXPECT_THROW((void)parts.mineText(-1, notices, 41), std::out_of_range);
}

// The mine looks for each ledger key first where the first country's record
// holds it: records whose keys stand in other orders, lack some or hold others
// at those places still write their own values, as their private parts do.
TEST(PrivateParts, AMinesLedgerIsReadWhateverOrderItsCountrysKeysStandIn) {
  const json::value full = parseJson(R"({"countries":[
      {"n":0,"led":1,"pg":[1,2],"history":[{"d":1}],"depot":{"a":1},"nw":3},
      {"nw":4,"depot":{"b":2},"history":[],"pg":[3],"led":2,"n":1},
      {"n":2,"x":0,"y":0,"z":0,"w":0,"led":null,"aiTarget":5},
      {"n":3,"led":7,"pg":null},
      {"n":4,"led":8,"pg":[9],"history":[{"d":2}],"depot":{"c":3},"nw":6,"mlog":["m"]},
      7],
      "proposals":[],"pending":[],"intel":[]})");
  const json::object& state = full.as_object();
  const PrivateParts parts(state);
  const json::array notices;
  for (int player = 0; player < 5; ++player) {
    SCOPED_TRACE(player);
    EXPECT_EQ(parts.mineText(player, notices, 3), encodeMineMessage(privatePart(state, player), notices, 3));
  }
  EXPECT_THROW((void)parts.mineText(5, notices, 3), std::invalid_argument) << "a country that is not a map";
}

// A full state whose countries hold empty histories, the real ones kept
// apart: every mine and part reads them from there, with a memo or without,
// and a country with no kept list has its record's own.
TEST(PrivateParts, HistoriesKeptApartWriteAsTheRecordsOwn) {
  GameState s = onlineFixture();
  for (CountryState& c : s.countries)
    for (std::int64_t m = 0; m < 3; ++m)
      c.history.push_back({m * 30, 100.0 + m + c.index, -0.0, 60, 10, 3, m + 1});
  const json::object full = s.toJson();
  json::object apart = full;
  HistoryLists lists;
  json::array& countries = apart.at("countries").as_array();
  for (std::size_t c = 0; c < countries.size(); ++c) {
    json::value& history = countries[c].as_object().at("history");
    if (c == 0) {
      lists.push_back(nullptr);  // its record keeps its own
      continue;
    }
    lists.push_back(std::make_shared<const json::array>(history.as_array()));
    history = json::array();
  }
  ASSERT_GE(countries.size(), 2u);
  HistoryMarks marks;
  marks.take(s);
  MineMemo memo;
  json::array notices;
  for (const bool withMemo : {false, true, true}) {  // the second memo day writes from its texts
    SCOPED_TRACE(withMemo ? "with a memo" : "without one");
    const PrivateParts parts(apart, withMemo ? &memo : nullptr, withMemo ? &marks.marks() : nullptr,
                             RunJobs(), &lists);
    for (int player = 0; player < s.n(); ++player) {
      SCOPED_TRACE(player);
      EXPECT_EQ(parts.mineText(player, notices, 7), encodeMineMessage(privatePart(full, player), notices, 7));
      EXPECT_EQ(parts.part(player), privatePart(full, player));
    }
  }
}

// A memo hands back yesterday's history and letter texts only for records
// that still write the same: each step changes the history or the letters,
// and every mine must stay the plain encoding of its private part.
// A full state whose "messages" holds only the forum's and the hall's
// letters, the others kept apart: every mine, part and letter list reads them
// from there as from the whole list, with a memo or without, a bloc's channel
// merged with its members' own and whatever order the ids stand in.
TEST(PrivateParts, LettersKeptApartWriteAsTheWholeList) {
  GameState s = onlineFixture();
  ASSERT_FALSE(s.blocs.empty());
  const struct {
    std::int64_t id, from, to;
    bool onBloc;
  } letters[] = {
      {901, 0, 1, false},
      {902, 1, kWorldChannel, false},
      {903, 0, kBlocChannel, true},
      {890, 1, 0, false},  // below the id before it
      {904, 2, kCouncilChannel, false},
      {905, 1, 1, false},  // to its own sender
      {906, 2, 0, false},
      {907, 2, kBlocChannel, true},
  };
  for (const auto& l : letters) {
    LeaderMessage m;
    m.id = l.id;
    m.from = l.from;
    m.to = l.to;
    m.text = "رسالة " + std::to_string(l.id);
    if (l.onBloc) m.bloc = s.blocs[0].id;
    s.messages.push_back(m);
  }
  const json::object full = s.toJson();
  json::object apart = full;
  json::array open;
  KeptLetters kept;
  for (const json::value& m : full.at("messages").as_array()) {
    const std::int64_t to = m.as_object().at("to").as_int64();
    if (to == kWorldChannel || to == kCouncilChannel)
      open.push_back(m);
    else
      kept.push_back(std::make_shared<const json::value>(m));
  }
  ASSERT_EQ(open.size(), 2u);
  apart["messages"] = std::move(open);
  const PrivateParts whole(full);
  MineMemo memo;
  json::array notices;
  for (const bool withMemo : {false, true, true}) {  // the second memo day takes its letters' texts from it
    SCOPED_TRACE(withMemo ? "with a memo" : "without one");
    const PrivateParts parts(apart, withMemo ? &memo : nullptr, nullptr, RunJobs(), nullptr, &kept);
    for (int player = 0; player < s.n(); ++player) {
      SCOPED_TRACE(player);
      EXPECT_EQ(parts.mineText(player, notices, 7), encodeMineMessage(privatePart(full, player), notices, 7));
      EXPECT_EQ(parts.part(player), privatePart(full, player));
      const std::vector<const json::value*> got = parts.letters(player), want = whole.letters(player);
      ASSERT_EQ(got.size(), want.size());
      for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(*got[i], *want[i]) << "letter " << i;
    }
  }
}

TEST(PrivateParts, AMinesTextsFromTheMemoFollowEveryChange) {
  GameState s = onlineFixture();
  LeaderMessage letter;
  letter.id = 900;
  letter.from = 0;
  letter.to = 1;
  letter.text = "أولى";
  s.messages.push_back(letter);
  CountryState& c = s.countries[1];
  c.history.clear();
  for (std::int64_t m = 0; m < 5; ++m) c.history.push_back({m * 30, 100.0 + m, 5.5, 60, 10, 3, m + 1});
  json::object full = s.toJson();
  json::array& history = full.at("countries").as_array()[1].as_object().at("history").as_array();
  json::array& letters = full.at("messages").as_array();
  const json::value first = letters.back();
  const auto withText = [&](std::int64_t id, const char* text) {
    json::value l = first;
    l.as_object()["id"] = id;
    l.as_object()["x"] = text;
    return l;
  };
  const json::value month = history[4];
  const auto withGdp = [&](double gdp) {
    json::value e = month;
    e.as_object()["gdp"] = gdp;
    return e;
  };
  const struct {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"first write", [] {}},
      {"unchanged", [] {}},
      {"a new month at the end", [&] { history.push_back(withGdp(200)); }},
      {"the oldest dropped at the cap",
       [&] {
         history.erase(history.begin());
         history.push_back(withGdp(201));
       }},
      {"an entry changed in the middle", [&] { history[2].as_object()["treasury"] = 7.25; }},
      {"zero turned to minus zero", [&] { history[1].as_object()["approval"] = -0.0; }},
      {"an integer turned real", [&] { history[3].as_object()["rank"] = 4.0; }},
      {"the same fields in another order",
       [&] {
         json::object reordered;
         const json::object& e = history[0].as_object();
         for (auto it = e.end(); it != e.begin();) {
           --it;
           reordered.emplace(it->key(), it->value());
         }
         history[0] = std::move(reordered);
       }},
      {"emptied", [&] { history.clear(); }},
      {"filled again", [&] { history.push_back(month); }},
      {"a null entry at the end", [&] { history.push_back(nullptr); }},
      {"the newest entry dropped", [&] { history.pop_back(); }},
      {"a letter's text edited", [&] { letters.back().as_object()["x"] = "معدّلة"; }},
      // Edits that keep a text's length, one byte at a time, at each length the comparison reads apart.
      {"a three-byte text", [&] { letters.back().as_object()["x"] = "abc"; }},
      {"its middle byte changed", [&] { letters.back().as_object()["x"] = "aXc"; }},
      {"a six-byte text", [&] { letters.back().as_object()["x"] = "abcdef"; }},
      {"its fourth byte changed", [&] { letters.back().as_object()["x"] = "abcXef"; }},
      {"a twelve-byte text", [&] { letters.back().as_object()["x"] = "abcdefghijkl"; }},
      {"its seventh byte changed", [&] { letters.back().as_object()["x"] = "abcdefXhijkl"; }},
      {"a twenty-byte text", [&] { letters.back().as_object()["x"] = "abcdefghijklmnopqrst"; }},
      {"its eleventh byte changed", [&] { letters.back().as_object()["x"] = "abcdefghijXlmnopqrst"; }},
      {"a history key renamed to another of its length",
       [&] {
         json::object renamed;
         for (const auto& kv : history[0].as_object())
           renamed.emplace(kv.key() == "g" ? "q" : kv.key(), kv.value());
         history[0] = std::move(renamed);
       }},
      // Values of other kinds in a record, each changed within its kind.
      {"a flag set", [&] { letters.back().as_object()["flag"] = true; }},
      {"the flag cleared", [&] { letters.back().as_object()["flag"] = false; }},
      {"a nested list",
       [&] {
         letters.back().as_object()["flag"] = json::array{1, json::object{{"k", "v"}}};
       }},
      {"its inner map's text changed",
       [&] {
         letters.back().as_object()["flag"] = json::array{1, json::object{{"k", "w"}}};
       }},
      {"the list grown",
       [&] {
         letters.back().as_object()["flag"] = json::array{1, json::object{{"k", "w"}}, nullptr};
       }},
      {"its null turned to an empty text",
       [&] {
         letters.back().as_object()["flag"] = json::array{1, json::object{{"k", "w"}}, ""};
       }},
      {"a large whole number",
       [&] { letters.back().as_object()["flag"] = std::uint64_t{18446744073709551615ull}; }},
      {"a new letter", [&] { letters.push_back(withText(901, "ثانية")); }},
      {"a mine several times its last size",
       [&] {
         for (std::int64_t id = 2000; id < 2200; ++id)
           letters.push_back(withText(id, "رسالة أطول من سابقاتها بكثير"));
       }},
      {"and back to its size", [&] { letters.erase(letters.end() - 200, letters.end()); }},
      {"a letter given twice, both as the memo has it", [&] { letters.push_back(letters.back()); }},
      {"and once again", [&] { letters.pop_back(); }},
      {"two letters under one id", [&] { letters.push_back(withText(901, "ثالثة")); }},
      {"a letter without its id", [&] { letters.back().as_object().erase("id"); }},
      {"the first letter gone", [&] { letters.erase(letters.end() - 3); }},
      {"an id below the last one", [&] { letters.push_back(withText(7, "رابعة")); }},
      {"the letters reversed", [&] { std::reverse(letters.begin(), letters.end()); }},
      {"one reversed letter's text edited", [&] { letters.front().as_object()["x"] = "خامسة"; }},
  };
  // Each memo follows the steps with its index walked and its letters
  // written in one way: on this thread (the letters by the first mine), by
  // jobs on four threads, or by jobs last to first.
  const RunJobs onThreads = [](std::size_t count, const std::function<void(std::size_t)>& job) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> running;
    for (int t = 0; t < 4; ++t)
      running.emplace_back([&] {
        for (std::size_t i = next++; i < count; i = next++) job(i);
      });
    for (std::thread& t : running) t.join();
  };
  const RunJobs lastFirst = [](std::size_t count, const std::function<void(std::size_t)>& job) {
    for (std::size_t i = count; i-- > 0;) job(i);
  };
  const RunJobs ways[] = {RunJobs(), onThreads, lastFirst};
  MineMemo memos[std::size(ways)];
  const json::array notices;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    for (std::size_t w = 0; w < std::size(ways); ++w) {
      const PrivateParts parts(full, &memos[w], nullptr, ways[w]);
      if (ways[w]) parts.writeLetters(ways[w]);
      for (int player = 0; player < s.n(); ++player)
        EXPECT_EQ(parts.mineText(player, notices, 9),
                  encodeMineMessage(privatePart(full, player), notices, 9))
            << "player " << player << ", letters written " << w;
    }
  }
  // A history that is no list is written as it is.
  full.at("countries").as_array()[1].as_object()["history"] = "x";
  EXPECT_EQ(PrivateParts(full, &memos[0]).mineText(1, notices, 9),
            encodeMineMessage(privatePart(full, 1), notices, 9));
}

// A history's mark stays while the history is the same to the bit, and a
// new one tells how much of the last one it kept; a mine written with the
// marks stays the plain encoding of its private part while the histories
// change as a round changes them, with or without a mine between two takes.
TEST(PrivateParts, HistoryMarksFollowEachChangeOfAHistory) {
  GameState s = onlineFixture();
  for (CountryState& c : s.countries)
    for (std::int64_t m = 0; m < 4; ++m) c.history.push_back({m * 30, 100.0 + m, 5.5, 60, 10, 3, m + 1});
  std::vector<CountrySnapshot>& history = s.countries[1].history;
  constexpr std::size_t kNone = ~std::size_t{0};
  const struct {
    const char* what;
    std::function<void()> change;
    bool marked;                            // whether country 1's mark is new
    std::size_t dropped = kNone, kept = 0;  // how the new mark follows the last; kNone: it does not
    bool mines = true;                      // whether the mines are written after the take
  } steps[] = {
      {"first take", [] {}, true},
      {"unchanged", [] {}, false},
      {"a new month at the end",
       [&] {
         history.push_back({120, 105, 5.5, 60, 10, 3, 5});
       },
       true, 0, 4},
      {"the oldest dropped", [&] { history.erase(history.begin()); }, true, 1, 4},
      {"the oldest dropped and a month added",
       [&] {
         history.erase(history.begin());
         history.push_back({150, 106, 5.5, 60, 10, 3, 6});
       },
       true, 1, 3},
      {"a month at the cap with no mine written",
       [&] {
         history.erase(history.begin());
         history.push_back({180, 107, 5.5, 60, 10, 3, 7});
       },
       true, 1, 3, false},
      {"another month at the cap, the memo a month behind",
       [&] {
         history.erase(history.begin());
         history.push_back({210, 108, 5.5, 60, 10, 3, 8});
       },
       true, 1, 3},
      {"a month added",
       [&] {
         history.push_back({240, 109, 5.5, 60, 10, 3, 9});
       },
       true, 0, 4},
      {"a figure in the middle changed", [&] { history[1].treasury = 7.25; }, true},
      {"a figure set to zero", [&] { history[2].approval = 0.0; }, true},
      {"zero turned to minus zero, equal but written apart", [&] { history[2].approval = -0.0; }, true},
      {"set to what it was", [&] { history[2].approval = -0.0; }, false},
      {"two months added and the five oldest dropped, more than months drop",
       [&] {
         history.push_back({270, 110, 5.5, 60, 10, 3, 10});
         history.push_back({300, 111, 5.5, 60, 10, 3, 11});
         history.erase(history.begin(), history.begin() + 5);
       },
       true},
      {"emptied", [&] { history.clear(); }, true},
      {"filled again",
       [&] {
         history.push_back({150, 1, 2, 3, 4, 5, 6});
       },
       true},
  };
  HistoryMarks marks;
  MineMemo memo;
  std::vector<HistoryMark> before;
  const json::array notices;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    const json::object full = s.toJson();
    marks.take(s);
    const std::vector<HistoryMark>& now = marks.marks();
    ASSERT_EQ(now.size(), s.countries.size());
    if (!before.empty()) {
      EXPECT_EQ(now[1].id != before[1].id, step.marked);
      if (step.marked && step.dropped != kNone) {
        EXPECT_EQ(now[1].from, before[1].id);
        EXPECT_EQ(now[1].dropped, step.dropped);
        EXPECT_EQ(now[1].kept, step.kept);
      } else if (step.marked) {
        EXPECT_EQ(now[1].from, 0u);
      }
      EXPECT_EQ(now[0].id, before[0].id) << "another country's history did not change";
    }
    if (step.mines) {
      const PrivateParts parts(full, &memo, &now);
      for (int player = 0; player < s.n(); ++player)
        EXPECT_EQ(parts.mineText(player, notices, 4),
                  encodeMineMessage(privatePart(full, player), notices, 4))
            << player;
    }
    before = now;
  }
  // Marks are never given twice: another instance marks the same histories anew.
  HistoryMarks other;
  other.take(s);
  for (std::size_t c = 0; c < before.size(); ++c) EXPECT_NE(other.marks()[c].id, before[c].id) << c;
  // A country added is marked; the others keep theirs.
  s.countries.push_back(s.countries[0]);
  marks.take(s);
  ASSERT_EQ(marks.marks().size(), before.size() + 1);
  EXPECT_EQ(marks.marks()[0].id, before[0].id);
  EXPECT_NE(marks.marks().back().id, 0u);
}

// A mine writes its forces straight from the records while their ids are
// whole numbers rising through each list; any other ids write as the tree does.
TEST(PrivateParts, AMinesForcesWriteAsThePrivatePartWhateverTheIds) {
  const struct {
    const char* what;
    const char* records;
  } cases[] = {
      {"rising ids",
       R"([{"id":1,"o":0,"u":{"a":1},"xp":2.5,"pv":3,"air":[1],"mi":{"m":2}},{"id":2,"o":1,"u":{}},
                         {"id":7,"o":0,"xp":null,"u":null,"air":null,"mi":null}])"},
      {"an id given twice", R"([{"id":3,"o":0,"u":{"a":1},"air":[2]},{"id":3,"o":0,"u":{"b":2},"mi":1}])"},
      {"falling ids", R"([{"id":9,"o":0,"u":1},{"id":4,"o":0,"u":2}])"},
      {"a text id beside a whole one", R"([{"id":"4","o":0,"u":1},{"id":4,"o":0,"xp":1,"u":2}])"},
      {"a real id", R"([{"id":4.0,"o":0,"u":1,"mi":3}])"},
      {"records without ids", R"([{"o":0,"u":1},{"id":2,"o":0,"u":{"x":1}},{"id":null,"o":1,"u":5}])"},
      {"negative and huge ids", R"([{"id":-3,"o":0,"u":1},{"id":9223372036854775807,"o":0,"u":2}])"},
      {"no own records", R"([{"id":1,"o":2,"u":1}])"},
  };
  const json::object base = onlineFixture().toJson();
  json::array notices;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    json::object full = base;
    const json::value records = parseJson(c.records);
    for (std::string_view list : {"armies", "air", "fleets", "bases"}) full[list] = records;
    const PrivateParts parts(full);
    for (int player : {0, 1, 2}) {
      EXPECT_EQ(parts.mineText(player, notices, 3), encodeMineMessage(privatePart(full, player), notices, 3))
          << player;
      EXPECT_EQ(parts.part(player), privatePart(full, player)) << player;
    }
  }
}

TEST(StateMessages, AnAssembledStateReadsBackWithThePlayersOwnRecordsWhole) {
  const GameState world = onlineFixture();
  const json::object full = world.toJson();
  const json::object pub = publicWorld(full);
  for (int player : {0, 1}) {
    SCOPED_TRACE(player);
    StateAssembler assembler;
    RoundInfo round;
    assembler.add(decodeStateMessage(encodeWorldMessage(pub, round, 3)));
    json::array notices;
    const json::object* out = assembler.add(parsed(encodeMineMessage(privatePart(full, player), notices, 3)));
    ASSERT_NE(out, nullptr);
    const GameState mirror = readState(*out, world.atlas);
    const auto p = static_cast<std::size_t>(player);
    EXPECT_EQ(writeJson(mirror.countries[p].toJson()), writeJson(world.countries[p].toJson()));
    EXPECT_EQ(mirror.stat("t:won:" + std::to_string(player)), world.stat("t:won:" + std::to_string(player)));
    EXPECT_EQ(mirror.stat("t:won:" + std::to_string(1 - player)), 0);
    for (std::size_t i = 0; i < world.armies.size(); ++i) {
      const bool own = world.armies[i].owner == player;
      EXPECT_EQ(mirror.armies[i].units, own ? world.armies[i].units : UnitMap{});
      EXPECT_EQ(mirror.armies[i].experience, own ? world.armies[i].experience : 0);
    }
    for (std::size_t i = 0; i < world.fleets.size(); ++i)
      EXPECT_EQ(mirror.fleets[i].units, world.fleets[i].owner == player ? world.fleets[i].units : UnitMap{});
    const std::size_t other = 1 - p;
    EXPECT_TRUE(mirror.countries[other].history.empty());
    EXPECT_FALSE(mirror.countries[other].aiTarget.has_value());
    EXPECT_EQ(mirror.countries[other].warheads, 0);
    EXPECT_EQ(mirror.messages.size(), world.messages.size())
        << "the fixture's one letter is between the players";
  }
}

std::uint64_t frameHash(std::string_view bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

bool allFinite(const json::value& v) {
  switch (v.kind()) {
    case json::kind::double_:
      return std::isfinite(v.get_double());
    case json::kind::object:
      for (const auto& kv : v.get_object())
        if (!allFinite(kv.value())) return false;
      return true;
    case json::kind::array:
      for (const json::value& e : v.get_array())
        if (!allFinite(e)) return false;
      return true;
    default:
      return true;
  }
}

// Equal as the texts they write: the same values with the keys of each map
// in the same order, walked side by side rather than written out (a daily
// comparison of two whole worlds).
bool sameJson(const json::value& x, const json::value& y) {
  if (x.kind() != y.kind()) return x == y;  // integers of either sign kind
  if (x.is_array()) {
    const json::array& a = x.get_array();
    const json::array& b = y.get_array();
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!sameJson(a[i], b[i])) return false;
    return true;
  }
  if (!x.is_object()) return x == y;
  const json::object& a = x.get_object();
  const json::object& b = y.get_object();
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const json::key_value_pair& kv = a.begin()[i];
    const json::key_value_pair& other = b.begin()[i];
    if (kv.key() != other.key() || !sameJson(kv.value(), other.value())) return false;
  }
  return true;
}

json::object textMessage(std::string_view text) {
  return json::object(parseJson(text).get_object(), json::storage_ptr());
}

std::string wdFrame(std::int64_t from, std::int64_t seq, const std::vector<json::value>& patches,
                    const RoundInfo& round) {
  json::object m;
  m["op"] = "wd";
  m["seq"] = seq;
  m["from"] = from;
  json::array p;
  for (const json::value& d : patches) p.push_back(d);
  m["p"] = std::move(p);
  m["round"] = round.toJson();
  return gzipCompress(writeJson(m));
}

// What a player's mirror must show of itself as the full world has it.
void expectOwnRecords(const GameState& mirror, const GameState& world, int player) {
  const auto p = static_cast<std::size_t>(player);
  EXPECT_EQ(writeJson(mirror.countries[p].toJson()), writeJson(world.countries[p].toJson()));
  const auto ownJson = [player](const auto& list) {
    json::array out;
    for (const auto& r : list)
      if (r.owner == player) out.push_back(r.toJson());
    return writeJson(out);
  };
  EXPECT_EQ(ownJson(mirror.armies), ownJson(world.armies));
  EXPECT_EQ(ownJson(mirror.airWings), ownJson(world.airWings));
  EXPECT_EQ(ownJson(mirror.fleets), ownJson(world.fleets));
  EXPECT_EQ(ownJson(mirror.bases), ownJson(world.bases));
  const auto battles = [player](const GameState& s) {
    json::array out;
    for (const Battle& b : s.battles)
      if (b.attacker == player || b.defender == player) out.push_back(b.toJson());
    return writeJson(out);
  };
  EXPECT_EQ(battles(mirror), battles(world));
  const auto letters = [player](const GameState& s, bool all) {
    json::array out;
    for (const LeaderMessage& m : s.messages) {
      bool mine = all || m.to == player || m.from == player || m.to == -1 || m.to == -4;
      if (!mine && m.to == -3 && m.bloc)
        for (const Bloc* b : s.blocsOf(player)) mine = mine || b->id == *m.bloc;
      if (mine) out.push_back(m.toJson());
    }
    return writeJson(out);
  };
  EXPECT_EQ(letters(mirror, true), letters(world, false));
  const std::string suffix = ":" + std::to_string(player);
  for (const auto& [key, value] : world.stats)
    if (key.starts_with("t:") && key.ends_with(suffix)) {
      EXPECT_EQ(mirror.stat(key), value) << key;
    }
  for (const auto& [key, value] : mirror.stats)
    if (key.starts_with("t:")) {
      EXPECT_TRUE(key.ends_with(suffix)) << key;
    }
}

// The whole round in an optimised build. Under the sanitizers a tick of the
// real world costs some ten times more: the round there still crosses a
// month's end, where the monthly records change, and the replay that checks
// the frames repeat covers its first two check days.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kRoundDays = 40;
constexpr int kReplayDays = 20;
#else
constexpr int kRoundDays = 120;
constexpr int kReplayDays = 120;
#endif

bool checkDay(std::int64_t seq) {
  return seq > 0 && seq % 10 == 0;
}

// Plays the round for days; with checks, runs the three receivers beside the
// sender. Gives a hash of every frame sent on the check days, in order.
// Without checks only the snapshots that those frames need are taken.
void playOnlineRound(bool check, int days, std::vector<std::uint64_t>& frames) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "ARM", "world2026", 2026);
  GameState& s = sim->state;
  const WorldAtlas& atlas = sim->atlas();
  const int arm = *atlas.indexOf("ARM");
  const int aze = *atlas.indexOf("AZE");
  const int usa = *atlas.indexOf("USA");
  const int geo = *atlas.indexOf("GEO");
  s.settings.online = true;
  s.settings.minutesPerDay = 10;
  s.settings.protectDays = 0;
  s.humans = {arm, aze, usa};
  s.players = {arm, aze, usa};
  const std::vector<int> players = s.players;
  Bloc chat;
  chat.id = "b_caucasus";
  chat.name = "القوقاز";
  chat.kind = "military";
  chat.members = {arm, usa};
  chat.leader = arm;
  s.blocs.push_back(chat);
  signTreaty(s, TreatyType::defensePact, arm, usa).terms["secret"] = true;

  RoundInfo round;
  round.id = 7;
  round.mpd = 10;
  StateAssembler a, b, c;  // every delta; a week of deltas at once; whole worlds only
  std::vector<json::value> sinceB;
  std::int64_t seqB = 0;
  int changedSinceB = 0;  // days; a day's change may travel as two deltas

  StateSnapshot snap;
  MineMemo memo;  // kept across days as the server keeps it
  for (std::int64_t seq = 0; seq <= days; ++seq) {
    if (seq == 1) {
      ASSERT_TRUE(sim->commands().apply(arm, GameCommand::declare(aze, WarGoalType::annexProvinces)).ok);
      ASSERT_TRUE(sim->commands().apply(usa, GameCommand::declare(geo, WarGoalType::annexProvinces)).ok);
    }
    if (seq % 15 == 1) {
      EXPECT_TRUE(sim->commands().apply(arm, GameCommand::message(usa, "رسالة " + std::to_string(seq))).ok);
      EXPECT_TRUE(sim->commands().apply(usa, GameCommand::message(geo, "إلى جورجيا")).ok);
      EXPECT_TRUE(sim->commands().apply(aze, GameCommand::worldPost("إلى العالم", std::nullopt)).ok);
      EXPECT_TRUE(sim->commands().apply(usa, GameCommand::blocMessage(chat.id, "إلى التكتل")).ok);
    }
    if (seq > 0) sim->tick();
    round.day = static_cast<int>(s.day);
    const bool today = checkDay(seq);
    if (!check && !today && !checkDay(seq + 1)) {
      sim->notices.clear();
      continue;
    }

    // The sender's snapshot, as the server takes it; the delta is from the day before.
    snap.take(s);
    const json::object& full = snap.full();
    const json::object& world = snap.world();
    EXPECT_TRUE(allFinite(world)) << "day " << seq;
    // The world frame whole on the first day and the check days; in between
    // C takes the message that frame carries, without its text and gzip.
    const bool frameDay = seq == 0 || today;
    const std::string worldBytes = frameDay ? encodeWorldMessage(world, round, seq) : std::string();
    std::vector<json::value> patches(snap.deltas().begin(), snap.deltas().end());
    const std::string dayBytes = wdFrame(seq - 1, seq, patches, round);
    if (today) {
      // The server writes the same text around the patches in place.
      std::vector<const json::value*> inPlace;
      for (const json::value& p : patches) inPlace.push_back(&p);
      EXPECT_EQ(wdMessageBytes(seq - 1, seq, inPlace, round.toJson()), gzipDecompress(dayBytes))
          << "day " << seq;
      // And with the long lists of both frames written by jobs, run last first.
      const RunJobs lastFirst = [](std::size_t count, const std::function<void(std::size_t)>& job) {
        for (std::size_t i = count; i-- > 0;) job(i);
      };
      EXPECT_EQ(wdMessageBytes(seq - 1, seq, inPlace, round.toJson(), lastFirst), gzipDecompress(dayBytes))
          << "day " << seq;
      EXPECT_EQ(worldMessageBytes(world, round, seq, lastFirst), gzipDecompress(worldBytes)) << "day " << seq;
    }
    // Armenia's part every day, the others' on the check days; the index and
    // the letters by jobs on even days, on this thread on odd ones.
    const RunJobs evenDays =
        seq % 2 != 0 ? RunJobs() : [](std::size_t count, const std::function<void(std::size_t)>& job) {
          for (std::size_t i = count; i-- > 0;) job(i);
        };
    const PrivateParts parts(full, &memo, &snap.historyMarks(), evenDays);
    if (evenDays) parts.writeLetters(evenDays);
    std::vector<std::string> mines;
    for (const int p : players) {
      if (p != arm && !today) break;
      json::array notices;
      for (const SimNotice& n : sim->notices)
        if (n.country == p) notices.push_back(noticeToJson(n));
      mines.push_back(parts.mineText(p, notices, seq));
      if (check && today) {
        EXPECT_EQ(mines.back(), encodeMineMessage(privatePart(full, p), notices, seq)) << "day " << seq;
      }
    }
    sim->notices.clear();
    if (today) {
      frames.push_back(frameHash(worldBytes));
      frames.push_back(frameHash(dayBytes));
      for (const std::string& m : mines) frames.push_back(frameHash(m));
    }
    if (!check) continue;

    // Receivers of Armenia's player.
    const json::object* outA = nullptr;
    const json::object* outB = nullptr;
    if (seq == 0) {
      a.add(decodeStateMessage(worldBytes));
      b.add(decodeStateMessage(worldBytes));
    } else {
      a.add(decodeStateMessage(dayBytes));
    }
    outA = a.add(textMessage(mines[0]));
    if (frameDay) {
      c.add(decodeStateMessage(worldBytes));
    } else {
      json::object message;
      message["op"] = "world";
      message["seq"] = seq;
      message["state"] = json::object(world, json::storage_ptr());
      message["round"] = round.toJson();
      c.add(std::move(message));
    }
    const json::object* outC = c.add(textMessage(mines[0]));
    ASSERT_TRUE(outA && outC) << "day " << seq;
    EXPECT_FALSE(a.gap());
    EXPECT_TRUE(sameJson(outA->at("state"), outC->at("state"))) << "day " << seq;
    EXPECT_TRUE(outA->at("notices") == outC->at("notices") && outA->at("round") == outC->at("round"));

    for (const json::value& d : patches) sinceB.emplace_back(d, json::storage_ptr());
    if (!patches.empty()) ++changedSinceB;
    if (seq > 0 && (seq - seqB == 7 || today)) {
      if (seq - seqB == 7) {
        EXPECT_EQ(changedSinceB, 7) << "every day of a week changes the world";
      }
      b.add(decodeStateMessage(wdFrame(seqB, seq, sinceB, round)));
      outB = b.add(textMessage(mines[0]));
      ASSERT_TRUE(outB) << "day " << seq;
      EXPECT_FALSE(b.gap());
      sinceB.clear();
      changedSinceB = 0;
      seqB = seq;
    }
    if (!today) continue;

    const std::string text = readState(*outA, s.atlas).toText();
    EXPECT_EQ(readState(*outB, s.atlas).toText(), text) << "day " << seq;
    EXPECT_EQ(readState(*outC, s.atlas).toText(), text) << "day " << seq;
    for (std::size_t k = 0; k < players.size(); ++k) {
      SCOPED_TRACE("player " + std::to_string(players[k]) + " day " + std::to_string(seq));
      StateAssembler other;
      const json::object* out = outC;  // C follows Armenia already
      if (k > 0) {
        other.add(decodeStateMessage(worldBytes));
        out = other.add(textMessage(mines[k]));
      }
      ASSERT_TRUE(out);
      expectOwnRecords(readState(*out, s.atlas), s, players[k]);
    }
  }
  if (check) {
    EXPECT_GE(s.wars.size(), 2u);
    EXPECT_TRUE(std::any_of(s.treaties.begin(), s.treaties.end(), [](const Treaty& t) {
      return t.terms.contains("secret") && t.terms.at("secret") == true;
    })) << "the secret treaty lasts the round";
  }
}

TEST(StateProtocolRealWorld, ThreeReceiversMirrorAnOnlineRound) {
  std::vector<std::uint64_t> first, second;
  playOnlineRound(true, kRoundDays, first);
  if (HasFatalFailure()) return;
  playOnlineRound(false, kReplayDays, second);
  // Five frames on each check day: the world, the day's delta and three mines.
  ASSERT_EQ(first.size(), static_cast<std::size_t>(kRoundDays / 10) * 5);
  ASSERT_EQ(second.size(), static_cast<std::size_t>(kReplayDays / 10) * 5);
  EXPECT_TRUE(std::equal(second.begin(), second.end(), first.begin()))
      << "the same round sends the same frames";
}

TEST(ReadState, AStateMissingWhatASaveMustHoldStillFails) {
  const GameState world = onlineFixture();
  const json::object full = world.toJson();
  // What the public world drops reads as empty...
  json::object message;
  message["state"] = publicWorld(full);
  EXPECT_NO_THROW((void)readState(message, world.atlas));
  // ...while the keys it writes again, neutral, stay required.
  struct Case {
    const char* list;
    const char* key;
  };
  const Case cases[] = {{"countries", "history"}, {"countries", "readiness"}, {"armies", "xp"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list) + "." + c.key);
    json::object state = publicWorld(full);
    state.at(c.list).as_array().at(0).as_object().erase(c.key);
    EXPECT_THROW((void)GameState::fromJson(state, world.atlas), JsonFormatError);
    json::object broken;
    broken["state"] = std::move(state);
    EXPECT_THROW((void)readState(broken, world.atlas), JsonFormatError);
  }
  EXPECT_THROW((void)readState(json::object(), world.atlas), JsonFormatError);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
