#pragma once
// A count of units as the panels write it: the digits grouped as every count on screen is, the
// unit's name in the number Arabic gives it ("1,200 جندي مشاة", "مدمرتان", "5 فرقاطات").

#include <QString>
#include <QStringList>

#include "core/qt_text.h"
#include "engine/core/agreement.h"
#include "engine/core/unit_counts.h"
#include "model/map_types.h"
#include "ui/format.h"

namespace dravik {

/// `n` with its noun, the digits grouped as `Fmt::count` writes them.
inline QString countedGrouped(long long n, const CountedNoun& noun, CountCase where = CountCase::alone) {
  const CountedForm form = countedForm(n, noun, where);
  const QString text = qtext(form.noun);
  return form.digits ? Fmt::count(static_cast<double>(n)) + u' ' + text : text;
}

inline QString countedUnits(long long n, UnitType type, CountCase where = CountCase::alone) {
  return countedGrouped(n, unitNoun(type), where);
}

/// Soldiers counted the same way ("73,406 جنود", "1,200 جندي", "جنديان").
inline QString countedSoldiers(long long n, CountCase where = CountCase::alone) {
  return countedGrouped(n, nouns::soldier, where);
}

/// "N plural، N plural": each entry's count and plural name.
inline QString unitEntriesLine(const UnitMap& units) {
  QStringList parts;
  for (const auto& [type, count] : units) parts << countedUnits(count, type);
  return parts.join(QStringLiteral("، "));
}

}  // namespace dravik
