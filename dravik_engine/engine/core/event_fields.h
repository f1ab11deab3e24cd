#pragma once
// Reading the keys of one catalogue condition or effect, as the event system
// interprets them: a number that is missing or not a number counts as the fallback.

#include <optional>
#include <string_view>

#include "model/json_util.h"

namespace dravik {

inline double fieldNumber(const json::object& o, std::string_view key, double fallback = 0) {
  const json::value* v = o.if_contains(key);
  return v && isJsonNumber(*v) ? jsonReal(*v) : fallback;
}

inline std::optional<double> fieldNumberIf(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  if (!v || !isJsonNumber(*v)) return std::nullopt;
  return jsonReal(*v);
}

/// The text at key, or empty.
inline std::string_view fieldText(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  if (!v || !v->is_string()) return {};
  const json::string& s = v->get_string();
  return {s.data(), s.size()};
}

/// True when the array at key holds the text.
inline bool fieldListHolds(const json::object& o, std::string_view key, std::string_view text) {
  const json::value* v = o.if_contains(key);
  if (!v || !v->is_array()) return false;
  for (const json::value& item : v->get_array()) {
    if (item.is_string() && item.get_string() == text) return true;
  }
  return false;
}

}  // namespace dravik
