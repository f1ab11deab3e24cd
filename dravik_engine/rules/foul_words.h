#pragma once
// The filter's built-in list of insults and obscenities.

#include <array>
#include <string_view>

namespace dravik {

/// 65 Arabic entries (four of them two-word phrases) and then 47 in Latin
/// letters, each written in the filter's comparison form: no diacritics, one
/// form of alef, "ه" for "ة", "ي" for "ى", lower case, no letter twice in a row.
extern const std::array<std::string_view, 112> kFoulWords;

}  // namespace dravik
