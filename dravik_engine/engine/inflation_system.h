#pragma once
// The tools a government uses against inflation.

namespace dravik {

class Sim;

class InflationSystem {
 public:
  explicit InflationSystem(Sim& sim);

 private:
  Sim& sim_;
};

}  // namespace dravik
