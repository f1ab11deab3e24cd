#pragma once
// The summary of an online round that its server hands out (public route,
// join reply, WebSocket greeting, every state message) and that the online
// client reads its clock, lobby and leader board from; and the prizes of the
// places at a round's end.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/json_fwd.h"
#include "model/ordered_map.h"
#include "online/utc_time.h"

namespace dravik {

/// One row of a round's leader board.
struct LeaderEntry {
  std::string name;        // "n": the player
  std::string country;     // "c": the atlas id of the player's country
  std::string countryAr;   // "ca": its Arabic name
  double points = 0;       // "s": season points, written rounded to a whole number
  int rank = 0;            // "r": the country's world rank
  bool online = false;     // "o"
  bool supporter = false;  // "g": carries the supporter badge
  bool eligible = true;    // written as "ne": true when the player may not win prizes

  json::object toJson() const;
  static LeaderEntry fromJson(const json::value& v);
  bool operator==(const LeaderEntry&) const = default;
};

/// The summary of one round.
struct RoundInfo {
  std::int64_t id = 0;  // the round's number
  UtcTime start{};
  UtcTime end{};
  int day = 0;                              // the world's game day
  int players = 0;                          // human players in the round
  int max = 0;                              // the round's capacity
  double mpd = 0;                           // real minutes per game day at the present pace
  UtcTime next{};                           // when the next game day begins
  std::vector<LeaderEntry> board;           // best first, as long as the server cut it
  bool friends = false;                     // a friends match
  bool reg = false;                         // in the registration phase
  int regd = 0;                             // players registered so far
  std::vector<std::string> taken;           // atlas ids of the countries players hold
  std::optional<UtcTime> regEnd;            // when registration closes
  std::string mode = "sim";                 // the play mode's id
  bool ng = false;                          // played without gold
  bool fin = false;                         // the round has ended: its results are out and nobody plays it
  OrderedMap<std::string, std::string> nm;  // player name by country atlas id
  std::optional<double> prot;  // real hours of the start protection, 0 for none; none from an older server

  json::object toJson() const;
  static RoundInfo fromJson(const json::value& v);
  bool operator==(const RoundInfo&) const = default;

  /// The time from now to the end; zero once the end is not after now.
  std::chrono::microseconds remaining(UtcTime now) const;
  /// True in the registration phase; after it only while regEnd is set and ahead of now.
  bool canRegister(UtcTime now) const;
};

/// The prize of one place among a round's prize-eligible players.
struct RoundReward {
  int place = 0;  // from 1
  std::string title;
  std::string medal;

  static const RoundReward first;
  static const RoundReward second;
  static const RoundReward third;
  /// Places 4 to 10.
  static RoundReward elite(int place);
  /// The reward of a place; none after the tenth (and below the first).
  static std::optional<RoundReward> ofPlace(int place);
  bool operator==(const RoundReward&) const = default;
};

/// The rewards down a final standing, best first: each eligible player takes
/// the next place, an ineligible one takes none and uses none up. One entry
/// per row, none where the row wins nothing.
std::vector<std::optional<RoundReward>> roundRewards(std::span<const LeaderEntry> standing);

}  // namespace dravik
