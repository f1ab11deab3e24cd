#include "support/modern_words.h"

#include <algorithm>
#include <array>

#include "ui/icons.h"

namespace dravik::test {
inline namespace DRAVIK_UNITY_ID {

// Words of weapons, machines and materials that 1200 does not know, without their vowel marks.
// A word counts alone or behind the article and the joined prepositions.
constexpr std::array kModernWords = {
    "صاروخ",  "صواريخ", "صاروخي",  "صاروخية", "مسيرة",   "مسيرات",  "طائرة",    "طائرات",   "طيران",
    "جوا",    "جوي",    "جوية",    "صلب",     "إسمنت",   "اسمنت",   "كهرباء",   "كهربائية", "نووي",
    "نووية",  "مقاتلة", "مقاتلات", "مروحية",  "مروحيات", "باليستي", "باليستية", "كروز",     "رادار",
    "دبابة",  "دبابات", "مدرعة",   "مدرعات",  "سيارة",   "سيارات",  "بطارية",   "بطاريات",  "حاملة",
    "حاملات", "غواصة",  "غواصات",  "سيبراني", "أقمار",   "جو",
};
constexpr std::array kPrefixes = {"", "ال", "و", "وال", "ب", "بال", "ل", "لل", "ف", "فال", "ك", "كال"};

// Icons of aircraft, rockets, cars, power and radar.
constexpr std::array kModernIcons = {
    "flight",        "flight_takeoff", "flight_land",   "airplanemode_active",
    "local_airport", "rocket_launch",  "rocket",        "directions_car",
    "electric_bolt", "radar",          "satellite_alt", "local_gas_station"};

// Screens of the online rounds, which an offline game never offers.
constexpr std::array kOnlineOnly = {"اتحادات المنتجين"};

// Runs that use a listed word as 1200 does, allowed wherever they are painted, with the reason.
struct RightIn1200 {
  const char* text;  // a painted run that contains this
  const char* why;
};
constexpr std::array kRightIn1200 = {
    RightIn1200{"نخبة مدرّعة", "the guard's description: armoured is clad in mail, as the sultan's guard was"},
    RightIn1200{"لا طيران ولا صواريخ", "the guide says that 1200 has none of them"},
    RightIn1200{"بلا طيران ولا صواريخ ولا نووي", "the guide says that 1200 has none of them"},
};

QString _bare(const QString& text) {
  QString out;
  for (QChar c : text)
    if (c.category() != QChar::Mark_NonSpacing) out += c;
  return out;
}

}  // namespace DRAVIK_UNITY_ID

bool modernWord(const QString& text) {
  const QString bare = _bare(text);
  QString word;
  auto hit = [&] {
    for (const char* w : kModernWords)
      for (const char* p : kPrefixes)
        if (word == QString::fromUtf8(p) + QString::fromUtf8(w)) return true;
    return false;
  };
  for (QChar c : bare + QLatin1Char(' ')) {
    if (c.isLetter()) {
      word += c;
      continue;
    }
    if (!word.isEmpty() && hit()) return true;
    word.clear();
  }
  return false;
}

bool rightIn1200(const QString& text) {
  return std::any_of(kRightIn1200.begin(), kRightIn1200.end(),
                     [&](const RightIn1200& r) { return text.contains(QString::fromUtf8(r.text)); });
}

bool onlineOnly(const QString& text) {
  return std::any_of(kOnlineOnly.begin(), kOnlineOnly.end(),
                     [&](const char* w) { return text.contains(QString::fromUtf8(w)); });
}

std::map<char16_t, QString> modernIcons() {
  std::map<char16_t, QString> out;
  for (const char* name : kModernIcons)
    if (const Icon icon = iconNamed(name); !icon.isNull())
      out.emplace(icon.codepoint, QString::fromLatin1(name));
  return out;
}

}  // namespace dravik::test
