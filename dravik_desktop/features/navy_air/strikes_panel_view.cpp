// What the strikes panel shows, read from the world: the enemies, the places and their salvo
// rows, and the weapons a salvo can send from where it stands.

#include "features/navy_air/strikes_panel.h"

#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "core/qt_text.h"
#include "game/game_controller.h"
#include "ui/count_tap.h"
#include "ui/counted_units.h"
#include "ui/format.h"
#include "ui/icons.h"
#include "ui/live_page.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "model/game_state.h"
#include "rules/era.h"
#include "rules/units.h"
#include "ui/counted.h"

namespace dravik {
namespace {

// Upper limit of the recent strikes list; older reports stay in the world but are not shown.
constexpr std::size_t kRecentShown = 5;
// The order in which the target chips appear.
constexpr std::array<StrikeTarget, 7> kKinds = {
    StrikeTarget::infrastructure, StrikeTarget::military, StrikeTarget::airBase,   StrikeTarget::energy,
    StrikeTarget::industry,       StrikeTarget::army,     StrikeTarget::airDefense};

// The sign is tested before the cast, since -1 turned into size_t would become a huge number. Code
// that indexes the provinces relies on this check having passed.
bool _validProvince(const GameState& state, std::int64_t province) {
  return province >= 0 && static_cast<std::size_t>(province) < state.provinces.size();
}

// Returns -1 for a province outside the world, which settleStrikesState takes as a reason to drop
// the place.
int _holder(const GameState& state, std::int64_t province) {
  return _validProvince(state, province) ? state.provinces[static_cast<std::size_t>(province)].controller()
                                         : -1;
}

// Indexes the countries directly, so the player must be a valid country index.
std::int64_t _depot(const GameState& state, UnitType type) {
  return state.countries[static_cast<std::size_t>(state.player)].depotCount(type);
}

std::int64_t _salvoCount(const UnitMap& salvo, UnitType type) {
  return salvo.valueOr(type, 0);
}

}  // namespace

std::int64_t strikeStep(UnitType type) {
  return type == UnitType::loiteringMunition ? 50 : 5;
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// newly added kind.
QString strikeTargetLabel(StrikeTarget kind) {
  switch (kind) {
    case StrikeTarget::infrastructure:
      return QStringLiteral("البنية التحتية");
    case StrikeTarget::military:
      return QStringLiteral("القواعد والمواقع العسكرية");
    case StrikeTarget::airBase:
      return QStringLiteral("القواعد الجوية");
    case StrikeTarget::energy:
      return QStringLiteral("منشآت الطاقة");
    case StrikeTarget::industry:
      return QStringLiteral("المصانع");
    case StrikeTarget::army:
      return QStringLiteral("الجيوش المتمركزة");
    // Leaves the switch for the return below, which gives the function a result on every path.
    case StrikeTarget::airDefense:
      break;
  }
  return QStringLiteral("الدفاع الجوي والرادارات");
}

// ---- View model ---------------------------------------------------------------------------------

std::vector<int> strikeEnemies(const GameState& state) {
  // The set only answers whether a country was already added; the vector keeps the order of
  // discovery. Wars against 4 and 7, then against 7 and 9, give 4, 7, 9.
  std::set<int> seen;
  std::vector<int> enemies;
  for (const War* war : state.warsOf(state.player)) {
    // Only the active flag is tested, so a war under ceasefire still contributes its enemies.
    if (!war->active) continue;
    for (std::int64_t c : war->enemiesOf(state.player))
      if (seen.insert(static_cast<int>(c)).second) enemies.push_back(static_cast<int>(c));
  }
  return enemies;
}

// Only the place is cleared; the chosen kind and the salvo survive for the next target.
void settleStrikesState(const GameController& controller, StrikesState& state) {
  if (!state.place) return;
  const GameState& world = controller.state();
  // The holder is read afresh on every call, because the province may have changed hands since it
  // was picked.
  const int holder = _holder(world, state.place->province);
  // A ceasefire still in force ends the aim as well: atWar says no to it.
  if (holder < 0 || !world.atWar(world.player, holder)) state.place.reset();
}

// Each direction is clamped on its own side only. With a stock of 48, a step of 5 takes 45 to 48,
// and minus takes 3 to 0.
std::int64_t salvoStepped(std::int64_t count, std::int64_t step, std::int64_t stock, bool plus) {
  return plus ? std::min(stock, count + step) : std::max<std::int64_t>(0, count - step);
}

// The count is shown as given and is not cut to the stock or the range; only `maximum` reflects
// those.
StrikeSalvoRow salvoRow(const GameController& controller, const StrikeAim& place, UnitType type,
                        std::int64_t count) {
  const GameState& state = controller.state();
  const UnitDef& def = unitDef(type);
  const std::int64_t stock = _depot(state, type);
  StrikeSalvoRow row;
  row.type = type;
  row.name = qtext(def.name);
  row.inRange = controller.sim().strikes().inRange(state.player, static_cast<int>(place.province), type);
  row.count = count;
  // Zero out of range, so the count dialog offers nothing for a weapon that cannot reach the
  // place.
  row.maximum = row.inRange ? stock : 0;
  row.dialogTitle = QStringLiteral("كم ") + row.name + QStringLiteral("؟");
  row.line = row.inRange ? QStringLiteral("المدى ") + Fmt::count(def.range) + QStringLiteral(" كم · متوفر ") +
                               Fmt::count(static_cast<double>(stock))
                         : QStringLiteral("الهدف خارج مدى هذا السلاح");
  return row;
}

namespace {

// Indexes both the world's and the atlas's provinces without a check, so the caller must have
// validated the place, as strikesView does.
AimCard _aimCardOf(const GameController& controller, const StrikeAim& place) {
  const GameState& state = controller.state();
  const StrikeSystem& strikes = controller.sim().strikes();
  const int province = static_cast<int>(place.province);
  const int holder = _holder(state, province);
  AimCard card;
  card.capital = place.capital;
  card.name = place.name;
  card.holderLine = qtext(state.nameOf(holder)) + QStringLiteral(" · إقليم ") +
                    qtext(state.atlasRef().provinces[static_cast<std::size_t>(province)].nameAr);
  QString info;
  // The distance may come back as not finite; that part of the line is then left out, and the text
  // starts with the air defence.
  const double km = strikes.distanceFrom(state.player, province);
  if (std::isfinite(km))
    info += QStringLiteral("يبعد ") + Fmt::count(km) + QStringLiteral(" كم عن أقرب أراضينا") +
            QStringLiteral(" · ");
  // The share is a fraction and is shown as a rounded whole percentage: 0.347 becomes 35%.
  const auto [word, share] = strikes.defenseLevel(province);
  info += qtext(word) + QStringLiteral(" (يعترض نحو ") + QString::number(std::lround(share * 100)) +
          QStringLiteral("%)");
  // Online the holder's stock is hidden from us.
  if (!controller.online().session() && holder >= 0 &&
      static_cast<std::size_t>(holder) < state.countries.size()) {
    // A stock of zero is stated in words rather than left out, so the player can tell it from a
    // hidden one.
    const long long interceptors = static_cast<long long>(
        state.countries[static_cast<std::size_t>(holder)].depotCount(UnitType::interceptor));
    info += interceptors > 0 ? QStringLiteral(" · لديهم ") + countedUnits(interceptors, UnitType::interceptor)
                             : QStringLiteral(" · ليس لديهم صواريخ اعتراضية");
  }
  info +=
      QStringLiteral(" · ") +
      counted(static_cast<long long>(state.provinces[static_cast<std::size_t>(province)].buildings.size()),
              nouns::facility);
  card.info = info;
  return card;
}

}  // namespace

// Stock and recent strikes are filled in every case. Without an enemy only the hint joins them;
// with an enemy but no valid place nothing does; with a place come the aim card, the kinds, the
// salvo rows and the launch button.
StrikesView strikesView(const GameController& controller, const StrikesState& state) {
  const GameState& world = controller.state();
  StrikesView view;
  for (UnitType type : kStrikeStockTypes)
    view.stock.push_back({type, qtext(unitDef(type).plural) + QStringLiteral(": ") +
                                    Fmt::count(static_cast<double>(_depot(world, type)))});

  if (strikeEnemies(world).empty()) {
    view.noWarHint = QStringLiteral("الضربات متاحة فقط ضد دول في حالة حرب معك.");
  } else if (state.place && _validProvince(world, state.place->province)) {
    const StrikeAim& place = *state.place;
    const int province = static_cast<int>(place.province);
    view.aim = _aimCardOf(controller, place);
    const StrikeSystem& strikes = controller.sim().strikes();
    // Kinds without a target are still listed, with a (0), and can be selected; the warning
    // concerns the selected kind alone.
    for (StrikeTarget kind : kKinds) {
      const int targets = strikes.targetsOfKind(province, kind);
      view.kinds.push_back(
          {kind,
           strikeTargetLabel(kind) + QStringLiteral(" (") + QString::number(targets) + QStringLiteral(")"),
           kind == state.kind});
      if (kind == state.kind && targets == 0)
        view.noTargets = QStringLiteral("لا توجد أهداف من هذا النوع هنا، فالضربة ستضيع. اختر نوعاً آخر.");
    }
    // Tells an empty depot from one that has weapons out of range: those still get their rows,
    // with the out-of-range line.
    bool anyStock = false;
    for (UnitType type : kStrikeTypes) {
      // A weapon the player does not own gets no row at all.
      if (_depot(world, type) <= 0) continue;
      anyStock = true;
      view.salvo.push_back(salvoRow(controller, place, type, _salvoCount(state.salvo, type)));
    }
    if (!anyStock)
      view.noStock =
          QStringLiteral("لا تملك صواريخ أو مسيرات. صنّعها أو اشترها من تبويب \"الإنتاج والصفقات\".");
    view.launchLabel = QStringLiteral("إطلاق الضربة على ") + place.name;
    for (const auto& [type, count] : state.salvo)
      if (count > 0) view.launchEnabled = true;
  }

  // Pointers into the world's list avoid copying the reports. They last only for this function,
  // during which the world is not changed.
  std::vector<const StrikeReport*> ours;
  for (const StrikeReport& r : world.strikeReports)
    if (r.attacker == world.player) ours.push_back(&r);
  // Walking the player's reports from the end puts the newest first. Of eight reports, the eighth
  // down to the fourth are shown.
  for (auto it = ours.rbegin(); it != ours.rend() && view.recent.size() < kRecentShown; ++it)
    view.recent.push_back(QStringLiteral("• ") + Fmt::date(dateOfDay(world.era, (*it)->day)) +
                          QStringLiteral(": ") + qtext((*it)->text));
  return view;
}

// Range is worked out from the current world on each call, not taken from the view's rows. Counts
// pass through unchanged and are not compared with the stock; the result may be empty even for a
// filled salvo.
UnitMap strikeWeapons(const GameController& controller, const StrikeAim& place, const UnitMap& salvo) {
  const GameState& state = controller.state();
  const StrikeSystem& strikes = controller.sim().strikes();
  UnitMap weapons;
  for (const auto& [type, count] : salvo) {
    if (count <= 0) continue;
    // The launch point is looked up for each weapon, since some types need a launch site and
    // others do not, so two weapons in one salvo may start from different provinces.
    const LaunchPoint from = strikes.launchPoint(state.player, static_cast<int>(place.province),
                                                 StrikeSystem::needsLaunchSite(type));
    // A negative province means there is nowhere to launch from, so the distance must not be
    // consulted.
    if (from.province < 0) continue;
    // The limit is inclusive: a weapon with a range of 300 km still reaches a place exactly 300 km
    // away.
    if (from.km <= unitDef(type).range) weapons.insertOrAssign(type, count);
  }
  return weapons;
}

}  // namespace dravik
