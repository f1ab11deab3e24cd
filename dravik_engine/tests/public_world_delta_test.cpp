// The delta between two public worlds read from their full states is the
// diff of the two worlds cut whole, whatever changed between the states and
// in whatever order its jobs run.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/json_util.h"
#include "online/delta.h"
#include "online/public_world.h"

namespace dravik {
// Holds publicWorldDelta to a plain reference: jsonDiffSteps over two worlds that publicWorld cut
// whole. Both results are compared as JSON text, so the order of the steps counts as well as their
// content. deltaBase gives the starting state, and a case edits a second copy of it to make the
// later one. The first test runs the delta plainly, with its jobs reversed and with record hashes
// carried from one call to the next. The others cover the shortcuts it may take, entries marked as
// the same and records of equal hash, and its failure on malformed countries.
inline namespace DRAVIK_UNITY_ID {

// Long lists of each kind the cut treats apart: countries with private
// fields, armies with hidden ones, a matrix, a log and news passed on as they
// are; letters and counters of which the world shows some.
json::object deltaBase() {
  // Built afresh on each call, so two calls give equal trees that share no records: editing one
  // leaves the other as the base.
  json::object s;
  json::array countries, armies, matrix, log, news;
  // An entry's index is also its "n" or "id", so a shifted list differs from the old one at every
  // index. With 70 entries, 60 marks still leave some past them.
  for (int i = 0; i < 70; ++i) {
    countries.push_back(json::object{{"n", i}, {"tr", 100 + i}, {"pg", 5}, {"history", json::array{1, 2}}});
    armies.push_back(json::object{{"id", i}, {"p", i}, {"u", json::object{{"inf", 3}}}, {"xp", 4}});
    matrix.push_back(i % 7);
    log.push_back(json::string("day " + std::to_string(i)));
    news.push_back(json::object{{"t", "news " + std::to_string(i)}, {"k", i % 3}});
  }
  s["countries"] = std::move(countries);
  s["proposals"] = json::array();
  s["pending"] = json::array();
  s["intel"] = json::array();
  s["armies"] = std::move(armies);
  s["rel"] = std::move(matrix);
  s["log"] = std::move(log);
  s["news"] = std::move(news);
  s["mops"] =
      json::array{json::object{{"id", 1}, {"ar", json::array{1}}, {"log", json::array{"x"}}, {"st", 1}}};
  // The first treaty is secret and left out of the public world, so the open one is entry 1 here
  // but entry 0 there. Steps for this list must count by the public position.
  s["treaties"] = json::array{json::object{{"x", json::object{{"secret", true}}}, {"a", 1}},
                              json::object{{"x", json::object()}, {"a", 2}}};
  s["blog"] = json::array{json::object{{"p", 1}, {"af", json::array{1}}, {"w", 1}}};
  // Only the letter to -1 is public; the one to 4 is cut out.
  s["messages"] =
      json::array{json::object{{"to", -1}, {"t", "hi"}}, json::object{{"to", 4}, {"t", "secret"}}};
  // "t:x:1" is a player's counter, which the public world leaves out, while "wars" stays.
  s["stats"] = json::object{{"wars", 1}, {"t:x:1", 2}};
  s["day"] = 10;
  return s;
}

// Returns a reference into s, so a case edits the state in place. A missing key throws from at,
// where s[key] would quietly add it.
json::array& list(json::object& s, const char* key) {
  return s.at(key).as_array();
}

// Each case is checked four times against the reference: plain, with jobs reversed, with the
// hashes of the earlier state, and in the opposite direction with the hashes just taken.
TEST(PublicWorldDelta, IsTheDiffOfTheTwoWorldsCutWhole) {
  struct Case {
    const char* name;
    std::function<void(json::object&)> change;
  };
  const Case cases[] = {
      {"nothing", [](json::object&) {}},
      {"a country's private field", [](json::object& s) { list(s, "countries")[3].as_object()["pg"] = 6; }},
      {"a country's public field", [](json::object& s) { list(s, "countries")[3].as_object()["tr"] = 1; }},
      {"an army's hidden fields",
       [](json::object& s) {
         // Neither edit may give a step: the cut sets "xp" to 0 and drops "u", so army 9 looks the
         // same in both public worlds.
         list(s, "armies")[9].as_object()["xp"] = 9;
         list(s, "armies")[9].as_object()["u"] = json::object{{"inf", 1}};
       }},
      {"an army moved", [](json::object& s) { list(s, "armies")[9].as_object()["p"] = 99; }},
      {"an army's keys in another order",
       [](json::object& s) {
         // The values are those of army 9, with only "p" put ahead of "id". Whatever the reference
         // makes of key order, the delta must make too.
         list(s, "armies")[9] = json::object{{"p", 9}, {"id", 9}, {"xp", 4}, {"u", json::object{{"inf", 3}}}};
       }},
      {"a country's keys in another order",
       [](json::object& s) {
         list(s, "countries")[4] =
             json::object{{"tr", 104}, {"n", 4}, {"pg", 5}, {"history", json::array{1, 2}}};
       }},
      {"an operation's forces and log",
       [](json::object& s) {
         // The cut empties both "ar" and "log", so these edits stay hidden, unlike the change of
         // "st" in the next case.
         list(s, "mops")[0].as_object()["ar"] = json::array{1, 2};
         list(s, "mops")[0].as_object()["log"] = json::array();
       }},
      {"an operation's stage", [](json::object& s) { list(s, "mops")[0].as_object()["st"] = 2; }},
      {"a finished battle's order of battle",
       [](json::object& s) { list(s, "blog")[0].as_object()["af"] = 2; }},
      {"a finished battle's outcome", [](json::object& s) { list(s, "blog")[0].as_object()["w"] = 0; }},
      {"a secret treaty", [](json::object& s) { list(s, "treaties")[0].as_object()["a"] = 5; }},
      {"an open treaty", [](json::object& s) { list(s, "treaties")[1].as_object()["a"] = 5; }},
      {"a treaty made public",
       [](json::object& s) { list(s, "treaties")[0].as_object()["x"] = json::object(); }},
      {"a country and an army more",
       [](json::object& s) {
         // Both new records land at index 70, one past the old end. The army has no "u", so the
         // cut must also cope with a record lacking a hidden field.
         list(s, "countries").push_back(json::object{{"n", 70}, {"tr", 1}, {"pg", 5}});
         list(s, "armies").push_back(json::object{{"id", 70}, {"p", 1}, {"xp", 4}});
       }},
      {"an army fewer", [](json::object& s) { list(s, "armies").pop_back(); }},
      {"countries shifted by two",
       [](json::object& s) {
         // The length stays 70, but index 0 now holds country 2 and index 69 holds country 71, so
         // no record matches the old one at its index.
         json::array& c = list(s, "countries");
         c.erase(c.begin(), c.begin() + 2);
         c.push_back(json::object{{"n", 70}});
         c.push_back(json::object{{"n", 71}});
       }},
      {"armies shifted by one",
       [](json::object& s) {
         json::array& a = list(s, "armies");
         a.erase(a.begin());
         a.push_back(json::object{{"id", 70}, {"p", 1}, {"u", json::object()}, {"xp", 2}});
       }},
      {"every cell of the matrix",
       [](json::object& s) {
         // as_int64 throws on any other kind of number; the cells qualify because deltaBase fills
         // them from an int.
         for (json::value& v : list(s, "rel")) v = v.as_int64() + 1;
       }},
      {"a few cells of the matrix",
       [](json::object& s) {
         // Cell 69 is the last one, so a comparison that stops short of the end would miss it.
         list(s, "rel")[5] = 100;
         list(s, "rel")[69] = -2;
       }},
      {"a whole cell become the same real", [](json::object& s) { list(s, "rel")[8] = 1.0; }},
      {"a matrix cell more and one fewer",
       [](json::object& s) {
         // One list grows to 71 while another shrinks to 69 in the same delta.
         list(s, "rel").push_back(3);
         list(s, "log").pop_back();
       }},
      {"a news item edited", [](json::object& s) { list(s, "news")[40].as_object()["k"] = 7; }},
      {"news moved on",
       [](json::object& s) {
         json::array& n = list(s, "news");
         n.erase(n.begin());
         n.push_back(json::object{{"t", "news 70"}, {"k", 0}});
       }},
      {"the first news item repeated from the second",
       [](json::object& s) {
         // Entry 0 now equals the old entry 1, as if the news had moved on by one, yet entry 1 has
         // not become the old entry 2. A delta that judged a shift by the head alone would go
         // wrong here.
         list(s, "news")[0] = list(s, "news")[1];
         list(s, "news")[30].as_object()["t"] = "later";
       }},
      {"a log moved on",
       [](json::object& s) {
         json::array& l = list(s, "log");
         l.erase(l.begin());
         l.push_back("day 70");
       }},
      {"a private letter more",
       [](json::object& s) {
         // A letter to 2 is private, so the full list grows while the public one does not.
         list(s, "messages").push_back(json::object{{"to", 2}});
       }},
      {"a public letter more",
       [](json::object& s) {
         // A letter to -4 is public: it is entry 2 of the full list but entry 1 of the public one,
         // since the letter to 4 is not counted.
         list(s, "messages").push_back(json::object{{"to", -4}});
       }},
      {"a player's counter", [](json::object& s) { s.at("stats").as_object()["t:x:1"] = 3; }},
      {"a scalar", [](json::object& s) { s["day"] = 11; }},
      {"armies no longer a list", [](json::object& s) { s["armies"] = 7; }},
      {"a key in the middle",
       [](json::object& s) {
         // A json::object adds new keys at its end, so placing "hon" between "armies" and "rel"
         // takes a rebuild in the old order.
         json::object out;
         for (const auto& kv : s) {
           out.emplace(kv.key(), kv.value());
           if (kv.key() == "armies") out.emplace("hon", json::array{1});
         }
         s = std::move(out);
       }},
      {"a key gone", [](json::object& s) { s.erase("log"); }},
  };
  // The jobs run last first: a result that leans on their order shows.
  const RunJobs backwards = [](std::size_t n, const std::function<void(std::size_t)>& job) {
    // The test comes before the decrement, so the unsigned i never wraps inside the body: n = 3
    // runs jobs 2, 1, 0, and n = 0 runs none.
    for (std::size_t i = n; i-- > 0;) job(i);
  };
  for (const Case& c : cases) {
    const json::object last = deltaBase();
    json::object full = deltaBase();
    c.change(full);
    const std::string expected = writeJson(jsonDiffSteps(publicWorld(last), publicWorld(full)));
    EXPECT_EQ(writeJson(publicWorldDelta(last, full)), expected) << c.name;
    EXPECT_EQ(writeJson(publicWorldDelta(last, full, backwards)), expected) << c.name << ", jobs backwards";
    // With the hashes of last's records, as the delta that read it took them.
    PwRecordHashes lastHashes, fullHashes;
    // Run only to fill lastHashes; the delta itself is dropped. The hashes describe the second
    // state passed, which becomes the earlier one in the next call.
    publicWorldDelta(deltaBase(), last, RunJobs(), {}, nullptr, &lastHashes);
    EXPECT_EQ(writeJson(publicWorldDelta(last, full, backwards, {}, &lastHashes, &fullHashes)), expected)
        << c.name << ", by the hashes";
    // And the hashes this one took serve the next: back to the base.
    const json::object back = deltaBase();
    // full is now the earlier state, so the hashes passed must be those taken from it. lastHashes
    // would describe the wrong side.
    EXPECT_EQ(writeJson(publicWorldDelta(full, back, RunJobs(), {}, &fullHashes, nullptr)),
              writeJson(jsonDiffSteps(publicWorld(full), publicWorld(back))))
        << c.name << ", back by the hashes taken";
  }
}

// Entries the caller marks as the same are taken at its word, in a list read
// as it is, in one read record by record, and in a matrix compared cell by
// cell; a list whose entries are not its records (letters, some of them
// public) and the entries past the marks are diffed as usual.
TEST(PublicWorldDelta, SkipsTheEntriesTheCallerKnowsUnchanged) {
  struct Case {
    const char* key;
    std::function<void(json::object&)> change;  // changes entries 2 and, where there is one, 65
    // False where the marks must have no effect and the plain diff is expected.
    bool skipped;
  };
  const Case cases[] = {
      {"news",
       [](json::object& s) {
         // Entry 2 lies under the marks and entry 65 past them, so the delta must leave out the
         // first edit and report the second.
         list(s, "news")[2].as_object()["k"] = 9;
         list(s, "news")[65].as_object()["k"] = 9;
       },
       true},
      {"armies",
       [](json::object& s) {
         list(s, "armies")[2].as_object()["p"] = 40;
         list(s, "armies")[65].as_object()["p"] = 40;
       },
       true},
      {"rel",
       [](json::object& s) {
         list(s, "rel")[2] = 50;
         list(s, "rel")[65] = 50;
       },
       true},
      {"messages", [](json::object& s) { list(s, "messages")[1].as_object()["to"] = -1; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const json::object last = deltaBase();
    json::object full = deltaBase();
    c.change(full);
    // Marked: entries 0 to 59, so 2 but not 65.
    const std::vector<char> same(60, 1);
    json::object expectedWorld = publicWorld(full);
    // The reference gets the old entry 2 back, because the delta does not look at a marked entry
    // even when it did change. So a caller must mark only entries that are truly equal. Index 2
    // means the same record in both worlds here, as the cut removes no entry from these three
    // lists.
    if (c.skipped) expectedWorld[c.key].as_array()[2] = publicWorld(last)[c.key].as_array()[2];
    const std::string expected = writeJson(jsonDiffSteps(publicWorld(last), expectedWorld));
    EXPECT_EQ(writeJson(publicWorldDelta(last, full, RunJobs(), PwSameEntries{c.key, &same})), expected);
    // Marks for another list change nothing here.
    EXPECT_EQ(writeJson(publicWorldDelta(last, full, RunJobs(), PwSameEntries{"day", &same})),
              writeJson(publicWorldDelta(last, full)));
  }
}

// A record whose hash is unchanged is not diffed: two values the delta
// writes apart must never hash alike, and equal ones always do.
TEST(PublicWorldDelta, RecordHashesTellApartWhatTheDeltaWritesApart) {
  struct Case {
    const char* name;
    json::value a, b;
  };
  const Case apart[] = {
      {"an integer and the same real", json::object{{"v", 1}}, json::object{{"v", 1.0}}},
      {"a number and its text", json::object{{"v", 1}}, json::object{{"v", "1"}}},
      {"null and false", json::object{{"v", nullptr}}, json::object{{"v", false}}},
      {"false and true", json::object{{"v", false}}, json::object{{"v", true}}},
      {"an empty map and an empty list", json::object{{"v", json::object()}},
       json::object{{"v", json::array()}}},
      {"a list's nesting moved", json::array{1, json::array{2}}, json::array{json::array{1}, 2}},
      {"a text's letter moved to the next", json::object{{"a", "ab"}, {"b", "c"}},
       json::object{{"a", "a"}, {"b", "bc"}}},
      {"a key's letter moved to its value", json::object{{"ab", "c"}}, json::object{{"a", "bc"}}},
      {"a key renamed", json::object{{"ab", 1}}, json::object{{"ba", 1}}},
      {"two keys' values swapped", json::object{{"a", 1}, {"b", 2}}, json::object{{"a", 2}, {"b", 1}}},
      {"a text's ninth letter", json::object{{"t", "abcdefghX"}}, json::object{{"t", "abcdefghY"}}},
      {"a text's sixteenth letter", json::object{{"t", "abcdefghijklmnoX"}},
       json::object{{"t", "abcdefghijklmnoY"}}},
      {"a text and the same with a nul", json::object{{"t", "ab"}},
       json::object{{"t", json::string("ab\0", 3)}}},
      {"a field in a nested map", json::object{{"m", json::object{{"x", 1}, {"y", 2}}}},
       json::object{{"m", json::object{{"x", 1}, {"y", 3}}}}},
      {"an entry more", json::array{1, 2}, json::array{1, 2, 0}},
      {"a large count and a negative one", json::value(std::uint64_t{1} << 63),
       json::value(std::int64_t{-1} << 63)},
  };
  // Each pair differs in one thing the hash must take in, such as kind, length, nesting or key. In
  // the last pair, 2^63 unsigned and -2^63 signed share the same 64 bits, so only the kind of
  // number tells them apart.
  for (const Case& c : apart) EXPECT_NE(pwRecordHash(c.a), pwRecordHash(c.b)) << c.name;
  // Equal trees built apart, in another memory, hash alike.
  const json::value record =
      json::object{{"id", 7}, {"x", json::object{{"secret", false}}}, {"t", "نص"}, {"r", 0.5}};
  JsonArena elsewhere;
  // The copy holds the same content at other addresses, so a hash that took in a pointer would
  // fail here.
  EXPECT_EQ(pwRecordHash(record), pwRecordHash(json::value(record, jsonStorage())));
}

// The delta must throw the same exception type as publicWorld does on such a state, rather than
// return steps for the parts it could read.
TEST(PublicWorldDelta, FailsAsTheCutOnCountriesThatAreNotMaps) {
  const json::object good = deltaBase();
  json::object bad = deltaBase();
  // A single number among 70 records is enough, and the next two checks put the bad state on
  // either side of the delta.
  list(bad, "countries")[5] = 3;
  EXPECT_THROW(publicWorldDelta(good, bad), std::invalid_argument);
  EXPECT_THROW(publicWorldDelta(bad, good), std::invalid_argument);
  // Here the whole value is of the wrong kind: an empty map must not pass for an empty list of
  // countries.
  bad["countries"] = json::object();
  EXPECT_THROW(publicWorldDelta(good, bad), std::invalid_argument);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
