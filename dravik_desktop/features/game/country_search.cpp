/*
 * Finds countries by name or id and moves the map to the chosen one. Each change of the text in
 * the sheet runs searchCountries and rebuilds the result rows; pressing a row or the return key
 * closes the sheet with the country's index as its value. The closing handler passes that index to
 * focusCountry, which frames the country's lands, sets the camera and selects its anchor province.
 * The same index addresses the atlas's country list and the game state's, so the two must stay in
 * step.
 */
#include "features/game/country_search.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <utility>

#include "core/arabic_letters.h"
#include "core/theme/accent_colors.h"
#include "game/game_controller.h"
#include "game/services/audio_service.h"
#include "ui/flags.h"
#include "ui/game_sheet.h"
#include "ui/map/map_camera.h"
#include "ui/map/map_geometry.h"
#include "ui/sheet_body.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "model/game_state.h"

namespace dravik {

// Brings spellings to one form so that they can be compared. Arabic vowel marks, the superscript
// alef and the stretching tatweel are dropped, the remaining letters go through foldedLetter, and
// Latin letters end in lower case.
QString foldArabic(const QString& text) {
  QString out;
  out.reserve(text.size());
  bool space = false;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if ((u >= 0x064B && u <= 0x0652) || u == 0x0670 || u == 0x0640) continue;
    if (c.isSpace()) {
      space = true;
      continue;
    }
    // A space is written only when a further letter follows and something stands before it.
    // Leading and trailing spaces thus vanish and inner runs shrink to one: "  a   b " becomes "a
    // b".
    if (space && !out.isEmpty()) out += QLatin1Char(' ');
    space = false;
    out += foldedLetter(c);
  }
  return out.toLower();
}

namespace {

// The tests run from strictest to loosest, because an exact match would also pass the later ones.
// With base 90 the results are 90 for the whole name, 70 for its start, 60 for the start of a
// later word and 40 for anywhere else. An empty q would match every name, so the caller rules it
// out first.
int nameScore(const QString& name, const QString& q, int base) {
  if (name == q) return base;
  if (name.startsWith(q)) return base - 20;
  if (name.contains(QLatin1Char(' ') + q)) return base - 30;
  if (name.contains(q)) return base - 50;
  return 0;
}

}  // namespace

std::vector<CountryHit> searchCountries(const WorldAtlas& atlas, const QString& query) {
  const QString q = foldArabic(query);
  std::vector<CountryHit> hits;
  if (q.isEmpty()) return hits;
  const QString upper = q.toUpper();
  for (const CountryDef& c : atlas.countries) {
    const int arabic = nameScore(foldArabic(QString::fromStdString(c.nameAr)), q, 90);
    // The lower base places an English match just behind an Arabic one of the same kind. For
    // "niger", Niger scores 85 as a whole name and Nigeria 65 as a prefix.
    const int english = nameScore(QString::fromStdString(c.nameEn).toLower(), q, 85);
    int score = std::max(arabic, english);
    const QString id = QString::fromStdString(c.id);
    // A full id beats any name, whose best is 90. The start of an id needs at least two letters
    // and only lifts the score to 50, so it does not lower a better name match.
    if (id == upper)
      score = 100;
    else if (q.size() >= 2 && id.startsWith(upper))
      score = std::max(score, 50);
    if (score > 0) hits.push_back({c.index, score});
  }
  // Equal scores and populations keep atlas order.
  std::stable_sort(hits.begin(), hits.end(), [&atlas](const CountryHit& a, const CountryHit& b) {
    // The better score comes first, then the larger population. The stored country index must
    // equal the position in atlas.countries for this lookup to be right.
    if (a.score != b.score) return a.score > b.score;
    return atlas.countries[static_cast<std::size_t>(a.country)].pop >
           atlas.countries[static_cast<std::size_t>(b.country)].pop;
  });
  return hits;
}

// Picks the province that stands for the country on the map: its capital if it still controls it,
// else its first home province under its control, else the first province it controls anywhere. A
// country that holds nothing falls back to its capital, so there is always an answer.
int countryAnchor(const GameState& state, int country) {
  const CountryDef& def = state.atlasRef().countries.at(static_cast<std::size_t>(country));
  const auto controls = [&state, country](int p) {
    return state.provinces.at(static_cast<std::size_t>(p)).controller() == country;
  };
  if (controls(def.capitalProvince)) return def.capitalProvince;
  for (int p : def.provinces)
    if (controls(p)) return p;
  for (const ProvinceState& p : state.provinces)
    if (p.controller() == country) return p.index;
  return def.capitalProvince;
}

QRectF countryViewRect(const GameState& state, const MapGeometry& geometry, int country) {
  const WorldAtlas& atlas = state.atlasRef();
  const std::vector<QRectF>& bounds = geometry.bounds();
  const auto boundsOf = [&bounds](int p) {
    // A province without recorded bounds yields an empty rectangle, which clip below treats as no
    // bounds.
    return static_cast<std::size_t>(p) < bounds.size() ? bounds[static_cast<std::size_t>(p)] : QRectF();
  };
  const auto size = [&atlas](int p) {
    // Half the side of a province's box, growing with the square root of its area. An area of
    // 10000 on an atlas 4007.5 wide gives 100 * 0.1 * 1.5 + 4 = 19, a box 38 across. The added 4
    // keeps tiny provinces visible, and the floor of 0 keeps the root valid.
    const double area = std::max(0.0, atlas.provinces.at(static_cast<std::size_t>(p)).area);
    return std::sqrt(area) * atlas.width / 40075.0 * 1.5 + 4;
  };
  const auto clip = [&boundsOf](int p, const QRectF& r) {
    // Trims the box to the province's own bounds. When the two do not overlap, the box is kept
    // whole so that the frame never receives an empty piece.
    const QRectF cut = r.intersected(boundsOf(p));
    return cut.width() > 0 && cut.height() > 0 ? cut : r;
  };
  const auto centre = [&atlas](int p) {
    const ProvinceDef& d = atlas.provinces.at(static_cast<std::size_t>(p));
    return QPointF(d.mapX, d.mapY);
  };
  const auto own = [&](int p) {
    const double s = size(p);
    const QPointF c = centre(p);
    return clip(p, QRectF(c.x() - s, c.y() - s, 2 * s, 2 * s));
  };

  std::vector<int> held;
  for (const ProvinceState& p : state.provinces)
    if (p.controller() == country) held.push_back(p.index);
  // A country without land is framed by its home provinces instead.
  if (held.empty()) held = atlas.countries.at(static_cast<std::size_t>(country)).provinces;
  std::vector<bool> inHeld(atlas.provinces.size(), false);
  for (int p : held) inHeld[static_cast<std::size_t>(p)] = true;

  const int anchor = countryAnchor(state, country);
  // Spreads from the anchor over neighbouring held provinces, breadth first. An entry in framed
  // marks a province as visited, so each is queued once.
  std::map<int, QRectF> framed{{anchor, own(anchor)}};
  std::deque<int> queue{anchor};
  QRectF frame = framed[anchor];
  while (!queue.empty()) {
    const int i = queue.front();
    queue.pop_front();
    for (int j : atlas.provinces.at(static_cast<std::size_t>(i)).neighbors) {
      if (!inHeld[static_cast<std::size_t>(j)] || framed.contains(j)) continue;
      // The neighbour's piece is the current one widened by twice the neighbour's size and cut to
      // the neighbour's bounds. A large province is therefore framed near the border it was
      // reached from, not necessarily in full.
      const double grow = 2 * size(j);
      const QRectF r = clip(j, framed[i].adjusted(-grow, -grow, grow, grow));
      framed[j] = r;
      frame = frame.united(r);
      queue.push_back(j);
    }
  }

  // Detached lands join only when they lie near the frame grown so far.
  std::vector<int> rest;
  for (int p : held)
    if (!framed.contains(p)) rest.push_back(p);
  // Repeats until a pass adds nothing, since each land that joins can bring the next within reach.
  // With the right edge at 100, a centre at 150 joins; if that moves the edge to 170, one at 220
  // joins in the next pass. Lands beyond 60 stay out, so a far possession does not force the view
  // wide.
  for (bool added = true; added;) {
    added = false;
    const QRectF edges = frame;
    for (auto it = rest.begin(); it != rest.end();) {
      const QPointF c = centre(*it);
      if (c.x() >= edges.left() - 60 && c.x() < edges.right() + 60 && c.y() >= edges.top() - 60 &&
          c.y() < edges.bottom() + 60) {
        frame = frame.united(own(*it));
        it = rest.erase(it);
        added = true;
      } else {
        ++it;
      }
    }
  }
  return frame;
}

double countryZoom(const QRectF& rect, const QSizeF& viewport, double fitScale) {
  // Without a usable viewport, frame or scale there is nothing to divide by, so a fixed zoom of 3
  // is returned.
  if (viewport.width() <= 0 || viewport.height() <= 0 || rect.left() >= rect.right() ||
      rect.top() >= rect.bottom() || fitScale <= 0)
    return 3;
  // The frame may fill three quarters of the width and half of the height; the tighter one
  // decides. A 100 by 50 frame in a 1000 by 800 viewport gives min(7.5, 8) = 7.5, and a fitScale
  // of 0.5 makes that a zoom of 15.
  const double fit =
      std::min(viewport.width() * 0.75 / rect.width(), viewport.height() * 0.5 / rect.height());
  return std::clamp(fit / fitScale, 1.5, 24.0);
}

void focusCountry(GameController& controller, int country) {
  const GameState& state = controller.state();
  const QRectF frame = countryViewRect(state, controller.map().geometry(), country);
  MapCamera& camera = controller.map().camera();
  camera.focus(frame.center(), countryZoom(frame, camera.viewport(), camera.fitScale()));
  const int anchor = countryAnchor(state, country);
  // The army selection survives only for the player's own army standing in the anchor province;
  // otherwise it is cleared.
  const Army* army = controller.selection().selectedArmy();
  if (!army || army->owner != state.player || army->province == anchor)
    controller.selection().selectArmy(std::nullopt);
  controller.selection().selectProvince(anchor);
}

// ---- The sheet ----------------------------------------------------------------------------------

namespace {

/// One result: flag, Arabic name with its marks, and the English name at the end.
class CountryRow : public EraCardButton {
 public:
  /// `latin`: the English name stands at the row's end.
  CountryRow(const CountryDef& country, bool isOurs, bool alive, bool latin, std::function<void()> choose,
             QWidget* parent)
      : EraCardButton(std::move(choose), parent) {
    setObjectName(QStringLiteral("country-result-") + QString::fromStdString(country.id));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);
    row->addWidget(
        new CountryFlag(QString::fromStdString(country.id), 18, QColor(0xFF64748B), std::nullopt, this));
    QString name = QString::fromStdString(country.nameAr);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(0);
    nameLine->addWidget(new LineText(name, kitFont(14, 700), Qt::white, this), 0);
    if (isOurs)
      nameLine->addWidget(
          plainLabel(QStringLiteral("  دولتنا"), 11, 700, QColor::fromRgba(Kit::amber), this));
    if (!alive) {
      QLabel* fallen =
          plainLabel(QStringLiteral("  لم تعد قائمة"), 11, 700, QColor::fromRgba(Kit::red), this);
      fallen->setObjectName(objectName() + QStringLiteral("-fallen"));
      nameLine->addWidget(fallen);
    }
    nameLine->addStretch(1);
    row->addLayout(nameLine, 1);
    if (!latin) return;
    // Isolated so the English name reads left to right inside the row.
    QLabel* english =
        plainLabel(QString::fromStdString(country.nameEn), 11, 500, QColor::fromRgba(Kit::grey), this);
    english->setObjectName(objectName() + QStringLiteral("-en"));
    english->setText(QChar(0x2066) + english->text() + QChar(0x2069));
    row->addWidget(english);
  }
};

// Returns a widget without a parent; the scroll area takes ownership of it. A missing controller
// gives no hits, so target is only dereferenced past the empty case.
QWidget* countryResults(const QString& query, const QPointer<GameController>& target, SheetRoute* route) {
  const std::vector<CountryHit> hits =
      target ? searchCountries(target->state().atlasRef(), query) : std::vector<CountryHit>{};
  if (hits.empty()) {
    // Blank input invites the player to type, while text that found nothing gets the "none" hint.
    const bool typed = !query.trimmed().isEmpty();
    auto* hint = typed ? new EmptyHint(QStringLiteral("لا توجد دولة بهذا الاسم"), iconNamed("search_off"))
                       : new EmptyHint(QStringLiteral("اكتب اسم الدولة لتنتقل إليها على الخريطة"),
                                       iconNamed("public"));
    hint->setObjectName(typed ? QStringLiteral("country-none") : QStringLiteral("country-typing"));
    return hint;
  }
  const GameState& state = target->state();
  // The English names beside the Arabic ones only for a player who typed in Latin letters.
  const bool latin = std::any_of(query.begin(), query.end(), [](QChar ch) {
    return ch.isLetter() && ch.script() == QChar::Script_Latin;
  });
  auto* list = new QWidget;
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  QPointer<SheetRoute> sheet(route);
  for (const CountryHit& hit : hits) {
    const CountryDef& def = state.atlasRef().countries.at(static_cast<std::size_t>(hit.country));
    // A country beyond the end of the state's list is shown as fallen.
    const bool alive = static_cast<std::size_t>(hit.country) < state.countries.size() &&
                       state.countries[static_cast<std::size_t>(hit.country)].alive;
    const int index = hit.country;
    column->addWidget(new CountryRow(
        def, hit.country == state.player, alive, latin,
        [sheet, index] {
          if (sheet) sheet->close(QVariant(index));
        },
        list));
  }
  column->addStretch(1);
  return list;
}

}  // namespace

void showCountrySearch(QWidget* context, GameController& controller,
                       std::function<void(std::optional<std::int64_t>)> done) {
  const QPointer<GameController> target(&controller);
  SheetRoute* route = showGameSheet(
      context,
      [target](SheetRoute& sheet) -> QWidget* {
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(14, 4, 14, 12);
        column->setSpacing(10);
        QLineEdit* field =
            addSearchBox(column, body, QStringLiteral("country-search-box"), QStringLiteral("country-search"),
                         QStringLiteral("اسم الدولة: مصر، اليابان، البرازيل…"));
        auto* scroll = new QScrollArea(body);
        makeClearScroll(scroll);
        column->addWidget(scroll, 1);
        SheetRoute* route = &sheet;
        auto fill = [scroll, target, route](const QString& query) {
          // The old results are hidden at once but deleted later, from the event loop, so that a
          // row still handling an event is not destroyed under it.
          if (QWidget* old = scroll->takeWidget()) {
            old->hide();
            old->deleteLater();
          }
          scroll->setWidget(countryResults(query, target, route));
        };
        fill(QString());
        QObject::connect(field, &QLineEdit::textChanged, body, fill);
        QPointer<SheetRoute> sheetPtr(route);
        // Return chooses the best hit, searching the current text again. With no hits the sheet
        // stays open.
        QObject::connect(field, &QLineEdit::returnPressed, body, [field, target, sheetPtr] {
          if (!target || !sheetPtr) return;
          const std::vector<CountryHit> hits = searchCountries(target->state().atlasRef(), field->text());
          if (!hits.empty()) sheetPtr->close(QVariant(hits.front().country));
        });
        field->setFocus();
        return new GameSheet({.title = QStringLiteral("ابحث عن دولة"),
                              .icon = iconNamed("travel_explore"),
                              .iconColor = QColor::fromRgba(Kit::sky),
                              .child = body});
      },
      0.75,
      [target, done](std::optional<QVariant> value) {
        // Stays empty when the sheet closes without a value. The map moves before done is told.
        std::optional<std::int64_t> chosen;
        if (value && value->canConvert<int>()) chosen = value->toInt();
        if (chosen && target) focusCountry(*target, static_cast<int>(*chosen));
        if (done) done(chosen);
      });
  // When no sheet was opened the closing handler does not run, so done is answered here with no
  // choice.
  if (!route && done) done(std::nullopt);
}

}  // namespace dravik
