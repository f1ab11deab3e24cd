#include "rules/guide.h"

#include "model/country_state.h"

namespace dravik {

// A GDP that is not a number pays the minimum rather than poisoning the treasury.
double guideStepMoney(const CountryState& country) {
  double r = country.gdp * 0.002;
  if (!(r >= 50)) r = 50;
  if (r > 20000) r = 20000;
  return r;
}

double guideFinaleMoney(const CountryState& country) {
  double r = country.gdp * 0.01;
  if (!(r >= 500)) r = 500;
  return r;
}

}  // namespace dravik
