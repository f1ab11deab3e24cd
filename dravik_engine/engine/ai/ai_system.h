#pragma once
// The computer opponents and the ministers of human countries.

namespace dravik {

class Sim;
struct War;

class AiSystem {
 public:
  explicit AiSystem(Sim& sim);

  void daily();
  /// The chance that the country answers a call to arms in the war.
  double honorChance(int country, const War& war, bool defending) const;
  /// One draw against honorChance.
  bool willHonorCall(int country, const War& war, bool defending);

 private:
  Sim& sim_;
};

}  // namespace dravik
