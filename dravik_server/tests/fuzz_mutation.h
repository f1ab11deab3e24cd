#pragma once
// One step of the bounded fuzz drivers: a seed input with one to four random
// edits (a byte replaced by a special, bytes cut, a special put in, the rest
// dropped).

#include <random>
#include <string>
#include <string_view>

namespace dravik::testing {

inline std::string mutated(std::string input, std::mt19937& random, std::string_view specials) {
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int e = 0; e < edits && !input.empty(); ++e) {
    const std::size_t at = random() % input.size();
    switch (random() % 4) {
      case 0:
        input[at] = specials[random() % specials.size()];
        break;
      case 1:
        input.erase(at, 1 + random() % 8);
        break;
      case 2:
        input.insert(at, 1, specials[random() % specials.size()]);
        break;
      default:
        input.resize(at);
        break;
    }
  }
  return input;
}

}  // namespace dravik::testing
