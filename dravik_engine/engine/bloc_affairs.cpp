#include "engine/bloc_affairs.h"

#include "engine/sim.h"
#include "engine/unfinished.h"

namespace dravik {

BlocAffairs::BlocAffairs(Sim& sim) : sim_(sim) {}

bool BlocAffairs::pactStands(const Bloc& bloc, const Bloc& other) const {
  const std::int64_t* until = bloc.pacts.get(other.id);
  return until && (*until < 0 || *until > sim_.state.day);
}

bool BlocAffairs::pactBetween(int country, int other) const {
  const GameState& s = sim_.state;
  for (const Bloc* mine : s.blocsOf(country))
    for (const Bloc* theirs : s.blocsOf(other))
      if (mine != theirs && pactStands(*mine, *theirs)) return true;
  return false;
}

void BlocAffairs::daily() {
  // not yet: colours, ended or orphaned pacts, leader votes, stale war requests
}

std::pair<std::optional<std::string>, std::string> BlocAffairs::answerPact(
    [[maybe_unused]] int country, [[maybe_unused]] const json::object& payload,
    [[maybe_unused]] bool accept) {
  // not yet: sign or turn down a non-aggression pact between blocs
  return {notAvailableYet(), std::string()};
}

std::string BlocAffairs::askWar([[maybe_unused]] Bloc& bloc, [[maybe_unused]] int country,
                                [[maybe_unused]] int target, [[maybe_unused]] WarGoalType goal) {
  // not yet: send the war request to those holding the war power
  return std::string(kNotAvailableYet);
}

std::pair<std::optional<std::string>, std::string> BlocAffairs::blocWar([[maybe_unused]] int country,
                                                                        [[maybe_unused]] Bloc& bloc,
                                                                        [[maybe_unused]] Bloc& enemy,
                                                                        [[maybe_unused]] WarGoalType goal) {
  // not yet: a war of one bloc on another
  return {notAvailableYet(), std::string()};
}

std::optional<std::string> BlocAffairs::cancelPact([[maybe_unused]] int country, [[maybe_unused]] Bloc& bloc,
                                                   [[maybe_unused]] Bloc& other) {
  // not yet: end the pact one real hour later
  return notAvailableYet();
}

std::pair<std::optional<std::string>, std::string> BlocAffairs::decideWar(
    [[maybe_unused]] int country, [[maybe_unused]] Bloc& bloc, [[maybe_unused]] std::int64_t requestId,
    [[maybe_unused]] bool approve) {
  // not yet: approve or turn down a member's war request
  return {notAvailableYet(), std::string()};
}

std::optional<std::string> BlocAffairs::donate([[maybe_unused]] int country, [[maybe_unused]] Bloc& bloc,
                                               [[maybe_unused]] double amount) {
  // not yet: pay into the bloc treasury
  return notAvailableYet();
}

std::pair<std::optional<std::string>, std::string> BlocAffairs::proposePact([[maybe_unused]] int country,
                                                                            [[maybe_unused]] Bloc& bloc,
                                                                            [[maybe_unused]] Bloc& other) {
  // not yet: file the bloc pact proposal
  return {notAvailableYet(), std::string()};
}

std::optional<std::string> BlocAffairs::rename([[maybe_unused]] int country, [[maybe_unused]] Bloc& bloc,
                                               [[maybe_unused]] std::string_view name) {
  // not yet: rename the bloc
  return notAvailableYet();
}

std::optional<std::string> BlocAffairs::setWarBan([[maybe_unused]] int country, [[maybe_unused]] Bloc& bloc,
                                                  [[maybe_unused]] bool on) {
  // not yet: require the leadership's approval before members declare war
  return notAvailableYet();
}

std::optional<std::string> BlocAffairs::support([[maybe_unused]] int country, [[maybe_unused]] Bloc& bloc,
                                                [[maybe_unused]] int member,
                                                [[maybe_unused]] std::string_view note,
                                                [[maybe_unused]] double amount) {
  // not yet: pay a member from the bloc treasury
  return notAvailableYet();
}

std::pair<std::optional<std::string>, std::string> BlocAffairs::vote([[maybe_unused]] int country,
                                                                     [[maybe_unused]] Bloc& bloc,
                                                                     [[maybe_unused]] int candidate) {
  // not yet: a vote for the bloc's leader
  return {notAvailableYet(), std::string()};
}

std::optional<std::string> BlocAffairs::warFund([[maybe_unused]] int country, [[maybe_unused]] int member,
                                                [[maybe_unused]] const UnitMap& units,
                                                [[maybe_unused]] double amount) {
  // not yet: fund a member's war
  return notAvailableYet();
}

Bloc* BlocAffairs::warGate([[maybe_unused]] int country, [[maybe_unused]] int target) {
  // not yet: the bloc whose war ban needs its leadership's approval first
  return nullptr;
}

}  // namespace dravik
