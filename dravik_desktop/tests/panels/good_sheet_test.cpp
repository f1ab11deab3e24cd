// How long a good's stock lasts and what a country uses of it a day.
#include <gtest/gtest.h>

#include <optional>

#include "features/panels/good_sheet.h"

// The engine has a field named "slots"; Qt's keyword macro must not rewrite it.
#undef slots
#include "model/country_state.h"
#include "model/enum_table.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

struct Flow {
  double stock = 0;
  double produced = 0;
  double consumed = 0;
  double civil = 0;
  double industry = 0;
  double militaryFuel = 0;
};

CountryState with(Good good, const Flow& f) {
  CountryState c(0);
  const std::size_t i = enumIndex(good);
  c.stock[i] = f.stock;
  c.produced[i] = f.produced;
  c.consumed[i] = f.consumed;
  c.civilDemand[i] = f.civil;
  c.industryDemand[i] = f.industry;
  c.militaryFuel = f.militaryFuel;
  return c;
}

TEST(GoodFigures, DailyUseTakesTheLargerNeedAndAddsTheArmysFuelOnlyToFuel) {
  const struct {
    const char* name;
    Good good;
    Flow flow;
    double use;
  } cases[] = {
      {"consumption below demand and input need", Good::steel, {.consumed = 5, .civil = 6, .industry = 2}, 8},
      {"consumption above them", Good::steel, {.consumed = 9, .civil = 6, .industry = 2}, 9},
      {"fuel adds the armed forces' fuel", Good::fuel, {.consumed = 5, .civil = 3, .militaryFuel = 4}, 9},
      {"food does not", Good::food, {.consumed = 5, .civil = 3, .militaryFuel = 4}, 5},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_DOUBLE_EQ(dailyUse(with(k.good, k.flow), k.good), k.use);
  }
}

TEST(GoodFigures, StockDaysOnlyWhileTheStockFalls) {
  const struct {
    const char* name;
    Flow flow;
    std::optional<double> days;
  } cases[] = {
      {"100 at 10 a day less 6 made", {.stock = 100, .produced = 6, .consumed = 10}, 25.0},
      {"made as much as used", {.stock = 100, .produced = 10, .consumed = 10}, std::nullopt},
      {"made more", {.stock = 100, .produced = 12, .consumed = 10}, std::nullopt},
      {"a drain within rounding", {.stock = 100, .produced = 9.9999995, .consumed = 10}, std::nullopt},
      {"an empty stock that falls", {.stock = 0, .consumed = 2}, 0.0},
      {"the army's fuel drains it", {.stock = 40, .produced = 5, .consumed = 5, .militaryFuel = 4}, 10.0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const Good good = k.flow.militaryFuel > 0 ? Good::fuel : Good::oil;
    const std::optional<double> days = stockDays(with(good, k.flow), good);
    ASSERT_EQ(days.has_value(), k.days.has_value());
    if (days) {
      EXPECT_NEAR(*days, *k.days, 1e-9);
    }
  }
}

}  // namespace
}  // namespace dravik
