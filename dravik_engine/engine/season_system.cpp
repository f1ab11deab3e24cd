#include "engine/season_system.h"

#include "engine/unfinished.h"

namespace dravik {

SeasonSystem::SeasonSystem(Sim& sim) : sim_(sim) {}

int SeasonSystem::_realDays(double hours) const {
  // not yet: ceil(hours x 60 / mpd) when the round runs on real time
  return static_cast<int>(hours / 24) + 1;
}

void SeasonSystem::_standardRoom([[maybe_unused]] int country) {
  // not yet: level the country's capacity figures for a standard start
}

std::optional<std::string> SeasonSystem::buyProtection([[maybe_unused]] int country) {
  // not yet: buy 6 real hours of protection
  return notAvailableYet();
}

double SeasonSystem::catchUp([[maybe_unused]] int country) const {
  // not yet: 2 during the welcome boost, 1.5 during the late-join boost
  return 1;
}

void SeasonSystem::daily() {
  // not yet: online season records, raising capacity to the season minimums
}

void SeasonSystem::dailyRebuild() {
  // not yet: repair buildings of countries that are rebuilding
}

int SeasonSystem::incomeTier([[maybe_unused]] int country) const {
  // not yet: 3 for a levelled start, else the atlas income class
  return 3;
}

std::optional<int> SeasonSystem::lastProtected() const {
  // not yet: the player country with the most start protection left
  return std::nullopt;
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
