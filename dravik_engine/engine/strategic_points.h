#pragma once
// Points that online players earn from the strategic sites they hold.

namespace dravik {

class Sim;

class StrategicPoints {
 public:
  explicit StrategicPoints(Sim& sim);

  void daily();

 private:
  Sim& sim_;
};

}  // namespace dravik
