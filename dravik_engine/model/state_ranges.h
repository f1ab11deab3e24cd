#pragma once
// The ranges a saved world's figures can hold in play. A save or state message
// outside them would overflow a counter or turn money into NaN some days later,
// so the reader refuses it up front.

#include <cstddef>
#include <cstdint>

#include "model/json_fwd.h"

namespace dravik {

class GameState;

/// Ten thousand years: the calendar stays inside std::chrono's years and every
/// day fits in int with room to spare.
inline constexpr std::int64_t kMaxSavedDay = 3'650'000;
/// Ids stay exact in any JSON reader (2^53) and can never overflow.
inline constexpr std::int64_t kMaxSavedId = std::int64_t{1} << 53;
/// Money of one country, in millions: ten thousand times today's world product.
inline constexpr double kMaxSavedMoney = 1e12;
/// A stored world price never exceeds this many times its catalogue price
/// (the market itself keeps it within 4 times).
inline constexpr double kMaxSavedPriceRatio = 100;
/// People in one province: more than the whole world holds.
inline constexpr double kMaxSavedPopulation = 1e10;
/// Units of one good in a country's stores.
inline constexpr double kMaxSavedStock = 1e12;
/// Building slots of one province: the world is built with a few dozen at most.
inline constexpr std::int64_t kMaxSavedSlots = 1000;
/// Days of need a country keeps in reserve of one good: play sets 30 or 60.
inline constexpr double kMaxSavedReserveDays = 3650;

/// People of one country: more than the whole world holds.
inline constexpr double kMaxSavedCountryPopulation = 1e11;
/// A country's inflation and the world's recorded monthly inflation, as a share
/// of prices a year: play keeps them within -0.05..0.8.
inline constexpr double kMinSavedInflation = -1;
inline constexpr double kMaxSavedInflation = 10;
/// The size of one temporary modifier, a share: events give a few hundredths,
/// the round owner's boosts at most 10 (1000%).
inline constexpr double kMaxSavedModifier = 100;
/// Bytes of one text anywhere in a saved world: names, letters and posts are cut
/// to a few hundred characters when they are written.
inline constexpr std::size_t kMaxSavedText = 64 * 1024;

/// Fails with JsonFormatError, naming the key path, when a figure of the world
/// lies outside the range it can hold in play.
void checkStateRanges(const GameState& state);

/// Fails with JsonFormatError, naming the key path, when a text of the saved tree
/// (a value or a key) is longer than kMaxSavedText: a huge name would be carried
/// into every later save.
void checkSavedTexts(const json::value& saved);

}  // namespace dravik
