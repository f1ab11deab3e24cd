#pragma once
// The program's command-line arguments as the game sees them: UTF-8 texts,
// without the program path and without the options Qt took for itself.

#include <string>
#include <string_view>
#include <vector>

namespace dravik {

/// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool isValidUtf8(std::string_view text);
/// argv[1..argc) in order; an argument that is not valid UTF-8 becomes the empty text.
std::vector<std::string> utf8Arguments(int argc, const char* const* argv);

/// The arguments the entry point was started with; empty before it runs.
const std::vector<std::string>& appArguments();
void setAppArguments(std::vector<std::string> arguments);

}  // namespace dravik
