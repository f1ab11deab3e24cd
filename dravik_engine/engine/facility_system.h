#pragma once
// Building capacity per category and its expansions.

namespace dravik {

class Sim;

class FacilitySystem {
 public:
  explicit FacilitySystem(Sim& sim);

  void ensureCaps();

  // ---- small-country bonus (read by the world market)
  /// 10 less the provinces the atlas gives the country, at least 0; 0 for an index outside the atlas.
  int smallBonus(int country) const;

 private:
  Sim& sim_;
};

}  // namespace dravik
