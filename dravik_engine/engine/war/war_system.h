#pragma once
// Wars: declaring, joining, leaving, war score and peace.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/enums.h"
#include "model/json_fwd.h"
#include "model/ordered_map.h"

namespace dravik {

class Sim;
class GameState;
struct War;

/// Answers to a call for allies.
struct AllyCall {
  std::vector<int> joined;  // joined at once
  std::vector<int> asked;   // human partners, sent a call to arms
  std::vector<int> refused;
  std::vector<int> alreadyIn;      // already in the war
  std::vector<int> alliedToEnemy;  // also allied to an enemy

  bool noAllies() const {
    return joined.empty() && asked.empty() && refused.empty() && alreadyIn.empty() && alliedToEnemy.empty();
  }
};

/// What the winners impose on the losers.
struct PeaceTerms {
  std::vector<int> annex;  // provinces
  double reparations = 0;  // millions, not below 0
  bool vassal = false;
  bool demilitarize = false;
  bool white = false;

  /// What the terms cost the losing side, in the points of its acceptance.
  double cost(const GameState& state, const War& war, bool attackersLose) const;
};

class WarSystem {
 public:
  explicit WarSystem(Sim& sim);

  void daily();

  // ---- allies, joining and leaving (war_system.cpp)
  /// (national power of the first + 1) / (that of the second + 1).
  double militaryRatio(int first, int second) const;
  void _callDefenders(War& war);
  void _refuseCall(int refuser, int caller);
  AllyCall callAllies(War& war, int country);
  /// Start protection or the administration's protection in an online round.
  bool _shielded(int country) const;
  std::optional<std::string> canJoin(const War& war, int country, bool defenders) const;
  bool joinWar(War& war, int country, bool defenders);
  std::optional<std::string> canLeave(const War& war, int country) const;
  void leaveWar(War& war, int country);
  void _withdraw(War& war, int country);

  // ---- peace (war_peace.cpp)
  double acceptance(const War& war, const PeaceTerms& terms, int country) const;
  void makePeace(War& war, const PeaceTerms& terms, bool winnerIsAttacker, bool forced = false);
  /// Ends the wars the country leads and leaves the others; the number of wars it was in.
  int endWarsOf(int country);

  // ---- the daily step (war_daily.cpp)
  double _score(const War& war) const;
  double _sideValue(const std::vector<std::int64_t>& countries) const;
  double _occupiedValue(const std::vector<std::int64_t>& owners,
                        const std::vector<std::int64_t>& occupiers) const;
  void _checkCapitulation(War& war);
  void _protectedOut();
  void _buryFallen();
  void _exiles();

  // ---- exile, refuge and comebacks (war_exile.cpp)
  double exileDays() const;
  /// The richest ally with standing land that can host the country's government, for one war or all.
  std::optional<int> exileHost(int country, const War* war = nullptr) const;
  bool _exileOver(int country) const;
  std::string _exileLeft(int country) const;
  void _goIntoExile(int country, int host);
  void _comebacks();
  void _refugeeLand(int refugee);
  void _returnLand(int refugee, int liberator);
  std::pair<std::optional<std::string>, std::string> answerRefuge(int liberator, const json::object& payload,
                                                                  bool accept);
  /// Per liberator: provinces given back and provinces annexed for good.
  OrderedMap<int, std::pair<std::int64_t, std::int64_t>> refugeDeals(int refugee) const;

  std::optional<std::string> canDeclare(int country, int target) const;
  War& declare(int attacker, int defender, WarGoalType goal);

  // ---- land held and given back (war_lands.cpp)
  /// The country whose territory the atlas gives the province, -1 for none.
  int homeOf(int province) const;
  std::vector<int> homeland(int country) const;
  /// Provinces the country occupies, or owns out of another living country's homeland.
  std::vector<int> heldFromOthers(int country) const;
  /// Provinces the countries occupy from the other side of the war of the first of them.
  std::vector<int> occupiedBy(const War& war, const std::vector<int>& countries) const;
  std::vector<int> freedBy(int country, int liberator) const;
  /// Living occupiers of the country's homeland with their province counts, first met first.
  OrderedMap<int, std::int64_t> liberators(int country) const;
  std::optional<std::string> returnProvince(int country, int province);

  // ---- annexation and the fall of a country (war_lands.cpp)
  /// Neither occupied nor scarred by a nuclear strike.
  bool _standing(int province) const;
  /// Occupied provinces of the list pass to their occupiers.
  void _annex(const std::vector<int>& provinces);
  /// The country's nuclear wasteland goes to the occupier holding most of its land.
  void _takeWasteland(int country, const std::optional<std::vector<int>>& occupiers = std::nullopt);
  void _fall(int country);
  void _eliminateIfEmpty(int country, const std::vector<int>& allies = {});

  // ---- declaring a war ------------------------------------------------------------------------
  /// A claim on the target that has not lapsed, or the target occupying land the country owns.
  bool hasCasusBelli(int country, int target) const;
  /// Game days after a war during which its participants may not fight each other again.
  int postWarTruceDays(int first, int second) const;
  /// Real minutes left as Arabic text: days, hours or minutes, rounded up.
  static std::string _realLeft(double minutes);
  /// The two leaders' forum statements and the letter between a computer and a human side.
  void _warLetters(int attacker, int target, bool justified);
  /// A war worth public statements: a human side, or a country of the world's top 25.
  bool _notable(int first, int second) const;
  bool _major(int country) const;

 private:
  /// Defence-pact and vassal partners, then members of the country's military blocs.
  std::vector<int> _alliesOf(int country) const;
  /// Leaves the war's sides and frees the land it held from, or lost to, those still in it.
  void _leaveQuietly(War& war, int country);
  /// Whether the two are enemies in an active war, a ceasefire included. Occupations carry no war:
  /// a hold between two countries stays while any war between them goes on.
  bool _stillEnemies(int a, int b) const;
  double _comebackDays() const;

  Sim& sim_;
};

}  // namespace dravik
