#pragma once
// The figures of one good for a country that the good's sheet, the top bar
// and the market all show: how much it uses a day and how long its stock lasts.

#include <optional>

#include "model/enums.h"

namespace dravik {

struct CountryState;

/// The country's daily use of the good: the larger of what it consumed and what its people and
/// buildings asked for, plus the armed forces' fuel for fuel.
double dailyUse(const CountryState& country, Good good);

/// Days the stock lasts at today's use less production; none while the stock is not falling.
std::optional<double> stockDays(const CountryState& country, Good good);

}  // namespace dravik
