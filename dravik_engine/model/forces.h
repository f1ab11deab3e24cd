#pragma once
// The standing forces of a country: land armies, fleets and air wings. The
// engine systems move, supply and fight them; these records hold their state
// and their saved forms.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/enums.h"
#include "model/json_fwd.h"
#include "model/map_types.h"
#include "model/ordered_map.h"

namespace dravik {

// The same alias as in model/json_util.h, repeated so this header stays light.

struct Army {
  /// Marks provisions that are not counted (the supply rules read one full period).
  static constexpr double kProvisionsUncounted = -999;

  std::int64_t id;
  int owner;
  std::string name;
  int province;
  UnitMap units;
  double organization = 1;
  double morale = 0.8;
  double supply = 1;
  double provisions = kProvisionsUncounted;
  bool autoSupply = false;
  bool allyGuard = false;
  double experience = 0;
  ArmyStance stance = ArmyStance::balanced;
  std::vector<int> path;  // provinces still to march through, the next one first
  double moveProgress = 0;
  double legDays = 0;
  int seaTarget = -1;
  double seaDaysLeft = 0;
  bool amphibious = false;
  std::optional<std::int64_t> operation;  // only a loaded save sets it
  bool retreating = false;
  int embarkAt = -1;
  int landingGoal = -1;
  bool airlift = false;
  double transitDays = 0;
  int transitFrom = -1;

  Army(std::int64_t id, int owner, std::string name, int province, UnitMap units);

  /// Adds n (possibly negative) of a type; a count that falls to 0 or below leaves the map.
  void add(UnitType type, std::int64_t n);
  std::int64_t count(UnitType type) const;
  std::int64_t soldiers() const;
  bool isEmpty() const;
  bool moving() const;

  json::object toJson() const;
  /// The same form into an object sink of model/json_out.h.
  template <class Obj>
  void writeFields(Obj& o) const;
  static Army fromJson(const json::value& v);
};

struct Fleet {
  std::int64_t id;
  int owner;
  int base;  // while sailing, the port it left
  UnitMap units;
  FleetMission mission = FleetMission::patrol;
  std::optional<int> targetCountry;
  std::optional<std::string> targetStrait;
  double readiness = 1;
  int sailTo = -1;
  int sailFrom = -1;
  double sailDays = 0;
  double sailLeft = 0;
  UnitMap aircraft;  // on the fleet's decks
  int lastAttack = -1;

  Fleet(std::int64_t id, int owner, int base, FleetMission mission = FleetMission::patrol,
        UnitMap units = {});

  void add(UnitType type, std::int64_t n);
  std::int64_t count(UnitType type) const;
  std::int64_t total() const;

  json::object toJson() const;
  /// The same form into an object sink of model/json_out.h.
  template <class Obj>
  void writeFields(Obj& o) const;
  static Fleet fromJson(const json::value& v);
};

struct AirWing {
  std::int64_t id;
  int owner;
  int base;  // the destination while in transit
  UnitMap units;
  AirMission mission = AirMission::support;
  std::optional<int> target;
  double readiness = 1;
  int arrivalDay = -1;
  std::optional<std::int64_t> toFleet;

  AirWing(std::int64_t id, int owner, int base, AirMission mission = AirMission::support, UnitMap units = {});

  void add(UnitType type, std::int64_t n);
  std::int64_t count(UnitType type) const;
  std::int64_t total() const;
  bool flying() const;

  json::object toJson() const;
  /// The same form into an object sink of model/json_out.h.
  template <class Obj>
  void writeFields(Obj& o) const;
  static AirWing fromJson(const json::value& v);
};

}  // namespace dravik
