/*
 * Parses a key as a 64-bit decimal integer, throwing unless the whole text fits: "-7" passes,
 * while "", "+7" and "7x" throw.
 */
#include "model/int_keyed_json.h"

#include <charconv>

namespace dravik {

std::int64_t parseIntKey(std::string_view key) {
  std::int64_t out = 0;
  const char* last = key.data() + key.size();
  auto [ptr, ec] = std::from_chars(key.data(), last, out);
  if (key.empty() || ec != std::errc() || ptr != last) {
    throw JsonFormatError("", "key \"" + std::string(key) + "\" is not an integer");
  }
  return out;
}

}  // namespace dravik
