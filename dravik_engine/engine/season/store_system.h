#pragma once
// Store items bought with gold, and rushes. The gold lives with the round
// server; the engine applies an item only once the server vouches for the gold
// and prices every item and rush itself, so no price a client names counts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace dravik {

class Sim;

/// The gold the wallet's holder has checked the player holds; it takes the
/// price only after the item was applied.
struct GoldHeld {
  std::int64_t gold = 0;
};

/// The gold a rush of that many game days costs: the days rounded up, at least 5.
std::int64_t rushPrice(double days);

class StoreSystem {
 public:
  explicit StoreSystem(Sim& sim);

  /// Applies the item (or, for "rush:…", the rush); a refusal changes nothing.
  std::optional<std::string> apply(int country, std::string_view id, GoldHeld held);
  /// Finishes one queued piece of work at once.
  std::optional<std::string> rush(int country, std::string_view request, GoldHeld held);
  /// (game days the rush saves, none) or (0, why it cannot be rushed).
  std::pair<double, std::optional<std::string>> rushDays(int country, std::string_view request) const;

 private:
  Sim& sim_;
};

}  // namespace dravik
