#pragma once
// The word filter that masks foul words in every text other players read.

#include <string>
#include <string_view>
#include <utility>

namespace dravik {

class ChatFilter {
 public:
  /// The text with foul words masked by "*", and the number of words masked.
  static std::pair<std::string, int> clean(std::string_view text);
};

}  // namespace dravik
