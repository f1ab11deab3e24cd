/*
 * Keeps the building catalogue, the prerequisites and the category names for the modern and the
 * medieval era, and works out what a building costs and how long it takes at a given level. Modern
 * rows and their descriptions are joined by position into a map; the medieval map is a copy of it
 * with the override rows laid on top. The maps are built once, on first use, and live until the
 * program ends, so references and table pointers into them stay valid. The catalogue, prerequisite
 * and name lookups that take no era ask for the current one on each call and pick the matching
 * copy.
 */
#include "rules/buildings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <span>
#include <stdexcept>

#include "rules/era.h"
#include "rules/medieval_rules.h"

namespace dravik {

namespace {

// A row names one site, so coast and river exclude each other here; toDef turns the value into the
// separate coastal and river flags of BuildingDef.
enum class Site : std::uint8_t { none, coast, river };

// One modern row, in the order of the catalogue's columns; the description is kept apart.
struct ModernRow {
  BuildingType type;
  const char* name;
  BuildingCategory category;
  double cost;
  // Base length, before daysAtLevel. Anything above 180 is shortened even at level 1, so the
  // refinery's 365 days come out as 180 + 0.25 * 185 = 226.25, rounded to 226.
  int days;
  double upkeep;
  // Signed: positive for a building that generates, as the 1000 of the gas plant, and negative for
  // one that draws power, as the -1500 of the aluminum smelter. Electricity is not listed among
  // the goods, which is why the power plants have empty outputs.
  double power;
  GoodQuantities inputs;
  GoodQuantities outputs;
  const char* deposit;  // nullptr: none
  Site site;
  int minTech;
  int maxLevel;
  double gdpFactor;
  double jobs;
  double productionPoints;
  bool unique;
  // Named numbers for whatever has no column of its own, read through BuildingDef::effect.
  BuildingEffects effects;
};

// clang-format off
std::span<const ModernRow> modernRows() {
  // Values are matched to ModernRow by position alone, and many neighbours are plain numbers, so a
  // swapped pair can still compile. Read the refinery row as a guide: cost 3000, 365 days, upkeep
  // 1.5, power -150, 200 oil in, 190 fuel out, no deposit, no site, minTech 2, maxLevel 5,
  // gdpFactor 0.25, jobs 2, no production points, not unique, no effects. The order of the rows
  // matters as well, since modernDescriptions is joined to them by index.
  static const ModernRow rows[] = {
      {BuildingType::oilField, "حقل نفط", BuildingCategory::mining, 800, 120, 0.6, -20, {}, {{Good::oil, 50}}, "oil", Site::none, 1, 5, 0.2, 3, 0, false, {}},
      {BuildingType::offshoreRig, "منصة نفط بحرية", BuildingCategory::mining, 2500, 300, 1.5, -30, {}, {{Good::oil, 80}}, "oil", Site::coast, 1, 5, 0.15, 2, 0, false, {}},
      {BuildingType::gasField, "حقل غاز", BuildingCategory::mining, 900, 150, 0.6, -20, {}, {{Good::gas, 15}}, "gas", Site::none, 1, 5, 0.2, 2, 0, false, {}},
      {BuildingType::lngTerminal, "محطة تسييل غاز", BuildingCategory::energy, 6000, 540, 3, -150, {}, {}, nullptr, Site::coast, 3, 3, 0.3, 2, 0, false, {{"gasExportBonus", 0.3}}},
      {BuildingType::coalMine, "منجم فحم", BuildingCategory::mining, 300, 90, 0.3, -15, {}, {{Good::coal, 20}}, "coal", Site::none, 1, 5, 0.25, 5, 0, false, {}},
      {BuildingType::gasPlant, "محطة كهرباء غازية", BuildingCategory::energy, 700, 180, 0.5, 1000, {{Good::gas, 5}}, {}, nullptr, Site::none, 1, 5, 0.25, 0.5, 0, false, {}},
      {BuildingType::coalPlant, "محطة كهرباء فحمية", BuildingCategory::energy, 1200, 240, 0.6, 1000, {{Good::coal, 8}}, {}, nullptr, Site::none, 1, 5, 0.25, 1, 0, false, {{"pollution", 2}}},
      {BuildingType::oilPlant, "محطة كهرباء نفطية", BuildingCategory::energy, 800, 180, 0.6, 1000, {{Good::fuel, 40}}, {}, nullptr, Site::none, 1, 5, 0.2, 0.5, 0, false, {}},
      {BuildingType::solarFarm, "مزرعة طاقة شمسية", BuildingCategory::energy, 600, 120, 0.1, 500, {}, {}, nullptr, Site::none, 2, 5, 0.25, 0.3, 0, false, {{"solar", 1}}},
      {BuildingType::windFarm, "مزرعة رياح", BuildingCategory::energy, 700, 150, 0.15, 400, {}, {}, nullptr, Site::none, 2, 5, 0.25, 0.3, 0, false, {{"wind", 1}}},
      {BuildingType::hydroDam, "سد كهرومائي", BuildingCategory::energy, 4000, 720, 0.4, 2000, {}, {}, nullptr, Site::river, 1, 2, 0.25, 1, 0, true, {{"irrigation", 0.25}, {"damTension", 1}}},
      {BuildingType::nuclearPlant, "محطة طاقة نووية", BuildingCategory::energy, 9000, 1500, 1.2, 1100, {{Good::uranium, 0.1}}, {}, nullptr, Site::none, 4, 4, 0.2, 1, 0, false, {}},
      {BuildingType::powerGrid, "شبكة كهرباء حديثة", BuildingCategory::energy, 400, 120, 0.1, 0, {}, {}, nullptr, Site::none, 1, 5, 0.3, 0.5, 0, true, {{"gridEfficiency", 0.04}}},
      {BuildingType::ironMine, "منجم حديد", BuildingCategory::mining, 500, 120, 0.4, -40, {}, {{Good::iron, 25}}, "iron", Site::none, 1, 5, 0.3, 3, 0, false, {}},
      {BuildingType::copperMine, "منجم نحاس", BuildingCategory::mining, 700, 150, 0.5, -50, {}, {{Good::copper, 400}}, "copper", Site::none, 1, 5, 0.3, 3, 0, false, {}},
      {BuildingType::bauxiteMine, "منجم بوكسيت", BuildingCategory::mining, 400, 100, 0.3, -20, {}, {{Good::bauxite, 15}}, "bauxite", Site::none, 1, 5, 0.3, 2, 0, false, {}},
      {BuildingType::lithiumMine, "منجم ليثيوم", BuildingCategory::mining, 900, 180, 0.5, -40, {}, {{Good::lithium, 80}}, "lithium", Site::none, 1, 5, 0.3, 1.5, 0, false, {}},
      {BuildingType::rareEarthMine, "منجم عناصر نادرة", BuildingCategory::mining, 1200, 240, 0.8, -60, {}, {{Good::rareEarths, 20}}, "rare_earths", Site::none, 2, 5, 0.3, 1.5, 0, false, {{"pollution", 1}}},
      {BuildingType::uraniumMine, "منجم يورانيوم", BuildingCategory::mining, 1000, 200, 0.6, -30, {}, {{Good::uranium, 3}}, "uranium", Site::none, 2, 5, 0.3, 1, 0, false, {}},
      {BuildingType::goldMine, "منجم ذهب", BuildingCategory::mining, 600, 150, 0.4, -30, {}, {{Good::gold, 0.04}}, "gold", Site::none, 1, 5, 0.3, 2, 0, false, {}},
      {BuildingType::phosphateMine, "منجم فوسفات وبوتاس", BuildingCategory::mining, 400, 120, 0.3, -25, {}, {{Good::phosphate, 20}}, "phosphate", Site::none, 1, 5, 0.3, 2, 0, false, {}},
      {BuildingType::quarry, "محجر", BuildingCategory::mining, 100, 45, 0.05, -5, {}, {}, nullptr, Site::none, 1, 5, 0.3, 1, 0, true, {{"cementBonus", 0.15}}},
      {BuildingType::loggingCamp, "مخيم أخشاب", BuildingCategory::mining, 150, 60, 0.1, 0, {}, {{Good::timber, 20}}, "timber", Site::none, 1, 5, 0.3, 2, 0, false, {}},
      {BuildingType::geologicalSurvey, "مركز استكشاف جيولوجي", BuildingCategory::mining, 250, 90, 0.2, 0, {}, {}, nullptr, Site::none, 1, 3, 0.3, 0.3, 0, true, {{"survey", 1}}},
      {BuildingType::refinery, "مصفاة نفط", BuildingCategory::industry, 3000, 365, 1.5, -150, {{Good::oil, 200}}, {{Good::fuel, 190}}, nullptr, Site::none, 2, 5, 0.25, 2, 0, false, {}},
      {BuildingType::petrochemical, "مجمع بتروكيماويات", BuildingCategory::industry, 5000, 540, 2, -250, {{Good::oil, 60}, {Good::gas, 6}}, {{Good::chemicals, 8}}, nullptr, Site::none, 3, 5, 0.3, 4, 0, false, {}},
      {BuildingType::steelMill, "مصنع صلب", BuildingCategory::industry, 1500, 270, 1, -200, {{Good::iron, 16}, {Good::coal, 8}}, {{Good::steel, 10}}, nullptr, Site::none, 2, 5, 0.3, 6, 0, false, {{"pollution", 1}}},
      {BuildingType::aluminumSmelter, "مصهر ألمنيوم", BuildingCategory::industry, 2000, 300, 1, -1500, {{Good::bauxite, 4}}, {{Good::aluminum, 1}}, nullptr, Site::none, 2, 5, 0.3, 2, 0, false, {}},
      {BuildingType::cementPlant, "مصنع إسمنت", BuildingCategory::industry, 300, 120, 0.2, -100, {}, {{Good::cement, 60}}, nullptr, Site::none, 1, 5, 0.3, 1.5, 0, false, {}},
      {BuildingType::fertilizerPlant, "مصنع أسمدة", BuildingCategory::industry, 900, 200, 0.5, -80, {{Good::gas, 2}, {Good::phosphate, 6}}, {{Good::fertilizer, 10}}, nullptr, Site::none, 2, 5, 0.3, 1.5, 0, false, {}},
      {BuildingType::electronicsFactory, "مصنع إلكترونيات", BuildingCategory::industry, 1200, 240, 0.8, -150, {{Good::copper, 200}, {Good::chemicals, 1}}, {{Good::electronics, 20}}, nullptr, Site::none, 3, 5, 0.4, 8, 0, false, {}},
      {BuildingType::chipFab, "مصنع رقائق إلكترونية", BuildingCategory::industry, 15000, 900, 6, -500, {{Good::rareEarths, 1.5}, {Good::chemicals, 1}}, {{Good::chips, 30}}, nullptr, Site::none, 4, 4, 0.35, 5, 0, false, {}},
      {BuildingType::batteryFactory, "مصنع بطاريات", BuildingCategory::industry, 2500, 365, 1, -200, {{Good::lithium, 30}, {Good::copper, 100}}, {{Good::batteries, 40}}, nullptr, Site::none, 3, 5, 0.35, 3, 0, false, {}},
      {BuildingType::carFactory, "مصنع سيارات", BuildingCategory::industry, 2000, 365, 1, -150, {{Good::steel, 3}, {Good::electronics, 4}, {Good::chemicals, 0.5}}, {}, nullptr, Site::none, 3, 5, 0.55, 10, 0, false, {{"exportIncome", 3.5}, {"warConversion", 0.5}}},
      {BuildingType::pharmaFactory, "مصنع أدوية", BuildingCategory::industry, 600, 200, 0.4, -40, {{Good::chemicals, 0.5}}, {{Good::medicine, 30}}, nullptr, Site::none, 2, 5, 0.4, 2, 0, false, {}},
      {BuildingType::foodProcessing, "مصنع أغذية", BuildingCategory::agriculture, 300, 90, 0.2, -30, {}, {}, nullptr, Site::none, 1, 5, 0.4, 3, 0, true, {{"foodBonus", 0.1}}},
      {BuildingType::textileFactory, "مصنع نسيج وملابس", BuildingCategory::industry, 200, 90, 0.1, -20, {}, {}, nullptr, Site::none, 1, 5, 0.5, 8, 0, false, {{"exportIncome", 0.25}}},
      {BuildingType::munitionsFactory, "مصنع أسلحة خفيفة وذخيرة", BuildingCategory::militaryIndustry, 500, 150, 0.4, -40, {{Good::steel, 0.6}, {Good::chemicals, 0.4}}, {{Good::munitions, 2}}, nullptr, Site::none, 1, 5, 0.1, 2, 1, false, {}},
      {BuildingType::armorFactory, "مصنع مدرعات", BuildingCategory::militaryIndustry, 2000, 365, 1, -120, {}, {}, nullptr, Site::none, 2, 5, 0.1, 4, 0.5, false, {}},
      {BuildingType::artilleryFactory, "مصنع مدفعية وراجمات", BuildingCategory::militaryIndustry, 1800, 300, 0.9, -100, {}, {}, nullptr, Site::none, 2, 5, 0.1, 3, 0.5, false, {}},
      {BuildingType::droneFactory, "مصنع مسيرات", BuildingCategory::militaryIndustry, 600, 120, 0.4, -60, {}, {}, nullptr, Site::none, 2, 5, 0.15, 1.5, 1, false, {}},
      {BuildingType::helicopterFactory, "مصنع مروحيات", BuildingCategory::militaryIndustry, 3000, 540, 1.5, -120, {}, {}, nullptr, Site::none, 3, 5, 0.15, 3, 0.125, false, {}},
      {BuildingType::aircraftFactory, "مصنع طائرات", BuildingCategory::militaryIndustry, 8000, 900, 4, -300, {}, {}, nullptr, Site::none, 3, 5, 0.15, 8, 0.1, false, {}},
      {BuildingType::missileFactory, "مصنع صواريخ", BuildingCategory::militaryIndustry, 3500, 540, 1.8, -150, {}, {}, nullptr, Site::none, 3, 5, 0.1, 2.5, 1, false, {}},
      {BuildingType::airDefenseFactory, "مصنع أنظمة دفاع جوي", BuildingCategory::militaryIndustry, 4000, 600, 2, -150, {}, {}, nullptr, Site::none, 3, 5, 0.1, 2.5, 1, false, {}},
      {BuildingType::shipyard, "حوض بناء سفن عسكرية", BuildingCategory::militaryIndustry, 4000, 540, 2, -150, {{Good::steel, 2}}, {}, nullptr, Site::coast, 2, 5, 0.15, 6, 1, false, {}},
      {BuildingType::spaceCenter, "مركز إطلاق فضائي", BuildingCategory::militaryIndustry, 6000, 900, 3, -100, {}, {}, nullptr, Site::none, 4, 3, 0.2, 2, 1, true, {{"prestige", 3}, {"research", 4}}},
      {BuildingType::farm, "مشروع زراعي", BuildingCategory::agriculture, 200, 60, 0.1, -5, {{Good::fertilizer, 0.3}}, {{Good::food, 6}}, nullptr, Site::none, 1, 5, 0.35, 4, 0, false, {{"fertilizerOptional", 1}}},
      {BuildingType::livestock, "مزارع حيوانية", BuildingCategory::agriculture, 150, 60, 0.08, -5, {}, {{Good::food, 3}}, nullptr, Site::none, 1, 5, 0.35, 2, 0, false, {}},
      {BuildingType::irrigation, "مشروع ري حديث", BuildingCategory::agriculture, 800, 240, 0.2, -30, {}, {}, nullptr, Site::none, 1, 3, 0.3, 1, 0, true, {{"irrigation", 0.4}}},
      {BuildingType::desalination, "محطة تحلية مياه", BuildingCategory::agriculture, 1000, 300, 0.4, -300, {}, {}, nullptr, Site::coast, 1, 5, 0.25, 0.5, 0, true, {{"water", 0.35}}},
      {BuildingType::granary, "صوامع واحتياطي غذائي", BuildingCategory::agriculture, 200, 60, 0.05, 0, {}, {}, nullptr, Site::none, 1, 5, 0.1, 0.2, 0, true, {{"foodStorage", 1}}},
      {BuildingType::fishingPort, "ميناء صيد", BuildingCategory::agriculture, 150, 60, 0.05, -5, {}, {{Good::fish, 1.2}}, nullptr, Site::coast, 1, 5, 0.3, 2, 0, false, {}},
      {BuildingType::highways, "طرق سريعة", BuildingCategory::infrastructure, 500, 180, 0.1, 0, {}, {}, nullptr, Site::none, 1, 3, 0.4, 1, 0, true, {{"infrastructure", 1}}},
      {BuildingType::railway, "سكة حديد", BuildingCategory::infrastructure, 2000, 365, 0.4, 0, {}, {}, nullptr, Site::none, 2, 2, 0.35, 1.5, 0, true, {{"infrastructure", 2}}},
      {BuildingType::port, "ميناء تجاري", BuildingCategory::infrastructure, 2500, 365, 0.6, 0, {}, {}, nullptr, Site::coast, 1, 3, 0.4, 3, 0, true, {{"trade", 0.08}}},
      {BuildingType::megaPort, "ميناء حاويات عالمي", BuildingCategory::infrastructure, 8000, 720, 2, 0, {}, {}, nullptr, Site::coast, 3, 2, 0.45, 6, 0, true, {{"trade", 0.15}, {"transitIncome", 5}}},
      {BuildingType::airport, "مطار دولي", BuildingCategory::infrastructure, 3000, 365, 0.8, 0, {}, {}, nullptr, Site::none, 1, 3, 0.4, 4, 0, true, {{"tourism", 0.1}, {"trade", 0.03}}},
      {BuildingType::pipeline, "خط أنابيب تصدير", BuildingCategory::infrastructure, 1200, 360, 0.3, 0, {}, {}, nullptr, Site::none, 1, 3, 0.2, 0.5, 0, true, {{"pipeline", 0.25}}},
      {BuildingType::dataCenter, "مركز بيانات", BuildingCategory::infrastructure, 1000, 180, 0.5, -200, {}, {}, nullptr, Site::none, 3, 5, 0.5, 1, 0, false, {{"research", 3}}},
      {BuildingType::telecom, "شبكة اتصالات 5G", BuildingCategory::infrastructure, 1500, 240, 0.4, -50, {}, {}, nullptr, Site::none, 3, 2, 0.45, 1, 0, true, {{"counterIntel", 2}}},
      {BuildingType::hospital, "مستشفى", BuildingCategory::civil, 300, 120, 0.25, -15, {{Good::medicine, 2}}, {}, nullptr, Site::none, 1, 5, 0.2, 2, 0, false, {{"health", 1}, {"approval", 0.4}}},
      {BuildingType::university, "جامعة", BuildingCategory::civil, 500, 240, 0.3, -15, {}, {}, nullptr, Site::none, 1, 5, 0.2, 2, 0, false, {{"research", 2}, {"education", 1}}},
      {BuildingType::housing, "مشروع إسكان", BuildingCategory::civil, 400, 150, 0.05, 0, {}, {}, nullptr, Site::none, 1, 5, 0.3, 3, 0, false, {{"approval", 0.6}}},
      {BuildingType::resort, "منتجع سياحي ومعالم", BuildingCategory::civil, 800, 240, 0.3, -20, {}, {}, nullptr, Site::none, 1, 5, 0.4, 3, 0, false, {{"tourismIncome", 1.2}}},
      {BuildingType::stadium, "ملعب ومركز ثقافي", BuildingCategory::civil, 600, 300, 0.2, 0, {}, {}, nullptr, Site::none, 1, 2, 0.2, 1, 0, true, {{"approval", 1.2}, {"prestige", 1}}},
      {BuildingType::smartCity, "مدينة ذكية عملاقة", BuildingCategory::civil, 50000, 2000, 10, -800, {}, {}, nullptr, Site::none, 4, 1, 0.4, 50, 0, true, {{"prestige", 15}, {"approval", 3}, {"research", 6}, {"tourism", 0.2}}},
      {BuildingType::researchCenter, "مركز أبحاث متقدم", BuildingCategory::civil, 1500, 300, 0.8, -60, {}, {}, nullptr, Site::none, 3, 5, 0.25, 1, 0, false, {{"research", 6}}},
      {BuildingType::trainingCamp, "معسكر تدريب", BuildingCategory::military, 200, 60, 0.15, 0, {}, {}, nullptr, Site::none, 1, 3, 0, 0.5, 0, false, {{"training", 0.15}}},
      {BuildingType::armyBase, "قاعدة عسكرية برية", BuildingCategory::military, 1000, 180, 0.5, 0, {}, {}, nullptr, Site::none, 1, 3, 0, 1, 0, true, {{"supplyHub", 1}}},
      {BuildingType::airBase, "قاعدة جوية", BuildingCategory::military, 2500, 300, 1, 0, {}, {}, nullptr, Site::none, 1, 4, 0, 1, 0, true, {{"airCapacity", 60}}},
      {BuildingType::navalBase, "قاعدة بحرية", BuildingCategory::military, 3000, 365, 1, 0, {}, {}, nullptr, Site::coast, 1, 3, 0, 1, 0, true, {{"navalBase", 1}}},
      {BuildingType::airDefenseSite, "موقع دفاع جوي محصن", BuildingCategory::military, 300, 60, 0.1, 0, {}, {}, nullptr, Site::none, 1, 3, 0, 0.2, 0, true, {{"airDefense", 0.25}}},
      {BuildingType::radar, "رادار إنذار مبكر", BuildingCategory::military, 500, 120, 0.2, -10, {}, {}, nullptr, Site::none, 2, 2, 0, 0.2, 0, true, {{"radar", 0.15}}},
      {BuildingType::fortifications, "تحصينات", BuildingCategory::military, 300, 90, 0.1, 0, {}, {}, nullptr, Site::none, 1, 5, 0, 0.3, 0, true, {{"fort", 0.15}}},
      {BuildingType::bunkers, "ملاجئ ومخازن محصنة", BuildingCategory::military, 400, 120, 0.1, 0, {}, {}, nullptr, Site::none, 1, 2, 0, 0.2, 0, true, {{"hardening", 0.3}}},
      {BuildingType::missileSilo, "منصات صواريخ", BuildingCategory::military, 1500, 240, 0.4, 0, {}, {}, nullptr, Site::none, 3, 3, 0, 0.3, 0, true, {{"launchSite", 1}}},
      {BuildingType::intelHq, "مقر استخبارات", BuildingCategory::military, 800, 180, 0.4, 0, {}, {}, nullptr, Site::none, 1, 3, 0, 0.5, 0, true, {{"intel", 3}, {"counterIntel", 3}}},
      {BuildingType::cyberCommand, "قيادة سيبرانية", BuildingCategory::military, 1200, 240, 0.5, -40, {}, {}, nullptr, Site::none, 3, 3, 0, 0.3, 0, true, {{"cyber", 3}, {"counterIntel", 1}}},
      {BuildingType::icbmSilo, "منصة صواريخ عابرة للقارات", BuildingCategory::military, 15000, 1200, 2, -200, {}, {}, nullptr, Site::none, 5, 1, 0, 0.5, 0, true, {{"launchSite", 1}}},
      {BuildingType::missileDefenseSite, "موقع دفاع صاروخي", BuildingCategory::military, 600, 90, 0.15, -5, {}, {}, nullptr, Site::none, 2, 3, 0, 0.2, 0, true, {{"missileShield", 1}}},
      {BuildingType::laserDefense, "دفاع ليزري", BuildingCategory::military, 400, 60, 0.1, -10, {}, {}, nullptr, Site::none, 2, 3, 0, 0.2, 0, true, {{"laser", 0.15}}},
  };
  // Fails the build when a type is added without a row. It only counts: a type listed twice in
  // place of another would pass here, leave the map one entry short and make buildingDef throw for
  // the missing type.
  static_assert(std::size(rows) == enumCount<BuildingType>);
  return rows;
}
// clang-format on

struct Description {
  BuildingType type;
  const char* text;
};

// clang-format off
std::span<const Description> modernDescriptions() {
  // Must follow the order of modernRows line by line. A new building needs a line at the same
  // place in both lists, otherwise toDef throws when the catalogue is first built.
  static const Description rows[] = {
      {BuildingType::oilField, "آبار واستخراج النفط الخام من رواسب الإقليم."},
      {BuildingType::offshoreRig, "استخراج النفط من الحقول البحرية قرب الساحل."},
      {BuildingType::gasField, "استخراج الغاز الطبيعي للكهرباء والصناعة والتصدير."},
      {BuildingType::lngTerminal, "تسمح بتصدير الغاز بحراً بكفاءة أعلى (+30% عائد تصدير الغاز)."},
      {BuildingType::coalMine, "فحم للكهرباء وصناعة الصلب."},
      {BuildingType::gasPlant, "تولّد 1,000 ميغاواط وتستهلك الغاز."},
      {BuildingType::coalPlant, "تولّد 1,000 ميغاواط وتستهلك الفحم، مع تلوث."},
      {BuildingType::oilPlant, "تولّد 1,000 ميغاواط وتستهلك الوقود."},
      {BuildingType::solarFarm, "كهرباء نظيفة؛ إنتاجها أعلى في الصحاري والمناطق المشمسة."},
      {BuildingType::windFarm, "كهرباء نظيفة؛ أفضل في السواحل والسهول."},
      {BuildingType::hydroDam, "كهرباء ضخمة وري، لكنه يقلق دول أسفل النهر."},
      {BuildingType::nuclearPlant, "كهرباء ضخمة مستقرة؛ تحتاج يورانيوم وتخضع لرقابة دولية."},
      {BuildingType::powerGrid, "تقلل الفاقد: +4% كهرباء متاحة لكل مستوى في الدولة."},
      {BuildingType::ironMine, "خام الحديد لصناعة الصلب."},
      {BuildingType::copperMine, "نحاس للإلكترونيات وشبكات الكهرباء."},
      {BuildingType::bauxiteMine, "خام الألمنيوم."},
      {BuildingType::lithiumMine, "ليثيوم للبطاريات والمسيرات والسيارات الكهربائية."},
      {BuildingType::rareEarthMine, "معادن حرجة للرقائق والمحركات والصواريخ."},
      {BuildingType::uraniumMine, "وقود المحطات النووية؛ يخضع لرقابة دولية."},
      {BuildingType::goldMine, "ذهب يعزز الاحتياطي النقدي."},
      {BuildingType::phosphateMine, "مادة الأسمدة الأساسية."},
      {BuildingType::quarry, "حجر جيري ورمل لمصانع الإسمنت (+15% إنتاج الإسمنت للدولة لكل مستوى)."},
      {BuildingType::loggingCamp, "استغلال الغابات للأخشاب."},
      {BuildingType::geologicalSurvey, "فرصة شهرية لاكتشاف رواسب جديدة في الإقليم والجوار."},
      {BuildingType::refinery, "تحوّل النفط الخام إلى وقود ومشتقات."},
      {BuildingType::petrochemical, "كيماويات وبلاستيك من النفط والغاز."},
      {BuildingType::steelMill, "فولاذ للبناء والصناعة والجيش."},
      {BuildingType::aluminumSmelter, "ألمنيوم للطائرات والصناعة؛ يستهلك كهرباء كثيفة."},
      {BuildingType::cementPlant, "مواد بناء لكل مشاريع الدولة."},
      {BuildingType::fertilizerPlant, "أسمدة ترفع إنتاج المزارع."},
      {BuildingType::electronicsFactory, "إلكترونيات للصناعة والجيش والتصدير."},
      {BuildingType::chipFab, "أهم مصنع في القرن: رقائق للطائرات والصواريخ والإلكترونيات."},
      {BuildingType::batteryFactory, "بطاريات للسيارات والمسيرات وتخزين الطاقة."},
      {BuildingType::carFactory, "وظائف كثيرة وصادرات، ويتحول للإنتاج العسكري في اقتصاد الحرب."},
      {BuildingType::pharmaFactory, "أدوية ترفع الصحة وتحمي من الأوبئة."},
      {BuildingType::foodProcessing, "يرفع قيمة الإنتاج الزراعي ويقلل الهدر (+10% غذاء للدولة)."},
      {BuildingType::textileFactory, "وظائف كثيرة وصادرات مستقرة."},
      {BuildingType::munitionsFactory, "ذخائر وتجهيز المشاة."},
      {BuildingType::armorFactory, "دبابات وعربات قتال وناقلات جند."},
      {BuildingType::artilleryFactory, "مدافع ذاتية الحركة وراجمات صواريخ."},
      {BuildingType::droneFactory, "مسيرات استطلاع وهجومية وانتحارية."},
      {BuildingType::helicopterFactory, "مروحيات هجومية ونقل."},
      {BuildingType::aircraftFactory, "مقاتلات وقاذفات وطائرات دعم."},
      {BuildingType::missileFactory, "صواريخ كروز وباليستية ومضادة للسفن واعتراضية."},
      {BuildingType::airDefenseFactory, "منظومات دفاع جوي قصيرة وبعيدة المدى."},
      {BuildingType::shipyard, "يبني السفن الحربية والغواصات."},
      {BuildingType::spaceCenter, "إطلاق أقمار التجسس والاتصالات والملاحة."},
      {BuildingType::farm, "حبوب وخضروات حسب التربة والمياه."},
      {BuildingType::livestock, "لحوم وألبان."},
      {BuildingType::irrigation, "+40% إنتاج المزارع في الإقليم."},
      {BuildingType::desalination, "مياه عذبة لإقليم ساحلي: ترفع الزراعة والرضا في المناطق الجافة."},
      {BuildingType::granary, "تضاعف المخزون الاستراتيجي من الغذاء."},
      {BuildingType::fishingPort, "استغلال الثروة السمكية."},
      {BuildingType::highways, "+1 بنية تحتية للإقليم: حركة أسرع للجيوش والبضائع."},
      {BuildingType::railway, "+2 بنية تحتية: نقل ثقيل وسريع للجيوش والبضائع."},
      {BuildingType::port, "تجارة بحرية: +8% كفاءة التجارة لكل مستوى."},
      {BuildingType::megaPort, "مركز تجارة إقليمي: رسوم ترانزيت ونفوذ."},
      {BuildingType::airport, "سياحة ونقل جوي: +10% سياحة وتجارة."},
      {BuildingType::pipeline, "تصدير النفط والغاز براً: يقلل أثر الحصار وإغلاق المضائق."},
      {BuildingType::dataCenter, "+بحث علمي واقتصاد رقمي، وهدف للهجمات السيبرانية."},
      {BuildingType::telecom, "+5% إنتاجية الاقتصاد في الإقليم واستخبارات داخلية أفضل."},
      {BuildingType::hospital, "+صحة ورضا ونمو سكاني."},
      {BuildingType::university, "+نقاط بحث وعمالة ماهرة."},
      {BuildingType::housing, "+رضا شعبي ويستوعب نمو السكان."},
      {BuildingType::resort, "دخل سياحي يعتمد على الاستقرار."},
      {BuildingType::stadium, "+رضا شعبي وهيبة دولية."},
      {BuildingType::smartCity, "مشروع عملاق: نفوذ واستثمار أجنبي وهيبة."},
      {BuildingType::researchCenter, "نقاط بحث كبيرة؛ يحتاج كفاءات."},
      {BuildingType::trainingCamp, "-15% زمن تدريب الجنود لكل معسكر (حتى -50%)."},
      {BuildingType::armyBase, "مركز إمداد وإصلاح للجيوش القريبة."},
      {BuildingType::airBase, "تشغيل الطائرات: كل مستوى يستوعب 60 طائرة."},
      {BuildingType::navalBase, "إصلاح وإمداد الأسطول."},
      {BuildingType::airDefenseSite, "+25% فعالية الدفاع الجوي فوق الإقليم والجوار."},
      {BuildingType::radar, "+15% اعتراض وكشف الضربات في دائرة واسعة."},
      {BuildingType::fortifications, "+15% دفاع للإقليم لكل مستوى."},
      {BuildingType::bunkers, "-30% ضرر الضربات على مباني الإقليم."},
      {BuildingType::missileSilo, "تطلق الصواريخ الباليستية من الإقليم وتحميها."},
      {BuildingType::intelHq, "+قدرة تجسس ومكافحة تجسس."},
      {BuildingType::cyberCommand, "عمليات سيبرانية هجومية ودفاعية."},
      {BuildingType::icbmSilo, "صوامع محصنة لتجميع وإطلاق الصواريخ العابرة للقارات؛ شرط لتصنيعها."},
      {BuildingType::missileDefenseSite, "درع ضد الصواريخ الباليستية فوق الإقليم والجوار، ويقوى بمنظومات الدفاع الصاروخي والصواريخ المضادة للباليستي. واحد لكل إقليم ولا يُحسب من سعة المنشآت."},
      {BuildingType::laserDefense, "أشعة ليزر تتصدى للمسيّرات فوق الإقليم والجوار: تُسقط جزءاً من المسيّرات المهاجمة في الضربات والمعارك. واحد لكل إقليم ولا يُحسب من سعة المنشآت."},
  };
  // Together with the same assertion in modernRows this makes the two lists equally long, which
  // lets modernBuildingDefs index the descriptions with the row counter and no bounds check.
  static_assert(std::size(rows) == enumCount<BuildingType>);
  return rows;
}
// clang-format on

BuildingDef toDef(const ModernRow& row, const Description& description) {
  // Keeps lists that are out of step from giving buildings each other's text. The exception leaves
  // the initialiser of the static map in modernBuildingDefs, so the map counts as not built, and
  // the next call tries again and throws again.
  if (row.type != description.type) throw std::logic_error("buildings: descriptions out of step with rows");
  BuildingDef def;
  def.type = row.type;
  def.name = row.name;
  def.description = description.text;
  def.category = row.category;
  def.cost = row.cost;
  def.days = row.days;
  def.upkeep = row.upkeep;
  def.inputs = row.inputs;
  def.outputs = row.outputs;
  def.power = row.power;
  // A null pointer stands for no deposit and must not be turned into text, so the field then keeps
  // its default.
  if (row.deposit) def.deposit = row.deposit;
  def.coastal = row.site == Site::coast;
  def.river = row.site == Site::river;
  def.minTech = row.minTech;
  def.maxLevel = row.maxLevel;
  def.gdpFactor = row.gdpFactor;
  def.jobs = row.jobs;
  def.effects = row.effects;
  def.productionPoints = row.productionPoints;
  def.unique = row.unique;
  return def;
}

// Joins rows and descriptions into the catalogue that the medieval one starts from. The lambda
// lets the static be const although a loop fills it, and the language runs it once even if several
// threads arrive together.
const BuildingDefMap& modernBuildingDefs() {
  static const BuildingDefMap map = [] {
    const auto rows = modernRows();
    const auto descriptions = modernDescriptions();
    BuildingDefMap m;
    // Row i meets description i, and toDef verifies the pair before it is stored. buildingDef
    // later expects each type at the position of its enumeration index, so a new type belongs at
    // the same place in the enumeration and in both lists.
    for (std::size_t i = 0; i < rows.size(); ++i)
      m.insertOrAssign(rows[i].type, toDef(rows[i], descriptions[i]));
    return m;
  }();
  return map;
}

const BuildingDefMap& medievalBuildingDefs() {
  // Derived from constants only, so one copy serves every thread.
  static const BuildingDefMap map = [] {
    // Copying the whole modern catalogue first means that a type with no medieval row keeps its
    // modern definition instead of being absent. Lookups therefore succeed for it in either era,
    // and eraBuilds is what tells whether the medieval era builds it.
    BuildingDefMap m = modernBuildingDefs();
    // An override replaces the complete definition under its key, not single fields, so a medieval
    // row has to be filled in whole. The overrides must come after the copy; the other way round
    // the modern rows would win.
    for (const auto& [type, row] : medievalBuildingOverrides()) m.insertOrAssign(type, row);
    return m;
  }();
  return map;
}

// Each building maps to a list of groups. Within a group the types are alternatives, and the
// groups add up: steelMill has {ironMine, port} and anyPowerPlant, so an iron mine with a gas
// plant fits, while an iron mine with a port does not, as both stand in the first group. Putting
// two types in one pair of inner braces or in two is therefore the difference between "or" and
// "and". A building that is not a key has no groups.
const BuildingPrereqMap& modernPrereqs() {
  static const BuildingPrereqMap map = [] {
    // "Any power plant" in the prerequisite groups.
    const std::vector<BuildingType> anyPowerPlant = {
        BuildingType::gasPlant, BuildingType::coalPlant, BuildingType::oilPlant,     BuildingType::solarFarm,
        BuildingType::windFarm, BuildingType::hydroDam,  BuildingType::nuclearPlant,
    };
    // clang-format off
    return BuildingPrereqMap{
        {BuildingType::lngTerminal, {{BuildingType::gasField, BuildingType::offshoreRig}}},
        {BuildingType::nuclearPlant, {{BuildingType::researchCenter}, {BuildingType::powerGrid}}},
        {BuildingType::powerGrid, {anyPowerPlant}},
        {BuildingType::refinery, {{BuildingType::oilField, BuildingType::offshoreRig, BuildingType::pipeline}}},
        {BuildingType::petrochemical, {{BuildingType::refinery}}},
        {BuildingType::steelMill, {{BuildingType::ironMine, BuildingType::port}, anyPowerPlant}},
        {BuildingType::aluminumSmelter, {{BuildingType::bauxiteMine, BuildingType::port}, anyPowerPlant}},
        {BuildingType::cementPlant, {{BuildingType::quarry}}},
        {BuildingType::fertilizerPlant, {{BuildingType::gasField, BuildingType::phosphateMine, BuildingType::petrochemical}}},
        {BuildingType::electronicsFactory, {{BuildingType::copperMine, BuildingType::port}, anyPowerPlant, {BuildingType::university}}},
        {BuildingType::chipFab, {{BuildingType::electronicsFactory}, {BuildingType::researchCenter}}},
        {BuildingType::batteryFactory, {{BuildingType::lithiumMine, BuildingType::port}, {BuildingType::electronicsFactory}}},
        {BuildingType::carFactory, {{BuildingType::steelMill}, {BuildingType::highways, BuildingType::railway}}},
        {BuildingType::pharmaFactory, {{BuildingType::university}, {BuildingType::hospital}}},
        {BuildingType::foodProcessing, {{BuildingType::farm, BuildingType::livestock, BuildingType::fishingPort}}},
        {BuildingType::textileFactory, {{BuildingType::farm}}},
        {BuildingType::munitionsFactory, {{BuildingType::steelMill, BuildingType::petrochemical}}},
        {BuildingType::armorFactory, {{BuildingType::steelMill}, {BuildingType::munitionsFactory}}},
        {BuildingType::artilleryFactory, {{BuildingType::steelMill}}},
        {BuildingType::droneFactory, {{BuildingType::electronicsFactory}}},
        {BuildingType::helicopterFactory, {{BuildingType::aluminumSmelter, BuildingType::steelMill}, {BuildingType::electronicsFactory}}},
        {BuildingType::aircraftFactory, {{BuildingType::aluminumSmelter}, {BuildingType::electronicsFactory}, {BuildingType::airport}}},
        {BuildingType::missileFactory, {{BuildingType::electronicsFactory}, {BuildingType::munitionsFactory}}},
        {BuildingType::airDefenseFactory, {{BuildingType::electronicsFactory}, {BuildingType::radar, BuildingType::missileFactory}}},
        {BuildingType::shipyard, {{BuildingType::steelMill}, {BuildingType::port}}},
        {BuildingType::spaceCenter, {{BuildingType::researchCenter}, {BuildingType::missileFactory}}},
        {BuildingType::irrigation, {{BuildingType::farm}}},
        {BuildingType::desalination, {anyPowerPlant}},
        {BuildingType::granary, {{BuildingType::farm, BuildingType::livestock}}},
        {BuildingType::megaPort, {{BuildingType::port}}},
        {BuildingType::dataCenter, {{BuildingType::telecom}, anyPowerPlant}},
        {BuildingType::smartCity, {{BuildingType::dataCenter}, {BuildingType::university}}},
        {BuildingType::researchCenter, {{BuildingType::university}}},
        {BuildingType::resort, {{BuildingType::airport, BuildingType::highways}}},
        {BuildingType::stadium, {{BuildingType::highways, BuildingType::railway}}},
        {BuildingType::airBase, {{BuildingType::airport}}},
        {BuildingType::navalBase, {{BuildingType::port}}},
        {BuildingType::airDefenseSite, {{BuildingType::radar}}},
        {BuildingType::missileSilo, {{BuildingType::missileFactory}}},
        {BuildingType::icbmSilo, {{BuildingType::missileSilo}, {BuildingType::spaceCenter}}},
        {BuildingType::cyberCommand, {{BuildingType::dataCenter}}},
        {BuildingType::intelHq, {{BuildingType::telecom}}},
        {BuildingType::bunkers, {{BuildingType::fortifications}}},
    };
    // clang-format on
  }();
  return map;
}

// Written out on its own and not derived from the modern map, since the chains differ: steelMill
// needs no power plant here and accepts highways beside ironMine and port, and armorFactory names
// only munitionsFactory, which itself leads back to steelMill. A type without an entry here has no
// medieval prerequisite, even if modernPrereqs lists one.
const BuildingPrereqMap& medievalPrereqs() {
  // clang-format off
  static const BuildingPrereqMap map = {
      {BuildingType::steelMill, {{BuildingType::ironMine, BuildingType::port, BuildingType::highways}}},
      {BuildingType::munitionsFactory, {{BuildingType::steelMill}}},
      {BuildingType::armorFactory, {{BuildingType::munitionsFactory}}},
      {BuildingType::shipyard, {{BuildingType::port}}},
      {BuildingType::irrigation, {{BuildingType::farm}}},
      {BuildingType::granary, {{BuildingType::farm, BuildingType::livestock}}},
      {BuildingType::foodProcessing, {{BuildingType::farm}}},
      {BuildingType::researchCenter, {{BuildingType::university}}},
      {BuildingType::navalBase, {{BuildingType::port}}},
      {BuildingType::bunkers, {{BuildingType::fortifications}}},
      {BuildingType::pharmaFactory, {{BuildingType::farm}}},
  };
  // clang-format on
  return map;
}

struct CategoryNames {
  BuildingCategory category;
  const char* modern;
  // The energy row holds only a dash, as eraBuildingCategories leaves that category out in the
  // medieval era.
  const char* medieval;
};

// A category added to the enumeration needs a row here, since both name maps are filled from this
// list alone and would otherwise lack it.
const CategoryNames kCategoryNames[] = {
    {BuildingCategory::energy, "الكهرباء", "—"},
    {BuildingCategory::mining, "الحقول والمناجم", "المناجم والمقالع"},
    {BuildingCategory::industry, "المصانع", "الحِرَف"},
    {BuildingCategory::militaryIndustry, "المصانع العسكرية", "دور السلاح والترسانات"},
    {BuildingCategory::agriculture, "الغذاء والمياه", "المزارع والإسطبلات"},
    {BuildingCategory::infrastructure, "البنية التحتية", "الطرق والأسواق والموانئ"},
    {BuildingCategory::civil, "الخدمات والمجتمع", "العمران والعلم"},
    {BuildingCategory::military, "القواعد والدفاع", "الحصون والأسوار"},
};

// Takes the era as an argument instead of asking for the current one, because
// buildingCategoryNames builds both maps during its first call, whichever era is then in force.
OrderedMap<BuildingCategory, std::string> categoryNamesOf(Era era) {
  OrderedMap<BuildingCategory, std::string> m;
  for (const CategoryNames& row : kCategoryNames) {
    m.insertOrAssign(row.category, era == Era::medieval ? row.medieval : row.modern);
  }
  return m;
}

// Indexed by Terrain: plains, desert, mountains, hills, forest, jungle, tundra, wetlands, urban.
const double kTerrainFactors[] = {1.0, 1.05, 1.4, 1.0, 1.0, 1.3, 1.35, 1.2, 1.0};
// A terrain added without a factor fails the build here. The check sees only the length: when
// terrains are reordered, the numbers must be moved by hand.
static_assert(std::size(kTerrainFactors) == enumCount<Terrain>);

}  // namespace

// Walks the list and returns the first entry with exactly this name. For the modern hydroDam,
// "irrigation" gives 0.25 and "water" falls through to 0. A building without the effect thus adds
// nothing to a sum, but a caller cannot tell an absent effect from a stored zero, so the name must
// match the catalogue's spelling.
double BuildingDef::effect(std::string_view effectName) const {
  for (const auto& [name, value] : effects) {
    if (name == effectName) return value;
  }
  return 0.0;
}

// Grows the cost by 60 percent per level: a cost of 800 is 1280 at level 2. cementAtLevel and
// steelAtLevel are built on this result, so a change to the growth moves the materials too.
double BuildingDef::costAtLevel(int level) const {
  // The factor is formed first, then applied, so level 3 of a cost of 800 is 800 * 2.5600000000000005.
  double factor = 1.0;
  // Starts at 2, so level 1 and anything lower keep a factor of 1. The isfinite test ends the loop
  // once the factor overflows to infinity, after about 1,500 steps; a huge level then neither runs
  // for long nor carries l past the largest int.
  for (int l = 2; l <= level && std::isfinite(factor); ++l) factor *= 1.6;
  return cost * factor;
}

// Adds a quarter of the base days for each level above the first, then compresses what lies beyond
// 180 days to a quarter. For the modern oil field's 120 days, level 3 gives 120 * 1.5 = 180 and is
// left alone, while level 5 gives 240, so 180 + 0.25 * 60 = 195. The two parts meet at 180, so
// with a positive base the result does not drop as the level rises.
int BuildingDef::daysAtLevel(int level) const {
  // Subtracting 1.0 moves the arithmetic to double, so even the smallest int as level cannot
  // overflow.
  double x = days * (1.0 + 0.25 * (level - 1.0));
  // Long projects grow more slowly beyond half a year.
  if (x > 180) x = 180 + 0.25 * (x - 180);
  // The clamp comes before the cast because converting a double outside the int range is
  // undefined. Rounding goes to the nearest day, where a bare cast would cut off the fraction: 150
  // days at level 2 are 187.5, compressed to 181.875, and become 182 rather than 181.
  return static_cast<int>(std::clamp(std::round(x), double{INT_MIN}, double{INT_MAX}));
}

// Five percent of the cost at that level, so the amount grows with it: for a cost of 800 it is 40
// at level 1 and 64 at level 2.
double BuildingDef::cementAtLevel(int level) const {
  return 0.05 * costAtLevel(level);
}

// For a cost of 800 this is 9.6 at level 1 and 15.36 at level 2; the fraction is kept, as no
// rounding happens here.
double BuildingDef::steelAtLevel(int level) const {
  return 0.012 * costAtLevel(level);
}

// Independent of the current era, so a caller can read one era's catalogue while the other is in
// force. Any value but Era::medieval leads to the modern map.
const BuildingDefMap& buildingDefsOf(Era era) {
  return era == Era::medieval ? medievalBuildingDefs() : modernBuildingDefs();
}

// The era is read at each call. A reference kept across a change of era still points into the
// catalogue of the earlier one.
const BuildingDefMap& buildingDefs() {
  return buildingDefsOf(currentEra());
}

namespace {

// Turns a catalogue into pointers indexed by enumeration value. They lead into defs itself, so
// defs must outlive the table and stay unchanged; buildingDefTable keeps to this by passing the
// static maps. A temporary map would leave the pointers dangling.
BuildingDefTable tableOf(const BuildingDefMap& defs) {
  // The empty braces start the pointers at null, so a type missing from defs is a null slot and
  // not an indeterminate one. The range test in the loop keeps a type beyond the table from being
  // written outside it.
  BuildingDefTable table{};
  for (const auto& [type, def] : defs)
    if (enumIndex(type) < table.size()) table[enumIndex(type)] = &def;
  return table;
}

}  // namespace

// Gives the current era's definitions by plain index, without the key comparison and exception of
// buildingDef, so the caller must keep the index in range. Both tables are filled during the first
// call, which also builds both catalogues; later calls only choose between them.
const BuildingDefTable& buildingDefTable() {
  static const BuildingDefTable modern = tableOf(modernBuildingDefs());
  static const BuildingDefTable medieval = tableOf(medievalBuildingDefs());
  return isMedieval() ? medieval : modern;
}

// Finds a definition by position instead of searching. The reference leads into a static map and
// stays valid, though it remains the definition of the era in force at the call.
const BuildingDef& buildingDef(BuildingType type) {
  // Both eras hold every type at its enumeration index.
  const BuildingDefMap& defs = buildingDefs();
  const std::size_t i = enumIndex(type);
  // The size test has to come first, since stepping the iterator past the end is undefined. The
  // key comparison then catches a catalogue whose order differs from the enumeration, which would
  // otherwise hand out another building's definition.
  if (i >= defs.size() || (defs.begin() + static_cast<std::ptrdiff_t>(i))->first != type) {
    throw std::out_of_range("buildingDef: no catalogue row for building type " + std::to_string(i));
  }
  return (defs.begin() + static_cast<std::ptrdiff_t>(i))->second;
}

double constructionTerrainFactor(Terrain terrain) {
  const std::size_t i = enumIndex(terrain);
  // An enum variable can hold a number with no enumerator, for instance after a cast, so the index
  // is tested before the array is read. The static_assert on the array covers only the declared
  // terrains.
  if (i >= std::size(kTerrainFactors)) {
    throw std::out_of_range("constructionTerrainFactor: no factor for terrain " + std::to_string(i));
  }
  return kTerrainFactors[i];
}

// In the modern era the answer is true without looking at the type. In the medieval era only a
// type with its own override row counts; the catalogue cannot be asked, because it also holds the
// modern definitions carried over by medievalBuildingDefs.
bool eraBuilds(BuildingType type) {
  return !isMedieval() || medievalBuildingOverrides().contains(type);
}

// Builds a fresh list per call, in the order of allValues. The omission concerns this list alone:
// definitions filed under a skipped category can still be looked up in the medieval catalogue.
std::vector<BuildingCategory> eraBuildingCategories() {
  std::vector<BuildingCategory> out;
  for (BuildingCategory c : allValues<BuildingCategory>()) {
    // Nothing is electric in 1200.
    if (isMedieval() && c == BuildingCategory::energy) continue;
    out.push_back(c);
  }
  return out;
}

// Both maps are created on the first call, and the current era decides which is returned. The
// medieval map still has the energy key, so the categories to show come from eraBuildingCategories
// and not from the keys of this map.
const OrderedMap<BuildingCategory, std::string>& buildingCategoryNames() {
  static const auto modern = categoryNamesOf(Era::modern);
  static const auto medieval = categoryNamesOf(Era::medieval);
  return isMedieval() ? medieval : modern;
}

// Returns the whole map for the current era. Some buildings have no entry, as oilField in both
// maps, so a lookup must allow for a missing key.
const BuildingPrereqMap& buildingPrereqs() {
  return isMedieval() ? medievalPrereqs() : modernPrereqs();
}

}  // namespace dravik
