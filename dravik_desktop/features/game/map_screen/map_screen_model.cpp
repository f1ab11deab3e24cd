/*
 * Answers from the game's state which line the pick bar shows, why a province is refused, and
 * whether the map has movement to draw. isWorldProvince is the bounds check made here before a
 * province list is indexed. mapAnimating settles the pick and the stopped clock first, then asks
 * mapAnimatingBeyondSelection, and turns to the selection last.
 */
#include "features/game/map_screen/map_screen_model.h"

#include "game/game_controller.h"

#include "data/world_atlas.h"
#include "model/game_state.h"
#include "model/operations.h"

namespace dravik {
bool isWorldProvince(const GameState& state, std::int64_t province) {
  return province >= 0 && static_cast<std::size_t>(province) < state.provinces.size();
}

namespace {

QString countryName(const WorldAtlas& atlas, int country) {
  if (country < 0 || static_cast<std::size_t>(country) >= atlas.countries.size())
    return QStringLiteral("أرض محايدة");
  return QString::fromStdString(atlas.countries[static_cast<std::size_t>(country)].nameAr);
}

}  // namespace

std::optional<QString> ownProvinceRefusal(const GameState& state, int province) {
  // The bounds test comes first because the owner is read by index right after it. Ownership is
  // settled before occupation, so foreign land gets this refusal even when it is also occupied.
  if (!isWorldProvince(state, province) ||
      state.provinces[static_cast<std::size_t>(province)].owner != state.player)
    return QStringLiteral("هذا الإقليم ليس من أراضينا");
  if (state.provinces[static_cast<std::size_t>(province)].occupier >= 0)
    return QStringLiteral("الإقليم محتل حالياً");
  return std::nullopt;
}

PickBarModel pickBarModel(const GameState& state, const MapPick& pick, std::optional<int> picked) {
  PickBarModel m;
  if (!picked || !isWorldProvince(state, *picked)) {
    m.title = QStringLiteral("المس الإقليم المطلوب على الخريطة");
    return m;
  }
  const WorldAtlas& atlas = state.atlasRef();
  m.title = QString::fromStdString(atlas.provinces[static_cast<std::size_t>(*picked)].nameAr) +
            QStringLiteral(" — ") +
            countryName(atlas, state.provinces[static_cast<std::size_t>(*picked)].controller());
  // The validator is optional: without one, any province of the world can be confirmed. A text it
  // returns is both shown and what blocks the confirm.
  if (pick.validator) m.reason = pick.validator(*picked);
  m.canConfirm = !m.reason;
  return m;
}

bool mapAnimating(const GameController& controller, std::optional<int> picked) {
  // A pick waits on the player's tap with the clock stopped: its glow shows where the tap landed.
  if (picked) return true;
  // With the clock stopped nothing on the map changes: the glow and the markers hold still, and the
  // map draws nothing until the player acts.
  if (controller.clock().speed() == 0) return false;
  return mapAnimatingBeyondSelection(controller) || controller.selection().selectedProvince() ||
         controller.selection().selectedArmyId();
}

bool mapAnimatingBeyondSelection(const GameController& controller) {
  const GameState& state = controller.state();
  const int player = state.player;
  for (const Battle& b : state.battles)
    if (b.attacker == player || b.defender == player) return true;
  for (const MilitaryOperation& op : state.militaryOps)
    if (op.status == OpStatus::active && (op.owner == player || op.defender == player)) return true;
  if (controller.clock().speed() != 0)
    for (const Army& a : state.armies)
      if (a.owner == player && (!a.path.empty() || a.seaTarget >= 0)) return true;
  for (const StrikeReport& r : state.strikeReports) {
    // On day 10 a report of day 9 gives 1 and still counts, while one of day 8 gives 2 and is
    // skipped.
    if (state.day - r.day > 1) continue;
    if (r.attacker == player) return true;
    if (isWorldProvince(state, r.target) &&
        state.provinces[static_cast<std::size_t>(r.target)].owner == player)
      return true;
  }
  return false;
}

}  // namespace dravik
