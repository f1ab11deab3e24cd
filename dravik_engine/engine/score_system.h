#pragma once
// Scores, ranks and the end of a single-player game.

#include <map>

namespace dravik {

class Sim;

/// One country's six components of the national power index, each 0..1000.
struct ScoreBreakdown {
  double economy = 0;
  double military = 0;
  double diplomacy = 0;
  double technology = 0;
  double stability = 0;  // the ranking sheet calls it "الرفاه"
  double prestige = 0;
};

class ScoreSystem {
 public:
  explicit ScoreSystem(Sim& sim);

  void checkOutcome();
  void monthly();
  void yearly();

  /// The latest monthly components by country; not saved.
  std::map<int, ScoreBreakdown> breakdowns;

 private:
  Sim& sim_;
};

}  // namespace dravik
