/*
 * Keeps the gold store's catalogue in a table and finds rows by id. StoreSystem::apply reads the
 * price from here but picks the effect by comparing the same id text, so an id must be spelled
 * alike in both places.
 */
#include "engine/season/store_items.h"

#include <vector>

namespace dravik {

std::span<const StoreItem> storeItems() {
  // Built on the first call and kept until the program ends, so the span and the pointers from
  // storeItem stay valid. The 2% and 30% in the texts are separate literals in StoreSystem::apply;
  // change both together.
  static const std::vector<StoreItem> rows{
      {"cash", "دفعة اقتصادية", "قرض حكومي ميسّر بقيمة 2% من الناتج المحلي يصل فوراً إلى الخزينة.", "payments",
       30, 1, false, false},
      {"build", "تسريع المشاريع", "كل مشاريع البناء الجارية تتقدم 30% فوراً.", "construction", 25, 2, false,
       false},
      {"train", "تخريج فوري", "كل الجنود قيد التدريب يتخرجون اليوم.", "groups", 25, 1, false, false},
      {"influence", "حملة دبلوماسية", "+60 نفوذ لتوقيع المعاهدات وقرارات مجلس الأمن.", "campaign", 20, 1,
       false, false},
      {"calm", "خطاب للأمة", "+8 رضا شعبي و+8 استقرار، يبعد شبح الاحتجاجات.", "record_voice_over", 20, 1,
       false, false},
      {"repair", "فرق الإعمار", "ترميم 40% من أضرار كل المنشآت المتضررة في دولتك.", "handyman", 25, 1, false,
       false},
      {"vp", "نائب رئيس الدولة",
       "يدير دولتك ويحميها كلها حين لا تكون متصلاً: الاقتصاد والبحث والدفاع والإمداد والدفاع الجوي، أفضل من "
       "الوزراء. "
       "لا يعمل وأنت في اللعبة. لهذه الجولة كلها.",
       "shield_person", 5000, 0, false, false},
      {"badge", "شارة الداعم الذهبية", "اسمك يظهر بالذهبي في الترتيب والمنبر الدولي. للزينة فقط، دائمة.",
       "workspace_premium", 50, 0, false, true},
  };
  return rows;
}

const StoreItem* storeItem(std::string_view id) {
  for (const StoreItem& item : storeItems())
    if (item.id == id) return &item;
  return nullptr;
}

}  // namespace dravik
