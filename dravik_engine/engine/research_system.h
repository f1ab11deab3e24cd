#pragma once
// Research slots and the techs they reach.

namespace dravik {

class Sim;

class ResearchSystem {
 public:
  explicit ResearchSystem(Sim& sim);

  void daily();

 private:
  Sim& sim_;
};

}  // namespace dravik
