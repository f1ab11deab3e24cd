#pragma once
// Small records of the military world: land battles under way and finished,
// missile and air strike reports, bases on foreign soil and airfield grants.

#include <cstdint>
#include <string>

#include "model/enums.h"
#include "model/json_fwd.h"
#include "model/map_types.h"
#include "model/ordered_map.h"

namespace dravik {

// The same alias as in model/json_util.h, repeated so this header stays light.

struct Battle {
  int province;
  int attacker;
  int defender;
  int startDay;
  double attackerLoss = 0;  // money value of the units lost
  double defenderLoss = 0;
  std::int64_t attackerCasualties = 0;  // soldiers lost
  std::int64_t defenderCasualties = 0;
  UnitMap attackerForces;  // per type, the largest force brought in on any day
  UnitMap defenderForces;
  UnitMap attackerLostUnits;
  UnitMap defenderLostUnits;
  double balance = 0;  // attacker's organisation minus the defender's, -1..1
  int lastDay = 0;

  Battle(int attacker, int defender, int province, int startDay);

  json::object toJson() const;
  static Battle fromJson(const json::value& v);
};

/// A finished battle kept for the reports; never changes once made.
struct BattleRecord {
  UnitMap attackerForces;
  UnitMap defenderForces;
  UnitMap attackerLostUnits;
  UnitMap defenderLostUnits;
  int day = 0;  // the day the battle ended
  int province = 0;
  int attacker = 0;
  int defender = 0;
  int winner = -1;  // -1 when the winning side had no army
  std::int64_t attackerCasualties = 0;
  std::int64_t defenderCasualties = 0;
  double attackerLoss = 0;  // saved as whole numbers
  double defenderLoss = 0;
  int days = 0;  // end day - start day + 1

  json::object toJson() const;
  static BattleRecord fromJson(const json::value& v);
};

/// One missile strike or air mission, for the strike animations and list.
struct StrikeReport {
  int day = 0;
  int attacker = 0;
  int from = -1;  // -1 when no launch province applies
  int target = 0;
  std::int64_t launched = 0;     // missiles, or sorties for an air mission
  std::int64_t intercepted = 0;  // missiles, or aircraft shot down
  std::string text;

  json::object toJson() const;
  static StrikeReport fromJson(const json::value& v);
};

struct ForeignBase {
  std::int64_t id;
  int owner;
  int host;
  int province;
  BaseKind kind;
  int readyDay;  // before it the base counts for nothing
  UnitMap missiles;
  bool banned = false;  // the host forbids attacks launched from the base
  int violations = 0;   // attacks in breach of the ban
  int lastAttack = -1;

  ForeignBase(std::int64_t id, int owner, int host, int province, BaseKind kind, int readyDay);

  json::object toJson() const;
  static ForeignBase fromJson(const json::value& v);
};

/// A host country letting a guest's aircraft use its airfields.
struct AirHost {
  int guest = 0;
  int host = 0;
  int day = 0;

  json::object toJson() const;
  static AirHost fromJson(const json::value& v);
};

}  // namespace dravik
