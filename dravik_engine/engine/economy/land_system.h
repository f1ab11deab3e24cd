#pragma once
// The land market, its auctions and the bank's foreclosures.

#include <cstdint>
#include <optional>
#include <string>

namespace dravik {

class Sim;
struct LandSale;

class LandSystem {
 public:
  explicit LandSystem(Sim& sim);

  /// Closes the auctions whose time is up, lets computer countries bid and buy,
  /// and moves the bank's foreclosed land to auction.
  void daily();
  /// The World Bank takes a pledged province and offers it back to its former
  /// owner at the price for the buy-back window.
  void seize(int province, int formerOwner, double price);
  bool sellerBlocked(int country, int province) const;

  // ---- prices, spans and checks ----
  double value(int province) const;
  double bankPrice(int province) const;
  int auctionDays() const;
  int sellerTruceDays() const;
  int buybackDays() const;
  /// The buy-back window as the player lives it: real hours online, game days offline.
  std::string buybackSpanText() const;
  const LandSale* saleOf(int province) const;
  /// Why the seller may not sell the province, or nothing; a sale with the id
  /// `except` does not count as the province's sale already listed.
  std::optional<std::string> blocker(int seller, int province, std::int64_t except = -1) const;
  std::optional<std::string> bidBlocker(int country, const LandSale& sale) const;
  std::optional<std::string> buyBlocker(int country, const LandSale& sale) const;
  static std::string _billions(double millions);

  // ---- reached by the player's commands ----
  std::optional<std::string> sellToBank(int country, int province);
  std::optional<std::string> list(int seller, int province, double price);
  std::optional<std::string> cancel(int country, std::int64_t saleId);
  std::optional<std::string> buy(int country, std::int64_t saleId);
  std::optional<std::string> bid(int country, std::int64_t saleId, double amount);

 private:
  void _hand(int province, int from, int to);
  void _refund(LandSale& sale);
  void _truce(int province, int seller);
  void _close(LandSale sale);
  void _closeBank(LandSale sale);
  bool _canWin(int bidder, int seller) const;
  void _computerBids();
  void _computerBuys();
  LandSale* _sale(std::int64_t id);
  void _drop(std::int64_t id);
  const std::string& _name(int province) const;

  Sim& sim_;
};

}  // namespace dravik
