/*
 * Pins the exact behaviour of the game's random generator and of its string hash. The generator is
 * a single 64-bit state that advances with each draw, so the tests compare states to tell whether
 * a call drew, and copy or reseed generators to see the same draw twice. savedState() and
 * restoreState() carry that state as a signed number.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/rng.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(GameRng, SeedZeroStartsFromGoldenGammaAndFollowsSplitMix64) {
  GameRng rng(0);
  EXPECT_EQ(rng.state, 0x9E3779B97F4A7C15ull);
  // The same 64 bits read as signed: the top bit is set, so the saved number is negative.
  EXPECT_EQ(rng.savedState(), -7046029254386353131LL);
  // The standard SplitMix64 sequence from that state (its seed-0 stream, one step in).
  const std::uint64_t expected[] = {0x6E789E6AA1B965F4ull, 0x06C45D188009454Full, 0xF88BB8A8724C81ECull};
  for (std::uint64_t e : expected) {
    // Copied before the draw, so that probe and rng start from the same state and must end in the
    // same one.
    GameRng probe = rng;
    double d = rng.nextDouble();
    // The shift keeps the top 53 bits and the divisor is 2^53, so the result is exact in a double
    // and stays below 1.
    EXPECT_EQ(d, static_cast<double>(e >> 11) / 9007199254740992.0);
    probe.nextInt(2);  // the same draw seen through nextInt
    EXPECT_EQ(probe.state, rng.state);
  }
}

TEST(GameRng, CallsThatDoNotDraw) {
  struct Case {
    const char* what;
    bool (*call)(GameRng&);
    bool draws;
  };
  // chance() draws even when the outcome is certain, while a bound of 1 or less, a single item to
  // pick or no positive weight uses up nothing. Changing any of these would shift every later
  // number of a seeded sequence.
  const Case cases[] = {
      {"nextInt(1)", [](GameRng& r) { return r.nextInt(1) == 0; }, false},
      {"nextInt(0)", [](GameRng& r) { return r.nextInt(0) == 0; }, false},
      {"nextInt(-5)", [](GameRng& r) { return r.nextInt(-5) == 0; }, false},
      {"pick of one", [](GameRng& r) { return r.pick(std::vector<int>{7}) == 7; }, false},
      {"chance(0)", [](GameRng& r) { return !r.chance(0); }, true},
      {"chance(1)", [](GameRng& r) { return r.chance(1); }, true},
      {"weighted 0,0",
       [](GameRng& r) {
         return r.weighted(std::vector<double>{0, 0}) == -1;
       },
       false},
      {"weighted 0,-3",
       [](GameRng& r) {
         return r.weighted(std::vector<double>{0, -3}) == -1;
       },
       false},
      {"weighted -1,0.5,-2",
       [](GameRng& r) {
         // Negative weights count as nothing, so index 1 is the only possible answer; a draw is
         // still made, unlike when picking from one item.
         return r.weighted(std::vector<double>{-1, 0.5, -2}) == 1;
       },
       true},
  };
  for (const Case& c : cases) {
    GameRng rng(12345);
    std::uint64_t before = rng.state;
    EXPECT_TRUE(c.call(rng)) << c.what;
    // A SplitMix64 step adds an odd constant to the state, so a draw cannot leave it unchanged.
    EXPECT_EQ(rng.state != before, c.draws) << c.what;
  }
}

TEST(GameRng, WeightedSplitsAtTheCumulativeBoundary) {
  // Weights 1 and 3: index 0 exactly when the drawn real is at most 0.25.
  for (std::uint64_t seed = 1; seed < 400; ++seed) {
    // Two generators with one seed: a reveals the real number that b is about to use.
    GameRng a(seed), b(seed);
    double drawn = a.nextDouble();
    // The weights total 4, so a draw of 0.25 gives 1 and still picks index 0, while 0.3 gives 1.2
    // and picks index 1.
    EXPECT_EQ(b.weighted(std::vector<double>{1, 3}), drawn * 4 <= 1 ? 0 : 1) << seed;
  }
}

TEST(GameRng, RangesStayInBounds) {
  GameRng rng(99);
  for (int i = 0; i < 2000; ++i) {
    double d = rng.nextDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
    std::int64_t k = rng.nextInt(7);
    ASSERT_GE(k, 0);
    ASSERT_LT(k, 7);
    double r = rng.range(-2.0, 3.0);
    ASSERT_GE(r, -2.0);
    // Both ranges are half-open: the lower bound may be returned, the upper one may not.
    ASSERT_LT(r, 3.0);
  }
}

TEST(GameRng, SavedStateRestoresTheSequence) {
  GameRng rng(0xFFFFFFFFFFFFFFF0ull);
  rng.nextDouble();
  // Starts from an unrelated seed, so the matching numbers below can only come from the restored
  // state, which is saved one draw into the sequence.
  GameRng copy(1);
  copy.restoreState(rng.savedState());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(copy.nextInt(1000000), rng.nextInt(1000000));
}

TEST(StableHash, Fnv1aOverUtf16CodeUnits) {
  struct Case {
    const char* text;
    std::uint32_t hash;
  };
  // The empty text gives 2166136261, the FNV-1a starting value, since there is no unit to mix in.
  const Case cases[] = {
      {"", 2166136261u},
      {"Dravik", 2399793152u},            // ASCII: the same as FNV-1a over the bytes
      {"مصر", 1537052538u},               // three UTF-16 units, not six UTF-8 bytes
      {"a\xF0\x9F\x98\x80", 479120377u},  // U+1F600 counts as two surrogates
  };
  for (const Case& c : cases) EXPECT_EQ(stableHash(c.text), c.hash) << c.text;
  EXPECT_NE(stableHash("مصر"), 2521599431u);  // FNV-1a over the UTF-8 bytes
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
