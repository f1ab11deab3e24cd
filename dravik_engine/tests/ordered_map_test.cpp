#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ordered_map.h"
#include "model/rng.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

// The map against a plain list of pairs, through inserts (by operator[] and
// appendAbsent), overwrites and erasures that take it above and below the size at which it keeps an index.
TEST(OrderedMap, AgreesWithAPlainListAcrossTheIndexThreshold) {
  for (std::size_t keys : {5u, 31u, 32u, 33u, 200u}) {
    OrderedMap<std::string, int> map;
    std::vector<std::pair<std::string, int>> plain;
    GameRng rng(keys);
    const auto check = [&] {
      ASSERT_EQ(map.size(), plain.size());
      std::size_t i = 0;
      for (const auto& [k, v] : map) {
        EXPECT_EQ(k, plain[i].first);
        EXPECT_EQ(v, plain[i].second);
        ++i;
      }
      for (const auto& [k, v] : plain) {
        ASSERT_NE(map.get(k), nullptr) << k;
        EXPECT_EQ(*map.get(k), v);
      }
      EXPECT_FALSE(map.contains("absent"));
    };
    for (int step = 0; step < 600; ++step) {
      const std::string key = "k" + std::to_string(rng.nextInt(static_cast<std::int64_t>(keys)));
      auto it = std::find_if(plain.begin(), plain.end(), [&](const auto& r) { return r.first == key; });
      if (rng.chance(0.25)) {
        EXPECT_EQ(map.erase(key), it != plain.end());
        if (it != plain.end()) plain.erase(it);
      } else {
        // A key known to be absent goes in without the search operator[] makes.
        if (it == plain.end() && rng.chance(0.5)) {
          map.appendAbsent(key, 0) += step;
        } else {
          map[key] += step;
        }
        if (it == plain.end()) {
          plain.emplace_back(key, step);
        } else {
          it->second += step;
        }
      }
      if (step % 50 == 0) check();
    }
    check();
    map.eraseIf([](const auto& r) { return r.second % 2 == 0; });
    std::erase_if(plain, [](const auto& r) { return r.second % 2 == 0; });
    check();
    OrderedMap<std::string, int> copy = map;
    EXPECT_EQ(copy, map);
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(map.contains("k1"));
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
