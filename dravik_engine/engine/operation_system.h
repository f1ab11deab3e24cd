#pragma once
// Phased military operations.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/map_types.h"

namespace dravik {

class Sim;

class OperationSystem {
 public:
  explicit OperationSystem(Sim& sim);

  void daily();
  std::optional<std::string> cancel(int country, std::int64_t operationId);
  std::optional<std::string> launch(int country, int province, Doctrine doctrine,
                                    const std::vector<std::int64_t>& armies, const UnitMap& missiles,
                                    const std::vector<std::int64_t>& wings,
                                    const std::vector<std::int64_t>& fleets = {});
  std::optional<std::string> next(int country, std::int64_t operationId);
  /// The largest air-defence suppression among the active operations against the province.
  double suppression(int province) const;
  /// The largest air control among the countries' active operations against the province.
  double airControl(int province, const std::vector<int>& countries) const;
  /// The largest fortification break among the same operations.
  double fortBreak(int province, const std::vector<int>& countries) const;
  /// The largest ground weight times preparation among those of them in their ground phase.
  double groundBonus(int province, const std::vector<int>& countries) const;

 private:
  Sim& sim_;
};

}  // namespace dravik
