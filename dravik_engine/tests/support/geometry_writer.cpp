/*
 * Serializes geometry into a byte string through chained appends, and turns decoded geometry back
 * into 16-bit points. The whole file is a tag, the number of arc levels, the levels, then lakes
 * and rivers; each list and each line carries its length in front as a u32.
 */
#include "support/geometry_writer.h"

#include <cmath>

namespace dravik {

GeometryBytes& GeometryBytes::text(std::string_view s) {
  bytes_ += s;
  return *this;
}

GeometryBytes& GeometryBytes::u16(std::uint16_t v) {
  bytes_ += static_cast<char>(v & 0xFF);
  bytes_ += static_cast<char>(v >> 8);
  return *this;
}

GeometryBytes& GeometryBytes::u32(std::uint32_t v) {
  // Shifting puts the low byte first whatever the host's byte order: 0x01020304 gives 04 03 02 01.
  for (int i = 0; i < 4; ++i) bytes_ += static_cast<char>((v >> (8 * i)) & 0xFF);
  return *this;
}

GeometryBytes& GeometryBytes::line(const RawLine& points) {
  u32(static_cast<std::uint32_t>(points.size()));
  for (RawPoint p : points) u16(p.x).u16(p.y);
  return *this;
}

GeometryBytes& GeometryBytes::lines(const std::vector<RawLine>& list) {
  u32(static_cast<std::uint32_t>(list.size()));
  for (const RawLine& l : list) line(l);
  return *this;
}

std::string encodeGeometry(const RawGeometry& g) {
  GeometryBytes out;
  out.text("KVW1").u32(static_cast<std::uint32_t>(g.arcs.size()));
  for (const auto& level : g.arcs) out.lines(level);
  out.lines(g.lakes).lines(g.rivers);
  return out.bytes();
}

inline namespace DRAVIK_UNITY_ID {

RawLine rawLine(const Polyline& line, double width, double height) {
  RawLine out;
  // Coordinates lie flat as x, y pairs, hence the step of 2.
  for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
    // Rounds to nearest, since truncation could land one step low after floating-point error. With
    // width 2000, x = 1000 gives 32767.5, stored as 32768.
    out.push_back({static_cast<std::uint16_t>(std::lround(line[i] / width * 65535)),
                   static_cast<std::uint16_t>(std::lround(line[i + 1] / height * 65535))});
  }
  return out;
}

std::vector<RawLine> rawLines(const std::vector<Polyline>& lines, double width, double height) {
  std::vector<RawLine> out;
  for (const Polyline& l : lines) out.push_back(rawLine(l, width, height));
  return out;
}

}  // namespace DRAVIK_UNITY_ID

RawGeometry rawOf(const WorldGeometry& g, double width, double height) {
  RawGeometry out;
  for (const auto& level : g.arcs) out.arcs.push_back(rawLines(level, width, height));
  out.lakes = rawLines(g.lakes, width, height);
  out.rivers = rawLines(g.rivers, width, height);
  return out;
}

}  // namespace dravik
