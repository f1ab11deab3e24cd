#pragma once
// The drawn shapes of the world map from "assets/geo/world.bin": the border
// arcs of every level of detail (coarsest first), the outlines of inland waters
// and the lines of rivers, in map units of the atlas's projection.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace dravik {

/// x0, y0, x1, y1, … in map units.
using Polyline = std::vector<float>;

/// A file that is not a world geometry file at all.
class WorldGeometryFormatError : public std::runtime_error {
 public:
  WorldGeometryFormatError() : std::runtime_error("Unknown world geometry format.") {}
};

struct WorldGeometry {
  std::vector<std::vector<Polyline>> arcs;  // per level of detail, in stored order
  std::vector<Polyline> lakes;
  std::vector<Polyline> rivers;

  /// Decodes the whole file; width and height are the atlas's projection size.
  /// Throws WorldGeometryFormatError for a wrong magic and std::out_of_range for a
  /// file that ends early or whose counts ask for more bytes than it holds.
  static WorldGeometry decode(std::span<const std::uint8_t> bytes, double width, double height);
  static WorldGeometry decode(std::string_view bytes, double width, double height);
};

}  // namespace dravik
