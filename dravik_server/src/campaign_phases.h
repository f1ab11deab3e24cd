#pragma once
// What an owner's campaign does to the world: the war step that keeps the two
// at war, the bombardment from the sea, the missile salvos and the land
// invasion. A CampaignPhases holds only the round's Sim; the campaign's
// runner is one, with the start and the daily driver on top.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "campaign_record.h"
#include "model/map_types.h"
#include "rules/era.h"

namespace dravik {

class Sim;
struct Army;
struct CountryState;
struct DeployPlan;
struct StrikeResult;
struct War;
enum class StrikeTarget : std::uint8_t;

/// The fleets' line of a campaign's log: the blockading and the new warship fleets counted as
/// Arabic counts them ("أسطولان يحاصران …", "3 أساطيل حربية جديدة").
std::string campaignFleetsLine(std::int64_t blockading, std::int64_t made, const std::string& target,
                               bool superiority);

class CampaignPhases {
 public:
  explicit CampaignPhases(Sim& sim);
  /// Counts for log lines: "1.5 مليار", "2.0 مليون", "3.0 ألف", "999".
  static std::string fmt(double n);

  void _war(Campaign& c);
  /// The active war in which the target is among the attacker's enemies, or null.
  War* _theWar(const Campaign& c) const;
  /// The target provinces, in order, free of a nuclear scar and still the target's.
  std::vector<int> _left(const Campaign& c) const;
  std::int64_t _enemySoldiersAt(const Campaign& c, int province) const;
  bool _hasDefense(int province) const;
  void _naval(Campaign& c);
  StrikeResult _fromSea(const Campaign& c, int province, StrikeTarget kind, std::int64_t count);
  void _missiles(Campaign& c, const std::vector<int>& left, bool quiet = false);
  void _invade(Campaign& c, bool quiet = false);
  // The invasion's steps.
  /// A supplied campaign's attacker gets its goods and readiness back to the floor.
  void _resupply(const Campaign& c);
  /// One of the attacker's armies is on its way to the province, or holds it.
  bool _armyComing(const Campaign& c, int province) const;
  /// The attacker's armies free to march: standing, large enough, out of battle, at home.
  std::vector<std::int64_t> _idleArmies(const Campaign& c);
  /// The quickest feasible plan of the army, ties to the earlier mode; the first blocker met goes to reason.
  std::optional<DeployPlan> _bestPlan(const Army& army, int target, std::optional<std::string>* reason);
  Army* _armyById(std::int64_t id);
  /// Sends the nearest idle army that can reach the target; true when one went.
  bool _sendIdle(const Campaign& c, std::vector<std::int64_t>& idle, int target);
  /// Where a new force may start: the nearest own provinces, the capital and two coasts.
  std::vector<int> _invasionStarts(const Campaign& c, int target) const;
  /// A share of the attacker's depots of the land types.
  UnitMap _depotForce(const Campaign& c, const std::vector<UnitType>& landTypes, std::int64_t share) const;
  /// The template scaled to the enemies at and around the target, put into the attacker's depots.
  UnitMap _suppliedForce(const Campaign& c, int target, const UnitMap& templ, double templatePower);
  /// Raises the force at the first start that can reach the target and sends it; true when it went,
  /// else the force is back in the depots and reason says why.
  bool _sendNewForce(const Campaign& c, const UnitMap& force, const std::vector<int>& starts, int target,
                     const std::string& targetName, std::optional<std::string>& reason);

  /// The land types a campaign's force may hold in this world.
  std::vector<UnitType> _landTypes() const;

 protected:
  /// Fewer soldiers than this make no army worth sending, nor a target worth another wave.
  static constexpr std::int64_t kFewestSoldiers = 1'000;
  /// Adds to the depot without passing the largest count.
  static void _supplyDepot(CountryState& c, UnitType type, std::int64_t n);
  std::string _name(int country) const;
  std::int64_t _today() const;
  bool _medieval() const;
  Sim& sim_;

 private:
  ScopedEra era_;
};

}  // namespace dravik
