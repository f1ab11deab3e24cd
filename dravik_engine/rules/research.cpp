/*
 * Holds the research tables of both eras and picks between them at each call by asking
 * isMedieval(). The modern table is one shared static, while the medieval one is assembled per
 * thread from its own rows plus the modern rows of the branches closed in that era. Both therefore
 * cover the same branches and levels, and techDef can search either in the same way. Branch lists,
 * names and icons follow the same switch. A returned reference belongs to the era in force at the
 * call, so it has to be fetched again after the era changes.
 */
#include "rules/research.h"

#include <stdexcept>

#include "rules/era.h"

namespace dravik {

namespace {

// clang-format off
const std::vector<TechDef>& modernTechDefs() {
  // Initialised once on first use and then shared by all threads; the language guards that first
  // initialisation. Modifier values mix two scales: fractions, such as taxEfficiency 0.05 for +5%
  // or gdpGrowth 0.003 for +0.3%, and plain points, such as corruption -5.0 or stability 4.0. A
  // negative value is a reduction, so debtInterest -0.2 goes with the text -20%. The effect text
  // is not derived from the numbers, so the two have to be edited together.
  static const std::vector<TechDef> rows = {
      {TechBranch::economy, 1, "أتمتة الضرائب", "+5% كفاءة التحصيل", {{"taxEfficiency", 0.05}}},
      {TechBranch::economy, 2, "أسواق رأس المال", "+0.3% نمو سنوي", {{"gdpGrowth", 0.003}}},
      {TechBranch::economy, 3, "التجارة الإلكترونية", "+10% دخل التجارة", {{"tradeIncome", 0.1}}},
      {TechBranch::economy, 4, "التمويل الذكي", "-20% فوائد الدين، +0.3% نمو", {{"debtInterest", -0.2}, {"gdpGrowth", 0.003}}},
      {TechBranch::economy, 5, "العملة الرقمية السيادية", "+10% تحصيل، -فساد", {{"taxEfficiency", 0.1}, {"corruption", -5.0}}},
      {TechBranch::industry, 1, "خطوط الإنتاج", "+5% إنتاج صناعي", {{"industryOutput", 0.05}}},
      {TechBranch::industry, 2, "الصناعة الثقيلة", "مصانع الصلب والمدرعات، +5% إنتاج", {{"industryOutput", 0.05}}},
      {TechBranch::industry, 3, "الإلكترونيات", "مصانع الإلكترونيات والبطاريات، -10% زمن البناء", {{"constructionSpeed", 0.1}}},
      {TechBranch::industry, 4, "الروبوتات والرقائق", "مصانع الرقائق، +10% إنتاج صناعي", {{"industryOutput", 0.1}}},
      {TechBranch::industry, 5, "التصنيع الذكي", "+15% إنتاج، -10% تكلفة عسكرية", {{"industryOutput", 0.15}, {"militaryCost", -0.1}}},
      {TechBranch::energy, 1, "الحفر الحديث", "+5% نفط وغاز", {{"oilOutput", 0.05}, {"gasOutput", 0.05}}},
      {TechBranch::energy, 2, "الطاقة المتجددة", "الشمس والرياح، +5% كهرباء", {{"powerOutput", 0.05}}},
      {TechBranch::energy, 3, "النفط الصخري والبحري", "+10% نفط وغاز", {{"oilOutput", 0.1}, {"gasOutput", 0.1}}},
      {TechBranch::energy, 4, "الطاقة النووية", "محطات نووية، +5% كهرباء", {{"powerOutput", 0.05}}},
      {TechBranch::energy, 5, "المفاعلات الصغيرة والتخزين", "+12% كهرباء، -10% طلب الطاقة", {{"powerOutput", 0.12}, {"energyDemand", -0.1}}},
      {TechBranch::agriculture, 1, "البذور المحسنة", "+8% غذاء", {{"farmOutput", 0.08}}},
      {TechBranch::agriculture, 2, "الري بالتنقيط", "+10% غذاء", {{"farmOutput", 0.1}}},
      {TechBranch::agriculture, 3, "التحلية الرخيصة", "+15% غذاء في المناطق الجافة", {{"farmOutput", 0.08}, {"dryFarming", 0.15}}},
      {TechBranch::agriculture, 4, "المحاصيل المقاومة للجفاف", "+12% غذاء", {{"farmOutput", 0.12}}},
      {TechBranch::agriculture, 5, "الزراعة العمودية", "+20% غذاء", {{"farmOutput", 0.2}}},
      {TechBranch::land, 1, "المشاة الحديثة", "+5% قتال بري", {{"landCombat", 0.05}}},
      {TechBranch::land, 2, "الحرب المدرعة", "دبابات وعربات قتال ومدفعية", {{"landCombat", 0.05}}},
      {TechBranch::land, 3, "المدفعية الذكية", "+8% قتال بري", {{"landCombat", 0.08}}},
      {TechBranch::land, 4, "الحماية النشطة", "دبابات جيل 4، +8% قتال", {{"landCombat", 0.08}}},
      {TechBranch::land, 5, "الجندي الرقمي", "+12% قتال بري", {{"landCombat", 0.12}}},
      {TechBranch::air, 1, "الطيران العسكري", "+5% قتال جوي", {{"airCombat", 0.05}}},
      {TechBranch::air, 2, "المروحيات والنقل", "مروحيات وطائرات نقل", {{"airCombat", 0.03}}},
      {TechBranch::air, 3, "المقاتلات النفاثة", "مقاتلات جيل 4، +5% قتال جوي", {{"airCombat", 0.05}}},
      {TechBranch::air, 4, "رادارات AESA", "جيل 4.5 والقاذفات، +8% قتال جوي", {{"airCombat", 0.08}}},
      {TechBranch::air, 5, "تقنية الشبح", "جيل 5، +10% قتال جوي", {{"airCombat", 0.1}}},
      {TechBranch::drones, 1, "المسيرات الخفيفة", "+5% فعالية المسيرات", {{"droneCombat", 0.05}}},
      {TechBranch::drones, 2, "المسيرات الانتحارية", "مسيرات انتحارية واستطلاع", {{"droneCombat", 0.05}}},
      {TechBranch::drones, 3, "المسيرات الهجومية", "مسيرات متوسطة الارتفاع، حرب إلكترونية", {{"droneCombat", 0.1}}},
      {TechBranch::drones, 4, "الأسراب الذكية", "+15% فعالية المسيرات", {{"droneCombat", 0.15}}},
      {TechBranch::drones, 5, "الليزر المضاد للمسيرات", "+30% دفاع ضد المسيرات", {{"antiDrone", 0.3}}},
      {TechBranch::naval, 1, "خفر السواحل", "+5% قتال بحري", {{"navalCombat", 0.05}}},
      {TechBranch::naval, 2, "السفن الصاروخية", "كورفيتات وكاسحات", {{"navalCombat", 0.05}}},
      {TechBranch::naval, 3, "الحرب المضادة للغواصات", "فرقاطات وغواصات وسفن إنزال", {{"navalCombat", 0.08}}},
      {TechBranch::naval, 4, "الدفاع الجوي البحري", "مدمرات وحاملات", {{"navalCombat", 0.08}}},
      {TechBranch::naval, 5, "الدفع النووي", "غواصات نووية، +10% قتال بحري", {{"navalCombat", 0.1}}},
      {TechBranch::missiles, 1, "الصواريخ التكتيكية", "+5% دقة", {{"missileAccuracy", 0.05}}},
      {TechBranch::missiles, 2, "الصواريخ الباليستية", "باليستية قصيرة، دفاع جوي قصير", {{"missileAccuracy", 0.05}}},
      {TechBranch::missiles, 3, "صواريخ كروز", "كروز، باليستية متوسطة، دفاع بعيد المدى", {{"missileAccuracy", 0.08}}},
      {TechBranch::missiles, 4, "الدفاع متعدد الطبقات", "+15% اعتراض", {{"interception", 0.15}}},
      {TechBranch::missiles, 5, "الصواريخ فرط الصوتية", "فرط صوتي، +10% اعتراض", {{"interception", 0.1}}},
      {TechBranch::space, 1, "محطات أرضية", "+5 استخبارات", {{"intelPower", 0.05}}},
      {TechBranch::space, 2, "صواريخ الإطلاق", "+5% بحث", {{"researchSpeed", 0.05}}},
      {TechBranch::space, 3, "الأقمار الصغيرة", "+10% استخبارات", {{"intelPower", 0.1}}},
      {TechBranch::space, 4, "الأقمار العسكرية", "مركز إطلاق، أقمار تجسس واتصالات", {{"intelPower", 0.1}}},
      {TechBranch::space, 5, "الملاحة السيادية", "+10% دقة الصواريخ، +هيبة", {{"missileAccuracy", 0.1}, {"prestige", 5.0}}},
      {TechBranch::cyber, 1, "أمن المعلومات", "+10% مكافحة تجسس", {{"counterIntelPower", 0.1}}},
      {TechBranch::cyber, 2, "الحكومة الإلكترونية", "-4 فساد", {{"corruption", -4.0}}},
      {TechBranch::cyber, 3, "الهجمات السيبرانية", "قيادة سيبرانية، +15% قوة سيبرانية", {{"cyberPower", 0.15}}},
      {TechBranch::cyber, 4, "جدار الحماية الوطني", "+25% دفاع سيبراني", {{"counterIntelPower", 0.25}}},
      {TechBranch::cyber, 5, "الذكاء الاصطناعي الدفاعي", "+25% سيبراني، +5% بحث", {{"cyberPower", 0.25}, {"researchSpeed", 0.05}}},
      {TechBranch::society, 1, "الصحة العامة", "+0.2% نمو سكاني", {{"popGrowth", 0.002}}},
      {TechBranch::society, 2, "التعليم الحديث", "+8% بحث", {{"researchSpeed", 0.08}}},
      {TechBranch::society, 3, "الإدارة الرشيدة", "+4 استقرار، -3 فساد", {{"stability", 4.0}, {"corruption", -3.0}}},
      {TechBranch::society, 4, "التعليم الرقمي", "+10% بحث", {{"researchSpeed", 0.1}}},
      {TechBranch::society, 5, "دولة الرفاه الذكية", "+5 رضا دائم", {{"approval", 5.0}}},
  };
  return rows;
}

// Five rows for each of the six open branches. Their modifiers equal those of the modern row with
// the same branch and level, except that land level 4 adds defenseHome 0.05 to landCombat 0.08;
// otherwise only names and texts differ. A balance change meant for both eras has to be made in
// both tables.
const std::vector<TechDef>& medievalOwnRows() {
  static const std::vector<TechDef> rows = {
      {TechBranch::economy, 1, "الدواوين", "+5% كفاءة جباية الخراج", {{"taxEfficiency", 0.05}}},
      {TechBranch::economy, 2, "دور السكّة", "+0.3% نمو سنوي", {{"gdpGrowth", 0.003}}},
      {TechBranch::economy, 3, "الصكوك والحوالات", "+10% دخل التجارة", {{"tradeIncome", 0.1}}},
      {TechBranch::economy, 4, "بيوت الصيرفة", "-20% فوائد الدين، +0.3% نمو", {{"debtInterest", -0.2}, {"gdpGrowth", 0.003}}},
      {TechBranch::economy, 5, "الأساطيل التجارية", "+10% جباية، -فساد", {{"taxEfficiency", 0.1}, {"corruption", -5.0}}},
      {TechBranch::industry, 1, "ورش الحرفيين", "+5% إنتاج الحِرف", {{"industryOutput", 0.05}}},
      {TechBranch::industry, 2, "الحدادة المتقنة", "+5% إنتاج، سيوف ودروع أجود", {{"industryOutput", 0.05}}},
      {TechBranch::industry, 3, "الطواحين المائية", "-10% زمن البناء", {{"constructionSpeed", 0.1}}},
      {TechBranch::industry, 4, "طوائف الصنّاع", "+10% إنتاج الحِرف", {{"industryOutput", 0.1}}},
      {TechBranch::industry, 5, "المصانع السلطانية", "+15% إنتاج، -10% كلفة الجيش", {{"industryOutput", 0.15}, {"militaryCost", -0.1}}},
      {TechBranch::agriculture, 1, "الدورة الزراعية", "+8% حبوب", {{"farmOutput", 0.08}}},
      {TechBranch::agriculture, 2, "النواعير والقنوات", "+10% حبوب", {{"farmOutput", 0.1}}},
      {TechBranch::agriculture, 3, "المحراث الثقيل", "+15% حبوب في الأراضي الجافة", {{"farmOutput", 0.08}, {"dryFarming", 0.15}}},
      {TechBranch::agriculture, 4, "محاصيل المشرق", "+12% حبوب: قصب وأرز وقطن", {{"farmOutput", 0.12}}},
      {TechBranch::agriculture, 5, "الإقطاع الزراعي المنظم", "+20% حبوب", {{"farmOutput", 0.2}}},
      {TechBranch::land, 1, "الصفوف المنظمة", "+5% قتال بري", {{"landCombat", 0.05}}},
      {TechBranch::land, 2, "فنون الحصار", "المجانيق وأبراج الحصار وحرس النخبة", {{"landCombat", 0.05}}},
      {TechBranch::land, 3, "الفروسية الثقيلة", "الفرسان المدرّعون، +8% قتال", {{"landCombat", 0.08}}},
      {TechBranch::land, 4, "العمارة الحربية", "+8% قتال، أسوار أمتن", {{"landCombat", 0.08}, {"defenseHome", 0.05}}},
      {TechBranch::land, 5, "البارود والمدافع الأولى", "مدافع البارود تهدم الأسوار، +12% قتال", {{"landCombat", 0.12}}},
      {TechBranch::naval, 1, "المراكب الساحلية", "+5% قتال بحري", {{"navalCombat", 0.05}}},
      {TechBranch::naval, 2, "الشواني والطرائد", "سفن حربية وسفن نقل الجند", {{"navalCombat", 0.05}}},
      {TechBranch::naval, 3, "البوصلة والإسطرلاب", "+8% قتال بحري", {{"navalCombat", 0.08}}},
      {TechBranch::naval, 4, "السفن العالية", "السفن الحربية الكبيرة", {{"navalCombat", 0.08}}},
      {TechBranch::naval, 5, "النار الإغريقية والمدفعية البحرية", "+10% قتال بحري", {{"navalCombat", 0.1}}},
      {TechBranch::society, 1, "البيمارستانات", "+0.2% نمو سكاني", {{"popGrowth", 0.002}}},
      {TechBranch::society, 2, "المدارس والكتاتيب", "+8% بحث", {{"researchSpeed", 0.08}}},
      {TechBranch::society, 3, "الدواوين الرشيدة", "+4 استقرار، -3 فساد", {{"stability", 4.0}, {"corruption", -3.0}}},
      {TechBranch::society, 4, "الترجمة والفلك", "+10% بحث", {{"researchSpeed", 0.1}}},
      {TechBranch::society, 5, "العدل والأوقاف", "+5 رضا دائم", {{"approval", 5.0}}},
  };
  return rows;
}

// clang-format on

struct BranchLabels {
  // Decides the slot in the vectors built from this table, so the order of the rows does not
  // matter.
  TechBranch branch;
  // The labels must not be null, because labelsByBranch turns each one it reads into a
  // std::string.
  const char* modernName;
  // A dash marks a branch that is closed in the medieval era; its medieval icon is then "block".
  const char* medievalName;
  const char* modernIcon;
  const char* medievalIcon;
};

// Closed branches need a row as well, because the resulting vectors are indexed by branch and not
// by position in the era's branch list.
const BranchLabels kBranchLabels[] = {
    {TechBranch::economy, "الاقتصاد", "التجارة والخراج", "trending_up", "paid"},
    {TechBranch::industry, "الصناعة", "الحرف والصناعات", "factory", "construction"},
    {TechBranch::energy, "الطاقة", "—", "bolt", "block"},
    {TechBranch::agriculture, "الزراعة والمياه", "الزراعة والري", "agriculture", "agriculture"},
    {TechBranch::land, "القوات البرية", "فنون الحرب", "shield", "shield"},
    {TechBranch::air, "القوات الجوية", "—", "flight", "block"},
    {TechBranch::drones, "المسيرات والحرب الإلكترونية", "—", "flight_takeoff", "block"},
    {TechBranch::naval, "البحرية", "الملاحة", "sailing", "sailing"},
    {TechBranch::missiles, "الصواريخ والدفاع الجوي", "—", "rocket_launch", "block"},
    {TechBranch::space, "الفضاء", "—", "satellite_alt", "block"},
    {TechBranch::cyber, "السيبراني", "—", "lan", "block"},
    {TechBranch::society, "المجتمع", "العلوم والإدارة", "school", "menu_book"},
};

// Collects one column of the table. The argument is a pointer to a label member, so
// &BranchLabels::modernName yields the modern names and the four label vectors share this loop.
template <class Field>
std::vector<std::string> labelsByBranch(Field field) {
  // Sized by the enum before filling, so each write lands in an existing slot. A branch without a
  // table row would stay an empty string, with no error.
  std::vector<std::string> out(enumCount<TechBranch>);
  for (const BranchLabels& row : kBranchLabels) out[enumIndex(row.branch)] = row.*field;
  return out;
}

const std::vector<TechBranch>& modernBranches() {
  static const std::vector<TechBranch> branches = {
      TechBranch::economy,  TechBranch::industry, TechBranch::energy, TechBranch::agriculture,
      TechBranch::land,     TechBranch::air,      TechBranch::drones, TechBranch::naval,
      TechBranch::missiles, TechBranch::space,    TechBranch::cyber,  TechBranch::society,
  };
  return branches;
}

// Must name exactly the branches that have rows in medievalOwnRows(). A branch added here without
// such rows would lose its modern rows too, and techDef would throw for it. A branch with its own
// rows but missing here would appear twice in the medieval table.
const std::vector<TechBranch>& medievalBranches() {
  static const std::vector<TechBranch> branches = {
      TechBranch::economy, TechBranch::industry, TechBranch::agriculture,
      TechBranch::land,    TechBranch::naval,    TechBranch::society,
  };
  return branches;
}

bool isMedievalBranch(TechBranch branch) {
  for (TechBranch b : medievalBranches()) {
    if (b == branch) return true;
  }
  return false;
}

}  // namespace

// The price depends on the level alone, not on the branch or era. The five levels of one branch
// add up to 300 + 900 + 2200 + 5200 + 12000 = 20600 points, which makes 123600 for the six
// medieval branches.
double techLevelCost(int level) {
  switch (level) {
    case 1:
      return 300;
    case 2:
      return 900;
    case 3:
      return 2200;
    case 4:
      return 5200;
    // Levels such as 0 or 6 also end here and are priced, not rejected. It is techDef that throws
    // for a level without a row.
    default:
      return 12000;
  }
}

double TechDef::cost() const {
  return techLevelCost(level);
}

// The medieval rows come first, then the closed branches in modern order: energy, air, drones,
// missiles, space, cyber. That gives 30 + 6 x 5 = 60 rows, as many as the modern table but at
// other positions: index 10 is agriculture level 1 here and energy level 1 there. Rows must
// therefore be identified by branch and level, never by index.
const std::vector<TechDef>& medievalTechDefs() {
  // Built once per thread: each worker owns the catalogues of its own era.
  thread_local const std::vector<TechDef> rows = [] {
    // Works on a copy, since the source table is shared between threads and must not grow.
    std::vector<TechDef> out = medievalOwnRows();
    // The closed branches keep their modern rows, so levels a country already
    // holds there still count.
    for (const TechDef& row : modernTechDefs()) {
      // Skipping the open branches keeps each pair of branch and level unique. Without this test
      // economy level 1 would be listed twice, and a loop over the table would meet its medieval
      // and its modern row.
      if (!isMedievalBranch(row.branch)) out.push_back(row);
    }
    return out;
  }();
  return rows;
}

// The modern table lasts until the program ends, the medieval one only as long as the calling
// thread. Do not hand a reference into the result to a thread that may outlive this one.
const std::vector<TechDef>& techDefs() {
  return isMedieval() ? medievalTechDefs() : modernTechDefs();
}

// Scans the current era's table from the start. In the medieval era land level 2 gives the siege
// row, while air level 3 gives the modern row appended for that closed branch. The result points
// into the table and shares its lifetime.
const TechDef& techDef(TechBranch branch, int level) {
  for (const TechDef& row : techDefs()) {
    if (row.branch == branch && row.level == level) return row;
  }
  // Reached for a level outside 1 to 5, since both tables hold those five for each branch. Callers
  // whose level may be 0 or 6 have to check it first.
  throw std::out_of_range("techDef: no level " + std::to_string(level) + " in branch " + enumText(branch));
}

// In the medieval era this is a subset of the branches found in techDefs(). Use this list to
// decide what may be started, because a closed branch still has rows there.
const std::vector<TechBranch>& eraTechBranches() {
  return isMedieval() ? medievalBranches() : modernBranches();
}

const std::vector<std::string>& techBranchNames() {
  // Both vectors are filled on the first call, whatever the era, and only the choice between them
  // is repeated. Their content does not depend on the era, so one shared copy serves threads of
  // either kind.
  static const std::vector<std::string> modern = labelsByBranch(&BranchLabels::modernName);
  static const std::vector<std::string> medieval = labelsByBranch(&BranchLabels::medievalName);
  return isMedieval() ? medieval : modern;
}

// Uses the same slot numbering as techBranchNames(), so one index gets both the name and the icon
// of a branch.
const std::vector<std::string>& techBranchIcons() {
  static const std::vector<std::string> modern = labelsByBranch(&BranchLabels::modernIcon);
  static const std::vector<std::string> medieval = labelsByBranch(&BranchLabels::medievalIcon);
  return isMedieval() ? medieval : modern;
}

}  // namespace dravik
