#include "names.h"

#include <cstdio>
#include <map>
#include <utility>

#include "data/medieval_atlas.h"
#include "model/json_util.h"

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
    {0x0000, 0x001F}, {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},
    {0x06DD, 0x06DD}, {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
    {0x200B, 0x200F}, {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},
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
    const std::size_t len = b < 0x80           ? 1
                            : (b >> 5) == 0x6  ? 2
                            : (b >> 4) == 0xE  ? 3
                            : (b >> 3) == 0x1E ? 4
                                               : 0;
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
  explicit Faults(std::string file = "world.json: ") : file_(std::move(file)) {}
  void add(const std::string& line) { lines_.push_back(file_ + line); }
  std::vector<std::string> take() { return std::move(lines_); }

 private:
  std::string file_;
  std::vector<std::string> lines_;
};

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
    faults.add(what + " " + quoted(name) + " holds a letter outside the Arabic alphabet (" + codeName(*c) +
               ")");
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

// The nouns of an administrative division; a name made of one of them alone (with or without
// the article) says nothing, and one that opens a name ("محافظة زنجان") is a form the country
// uses for all its provinces or for none.
const char* const kAdminNouns[] = {"ولاية", "مقاطعة", "منطقة", "إقليم", "محافظة"};

bool isAdminNoun(const std::string& word) {
  for (const char* noun : kAdminNouns) {
    if (word == noun || word == std::string("ال") + noun) return true;
  }
  return false;
}

std::string firstWord(const std::string& name) {
  return name.substr(0, name.find(' '));
}

// Provinces whose name opens with an administrative noun although the rest of their country's
// provinces go without one: it keeps a region apart from its city of the same name (Moscow
// Oblast, Kyiv Oblast, Tashkent Region, the Lima Region) or from its country (the provinces of
// Algiers, Tunis and Panama), or Arabic names the region so (the Basque Country).
const char* const kAdminNounProvinces[] = {"RUS.moskovsskaya", "UKR.kiev",           "UZB.tashkent",
                                           "PER.lima_region",  "ESP.basque_country", "DZA.alger",
                                           "TUN.tunis",        "PAN.panama"};

enum class NounForm { bare, nouned, itsOwnName };

// "محافظة زنجان" adds a noun to a place's name; "الإقليم الشمالي" (a noun with its adjective) and
// "محافظة العاصمة" (the capital's division) are names in themselves, which no rule can drop.
NounForm nounForm(const std::string& name) {
  const std::string first = firstWord(name);
  if (!isAdminNoun(first)) return NounForm::bare;
  if (first.rfind("ال", 0) == 0) return NounForm::itsOwnName;
  const std::string rest = first.size() < name.size() ? name.substr(first.size() + 1) : std::string();
  return firstWord(rest) == "العاصمة" ? NounForm::itsOwnName : NounForm::nouned;
}

bool inList(const std::string& id, const auto& list) {
  for (const char* item : list) {
    if (id == item) return true;
  }
  return false;
}

// English names that two different places share, so their Arabic names differ: Córdoba in
// Spain and in Argentina, Barcelona and Valencia in Spain and in Venezuela, Gaza in Palestine and
// in Mozambique, and so on.
const char* const kSharedEnglishNames[] = {
    "adrar", "al wusta",     "ash sharqiyah",     "barcelona", "cordoba",  "distrito federal",
    "gaza",  "saint george", "southern district", "sofia",     "valencia", "northern",
};

// The English name as a key: lower case, Latin letters without accents, and for a province
// named "Region – Town" the town, which is what its Arabic name gives.
std::string englishKey(const std::string& name) {
  std::string text = name;
  if (const std::size_t dash = text.rfind(" \u2013 "); dash != std::string::npos)
    text = text.substr(dash + 5);
  std::string key;
  for (const char32_t c : codePoints(text)) {
    char32_t base = c;
    if (c >= 0xC0 && c <= 0x17F) {
      // Latin-1 and Latin Extended-A letters by their base letter.
      static const char* const kBase =
          "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty"
          "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSs"
          "TtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
      base = static_cast<unsigned char>(kBase[c - 0xC0]);
    } else if (c == 0x2019 || c == 0x2018) {
      base = U'\'';
    }
    if (base >= U'A' && base <= U'Z') base += U'a' - U'A';
    if (base < 0x80) key += static_cast<char>(base);
  }
  return key;
}

// The Arabic name without a leading administrative noun or "مدينة", which tell a region from its
// city but do not spell the place.
std::string arabicKey(const std::string& name) {
  const std::string first = firstWord(name);
  const bool noun = first == "مدينة" || (isAdminNoun(first) && first.rfind("ال", 0) != 0);
  return noun && first.size() < name.size() ? name.substr(first.size() + 1) : name;
}

// Split labels, names made of an administrative noun alone, and the noun rule of each country.
void checkProvinceForms(Faults& faults, const WorldAtlas& atlas) {
  std::map<std::string, std::pair<std::vector<const ProvinceDef*>, std::vector<const ProvinceDef*>>>
      byCountry;
  for (const ProvinceDef& p : atlas.provinces) {
    std::string english = p.nameEn;
    for (char& c : english) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (p.nameAr.find("(القسم") != std::string::npos || english.find("(part") != std::string::npos) {
      faults.add("province " + p.id + " name " + quoted(p.nameAr) + " / " + quoted(p.nameEn) +
                 " is a numbered part, not a place");
    }
    if (isAdminNoun(p.nameAr)) {
      faults.add("province " + p.id + " name " + quoted(p.nameAr) + " is an administrative noun alone");
      continue;
    }
    if (!p.country || inList(p.id, kAdminNounProvinces)) continue;
    const NounForm form = nounForm(p.nameAr);
    if (form == NounForm::itsOwnName) continue;
    auto& [nouned, bare] = byCountry[*p.country];
    (form == NounForm::nouned ? nouned : bare).push_back(&p);
  }
  for (const auto& [country, sides] : byCountry) {
    const auto& [nouned, bare] = sides;
    if (nouned.empty() || bare.empty()) continue;
    // The smaller side breaks the country's rule; on a tie the nouns go.
    const bool nounsOff = nouned.size() <= bare.size();
    for (const ProvinceDef* p : nounsOff ? nouned : bare) {
      faults.add("province " + p->id + " name " + quoted(p->nameAr) +
                 (nounsOff ? " opens with an administrative noun that the other provinces of "
                           : " lacks the administrative noun that the other provinces of ") +
                 country + (nounsOff ? " go without" : " open with"));
    }
  }
}

// One Arabic spelling for each English place name over countries, provinces and cities.
void checkOneSpelling(Faults& faults, const WorldAtlas& atlas, const std::vector<std::string>& cityEnglish) {
  struct Seen {
    std::string arabic, label;
  };
  std::map<std::string, Seen> first;
  auto visit = [&](const std::string& english, const std::string& arabic, const std::string& label) {
    const std::string key = englishKey(english);
    if (key.empty() || inList(key, kSharedEnglishNames)) return;
    auto [it, fresh] = first.emplace(key, Seen{arabicKey(arabic), label});
    if (!fresh && it->second.arabic != arabicKey(arabic)) {
      faults.add(label + " " + quoted(arabic) + " spells " + quoted(english) + " unlike " + it->second.label +
                 " " + quoted(it->second.arabic));
    }
  };
  for (const CountryDef& c : atlas.countries) visit(c.nameEn, c.nameAr, "country " + c.id);
  for (const ProvinceDef& p : atlas.provinces) visit(p.nameEn, p.nameAr, "province " + p.id);
  for (std::size_t i = 0; i < atlas.cities.size() && i < cityEnglish.size(); ++i) {
    visit(cityEnglish[i], atlas.cities[i].nameAr, "city " + std::to_string(i));
  }
}

}  // namespace

std::vector<std::string> cityEnglishNames(std::string_view worldJson) {
  std::vector<std::string> out;
  const json::value root = parseJson(worldJson);
  for (const json::value& city : root.at("cities").as_array()) {
    out.emplace_back(city.at("nameEn").as_string());
  }
  return out;
}

std::vector<std::string> checkNames(const WorldAtlas& atlas, const std::vector<std::string>& cityEnglish) {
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
  checkProvinceForms(faults, atlas);
  checkOneSpelling(faults, atlas, cityEnglish);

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
      faults.add("country " + c.id + " capital name " + quoted(c.capitalName) +
                 " differs from its capital city " + quoted(capital->nameAr));
    }
  }
  return faults.take();
}

std::vector<std::string> checkMedievalNames(const WorldAtlas& medieval) {
  Faults faults("medieval1200.json: ");
  for (const CountryDef& c : medieval.countries) {
    checkLetters(faults, "kingdom " + c.id + " name", c.nameAr);
    checkLetters(faults, "kingdom " + c.id + " capital name", c.capitalName);
  }
  if (const std::vector<KingdomInfo>* kingdoms = kingdomsOf(medieval)) {
    for (std::size_t k = 0; k < kingdoms->size() && k < medieval.countries.size(); ++k) {
      const KingdomInfo& info = (*kingdoms)[k];
      const std::string who = "kingdom " + medieval.countries[k].id;
      checkLetters(faults, who + " dynasty", info.dynasty);
      checkLetters(faults, who + " title", info.title);
      checkLetters(faults, who + " ruler", info.ruler);
      if (info.heir) checkLetters(faults, who + " heir", *info.heir);
    }
  }
  for (std::size_t i = 0; i < medieval.cities.size(); ++i) {
    checkLetters(faults, "city " + std::to_string(i) + " name", medieval.cities[i].nameAr);
  }
  return faults.take();
}

}  // namespace dravik::assetcheck
