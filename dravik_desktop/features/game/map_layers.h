#pragma once
// What one map paints: a colour per province for the current mode, who holds
// each province, the hatched and labelled ones, the selection and the strait
// labels. The functions read the live game when called; the record keeps no
// copy of the world.

#include <QColor>
#include <QPointF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "model/enums.h"

namespace dravik {

class GameController;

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

/// The game map's layer for the controller's mode, version and selection. The functions hold
/// the controller weakly: once it is gone they answer the neutral colour and no controller.
MapLayerData buildLayer(GameController& controller);

/// The ground colour of a terrain, whoever holds the land.
QColor terrainColour(Terrain terrain);

}  // namespace dravik
