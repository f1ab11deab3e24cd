#include "features/panels/good_sheet.h"

#include <algorithm>
#include <cstddef>

// The engine has a field named "slots"; Qt's keyword macro must not rewrite it.
#undef slots
#include "model/country_state.h"

namespace dravik {

double dailyUse(const CountryState& country, Good good) {
  const auto i = static_cast<std::size_t>(good);
  const double use = std::max(country.consumed[i], country.civilDemand[i] + country.industryDemand[i]);
  return use + (good == Good::fuel ? country.militaryFuel : 0.0);
}

std::optional<double> stockDays(const CountryState& country, Good good) {
  // A net drain this small is rounding of balanced flows, not a stock running down.
  const double net = dailyUse(country, good) - country.produced[static_cast<std::size_t>(good)];
  if (!(net > 0.000001)) return std::nullopt;
  return country.stock[static_cast<std::size_t>(good)] / net;
}

}  // namespace dravik
