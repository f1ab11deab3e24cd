#pragma once
// The static world as the map draws and hit-tests it: one even-odd path per
// province at the coarse and the fine level of detail, built from the border
// arcs neighbours share; the fine outlines' rectangles; a grid of 64-unit cells
// listing the provinces that overlap each one; the lake and river paths.
// Built once per atlas on the GUI thread and then only read.

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace dravik {

struct WorldAtlas;
struct WorldGeometry;

class MapGeometry {
 public:
  /// Side of a hit-grid cell in world units.
  static constexpr double kCellSize = 64;

  /// The process-wide geometry of this very atlas object (compared by address, not by
  /// content): the cached one, or a new one that replaces it. The geometry argument is
  /// not compared. GUI thread only.
  static std::shared_ptr<const MapGeometry> of(std::shared_ptr<const WorldAtlas> atlas,
                                               std::shared_ptr<const WorldGeometry> geometry);

  /// Builds the fine paths, the rectangles, the grid and the water paths.
  MapGeometry(std::shared_ptr<const WorldAtlas> atlas, std::shared_ptr<const WorldGeometry> geometry);
  MapGeometry(const MapGeometry&) = delete;
  MapGeometry& operator=(const MapGeometry&) = delete;

  /// One path per province in atlas order, built on the first request. Level 0 is the
  /// coarse slot and lodCount() - 1 the fine one; a level between them reads as coarse.
  const std::vector<QPainterPath>& pathsFor(int lod) const;
  int lodCount() const;
  /// 0 for a level the geometry does not have.
  int arcCount(int lod) const;
  /// The province paths of one level, built anew: what pathsFor caches.
  static std::vector<QPainterPath> buildPaths(const WorldAtlas& atlas, const WorldGeometry& geometry,
                                              int level);
  /// Appends the arc as a new open sub-path; an arc of fewer than two points, or one
  /// that does not exist, adds nothing.
  void addArc(QPainterPath& path, int lod, int arc) const;

  /// The province under a world point, or -1; of overlapping outlines the lowest index.
  int hitTest(QPointF point) const;

  const std::vector<QRectF>& bounds() const { return bounds_; }
  /// The box around a country's label: its provinces grown outward from the label point, leaving
  /// parts overseas out; a unit square at the label when it has none. Built on the first request.
  QRectF countryBox(int country) const;
  const std::vector<QPainterPath>& lakePaths() const { return lakes_; }
  const std::vector<QPainterPath>& riverPaths() const { return rivers_; }
  const WorldAtlas& atlas() const { return *atlas_; }

  int gridColumns() const { return _cols; }
  int gridRows() const { return _rows; }
  /// The provinces overlapping a cell, ascending.
  const std::vector<int>& cell(int column, int row) const {
    return _grid[static_cast<std::size_t>(row * _cols + column)];
  }

 private:
  void _init();
  static QPainterPath _polyline(const std::vector<float>& points, bool close);
  /// The cache slot (0 coarse, 1 fine) and the level it holds.
  int _slotOf(int lod) const;
  int _levelOf(int slot) const;

  std::shared_ptr<const WorldAtlas> atlas_;
  std::shared_ptr<const WorldGeometry> geometry_;
  double width_ = 0;
  double height_ = 0;
  mutable std::array<std::optional<std::vector<QPainterPath>>, 2> paths_;
  std::vector<QRectF> bounds_;
  mutable std::map<int, QRectF> countryBoxes_;
  int _cols = 0;
  int _rows = 0;
  std::vector<std::vector<int>> _grid;
  std::vector<QPainterPath> lakes_;
  std::vector<QPainterPath> rivers_;
};

}  // namespace dravik
