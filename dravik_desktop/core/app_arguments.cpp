/*
 * Keeps one process-wide list of arguments and turns argv into texts fit to store in it.
 * Conversion and storage are separate steps: utf8Arguments only returns its list, and appArguments
 * reports one after a caller has passed it to setAppArguments.
 */
#include "core/app_arguments.h"

namespace dravik {
namespace {

std::vector<std::string>& _arguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    int length = 0;
    char32_t code = 0;
    // The smallest code point that needs this many bytes: C0 80 decodes to 0, below 0x80, so it is
    // refused as overlong.
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
      length = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, code = lead & 0x07, least = 0x10000;
    } else {
      return false;  // a continuation byte, or 0xF8 and above, cannot start a character
    }
    // Keeps text[i + k] below in range when a character is cut off at the end.
    if (text.size() - i < static_cast<std::size_t>(length)) return false;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

std::vector<std::string> utf8Arguments(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc && argv[i]; ++i) {
    const std::string_view argument(argv[i]);
    // The empty text holds the refused argument's place, so later ones keep their order and index.
    arguments.emplace_back(isValidUtf8(argument) ? std::string(argument) : std::string());
  }
  return arguments;
}

const std::vector<std::string>& appArguments() {
  return _arguments();
}

void setAppArguments(std::vector<std::string> arguments) {
  _arguments() = std::move(arguments);
}

}  // namespace dravik
