#pragma once
// Bloc business: pacts, wars, funds, votes and bans.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/json_fwd.h"
#include "model/map_types.h"

namespace dravik {

class Sim;
struct Bloc;

class BlocAffairs {
 public:
  explicit BlocAffairs(Sim& sim);

  void daily();
  /// A pact of the first bloc with the second that has not lapsed.
  bool pactStands(const Bloc& bloc, const Bloc& other) const;
  /// Blocs of the two countries, different ones, bound by a standing pact.
  bool pactBetween(int country, int other) const;
  std::pair<std::optional<std::string>, std::string> answerPact(int country, const json::object& payload,
                                                                bool accept);
  std::string askWar(Bloc& bloc, int country, int target, WarGoalType goal);
  std::pair<std::optional<std::string>, std::string> blocWar(int country, Bloc& bloc, Bloc& enemy,
                                                             WarGoalType goal);
  std::optional<std::string> cancelPact(int country, Bloc& bloc, Bloc& other);
  std::pair<std::optional<std::string>, std::string> decideWar(int country, Bloc& bloc,
                                                               std::int64_t requestId, bool approve);
  std::optional<std::string> donate(int country, Bloc& bloc, double amount);
  std::pair<std::optional<std::string>, std::string> proposePact(int country, Bloc& bloc, Bloc& other);
  std::optional<std::string> rename(int country, Bloc& bloc, std::string_view name);
  std::optional<std::string> setWarBan(int country, Bloc& bloc, bool on);
  std::optional<std::string> support(int country, Bloc& bloc, int member, std::string_view note,
                                     double amount);
  std::pair<std::optional<std::string>, std::string> vote(int country, Bloc& bloc, int candidate);
  std::optional<std::string> warFund(int country, int member, const UnitMap& units, double amount);
  Bloc* warGate(int country, int target);

 private:
  Sim& sim_;
};

}  // namespace dravik
