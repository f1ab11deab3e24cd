/*
 * Maps a MissionFocus to a navigation command, a toast or both, through one switch whose cases all
 * return. The advice id steers only the map, capital, armies and diplomacy cases, and the building
 * category only the build case. The other cases ignore both arguments, so a caller may pass along
 * whatever it holds.
 */
#include "features/game/focus_actions.h"

#include <QWidget>

#include "game/game_controller.h"
#include "ui/toast.h"

#include "data/world_atlas.h"
#include "model/enum_table.h"
#include "model/game_state.h"

namespace dravik {
namespace {

// Gives 0 when the player index is negative or past the atlas's country list; the map is then
// still opened, with 0 as its province.
std::int64_t capitalOf(const GameController& controller) {
  const GameState& state = controller.state();
  const auto& countries = state.atlasRef().countries;
  if (state.player < 0 || static_cast<std::size_t>(state.player) >= countries.size()) return 0;
  return countries[static_cast<std::size_t>(state.player)].capitalProvince;
}

}  // namespace

void openFocus(QWidget* context, GameController& controller, MissionFocus focus,
               std::optional<QString> buildCategory, std::optional<QString> adviceId) {
  GameController* c = &controller;
  // An absent id becomes a null QString, so the cases can compare it directly without asking
  // whether it was given.
  const QString advice = adviceId.value_or(QString());
  switch (focus) {
    case MissionFocus::map:
    case MissionFocus::capital:
      if (advice == QLatin1String("approval") || advice == QLatin1String("election"))
        navigate(context, c, ShowPoliticsSheet{});
      else
        navigate(context, c, OpenMap{.province = capitalOf(controller), .zoom = 3.0});
      return;
    case MissionFocus::economy:
      navigate(context, c, ShowEconomySheet{.tab = 0});
      return;
    case MissionFocus::build: {
      // Stays empty when no category name came in, and the buildings panel is then asked for
      // without one.
      std::optional<BuildingCategory> category;
      if (buildCategory) category = fromName<BuildingCategory>(buildCategory->toStdString());
      navigate(context, c, ShowBuildings{.tab = 1, .category = category});
      return;
    }
    case MissionFocus::research:
      navigate(context, c, ShowResearchSheet{});
      return;
    case MissionFocus::military:
      navigate(context, c, ShowMilitarySheet{.tab = 1});
      return;
    case MissionFocus::armies:
      if (advice == QLatin1String("war"))
        navigate(context, c, ShowWarRoom{});
      else
        navigate(context, c, ShowMilitarySheet{.tab = 2});
      return;
    case MissionFocus::diplomacy:
      navigate(context, c, ShowDiplomacySheet{.tab = advice == QLatin1String("inbox") ? 0 : 1});
      return;
    case MissionFocus::ranking:
      navigate(context, c, ShowRankingSheet{});
      return;
    case MissionFocus::layers:
      // The resource layer is selected before the map opens, so the toast below describes what the
      // player is already looking at.
      controller.selection().setMode(MapMode::resources);
      navigate(context, c, OpenMap{.province = capitalOf(controller), .zoom = 2.2});
      showToast(context, QStringLiteral("هذه طبقة الموارد: الأيقونات تظهر ثروات كل إقليم"));
      return;
    case MissionFocus::speed:
      // The speed buttons are mentioned only offline; with a session the text says that time runs
      // by itself.
      showToast(context, controller.online().session()
                             ? QStringLiteral("في الأونلاين الزمن يمشي وحده لكل اللاعبين: لا حاجة لأي زر")
                             : QStringLiteral("استخدم أزرار السرعة 1× … 4× في أعلى الشاشة"));
      return;
    case MissionFocus::events:
      showToast(context, QStringLiteral("شغّل الزمن — ستظهر بطاقة قرار قريباً"));
      return;
  }
}

}  // namespace dravik
