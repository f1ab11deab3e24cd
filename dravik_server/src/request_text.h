#pragma once
// Text a request brings, read alike by every route: its ends trimmed of white space, and its length
// in characters (UTF-8 code points) rather than bytes.

#include <algorithm>
#include <string>
#include <string_view>

namespace dravik {

inline std::string trimmedText(std::string s) {
  const char* blanks = " \t\r\n\v\f";
  const auto a = s.find_first_not_of(blanks);
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

inline std::size_t charCount(std::string_view s) {
  return static_cast<std::size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace dravik
