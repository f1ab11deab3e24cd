/*
 * Builds one goods catalogue per era and turns quantities and prices into Arabic text. The
 * medieval catalogue is the modern one with the medieval rows laid over it, and a lookup that
 * takes no era reads the current one on each call. A text starts at goodBaseUnit(), which splits a
 * unit such as a thousand barrels into 1000 and the bare word. Quantities, and prices from 1000
 * up, then go through _scaled(), which picks the magnitude word and the decimals. Both catalogues
 * are built on first use and stay unchanged afterwards.
 */
#include "rules/goods.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>
#include <stdexcept>

#include "rules/counted_text.h"
#include "rules/era.h"
#include "rules/medieval_rules.h"

namespace dravik {

namespace {

// Columns: good, name, unit, price, category, icon, deposit.
// clang-format off
std::span<const GoodDef> modernGoodRows() {
  // goodDef() finds a row by its position, so the rows stand in the order of the Good enumeration.
  static const GoodDef rows[] = {
      {Good::oil, "نفط خام", "ألف برميل", 0.08, GoodCategory::raw, "oil_barrel", "oil"},
      {Good::gas, "غاز طبيعي", "مليون م³", 0.3, GoodCategory::raw, "local_fire_department", "gas"},
      {Good::coal, "فحم", "ألف طن", 0.12, GoodCategory::raw, "landscape", "coal"},
      {Good::iron, "خام الحديد", "ألف طن", 0.11, GoodCategory::raw, "hardware", "iron"},
      {Good::bauxite, "بوكسيت", "ألف طن", 0.05, GoodCategory::raw, "terrain", "bauxite"},
      {Good::copper, "نحاس", "طن", 0.009, GoodCategory::raw, "cable", "copper"},
      {Good::lithium, "ليثيوم", "طن", 0.015, GoodCategory::raw, "battery_charging_full", "lithium"},
      {Good::rareEarths, "عناصر نادرة", "طن", 0.05, GoodCategory::raw, "diamond", "rare_earths"},
      {Good::uranium, "يورانيوم", "طن", 0.13, GoodCategory::raw, "science", "uranium"},
      {Good::gold, "ذهب", "طن", 70, GoodCategory::raw, "savings", "gold"},
      {Good::phosphate, "فوسفات وبوتاس", "ألف طن", 0.15, GoodCategory::raw, "grain", "phosphate"},
      {Good::timber, "أخشاب", "ألف م³", 0.1, GoodCategory::raw, "forest", "timber"},
      {Good::fish, "ثروة سمكية", "ألف طن", 2, GoodCategory::consumer, "set_meal", "fish"},
      {Good::food, "غذاء", "ألف طن", 0.5, GoodCategory::consumer, "restaurant", std::nullopt},
      {Good::fuel, "وقود ومشتقات", "ألف برميل", 0.11, GoodCategory::energy, "local_gas_station", std::nullopt},
      {Good::steel, "فولاذ", "ألف طن", 0.7, GoodCategory::industrial, "construction", std::nullopt},
      {Good::aluminum, "ألمنيوم", "ألف طن", 2.4, GoodCategory::industrial, "layers", std::nullopt},
      {Good::chemicals, "كيماويات وبلاستيك", "ألف طن", 1, GoodCategory::industrial, "science", std::nullopt},
      {Good::fertilizer, "أسمدة", "ألف طن", 0.4, GoodCategory::industrial, "eco", std::nullopt},
      {Good::cement, "إسمنت ومواد بناء", "ألف طن", 0.1, GoodCategory::industrial, "foundation", std::nullopt},
      {Good::electronics, "إلكترونيات", "ألف وحدة", 0.3, GoodCategory::industrial, "memory", std::nullopt},
      {Good::chips, "رقائق إلكترونية", "ألف رقاقة", 1, GoodCategory::industrial, "developer_board", std::nullopt},
      {Good::batteries, "بطاريات", "ميغاواط ساعة", 0.15, GoodCategory::industrial, "battery_full", std::nullopt},
      {Good::munitions, "ذخائر", "ألف قذيفة", 3, GoodCategory::military, "track_changes", std::nullopt},
      {Good::medicine, "أدوية", "ألف عبوة", 0.1, GoodCategory::consumer, "medication", std::nullopt},
  };
  // Stops the build when a good is added without a row. It compares counts only, so a repeated or
  // misplaced row gets past it.
  static_assert(std::size(rows) == enumCount<Good>);
  return rows;
}
// clang-format on

const GoodDefMap& modernGoodDefs() {
  static const GoodDefMap map = [] {
    GoodDefMap m;
    for (const GoodDef& row : modernGoodRows()) m.insertOrAssign(row.good, row);
    return m;
  }();
  return map;
}

const GoodDefMap& medievalGoodDefs() {
  // Derived from constants only, so one copy serves every thread.
  static const GoodDefMap map = [] {
    // Starting from a full copy keeps all the goods in the map: oil has no medieval row and keeps
    // its modern one. The overrides then replace values under keys that already exist.
    GoodDefMap m = modernGoodDefs();
    for (const auto& [good, row] : medievalGoodOverrides()) m.insertOrAssign(good, row);
    return m;
  }();
  return map;
}

std::string formatFixed(double v, int decimals) {
  // The first call writes nothing and returns the length needed. The second may write one char
  // more than the string's size, because the terminating null lands on the string's own
  // terminator.
  const int n = std::snprintf(nullptr, 0, "%.*f", decimals, v);
  std::string out(static_cast<std::size_t>(n), '\0');
  std::snprintf(out.data(), out.size() + 1, "%.*f", decimals, v);
  return out;
}

// v with exactly `decimals` decimals, an exact half rounded away from zero
// (printf would round it to even: 0.125 -> "0.12" instead of "0.13").
std::string fixedHalfAway(double v, int decimals) {
  double a = std::fabs(v);
  // The exact halves at this precision are the odd multiples of 2^-(decimals+1).
  const double scaled = std::ldexp(a, decimals + 1);
  // With two decimals 0.125 scales to 1, which is odd and so an exact half, while 0.25 scales to 2
  // and is left alone. The finite check covers a value that overflows in the scaling.
  if (std::isfinite(scaled) && scaled == std::floor(scaled) && std::fmod(scaled, 2.0) == 1.0) {
    // One representable step up is enough to make printf round upwards and far too small to show
    // in the digits.
    a = std::nextafter(a, INFINITY);
  }
  return formatFixed(v < 0 ? -a : a, decimals);
}

std::string wholeDigits(double v) {
  // Rounding first sends halves away from zero: 2.5 gives "3", where "%.0f" alone would give "2".
  return formatFixed(std::round(v), 0);
}

std::string shortForm(double v) {
  if (v >= 100) return wholeDigits(v);
  // About three significant digits: 1.5 gives "1.50" and then "1.5", 12.34 gives "12.3", and 10.04
  // gives "10.0" and then "10". The trimming below stops at the point, so the zeros of the whole
  // part survive.
  std::string s = fixedHalfAway(v, v >= 10 ? 1 : 2);
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

// `v` thousands, millions or billions: a decimal keeps the singular ("1.5 مليون"), a whole number
// counts the word as a sum does ("805 آلاف", "2 ألف").
std::string magnitudeText(double v, const CountedNoun& magnitude) {
  // Whether the number is whole is judged on the rounded text, not on v: 1.999 becomes "2" and is
  // counted as a whole number.
  const std::string digits = shortForm(v);
  if (digits.find('.') != std::string::npos) return digits + " " + std::string(magnitude.single);
  return amountText(static_cast<double>(std::stoll(digits)), magnitude);
}

std::string _scaled(double x) {
  const std::string sign = x < 0 ? "-" : "";
  // The sign is taken off first, so that a loss picks the same magnitude and rounds the same way
  // as an equal gain.
  const double a = std::fabs(x);
  if (a >= 1e9) return sign + magnitudeText(a / 1e9, nouns::billion);
  if (a >= 1e6) return sign + magnitudeText(a / 1e6, nouns::million);
  if (a >= 1e3) return sign + magnitudeText(a / 1e3, nouns::thousand);
  if (a >= 10) return sign + wholeDigits(a);
  return sign + shortForm(a);
}

}  // namespace

const GoodDefMap& goodDefsOf(Era era) {
  return era == Era::medieval ? medievalGoodDefs() : modernGoodDefs();
}

// Both maps live until the program ends, so a reference kept across a change of era stays valid
// but still shows the earlier era.
const GoodDefMap& goodDefs() {
  return goodDefsOf(currentEra());
}

const GoodDef& goodDef(Good good) {
  // Both eras hold every good at its enumeration index.
  const GoodDefMap& defs = goodDefs();
  const std::size_t i = enumIndex(good);
  // The key comparison catches a row that is not at its own index, which would otherwise return
  // another good's data.
  if (i >= defs.size() || (defs.begin() + static_cast<std::ptrdiff_t>(i))->first != good) {
    throw std::out_of_range("goodDef: no catalogue row for good " + std::to_string(i));
  }
  return (defs.begin() + static_cast<std::ptrdiff_t>(i))->second;
}

std::vector<Good> eraGoods() {
  // The medieval catalogue also holds goods that era does not have, so the list comes from the
  // override rows and not from the catalogue's keys.
  if (isMedieval()) return medievalGoods();
  const auto all = allValues<Good>();
  return {all.begin(), all.end()};
}

std::optional<Good> goodForDeposit(std::string_view key) {
  // Searches the whole catalogue, including goods that eraGoods() leaves out. Medieval rows keep
  // the modern deposit key, so "lithium" still finds Good::lithium, which stands for horses there.
  for (const auto& [good, row] : goodDefs()) {
    if (row.deposit && *row.deposit == key) return good;
  }
  return std::nullopt;
}

std::pair<double, std::string> goodBaseUnit(Good good) {
  static constexpr std::string_view kThousand = "ألف ";
  static constexpr std::string_view kMillion = "مليون ";
  // The prefixes end in a space, so only a whole leading word matches and the remainder starts
  // directly at the base unit.
  const std::string_view unit = goodDef(good).unit;
  if (unit.starts_with(kThousand)) return {1000.0, std::string(unit.substr(kThousand.size()))};
  if (unit.starts_with(kMillion)) return {1000000.0, std::string(unit.substr(kMillion.size()))};
  return {1.0, std::string(unit)};
}

namespace {

// The plural a unit takes after three to ten whole units ("4 أطنان"); a word not listed (an
// abbreviation such as "م³") keeps its singular.
std::string_view unitPlural(std::string_view word) {
  static constexpr std::pair<std::string_view, std::string_view> kPlurals[] = {
      {"طن", "أطنان"},   {"برميل", "براميل"}, {"رأس", "رؤوس"}, {"رقاقة", "رقاقات"}, {"صرّة", "صرر"},
      {"عبوة", "عبوات"}, {"قذيفة", "قذائف"},  {"قطعة", "قطع"}, {"وحدة", "وحدات"},
  };
  // Compares exact bytes, so a unit in either catalogue must be spelled here as it is there,
  // diacritics included.
  for (const auto& [one, many] : kPlurals)
    if (one == word) return many;
  return word;
}

}  // namespace

std::string goodAmount(Good good, double amount, bool unit) {
  const auto [multiplier, word] = goodBaseUnit(good);
  std::string s = _scaled(amount * multiplier);
  if (!unit) return s;
  // A whole three to ten of the bare unit counts it in the plural; sums in thousands and more, and
  // one and two written in digits, keep the singular as the figures on screen write them.
  const std::string_view digits = std::string_view(s).substr(s.starts_with('-') ? 1 : 0);
  int whole = 0;
  // The number must use up the whole text. "4.5" stops at the point and "805 آلاف" at the space,
  // so both keep the singular, while 0.004 thousand tonnes becomes "4" and takes the plural.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), whole);
  const bool fewWhole =
      error == std::errc() && end == digits.data() + digits.size() && whole >= 3 && whole <= 10;
  return s + " " + std::string(fewWhole ? unitPlural(word) : std::string_view(word));
}

std::string goodUnitPrice(Good good, double price) {
  const auto [multiplier, word] = goodBaseUnit(good);
  // From millions per catalogue unit to money per base unit: oil at 0.08 is 80000 for a thousand
  // barrels, so 80 for one.
  const double x = price * 1000000.0 / multiplier;
  std::string n;
  if (x >= 1000) {
    n = _scaled(x);
  } else if (x >= 10) {
    n = wholeDigits(x);
  } else {
    // Small prices keep both decimals, without the trimming of shortForm(): gas at 0.3 shows as
    // "0.30".
    n = fixedHalfAway(x, 2);
  }
  return n + " " + std::string(currencyWord()) + " لكل " + word;
}

}  // namespace dravik
