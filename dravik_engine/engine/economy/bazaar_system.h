#pragma once
// The states' market of goods and weapons.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/enums.h"

namespace dravik {

class Sim;
struct TradeOffer;

class BazaarSystem {
 public:
  explicit BazaarSystem(Sim& sim);

  void daily();

  // ---- queries of the market panel ----
  double refPrice(std::string_view key) const;
  /// Low and high price of the band around the reference price.
  std::pair<double, double> band(std::string_view key) const;
  static std::optional<Good> goodOf(std::string_view key);
  static std::optional<UnitType> unitOf(std::string_view key);
  static std::string nameOf(std::string_view key);
  static std::string amountOf(std::string_view key, double quantity);
  static std::string unitNameOf(std::string_view key);
  double available(int country, std::string_view key) const;
  std::vector<const TradeOffer*> offersOf(int seller) const;
  static bool weaponForSale(UnitType type);
  std::optional<std::string> sanctionOn(const TradeOffer& offer) const;
  /// The first reason why the buyer may not take that quantity of the offer.
  std::optional<std::string> buyBlocker(int buyer, const TradeOffer& offer, double quantity) const;
  /// Those of the buyers, in their order, for whom buyBlocker has no reason: what refuses the
  /// offer to everyone is asked once, and no refusal's text is made.
  std::vector<int> freeBuyers(const TradeOffer& offer, double quantity, const std::vector<int>& buyers) const;

  // ---- reached by the player's commands ----
  std::optional<std::string> list(int seller, std::string_view key, double quantity, double price);
  std::pair<std::optional<std::string>, std::string> buy(int buyer, std::int64_t offerId, double quantity);
  std::optional<std::string> cancel(int country, std::int64_t offerId);

 private:
  std::optional<std::string> _priceCheck(std::string_view key, double price) const;
  /// The council measure on the country that forbids selling the item.
  std::optional<std::string> _banned(int country, std::string_view key) const;
  void _move(int country, std::string_view key, double quantity);
  void _return(std::int64_t offerId);
  static std::string _pairKey(int seller, int buyer);
  int _pairCount(int seller, int buyer) const;
  void _aiWeek();
  void _aiBuy(const std::vector<int>& computers);
  void _aiSell(const std::vector<int>& computers);

  Sim& sim_;
};

}  // namespace dravik
