#pragma once
// The states' market of goods and weapons.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace dravik {

class Sim;

class BazaarSystem {
 public:
  explicit BazaarSystem(Sim& sim);

  void daily();

  // ---- reached by the player's commands ----
  std::optional<std::string> list(int seller, std::string_view key, double quantity, double price);
  std::pair<std::optional<std::string>, std::string> buy(int buyer, std::int64_t offerId, double quantity);
  std::optional<std::string> cancel(int country, std::int64_t offerId);

 private:
  Sim& sim_;
};

}  // namespace dravik
