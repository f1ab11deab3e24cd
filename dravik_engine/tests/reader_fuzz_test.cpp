// Readers of what arrives from the network, fed broken and hostile input: the
// round summary from its text, the JSON delta against a world-shaped tree.
// Each answers with its own error or a value that writes and reads back;
// nothing else may escape, and a refused delta leaves its tree as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/json_util.h"
#include "online/delta.h"
#include "online/protocol.h"
#include "support/json_trees.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

const char* const kRoundText =
    R"({"id":42,"start":"2026-03-01T08:00:00.000Z","end":"2026-03-15T08:00:00.123456Z","day":12,)"
    R"("players":30,"max":200,"mpd":10.0,"next":"2026-03-01T10:10:00.000+03:00","board":[)"
    R"({"n":"سارة","c":"EGY","ca":"مصر","s":1234,"r":3,"o":true,"g":true},)"
    R"({"n":"Omar","c":"SAU","ca":"السعودية","s":-3,"r":9,"o":false,"ne":true}],)"
    R"("friends":true,"reg":true,"regd":7,"taken":["EGY","SAU"],"regEnd":"2026-03-02T08:00:00Z",)"
    R"("mode":"blocs","ng":true,"nm":{"EGY":"سارة","SAU":"Omar"}})";

// Pieces that make a mutated text interesting to the readers.
const char* const kSplices[] = {"null",
                                "true",
                                "-1",
                                "1e999",
                                "2.5",
                                "18446744073709551616",
                                "\"\"",
                                "[]",
                                "{}",
                                "\"2026-02-29T00:00:00Z\"",
                                "\"+999999-01-01\"",
                                "\"\\u0000\"",
                                "\xff",
                                ",",
                                ":",
                                "\""};

std::string mutated(test::JsonTrees& r, std::string text) {
  for (int k = 1 + r.below(4); k > 0 && !text.empty(); --k) {
    const auto at = static_cast<std::size_t>(r.below(static_cast<int>(text.size())));
    switch (r.below(5)) {
      case 0:
        text[at] = static_cast<char>(r.below(256));
        break;
      case 1:
        text.erase(at, 1 + static_cast<std::size_t>(r.below(8)));
        break;
      case 2:
        text.insert(at, kSplices[r.below(static_cast<int>(std::size(kSplices)))]);
        break;
      case 3:
        text.resize(at);
        break;
      default:
        text.insert(at, text.substr(at, static_cast<std::size_t>(r.below(12))));
        break;
    }
  }
  return text;
}

// A value with one of its parts swapped for another kind or removed.
void bend(test::JsonTrees& r, json::value& v, int depth) {
  if (depth == 0 || r.chance(0.3) || !(v.is_object() || v.is_array())) {
    v = r.chance(0.5) ? r.leaf() : r.tree(2);
    return;
  }
  if (v.is_object()) {
    json::object& o = v.get_object();
    if (o.empty()) return;
    auto it = o.begin() + r.below(static_cast<int>(o.size()));
    if (r.chance(0.25))
      o.erase(it);
    else
      bend(r, it->value(), depth - 1);
    return;
  }
  json::array& a = v.get_array();
  if (a.empty()) return;
  bend(r, a[static_cast<std::size_t>(r.below(static_cast<int>(a.size())))], depth - 1);
}

TEST(ReaderFuzz, RoundInfoFromBrokenText) {
  test::JsonTrees r(1041);
  const json::value good = parseJson(kRoundText);
  int read = 0;
  for (int trial = 0; trial < 6000; ++trial) {
    json::value v;
    if (trial % 2 == 0) {
      try {
        v = parseJson(mutated(r, kRoundText));
      } catch (const JsonFormatError&) {
        continue;
      }
    } else {
      v = good;
      for (int k = 1 + r.below(3); k > 0; --k) bend(r, v, 4);
    }
    try {
      const RoundInfo info = RoundInfo::fromJson(v);
      ++read;
      // Once read, the record's own form is a fixed point.
      const std::string once = writeJson(info.toJson());
      ASSERT_EQ(writeJson(RoundInfo::fromJson(parseJson(once)).toJson()), once);
    } catch (const JsonFormatError&) {
    }
  }
  EXPECT_GT(read, 300);
}

// Deltas of a real diff with one part bent, and deltas made of random parts.
TEST(ReaderFuzz, JsonPatchOfBentDeltas) {
  test::JsonTrees r(1042);
  int applied = 0, refused = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    const json::value old = r.tree(4);
    json::value delta;
    if (trial % 3 == 2) {
      delta = r.tree(4);
    } else {
      delta = jsonDiff(old, r.changed(old, 5));
      if (delta.is_null()) continue;
      for (int k = 1 + r.below(2); k > 0; --k) bend(r, delta, 6);
      if (trial % 3 == 1) {
        try {
          delta = parseJson(mutated(r, writeJson(delta)));
        } catch (const JsonFormatError&) {
          continue;
        }
      }
    }
    json::value value = old;
    const std::string before = writeJson(value);
    try {
      jsonPatch(value, delta);
      ++applied;
      ASSERT_FALSE(writeJson(value).empty());
    } catch (const JsonDeltaError&) {
      ++refused;
      ASSERT_EQ(writeJson(value), before) << writeJson(delta);
    }
  }
  EXPECT_GT(applied, 150);
  EXPECT_GT(refused, 300);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
