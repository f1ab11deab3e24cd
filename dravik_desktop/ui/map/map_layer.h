#pragma once
// What the map view paints, as the game hands it over: a colour per province,
// who holds each one, the hatched and labelled ones, the selection and the strait
// labels; and the overlay drawn above them on every frame. The game builds them
// (game/map_layers.h); the view only calls them, so it knows nothing of the world.

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace dravik {

class MapCamera;

struct StraitLabel {
  QPointF point;  // world units
  QString text;
  QColor colour;
};

struct MapLayerData {
  int version = 0;
  std::function<QColor(int province)> fill;
  std::function<int(int province)> controller;  // -1: nobody
  std::function<bool(int province)> hatch;      // empty: nothing is hatched
  std::optional<int> selectedProvince;
  std::optional<int> selectedCountry;
  std::function<bool(int country)> labelFilter;    // empty: every country is labelled
  std::function<QColor(int country)> labelColour;  // empty: the era's default
  std::optional<std::vector<StraitLabel>> straitLabels;
};

/// Draws on a canvas in screen pixels (no camera transform) at the overlay clock's seconds; `names` are the
/// screen boxes of the names drawn under it, which its badges and icons keep clear of.
using MapOverlay = std::function<void(QPainter& canvas, const MapCamera& camera, double seconds,
                                      const std::vector<QRectF>& names)>;

}  // namespace dravik
