/*
 * Holds the catalogue of world crises: for each kind its texts, its shifts in goods prices, its
 * named effects and the options a country can answer with. crisisDefs builds the catalogue once,
 * on first use, and arranges it by enum index, which lets crisisDef find a row by position instead
 * of searching. The data is constant after that, and both functions hand out references into the
 * same vector, which lives until the program ends.
 */
#include "rules/crises.h"

#include <stdexcept>

namespace dravik {

// Rows are filled by position, so empty braces hold a place and must stay. Three lists of named
// effects follow the goods prices and look alike: the oil shock fills only the second, the
// inflation wave only the first, and the financial crash the first and third. Moving an entry to a
// neighbouring list still compiles but changes which list it belongs to. Effect names are plain
// strings, so the compiler does not catch a misspelt one. An option often reuses a name from its
// crisis with the opposite sign, as "rates" sets inflation to -0.045 against the wave's 0.045.
const std::vector<CrisisDef>& crisisDefs() {
  // clang-format off
  static const CrisisDef table[] = {
      {CrisisKind::oilShock, "صدمة نفطية عالمية",
       "قفزت أسعار النفط والغاز والوقود. المصدّرون يربحون، والمستوردون يدفعون أكثر ويرتفع عندهم التضخم.",
       150, 300, {{Good::oil, 100.0}, {Good::gas, 80.0}, {Good::fuel, 70.0}, {Good::chemicals, 25.0}, {Good::fertilizer, 20.0}},
       {},
       {{"gdpGrowth", -0.012}, {"inflation", 0.03}},
       {},
       {
           {"reserves", "السحب من الاحتياطي الاستراتيجي", "تكلفة لمرة واحدة، تخفف التضخم والركود حتى نهاية الأزمة", 0.004, {{"inflation", -0.02}, {"gdpGrowth", 0.006}}, 0.0, 0.0, 0.0, CrisisFit::all, 1.2},
           {"subsidy", "دعم أسعار الوقود", "الشعب راضٍ والتضخم أقل، لكن الدعم يستنزف الميزانية كل يوم", 0.0, {{"subsidySpend", 0.015}, {"inflation", -0.025}, {"approval", 5.0}}, 0.0, 0.0, 0.0, CrisisFit::all, 1.0},
           {"renewables", "تسريع بدائل الطاقة", "استثمار كبير الآن: تقل تكلفة الاستيراد وتتحسن الأبحاث", 0.008, {{"importCost", -0.15}, {"researchSpeed", 0.05}, {"gdpGrowth", -0.003}}, 0.0, 0.0, 0.0, CrisisFit::all, 0.7},
           {"pump", "رفع الإنتاج وجني الأرباح", "للدول المصدّرة للطاقة: دخل تصدير أعلى، لكن المستوردين يمتعضون", 0.0, {{"tradeIncome", 0.15}}, 2.0, 0.0, -3.0, CrisisFit::energyExporter, 2.0},
       },
       "oil"},
      {CrisisKind::inflationWave, "موجة تضخم عالمية",
       "الأسعار ترتفع في كل العالم: الغذاء والوقود والذهب. القوة الشرائية تتآكل في كل الدول.",
       180, 360, {{Good::gold, 30.0}, {Good::food, 25.0}, {Good::fuel, 25.0}, {Good::steel, 15.0}, {Good::medicine, 15.0}},
       {{"inflation", 0.045}},
       {},
       {},
       {
           {"rates", "رفع الفائدة بقوة", "يكبح التضخم بفعالية، لكن النمو يتباطأ والبطالة ترتفع", 0.0, {{"inflation", -0.045}, {"gdpGrowth", -0.012}, {"unemployment", 0.012}, {"debtInterest", 0.15}}, 0.0, 0.0, 0.0, CrisisFit::all, 1.3},
           {"controls", "تثبيت الأسعار", "الناس راضون الآن، لكن الفساد يزداد والتضخم يُكبح جزئياً", 0.0, {{"inflation", -0.02}, {"approval", 4.0}, {"corruption", 4.0}, {"gdpGrowth", -0.004}}, 0.0, 0.0, 0.0, CrisisFit::all, 1.0},
           {"print", "تحفيز وطباعة نقود", "نمو أسرع على المدى القصير، وتضخم أعلى بكثير", 0.0, {{"gdpGrowth", 0.008}, {"inflation", 0.03}, {"approval", 2.0}}, 0.0, 0.0, 0.0, CrisisFit::all, 0.6},
       },
       "inflation"},
      {CrisisKind::financialCrash, "انهيار مالي عالمي",
       "انهارت البورصات وجفّ الائتمان. الركود يضرب الجميع، والدول المثقلة بالديون أكثر. الذهب يرتفع كملاذ آمن.",
       240, 420, {{Good::gold, 55.0}, {Good::oil, -30.0}, {Good::steel, -20.0}, {Good::copper, -25.0}, {Good::electronics, -15.0}},
       {{"gdpGrowth", -0.025}, {"unemployment", 0.015}, {"tourism", -0.25}},
       {},
       {{"debtInterest", 0.35}, {"gdpGrowth", -0.01}},
       {
           {"stimulus", "حزمة تحفيز ضخمة", "تكلفة كبيرة لمرة واحدة، تعيد النمو وتخفض البطالة", 0.012, {{"gdpGrowth", 0.022}, {"unemployment", -0.012}}, 0.0, 0.0, 0.0, CrisisFit::all, 1.2},
           {"bailout", "إنقاذ البنوك", "يحمي الاستقرار ويخفض فوائد الدين، والشعب يغضب من إنقاذ الأغنياء", 0.006, {{"debtInterest", -0.25}, {"stability", 4.0}, {"gdpGrowth", 0.008}}, -4.0, 0.0, 0.0, CrisisFit::all, 1.0},
           {"sellGold", "بيع احتياطي الذهب", "الذهب في أعلى سعر: بِع 60% من مخزونك وأنعش الخزينة", 0.0, {}, 0.0, 0.0, 0.0, CrisisFit::goldHolder, 1.5},
           {"austerity", "تقشف صارم", "يحمي من الديون، لكن الركود أعمق والشعب يغضب", 0.0, {{"debtInterest", -0.3}, {"subsidySpend", -0.01}, {"gdpGrowth", -0.008}}, -6.0, 0.0, 0.0, CrisisFit::all, 0.6},
       },
       "crash"},
      {CrisisKind::pandemic, "جائحة عالمية",
       "وباء ينتشر في العالم: السياحة تنهار، والطلب على الأدوية يقفز، والاقتصاد يتباطأ.",
       200, 400, {{Good::medicine, 90.0}, {Good::chemicals, 30.0}, {Good::oil, -25.0}, {Good::fuel, -20.0}},
       {{"gdpGrowth", -0.02}, {"tourism", -0.6}, {"popGrowth", -0.004}, {"approval", -2.0}},
       {},
       {},
       {
           {"lockdown", "إغلاق شامل", "يحمي الأرواح والاستقرار، والاقتصاد يدفع الثمن", 0.0, {{"popGrowth", 0.004}, {"gdpGrowth", -0.015}, {"stability", 3.0}}, -3.0, 0.0, 0.0, CrisisFit::all, 1.0},
           {"vaccines", "شراء اللقاحات مبكراً", "تكلفة لمرة واحدة، تحمي الناس وتعيد السياحة أسرع", 0.005, {{"popGrowth", 0.004}, {"tourism", 0.35}, {"approval", 3.0}}, 0.0, 0.0, 0.0, CrisisFit::all, 1.4},
           {"open", "إبقاء الاقتصاد مفتوحاً", "النمو محمي، لكن الوفيات أعلى والغضب الشعبي يتراكم", 0.0, {{"gdpGrowth", 0.012}, {"popGrowth", -0.004}, {"approval", -5.0}}, 0.0, 0.0, 0.0, CrisisFit::all, 0.7},
       },
       "pandemic"},
      {CrisisKind::foodCrisis, "أزمة غذاء عالمية",
       "مواسم جفاف وحصاد ضعيف: أسعار الغذاء والأسمدة تقفز. مستوردو القمح في خطر.",
       150, 300, {{Good::food, 80.0}, {Good::fertilizer, 55.0}, {Good::phosphate, 40.0}},
       {},
       {{"inflation", 0.03}, {"stability", -4.0}},
       {},
       {
           {"import", "استيراد طارئ", "تكلفة لمرة واحدة تحمي الاستقرار", 0.003, {{"inflation", -0.01}}, 0.0, 4.0, 0.0, CrisisFit::all, 1.2},
           {"bread", "دعم الخبز", "رضا شعبي عالٍ مقابل إنفاق يومي", 0.0, {{"subsidySpend", 0.01}, {"approval", 6.0}, {"inflation", -0.015}}, 0.0, 0.0, 0.0, CrisisFit::all, 1.0},
           {"farms", "خطة الاكتفاء الزراعي", "استثمار في الزراعة: تكلفة الآن ومناعة لاحقاً", 0.006, {{"importCost", -0.1}, {"gdpGrowth", 0.003}}, 0.0, 0.0, 0.0, CrisisFit::all, 0.8},
           {"sellFood", "بيع الفائض بأسعار مرتفعة", "للدول المصدّرة للغذاء: أرباح كبيرة، والعالم يراك مستغلاً", 0.0, {{"tradeIncome", 0.12}}, 0.0, 0.0, -4.0, CrisisFit::foodExporter, 2.0},
       },
       "food"},
      {CrisisKind::metalsBoom, "طفرة المعادن",
       "سباق عالمي على معادن البطاريات والرقائق: أسعار النحاس والليثيوم والمعادن النادرة والذهب ترتفع. فرصة لمن يملك المناجم.",
       200, 360, {{Good::copper, 60.0}, {Good::lithium, 90.0}, {Good::rareEarths, 80.0}, {Good::gold, 25.0}, {Good::iron, 30.0}, {Good::chips, 25.0}, {Good::batteries, 30.0}},
       {},
       {},
       {},
       {
           {"mines", "الاستثمار في التعدين", "تكلفة لمرة واحدة ودخل تصدير أعلى حتى نهاية الطفرة", 0.004, {{"tradeIncome", 0.08}}, 0.0, 0.0, 0.0, CrisisFit::all, 1.2},
           {"stockpile", "تخزين استراتيجي", "تقلل تكلفة الاستيراد على صناعتك", 0.003, {{"importCost", -0.12}}, 0.0, 0.0, 0.0, CrisisFit::all, 1.0},
           {"sellGold", "بيع احتياطي الذهب", "الذهب مرتفع: بِع 60% من مخزونك", 0.0, {}, 0.0, 0.0, 0.0, CrisisFit::goldHolder, 1.0},
       },
       "metals"},
  };
  // clang-format on
  static const std::vector<CrisisDef> byKind = [] {
    // Sized by the enum and not by the number of rows, so each kind has a slot from the start. A
    // kind added to the enum without a row here would keep a default-constructed CrisisDef, and
    // crisisDef would return that blank entry without throwing.
    std::vector<CrisisDef> out(enumCount<CrisisKind>);
    // Placing each row by its own kind makes the order of rows in the table above irrelevant, so
    // they can be rearranged freely. Two rows of one kind would not be reported: the later one
    // overwrites the earlier. Option keys need to be distinct only within a crisis, since
    // "sellGold" already appears in both the crash and the metals boom; its effect list is empty
    // in both, so the 60% named in its text is not a value set by this table.
    for (const CrisisDef& row : table) out[enumIndex(row.kind)] = row;
    return out;
  }();
  // `table` is declared before `byKind` because the lambda reads it during the first call; being
  // static, it needs no capture. Later calls skip the building and return the same vector, so a
  // reference to a row can be kept without copying it.
  return byKind;
}

// Looks a crisis up by position, which relies on crisisDefs keeping slot i for the kind with index
// i. The returned reference points into that shared vector.
const CrisisDef& crisisDef(CrisisKind kind) {
  const auto& defs = crisisDefs();
  // operator[] does no bounds check, so a value outside the enum, such as one cast from a bad
  // number, has to be stopped here. Valid indexes run from 0 to size - 1, which is why an index
  // equal to the size is refused too.
  if (enumIndex(kind) >= defs.size()) {
    // The message carries the index and not a name, since a value out of range has no row to take
    // a name from.
    throw std::out_of_range("crisisDef: no crisis with index " + std::to_string(enumIndex(kind)));
  }
  return defs[enumIndex(kind)];
}

}  // namespace dravik
