#pragma once
// Futures contracts on goods.

#include <cstdint>
#include <optional>
#include <string>

#include "model/enums.h"

namespace dravik {

class Sim;

class FuturesSystem {
 public:
  explicit FuturesSystem(Sim& sim);

  void daily();

  // ---- reached by the player's commands ----
  std::optional<std::string> open(int country, Good good, int hours, bool sell, double quantity);
  std::optional<std::string> cancel(int country, std::int64_t contractId);

 private:
  Sim& sim_;
};

}  // namespace dravik
