#pragma once
// Campaigns: the owner's staged attack of one country on chosen
// provinces of another, which the server then carries out day after day, and
// the tool's views and unit gifts. A CampaignRunner holds only the round's Sim; the
// server makes a fresh one for every request and every campaign day.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/json_fwd.h"
#include "model/map_types.h"
#include "online/utc_time.h"
#include "rules/era.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

namespace dravik {

class Sim;
struct Army;
struct DeployPlan;
struct StrikeResult;
struct War;
enum class StrikeTarget : std::uint8_t;

/// One campaign, as held by the server and saved in "finish.json".
struct Campaign {
  static constexpr std::size_t kLogKept = 120;

  std::int64_t id = 0;
  std::int64_t round = 0;
  int by = -1;  // the attacker
  int at = -1;  // the target
  std::vector<int> targets;
  bool supplied = true;
  UtcTime start{};
  std::int64_t startDay = 0;
  int phase = 0;  // the next to run: 0 new, 1 missiles, 2 invasion, 3 follow-up
  std::int64_t nextDay = 0;
  std::string status = "running";
  std::vector<std::string> log;  // oldest first

  bool running() const { return status == "running"; }
  void setStatus(std::string value) { status = std::move(value); }
  /// Appends "يوم <day>: <text>", keeping the newest 120 lines.
  void note(std::int64_t day, const std::string& text);

  json::object toJson() const;
  static Campaign fromJson(const json::value& v);
};

/// The fleets' line of a campaign's log: the blockading and the new warship fleets counted as
/// Arabic counts them ("أسطولان يحاصران …", "3 أساطيل حربية جديدة").
std::string campaignFleetsLine(std::int64_t blockading, std::int64_t made, const std::string& target,
                               bool superiority);

/// A refusal of the tool with its Arabic text; the routes answer it with 400.
struct CampaignRefusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class CampaignRunner {
 public:
  explicit CampaignRunner(Sim& sim);

  /// A new campaign of the attacker on the target, its war declared and its
  /// first phase run; not added to any list. Throws CampaignRefusal.
  Campaign start(int target, int attacker, std::int64_t id, std::int64_t round, bool supply,
                       const std::vector<int>& provinces, UtcTime now);
  /// One game day of the campaign; true when it changed and must be saved.
  bool day(Campaign& c, UtcTime now);
  /// Counts for log lines: "1.5 مليار", "2.0 مليون", "3.0 ألف", "999".
  static std::string fmt(double n);

  // ---- the tool's views and gifts
  json::array catalog() const;
  json::array countries(const std::function<std::optional<std::string>(int)>& leaderOf) const;
  json::object country(int c) const;
  /// Adds the units to the country; the text of what was given. Throws CampaignRefusal.
  std::string give(int c, const UnitMap& units, std::optional<int> province, bool spread);

  // ---- the phases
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
  /// The controlled provinces of the country without a nuclear scar.
  std::vector<int> _ownProvinces(int country) const;

 private:
  std::string _name(int country) const;
  std::int64_t _today() const;
  bool _medieval() const;
  std::int64_t _power(int country) const;
  Sim& sim_;
  ScopedEra era_;
};

}  // namespace dravik
