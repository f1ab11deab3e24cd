/*
 * Lays out each military doctrine as a row with its phases, its preparation weight and whether it
 * comes from the sea, then answers questions about those rows. The rows are moved once into a
 * vector ordered by enum index, and the lookups by doctrine and by phase index both go through
 * that vector. The preparation figure stands apart: it reads no table and depends on its three
 * arguments alone.
 */
#include "rules/doctrines.h"

#include <algorithm>
#include <stdexcept>

namespace dravik {

namespace {

// Ties a row to its doctrine by name, so the table below may list doctrines in any order.
struct DoctrineRow {
  Doctrine doctrine;
  DoctrineDef def;
};

}  // namespace

bool DoctrineDef::needs(OpPhase phase) const {
  return std::any_of(phases.begin(), phases.end(), [&](const PhaseDef& p) { return p.phase == phase; });
}

const std::vector<DoctrineDef>& doctrineDefs() {
  // clang-format off
  static const DoctrineRow table[] = {
      {Doctrine::shockAndAwe,
       {"الصدمة والترويع",
        "هجوم سيبراني يعمي الرادارات، ثم الطيران يسحق الدفاعات الجوية، ثم موجات صواريخ على المواقع العسكرية، ثم القصف البحري، وأخيراً يدخل المشاة والمدرعات على عدو منهك.",
        "عدو قوي التحصين ولديك طيران وصواريخ",
        {{OpPhase::cyber, 1, OpAim::defenses}, {OpPhase::air, 4, OpAim::defenses}, {OpPhase::missiles, 3, OpAim::military}, {OpPhase::naval, 3, OpAim::military}, {OpPhase::ground, 0, OpAim::military}},
        0.4, false}},
      {Doctrine::blitz,
       {"الحرب الخاطفة",
        "ضربة جوية قصيرة تشل الدفاعات، ثم تندفع المدرعات فوراً قبل أن يستعد العدو. أسرع خطة، لكن التمهيد أقل.",
        "جيش مدرع قوي وعدو غير مستعد",
        {{OpPhase::cyber, 1, OpAim::defenses}, {OpPhase::air, 2, OpAim::defenses}, {OpPhase::ground, 0, OpAim::military}},
        0.3, false}},
      {Doctrine::siege,
       {"الحصار والاستنزاف",
        "حصار بحري يخنق العدو، وضربات صاروخية وجوية طويلة على الطاقة والمصانع، ثم هجوم بري على مدينة منهارة.",
        "حرب طويلة ضد عدو اقتصاده ضعيف",
        {{OpPhase::naval, 6, OpAim::economy}, {OpPhase::missiles, 5, OpAim::economy}, {OpPhase::air, 5, OpAim::economy}, {OpPhase::ground, 0, OpAim::military}},
        0.45, false}},
      {Doctrine::amphibious,
       {"الإنزال البحري",
        "الأسطول يفرض سيطرته ويقصف الساحل، والطيران يغطي، ثم تنزل القوات من البحر مباشرة على المدينة الساحلية.",
        "هدف ساحلي يفصلك عنه البحر",
        {{OpPhase::naval, 4, OpAim::defenses}, {OpPhase::air, 3, OpAim::defenses}, {OpPhase::ground, 0, OpAim::military}},
        0.35, true}},
      {Doctrine::surgical,
       {"الضربة الجراحية",
        "صواريخ وطيران فقط على أهداف عسكرية محددة، بلا جنود على الأرض. تضعف العدو دون خسائر بشرية.",
        "إضعاف العدو أو الرد على هجوم دون اجتياح",
        {{OpPhase::missiles, 3, OpAim::military}, {OpPhase::air, 3, OpAim::military}},
        0.0, false}},
  };
  // clang-format on
  static const std::vector<DoctrineDef> byDoctrine = [] {
    // Runs once, on the first call. The vector has a slot for each enum value, so a doctrine added
    // to the enum without a table row would get an empty name and no phases instead of an error.
    std::vector<DoctrineDef> out(enumCount<Doctrine>);
    for (const DoctrineRow& row : table) out[enumIndex(row.doctrine)] = row.def;
    return out;
  }();
  return byDoctrine;
}

const DoctrineDef& doctrineDef(Doctrine doctrine) {
  const auto& defs = doctrineDefs();
  // An index outside the enum, such as one cast from a bad number, throws here instead of reading
  // past the vector.
  if (enumIndex(doctrine) >= defs.size()) {
    throw std::out_of_range("doctrineDef: no doctrine with index " + std::to_string(enumIndex(doctrine)));
  }
  return defs[enumIndex(doctrine)];
}

const PhaseDef* phaseAt(Doctrine doctrine, int phaseIndex) {
  const std::vector<PhaseDef>& phases = doctrineDef(doctrine).phases;
  // The surgical doctrine has two phases: index 0 gives missiles, 1 gives air, and 2 gives
  // nullptr. The returned pointer aims into the static table, so it stays valid after the call.
  if (phaseIndex < 0 || static_cast<std::size_t>(phaseIndex) >= phases.size()) return nullptr;
  return &phases[static_cast<std::size_t>(phaseIndex)];
}

double operationPrep(double suppression, double fortBreak, double airControl) {
  // The weights add up to 1, so inputs within 0..1 stay in range and the clamp matters only for
  // inputs outside it. Suppression 0.6, fortBreak 0.4 and airControl 0.5 give 0.21 + 0.18 + 0.1 =
  // 0.49.
  return std::clamp(0.35 * suppression + 0.45 * fortBreak + 0.2 * airControl, 0.0, 1.0);
}

}  // namespace dravik
