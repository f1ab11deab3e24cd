#pragma once
// The world's one source of randomness (SplitMix64, saved with the world), and
// a stable text hash for choices that must depend on a name only.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace dravik {

class GameRng {
 public:
  static constexpr std::uint64_t kGoldenGamma = 0x9E3779B97F4A7C15ull;

  /// A seed of 0 starts from the golden gamma instead.
  explicit GameRng(std::uint64_t seed = 0) : state(seed == 0 ? kGoldenGamma : seed) {}

  /// A real in [0, 1) from the top 53 bits of one draw.
  double nextDouble() { return static_cast<double>(next_() >> 11) / 9007199254740992.0; }
  /// An integer in [0, n); 0 without drawing when n <= 1.
  std::int64_t nextInt(std::int64_t n) {
    if (n <= 1) return 0;
    return static_cast<std::int64_t>((next_() >> 1) % static_cast<std::uint64_t>(n));
  }
  /// True with probability p; always draws once.
  bool chance(double p) { return nextDouble() < p; }
  /// a + (b - a) * nextDouble().
  double range(double a, double b) { return a + (b - a) * nextDouble(); }
  /// A uniformly chosen element; a one-element list draws nothing. The list must not be empty.
  template <class T>
  const T& pick(std::span<const T> list) {
    return list[static_cast<std::size_t>(nextInt(static_cast<std::int64_t>(list.size())))];
  }
  template <class T>
  const T& pick(const std::vector<T>& list) {
    return pick(std::span<const T>(list));
  }
  /// Roulette choice over the positive weights; -1 without drawing when none is positive.
  int weighted(std::span<const double> weights);
  int weighted(const std::vector<double>& weights) { return weighted(std::span<const double>(weights)); }

  /// The saved form of the state: the same 64 bits read as a signed integer.
  std::int64_t savedState() const { return static_cast<std::int64_t>(state); }
  void restoreState(std::int64_t saved) { state = static_cast<std::uint64_t>(saved); }

  std::uint64_t state;

 private:
  std::uint64_t next_() {
    state += kGoldenGamma;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
};

/// 32-bit FNV-1a over the text's UTF-16 code units (a character outside the
/// basic plane counts as its two surrogates). Malformed UTF-8 bytes count as U+FFFD.
std::uint32_t stableHash(std::string_view utf8);

}  // namespace dravik
