#pragma once
// Ally guards of absent players sent to allies' fronts.

namespace dravik {

class Sim;

class AllySupportSystem {
 public:
  explicit AllySupportSystem(Sim& sim);

  void daily();

 private:
  Sim& sim_;
};

}  // namespace dravik
