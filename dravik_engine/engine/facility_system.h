#pragma once
// Building capacity per category and its expansions.

namespace dravik {

class Sim;

class FacilitySystem {
 public:
  explicit FacilitySystem(Sim& sim);

  void ensureCaps();

 private:
  Sim& sim_;
};

}  // namespace dravik
