/*
 * Draws a weighted index from the generator's state and hashes text to 32 bits without touching
 * that state. The hash decodes UTF-8 one character at a time and mixes in UTF-16 units, so every
 * decoding step has to advance the index or the loop would not end.
 */
#include "model/rng.h"

namespace dravik {

int GameRng::weighted(std::span<const double> weights) {
  double sum = 0;
  for (double w : weights) {
    if (w > 0) sum += w;
  }
  if (!(sum > 0)) return -1;
  double x = nextDouble() * sum;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] > 0) {
      x -= weights[i];
      // With weights 2, 0, 3 and a draw of 0.5, x starts at 2.5, falls to 0.5, passes over the
      // zero weight, then drops to -2.5 and gives index 2.
      if (x <= 0) return static_cast<int>(i);
    }
  }
  return static_cast<int>(weights.size()) - 1;
}

namespace {

// Decodes one UTF-8 sequence at text[i], advancing i; malformed input gives U+FFFD.
char32_t decodeUtf8(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, minimum = 0x10000;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + static_cast<std::size_t>(extra) >= text.size()) {  // truncated sequence
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    unsigned char b = byte(i + static_cast<std::size_t>(k));
    if ((b & 0xC0) != 0x80) {
      // Only the lead byte is consumed, so the byte that broke the sequence is decoded afresh as a
      // possible start.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  // Overlong forms, surrogates and values past U+10FFFF are refused after the whole sequence is
  // consumed, so each counts as one U+FFFD.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

}  // namespace

std::uint32_t stableHash(std::string_view utf8) {
  std::uint32_t h = 0x811C9DC5u;
  const auto mix = [&](std::uint32_t unit) { h = (h ^ unit) * 16777619u; };
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = decodeUtf8(utf8, i);
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600 here, which mixes as 0xD83D and then 0xDE00.
      cp -= 0x10000;
      mix(0xD800u + static_cast<std::uint32_t>(cp >> 10));
      mix(0xDC00u + static_cast<std::uint32_t>(cp & 0x3FF));
    } else {
      mix(static_cast<std::uint32_t>(cp));
    }
  }
  return h;
}

}  // namespace dravik
