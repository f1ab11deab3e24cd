// What the land tab shows, read from the world: the armies in the field, the enemies, the supply
// box, the alerts and borders, and the refusals of a gathering or a send.

#include "features/war/war_land_tab_view.h"

#include <algorithm>
#include <set>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/diplomacy/coalition_list.h"
#include "features/war/forces_guide.h"
#include "features/war/war_land_tab_parts.h"
#include "features/war/war_sheet.h"
#include "game/act.h"
#include "ui/counted.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/sheet_body.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/war/army_command.h"
#include "engine/war/defense_command.h"
#include "engine/war/military_system.h"
#include "engine/war/supply_system.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "rules/era.h"

namespace dravik {
namespace {

// Serves both as the length of the short list and as the threshold above which the button for all
// alerts gets its label, so the two cannot drift apart.
constexpr int kShownAlerts = 3;
constexpr std::size_t kShownBorders = 5;

// Gives -1 for a number outside the world, so the refusals below can take any number from the map
// and treat a bad one like land that nobody holds.
int _landController(const GameState& state, std::int64_t p) {
  return landProvinceValid(state, p) ? state.provinces[static_cast<std::size_t>(p)].controller() : -1;
}

bool _landStarving(const Army& army) {
  // The uncounted mark is tested apart from the amount, so an army whose provisions are not
  // tracked is not taken for a starving one, whatever value the mark has. Exactly 0 already counts
  // as starving.
  return army.provisions != Army::kProvisionsUncounted && army.provisions <= 0;
}

}  // namespace

// ---- View models --------------------------------------------------------------------------------

std::vector<const Army*> fieldArmies(const GameController& controller) {
  // The pointers returned lead into state.armies, so use them before the world's armies change and
  // do not store them; landTabView keeps ids for that reason.
  const GameState& state = controller.state();
  std::vector<const Army*> field;
  for (const Army& a : state.armies)
    if (a.owner == state.player && !DefenseCommand::isSite(a)) field.push_back(&a);
  // Each army's power is worked out once and stored beside it, so the sort compares plain numbers
  // instead of computing the power again at every comparison.
  std::vector<std::pair<double, const Army*>> ranked;
  ranked.reserve(field.size());
  for (const Army* a : field) ranked.emplace_back(MilitarySystem::powerOf(a->units), a);
  // The strict comparison together with a stable sort keeps equal armies in world order: powers
  // 10, 30, 10 for A, B, C give B, A, C. This keeps the rows from trading places between builds.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& x, const auto& y) { return x.first > y.first; });
  for (std::size_t i = 0; i < ranked.size(); ++i) field[i] = ranked[i].second;
  return field;
}

std::vector<int> landTabEnemies(const GameState& state) {
  std::vector<int> enemies;
  // The set only answers whether a country was already met; the vector keeps the order. Two wars
  // with the enemies 4, 7 and then 7, 2 give 4, 7, 2.
  std::set<std::int64_t> seen;
  for (const War& war : state.wars) {
    if (!war.active || !war.involves(state.player)) continue;
    for (std::int64_t c : war.enemiesOf(state.player))
      if (seen.insert(c).second) enemies.push_back(static_cast<int>(c));
  }
  return enemies;
}

SupplyBoxView supplyBoxView(const GameController& controller, const std::vector<const Army*>& field) {
  const GameState& state = controller.state();
  SupplyBoxView view;
  // The hungry armies come from the supply system and not from `field`, which decides only the
  // switch. Starving ones are counted among the hungry: with five hungry and two starving, the
  // status says 2 in red while the button says 5.
  for (const Army* a : controller.sim().supply().hungry(state.player)) {
    ++view.hungry;
    if (_landStarving(*a)) ++view.starving;
  }
  if (view.starving > 0) {
    view.status = QString::number(view.starving) + QStringLiteral(" جائع");
    view.statusColor = Kit::red;
  } else if (view.hungry > 0) {
    view.status = QString::number(view.hungry) + QStringLiteral(" تحتاج إمداداً");
    view.statusColor = Kit::amber;
  }
  // The border knows two states only. Armies that are hungry but not yet starving turn the status
  // amber and leave the border green.
  view.border = view.starving > 0 ? Kit::red : Kit::green;
  view.buttonEnabled = view.hungry > 0;
  view.button = view.hungry > 0 ? QStringLiteral("أمِدّ كل الجيوش الآن (") + QString::number(view.hungry) +
                                      QStringLiteral(")")
                                : QStringLiteral("كل الجيوش في الخارج مؤونتها ممتلئة");
  view.switchEnabled = !field.empty();
  // all_of is true for an empty range, so without the first test a player with no field army would
  // see the switch turned on.
  view.switchOn =
      !field.empty() && std::all_of(field.begin(), field.end(), [](const Army* a) { return a->autoSupply; });
  return view;
}

LandTabView landTabView(const GameController& controller) {
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  LandTabView view;

  view.enemies = landTabEnemies(state);
  if (!view.enemies.empty()) {
    QStringList names;
    for (int c : view.enemies) names << qtext(state.nameOf(c));
    view.banner = QStringLiteral("نحن في حرب مع ") + names.join(QStringLiteral("، "));
  }

  const std::vector<AlertEntry> alerts = controller.alerts().warAlerts();
  view.alertCount = static_cast<int>(alerts.size());
  // The smaller of the two sizes keeps the end iterator inside the list: two alerts are both
  // taken, seven give the first three. The slice relies on warAlerts putting the newest first.
  view.alerts.assign(alerts.begin(), alerts.begin() + std::min<std::size_t>(alerts.size(), kShownAlerts));
  if (view.alertCount > kShownAlerts)
    view.allAlerts = QStringLiteral("الكل (") + QString::number(view.alertCount) + QStringLiteral(")");

  const std::vector<const Army*> field = fieldArmies(controller);
  view.armies = static_cast<int>(field.size());
  std::int64_t soldiers = 0;
  // The ids keep the order of fieldArmies, strongest first, and the total is summed in 64 bits
  // before it is turned into text.
  for (const Army* a : field) {
    soldiers += a->soldiers();
    view.armyIds.push_back(a->id);
  }
  view.soldiers = Fmt::count(static_cast<double>(soldiers));
  view.capital = sim.command().capitalOf(state.player);

  const bool armies = !field.empty();
  // Orders that move existing armies need at least one in the field, and the one to the capital
  // needs a capital as well. Forming and aid stay enabled without armies, since forming is the way
  // to get the first one. The values in each entry must follow the field order of BigOrderView.
  view.orders = {
      {"order-borders", QStringLiteral("توزيع على الحدود"), QStringLiteral("عودة وتوزيع على كل الحدود"),
       iconNamed("fence"), Kit::amber, armies},
      {"order-gather", QStringLiteral("اجمع الجيوش"), QStringLiteral("في مكان تختاره"),
       iconNamed("my_location"), Kit::sky, armies},
      {"order-capital", QStringLiteral("الكل إلى العاصمة"), QStringLiteral("لحماية القلب"), iconNamed("home"),
       Kit::gold, armies && view.capital.has_value()},
      {"order-forming", QStringLiteral("تشكيل وإنتاج"), QStringLiteral("القوات المسلحة"),
       iconNamed("military_tech"), Kit::green, true},
      {"order-aid", QStringLiteral("تعزيزات لحليف"), QStringLiteral("سلاح وجنود من مستودعنا"),
       iconNamed("handshake"), Kit::violet, true},
      {"order-anywhere", QStringLiteral("نقل جيش لأي مكان"),
       isMedieval() ? QStringLiteral("برّاً أو بحراً") : QStringLiteral("برّاً أو بحراً أو جوّاً"),
       iconNamed(isMedieval() ? "sailing" : "directions_boat"), Kit::teal, armies},
      {"order-expedition", QStringLiteral("جيش لنجدة حليف"), QStringLiteral("أرسل جيشاً إلى أرضه"),
       iconNamed(isMedieval() ? "directions_walk" : "flight_land"), Kit::red, armies},
  };
  view.stanceEnabled = armies;
  view.armiesTitle = QStringLiteral("جيوشنا (") + QString::number(view.armies) + QStringLiteral(")");
  if (!armies) view.emptyHint = QStringLiteral("لا توجد جيوش في الميدان. شكّل جيشاً من \"تشكيل وإنتاج\".");

  // fieldArmies leaves the air-defence sites out, so they are counted here and get a line of their
  // own instead of adding to the number of armies.
  view.sites = static_cast<int>(sim.defense().sites(state.player).size());
  if (view.sites > 0)
    view.sitesLine =
        QStringLiteral("ولدينا ") + QString::number(view.sites) + QStringLiteral(" موقع دفاع جوي وصاروخي");

  const std::vector<BorderThreat> borders = sim.command().borders(state.player);
  // Takes the order as borders() gives it and stops at five or at the end of the list, whichever
  // comes first.
  for (std::size_t i = 0; i < borders.size() && i < kShownBorders; ++i)
    view.borders.emplace_back(borders[i].province, borders[i].threat);
  return view;
}

ConfirmAsk guardBordersAsk(int borders, int armies) {
  QString text = QStringLiteral("لدينا ") + counted(borders, nouns::borderProvince) + QStringLiteral(" و") +
                 counted(armies, nouns::availableArmy) +
                 QStringLiteral(
                     ".\n\nتعود كل الجيوش إلى الوطن (حتى التي في الخارج)، وتُقسَّم الجيوش الكبيرة "
                     "لتغطي كل المحافظات الحدودية: الأقوى إلى الحدود الأخطر (الأعداء ثم الجيران المعادون ثم "
                     "الحشود العسكرية)، وتتمركز كلها دفاعياً.");
  // The extra paragraph appears only when there are fewer armies than border provinces: 3 armies
  // for 5 borders add it, 5 for 5 do not.
  if (armies < borders)
    text += QStringLiteral("\n\nستُقسَّم جيوشنا لتغطية أكبر عدد من الحدود، وإن لم تكفِ القوات تُغطى الأخطر أولاً.");
  return {.title = QStringLiteral("توزيع الجيوش على الحدود"),
          .text = text,
          .accept = QStringLiteral("وزّع الجيوش"),
          .cancel = QStringLiteral("إلغاء"),
          .icon = iconNamed("fence"),
          .iconColor = argb(Kit::amber)};
}

std::optional<QString> gatherRefusal(const GameState& state, std::int64_t province) {
  // Control decides, as reported by controller(), and an ally's province is refused like any
  // other. An empty result means that the pick is accepted, here and in the two checks below.
  if (_landController(state, province) != state.player) return QStringLiteral("اختر محافظة نسيطر عليها");
  return std::nullopt;
}

std::optional<QString> anywhereRefusal(const GameState& state, std::int64_t province) {
  // Any holder will do, friend or enemy; what is refused is land without one, and with it a number
  // outside the world, which also reads as -1.
  if (_landController(state, province) < 0) return QStringLiteral("أرض محايدة لا يمكن دخولها");
  return std::nullopt;
}

std::optional<QString> expeditionRefusal(const GameState& state, const std::vector<int>& partners,
                                         std::int64_t province) {
  const int holder = _landController(state, province);
  // A negative holder is turned away before the search, so a -1 among the partners could not let
  // unheld land through. With partners 3 and 8, a province held by 8 passes and one held by 5 is
  // refused.
  if (holder < 0 || std::find(partners.begin(), partners.end(), holder) == partners.end())
    return QStringLiteral("اختر محافظة يسيطر عليها أحد حلفائنا");
  return std::nullopt;
}

}  // namespace dravik
