#pragma once
// What the map view draws from beside the world: its camera, the provinces'
// shapes, and the version of its colouring. The version moves with every
// command and new layer, when a province changes hands or is scarred, and on
// the days a drifting layer's colours are made again.

#include <cstdint>
#include <memory>

#include "game/map_selection.h"

namespace dravik {

class GameState;
class MapCamera;
class MapGeometry;
struct GameAssets;

class MapCanvas {
 public:
  MapCanvas(const GameAssets& assets, const GameState& state);
  ~MapCanvas();
  MapCanvas(const MapCanvas&) = delete;
  MapCanvas& operator=(const MapCanvas&) = delete;

  MapCamera& camera() const { return *camera_; }
  const MapGeometry& geometry() const { return *geometry_; }
  int version() const { return version_; }
  /// The colouring is to be made again.
  void recolour() { ++version_; }
  /// After a day run here: recolours when control moved or the layer shown drifts on this day.
  void afterDay(const GameState& state, MapMode mode);
  /// After a world from the round server, which may have moved anything.
  void adopt(const GameState& world);

  /// One pass over the provinces: controller, owner and nuclear scars, kept to 30 bits.
  static std::int64_t controlHash(const GameState& state);
  static bool modeIsDynamic(MapMode mode, std::int64_t day);

 private:
  std::unique_ptr<MapCamera> camera_;
  std::shared_ptr<const MapGeometry> geometry_;
  int version_ = 0;
  std::int64_t lastControlHash_ = 0;
};

}  // namespace dravik
