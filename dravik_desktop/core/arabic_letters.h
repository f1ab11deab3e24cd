#pragma once
// The letter forms that searches treat as one.

#include <QChar>

namespace dravik {

/// Alef with hamza or madda as the bare alef, teh marbuta as heh, alef maksura
/// as yeh; any other character as it is.
inline QChar foldedLetter(QChar c) {
  const char16_t u = c.unicode();
  if (u == 0x0623 || u == 0x0625 || u == 0x0622) return QChar(0x0627);
  if (u == 0x0629) return QChar(0x0647);
  if (u == 0x0649) return QChar(0x064A);
  return c;
}

}  // namespace dravik
