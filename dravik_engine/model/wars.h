#pragma once
// Wars between two sides of countries and treaties between two countries, with
// the Arabic names of treaty types and war goals for the current era.

#include <boost/json/object.hpp>  // treaty terms are free-form JSON held by value

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/enums.h"
#include "model/json_fwd.h"
#include "model/ordered_map.h"

namespace dravik {

struct War {
  std::int64_t id = 0;
  std::string name;
  std::vector<std::int64_t> attackers;  // the first is the attackers' leader
  std::vector<std::int64_t> defenders;  // the first is the defenders' leader
  std::int64_t startDay = 0;
  WarGoalType goal = WarGoalType::annexProvinces;
  bool justified = true;
  double score = 0;  // attackers' view, -100..100
  OrderedMap<std::int64_t, double> armyBattles;
  OrderedMap<std::int64_t, std::int64_t> losses;
  std::int64_t attackerWins = 0;
  std::int64_t defenderWins = 0;
  std::int64_t ceasefireUntil = -1;
  bool active = true;
  std::optional<std::int64_t> endDay;
  std::optional<std::string> result;

  bool involves(std::int64_t country) const;
  bool onAttackerSide(std::int64_t country) const;
  /// The country's own side list itself (empty for an outsider). Copy it before
  /// changing the war while walking it.
  const std::vector<std::int64_t>& alliesOf(std::int64_t country) const;
  /// The other side's list itself (empty for an outsider).
  const std::vector<std::int64_t>& enemiesOf(std::int64_t country) const;
  bool areEnemies(std::int64_t a, std::int64_t b) const;
  /// The first attacker, or -1 when the side is empty.
  std::int64_t leaderA() const;
  /// The first defender, or -1 when the side is empty.
  std::int64_t leaderD() const;

  json::object toJson() const;
  static War fromJson(const json::value& v);
  bool operator==(const War&) const = default;
};

struct Treaty {
  std::int64_t id = 0;
  TreatyType type = TreatyType::freeTrade;
  std::int64_t a = 0;  // for base rights and naval ports, the holder of the base
  std::int64_t b = 0;  // for a vassal treaty, the follower
  std::int64_t startDay = 0;
  std::optional<std::int64_t> endDay;  // none: permanent
  json::object terms;
  bool active = true;

  /// b for a, and a for anyone else (a country outside the treaty included).
  std::int64_t other(std::int64_t country) const { return country == a ? b : a; }

  json::object toJson() const;
  /// The same form into an object sink of model/json_out.h.
  template <class Obj>
  void writeFields(Obj& o) const;
  static Treaty fromJson(const json::value& v);
  bool operator==(const Treaty&) const = default;
};

/// Base rights and naval ports put one party's forces on the other's land.
bool hostsBases(TreatyType type);

// Name tables for the current era, in enumeration order. Each call returns a
// copy, so a caller may keep or change it without touching the constant table.
OrderedMap<TreatyType, std::string> treatyNames();
OrderedMap<TreatyType, std::string> treatyDescriptions();
OrderedMap<WarGoalType, std::string> warGoalNames();

}  // namespace dravik
