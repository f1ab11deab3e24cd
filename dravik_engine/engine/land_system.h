#pragma once
// The land market, its auctions and the bank's foreclosures.

namespace dravik {

class Sim;

class LandSystem {
 public:
  explicit LandSystem(Sim& sim);

  void daily();
  void seize(int province);
  bool sellerBlocked(int country, int province) const;

 private:
  Sim& sim_;
};

}  // namespace dravik
