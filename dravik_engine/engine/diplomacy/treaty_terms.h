#pragma once
// Reading the free-form terms of a treaty. Terms come from saves, commands and
// the computer opponents alike, so each reader answers a fallback for a key
// that is missing or of the wrong kind instead of failing.

#include <boost/json/object.hpp>

#include <cmath>
#include <optional>
#include <string_view>

#include "model/enums.h"
#include "model/wars.h"

namespace dravik::terms {

/// The value under the key, or nullptr. Terms hold a few keys, and the daily
/// steps read them for every treaty: a walk in place beats the library's lookup.
inline const json::value* find(const json::object& terms, std::string_view key) {
  for (const json::key_value_pair& entry : terms)
    if (entry.key() == key) return &entry.value();
  return nullptr;
}

/// A finite number under the key, else the fallback.
inline double real(const json::object& terms, std::string_view key, double fallback = 0) {
  const json::value* v = find(terms, key);
  if (!v || !v->is_number()) return fallback;
  const double x = v->to_number<double>();
  return std::isfinite(x) ? x : fallback;
}

/// The good named under "good", when it is one.
inline std::optional<Good> good(const json::object& terms) {
  const json::value* v = find(terms, "good");
  if (!v || !v->is_string()) return std::nullopt;
  return fromName<Good>(v->get_string());
}

/// A whole country index under the key, when there is one.
inline std::optional<int> country(const json::object& terms, std::string_view key) {
  const json::value* v = find(terms, key);
  if (!v || !v->is_number()) return std::nullopt;
  const double x = v->to_number<double>();
  if (!std::isfinite(x) || x != std::floor(x) || x < -1 || x > 1e6) return std::nullopt;
  return static_cast<int>(x);
}

inline bool flag(const json::object& terms, std::string_view key) {
  const json::value* v = find(terms, key);
  return v && v->is_bool() && v->get_bool();
}

/// The share of a supply contract's price that is paid, by the good's category.
double paymentShare(Good good);

/// The Arabic name of the treaty type in the current era.
std::string treatyName(TreatyType type);

}  // namespace dravik::terms
