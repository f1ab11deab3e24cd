/*
 * Throws a std::logic_error whose message opens with the given operation name.
 */
#include "engine/core/unfinished.h"

#include <stdexcept>

namespace dravik {

void unfinishedRecord(const char* operation) {
  throw std::logic_error(std::string(operation) + " is not available yet");
}

}  // namespace dravik
