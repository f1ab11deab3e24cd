/*
 * Keeps the player's picks on the map and announces each change. The setters store the new value
 * before the guide's check and the changed signal, so both already see it; flying to a province
 * moves just the camera.
 */
#include "game/map_selection.h"

#include "game/game_controller.h"
#include "ui/map/map_camera.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "model/game_state.h"

namespace dravik {

void MapSelection::setMode(MapMode mode) {
  // Picking the layer already shown neither recolours the map nor signals a change.
  if (mode == mode_) return;
  mode_ = mode;
  game_.map().recolour();
  game_.guide().check();
  Q_EMIT game_.changed();
}

const Army* MapSelection::selectedArmy() const {
  return army_ ? game_.sim().index.armyById(*army_) : nullptr;
}

void MapSelection::selectProvince(std::optional<int> province) {
  province_ = province;
  if (province)
    country_ = game_.state().provinces.at(static_cast<std::size_t>(*province)).controller();
  else
    country_.reset();
  game_.guide().check();
  Q_EMIT game_.changed();
}

void MapSelection::selectArmy(std::optional<std::int64_t> army) {
  army_ = army;
  game_.guide().check();
  Q_EMIT game_.changed();
}

void MapSelection::flyToProvince(int province, double zoom) {
  const ProvinceDef& def = game_.sim().atlas().provinces.at(static_cast<std::size_t>(province));
  game_.map().camera().focus(QPointF(def.mapX, def.mapY), zoom);
}

}  // namespace dravik
