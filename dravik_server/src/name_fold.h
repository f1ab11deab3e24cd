#pragma once
// Names and texts of accounts brought to one form before they are compared:
// the owner's duplicate-account report asks whether two sign-ups could be one
// person, so case, spacing, Arabic letter variants and punctuation must not
// tell them apart. The only file of the server that uses ICU.

#include <string>
#include <string_view>

namespace dravik {

/// The text trimmed, lower-cased (every script), each run of white space made
/// one blank, "أ", "إ" and "آ" made "ا", "ة" made "ه", "ى" and Persian "ی"
/// made "ي", Persian "ک" made "ك", Cyrillic letters drawn as Latin ones made
/// those, and the tatweel and zero-width characters taken out.
std::string foldedText(std::string_view utf8);

/// foldedText of the name with everything but the letters and digits of any
/// script taken out: blanks, punctuation, symbols and combining marks (the
/// Arabic vowel signs among them) go.
std::string nicknameKey(std::string_view utf8);

}  // namespace dravik
