#pragma once
// Scores, ranks and the end of a single-player game.

namespace dravik {

class Sim;

class ScoreSystem {
 public:
  explicit ScoreSystem(Sim& sim);

  void checkOutcome();
  void monthly();
  void yearly();

 private:
  Sim& sim_;
};

}  // namespace dravik
