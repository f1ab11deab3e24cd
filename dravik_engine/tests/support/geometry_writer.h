#pragma once
// Writes world geometry files ("KVW1") for tests: whole geometries from 16-bit
// points, or byte by byte for damaged files.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/world_geometry.h"

namespace dravik {

/// A point as the file stores it: fractions of the projection size in 1/65535.
struct RawPoint {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  bool operator==(const RawPoint&) const = default;
};
using RawLine = std::vector<RawPoint>;

struct RawGeometry {
  std::vector<std::vector<RawLine>> arcs;  // per level
  std::vector<RawLine> lakes;
  std::vector<RawLine> rivers;
  bool operator==(const RawGeometry&) const = default;
};

/// Little-endian bytes in the file's layout, appended in call order.
class GeometryBytes {
 public:
  GeometryBytes& text(std::string_view s);
  GeometryBytes& u16(std::uint16_t v);
  GeometryBytes& u32(std::uint32_t v);
  GeometryBytes& line(const RawLine& points);
  GeometryBytes& lines(const std::vector<RawLine>& list);
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

/// The whole file for a geometry.
std::string encodeGeometry(const RawGeometry& g);

/// The stored points of a decoded geometry (the decoder's inverse).
RawGeometry rawOf(const WorldGeometry& g, double width, double height);

}  // namespace dravik
