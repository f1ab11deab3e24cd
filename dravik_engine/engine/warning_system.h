#pragma once
// Warnings of coming strikes, marches and landings.

namespace dravik {

class Sim;

class WarningSystem {
 public:
  explicit WarningSystem(Sim& sim);

  void daily();

 private:
  Sim& sim_;
};

}  // namespace dravik
