#pragma once
// The client's shared colours: those of the current era, a stable colour per
// country, and the ramps of relations, heat and prosperity.

#include <QColor>

namespace dravik {

struct CountryDef;

class GamePalette {
 public:
  GamePalette() = delete;

  static QColor panel();
  static QColor border();
  static QColor oceanGrid();
  static QColor oceanDeep();
  /// Provinces of no known country on the main menu's world backdrop.
  static QColor disputed();

  /// The same colour for the same country on every call; a realm colour in the 1200 era.
  /// Remembered by the country's position in the atlas, one memory per era.
  static QColor country(const CountryDef& country);

  /// −100 … 100: red, grey at 0, green.
  static QColor relation(double value);
  static QColor heat(double x);
  static QColor prosperity(double x);
};

}  // namespace dravik
