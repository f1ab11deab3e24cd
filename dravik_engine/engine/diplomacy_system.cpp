// The service itself and the bloc operations, which live in files of their own once built.
#include "engine/diplomacy_system.h"

#include "engine/sim.h"
#include "engine/unfinished.h"

namespace dravik {

DiplomacySystem::DiplomacySystem(Sim& sim) : sim_(sim) {}

std::optional<std::int64_t> DiplomacySystem::kickShield(int attacker, int target) const {
  const GameState& s = sim_.state;
  const double* until = s.stats.get("kick_" + std::to_string(target) + "_" + std::to_string(attacker));
  if (!until || s.day > static_cast<std::int64_t>(*until)) return std::nullopt;
  return static_cast<std::int64_t>(*until);
}

std::optional<std::string> DiplomacySystem::assignRole([[maybe_unused]] int country,
                                                       [[maybe_unused]] Bloc& bloc,
                                                       [[maybe_unused]] int member,
                                                       [[maybe_unused]] std::optional<std::int64_t> role) {
  // not yet: give a member a bloc role, or relieve it
  return notAvailableYet();
}

std::optional<std::string> DiplomacySystem::blocAnnounce([[maybe_unused]] int country,
                                                         [[maybe_unused]] Bloc& bloc,
                                                         [[maybe_unused]] std::string_view text) {
  // not yet: post to the bloc
  return notAvailableYet();
}

std::optional<std::string> DiplomacySystem::createBloc([[maybe_unused]] int country,
                                                       [[maybe_unused]] std::string_view name,
                                                       [[maybe_unused]] std::string_view kind) {
  // not yet: found a bloc led by the country with a fresh colour
  return notAvailableYet();
}

std::optional<std::string> DiplomacySystem::decideApplication([[maybe_unused]] int country,
                                                              [[maybe_unused]] Bloc& bloc,
                                                              [[maybe_unused]] int applicant,
                                                              [[maybe_unused]] bool accept) {
  // not yet: accept or turn down an application to the bloc
  return notAvailableYet();
}

std::optional<std::string> DiplomacySystem::deleteRole([[maybe_unused]] int country,
                                                       [[maybe_unused]] Bloc& bloc,
                                                       [[maybe_unused]] std::int64_t role) {
  // not yet: remove a bloc role
  return notAvailableYet();
}

std::pair<bool, std::string> DiplomacySystem::invite([[maybe_unused]] Bloc& bloc,
                                                     [[maybe_unused]] int country) {
  // not yet: a human gets a join proposal, a computer country decides at once
  return {false, kNotAvailableYet};
}

void DiplomacySystem::joinBloc([[maybe_unused]] Bloc& bloc, [[maybe_unused]] int country) {
  // not yet: add the member, raise relations with the others, recompute trade efficiency
}

std::optional<std::string> DiplomacySystem::kick([[maybe_unused]] int country, [[maybe_unused]] Bloc& bloc,
                                                 [[maybe_unused]] int member) {
  // not yet: remove a member from the bloc
  return notAvailableYet();
}

void DiplomacySystem::leaveBloc([[maybe_unused]] Bloc& bloc, [[maybe_unused]] int country) {
  // not yet: the country leaves the bloc
}

std::optional<std::string> DiplomacySystem::oneBloc([[maybe_unused]] int country,
                                                    [[maybe_unused]] const Bloc* joining) const {
  // not yet: online: refuse a second bloc, or one joined within 24 real hours of leaving another
  return std::nullopt;
}

std::pair<bool, std::string> DiplomacySystem::requestJoin([[maybe_unused]] Bloc& bloc,
                                                          [[maybe_unused]] int country) {
  // not yet: apply to the bloc
  return {false, kNotAvailableYet};
}

std::optional<std::string> DiplomacySystem::saveRole([[maybe_unused]] int country,
                                                     [[maybe_unused]] Bloc& bloc,
                                                     [[maybe_unused]] std::optional<std::int64_t> role,
                                                     [[maybe_unused]] std::string_view name,
                                                     [[maybe_unused]] const std::vector<BlocPower>& powers) {
  // not yet: create or change a bloc role
  return notAvailableYet();
}

std::optional<std::string> DiplomacySystem::transferLead([[maybe_unused]] int country,
                                                         [[maybe_unused]] Bloc& bloc,
                                                         [[maybe_unused]] int member) {
  // not yet: hand the bloc's lead to a member
  return notAvailableYet();
}


}  // namespace dravik
