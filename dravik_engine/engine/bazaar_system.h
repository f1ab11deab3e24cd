#pragma once
// The states' market of goods and weapons.

namespace dravik {

class Sim;

class BazaarSystem {
 public:
  explicit BazaarSystem(Sim& sim);

  void daily();

 private:
  Sim& sim_;
};

}  // namespace dravik
