#pragma once
// The small readers the shared records, the registry and their routes have in common:
// a value as text, trimmed text, a text field, and the forms a stored code is shown in.

#include <algorithm>
#include <string>
#include <string_view>

#include "model/json_util.h"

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

inline std::string _srTrim(std::string s) {
  const char* blanks = " \t\r\n\v\f";
  const auto a = s.find_first_not_of(blanks);
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

inline std::size_t _srChars(std::string_view s) {
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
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
