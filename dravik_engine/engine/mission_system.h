#pragma once
// Missions of online rounds.

namespace dravik {

class Sim;

class MissionSystem {
 public:
  explicit MissionSystem(Sim& sim);

 private:
  Sim& sim_;
};

}  // namespace dravik
