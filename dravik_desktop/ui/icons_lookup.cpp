// The game's icon keys and the icons of unit and building types.
#include <QDebug>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "rules/buildings.h"
#include "rules/era.h"
#include "rules/units.h"
#include "ui/icons.h"

namespace dravik {
namespace {

// Sorted, so a key is found by binary search.
constexpr std::string_view kIconKeys[] = {
    "ac_unit",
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
    "workspace_premium",
};
static_assert(std::size(kIconKeys) == 152 && std::ranges::is_sorted(kIconKeys));

// The keys whose icon has another name.
constexpr std::pair<std::string_view, std::string_view> kKeyIcons[] = {
    {"warning", "warning_amber"},
    {"construction_rounded", "construction"},
    {"school_rounded", "school"},
};

using enum UnitType;
using enum BuildingType;

constexpr std::pair<UnitType, std::string_view> kMedievalUnitIcons[] = {
    {infantry, "shield"},          {specialForces, "shield"}, {apc, "north_east"},
    {ifv, "vertical_align_top"},   {tankGen3, "pets"},        {tankGen4, "pets"},
    {selfPropelledGun, "fort"},    {engineers, "fort"},       {rocketLauncher, "local_fire_department"},
    {logistics, "local_shipping"},
};

constexpr std::pair<BuildingType, std::string_view> kMedievalBuildingIcons[] = {
    {farm, "grass"},
    {livestock, "pets"},
    {steelMill, "hardware"},
    {munitionsFactory, "shield"},
    {armorFactory, "carpenter"},
    {shipyard, "sailing"},
    {resort, "storefront"},
    {textileFactory, "checkroom"},
    {foodProcessing, "bakery_dining"},
    {pharmaFactory, "spa"},
    {highways, "route"},
    {university, "menu_book"},
    {researchCenter, "auto_stories"},
    {fortifications, "fort"},
    {bunkers, "castle"},
    {trainingCamp, "sports_kabaddi"},
    {armyBase, "holiday_village"},
};

// Within a category the first type that matches wins; the category's own icon otherwise.
struct CategoryIcons {
  BuildingCategory category;
  std::string_view fallback;
  std::initializer_list<std::pair<BuildingType, std::string_view>> types;
};

const CategoryIcons kModernBuildingIcons[] = {
    {BuildingCategory::energy,
     "electric_bolt",
     {{oilField, "oil_barrel"},
      {offshoreRig, "oil_barrel"},
      {gasField, "local_fire_department"},
      {lngTerminal, "local_fire_department"},
      {solarFarm, "wb_sunny"},
      {windFarm, "air"},
      {hydroDam, "water"},
      {nuclearPlant, "bolt"},
      {coalMine, "landscape"}}},
    {BuildingCategory::mining, "hardware", {}},
    {BuildingCategory::industry,
     "factory",
     {{chipFab, "developer_board"},
      {electronicsFactory, "memory"},
      {refinery, "propane_tank"},
      {petrochemical, "propane_tank"},
      {carFactory, "directions_car"},
      {pharmaFactory, "medication"}}},
    {BuildingCategory::militaryIndustry,
     "precision_manufacturing",
     {{aircraftFactory, "flight"},
      {helicopterFactory, "flight"},
      {shipyard, "directions_boat"},
      {missileFactory, "rocket_launch"},
      {spaceCenter, "rocket_launch"},
      {droneFactory, "flight_takeoff"}}},
    {BuildingCategory::agriculture, "agriculture", {{desalination, "water_drop"}, {fishingPort, "set_meal"}}},
    {BuildingCategory::infrastructure,
     "add_road",
     {{port, "anchor"},
      {megaPort, "anchor"},
      {airport, "local_airport"},
      {railway, "train"},
      {dataCenter, "dns"},
      {telecom, "cell_tower"},
      {pipeline, "plumbing"}}},
    {BuildingCategory::civil,
     "location_city",
     {{hospital, "local_hospital"},
      {university, "school"},
      {researchCenter, "school"},
      {housing, "house"},
      {resort, "beach_access"},
      {stadium, "stadium"}}},
    {BuildingCategory::military,
     "shield",
     {{airBase, "connecting_airports"},
      {navalBase, "sailing"},
      {radar, "radar"},
      {intelHq, "visibility"},
      {cyberCommand, "lan"},
      {missileSilo, "rocket"},
      {icbmSilo, "rocket_launch"},
      {airDefenseSite, "gps_fixed"},
      {missileDefenseSite, "security"},
      {laserDefense, "flare"}}},
};

template <class Key, std::size_t N>
const std::string_view* find(const std::pair<Key, std::string_view> (&table)[N], Key key) {
  for (const auto& [k, name] : table)
    if (k == key) return &name;
  return nullptr;
}

std::string_view _unitIconName(const UnitDef& def) {
  switch (def.domain) {
    case UnitDomain::land:
      switch (def.combatClass) {
        case CombatClass::armor:
          return "local_shipping";
        case CombatClass::artillery:
          return "track_changes";
        case CombatClass::airDefense:
          return "radar";
        default:
          return "groups";
      }
    case UnitDomain::air:
      switch (def.combatClass) {
        case CombatClass::drone:
          return "flight_takeoff";
        case CombatClass::helicopter:
          return "airplanemode_active";
        default:
          return "flight";
      }
    case UnitDomain::sea:
      return def.type == submarine || def.type == nuclearSubmarine ? "water" : "directions_boat";
    case UnitDomain::missile:
      return def.type == interceptor ? "gps_fixed" : "rocket";
    case UnitDomain::space:
      return "satellite_alt";
  }
  return "groups";
}

Icon _modernBuildingIcon(BuildingType type) {
  BuildingCategory category;
  try {
    category = buildingDef(type).category;
  } catch (const std::out_of_range&) {
    qWarning() << "icons: no building row for" << static_cast<int>(type);
    return iconNamed("location_city");
  }
  for (const CategoryIcons& row : kModernBuildingIcons) {
    if (row.category != category) continue;
    for (const auto& [t, name] : row.types)
      if (t == type) return iconNamed(name);
    return iconNamed(row.fallback);
  }
  return iconNamed("location_city");
}

}  // namespace

Icon iconFor(std::string_view key) {
  if (!std::binary_search(std::begin(kIconKeys), std::end(kIconKeys), key)) return iconNamed("info_outline");
  if (const std::string_view* name = find(kKeyIcons, key)) return iconNamed(*name);
  return iconNamed(key);
}

Icon unitIcon(UnitType type) {
  if (isMedieval()) {
    if (const std::string_view* name = find(kMedievalUnitIcons, type)) return iconNamed(*name);
  }
  try {
    return iconNamed(_unitIconName(unitDef(type)));
  } catch (const std::out_of_range&) {
    qWarning() << "icons: no unit row for" << static_cast<int>(type);
    return iconNamed("groups");
  }
}

Icon buildingIcon(BuildingType type) {
  if (isMedieval()) {
    if (const std::string_view* name = find(kMedievalBuildingIcons, type)) return iconNamed(*name);
  }
  return _modernBuildingIcon(type);
}

}  // namespace dravik
