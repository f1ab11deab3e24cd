// The game map's overlay, drawn above the cached base frame on every frame. Every
// group is rebuilt per frame from the controller's present world; only the laid-out
// glyphs and labels are kept between frames.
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
#include "game/map_layers_marks.h"
#include "ui/format.h"
#include "ui/map/label_layout.h"
#include "ui/map/map_camera.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/season/strategic_points.h"
#include "engine/season/world_event_system.h"
#include "model/game_state.h"
#include "rules/doctrines.h"
#include "rules/goods.h"

namespace dravik {
namespace {

// The plain constants put alpha in the top byte: kDark has 0xE6, or 230 of 255, so a little of the
// map shows through, while kInk is the same colour fully opaque.
constexpr unsigned int kDark = 0xE60B1220;
constexpr unsigned int kInk = 0xFF0B1220;
constexpr unsigned int kWhite = 0xFFFFFFFF;

QColor faded(QColor c, double opacity) {
  c.setAlphaF(static_cast<float>(c.alphaF() * opacity));
  return c;
}

QColor rgbAt(int r, int g, int b, double opacity) {
  return withOpacity(QColor(r, g, b), opacity);
}

double vectorLength(QPointF p) {
  return std::hypot(p.x(), p.y());
}

// Like the helpers below it, sets the painter state it depends on, so a mark does not inherit the
// pen or brush that the one before it left behind.
void disc(QPainter& canvas, QPointF centre, double radius, const QColor& colour) {
  canvas.setPen(Qt::NoPen);
  canvas.setBrush(colour);
  canvas.drawEllipse(centre, radius, radius);
}

void ring(QPainter& canvas, QPointF centre, double radius, const QColor& colour, double width) {
  canvas.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
  canvas.setBrush(Qt::NoBrush);
  canvas.drawEllipse(centre, radius, radius);
}

void line(QPainter& canvas, QPointF a, QPointF b, const QColor& colour, double width) {
  canvas.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
  canvas.drawLine(a, b);
}

QPen pen(const QColor& colour, double width) {
  return QPen(colour, width, Qt::SolidLine, Qt::FlatCap);
}

// One contour of a path flattened once, for points and pieces at distances along it.
class Course {
 public:
  // lengths_ runs parallel to points_ and holds the distance from the start to each corner.
  // Corners (0,0), (3,4) and (3,10) give 0, 5 and 11, and the last entry is the whole length.
  explicit Course(QPolygonF points) : points_(std::move(points)) {
    lengths_.reserve(static_cast<std::size_t>(points_.size()));
    double sum = 0;
    for (qsizetype i = 0; i < points_.size(); ++i) {
      if (i > 0) sum += dravik::vectorLength(points_[i] - points_[i - 1]);
      lengths_.push_back(sum);
    }
  }
  /// The first contour of the path.
  static Course of(const QPainterPath& path) {
    // toSubpathPolygons turns curves into short straight pieces. An empty path becomes a course
    // without corners, whose length is 0.
    const QList<QPolygonF> contours = path.toSubpathPolygons();
    return Course(contours.isEmpty() ? QPolygonF() : contours.front());
  }

  double length() const { return lengths_.empty() ? 0 : lengths_.back(); }

  // Finds the corner at or beyond the distance and interpolates back towards the one before it.
  // With lengths 0, 5 and 11, distance 8 picks corner 2 and k = (8 - 5) / 6 = 0.5, halfway along
  // the second stretch. Distances before the start or past the end give the end points.
  QPointF at(double distance) const {
    if (points_.isEmpty()) return {};
    const qsizetype i = segment(distance);
    if (i == 0) return points_.front();
    const double from = lengths_[static_cast<std::size_t>(i - 1)];
    const double span = lengths_[static_cast<std::size_t>(i)] - from;
    const double k = span > 0 ? std::clamp((distance - from) / span, 0.0, 1.0) : 0;
    return points_[i - 1] + (points_[i] - points_[i - 1]) * k;
  }

  /// The stretch between two distances, with the corners inside it.
  QPolygonF piece(double from, double to) const {
    // The two ends are interpolated, and just the corners strictly between them are added, so a
    // dash bends with the curve and no corner is doubled. The course must have at least one
    // corner.
    QPolygonF out;
    out << at(from);
    for (qsizetype i = segment(from); i < points_.size() && lengths_[static_cast<std::size_t>(i)] < to; ++i) {
      if (lengths_[static_cast<std::size_t>(i)] > from) out << points_[i];
    }
    out << at(to);
    return out;
  }

 private:
  // The first corner at or beyond the distance, the last one past the end.
  qsizetype segment(double distance) const {
    // The lengths never decrease, which the binary search relies on. Past the end it finds
    // nothing, and the cap brings the index back to the last corner.
    const auto it = std::lower_bound(lengths_.begin(), lengths_.end(), distance);
    return std::min<qsizetype>(it - lengths_.begin(), points_.size() - 1);
  }

  QPolygonF points_;
  std::vector<double> lengths_;
};

QPainterPath quadratic(QPointF from, QPointF control, QPointF to) {
  QPainterPath path(from);
  path.quadTo(control, to);
  return path;
}

// The point at parameter q, by interpolating twice. Given the control point that quadratic() got,
// it lies on that same curve; q is the curve's parameter and not a share of its length.
QPointF bezier(QPointF a, QPointF k, QPointF b, double q) {
  const QPointF ak = a + (k - a) * q;
  const QPointF kb = k + (b - k) * q;
  return ak + (kb - ak) * q;
}

bool airDefenceOnly(const Army& army) {
  // An army with no units answers false, so armies() does not leave it out as air defence.
  if (army.units.empty()) return false;
  for (const auto& [type, n] : army.units) {
    if (type != UnitType::longRangeAirDefense && type != UnitType::missileDefense &&
        type != UnitType::shortRangeAirDefense)
      return false;
  }
  return true;
}

// The badges of one province drawn so far this frame: how many, and where the last one stands.
struct Fan {
  int slot = 0;
  double dx = 0;  // its centre right of the province's point
  double width = 0;
};

// The province sits above bit 20 and the owner in the low 20 bits, so province 3 and owner 5 give
// 3 * 1048576 + 5 = 3145733. Two pairs stay distinct as long as owners fit in those 20 bits.
std::int64_t pairKey(int province, int owner) {
  return (static_cast<std::int64_t>(province) << 20) ^ static_cast<std::int64_t>(owner & 0xFFFFF);
}

// One frame: the world of the moment, the camera and both clocks.
class Frame {
 public:
  Frame(QPainter& canvas, const MapCamera& camera, double t, GameController& controller,
        const std::vector<QRectF>& names)
      : canvas_(canvas),
        controller_(controller),
        s_(controller.state()),
        atlas_(s_.atlasRef()),
        player_(s_.player),
        scale_(camera.scale()),
        offset_(camera.offset()),
        z_(camera.zoom()),
        t_(t),
        f_(controller.clock().dayFraction()) {
    const QRectF v = camera.visibleWorld();
    // Sixty pixels expressed in world units, 15 at scale 4. The widened view keeps marks whose
    // point is just outside the window but whose disc or badge still reaches into it.
    const double g = 60 / scale_;
    v_ = v.adjusted(-g, -g, g, g);
    // The names are reserved before anything is drawn, so the badges and marks placed later look
    // for room around them.
    for (const QRectF& name : names) badges_.reserve(name);
  }

  void draw() {
    canvas_.save();
    canvas_.setRenderHint(QPainter::Antialiasing, true);
    // Must run before armies(): besides drawing the path it sets selected_, which decides which
    // badge gets the glow and is exempt from the filters there.
    route();
    deposits();
    operations();
    // Also sets pulse_ for the frame, which marker() reads, so it has to come before armies().
    battles();
    armies();
    // After the armies: a badge keeps its place at its province, and the bases, buildings and straits
    // marked near it go around it and around each other.
    bases();
    buildings();
    treasure();
    transits();
    strikes();
    straits();
    sites();
    canvas_.restore();
  }

 private:
  bool valid(int p) const { return p >= 0 && p < static_cast<int>(atlas_.provinces.size()); }
  QPointF point(int p) const {
    const ProvinceDef& def = atlas_.provinces[static_cast<std::size_t>(p)];
    return {def.mapX, def.mapY};
  }
  // Only positions are scaled. Radii, offsets and pen widths are added afterwards in pixels, so
  // marks keep their size at every zoom.
  QPointF screen(QPointF world) const { return world * scale_ + offset_; }
  bool visible(QPointF w) const {
    return w.x() >= v_.left() && w.x() < v_.right() && w.y() >= v_.top() && w.y() < v_.bottom();
  }
  // Gives -1 for a province the state does not hold, which matches no country index.
  int controllerOf(int p) const {
    return p >= 0 && p < static_cast<int>(s_.provinces.size())
               ? s_.provinces[static_cast<std::size_t>(p)].controller()
               : -1;
  }
  bool selected(const Army& army) const { return selected_ && army.id == *selected_; }
  // Each war is looked up once a frame per country, not once per army.
  bool atWarWith(int country) {
    if (country < 0 || country >= s_.n()) return false;
    // The table is sized on the first question of the frame, with -1 for "not asked yet"; later
    // questions about the same country read the stored 0 or 1.
    if (atWar_.empty()) atWar_.assign(static_cast<std::size_t>(s_.n()), -1);
    signed char& known = atWar_[static_cast<std::size_t>(country)];
    if (known < 0) known = s_.atWar(player_, country) ? 1 : 0;
    return known == 1;
  }

  void route() {
    const Army* army = controller_.selection().selectedArmy();
    if (army) selected_ = army->id;
    if (!army || army->path.empty() || !valid(army->province)) return;
    QPointF from = screen(point(army->province));
    for (int p : army->path) {
      // The route stops at the first waypoint the atlas does not have, and the end disc then lands
      // on the last one reached.
      if (!valid(p)) break;
      const QPointF to = screen(point(p));
      drawDashedLine(canvas_, from, to, pen(argb(Kit::amber), 2.4), t_);
      from = to;
    }
    disc(canvas_, from, 6, argb(Kit::amber));
  }

  void deposits() {
    if (controller_.selection().mode() != MapMode::resources || z_ <= 1.1) return;
    for (const ProvinceState& p : s_.provinces) {
      if (p.deposits.empty() || !valid(p.index) || !visible(point(p.index))) continue;
      const QPointF at = screen(point(p.index));
      // Centres the row on the province: three deposits give middle = 1 and offsets of -16, 0 and
      // 16 pixels.
      const double middle = (static_cast<double>(p.deposits.size()) - 1) / 2;
      int i = 0;
      for (const auto& [key, amount] : p.deposits) {
        const std::optional<Good> good = goodForDeposit(key);
        // A key that maps to no good is passed over without using up a slot, and no more than four
        // marks are drawn.
        if (!good) continue;
        const QPointF mark = at + QPointF((i - middle) * 16, 0);
        disc(canvas_, mark, 8, argb(0xCC0B1220));
        drawGlyph(canvas_, iconFor(goodDef(*good).icon), mark, depositColour(key), 11);
        if (++i == 4) break;
      }
    }
  }

  void operations() {
    for (const MilitaryOperation& op : s_.militaryOps) {
      if (op.status != OpStatus::active || !valid(op.target)) continue;
      const bool own = op.owner == player_;
      // Another country's operation is shown only when it is aimed at the player and the player
      // knows more than 30 about its owner.
      if (!own && !(op.defender == player_ && s_.knows(player_, op.owner) > 30)) continue;
      const QPointF target = screen(point(op.target));
      const QColor c = argb(own ? Kit::amber : Kit::red);
      if (own) {
        for (const Army& army : s_.armies) {
          if (army.seaTarget >= 0 || !valid(army.province)) continue;
          if (std::find(op.armies.begin(), op.armies.end(), army.id) == op.armies.end()) continue;
          drawDashedLine(canvas_, screen(point(army.province)), target, pen(faded(c, 0.6), 1.6), t_);
        }
      }
      // Tested after the lines above, because an army on screen may be heading for a target that
      // is off it.
      if (!visible(point(op.target))) continue;
      // The reticle breathes between 12 and 20 pixels; the four ticks reach 6 pixels to either
      // side of the ring and move with it.
      const double r = 16 + 4 * std::sin(4 * t_);
      ring(canvas_, target, r, c, 2);
      canvas_.setPen(pen(c, 2));
      canvas_.drawLine(target + QPointF(-r - 6, 0), target + QPointF(-r + 6, 0));
      canvas_.drawLine(target + QPointF(r - 6, 0), target + QPointF(r + 6, 0));
      canvas_.drawLine(target + QPointF(0, -r - 6), target + QPointF(0, -r + 6));
      canvas_.drawLine(target + QPointF(0, r - 6), target + QPointF(0, r + 6));
      // An operation past its last phase keeps its reticle until the engine closes it.
      if (const PhaseDef* phase = phaseAt(op.doctrine, op.phase)) {
        disc(canvas_, target, 10, argb(kDark));
        drawGlyph(canvas_, phaseIcon(phase->phase), target, c, 13);
      }
    }
  }

  // The mark's own box or one a row or two above it, or beside it, that no name and no mark placed before
  // covers, taken for it; none at this zoom when all are taken (zooming in spreads them apart).
  std::optional<QPointF> clearOfNames(const QRectF& box, double step) {
    // Tried in order, so the mark stays as near its own place as it can. For a 24 by 24 box with
    // step 24 the sideways shifts are 12 + 12 = 24 pixels. The caller gets the shift, not a
    // position, and must add it to its own anchor.
    const QPointF shifts[] = {{0, 0},
                              {0, -step},
                              {0, -2 * step},
                              {-box.width() / 2 - step / 2, 0},
                              {box.width() / 2 + step / 2, 0}};
    for (const QPointF& shift : shifts) {
      if (badges_.free(box.translated(shift))) {
        badges_.reserve(box.translated(shift));
        return shift;
      }
    }
    return std::nullopt;
  }

  void bases() {
    for (const ForeignBase& base : s_.bases) {
      if (base.owner != player_ || !valid(base.province) || !visible(point(base.province))) continue;
      const QPointF anchor = screen(point(base.province)) + QPointF(0, -18);
      // The disc's radius of 11 plus half of the 1.6 ring is 11.8, so a box of 12 to each side
      // covers the whole mark.
      const std::optional<QPointF> shift = clearOfNames(QRectF(anchor - QPointF(12, 12), QSizeF(24, 24)), 24);
      if (!shift) continue;
      const QPointF at = anchor + *shift;
      const bool ready = s_.day >= base.readyDay;
      disc(canvas_, at, 11, argb(ready ? 0xEE0F766E : 0xCC78350F));
      ring(canvas_, at, 11, argb(ready ? 0xFF14B8A6 : Kit::amber), 1.6);
      drawGlyph(canvas_, baseIcon(base.kind), at, argb(kWhite), 13);
    }
  }

  void buildings() {
    if (z_ <= 2) return;
    for (const ProvinceState& p : s_.provinces) {
      if (p.buildings.empty() || !valid(p.index) || !visible(point(p.index))) continue;
      std::vector<Icon> icons;
      for (const BuildingInstance& b : p.buildings) {
        // A null icon means the building type has no mark on the map.
        if (const Icon icon = strategicIcon(b.type); !icon.isNull()) icons.push_back(icon);
      }
      // Needed before the span is worked out: size() - 1 is unsigned and would wrap round for an
      // empty row.
      if (icons.empty()) continue;
      // The row moves as one, so its icons keep their order.
      const QPointF anchor = screen(point(p.index)) + QPointF(0, -16);
      // Icons are 12 wide and 13 apart, so three need 13 * 2 + 12 = 38 pixels. The box starts at
      // -24 and the first icon is centred at -18, so the row fills the box exactly, from -24 to
      // 14.
      const double span = 13.0 * static_cast<double>(icons.size() - 1) + 12;
      const std::optional<QPointF> shift =
          clearOfNames(QRectF(anchor + QPointF(-24, -6), QSizeF(span, 12)), 14);
      if (!shift) continue;
      const QColor c = argb(p.controller() == player_ ? Kit::amber : 0xCCE2E8F0);
      for (std::size_t k = 0; k < icons.size(); ++k)
        drawGlyph(canvas_, icons[k], anchor + *shift + QPointF(-18 + 13.0 * static_cast<double>(k), 0), c,
                  12);
    }
  }

  void battles() {
    // Between 0 and 1, and set outside the loop so that the selected army's glow pulses even when
    // there are no battles.
    pulse_ = std::sin(5 * t_) * 0.5 + 0.5;
    const double m = pulse_;
    for (const Battle& battle : s_.battles) {
      const int p = battle.province;
      if (!valid(p) || !visible(point(p))) continue;
      const QPointF at = screen(point(p));
      // The halo fades as it grows: radius 14 at opacity 0.35 when m is 0, radius 22 at opacity
      // 0.1 when m is 1.
      disc(canvas_, at, 14 + 8 * m, rgbAt(239, 68, 68, 0.1 + 0.25 * (1 - m)));
      for (int k = 0; k < 4; ++k) {
        // The four sparks are a quarter of a cycle apart, and the province's index shifts the
        // cycle so that neighbouring battles do not flicker in step.
        const double phase = std::fmod(0.25 * k + 1.3 * t_ + 0.13 * p, 1.0);
        const double a = 1.57 * k + 1.7 * p;
        const QPointF spark = at + QPointF(std::cos(a), std::sin(a)) * (14 + (10 * k) % 3);
        disc(canvas_, spark, 2 + 7 * phase, rgbAt(255, 150, 60, 0.8 * (1 - phase)));
      }
      disc(canvas_, at, 12, argb(0xE6B91C1C));
      drawGlyph(canvas_, iconNamed("local_fire_department"), at, argb(kWhite), 15);
    }
  }

  void armies() {
    // When zoomed out, the player's armies in one province share a badge; from 3.5 on each gets
    // its own. Hostile armies share one per owner at every zoom.
    const bool cluster = z_ < 3.5;
    // The label counts the whole stack; only the player's own armies carry labels.
    std::unordered_map<std::int64_t, std::int64_t> stacks;
    if (cluster) {
      for (const Army& army : s_.armies) {
        if (army.seaTarget < 0 && army.owner == player_)
          stacks[pairKey(army.province, army.owner)] += army.soldiers();
      }
    }
    std::unordered_set<std::int64_t> marked;
    std::unordered_map<int, Fan> fans;
    // Label sprites are images, so they are requested for the device's pixel ratio.
    const double ratio = canvas_.device() ? canvas_.device()->devicePixelRatioF() : 1.0;
    for (const Army& army : s_.armies) {
      if (army.seaTarget >= 0 || !valid(army.province)) continue;
      const QPointF home = point(army.province);
      if (!visible(home)) continue;
      const bool own = army.owner == player_;
      const bool hostile = !own && atWarWith(army.owner);
      if (!own && !hostile) continue;
      const bool chosen = selected(army);
      // Tested before the marker is claimed, so a pure air defence army listed first does not take
      // the badge away from the field army beside it.
      if (!chosen && airDefenceOnly(army)) continue;
      if (cluster || hostile) {
        // The first army to get this far claims the pair's marker.
        const bool first = marked.insert(pairKey(army.province, army.owner)).second;
        if (!first && !chosen) continue;
      }
      // A hostile army the player knows too little about still shows when it stands in or next to
      // one of the player's provinces.
      if (hostile && s_.knows(player_, army.owner) < 35 && !nearPlayer(army.province)) continue;
      // The rest of the stack beyond this army: 12000 in the stack and 5000 here give 7000.
      // Hostile armies are not summed in stacks, and as they have no label the number goes unused
      // for them.
      const std::int64_t extra = cluster ? stacks[pairKey(army.province, army.owner)] - army.soldiers() : 0;
      const MapSprite* label =
          own ? &labelSprite(armyLabel(army, z_ >= 4.5 || chosen, extra), ratio) : nullptr;
      // The 22 extra pixels are the 6 before the text and the room for the shield after it.
      const double w = label ? std::max(label->size.width() + 22, 30.0) : 24;
      // A province's badges fan out down and to the right, each just clear of the one before it.
      Fan& fan = fans[army.province];
      // Half of each badge plus a gap of 2. A first badge 40 wide at -6 ends at 14; a second one
      // 30 wide goes to -6 + 20 + 2 + 15 = 31 and so starts at 16.
      const double dx = fan.slot == 0 ? -6 : fan.dx + fan.width / 2 + 2 + w / 2;
      const QPointF next = !army.path.empty() && valid(army.path.front()) ? point(army.path.front()) : home;
      const QPointF base = screen(marchPoint(army, home, next, f_));
      const QPointF m =
          marker(army, base + QPointF(dx, 4 * fan.slot + 10), w, label, own, chosen, army.province);
      fan = {fan.slot + 1, m.x() - base.x(), w};  // where it went, should it have moved aside
      if (!army.path.empty() && valid(army.path.front()) && z_ > 1.2)
        arrow(m, screen(next), argb(own ? Kit::amber : Kit::red));
    }
  }

  // Indexes the atlas unchecked, so the caller must have passed the province through valid()
  // first.
  bool nearPlayer(int province) const {
    if (controllerOf(province) == player_) return true;
    for (int n : atlas_.provinces[static_cast<std::size_t>(province)].neighbors) {
      if (controllerOf(n) == player_) return true;
    }
    return false;
  }

  // The badge centred on `m`, or a row below or above where a name or a badge of another province already
  // stands; where it went.
  QPointF marker(const Army& army, QPointF m, double w, const MapSprite* label, bool own, bool chosen,
                 int province) {
    const QColor c = argb(own ? Kit::amber : Kit::red);
    // Rows 22 apart leave 2 pixels between pills that are 20 high. The centre is then read back,
    // because the shield, the label, the arrow and the next badge of the fan all follow where the
    // pill ended up.
    const QRectF pill = badges_.nudge(QRectF(m.x() - w / 2, m.y() - 10, w, 20), 22, 3, province);
    m = pill.center();
    if (chosen) {
      // A rim 3 to 5 pixels wide, painted first so that the pill covers its middle.
      const double g = 2 * pulse_ + 3;
      canvas_.setPen(Qt::NoPen);
      canvas_.setBrush(argb(0xAAFFFFFF));
      canvas_.drawRoundedRect(pill.adjusted(-g, -g, g, g), 10 + g, 10 + g);
    }
    canvas_.setPen(pen(argb(kInk), 1.2));
    canvas_.setBrush(c);
    canvas_.drawRoundedRect(pill, 10, 10);
    const Icon shield = iconNamed("shield");
    if (label) {
      drawGlyph(canvas_, shield, QPointF(pill.right() - 10, m.y()), argb(kInk), 12);
      canvas_.drawImage(QPointF(pill.left() + 6, m.y() - label->size.height() / 2), label->image);
    } else {
      drawGlyph(canvas_, shield, m, argb(kInk), 12);
    }
    if (own) {
      // The bar spans the pill less 4 pixels at each side: a pill 40 wide at organization 0.5 gets
      // 32 * 0.5 = 16 pixels. Exactly 0.5 is still red.
      const double o = std::clamp(army.organization, 0.0, 1.0);
      canvas_.fillRect(QRectF(QPointF(pill.left() + 4, pill.bottom() - 3),
                              QPointF(pill.left() + 4 + (w - 8) * o, pill.bottom() - 1)),
                       argb(o > 0.5 ? 0xFF22C55E : Kit::red));
    }
    return m;
  }

  void arrow(QPointF m, QPointF next, const QColor& c) {
    const QPointF d = next - m;
    const double n = vectorLength(d);
    if (n <= 30) return;
    const QPointF u = d / n;
    // The shaft starts 16 pixels out, clear of the badge centre. Since n is above 30, l is above
    // 16.5 and the shaft cannot point backwards; at n = 100 the cap holds it to 46.
    const double l = std::min(0.55 * n, 46.0);
    line(canvas_, m + 16 * u, m + l * u, c, 2.4);
    const QPointF across(-u.y(), u.x());
    const QPointF tip = m + (l + 7) * u;
    const QPointF base = m + l * u;
    const QPointF corners[] = {tip, base + 5 * across, base - 5 * across};
    canvas_.setPen(Qt::NoPen);
    canvas_.setBrush(c);
    canvas_.drawPolygon(corners, 3);
  }

  void treasure() {
    const int p = controller_.sim().worldEvents().treasureProvince();
    // An index outside the atlas draws nothing.
    if (!valid(p)) return;
    const QPointF at = screen(point(p));
    disc(canvas_, at, 15, argb(kDark));
    drawGlyph(canvas_, iconNamed("diamond"), at, argb(Kit::amber), 20);
  }

  void transits() {
    for (const Army& army : s_.armies) {
      // The counterpart of the test in armies(): an army with a sea target is drawn here and gets
      // no badge there.
      if (army.seaTarget < 0 || !valid(army.seaTarget)) continue;
      const bool own = army.owner == player_;
      // An enemy transport is shown only while it is bound for a province the player controls.
      const bool landing = !own && atWarWith(army.owner) && controllerOf(army.seaTarget) == player_;
      if (!own && !landing) continue;
      const QColor c = argb(landing ? Kit::red : Kit::sky);
      const QPointF to = screen(point(army.seaTarget));
      const Icon icon = iconNamed(army.airlift ? "flight" : "directions_boat");
      if (valid(army.transitFrom) && army.transitDays > 0) {
        const QPointF from = screen(point(army.transitFrom));
        // The day's fraction moves the icon smoothly between day changes: 4 days in all, 3 left
        // and half a day gone give (4 - 3 + 0.5) / 4 = 0.375.
        const double q = std::clamp((army.transitDays - army.seaDaysLeft + f_) / army.transitDays, 0.0, 1.0);
        // An airlift bends upwards. At sea h is 0, which puts the control point midway and makes
        // the curve a straight line.
        const double h = army.airlift ? 0.2 * vectorLength(to - from) : 0;
        const QPointF k = (from + to) / 2 - QPointF(0, h);
        drawDashedPath(canvas_, quadratic(from, k, to), pen(faded(c, landing ? 0.7 : 0.45), 1.6));
        const QPointF at = bezier(from, k, to, q);
        disc(canvas_, at, 13, argb(kDark));
        drawGlyph(canvas_, icon, at, c, 18);
      } else {
        // Without a usable origin or duration there is no course to draw, so the icon waits 26
        // pixels below the target.
        drawGlyph(canvas_, icon, to + QPointF(0, 26), c, 18);
      }
    }
  }

  void strikes() {
    for (const StrikeReport& strike : s_.strikeReports) {
      // A strike stays on the map on its own day and the day after.
      if (s_.day - strike.day > 1 || !valid(strike.from) || !valid(strike.target)) continue;
      const QPointF from = screen(point(strike.from));
      const QPointF to = screen(point(strike.target));
      const QPointF control = (from + to) / 2 - QPointF(0, 0.35 * vectorLength(to - from));
      const QPainterPath path = quadratic(from, control, to);
      const QColor c = argb(strike.attacker == player_ ? Kit::amber : Kit::red);
      canvas_.setPen(pen(faded(c, 0.5), 1.6));
      canvas_.setBrush(Qt::NoBrush);
      canvas_.drawPath(path);
      // Distances along the flattened arc, unlike the curve's parameter, let the missiles travel
      // at an even speed.
      const Course course = Course::of(path);
      const double n = course.length();
      const double share = strike.launched >= 1 ? static_cast<double>(strike.intercepted) /
                                                      static_cast<double>(strike.launched)
                                                : 0;
      for (int k = 0; k < 3; ++k) {
        const double g = std::fmod(0.22 * k + 0.6 * t_, 1.0);
        // The three missiles stand for the whole salvo. With half intercepted, 0 and 0.33 are
        // below 0.5 and 0.67 is not, so two are stopped and one gets through.
        const bool intercepted = k / 3.0 < share;
        // A stopped missile ends at 72 percent of the arc; the rest of its cycle shows a burst
        // there, growing from 4 to 16 pixels while it fades.
        if (intercepted && g > 0.72) {
          const double v = (g - 0.72) / 0.28;
          disc(canvas_, course.at(0.72 * n), 4 + 12 * v, rgbAt(125, 211, 252, 0.9 * (1 - v)));
          continue;
        }
        const QPointF at = course.at(g * n);
        // The tail covers the last 8 percent of the arc and is cut at the launch point just after
        // the start.
        line(canvas_, course.at(std::max(g - 0.08, 0.0) * n), at, faded(c, 0.7), 2.2);
        disc(canvas_, at, 3.5, argb(kWhite));
        disc(canvas_, at, 7, faded(c, 0.4));
      }
      const double e = std::fmod(1.5 * t_, 1.0);
      ring(canvas_, to, 6 + 18 * e, rgbAt(251, 146, 60, 0.8 * (1 - e)), 2.5);
    }
  }

  void straits() {
    for (const StraitDef& strait : atlas_.straits) {
      if (!s_.straits.contains(strait.id)) continue;
      // Above the strait's point: its name hangs below it.
      const QPointF anchor = screen(QPointF(strait.x, strait.y)) + QPointF(0, -6);
      const std::optional<QPointF> shift = clearOfNames(QRectF(anchor - QPointF(11, 11), QSizeF(22, 22)), 22);
      if (!shift) continue;
      const QPointF at = anchor + *shift;
      disc(canvas_, at, 11, argb(0xE6B91C1C));
      drawGlyph(canvas_, iconNamed("do_not_disturb_on"), at, argb(kWhite), 15);
    }
  }

  void sites() {
    if (!s_.settings.online) return;
    for (const StrategicPoint& site : controller_.sim().strategic().points()) {
      if (site.kind == StrategicKind::strait || !valid(site.province)) continue;
      // The 6 is added in world units before scaling, so this offset grows with the zoom: 12
      // pixels at scale 2.
      const QPointF at = screen(point(site.province) + QPointF(0, 6));
      const bool capital = site.kind == StrategicKind::capital;
      disc(canvas_, at, 8, argb(capital ? 0xE6A16207 : 0xE66D28D9));
      drawGlyph(canvas_, iconNamed(capital ? "star" : "diamond"), at, argb(kWhite), 11);
    }
  }

  QPainter& canvas_;
  GameController& controller_;
  const GameState& s_;
  const WorldAtlas& atlas_;
  int player_;
  double scale_;
  QPointF offset_;
  // The zoom decides what is shown, while scale_ places it on the screen.
  double z_;
  double t_;
  double f_;
  QRectF v_;
  double pulse_ = 0;
  std::optional<std::int64_t> selected_;
  LabelLayout badges_;              // the names under the overlay and the army badges drawn so far this frame
  std::vector<signed char> atWar_;  // per country: -1 not yet known
};

}  // namespace

MapOverlay buildOverlay(GameController& controller) {
  // The overlay can outlive the controller: the QPointer turns null when the controller is
  // destroyed, and the call then draws nothing. Each call builds a new Frame, so the reserved
  // places and known wars last for one frame.
  return [controller = QPointer<GameController>(&controller)](
             QPainter& canvas, const MapCamera& camera, double seconds, const std::vector<QRectF>& names) {
    if (!controller) return;
    Frame(canvas, camera, seconds, *controller, names).draw();
  };
}

void drawDashedLine(QPainter& canvas, QPointF a, QPointF b, const QPen& paint, double t) {
  const QPointF d = b - a;
  const double n = vectorLength(d);
  // Also keeps the division below away from a zero length.
  if (n < 1) return;
  const QPointF u = d / n;
  const double phase = std::fmod(30 * t, 15.0);
  canvas.setPen(paint);
  // Dashes of 9 with gaps of 6, starting before the line by the phase. At t = 0.1 the phase is 3,
  // so the first dash is cut to 0 to 6 and the next runs from 12 to 21. The pattern repeats every
  // half second.
  for (double s = -phase; s < n; s += 15) {
    const double from = std::max(s, 0.0);
    const double to = std::min(s + 9, n);
    if (from < to) canvas.drawLine(a + from * u, a + to * u);
  }
}

void drawDashedPath(QPainter& canvas, const QPainterPath& path, const QPen& paint) {
  canvas.setPen(paint);
  canvas.setBrush(Qt::NoBrush);
  for (const QPolygonF& contour : path.toSubpathPolygons()) {
    const Course course(contour);
    const double n = course.length();
    // Still dashes of 6 with gaps of 4; a contour 25 long gets 0 to 6, 10 to 16 and 20 to 25. One
    // without length runs no step, so piece() is not asked for a course with no corners.
    for (double s = 0; s < n; s += 10) canvas.drawPolyline(course.piece(s, std::min(s + 6, n)));
  }
}

}  // namespace dravik
