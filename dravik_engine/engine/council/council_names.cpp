/*
 * Recognises sanction measure keys and turns keys and resolution types into the Arabic words
 * players read. The functions keep no state: proposals are checked against the key table, and
 * notices and warnings build their text from the names. A new key needs both a table entry and a
 * line in measureName, or players see the raw key.
 */
#include "engine/council/council_names.h"

#include <algorithm>

namespace dravik {

bool isSanctionMeasure(std::string_view key) {
  return std::find(kSanctionMeasures.begin(), kSanctionMeasures.end(), key) != kSanctionMeasures.end();
}

std::string measureName(std::string_view key) {
  if (key == "trade") return "حظر تجاري";
  if (key == "arms") return "حظر سلاح";
  if (key == "finance") return "تجميد مالي";
  if (key == "energy") return "حظر النفط والطاقة";
  if (key == "diplomacy") return "عزل دبلوماسي";
  if (key == "air") return "حظر جوي";
  return std::string(key);
}

std::string resolutionTypeName(ResolutionType type) {
  switch (type) {
    case ResolutionType::ceasefire:
      return "وقف إطلاق نار ملزم";
    case ResolutionType::sanctions:
      return "عقوبات دولية";
    case ResolutionType::armsEmbargo:
      return "حظر سلاح";
    case ResolutionType::condemnation:
      return "إدانة رسمية";
    case ResolutionType::peacekeeping:
      return "قوات حفظ سلام";
    case ResolutionType::humanitarian:
      return "ممرات إنسانية";
    case ResolutionType::nuclearPermit:
      return "إذن ببرنامج نووي";
    case ResolutionType::debtRecovery:
      return "تحصيل دين متأخر";
    case ResolutionType::truce:
      return "إيقاف كل الحروب";
    case ResolutionType::fine:
      return "غرامة مالية";
    case ResolutionType::lift:
      return "رفع قرار سابق";
  }
  // Reached only by a value with no case above, which yields an empty name.
  return {};
}

}  // namespace dravik
