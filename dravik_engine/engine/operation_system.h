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

 private:
  Sim& sim_;
};

}  // namespace dravik
