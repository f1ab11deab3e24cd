#pragma once
// World events and treasure deadlines of online rounds.

namespace dravik {

class Sim;

class WorldEventSystem {
 public:
  explicit WorldEventSystem(Sim& sim);

  void daily();

 private:
  Sim& sim_;
};

}  // namespace dravik
