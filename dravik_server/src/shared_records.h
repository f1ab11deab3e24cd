#pragma once
// The small readers the shared records, the registry and their routes have in common:
// a value as text, a text field, and the forms a stored code is shown in (trimmed text and its
// length come with request_text.h).

#include <algorithm>
#include <string>
#include <string_view>

#include "model/json_util.h"
#include "request_text.h"

namespace dravik {

inline constexpr std::size_t kSrKeyLength = 24;
inline constexpr std::size_t kSrRegistryKeyLength = 40;
inline constexpr std::size_t kSrShortestRegistryKey = 24;
inline constexpr std::size_t kSrLongestWord = 40;
inline const char* const kSrShown = "…";

inline std::string _srText(const json::value* v) {
  if (!v || v->is_null()) return {};
  return v->is_string() ? std::string(v->get_string()) : writeJson(*v);
}

inline std::string _srTail(std::string_view clear) {
  return std::string(clear.substr(clear.size() > 4 ? clear.size() - 4 : 0));
}

// A stored code as the page sees it: "…" and the last four characters of the clear code.
inline std::string _srShownKey(const std::string& stored, const std::string& tail) {
  return stored.empty() ? std::string() : kSrShown + tail;
}

inline std::string _srField(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_string() ? std::string(v->get_string()) : std::string();
}

}  // namespace dravik
