#pragma once
// One account of a round server: its secret token, device, leader name, gold
// and medals, personal details, the owner's marks, its place in the current
// round and team, and its codes. Saved as one object of "players.json".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/json_fwd.h"
#include "model/ordered_map.h"
#include "online/utc_time.h"

#include <boost/json/object.hpp>

namespace dravik {

struct PlayerRecord {
  std::string token;
  std::string device;  // "#old" appended when another account took the device over
  std::string rec;     // recovery code
  std::string name;
  UtcTime joined{};
  UtcTime seen{};
  std::optional<std::int64_t> country;  // led in round `round`
  std::int64_t round = 0;
  std::vector<json::object> medals;
  std::int64_t gold = 0;
  bool sup = false;
  bool ie = false;  // exempt from the away rule
  bool ban = false;
  bool susp = false;
  std::string banR;
  OrderedMap<std::string, std::int64_t> uses;  // store item uses on usesDay
  std::string usesDay;
  std::string freeDay;
  std::optional<std::int64_t> aOf;   // assists this country's leader in round aRnd
  std::optional<std::int64_t> aPen;  // asked to join that country's team
  std::int64_t aRnd = 0;
  std::vector<std::string> tRoles;
  std::string tId;
  std::string tCode;
  std::int64_t tCodeR = 0;
  std::string rc;  // own invite code
  std::string rb;  // token of the inviter
  bool rp = false;
  std::string tvC;
  std::optional<UtcTime> tvU;
  bool reg = false;
  std::string rn;
  std::string ph;
  std::int64_t age = 0;
  std::string sex;
  std::string res;
  std::optional<UtcTime> rat;
  std::string ip;

  PlayerRecord() = default;
  PlayerRecord(std::string token, std::string device, std::string name, UtcTime now);

  json::object toJson() const;
  /// Throws JsonFormatError naming the key for a missing or mistyped required key.
  static PlayerRecord fromJson(const json::value& v);
  json::object profileJson() const;
  json::object contactJson() const;

  /// The UTC date of the moment, "2026-03-01".
  static std::string today(UtcTime now);
  /// The uses of the item on today's date; 0 on any other day.
  std::int64_t usedToday(std::string_view item, UtcTime now) const;
  /// Counts one use of the item today, starting the day's counts afresh on a new date.
  void markUse(std::string_view item, UtcTime now);
  std::int64_t roundId() const { return round; }
  void setRoundId(std::int64_t id) { round = id; }

  bool operator==(const PlayerRecord&) const = default;
};

}  // namespace dravik
