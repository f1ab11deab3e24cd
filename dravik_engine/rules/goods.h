#pragma once
// The 25 tradable goods and the texts that show a quantity or a price of one.
// Every quantity of a good is counted in the good's catalogue unit and every
// price in millions per such unit; the texts turn them into what players read.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/enums.h"
#include "model/ordered_map.h"

namespace dravik {

/// One row of the goods catalogue.
struct GoodDef {
  Good good = Good::oil;
  std::string name;
  /// Unit of one catalogue quantity; "ألف ..." or "مليون ..." is a multiple of the unit named after it.
  std::string unit;
  /// Base world price of one catalogue quantity, in millions.
  double price = 0;
  GoodCategory category = GoodCategory::raw;
  std::string icon;
  /// Key of the mineral deposit that yields the good.
  std::optional<std::string> deposit;

  bool operator==(const GoodDef&) const = default;
};

using GoodDefMap = OrderedMap<Good, GoodDef>;

/// The part of a good's world price that changes hands in a trade or a contract, by `GoodCategory`
/// (raw, energy, industrial, consumer, military).
inline constexpr std::array<double, enumCount<GoodCategory>> kCategoryShares = {0.45, 0.4, 0.3, 0.25, 1};

/// The share of `kCategoryShares` for a category.
constexpr double categoryShare(GoodCategory category) {
  return kCategoryShares[enumIndex(category)];
}

/// The catalogue of the current era: all 25 goods in `Good` order.
const GoodDefMap& goodDefs();
/// The catalogue of a given era.
const GoodDefMap& goodDefsOf(Era era);
/// The row of a good in the current era; throws std::out_of_range for a value with no row.
const GoodDef& goodDef(Good good);

/// The goods of the current era, in `Good` order.
std::vector<Good> eraGoods();

/// The first good, in catalogue order, whose deposit is `key`.
std::optional<Good> goodForDeposit(std::string_view key);

/// The multiplier from a catalogue quantity to the base unit, and the base unit's word.
std::pair<double, std::string> goodBaseUnit(Good good);

/// A quantity in catalogue units as Arabic text ("50 ألف برميل"); `unit` appends the unit word.
std::string goodAmount(Good good, double amount, bool unit = true);

/// A price of one catalogue unit, in millions, as the price of one base unit ("80 $ لكل برميل").
std::string goodUnitPrice(Good good, double price);

}  // namespace dravik
