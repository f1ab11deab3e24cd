#pragma once
// The values of an online round's score, in one place: the score lines, the
// strategic sites and the bloc table read them, and the season sheet tells
// the players the same figures.

#include <cstddef>

namespace dravik::seasonScoring {

inline constexpr double kPerGrowthPercent = 8;  // each 1% of GDP growth since the start
inline constexpr double kPerProvinceWon = 50;
inline constexpr double kPerProvinceLost = 30;
inline constexpr double kPerBattle = 12;
inline constexpr double kPerOperation = 40;
inline constexpr double kPerTreaty = 10;
inline constexpr int kTreatyCap = 20;  // the most treaties that count
inline constexpr double kPerResolution = 25;
inline constexpr double kPerResearchLevel = 20;
inline constexpr double kPerGoodDay = 0.1;
inline constexpr double kPerForeignCapital = 100;
inline constexpr double kPerTreasure = 150;
inline constexpr double kPerCapitalLostDay = -0.5;

// Strategic sites, per real day held.
inline constexpr double kStraitPoints = 20;
inline constexpr double kCapitalPoints = 10;
inline constexpr double kMinePoints = 5;

// The bloc table: the best few players' points, plus a share for each of them.
inline constexpr std::size_t kBlocCounted = 5;
inline constexpr double kBlocPerMember = 50;

}  // namespace dravik::seasonScoring
