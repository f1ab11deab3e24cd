// What the country selection shows: the rating of a rank, the order by GDP,
// the search, and the dossier of a modern country and of a kingdom of 1200.
#include <gtest/gtest.h>

#include "features/menu/country_select_model.h"
#include "ui/format.h"

#include "data/medieval_atlas.h"
#include "data/world_atlas.h"
#include "rules/goods.h"
#include "rules/traits.h"
#include "support/fixture_world.h"

namespace dravik {
// Feeds ranks, amounts, queries and atlas entries to the functions behind the country selection
// and compares the texts, tones and orders they return; no widget is involved. countriesByGdp
// gives a list of atlas indexes, searchCountries filters that list, and dossierModel turns one
// index and a rank into the tiles, chips and lines of the dossier. Expected GDP figures are the
// atlas values after the growth to the starting year. Tests that need unusual data change their
// own copy of the fixture atlas.
inline namespace DRAVIK_UNITY_ID {

QString u(const char* text) {
  return QString::fromUtf8(text);
}
QString u(const std::string& text) {
  return QString::fromStdString(text);
}

// at() throws for an unknown id, so a mistyped id stops the test instead of yielding a wrong
// index.
int indexOf(const WorldAtlas& atlas, const char* id) {
  return atlas.indexById.at(id);
}

TEST(CountrySelectModel, RatesRanksAtTheirBoundaries) {
  struct Case {
    int rank;
    const char* text;
    ChipTone tone;
  };
  // Each pair sits on the two ends of a band: 1 to 15 is easy, 16 to 60 medium, and 61 onwards
  // hard.
  const Case cases[] = {{1, "سهل", ChipTone::good},       {15, "سهل", ChipTone::good},
                        {16, "متوسط", ChipTone::neutral}, {60, "متوسط", ChipTone::neutral},
                        {61, "تحدٍ صعب", ChipTone::bad},   {190, "تحدٍ صعب", ChipTone::bad}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    EXPECT_EQ(difficultyRating(c.rank), (DossierChip{u(c.text), c.tone}));
  }
}

TEST(CountrySelectModel, SizeWordsShareTextsCivilisationsAndSeeds) {
  // Amounts outside the named range fall to its ends: -1 and 0 read like 1, and 7 reads like 4.
  const std::pair<int, const char*> sizes[] = {{-1, "قليل"}, {0, "قليل"}, {1, "قليل"}, {2, "متوسط"},
                                               {3, "كبير"},  {4, "هائل"}, {7, "هائل"}};
  for (const auto& [amount, word] : sizes) EXPECT_EQ(resourceSize(amount), u(word)) << amount;
  // At least one decimal is kept and a second one is not rounded away, so 3 becomes "3.0" while
  // 3.25 stays "3.25".
  const std::pair<double, const char*> shares[] = {
      {3, "3.0"}, {2.5, "2.5"}, {3.25, "3.25"}, {0, "0.0"}, {12, "12.0"}};
  for (const auto& [share, text] : shares) EXPECT_EQ(militaryShareText(share), QLatin1String(text)) << share;
  const char* levels[] = {"قبلية", "ناشئة", "راسخة", "عظيمة"};
  for (int dev = 0; dev < 4; ++dev) EXPECT_EQ(civilisationText(dev), u(levels[dev]));
  // The seed is the low 31 bits of the millisecond clock, so it never turns negative. For
  // 1,765,000,000,123 that leaves 1,915,925,115, and for 0x80000000, whose one set bit is bit 31,
  // it leaves 0.
  const std::pair<std::int64_t, std::int64_t> seeds[] = {{0, 0},
                                                         {1'765'000'000'123, 1'765'000'000'123 & 0x7fffffff},
                                                         {0x7fffffff, 0x7fffffff},
                                                         {0x80000000LL, 0}};
  for (const auto& [ms, seed] : seeds) {
    EXPECT_EQ(seedFromClock(ms), seed) << ms;
    EXPECT_GE(seedFromClock(ms), 0);
  }
  EXPECT_EQ(countrySelectHeading(false), u("اختر الدولة التي ستقودها"));
  EXPECT_EQ(countrySelectHeading(true), u("اختر المملكة التي ستحكمها سنة 1200"));
}

TEST(CountrySelectModel, OrdersByGdpWithTiesByAtlasIndex) {
  const WorldAtlas& atlas = fixtureAtlas();
  // BAL 1.2 T, ARV 850 bn, SUN 140 bn, KES 60 bn, MIR 25 bn.
  const std::vector<int> expected = {indexOf(atlas, "BAL"), indexOf(atlas, "ARV"), indexOf(atlas, "SUN"),
                                     indexOf(atlas, "KES"), indexOf(atlas, "MIR")};
  EXPECT_EQ(countriesByGdp(atlas), expected);
  // With the same GDP everywhere in this copy, the atlas index alone decides, which gives 0 to 4
  // in order.
  WorldAtlas tied = atlas;
  for (CountryDef& c : tied.countries) c.gdp = 1000;
  EXPECT_EQ(countriesByGdp(tied), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(CountrySelectModel, SearchMatchesArabicOrEnglishInAnyCase) {
  const WorldAtlas& atlas = fixtureAtlas();
  const std::vector<int> order = countriesByGdp(atlas);
  const int arv = indexOf(atlas, "ARV");
  const int bal = indexOf(atlas, "BAL");
  const int sun = indexOf(atlas, "SUN");
  struct Case {
    const char* query;
    std::vector<int> found;
  };
  // The query is trimmed, compared without regard to case and matched anywhere in a name, so
  // "بالت" finds بالتورا. A blank query returns the whole list, and hits keep the order of the
  // list passed in: "ar" gives Arvand (850 bn) before Sundar (140 bn).
  const Case cases[] = {
      {"", order},           {"   ", order},  {"arvand", {arv}},  {"ARV", {arv}},
      {"  bAlToRa ", {bal}}, {"بالت", {bal}}, {"ar", {arv, sun}},  // "Arvand" and "Sundar", by GDP
      {"zzz", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(searchCountries(atlas, order, u(c.query)), c.found);
  }
  // The row shows the GDP after growth by 1.22, as the dossier does: 1000 becomes 1220.
  EXPECT_EQ(searchRowSub(1000), u("الناتج ") + Fmt::money(1220));
}

TEST(CountrySelectModel, TheDossierOfAModernCountry) {
  const WorldAtlas& atlas = fixtureAtlas();
  const int arv = indexOf(atlas, "ARV");
  const CountryDef& c = atlas.countries[static_cast<std::size_t>(arv)];
  // The rank is handed in by the caller; the rating and the "#2" under the GDP both follow from
  // it.
  const DossierModel m = dossierModel(atlas, arv, 2);
  EXPECT_EQ(m.flagId, QStringLiteral("ARV"));
  EXPECT_EQ(m.name, u("أرفاند"));
  EXPECT_EQ(m.rating.text, u("سهل"));
  EXPECT_EQ(m.line, u(governmentDef("presidential_republic")->name) + u(" · العاصمة بارسان · 7 إقليم"));
  EXPECT_TRUE(m.kingdomLine.isEmpty());
  ASSERT_EQ(m.tiles.size(), 4u);
  struct Tile {
    const char* label;
    QString value;
    QString sub;
    unsigned int colour;
  };
  // Arvand's 850,000 in the atlas grows by 1.22 to 1,037,000, and the defence budget is 3.2% of
  // the grown figure, 33,184. The population tile has neither a second line nor a colour of its
  // own.
  const Tile tiles[] = {
      {"السكان", Fmt::people(12'720'000), {}, 0},
      {"الناتج", Fmt::money(1'037'000), u("الترتيب #2"), 0xFFF59E0B},
      {"ميزانية الدفاع", Fmt::money(1'037'000 * 0.032), u("3.2% من الناتج"), 0xFFEF4444},
      {"التقنية", u("4 / 5"), u("قوة نووية"), 0xFF38BDF8},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(tiles[i].label);
    EXPECT_EQ(m.tiles[i].label, u(tiles[i].label));
    EXPECT_EQ(m.tiles[i].value, tiles[i].value);
    EXPECT_EQ(m.tiles[i].sub, tiles[i].sub);
    EXPECT_EQ(m.tiles[i].colour, tiles[i].colour);
  }
  const TraitDef& trait = *traitDef("energy_giant");
  // One chip for the single trait comes first, followed by one for each resource.
  ASSERT_EQ(m.chips.size(), 1 + c.resources.size());
  EXPECT_EQ(m.chips[0], (DossierChip{u(trait.name) + u(": ") + u(trait.effect), ChipTone::good}));
  EXPECT_EQ(m.startLabel, u("ابدأ بقيادة أرفاند"));
}

TEST(CountrySelectModel, TheDossierSkipsUnknownTraitsAndNamesResourcesByTheirGood) {
  WorldAtlas atlas = fixtureAtlas();
  CountryDef& c = atlas.countries[0];
  // An unknown government form leaves its name empty rather than failing, so the line below starts
  // directly with the separator and the capital.
  c.gov = "no_such_form";
  c.milPct = 3;
  c.nuclear = false;
  c.traits = {"no_such_trait", "small_population"};
  c.resources = {};
  c.resources.insertOrAssign("no_such_deposit", 0);
  c.resources.insertOrAssign("oil", 7);
  // Rank 61 is more than this atlas has countries, which shows that the tone comes from the
  // argument and not from the country's place.
  const DossierModel m = dossierModel(atlas, 0, 61);
  EXPECT_TRUE(m.line.startsWith(u(" · العاصمة "))) << m.line.toStdString();
  EXPECT_EQ(m.rating.tone, ChipTone::bad);
  EXPECT_EQ(m.tiles[2].sub, u("3.0% من الناتج"));
  EXPECT_TRUE(m.tiles[3].sub.isEmpty());
  const TraitDef& handicap = *traitDef("small_population");
  // The unknown trait leaves no chip, and the handicap is marked bad. A deposit without a known
  // good keeps its raw id as its name, while oil takes the name of the good it yields; the amounts
  // 0 and 7 land at the two ends of the size words.
  const std::vector<DossierChip> chips = {
      {u(handicap.name) + u(": ") + u(handicap.effect), ChipTone::bad},
      {u("no_such_deposit: قليل"), ChipTone::neutral},
      {u(goodDefs().at(*goodForDeposit("oil")).name) + u(": هائل"), ChipTone::neutral},
  };
  EXPECT_EQ(m.chips, chips);
}

// The dossier's GDP is the one the new world starts with: grown to 2026 in the modern atlas, as it
// stood in 1200 for a kingdom (the game screen showed 25.2 billion after a dossier of 30.7).
TEST(CountrySelectModel, TheDossierShowsTheGdpTheWorldStartsWith) {
  const struct {
    const WorldAtlas& atlas;
    Era era;
  } worlds[] = {{fixtureAtlas(), Era::modern}, {fixtureMedievalAtlas(), Era::medieval}};
  for (const auto& w : worlds) {
    for (std::size_t i = 0; i < w.atlas.countries.size(); ++i) {
      const CountryDef& c = w.atlas.countries[i];
      SCOPED_TRACE(c.id);
      // The era picks the expected formula here and is not passed to dossierModel. Small economies
      // are lifted to a floor: a modern 400 would grow to 488 and show 500, and a medieval 120
      // would show 150. The defence budget below is a share of the floored figure.
      const double gdp = w.era == Era::medieval ? std::max(c.gdp, 150.0) : std::max(c.gdp * 1.22, 500.0);
      const DossierModel m = dossierModel(w.atlas, static_cast<int>(i), 1);
      EXPECT_EQ(m.tiles[1].value, Fmt::money(gdp));
      EXPECT_EQ(m.tiles[2].value, Fmt::money(gdp * c.milPct / 100));
    }
  }
}

TEST(CountrySelectModel, AKingdomShowsItsRulerHeirAndCivilisation) {
  const WorldAtlas& atlas = fixtureMedievalAtlas();
  struct Case {
    const char* id;
    const char* line;
    const char* civilisation;
  };
  // The two kingdoms cover both forms of the line, with an heir and without one, and two
  // civilisation levels: راسخة is level 2 in civilisationText and قبلية level 0.
  const Case cases[] = {
      {"VRN", "الملك أوريك (آل فارين) · وليّ العهد ألدن", "راسخة"},
      {"KSH", "الخان باتو (آل كيش) · بلا وريث", "قبلية"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const int index = indexOf(atlas, c.id);
    const DossierModel m = dossierModel(atlas, index, 3);
    EXPECT_EQ(m.kingdomLine, u(c.line));
    ASSERT_EQ(m.tiles.size(), 4u);
    EXPECT_EQ(m.tiles[3].label, u("الحضارة"));
    EXPECT_EQ(m.tiles[3].value, u(c.civilisation));
    // Comparing with a string_view compares the characters, not the addresses of two literals.
    EXPECT_EQ(m.tiles[3].icon, std::string_view("account_balance"));
    EXPECT_EQ(m.startLabel, u("اعتلِ عرش ") + u(atlas.countries[static_cast<std::size_t>(index)].nameAr));
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
