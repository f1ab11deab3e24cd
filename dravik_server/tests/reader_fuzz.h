#pragma once
// One input through every reader of the server's files and options. A reader
// may refuse the input (throw) or fall back to defaults; it must never crash,
// hang or leak, which the sanitizers watch.

#include <string_view>

namespace dravik::testing {

void fuzzServerReaders(std::string_view data);

}  // namespace dravik::testing
