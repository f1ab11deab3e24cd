#include "names.h"

#include <cstdio>
#include <map>
#include <utility>

namespace dravik::assetcheck {

namespace {

struct Range {
  char32_t first, last;
};

template <std::size_t N>
bool inAny(char32_t c, const Range (&ranges)[N]) {
  for (const Range& r : ranges) {
    if (c >= r.first && c <= r.last) return true;
  }
  return false;
}

// Harakat, shadda, sukun, superscript alef, Quranic annotation marks, and tatweel:
// a newspaper prints the bare letters.
constexpr Range kMarks[] = {{0x0610, 0x061A}, {0x0640, 0x0640}, {0x064B, 0x065F}, {0x0670, 0x0670},
                            {0x06D6, 0x06DC}, {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED},
                            {0x08CA, 0x08E1}, {0x08E3, 0x08FF}};

// Unicode's format characters (direction marks and isolates, zero-width joiners and
// spaces, the soft hyphen, the byte-order mark, …) and the control characters.
constexpr Range kInvisible[] = {
    {0x0000, 0x001F}, {0x007F, 0x009F}, {0x00AD, 0x00AD}, {0x0600, 0x0605}, {0x061C, 0x061C},
    {0x06DD, 0x06DD}, {0x070F, 0x070F}, {0x0890, 0x0891}, {0x08E2, 0x08E2}, {0x180E, 0x180E},
    {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064}, {0x2066, 0x206F}, {0xFEFF, 0xFEFF},
    {0xFFF9, 0xFFFB}, {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F}};

// Letters of the Arabic script outside the Arabic alphabet: Persian, Urdu, Kurdish
// and other languages' letters (ی ک چ گ پ ژ ڤ ہ ے …), Persian digits, and the
// presentation forms, which are Arabic letters in a shape the text should not store.
constexpr Range kForeignLetters[] = {{0x0620, 0x0620}, {0x063B, 0x063F}, {0x066E, 0x066F}, {0x0671, 0x06D3},
                                     {0x06D5, 0x06D5}, {0x06EE, 0x06FF}, {0x0750, 0x077F}, {0x08A0, 0x08C9},
                                     {0xFB50, 0xFDFF}, {0xFE70, 0xFEFC}};

constexpr char32_t kArabicComma = 0x060C;

// Decodes UTF-8 leniently: a malformed byte becomes U+FFFD, which no check flags.
std::vector<char32_t> codePoints(const std::string& text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t c = len == 1 ? b : b & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(c);
    i += len;
  }
  return out;
}

std::string codeName(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

class Faults {
 public:
  void add(const std::string& line) { lines_.push_back("world.json: " + line); }
  std::vector<std::string> take() { return std::move(lines_); }

 private:
  std::vector<std::string> lines_;
};

std::string quoted(const std::string& s) {
  return "\"" + s + "\"";
}

// The letter-level checks on one name; what says whose name it is.
void checkLetters(Faults& faults, const std::string& what, const std::string& name) {
  const std::vector<char32_t> text = codePoints(name);
  // One line per kind of fault, naming its first offending character.
  auto first = [&](auto&& is) -> const char32_t* {
    for (const char32_t& c : text) {
      if (is(c)) return &c;
    }
    return nullptr;
  };
  if (const char32_t* c = first([](char32_t x) { return inAny(x, kMarks); })) {
    faults.add(what + " " + quoted(name) + " holds a vowel mark or tatweel (" + codeName(*c) + ")");
  }
  if (const char32_t* c = first([](char32_t x) { return inAny(x, kInvisible); })) {
    faults.add(what + " " + quoted(name) + " holds an invisible format character (" + codeName(*c) + ")");
  }
  if (const char32_t* c = first([](char32_t x) { return inAny(x, kForeignLetters); })) {
    faults.add(what + " " + quoted(name) + " holds a letter outside the Arabic alphabet (" + codeName(*c) + ")");
  }
  if (first([](char32_t x) { return x == kArabicComma || x == U','; })) {
    faults.add(what + " " + quoted(name) + " carries a qualifier after a comma");
  }
}

std::string countryOf(const WorldAtlas& atlas, int province) {
  if (province < 0 || static_cast<std::size_t>(province) >= atlas.provinces.size()) return {};
  return atlas.provinces[static_cast<std::size_t>(province)].country.value_or(std::string());
}

// Items of one kind that share (country, name): one fault per later item.
void checkUniqueWithinCountry(Faults& faults, const char* kind, const std::vector<std::string>& countries,
                              const std::vector<std::string>& names, const std::vector<std::string>& labels) {
  std::map<std::pair<std::string, std::string>, std::size_t> first;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (countries[i].empty()) continue;
    auto [it, fresh] = first.emplace(std::pair(countries[i], names[i]), i);
    if (!fresh) {
      faults.add(std::string(kind) + " " + labels[it->second] + " and " + labels[i] + " of " + countries[i] +
                 " share the name " + quoted(names[i]));
    }
  }
}

}  // namespace

std::vector<std::string> checkNames(const WorldAtlas& atlas) {
  Faults faults;
  for (const CountryDef& c : atlas.countries) {
    checkLetters(faults, "country " + c.id + " name", c.nameAr);
    checkLetters(faults, "country " + c.id + " capital name", c.capitalName);
  }
  for (const ProvinceDef& p : atlas.provinces) checkLetters(faults, "province " + p.id + " name", p.nameAr);
  for (std::size_t i = 0; i < atlas.cities.size(); ++i) {
    checkLetters(faults, "city " + std::to_string(i) + " name", atlas.cities[i].nameAr);
  }

  std::vector<std::string> countries, names, labels;
  for (const ProvinceDef& p : atlas.provinces) {
    countries.push_back(p.country.value_or(std::string()));
    names.push_back(p.nameAr);
    labels.push_back(p.id);
  }
  checkUniqueWithinCountry(faults, "provinces", countries, names, labels);
  countries.clear(), names.clear(), labels.clear();
  for (std::size_t i = 0; i < atlas.cities.size(); ++i) {
    countries.push_back(countryOf(atlas, atlas.cities[i].province));
    names.push_back(atlas.cities[i].nameAr);
    labels.push_back(std::to_string(i));
  }
  checkUniqueWithinCountry(faults, "cities", countries, names, labels);

  // A country without a capital city (its capital lies outside the atlas's borders) names it freely.
  for (const CountryDef& c : atlas.countries) {
    const CityDef* capital = nullptr;
    bool matches = false;
    for (const CityDef& city : atlas.cities) {
      if (!city.capital || countryOf(atlas, city.province) != c.id) continue;
      if (!capital || city.province == c.capitalProvince) capital = &city;
      matches = matches || city.nameAr == c.capitalName;
    }
    if (capital && !matches) {
      faults.add("country " + c.id + " capital name " + quoted(c.capitalName) + " differs from its capital city " +
                 quoted(capital->nameAr));
    }
  }
  return faults.take();
}

}  // namespace dravik::assetcheck
