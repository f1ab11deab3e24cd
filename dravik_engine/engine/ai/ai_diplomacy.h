#pragma once
// The computer diplomacy planner.

namespace dravik {

class Sim;

class AiDiplomacy {
 public:
  explicit AiDiplomacy(Sim& sim) : sim_(sim) {}

  void plan(int country, double threat);

 private:
  Sim& sim_;
};

}  // namespace dravik
