#pragma once
// What happens to the world beside its countries' own state: catalogue events
// waiting for their day or for a player's choice, world economic crises and the
// world news.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/enums.h"
#include "model/json_fwd.h"
#include "model/ordered_map.h"

namespace dravik {

struct CrisisDef;

/// A catalogue event due to fire for a country on a later day.
struct ScheduledEvent {
  std::string eventId;                   // "e": id in the event catalogue
  std::int64_t country = 0;              // "c"
  std::int64_t day = 0;                  // "d": first day it fires
  std::optional<std::int64_t> province;  // "p"
  std::optional<std::int64_t> neighbor;  // "n"

  json::object toJson() const;
  static ScheduledEvent fromJson(const json::value& v);

  bool operator==(const ScheduledEvent&) const = default;
};

/// An event that fired for a human country and waits for its choice;
/// identified by country, event id and day.
struct PendingEvent {
  std::string eventId;                   // "e"
  std::int64_t country = 0;              // "c"
  std::int64_t day = 0;                  // "d": day it fired
  std::optional<std::int64_t> province;  // "p"
  std::optional<std::int64_t> neighbor;  // "n": for a medieval throne crisis, the claimant
  std::optional<std::string> city;       // "ci"

  json::object toJson() const;
  static PendingEvent fromJson(const json::value& v);

  bool operator==(const PendingEvent&) const = default;
};

/// A world economic crisis, running while `end` is today or later.
struct Crisis {
  std::int64_t id = 0;                              // "id"
  CrisisKind kind = CrisisKind::oilShock;           // "k"
  std::int64_t start = 0;                           // "s"
  std::int64_t end = 0;                             // "u"
  double severity = 1;                              // "sv": 0.7 to 1.3
  OrderedMap<std::int64_t, std::string> responses;  // "r": country -> chosen option id

  /// The catalogue row of this crisis's kind.
  const CrisisDef& def() const;

  json::object toJson() const;
  static Crisis fromJson(const json::value& v);

  bool operator==(const Crisis&) const = default;
};

/// What a news entry may be given besides its day, kind and headline, by name:
/// NewsItem(day, NewsKind::war, title, {.countries = {3, 4}, .importance = 3}).
struct NewsOptions {
  std::string bodyAr;
  std::vector<std::int64_t> countries;
  std::int64_t importance = 1;
  std::optional<std::int64_t> province;
};

/// One entry of the world news.
struct NewsItem {
  NewsItem(std::int64_t day, NewsKind kind, std::string titleAr, NewsOptions options = {});

  std::int64_t day;                      // "d"
  std::string titleAr;                   // "t"
  std::string bodyAr;                    // "b"
  NewsKind kind;                         // "k"
  std::int64_t importance;               // "i": 1 minor to 3 major
  std::vector<std::int64_t> countries;   // "c"
  std::optional<std::int64_t> province;  // "p"

  json::object toJson() const;
  static NewsItem fromJson(const json::value& v);

  bool operator==(const NewsItem&) const = default;
};

}  // namespace dravik
