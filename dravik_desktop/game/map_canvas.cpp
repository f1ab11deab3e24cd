/*
 * Keeps a version number that rises whenever the map's colours may be out of date. Daily updates
 * compare a hash of the provinces with the last one, while an adopted world raises the version
 * unconditionally.
 */
#include "game/map_canvas.h"

#include "game/services/game_assets.h"
#include "ui/map/map_camera.h"
#include "ui/map/map_geometry.h"

#include "data/world_atlas.h"
#include "model/game_state.h"

namespace dravik {

MapCanvas::MapCanvas(const GameAssets& assets, const GameState& state)
    : camera_(std::make_unique<MapCamera>(assets.atlas->width, assets.atlas->height)),
      geometry_(MapGeometry::of(assets.atlas, assets.geometry)),
      lastControlHash_(controlHash(state)) {}

// Defined here, where MapCamera is a complete type, as the unique_ptr needs to delete it.
MapCanvas::~MapCanvas() = default;

void MapCanvas::afterDay(const GameState& state, MapMode mode) {
  const std::int64_t hash = controlHash(state);
  if (hash != lastControlHash_ || modeIsDynamic(mode, state.day)) {
    lastControlHash_ = hash;
    ++version_;
  }
}

void MapCanvas::adopt(const GameState& world) {
  lastControlHash_ = controlHash(world);
  ++version_;
}

std::int64_t MapCanvas::controlHash(const GameState& state) {
  std::int64_t h = 17;
  for (const ProvinceState& p : state.provinces) {
    // Multiplying by 31 makes province order count; the mask keeps h non-negative and below 2^30,
    // so the product cannot overflow.
    h = (h * 31 + p.controller() + 7 * p.owner + (p.nuclearScar ? 13 : 0)) & ((std::int64_t{1} << 30) - 1);
  }
  return h;
}

bool MapCanvas::modeIsDynamic(MapMode mode, std::int64_t day) {
  switch (mode) {
    case MapMode::diplomacy:
    case MapMode::alliances:
      return day % 7 == 0;
    case MapMode::economy:
    case MapMode::unrest:
      return day % 15 == 0;
    default:
      return false;
  }
}

}  // namespace dravik
