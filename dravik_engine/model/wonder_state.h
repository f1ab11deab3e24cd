#pragma once
// The wonder race as the world holds it: who owns each wonder and the running
// constructions. The race's rules live with the wonder system.

#include <cstdint>
#include <vector>

#include "model/enum_table.h"
#include "model/json_fwd.h"
#include "model/ordered_map.h"

namespace dravik {

// clang-format off
#define DRAVIK_WONDER_TYPE_VALUES(X)                                                                  \
  X(space) X(smartCity) X(canal) X(fusion) X(researchHub) X(missileShield) X(foodBelt) X(arsenal) \
  X(tourismCapital) X(cyberCommand) X(deepMining)
// clang-format on
DRAVIK_ENUM(WonderType, DRAVIK_WONDER_TYPE_VALUES)

struct WonderProject {
  int c = 0;  // building country
  WonderType w = WonderType::space;
  int sd = 0;      // game day it started
  int n = 0;       // game days of progress it needs, fixed at the start
  double pd = 0;   // money paid, millions
  double p = 0;    // progress in days of work
  bool h = false;  // the half-way announcement was made

  /// Share of the work done: 1 when nothing is needed, else p / n clamped to [0, 1].
  double fraction() const;

  json::object toJson() const;
  static WonderProject fromJson(const json::value& v);
  bool operator==(const WonderProject&) const = default;
};

struct WonderState {
  OrderedMap<WonderType, int> owners;
  OrderedMap<WonderType, std::int64_t> completedOn;
  std::vector<WonderProject> projects;

  /// No wonder owned and no project running (completion days are not looked at).
  bool isEmpty() const { return owners.empty() && projects.empty(); }

  json::object toJson() const;
  /// Anything but an object gives an empty record.
  static WonderState fromJson(const json::value& v);
  bool operator==(const WonderState&) const = default;
};

}  // namespace dravik
