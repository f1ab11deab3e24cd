/*
 * Answers which side of a war a country is on, converts wars and treaties to and from JSON, and
 * builds the tables of names and descriptions shown for them. The side queries read the two
 * country lists of a war, whose first entries are the leaders, so the order of those lists carries
 * meaning. Each toJson or writeFields shares its short keys with the matching fromJson, and the
 * two must change together. The tables start from constant rows matched to their enums at compile
 * time, and medieval wording is laid over them when a table is requested.
 */
#include "model/wars.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "model/json_out.h"
#include "model/json_util.h"
#include "rules/era.h"

namespace dravik {

namespace {

// ---- name tables ---------------------------------------------------------------------------

struct TreatyText {
  TreatyType type;
  std::string_view name;
  std::string_view description;
};

// Rows stand in the order of the enum. A new treaty type needs its row at the same position, or
// the static_assert below stops the build.
constexpr TreatyText kTreatyTexts[] = {
    {TreatyType::freeTrade, "تجارة حرة", "+12% كفاءة التجارة للطرفين، +علاقات تدريجية"},
    {TreatyType::supplyContract, "عقد توريد", "كمية ثابتة من سلعة بسعر ثابت يومياً"},
    {TreatyType::nonAggression, "عدم اعتداء", "لا حرب بين الطرفين طوال المدة"},
    {TreatyType::defensePact, "دفاع مشترك", "الهجوم على أحدهما هجوم على الآخر"},
    {TreatyType::militaryAccess, "مرور عسكري", "عبور الجيوش والطائرات عبر الأراضي"},
    {TreatyType::baseRights, "قاعدة عسكرية", "قاعدة للطرف الأول على أرض الثاني مقابل رسوم سنوية"},
    {TreatyType::intelSharing, "تعاون استخباري", "مشاركة الرؤية والمعرفة الاستخبارية"},
    {TreatyType::techCooperation, "تعاون تقني", "مشاركة 15% من نقاط البحث"},
    {TreatyType::borderSettlement, "ترسيم حدود", "إنهاء المطالبات الحدودية نهائياً"},
    {TreatyType::transitRights, "حقوق عبور وأنابيب", "مرور الصادرات عبر الأراضي مقابل رسوم"},
    {TreatyType::waterSharing, "تقاسم مياه", "حصص عادلة من الأنهار المشتركة"},
    {TreatyType::armsLimitation, "حد من التسلح", "حد أقصى للصواريخ متوسطة المدى"},
    {TreatyType::vassal, "تبعية سياسية", "الطرف الثاني يتبع السياسة الخارجية للأول"},
    {TreatyType::ceasefire, "وقف إطلاق نار", "تجميد القتال"},
    {TreatyType::demilitarizedZone, "منطقة منزوعة السلاح", "لا قوات في الأقاليم الحدودية"},
    {TreatyType::reparations, "تعويضات حرب", "دفعات مالية يومية"},
    {TreatyType::navalPort, "ميناء بحري وأحواض سفن",
     "للطرف الأول قاعدة بحرية وحوض بناء سفن على ساحل الثاني: يصنع أسطوله ويبحر منه حتى بلا بحر، مقابل رسوم "
     "يومية"},
};

struct WarGoalText {
  WarGoalType goal;
  std::string_view name;
};

constexpr WarGoalText kWarGoalTexts[] = {
    {WarGoalType::annexProvinces, "ضم أقاليم"}, {WarGoalType::reparations, "تعويضات"},
    {WarGoalType::regimeChange, "دولة تابعة"},  {WarGoalType::demilitarize, "نزع سلاح الحدود"},
    {WarGoalType::liberate, "تحرير أراضٍ"},      {WarGoalType::selfDefense, "دفاع عن النفس"},
};

// True when row i holds the enum value with index i and there are as many rows as values. Together
// these prove that each value has exactly one row, with none missing or repeated.
template <class Row, std::size_t N, class Key>
constexpr bool coversInOrder(const Row (&rows)[N], Key Row::*key) {
  if (N != enumCount<Key>) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if (enumIndex(rows[i].*key) != i) return false;
  }
  return true;
}
static_assert(coversInOrder(kTreatyTexts, &TreatyText::type));
static_assert(coversInOrder(kWarGoalTexts, &WarGoalText::goal));

// One changed text for one enum value. Values without a replacement keep their modern text, so
// these lists hold just the differences.
template <class E>
struct Replacement {
  E key;
  std::string_view text;
};

constexpr Replacement<TreatyType> kMedievalTreatyNames[] = {
    {TreatyType::vassal, "تبعية وجزية"},
    {TreatyType::techCooperation, "تبادل العلماء"},
    {TreatyType::intelSharing, "تبادل الرسل والعيون"},
};
constexpr Replacement<TreatyType> kMedievalTreatyDescriptions[] = {
    {TreatyType::vassal, "الطرف الثاني تابع: يدفع الجزية للأول (نحو عُشر خراجه) والأول يحميه في الحرب"},
};
constexpr Replacement<WarGoalType> kMedievalWarGoalNames[] = {
    {WarGoalType::regimeChange, "إخضاع وجزية"},
};

// The modern table, with the medieval rows put over it in the medieval era.
template <class E, class Row, std::size_t N>
OrderedMap<E, std::string> nameTable(const Row (&rows)[N], E Row::*key, std::string_view Row::*text,
                                     std::span<const Replacement<E>> medieval) {
  // Built afresh on each call and not cached, so the result follows the era in force at that
  // moment.
  OrderedMap<E, std::string> out;
  for (const Row& row : rows) out.insertOrAssign(row.*key, std::string(row.*text));
  if (isMedieval()) {
    // The modern rows already cover each enum value, so this overwrites an entry and never adds
    // one. In the medieval era vassal gets its new name, while freeTrade keeps the modern one.
    for (const Replacement<E>& r : medieval) out[r.key] = std::string(r.text);
  }
  return out;
}

// ---- helpers -------------------------------------------------------------------------------

bool contains(const std::vector<std::int64_t>& list, std::int64_t x) {
  return std::find(list.begin(), list.end(), x) != list.end();
}

// alliesOf and enemiesOf return references, so the empty answer needs an object that outlives the
// call; a local vector would leave the reference dangling.
const std::vector<std::int64_t>& noCountries() {
  static const std::vector<std::int64_t> empty;
  return empty;
}

}  // namespace

// ---- War -----------------------------------------------------------------------------------

bool War::involves(std::int64_t country) const {
  return contains(attackers, country) || contains(defenders, country);
}

// False means "not an attacker", which covers outsiders as well as defenders. Use involves() to
// tell the two apart.
bool War::onAttackerSide(std::int64_t country) const {
  return contains(attackers, country);
}

// The list includes the country itself: with attackers 3 and 8, alliesOf(3) gives both. An
// outsider gets an empty list. The reference points into this war, so it must not be kept beyond
// the war or across changes to its lists.
const std::vector<std::int64_t>& War::alliesOf(std::int64_t country) const {
  if (contains(attackers, country)) return attackers;
  if (contains(defenders, country)) return defenders;
  return noCountries();
}

const std::vector<std::int64_t>& War::enemiesOf(std::int64_t country) const {
  if (contains(attackers, country)) return defenders;
  if (contains(defenders, country)) return attackers;
  return noCountries();
}

// Holds in either direction. Two countries on the same side are not enemies, and neither is a pair
// with an outsider in it.
bool War::areEnemies(std::int64_t a, std::int64_t b) const {
  return (contains(attackers, a) && contains(defenders, b)) ||
         (contains(defenders, a) && contains(attackers, b));
}

// The first attacker leads. An empty side gives -1, which must not be used as an index.
std::int64_t War::leaderA() const {
  return attackers.empty() ? -1 : attackers.front();
}
std::int64_t War::leaderD() const {
  return defenders.empty() ? -1 : defenders.front();
}

json::object War::toJson() const {
  json::object o(jsonStorage());
  // Matches the sixteen keys written below; raise it when adding one.
  o.reserve(16);
  o["id"] = id;
  o["n"] = name;
  o["a"] = intsToJson(attackers);
  o["d"] = intsToJson(defenders);
  o["s"] = startDay;
  o["g"] = toName(goal);
  o["j"] = justified;
  // JSON has no way to write NaN or infinity as a number.
  o["sc"] = finiteOr0(score);
  o["c"] = intDoubleMapToJson(armyBattles);
  o["sl"] = intIntMapToJson(losses);
  o["wa"] = attackerWins;
  o["wd"] = defenderWins;
  o["cf"] = ceasefireUntil;
  o["act"] = active;
  // A war without an end day or result still writes both keys, with null, and fromJson reads them
  // back as optionals.
  o["e"] = orNull(endDay);
  o["r"] = orNull(result);
  return o;
}

// Takes the lists as they come. That the countries exist and that no one is on both sides is
// verified by checkStateReferences, once the whole world is available.
War War::fromJson(const json::value& v) {
  JsonIn in(v);
  War w;
  w.id = in.integer("id");
  w.name = in.text("n");
  w.attackers = in.read("a", readInts);
  w.defenders = in.read("d", readInts);
  w.startDay = in.integer("s");
  w.goal = in.enumeration<WarGoalType>("g");
  w.justified = in.boolean("j");
  w.score = in.real("sc");
  w.armyBattles = in.read("c", intDoubleMapFromJson);
  w.losses = in.read("sl", intIntMapFromJson);
  w.attackerWins = in.integer("wa");
  w.defenderWins = in.integer("wd");
  w.ceasefireUntil = in.integer("cf");
  w.active = in.boolean("act");
  w.endDay = in.optInteger("e");
  w.result = in.optText("r");
  return w;
}

// ---- Treaty --------------------------------------------------------------------------------

json::object Treaty::toJson() const {
  return treeOf(*this);
}

// A template so that one list of keys serves more than one kind of output object; Obj has to offer
// reserve and assignment by key.
template <class Obj>
void Treaty::writeFields(Obj& o) const {
  o.reserve(8);
  o["id"] = id;
  o["t"] = toName(type);
  o["a"] = a;
  o["b"] = b;
  o["s"] = startDay;
  o["e"] = orNull(endDay);
  o["x"] = terms;
  o["act"] = active;
}
DRAVIK_FIELD_WRITERS(Treaty);

Treaty Treaty::fromJson(const json::value& v) {
  JsonIn in(v);
  Treaty t;
  t.id = in.integer("id");
  t.type = in.enumeration<TreatyType>("t");
  // The two parties are not interchangeable: in base, port and vassal treaties the first holds the
  // rights and the second grants them or follows, so a and b must not be swapped or sorted.
  t.a = in.integer("a");
  t.b = in.integer("b");
  t.startDay = in.integer("s");
  t.endDay = in.optInteger("e");
  t.terms = in.obj("x");
  t.active = in.boolean("act");
  return t;
}

// ---- tables --------------------------------------------------------------------------------

bool hostsBases(TreatyType type) {
  // These are the two types that give the first party a base on the second's territory.
  return type == TreatyType::baseRights || type == TreatyType::navalPort;
}

OrderedMap<TreatyType, std::string> treatyNames() {
  // The enum type is spelled out because a plain array cannot be deduced as a std::span; with the
  // type given, the array converts.
  return nameTable<TreatyType>(kTreatyTexts, &TreatyText::type, &TreatyText::name, kMedievalTreatyNames);
}

OrderedMap<TreatyType, std::string> treatyDescriptions() {
  return nameTable<TreatyType>(kTreatyTexts, &TreatyText::type, &TreatyText::description,
                               kMedievalTreatyDescriptions);
}

OrderedMap<WarGoalType, std::string> warGoalNames() {
  return nameTable<WarGoalType>(kWarGoalTexts, &WarGoalText::goal, &WarGoalText::name, kMedievalWarGoalNames);
}

}  // namespace dravik
