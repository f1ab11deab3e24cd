// Country colours in both eras and the ramps of relations, heat and prosperity.
#include <QColor>

#include <gtest/gtest.h>

#include <limits>

#include "core/theme/color_mix.h"
#include "core/theme/medieval_look.h"
#include "data/world_atlas.h"
#include "model/rng.h"
#include "rules/era.h"
#include "ui/palette.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

CountryDef country(int index, const char* id, int mapColor) {
  CountryDef c;
  c.index = index;
  c.id = id;
  c.mapColor = mapColor;
  return c;
}

// Each channel within half a step of the average of a and b.
void expectMiddle(QColor actual, QColor a, QColor b) {
  EXPECT_NEAR(actual.red(), (a.red() + b.red()) / 2.0, 0.5);
  EXPECT_NEAR(actual.green(), (a.green() + b.green()) / 2.0, 0.5);
  EXPECT_NEAR(actual.blue(), (a.blue() + b.blue()) / 2.0, 0.5);
  EXPECT_EQ(actual.alpha(), 255);
}

TEST(GamePaletteTest, ACountryKeepsItsColourAndHasARealmColourIn1200) {
  // Positions no other test uses: the colours are remembered by position for the process.
  const CountryDef egypt = country(9001, "EGY", 3);
  const CountryDef peru = country(9002, "PER", 3);
  ScopedEra modern(Era::modern);
  const QColor first = GamePalette::country(egypt);
  EXPECT_EQ(GamePalette::country(egypt), first);
  EXPECT_NE(GamePalette::country(peru), first);
  // Moderate saturation and lightness, whatever the hash.
  EXPECT_GE(first.hslSaturationF(), 0.35f);
  EXPECT_LE(first.hslSaturationF(), 0.54f);
  EXPECT_GE(first.lightnessF(), 0.37f);
  EXPECT_LE(first.lightnessF(), 0.52f);
  {
    ScopedEra medieval(Era::medieval);
    const QColor realm = GamePalette::country(egypt);
    EXPECT_NE(realm, first);
    EXPECT_EQ(realm, MedievalLook::realm(3, stableHash("EGY")));
    EXPECT_EQ(GamePalette::country(egypt), realm);
  }
  EXPECT_EQ(GamePalette::country(egypt), first);
}

TEST(GamePaletteTest, RealmColoursAreLightAndMuted) {
  for (std::uint32_t hash : {0u, 8u, 6u, 0xFFFFFFFFu, stableHash("FRA")}) {
    const QColor realm = MedievalLook::realm(5, hash);
    EXPECT_NEAR(realm.hslSaturationF(), (hash % 9) / 100.0 + 0.30, 0.01) << hash;
    EXPECT_NEAR(realm.lightnessF(), (hash % 7) / 100.0 + 0.58, 0.01) << hash;
  }
}

TEST(GamePaletteTest, RampsMeetTheirColoursAtTheStops) {
  const QColor grey = argb(0xFF4B5563), green = argb(0xFF16A34A), red = argb(0xFFDC2626);
  EXPECT_EQ(GamePalette::relation(0), grey);
  EXPECT_EQ(GamePalette::relation(100), green);
  EXPECT_EQ(GamePalette::relation(-100), red);
  EXPECT_EQ(GamePalette::relation(-150), red);
  EXPECT_EQ(GamePalette::relation(250), green);
  expectMiddle(GamePalette::relation(50), grey, green);
  expectMiddle(GamePalette::relation(-50), grey, red);

  const QColor blue = argb(0xFF1E3A8A), yellow = argb(0xFFEAB308);
  EXPECT_EQ(GamePalette::heat(0.5), yellow);
  EXPECT_EQ(GamePalette::heat(-1), blue);
  EXPECT_EQ(GamePalette::heat(0), blue);
  EXPECT_EQ(GamePalette::heat(1), red);
  EXPECT_EQ(GamePalette::heat(7), red);
  expectMiddle(GamePalette::heat(0.25), blue, yellow);
  expectMiddle(GamePalette::heat(0.75), yellow, red);

  EXPECT_EQ(GamePalette::prosperity(0), argb(0xFF1F2937));
  EXPECT_EQ(GamePalette::prosperity(0.5), argb(0xFF0F766E));
  EXPECT_EQ(GamePalette::prosperity(1.5), argb(0xFF4ADE80));

  // A value that is not a number reads as 0.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(GamePalette::relation(nan), grey);
  EXPECT_EQ(GamePalette::heat(nan), blue);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
