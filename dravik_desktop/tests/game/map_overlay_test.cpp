// The game map's overlay on the fixture world, painted into an image over a plain
// grey ground and read back by pixel colour at the places where each mark must or
// must not stand: army markers and their stacking, deposits, operations, strikes,
// transits, the single marks, the dashes, the labels and the march within a day.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/theme/color_mix.h"
#include "game/controller_fixture.h"
#include "game/map_layers.h"
#include "support/overlay_marks.h"
#include "ui/icons.h"
#include "ui/map/map_camera.h"

namespace dravik::test {
// Most cases prepare a GameState, give it to a controller, paint the overlay and then look at
// chosen pixels, or at the rectangles of the marks where overlap is the question. The fixture
// class holds the camera and the controller: draw() and badges() replace the controller and move
// the camera, and the position helpers read that same camera, so a position is worked out only
// after drawing. Expected colours are blended with the grey ground by hand and compared with a
// tolerance. The cases at the end call the overlay's drawing and arithmetic functions directly,
// without a controller.
inline namespace DRAVIK_UNITY_ID {

namespace pr = fixture::province;
// ARV (0) is the player; BAL (1) and KES (2) are at war with it in most cases; SUN (3) is not.
constexpr int kArv = 0, kBal = 1, kKes = 2, kSun = 3;

// Both the camera's viewport and the image have this size, so a screen position from the camera is
// also a pixel position.
constexpr QSize kSize(800, 600);
// Opaque, with 128 in each channel, so light marks and dark ones both stand out from it.
constexpr unsigned int kGround = 0xFF808080;
// Amber marks the player's armies, routes and operations, red the hostile ones, and sky blue the
// player's own transits.
constexpr unsigned int kAmber = 0xFFF59E0B;
constexpr unsigned int kRed = 0xFFEF4444;
constexpr unsigned int kSky = 0xFF38BDF8;
const QPointF kMiddle(2190, 550);  // the middle of the fixture's lands

// The colour `value` leaves on the grey ground.
QColor over(unsigned int value) {
  const QColor top = argb(value);
  const QColor ground = argb(kGround);
  const double a = top.alphaF();
  // Blends one channel as the painter would. For 0xCC0B1220 the alpha is 0.8, and red 11 becomes
  // 11 × 0.8 + 128 × 0.2 = 34.4, rounded to 34.
  auto mix = [a](int t, int g) { return static_cast<int>(std::lround(t * a + g * (1 - a))); };
  return QColor(mix(top.red(), ground.red()), mix(top.green(), ground.green()),
                mix(top.blue(), ground.blue()));
}

// Each channel must lie within the tolerance; alpha is not compared. The default of 14 forgives
// soft edges yet keeps amber (245, 158, 11) well away from the ground (128, 128, 128).
bool near(QColor c, QColor expected, int tolerance = 14) {
  return std::abs(c.red() - expected.red()) <= tolerance &&
         std::abs(c.green() - expected.green()) <= tolerance &&
         std::abs(c.blue() - expected.blue()) <= tolerance;
}

std::string text(QColor c) {
  return "(" + std::to_string(c.red()) + "," + std::to_string(c.green()) + "," + std::to_string(c.blue()) +
         ")";
}

// Compares exactly, without near()'s tolerance, so even the faint edge of a mark makes the image
// count as painted.
bool blank(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != kGround) return false;
    }
  }
  return true;
}

// Some pixel within `radius` of the point passes the test.
bool someNear(const QImage& image, QPointF centre, int radius, const std::function<bool(QColor)>& test) {
  // The area is a square of 2 × radius + 1 pixels a side, so radius 1 tests nine pixels.
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const QPoint p = (centre + QPointF(dx, dy)).toPoint();
      // Pixels outside the image are skipped, as they have no colour to read; a square wholly
      // outside gives false.
      if (image.rect().contains(p) && test(image.pixelColor(p))) return true;
    }
  }
  return false;
}

// The reference points into s.armies. Use it, or copy the id, before the next army is added, since
// the list may move its elements when it grows.
Army& army(GameState& s, int owner, int province, UnitMap units = UnitMap{{UnitType::infantry, 6000}}) {
  s.armies.emplace_back(s.newId(), owner, "جيش", province, std::move(units));
  return s.armies.back();
}

// The player is always the attacker here, unlike in the layer tests, where both sides are given.
void war(GameState& s, int enemy) {
  War w;
  w.id = s.newId();
  w.attackers = {kArv};
  w.defenders = {enemy};
  s.wars.push_back(w);
}

// The usual opponents: BAL and KES at war with the player and well known.
GameState atWar() {
  // SUN gets no war, which the case on countries at peace relies on. Knowledge of 100 lies far
  // above the 35 from which enemy armies are seen anywhere, so a case on hidden armies has to
  // lower it itself.
  GameState s = fixtureState();
  war(s, kBal);
  war(s, kKes);
  s.setKnows(kArv, kBal, 100);
  s.setKnows(kArv, kKes, 100);
  return s;
}

class MapOverlayTest : public ControllerTest {
 public:  // read by the cases' own functions
  // The atlas gives the camera its map size. The viewport is set once here, while the zoom is set
  // again by each drawing.
  MapOverlayTest() : camera(fixtureAtlas().width, fixtureAtlas().height) {
    camera.setViewport(QSizeF(kSize));
  }

  /// The overlay of the state at the zoom over the fixture's lands, at overlay time t.
  QImage draw(GameState state, double zoom, double t = 0,
              const std::function<void(GameController&)>& before = {}) {
    // The state is taken over by the controller, so callers must copy ids out of it beforehand.
    // The controller stays in the member after the call, and a case may still use it.
    controller = make(std::move(state));
    // Selection, map mode and clock belong to the controller and not to the state, so they can
    // only be set once it exists.
    if (before) before(*controller);
    // The zoom of a case is a multiple of the camera's fit scale. The camera keeps this position
    // after painting, and at() depends on that.
    camera.setTo(kMiddle, camera.fitScale() * zoom);
    return paint(t);
  }

  QImage paint(double t) const {
    QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
    // A new image has undefined contents, so the ground must be filled in before anything is
    // painted on it.
    image.fill(argb(kGround));
    QPainter painter(&image);
    // buildOverlay returns a function; it is called at once, while the controller it was built
    // from is alive.
    buildOverlay (*controller)(painter, camera, t, {});
    return image;
  }

  // Goes through the camera as it stands now, so the result fits the image only after draw() or
  // badges() has set the zoom.
  QPointF at(int province) const {
    const ProvinceDef& p = fixtureAtlas().provinces.at(province);
    return camera.toScreen(QPointF(p.mapX, p.mapY));
  }
  /// The centre of a province's badge in `slot`, when every badge before it is `step` px wide with its gap.
  QPointF marker(int province, int slot, double step = kUnlabelled) const {
    // Slot 0 lies 6 px left of the province's point and 10 px below it. Each further slot goes one
    // step right and 4 px down: with the unlabelled step of 26, slot 1 is 20 px right and 14 px
    // below.
    return at(province) + QPointF(step * slot - 6, 4 * slot + 10);
  }

  /// The pills of the army badges the overlay draws for the state at the zoom.
  std::vector<QRectF> badges(GameState state, double zoom,
                             const std::function<void(GameController&)>& before = {}) {
    controller = make(std::move(state));
    if (before) before(*controller);
    camera.setTo(kMiddle, camera.fitScale() * zoom);
    // Stands in for the image, so that the shapes themselves can be compared and not only their
    // pixels.
    BadgeRecorder recorder(kSize);
    {
      // The inner block ends the painter before the recorded badges are read.
      QPainter painter(&recorder);
      buildOverlay (*controller)(painter, camera, 0, {});
    }
    return recorder.badges;
  }

  // An unlabelled badge with the gap after it.
  static constexpr double kUnlabelled = 24 + 2;
  /// The same for an own army's badge with this number.
  static double labelled(const char* text) {
    // The pill is 22 px wider than its text but at least 30 px, and a gap of 2 follows. A text of
    // 5 px gives 30 + 2 = 32, one of 40 px gives 62 + 2 = 64. The text is measured through
    // labelSprite, so the positions follow whatever font is in use.
    return std::max(labelSprite(QString::fromUtf8(text)).size.width() + 22, 30.0) + 2;
  }

  MapCamera camera;
  std::unique_ptr<GameController> controller;
};

// Inside every pill, clear of its shield, label and bar.
const QPointF kInPill(6, -7);
// Above the pill's top edge, within the selected army's halo.
const QPointF kInHalo(6, -12.5);

TEST_F(MapOverlayTest, ArmyMarkersStackByZoomSideAndSelection) {
  struct Mark {
    int province;
    int slot;
    std::optional<unsigned int> colour;  // none: the ground
    QPointF offset = kInPill;
  };
  // A mark without a colour is a claim too: the ground must show there. Most cases use it on the
  // slot after the last badge to prove that no further one was drawn.
  struct Case {
    const char* what;
    double zoom;
    std::function<void(GameState&)> setup;
    std::vector<Mark> marks;
    int select = -1;            // the index of the selected army in the state's list
    double step = kUnlabelled;  // the badges' width and gap before a later slot
  };
  // 0xAA is 170 of 255, two thirds white, which leaves 255 × 2/3 + 128 × 1/3, about 213, in each
  // channel.
  const QColor halo = over(0xAAFFFFFF);
  const std::vector<Case> cases = {
      {"below 3.5 two own armies share one marker",
       3.49,
       [](GameState& s) {
         army(s, kArv, pr::arvCapital);
         army(s, kArv, pr::arvCapital);
       },
       {{pr::arvCapital, 0, kAmber},
        {pr::arvCapital, 1, std::nullopt},
        {pr::arvCapital, 0, std::nullopt, kInHalo}}},
      {"from 3.5 the second fans out just right of the first and 4 down",
       3.5,
       [](GameState& s) {
         // Own badges carry their number, so the second slot starts after a badge as wide as the
         // label for 6000 soldiers. The case passes that width as its step.
         army(s, kArv, pr::arvCapital);
         army(s, kArv, pr::arvCapital);
       },
       {{pr::arvCapital, 0, kAmber}, {pr::arvCapital, 1, kAmber}, {pr::arvCapital, 2, std::nullopt}},
       -1,
       labelled("6 آلاف")},
      {"two hostile armies of one owner share one marker at 3.5",
       3.5,
       [](GameState& s) {
         army(s, kBal, pr::balWoods);
         army(s, kBal, pr::balWoods);
       },
       {{pr::balWoods, 0, kRed}, {pr::balWoods, 1, std::nullopt}}},
      {"and at 6",
       6,
       [](GameState& s) {
         army(s, kBal, pr::balWoods);
         army(s, kBal, pr::balWoods);
       },
       {{pr::balWoods, 0, kRed}, {pr::balWoods, 1, std::nullopt}}},
      {"a hostile army of another owner takes the next slot",
       3.5,
       [](GameState& s) {
         // Three armies of two owners: both of BAL's share slot 0, KES's stands in slot 1, and
         // slot 2 stays empty.
         army(s, kBal, pr::balWoods);
         army(s, kBal, pr::balWoods);
         army(s, kKes, pr::balWoods);
       },
       {{pr::balWoods, 0, kRed}, {pr::balWoods, 1, kRed}, {pr::balWoods, 2, std::nullopt}}},
      {"armies of countries at peace with the player are not shown",
       3.5,
       [](GameState& s) { army(s, kSun, pr::sunWest); },
       {{pr::sunWest, 0, std::nullopt}}},
      {"an army of air defence only is not shown",
       3.5,
       [](GameState& s) {
         // Every unit here is air defence. The next case adds a single engineer to such a unit,
         // and that is enough for the army to appear.
         army(s, kArv, pr::arvCapital,
              UnitMap{{UnitType::longRangeAirDefense, 4},
                      {UnitType::missileDefense, 2},
                      {UnitType::shortRangeAirDefense, 6}});
       },
       {{pr::arvCapital, 0, std::nullopt}}},
      {"one with a single other unit is",
       3.5,
       [](GameState& s) {
         army(s, kArv, pr::arvCapital, UnitMap{{UnitType::longRangeAirDefense, 4}, {UnitType::engineers, 1}});
       },
       {{pr::arvCapital, 0, kAmber}}},
      {"unless it is selected, and then with its halo",
       3.5,
       [](GameState& s) {
         army(s, kArv, pr::arvCapital, UnitMap{{UnitType::shortRangeAirDefense, 6}});
       },
       {{pr::arvCapital, 0, kAmber}, {pr::arvCapital, 0, halo.rgba(), kInHalo}},
       0},
      {"a skipped army never hides its pair",
       2,
       [](GameState& s) {
         // The hidden army comes first in the list. The visible one must still take slot 0 and not
         // leave a hole before it.
         army(s, kArv, pr::arvCapital, UnitMap{{UnitType::shortRangeAirDefense, 6}});
         army(s, kArv, pr::arvCapital);
       },
       {{pr::arvCapital, 0, kAmber}, {pr::arvCapital, 1, std::nullopt}}},
      {"the selected army gets its own marker beside its pair's",
       2,
       [](GameState& s) {
         // The third army is selected and gets slot 1. The badge in slot 0 is as wide as the label
         // for 3 × 6000 = 18000, so the selected army counts in the stack's number as well.
         army(s, kArv, pr::arvCapital);
         army(s, kArv, pr::arvCapital);
         army(s, kArv, pr::arvCapital);
       },
       // Its left end: its right end lies under the next one's halo.
       {{pr::arvCapital, 0, kAmber, QPointF(3 - (labelled("18 ألف") - 2) / 2, 0)},
        {pr::arvCapital, 1, kAmber},
        {pr::arvCapital, 1, halo.rgba(), kInHalo},
        {pr::arvCapital, 2, std::nullopt}},
       2,
       labelled("18 ألف")},
      {"an enemy known at 34 two provinces off is not shown",
       3.5,
       [](GameState& s) {
         // One below the limit of 35, with the army away from the border: neither knowledge nor
         // nearness reveals it.
         s.setKnows(kArv, kBal, 34);
         army(s, kBal, pr::balCentral);
       },
       {{pr::balCentral, 0, std::nullopt}}},
      {"known at 35 it is",
       3.5,
       [](GameState& s) {
         s.setKnows(kArv, kBal, 35);
         army(s, kBal, pr::balCentral);
       },
       {{pr::balCentral, 0, kRed}}},
      {"known at 34 it is seen beside the player's land",
       3.5,
       [](GameState& s) {
         // The same knowledge of 34, but the army now stands next to the player's land, and that
         // alone makes it visible.
         s.setKnows(kArv, kBal, 34);
         army(s, kBal, pr::balWoods);
       },
       {{pr::balWoods, 0, kRed}}},
      {"and on it",
       3.5,
       [](GameState& s) {
         // Even with no knowledge at all, an enemy on the player's own soil is seen.
         s.setKnows(kArv, kBal, 0);
         army(s, kBal, pr::arvHighland);
       },
       {{pr::arvHighland, 0, kRed}}},
      {"an army at sea has no land marker",
       3.5,
       [](GameState& s) { army(s, kArv, pr::arvCapital).seaTarget = pr::balCapital; },
       {{pr::arvCapital, 0, std::nullopt}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameState s = atWar();
    c.setup(s);
    // The id is read before the state is moved into the controller; -1 stands for no selection.
    const std::int64_t chosen = c.select >= 0 ? s.armies.at(c.select).id : -1;
    const QImage image = draw(std::move(s), c.zoom, 0, [&](GameController& g) {
      if (chosen >= 0) g.selection().selectArmy(chosen);
    });
    for (const Mark& m : c.marks) {
      const QColor seen = image.pixelColor((marker(m.province, m.slot, c.step) + m.offset).toPoint());
      // A missing colour turns into the ground's, so presence and absence go through the same
      // comparison.
      const QColor expected = m.colour ? argb(*m.colour) : argb(kGround);
      EXPECT_TRUE(near(seen, expected)) << "province " << m.province << " slot " << m.slot << ": "
                                        << text(seen) << " for " << text(expected);
    }
  }
}

// Badges as wide as their numbers, from hundreds to millions, and the unlabelled ones of enemies: however
// many armies stand in one province, no badge covers another's number.
TEST_F(MapOverlayTest, AProvincesBadgesNeverCoverEachOther) {
  struct Case {
    const char* what;
    double zoom;
    std::vector<std::pair<int, std::int64_t>> armies;  // owner and soldiers, all in one province
    std::size_t badges;
    int select = -1;  // the index of the selected army
  };
  // The orders are mixed, wide badges before narrow ones and the reverse, because each badge
  // starts where the one before it ends. At zoom 2 the last case has three armies but two badges:
  // the stack and the selected army.
  const Case cases[] = {
      {"own armies of hundreds, thousands and millions",
       3.5,
       {{kArv, 600}, {kArv, 12'400}, {kArv, 1'234'000}},
       3},
      {"the same in detail", 6, {{kArv, 1'234'000}, {kArv, 600}, {kArv, 56'000}}, 3},
      {"own beside enemies of two countries",
       3.5,
       {{kBal, 9000}, {kArv, 150'000}, {kKes, 9000}, {kArv, 8000}},
       4},
      {"the selected army beside its stack's badge", 2, {{kArv, 700'000}, {kArv, 600}, {kArv, 45'000}}, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameState s = atWar();
    for (const auto& [owner, soldiers] : c.armies)
      army(s, owner, pr::arvCapital, UnitMap{{UnitType::infantry, soldiers}});
    const std::int64_t chosen = c.select >= 0 ? s.armies.at(static_cast<std::size_t>(c.select)).id : -1;
    const std::vector<QRectF> drawn = badges(std::move(s), c.zoom, [&](GameController& g) {
      if (chosen >= 0) g.selection().selectArmy(chosen);
    });
    // The count comes first and stops the case when it is wrong: with badges missing, the loop
    // below would have little to compare and would pass.
    ASSERT_EQ(drawn.size(), c.badges);
    // Starting j after i looks at each pair once and never compares a badge with itself; four
    // badges give six pairs.
    for (std::size_t i = 0; i < drawn.size(); ++i)
      for (std::size_t j = i + 1; j < drawn.size(); ++j)
        EXPECT_FALSE(drawn[i].intersects(drawn[j])) << "badges " << i << " and " << j << " meet";
  }
}

// Bases of one province, a closed strait beside it and an army there: each mark in a place of its own.
// Two bases stood on one anchor, and a strait's mark and a base could stand on each other.
TEST_F(MapOverlayTest, BasesStraitsAndBadgesNearOnePlaceStandApart) {
  // The bases all stand in one province, and the army, when there is one, joins them there, so any
  // shared anchor shows up as an overlap.
  const struct {
    const char* what;
    std::vector<BaseKind> bases;
    bool strait;
    bool ourArmy;
  } cases[] = {
      {"an air and a naval base", {BaseKind::air, BaseKind::naval}, false, false},
      {"three bases and our army", {BaseKind::air, BaseKind::naval, BaseKind::army}, false, true},
      {"a base beside a closed strait", {BaseKind::naval}, true, false},
      {"two bases, the strait and our army", {BaseKind::air, BaseKind::naval}, true, true},
  };
  for (const auto& c : cases) {
    // The two zooms lie on either side of the step at which badges fan out, below 3.5 and at it.
    for (const double zoom : {2.2, 3.5}) {
      SCOPED_TRACE(std::string(c.what) + " at zoom " + std::to_string(zoom));
      GameState s = atWar();
      s.day = 5;
      // The ready day 0 is already past on day 5, so these are finished bases and not building
      // sites.
      for (const BaseKind kind : c.bases) s.bases.emplace_back(s.newId(), kArv, kBal, pr::balJungle, kind, 0);
      if (c.strait) s.straits["mirel_strait"] = kBal;
      if (c.ourArmy) army(s, kArv, pr::balJungle);
      controller = make(std::move(s));
      camera.setTo(kMiddle, camera.fitScale() * zoom);
      // badges() would return the army pills alone; here the recorder is used directly because
      // marks() is needed for bases and straits too.
      BadgeRecorder recorder(kSize);
      {
        QPainter painter(&recorder);
        buildOverlay (*controller)(painter, camera, 0, {});
      }
      const std::vector<QRectF> marks = recorder.marks();
      // The last case expects 2 bases + 1 strait + 1 army = 4 marks. Without this check a dropped
      // mark would pass as one that overlaps nothing.
      EXPECT_EQ(marks.size(), c.bases.size() + (c.strait ? 1 : 0) + (c.ourArmy ? 1 : 0));
      for (std::size_t i = 0; i < marks.size(); ++i)
        for (std::size_t j = i + 1; j < marks.size(); ++j)
          EXPECT_FALSE(marks[i].intersects(marks[j])) << "marks " << i << " and " << j << " meet";
    }
  }
}

TEST_F(MapOverlayTest, AStackedMarkerIsLabelledWithTheWholeStack) {
  // Builds a state whose only added army has this many soldiers, to compare with the stacked pair.
  auto one = [](std::int64_t soldiers) {
    GameState s = fixtureState();
    army(s, kArv, pr::arvCapital, UnitMap{{UnitType::infantry, soldiers}});
    return s;
  };
  GameState pair = fixtureState();
  army(pair, kArv, pr::arvCapital, UnitMap{{UnitType::infantry, 6000}});
  army(pair, kArv, pr::arvCapital, UnitMap{{UnitType::infantry, 6000}});
  const QImage stacked = draw(std::move(pair), 3.49);
  // The images are compared as a whole: two armies of 6000 must look exactly like one army of
  // 12000.
  EXPECT_EQ(stacked, draw(one(12000), 3.49));
  // Without this line the case would also pass if no number were drawn at all.
  EXPECT_NE(stacked, draw(one(6000), 3.49));
}

TEST_F(MapOverlayTest, AMarchingArmyMovesWithTheDayAndPointsAhead) {
  struct Case {
    const char* what;
    double zoom;
    int from;
    int next;
    double legDays;
    double marched;
    qint64 dayMs;  // how far into the day, at speed 1 (3000 ms a day)
    double along;  // the share of the way to `next` the marker stands at
    bool arrow;
  };
  // The share is the days marched plus the part of today, divided by the leg's length: 2 / 4 = 0.5
  // in the first case, and (0 + 1500 / 3000) / 1 = 0.5 in the second. A leg of length 0 cannot be
  // divided by and gives 0.
  const Case cases[] = {
      {"at the start of the day, by the days marched", 3.5, pr::arvCapital, pr::arvHighland, 4, 2, 0, 0.5,
       true},
      {"half through the day, half a day further at full supply", 3.5, pr::arvCapital, pr::arvHighland, 1, 0,
       1500, 0.5, true},
      {"a leg of length 0 stands at its province and still points ahead", 3.5, pr::arvCapital,
       pr::arvHighland, 0, 3, 1500, 0, true},
      {"no arrow while the next province is within 30 px", 3.5, pr::arvNorth, pr::arvCape, 0, 0, 0, 0, false},
      {"one beyond 30 px", 4, pr::arvNorth, pr::arvCape, 0, 0, 0, 0, true},
      {"no arrow up to zoom 1.2", 1.2, pr::arvWest, pr::balEast, 0, 0, 0, 0, false},
      {"one above it", 1.25, pr::arvWest, pr::balEast, 0, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A hostile marker: no label, so the pill is 24 px wide and clear of the arrow.
    GameState s = atWar();
    Army& a = army(s, kBal, c.from);
    a.path = {c.next};
    a.legDays = c.legDays;
    a.moveProgress = c.marched;
    const QImage moving = draw(std::move(s), c.zoom, 0, [&](GameController& g) {
      // The speed is set before time moves on, so that the milliseconds count towards the day:
      // 1500 at 3000 a day make half a day.
      g.clock().setSpeed(1);
      clock.advance(c.dayMs);
    });
    controller->clock().pause();
    // The same offset as slot 0 in marker(), added to the point reached on the way and not to the
    // province's own point.
    const QPointF m = at(c.from) + (at(c.next) - at(c.from)) * c.along + QPointF(-6, 10);
    const QColor pill = moving.pixelColor((m + kInPill).toPoint());
    EXPECT_TRUE(near(pill, argb(kRed))) << text(pill);
    const QPointF d = at(c.next) - m;
    const double n = std::hypot(d.x(), d.y());
    const QPointF u = d / n;
    // The tested point lies at 55 percent of the way left, but at most 46 px, plus 2 px. With 60
    // px left it is 33 + 2 = 35 px from the marker, with 100 px left 46 + 2 = 48 px.
    const QPointF head = m + (std::min(0.55 * n, 46.0) + 2) * u;  // inside the arrow's head
    const QColor seen = moving.pixelColor(head.toPoint());
    // Comparing with c.arrow covers both answers: red where an arrow is due, and anything but red
    // where none may be.
    EXPECT_EQ(near(seen, argb(kRed)), c.arrow) << text(seen);
  }
}

TEST_F(MapOverlayTest, DepositsShowAtMostFourMarksInTheResourcesMap) {
  struct Case {
    const char* what;
    MapMode mode;
    double zoom;
    std::vector<std::string> keys;
    std::vector<int> marks;  // the slots i expected, at (i − (F − 1) ÷ 2) × 16 px
    double middle;           // (F − 1) ÷ 2
  };
  // F counts every key of the province, drawn or not. Five goods give the middle (5 − 1) / 2 = 2,
  // so the marks stand at −32, −16, 0 and 16 px, and the fifth, due at 32, is left out. With one
  // unknown key among three the middle is 1, and the two goods stand at −16 and 0.
  const Case cases[] = {
      {"five goods: four marks, the row not centred",
       MapMode::resources,
       2,
       {"oil", "gas", "coal", "iron", "copper"},
       {0, 1, 2, 3},
       2},
      {"a key of no good takes no slot but counts in the row",
       MapMode::resources,
       2,
       {"diamonds", "oil", "gas"},
       {0, 1},
       1},
      {"one deposit stands on the province", MapMode::resources, 2, {"fish"}, {0}, 0},
      {"not in another map", MapMode::political, 2, {"oil", "gas"}, {}, 0.5},
      {"not up to zoom 1.1", MapMode::resources, 1.1, {"oil", "gas"}, {}, 0.5},
  };
  const QColor dark = over(0xCC0B1220);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameState s = fixtureState();
    // The fixture's own deposits would add marks of their own, so all provinces are emptied first;
    // otherwise the blank cases could not hold.
    for (ProvinceState& p : s.provinces) p.deposits = {};
    for (const std::string& key : c.keys) s.provinces[pr::balCentral].deposits[key] = 5;
    const QImage image =
        draw(std::move(s), c.zoom, 0, [&](GameController& g) { g.selection().setMode(c.mode); });
    if (c.marks.empty()) {
      EXPECT_TRUE(blank(image));
      continue;
    }
    // Runs one slot past the last expected mark, to show that the row ends there.
    for (int i = 0; i <= static_cast<int>(c.marks.size()); ++i) {
      // Above the good's glyph, inside the mark's dark disc.
      const QPointF p = at(pr::balCentral) + QPointF((i - c.middle) * 16, -7);
      const bool drawn = i < static_cast<int>(c.marks.size());
      EXPECT_EQ(near(image.pixelColor(p.toPoint()), dark), drawn)
          << "slot " << i << " " << text(image.pixelColor(p.toPoint()));
    }
  }
}

TEST_F(MapOverlayTest, OperationsShowTheirReticleAndPhase) {
  struct Case {
    const char* what;
    int owner;
    int defender;
    double knows;
    int phase;
    std::optional<unsigned int> ring;  // none: nothing drawn at all
    bool icon;
  };
  // The limit for enemy operations lies between 30 and 31, lower than the 35 for armies. Phase 9
  // has no icon, but the ring must still be drawn.
  const Case cases[] = {
      {"the player's own, amber with its phase", kArv, kBal, 0, 0, kAmber, true},
      {"one past its phases keeps the reticle without an icon", kArv, kBal, 0, 9, kAmber, false},
      {"against the player, by a known enemy, red", kBal, kArv, 31, 1, kRed, true},
      {"by an enemy known at 30 not at all", kBal, kArv, 30, 1, std::nullopt, false},
      {"between other countries not at all", kBal, kKes, 100, 1, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameState s = fixtureState();
    // In the player's own cases this sets the player's knowledge of himself to 0, which must not
    // hide his operation.
    s.setKnows(kArv, c.owner, c.knows);
    MilitaryOperation op(s.newId(), c.owner, c.defender, pr::balCentral, Doctrine::blitz, "عملية", 0, {}, {},
                         {}, {});
    op.phase = c.phase;
    s.militaryOps.push_back(op);
    const QImage image = draw(std::move(s), 3.5);
    if (!c.ring) {
      EXPECT_TRUE(blank(image));
      continue;
    }
    const QPointF t = at(pr::balCentral);
    // The offset is 16 / √2, about 11.3 px, both right and down, which is 16 px from the centre
    // along the diagonal.
    const QPointF onRing = t + QPointF(16, 16) / std::sqrt(2.0);  // t = 0: radius 16, away from the ticks
    // A thin curved line is mostly soft edge, hence the wider tolerance of 30 and the search one
    // pixel around.
    EXPECT_TRUE(someNear(image, onRing, 1, [&](QColor seen) { return near(seen, argb(*c.ring), 30); }));
    // Tests the dark disc behind the phase icon, above the centre; it must be missing when the
    // phase has no icon.
    EXPECT_EQ(near(image.pixelColor((t + QPointF(0, -8.5)).toPoint()), over(0xE60B1220)), c.icon);
  }
}

TEST_F(MapOverlayTest, AnOwnOperationDrawsTheWayFromEachOfItsArmiesOnLand) {
  GameState s = atWar();
  // Ids are copied out as the armies are made, as later additions may move the elements of the
  // list.
  const std::int64_t onLand = army(s, kArv, pr::arvSteppe).id;
  Army& sailing = army(s, kArv, pr::arvWest);
  // A sea target is what puts the army at sea; it stays in the operation's list all the same, so
  // only this can keep its line away.
  sailing.seaTarget = pr::balSouth;
  const std::int64_t atSea = sailing.id;
  army(s, kArv, pr::arvCape);  // not in the operation
  const std::int64_t enemy = army(s, kBal, pr::balHills).id;
  s.militaryOps.emplace_back(s.newId(), kArv, kBal, pr::balCentral, Doctrine::blitz, "عملية", 0,
                             std::vector<std::int64_t>{onLand, atSea}, std::vector<std::int64_t>{},
                             std::vector<std::int64_t>{}, UnitMap{});
  // An operation of a fully known enemy against the player is itself visible, so a missing line
  // here comes from the rule that only own operations show their ways.
  s.militaryOps.emplace_back(s.newId(), kBal, kArv, pr::arvNorth, Doctrine::blitz, "عملية", 0,
                             std::vector<std::int64_t>{enemy}, std::vector<std::int64_t>{},
                             std::vector<std::int64_t>{}, UnitMap{});
  s.setKnows(kArv, kBal, 100);
  const QImage image = draw(std::move(s), 3.5);
  // 32 px along each way, inside its third dash at t = 0.
  auto dashAt = [&](int from, int to) {
    // Scales the direction to a length of 32 px. With dashes of 9 and gaps of 6 the third dash
    // covers 30 to 39 px, so the point falls on ink and not in a gap.
    const QPointF d = at(to) - at(from);
    return at(from) + d * (32 / std::hypot(d.x(), d.y()));
  };
  // 0x99 is an alpha of 0.6, so the red of amber becomes 245 × 0.6 + 128 × 0.4, about 198.
  const QColor line = over(0x99F59E0B);
  const auto isLine = [&](QColor seen) { return near(seen, line, 20); };
  EXPECT_TRUE(someNear(image, dashAt(pr::arvSteppe, pr::balCentral), 1, isLine));
  EXPECT_FALSE(someNear(image, dashAt(pr::arvWest, pr::balCentral), 1, isLine));  // at sea
  EXPECT_FALSE(someNear(image, dashAt(pr::arvCape, pr::balCentral), 1, isLine));  // not in it
  const auto isRedLine = [&](QColor seen) { return near(seen, over(0x99EF4444), 20); };
  EXPECT_FALSE(someNear(image, dashAt(pr::balHills, pr::arvNorth), 1, isRedLine));  // the enemy's own way
}

TEST_F(MapOverlayTest, StrikesBurstTheInterceptedShareOnly) {
  struct Case {
    const char* what;
    std::int64_t day;
    int from;
    std::int64_t launched;
    std::int64_t intercepted;
    double t;
    bool burst;  // at 0.72 of the course
  };
  // At t = 4/3 projectile 0 stands at 0.8 of the course; at t = 29/30 projectile 1 does.
  const Case cases[] = {
      {"3 launched, 1 intercepted: projectile 0 bursts", 10, pr::arvCapital, 3, 1, 4.0 / 3, true},
      {"but not projectile 1", 10, pr::arvCapital, 3, 1, 29.0 / 30, false},
      {"all intercepted: projectile 1 bursts too", 10, pr::arvCapital, 3, 3, 29.0 / 30, true},
      {"none launched counts as none intercepted", 10, pr::arvCapital, 0, 3, 4.0 / 3, false},
      {"yesterday's strike is drawn", 9, pr::arvCapital, 3, 1, 4.0 / 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameState s = fixtureState();
    // With today at 10, strikes of day 10 and day 9 are drawn, and one of day 8 is not.
    s.day = 10;
    StrikeReport strike;
    strike.day = static_cast<int>(c.day);
    strike.attacker = kArv;
    strike.from = c.from;
    strike.target = pr::balEast;
    // Projectiles burst from index 0 upwards: 1 intercepted stops projectile 0 alone, 3 stop
    // projectiles 0 to 2. The intercepted count cannot exceed the launched one, so 3 of 0 counts
    // as none.
    strike.launched = c.launched;
    strike.intercepted = c.intercepted;
    s.strikeReports.push_back(strike);
    const QImage image = draw(std::move(s), 3.5, c.t);
    const QPointF from = at(c.from);
    const QPointF to = at(pr::balEast);
    QPainterPath course(from);
    // Rebuilds the course as a quadratic curve whose control point is raised by 0.35 of the
    // distance. The curve itself rises half as much, 0.175 of the distance at its middle.
    course.quadTo((from + to) / 2 - QPointF(0, 0.35 * std::hypot((to - from).x(), (to - from).y())), to);
    // On a curve, pointAtPercent takes the curve's parameter and not a share of the length, so
    // 0.72 of the length has to be converted first.
    const QPointF burst = course.pointAtPercent(course.percentAtLength(0.72 * course.length()));
    const QColor seen = image.pixelColor(burst.toPoint());
    // A burst shows as clearly more blue than red. The ground has equal channels, so it can never
    // pass for one.
    EXPECT_EQ(seen.blue() > seen.red() + 15, c.burst) << text(seen);
  }
  // Older than yesterday, or without a launch province: nothing.
  for (const auto& [day, from] : {std::pair{8, int(pr::arvCapital)}, std::pair{10, -1}}) {
    GameState s = fixtureState();
    s.day = 10;
    StrikeReport strike;
    // Both states differ from a drawn one in a single point: the day is two back, or the launch
    // province is -1.
    strike.day = day;
    strike.attacker = kArv;
    strike.from = from;
    strike.target = pr::balEast;
    strike.launched = 3;
    s.strikeReports.push_back(strike);
    EXPECT_TRUE(blank(draw(std::move(s), 3.5, 1))) << day << " from " << from;
  }
}

TEST_F(MapOverlayTest, TransitsShowTheirOwnAndLandingsOnThePlayersSoil) {
  struct Case {
    const char* what;
    int owner;
    int to;
    int from;
    bool air;
    std::optional<unsigned int> colour;  // none: nothing drawn
    double lift;  // the marker's height above the straight line at q = 0.5, in units of |D − O|
  };
  const Case cases[] = {
      {"an enemy ship towards the player's land is red", kBal, pr::arvSteppe, pr::balEast, false, kRed, 0},
      {"towards another country's land it is not drawn", kBal, pr::kesMarsh, pr::balEast, false, std::nullopt,
       0},
      {"the player's own ship is sky blue", kArv, pr::balEast, pr::arvWest, false, kSky, 0},
      {"an air transfer bows upwards", kArv, pr::balEast, pr::arvWest, true, kSky, 0.1},
      {"without an origin, the icon under the destination", kArv, pr::balEast, -1, false, kSky, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameState s = atWar();
    // An army needs a province even when its transit has no origin, so it is put in the capital
    // while transitFrom stays -1.
    Army& a = army(s, c.owner, c.from >= 0 ? c.from : pr::arvCapital);
    a.seaTarget = c.to;
    a.transitFrom = c.from;
    a.transitDays = 4;
    // Two of four days are left, so the marker stands at q = (4 − 2) / 4 = 0.5, halfway between
    // the two ends.
    a.seaDaysLeft = 2;
    a.airlift = c.air;
    const QImage image = draw(std::move(s), 3.5);
    if (!c.colour) {
      EXPECT_TRUE(blank(image));
      continue;
    }
    const QPointF d = at(c.to);
    const auto isColour = [&](QColor seen) { return near(seen, argb(*c.colour), 20); };
    if (c.from < 0) {
      // With no origin there is no line to stand on; the icon is looked for 26 px below the
      // destination.
      EXPECT_TRUE(someNear(image, d + QPointF(0, 26), 6, isColour));
      continue;
    }
    const QPointF o = at(c.from);
    // The lift is a share of the distance: at 0.1 and 200 px between the ends, the marker stands
    // 20 px above the middle. For ships it is 0, so they stay on the straight line.
    const QPointF m = (o + d) / 2 - QPointF(0, c.lift * std::hypot((d - o).x(), (d - o).y()));
    // The tested point is 11.5 px above the marker's centre, where the disc shows beyond its icon.
    EXPECT_TRUE(
        near(image.pixelColor((m + QPointF(0, -11.5)).toPoint()), over(0xE60B1220)));  // the dark disc
    EXPECT_TRUE(someNear(image, m, 6, isColour));                                      // the icon
  }
}

TEST_F(MapOverlayTest, SingleMarksStandWhereTheyBelong) {
  struct Case {
    const char* what;
    std::function<void(GameState&)> setup;
    double zoom;
    std::function<QPointF(const MapOverlayTest&)> where;
    std::optional<unsigned int> colour;  // over the ground; none: the ground
    int radius = 0;                      // the mark may stand anywhere this close: a glyph's ink
  };
  // Positions are given as functions, since at() needs the zoom that draw() sets later; they are
  // called only once the image is painted.
  auto province = [](int p, QPointF offset = {}) {
    return [p, offset](const MapOverlayTest& t) { return t.at(p) + offset; };
  };
  // The day is fixed at 5, so a ready day of 5 is finished today and one of 6 is still a building
  // site.
  auto base = [](int readyDay) {
    return [readyDay](GameState& s) {
      s.day = 5;
      s.bases.emplace_back(s.newId(), kArv, kKes, pr::kesMarsh, BaseKind::air, readyDay);
    };
  };
  // The province's deposits are emptied before the one good is added, and the same state serves
  // online and single-player games; only the flag differs.
  auto site = [](bool online) {
    return [online](GameState& s) {
      s.settings.online = online;
      s.provinces[pr::balJungle].deposits = {};
      s.provinces[pr::balJungle].deposits["rare_earths"] = 4;
    };
  };
  const Case cases[] = {
      {"the selected army's route ends in an amber disc",
       [](GameState& s) {
         // The disc belongs at the last province of the path, not at the next one. The loop below
         // selects the army, without which no route would be shown.
         army(s, kArv, pr::arvWest).path = {pr::arvCapital, pr::arvNorth};
       },
       3.5, province(pr::arvNorth), kAmber},
      {"a ready base abroad is teal", base(5), 3.5, province(pr::kesMarsh, QPointF(0, -18 - 9)), 0xEE0F766E},
      {"one being built is brown", base(6), 3.5, province(pr::kesMarsh, QPointF(0, -18 - 9)), 0xCC78350F},
      {"a battle's disc", [](GameState& s) { s.battles.emplace_back(kBal, kArv, pr::arvSteppe, 0); }, 3.5,
       province(pr::arvSteppe, QPointF(0, -10.5)), 0xE6B91C1C},
      {"a held strait, above its point and so clear of its name",
       [](GameState& s) { s.straits["mirel_strait"] = kBal; }, 3.5,
       [](const MapOverlayTest& t) {
         // The point is in map units and goes through the camera; the offset is in screen pixels,
         // where a negative y goes up.
         return t.camera.toScreen(QPointF(2315.4444, 512.0694)) + QPointF(0, -6 - 9.5);
       },
       0xE6B91C1C},
      {"the treasure",
       [](GameState& s) {
         s.stats["treasureProv"] = pr::frontier;
         s.stats["treasureUntil"] = 30;
       },
       3.5, province(pr::frontier, QPointF(0, -13.5)), 0xE60B1220},
      {"a treasure whose time ran out is gone",
       [](GameState& s) {
         // One day past treasureUntil; nothing else differs from the case before.
         s.day = 31;
         s.stats["treasureProv"] = pr::frontier;
         s.stats["treasureUntil"] = 30;
       },
       3.5, province(pr::frontier, QPointF(0, -13.5)), std::nullopt},
      {"a strategic building above zoom 2, in the holder's colour",
       [](GameState& s) { s.provinces[pr::balCentral].buildings.push_back({BuildingType::missileSilo}); },
       2.01, [](const MapOverlayTest& t) { return t.at(pr::balCentral) + QPointF(-18, -16); }, 0xCCE2E8F0, 4},
      {"none at zoom 2",
       [](GameState& s) { s.provinces[pr::balCentral].buildings.push_back({BuildingType::missileSilo}); }, 2,
       [](const MapOverlayTest& t) { return t.at(pr::balCentral) + QPointF(-18, -16); }, std::nullopt, 4},
      {"a mine online", site(true), 3.5,
       [](const MapOverlayTest& t) {
         return t.camera.toScreen(QPointF(2270.9167, 512.2571 + 6)) + QPointF(0, -7);
       },
       0xE66D28D9},
      {"no sites in a single-player game", site(false), 3.5,
       [](const MapOverlayTest& t) {
         // The very point at which the online case finds its mark, so the missing mark comes from
         // the flag.
         return t.camera.toScreen(QPointF(2270.9167, 512.2571 + 6)) + QPointF(0, -7);
       },
       std::nullopt},
      {"a strait is no site", site(true), 3.5,
       [](const MapOverlayTest& t) {
         return t.camera.toScreen(QPointF(2048.2778, 579.6203 + 6)) + QPointF(0, -7);
       },
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameState s = atWar();
    c.setup(s);
    // If the state has an army, its first one gets selected. The route case relies on this, and -1
    // leaves the selection alone.
    const std::int64_t route = s.armies.empty() ? -1 : s.armies.front().id;
    const QImage image = draw(std::move(s), c.zoom, 0, [&](GameController& g) {
      if (route >= 0) g.selection().selectArmy(route);
    });
    // An opaque colour is expected as it stands, one with alpha as it looks over the ground, and a
    // missing one as the ground itself.
    const QColor expected =
        c.colour ? (argb(*c.colour).alpha() == 255 ? argb(*c.colour) : over(*c.colour)) : argb(kGround);
    // Where a glyph's ink falls is not known to the pixel. Presence therefore needs one matching
    // pixel in the square, while absence needs every pixel to be exactly the ground's colour.
    if (c.radius > 0) {
      // A glyph drawn near the point, or nothing but the ground around it.
      const bool drawn =
          someNear(image, c.where(*this), c.radius, [&](QColor seen) { return near(seen, expected); });
      const bool other =
          someNear(image, c.where(*this), c.radius, [](QColor seen) { return seen != argb(kGround); });
      EXPECT_TRUE(c.colour ? drawn : !other);
      continue;
    }
    const QColor seen = image.pixelColor(c.where(*this).toPoint());
    EXPECT_TRUE(near(seen, expected)) << text(seen) << " for " << text(expected);
  }
}

TEST_F(MapOverlayTest, AnOverlayOutlivingItsControllerDrawsNothing) {
  GameState s = fixtureState();
  army(s, kArv, pr::arvCapital);
  controller = make(std::move(s));
  // Kept as a value so that it can be called after its controller is gone. It must then draw
  // nothing, although the state had an army to show.
  const MapOverlay overlay = buildOverlay(*controller);
  controller.reset();
  QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(argb(kGround));
  QPainter painter(&image);
  overlay(painter, camera, 0, {});
  painter.end();
  EXPECT_TRUE(blank(image));
}

TEST(MapOverlayPartsTest, ArmyLabels) {
  struct Case {
    UnitMap units;
    bool detailed;
    // Added to the army's own soldiers before rounding, which is how a stack gets one number:
    // 400,000 with 800,000 extra gives 1.2 million.
    std::int64_t extra;
    const char* label;
  };
  // Counts are rounded to whole thousands, so 12,400 gives 12 and 12,500 gives 13. 999,499 still
  // gives 999, but 999,500 would round to 1000 thousand and so is written as a million. Guns count
  // with the soldiers, 600 + 30 = 630. In detail the tanks follow the dot, 25 + 15 = 40, and below
  // a thousand soldiers they stand alone, as 20 does.
  const Case cases[] = {
      {{{UnitType::infantry, 12400}, {UnitType::tankGen3, 25}, {UnitType::tankGen4, 15}}, false, 0, "12 ألف"},
      {{{UnitType::infantry, 12400}, {UnitType::tankGen3, 25}, {UnitType::tankGen4, 15}},
       true,
       0,
       "12 ألف·40"},
      {{{UnitType::infantry, 12400}}, true, 0, "12 ألف"},
      {{{UnitType::infantry, 12500}}, false, 0, "13 ألف"},
      {{{UnitType::infantry, 600}, {UnitType::selfPropelledGun, 30}}, false, 0, "630"},
      {{{UnitType::infantry, 600}, {UnitType::tankGen4, 20}}, true, 0, "20"},
      {{{UnitType::infantry, 600}, {UnitType::selfPropelledGun, 30}}, false, 400, "ألف"},
      {{{UnitType::infantry, 999'499}}, false, 0, "999 ألف"},
      {{{UnitType::infantry, 999'500}}, false, 0, "مليون"},
      {{{UnitType::infantry, 1'234'000}, {UnitType::tankGen3, 300}}, true, 0, "1.2 مليون·300"},
      {{{UnitType::infantry, 12'345'678}}, false, 0, "12.3 مليون"},
      {{{UnitType::infantry, 400'000}}, false, 800'000, "1.2 مليون"},
      {{}, false, 0, "0"},
  };
  for (const Case& c : cases) {
    const Army a(1, kArv, "جيش", pr::arvCapital, c.units);
    EXPECT_EQ(armyLabel(a, c.detailed, c.extra), QString::fromUtf8(c.label)) << c.label;
  }
}

TEST(MapOverlayPartsTest, AMarchWithinTheDayFollowsSupply) {
  struct Case {
    const char* what;
    std::vector<int> path;
    double legDays;
    double marched;
    double supply;
    double f;
    double along;
  };
  // Half a day at full supply adds 0.5 to the 1 day marched, so 1.5 / 4; with no supply the army
  // goes at half speed and adds 0.25. A full day after 2 of 2 would give 3 / 2 and is cut to 1.
  const Case cases[] = {
      {"half a day at full supply", {1}, 4, 1, 1, 0.5, 1.5 / 4},
      {"a quarter without supply", {1}, 4, 1, 0, 0.5, 1.25 / 4},
      {"never past the next province", {1}, 2, 2, 1, 1, 1},
      {"a leg of length 0 stays", {1}, 0, 1, 1, 0.5, 0},
      {"no path stays", {}, 4, 1, 1, 0.5, 0},
  };
  const QPointF from(100, 50);
  const QPointF to(140, 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Army a(1, kArv, "جيش", 0, UnitMap{{UnitType::infantry, 10}});
    a.path = c.path;
    a.legDays = c.legDays;
    a.moveProgress = c.marched;
    a.supply = c.supply;
    // The army's fields give the share, and the two points only place it. In the first case 0.375
    // of the way from (100, 50) to (140, 20) is (115, 38.75).
    const QPointF p = marchPoint(a, from, to, c.f);
    const QPointF expected = from + (to - from) * c.along;
    EXPECT_NEAR(p.x(), expected.x(), 1e-9);
    EXPECT_NEAR(p.y(), expected.y(), 1e-9);
  }
}

TEST(MapOverlayPartsTest, DepositColours) {
  // A key without a colour of its own, such as bauxite, gets opaque white.
  const std::pair<const char*, unsigned int> cases[] = {
      {"oil", 0xFFF59E0B},     {"gas", 0xFFFB923C},
      {"coal", 0xFF9CA3AF},    {"iron", 0xFFF87171},
      {"copper", 0xFFFDBA74},  {"gold", 0xFFFDE047},
      {"lithium", 0xFF86EFAC}, {"rare_earths", 0xFFC4B5FD},
      {"uranium", 0xFFA3E635}, {"phosphate", 0xFFE5E7EB},
      {"timber", 0xFF4ADE80},  {"fish", 0xFF67E8F9},
      {"bauxite", 0xFFFFFFFF}, {"", 0xFFFFFFFF},
  };
  for (const auto& [key, colour] : cases) EXPECT_EQ(depositColour(key).rgba(), colour) << key;
}

// A line from x = 10 along y = 10, read back pixel by pixel.
QImage dashes(const std::function<void(QPainter&)>& draw) {
  QImage image(120, 20, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  QPainter p(&image);
  draw(p);
  return image;
}

TEST(MapOverlayPartsTest, DashesRunAndSlideTowardsTheStart) {
  // Flat caps keep each dash at its nominal length. Round or square caps would add 1 px at both
  // ends with this pen and narrow the gaps that are tested.
  const QPen white(Qt::white, 2, Qt::SolidLine, Qt::FlatCap);
  struct Case {
    double t;
    int x;  // from the start
    bool drawn;
  };
  // Dashes of 9 and gaps of 6; by t = 0.1 the pattern has slid 3 px towards the start.
  const Case cases[] = {{0, 4, true},   {0, 12, false},  {0, 19, true},   {0, 80, true},    {0, 87, false},
                        {0.1, 4, true}, {0.1, 8, false}, {0.1, 14, true}, {0.1, 23, false}, {0.5, 4, true}};
  // The pattern repeats every 15 px, and a pixel is drawn when its rest is below 9. At t = 0, x =
  // 19 leaves 4 and is drawn, x = 87 leaves 12 and is not. At t = 0.1, x = 8 reads the pattern at
  // 11, a gap. At t = 0.5 it has slid 15 px, one whole period, and looks as it did at 0.
  for (const Case& c : cases) {
    const QImage image =
        dashes([&](QPainter& p) { drawDashedLine(p, QPointF(10, 10), QPointF(100, 10), white, c.t); });
    EXPECT_EQ(image.pixelColor(10 + c.x, 10) == Qt::white, c.drawn) << "t " << c.t << " x " << c.x;
  }
  // A line of 0.9 px is too short to be drawn at all; even its first pixel stays black.
  const QImage none =
      dashes([&](QPainter& p) { drawDashedLine(p, QPointF(10, 10), QPointF(10.9, 10), white, 0); });
  EXPECT_EQ(none.pixelColor(10, 10), QColor(Qt::black));

  // Still dashes of 6 with gaps of 4 along a path.
  QPainterPath path(QPointF(10, 10));
  path.lineTo(100, 10);
  // This pattern takes no time and repeats every 10 px: x = 83 leaves 3, inside a dash, and x = 17
  // leaves 7, in a gap.
  const QImage still = dashes([&](QPainter& p) { drawDashedPath(p, path, white); });
  for (const auto& [x, drawn] : {std::pair{3, true}, std::pair{8, false}, std::pair{13, true},
                                 std::pair{17, false}, std::pair{83, true}}) {
    EXPECT_EQ(still.pixelColor(10 + x, 10) == Qt::white, drawn) << "x " << x;
  }
}

TEST(MapOverlayPartsTest, AGlyphIsCentredOnItsPoint) {
  for (const double ratio : {1.0, 2.0}) {
    // The image has ratio times as many pixels each way, while the painter still works in a square
    // of 60 units. The ratio must be set before the painter opens.
    QImage image(QSize(60, 60) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter p(&image);
    drawGlyph(p, iconNamed("circle"), QPointF(30, 30), Qt::white, 20);
    p.end();
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        // Grows a box around the bright pixels; those at half brightness or less, the soft rim,
        // are left out.
        if (qRed(image.pixel(x, y)) > 128) ink |= QRect(x, y, 1, 1);
      }
    }
    // Without ink the box has no centre worth comparing, so the case stops here.
    ASSERT_FALSE(ink.isEmpty());
    // Pixels are turned back into the painter's units, so both ratios are held to the same centre
    // of 30.
    const QPointF centre = QRectF(ink).center() / ratio;
    EXPECT_NEAR(centre.x(), 30, 1) << ratio;
    EXPECT_NEAR(centre.y(), 30, 1) << ratio;
    EXPECT_NEAR(ink.width() / ratio, 16.7, 2) << ratio;  // the font's circle fills 5/6 of its square
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::test
