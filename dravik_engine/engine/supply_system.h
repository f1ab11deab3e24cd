#pragma once
// Provisions of armies in the field.

namespace dravik {

class Sim;

class SupplySystem {
 public:
  explicit SupplySystem(Sim& sim);

  void daily();

 private:
  Sim& sim_;
};

}  // namespace dravik
