#pragma once
// Country tables that more than one step of the world build reads.

#include <cmath>
#include <cstdint>
#include <string_view>

namespace dravik {

/// The great food exporters: farm traits and higher farm yields.
bool inBreadbasketSet(std::string_view countryId);
/// The Gulf states: low taxes at the start and a leaner social budget.
bool inGulfSet(std::string_view countryId);
/// Resorts of the tourism table; 0 for a country without an entry.
int tourismResorts(std::string_view countryId);
/// The fixed starting offset of a country pair's relation, from the low 16 bits
/// of i x 7,919 + j x 104,729 + seed: a whole number in -(spread / 2) .. spread / 2.
int pairJitter(int i, int j, std::int64_t seed, int spread);
/// A count that covers x: the whole number at or above it.
inline std::int64_t ceilCount(double x) {
  return static_cast<std::int64_t>(std::ceil(x));
}

}  // namespace dravik
