#pragma once
// The blocs' weekly goals in online rounds.

namespace dravik {

class Sim;

class BlocWeek {
 public:
  explicit BlocWeek(Sim& sim);

  void daily();

 private:
  Sim& sim_;
};

}  // namespace dravik
