#pragma once
// The computer opponents and the ministers of human countries.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ai/ai_diplomacy.h"
#include "engine/ai/ai_economy.h"
#include "engine/ai/ai_military.h"

namespace dravik {

class Sim;
struct CountryState;
struct War;

/// Whether a step meant for days divisible by `every` is due on `day`, for a
/// planner that runs every `cadence` days: a plan day rarely falls on such a
/// multiple itself, so the step runs when a multiple lies in (day - cadence, day].
/// With a cadence of 1 this is day % every == 0.
bool aiDue(std::int64_t day, std::int64_t every, std::int64_t cadence);

class AiSystem {
 public:
  /// Lines kept in a country's ministers' log.
  static constexpr std::size_t kLogLimit = 30;
  /// A vice-president line is not written again while one of this many newest entries holds it.
  static constexpr std::size_t kLogRepeatWindow = 4;

  explicit AiSystem(Sim& sim);

  void daily();
  /// One full planning pass for a computer country.
  void _plan(int country);
  /// Days between two planning passes of a computer country: 7 to 11, fixed by its index.
  static std::int64_t planCadence(int country) { return 7 + country % 5; }
  /// The pressure of hostile and warring neighbours and of other enemies, 0 to 3.
  double computeThreat(int country);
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
  void _vicePresident(int country, std::int64_t day);
  void _ministers(int country, std::int64_t day);
  /// Procurement, supply convoys and interceptors done for a human country, as
  /// (units ordered, convoys sent, the air-defence done text or empty).
  struct MilitaryWork {
    std::int64_t ordered = 0;
    int convoys = 0;
    std::string armed;
  };
  MilitaryWork _militaryWork(int country, double threat);
  std::int64_t _unitsOnOrder(int country) const;
  void _trimLog(CountryState& country) const;

  Sim& sim_;
  AiEconomy economy_;
  AiMilitary military_;
  AiDiplomacy diplomacy_;
};

}  // namespace dravik
