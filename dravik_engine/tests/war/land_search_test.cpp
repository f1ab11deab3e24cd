// The land search keeps its working rows between searches: what one search
// reached must never show in the next.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/war/land_search.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

// 0 - 1 - 2 - 3 in a line, and 4 beside 1, a dead end.
WorldAtlas lineAtlas() {
  WorldAtlas atlas;
  const std::vector<std::vector<int>> next = {{1}, {0, 2, 4}, {1, 3}, {2}, {1}};
  for (std::size_t i = 0; i < next.size(); ++i) {
    ProvinceDef p;
    p.index = static_cast<int>(i);
    p.neighbors = next[i];
    atlas.provinces.push_back(p);
  }
  return atlas;
}

std::optional<std::vector<int>> search(const WorldAtlas& atlas, int from, int to, int closed = -1) {
  return landSearch(
      atlas, from, to, 100, [closed](int, int e) { return e != closed; }, [](int) { return 1.0; });
}

TEST(LandSearch, ASearchSeesNothingTheOneBeforeItReached) {
  const WorldAtlas atlas = lineAtlas();
  struct Case {
    const char* name;
    int from, to, closed;
    std::optional<std::vector<int>> path;
  };
  // Played in order on one thread: each row is what the earlier searches leave behind.
  const Case cases[] = {
      {"open line", 0, 3, -1, std::vector<int>{1, 2, 3}},
      {"the same target behind a closed province", 0, 3, 2, std::nullopt},
      {"back the other way", 3, 0, -1, std::vector<int>{2, 1, 0}},
      {"a dead end from the far side", 3, 4, -1, std::vector<int>{2, 1, 4}},
      {"the start as target", 2, 2, -1, std::nullopt},
      {"the dead end cut off", 0, 4, 1, std::nullopt},
      {"open again", 0, 4, -1, std::vector<int>{1, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(search(atlas, c.from, c.to, c.closed), c.path) << c.name;
}

TEST(LandSearch, ARuleThatThrowsLeavesTheRowsAsTheyWere) {
  const WorldAtlas atlas = lineAtlas();
  int steps = 0;
  const auto throwsLate = [&steps](int, int) {
    if (++steps > 2) throw std::runtime_error("rule failed");
    return true;
  };
  EXPECT_THROW(landSearch(atlas, 0, 3, 100, throwsLate, [](int) { return 1.0; }), std::runtime_error);
  EXPECT_EQ(search(atlas, 0, 3, 2), std::nullopt);
  EXPECT_EQ(search(atlas, 0, 3), (std::vector<int>{1, 2, 3}));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
