#pragma once
// What the season sheet's files share.

#include <QString>

namespace dravik {

/// A score rounded to a whole number; 0 for one that is not finite.
QString seasonWhole(double x);

}  // namespace dravik
