#include "engine/chat_filter.h"

namespace dravik {

std::pair<std::string, int> ChatFilter::clean(std::string_view text) {
  // not yet: the list of foul words and their masking
  return {std::string(text), 0};
}

}  // namespace dravik
