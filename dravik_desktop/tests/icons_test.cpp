// The icon names, keys and unit and building icons, against the bundled font.
#include <QRawFont>

#include <gtest/gtest.h>

#include <string_view>

#include "game/services/asset_folder.h"
#include "model/enum_table.h"
#include "model/enums.h"
#include "rules/era.h"
#include "ui/icons.h"

namespace dravik {
// Checks that icon lookups end in glyphs the bundled font really has, and that units and buildings
// get the expected icon in each era. Two lookups are played against each other: iconNamed takes a
// glyph name and returns a null icon for an unknown one, while iconFor takes a key from the data
// and falls back to info_outline. Expected icons are written as names and resolved through
// iconNamed, so no codepoints appear here. unitIcon and buildingIcon take no era argument and
// answer for the one in force, so the tests set a ScopedEra before calling them.
inline namespace DRAVIK_UNITY_ID {

// The icon font file itself, so a missing or broken file fails here instead of drawing boxes.
const QRawFont& iconFont() {
  // Loaded on the first call and then shared by the tests. A global would be built before the
  // application object, which Qt's font loading needs. A file that cannot be read gives an invalid
  // font and no error, so validity has to be asked for. The size does not affect which characters
  // are supported.
  static const QRawFont font(assetFolder() + QStringLiteral("/fonts/MaterialIcons-Regular.ttf"), 24);
  return font;
}

// True if the icon exists and the font maps its codepoint to a glyph. The null check comes first
// so that a failed lookup counts as not drawable. QChar holds a single UTF-16 unit, so this fits
// codepoints up to 0xFFFF. It tells nothing about whether the glyph is the right picture; the
// tables further down pin that.
bool drawable(Icon icon) {
  return !icon.isNull() && iconFont().supportsCharacter(QChar(icon.codepoint));
}

TEST(IconsTest, TheFontHoldsEveryIconTheScreensName) {
  // Stops the test here, because with an invalid font every name below would be reported as
  // missing and hide the real cause.
  ASSERT_TRUE(iconFont().isValid());
  // The keys stored in catalogue rows, then the icons the screens and panels draw by name.
  constexpr std::string_view kKeys[] = {"ac_unit",
                                        "account_balance",
                                        "account_balance_wallet",
                                        "agriculture",
                                        "alt_route",
                                        "anchor",
                                        "apartment",
                                        "attach_money",
                                        "auto_awesome",
                                        "auto_stories",
                                        "balance",
                                        "battery_charging_full",
                                        "battery_full",
                                        "beach_access",
                                        "block",
                                        "bolt",
                                        "bug_report",
                                        "cable",
                                        "call_split",
                                        "campaign",
                                        "card_giftcard",
                                        "castle",
                                        "celebration",
                                        "cell_tower",
                                        "code",
                                        "computer",
                                        "construction",
                                        "construction_rounded",
                                        "coronavirus",
                                        "crisis_alert",
                                        "currency_exchange",
                                        "cyclone",
                                        "developer_board",
                                        "diamond",
                                        "directions_boat",
                                        "diversity_3",
                                        "domain",
                                        "eco",
                                        "elderly",
                                        "electric_bolt",
                                        "emoji_events",
                                        "energy_savings_leaf",
                                        "event",
                                        "factory",
                                        "favorite",
                                        "festival",
                                        "fire_truck",
                                        "flag",
                                        "flag_circle",
                                        "flight",
                                        "flight_takeoff",
                                        "flood",
                                        "forest",
                                        "foundation",
                                        "gavel",
                                        "gpp_bad",
                                        "gpp_maybe",
                                        "grain",
                                        "grass",
                                        "groups",
                                        "groups_2",
                                        "handshake",
                                        "hardware",
                                        "healing",
                                        "health_and_safety",
                                        "hiking",
                                        "house",
                                        "how_to_vote",
                                        "hub",
                                        "info",
                                        "inventory",
                                        "inventory_2",
                                        "lan",
                                        "landscape",
                                        "landslide",
                                        "layers",
                                        "leaderboard",
                                        "local_fire_department",
                                        "local_gas_station",
                                        "local_police",
                                        "local_shipping",
                                        "location_city",
                                        "lock",
                                        "medical_services",
                                        "medication",
                                        "memory",
                                        "menu_book",
                                        "military_tech",
                                        "money_off",
                                        "mosque",
                                        "museum",
                                        "north",
                                        "oil_barrel",
                                        "paid",
                                        "payments",
                                        "person",
                                        "person_search",
                                        "pest_control",
                                        "pets",
                                        "plumbing",
                                        "policy",
                                        "power_off",
                                        "precision_manufacturing",
                                        "psychology",
                                        "public",
                                        "radar",
                                        "record_voice_over",
                                        "report",
                                        "restaurant",
                                        "rocket",
                                        "rocket_launch",
                                        "route",
                                        "sailing",
                                        "sanitizer",
                                        "satellite_alt",
                                        "savings",
                                        "school",
                                        "school_rounded",
                                        "science",
                                        "security",
                                        "set_meal",
                                        "settings",
                                        "shield",
                                        "shuffle",
                                        "smart_toy",
                                        "spa",
                                        "sports",
                                        "sports_soccer",
                                        "stadium",
                                        "star",
                                        "storefront",
                                        "storm",
                                        "swap_horiz",
                                        "terrain",
                                        "theater_comedy",
                                        "thermostat",
                                        "tour",
                                        "track_changes",
                                        "travel_explore",
                                        "trending_down",
                                        "trending_up",
                                        "vaccines",
                                        "visibility",
                                        "volcano",
                                        "volunteer_activism",
                                        "warning",
                                        "water",
                                        "water_drop",
                                        "waves",
                                        "wb_sunny",
                                        "work_off",
                                        "workspace_premium"};
  // Keys go through iconFor, the lookup with a fallback, so each needs two checks.
  for (std::string_view key : kKeys) {
    // The fallback icon is itself in the font, so the drawable check alone would pass for a
    // misspelt or dropped key. This comparison catches it. It also means that a key whose proper
    // icon is info_outline cannot be put in the list above.
    EXPECT_NE(iconFor(key), iconNamed("info_outline")) << key << " is not a known key";
    EXPECT_TRUE(drawable(iconFor(key))) << key;
  }
  // Names go through iconNamed, which has no fallback: an unknown one gives a null icon, and
  // drawable rejects that. One check per name is therefore enough, and info_outline can be listed
  // here like the others.
  constexpr std::string_view kNamed[] = {
      "account_balance", "add", "add_road", "air", "airplanemode_active", "arrow_forward", "auto_awesome",
      "autorenew", "badge", "bakery_dining", "bolt", "card_giftcard", "carpenter", "castle", "category",
      "check", "check_circle", "checkroom", "chevron_left", "close", "connecting_airports", "content_copy",
      "delete_outline", "directions_car", "dns", "edit", "emoji_events", "error", "error_outline", "favorite",
      "flag", "flare", "folder_open", "fort", "gavel", "gps_fixed", "groups", "healing", "holiday_village",
      "inbox", "info", "info_outline", "local_airport", "local_hospital", "map", "memory", "menu_book",
      "military_tech", "north_east", "pause", "person", "play_arrow", "propane_tank", "public", "redeem",
      "refresh", "save", "search", "share", "shield", "shield_outlined", "speed", "sports_esports",
      "sports_kabaddi", "star", "star_border", "stars", "timer", "today", "train", "tune",
      "vertical_align_top", "warning_amber", "wifi_tethering", "workspace_premium",
      // plain names that stand for a chosen glyph
      "flame", "fire", "flask", "heart", "worker", "shelter", "wallet", "trophy", "globe", "medal", "gift",
      "hourglass", "megaphone", "shop", "chart"};
  // The name is printed with the failure, as the loop would otherwise not tell which entry broke.
  for (std::string_view name : kNamed) EXPECT_TRUE(drawable(iconNamed(name))) << name;
  // The kit's own icons.
  for (Icon icon : {Icons::close, Icons::checkCircle, Icons::errorOutline, Icons::publicIcon})
    EXPECT_TRUE(drawable(icon));
}

TEST(IconsTest, KeysWithAnotherIconAndUnknownKeys) {
  // `key` is looked up with iconFor and `icon` with iconNamed, so a row reads as the data's key
  // followed by the glyph it must show.
  struct Case {
    std::string_view key;
    std::string_view icon;
  };
  // Several keys may share one glyph: diversity_3 and groups_2 both give groups, and
  // construction_rounded gives the same icon as construction. The key info must give the filled
  // info icon, not the info_outline that stands for an unknown key. arrow_forward is drawable by
  // name in the test above, yet as a key it gets the fallback, so the two lookups must not be
  // merged.
  const Case cases[] = {
      {"warning", "warning_amber"},
      {"construction_rounded", "construction"},
      {"school_rounded", "school"},
      {"construction", "construction"},
      {"info", "info"},
      {"diversity_3", "groups"},
      {"groups_2", "groups"},
      {"no_such_key", "info_outline"},
      {"", "info_outline"},
      {"arrow_forward", "info_outline"},  // an icon, but not a key of the data
  };
  for (const Case& c : cases) EXPECT_EQ(iconFor(c.key), iconNamed(c.icon)) << c.key;
  // The same word means two things: as a key, warning gives the warning_amber glyph, and as a name
  // it does not. Without this line the first row would also pass if both names led to one glyph.
  EXPECT_NE(iconFor("warning"), iconNamed("warning"));
  // Unlike iconFor, this lookup reports an unknown name with a null icon, so callers can tell that
  // nothing was found.
  EXPECT_TRUE(iconNamed("no_such_icon").isNull());
  EXPECT_TRUE(iconNamed("").isNull());
  EXPECT_FALSE(iconNamed("10k").isNull());  // a name the css writes with a leading underscore
}

TEST(IconsTest, UnitIconsFollowTheEraAndTheCatalogueRow) {
  // `type` is looked up while `era` is in force, and `icon` is the glyph name that must come out.
  struct Case {
    Era era;
    UnitType type;
    std::string_view icon;
  };
  using enum UnitType;
  // tankGen3 and infantry stand in both eras to show that the era changes the answer: a modern
  // tankGen3 is local_shipping, a medieval one pets. The other rows sample different kinds of
  // unit, and some share a glyph, as submarine and nuclearSubmarine do with water. This is a
  // sample; the last test covers the whole enum.
  const Case cases[] = {
      {Era::medieval, tankGen3, "pets"},
      {Era::modern, tankGen3, "local_shipping"},
      {Era::medieval, infantry, "shield"},
      {Era::modern, infantry, "groups"},
      {Era::medieval, apc, "north_east"},
      {Era::medieval, rocketLauncher, "local_fire_department"},
      {Era::modern, selfPropelledGun, "track_changes"},
      {Era::modern, shortRangeAirDefense, "radar"},
      {Era::modern, attackHelicopter, "airplanemode_active"},
      {Era::modern, reconDrone, "flight_takeoff"},
      {Era::modern, fighterGen5, "flight"},
      {Era::modern, submarine, "water"},
      {Era::modern, nuclearSubmarine, "water"},
      {Era::modern, frigate, "directions_boat"},
      {Era::modern, interceptor, "gps_fixed"},
      {Era::modern, cruiseMissile, "rocket"},
      {Era::modern, spySatellite, "satellite_alt"},
  };
  for (const Case& c : cases) {
    // Must be set before unitIcon is called. It ends with the pass, so a medieval row does not
    // leak into the modern one after it.
    ScopedEra era(c.era);
    // The type and era are printed because an icon alone would not show which row failed.
    EXPECT_EQ(unitIcon(c.type), iconNamed(c.icon)) << toName(c.type) << " in " << toName(c.era);
  }
}

TEST(IconsTest, BuildingIconsFollowTheEraAndTheCategory) {
  // The same shape as the unit table: the era to set, the building to look up and the name of the
  // glyph expected.
  struct Case {
    Era era;
    BuildingType type;
    std::string_view icon;
  };
  using enum BuildingType;
  // farm, shipyard, university and armyBase stand in both eras and must differ: a shipyard is
  // directions_boat in the modern era and sailing in 1200. oilField comes out with the same
  // hardware icon as ironMine. Moving a building to another category can change its icon when it
  // has no entry of its own, as with gasPlant here and hospital in 1200.
  const Case cases[] = {
      {Era::modern, lngTerminal, "local_fire_department"},
      // The catalogue files oil fields under mining, so the energy line's own entry for them never applies.
      {Era::modern, oilField, "hardware"},
      {Era::modern, gasPlant, "electric_bolt"},  // energy, no line of its own
      {Era::modern, windFarm, "air"},
      {Era::modern, ironMine, "hardware"},
      {Era::modern, chipFab, "developer_board"},
      {Era::modern, steelMill, "factory"},
      {Era::modern, shipyard, "directions_boat"},
      {Era::modern, artilleryFactory, "precision_manufacturing"},
      {Era::modern, fishingPort, "set_meal"},
      {Era::modern, farm, "agriculture"},
      {Era::modern, airport, "local_airport"},
      {Era::modern, highways, "add_road"},
      {Era::modern, university, "school"},
      {Era::modern, smartCity, "location_city"},
      {Era::modern, laserDefense, "flare"},
      {Era::modern, armyBase, "shield"},
      {Era::medieval, farm, "grass"},
      {Era::medieval, shipyard, "sailing"},
      {Era::medieval, university, "menu_book"},
      {Era::medieval, armyBase, "holiday_village"},
      {Era::medieval, hospital, "local_hospital"},  // not in the 1200 table: its category decides
  };
  for (const Case& c : cases) {
    // Set anew for each row, since the table goes from modern to medieval and buildingIcon reads
    // the current era.
    ScopedEra era(c.era);
    EXPECT_EQ(buildingIcon(c.type), iconNamed(c.icon)) << toName(c.type) << " in " << toName(c.era);
  }
}

// Walks both enums in full, so a type that none of the tables lists is still checked. It asks only
// that some glyph exists; a wrong but drawable icon passes here and has to be pinned in the tables
// above.
TEST(IconsTest, EveryUnitAndBuildingHasADrawableIconInBothEras) {
  for (Era e : {Era::modern, Era::medieval}) {
    // One era covers both inner loops and ends before the next is set.
    ScopedEra era(e);
    // The cast relies on the enumerators running from 0 to enumCount - 1 without gaps; a gap would
    // produce a value that names no unit.
    for (std::size_t i = 0; i < enumCount<UnitType>; ++i) {
      const auto type = static_cast<UnitType>(i);
      // A glyph name misspelt in the lookup gives a null icon, which drawable rejects, so such a
      // slip shows up here along with glyphs the font lacks.
      EXPECT_TRUE(drawable(unitIcon(type))) << toName(type) << " in " << toName(e);
    }
    for (std::size_t i = 0; i < enumCount<BuildingType>; ++i) {
      const auto type = static_cast<BuildingType>(i);
      // Buildings without an entry of their own are covered as well, so the icons their categories
      // fall back to must also be in the font.
      EXPECT_TRUE(drawable(buildingIcon(type))) << toName(type) << " in " << toName(e);
    }
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
