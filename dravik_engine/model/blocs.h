#pragma once
// Blocs of countries: members and applicants, the roles the leader hands out,
// the war ban with its pending requests, the treasury and its log, pacts with
// other blocs and the votes for a new leader.

#include <cstdint>
#include <string>
#include <vector>

#include "model/enums.h"
#include "model/json_fwd.h"
#include "model/ordered_map.h"

namespace dravik {

struct BlocRole {
  std::int64_t id = 0;  // unique within its bloc
  std::string name;
  std::vector<BlocPower> powers;  // a set, in insertion order

  json::object toJson() const;
  static BlocRole fromJson(const json::value& v);
  bool operator==(const BlocRole&) const = default;
};

/// One movement of money or equipment in a bloc's log.
struct BlocEntry {
  std::int64_t day = 0;
  bool outflow = false;     // a payment to a member; false for a donation into the treasury
  std::int64_t member = 0;  // the receiver of a payment, or the donor
  std::int64_t by = 0;      // who made the movement
  double amount = 0;
  std::string note;

  json::object toJson() const;
  static BlocEntry fromJson(const json::value& v);
  bool operator==(const BlocEntry&) const = default;
};

/// A member's request to go to war while the war ban holds.
struct BlocWarAsk {
  std::int64_t id = 0;
  std::int64_t member = 0;
  std::int64_t target = 0;
  std::string goal;  // a WarGoalType name, kept as text
  std::int64_t day = 0;

  json::object toJson() const;
  static BlocWarAsk fromJson(const json::value& v);
  bool operator==(const BlocWarAsk&) const = default;
};

struct Bloc {
  std::string id;
  std::string name;
  std::string kind;                   // "military", "economic", "political", "comprehensive" or "energy"
  std::int64_t color = 0;             // 32-bit ARGB
  std::vector<std::int64_t> members;  // in joining order
  std::int64_t leader = 0;
  std::int64_t founded = 0;
  std::vector<std::int64_t> applicants;
  std::vector<BlocRole> roles;
  OrderedMap<std::int64_t, std::int64_t> holders;  // member -> role id
  bool warBan = false;
  std::vector<BlocWarAsk> warAsks;  // oldest first
  double treasury = 0;
  std::vector<BlocEntry> log;                          // oldest first
  OrderedMap<std::string, std::int64_t> pacts;         // other bloc id -> -1 (no end) or the day it lapses
  OrderedMap<std::int64_t, std::int64_t> leaderVotes;  // voter -> candidate

  bool military() const;
  bool economic() const;
  /// The role the country holds, or nullptr. Points into `roles`.
  const BlocRole* roleOf(std::int64_t country) const;
  /// The leader can do anything; another member what its role grants; others nothing.
  bool can(std::int64_t country, BlocPower power) const;

  json::object toJson() const;
  static Bloc fromJson(const json::value& v);
  bool operator==(const Bloc&) const = default;
};

}  // namespace dravik
