#pragma once
// Wars: declaring, joining, leaving, war score and peace.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/enums.h"
#include "model/json_fwd.h"

namespace dravik {

class Sim;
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
};

class WarSystem {
 public:
  explicit WarSystem(Sim& sim);

  void daily();
  void _refuseCall(int refuser, int caller);
  double acceptance(const War& war, const PeaceTerms& terms, int country) const;
  std::pair<std::optional<std::string>, std::string> answerRefuge(int country, const json::object& payload,
                                                                  bool accept);
  AllyCall callAllies(War& war, int country);
  std::optional<std::string> canDeclare(int country, int target) const;
  std::optional<std::string> canJoin(const War& war, int country, bool defenders) const;
  std::optional<std::string> canLeave(const War& war, int country) const;
  War& declare(int attacker, int defender, WarGoalType goal);
  bool joinWar(War& war, int country, bool defenders);
  void leaveWar(War& war, int country);
  void makePeace(War& war, const PeaceTerms& terms, bool winnerIsAttacker);
  std::optional<std::string> returnProvince(int country, int province);

  // ---- declaring a war ------------------------------------------------------------------------
  /// A claim on the target that has not lapsed, or the target occupying land the country owns.
  bool hasCasusBelli(int country, int target) const;

 private:
  Sim& sim_;
};

}  // namespace dravik
