#pragma once
// A count and its noun as the panels write them: the engine's counting, as a QString.

#include <QString>

#include "engine/core/agreement.h"
#include "engine/core/texts.h"

namespace dravik {

namespace nouns {
inline constexpr CountedNoun loan{"قرض واحد", "قرضان", "قرضين", "قروض", "قرضاً", "قرض"};
inline constexpr CountedNoun fleet{"أسطول واحد", "أسطولان", "أسطولين", "أساطيل", "أسطولاً", "أسطول"};
inline constexpr CountedNoun extraProject{"مشروع إضافي واحد", "مشروعان إضافيان", "مشروعين إضافيين",
                                          "مشاريع إضافية",    "مشروعاً إضافياً",   "مشروع إضافي"};
inline constexpr CountedNoun smallerKind{"نوع آخر أصغر",    "نوعان آخران أصغر", "نوعين آخرين أصغر",
                                         "أنواع أخرى أصغر", "نوعاً آخر أصغر",    "نوع آخر أصغر"};
inline constexpr CountedNoun point{"نقطة واحدة", "نقطتان", "نقطتين", "نقاط", "نقطة", "نقطة"};
inline constexpr CountedNoun talentPoint{"نقطة موهبة واحدة", "نقطتا موهبة", "نقطتي موهبة",
                                         "نقاط موهبة",       "نقطة موهبة",  "نقطة موهبة"};
}  // namespace nouns

inline QString counted(long long n, const CountedNoun& noun, CountCase where = CountCase::alone) {
  return QString::fromStdString(countedText(n, noun, where));
}

/// The countries beyond those a line names: "دولة أخرى", "دولتان أخريان", "3 دول أخرى".
inline QString otherCountries(long long n) {
  if (n == 1) return QStringLiteral("دولة أخرى");
  return counted(n, nouns::country) + (n == 2 ? QStringLiteral(" أخريان") : QStringLiteral(" أخرى"));
}

}  // namespace dravik
