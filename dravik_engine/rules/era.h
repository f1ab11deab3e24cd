#pragma once
// The current era and the calendar. The era is one value per thread: the
// client's interface thread has one, and a round server running on a worker of
// its own keeps its own, set by its own world.

#include <chrono>
#include <cstdint>
#include <string_view>

#include "model/enums.h"

namespace dravik {

/// The era a scenario plays in: medieval for "medieval1200", modern otherwise.
Era eraOfScenario(std::string_view scenarioId);

/// The current era of this thread (modern until something sets it).
Era currentEra();
void setCurrentEra(Era era);
bool isMedieval();

/// The first day of an era (UTC midnight): 1 January 2026 or 1 January 1200.
std::chrono::sys_days epochOf(Era era);
/// The epoch of the current era.
std::chrono::sys_days eraEpoch();
/// The money word of the current era: "$" or "دينار".
std::string_view currencyWord();
std::string_view currencyWordOf(Era era);

/// The calendar date of game day `day` in an era (day 0 is the epoch).
std::chrono::year_month_day dateOfDay(Era era, std::int64_t day);

/// Sets the thread's era for a scope and puts the previous one back after it.
class ScopedEra {
 public:
  explicit ScopedEra(Era era) : previous_(currentEra()) { setCurrentEra(era); }
  ~ScopedEra() { setCurrentEra(previous_); }
  ScopedEra(const ScopedEra&) = delete;
  ScopedEra& operator=(const ScopedEra&) = delete;

 private:
  Era previous_;
};

}  // namespace dravik
