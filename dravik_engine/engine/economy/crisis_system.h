#pragma once
// World crises and world inflation: a crisis shifts world prices, strikes the
// countries most exposed to it with temporary modifiers and lets every country
// choose one answer; the monthly world inflation feeds the imported inflation
// of every economy.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/enums.h"

namespace dravik {

class Sim;
struct Crisis;
struct CrisisOption;

class CrisisSystem {
 public:
  explicit CrisisSystem(Sim& sim);

  void daily();
  void monthly();

  /// Starts a crisis of the kind today and returns it as stored.
  Crisis start(CrisisKind kind);
  /// The crises whose end day is today or later, in list order.
  std::vector<const Crisis*> active() const;
  /// The options of the crisis that fit the country, in catalogue order.
  std::vector<const CrisisOption*> optionsFor(int country, const Crisis& crisis) const;
  bool fits(int country, const CrisisOption& option) const;
  bool goldHolder(int country) const;
  bool foodExporter(int country) const;
  bool energyExporter(int country) const;
  /// The country's gold reserve at today's price, in millions.
  double goldValue(int country) const;
  double optionCost(int country, const CrisisOption& option) const;
  std::optional<std::string> blocker(int country, const Crisis& crisis, const CrisisOption& option) const;
  std::pair<std::optional<std::string>, std::string> respond(int country, std::int64_t crisisId,
                                                             std::string_view option);

  double worldInflation() const;
  double commodityIndex() const;
  /// Today's price of the good against its catalogue price.
  double priceIndex(Good good) const;
  /// The yearly net import bill of the goods as a share of GDP: positive for
  /// net importers, negative for net exporters.
  double importShare(int country, const std::vector<Good>& goods) const;
  double importedInflation(int country) const;

  void _aiRespond(int country, Crisis& crisis);
  void _end(const Crisis& crisis);

 private:
  Sim& sim_;
};

}  // namespace dravik
