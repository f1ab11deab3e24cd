#pragma once
// The engine's and the literals' UTF-8 text as QStrings.

#include <QString>

#include <string>
#include <string_view>

namespace dravik {

inline QString qtext(const char* text) {
  return QString::fromUtf8(text);
}
inline QString qtext(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline QString qtext(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace dravik
