#pragma once
// What a reader of Arabic trips over in a text on screen: a count whose noun
// is in the wrong number, a sign or percent the line reorders, a word written
// twice, stray Latin or Persian letters, an empty or cut label. Each rule
// returns one line per fault it finds.

#include <QString>

#include <vector>

#include "support/panel_walk.h"

namespace dravik::test {

std::vector<QString> countFaults(const QString& text);
/// Signed numbers and percents not inside a left-to-right isolate (U+2066 … U+2069).
std::vector<QString> signFaults(const QString& text);
/// A sign or percent on the wrong side of its number in text as it stands on screen, read from left
/// to right: "8+" or "5%+" for "+8" and "+5%", "%5" for "5%".
std::vector<QString> drawnSignFaults(const QString& seen);
std::vector<QString> doubledWordFaults(const QString& text);
/// Latin words other than the names the game writes in Latin letters.
std::vector<QString> latinFaults(const QString& text);
std::vector<QString> persianFaults(const QString& text);
/// A line that opens with a Latin word and starts or ends with a mark, outside a left-to-right isolate:
/// a right-to-left label puts its full stop on the left.
std::vector<QString> latinLineFaults(const QString& text);
/// An empty label, or one cut with "…" (by its text or by a width too small for it).
std::vector<QString> cutFaults(const ShownText& shown);

/// The rules on a control's text alone, as the panel walk takes them (the cut rule needs the
/// caller's list of labels meant to be empty or cut).
std::vector<WalkRule> arabicTextRules();

}  // namespace dravik::test
