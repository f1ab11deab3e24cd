#pragma once
// The one reader of amounts the player types: Western, Arabic-Indic and
// Persian digits, either decimal mark, and the group marks people write.

#include <QString>

#include <optional>

namespace dravik {

struct NumberReading {
  bool whole = false;           // a fraction is refused
  bool percentAllowed = false;  // a trailing "%" is accepted and dropped
  bool commaIsPoint = false;  // every "," is the decimal point, whatever follows it (prices a unit at a time)
};

/// The non-negative number in `text`, or nothing when it is not one number.
/// Blanks and the direction marks go first; "." and "٫" are decimal points, "٬" groups, and ","
/// groups when exactly three digits follow it, else it is the decimal point. The caller applies its range.
std::optional<double> readNumber(const QString& text, NumberReading reading = {});

}  // namespace dravik
