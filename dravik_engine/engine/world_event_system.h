#pragma once
// World events and treasure deadlines of online rounds.

namespace dravik {

class Sim;

class WorldEventSystem {
 public:
  explicit WorldEventSystem(Sim& sim);

  void daily();
  /// Called after every capture or liberation of a province.
  void onCapture(int province, int country);

 private:
  Sim& sim_;
};

}  // namespace dravik
