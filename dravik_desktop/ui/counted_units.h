#pragma once
// A count of units as the panels write it: the digits grouped as every count on screen is, the
// unit's name in the number Arabic gives it ("1,200 جندي مشاة", "مدمرتان", "5 فرقاطات").

#include <QString>

#include "core/qt_text.h"
#include "engine/agreement.h"
#include "engine/unit_counts.h"
#include "ui/format.h"

namespace dravik {

inline QString countedUnits(long long n, UnitType type, CountCase where = CountCase::alone) {
  const CountedForm form = countedForm(n, unitNoun(type), where);
  const QString noun = qtext(form.noun);
  return form.digits ? Fmt::count(static_cast<double>(n)) + u' ' + noun : noun;
}

/// Soldiers counted the same way ("73,406 جنود", "1,200 جندي", "جنديان").
inline QString countedSoldiers(long long n, CountCase where = CountCase::alone) {
  const CountedForm form = countedForm(n, nouns::soldier, where);
  const QString noun = qtext(form.noun);
  return form.digits ? Fmt::count(static_cast<double>(n)) + u' ' + noun : noun;
}

}  // namespace dravik
