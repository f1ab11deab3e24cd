/*
 * Gives tests compile-time names for positions in three separate zero-based numberings, so the
 * same name can carry different numbers: mirel is 4 among the countries but 23 among the
 * provinces. All of them are plain ints, and the compiler therefore accepts a province index where
 * a country index is meant; the namespace in front of the name is the only guard.
 */
#pragma once
// Indexes of the fixture world's countries and provinces, written by
// tests/fixtures/make_fixture_world.py together with the fixture files.

namespace dravik::fixture {

namespace country {
inline constexpr int arvand = 0;
inline constexpr int baltora = 1;
inline constexpr int kestria = 2;
inline constexpr int sundar = 3;
inline constexpr int mirel = 4;
// One past the highest index, here 4 + 1, so it works as a loop bound or size but is not itself a
// valid index.
inline constexpr int count = 5;
}  // namespace country

namespace province {
inline constexpr int arvWest = 0;
inline constexpr int arvCapital = 1;
inline constexpr int arvNorth = 2;
inline constexpr int arvCape = 3;
inline constexpr int arvForest = 4;
inline constexpr int arvHighland = 5;
inline constexpr int arvSteppe = 6;
inline constexpr int kesMarsh = 7;
inline constexpr int kesCapital = 8;
inline constexpr int sunWest = 9;
inline constexpr int sunSouth = 10;
inline constexpr int sunIsland = 11;
inline constexpr int balNorth = 12;
inline constexpr int balCapital = 13;
inline constexpr int balEast = 14;
inline constexpr int balWoods = 15;
inline constexpr int balCentral = 16;
inline constexpr int balJungle = 17;
inline constexpr int balHills = 18;
inline constexpr int balValley = 19;
inline constexpr int balDelta = 20;
inline constexpr int balSouth = 21;
inline constexpr int frontier = 22;
inline constexpr int mirel = 23;
inline constexpr int count = 24;
}  // namespace province

namespace kingdom {
inline constexpr int varen = 0;
inline constexpr int kesh = 1;
inline constexpr int baltar = 2;
inline constexpr int sondra = 3;
inline constexpr int count = 4;
}  // namespace kingdom

inline constexpr int geometryLevels = 2;
inline constexpr int coarseArcs = 55;
inline constexpr int fineArcs = 132;

}  // namespace dravik::fixture
