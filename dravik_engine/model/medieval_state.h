#pragma once
// The part of a world that only the campaign of 1200 uses: royal houses,
// royal marriages, tribute paid and the historical calendar already played.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/json_fwd.h"
#include "model/ordered_map.h"

namespace dravik {

struct RoyalHouse {
  std::string dynasty;              // "d"
  std::string title;                // "t"
  std::string ruler;                // "r": "مجلس الأمراء" while the throne is vacant
  std::int64_t rulerBorn = 0;       // "rb": year
  std::optional<std::string> heir;  // "h"
  std::int64_t heirBorn = 0;        // "hb": year, meaningful only with an heir
  std::int64_t regencyUntil = -1;   // "rg": -1 no regency
  std::int64_t crisisUntil = -1;    // "cr": last day of a throne struggle; -1 none
  std::int64_t claimant = -1;       // "cl": -1 none
  std::int64_t reignSince = 1200;   // "rs": year

  json::object toJson() const;
  static RoyalHouse fromJson(const json::value& v);

  bool operator==(const RoyalHouse&) const = default;
};

struct RoyalMarriage {
  std::int64_t first = 0;   // "a": the country that arranged it
  std::int64_t second = 0;  // "b"
  std::int64_t day = 0;     // "d"
  std::string text;         // "t"

  json::object toJson() const;
  static RoyalMarriage fromJson(const json::value& v);

  bool operator==(const RoyalMarriage&) const = default;
};

struct MedievalState {
  OrderedMap<std::int64_t, RoyalHouse> houses;  // "h": country -> house
  std::vector<RoyalMarriage> marriages;         // "m": in the order made
  OrderedMap<std::int64_t, double> tribute;     // "p": vassal -> paid so far, at full precision
  std::vector<std::string> calendarDone;        // "x": a set, in insertion order

  json::object toJson() const;
  /// Null reads as an empty state.
  static MedievalState fromJson(const json::value& v);

  /// The other party of each of the country's marriages, in order, repeats kept.
  std::vector<std::int64_t> spousesOf(std::int64_t country) const;
  bool married(std::int64_t a, std::int64_t b) const;

  bool operator==(const MedievalState&) const = default;
};

}  // namespace dravik
