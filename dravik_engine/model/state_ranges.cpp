#include "model/state_ranges.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "model/game_state.h"
#include "model/json_util.h"
#include "model/readable_number.h"
#include "rules/buildings.h"
#include "rules/goods.h"

namespace dravik {

namespace {

std::string at(const std::string& list, std::size_t i) {
  return list + "[" + std::to_string(i) + "]";
}

[[noreturn]] void outside(const std::string& path, const std::string& value, const std::string& range) {
  throw JsonFormatError(path, value + " is outside " + range);
}

void wholeIn(std::int64_t v, std::int64_t lo, std::int64_t hi, const std::string& path) {
  if (v < lo || v > hi) outside(path, std::to_string(v), std::to_string(lo) + ".." + std::to_string(hi));
}

void money(double v, const std::string& path) {
  if (!(std::fabs(v) <= kMaxSavedMoney)) outside(path, readableNumber(v), "the money a country can hold");
}

void realIn(double v, double lo, double hi, const std::string& path) {
  if (!(v >= lo && v <= hi)) outside(path, readableNumber(v), readableNumber(lo) + ".." + readableNumber(hi));
}

// Where a text sits in the saved tree, spelled out only for a text that fails:
// a world holds hundreds of thousands of values.
class TextWalk {
 public:
  void walk(const json::value& v) {
    switch (v.kind()) {
      case json::kind::string:
        if (v.get_string().size() > kMaxSavedText) tooLong(v.get_string().size());
        break;
      case json::kind::array: {
        const json::array& list = v.get_array();
        for (std::size_t i = 0; i < list.size(); ++i) {
          if (!list[i].is_structured() && !list[i].is_string()) continue;
          path_.push_back({{}, i});
          walk(list[i]);
          path_.pop_back();
        }
        break;
      }
      case json::kind::object:
        for (const auto& kv : v.get_object()) {
          path_.push_back({kv.key(), kNoIndex});
          if (kv.key().size() > kMaxSavedText) {
            path_.back().key = kv.key().substr(0, 16);
            tooLong(kv.key().size());
          }
          if (kv.value().is_structured() || kv.value().is_string()) walk(kv.value());
          path_.pop_back();
        }
        break;
      default:
        break;
    }
  }

 private:
  static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
  struct Step {
    std::string_view key;
    std::size_t index;
  };

  [[noreturn]] void tooLong(std::size_t bytes) const {
    std::string where;
    for (const Step& step : path_) {
      if (step.index != kNoIndex) {
        where += "[" + std::to_string(step.index) + "]";
      } else {
        if (!where.empty()) where += '.';
        where += step.key;
      }
    }
    throw JsonFormatError(where, "a text of " + std::to_string(bytes) + " bytes is longer than the " +
                                     std::to_string(kMaxSavedText) + " a world holds");
  }

  std::vector<Step> path_;
};

}  // namespace

void checkSavedTexts(const json::value& saved) {
  TextWalk().walk(saved);
}

void checkStateRanges(const GameState& s) {
  wholeIn(s.day, 0, kMaxSavedDay, "day");
  wholeIn(s.nextId, 1, kMaxSavedId, "nextId");

  // Paths are made only for a value that fails: a world has tens of thousands
  // of buildings.
  for (std::size_t i = 0; i < s.countries.size(); ++i) {
    const CountryState& c = s.countries[i];
    const auto check = [&](double v, const char* field) {
      if (!(std::fabs(v) <= kMaxSavedMoney)) money(v, at("countries", i) + field);
    };
    check(c.treasury, ".treasury");
    check(c.debt, ".debt");
    check(c.gdp, ".gdp");
    // No step makes an output negative, and the taxes and the growth of a
    // negative one would run the wrong way. A living country's output is never
    // 0 either: growth multiplies it, so it would earn nothing from then on; a
    // fallen country keeps the figure it fell with, whatever it was.
    if (!(c.gdp >= 0)) realIn(c.gdp, 0, kMaxSavedMoney, at("countries", i) + ".gdp");
    if (c.alive && c.gdp == 0)
      throw JsonFormatError(at("countries", i) + ".gdp", "a living country's output is above 0");
    if (!(c.population >= 0 && c.population <= kMaxSavedCountryPopulation))
      realIn(c.population, 0, kMaxSavedCountryPopulation, at("countries", i) + ".pop");
    if (!(c.inflation >= kMinSavedInflation && c.inflation <= kMaxSavedInflation))
      realIn(c.inflation, kMinSavedInflation, kMaxSavedInflation, at("countries", i) + ".inflation");
    for (std::size_t k = 0; k < c.tempModifiers.size(); ++k) {
      const double v = c.tempModifiers[k].value;
      if (!(std::fabs(v) <= kMaxSavedModifier))
        realIn(v, -kMaxSavedModifier, kMaxSavedModifier, at(at("countries", i) + ".temp", k) + ".v");
    }
    // A share of income: above 1 the treasury grows past any bound in a month.
    if (!(c.tax >= 0 && c.tax <= 1)) realIn(c.tax, 0, 1, at("countries", i) + ".tax");
    const auto eachGood = [&](const GoodArray& values, double most, const char* field) {
      for (std::size_t g = 0; g < values.size(); ++g) {
        if (!(values[g] >= 0 && values[g] <= most))
          realIn(values[g], 0, most, at(at("countries", i) + field, g));
      }
    };
    eachGood(c.stock, kMaxSavedStock, ".stock");
    // The market buys towards need times these days: an endless reserve would buy without end.
    eachGood(c.reserveDays, kMaxSavedReserveDays, ".reserveDays");
    for (std::size_t r = 0; r < c.research.size(); ++r) {
      const double points = c.research[r].points;
      if (!(points >= 0 && std::isfinite(points)))
        outside(at(at("countries", i) + ".research", r) + ".p", readableNumber(points), "0 and up");
    }
  }

  for (std::size_t i = 0; i < s.provinces.size(); ++i) {
    const ProvinceState& p = s.provinces[i];
    if (!(p.population >= 0 && p.population <= kMaxSavedPopulation))
      realIn(p.population, 0, kMaxSavedPopulation, at("provinces", i) + ".p");
    if (p.slots < 0 || p.slots > kMaxSavedSlots)
      wholeIn(p.slots, 0, kMaxSavedSlots, at("provinces", i) + ".s");
    const std::vector<BuildingInstance>& buildings = p.buildings;
    for (std::size_t j = 0; j < buildings.size(); ++j) {
      // Small countries build past the catalogue top; a save holding such a level is sound.
      const std::int64_t most = topReachableLevel(buildingDef(buildings[j].type));
      if (buildings[j].level < 1 || buildings[j].level > most) {
        wholeIn(buildings[j].level, 1, most, at(at("provinces", i) + ".b", j) + ".l");
      }
    }
  }

  // The world's inflation is the mean of the countries' and weighs in every later month's.
  for (std::size_t k = 0; k < s.inflationHistory.size(); ++k) {
    const double v = s.inflationHistory[k];
    if (!(v >= kMinSavedInflation && v <= kMaxSavedInflation))
      realIn(v, kMinSavedInflation, kMaxSavedInflation, at("winf", k));
  }

  // A protection of more days than any world lasts, or fewer than none.
  wholeIn(s.settings.protectDays, 0, kMaxSavedDay, "settings.pd");

  for (std::size_t g = 0; g < s.market.prices.size(); ++g) {
    const double price = s.market.prices[g];
    const double ceiling = kMaxSavedPriceRatio * goodDef(static_cast<Good>(g)).price;
    if (!(price >= 0 && price <= ceiling)) {
      outside(at("market.p", g), readableNumber(price), "0.." + readableNumber(ceiling));
    }
  }
}

}  // namespace dravik
