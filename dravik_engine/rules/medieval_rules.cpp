/*
 * Describes the goods and buildings of 1200 as differences from the modern tables. Each short row
 * is laid over a copy of the modern definition, and the results form two override maps that are
 * built on first use. The goods map does double duty: it supplies the changed rows of the medieval
 * catalogue, and its keys decide which goods exist in that era. Both builders read the modern
 * tables by explicit era, so the result does not depend on the era in force at the first call.
 */
#include "rules/medieval_rules.h"

#include <optional>
#include <span>

namespace dravik {

namespace {

// Name, unit and icon always replace the modern ones; price and category only where given.
struct MedievalGoodRow {
  Good good;
  const char* name;
  const char* unit;
  const char* icon;
  // In millions per catalogue unit, as in the modern table. Horses at 0.4 for a thousand head come
  // to 400 each. When absent, the modern number stays as it is, and a new unit does not rescale
  // it.
  std::optional<double> price;
  std::optional<GoodCategory> category;
};

// clang-format off
std::span<const MedievalGoodRow> medievalGoodRows() {
  // Adding a row here also adds the good to medievalGoods(). The era reuses modern enumerators for
  // its own goods: Good::lithium carries horses, so code that handles lithium handles horses in
  // 1200.
  static const MedievalGoodRow rows[] = {
      {Good::food, "حبوب", "ألف طن", "grass", std::nullopt, std::nullopt},
      {Good::timber, "خشب", "ألف طن", "forest", std::nullopt, std::nullopt},
      {Good::iron, "حديد خام", "ألف طن", "hardware", std::nullopt, std::nullopt},
      {Good::gold, "ذهب", "طن", "paid", std::nullopt, std::nullopt},
      {Good::lithium, "خيول", "ألف رأس", "pets", 0.4, GoodCategory::raw},
      {Good::copper, "نحاس", "طن", "hardware", std::nullopt, std::nullopt},
      {Good::steel, "حديد مطروق", "ألف طن", "construction", std::nullopt, std::nullopt},
      {Good::cement, "حجارة البناء", "ألف طن", "foundation", std::nullopt, std::nullopt},
      {Good::fish, "سمك", "ألف طن", "set_meal", std::nullopt, std::nullopt},
      {Good::munitions, "سلاح وعتاد", "ألف قطعة", "shield", 1.2, GoodCategory::industrial},
      {Good::medicine, "أعشاب وعقاقير", "ألف صرّة", "spa", std::nullopt, std::nullopt},
  };
  return rows;
}
// clang-format on

// What a medieval building row gives; everything else follows the rules in
// medievalBuildingOverrides(). Inputs not given are empty, minTech not given is 1.
struct MedievalBuildingRow {
  BuildingType type;
  const char* name;
  const char* description;
  int days;
  double cost;
  std::optional<BuildingCategory> category;
  std::optional<double> upkeep;
  // Not optional, unlike the outputs: a row that names no inputs gets none, whatever the modern
  // building consumes. The weaving workshop runs without materials for this reason.
  GoodQuantities inputs;
  // When absent, the modern outputs stay. The gold mine relies on this, while the iron mine sets
  // its own 20.
  std::optional<GoodQuantities> outputs;
  int minTech = 1;
  std::optional<std::vector<Terrain>> terrains;
  std::optional<int> maxLevel;
  // Absent and empty differ here. The quarry and the farm give an empty set, which removes the
  // modern effects, while a row without the field keeps them.
  std::optional<BuildingEffects> effects;
  std::optional<double> productionPoints;
  // Three states: true, false, or keep the modern flag. The quarry gives false to clear it.
  std::optional<bool> unique;
};

// clang-format off
std::span<const MedievalBuildingRow> medievalBuildingRows() {
  // Designated initialisers must follow the order in which the struct declares its fields. A field
  // left out takes its default, which for the optional ones means that the modern value stays.
  static const MedievalBuildingRow rows[] = {
      {.type = BuildingType::ironMine, .name = "منجم حديد", .description = "خام الحديد للحدادين وصنّاع السلاح.", .days = 90, .cost = 250, .upkeep = 0.15, .outputs = GoodQuantities{{Good::iron, 20}}},
      {.type = BuildingType::goldMine, .name = "منجم ذهب", .description = "ذهب يُسكّ دنانير ويملأ الخزائن.", .days = 120, .cost = 300, .upkeep = 0.15},
      {.type = BuildingType::copperMine, .name = "منجم نحاس", .description = "نحاس للأواني والأجراس، ثم للمدافع حين يُعرف البارود.", .days = 120, .cost = 300, .upkeep = 0.15, .outputs = GoodQuantities{{Good::copper, 200}}},
      {.type = BuildingType::quarry, .name = "مقلع حجارة", .description = "حجارة للأسوار والقلاع والمساجد والكاتدرائيات.", .days = 45, .cost = 80, .upkeep = 0.04, .outputs = GoodQuantities{{Good::cement, 12}}, .effects = BuildingEffects{}, .unique = false},
      {.type = BuildingType::loggingCamp, .name = "محتطب", .description = "أخشاب للسفن والمجانيق والبيوت.", .days = 40, .cost = 70, .upkeep = 0.04},
      {.type = BuildingType::steelMill, .name = "حدادة", .description = "تطرق الحديد سيوفاً ودروعاً وأدوات: حديد مطروق للبناء والجيش.", .days = 90, .cost = 350, .category = BuildingCategory::industry, .upkeep = 0.2, .inputs = GoodQuantities{{Good::iron, 6}, {Good::timber, 3}}, .outputs = GoodQuantities{{Good::steel, 4}}},
      {.type = BuildingType::textileFactory, .name = "مشغل نسيج", .description = "صوف وكتان وحرير: وظائف كثيرة وتجارة رابحة.", .days = 75, .cost = 200},
      {.type = BuildingType::pharmaFactory, .name = "دكان عطارة", .description = "أعشاب وعقاقير تحمي من الأوبئة.", .days = 90, .cost = 200, .upkeep = 0.1, .outputs = GoodQuantities{{Good::medicine, 20}}},
      {.type = BuildingType::munitionsFactory, .name = "دار السلاح", .description = "تجهّز المشاة والرماحة والرماة وحرس النخبة.", .days = 100, .cost = 400, .upkeep = 0.25, .inputs = GoodQuantities{{Good::steel, 0.3}, {Good::timber, 0.3}}, .outputs = GoodQuantities{{Good::munitions, 0.6}}},
      {.type = BuildingType::armorFactory, .name = "ورشة الحصار", .description = "تبني المجانيق وأبراج الحصار، ثم المدافع.", .days = 150, .cost = 700, .upkeep = 0.4, .minTech = 2},
      {.type = BuildingType::shipyard, .name = "دار الصناعة", .description = "ترسانة السفن: القوارب والسفن الشراعية والشواني الحربية.", .days = 240, .cost = 1200, .upkeep = 0.6, .inputs = GoodQuantities{{Good::timber, 2}}},
      {.type = BuildingType::farm, .name = "مزرعة حبوب", .description = "قمح وشعير وأرز حسب الأرض والماء.", .days = 45, .cost = 100, .upkeep = 0.05, .outputs = GoodQuantities{{Good::food, 7}}, .effects = BuildingEffects{}},
      {.type = BuildingType::livestock, .name = "إسطبلات", .description = "تربي الخيل وتجهّز الفرسان وقوافل التموين.", .days = 60, .cost = 180, .upkeep = 0.1, .outputs = GoodQuantities{{Good::lithium, 1.2}, {Good::food, 1}}, .terrains = std::vector<Terrain>{Terrain::plains, Terrain::desert, Terrain::hills, Terrain::tundra, Terrain::wetlands, Terrain::urban}, .productionPoints = 0.6},
      {.type = BuildingType::irrigation, .name = "قنوات ونواعير", .description = "+40% إنتاج المزارع في الإقليم.", .days = 150, .cost = 300},
      {.type = BuildingType::granary, .name = "أهراء الغلال", .description = "تضاعف مخزون الحبوب لسنوات القحط.", .days = 45, .cost = 120},
      {.type = BuildingType::foodProcessing, .name = "طاحونة", .description = "تطحن الحبوب وتقلل الهدر (+10% غذاء للدولة).", .days = 60, .cost = 150},
      {.type = BuildingType::fishingPort, .name = "مرفأ صيد", .description = "صيد السمك على الساحل.", .days = 40, .cost = 80},
      {.type = BuildingType::highways, .name = "طريق القوافل", .description = "+1 بنية للإقليم: جيوش وبضائع أسرع، وخانات على الطريق.", .days = 120, .cost = 300},
      {.type = BuildingType::port, .name = "ميناء", .description = "تجارة بحرية: +8% كفاءة التجارة لكل مستوى.", .days = 240, .cost = 900},
      {.type = BuildingType::resort, .name = "سوق وخان", .description = "سوق مسقوف وخان للتجار: دخل يزيد مع الاستقرار.", .days = 120, .cost = 400, .category = BuildingCategory::infrastructure, .effects = BuildingEffects{{"tourismIncome", 1.2}, {"trade", 0.02}}},
      {.type = BuildingType::hospital, .name = "بيمارستان", .description = "دار شفاء: صحة ورضا ونمو سكاني.", .days = 120, .cost = 250, .inputs = GoodQuantities{{Good::medicine, 1}}},
      {.type = BuildingType::university, .name = "مدرسة", .description = "علماء وفقهاء وكتّاب: نقاط بحث.", .days = 180, .cost = 350},
      {.type = BuildingType::housing, .name = "حي سكني", .description = "بيوت جديدة: رضا ويتسع لنمو السكان.", .days = 90, .cost = 200},
      {.type = BuildingType::researchCenter, .name = "بيت الحكمة", .description = "مكتبة ودار ترجمة: نقاط بحث كبيرة.", .days = 240, .cost = 1200, .minTech = 3},
      {.type = BuildingType::trainingCamp, .name = "ميدان التدريب", .description = "-15% زمن تدريب الجند لكل ميدان (حتى -50%).", .days = 45, .cost = 150},
      {.type = BuildingType::armyBase, .name = "معسكر وثكنة", .description = "مركز تموين وإصلاح للجيوش القريبة.", .days = 120, .cost = 600},
      {.type = BuildingType::navalBase, .name = "مرسى الأسطول", .description = "إصلاح السفن وتموينها.", .days = 240, .cost = 1000},
      {.type = BuildingType::fortifications, .name = "أسوار", .description = "+15% دفاع لكل مستوى، وحصار أطول بكثير على من يهاجم المدينة.", .days = 120, .cost = 350},
      {.type = BuildingType::bunkers, .name = "قلعة", .description = "حصن على مرتفع: +25% دفاع لكل مستوى، وحصار طويل جداً.", .days = 200, .cost = 800, .maxLevel = 3, .effects = BuildingEffects{{"fort", 0.25}, {"hardening", 0.2}}},
      {.type = BuildingType::intelHq, .name = "ديوان البريد والعيون", .description = "جواسيس وحمام زاجل: تجسس ومكافحة تجسس.", .days = 150, .cost = 500},
  };
  return rows;
}
// clang-format on

template <class T>
void overrideIfGiven(T& field, const std::optional<T>& given) {
  // Tests whether a value was given, not what it is, so a given zero, false or empty list still
  // replaces the modern one.
  if (given) field = *given;
}

// Turns one row into a full definition. The smithy, for example, gets cost 350, 90 days, the
// industry category, 6 iron and 3 timber in, 4 steel out, and tech level 1 because its row names
// none. Fields that are not assigned here keep their modern values.
BuildingDef medievalBuilding(const MedievalBuildingRow& row) {
  // Always from the modern table, so no override builds on another.
  BuildingDef def = buildingDefsOf(Era::modern).at(row.type);
  def.name = row.name;
  def.description = row.description;
  def.cost = row.cost;
  def.days = row.days;
  overrideIfGiven(def.category, row.category);
  overrideIfGiven(def.upkeep, row.upkeep);
  def.inputs = row.inputs;
  overrideIfGiven(def.outputs, row.outputs);
  // Always overwritten, so a modern tech requirement never carries over: the siege workshop asks
  // for 2, the house of wisdom for 3, and rows that say nothing for 1.
  def.minTech = row.minTech;
  // Here the definition takes the optional itself. overrideIfGiven() deduces one type from both
  // arguments and could not accept this pair.
  if (row.terrains) def.terrains = row.terrains;
  overrideIfGiven(def.maxLevel, row.maxLevel);
  overrideIfGiven(def.effects, row.effects);
  overrideIfGiven(def.productionPoints, row.productionPoints);
  overrideIfGiven(def.unique, row.unique);
  // No electricity and no great-river works in 1200.
  def.power = 0;
  def.river = false;
  return def;
}

}  // namespace

const GoodDefMap& medievalGoodOverrides() {
  static const GoodDefMap map = [] {
    GoodDefMap m;
    for (const MedievalGoodRow& row : medievalGoodRows()) {
      // Must name the modern era. The medieval catalogue is built from this map, so asking for it
      // here would re-enter an initialisation that is still running. The copy also brings along
      // the deposit key, which no row changes.
      GoodDef def = goodDefsOf(Era::modern).at(row.good);
      def.name = row.name;
      def.unit = row.unit;
      def.icon = row.icon;
      overrideIfGiven(def.price, row.price);
      overrideIfGiven(def.category, row.category);
      m.insertOrAssign(row.good, def);
    }
    return m;
  }();
  return map;
}

std::vector<Good> medievalGoods() {
  std::vector<Good> out;
  // Walks the enumeration and not the rows, which start with food and follow no enumeration order.
  // The result is therefore in Good order, with the 11 goods that have a row.
  for (Good good : allValues<Good>()) {
    if (medievalGoodOverrides().contains(good)) out.push_back(good);
  }
  return out;
}

// Holds only the building types that have a row. A type missing from the map has no medieval
// version here, so callers must not expect to find every type.
const BuildingDefMap& medievalBuildingOverrides() {
  static const BuildingDefMap map = [] {
    BuildingDefMap m;
    for (const MedievalBuildingRow& row : medievalBuildingRows())
      m.insertOrAssign(row.type, medievalBuilding(row));
    return m;
  }();
  return map;
}

}  // namespace dravik
