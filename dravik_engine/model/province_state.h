#pragma once
// The changing state of one province: who owns and who holds it, its people,
// its buildings and deposits, a running siege or sale, and the lasting scar of
// a nuclear strike. The engine systems own every rule that changes it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/enums.h"
#include "model/json_fwd.h"
#include "model/ordered_map.h"
#include "model/stamped_list.h"

namespace dravik {

/// One building standing in a province.
struct BuildingInstance {
  BuildingType type = BuildingType::oilField;
  std::int64_t level = 1;
  double condition = 1;  // state of repair 0..1; scales output and effects

  json::object toJson() const;
  /// The same form into an object sink of model/json_out.h.
  template <class Obj>
  void writeFields(Obj& o) const;
  static BuildingInstance fromJson(const json::value& v);
  bool operator==(const BuildingInstance&) const = default;
};

using BuildingList = StampedList<BuildingInstance>;

/// The record of a nuclear strike, set once when it lands.
struct NuclearScar {
  int attacker = -1;
  std::int64_t day = 0;
  double killed = 0;
  double populationBefore = 0;

  json::object toJson() const;
  static NuclearScar fromJson(const json::value& v);
  bool operator==(const NuclearScar&) const = default;
};

struct ProvinceState {
  ProvinceState(int index, int owner, double population);

  int index;
  int owner;          // -1: neutral land
  int occupier = -1;  // -1: not occupied
  double population;
  double unrest = 0;
  std::int64_t infrastructure = 1;  // 0..8
  std::int64_t slots = 6;
  BuildingList buildings;  // in the order they were built
  OrderedMap<std::string, std::int64_t> deposits;
  double siegeDays = 0;
  int besieger = -1;
  int soldBy = -1;                // set together with sellerUntil
  std::int64_t sellerUntil = -1;  // last day of the seller's truce
  std::int64_t lastCombat = -9999;
  double builtGdp = 0;
  std::optional<NuclearScar> nuclearScar;  // never cleared: the land stays uninhabitable
  int takenBy = -1;                        // the owner for which takenBuildings was counted
  OrderedMap<BuildingCategory, std::int64_t> takenBuildings;

  /// The occupier when there is one, else the owner (-1 for neither).
  int controller() const;
  /// The first building of that type, or nullptr.
  /// The province's total of one building effect: value x level x condition over its
  /// buildings, from the current era's catalogue; 0 when none carries it.
  double effect(std::string_view name) const;

  const BuildingInstance* find(BuildingType type) const;
  /// The same building, to be changed: the list takes a fresh stamp when there is one.
  BuildingInstance* findToChange(BuildingType type);

  json::object toJson() const;
  /// The same form into an object sink of model/json_out.h.
  template <class Obj>
  void writeFields(Obj& o) const;
  static ProvinceState fromJson(const json::value& v);
  bool operator==(const ProvinceState&) const = default;
};

}  // namespace dravik
