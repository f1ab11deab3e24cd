/*
 * Runs the modern and the medieval name checks over tiny atlases built in memory and compares the
 * complete list of findings, wording and order included. ClassWorld turns plain lists of names
 * into a WorldAtlas, and two small helpers make its cities: one for cases about names, one for
 * cases about distance and population. Three of the tests walk a table whose rows pair a world
 * with its expected lines, where an empty list means the checks must stay silent. Each row builds
 * its own atlas, so no case depends on another.
 */
#include "name_classes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dravik {
namespace {

// Country AAA "ألف" (or the given id) with the given provinces (ids AAA.0, AAA.1, …) and cities
// in province 0; citiesEn are the cities' English names, as world.json gives them beside the atlas.
struct ClassWorld {
  // The cases fill this struct by position (provinces, their English names, cities, country id,
  // cities' English names), so a field added or moved here shifts the meaning of every braced
  // world below.
  std::vector<std::string> provinces, provincesEn;
  std::vector<CityDef> cities;
  // Prefixes the province ids and also steers the checks: ه passes in "هرات" under AAA, while
  // "هوفد" under MNG is reported.
  std::string country = "AAA";
  // Not part of what atlas() returns; a test that wants these names read has to hand them to the
  // check itself.
  std::vector<std::string> citiesEn;
  double width = 10, height = 10;

  WorldAtlas atlas() const {
    CountryDef c;
    c.id = country;
    // The case of a province named as its country relies on this fixed name: "ألف" is reported
    // beside a second province and passes as the only one.
    c.nameAr = "ألف";
    c.nameEn = "Alpha";
    std::vector<ProvinceDef> ps;
    for (std::size_t i = 0; i < provinces.size(); ++i) {
      ProvinceDef p;
      p.index = static_cast<int>(i);
      p.id = country + "." + std::to_string(i);
      p.country = country;
      p.nameAr = provinces[i];
      // A province without an English name gets its id, such as "AAA.1", so a case may give fewer
      // English names than provinces, or none.
      p.nameEn = i < provincesEn.size() ? provincesEn[i] : p.id;
      ps.push_back(p);
    }
    return WorldAtlas(width, height, {c}, ps, cities, {}, {}, {}, {}, {});
  }
};

CityDef placed(const std::string& name, double x, double y) {
  // 1000 people, no capital, and province index 0, which atlas() gives to the first province; a
  // world with cities therefore needs at least one province.
  return {name, x, y, 1000, false, 0};
}

TEST(NameClasses, FindsWhatIsNoPlaceName) {
  struct Case {
    const char* name;
    ClassWorld world;
    // The expected lines stand in the order the check reports them, provinces before cities.
    std::vector<std::string> faults;
  };
  // A std::string rather than a literal, so that f + "..." concatenates; adjacent literals after
  // the plus are joined first.
  const std::string f = "world.json: ";
  // Faulty names stand beside near misses that must pass. Among the compass words, AAA.1 to AAA.4
  // are each reported against AAA.0, while "جنوب قم" and "الساحل الذهبي" pass because they say
  // more than a direction or a coast. The repeated city is found across another entry and despite
  // its leading "مدينة": city 2 at x 5.004 repeats city 0 at x 5.
  const Case cases[] = {
      {"plain names pass", {{"زنجان", "قم"}}, {}},
      {"a word doubled by a slip",
       {{"سان سان خوسيه", "قم"}},
       {f + "province AAA.0 name \"سان سان خوسيه\" doubles the word \"سان\""}},
      {"a place whose name repeats a word", {{"بيو بيو", "قم"}, {}, {placed("لابو لابو", 1, 1)}}, {}},
      {"a cut province named twice after one town",
       {{"يزد", "قم"}, {"Yazd \u2013 Yazd", "Qom \u2013 Kashan"}},
       {f + "province AAA.0 English name \"Yazd \u2013 Yazd\" doubles \"Yazd\""}},
      {"English and Korean generic words spelt out",
       {{"راتاك تشاين", "بيونغان نامدو"}, {}, {placed("باسراغاد برانتش", 1, 1), placed("سبرينج فيلد", 2, 2)}},
       {f + "province AAA.0 name \"راتاك تشاين\" spells out the foreign word \"تشاين\"",
        f + "province AAA.1 name \"بيونغان نامدو\" spells out the foreign word \"نامدو\"",
        f + "city 0 name \"باسراغاد برانتش\" spells out the foreign word \"برانتش\"",
        f + "city 1 name \"سبرينج فيلد\" spells out the foreign word \"فيلد\""}},
      {"a foreign word inside a longer word is no word", {{"جوهنسبرغ", "قم"}}, {}},
      {"bare compass words where the atlas writes the noun",
       {{"الإقليم الشمالي", "الشرق", "الجنوب الغربي", "أقصى الشمال", "الساحل", "جنوب قم", "الساحل الذهبي"}},
       {f + "province AAA.1 name \"الشرق\" is a bare compass word where province AAA.0 is \"الإقليم "
            "الشمالي\"",
        f + "province AAA.2 name \"الجنوب الغربي\" is a bare compass word where province AAA.0 is \"الإقليم "
            "الشمالي\"",
        f + "province AAA.3 name \"أقصى الشمال\" is a bare compass word where province AAA.0 is \"الإقليم "
            "الشمالي\"",
        f + "province AAA.4 name \"الساحل\" is a bare compass word where province AAA.0 is \"الإقليم "
            "الشمالي\""}},
      {"bare compass words in an atlas that never writes the noun", {{"الشمال", "الشرق"}}, {}},
      {"a province named as its country of two",
       {{"ألف", "قم"}},
       {f + "province AAA.0 is named \"ألف\" as its country AAA of 2 provinces"}},
      {"a country of one province is named as it", {{"ألف"}}, {}},
      {"a city listed twice at one point",
       {{"زنجان"}, {}, {placed("زنجان", 5, 5), placed("أبهر", 6, 6), placed("مدينة زنجان", 5.004, 5)}},
       {f + "city 2 \"مدينة زنجان\" lists city 0 \"زنجان\" again"}},
      {"neighbouring cities are two", {{"زنجان"}, {}, {placed("زنجان", 5, 5), placed("أبهر", 5.02, 5)}}, {}},
  };
  for (const Case& c : cases) {
    // All rows share one EXPECT_EQ, so the trace is what names the failing row; the loop still
    // goes on to the rest.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(assetcheck::checkNameClasses(c.world.atlas()), c.faults);
  }
}

TEST(NameClasses, FindsTheSlipsOfALetterByLetterReading) {
  struct Case {
    const char* name;
    ClassWorld world;
    std::vector<std::string> faults;
  };
  const std::string f = "world.json: ";
  // Arabic and English names are judged together: "كاتوفيتسه" holds سه but passes, since
  // "Katowice" has no "sh". For a "Region – Town" name the message quotes the town alone, and both
  // the typographic and the plain apostrophe count. "أونيتسها" is reported beside "Onitsha" but
  // passes in the row that gives no English city names.
  const Case cases[] = {
      {"Mongolian names with خ pass", {{"خوفد", "أورخون"}, {"Hovd", "Orhon"}, {}, "MNG"}, {}},
      {"the Mongolian х written ه, in a province and a city",
       {{"هوفد", "أولان باتور"}, {"Hovd", "Ulaanbaatar"}, {placed("سوهباتار", 1, 1)}, "MNG", {"Sühbaatar"}},
       {f + "province MNG.0 name \"هوفد\" writes the Mongolian х as ه, not خ",
        f + "city 0 name \"سوهباتار\" writes the Mongolian х as ه, not خ"}},
      // Outside Mongolia ه is a letter of its own (هرات، شانغهاي).
      {"ه outside Mongolia", {{"هرات", "شانغهاي"}, {"Herat", "Shanghai"}}, {}},
      {"\"sh\" read as س and ه",
       {{"بوتسهابيلو", "قم"},
        {"Botshabelo", "Qom"},
        {placed("أونيتسها", 1, 1), placed("أونيتشا", 2, 2)},
        "AAA",
        {"Onitsha", "Onitsha Town"}},
       {f + "province AAA.0 name \"بوتسهابيلو\" reads the \"sh\" of \"Botshabelo\" as س and ه, not ش",
        f + "city 0 name \"أونيتسها\" reads the \"sh\" of \"Onitsha\" as س and ه, not ش"}},
      // Polish "ce" and the Arabic word سهل hold سه with no "sh" behind them.
      {"سه without an English sh",
       {{"كاتوفيتسه", "سهل النهر"}, {"Katowice", "River Plain"}, {placed("سهل", 1, 1)}, "AAA", {"Plain"}},
       {}},
      {"a Chinese name run together across its apostrophe",
       {{"بيان", "تاي آن", "هوايان"},
        {"Heilongjiang \u2013 Bei\u2019an", "Shandong \u2013 Tai\u2019an", "Huai'an"},
        {placed("فوان", 1, 1)},
        "CHN",
        {"Fu\u2019an"}},
       {f + "province CHN.0 name \"بيان\" runs together the two syllables the apostrophe of \"Bei\u2019an\" "
            "parts",
        f + "province CHN.2 name \"هوايان\" runs together the two syllables the apostrophe of \"Huai'an\" "
            "parts",
        f + "city 0 name \"فوان\" runs together the two syllables the apostrophe of \"Fu\u2019an\" parts"}},
      // Xi'an is شيان in Arabic; an apostrophe before a consonant, or outside China, parts nothing.
      {"apostrophes that part no Chinese syllables",
       {{"شيان", "بيونغيانغ"}, {"Shaanxi \u2013 Xi\u2019an", "Zhang'jiakou"}, {}, "CHN"},
       {}},
      {"an apostrophe outside China", {{"لفيف"}, {"L'viv"}, {}, "UKR"}, {}},
      {"a city beyond the English names is read by its Arabic name",
       {{"خوفد"}, {"Hovd"}, {placed("أونيتسها", 1, 1)}, "AAA"},
       {}},
      {"the Chinese word for a county seat spelt out",
       {{"قم"}, {}, {placed("بويانغ تشنغغوانتشن", 1, 1)}, "CHN", {"Puyang Chengguanzhen"}},
       {f + "city 0 name \"بويانغ تشنغغوانتشن\" spells out the foreign word \"تشنغغوانتشن\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Entry i of citiesEn belongs to city i, so the two lists must keep the same order.
    EXPECT_EQ(assetcheck::checkNameClasses(c.world.atlas(), c.world.citiesEn), c.faults);
  }
}

// A city of the given population on the equator of a 2000 by 1000 map, x map units (20 km each)
// east of its centre.
CityDef peopled(const std::string& name, double x, std::int64_t pop, bool capital = false) {
  // An offset of 0.38 gives 0.38 × 20 = 7.6 km, the figure in the expected message. This holds
  // only on a map set to 2000 by 1000.
  return {name, 1000 + x, 500, pop, capital, 0};
}

TEST(NameClasses, FindsADistrictPosingAsItsCity) {
  struct Case {
    const char* name;
    // The name picks the city to measure against: a namesake if there is one, even when smaller
    // (621100 against 766706), otherwise the province's largest city.
    std::string province;
    std::vector<CityDef> cities;
    std::vector<std::string> faults;
  };
  const std::string f = "world.json: ";
  // Distance and share of people both matter. At 7.6 km, inside the 9.5 km radius, 766706 people
  // are reported and 300000 are not; at 0.8 × 20 = 16 km even 766706 pass. The two towns lie only
  // 1.6 km apart with similar populations, yet pass because the largest city is 40 km away.
  const Case cases[] = {
      {"a district with more people than the city its province is named after",
       "كرمانشاه",
       {peopled("كرمانشاه", 0, 621100), peopled("كهريز", 0.38, 766706)},
       {f + "city 1 \"كهريز\" lies 7.6 km from city 0 \"كرمانشاه\", inside its radius of 9.5 km, with 766706 "
            "people to its 621100, more than a district holds"}},
      {"a district with nearly the people of its province's largest city",
       "فيساياس الغربية",
       {peopled("باكولود", 0, 454898), peopled("مانسيلينغان", 0.26, 454150)},
       {f + "city 1 \"مانسيلينغان\" lies 5.2 km from city 0 \"باكولود\", inside its radius of 8.1 km, with "
            "454150 people to its 454898, more than a district holds"}},
      {"a district with a district's share",
       "كرمانشاه",
       {peopled("كرمانشاه", 0, 621100), peopled("كهريز", 0.38, 300000)},
       {}},
      {"a city beyond the radius",
       "كرمانشاه",
       {peopled("كرمانشاه", 0, 621100), peopled("كهريز", 0.8, 766706)},
       {}},
      // Two cities of one province, neither its namesake: the smaller is tested against the largest.
      {"two towns of a province, far smaller than its largest city",
       "ألف",
       {peopled("مدينة", 0, 2000000), peopled("بلدة", 2, 900000), peopled("قرية", 2.08, 850000)},
       {}},
      {"a capital beside a larger city",
       "كينشاسا",
       {peopled("كينشاسا", 0, 7785965), peopled("برازافيل", 0.38, 7000000, true)},
       {}},
      {"a real city of a conurbation",
       "مانيلا",
       {peopled("مانيلا", 0, 1600000, true), peopled("كالوكان", 0.26, 1500000)},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClassWorld world{{c.province}, {}, c.cities};
    // Must precede atlas(), which copies the size into the atlas; the default 10 by 10 map would
    // not contain cities placed around (1000, 500).
    world.width = 2000, world.height = 1000;
    EXPECT_EQ(assetcheck::checkNameClasses(world.atlas()), c.faults);
  }
}

TEST(NameClasses, TheWorldOf1200ListsEachCityOnce) {
  // "مدينة ميورقة" shares its point with "ميورقة", whereas the two entries of "قرطبة" lie at
  // different points and still count as one city listed twice. "تشان تشان" is a name that truly
  // repeats its word and must pass.
  ClassWorld world{{"زنجان"},
                   {},
                   {placed("ميورقة", 1, 1), placed("مدينة ميورقة", 1, 1), placed("قرطبة", 3, 3),
                    placed("قرطبة", 4, 4), placed("تشان تشان", 7, 7)}};
  // The expected vector stands in its own parentheses because the preprocessor would otherwise
  // split the macro's arguments at the comma inside the braces.
  EXPECT_EQ(
      assetcheck::checkMedievalNameClasses(world.atlas()),
      (std::vector<std::string>{"medieval1200.json: city 1 \"مدينة ميورقة\" lists city 0 \"ميورقة\" again",
                                "medieval1200.json: city 3 \"قرطبة\" lists city 2 \"قرطبة\" again"}));
}

}  // namespace
}  // namespace dravik
