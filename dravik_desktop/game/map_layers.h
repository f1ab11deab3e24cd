#pragma once
// What one map paints: a colour per province for the current mode, who holds
// each province, the hatched and labelled ones, the selection and the strait
// labels; and the overlay drawn above it on every frame: routes, deposits,
// operations, bases, battles, army markers, transits, strikes and sites. The
// functions read the live game when called; neither keeps a copy of the world.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "model/enums.h"
#include "ui/icons.h"
#include "ui/map/map_layer.h"

class QPainter;
class QPainterPath;
class QPen;

namespace dravik {

class GameController;
class MapCamera;
struct Army;

/// The game map's layer for the controller's mode, version and selection. The functions hold
/// the controller weakly: once it is gone they answer the neutral colour and no controller.
MapLayerData buildLayer(GameController& controller);

/// The top of the economy mode's scale: the 95th percentile (nearest rank) of the provinces'
/// measures, at least 1. A few small, dense provinces would otherwise set it and leave the rest
/// of the map in the scale's darkest colour; those above it take the top colour.
double economyScaleTop(std::vector<double> measures);

/// The ground colour of a terrain, whoever holds the land.
QColor terrainColour(Terrain terrain);

// ---- the overlay ------------------------------------------------------------------------------

/// The game map's overlay. It holds the controller weakly and draws its present world on each
/// call; once the controller is gone it draws nothing.
MapOverlay buildOverlay(GameController& controller);

/// A glyph or a label laid out once, as an image at one pixel ratio.
struct MapSprite {
  QImage image;
  QSizeF size;  // logical pixels
};

/// The icon's glyph centred on the point.
void drawGlyph(QPainter& canvas, Icon icon, QPointF centre, const QColor& colour, double size);
/// The cached glyph; the cache is emptied when it would grow past 400 entries.
const MapSprite& glyphSprite(Icon icon, const QColor& colour, double size, double ratio = 1);
/// The cached army label, right to left; the cache is emptied when it would grow past 600.
const MapSprite& labelSprite(const QString& text, double ratio = 1);

/// Thousands or millions of soldiers ("12 ألف", "1.2 مليون", with "·" and the tanks when detailed), or a
/// small force's tanks or units; `extra` adds the soldiers of the armies stacked under the same marker.
QString armyLabel(const Army& army, bool detailed, std::int64_t extra);
QColor depositColour(std::string_view key);

/// Dashes of 9 px with gaps of 6 that slide towards `a` at 30 px a second.
void drawDashedLine(QPainter& canvas, QPointF a, QPointF b, const QPen& paint, double t);
/// Still dashes of 6 with gaps of 4 along every contour of the path.
void drawDashedPath(QPainter& canvas, const QPainterPath& path, const QPen& paint);

/// Where a land army stands within the day, in world units: from its province towards the
/// first province of its path by the days marched, plus the day fraction at its supply's pace.
QPointF marchPoint(const Army& army, QPointF province, QPointF next, double dayFraction);

}  // namespace dravik
