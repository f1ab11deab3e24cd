#include "engine/dynasty_system.h"

#include "engine/unfinished.h"

namespace dravik {

DynastySystem::DynastySystem(Sim& sim) : sim_(sim) {}

void DynastySystem::daily() {
  // not yet: throne crises, and on the first of the month ageing, births, deaths, marriages and fealty
}

std::string DynastySystem::breakFealty([[maybe_unused]] int country, [[maybe_unused]] Treaty& treaty) {
  // not yet: end the vassal treaty: freed by the overlord or a rebellion
  return std::string(kNotAvailableYet);
}

std::optional<std::string> DynastySystem::marriageBlocker([[maybe_unused]] int a,
                                                          [[maybe_unused]] int b) const {
  // not yet: the reasons two houses may not marry
  return notAvailableYet();
}

void DynastySystem::marry([[maybe_unused]] int a, [[maybe_unused]] int b) {
  // not yet: record the marriage with its relation, prestige and news
}

std::pair<bool, std::string> DynastySystem::proposeMarriage([[maybe_unused]] int country,
                                                            [[maybe_unused]] int other) {
  // not yet: file the marriage proposal
  return {false, kNotAvailableYet};
}

}  // namespace dravik
