#pragma once
// The council's elected seats per region, and the region a country's atlas
// continent counts in. The scenario seats the first council from this table
// and the yearly election fills it again.

#include <array>
#include <string_view>

namespace dravik {

struct SeatRegion {
  std::string_view name;
  int seats;
};

inline constexpr std::array<SeatRegion, 5> kSeatRegions = {
    {{"Africa", 3}, {"Asia", 2}, {"Americas", 2}, {"Europe", 2}, {"Oceania", 1}}};

/// Both Americas count as one region and the open seas as Oceania; any other
/// continent is its own name (and a continent outside the table never stands).
constexpr std::string_view seatRegion(std::string_view continent) {
  if (continent == "North America" || continent == "South America") return "Americas";
  if (continent == "Seven seas (open ocean)") return "Oceania";
  return continent;
}

}  // namespace dravik
