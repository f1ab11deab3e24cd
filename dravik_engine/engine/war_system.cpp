#include "engine/war_system.h"

#include "engine/unfinished.h"

namespace dravik {

WarSystem::WarSystem(Sim& sim) : sim_(sim) {}

void WarSystem::daily() {
  // not yet: comebacks, buried wars, exiles, war score, weariness and capitulation
}

void WarSystem::_refuseCall([[maybe_unused]] int refuser, [[maybe_unused]] int caller) {
  // not yet: cost the refuser reputation and relation, and report it
}

double WarSystem::acceptance([[maybe_unused]] const War& war, [[maybe_unused]] const PeaceTerms& terms,
                             [[maybe_unused]] int country) const {
  // not yet: the chance that a computer country accepts the terms
  return 0;
}

std::pair<std::optional<std::string>, std::string> WarSystem::answerRefuge(
    [[maybe_unused]] int country, [[maybe_unused]] const json::object& payload,
    [[maybe_unused]] bool accept) {
  // not yet: return a refugee country's land or annex it for good
  return {notAvailableYet(), std::string()};
}

AllyCall WarSystem::callAllies([[maybe_unused]] War& war, [[maybe_unused]] int country) {
  // not yet: computer partners answer at once, human partners get a call to arms
  return {};
}

std::optional<std::string> WarSystem::canJoin([[maybe_unused]] const War& war, [[maybe_unused]] int country,
                                              [[maybe_unused]] bool defenders) const {
  // not yet: protection and side checks before joining a war
  return notAvailableYet();
}

std::optional<std::string> WarSystem::canLeave([[maybe_unused]] const War& war,
                                               [[maybe_unused]] int country) const {
  // not yet: the checks before a separate peace
  return notAvailableYet();
}

bool WarSystem::joinWar([[maybe_unused]] War& war, [[maybe_unused]] int country,
                        [[maybe_unused]] bool defenders) {
  // not yet: add the country to that side with news and notices
  return false;
}

void WarSystem::leaveWar([[maybe_unused]] War& war, [[maybe_unused]] int country) {
  // not yet: a separate peace
}

void WarSystem::makePeace([[maybe_unused]] War& war, [[maybe_unused]] const PeaceTerms& terms,
                          [[maybe_unused]] bool winnerIsAttacker) {
  // not yet: end the war with the winners' terms
}

}  // namespace dravik
