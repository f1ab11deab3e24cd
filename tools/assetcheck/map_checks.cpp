#include "map_checks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace dravik {

namespace {

using Pair = std::pair<std::size_t, std::size_t>;

Pair ordered(std::size_t a, std::size_t b) {
  return a < b ? Pair{a, b} : Pair{b, a};
}

std::string provinceName(const WorldAtlas& atlas, std::size_t p) {
  return "province " + std::to_string(p) + " (" + atlas.provinces[p].id + ")";
}

std::string levelName(std::size_t l) {
  return "world.bin: level " + std::to_string(l) + ": ";
}

bool isProvince(const WorldAtlas& atlas, std::int64_t p) {
  return p >= 0 && static_cast<std::size_t>(p) < atlas.provinces.size();
}

// A segment by the bits of its end points, the same whichever way it is walked.
using SegmentKey = std::array<std::uint32_t, 4>;

SegmentKey segmentKey(const Polyline& line, std::size_t i) {
  std::array<std::uint32_t, 2> a{std::bit_cast<std::uint32_t>(line[2 * i]),
                                 std::bit_cast<std::uint32_t>(line[2 * i + 1])};
  std::array<std::uint32_t, 2> b{std::bit_cast<std::uint32_t>(line[2 * i + 2]),
                                 std::bit_cast<std::uint32_t>(line[2 * i + 3])};
  if (b < a) std::swap(a, b);
  return {a[0], a[1], b[0], b[1]};
}

void checkLevel(const WorldAtlas& atlas, const std::vector<Polyline>& arcs,
                const std::vector<std::int32_t>& sides, std::size_t level, MapFindings& out) {
  const float right = static_cast<float>(atlas.width);
  auto onEdge = [&](float x) { return x == 0.0f || x == right; };
  std::map<SegmentKey, std::size_t> coastOf;  // segment -> the first province whose coast covers it
  std::set<Pair> twice;
  std::size_t edge = 0;
  const std::size_t n = std::min(arcs.size(), sides.size() / 2);
  for (std::size_t j = 0; j < n; ++j) {
    const std::int32_t a = sides[2 * j];
    const std::int32_t b = sides[2 * j + 1];
    const Polyline& line = arcs[j];
    const std::size_t points = line.size() / 2;
    if (a < 0) {
      if (b < 0 || points == 0) continue;  // an arc without any side is checkGeometry's
      bool along = onEdge(line[0]);
      for (std::size_t i = 1; i < points && along; ++i) along = line[2 * i] == line[0];
      if (!along) {
        ++edge;
        out.faults.push_back(levelName(level) + "arc " + std::to_string(j) +
                             " has no province on side A, as on the map's edge, but leaves the edge");
      }
      continue;
    }
    if (b >= 0 || !isProvince(atlas, a)) continue;
    const auto p = static_cast<std::size_t>(a);
    bool alongEdge = false;
    for (std::size_t i = 0; i + 1 < points; ++i) {
      if (onEdge(line[2 * i]) && line[2 * i] == line[2 * i + 2]) alongEdge = true;
      auto [it, fresh] = coastOf.emplace(segmentKey(line, i), p);
      if (!fresh && it->second != p) twice.insert(ordered(it->second, p));
    }
    if (alongEdge) {
      ++edge;
      out.faults.push_back(levelName(level) + "arc " + std::to_string(j) +
                           " runs along the map's edge but is a coast of " + provinceName(atlas, p));
    }
  }
  for (const auto& [p, q] : twice) {
    out.faults.push_back(levelName(level) + "the border of " + provinceName(atlas, p) + " and " +
                         provinceName(atlas, q) + " is stored as two coasts");
  }
  out.duplicatedBorders.push_back(twice.size());
  out.edgeFaults.push_back(edge);
}

void checkColours(const WorldAtlas& atlas, MapFindings& out) {
  std::set<Pair> shared;
  for (const ProvinceDef& p : atlas.provinces) {
    const std::optional<int> a = atlas.indexOf(p.country);
    if (!a) continue;
    for (int q : p.neighbors) {
      if (!isProvince(atlas, q)) continue;
      const std::optional<int> b = atlas.indexOf(atlas.provinces[static_cast<std::size_t>(q)].country);
      if (!b || *a == *b) continue;
      if (atlas.countries[static_cast<std::size_t>(*a)].mapColor ==
          atlas.countries[static_cast<std::size_t>(*b)].mapColor) {
        shared.insert(ordered(static_cast<std::size_t>(*a), static_cast<std::size_t>(*b)));
      }
    }
  }
  for (const auto& [a, b] : shared) {
    out.faults.push_back("world.json: neighbouring countries " + atlas.countries[a].id + " and " +
                         atlas.countries[b].id + " share map colour " +
                         std::to_string(atlas.countries[a].mapColor));
  }
  out.sharedColours = shared.size();
}

// The rings of one province at one level as point lists, and their bounding box.
struct Outline {
  std::vector<std::vector<std::pair<float, float>>> rings;
  float x0 = std::numeric_limits<float>::max(), y0 = std::numeric_limits<float>::max();
  float x1 = std::numeric_limits<float>::lowest(), y1 = std::numeric_limits<float>::lowest();

  bool holds(double x, double y) const {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    bool in = false;  // even-odd, as the map fills the rings
    for (const auto& ring : rings) {
      for (std::size_t i = 0, k = ring.size() - 1; i < ring.size(); k = i++) {
        const auto [xi, yi] = ring[i];
        const auto [xk, yk] = ring[k];
        if ((yi > y) != (yk > y) && x < (xk - xi) * (y - yi) / (yk - yi) + xi) in = !in;
      }
    }
    return in;
  }
};

Outline outlineOf(const ProvinceDef& province, std::size_t level, const std::vector<Polyline>& arcs) {
  Outline out;
  if (level >= province.rings.size()) return out;
  for (const std::vector<std::int32_t>& refs : province.rings[level]) {
    std::vector<std::pair<float, float>> ring;
    for (std::int32_t ref : refs) {
      const std::int64_t arc = ref >= 0 ? ref : ~static_cast<std::int64_t>(ref);
      if (static_cast<std::size_t>(arc) >= arcs.size()) continue;
      const Polyline& line = arcs[static_cast<std::size_t>(arc)];
      const std::size_t points = line.size() / 2;
      for (std::size_t i = 0; i < points; ++i) {
        const std::size_t k = ref >= 0 ? i : points - 1 - i;
        ring.emplace_back(line[2 * k], line[2 * k + 1]);
      }
    }
    if (ring.empty()) continue;
    for (const auto& [x, y] : ring) {
      out.x0 = std::min(out.x0, x);
      out.y0 = std::min(out.y0, y);
      out.x1 = std::max(out.x1, x);
      out.y1 = std::max(out.y1, y);
    }
    out.rings.push_back(std::move(ring));
  }
  return out;
}

void checkCities(const WorldAtlas& atlas, const WorldGeometry& geometry, MapFindings& out) {
  if (geometry.arcs.empty()) return;
  const std::size_t level = geometry.arcs.size() - 1;
  std::vector<std::optional<Outline>> outlines(atlas.provinces.size());
  auto outline = [&](std::size_t p) -> const Outline& {
    if (!outlines[p]) outlines[p] = outlineOf(atlas.provinces[p], level, geometry.arcs[level]);
    return *outlines[p];
  };
  for (std::size_t c = 0; c < atlas.cities.size(); ++c) {
    const CityDef& city = atlas.cities[c];
    if (!isProvince(atlas, city.province)) continue;  // checkAtlas reports it
    const auto own = static_cast<std::size_t>(city.province);
    if (outline(own).holds(city.x, city.y)) continue;
    ++out.citiesOutside;
    std::string where = "in the sea";
    for (std::size_t p = 0; p < atlas.provinces.size(); ++p) {
      if (p != own && outline(p).holds(city.x, city.y)) {
        where = "inside " + provinceName(atlas, p);
        break;
      }
    }
    out.faults.push_back("world.json: city " + std::to_string(c) + " (" + city.nameAr +
                         ") lies outside its " + provinceName(atlas, own) + ", " + where);
  }
}

}  // namespace

MapFindings checkMap(const WorldAtlas& atlas, const WorldGeometry& geometry) {
  MapFindings out;
  const std::size_t levels = std::min(geometry.arcs.size(), atlas.arcSides.size());
  for (std::size_t l = 0; l < levels; ++l) checkLevel(atlas, geometry.arcs[l], atlas.arcSides[l], l, out);
  checkColours(atlas, out);
  checkCities(atlas, geometry, out);
  return out;
}

}  // namespace dravik
