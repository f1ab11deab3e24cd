#pragma once
// The number words of the owner's Arabic texts: money, hours and days.

#include <string>

namespace dravik {

/// Millions as Arabic words: "20 مليون دولار", "1.50 مليار دولار", "1 تريليون دولار".
std::string moneyAr(double millions);
/// "ساعة", "ساعتين", "3 ساعة", "1.5 ساعة".
std::string hoursAr(double hours);
/// "يوم", "يومين", "3 أيام", "11 يوماً", "2.5 يوم".
std::string daysAr(double days);

}  // namespace dravik
