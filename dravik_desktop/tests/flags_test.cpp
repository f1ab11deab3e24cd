// Flags: the emoji by country id, the painted flag of Syria, the dot and the 1200 banners.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

#include <gtest/gtest.h>

#include "core/theme/banner.h"
#include "core/theme/color_mix.h"
#include "core/theme/strategic_palette.h"
#include "game/services/asset_folder.h"
#include "model/rng.h"
#include "rules/era.h"
#include "support/ui_harness.h"
#include "ui/flags.h"
#include "ui/widgets.h"

namespace dravik {
// Checks how a country id and the era in force turn into a flag: as emoji text, as a widget that
// paints itself, and as a label joining flag and name. Each test puts an era in force with
// ScopedEra before it asks for a text or builds a widget, because one id such as EGY gives an
// emoji in the modern era and a banner in the medieval one. Expected texts are built by
// indicators(). Painted flags are rendered to an image and mostly sampled through near(), so the
// sample points depend on the flag's size and proportions.
inline namespace DRAVIK_UNITY_ID {

// Maps each capital to its regional indicator by its distance from 'A': "EG" gives U+1F1E6 + 4 and
// U+1F1E6 + 6, the pair that fonts draw as one flag. The letters must be A to Z. An empty string
// gives an empty text, which is how the tables below say that no emoji is expected.
QString indicators(const char* letters) {
  QString text;
  for (const char* c = letters; *c; ++c) {
    const char32_t symbol = 0x1F1E6 + static_cast<char32_t>(*c - 'A');
    text += QString::fromUcs4(&symbol, 1);
  }
  return text;
}

// Adds up the differences of the three channels, so 13 off in each (39) still passes at the
// default tolerance and 14 in each (42) does not. The alpha test keeps an unpainted pixel from
// passing as black, since transparent black has the same red, green and blue.
bool near(QColor a, QColor b, int tolerance = 40) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <=
             tolerance &&
         a.alpha() > 200;
}

TEST(FlagsTest, EmojiByIdInTheModernEraOnly) {
  ScopedEra modern(Era::modern);
  struct Case {
    const char* id;
    const char* letters;  // empty: no emoji
  };
  const Case cases[] = {
      {"EGY", "EG"},
      {"SYR", "SY"},
      {"USA", "US"},
      {"PRK", "KP"},
      {"COM", "KM"},
      // the table's spellings and the atlas's
      {"KOS", "XK"},
      {"XKX", "XK"},
      {"PSX", "PS"},
      {"PSE", "PS"},
      {"SDS", "SS"},
      {"SSD", "SS"},
      // ids without a flag
      {"XYZ", ""},
      {"ESH", ""},
      {"GRL", ""},
      {"HKG", ""},
      {"egy", ""},
      {"EG", ""},
      {"", ""},
  };
  // The id is matched exactly: "egy" and "EG" have no emoji although "EGY" does.
  for (const Case& c : cases) EXPECT_EQ(flagEmoji(QString::fromLatin1(c.id)), indicators(c.letters)) << c.id;
  // Written as bare code points, so a mistake in indicators() cannot hide by being on both sides
  // of the comparison.
  EXPECT_EQ(flagEmoji(u"EGY"), QString::fromUcs4(std::array<char32_t, 2>{0x1F1EA, 0x1F1EC}.data(), 2));

  // Declared while the modern guard is still alive: the newest guard decides the era, and the two
  // are undone in reverse order.
  ScopedEra medieval(Era::medieval);
  EXPECT_TRUE(flagEmoji(u"EGY").isEmpty());
}

TEST(FlagsTest, WithFlagGivesTheNameAloneWhereNoEmojiServes) {
  const QString name = QStringLiteral("مصر");
  {
    ScopedEra modern(Era::modern);
    EXPECT_EQ(withFlag(u"EGY", name), indicators("EG") + u' ' + name);
    // Syria has an emoji in flagEmoji(), yet withFlag() leaves it out and returns the bare name;
    // its flag is painted by CountryFlag instead.
    EXPECT_EQ(withFlag(u"SYR", QStringLiteral("سوريا")), QStringLiteral("سوريا"));
    EXPECT_EQ(withFlag(u"XYZ", name), name);
  }
  ScopedEra medieval(Era::medieval);
  EXPECT_EQ(withFlag(u"EGY", name), name);
}

TEST(FlagsTest, EveryAtlasCountryHasAFlagButTheTerritories) {
  QFile file(assetFolder() + QStringLiteral("/geo/world.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonArray countries = QJsonDocument::fromJson(file.readAll()).object().value(u"countries").toArray();
  // A file that fails to parse gives an empty array, and the loop below would then pass without
  // checking anything.
  ASSERT_GT(countries.size(), 190);
  const QStringList withoutFlag = {"ESH", "GRL", "HKG", "MAC", "MHL", "PRI", "TUV"};
  ScopedEra modern(Era::modern);
  for (const QJsonValue& c : countries) {
    const QString id = c.toObject().value(u"id").toString();
    // Comparing the two booleans tests both directions: a country missing its emoji fails, and so
    // does a listed territory that gains one.
    EXPECT_EQ(flagEmoji(id).isEmpty(), withoutFlag.contains(id)) << id.toStdString();
  }
}

TEST(FlagsTest, TheFlagKindAndBoxFollowTheIdAndTheEra) {
  struct Case {
    Era era;
    const char* id;
    CountryFlag::Kind kind;
  };
  using enum CountryFlag::Kind;
  const Case cases[] = {{Era::modern, "EGY", emoji},    {Era::modern, "SYR", painted},
                        {Era::modern, "XYZ", dot},      {Era::medieval, "EGY", banner},
                        {Era::medieval, "SYR", banner}, {Era::medieval, "XYZ", banner}};
  for (const Case& c : cases) {
    ScopedEra era(c.era);
    CountryFlag flag(QString::fromLatin1(c.id), 20, argb(0xFF64748B));
    EXPECT_EQ(flag.kind(), c.kind) << c.id;
    // The box is the same for each kind, so a row's layout does not shift with the era: 20 × 1.35
    // wide and 20 × 1.2 high.
    EXPECT_EQ(flag.size(), QSize(27, 24)) << c.id;
  }
}

TEST(FlagsTest, SyriaIsPaintedWithStripesAndStars) {
  ScopedEra modern(Era::modern);
  CountryFlag flag(QStringLiteral("SYR"), 60, argb(0xFF64748B));
  ASSERT_EQ(flag.size(), QSize(81, 72));
  const QImage image = test::render(&flag, QWidget::DrawChildren);
  // The flag is 78 × 52.2 from (1.5, 9.9); each stripe 17.4 high, the stars on the middle one.
  EXPECT_TRUE(near(image.pixelColor(10, 18), argb(0xFF007A3D)));
  // The white stripe runs from 27.3 to 44.7, so y = 36 is its middle, and x = 6 lies left of the
  // first star.
  EXPECT_TRUE(near(image.pixelColor(6, 36), Qt::white));
  EXPECT_TRUE(near(image.pixelColor(31, 36), Qt::white));  // between two stars
  EXPECT_TRUE(near(image.pixelColor(10, 53), Qt::black));
  // The stars are centred on the quarters of the width: 1.5 + 78 / 4 = 21, then 40.5 and 60.
  for (int x : {21, 40, 60}) EXPECT_TRUE(near(image.pixelColor(x, 36), argb(0xFFCE1126))) << x;
  // Outside the flag the box stays clear.
  EXPECT_EQ(image.pixelColor(40, 3).alpha(), 0);
}

TEST(FlagsTest, AnIdWithoutAFlagIsADotInItsColour) {
  ScopedEra modern(Era::modern);
  const QColor fallback = argb(0xFF2563EB);
  CountryFlag flag(QStringLiteral("XYZ"), 20, fallback);
  const QImage image = test::render(&flag, QWidget::DrawChildren);
  // Row 12 is the middle of the 24-pixel-high box, so the matching pixels on it add up to the
  // dot's diameter. Smoothed edge pixels may fall outside the tolerance, hence the margin of one.
  int width = 0;
  for (int x = 0; x < image.width(); ++x) width += near(image.pixelColor(x, 12), fallback) ? 1 : 0;
  EXPECT_NEAR(width, 14, 1);  // 0.7 of the size
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

TEST(FlagsTest, AnEmojiFlagPaintsInColour) {
  ScopedEra modern(Era::modern);
  CountryFlag flag(QStringLiteral("EGY"), 40, argb(0xFF64748B));
  ASSERT_EQ(flag.kind(), CountryFlag::Kind::emoji);
  const QImage image = test::render(&flag, QWidget::DrawChildren);
  // Red pixels are counted over the whole image because the glyph's exact place and shade depend
  // on the emoji font.
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) red += test::reddish(image.pixelColor(x, y)) ? 1 : 0;
  // Egypt's top stripe: a band of red, not a grey box or outline.
  EXPECT_GT(red, 100);
}

TEST(FlagsTest, In1200EveryFlagIsABannerInTheRealmsColour) {
  ScopedEra medieval(Era::medieval);
  CountryFlag flag(QStringLiteral("EGY"), 40, argb(0xFF64748B));
  auto* banner = test::findByName<Banner1200>(&flag, QStringLiteral("country-flag-banner"));
  ASSERT_TRUE(banner);
  // The hue comes from the id's hash, 0 to 359, with fixed saturation and lightness; the grey
  // handed to the constructor plays no part. The formula is repeated here, so a change to the
  // banner's colours has to be made in both places.
  const QColor cloth = hslColor(stableHash("EGY") % 360, 0.55, 0.36);
  EXPECT_EQ(banner->color(), cloth);
  EXPECT_EQ(banner->size(), QSize(32, 46));
  const QImage image = test::render(&flag, QWidget::DrawChildren);
  // The banner is smaller than the flag's box, so its rectangle is needed in the flag's
  // coordinates before the image can be sampled.
  const QRect box = test::rectIn(banner, &flag);
  EXPECT_TRUE(near(image.pixelColor(box.center().x(), box.top() + 1), argb(0xFFD4A84B)));  // the rod
  EXPECT_TRUE(near(image.pixelColor(box.center().x(), box.top() + 20), cloth, 12));
  // Near the left edge the cloth still hangs 6 pixels above the bottom, while in the middle it has
  // already ended 3 pixels above it.
  EXPECT_TRUE(near(image.pixelColor(box.left() + 4, box.bottom() - 6), cloth, 12));
  EXPECT_EQ(image.pixelColor(box.center().x(), box.bottom() - 3).alpha(), 0);  // the swallowtail's notch
}

// Two banners in one row are told apart by their flags' names, as every other control of a panel is.
TEST(FlagsTest, A1200BannerIsNamedAfterItsFlag) {
  ScopedEra medieval(Era::medieval);
  QWidget row;
  auto* first = new CountryFlag(QStringLiteral("EGY"), 20, argb(0xFF64748B), std::nullopt, &row);
  auto* second = new CountryFlag(QStringLiteral("FRA"), 20, argb(0xFF64748B), std::nullopt, &row);
  auto* plain = new CountryFlag(QStringLiteral("ENG"), 20, argb(0xFF64748B), std::nullopt, &row);
  // The names are set after construction, when the banners already exist, so a banner has to
  // follow a later change of its flag's name. The third flag is never named and its banner keeps
  // the default.
  first->setObjectName(QStringLiteral("court-row-1-flag"));
  second->setObjectName(QStringLiteral("court-row-2-flag"));
  EXPECT_TRUE(test::findByName<Banner1200>(first, QStringLiteral("court-row-1-flag-banner")));
  EXPECT_TRUE(test::findByName<Banner1200>(second, QStringLiteral("court-row-2-flag-banner")));
  EXPECT_TRUE(test::findByName<Banner1200>(plain, QStringLiteral("country-flag-banner")));
}

TEST(FlagsTest, FlaggedTextPaintsTheFlagOnlyWhereTheEmojiCannot) {
  struct Case {
    Era era;
    const char* id;
    bool paintedFlag;
    QString text;
  };
  const QString name = QStringLiteral("الاسم");
  // The emoji text opens with U+200F, the right-to-left mark: regional indicators count as
  // left-to-right characters and could otherwise set the direction of the whole line. Where a flag
  // widget stands beside the label, the text starts with a space as the gap. An id with neither
  // gets the name alone, without a dot.
  const Case cases[] = {{Era::modern, "EGY", false, QChar(0x200F) + indicators("EG") + u' ' + name},
                        {Era::modern, "XYZ", false, name},
                        {Era::modern, "SYR", true, u' ' + name},
                        {Era::medieval, "EGY", true, u' ' + name}};
  for (const Case& c : cases) {
    ScopedEra era(c.era);
    FlaggedText text(QString::fromLatin1(c.id), name, 18);
    EXPECT_EQ(text.label()->text(), c.text) << c.id;
    EXPECT_EQ(text.label()->textFormat(), Qt::PlainText);
    EXPECT_EQ(text.flag() != nullptr, c.paintedFlag) << c.id;
    // There is no flag widget when the emoji is part of the text, and the expectation above does
    // not stop the test.
    if (text.flag()) {
      // 18 × 1.35 = 24.3 and 18 × 1.2 = 21.6, both rounded up.
      EXPECT_EQ(text.flag()->size(), QSize(25, 22));
    }
  }
}

// A right-to-left title starts with its emoji flag at the label's right edge: the glyph paints past its
// advance, so nothing may stand in the label's last columns, or the flag is cut there.
TEST(FlagsTest, AFlaggedTitleKeepsItsEmojiFlagWhole) {
  ScopedEra modern(Era::modern);
  for (const char* id : {"AFG", "EGY", "NOR"}) {
    QWidget page;
    page.setLayoutDirection(Qt::RightToLeft);
    auto* text = new FlaggedText(QString::fromLatin1(id), QStringLiteral("الاسم"), 18, &page);
    text->label()->setFont(kitFont(18, 800));
    text->resize(300, 40);
    page.resize(300, 40);
    page.show();
    // Only the label is rendered, so the image's last two columns are the label's own right edge.
    // Even a faint pixel there counts as a cut flag.
    const QImage image = test::render(text->label(), QWidget::DrawChildren);
    int atEdge = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = image.width() - 2; x < image.width(); ++x)
        atEdge += image.pixelColor(x, y).alpha() > 0 ? 1 : 0;
    EXPECT_EQ(atEdge, 0) << id;
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
