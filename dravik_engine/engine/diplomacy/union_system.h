#pragma once
// Producer unions of goods in online rounds of the modern era: the largest human
// producers of a good vote a world price level, and the weighted median of their
// votes becomes the target the market moves toward.

#include <optional>
#include <string>
#include <vector>

#include "model/enums.h"
#include "model/market.h"

namespace dravik {

class Sim;

class UnionSystem {
 public:
  explicit UnionSystem(Sim& sim);

  /// True in an online round outside the medieval era.
  bool on() const;
  MarketState& m();
  const MarketState& m() const;

  void daily();
  std::optional<double> target(Good good) const;
  /// None when recorded, else the Arabic refusal.
  std::optional<std::string> vote(int country, Good good, double figure);

  std::vector<UnionShare> members(Good good) const;
  bool isMember(int country, Good good) const;
  std::optional<double> voteOf(int country, Good good) const;
  /// The world price over the base price.
  double ratioNow(Good good) const;
  /// The goods, in Good order, whose union counts the country as a member.
  std::vector<Good> unionsOf(int country) const;

  /// The weighted median of the members' votes, a member without a vote counting the current ratio.
  double _median(Good good) const;

 private:
  void _announce(Good good, std::optional<double> old, double now);

  Sim& sim_;
};

}  // namespace dravik
