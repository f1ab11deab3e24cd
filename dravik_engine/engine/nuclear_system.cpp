#include "engine/nuclear_system.h"

#include <cmath>

#include "engine/unfinished.h"

namespace dravik {

NuclearSystem::NuclearSystem(Sim& sim) : sim_(sim) {}

void NuclearSystem::daily() {
  // not yet: advance nuclear programmes paid from the treasury
}

std::string NuclearSystem::peopleAr([[maybe_unused]] double count) {
  // not yet: millions with one decimal from a million, thousands from a thousand, else the count
  return std::to_string(std::llround(count));
}

std::optional<std::string> NuclearSystem::requestPermit([[maybe_unused]] int country) {
  // not yet: ask the council for a nuclear permit
  return notAvailableYet();
}

std::optional<std::string> NuclearSystem::startProgram([[maybe_unused]] int country) {
  // not yet: start the nuclear programme
  return notAvailableYet();
}

std::optional<std::string> NuclearSystem::strike([[maybe_unused]] int country,
                                                 [[maybe_unused]] int province) {
  // not yet: a nuclear strike
  return notAvailableYet();
}

}  // namespace dravik
