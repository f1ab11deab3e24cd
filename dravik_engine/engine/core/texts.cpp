/*
 * Builds small pieces of Arabic game text: joined lists, one-decimal numbers, verbs and names that
 * fit their grammar, and unit counts such as "two frigates". The unit half works in steps: a type
 * is looked up in a table of number forms for the current era, those forms are merged with the
 * plural and name from the unit's definition into a CountedNoun, and the shared counting code
 * picks the form that fits the number. The joining, number and grammar helpers depend on their
 * arguments alone, while the unit texts also depend on the era in force at the moment of the call.
 */
#include "engine/core/texts.h"

#include <cstdio>
#include <iterator>
#include <stdexcept>

#include "engine/core/agreement.h"
#include "engine/core/unit_counts.h"
#include "model/enum_table.h"
#include "rules/era.h"
#include "rules/medieval_units.h"
#include "rules/units.h"

namespace dravik {

// An empty list gives an empty text and a single part comes back without a separator. Empty parts
// are not skipped: "a", "" and "b" joined with "-" give "a--b".
std::string joinTexts(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The separator goes before every part but the first, so none is left hanging at the end.
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

std::string oneDecimal(double x) {
  // Room for 63 characters and the closing zero. snprintf cuts a longer number off instead of
  // writing past the end, so only values of more than about sixty digits lose their tail.
  char text[64];
  // The value is rounded, not cut: 12.36 gives "12.4", and -0.04 gives "-0.0" with its sign kept.
  std::snprintf(text, sizeof text, "%.1f", x);
  return text;
}

// The gender is read from the first word of the name alone. The caller passes both verb forms, and
// one of them is returned unchanged as a new string.
std::string agreeingVerb(std::string_view name, std::string_view masculine, std::string_view feminine) {
  // Each head is listed with and without the article because the test compares the start of the
  // text letter by letter: "الجيش الأول" does not start with "جيش". A new masculine formation word
  // needs both spellings here if names use both.
  for (std::string_view head :
       {"الجيش", "جيش", "الفيلق", "فيلق", "اللواء", "لواء", "الأسطول", "أسطول", "موقع"})
    if (name.starts_with(head)) return std::string(masculine);
  // Every other name takes the feminine form, an empty one included.
  return std::string(feminine);
}

// After a preposition the clan word "بنو" changes its ending, so "بنو أمية" becomes "بني أمية".
// Other names come back as they are.
std::string afterPreposition(std::string_view name) {
  // The space at the end belongs to the prefix: it keeps a longer word that merely begins with
  // these letters from being changed. The replacement below carries its own space for the same
  // reason.
  constexpr std::string_view nominative = "بنو ";
  if (!name.starts_with(nominative)) return std::string(name);
  return "بني " + std::string(name.substr(nominative.size()));
}

std::string movesVerb(std::string_view name) {
  return agreeingVerb(name, "يتحرك", "تتحرك");
}

namespace {

using UT = UnitType;

// The forms of a name the catalogue does not keep: one, two (alone and after a verb or a
// preposition), and eleven and up where they differ from the name itself. A compound name's head
// takes the number and its adjectives agree; a head followed by the noun it is joined to keeps that
// noun as it is.
struct UnitNameForms {
  // The key of the row; the lookup scans for it, so the order of rows does not matter.
  UnitType type;
  const char* one;
  const char* two;
  // The dual after a verb or a preposition, as "فرقاطتين" beside the plain "فرقاطتان".
  const char* twoAfter;
  // Rows with four entries leave this null. The frigate does so because its name serves unchanged,
  // while the corvette needs "كورفيتاً".
  const char* many = nullptr;  // the name itself when not given
};

// clang-format off
const UnitNameForms kModernUnitForms[] = {
    {UT::infantry, "جندي مشاة واحد", "جنديا مشاة", "جنديي مشاة"},
    {UT::specialForces, "فوج قوات خاصة واحد", "فوجا قوات خاصة", "فوجي قوات خاصة"},
    {UT::apc, "ناقلة جند مدرعة واحدة", "ناقلتا جند مدرعتان", "ناقلتي جند مدرعتين"},
    {UT::ifv, "عربة قتال مشاة واحدة", "عربتا قتال مشاة", "عربتي قتال مشاة"},
    {UT::tankGen3, "دبابة قتال واحدة (جيل 3)", "دبابتا قتال (جيل 3)", "دبابتي قتال (جيل 3)"},
    {UT::tankGen4, "دبابة قتال حديثة واحدة (جيل 4)", "دبابتا قتال حديثتان (جيل 4)", "دبابتي قتال حديثتين (جيل 4)"},
    {UT::selfPropelledGun, "مدفع ذاتي الحركة واحد", "مدفعان ذاتيا الحركة", "مدفعين ذاتيي الحركة", "مدفعاً ذاتي الحركة"},
    {UT::rocketLauncher, "راجمة صواريخ واحدة", "راجمتا صواريخ", "راجمتي صواريخ"},
    {UT::shortRangeAirDefense, "منظومة دفاع جوي قصيرة المدى واحدة", "منظومتا دفاع جوي قصيرتا المدى", "منظومتي دفاع جوي قصيرتي المدى"},
    {UT::longRangeAirDefense, "بطارية دفاع جوي بعيدة المدى واحدة", "بطاريتا دفاع جوي بعيدتا المدى", "بطاريتي دفاع جوي بعيدتي المدى"},
    {UT::missileDefense, "منظومة دفاع صاروخي واحدة", "منظومتا دفاع صاروخي", "منظومتي دفاع صاروخي"},
    {UT::electronicWarfare, "وحدة حرب إلكترونية واحدة", "وحدتا حرب إلكترونية", "وحدتي حرب إلكترونية"},
    {UT::engineers, "كتيبة هندسة واحدة", "كتيبتا هندسة", "كتيبتي هندسة"},
    {UT::logistics, "كتيبة لوجستيات واحدة", "كتيبتا لوجستيات", "كتيبتي لوجستيات"},
    {UT::fighterGen4, "مقاتلة واحدة (جيل 4)", "مقاتلتان (جيل 4)", "مقاتلتين (جيل 4)"},
    {UT::fighterGen45, "مقاتلة متعددة المهام واحدة (جيل 4.5)", "مقاتلتان متعددتا المهام (جيل 4.5)", "مقاتلتين متعددتي المهام (جيل 4.5)"},
    {UT::fighterGen5, "مقاتلة شبحية واحدة (جيل 5)", "مقاتلتان شبحيتان (جيل 5)", "مقاتلتين شبحيتين (جيل 5)"},
    {UT::groundAttack, "طائرة هجوم أرضي واحدة", "طائرتا هجوم أرضي", "طائرتي هجوم أرضي"},
    {UT::bomber, "قاذفة استراتيجية واحدة", "قاذفتان استراتيجيتان", "قاذفتين استراتيجيتين"},
    {UT::awacs, "طائرة إنذار مبكر وتحكم واحدة", "طائرتا إنذار مبكر وتحكم", "طائرتي إنذار مبكر وتحكم"},
    {UT::tanker, "طائرة تزويد بالوقود واحدة", "طائرتا تزويد بالوقود", "طائرتي تزويد بالوقود"},
    {UT::transportAircraft, "طائرة إنزال جوي ونقل واحدة", "طائرتا إنزال جوي ونقل", "طائرتي إنزال جوي ونقل"},
    {UT::attackHelicopter, "مروحية هجومية واحدة", "مروحيتان هجوميتان", "مروحيتين هجوميتين"},
    {UT::transportHelicopter, "مروحية نقل واحدة", "مروحيتا نقل", "مروحيتي نقل"},
    {UT::reconDrone, "مسيرة استطلاع واحدة", "مسيرتا استطلاع", "مسيرتي استطلاع"},
    {UT::combatDrone, "مسيرة هجومية واحدة", "مسيرتان هجوميتان", "مسيرتين هجوميتين"},
    {UT::loiteringMunition, "مسيرة انتحارية واحدة", "مسيرتان انتحاريتان", "مسيرتين انتحاريتين"},
    {UT::patrolBoat, "زورق دورية وصواريخ واحد", "زورقا دورية وصواريخ", "زورقي دورية وصواريخ"},
    {UT::corvette, "كورفيت واحد", "كورفيتان", "كورفيتين", "كورفيتاً"},
    {UT::frigate, "فرقاطة واحدة", "فرقاطتان", "فرقاطتين"},
    {UT::destroyer, "مدمرة واحدة", "مدمرتان", "مدمرتين"},
    {UT::submarine, "غواصة تقليدية واحدة", "غواصتان تقليديتان", "غواصتين تقليديتين"},
    {UT::nuclearSubmarine, "غواصة نووية هجومية واحدة", "غواصتان نوويتان هجوميتان", "غواصتين نوويتين هجوميتين"},
    {UT::carrier, "حاملة طائرات واحدة", "حاملتا طائرات", "حاملتي طائرات"},
    {UT::amphibiousShip, "سفينة إنزال برمائي واحدة", "سفينتا إنزال برمائي", "سفينتي إنزال برمائي"},
    {UT::minesweeper, "كاسحة ألغام واحدة", "كاسحتا ألغام", "كاسحتي ألغام"},
    {UT::supplyShip, "سفينة إمداد واحدة", "سفينتا إمداد", "سفينتي إمداد"},
    {UT::shortRangeBallistic, "صاروخ باليستي قصير المدى واحد", "صاروخان باليستيان قصيرا المدى", "صاروخين باليستيين قصيري المدى", "صاروخاً باليستياً قصير المدى"},
    {UT::mediumRangeBallistic, "صاروخ باليستي متوسط المدى واحد", "صاروخان باليستيان متوسطا المدى", "صاروخين باليستيين متوسطي المدى", "صاروخاً باليستياً متوسط المدى"},
    {UT::cruiseMissile, "صاروخ كروز واحد", "صاروخا كروز", "صاروخي كروز", "صاروخاً كروز"},
    {UT::hypersonicMissile, "صاروخ فرط صوتي واحد", "صاروخان فرط صوتيان", "صاروخين فرط صوتيين", "صاروخاً فرط صوتي"},
    {UT::antiShipMissile, "صاروخ واحد مضاد للسفن", "صاروخان مضادان للسفن", "صاروخين مضادين للسفن", "صاروخاً مضاداً للسفن"},
    {UT::interceptor, "صاروخ اعتراضي واحد", "صاروخان اعتراضيان", "صاروخين اعتراضيين", "صاروخاً اعتراضياً"},
    {UT::abmInterceptor, "صاروخ اعتراض باليستي واحد", "صاروخا اعتراض باليستي", "صاروخي اعتراض باليستي", "صاروخاً للاعتراض الباليستي"},
    {UT::icbm, "صاروخ باليستي واحد عابر للقارات", "صاروخان باليستيان عابران للقارات", "صاروخين باليستيين عابرين للقارات", "صاروخاً باليستياً عابراً للقارات"},
    {UT::manpadsInfantry, "سرية مشاة دفاع جوي واحدة", "سريتا مشاة دفاع جوي", "سريتي مشاة دفاع جوي"},
    {UT::aaVehicle, "مدرعة دفاع جوي واحدة", "مدرعتا دفاع جوي", "مدرعتي دفاع جوي"},
    {UT::spySatellite, "قمر تجسس واحد", "قمرا تجسس", "قمري تجسس"},
    {UT::commsSatellite, "قمر اتصالات عسكرية واحد", "قمرا اتصالات عسكرية", "قمري اتصالات عسكرية"},
    {UT::navSatellite, "قمر ملاحة واحد", "قمرا ملاحة", "قمري ملاحة"},
};

// The medieval world reuses the modern unit types under other names, so tankGen3 is a light
// cavalry company here. A row takes effect only when its type is also among the medieval
// overrides.
const UnitNameForms kMedievalUnitForms[] = {
    {UT::infantry, "مقاتل واحد بالسيف", "مقاتلان بالسيف", "مقاتلين بالسيف", "مقاتلاً بالسيف"},
    {UT::ifv, "سرية رماحة واحدة", "سريتا رماحة", "سريتي رماحة"},
    {UT::apc, "سرية رماة واحدة", "سريتا رماة", "سريتي رماة"},
    {UT::specialForces, "فوج واحد من حرس النخبة", "فوجا حرس النخبة", "فوجي حرس النخبة"},
    {UT::tankGen3, "سرية فرسان خفيفة واحدة", "سريتا فرسان خفيفتان", "سريتي فرسان خفيفتين"},
    {UT::tankGen4, "سرية فرسان ثقيلة واحدة", "سريتا فرسان ثقيلتان", "سريتي فرسان ثقيلتين"},
    {UT::selfPropelledGun, "منجنيق واحد", "منجنيقان", "منجنيقين", "منجنيقاً"},
    {UT::engineers, "برج حصار واحد", "برجا حصار", "برجي حصار"},
    {UT::rocketLauncher, "مدفع بارود واحد", "مدفعا بارود", "مدفعي بارود"},
    {UT::logistics, "قافلة تموين واحدة", "قافلتا تموين", "قافلتي تموين"},
    {UT::patrolBoat, "قارب شراعي واحد", "قاربان شراعيان", "قاربين شراعيين", "قارباً شراعياً"},
    {UT::corvette, "سفينة شراعية واحدة", "سفينتان شراعيتان", "سفينتين شراعيتين"},
    {UT::frigate, "شيني حربي واحد", "شينيان حربيان", "شينيين حربيين", "شينياً حربياً"},
    {UT::destroyer, "سفينة حربية كبيرة واحدة", "سفينتان حربيتان كبيرتان", "سفينتين حربيتين كبيرتين"},
    {UT::amphibiousShip, "طريدة واحدة لنقل الجند", "طريدتا نقل الجند", "طريدتي نقل الجند"},
    {UT::supplyShip, "سفينة مؤن واحدة", "سفينتا مؤن", "سفينتي مؤن"},
};
// clang-format on

static_assert(std::size(kModernUnitForms) == enumCount<UnitType>);

const UnitNameForms& unitFormsOf(UnitType type) {
  // Both tests must hold before the medieval table is searched. A type without an override, or an
  // overridden one without a row there, falls through to the modern forms.
  if (isMedieval() && medievalUnitOverrides().contains(type))
    for (const UnitNameForms& f : kMedievalUnitForms)
      if (f.type == type) return f;
  for (const UnitNameForms& f : kModernUnitForms)
    if (f.type == type) return f;
  // The assertion above compares only the number of modern rows with the number of types. A type
  // listed twice could hide a missing one, which would then end up here.
  throw std::out_of_range("unit counts: no forms for unit type " + enumText(type));
}

}  // namespace

CountedNoun unitNoun(UnitType type) {
  const UnitDef& def = unitDef(type);
  const UnitNameForms& f = unitFormsOf(type);
  // The order is that of CountedNoun: one, two, two after a verb or preposition, the plural, the
  // form from eleven up, the bare name. The null test on many must come first, since a string_view
  // cannot be built from a null pointer.
  return {
      f.one,   f.two, f.twoAfter, def.plural, f.many ? std::string_view(f.many) : std::string_view(def.name),
      def.name};
}

std::string unitCountText(long long n, UnitType type, CountCase where) {
  return countedText(n, unitNoun(type), where);
}

// For callers that write the number their own way, such as "1,500" for 1500. The grammar follows n
// alone and digits is only printed, so both must stand for the same number.
std::string unitCountText(long long n, std::string_view digits, UnitType type, CountCase where) {
  const CountedForm form = countedForm(n, unitNoun(type), where);
  // Some forms already say their number, as "فرقاطتان" says two, and then the caller's digits are
  // dropped.
  if (!form.digits) return std::string(form.noun);
  return std::string(digits) + " " + std::string(form.noun);
}

}  // namespace dravik
