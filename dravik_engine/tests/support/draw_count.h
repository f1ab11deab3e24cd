#pragma once
// Counts the draws a GameRng made between two of its states: every draw adds
// the golden gamma to the state, and the gamma is odd, so it has an inverse
// modulo 2^64.

#include <cstdint>

#include "model/rng.h"

namespace dravik {

inline std::uint64_t drawsBetween(const GameRng& before, const GameRng& after) {
  std::uint64_t inverse = GameRng::kGoldenGamma;  // Newton's iteration doubles the correct bits each step
  for (int i = 0; i < 6; ++i) inverse *= 2 - GameRng::kGoldenGamma * inverse;
  return (after.state - before.state) * inverse;
}

}  // namespace dravik
