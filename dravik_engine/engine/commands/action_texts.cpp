// Text helpers shared by the command rows.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "data/world_atlas.h"
#include "engine/commands/actions.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "model/json_util.h"

namespace dravik::actions {

std::string wholeMillions(double millions) {
  return wholeNumber(millions);
}

std::string provinceName(CommandExecutor& x, int province) {
  return x.sim().atlas().provinces[static_cast<std::size_t>(province)].nameAr;
}

std::size_t textLength(std::string_view text) {
  // Every UTF-8 lead byte starts one code unit, a four-byte sequence two.
  std::size_t units = 0;
  for (char ch : text) {
    auto byte = static_cast<unsigned char>(ch);
    if ((byte & 0xC0) == 0x80) continue;
    units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

}  // namespace dravik::actions
