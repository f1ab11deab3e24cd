#pragma once
// The computer military planner: procurement, army organisation, army control at war and
// in peace, automatic defence of idle armies, missile strikes, fleets and air missions.

namespace dravik {

class Sim;

class AiMilitary {
 public:
  explicit AiMilitary(Sim& sim) : sim_(sim) {}

  double desiredPower(int country, double threat) const;
  void procure(int country, double threat);
  void organize(int country);
  void controlArmies(int country);
  void autoDefend(int country);

 private:
  Sim& sim_;
};

}  // namespace dravik
