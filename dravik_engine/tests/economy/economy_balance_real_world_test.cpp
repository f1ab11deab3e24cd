// The real worlds left to their computer countries for two years keep their
// goods in balance: no good piles up in the world's stores far past what the
// world held at the start, as medicine (x309) and timber (x79) once did in 1200:
// a realm that bought a little medicine abroad built a shop making forty times
// its use, and logging camps went on being built with timber at its floor price.
// The figures of each year are printed, good by good, for the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "rules/era.h"
#include "rules/goods.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

constexpr int kYears = 2;
constexpr std::int64_t kYearDays = 365;
// A good's world stock may grow this many times over two years, above a floor
// of days of the world's use: stores fill from near empty, and a good that
// starts scarce may rightly grow a lot, but never without end.
constexpr double kMostGrowth = 4;
constexpr double kFloorDays = 60;

struct GoodYear {
  double stock = 0;
  double use = 0;   // the world's use of the day
  double made = 0;  // the world's production of the day
  double price = 0;
};

std::vector<GoodYear> worldGoods(const GameState& s) {
  std::vector<GoodYear> out(enumCount<Good>);
  for (std::size_t g = 0; g < out.size(); ++g) {
    for (const CountryState& c : s.countries) {
      if (!c.alive) continue;
      out[g].stock += c.stock[g];
      out[g].use += c.consumed[g];
      out[g].made += c.produced[g];
    }
    out[g].price = s.market.prices[g];
  }
  return out;
}

struct Era2Years {
  const char* scenario;
};

class EconomyBalance : public testing::TestWithParam<Era2Years> {};

TEST_P(EconomyBalance, NoGoodPilesUpInTwoYears) {
  const bool medieval = std::string(GetParam().scenario) == kMedievalScenario;
  ScopedEra era(medieval ? Era::medieval : Era::modern);
  ScenarioBuilder builder(medieval ? realMedievalAtlas() : realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim =
      builder.build(Difficulty::normal, medieval ? "" : "USA", GetParam().scenario, 2026);
  std::vector<std::vector<GoodYear>> years{worldGoods(sim->state)};
  for (int y = 1; y <= kYears; ++y) {
    while (sim->state.day < y * kYearDays) sim->tick();
    years.push_back(worldGoods(sim->state));
  }
  std::string table = std::string(GetParam().scenario) + ": world stock (price) by year\n";
  for (const Good good : eraGoods()) {
    const std::size_t g = enumIndex(good);
    char line[256];
    std::snprintf(line, sizeof line,
                  "%-12s %12.0f (%.3f) %12.0f (%.3f) %12.0f (%.3f)  made %.1f, used %.1f a day\n",
                  std::string(toName(good)).c_str(), years[0][g].stock, years[0][g].price, years[1][g].stock,
                  years[1][g].price, years[2][g].stock, years[2][g].price, years[2][g].made, years[2][g].use);
    table += line;
  }
  std::printf("%s", table.c_str());
  // The world the computers made reads back: a save of play passes every bound of the reader.
  EXPECT_NO_THROW(GameState::fromText(sim->state.toText(), sim->state.atlas));
  for (const Good good : eraGoods()) {
    const std::size_t g = enumIndex(good);
    const double start = std::max(years[0][g].stock, kFloorDays * years[kYears][g].use);
    EXPECT_LE(years[kYears][g].stock, kMostGrowth * start)
        << toName(good) << " piles up: " << years[0][g].stock << " at the start, " << years[kYears][g].stock
        << " after " << kYears << " years, using " << years[kYears][g].use << " a day";
  }
}

INSTANTIATE_TEST_SUITE_P(BothEras, EconomyBalance,
                         testing::Values(Era2Years{"world2026"}, Era2Years{"medieval1200"}),
                         [](const testing::TestParamInfo<Era2Years>& info) {
                           return std::string(info.param.scenario);
                         });

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
