#pragma once
// Bloc business: names and colours, pacts, wars, funds, votes and bans.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/json_fwd.h"
#include "model/map_types.h"

namespace dravik {

class Sim;
struct Bloc;
struct BlocEntry;

class BlocAffairs {
 public:
  explicit BlocAffairs(Sim& sim);

  /// Distinct colours, lapsed or orphaned pacts, stale leader votes and war asks.
  void daily();
  /// Gives a fresh colour to every bloc too close to one earlier in the list.
  void uniqueColors();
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
  /// A defender in some war may strike back at an attacker of it, or at a bloc partner of one.
  bool defenseRight(int country, int target) const;
  std::optional<std::string> donate(int country, Bloc& bloc, double amount);
  /// Far from every given colour: the best of 40 candidates from a generator of its own.
  std::int64_t freshColor(const std::vector<std::int64_t>& colors) const;
  /// Support the country has received and not balanced by its own donations.
  double granted(int country) const;
  /// Support the country has received in its current window.
  double grantedToday(int country) const;
  double grantLeft(int country) const;
  /// Online: the leader is away, or no player runs it, and some other member is present.
  bool leaderAway(const Bloc& bloc) const;
  /// Millions as Arabic money text: " مليون", " مليار" or " تريليون".
  static std::string money(double millions);
  std::pair<std::optional<std::string>, std::string> proposePact(int country, Bloc& bloc, Bloc& other);
  std::optional<std::string> rename(int country, Bloc& bloc, std::string_view name);
  std::optional<std::string> setWarBan(int country, Bloc& bloc, bool on);
  std::optional<std::string> support(int country, Bloc& bloc, int member, std::string_view note,
                                     double amount);
  std::pair<std::optional<std::string>, std::string> vote(int country, Bloc& bloc, int candidate);
  /// Members other than the leader that are present human players.
  std::vector<int> voters(const Bloc& bloc) const;
  std::optional<std::string> warFund(int country, int member, const UnitMap& units, double amount);
  std::optional<std::string> warFundLocked(int country) const;
  Bloc* warGate(int country, int target);

  /// Runs of white space made one space, the ends trimmed.
  static std::string _cleanName(std::string_view name);
  /// Why the cleaned name cannot name a bloc; `renamed` is the bloc taking it, if any.
  std::optional<std::string> _nameRefusal(const std::string& name, const Bloc* renamed) const;
  static std::int64_t _hsv(double hue, double saturation, double value);
  /// Tells every human-played member but `except`.
  void _tell(const Bloc& bloc, const std::string& text, bool alert = false, int except = -1);
  /// Appends to the bloc's log, which keeps its newest 100 entries.
  static void _entry(Bloc& bloc, BlocEntry entry);
  void _signPact(Bloc& bloc, Bloc& other);
  /// Stats key of the day the bloc's leader was first found away by the daily step.
  static std::string _awayKey(const Bloc& bloc);

 private:
  Sim& sim_;
};

}  // namespace dravik
