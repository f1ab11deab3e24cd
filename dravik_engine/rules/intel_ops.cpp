/*
 * Holds the table of modern intelligence operations and derives the medieval one from it. The
 * derived rows drop the cyber operations and take new names, while cost, duration, chances and
 * effect text carry over, so a change to a modern number also reaches the medieval era. The public
 * lookups choose between the two maps by the current era on each call.
 */
#include "rules/intel_ops.h"

#include "rules/era.h"

namespace dravik {

namespace {

const IntelOpDefMap& modernIntelOps() {
  // clang-format off
  static const IntelOpDef table[] = {
      {IntelOpType::network, "زرع شبكة تجسس", "+معرفة دائمة بالدولة", 50.0, 30, 0.75, 0.1, false},
      {IntelOpType::recon, "استطلاع عسكري", "رؤية الجيوش والقواعد لمدة 60 يوماً", 10.0, 5, 0.85, 0.05, false},
      {IntelOpType::stealTech, "سرقة تقنية", "نقاط بحث في فرع تتفوق فيه الدولة", 120.0, 60, 0.5, 0.3, false},
      {IntelOpType::sabotage, "تخريب مصنع", "-50% حالة أهم مصنع لديها", 80.0, 20, 0.45, 0.45, false},
      {IntelOpType::cyberGrid, "هجوم سيبراني على الكهرباء", "انقطاع جزئي للكهرباء لأسبوعين", 150.0, 10, 0.45, 0.3, true},
      {IntelOpType::cyberBanks, "هجوم سيبراني على البنوك", "-خزينة وذعر مالي", 200.0, 15, 0.4, 0.3, true},
      {IntelOpType::disinformation, "حملة تضليل إعلامي", "-رضا شعبي واستقرار", 60.0, 30, 0.6, 0.15, false},
      {IntelOpType::supportOpposition, "دعم المعارضة", "-استقرار كبير، خطر احتجاجات", 100.0, 45, 0.45, 0.4, false},
      {IntelOpType::recruitOfficial, "تجنيد مسؤول رفيع", "معرفة عالية دائمة", 150.0, 90, 0.4, 0.2, false},
      {IntelOpType::leakScandal, "تسريب فضيحة", "-شرعية الحكومة", 40.0, 10, 0.6, 0.15, false},
      {IntelOpType::cyberAirDefense, "اختراق الدفاع الجوي", "اعتراض أقل بـ40% لمدة 20 يوماً: مهّد به للضربات", 90.0, 3, 0.5, 0.35, true},
      {IntelOpType::cyberComms, "شل الاتصالات العسكرية", "جيوش العدو تقاتل أضعف بـ15% لمدة 15 يوماً", 110.0, 4, 0.45, 0.35, true},
  };
  // clang-format on
  static const IntelOpDefMap rows = [] {
    // Later rows replace earlier ones of the same type, so each type may appear only once in the
    // table.
    IntelOpDefMap out;
    for (const IntelOpDef& row : table) out.insertOrAssign(row.type, row);
    return out;
  }();
  return rows;
}

// Built once per thread from the modern table: cyber operations dropped, the
// others renamed.
const IntelOpDefMap& _medievalIntelOps() {
  // Each thread has its own copy, which is destroyed with the thread. A reference or pointer to a
  // medieval row must therefore not be handed to a thread that may outlive this one.
  thread_local const IntelOpDefMap rows = [] {
    IntelOpDefMap out;
    for (const auto& [type, modern] : modernIntelOps()) {
      if (modern.cyber) continue;
      // Works on a copy, because the modern map is shared by all threads and must stay as it is.
      IntelOpDef row = modern;
      // An operation without a medieval name keeps its modern one instead of failing.
      row.name = medievalIntelOpNames().valueOr(type, modern.name);
      row.cyber = false;
      out.insertOrAssign(type, std::move(row));
    }
    return out;
  }();
  return rows;
}

}  // namespace

const OrderedMap<IntelOpType, std::string>& medievalIntelOpNames() {
  static const OrderedMap<IntelOpType, std::string> names = {
      {IntelOpType::network, "زرع العيون في البلاط"},
      {IntelOpType::recon, "عيون على الجيوش"},
      {IntelOpType::stealTech, "سرقة أسرار الصنعة"},
      {IntelOpType::sabotage, "إحراق مخزن أو ورشة"},
      {IntelOpType::disinformation, "نشر الشائعات في الأسواق"},
      {IntelOpType::supportOpposition, "دعم الأمراء المتمردين"},
      {IntelOpType::recruitOfficial, "شراء وزير"},
      {IntelOpType::leakScandal, "فضيحة في البلاط"},
  };
  return names;
}

const IntelOpDefMap& intelOpDefs() {
  return isMedieval() ? _medievalIntelOps() : modernIntelOps();
}

const IntelOpDef* intelOpDef(IntelOpType type) {
  // The same type can give a row in one era and null in the other, as cyberGrid does, so callers
  // must test the result.
  return intelOpDefs().get(type);
}

}  // namespace dravik
