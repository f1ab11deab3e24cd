#pragma once
// Scores, ranks and the end of a single-player game.

#include <map>
#include <string>
#include <vector>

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

  /// The daily end of a single-player game: no land left, the daily challenge's
  /// three years, or the campaign's last day passed.
  void checkOutcome();
  void monthly();
  /// The yearly victory checks of a single-player game, the first that holds wins.
  void yearly();
  /// The living countries, strongest first; equal ranks keep index order.
  std::vector<int> ranking() const;
  /// A relation to one decimal, as roundTo(relation, 1) gives it and a save keeps it:
  /// the monthly opinions round every cell of the matrix, and this way costs no call.
  static double relationTenths(float relation);

  /// The latest monthly components by country; not saved.
  std::map<int, ScoreBreakdown> breakdowns;

 private:
  void _win(const std::string& title, const std::string& text);

  Sim& sim_;
};

}  // namespace dravik
