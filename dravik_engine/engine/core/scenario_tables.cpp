/*
 * Answers the world build's questions about a country from fixed lists, and derives a repeatable
 * offset for a pair of countries. The lookups scan for an exact id, so an unknown or differently
 * cased one gives false or 0. Nothing here keeps state, so the order of calls does not matter.
 */
#include "engine/core/scenario_tables.h"

#include <algorithm>

namespace dravik {

namespace {

constexpr std::string_view kBreadbasket[] = {"USA", "BRA", "ARG", "RUS", "UKR", "CAN", "AUS", "FRA",
                                             "IND", "THA", "VNM", "KAZ", "ROU", "NZL", "URY", "PRY"};

constexpr std::string_view kGulf[] = {"SAU", "KWT", "QAT", "ARE", "BHR", "OMN", "BRN"};

struct ResortRow {
  std::string_view id;
  int resorts;
};

constexpr ResortRow kTourism[] = {
    {"FRA", 4}, {"ESP", 4}, {"USA", 4}, {"ITA", 4}, {"TUR", 3}, {"MEX", 3}, {"THA", 3},
    {"GBR", 2}, {"DEU", 2}, {"GRC", 3}, {"EGY", 3}, {"ARE", 3}, {"MAR", 2}, {"JPN", 2},
    {"CHN", 2}, {"PRT", 2}, {"HRV", 1}, {"JOR", 1}, {"TUN", 1}, {"MYS", 1}, {"IDN", 1},
    {"SAU", 2}, {"QAT", 1}, {"LBN", 1}, {"IND", 1},
};

}  // namespace

bool inBreadbasketSet(std::string_view countryId) {
  return std::find(std::begin(kBreadbasket), std::end(kBreadbasket), countryId) != std::end(kBreadbasket);
}

bool inGulfSet(std::string_view countryId) {
  return std::find(std::begin(kGulf), std::end(kGulf), countryId) != std::end(kGulf);
}

int tourismResorts(std::string_view countryId) {
  for (const ResortRow& row : kTourism)
    if (row.id == countryId) return row.resorts;
  return 0;
}

int pairJitter(int i, int j, std::int64_t seed, int spread) {
  // Unsigned arithmetic wraps, so a negative seed still gives the low bits of the sum.
  const std::uint64_t sum = static_cast<std::uint64_t>(i) * 7'919 + static_cast<std::uint64_t>(j) * 104'729 +
                            static_cast<std::uint64_t>(seed);
  // For i 0, j 1, seed 0 and spread 31, the low bits are 39,193, the remainder is 9 and the result
  // -6. Swapping i and j can change it, so callers must keep one order. Spread must be above 0.
  return static_cast<int>((sum & 0xFFFF) % static_cast<std::uint64_t>(spread)) - spread / 2;
}

}  // namespace dravik
