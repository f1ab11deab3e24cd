/*
 * Gathers switches from two owners, the world's settings and the profile, and routes a change back
 * to the owner of its key. The returned list is a copy of the values at the time of the call, so
 * it has to be built again to show a change.
 */
#include "game/setting_switches.h"

#include "game/game_controller.h"
#include "game/services/profile_service.h"

#include "engine/commands/game_flow_commands.h"
#include "model/game_state.h"

namespace dravik {

std::vector<SettingSwitch> settingSwitches(const GameController& controller) {
  const GameSettings& s = controller.state().settings;
  return {
      {QStringLiteral("w"), QStringLiteral("إيقاف مؤقت عند الأحداث العسكرية"), {}, s.pauseMilitary},
      {QStringLiteral("e"), QStringLiteral("إيقاف مؤقت عند بطاقات القرار"), {}, s.pauseEvents},
      {QStringLiteral("p"), QStringLiteral("إيقاف مؤقت عند وصول عروض"), {}, s.pauseOffers},
      {QStringLiteral("d"), QStringLiteral("الدفاع التلقائي للجيوش الخاملة"),
       QStringLiteral("تتحرك الجيوش المتوقفة لصد العدو وتحرير الأقاليم المجاورة"), s.autoDefend},
      {QStringLiteral("haptics"), QStringLiteral("الاهتزاز"), {}, controller.profile().haptics()},
  };
}

void changeSetting(GameController& controller, const QString& key, bool on) {
  // Caught before the command is built, because haptics is not part of the world; every other key
  // goes to settingCommand as it is.
  if (key == QLatin1String("haptics")) {
    controller.profile().setHaptics(on);
    return;
  }
  controller.act(settingCommand(key.toStdString(), on));
}

}  // namespace dravik
