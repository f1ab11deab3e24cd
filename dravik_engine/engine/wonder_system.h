#pragma once
// The race for the world wonders.

namespace dravik {

class Sim;

class WonderSystem {
 public:
  explicit WonderSystem(Sim& sim);

  void daily();

 private:
  Sim& sim_;
};

}  // namespace dravik
