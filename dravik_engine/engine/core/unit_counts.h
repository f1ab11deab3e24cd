#pragma once
// A count of units in the number Arabic gives their name: "مدمرة واحدة", "صاروخان باليستيان قصيرا
// المدى", "5 فرقاطات", "12 سفينة شراعية". The plural for three to ten is the catalogue's own.

#include <string>
#include <string_view>

#include "engine/core/agreement.h"
#include "model/enums.h"

namespace dravik {

/// The forms of a unit type's name for a count, in the current era; the views stay valid for the
/// life of the catalogue.
CountedNoun unitNoun(UnitType type);

/// `n` units of `type` with the name in its number.
std::string unitCountText(long long n, UnitType type, CountCase where = CountCase::alone);
/// The same with `n` written as `digits` ("1,500 دبابة قتال (جيل 3)").
std::string unitCountText(long long n, std::string_view digits, UnitType type,
                          CountCase where = CountCase::alone);

}  // namespace dravik
