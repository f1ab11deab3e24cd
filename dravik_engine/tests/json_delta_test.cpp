// The JSON delta between two broadcasts of the public world: what jsonDiff
// sends for each kind of change, that jsonPatch rebuilds the new tree from
// it, and that a delta it cannot apply changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "model/json_util.h"
#include "online/delta.h"
#include "support/json_trees.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

json::value parse(std::string_view text) {
  return parseJson(text);
}

// The range is half open: numbers(2, 22) holds the 20 integers 2 to 21, which is numbers(0, 20)
// with two dropped at the head and two appended.
json::array numbers(int from, int to) {
  json::array a;
  for (int i = from; i < to; ++i) a.push_back(i);
  return a;
}

// Takes the value by copy and returns it, so a caller's old tree survives and can be patched
// again. The delta is const here; the overload that takes a delta's values over is tested
// separately.
json::value patched(json::value value, const json::value& delta) {
  jsonPatch(value, delta);
  return value;
}

// Pins the exact text of a delta, then patches the old value with it. In that text "=" carries a
// whole new value, "m" the edits of a map by key, "x" the keys to remove, and "l" a list edit
// whose "n" is the new length and "i" the edited entries by index.
TEST(JsonDiff, WritesTheSmallestDeltaForEachChange) {
  struct Case {
    const char* name;
    json::value old;
    json::value now;
    std::string delta;  // as written; "null" for none
  };
  json::array hundred = numbers(0, 100);
  json::array appended = hundred;
  appended.push_back("new");
  json::array shortened = hundred;
  shortened.pop_back();
  json::array twenty = numbers(0, 20);
  json::array shiftedBy2 = numbers(2, 22);
  json::array shiftedBy4 = numbers(4, 24);
  json::array shiftedBy5 = numbers(5, 25);
  json::array nineChanged = twenty;
  // Changes nine odd places, 1 to 17, so that entry 1 becomes 100 and entry 17 becomes 1700. The
  // even entries stay, and the new head, 0, still equals the old one.
  for (int j : {1, 3, 5, 7, 9, 11, 13, 15, 17}) nineChanged[static_cast<std::size_t>(j)] = j * 100;
  const double nan = std::numeric_limits<double>::quiet_NaN();

  // The rows on shifted logs mark where a list stops travelling as edits. Moving 0..8 on by one
  // changes all 9 entries, more than 8, and the new head 1 is found at old index 1, so the list
  // goes whole. Moving 0..7 on by one changes only 8 entries and stays an index edit. Number kinds
  // matter too: signed 5 equals unsigned 5, but integer 1 and real 1.0 differ.
  const Case cases[] = {
      {"equal numbers", 5, 5, "null"},
      {"equal texts", "سلام", "سلام", "null"},
      {"null and null", nullptr, nullptr, "null"},
      {"an integer and the same unsigned one", 5, std::uint64_t{5}, "null"},
      {"equal maps in another key order", parse(R"({"a":1,"b":[1,{"c":2.5}]})"),
       parse(R"({"b":[1,{"c":2.5}],"a":1})"), "null"},
      {"equal lists", parse(R"([1,"x",null,{"a":[]}])"), parse(R"([1,"x",null,{"a":[]}])"), "null"},
      {"two NaN reals", nan, nan, "null"},
      {"one entry appended to 100", hundred, appended, R"({"l":{"n":101,"i":{"100":{"=":"new"}}}})"},
      {"the last of 100 removed", hundred, shortened, R"({"l":{"n":99,"i":{}}})"},
      {"a map that lost a key", parse(R"({"a":1,"b":2})"), parse(R"({"a":1})"), R"({"m":{},"x":["b"]})"},
      {"a value 5 that became 6", parse(R"({"a":1,"k":5})"), parse(R"({"a":1,"k":6})"),
       R"({"m":{"k":{"=":6}}})"},
      {"a key added, a key removed, one nested change", parse(R"({"a":{"b":[1,2]},"gone":true})"),
       parse(R"({"a":{"b":[1,3]},"new":null})"),
       R"({"m":{"a":{"m":{"b":{"l":{"n":2,"i":{"1":{"=":3}}}}}},"new":{"=":null}},"x":["gone"]})"},
      {"a capped log: 2 dropped at the head, 2 appended", twenty, shiftedBy2,
       "{\"=\":" + writeJson(shiftedBy2) + "}"},
      {"a capped log shifted by 4, the most the rule looks for", twenty, shiftedBy4,
       "{\"=\":" + writeJson(shiftedBy4) + "}"},
      {"9 entries of a log of 9 shifted by 1", numbers(0, 9), numbers(1, 10),
       "{\"=\":" + writeJson(numbers(1, 10)) + "}"},
      {"only 8 entries of a log of 8 shifted by 1", numbers(0, 8), numbers(1, 9),
       R"({"l":{"n":8,"i":{"0":{"=":1},"1":{"=":2},"2":{"=":3},"3":{"=":4},"4":{"=":5},"5":{"=":6},"6":{"=":7},"7":{"=":8}}}})"},
      {"a log emptied", twenty, json::array(), R"({"l":{"n":0,"i":{}}})"},
      {"a map became a list", parse(R"({"a":1})"), parse("[1]"), R"({"=":[1]})"},
      {"a number became a text", 5, "5", R"({"=":"5"})"},
      {"a map became null", parse(R"({"a":1})"), nullptr, R"({"=":null})"},
      {"a list became null", parse("[1]"), nullptr, R"({"=":null})"},
      {"integer 1 became real 1.0", 1, 1.0, R"({"=":1.0})"},
      {"real 1.0 became integer 1", 1.0, 1, R"({"=":1})"},
      {"a NaN became a number", nan, 1.5, R"({"=":1.5})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const json::value delta = jsonDiff(c.old, c.now);
    EXPECT_EQ(writeJson(delta), c.delta);
    // A null delta means no change and is not itself a delta to apply. Skipping it also avoids
    // comparing NaN with NaN, which would never be equal.
    if (!delta.is_null()) {
      EXPECT_EQ(patched(c.old, delta), c.now);
    }
  }

  // A head shifted by 5 is past the four places the whole-list rule looks at.
  const json::value edit5 = jsonDiff(twenty, shiftedBy5);
  // Stops the test if the list travelled whole, as the at("l") calls below would then throw. The
  // new head 5 sits at old index 5, so all 20 entries are listed as edits although 20 is more than
  // 8.
  ASSERT_TRUE(edit5.get_object().contains("l")) << writeJson(edit5);
  EXPECT_EQ(edit5.at("l").at("n"), 20);
  EXPECT_EQ(edit5.at("l").at("i").get_object().size(), 20u);
  EXPECT_EQ(patched(twenty, edit5), shiftedBy5);

  // Nine entries changed in place: more than 8, but no shift, so an index edit.
  const json::value edit9 = jsonDiff(twenty, nineChanged);
  ASSERT_TRUE(edit9.get_object().contains("l")) << writeJson(edit9);
  EXPECT_EQ(edit9.at("l").at("i").get_object().size(), 9u);
  // The index is a decimal text key, and the entry under it is a full delta of its own.
  EXPECT_EQ(edit9.at("l").at("i").at("17"), parse(R"({"=":1700})"));
  EXPECT_EQ(patched(twenty, edit9), nineChanged);
}

// A patch does not demand that the old value has the kind an edit expects: where it does not, the
// edit starts from an empty map or list.
TEST(JsonPatch, BuildsWhatTheOldValueLacks) {
  struct Case {
    const char* name;
    const char* old;
    const char* delta;
    const char* result;
  };
  // For the row that edits a map as a list, the old length counts as 0 and two entries are set, so
  // a length of 2 is allowed. Index "1" comes before "0" there, since the order of the edits has
  // no meaning. In the row from [1] to length 3, index 1 is never named and is left null.
  const Case cases[] = {
      {"\"m\" on null builds a map", "null", R"({"m":{"a":{"=":1},"b":{"=":null}}})", R"({"a":1,"b":null})"},
      {"\"m\" on a list builds a map", "[1,2]", R"({"m":{"a":{"m":{"b":{"=":2}}}}})", R"({"a":{"b":2}})"},
      {"a null result is kept, not removed", R"({"a":1})", R"({"m":{"a":{"=":null}}})", R"({"a":null})"},
      {"removing an absent key does nothing", R"({"a":1})", R"({"m":{},"x":["zz"]})", R"({"a":1})"},
      {"\"l\" on a map builds a list from null entries", R"({"a":1})",
       R"({"l":{"n":2,"i":{"1":{"m":{"b":{"=":2}}},"0":{"l":{"n":0,"i":{}}}}}})", R"([[],{"b":2}])"},
      {"entries past the old end start as null", "[1]", R"({"l":{"n":3,"i":{"2":{"=":3},"0":{"=":0}}}})",
       "[0,null,3]"},
      {"a list edit keeps the old entries it does not name", "[1,2,3]", R"({"l":{"n":4,"i":{"3":{"=":4}}}})",
       "[1,2,3,4]"},
      {"\"=\" wins over other keys", "[1]", R"({"=":7,"m":5})", "7"},
      {"a length written as a whole real", "[1,2,3]", R"({"l":{"n":2.0,"i":{}}})", "[1,2]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Compared as text because equality of JSON values ignores the order of keys.
    EXPECT_EQ(writeJson(patched(parse(c.old), parse(c.delta))), c.result);
  }
}

// Boost's plain object erase moves the last entry into the gap, which would leave a, d, c here.
// The patch has to remove "b" while keeping c before d, and then append "e".
TEST(JsonPatch, KeepsTheOrderOfTheKeysLeft) {
  json::value v = parse(R"({"a":1,"b":2,"c":3,"d":4})");
  jsonPatch(v, parse(R"({"m":{"e":{"=":5}},"x":["b"]})"));
  EXPECT_EQ(writeJson(v), R"({"a":1,"c":3,"d":4,"e":5})");
}

// A patch adds keys at a map's end; the diff sends a map whose keys land
// elsewhere whole, so the patched tree writes the new tree's text.
TEST(JsonDelta, APatchedMapWritesItsKeysInTheNewTreesOrder) {
  struct Case {
    const char* name;
    const char* old;
    const char* now;
    const char* delta;
  };
  // A patch of {"a","b"} with a new "c" can only yield a, b, c. That suits the first row, but
  // where the new tree reads c, a, b or a, c, b the map must be replaced whole. Removal keeps the
  // order of the rest, so it stays an edit. The choice is made per map: in the last two rows only
  // the inner map is replaced, while its parent is still edited.
  const Case cases[] = {
      {"a key added at the end stays an edit", R"({"a":1,"b":2})", R"({"a":1,"b":2,"c":3})",
       R"({"m":{"c":{"=":3}}})"},
      {"a key added at the front", R"({"a":1,"b":2})", R"({"c":3,"a":1,"b":2})",
       R"({"=":{"c":3,"a":1,"b":2}})"},
      {"a key added between two", R"({"a":1,"b":2})", R"({"a":1,"c":3,"b":2})",
       R"({"=":{"a":1,"c":3,"b":2}})"},
      {"a key added in the middle while one goes", R"({"a":1,"b":2,"d":4})", R"({"a":1,"c":3,"d":4})",
       R"({"=":{"a":1,"c":3,"d":4}})"},
      {"a key removed from the middle stays an edit", R"({"a":1,"b":2,"c":3})", R"({"a":1,"c":3})",
       R"({"m":{},"x":["b"]})"},
      {"two keys swapped with a value changed", R"({"a":1,"b":2})", R"({"b":3,"a":1})",
       R"({"=":{"b":3,"a":1}})"},
      {"only the inner map travels whole", R"({"k":{"a":1,"b":2},"z":0})",
       R"({"k":{"n":0,"a":1,"b":2},"z":1})", R"({"m":{"k":{"=":{"n":0,"a":1,"b":2}},"z":{"=":1}}})"},
      {"a list entry gains a key before the others", R"([{"a":1},{"a":2}])", R"([{"a":1},{"x":0,"a":2}])",
       R"({"l":{"n":2,"i":{"1":{"=":{"x":0,"a":2}}}}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const json::value old = parse(c.old);
    const json::value delta = jsonDiff(old, parse(c.now));
    EXPECT_EQ(writeJson(delta), c.delta);
    // Text again, not equality: a delta that left the keys in the wrong order would still compare
    // equal as a value.
    EXPECT_EQ(writeJson(patched(old, delta)), c.now);
  }
}

// Where one delta would send a map whole to land its keys in order, the
// steps keep the head that stays in place and send only the rest whole.
TEST(JsonDiffSteps, SendOnlyWhatFollowsAKeyOutOfPlaceWhole) {
  struct Case {
    const char* name;
    const char* old;
    const char* now;
    std::vector<const char*> steps;
  };
  // Take the row from big, a, d to big, a, c, d. "big" and "a" already stand in place, and "c" is
  // the first key that does not. The first step edits inside "big" and removes "d"; the second
  // appends "c" and then "d" with their full values, so the keys land in order. In the last row
  // only "v" is out of place, so "a" is still edited from within and "v" alone is sent again.
  const Case cases[] = {
      {"equal maps", R"({"a":1,"b":2})", R"({"b":2,"a":1})", {}},
      {"a changed value stays jsonDiff's",
       R"({"a":1,"b":2})",
       R"({"a":1,"b":3})",
       {R"({"m":{"b":{"=":3}}})"}},
      {"a key added at the end", R"({"a":1,"b":2})", R"({"a":1,"b":2,"c":3})", {R"({"m":{"c":{"=":3}}})"}},
      {"a key removed from the middle",
       R"({"a":1,"b":2,"c":3})",
       R"({"a":1,"c":3})",
       {R"({"m":{},"x":["b"]})"}},
      {"a key back in the middle",
       R"({"big":{"k":[1,2,3]},"a":1,"d":4})",
       R"({"big":{"k":[1,2,4]},"a":1,"c":3,"d":4})",
       {R"({"m":{"big":{"m":{"k":{"l":{"n":3,"i":{"2":{"=":4}}}}}}},"x":["d"]})",
        R"({"m":{"c":{"=":3},"d":{"=":4}}})"}},
      {"a key back in the middle while one goes",
       R"({"a":1,"b":2,"d":4})",
       R"({"a":1,"c":3,"d":4})",
       {R"({"m":{},"x":["b","d"]})", R"({"m":{"c":{"=":3},"d":{"=":4}}})"}},
      {"a key added at the front",
       R"({"a":1,"b":2})",
       R"({"c":3,"a":1,"b":2})",
       {R"({"m":{},"x":["a","b"]})", R"({"m":{"c":{"=":3},"a":{"=":1},"b":{"=":2}}})"}},
      {"the first key moved to the end",
       R"({"v":1,"a":{"q":1},"b":2})",
       R"({"a":{"q":2},"b":2,"v":1})",
       {R"({"m":{"a":{"m":{"q":{"=":2}}}},"x":["v"]})", R"({"m":{"v":{"=":1}}})"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const json::value old = parse(c.old);
    const json::value now = parse(c.now);
    json::array steps = jsonDiffSteps(old.get_object(), now.get_object());
    // The texts are taken before the steps are given up to jsonPatchAll below.
    std::vector<std::string> written;
    for (const json::value& d : steps) written.push_back(writeJson(d));
    // Both sides are built as std::string, so the comparison is of characters and not of pointers.
    EXPECT_EQ(written, std::vector<std::string>(c.steps.begin(), c.steps.end()));
    json::value value = old;
    jsonPatchAll(value, std::move(steps));
    // Equal maps give no steps even when their keys are ordered differently, so the old order
    // stays and only equality can be asked for. With steps, the text must match as well.
    if (c.steps.empty()) {
      EXPECT_EQ(value, now);
    } else {
      EXPECT_EQ(writeJson(value), c.now);
    }
  }
}

// Each delta is judged against what the ones before it produced, yet a failure at any position
// must leave the starting value as it was.
TEST(JsonPatchAll, AppliesEveryDeltaOrNone) {
  struct Case {
    const char* name;
    std::vector<const char*> deltas;
    const char* result;  // null: refused, the value as it was
  };
  // The last row shows why fit depends on the earlier deltas. The starting list has 2 entries, and
  // 2 + 1 set would allow a length of 3. The first delta leaves just [5], so at most 1 + 1 = 2 is
  // allowed and the whole batch is refused. In the accepted row the first delta writes [5,6], and
  // 2 + 1 = 3 fits.
  const Case cases[] = {
      {"no delta", {}, R"({"a":1,"l":[1,2]})"},
      {"two that fit anything",
       {R"({"m":{"a":{"=":2}}})", R"({"m":{"b":{"=":3}},"x":["l"]})"},
       R"({"a":2,"b":3})"},
      {"a later one that needs the list the first wrote",
       {R"({"m":{"l":{"=":[5,6]}}})", R"({"m":{"l":{"l":{"n":3,"i":{"2":{"=":7}}}}}})"},
       R"({"a":1,"l":[5,6,7]})"},
      {"the first refused", {R"({"m":{"l":{"l":{"n":9,"i":{}}}}})", R"({"m":{"a":{"=":2}}})"}, nullptr},
      {"a later one malformed", {R"({"m":{"a":{"=":2}}})", R"({"m":{"a":{"q":1}}})"}, nullptr},
      {"a later one that does not fit what the first wrote",
       {R"({"m":{"l":{"=":[5]}}})", R"({"m":{"l":{"l":{"n":3,"i":{"2":{"=":7}}}}}})"},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const json::value start = parse(R"({"a":1,"l":[1,2]})");
    json::value value = start;
    // Built afresh for each case, because the call below takes the list over.
    json::array deltas;
    for (const char* d : c.deltas) deltas.push_back(parse(d));
    if (c.result) {
      jsonPatchAll(value, std::move(deltas));
      EXPECT_EQ(writeJson(value), c.result);
    } else {
      // The first delta may already have been valid, as in the row whose second delta is
      // malformed, so this also checks that its effect on "a" is not left behind.
      EXPECT_THROW(jsonPatchAll(value, std::move(deltas)), JsonDeltaError);
      EXPECT_EQ(writeJson(value), writeJson(start));
    }
  }
}

// Guards against a copy that shares inner maps or lists with its source.
TEST(JsonCopy, AChangeInsideTheCopyNeverReachesTheOriginal) {
  const json::value original = parse(R"({"a":{"b":[1,{"c":"x"}]},"d":[[2]]})");
  const std::string before = writeJson(original);
  json::value copy = jsonCopy(original);
  EXPECT_EQ(copy, original);
  // Changes the copy at several depths: a value in a map inside a list, the length of an inner
  // list, a list within a list, and a top-level key. The erase comes last because the lines above
  // it reach through "a".
  copy.at("a").at("b").as_array()[1].as_object()["c"] = "y";
  copy.at("a").at("b").as_array().push_back(3);
  copy.at("d").as_array()[0].as_array().clear();
  copy.as_object().erase("a");
  EXPECT_EQ(writeJson(original), before);
}

// Each delta fails with its kind of error, and the value it was applied to
// stays byte for byte what it was, even where a part before the fault was good.
TEST(JsonPatch, ARefusedDeltaChangesNothing) {
  using K = JsonDeltaError::Kind;
  struct Case {
    const char* name;
    std::string delta;
    K kind;
    std::string path;
  };
  // The kind tells the fault apart: type for a part of the wrong JSON kind or absent, format for
  // an index that is not plain decimal digits, range for a number that is out of bounds. So "+1"
  // is a format error, while "-1" reads as a number and is a range error. The path names the value
  // being edited, with keys joined by dots and list places in brackets, and is empty at the root.
  const Case cases[] = {
      {"a delta that is not a map", "5", K::type, ""},
      {"an inner delta that is not a map", R"({"m":{"a":[1]}})", K::type, "a"},
      {"\"m\" not a map", R"({"m":[]})", K::type, ""},
      {"\"x\" not a list", R"({"m":{},"x":"a"})", K::type, ""},
      {"\"x\" holding a number", R"({"m":{},"x":["a",1]})", K::type, ""},
      {"neither \"=\", \"m\" nor \"l\"", R"({"q":1})", K::type, ""},
      {"\"l\" not a map", R"({"m":{"log":{"l":[1]}}})", K::type, "log"},
      {"\"i\" not a map", R"({"m":{"log":{"l":{"n":1,"i":[]}}}})", K::type, "log"},
      {"\"i\" absent", R"({"m":{"log":{"l":{"n":1}}}})", K::type, "log"},
      {"\"n\" not a number", R"({"m":{"log":{"l":{"n":"3","i":{}}}}})", K::type, "log"},
      {"\"n\" absent", R"({"m":{"log":{"l":{"i":{}}}}})", K::type, "log"},
      {"an index not below \"n\"", R"({"m":{"log":{"l":{"n":2,"i":{"2":{"=":0}}}}}})", K::range, "log"},
      {"an index that is not decimal", R"({"m":{"log":{"l":{"n":3,"i":{"a":{"=":0}}}}}})", K::format, "log"},
      {"an index with a fraction", R"({"m":{"log":{"l":{"n":3,"i":{"1.0":{"=":0}}}}}})", K::format, "log"},
      {"an index with a plus sign", R"({"m":{"log":{"l":{"n":3,"i":{"+1":{"=":0}}}}}})", K::format, "log"},
      {"an index with a leading zero", R"({"m":{"log":{"l":{"n":3,"i":{"01":{"=":0}}}}}})", K::format, "log"},
      {"an empty index", R"({"m":{"log":{"l":{"n":3,"i":{"":{"=":0}}}}}})", K::format, "log"},
      {"a negative index", R"({"m":{"log":{"l":{"n":3,"i":{"-1":{"=":0}}}}}})", K::range, "log"},
      {"an index past 64 bits", R"({"m":{"log":{"l":{"n":3,"i":{"99999999999999999999999":{"=":0}}}}}})",
       K::range, "log"},
      {"a negative length", R"({"m":{"log":{"l":{"n":-1,"i":{}}}}})", K::range, "log"},
      {"a length with a fraction", R"({"m":{"log":{"l":{"n":2.5,"i":{}}}}})", K::range, "log"},
      // The old log holds 3 entries: 3 + 1 entry set = 4 at most.
      {"a length past the old one plus the entries set", R"({"m":{"log":{"l":{"n":5,"i":{"4":{"=":0}}}}}})",
       K::range, "log"},
      {"a length of 10^18", R"({"m":{"log":{"l":{"n":1000000000000000000,"i":{}}}}})", K::range, "log"},
      {"a length of 2^64 - 1", R"({"m":{"log":{"l":{"n":18446744073709551615,"i":{}}}}})", K::range, "log"},
      {"a length of 1e300", R"({"m":{"log":{"l":{"n":1e300,"i":{}}}}})", K::range, "log"},
      {"a list edit lengthening a value that is no list", R"({"m":{"a":{"l":{"n":2,"i":{}}}}})", K::range,
       "a"},
      {"a fault after good edits",
       R"({"m":{"a":{"=":2},"log":{"l":{"n":3,"i":{"0":{"=":9},"1":{"m":5}}}}},"x":["b"]})", K::type,
       "log[1]"},
      {"a fault inside a new list entry",
       R"({"m":{"log":{"l":{"n":4,"i":{"3":{"m":{"q":{"l":{"n":1,"i":{}}}}}}}}}})", K::range, "log[3].q"},
  };
  // Each delta is applied twice, once as a temporary and once as a named value, so the second
  // round can look at what became of the delta.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json::value value = parse(R"({"a":1,"b":{"c":[true]},"log":[1,2,3]})");
    const std::string before = writeJson(value);
    try {
      jsonPatch(value, parse(c.delta));
      // Not fatal, so the checks on the value after the try block still run and show what an
      // accepted delta did to it.
      ADD_FAILURE() << "accepted";
    } catch (const JsonDeltaError& e) {
      EXPECT_EQ(e.kind(), c.kind) << e.what();
      EXPECT_EQ(e.path(), c.path) << e.what();
    }
    EXPECT_EQ(writeJson(value), before);
    // A delta given up to the patch is refused alike and keeps its values.
    json::value owned = parse(c.delta);
    const std::string ownedBefore = writeJson(owned);
    try {
      // The move only permits the patch to take the values. It must find out that the whole delta
      // fits before taking any of them, or owned would come back with parts missing.
      jsonPatch(value, std::move(owned));
      ADD_FAILURE() << "accepted when given up";
    } catch (const JsonDeltaError& e) {
      EXPECT_EQ(e.kind(), c.kind) << e.what();
      EXPECT_EQ(e.path(), c.path) << e.what();
    }
    EXPECT_EQ(writeJson(value), before);
    // Meaningful although owned was moved from: a refused delta must come back whole, so the
    // caller can still use it.
    EXPECT_EQ(writeJson(owned), ownedBefore);
  }
}

// Deltas deeper than the text parser reads are built in memory.
json::value nestedEdit(int depth) {
  // The depth counts deltas including this innermost one. nestedEdit(1) is just {"=":1}, and
  // nestedEdit(3) is {"m":{"k":{"m":{"k":{"=":1}}}}}, two map edits around it.
  json::value d = parse(R"({"=":1})");
  for (int k = 1; k < depth; ++k) {
    json::object m;
    m["k"] = std::move(d);
    json::object edit;
    edit["m"] = std::move(m);
    d = std::move(edit);
  }
  return d;
}

// Checks both sides of the limit: 65 nested deltas are refused with the value untouched, and 64
// are applied.
TEST(JsonPatch, NestingDeeperThan64IsRefused) {
  json::value value = parse(R"({"k":{"k":0}})");
  const std::string before = writeJson(value);
  try {
    jsonPatch(value, nestedEdit(65));
    ADD_FAILURE() << "accepted";
  } catch (const JsonDeltaError& e) {
    EXPECT_EQ(e.kind(), JsonDeltaError::Kind::range) << e.what();
  }
  EXPECT_EQ(writeJson(value), before);

  // The old tree has a 0 two keys down. The edit goes on past it, so that number is replaced by a
  // map and the remaining levels are built.
  jsonPatch(value, nestedEdit(64));
  const json::value* v = &value;
  // 64 nested deltas are 63 map edits and one "=", so 63 steps down through "k" reach the written
  // 1.
  for (int k = 1; k < 64; ++k) v = &v->at("k");
  EXPECT_EQ(*v, 1);
}

// A change at the bottom of a chain deeper than a patch accepts still goes
// through: below the deepest edit the changed part travels whole.
TEST(JsonDiff, AChangeDeeperThanAPatchAcceptsTravelsWhole) {
  test::JsonTrees trees(3);
  // The lengths lie well inside the limit of 64, on either side of it and far past it, so that
  // both the nested edit and the switch to a whole value are exercised.
  for (int depth : {10, 63, 64, 65, 100}) {
    SCOPED_TRACE(depth);
    const json::value old = trees.chain(depth, 1);
    const json::value now = trees.chain(depth, 2);
    const json::value delta = jsonDiff(old, now);
    // An empty delta would hide the point of the test, since these two chains differ at the
    // bottom.
    ASSERT_FALSE(delta.is_null());
    EXPECT_EQ(patched(old, delta), now);
  }
}

// Over generated trees and their changes: the patch of the diff is the new
// tree with every number's kind, the diff is null exactly when nothing
// changed, and the delta's text reads back to the same delta.
TEST(JsonDelta, PatchOfTheDiffRebuildsEveryGeneratedTree) {
  test::JsonTrees trees(81);
  int nulls = 0, wholes = 0;
  for (int trial = 0; trial < 1500; ++trial) {
    // Now and then a chain deeper than a patch may nest, changed anywhere along it.
    const bool deep = trees.chance(0.05);
    const int length = 20 + trees.below(60);
    const json::value bottom = trees.tree(2);
    const json::value old = deep ? trees.chain(length, bottom) : trees.tree(5);
    // One trial in ten or so keeps the tree unchanged. About half of the other deep ones rebuild
    // the same chain with only its bottom changed, which forces a change below the nesting limit.
    // The rest change the old tree wherever the generator picks.
    const json::value now = trees.chance(0.1)           ? old
                            : deep && trees.chance(0.5) ? trees.chain(length, trees.changed(bottom, 2))
                                                        : trees.changed(old, 5);
    const json::value delta = jsonDiff(old, now);
    ASSERT_EQ(delta.is_null(), old == now) << writeJson(old) << "\n" << writeJson(now);
    if (delta.is_null()) {
      ++nulls;
      continue;
    }
    // Counts a replacement at the root only; a "=" further down in an edit is not counted.
    if (delta.get_object().contains("=")) ++wholes;
    json::value result = old;
    jsonPatch(result, delta);
    ASSERT_EQ(result, now) << writeJson(old) << "\n" << writeJson(delta);
    // Given up, the delta's values move in: the same tree, number kinds and key order alike.
    json::value moved = old;
    // Patches with a temporary copy, so the overload that takes values over is used while delta
    // itself stays usable for the messages and the round trip through text below.
    jsonPatch(moved, json::value(delta));
    // Stricter than the equality above, as text also shows the order of keys.
    ASSERT_EQ(writeJson(moved), writeJson(now)) << writeJson(old) << "\n" << writeJson(delta);
    if (deep) continue;  // deeper than the text parser reads
    json::value fromText = old;
    jsonPatch(fromText, parseJson(writeJson(delta)));
    ASSERT_EQ(fromText, now) << writeJson(delta);
  }
  // The generator reaches both ends: unchanged trees and whole replacements.
  EXPECT_GT(nulls, 100);
  EXPECT_GT(wholes, 100);
}

// A delta joined from its entries' deltas, found apart (as the server finds
// them on several threads), is the one jsonDiff writes: whole maps out of
// order, capped logs, changes deeper than a patch nests and all.
TEST(JsonDiff, ADeltaJoinedFromItsEntriesIsTheDiffsOwn) {
  test::JsonTrees trees(17);
  // Rebuilds a root delta from the deltas of its entries and returns it, or nothing when the two
  // roots are not both maps or both lists, as there are then no entries to join.
  const auto joined = [](const json::value& old, const json::value& now) -> std::optional<json::value> {
    const auto entry = [](const json::value& a, const json::value& b) { return jsonDiffAt(a, b, 2); };
    if (old.is_object() && now.is_object()) {
      const json::object& a = old.get_object();
      const json::object& b = now.get_object();
      // The index runs over the new map's entries. a.at() throws for a key the old map lacks, so
      // the join may ask only for keys that both maps hold; an added key needs no entry delta.
      return jsonDiffFrom(
          a, b, [&](std::size_t i) { return entry(a.at(b.begin()[i].key()), b.begin()[i].value()); });
    }
    if (old.is_array() && now.is_array()) {
      const json::array& a = old.get_array();
      const json::array& b = now.get_array();
      // j indexes both lists, so the join may ask only for places below the shorter length.
      json::value plain = jsonDiffFrom(a, b, [&](std::size_t j) { return entry(a[j], b[j]); });
      // Told how many entries changed (counted by equality, as a delta counts
      // it), the join asks for them only when the list travels as edits.
      std::size_t changed = 0;
      for (std::size_t j = 0; j < std::min(a.size(), b.size()); ++j) {
        const bool same = jsonDeltaSame(a[j], b[j]);
        // The cheap equality test must agree with the real diff on each entry, or the count given
        // to the join would be wrong.
        EXPECT_EQ(same, entry(a[j], b[j]).is_null()) << writeJson(a[j]) << "\n" << writeJson(b[j]);
        changed += same ? 0 : 1;
      }
      // Set by the callback below, to show whether the join needed any entry delta at all.
      bool asked = false;
      const json::value counted = jsonDiffFrom(
          a, b,
          [&](std::size_t j) {
            asked = true;
            return entry(a[j], b[j]);
          },
          changed);
      EXPECT_EQ(writeJson(counted), writeJson(plain));
      const bool edits = counted.is_object() && counted.get_object().contains("l");
      // Reads as an implication: if entries were asked for, the result is an edit. A list sent
      // whole, or an unchanged one, must be settled from the count alone.
      EXPECT_TRUE(edits || !asked) << writeJson(counted);
      // Only a list whose head reads as moved on ever travels whole.
      const bool whole = counted.is_object() && counted.get_object().contains("=");
      // Holds in one direction only: the predicate may be true for a list that still travels as
      // edits.
      EXPECT_TRUE(!whole || jsonListMayTravelWhole(a, b)) << writeJson(counted);
      return plain;
    }
    return std::nullopt;
  };
  int maps = 0, lists = 0;
  for (int trial = 0; trial < 600; ++trial) {
    const bool deep = trees.chance(0.05);
    // Chain lengths start at 60, close to the limit of 64, where a miscounted depth in the join
    // would make its delta differ from jsonDiff's.
    const int length = 60 + trees.below(10);
    const json::value old = deep ? trees.chain(length, 1) : trees.tree(5);
    const json::value now = trees.chance(0.1) ? old : deep ? trees.chain(length, 2) : trees.changed(old, 5);
    const std::optional<json::value> delta = joined(old, now);
    // Mixed kinds and plain values have nothing to join, so they are left out of the counts as
    // well.
    if (!delta) continue;
    (old.is_object() ? maps : lists) += 1;
    ASSERT_EQ(writeJson(*delta), writeJson(jsonDiff(old, now))) << writeJson(old) << "\n" << writeJson(now);
    if (!old.is_object()) continue;
    // The steps the same way, and they rebuild the new map's text.
    const json::object& a = old.get_object();
    const json::object& b = now.get_object();
    // Serves as the expected value first and is given up to jsonPatchAll only after that
    // comparison.
    json::array steps = jsonDiffSteps(a, b);
    ASSERT_EQ(
        writeJson(jsonDiffStepsFrom(
            a, b,
            [&](std::size_t i) { return jsonDiffAt(a.at(b.begin()[i].key()), b.begin()[i].value(), 2); })),
        writeJson(steps));
    json::value rebuilt = old;
    jsonPatchAll(rebuilt, std::move(steps));
    ASSERT_EQ(writeJson(rebuilt), writeJson(now));
  }
  const json::array twenty = numbers(0, 20);
  // Two fixed pairs that must travel whole, whatever the generator produced. In the first the new
  // head 2 is found at old index 2 and all 20 entries changed; in the second the two keys swap
  // places.
  EXPECT_EQ(writeJson(*joined(twenty, numbers(2, 22))), writeJson(jsonDiff(twenty, numbers(2, 22))));
  EXPECT_EQ(writeJson(*joined(parse(R"({"a":1,"b":2})"), parse(R"({"b":2,"a":3})"))),
            R"({"=":{"b":2,"a":3}})");
  // The optional is empty for many pairs, so these floors show that the loop compared enough maps
  // and lists.
  EXPECT_GT(maps, 100);
  EXPECT_GT(lists, 50);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
