#pragma once
// Futures contracts on goods.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/enums.h"

namespace dravik {

class Sim;
struct FuturesContract;

class FuturesSystem {
 public:
  explicit FuturesSystem(Sim& sim);

  void daily();

  // ---- queries of the goods panel ----
  std::vector<const FuturesContract*> of(int country) const;
  /// The fixed price a new contract would get today.
  double price(int country, Good good, bool sell) const;
  /// The largest daily quantity of a new contract.
  double limit(int country, Good good, bool sell) const;

  // ---- reached by the player's commands ----
  std::optional<std::string> open(int country, Good good, int hours, bool sell, double quantity);
  std::optional<std::string> cancel(int country, std::int64_t contractId);

 private:
  void _deliver(FuturesContract& contract);

  Sim& sim_;
};

}  // namespace dravik
