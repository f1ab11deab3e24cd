// What the map's overlay draws with: the icons of operations, bases and strategic
// buildings, the laid-out glyphs and labels it keeps between frames, an army's badge
// text, the deposits' colours and where a marching army stands.
#include "game/map_layers_marks.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointer>
#include <QPolygonF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "core/theme/accent_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/color_mix.h"
#include "game/game_controller.h"
#include "game/map_layers.h"
#include "ui/format.h"
#include "ui/map/label_layout.h"
#include "ui/map/map_camera.h"
#include "ui/map/one_line_text.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/season/strategic_points.h"
#include "engine/season/world_event_system.h"
#include "model/game_state.h"
#include "rules/doctrines.h"
#include "rules/goods.h"

namespace dravik {
namespace {

constexpr unsigned int kMarkInk = 0xFF0B1220;
constexpr unsigned int kMarkWhite = 0xFFFFFFFF;

// Lays the text out in logical pixels and paints it into an image enlarged by the ratio. A label
// 20.4 wide at ratio 2 gets an image 41 pixels wide, while the returned size stays 20.4 for
// placing it.
MapSprite _layOutLabel(const QString& text, double ratio) {
  QFont font(QString::fromLatin1(kBodyFamily));
  font.setPixelSize(10);
  font.setWeight(QFont::ExtraBold);
  QTextLayout layout(text, font);
  const QTextLine row = layOutOneLine(layout);
  const QSizeF size(row.naturalTextWidth(), row.height());
  // Rounding up keeps the last partial pixel of ink, and the minimum of 1 by 1 keeps an empty text
  // from giving a null image that cannot be painted on.
  QImage image(QSize(static_cast<int>(std::ceil(size.width() * ratio)),
                     static_cast<int>(std::ceil(size.height() * ratio)))
                   .expandedTo(QSize(1, 1)),
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // The inner block ends the painter before the image is changed and moved out.
    QPainter p(&image);
    p.scale(ratio, ratio);
    p.setPen(argb(kMarkInk));
    // The line is laid out right to left against x = 0; its ink starts at the text rectangle's left.
    row.draw(&p, QPointF(-row.naturalTextRect().left(), 0));
  }
  // Set only after painting: a painter opened on an image that already had the ratio would apply
  // it on top of scale().
  image.setDevicePixelRatio(ratio);
  return {std::move(image), size};
}

}  // namespace

Icon phaseIcon(OpPhase phase) {
  switch (phase) {
    case OpPhase::cyber:
      return iconNamed("memory");
    case OpPhase::air:
      return iconNamed("flight_takeoff");
    case OpPhase::missiles:
      return iconNamed("rocket_launch");
    case OpPhase::naval:
      return iconNamed("directions_boat");
    case OpPhase::ground:
      return iconNamed("shield");
  }
  return {};
}

Icon baseIcon(BaseKind kind) {
  switch (kind) {
    case BaseKind::army:
      return iconNamed("shield");
    case BaseKind::air:
      return iconNamed("connecting_airports");
    case BaseKind::naval:
      return iconNamed("anchor");
    case BaseKind::shipyard:
      return iconNamed("directions_boat_filled");
  }
  return {};
}

Icon strategicIcon(BuildingType type) {
  switch (type) {
    case BuildingType::airBase:
      return iconNamed("connecting_airports");
    case BuildingType::nuclearPlant:
      return iconNamed("bolt");
    case BuildingType::missileSilo:
      return iconNamed("rocket");
    case BuildingType::navalBase:
      return iconNamed("anchor");
    default:
      return {};
  }
}

void drawGlyph(QPainter& canvas, Icon icon, QPointF centre, const QColor& colour, double size) {
  if (icon.isNull()) return;
  // Asks for a glyph at the device's own pixel density, so it stays sharp on dense screens.
  const double ratio = canvas.device() ? canvas.device()->devicePixelRatioF() : 1.0;
  const MapSprite& glyph = glyphSprite(icon, colour, size, ratio);
  // Centres by the logical size, since the image's pixel size also includes the ratio.
  canvas.drawImage(centre - QPointF(glyph.size.width() / 2, glyph.size.height() / 2), glyph.image);
}

// The reference stays good while other glyphs are added, because unordered_map does not move its
// elements, but a later call that empties the cache ends it. Use it before asking for another
// glyph.
const MapSprite& glyphSprite(Icon icon, const QColor& colour, double size, double ratio) {
  static std::unordered_map<QString, MapSprite> glyphs;
  // Sizes are rounded before they join the key, so sizes that change in small steps, such as 13.6
  // and 14.2, share one image of 14.
  const long rounded = std::lround(size);
  // The pixel ratio joins the key: one glyph image serves one kind of screen.
  const QString key = QString::number(icon.codepoint) + QLatin1Char('|') + QString::number(rounded) +
                      QLatin1Char('|') + QString::number(colour.rgba()) + QLatin1Char('|') +
                      QString::number(ratio);
  if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
  if (glyphs.size() > 400) glyphs.clear();
  // At size 13 and ratio 1.5 the 19.5 pixels become 20, and the logical side below becomes 13.33,
  // so the glyph is centred in the whole image.
  const int side = std::max(1, static_cast<int>(std::ceil(rounded * ratio)));
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.scale(ratio, ratio);
    paintIcon(p, QRectF(0, 0, side / ratio, side / ratio), icon, static_cast<double>(rounded), colour);
  }
  image.setDevicePixelRatio(ratio);
  const QSizeF logical(side / ratio, side / ratio);
  return glyphs.emplace(key, MapSprite{std::move(image), logical}).first->second;
}

// As with glyphSprite(), the reference holds only until a later call empties the cache.
const MapSprite& labelSprite(const QString& text, double ratio) {
  static std::unordered_map<QString, MapSprite> labels;
  const QString key = text + QStringLiteral("|10|") + QString::number(argb(kMarkInk).rgba()) +
                      QLatin1Char('|') + QString::number(ratio);
  if (auto it = labels.find(key); it != labels.end()) return it->second;
  // Checked after the lookup, so a label already cached never causes the cache to be emptied.
  if (labels.size() > 600) labels.clear();
  return labels.emplace(key, _layOutLabel(text, ratio)).first->second;
}

// The extra soldiers count towards the total, but tanks and units are those of this army alone.
QString armyLabel(const Army& army, bool detailed, std::int64_t extra) {
  const std::int64_t n = army.soldiers() + extra;
  const std::int64_t tanks = army.count(UnitType::tankGen3) + army.count(UnitType::tankGen4);
  if (n < 1000) {
    // A force under 1000 soldiers shows a bare number: its tanks if it has any, whether detailed
    // or not, otherwise the sum of all its units.
    if (tanks >= 1) return QString::number(tanks);
    std::int64_t units = 0;
    for (const auto& [type, count] : army.units) units += count;
    return QString::number(units);
  }
  // Whole thousands below a million, tenths of a million from there: the badge stays short.
  const double unit = n < 999'500 ? 1000 : 100'000;
  // The switch comes at 999,500, where whole thousands would round up to 1000 thousand: 999,499
  // becomes 999,000, while 999,500 becomes 1,000,000. Further up, 1,234,567 becomes 1,200,000.
  QString text = Fmt::people(static_cast<double>(std::llround(static_cast<double>(n) / unit)) * unit);
  if (detailed && tanks > 0) text += QChar(0x00B7) + QString::number(tanks);
  return text;
}

QColor depositColour(std::string_view key) {
  static constexpr std::pair<std::string_view, unsigned int> kColours[] = {
      {"oil", 0xFFF59E0B},       {"gas", 0xFFFB923C},         {"coal", 0xFF9CA3AF},
      {"iron", 0xFFF87171},      {"copper", 0xFFFDBA74},      {"gold", 0xFFFDE047},
      {"lithium", 0xFF86EFAC},   {"rare_earths", 0xFFC4B5FD}, {"uranium", 0xFFA3E635},
      {"phosphate", 0xFFE5E7EB}, {"timber", 0xFF4ADE80},      {"fish", 0xFF67E8F9},
  };
  for (const auto& [name, colour] : kColours) {
    if (name == key) return argb(colour);
  }
  // A key missing from the table is drawn white.
  return argb(kMarkWhite);
}

QPointF marchPoint(const Army& army, QPointF province, QPointF next, double dayFraction) {
  // Without a next province there is nowhere to move, and a leg of zero days would divide by zero
  // below.
  if (army.path.empty() || army.legDays <= 0) return province;
  // Supply sets the pace between half and full: at supply 0.6 it is 0.8. With 2 days marched, half
  // a day gone and a leg of 4 days, progress is (2 + 0.4) / 4 = 0.6. The clamp stops the marker at
  // the next province until the state moves the army on.
  const double progress =
      std::clamp((army.moveProgress + (army.supply * 0.5 + 0.5) * dayFraction) / army.legDays, 0.0, 1.0);
  return province + (next - province) * progress;
}

}  // namespace dravik
