#pragma once
// The land market, its auctions and the bank's foreclosures.

#include <cstdint>
#include <optional>
#include <string>

namespace dravik {

class Sim;

class LandSystem {
 public:
  explicit LandSystem(Sim& sim);

  void daily();
  void seize(int province);
  bool sellerBlocked(int country, int province) const;

  // ---- reached by the player's commands ----
  std::optional<std::string> sellToBank(int country, int province);
  std::optional<std::string> list(int seller, int province, double price);
  std::optional<std::string> cancel(int country, std::int64_t saleId);
  std::optional<std::string> buy(int country, std::int64_t saleId);
  std::optional<std::string> bid(int country, std::int64_t saleId, double amount);

 private:
  Sim& sim_;
};

}  // namespace dravik
