#pragma once
// The catalogue of random and chained events read from "assets/data/events.json"
// (or "medieval_events.json"). Conditions and effects are kept as read; the event
// system gives them their meaning. A finished catalogue is read-only.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/json_fwd.h"
#include "model/text_hash.h"

namespace dravik {

// The records hold JSON objects, which this header only forward-declares, so
// their special members live in events.cpp.

struct EventChoiceDef {
  std::string labelAr;
  double aiWeight = 1;
  std::vector<json::object> effects;

  EventChoiceDef();
  ~EventChoiceDef();
  EventChoiceDef(const EventChoiceDef&);
  EventChoiceDef(EventChoiceDef&&) noexcept;
  EventChoiceDef& operator=(const EventChoiceDef&);
  EventChoiceDef& operator=(EventChoiceDef&&) noexcept;
};

struct EventChainDef {
  std::string eventId;
  int delayDays = 30;
  double chance = 1;
  std::optional<int> onChoice;  // only this choice (by position) leads on
};

struct EventDef {
  std::string id;
  std::string category = "political";
  std::string titleAr;
  std::string bodyAr;
  std::string icon = "info";
  double weight = 1;  // 0 or less: never drawn at random
  int minYear = 2026;
  int cooldownDays = 720;
  bool once = false;
  std::vector<json::object> conditions;
  std::vector<EventChoiceDef> choices;
  std::optional<EventChainDef> chain;

  EventDef();
  ~EventDef();
  EventDef(const EventDef&);
  EventDef(EventDef&&) noexcept;
  EventDef& operator=(const EventDef&);
  EventDef& operator=(EventDef&&) noexcept;
};

struct EventCatalog {
  std::vector<EventDef> events;  // file order
  /// Event id to position in events; of two equal ids the later event wins.
  TextMap<std::size_t> byId;

  EventCatalog() = default;
  explicit EventCatalog(std::vector<EventDef> events);

  /// Reads a catalogue file's whole text; throws JsonFormatError on malformed input.
  static EventCatalog parse(std::string_view text);

  /// The event with this id (the last one of that id), or nullptr.
  const EventDef* find(std::string_view id) const;
};

}  // namespace dravik
