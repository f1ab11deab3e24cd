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

std::int64_t SeasonSystem::protectionLeft(int country) const {
  const GameState& state = sim_.state;
  const GameSettings& settings = state.settings;
  const SeasonRecord* record = state.seasonRecords.get(country);
  if (!record || settings.protectionOff || record->waived || record->droppedForGood) return 0;
  // The extra days count only while the round gives start protection at all.
  const std::int64_t own =
      settings.protectDays >= 1 ? settings.protectDays + record->extraProtectDays + record->joinDay - state.day : 0;
  return std::max({own, settings.protectAllUntil - state.day, std::int64_t{0}});
}

std::optional<int> SeasonSystem::lastProtected() const {
  std::optional<int> best;
  std::int64_t bestLeft = 0;
  // In joining order; a tie keeps the earlier joiner.
  for (const auto& [country, record] : sim_.state.seasonRecords) {
    const std::int64_t left = protectionLeft(static_cast<int>(country));
    if (left > bestLeft) {
      best = static_cast<int>(country);
      bestLeft = left;
    }
  }
  return best;
}

std::string SeasonSystem::protectionText(int country) const {
  const std::int64_t days = protectionLeft(country);
  // Minutes straight from the days, so that whole hours do not gain a minute by rounding.
  const double realMinutes = static_cast<double>(days) * sim_.state.settings.realMinutesPerDay();
  if (!(realMinutes > 0)) return std::to_string(days) + " يوماً في اللعبة";
  const auto minutes = static_cast<std::int64_t>(std::ceil(realMinutes));
  const std::int64_t h = minutes / 60;
  const std::int64_t m = minutes % 60;
  if (h == 0) return std::to_string(m) + " دقيقة";
  if (m == 0) return std::to_string(h) + " ساعة";
  return std::to_string(h) + " ساعة و" + std::to_string(m) + " دقيقة";
}

std::string SeasonSystem::rebuildKey(int country) { return "rebuild_" + std::to_string(country); }

void SeasonSystem::startRebuild(int country) {
  GameState& state = sim_.state;
  if (!state.countries.at(static_cast<std::size_t>(country)).alive) return;
  state.stats[rebuildKey(country)] = static_cast<double>(state.day + _realDays(72));
  sim_.notify(country, SimNotice(NoticeKind::success,
                                 "انتهت الحرب: بدأت إعادة الإعمار لمدة 72 ساعة حقيقية. المباني المتضررة تُصلَح "
                                 "بسرعة والبناء أسرع مرة ونصف",
                                 {.topic = "world"}));
}

bool SeasonSystem::rebuilding(int country) const {
  const double* until = sim_.state.stats.get(rebuildKey(country));
  return until && *until >= static_cast<double>(sim_.state.day);
}

std::optional<std::string> SeasonSystem::waiveProtection([[maybe_unused]] int country) {
  // not yet: give up the start protection for good
  return notAvailableYet();
}

}  // namespace dravik
