#pragma once
// Words that agree with what they count or follow: the nouns the notices count besides the
// calendar's, sums in their magnitude, and verbs after a force's name.

#include <string>
#include <string_view>

#include "engine/core/texts.h"

namespace dravik {

namespace nouns {
inline constexpr CountedNoun facility{"منشأة واحدة", "منشأتان", "منشأتين", "منشآت", "منشأة", "منشأة"};
inline constexpr CountedNoun aircraft{"طائرة واحدة", "طائرتان", "طائرتين", "طائرات", "طائرة", "طائرة"};
inline constexpr CountedNoun station{"محطة واحدة", "محطتان", "محطتين", "محطات", "محطة", "محطة"};
inline constexpr CountedNoun piece{"قطعة واحدة", "قطعتان", "قطعتين", "قطع", "قطعة", "قطعة"};
inline constexpr CountedNoun ship{"سفينة واحدة", "سفينتان", "سفينتين", "سفن", "سفينة", "سفينة"};
inline constexpr CountedNoun missile{"صاروخ واحد", "صاروخان", "صاروخين", "صواريخ", "صاروخاً", "صاروخ"};
inline constexpr CountedNoun sortie{"طلعة واحدة", "طلعتان", "طلعتين", "طلعات", "طلعة", "طلعة"};
inline constexpr CountedNoun airSortie{"طلعة جوية واحدة", "طلعتان جويتان", "طلعتين جويتين",
                                       "طلعات جوية",      "طلعة جوية",     "طلعة جوية"};
inline constexpr CountedNoun hit{"إصابة واحدة", "إصابتان", "إصابتين", "إصابات", "إصابة", "إصابة"};
inline constexpr CountedNoun borderProvince{"محافظة حدودية واحدة", "محافظتان حدوديتان", "محافظتين حدوديتين",
                                            "محافظات حدودية",      "محافظة حدودية",     "محافظة حدودية"};
inline constexpr CountedNoun availableArmy{"جيش متاح واحد", "جيشان متاحان", "جيشين متاحين",
                                           "جيوش متاحة",    "جيشاً متاحاً",   "جيش متاح"};
inline constexpr CountedNoun soldier{"جندي واحد", "جنديان", "جنديين", "جنود", "جندياً", "جندي"};
inline constexpr CountedNoun tank{"دبابة واحدة", "دبابتان", "دبابتين", "دبابات", "دبابة", "دبابة"};
inline constexpr CountedNoun occupiedProvince{"إقليم محتل واحد", "إقليمان محتلان", "إقليمين محتلين",
                                              "أقاليم محتلة",    "إقليماً محتلاً",   "إقليم محتل"};
inline constexpr CountedNoun defendingSoldier{"جندي مدافع واحد", "جنديان مدافعان", "جنديين مدافعين",
                                              "جنود مدافعين",    "جندياً مدافعاً",   "جندي مدافع"};
inline constexpr CountedNoun weapon{"قطعة سلاح واحدة", "قطعتا سلاح", "قطعتي سلاح",
                                    "قطع سلاح",        "قطعة سلاح",  "قطعة سلاح"};
inline constexpr CountedNoun treaty{"معاهدة واحدة", "معاهدتان", "معاهدتين", "معاهدات", "معاهدة", "معاهدة"};
inline constexpr CountedNoun resolution{"قرار واحد", "قراران", "قرارين", "قرارات", "قراراً", "قرار"};
inline constexpr CountedNoun treasure{"كنز واحد", "كنزان", "كنزين", "كنوز", "كنزاً", "كنز"};
inline constexpr CountedNoun capital{"عاصمة واحدة", "عاصمتان", "عاصمتين", "عواصم", "عاصمة", "عاصمة"};
inline constexpr CountedNoun site{"موقع واحد", "موقعان", "موقعين", "مواقع", "موقعاً", "موقع"};
inline constexpr CountedNoun wonBattle{"معركة رابحة واحدة", "معركتان رابحتان", "معركتين رابحتين",
                                       "معارك رابحة",       "معركة رابحة",     "معركة رابحة"};
inline constexpr CountedNoun successfulOperation{"عملية ناجحة واحدة", "عمليتان ناجحتان", "عمليتين ناجحتين",
                                                 "عمليات ناجحة",      "عملية ناجحة",     "عملية ناجحة"};
inline constexpr CountedNoun greatProject{"مشروع عظيم واحد", "مشروعان عظيمان", "مشروعين عظيمين",
                                          "مشاريع عظيمة",    "مشروعاً عظيماً",   "مشروع عظيم"};
inline constexpr CountedNoun nuclearStrike{"ضربة نووية واحدة", "ضربتان نوويتان", "ضربتين نوويتين",
                                           "ضربات نووية",      "ضربة نووية",     "ضربة نووية"};
}  // namespace nouns

/// `masculine` after a force whose name starts with a masculine noun ("الجيش الأول", "الأسطول
/// الشمالي", "موقع دفاع جوي …"), else `feminine` ("الفرقة الثانية", "قوة الردع").
std::string agreeingVerb(std::string_view name, std::string_view masculine, std::string_view feminine);

/// A country's name as it reads after a preposition: a tribe's «بنو …» takes «بني …» («على بني غانية»);
/// every other name is unchanged.
std::string afterPreposition(std::string_view name);

}  // namespace dravik
