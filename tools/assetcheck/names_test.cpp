#include "names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dravik {
namespace {

// A world of named provinces (no geometry, no capitals) and English-named cities.
struct Names {
  std::vector<CountryDef> countries;
  std::vector<ProvinceDef> provinces;
  std::vector<CityDef> cities;
  std::vector<std::string> cityEnglish;

  Names& country(const std::string& id, const std::string& ar, const std::string& en) {
    CountryDef c;
    c.index = static_cast<int>(countries.size());
    c.id = id;
    c.nameAr = ar;
    c.nameEn = en;
    countries.push_back(c);
    return *this;
  }
  Names& province(const std::string& id, const std::string& ar, const std::string& en = "") {
    ProvinceDef p;
    p.index = static_cast<int>(provinces.size());
    p.id = id;
    p.country = id.substr(0, 3);
    p.nameAr = ar;
    p.nameEn = en.empty() ? id : en;
    provinces.push_back(p);
    return *this;
  }
  Names& city(const std::string& ar, const std::string& en, int province) {
    cities.push_back({ar, 0, 0, 1000, false, province});
    cityEnglish.push_back(en);
    return *this;
  }
  std::vector<std::string> check() const {
    const WorldAtlas atlas(10, 10, countries, provinces, cities, {}, {}, {}, {}, {});
    return assetcheck::checkNames(atlas, cityEnglish);
  }
};

TEST(NameChecks, AdministrativeNounIsUsedByAllOfACountryOrByNone) {
  struct Case {
    const char* name;
    std::vector<std::string> arabic;  // the provinces of country AAA, ids AAA.0, AAA.1, …
    std::vector<std::string> faults;
  };
  const std::string tail = " go without";
  const Case cases[] = {
      {"no province carries one", {"زنجان", "سمنان", "قم"}, {}},
      {"every province carries one", {"ولاية بلخ", "ولاية قندوز"}, {}},
      {"one province of three adds a noun",
       {"محافظة زنجان", "سمنان", "قم"},
       {"world.json: province AAA.0 name \"محافظة زنجان\" opens with an administrative noun that the other "
        "provinces of AAA go without"}},
      {"one province of three lacks the others' noun",
       {"ولاية بلخ", "قندوز", "ولاية هلمند"},
       {"world.json: province AAA.1 name \"قندوز\" lacks the administrative noun that the other provinces of "
        "AAA "
        "open with"}},
      {"on a tie the nouns are the fault",
       {"إقليم خوماس", "أوشانا"},
       {"world.json: province AAA.0 name \"إقليم خوماس\" opens with an administrative noun that the other "
        "provinces of AAA go without"}},
      {"a noun with its adjective and the capital's division are names of their own",
       {"الإقليم الشمالي", "محافظة العاصمة", "المحرق"},
       {}},
      {"a noun alone is no name",
       {"الإقليم", "محافظة", "قم"},
       {"world.json: province AAA.0 name \"الإقليم\" is an administrative noun alone",
        "world.json: province AAA.1 name \"محافظة\" is an administrative noun alone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Names world;
    world.country("AAA", "ألف", "Alpha");
    for (std::size_t i = 0; i < c.arabic.size(); ++i) world.province("AAA." + std::to_string(i), c.arabic[i]);
    EXPECT_EQ(world.check(), c.faults);
  }
}

TEST(NameChecks, NumberedPartsAreNoNames) {
  Names world;
  world.country("AAA", "ألف", "Alpha")
      .province("AAA.a", "نونافوت (القسم 10)", "Nunavut (part 10)")
      .province("AAA.b", "يوكون", "Yukon (Part 2)")
      .province("AAA.c", "جزيرة بانكس", "Banks Island");
  EXPECT_EQ(
      world.check(),
      (std::vector<std::string>{
          "world.json: province AAA.a name \"نونافوت (القسم 10)\" / \"Nunavut (part 10)\" is a numbered "
          "part, "
          "not a place",
          "world.json: province AAA.b name \"يوكون\" / \"Yukon (Part 2)\" is a numbered part, not a place"}));
}

TEST(NameChecks, OneArabicSpellingForEachEnglishName) {
  struct Case {
    const char* name;
    std::string province, provinceEn, city, cityEn;
    std::vector<std::string> faults;
  };
  const Case cases[] = {
      {"province and city agree", "مرسين", "Mersin", "مرسين", "Mersin", {}},
      {"province and city differ",
       "مرسين",
       "Mersin",
       "ميرسين",
       "Mersin",
       {"world.json: city 0 \"ميرسين\" spells \"Mersin\" unlike province AAA.p \"مرسين\""}},
      {"accents and case do not make another name",
       "زنجان",
       "Zanjan",
       "زانجان",
       "Zanjān",
       {"world.json: city 0 \"زانجان\" spells \"Zanjān\" unlike province AAA.p \"زنجان\""}},
      {"a split province is named after its town",
       "مشهد",
       "Razavi Khorasan \u2013 Mashhad",
       "مشهد",
       "Mashhad",
       {}},
      {"a region's noun or a city's word does not spell the place",
       "محافظة زنجان",
       "Zanjan",
       "مدينة زنجان",
       "Zanjan",
       {}},
      {"two places that share an English name", "قرطبة", "Cordoba", "كوردوبا", "Córdoba", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Names world;
    world.country("AAA", "ألف", "Alpha")
        .province("AAA.p", c.province, c.provinceEn)
        .city(c.city, c.cityEn, 0);
    EXPECT_EQ(world.check(), c.faults);
  }
  Names country;
  country.country("MWI", "ملاوي", "Malawi")
      .province("MWI.n", "شمال ملاوي", "Northern Malawi")
      .city("مالاوي", "Malawi", 0);
  EXPECT_EQ(country.check(),
            (std::vector<std::string>{
                "world.json: city 0 \"مالاوي\" spells \"Malawi\" unlike country MWI \"ملاوي\""}));
}

}  // namespace
}  // namespace dravik
