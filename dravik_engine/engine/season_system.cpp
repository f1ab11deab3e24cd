#include "engine/season_system.h"

#include <algorithm>
#include <cmath>

#include "data/world_atlas.h"
#include "engine/real_time.h"
#include "engine/sim.h"
#include "engine/unfinished.h"

namespace dravik {

SeasonSystem::SeasonSystem(Sim& sim) : sim_(sim) {}

int SeasonSystem::_realDays(double hours) const { return realtime::seasonDays(sim_.state.settings, hours); }

void SeasonSystem::_standardRoom([[maybe_unused]] int country) {
  // not yet: level the country's capacity figures for a standard start
}

std::optional<std::string> SeasonSystem::buyProtection([[maybe_unused]] int country) {
  // not yet: buy 6 real hours of protection
  return notAvailableYet();
}

double SeasonSystem::catchUp(int country) const {
  const GameState& state = sim_.state;
  const SeasonRecord* record = state.seasonRecords.get(country);
  if (!record) return 1;
  if (record->welcomeUntil >= state.day) return 2;
  if (record->boostUntil >= state.day) return 1.5;
  return 1;
}

void SeasonSystem::resolutionPassed(int country) {
  if (SeasonRecord* record = sim_.state.seasonRecords.get(country)) record->resolutionsPassed += 1;
}

void SeasonSystem::daily() {
  // not yet: online season records, raising capacity to the season minimums
}

void SeasonSystem::dailyRebuild() {
  // not yet: repair buildings of countries that are rebuilding
}

int SeasonSystem::incomeTier(int country) const {
  const GameState& state = sim_.state;
  if (const SeasonRecord* record = state.seasonRecords.get(country); record && record->levelled) return 3;
  return state.atlasRef().countries.at(static_cast<std::size_t>(country)).income;
}

std::optional<int> SeasonSystem::lastProtected() const {
  const GameState& state = sim_.state;
  const GameSettings& settings = state.settings;
  if (settings.protectionOff) return std::nullopt;
  std::optional<int> best;
  std::int64_t bestLeft = 0;
  // In joining order; a tie keeps the earlier joiner.
  for (const auto& [country, record] : state.seasonRecords) {
    if (record.waived || record.droppedForGood) continue;
    const std::int64_t own =
        settings.protectDays >= 1 ? settings.protectDays + record.extraProtectDays + record.joinDay - state.day : 0;
    const std::int64_t left = std::max({own, settings.protectAllUntil - state.day, std::int64_t{0}});
    if (left > bestLeft) {
      best = static_cast<int>(country);
      bestLeft = left;
    }
  }
  return best;
}

std::string SeasonSystem::protectionText([[maybe_unused]] int country) const {
  // not yet: the Arabic text of the start protection left
  return std::string();
}

bool SeasonSystem::rebuilding([[maybe_unused]] int country) const {
  // not yet: true while the post-war rebuild window lasts
  return false;
}

std::optional<std::string> SeasonSystem::waiveProtection([[maybe_unused]] int country) {
  // not yet: give up the start protection for good
  return notAvailableYet();
}

}  // namespace dravik
