/*
 * Holds the catalogues of national traits and forms of government, and finds their rows by id.
 * Each catalogue is a hand-written array that byId copies into an ordered map on the first call,
 * after which the map is only read. traitDef and governmentDef search those maps and hand back
 * pointers into them, so the pointers stay valid for the rest of the run. The effects are plain
 * modifier keys with numbers; nothing here applies them.
 */
#include "rules/traits.h"

namespace dravik {

namespace {

// The array is taken by reference so that its length is deduced and no row count needs upkeep. The
// map's key is copied from the row's own id, which keeps the two equal. Ids must be unique within
// a table: a second row with the same id would replace the first, and the catalogue would end up
// one entry short without any error.
template <class Def, std::size_t N>
OrderedMap<std::string, Def> byId(const Def (&rows)[N]) {
  OrderedMap<std::string, Def> out;
  for (const Def& row : rows) out.insertOrAssign(row.id, row);
  return out;
}

// Looked up by a view of the id, with no string made: the daily steps ask for a
// country's government many times a day, and the table is short enough that a
// map would search it in order too.
template <class Def>
const Def* findById(const OrderedMap<std::string, Def>& rows, std::string_view id) {
  // Comparing the stored key with the view needs no temporary string. The loop binds by reference,
  // so the address returned is that of the row inside the map and not of a loop copy; the caller
  // must pass a map that outlives the pointer.
  for (const auto& [key, def] : rows)
    if (key == id) return &def;
  return nullptr;
}

}  // namespace

// Most modifiers are fractions: 0.15 is the "+15%" of the text, and a popGrowth of -0.004 is its
// "-0.4%". Some keys count points instead, such as stability -8.0 and corruption 12.0, so look at
// the other rows of a key before choosing a scale. The sign follows the key, not the benefit:
// debtInterest -0.4 helps a country and 0.3 hurts it. The effect text is typed by hand and does
// not follow the numbers, so change both together.
const OrderedMap<std::string, TraitDef>& traitDefs() {
  // clang-format off
  static const TraitDef table[] = {
      {"energy_giant", "عملاق الطاقة", "+15% إنتاج النفط والغاز", {{"oilOutput", 0.15}, {"gasOutput", 0.15}}, false, "oil_barrel"},
      {"sovereign_fund", "صندوق سيادي", "-40% فوائد الدين، +3% عائد الاستثمار", {{"debtInterest", -0.4}, {"gdpGrowth", 0.003}}, false, "account_balance"},
      {"canal_gateway", "بوابة القارات", "رسوم عبور يومية من القناة، +8% تجارة", {{"transitIncome", 25.0}, {"tradeIncome", 0.08}}, false, "anchor"},
      {"fertile_valley", "وادٍ خصيب", "+20% إنتاج الغذاء", {{"farmOutput", 0.2}}, false, "grass"},
      {"logistics_corridor", "ممرّ لوجستي", "+15% سرعة الحركة، +10% تجارة", {{"movementSpeed", 0.15}, {"tradeIncome", 0.1}}, false, "route"},
      {"regional_mediator", "وسيط إقليمي", "+20% قبول المعاهدات، +نفوذ يومي", {{"treatyAcceptance", 0.2}, {"influenceGain", 0.3}}, false, "handshake"},
      {"defense_industry", "صناعة دفاعية", "-10% تكلفة الإنتاج العسكري، -20% تكلفة المسيرات", {{"militaryCost", -0.1}, {"droneCost", -0.2}}, false, "precision_manufacturing"},
      {"global_trade_hub", "مركز تجارة عالمي", "+20% دخل التجارة", {{"tradeIncome", 0.2}}, false, "hub"},
      {"lng_capital", "عاصمة الغاز المسال", "+25% إنتاج الغاز", {{"gasOutput", 0.25}}, false, "local_fire_department"},
      {"huge_reserves", "احتياطي هائل", "+20% إنتاج النفط", {{"oilOutput", 0.2}}, false, "oil_barrel"},
      {"pipeline_hub", "محور الأنابيب", "صادرات الطاقة أقل تأثراً بالحصار، +10% غاز", {{"gasOutput", 0.1}, {"blockadeResist", 0.3}}, false, "plumbing"},
      {"phosphate_king", "ملك الفوسفات", "+35% إنتاج الفوسفات والأسمدة", {{"phosphateOutput", 0.35}, {"fertilizerOutput", 0.2}}, false, "grain"},
      {"reconstruction", "إعادة الإعمار", "+25% سرعة البناء، +0.5% نمو", {{"constructionSpeed", 0.25}, {"gdpGrowth", 0.005}}, false, "construction"},
      {"strategic_depth", "عمق استراتيجي", "+15% دفاع في الأراضي الوطنية", {{"defenseHome", 0.15}}, false, "shield"},
      {"resource_vault", "مخزن الموارد", "+10% إنتاج كل الموارد الخام", {{"allRawOutput", 0.1}}, false, "inventory_2"},
      {"reserve_currency", "عملة احتياط عالمية", "-50% فوائد الدين، تضخم أقل", {{"debtInterest", -0.5}, {"inflationResist", 0.4}}, false, "payments"},
      {"advanced_tech", "تقنية متقدمة", "+15% سرعة البحث", {{"researchSpeed", 0.15}}, false, "memory"},
      {"world_factory", "مصنع العالم", "-15% زمن بناء المصانع، +10% إنتاج صناعي", {{"factoryBuildSpeed", 0.15}, {"industryOutput", 0.1}}, false, "factory"},
      {"software_giant", "عملاق البرمجيات", "+15% بحث، +قدرة سيبرانية", {{"researchSpeed", 0.15}, {"cyberPower", 0.3}}, false, "code"},
      {"precision_engineering", "هندسة دقيقة", "+10% جودة الوحدات، +5% إنتاج صناعي", {{"unitQuality", 0.1}, {"industryOutput", 0.05}}, false, "settings"},
      {"breadbasket", "سلة غذاء العالم", "+25% إنتاج الغذاء", {{"farmOutput", 0.25}}, false, "agriculture"},
      {"world_mine", "منجم العالم", "+20% إنتاج المناجم", {{"miningOutput", 0.2}}, false, "hardware"},
      {"lithium_triangle", "مثلث الليثيوم", "+35% إنتاج الليثيوم", {{"lithiumOutput", 0.35}}, false, "battery_charging_full"},
      {"critical_minerals", "المعادن الحرجة", "+25% نحاس وعناصر نادرة", {{"copperOutput", 0.25}, {"rareEarthsOutput", 0.25}}, false, "diamond"},
      {"tourism_magnet", "وجهة سياحية", "+35% دخل السياحة", {{"tourism", 0.35}}, false, "beach_access"},
      {"manpower_reserve", "خزان بشري", "+30% القوى القابلة للتجنيد", {{"manpower", 0.3}}, false, "groups"},
      {"island_fortress", "حصن الجزر", "+30% دفاع ضد الإنزال البرمائي", {{"amphibDefense", 0.3}}, false, "waves"},
      {"mountain_fortress", "حصن الجبال", "+20% دفاع في الجبال والمرتفعات", {{"defenseMountain", 0.2}}, false, "landscape"},
      {"desert_warfare", "خبرة الصحراء", "+15% قتال في الصحراء", {{"desertCombat", 0.15}}, false, "wb_sunny"},
      {"naval_tradition", "تقاليد بحرية", "-10% تكلفة السفن، +10% قتال بحري", {{"shipCost", -0.1}, {"navalCombat", 0.1}}, false, "sailing"},
      {"air_power_tradition", "تفوق جوي", "+12% قتال جوي", {{"airCombat", 0.12}}, false, "flight"},
      {"nuclear_power_leader", "رائد الطاقة النووية", "-30% تكلفة المحطات النووية، +5% كهرباء", {{"nuclearCost", -0.3}, {"powerOutput", 0.05}}, false, "bolt"},
      {"chip_leader", "عاصمة الرقائق", "+40% إنتاج الرقائق الإلكترونية", {{"chipsOutput", 0.4}}, false, "developer_board"},
      {"water_scarcity", "شح المياه", "-25% إنتاج الغذاء", {{"farmOutput", -0.25}}, true, "water_drop"},
      {"high_debt", "ديون مرتفعة", "+30% فوائد الدين", {{"debtInterest", 0.3}}, true, "money_off"},
      {"energy_importer", "مستورد للطاقة", "+10% تكلفة الواردات", {{"importCost", 0.1}}, true, "power_off"},
      {"small_population", "سكان قليلون", "-25% القوى القابلة للتجنيد", {{"manpower", -0.25}}, true, "person"},
      {"fragile_infrastructure", "بنية تحتية هشة", "-15% سرعة البناء والحركة", {{"constructionSpeed", -0.15}, {"movementSpeed", -0.1}}, true, "warning"},
      {"oil_dependence", "اعتماد على النفط", "الاقتصاد يتأثر بشدة بأسعار الطاقة", {{"oilPriceExposure", 0.5}}, true, "trending_down"},
      {"political_division", "انقسام سياسي", "-8 استقرار", {{"stability", -8.0}}, true, "call_split"},
      {"sanctions_legacy", "إرث العقوبات", "-15% كفاءة التجارة", {{"tradeIncome", -0.15}}, true, "block"},
      {"harsh_winter", "شتاء قاسٍ", "+استهلاك طاقة، لكن +دفاع شتوي", {{"energyDemand", 0.1}, {"winterDefense", 0.2}}, true, "ac_unit"},
      {"aging_population", "شيخوخة السكان", "-0.4% نمو سكاني، -10% تجنيد", {{"popGrowth", -0.004}, {"manpower", -0.1}}, true, "elderly"},
      {"corruption_legacy", "فساد متجذر", "+12 فساد", {{"corruption", 12.0}}, true, "gavel"},
      {"landlocked_trade", "دولة حبيسة", "-10% كفاءة التجارة", {{"tradeIncome", -0.1}}, true, "lock"},
  };
  // clang-format on
  static const OrderedMap<std::string, TraitDef> rows = byId(table);
  // The handicap flag is set by hand as well and is not worked out from the signs: harsh_winter is
  // marked as one although it also grants winterDefense 0.2. New rows belong inside their group,
  // strengths before handicaps, because the map keeps the order in which byId inserts them.
  return rows;
}

// Unlike governmentDef, this makes a string from the view for the map's own lookup, so each call
// may allocate. Code that asks for the same trait many times can keep the pointer, as the
// catalogue does not change once built.
const TraitDef* traitDef(std::string_view id) {
  return traitDefs().get(std::string(id));
}

// The modifiers share the key names of the traits, such as stability, militaryCost and
// tradeIncome, and the same mixture of scales: the sultanate's militaryCost of -0.05 is a
// fraction, while the caliphate's legitimacy of 12.0 is in points. Only the first three forms hold
// elections, each with a term of 4 years; the others carry 0, which code that divides by the term
// or counts down to a vote has to test first.
const OrderedMap<std::string, GovernmentDef>& governmentDefs() {
  // clang-format off
  static const GovernmentDef table[] = {
      {"presidential_republic", "جمهورية رئاسية", 4, {{"legitimacy", 5.0}}, "انتخابات كل 4 سنوات؛ قرارات سريعة نسبياً."},
      {"parliamentary_republic", "جمهورية برلمانية", 4, {{"legitimacy", 8.0}, {"stability", 2.0}, {"warDeclarationCost", 0.3}}, "شرعية واستقرار عاليان؛ الحرب تحتاج دعماً برلمانياً."},
      {"constitutional_monarchy", "ملكية دستورية", 4, {{"stability", 6.0}, {"legitimacy", 6.0}}, "استقرار تاريخي وبرلمان منتخب."},
      {"absolute_monarchy", "ملكية", 0, {{"stability", 6.0}, {"decisionSpeed", 0.2}}, "قرارات فورية؛ الشرعية تعتمد على الرخاء."},
      {"one_party", "دولة الحزب الواحد", 0, {{"stability", 4.0}, {"industryOutput", 0.05}, {"legitimacy", -4.0}}, "تخطيط اقتصادي طويل الأمد."},
      {"kingdom", "مملكة", 0, {{"stability", 5.0}, {"legitimacy", 4.0}}, "ملك يحكم مع نبلائه؛ العرش يورث للابن الأكبر."},
      {"sultanate", "سلطنة", 0, {{"stability", 4.0}, {"decisionSpeed", 0.2}, {"militaryCost", -0.05}}, "سلطان يحكم بالجند والأمراء؛ قرار سريع وجيش قوي."},
      {"caliphate", "خلافة", 0, {{"legitimacy", 12.0}, {"prestige", 5.0}}, "الخليفة رمز للأمة كلها: شرعية وهيبة عاليتان."},
      {"empire", "إمبراطورية", 0, {{"stability", 3.0}, {"prestige", 8.0}, {"taxEfficiency", 0.05}}, "إمبراطور على أقاليم كثيرة ودواوين عريقة."},
      {"khanate", "خانية", 0, {{"landCombat", 0.08}, {"stability", -2.0}}, "خان على قبائل الفرسان: جيش سريع وولاء متقلب."},
      {"merchant_republic", "جمهورية تجارية", 0, {{"tradeIncome", 0.15}, {"navalCombat", 0.05}}, "دوج أو مجلس من كبار التجار: ثروة البحر قبل كل شيء."},
      {"theocracy", "حكم ديني", 0, {{"legitimacy", 10.0}, {"stability", 3.0}}, "يحكم رأس الدين: شرعية عالية وأتباع في الممالك الأخرى."},
      {"tribal", "حلف قبلي", 0, {{"stability", -4.0}, {"defenseHome", 0.1}}, "شيوخ وزعماء قبائل: يصعب غزوهم في أرضهم."},
      {"military", "مجلس عسكري", 0, {{"militaryCost", -0.05}, {"legitimacy", -12.0}, {"reputation", -10.0}}, "تعبئة سريعة وجيش مخلص، وشرعية دولية منخفضة."},
  };
  // clang-format on
  static const OrderedMap<std::string, GovernmentDef> rows = byId(table);
  // The source array and the map are both function statics, so their strings are built once, on
  // the first call, and other static initialisers can call this without depending on link order.
  return rows;
}

// The walk goes through the rows in table order, so an unknown id costs one comparison with each
// of the 14 rows before nullptr comes back. The catalogue itself is a static, which is what makes
// returning the address of a row valid.
const GovernmentDef* governmentDef(std::string_view id) {
  return findById(governmentDefs(), id);
}

}  // namespace dravik
