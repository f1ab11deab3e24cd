#pragma once
// The computer opponents and the ministers of human countries.

#include "engine/ai/ai_diplomacy.h"
#include "engine/ai/ai_economy.h"
#include "engine/ai/ai_military.h"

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

  AiEconomy& economy() { return economy_; }
  AiMilitary& military() { return military_; }
  AiDiplomacy& diplomacy() { return diplomacy_; }

  void _war(int country);
  void _peace(int country);
  void _intel(int country);

 private:
  Sim& sim_;
  AiEconomy economy_;
  AiMilitary military_;
  AiDiplomacy diplomacy_;
};

}  // namespace dravik
