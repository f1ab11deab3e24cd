#include <gtest/gtest.h>

#include <limits>

#include "model/country_state.h"
#include "rules/guide.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(GuideRewards, ScaleWithGdpWithinTheirBounds) {
  struct Case {
    double gdp;
    double step;
    double finale;
  };
  const Case cases[] = {
      {0, 50, 500},
      {-5000, 50, 500},
      {1000, 50, 500},   // 2 raised to 50, 10 raised to 500
      {25000, 50, 500},  // exactly at the lower bounds
      {100000, 200, 1000},
      {10000000, 20000, 100000},  // exactly at the step's upper bound
      {20000000, 20000, 200000},  // 40,000 clamped; the finale has no upper bound
      {std::numeric_limits<double>::quiet_NaN(), 50, 500},
  };
  for (const Case& c : cases) {
    CountryState country(0);
    country.gdp = c.gdp;
    EXPECT_DOUBLE_EQ(guideStepMoney(country), c.step) << c.gdp;
    EXPECT_DOUBLE_EQ(guideFinaleMoney(country), c.finale) << c.gdp;
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
