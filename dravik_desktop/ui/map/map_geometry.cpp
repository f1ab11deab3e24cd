/*
 * Joins the atlas's border arcs into one outline per province and finds the province under a
 * point. Construction builds the outlines of the last detail level, takes their bounding boxes and
 * sorts those into a grid; hitTest then narrows from grid cell to box to outline, and countryBox
 * merges boxes. Outlines, boxes and grid entries all go by province index. The shared instance,
 * the outlines and the country boxes are filled on first use without a lock, so calls must not
 * overlap across threads.
 */
#include "ui/map/map_geometry.h"

#include <algorithm>
#include <cmath>

#include "data/world_atlas.h"
#include "data/world_geometry.h"

namespace dravik {

namespace {

// Clamped, so a coordinate on or past the map's edge falls in the first or last cell instead of
// outside the grid.
int cellIndex(double v, int count) {
  return std::clamp(static_cast<int>(std::floor(v / MapGeometry::kCellSize)), 0, count - 1);
}

}  // namespace

std::shared_ptr<const MapGeometry> MapGeometry::of(std::shared_ptr<const WorldAtlas> atlas,
                                                   std::shared_ptr<const WorldGeometry> geometry) {
  // One geometry for the whole process: every map view of the same atlas shares it,
  // and the atlas of another era takes its place.
  static std::shared_ptr<const MapGeometry> cached;
  // The atlas alone decides; the geometry argument is not compared. The cached object holds its
  // atlas, so an equal address means the same atlas.
  if (cached && &cached->atlas() == atlas.get()) return cached;
  cached = std::make_shared<const MapGeometry>(std::move(atlas), std::move(geometry));
  return cached;
}

// The size is read through atlas_, as the parameter has been moved from by then; atlas_ must stay
// declared ahead of width_ and height_.
MapGeometry::MapGeometry(std::shared_ptr<const WorldAtlas> atlas,
                         std::shared_ptr<const WorldGeometry> geometry)
    : atlas_(std::move(atlas)),
      geometry_(std::move(geometry)),
      width_(atlas_->width),
      height_(atlas_->height) {
  _init();
}

int MapGeometry::lodCount() const {
  return static_cast<int>(geometry_->arcs.size());
}

int MapGeometry::arcCount(int lod) const {
  if (lod < 0 || lod >= lodCount()) return 0;
  return static_cast<int>(geometry_->arcs[static_cast<std::size_t>(lod)].size());
}

// Only two sets of outlines are kept: slot 1 for the last level, slot 0 for every other, built
// from level 0. With four levels, a request for level 2 gets the outlines of level 0.
int MapGeometry::_slotOf(int lod) const {
  return lod >= lodCount() - 1 ? 1 : 0;
}

int MapGeometry::_levelOf(int slot) const {
  return slot == 1 ? lodCount() - 1 : 0;
}

const std::vector<QPainterPath>& MapGeometry::pathsFor(int lod) const {
  const int slot = _slotOf(lod);
  auto& paths = paths_[static_cast<std::size_t>(slot)];
  if (!paths) paths = buildPaths(*atlas_, *geometry_, _levelOf(slot));
  return *paths;
}

std::vector<QPainterPath> MapGeometry::buildPaths(const WorldAtlas& atlas, const WorldGeometry& geometry,
                                                  int level) {
  const std::vector<Polyline>* arcs = level >= 0 && static_cast<std::size_t>(level) < geometry.arcs.size()
                                          ? &geometry.arcs[static_cast<std::size_t>(level)]
                                          : nullptr;
  auto arcOf = [&](std::int32_t ref) -> const Polyline* {
    // A negative reference is the complement of an arc's index and means the arc runs backwards:
    // -1 is arc 0 reversed, -4 is arc 3 reversed. A minus sign could not mark arc 0.
    const std::int32_t index = ref >= 0 ? ref : ~ref;
    return static_cast<std::size_t>(index) < arcs->size() ? &(*arcs)[static_cast<std::size_t>(index)]
                                                          : nullptr;
  };

  std::vector<QPainterPath> paths;
  paths.reserve(atlas.provinces.size());
  for (const ProvinceDef& province : atlas.provinces) {
    QPainterPath& path = paths.emplace_back();
    // A ring lying inside another cuts a hole, whichever way either of them runs.
    path.setFillRule(Qt::OddEvenFill);
    // The empty path is already in the list, so later provinces keep their index. This also keeps
    // arcOf from being called when arcs is null.
    if (!arcs || static_cast<std::size_t>(level) >= province.rings.size()) continue;
    const ProvinceRings& rings = province.rings[static_cast<std::size_t>(level)];

    std::size_t points = 0;
    for (const auto& ring : rings) {
      for (std::int32_t ref : ring) {
        if (const Polyline* arc = arcOf(ref)) points += arc->size() / 2;
      }
      ++points;  // the closing element
    }
    path.reserve(static_cast<int>(points));

    for (const auto& ring : rings) {
      // Lasts for the whole ring, so its arcs join into one subpath and only the first point is a
      // move.
      bool started = false;
      auto add = [&](float x, float y) {
        if (started) {
          path.lineTo(x, y);
        } else {
          path.moveTo(x, y);
          started = true;
        }
      };
      for (std::int32_t ref : ring) {
        const Polyline* arc = arcOf(ref);
        if (!arc) continue;
        const std::size_t n = arc->size() / 2;
        if (ref >= 0) {
          for (std::size_t j = 0; j < n; ++j) add((*arc)[2 * j], (*arc)[2 * j + 1]);
        } else {
          // Counts down without an unsigned wrap: three points are visited as 2, 1, 0, and an
          // empty arc not at all.
          for (std::size_t j = n; j-- > 0;) add((*arc)[2 * j], (*arc)[2 * j + 1]);
        }
      }
      if (started) path.closeSubpath();
    }
  }
  return paths;
}

void MapGeometry::addArc(QPainterPath& path, int lod, int arc) const {
  // arcCount is 0 for a level that does not exist, so this check covers a bad level too.
  if (arc < 0 || arc >= arcCount(lod)) return;
  const Polyline& points = geometry_->arcs[static_cast<std::size_t>(lod)][static_cast<std::size_t>(arc)];
  if (points.size() < 4) return;
  path.moveTo(points[0], points[1]);
  for (std::size_t j = 2; j + 1 < points.size(); j += 2) path.lineTo(points[j], points[j + 1]);
}

QPainterPath MapGeometry::_polyline(const std::vector<float>& points, bool close) {
  QPainterPath path;
  if (points.size() < 2) return path;
  path.reserve(static_cast<int>(points.size() / 2) + 1);
  path.moveTo(points[0], points[1]);
  for (std::size_t j = 2; j + 1 < points.size(); j += 2) path.lineTo(points[j], points[j + 1]);
  if (close) path.closeSubpath();
  return path;
}

void MapGeometry::_init() {
  const std::vector<QPainterPath>& fine = pathsFor(lodCount() - 1);
  bounds_.reserve(fine.size());
  for (const QPainterPath& path : fine) bounds_.push_back(path.boundingRect());

  // The extra column takes a point exactly on the far edge, which hitTest accepts: a map 3 cells
  // wide gets 4 columns, and x = width_ falls in column 3.
  _cols = std::max(1, static_cast<int>(std::ceil(width_ / kCellSize)) + 1);
  _rows = std::max(1, static_cast<int>(std::ceil(height_ / kCellSize)) + 1);
  _grid.assign(static_cast<std::size_t>(_cols) * static_cast<std::size_t>(_rows), {});
  for (std::size_t i = 0; i < bounds_.size(); ++i) {
    const QRectF& r = bounds_[i];
    if (!(r.left() < r.right() && r.top() < r.bottom())) continue;
    const int c0 = cellIndex(r.left(), _cols);
    const int c1 = cellIndex(r.right(), _cols);
    const int r0 = cellIndex(r.top(), _rows);
    const int r1 = cellIndex(r.bottom(), _rows);
    // The province is listed in each cell its box touches, so hitTest need look in one cell only.
    // With 10 columns, a box over columns 1 to 2 and rows 0 to 1 goes into cells 1, 2, 11 and 12.
    for (int row = r0; row <= r1; ++row) {
      for (int col = c0; col <= c1; ++col) {
        _grid[static_cast<std::size_t>(row * _cols + col)].push_back(static_cast<int>(i));
      }
    }
  }

  lakes_.reserve(geometry_->lakes.size());
  for (const Polyline& lake : geometry_->lakes) lakes_.push_back(_polyline(lake, true));
  rivers_.reserve(geometry_->rivers.size());
  for (const Polyline& river : geometry_->rivers) rivers_.push_back(_polyline(river, false));
}

QRectF MapGeometry::countryBox(int country) const {
  // Kept with the geometry, which lives exactly as long as its atlas is drawn: a cache keyed by
  // the atlas's address would hand a new atlas at a reused address the boxes of a freed one.
  if (auto it = countryBoxes_.find(country); it != countryBoxes_.end()) return it->second;
  // An index that is no country, negative ones included, throws std::out_of_range here.
  const CountryDef& c = atlas_->countries.at(static_cast<std::size_t>(country));
  const QPointF label(c.labelX, c.labelY);
  // Nearest to the label first: the box starts at the country's labelled part and grows outwards,
  // so the order settles which provinces are near enough to join.
  std::vector<std::pair<double, int>> order;
  for (int p : c.provinces) {
    if (p < 0 || static_cast<std::size_t>(p) >= bounds_.size()) continue;
    const QPointF d = bounds_[static_cast<std::size_t>(p)].center() - label;
    order.emplace_back(std::hypot(d.x(), d.y()), p);
  }
  std::sort(order.begin(), order.end());  // ties by province index
  QRectF box;
  for (const auto& [distance, p] : order) {
    const QRectF& r = bounds_[static_cast<std::size_t>(p)];
    if (r.isEmpty()) continue;
    if (box.isNull()) {
      box = r;
      continue;
    }
    // A box 100 by 60 takes in a province whose centre is within 100 * 0.9 + 30 = 120 of its own;
    // one 150 away is left out. Each province is tried once, against the box as grown so far.
    const QPointF d = r.center() - box.center();
    if (std::hypot(d.x(), d.y()) <= std::max(box.width(), box.height()) * 0.9 + 30) box = box.united(r);
  }
  // With no usable province, a unit box around the label stands in, so the result is never empty.
  if (box.isNull()) box = QRectF(label.x() - 0.5, label.y() - 0.5, 1, 1);
  countryBoxes_.emplace(country, box);
  return box;
}

int MapGeometry::hitTest(QPointF point) const {
  const double x = point.x();
  const double y = point.y();
  // Written so that a NaN coordinate fails too.
  if (!(x >= 0 && y >= 0 && x <= width_ && y <= height_)) return -1;
  const std::vector<QPainterPath>& fine = pathsFor(lodCount() - 1);
  for (int i : cell(cellIndex(x, _cols), cellIndex(y, _rows))) {
    const QRectF& r = bounds_[static_cast<std::size_t>(i)];
    // Right and bottom edges are excluded, so where two boxes meet side by side the shared edge
    // belongs to the one after it.
    if (!(r.left() <= x && x < r.right() && r.top() <= y && y < r.bottom())) continue;
    if (fine[static_cast<std::size_t>(i)].contains(point)) return i;
  }
  return -1;
}

}  // namespace dravik
