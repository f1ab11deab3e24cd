#pragma once
// A map label's text laid out as a single right-to-left line that never wraps.

#include <QTextLayout>

namespace dravik {

/// Lays `layout` out (its text and font already set) and returns its one line.
QTextLine layOutOneLine(QTextLayout& layout);

}  // namespace dravik
