#pragma once
// Small pieces of the engine's Arabic texts shared by several systems.

#include <string>
#include <string_view>
#include <vector>

#include "rules/counted_text.h"

namespace dravik {

/// The parts in order with `separator` between them ("، " or " و").
std::string joinTexts(const std::vector<std::string>& parts, std::string_view separator);

/// "12.3": one decimal, as printf's "%.1f" gives it.
std::string oneDecimal(double x);

/// "يتحرك" for an army whose name is a masculine noun ("الجيش الأول"), else "تتحرك".
std::string movesVerb(std::string_view name);

namespace nouns {
inline constexpr CountedNoun year{"سنة واحدة", "سنتان", "سنتين", "سنوات", "سنة", "سنة"};
inline constexpr CountedNoun month{"شهر واحد", "شهران", "شهرين", "أشهر", "شهراً", "شهر"};
inline constexpr CountedNoun day{"يوم واحد", "يومان", "يومين", "أيام", "يوماً", "يوم"};
inline constexpr CountedNoun hour{"ساعة واحدة", "ساعتان", "ساعتين", "ساعات", "ساعة", "ساعة"};
inline constexpr CountedNoun minute{"دقيقة واحدة", "دقيقتان", "دقيقتين", "دقائق", "دقيقة", "دقيقة"};
inline constexpr CountedNoun second{"ثانية واحدة", "ثانيتان", "ثانيتين", "ثوانٍ", "ثانية", "ثانية"};
inline constexpr CountedNoun offer{"عرض واحد", "عرضان", "عرضين", "عروض", "عرضاً", "عرض"};
inline constexpr CountedNoun province{"إقليم واحد", "إقليمان", "إقليمين", "أقاليم", "إقليماً", "إقليم"};
inline constexpr CountedNoun save{"ملف حفظ واحد", "ملفا حفظ", "ملفي حفظ", "ملفات حفظ", "ملف حفظ", "ملف حفظ"};
inline constexpr CountedNoun tip{"نصيحة واحدة", "نصيحتان", "نصيحتين", "نصائح", "نصيحة", "نصيحة"};
inline constexpr CountedNoun member{"عضو واحد", "عضوان", "عضوين", "أعضاء", "عضواً", "عضو"};
inline constexpr CountedNoun country{"دولة واحدة", "دولتان", "دولتين", "دول", "دولة", "دولة"};
inline constexpr CountedNoun player{"لاعب واحد", "لاعبان", "لاعبين", "لاعبين", "لاعباً", "لاعب"};
inline constexpr CountedNoun army{"جيش واحد", "جيشان", "جيشين", "جيوش", "جيشاً", "جيش"};
inline constexpr CountedNoun building{"مبنى واحد", "مبنيان", "مبنيين", "مبانٍ", "مبنى", "مبنى"};
inline constexpr CountedNoun vote{"صوت واحد", "صوتان", "صوتين", "أصوات", "صوتاً", "صوت"};
inline constexpr CountedNoun level{"مستوى واحد", "مستويان", "مستويين", "مستويات", "مستوى", "مستوى"};
inline constexpr CountedNoun step{"خطوة واحدة", "خطوتان", "خطوتين", "خطوات", "خطوة", "خطوة"};
inline constexpr CountedNoun repeat{"مرة واحدة", "مرتان", "مرتين", "مرات", "مرة", "مرة"};
}  // namespace nouns

}  // namespace dravik
