#pragma once
// What a cartographer checks on the drawn map, beyond the format: a land border is one
// arc with a province on each side, coasts never run along the map's edge, neighbouring
// countries have different colours and every city lies inside its own province. Each
// check counts what it finds, so the output can show the zeros, and gives one fault line
// per finding ("world.bin: …" or "world.json: …").

#include <cstddef>
#include <string>
#include <vector>

#include "data/world_atlas.h"
#include "data/world_geometry.h"

namespace dravik {

struct MapFindings {
  /// Per level of detail: pairs of provinces whose common border is stored as two coasts
  /// (a stretch that a coast arc of each of them covers).
  std::vector<std::size_t> duplicatedBorders;
  /// Per level of detail: arcs drawn as coast (a province on side A, the sea on side B)
  /// that run along the map's left or right edge, plus edge arcs (no province on side A)
  /// that leave the edge.
  std::vector<std::size_t> edgeFaults;
  /// Pairs of countries with neighbouring provinces and the same map colour.
  std::size_t sharedColours = 0;
  /// Cities whose point lies outside their province's outline at the finest level.
  std::size_t citiesOutside = 0;
  std::vector<std::string> faults;
};

/// The checks above over the modern map and its geometry. Arc references that do not
/// resolve are left to checkGeometry.
MapFindings checkMap(const WorldAtlas& atlas, const WorldGeometry& geometry);

}  // namespace dravik
