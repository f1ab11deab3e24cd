/*
 * Builds the table of national laws once and serves it whole or by id. An option is identified by
 * its position within its law, and defaultOption is such a position, so inserting or reordering
 * options also moves the default. The defaults carry no modifiers except in conscription, where
 * the limited draft already applies 0.025 and its costs in growth and approval. The effect texts
 * are written by hand beside the modifiers with nothing linking the two, so a changed number has
 * to be changed in both.
 */
#include "rules/laws.h"

#include <stdexcept>
#include <string>

namespace dravik {

namespace {

// Each law as {id, name, options, default option}; each option as
// {name, effect, modifiers, wartime only, influence cost}. Shares are fractions
// (0.05 is 5 %); "approval", "stability", "legitimacy" and "corruption" are points.
std::vector<LawDef> buildLaws() {
  // clang-format off
  return {
      {"taxes", "مستوى الضرائب", {
          {"منخفضة", "-20% إيرادات، +0.4% نمو، +4 رضا", {{"taxRate", -0.2}, {"gdpGrowth", 0.004}, {"approval", 4}}, false, 20},
          {"متوسطة", "المعيار الحالي", {}, false, 20},
          {"مرتفعة", "+20% إيرادات، -0.4% نمو، -6 رضا", {{"taxRate", 0.2}, {"gdpGrowth", -0.004}, {"approval", -6}}, false, 20},
      }, 1},
      {"trade", "السياسة التجارية", {
          {"حمائية", "+10% إنتاج صناعي محلي، -15% دخل التجارة", {{"industryOutput", 0.1}, {"tradeIncome", -0.15}}, false, 20},
          {"متوازنة", "المعيار الحالي", {}, false, 20},
          {"مفتوحة", "+15% دخل التجارة، -5% إنتاج صناعي", {{"tradeIncome", 0.15}, {"industryOutput", -0.05}}, false, 20},
      }, 1},
      {"conscription", "قانون التجنيد", {
          {"جيش متطوعين", "تجنيد 1% من السكان", {{"conscription", 0.01}}, false, 20},
          {"تجنيد محدود", "2.5% من السكان، -0.1% نمو، -3 رضا", {{"conscription", 0.025}, {"gdpGrowth", -0.001}, {"approval", -3}}, false, 20},
          {"خدمة إلزامية", "5% من السكان، -0.3% نمو، -8 رضا", {{"conscription", 0.05}, {"gdpGrowth", -0.003}, {"approval", -8}}, false, 20},
          {"تعبئة جزئية", "8% من السكان، -1% نمو، -15 رضا", {{"conscription", 0.08}, {"gdpGrowth", -0.01}, {"approval", -15}}, true, 20},
          {"تعبئة عامة", "12% من السكان، -3% نمو، -25 رضا", {{"conscription", 0.12}, {"gdpGrowth", -0.03}, {"approval", -25}}, true, 20},
      }, 1},
      {"press", "حرية الإعلام", {
          {"مقيدة", "+6 استقرار، -8 شرعية، -5% بحث", {{"stability", 6}, {"legitimacy", -8}, {"researchSpeed", -0.05}}, false, 20},
          {"متوسطة", "المعيار الحالي", {}, false, 20},
          {"حرة", "+8 شرعية، +5% بحث، -4 استقرار، -5 فساد", {{"legitimacy", 8}, {"researchSpeed", 0.05}, {"stability", -4}, {"corruption", -5}}, false, 20},
      }, 1},
      {"investment", "الاستثمار الأجنبي", {
          {"مغلق", "+10% مكافحة تجسس، -0.3% نمو", {{"gdpGrowth", -0.003}, {"counterIntelPower", 0.1}}, false, 20},
          {"مشروط", "المعيار الحالي", {}, false, 20},
          {"مفتوح", "+0.5% نمو، +10% سرعة بناء، -5% مكافحة تجسس", {{"gdpGrowth", 0.005}, {"constructionSpeed", 0.1}, {"counterIntelPower", -0.05}}, false, 20},
      }, 1},
      {"environment", "البيئة والطاقة", {
          {"تساهل", "+5% إنتاج صناعي، -3 رضا", {{"industryOutput", 0.05}, {"approval", -3}}, false, 20},
          {"معايير", "المعيار الحالي", {}, false, 20},
          {"طاقة نظيفة", "+3 رضا، +10% كهرباء متجددة، -3% صناعة", {{"approval", 3}, {"renewableOutput", 0.1}, {"industryOutput", -0.03}}, false, 20, true},
      }, 1},
      {"labor", "العمالة الأجنبية", {
          {"ممنوعة", "+3 رضا، -0.3% نمو", {{"approval", 3}, {"gdpGrowth", -0.003}}, false, 20},
          {"محدودة", "المعيار الحالي", {}, false, 20},
          {"مفتوحة", "+0.5% نمو، +10% سرعة بناء، -3 استقرار", {{"gdpGrowth", 0.005}, {"constructionSpeed", 0.1}, {"stability", -3}}, false, 20},
      }, 1},
      {"subsidies", "الدعم الحكومي", {
          {"بلا دعم", "-1.5% من الناتج إنفاق، -8 رضا", {{"subsidySpend", -0.015}, {"approval", -8}}, false, 20},
          {"دعم موجّه", "المعيار الحالي", {}, false, 20},
          {"دعم سخي للوقود والغذاء", "+2% من الناتج إنفاق، +10 رضا", {{"subsidySpend", 0.02}, {"approval", 10}}, false, 20},
      }, 1},
      {"emergency", "حالة الطوارئ", {
          {"غير مفعلة", "الوضع الطبيعي", {}, false, 20},
          {"مفعلة", "+12 استقرار، +20% مكافحة تجسس، -10 شرعية، -0.5% نمو", {{"stability", 12}, {"counterIntelPower", 0.2}, {"legitimacy", -10}, {"gdpGrowth", -0.005}}, false, 30},
      }, 0},
      {"warEconomy", "اقتصاد الحرب", {
          {"اقتصاد سلم", "الوضع الطبيعي", {}, false, 20},
          {"اقتصاد حرب", "+40% إنتاج عسكري، -30% دخل التجارة، -10 رضا", {{"militaryProduction", 0.4}, {"tradeIncome", -0.3}, {"approval", -10}}, true, 30},
      }, 0},
      {"borders", "الحدود والهجرة", {
          {"حدود مغلقة", "لا مهاجرين، +4 استقرار، +15% مكافحة تجسس، -40% سياحة، -5% دخل التجارة، نمو سكاني أبطأ", {{"stability", 4}, {"counterIntelPower", 0.15}, {"tourism", -0.4}, {"tradeIncome", -0.05}, {"popGrowth", -0.003}}, false, 20},
          {"هجرة منظمة", "المعيار الحالي", {}, false, 20},
          {"حدود مفتوحة للمهاجرين", "يصل مهاجرون كل شهر فيكبر السكان واحتياطي التجنيد. تكلفة دمج، -4 استقرار، -3 رضا، -15% مكافحة تجسس", {{"immigration", 1}, {"stability", -4}, {"approval", -3}, {"counterIntelPower", -0.15}, {"tourism", 0.1}}, false, 25},
      }, 1},
      {"education", "سياسة التعليم", {
          {"تقشف تعليمي", "-0.3% من الناتج إنفاق، -8% بحث، -3 رضا", {{"subsidySpend", -0.003}, {"researchSpeed", -0.08}, {"approval", -3}}, false, 20},
          {"تعليم عام", "المعيار الحالي", {}, false, 20},
          {"تعليم جامعي مجاني", "+1% من الناتج إنفاق، +12% بحث، +4 رضا", {{"subsidySpend", 0.01}, {"researchSpeed", 0.12}, {"approval", 4}}, false, 25},
      }, 1},
      {"health", "الرعاية الصحية", {
          {"صحة خاصة", "-0.5% من الناتج إنفاق، -4 رضا، نمو سكاني أبطأ", {{"subsidySpend", -0.005}, {"approval", -4}, {"popGrowth", -0.001}}, false, 20},
          {"نظام مختلط", "المعيار الحالي", {}, false, 20},
          {"تأمين صحي شامل", "+1.2% من الناتج إنفاق، +6 رضا، +2 استقرار، نمو سكاني أسرع", {{"subsidySpend", 0.012}, {"approval", 6}, {"stability", 2}, {"popGrowth", 0.002}}, false, 25},
      }, 1},
      {"integrity", "مكافحة الفساد", {
          {"غض الطرف", "+2 استقرار بين النخب، +5 فساد، -3 شرعية", {{"stability", 2}, {"corruption", 5}, {"legitimacy", -3}}, false, 20},
          {"رقابة عادية", "المعيار الحالي", {}, false, 20},
          {"هيئة نزاهة صارمة", "-10 فساد، +4 شرعية، -2 استقرار", {{"corruption", -10}, {"legitimacy", 4}, {"stability", -2}}, false, 30},
      }, 1},
      {"monetary", "السياسة النقدية", {
          {"فائدة منخفضة", "+0.4% نمو، تضخم أعلى", {{"gdpGrowth", 0.004}, {"inflation", 0.01}}, false, 20},
          {"متوازنة", "المعيار الحالي", {}, false, 20},
          {"تشديد نقدي", "مقاومة التضخم +20%، فوائد ديون أقل 10%، -0.3% نمو", {{"inflationResist", 0.2}, {"debtInterest", -0.1}, {"gdpGrowth", -0.003}}, false, 20},
      }, 1},
      {"intelLaw", "صلاحيات الاستخبارات", {
          {"رقابة برلمانية", "+4 شرعية، -10% قوة الاستخبارات", {{"legitimacy", 4}, {"intelPower", -0.1}}, false, 20},
          {"صلاحيات عادية", "المعيار الحالي", {}, false, 20},
          {"صلاحيات مطلقة", "+15% استخبارات، +15% مكافحة تجسس، -6 شرعية، -2 رضا", {{"intelPower", 0.15}, {"counterIntelPower", 0.15}, {"legitimacy", -6}, {"approval", -2}}, false, 25},
      }, 1},
      {"doctrine", "العقيدة العسكرية", {
          {"دفاعية", "+10% دفاع عن أرض الوطن، -5% تكلفة الجيش، -5% قتال بري خارج الحدود", {{"defenseHome", 0.1}, {"militaryCost", -0.05}, {"landCombat", -0.05}}, false, 20},
          {"متوازنة", "المعيار الحالي", {}, false, 20},
          {"هجومية", "+8% قتال بري، +5% تكلفة الجيش، -3 رضا", {{"landCombat", 0.08}, {"militaryCost", 0.05}, {"approval", -3}}, false, 25},
      }, 1},
      {"workweek", "ساعات العمل", {
          {"أسبوع عمل قصير", "+5 رضا، -0.3% نمو", {{"approval", 5}, {"gdpGrowth", -0.003}}, false, 20},
          {"عادية", "المعيار الحالي", {}, false, 20},
          {"ساعات عمل طويلة", "+6% إنتاج صناعي، +0.2% نمو، -5 رضا", {{"industryOutput", 0.06}, {"gdpGrowth", 0.002}, {"approval", -5}}, false, 20},
      }, 1},
  };
  // clang-format on
}

}  // namespace

// Looks at the era alone. wartimeOnly and influenceCost play no part, so a true result does not
// yet mean that a government may choose the option now: general mobilisation is offered in both
// eras and is still a wartime option.
bool offeredIn(const LawOption& option, Era era) {
  // False needs both conditions. The clean energy option of the environment law is the one marked
  // modernOnly, so it gives false for the medieval era and true for the modern one, and the other
  // options give true in both.
  return !(option.modernOnly && era == Era::medieval);
}

// Returns the full catalogue whatever the era. Options that an era does not offer stay in their
// place, so an index means the same option in both eras, and a caller that lists choices has to
// filter them with offeredIn() without renumbering the rest. The order of the laws matters too,
// since their modifiers are applied in it. Default options have an influence cost of 20 like many
// others, so returning to one is priced as well.
const std::vector<LawDef>& lawDefs() {
  // Built on the first call, and the language makes other threads wait until that is finished. The
  // vector is const and never grows, so pointers and references to a law, its options or its
  // strings stay valid until the program ends. Building copies many strings and maps, which is why
  // it must not happen on each lookup.
  static const std::vector<LawDef> laws = buildLaws();
  return laws;
}

// For ids that may not exist, since a miss is an ordinary result here and not an error. The
// pointer belongs to the catalogue and must not be deleted.
const LawDef* findLaw(std::string_view id) {
  // The loop variable has to be a reference: the address returned below would otherwise point to a
  // copy that is gone after the return.
  for (const LawDef& law : lawDefs()) {
    // An exact, case-sensitive match, so "warEconomy" is found and "wareconomy" is not. The first
    // match wins, which means that a second law with the same id could never be reached. A linear
    // scan is enough for 18 laws.
    if (law.id == id) return &law;
  }
  return nullptr;
}

// For ids that the caller knows to exist. It returns the same object that findLaw() points to, so
// the two can be mixed freely and the result can be kept.
const LawDef& lawDef(std::string_view id) {
  if (const LawDef* law = findLaw(id)) return *law;
  // Reached only when the lookup above found nothing. The id goes into the message so that a
  // misspelled key can be recognised from the error alone; it has to become a std::string first,
  // as a string_view cannot be joined with +.
  throw std::out_of_range("no law with id \"" + std::string(id) + "\"");
}

}  // namespace dravik
