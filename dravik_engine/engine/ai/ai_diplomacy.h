#pragma once
// The computer diplomacy planner: treaties, state visits, sanctions and blocs
// among computer countries, and proposals sent to human players.

namespace dravik {

class Sim;

class AiDiplomacy {
 public:
  explicit AiDiplomacy(Sim& sim) : sim_(sim) {}

  /// One diplomatic pass of a computer country; threat is its computed threat, 0..3.
  void plan(int country, double threat);
  /// At most one proposal from the computer country to the human one, answered later.
  void _towardHuman(int country, int human);

 private:
  Sim& sim_;
};

}  // namespace dravik
