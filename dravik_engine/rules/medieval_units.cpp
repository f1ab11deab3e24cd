/*
 * Builds the medieval unit catalogue and, from it, the set of unit types banned in that era. Two
 * parallel tables hold the numbers and the description texts, and one pass joins them index by
 * index into full unit definitions keyed by type. The banned set is the complement of that map
 * over the whole enum, so a type is in one of the two and never in both. Both results are cached
 * per thread, and asking for the banned set first also builds the map.
 */
#include "rules/medieval_units.h"

#include <stdexcept>

namespace dravik {

namespace {

using U = UnitType;
using D = UnitDomain;
using C = CombatClass;
using B = BuildingType;
using G = Good;

// One medieval row as kept: the fields that differ between rows. Everything
// else a medieval unit has at its default: no air defence, range, strike,
// interception, evasion, fuel or deck, not expendable, no further research or
// buildings, factory level 1.
struct MedievalRow {
  // Key of the row in the finished map. The description at the same index must carry the same
  // type.
  UnitType type;
  const char* name;
  const char* plural;
  UnitDomain domain;
  CombatClass combatClass;
  BuildingType factory;
  // People in one unit of this row, which sets the scale of its other numbers. Infantry counts
  // single fighters and ifv a company of 100, so 100 infantry have a summed attack of 100 x 0.0008
  // = 0.08 against 0.1 for one ifv, and a cost of 0.8 against 1.2.
  int crew;
  double cost;
  double upkeep;
  double buildDays;
  double toughness;
  // The members from here on have defaults, but the rows are filled by position, so a row that
  // sets a later one must also spell out those before it. A member inserted in the middle would
  // shift the values that follow.
  int minTech = 1;
  OrderedMap<Good, double> materials{};
  double attack = 0;
  double naval = 0;
  int transport = 0;
};

// Matched to the numbers by index; the type is repeated here only so that a mismatch can be
// detected.
struct MedievalDescriptionRow {
  UnitType type;
  const char* text;
};

// Starts from a default UnitDef, so whatever is not assigned here keeps its default. A new
// MedievalRow member has no effect until it is copied here too.
UnitDef medievalUnit(const MedievalRow& row, const char* description) {
  UnitDef def;
  def.type = row.type;
  def.name = row.name;
  def.plural = row.plural;
  def.domain = row.domain;
  def.combatClass = row.combatClass;
  def.cost = row.cost;
  def.upkeep = row.upkeep;
  def.buildDays = row.buildDays;
  def.factory = row.factory;
  def.crew = row.crew;
  def.materials = row.materials;
  def.minTech = row.minTech;
  def.attack = row.attack;
  def.naval = row.naval;
  def.toughness = row.toughness;
  def.transport = row.transport;
  def.description = description;
  return def;
}

UnitDefMap buildOverrides() {
  // clang-format off
  const MedievalRow rows[] = {
      {U::infantry, "مقاتل بالسيف", "مشاة بالسيوف", D::land, C::infantry, B::munitionsFactory, 1, 0.008, 0.025, 0.0005, 0.0012, 1, {}, 0.0008, 0, 0},
      {U::ifv, "سرية رماحة", "سرايا رماحة", D::land, C::infantry, B::munitionsFactory, 100, 1.2, 0.1, 0.4, 0.3, 1, {{G::steel, 0.004}, {G::timber, 0.01}}, 0.1, 0, 0},
      {U::apc, "سرية رماة", "سرايا رماة", D::land, C::artillery, B::munitionsFactory, 100, 1, 0.09, 0.4, 0.12, 1, {{G::timber, 0.02}}, 0.22, 0, 0},
      {U::specialForces, "فوج حرس النخبة", "أفواج حرس النخبة", D::land, C::infantry, B::munitionsFactory, 500, 30, 5, 15, 2.5, 2, {{G::steel, 0.1}}, 3, 0, 0},
      {U::tankGen3, "سرية فرسان خفيفة", "سرايا فرسان خفيفة", D::land, C::armor, B::livestock, 50, 2, 0.2, 0.5, 0.3, 1, {{G::lithium, 0.05}, {G::steel, 0.003}}, 0.3, 0, 0},
      {U::tankGen4, "سرية فرسان ثقيلة", "سرايا فرسان ثقيلة", D::land, C::armor, B::livestock, 40, 4.5, 0.45, 0.8, 0.6, 3, {{G::lithium, 0.04}, {G::steel, 0.02}}, 0.65, 0, 0},
      {U::selfPropelledGun, "منجنيق", "مجانيق", D::land, C::artillery, B::armorFactory, 20, 3, 0.2, 1, 0.3, 2, {{G::timber, 0.06}, {G::steel, 0.004}}, 0.7, 0, 0},
      {U::engineers, "برج حصار", "أبراج حصار", D::land, C::infantry, B::armorFactory, 60, 5, 0.3, 1.5, 0.6, 2, {{G::timber, 0.12}, {G::steel, 0.006}}, 0.1, 0, 0},
      {U::rocketLauncher, "مدفع بارود", "مدافع بارود", D::land, C::artillery, B::armorFactory, 15, 12, 0.8, 2, 0.4, 5, {{G::steel, 0.08}, {G::copper, 0.3}}, 2.4, 0, 0},
      {U::logistics, "قافلة تموين", "قوافل تموين", D::land, C::infantry, B::livestock, 200, 4, 0.4, 1, 0.4, 1, {{G::lithium, 0.03}}, 0, 0, 0},
      {U::patrolBoat, "قارب شراعي", "قوارب شراعية", D::sea, C::ship, B::shipyard, 20, 5, 0.4, 8, 0.4, 1, {{G::timber, 0.6}}, 0, 0.3, 0},
      {U::corvette, "سفينة شراعية", "سفن شراعية", D::sea, C::ship, B::shipyard, 60, 20, 1.5, 25, 1.5, 1, {{G::timber, 2}}, 0, 1, 150},
      {U::frigate, "شيني حربي", "شواني حربية", D::sea, C::ship, B::shipyard, 200, 50, 4, 50, 2.5, 2, {{G::timber, 4}, {G::steel, 0.05}}, 0.1, 2.5, 0},
      {U::destroyer, "سفينة حربية كبيرة", "سفن حربية كبيرة", D::sea, C::ship, B::shipyard, 260, 150, 10, 110, 5, 4, {{G::timber, 9}, {G::steel, 0.2}}, 0.4, 5.5, 300},
      {U::amphibiousShip, "طريدة نقل الجند", "طرائد نقل", D::sea, C::ship, B::shipyard, 80, 35, 2.5, 35, 2, 2, {{G::timber, 3}}, 0, 0.3, 800},
      {U::supplyShip, "سفينة مؤن", "سفن مؤن", D::sea, C::ship, B::shipyard, 50, 25, 1.8, 25, 1.5, 1, {{G::timber, 2}}, 0, 0, 200},
  };
  // clang-format on
  // clang-format off
  const MedievalDescriptionRow descriptions[] = {
      {U::infantry, "المشاة بالسيوف والتروس: عماد كل جيش، يمسكون الأرض والمدن."},
      {U::ifv, "مئة رمّاح في صفّ متراص: درع الجيش أمام اندفاع الفرسان."},
      {U::apc, "مئة رامٍ بالقوس: يمطرون المشاة والفرسان بالسهام من خلف الصفوف وفوق الأسوار."},
      {U::specialForces, "حرس الملك أو السلطان: نخبة مدرّعة للاقتحام والغارات خلف خطوط العدو."},
      {U::tankGen3, "خمسون فارساً على خيل سريعة: للاستطلاع والمطاردة والالتفاف على الرماة."},
      {U::tankGen4, "فرسان مدرّعون بالزرد والرماح الطويلة: صدمتهم تكسر الصفوف، والرماحة وحدهم يصدّونها."},
      {U::selfPropelledGun, "يقذف الحجارة على الأسوار: كل منجنيق في الجيش يقصّر الحصار."},
      {U::engineers, "برج خشبي يُدفع إلى السور مع النقّابين: يقصّر الحصار كثيراً ويعبر الأنهار."},
      {U::rocketLauncher, "أوائل المدافع في آخر الأبحاث: تهدم الأسوار في أيام بدل الشهور."},
      {U::logistics, "عربات وبغال تحمل المؤونة: تطيل بقاء الجيش بعيداً عن أرضه."},
      {U::patrolBoat, "للحراسة الساحلية والصيد والرسائل."},
      {U::corvette, "سفينة تجارة وقتال بأشرعة مربعة، تحمل بعض الجند."},
      {U::frigate, "سفينة حربية بالمجاديف والأشرعة: تصدم وتقترب ليقفز رجالها إلى سفن العدو."},
      {U::destroyer, "سفينة عالية الصواري بأبراج للرماة: سيدة البحر قبل المدافع."},
      {U::amphibiousShip, "سفينة مسطحة تنقل الجند والخيل إلى الشاطئ للإنزال."},
      {U::supplyShip, "تحمل الماء والطعام: تطيل مدى الأسطول."},
  };
  // clang-format on
  static_assert(std::size(rows) == std::size(descriptions));

  UnitDefMap out;
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    // Equal table lengths do not reveal swapped rows. If infantry and ifv changed places in one
    // table only, index 0 would already throw here instead of giving each unit the other's text.
    if (descriptions[i].type != rows[i].type) {
      throw std::logic_error("medieval units: description out of step with " + enumText(rows[i].type));
    }
    out.insertOrAssign(rows[i].type, medievalUnit(rows[i], descriptions[i].text));
  }
  return out;
}

}  // namespace

const UnitDefMap& medievalUnitOverrides() {
  // If the build throws, the variable stays uninitialised and the next call on this thread tries
  // again. The map dies with the thread, so the reference must not be kept by anything that
  // outlives it.
  thread_local const UnitDefMap overrides = buildOverrides();
  return overrides;
}

const UnitTypeSet& medievalBannedUnits() {
  thread_local const UnitTypeSet banned = [] {
    UnitTypeSet out;
    // Walks the whole enum, so a newly added unit type counts as banned until it gets a medieval
    // row.
    for (UnitType type : allValues<UnitType>()) {
      if (!medievalUnitOverrides().contains(type)) out.insert(type);
    }
    return out;
  }();
  return banned;
}

}  // namespace dravik
