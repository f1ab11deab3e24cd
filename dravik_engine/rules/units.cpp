/*
 * Builds the catalogue of unit definitions for each era and answers lookups by type. The modern
 * catalogue is joined from separate static tables on first use, with checks that the rows agree;
 * the medieval one is a copy of it with overrides written on top. UnitCatalogue pairs the ordered
 * map with an array of pointers into it, so walks keep the key order and single lookups cost one
 * index. The public functions choose a catalogue by the era at each call, so what they return
 * belongs to the era in force at that moment. The last function stands apart and judges a group of
 * units by its types.
 */
#include "rules/units.h"

#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>

#include "rules/era.h"
#include "rules/medieval_units.h"

namespace dravik {

namespace {

using U = UnitType;
using D = UnitDomain;
using C = CombatClass;
using B = BuildingType;
using G = Good;

// The modern catalogue in three tables, as they are kept: identity and
// production, combat and transport figures, and descriptions. Rows of the first
// two tables run in the catalogue's key order.

struct IdentityRow {
  UnitType type;
  const char* name;
  const char* plural;
  UnitDomain domain;
  CombatClass combatClass;
  BuildingType factory;
  // People per unit as the row counts it: 1 for an infantryman, 500 for a special forces regiment.
  // It is 0 for exactly the rows whose FigureRow is expendable.
  int crew;
  int minTech;
  // The factory level the type asks for, which is 1 except for engineers and manpadsInfantry, both
  // at level 2 of the munitions factory.
  int factoryLevel;
  // Cost, upkeep, build days and materials are all for one unit of the type. Since infantry is
  // counted by the man, its figures are tiny: 1000 soldiers at 0.01 each come to a cost of 10.
  double cost;
  double upkeep;
  double buildDays;
  // An empty map means that the type takes no goods, as with infantry and engineers.
  OrderedMap<Good, double> materials;
};

// The figures are per unit on the same count as the identity row, so they compare only after
// multiplying by numbers: at 0.0008 attack each, 1250 infantry equal the attack of one tankGen3.
struct FigureRow {
  UnitType type;
  double attack;
  double airDefense;
  double naval;
  double toughness;
  // In kilometres, going by the descriptions: 250 for longRangeAirDefense and 6000 for
  // fighterGen5. A zero is common and stands on many land units and on all the ships.
  double range;
  double strike;
  // A fraction from 0 to 1, like evasion below it. The interceptor rounds themselves have 0 here;
  // the value sits on the batteries and ships.
  double interception;
  double evasion;
  double fuel;
  int transport;
  int deckCapacity;
  // True for loiteringMunition and for each row of the missile domain, false for the rest.
  bool expendable;
};

struct DescriptionRow {
  UnitType type;
  const char* text;
};

// The array is static, so the span remains valid after the return. Values are positional, in the
// field order of IdentityRow, and the three integers before the cost are crew, research level and
// factory level; swapping two of them would still compile.
std::span<const IdentityRow> modernIdentityRows() {
  // clang-format off
  static const IdentityRow rows[] = {
      {U::infantry, "جندي مشاة", "جنود", D::land, C::infantry, B::munitionsFactory, 1, 1, 1, 0.01, 0.03, 0.0005, {}},
      {U::specialForces, "فوج قوات خاصة", "أفواج قوات خاصة", D::land, C::infantry, B::munitionsFactory, 500, 2, 1, 50, 8, 20, {}},
      {U::apc, "ناقلة جند مدرعة", "ناقلات جند", D::land, C::armor, B::armorFactory, 3, 1, 1, 1.5, 0.12, 0.7, {{G::steel, 0.012}}},
      {U::ifv, "عربة قتال مشاة", "عربات قتال", D::land, C::armor, B::armorFactory, 3, 2, 1, 4, 0.3, 0.7, {{G::steel, 0.025}, {G::electronics, 0.012}}},
      {U::tankGen3, "دبابة قتال (جيل 3)", "دبابات جيل 3", D::land, C::armor, B::armorFactory, 4, 2, 1, 6, 0.5, 0.7, {{G::steel, 0.05}, {G::electronics, 0.015}}},
      {U::tankGen4, "دبابة قتال حديثة (جيل 4)", "دبابات حديثة", D::land, C::armor, B::armorFactory, 3, 4, 1, 10, 0.8, 0.7, {{G::steel, 0.07}, {G::chips, 0.03}, {G::electronics, 0.01}}},
      {U::selfPropelledGun, "مدفع ذاتي الحركة", "مدافع ذاتية الحركة", D::land, C::artillery, B::armorFactory, 5, 2, 1, 5, 0.4, 1, {{G::steel, 0.03}}},
      {U::rocketLauncher, "راجمة صواريخ", "راجمات صواريخ", D::land, C::artillery, B::armorFactory, 4, 2, 1, 4, 0.4, 1, {{G::steel, 0.015}, {G::chemicals, 0.01}}},
      {U::shortRangeAirDefense, "منظومة دفاع جوي قصيرة المدى", "منظومات دفاع قصيرة", D::land, C::airDefense, B::airDefenseFactory, 6, 2, 1, 15, 1.2, 3, {{G::chips, 0.05}, {G::steel, 0.01}}},
      {U::longRangeAirDefense, "بطارية دفاع جوي بعيدة المدى", "بطاريات دفاع بعيدة", D::land, C::airDefense, B::airDefenseFactory, 90, 3, 1, 800, 50, 120, {{G::chips, 1.5}, {G::electronics, 0.5}}},
      {U::missileDefense, "منظومة دفاع صاروخي", "منظومات دفاع صاروخي", D::land, C::airDefense, B::missileFactory, 120, 4, 1, 2500, 120, 300, {{G::chips, 4}, {G::electronics, 1.5}, {G::rareEarths, 0.3}}},
      {U::electronicWarfare, "وحدة حرب إلكترونية", "وحدات حرب إلكترونية", D::land, C::airDefense, B::airDefenseFactory, 30, 3, 1, 40, 3, 6, {{G::electronics, 0.2}}},
      {U::engineers, "كتيبة هندسة", "كتائب هندسة", D::land, C::infantry, B::munitionsFactory, 400, 1, 2, 20, 1.5, 4, {}},
      {U::logistics, "كتيبة لوجستيات", "كتائب لوجستيات", D::land, C::infantry, B::armorFactory, 500, 1, 1, 25, 2, 3, {}},
      {U::fighterGen4, "مقاتلة (جيل 4)", "مقاتلات جيل 4", D::air, C::aircraft, B::aircraftFactory, 20, 3, 1, 60, 5, 1, {{G::aluminum, 0.01}, {G::chips, 0.05}}},
      {U::fighterGen45, "مقاتلة متعددة المهام (جيل 4.5)", "مقاتلات جيل 4.5", D::air, C::aircraft, B::aircraftFactory, 22, 4, 1, 85, 7, 1.2, {{G::aluminum, 0.012}, {G::chips, 0.08}}},
      {U::fighterGen5, "مقاتلة شبحية (جيل 5)", "مقاتلات شبحية", D::air, C::aircraft, B::aircraftFactory, 25, 5, 1, 110, 10, 1.5, {{G::aluminum, 0.012}, {G::chips, 0.15}, {G::rareEarths, 0.05}}},
      {U::groundAttack, "طائرة هجوم أرضي", "طائرات هجوم أرضي", D::air, C::aircraft, B::aircraftFactory, 15, 2, 1, 30, 2.5, 0.7, {{G::aluminum, 0.008}, {G::electronics, 0.05}}},
      {U::bomber, "قاذفة استراتيجية", "قاذفات استراتيجية", D::air, C::aircraft, B::aircraftFactory, 60, 4, 1, 500, 40, 6, {{G::aluminum, 0.05}, {G::chips, 0.3}}},
      {U::awacs, "طائرة إنذار مبكر وتحكم", "طائرات إنذار مبكر", D::air, C::aircraft, B::aircraftFactory, 40, 4, 1, 400, 30, 6, {{G::chips, 0.4}}},
      {U::tanker, "طائرة تزويد بالوقود", "طائرات تزويد", D::air, C::aircraft, B::aircraftFactory, 20, 3, 1, 200, 15, 4, {{G::aluminum, 0.05}}},
      {U::transportAircraft, "طائرة إنزال جوي ونقل", "طائرات إنزال ونقل", D::air, C::aircraft, B::aircraftFactory, 15, 2, 1, 150, 10, 3, {{G::aluminum, 0.05}}},
      {U::attackHelicopter, "مروحية هجومية", "مروحيات هجومية", D::air, C::helicopter, B::aircraftFactory, 10, 3, 1, 35, 3, 1, {{G::aluminum, 0.004}, {G::electronics, 0.05}}},
      {U::transportHelicopter, "مروحية نقل", "مروحيات نقل", D::air, C::helicopter, B::aircraftFactory, 8, 2, 1, 20, 1.5, 0.7, {{G::aluminum, 0.004}}},
      {U::reconDrone, "مسيرة استطلاع", "مسيرات استطلاع", D::air, C::drone, B::droneFactory, 3, 2, 1, 5, 0.4, 1.5, {{G::electronics, 0.02}, {G::batteries, 0.01}}},
      {U::combatDrone, "مسيرة هجومية", "مسيرات هجومية", D::air, C::drone, B::droneFactory, 4, 3, 1, 15, 1, 3.5, {{G::electronics, 0.05}, {G::batteries, 0.02}, {G::chips, 0.01}}},
      {U::loiteringMunition, "مسيرة انتحارية", "مسيرات انتحارية", D::air, C::drone, B::droneFactory, 0, 2, 1, 0.05, 0.002, 0.02, {{G::electronics, 0.001}}},
      {U::patrolBoat, "زورق دورية وصواريخ", "زوارق دورية", D::sea, C::ship, B::shipyard, 30, 1, 1, 50, 3, 60, {{G::steel, 0.3}}},
      {U::corvette, "كورفيت", "كورفيتات", D::sea, C::ship, B::shipyard, 80, 2, 1, 300, 15, 240, {{G::steel, 1.5}, {G::electronics, 0.2}}},
      {U::frigate, "فرقاطة", "فرقاطات", D::sea, C::ship, B::shipyard, 180, 3, 1, 700, 35, 365, {{G::steel, 4}, {G::chips, 0.5}}},
      {U::destroyer, "مدمرة", "مدمرات", D::sea, C::ship, B::shipyard, 300, 4, 1, 1800, 90, 540, {{G::steel, 8}, {G::chips, 1.5}}},
      {U::submarine, "غواصة تقليدية", "غواصات", D::sea, C::ship, B::shipyard, 40, 3, 1, 600, 30, 450, {{G::steel, 2}, {G::batteries, 2}}},
      {U::nuclearSubmarine, "غواصة نووية هجومية", "غواصات نووية", D::sea, C::ship, B::shipyard, 130, 5, 1, 3500, 150, 900, {{G::steel, 6}, {G::chips, 2}, {G::uranium, 2}}},
      {U::carrier, "حاملة طائرات", "حاملات طائرات", D::sea, C::ship, B::shipyard, 3000, 4, 1, 12000, 600, 1800, {{G::steel, 60}, {G::chips, 5}}},
      {U::amphibiousShip, "سفينة إنزال برمائي", "سفن إنزال", D::sea, C::ship, B::shipyard, 400, 3, 1, 1000, 50, 450, {{G::steel, 5}}},
      {U::minesweeper, "كاسحة ألغام", "كاسحات ألغام", D::sea, C::ship, B::shipyard, 50, 1, 1, 150, 8, 180, {{G::steel, 0.5}}},
      {U::supplyShip, "سفينة إمداد", "سفن إمداد", D::sea, C::ship, B::shipyard, 120, 1, 1, 400, 20, 300, {{G::steel, 3}}},
      {U::shortRangeBallistic, "صاروخ باليستي قصير المدى", "صواريخ باليستية قصيرة", D::missile, C::artillery, B::missileFactory, 0, 2, 1, 3, 0.05, 0.33, {{G::chemicals, 0.005}, {G::electronics, 0.005}}},
      {U::mediumRangeBallistic, "صاروخ باليستي متوسط المدى", "صواريخ باليستية متوسطة", D::missile, C::artillery, B::missileFactory, 0, 3, 1, 15, 0.2, 1.5, {{G::chemicals, 0.02}, {G::chips, 0.01}}},
      {U::cruiseMissile, "صاروخ كروز", "صواريخ كروز", D::missile, C::artillery, B::missileFactory, 0, 3, 1, 2, 0.03, 0.2, {{G::electronics, 0.005}, {G::chips, 0.002}}},
      {U::hypersonicMissile, "صاروخ فرط صوتي", "صواريخ فرط صوتية", D::missile, C::artillery, B::missileFactory, 0, 5, 1, 25, 0.4, 2.5, {{G::chips, 0.05}, {G::rareEarths, 0.01}}},
      {U::antiShipMissile, "صاروخ مضاد للسفن", "صواريخ مضادة للسفن", D::missile, C::artillery, B::missileFactory, 0, 2, 1, 3, 0.04, 0.3, {{G::electronics, 0.005}}},
      {U::interceptor, "صاروخ اعتراضي", "صواريخ اعتراضية", D::missile, C::airDefense, B::missileFactory, 0, 3, 1, 10, 0.1, 1.2, {{G::chips, 0.01}, {G::electronics, 0.005}}},
      {U::abmInterceptor, "صاروخ اعتراض باليستي", "صواريخ اعتراض باليستي", D::missile, C::airDefense, B::missileFactory, 0, 4, 1, 35, 0.4, 4, {{G::chips, 0.04}, {G::electronics, 0.02}, {G::rareEarths, 0.005}}},
      {U::icbm, "صاروخ باليستي عابر للقارات", "صواريخ عابرة للقارات", D::missile, C::artillery, B::missileFactory, 0, 5, 1, 4000, 60, 240, {{G::chips, 2}, {G::electronics, 1}, {G::rareEarths, 0.3}}},
      {U::manpadsInfantry, "سرية مشاة دفاع جوي", "سرايا مشاة دفاع جوي", D::land, C::airDefense, B::munitionsFactory, 40, 2, 2, 4, 0.5, 0.8, {{G::electronics, 0.01}}},
      {U::aaVehicle, "مدرعة دفاع جوي", "مدرعات دفاع جوي", D::land, C::airDefense, B::armorFactory, 4, 3, 1, 18, 1.4, 0.7, {{G::steel, 0.04}, {G::chips, 0.04}}},
      {U::spySatellite, "قمر تجسس", "أقمار تجسس", D::space, C::aircraft, B::spaceCenter, 20, 4, 1, 500, 20, 60, {{G::chips, 2}}},
      {U::commsSatellite, "قمر اتصالات عسكرية", "أقمار اتصالات", D::space, C::aircraft, B::spaceCenter, 15, 4, 1, 300, 12, 45, {{G::chips, 1}}},
      {U::navSatellite, "قمر ملاحة", "أقمار ملاحة", D::space, C::aircraft, B::spaceCenter, 15, 4, 1, 400, 15, 50, {{G::chips, 1}}},
  };
  // clang-format on
  static_assert(std::size(rows) == enumCount<UnitType>);
  // The assertion above makes a new UnitType without a row a compile error. It counts rows only,
  // so it does not notice one type listed twice while another is left out.
  return rows;
}

// This table must follow the row order of modernIdentityRows, because buildModernUnits pairs the
// two by position; insert a new type at the same place in both. Fill in all thirteen columns,
// zeros included: if one zero is dropped from the middle, the later values move left and the final
// bool can turn into a deck capacity without a compile error.
std::span<const FigureRow> modernFigureRows() {
  // clang-format off
  static const FigureRow rows[] = {
      {U::infantry, 0.0008, 0.00005, 0, 0.0012, 0, 0, 0, 0, 0, 0, 0, false},
      {U::specialForces, 4, 0.4, 0, 2, 0, 0, 0, 0, 0, 0, 0, false},
      {U::apc, 0.15, 0, 0, 0.5, 0, 0, 0, 0, 0.0002, 0, 0, false},
      {U::ifv, 0.5, 0.02, 0, 0.7, 0, 0, 0, 0, 0.0003, 0, 0, false},
      {U::tankGen3, 1, 0, 0, 1, 0, 0, 0, 0, 0.0005, 0, 0, false},
      {U::tankGen4, 1.6, 0, 0, 1.5, 0, 0, 0, 0, 0.0005, 0, 0, false},
      {U::selfPropelledGun, 1.2, 0, 0, 0.5, 0, 0, 0, 0, 0.0003, 0, 0, false},
      {U::rocketLauncher, 1.4, 0, 0, 0.4, 0, 0, 0, 0, 0.0003, 0, 0, false},
      {U::shortRangeAirDefense, 0.1, 1, 0, 0.4, 0, 0, 0.05, 0, 0.0002, 0, 0, false},
      {U::longRangeAirDefense, 0, 12, 0, 3, 250, 0, 0.75, 0, 0, 0, 0, false},
      {U::missileDefense, 0, 4, 0, 3, 700, 0, 0.85, 0, 0, 0, 0, false},
      {U::electronicWarfare, 0, 1.5, 0, 0.3, 0, 0, 0, 0, 0, 0, 0, false},
      {U::engineers, 0.2, 0, 0, 0.6, 0, 0, 0, 0, 0, 0, 0, false},
      {U::logistics, 0, 0, 0, 0.5, 0, 0, 0, 0, 0, 0, 0, false},
      {U::fighterGen4, 1.5, 3, 0, 2, 1200, 1.2, 0, 0, 0.03, 0, 0, false},
      {U::fighterGen45, 2.2, 4, 0, 2.4, 1400, 1.8, 0, 0, 0.03, 0, 0, false},
      {U::fighterGen5, 3, 6, 0, 3, 6000, 2.5, 0, 0.5, 0.035, 0, 0, false},
      {U::groundAttack, 3, 0.3, 0, 1.6, 600, 1.5, 0, 0, 0.025, 0, 0, false},
      {U::bomber, 2, 0, 0, 6, 8000, 12, 0, 0, 0.1, 0, 0, false},
      {U::awacs, 0, 0, 0, 2, 3000, 0, 0, 0, 0.06, 0, 0, false},
      {U::tanker, 0, 0, 0, 2, 0, 0, 0, 0, 0.08, 0, 0, false},
      {U::transportAircraft, 0, 0, 0, 2, 4000, 0, 0, 0, 0.05, 120, 0, false},
      {U::attackHelicopter, 2, 0.2, 0, 1, 450, 0, 0, 0, 0.01, 0, 0, false},
      {U::transportHelicopter, 0, 0, 0, 0.6, 500, 0, 0, 0, 0.008, 30, 0, false},
      {U::reconDrone, 0, 0, 0, 0.2, 1000, 0, 0, 0, 0, 0, 0, false},
      {U::combatDrone, 1.2, 0, 0, 0.4, 1500, 0.5, 0, 0, 0.001, 0, 0, false},
      {U::loiteringMunition, 0.08, 0, 0, 0.01, 1500, 0.12, 0, 0, 0, 0, 0, true},
      {U::patrolBoat, 0, 0.1, 0.5, 0.6, 0, 0, 0, 0, 0.01, 0, 0, false},
      {U::corvette, 0, 0.5, 2, 2, 0, 0, 0, 0, 0.03, 0, 0, false},
      {U::frigate, 0, 2, 4, 4, 0, 0, 0.2, 0, 0.06, 0, 0, false},
      {U::destroyer, 1, 6, 8, 7, 0, 0, 0.35, 0, 0.1, 0, 0, false},
      {U::submarine, 0, 0, 6, 3, 0, 0, 0, 0.6, 0.02, 0, 0, false},
      {U::nuclearSubmarine, 1, 0, 12, 6, 0, 0, 0, 0.7, 0, 0, 0, false},
      {U::carrier, 0, 2, 2, 25, 0, 0, 0, 0, 0.2, 0, 60, false},
      {U::amphibiousShip, 0, 0.5, 0.5, 4, 0, 0, 0, 0, 0.08, 2500, 0, false},
      {U::minesweeper, 0, 0, 0.3, 1, 0, 0, 0, 0, 0, 0, 0, false},
      {U::supplyShip, 0, 0, 0, 2, 0, 0, 0, 0, 0, 600, 0, false},
      {U::shortRangeBallistic, 0, 0, 0, 1, 300, 1, 0, 0, 0, 0, 0, true},
      {U::mediumRangeBallistic, 0, 0, 0, 1, 2500, 3, 0, 0, 0, 0, 0, true},
      {U::cruiseMissile, 0, 0, 0, 1, 1500, 0.8, 0, 0.25, 0, 0, 0, true},
      {U::hypersonicMissile, 0, 0, 0, 1, 2000, 2, 0, 0.8, 0, 0, 0, true},
      {U::antiShipMissile, 0, 0, 3, 1, 300, 3, 0, 0, 0, 0, 0, true},
      {U::interceptor, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, true},
      {U::abmInterceptor, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, true},
      {U::icbm, 0, 0, 0, 1, 20000, 60, 0, 0.6, 0, 0, 0, true},
      {U::manpadsInfantry, 0.2, 0.6, 0, 0.5, 0, 0, 0.03, 0, 0, 0, 0, false},
      {U::aaVehicle, 0.4, 1.4, 0, 1.5, 0, 0, 0.06, 0, 0.0003, 0, 0, false},
      {U::spySatellite, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, false},
      {U::commsSatellite, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, false},
      {U::navSatellite, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, false},
  };
  // clang-format on
  static_assert(std::size(rows) == enumCount<UnitType>);
  return rows;
}

// Order is free here, since buildModernUnits finds each unit by type. Several texts quote numbers
// kept elsewhere in code: the 250 and 700 km of the air defences and the 60 aircraft of the
// carrier repeat the figure table, and the icbm's needs repeat its minTech and the requirements
// set in buildModernUnits. Change the text along with the number.
std::span<const DescriptionRow> modernDescriptionRows() {
  // Rows not listed have no description.
  // clang-format off
  static const DescriptionRow rows[] = {
      {U::infantry, "يسيطر على الأرض والمدن؛ عماد كل جيش."},
      {U::specialForces, "نخبة للاقتحام والتخريب؛ تضرب الدفاع الجوي ومراكز القيادة."},
      {U::tankGen3, "قوة الاختراق الأساسية؛ ضعيفة أمام المروحيات والمسيرات."},
      {U::tankGen4, "حماية نشطة ونيران دقيقة."},
      {U::shortRangeAirDefense, "تحمي الجيش من المروحيات والمسيرات."},
      {U::longRangeAirDefense, "درع الأجواء: تحمي 250 كم من الطائرات والمسيرات وصواريخ الكروز، وتستهلك صواريخ اعتراضية. ضعيفة أمام الباليستي."},
      {U::missileDefense, "الدرع الصاروخي: تسقط الصواريخ الباليستية والفرط صوتية على مسافة 700 كم، وتستهلك صواريخ اعتراض باليستي باهظة."},
      {U::electronicWarfare, "تشوّش المسيرات والرادارات (+فعالية ضد المسيرات)."},
      {U::engineers, "عبور الأنهار وإزالة الألغام وتحصين المواقع."},
      {U::logistics, "توسّع الإمداد وتقلل استنزاف الجيوش البعيدة."},
      {U::fighterGen5, "تخترق الدفاعات الجوية بنصف فرصة الاعتراض، ومداها 6000 كم."},
      {U::bomber, "تضرب المصانع والقواعد في العمق البعيد."},
      {U::awacs, "+25% فعالية الطيران في المنطقة."},
      {U::tanker, "لم تعد تُصنَّع: التزود بالوقود صار ضمن كل سرب، ومدى الطيران أطول 50% للجميع."},
      {U::attackHelicopter, "صائدة الدبابات."},
      {U::reconDrone, "تكشف ضباب الحرب فوق الجبهات."},
      {U::loiteringMunition, "رخيصة وكثيرة: تُغرق الدفاعات وتضرب المدرعات والمنشآت."},
      {U::carrier, "قاعدة جوية عائمة تحمل 60 طائرة إلى أي مكان."},
      {U::minesweeper, "تفتح المضائق الملغومة."},
      {U::supplyShip, "تمد مدى الأسطول وتنقل القوات."},
      {U::interceptor, "ذخيرة الدفاع الجوي: كل صاروخ يعترض هدفاً واحداً (طائرة، مسيرة، كروز). غالٍ، فلا تهدره."},
      {U::abmInterceptor, "ذخيرة منظومة الدفاع الصاروخي: يسقط الصواريخ الباليستية في الجو. من أغلى الذخائر في العالم."},
      {U::icbm, "يصل إلى أي نقطة في العالم بقوة تدمير هائلة تعادل عشرات صواريخ الكروز ويصعب اعتراضه، ويحمل الرأس النووي. يحتاج بحث الصواريخ 5 والفضاء 4، ومصنع صواريخ ومنصة صواريخ عابرة للقارات، ويُصنع ببطء شديد ولا يُباع."},
      {U::manpadsInfantry, "جنود بصواريخ كتف ترافق الجيش وتصيد المروحيات والمسيرات والطيران المنخفض. يحتاج مصنع ذخائر بالمستوى 2."},
      {U::aaVehicle, "مدفع وصواريخ على هيكل مدرع: تتقدم مع الدبابات وتحميها من الجو."},
      {U::spySatellite, "كشف عميق لدولة مستهدفة."},
      {U::commsSatellite, "+5% تنسيق الجيوش (حتى 3 أقمار)."},
      {U::navSatellite, "+5% دقة الصواريخ (حتى 3 أقمار)."},
  };
  // clang-format on
  return rows;
}

// One unit's definition from its rows in the first two tables.
UnitDef modernUnitDef(const IdentityRow& id, const FigureRow& cb) {
  // Fields are assigned by name, so the order of members in UnitDef does not matter here. A field
  // added to either row type reaches the catalogue only when a line for it is added below. The
  // description and the extra requirements are left at their defaults for buildModernUnits to fill
  // in.
  UnitDef def;
  def.type = id.type;
  def.name = id.name;
  def.plural = id.plural;
  def.domain = id.domain;
  def.combatClass = id.combatClass;
  def.cost = id.cost;
  def.upkeep = id.upkeep;
  def.buildDays = id.buildDays;
  def.factory = id.factory;
  def.crew = id.crew;
  def.materials = id.materials;
  def.minTech = id.minTech;
  def.attack = cb.attack;
  def.airDefense = cb.airDefense;
  def.naval = cb.naval;
  def.toughness = cb.toughness;
  def.range = cb.range;
  def.strike = cb.strike;
  def.interception = cb.interception;
  def.evasion = cb.evasion;
  def.fuel = cb.fuel;
  def.transport = cb.transport;
  def.deckCapacity = cb.deckCapacity;
  def.expendable = cb.expendable;
  def.factoryLevel = id.factoryLevel;
  return def;
}

// The order of steps matters: all definitions are inserted first, and only then are descriptions
// and the icbm's requirements written into them. Any mismatch between the tables throws
// std::logic_error, so a faulty table shows up at the first use of the catalogue, not as wrong
// figures during play.
UnitDefMap buildModernUnits() {
  const std::span<const IdentityRow> identity = modernIdentityRows();
  const std::span<const FigureRow> combat = modernFigureRows();
  UnitDefMap out;
  for (std::size_t i = 0; i < identity.size(); ++i) {
    const IdentityRow& id = identity[i];
    // The index stays in range because both tables are asserted to have enumCount rows.
    const FigureRow& cb = combat[i];
    // Catches rows that were inserted or moved in one table only. Without it a tank could take the
    // figures of its neighbour, since both row counts would still match.
    if (cb.type != id.type)
      throw std::logic_error("units catalogue: combat row out of step with " + enumText(id.type));
    out.insertOrAssign(id.type, modernUnitDef(id, cb));
  }
  // Returns a reference into the map for later edits, and throws when the type has no identity
  // row. No rows are inserted after this point, so the references it gives are not disturbed by
  // growth of the map.
  auto row = [&out](UnitType type) -> UnitDef& {
    UnitDef* def = out.get(type);
    if (!def) throw std::logic_error("units catalogue: no identity row for " + enumText(type));
    return *def;
  };
  for (const DescriptionRow& d : modernDescriptionRows()) row(d.type).description = d.text;

  // The icbm is the one modern type given needs beyond its own minTech and factory: level 4 in the
  // space branch and one level 1 icbmSilo entry. They are set here because the tables have no
  // columns for them.
  UnitDef& icbm = row(U::icbm);
  icbm.needsTech = {{TechBranch::space, 4}};
  icbm.needsBuildings = {{B::icbmSilo, 1}};
  return out;
}

// A catalogue map with a direct index by type, so the many per-unit lookups of
// the daily step do not walk the map. Not copyable: the index points into rows.
class UnitCatalogue {
 public:
  // The map is moved into rows_ first and the loop then walks rows_, not the emptied parameter, so
  // the stored addresses are those of the definitions this object owns. The at call throws if a
  // key lies outside the table.
  explicit UnitCatalogue(UnitDefMap rows) : rows_(std::move(rows)) {
    for (const auto& [type, def] : rows_) byType_.at(enumIndex(type)) = &def;
  }
  // A copied array would still point into the rows of the source object. Declaring the copy
  // operations also keeps the compiler from supplying moves, so a catalogue stays where it was
  // built.
  UnitCatalogue(const UnitCatalogue&) = delete;
  UnitCatalogue& operator=(const UnitCatalogue&) = delete;

  const UnitDefMap& rows() const { return rows_; }
  const UnitDefTable& byType() const { return byType_; }
  // Returns nullptr both for a value beyond the enum and for a type without a row, so callers need
  // a single test.
  const UnitDef* find(UnitType type) const {
    const std::size_t i = enumIndex(type);
    return i < byType_.size() ? byType_[i] : nullptr;
  }

 private:
  UnitDefMap rows_;
  // The braces set each pointer to null before the constructor body runs, which is what lets find
  // tell a missing row from a present one.
  UnitDefTable byType_{};
};

// One instance serves all threads. Its first call builds it under the language's guard for static
// locals, and afterwards it is only read. If building throws, the next call tries again.
const UnitCatalogue& modernCatalogue() {
  static const UnitCatalogue catalogue{buildModernUnits()};
  return catalogue;
}

// The modern map with the medieval rows written over it: the keys keep their
// modern order. Built once per thread, since the era is a per-thread value.
const UnitCatalogue& medievalCatalogue() {
  // Definitions and pointers taken from this catalogue live only as long as the thread that asked
  // for them, so they must not be handed to a thread that may outlast it. The initialiser copies
  // the modern rows, which leaves the shared modern catalogue untouched.
  thread_local const UnitCatalogue catalogue{[] {
    UnitDefMap rows = modernCatalogue().rows();
    // Types the overrides do not name keep their modern definition. Finding a row therefore does
    // not show that a type can be produced in the medieval era; retiredUnits answers that.
    for (const auto& [type, def] : medievalUnitOverrides()) rows.insertOrAssign(type, def);
    return rows;
  }()};
  return catalogue;
}

// The era is read anew on each call and never cached, so a change of era on this thread takes
// effect at the next lookup.
const UnitCatalogue& currentCatalogue() {
  return isMedieval() ? medievalCatalogue() : modernCatalogue();
}

// Serves error messages, where the value may be no real enumerator: with 50 types, a value of 60
// reads "UnitType #60" and is not passed to enumText.
std::string unitTypeLabel(UnitType type) {
  const std::size_t i = enumIndex(type);
  return i < enumCount<UnitType> ? enumText(type) : "UnitType #" + std::to_string(i);
}

}  // namespace

// For walking the catalogue in key order. The reference is to the current era's map, so fetch it
// again after the era changes.
const UnitDefMap& unitDefs() {
  return currentCatalogue().rows();
}

// Entries are pointers indexed by enumIndex of the type, and an entry is null where the catalogue
// has no row. Unlike unitDef, indexing this table directly checks neither the range nor the null.
const UnitDefTable& unitDefTable() {
  return currentCatalogue().byType();
}

// For callers that hold a valid type: a missing row is an error and throws std::out_of_range, so
// the reference returned always names a real definition.
const UnitDef& unitDef(UnitType type) {
  const UnitDef* def = currentCatalogue().find(type);
  if (!def) throw std::out_of_range("units catalogue has no row for " + unitTypeLabel(type));
  return *def;
}

// True when units are present and all of them are of the three listed air-defence types. For
// example, two shortRangeAirDefense with an infantry entry of 0 qualify, but one
// longRangeAirDefense with a single infantryman does not.
bool isAirDefenceSite(const UnitMap& units) {
  bool any = false;
  for (const auto& [type, n] : units) {
    // Entries of zero or less count as absent; otherwise a leftover entry for a type that is gone
    // would disqualify the site.
    if (n < 1) continue;
    // The test goes by type and not by CombatClass::airDefense, which also covers
    // electronicWarfare, manpadsInfantry, aaVehicle and the interceptor missiles; any of those
    // makes the answer false.
    if (type != UnitType::longRangeAirDefense && type != UnitType::missileDefense &&
        type != UnitType::shortRangeAirDefense)
      return false;
    any = true;
  }
  // Stays false for an empty map or one with only absent entries, so a place with no units is not
  // taken for a site.
  return any;
}

}  // namespace dravik
