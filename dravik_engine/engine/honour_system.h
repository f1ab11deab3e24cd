#pragma once
// Honours of online rounds.

namespace dravik {

class Sim;

class HonourSystem {
 public:
  explicit HonourSystem(Sim& sim);

  void daily();

 private:
  Sim& sim_;
};

}  // namespace dravik
