#include "name_classes.h"

#include "names.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string_view>

namespace dravik::assetcheck {

namespace {

std::vector<std::string> wordsOf(const std::string& name) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < name.size()) {
    const std::size_t end = std::min(name.find(' ', at), name.size());
    if (end > at) out.push_back(name.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

template <std::size_t N>
bool listed(std::string_view word, const std::string_view (&list)[N]) {
  for (std::string_view item : list) {
    if (word == item) return true;
  }
  return false;
}

// Places whose own name repeats a word.
constexpr std::string_view kRealDoubled[] = {"بيو بيو",   "لابو لابو", "تشان تشان",
                                             "بورا بورا", "باغو باغو", "والا والا"};

// Generic words of English and other languages written out in Arabic letters, which an Arabic
// atlas translates or writes inside the name: "Chain", "Branch", "County", "District", "Province",
// "Region", "Parish", "-field" cut from its name, a letter-by-letter "John", and the Korean
// "-namdo"/"-bukto" (south/north province), and the Chinese "chengguanzhen"/"chengguan" (a county's
// seat town) that GeoNames keeps after a town's name.
constexpr std::string_view kSpeltOutWords[] = {"تشاين", "برانتش", "كاونتي",      "ديستريكت", "بروفينس",
                                               "ريجن",  "ريجون",  "باريش",       "فيلد",     "جوهن",
                                               "نامدو", "بوكتو",  "تشنغغوانتشن", "تشنغغوان"};

// What one name gets wrong of the word-level classes, or nothing.
void checkWords(std::vector<std::string>& out, const std::string& file, const std::string& what,
                const std::string& name) {
  const std::vector<std::string> w = wordsOf(name);
  for (std::size_t i = 0; i + 1 < w.size(); ++i) {
    if (w[i] == w[i + 1] && !listed(name, kRealDoubled)) {
      out.push_back(file + what + " " + quoted(name) + " doubles the word " + quoted(w[i]));
      break;
    }
  }
  for (const std::string& word : w) {
    if (listed(word, kSpeltOutWords)) {
      out.push_back(file + what + " " + quoted(name) + " spells out the foreign word " + quoted(word));
    }
  }
}

// "Yazd – Yazd": a cut province named after a town of the same name is that name once.
void checkEnglishDoubled(std::vector<std::string>& out, const ProvinceDef& p) {
  const std::size_t dash = p.nameEn.find(" \u2013 ");
  if (dash != std::string::npos && p.nameEn.substr(0, dash) == p.nameEn.substr(dash + 5)) {
    out.push_back("world.json: province " + p.id + " English name " + quoted(p.nameEn) + " doubles " +
                  quoted(p.nameEn.substr(0, dash)));
  }
}

constexpr std::string_view kCompassNouns[] = {"الشمال", "الجنوب", "الشرق", "الغرب", "الوسط", "الساحل"};
constexpr std::string_view kCompassAdjectives[] = {"الشمالي", "الجنوبي", "الشرقي",
                                                   "الغربي",  "الأوسط",  "الساحلي"};
constexpr std::string_view kDivisionNouns[] = {"الإقليم", "المنطقة", "المقاطعة", "الولاية", "المحافظة"};

// "الشمال", "الجنوب الغربي", "أقصى الشمال": a name made of compass words alone.
bool bareCompass(const std::string& name) {
  const std::vector<std::string> w = wordsOf(name);
  if (w.empty()) return false;
  std::size_t i = w[0] == "أقصى" ? 1 : 0;
  if (i >= w.size() || !listed(w[i], kCompassNouns)) return false;
  for (++i; i < w.size(); ++i) {
    if (!listed(w[i], kCompassAdjectives)) return false;
  }
  return true;
}

// "الإقليم الشمالي": a division noun with a compass adjective, the form the atlas uses.
bool nounedCompass(const std::string& name) {
  const std::vector<std::string> w = wordsOf(name);
  return w.size() >= 2 && listed(w[0], kDivisionNouns) && listed(w[1], kCompassAdjectives);
}

// The Sahel of Burkina Faso is named after the land, not a compass point.
constexpr std::string_view kCompassLands[] = {"BFA.sahel"};

void checkCompass(std::vector<std::string>& out, const WorldAtlas& atlas) {
  const ProvinceDef* model = nullptr;
  for (const ProvinceDef& p : atlas.provinces) {
    if (nounedCompass(p.nameAr)) {
      model = &p;
      break;
    }
  }
  if (!model) return;
  for (const ProvinceDef& p : atlas.provinces) {
    if (bareCompass(p.nameAr) && !listed(p.id, kCompassLands)) {
      out.push_back("world.json: province " + p.id + " name " + quoted(p.nameAr) +
                    " is a bare compass word where province " + model->id + " is " + quoted(model->nameAr));
    }
  }
}

void checkNamedAsCountry(std::vector<std::string>& out, const WorldAtlas& atlas) {
  std::map<std::string, std::size_t> provincesOf;
  for (const ProvinceDef& p : atlas.provinces) {
    if (p.country) ++provincesOf[*p.country];
  }
  for (const ProvinceDef& p : atlas.provinces) {
    if (!p.country || provincesOf[*p.country] < 2) continue;
    for (const CountryDef& c : atlas.countries) {
      if (c.id == *p.country && c.nameAr == p.nameAr) {
        out.push_back("world.json: province " + p.id + " is named " + quoted(p.nameAr) + " as its country " +
                      c.id + " of " + std::to_string(provincesOf[c.id]) + " provinces");
      }
    }
  }
}

// Two city records at one point (a hundredth of a map unit apart at most), or of one era with one
// name: the same city listed twice.
void checkCitiesTwice(std::vector<std::string>& out, const std::string& file,
                      const std::vector<CityDef>& cities, bool nameIsTheCity) {
  std::map<std::pair<long long, long long>, std::size_t> atPoint;
  std::map<std::string, std::size_t> named;
  for (std::size_t i = 0; i < cities.size(); ++i) {
    const auto key = std::pair(std::llround(cities[i].x * 100), std::llround(cities[i].y * 100));
    auto [at, freshPoint] = atPoint.emplace(key, i);
    auto [byName, freshName] = named.emplace(cities[i].nameAr, i);
    const std::size_t first = !freshPoint ? at->second : !freshName && nameIsTheCity ? byName->second : i;
    if (first != i) {
      out.push_back(file + "city " + std::to_string(i) + " " + quoted(cities[i].nameAr) + " lists city " +
                    std::to_string(first) + " " + quoted(cities[first].nameAr) + " again");
    }
  }
}

// Real cities of one conurbation that the district test below would take for districts of their
// neighbour: Caloocan and Pasig beside Manila, Taguig and Antipolo, Tlalpan beside Coyoacán.
constexpr std::string_view kConurbationCities[] = {"كالوكان", "باسيغ", "تلالبان"};

// A district record carrying its whole city's population, drawn over the city as a city of its
// own (Kahriz on Kermanshah, Camayenne on Conakry). A city's radius is 0.012·√pop km, the reach
// the atlas's population model gives a large city (London 33 km); the city is a capital, its
// province's namesake or its province's largest city. A district inside that radius holds a share
// of the city's people, so a record there with four fifths of the city's population or more is
// the city counted again, unless it is a capital or its own province's namesake.
void checkDistrictsAsCities(std::vector<std::string>& out, const WorldAtlas& atlas) {
  const std::size_t n = atlas.cities.size();
  auto provinceOf = [&](const CityDef& c) -> const ProvinceDef* {
    return c.province >= 0 && static_cast<std::size_t>(c.province) < atlas.provinces.size()
               ? &atlas.provinces[static_cast<std::size_t>(c.province)]
               : nullptr;
  };
  std::map<int, std::size_t> largest;
  for (std::size_t i = 0; i < n; ++i) {
    auto [at, fresh] = largest.emplace(atlas.cities[i].province, i);
    if (!fresh && atlas.cities[i].pop > atlas.cities[at->second].pop) at->second = i;
  }
  auto named = [&](std::size_t i) {
    const ProvinceDef* p = provinceOf(atlas.cities[i]);
    return atlas.cities[i].capital || (p && p->nameAr == atlas.cities[i].nameAr);
  };
  auto lonLat = [&](const CityDef& c) {
    return std::pair(c.x / atlas.width * 360 - 180, 90 - c.y / atlas.height * 180);
  };
  for (std::size_t h = 0; h < n; ++h) {
    const CityDef& city = atlas.cities[h];
    const ProvinceDef* home = provinceOf(city);
    if (!home || !home->country || !(named(h) || largest[city.province] == h) || city.pop <= 0) continue;
    const double radius = 0.012 * std::sqrt(static_cast<double>(city.pop));
    const auto [lon, lat] = lonLat(city);
    for (std::size_t d = 0; d < n; ++d) {
      const CityDef& district = atlas.cities[d];
      const ProvinceDef* p = provinceOf(district);
      if (d == h || !p || p->country != home->country || named(d) ||
          listed(district.nameAr, kConurbationCities) || 5 * district.pop < 4 * city.pop) {
        continue;
      }
      const auto [dLon, dLat] = lonLat(district);
      const double km = haversineKm(lon, lat, dLon, dLat);
      if (km > radius) continue;
      char km1[32], radius1[32];
      std::snprintf(km1, sizeof km1, "%.1f", km);
      std::snprintf(radius1, sizeof radius1, "%.1f", radius);
      out.push_back("world.json: city " + std::to_string(d) + " " + quoted(district.nameAr) + " lies " + km1 +
                    " km from city " + std::to_string(h) + " " + quoted(city.nameAr) +
                    ", inside its radius of " + radius1 + " km, with " + std::to_string(district.pop) +
                    " people to its " + std::to_string(city.pop) + ", more than a district holds");
    }
  }
}

std::string lowerAscii(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// The place's own name in a cut province's English name ("Heilongjiang – Bei’an" → "Bei’an").
std::string ownPart(const std::string& english) {
  const std::size_t dash = english.rfind(" \u2013 ");
  return dash == std::string::npos ? english : english.substr(dash + 5);
}

// An apostrophe ("'" or "’") followed by a vowel inside one word: the syllable boundary of
// pinyin's Bei'an, Huai'an, Tai'an.
bool apostropheParts(const std::string& word) {
  for (const std::string_view mark : {std::string_view("'"), std::string_view("\u2019")}) {
    for (std::size_t at = word.find(mark); at != std::string::npos; at = word.find(mark, at + 1)) {
      const std::size_t next = at + mark.size();
      if (at > 0 && next < word.size() &&
          std::string_view("aeoAEO").find(word[next]) != std::string_view::npos) {
        return true;
      }
    }
  }
  return false;
}

// Chinese names whose run-together form is the one Arabic writes (Xi'an, as GeoNames and Arabic
// Wikipedia write it).
constexpr std::string_view kApostropheKept[] = {"شيان"};

// What a letter-by-letter reading of one romanised name gets wrong.
void checkTransliteration(std::vector<std::string>& out, const std::string& what, const std::string& country,
                          const std::string& english, const std::string& name) {
  const std::string label = "world.json: " + what + " name " + quoted(name);
  // Mongolian has no h: its romanised "h" is х, which Arabic writes خ (خوفد، أورخون).
  if (country == "MNG" && name.find("ه") != std::string::npos) {
    out.push_back(label + " writes the Mongolian х as ه, not خ");
  }
  if (english.empty()) return;
  if (lowerAscii(english).find("sh") != std::string::npos && name.find("سه") != std::string::npos) {
    out.push_back(label + " reads the \"sh\" of " + quoted(english) + " as س and ه, not ش");
  }
  const std::string own = ownPart(english);
  if ((country == "CHN" || country == "TWN") && own.find(' ') == std::string::npos && apostropheParts(own) &&
      name.find(' ') == std::string::npos && !listed(name, kApostropheKept)) {
    out.push_back(label + " runs together the two syllables the apostrophe of " + quoted(own) + " parts");
  }
}

}  // namespace

std::vector<std::string> checkNameClasses(const WorldAtlas& atlas,
                                          const std::vector<std::string>& cityEnglish) {
  std::vector<std::string> out;
  const std::string file = "world.json: ";
  for (const CountryDef& c : atlas.countries) checkWords(out, file, "country " + c.id + " name", c.nameAr);
  for (const ProvinceDef& p : atlas.provinces) {
    checkWords(out, file, "province " + p.id + " name", p.nameAr);
    checkEnglishDoubled(out, p);
    checkTransliteration(out, "province " + p.id, p.country.value_or(""), p.nameEn, p.nameAr);
  }
  for (std::size_t i = 0; i < atlas.cities.size(); ++i) {
    const CityDef& city = atlas.cities[i];
    checkWords(out, file, "city " + std::to_string(i) + " name", city.nameAr);
    const std::string country =
        city.province >= 0 && static_cast<std::size_t>(city.province) < atlas.provinces.size()
            ? atlas.provinces[static_cast<std::size_t>(city.province)].country.value_or("")
            : std::string();
    checkTransliteration(out, "city " + std::to_string(i), country,
                         i < cityEnglish.size() ? cityEnglish[i] : "", city.nameAr);
  }
  checkCompass(out, atlas);
  checkNamedAsCountry(out, atlas);
  checkCitiesTwice(out, file, atlas.cities, false);
  checkDistrictsAsCities(out, atlas);
  return out;
}

std::vector<std::string> checkMedievalNameClasses(const WorldAtlas& medieval) {
  std::vector<std::string> out;
  const std::string file = "medieval1200.json: ";
  for (const CountryDef& c : medieval.countries) checkWords(out, file, "kingdom " + c.id + " name", c.nameAr);
  for (std::size_t i = 0; i < medieval.cities.size(); ++i) {
    checkWords(out, file, "city " + std::to_string(i) + " name", medieval.cities[i].nameAr);
  }
  checkCitiesTwice(out, file, medieval.cities, true);
  return out;
}

}  // namespace dravik::assetcheck
