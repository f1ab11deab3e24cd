/*
 * Invents leader names and titles that suit a country. _pool() picks a pair of first-name and
 * family-name lists from the country's code, then its continent and subregion; leaderNameFor()
 * draws one of each and avoids repeating the name being replaced. leaderTitle() is separate and
 * depends on the form of government alone. The tables are constant, so the random generator passed
 * in is the only thing that changes.
 */
#include "engine/politics/names.h"

#include <algorithm>

#include "data/world_atlas.h"
#include "model/rng.h"

namespace dravik {

namespace {

// Names are drawn by position, so reordering or resizing any of these lists changes which leaders
// a given random sequence produces.
constexpr std::string_view kArabFirst[] = {
    "سالم", "فيصل", "نادر", "مازن", "عادل", "هشام", "ليلى", "رنا",  "سلمى",
    "كريم", "طارق", "منى",  "يوسف", "زياد", "نور",  "باسل", "هالة", "ماجد",
};

constexpr std::string_view kArabFamily[] = {
    "الحكيم", "المنصوري", "الشامي",  "العطار", "النجار", "الراشد", "السعدي",
    "البدري", "الخطيب",   "الهاشمي", "الزين",  "القاسم", "الفارس", "العمري",
};

constexpr std::string_view kSlavicFirst[] = {
    "دميتري", "إيرينا", "بافل", "أولغا", "ميخائيل", "ناتاليا", "أرتيوم", "كسينيا", "بوجدان", "ميلانا",
};

constexpr std::string_view kSlavicFamily[] = {
    "فولكوف", "سوكولوفا", "بيتروف", "كوزلوف", "ليبيديف", "موروزوفا", "غرومين", "زايتسيف",
};

constexpr std::string_view kTurkicPersianFirst[] = {
    "آراز", "ليلى", "كامران", "شيرين", "أمير", "نيلوفر", "إيمره", "زينب", "داريوش", "آيدان",
};

constexpr std::string_view kTurkicPersianFamily[] = {
    "يلماز", "رضائي", "كاراجا", "حسيني", "أوزتورك", "نوري", "دمير", "صادقي", "أصلان", "جهانغير",
};

constexpr std::string_view kLatinAmericanFirst[] = {
    "ماتيو", "كاميلا", "دييغو", "لوسيا", "غابرييل", "فالنتينا", "رافائيل", "إيزابيلا", "أندريس", "كارلا",
};

constexpr std::string_view kLatinAmericanFamily[] = {
    "ألفارادو", "مينديز", "روخاس", "سيلفا", "فيرنانديز", "كاسترو", "أورتيغا", "موريرا", "سانتوس", "نافارو",
};

constexpr std::string_view kAfricanFirst[] = {
    "أمارا", "كوفي", "زولا", "تاندو", "نيا", "أوبي", "إيمني", "سيكو", "عائشة", "جابري",
};

constexpr std::string_view kAfricanFamily[] = {
    "ندلوفو", "أوكافور", "مينسا", "دياللو", "كامارا", "موانجي", "أداما", "توريه", "بانكولي", "سيسيه",
};

constexpr std::string_view kSouthAsianFirst[] = {
    "أرجون", "بريا", "راهول", "أنيا", "فيكرام", "ميرا", "سامير", "ديفيا", "عمران", "سارة",
};

constexpr std::string_view kSouthAsianFamily[] = {
    "شارما", "باتيل", "رحمن", "مالك", "غوبتا", "خان", "ريدي", "سينغ", "أحمد", "ميهتا",
};

constexpr std::string_view kEastAsianFirst[] = {
    "وي", "لين", "هارو", "مي", "جين", "سورا", "هيون", "يونا", "كاي", "آيكو",
};

constexpr std::string_view kEastAsianFamily[] = {
    "تشانغ", "ليو", "ناكامورا", "تاناكا", "بارك", "كيم", "وانغ", "هوانغ", "ساتو", "نغوين",
};

constexpr std::string_view kWesternFirst[] = {
    "فيكتور", "إلينا", "ماركوس", "صوفيا",  "لوكاس",   "آنا",    "هنريك",
    "كلارا",  "تيو",   "مارتا",  "أدريان", "إيزابيل", "فيليكس", "لينا",
};

constexpr std::string_view kWesternFamily[] = {
    "هالدن",  "مورو",    "فاسكيز", "برانت",   "ليندكفيست", "دوبوا",
    "كوفاتش", "رينالدي", "شتاين",  "أوكونيل", "نوفاك",     "بيرنار",
};

// Each pool pairs the two lists of one region; mixing them here would mix first names and family
// names across regions.
const NamePool kArab{kArabFirst, kArabFamily};
const NamePool kSlavic{kSlavicFirst, kSlavicFamily};
const NamePool kTurkicPersian{kTurkicPersianFirst, kTurkicPersianFamily};
const NamePool kLatinAmerican{kLatinAmericanFirst, kLatinAmericanFamily};
const NamePool kAfrican{kAfricanFirst, kAfricanFamily};
const NamePool kSouthAsian{kSouthAsianFirst, kSouthAsianFamily};
const NamePool kEastAsian{kEastAsianFirst, kEastAsianFamily};
const NamePool kWestern{kWesternFirst, kWesternFamily};

// These code lists take precedence over geography, so a country listed here gets its pool whatever
// its continent.
constexpr std::string_view kArabCodes[] = {"SAU", "ARE", "KWT", "QAT", "BHR", "OMN", "YEM", "IRQ",
                                           "SYR", "JOR", "LBN", "PSX", "EGY", "SDN", "LBY", "TUN",
                                           "DZA", "MAR", "MRT", "SOM", "DJI", "COM"};
constexpr std::string_view kSlavicCodes[] = {"RUS", "UKR", "BLR", "SRB", "BGR", "MKD", "MNE",
                                             "BIH", "HRV", "SVN", "POL", "CZE", "SVK"};
constexpr std::string_view kTurkicPersianCodes[] = {"TUR", "IRN", "AZE", "TKM", "UZB",
                                                    "KAZ", "KGZ", "TJK", "AFG"};

// A plain linear search, enough for lists of at most 22 codes.
bool listed(std::span<const std::string_view> codes, std::string_view code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

struct TitleRow {
  std::string_view government;
  std::string_view title;
};

// An empty title is a real answer, not a gap: the row matches and leaderTitle() returns the empty
// text. Removing such a row would give that government the default title instead.
constexpr TitleRow kTitles[] = {
    {"kingdom", ""},
    {"sultanate", ""},
    {"caliphate", ""},
    {"empire", ""},
    {"khanate", ""},
    {"merchant_republic", ""},
    {"theocracy", ""},
    {"tribal", ""},
    {"absolute_monarchy", "العاهل"},
    {"constitutional_monarchy", "رئيس الوزراء"},
    {"parliamentary_republic", "رئيس الوزراء"},
    {"one_party", "الأمين العام"},
    {"military", "رئيس المجلس العسكري"},
};

constexpr std::string_view kDefaultTitle = "الرئيس";

}  // namespace

// The first match decides, from the most specific test to the least: country code, then continent
// with subregion, then the Western pool.
const NamePool& _pool(const CountryDef& country) {
  if (listed(kArabCodes, country.id)) return kArab;
  if (listed(kSlavicCodes, country.id)) return kSlavic;
  if (listed(kTurkicPersianCodes, country.id)) return kTurkicPersian;
  const std::string& continent = country.continent;
  const std::string& subregion = country.subregion;
  // The subregion splits this group: Central America and the Caribbean use the Latin American
  // pool, the rest the Western one.
  if (continent == "Europe" || continent == "North America" || continent == "Oceania")
    return subregion == "Central America" || subregion == "Caribbean" ? kLatinAmerican : kWestern;
  if (continent == "South America") return kLatinAmerican;
  if (continent == "Africa") return kAfrican;
  if (continent == "Asia") {
    if (subregion == "Southern Asia") return kSouthAsian;
    // Reached only by Western Asian countries on none of the code lists, since Turkey and Iran,
    // for example, have already matched above.
    if (subregion == "Western Asia") return kArab;
    // Takes every other Asian subregion, not only the eastern one.
    return kEastAsian;
  }
  // Also covers a continent that is empty or not named above.
  return kWestern;
}

std::string leaderNameFor(const CountryDef& country, GameRng& rng, bool military,
                          std::string_view replacing) {
  const NamePool& pool = _pool(country);
  const std::string_view first = rng.pick(pool.first);
  // Draws an index rather than a name, so that a clash can move on to the neighbouring family
  // name.
  const auto family = static_cast<std::size_t>(rng.nextInt(static_cast<std::int64_t>(pool.family.size())));
  auto named = [&](std::size_t f) {
    // The military rank is part of the name, so replacing must be passed with it for a clash to be
    // noticed.
    std::string name = military ? "الجنرال " : "";
    name += first;
    name += ' ';
    name += pool.family[f];
    return name;
  };
  std::string name = named(family);
  // Keeps the first name and takes the next family name, wrapping at the end: in a list of 14,
  // index 13 goes to 0. No further draw is made, so a clash does not shift the random sequence for
  // later callers.
  if (name == replacing) name = named((family + 1) % pool.family.size());
  return name;
}

std::string_view leaderTitle(std::string_view governmentId) {
  // Government ids without a row fall through to the default title.
  for (const TitleRow& row : kTitles)
    if (row.government == governmentId) return row.title;
  return kDefaultTitle;
}

}  // namespace dravik
