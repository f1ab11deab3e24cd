#include "model/state_ranges.h"

#include <cmath>
#include <string>

#include "model/game_state.h"
#include "model/json_util.h"
#include "rules/buildings.h"
#include "rules/goods.h"

namespace dravik {

namespace {

std::string at(const std::string& list, std::size_t i) { return list + "[" + std::to_string(i) + "]"; }

[[noreturn]] void outside(const std::string& path, const std::string& value, const std::string& range) {
  throw JsonFormatError(path, value + " is outside " + range);
}

void wholeIn(std::int64_t v, std::int64_t lo, std::int64_t hi, const std::string& path) {
  if (v < lo || v > hi) outside(path, std::to_string(v), std::to_string(lo) + ".." + std::to_string(hi));
}

void money(double v, const std::string& path) {
  if (!(std::fabs(v) <= kMaxSavedMoney)) outside(path, std::to_string(v), "the money a country can hold");
}

}  // namespace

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
  }

  for (std::size_t i = 0; i < s.provinces.size(); ++i) {
    const std::vector<BuildingInstance>& buildings = s.provinces[i].buildings;
    for (std::size_t j = 0; j < buildings.size(); ++j) {
      // Small countries build past the catalogue top; a save holding such a level is sound.
      const std::int64_t most = topReachableLevel(buildingDef(buildings[j].type));
      if (buildings[j].level < 1 || buildings[j].level > most) {
        wholeIn(buildings[j].level, 1, most, at(at("provinces", i) + ".b", j) + ".l");
      }
    }
  }

  for (std::size_t g = 0; g < s.market.prices.size(); ++g) {
    const double price = s.market.prices[g];
    const double ceiling = kMaxSavedPriceRatio * goodDef(static_cast<Good>(g)).price;
    if (!(price >= 0 && price <= ceiling)) {
      outside(at("market.p", g), std::to_string(price), "0.." + std::to_string(ceiling));
    }
  }
}

}  // namespace dravik
