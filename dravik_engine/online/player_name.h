#pragma once
// The cleaner the round server applies to every player name it receives.

#include <string>
#include <string_view>

namespace dravik {

/// A player name safe to store and show in a right-to-left list: control
/// characters (C0, DEL, C1), the line and paragraph separators U+2028 and
/// U+2029, "<" and ">", the marks that reorder text or hide in it
/// (U+200B, U+200E, U+200F, U+061C, U+202A..U+202E, U+2066..U+2069, U+FEFF) and
/// bytes that are not UTF-8 removed; white space trimmed at both ends; "قائد"
/// when nothing is left; at most 24 UTF-16 code units, a character that would
/// straddle the cut left out whole.
std::string cleanName(std::string_view name);

}  // namespace dravik
