#pragma once
// Store items bought with gold, and rushes.

namespace dravik {

class Sim;

class StoreSystem {
 public:
  explicit StoreSystem(Sim& sim);

 private:
  Sim& sim_;
};

}  // namespace dravik
