#include "core/server_text.h"

namespace dravik {

bool isBidiControl(char32_t c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F ||
         c == 0x061C;
}

QString oneLineText(const QString& text) {
  QString out;
  out.reserve(text.size());
  // Every mark is one UTF-16 unit, none a surrogate.
  for (QChar c : text)
    if (!isBidiControl(c.unicode())) out += c;
  return out;
}

bool stripBidiControls(std::string& text) {
  // In UTF-8 the marks are E2 80 8E–8F, E2 80 AA–AE, E2 81 A6–A9 and D8 9C; a lead byte never follows
  // inside another character, so matching bytes is matching characters.
  const auto mark = [&](std::size_t i) -> std::size_t {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    if (b(0) == 0xD8 && i + 1 < text.size() && b(1) == 0x9C) return 2;
    if (b(0) != 0xE2 || i + 2 >= text.size()) return 0;
    if (b(1) == 0x80 && (b(2) == 0x8E || b(2) == 0x8F || (b(2) >= 0xAA && b(2) <= 0xAE))) return 3;
    if (b(1) == 0x81 && b(2) >= 0xA6 && b(2) <= 0xA9) return 3;
    return 0;
  };
  std::size_t out = 0;
  bool changed = false;
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t n = mark(i)) {
      i += n;
      changed = true;
      continue;
    }
    text[out++] = text[i++];
  }
  text.resize(out);
  return changed;
}

}  // namespace dravik
