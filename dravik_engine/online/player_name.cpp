#include "online/player_name.h"

#include <cstdint>
#include <vector>

namespace dravik {

namespace {

constexpr std::size_t kNameUnits = 24;

// One UTF-8 character at text[i]: its code point and length, or none for a
// byte that does not start a well-formed character (overlong forms and
// surrogates included).
bool nameNextChar(std::string_view text, std::size_t i, char32_t& cp, std::size_t& len) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char c = b(0);
  if (c < 0x80) {
    cp = c;
    len = 1;
    return true;
  }
  if (c >= 0xC2 && c <= 0xDF)
    len = 2, cp = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF)
    len = 3, cp = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4)
    len = 4, cp = c & 0x07;
  else
    return false;
  if (i + len > text.size()) return false;
  for (std::size_t k = 1; k < len; ++k) {
    if ((b(k) & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b(k) & 0x3F);
  }
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
  return !(cp >= 0xD800 && cp <= 0xDFFF);
}

// Controls (C0, DEL and C1), the line and paragraph separators that break a list's row, "<" and ">",
// and the marks that reorder right-to-left text or hide in it.
bool nameDropped(char32_t cp) {
  return cp <= 0x1F || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 || cp == '<' || cp == '>' ||
         cp == 0x200B || cp == 0x200E || cp == 0x200F || cp == 0x061C || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
}

// White space as a trim sees it (the controls and separators are already gone).
bool nameSpace(char32_t cp) {
  return cp == ' ' || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F ||
         cp == 0x205F || cp == 0x3000;
}

struct NameChar {
  std::size_t at;
  std::size_t len;
  char32_t cp;
};

}  // namespace

std::string cleanName(std::string_view name) {
  std::vector<NameChar> kept;
  kept.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    char32_t cp = 0;
    std::size_t len = 0;
    if (!nameNextChar(name, i, cp, len)) {
      ++i;
      continue;
    }
    if (!nameDropped(cp)) kept.push_back({i, len, cp});
    i += len;
  }
  std::size_t first = 0, last = kept.size();
  while (first < last && nameSpace(kept[first].cp)) ++first;
  while (last > first && nameSpace(kept[last - 1].cp)) --last;
  if (first == last) return "قائد";

  std::string out;
  std::size_t units = 0;
  for (std::size_t k = first; k < last; ++k) {
    const std::size_t need = kept[k].cp >= 0x10000 ? 2 : 1;
    if (units + need > kNameUnits) break;
    units += need;
    out.append(name.substr(kept[k].at, kept[k].len));
  }
  return out;
}

}  // namespace dravik
