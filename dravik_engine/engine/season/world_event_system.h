#pragma once
// World events of online rounds: every 48 real hours one of seven events
// strikes every country at once, and a treasure hunt may mark a province that
// the first player to take it within a real day is paid for.

#include <string>

#include "model/enums.h"

namespace dravik {

class Sim;

class WorldEventSystem {
 public:
  explicit WorldEventSystem(Sim& sim);

  void daily();
  /// The province whose treasure can still be won today, or -1.
  int treasureProvince() const;
  /// Called after a country takes a province.
  void onCapture(int province, int country);

  /// Game days of a span of real hours, at least 1.
  int _days(double hours) const;
  void _announce(const std::string& title, const std::string& body);
  void _shock(Good good, double percent);
  /// Runs the event of that index (0 oil shock … 6 treasure hunt).
  void _run(int event);

 private:
  void oilShock();
  void pandemic();
  void discovery();
  void marketCrash();
  void drought();
  void peaceSummit();
  void treasureHunt();

  Sim& sim_;
};

}  // namespace dravik
