/*
 * Lets the player choose a strike target in two steps, first a country at war and then a place in
 * it, or a province picked on the map. The step lives in state_: choose changes it, and rebuild_
 * asks strikeSheetView what to show and swaps in a whole new sheet. The place step pairs a list
 * model with a painting delegate, and refilter_ refills that model as the search text changes.
 * Both ways of picking end in finish, which closes the route with a StrikeAim that
 * pickStrikeTarget unpacks for its caller.
 */
#include "features/navy_air/strike_target_sheet.h"

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "game/services/audio_service.h"
#include "ui/card_list.h"
#include "ui/era_card.h"
#include "ui/flags.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/navigator_game_entry.h"
#include "ui/sheet_body.h"
#include "ui/still_shown.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/navy_air/strike_system.h"
#include "model/game_state.h"

namespace dravik {
namespace {

// A row is 92 high plus a gap of 6, so 98 in all. CityTile::sizeHint and the CardList are both
// given that sum, and paint leaves the gap empty; the three have to stay in step.
constexpr int kStrikeTileHeight = 92;
constexpr int kStrikeTileGap = 6;

}  // namespace

// ---- The place list: rows made as they scroll into view ---------------------------------------

class StrikePlaceModel : public QAbstractListModel {
 public:
  // The starting province is kept only to work out each tile's distance, and may be absent.
  StrikePlaceModel(GameController& controller, std::optional<std::int64_t> fromProvince, QObject* parent)
      : QAbstractListModel(parent), controller_(&controller), fromProvince_(fromProvince) {}

  // Replaces the whole list. The reset calls tell the view that its old indexes are void, which
  // matters because rows are addressed purely by position.
  void reset(std::vector<StrikeAim> places) {
    beginResetModel();
    places_ = std::move(places);
    // One empty slot per place: this drops tiles cached for the previous list and keeps both
    // vectors the same length, as tile() needs.
    tiles_.assign(places_.size(), std::nullopt);
    endResetModel();
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    // A flat list: no row has children, so any valid parent has zero rows.
    return parent.isValid() ? 0 : static_cast<int>(places_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    // CityTile paints the rows without asking for these roles; they supply the title as text, for
    // example to a screen reader.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return tile(index.row()).title;
    return {};
  }
  // The reference points into places_, so it is valid only until the next reset. A row out of
  // range throws.
  const StrikeAim& aim(int row) const { return places_.at(static_cast<std::size_t>(row)); }
  /// Built on first use only, so a long list costs only the rows that are drawn.
  const CityTileModel& tile(int row) const {
    // Fills the cache from a const method, which is why tiles_ is mutable. A filled slot is not
    // refreshed until the next reset.
    std::optional<CityTileModel>& slot = tiles_.at(static_cast<std::size_t>(row));
    if (!slot) {
      const StrikeAim& a = aim(row);
      // Without a controller there is no world to read, so the tile falls back to the place's name
      // alone, with no tags.
      slot = controller_
                 ? cityTileModel(*controller_, a,
                                 strikeDistance(*controller_, fromProvince_, static_cast<int>(a.province)))
                 : CityTileModel{.aim = a, .title = a.name};
    }
    return *slot;
  }

 private:
  QPointer<GameController> controller_;
  std::optional<std::int64_t> fromProvince_;
  std::vector<StrikeAim> places_;
  mutable std::vector<std::optional<CityTileModel>> tiles_;
};

namespace {

void _strikePaintTag(QPainter& painter, const QRectF& box, const Tag& tag, Qt::LayoutDirection dir) {
  // Pen, brush and font are changed and not put back; the save and restore in CityTile::paint
  // cover that.
  painter.setPen(QPen(withOpacity(tag.color, 0.40), 1));
  painter.setBrush(withOpacity(tag.color, 0.14));
  // Moving the edges in by half a pixel centres the 1-pixel outline on pixels, so it is not cut at
  // the box's edge.
  painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  painter.setPen(tag.color);
  painter.setFont(kitFont(10.5 * 4 / 3, 700));
  QTextOption option(Qt::AlignCenter);
  option.setTextDirection(dir);
  painter.drawText(box, tag.text, option);
}

// Has to use the same font as _strikePaintTag, or the text would not fit its box. The extra 16
// leaves 8 on each side of the centred text.
double _strikeTagWidth(const Tag& tag) {
  return QFontMetricsF(kitFont(10.5 * 4 / 3, 700)).horizontalAdvance(tag.text) + 16;
}

/// One place: icon, name, province line and tags, and the target mark at the end.
class CityTile : public QStyledItemDelegate {
 public:
  // Holds the model by reference, so the model must exist for as long as rows can be painted.
  // _cities puts both under the same body for that reason.
  CityTile(const StrikePlaceModel& model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return {200, kStrikeTileHeight + kStrikeTileGap};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // This call is what builds a tile, at the first painting of its row.
    const CityTileModel& tile = model_.tile(index.row());
    const Qt::LayoutDirection dir = option.direction;
    const QRect whole = option.rect.adjusted(0, 0, 0, -kStrikeTileGap);
    // All positions below are worked out from left to right, and this mirrors them inside the card
    // for right-to-left layouts. In a card from 0 to 299, the 26-wide icon at 12 is moved to 262.
    const auto visual = [&](QRectF r) { return QRectF(QStyle::visualRect(dir, whole, r.toRect())); };
    painter->save();
    paintEraCardRow(*painter, option, whole);

    const int left = whole.left();
    const int top = whole.top();
    const QColor iconColor = tile.aim.capital ? argb(Kit::amber) : argb(Kit::grey);
    paintIcon(*painter, visual(QRectF(left + 12, top + 12, 26, 26)),
              iconNamed(tile.aim.capital ? "account_balance" : "location_city"), 24, iconColor);
    // Centred vertically: in a card 92 high the 24-high mark starts 34 below the top.
    paintIcon(*painter, visual(QRectF(whole.right() - 12 - 24, top + (whole.height() - 24) / 2.0, 24, 24)),
              iconNamed("gps_fixed"), 22, argb(Kit::red));

    const double textLeft = left + 12 + 26 + 10;
    // The text gets what is left between the two icons. In a card 360 wide starting at 0, the text
    // begins at 48, right() is 359, and the width is 359 - 12 - 24 - 8 - 48 = 267.
    const double textWidth = whole.right() - 12 - 24 - 8 - textLeft;
    QTextOption lineOption(Qt::AlignLeading | Qt::AlignVCenter);
    lineOption.setTextDirection(dir);
    lineOption.setWrapMode(QTextOption::NoWrap);
    const QFont nameFont = kitFont(15, 800);
    const QFontMetricsF nameFm(nameFont);
    painter->setFont(nameFont);
    painter->setPen(Qt::white);
    const QString name = tile.aim.name;
    // The name takes only the width it needs, because the capital's label starts where it ends.
    // The extra 1 keeps rounding from eliding a name that fits; a longer name is capped at the
    // text width and elided.
    const double nameW = std::min(nameFm.horizontalAdvance(name) + 1, textWidth);
    painter->drawText(visual(QRectF(textLeft, top + 8, nameW, 24)),
                      nameFm.elidedText(name, Qt::ElideRight, nameW), lineOption);
    if (tile.aim.capital) {
      painter->setFont(kitFont(12, 800));
      painter->setPen(argb(Kit::amber));
      painter->drawText(visual(QRectF(textLeft + nameW, top + 8, std::max(0.0, textWidth - nameW), 24)),
                        QStringLiteral("  العاصمة"), lineOption);
    }
    const QFont subFont = kitFont(12, 500);
    painter->setFont(subFont);
    painter->setPen(argb(Kit::grey));
    painter->drawText(visual(QRectF(textLeft, top + 33, textWidth, 20)),
                      QFontMetricsF(subFont).elidedText(tile.provinceLine, Qt::ElideRight, textWidth),
                      lineOption);
    double x = textLeft;
    for (const Tag& tag : tile.tags) {
      // The last tag is narrowed to the space left. With 267 to fill and tags 100 wide, they start
      // at 0, 106 and 212, and the third gets 55.
      const double w = std::min(_strikeTagWidth(tag), textLeft + textWidth - x);
      // At 16 or less only the padding of _strikeTagWidth would fit, so this tag and those after
      // it are left out. It also catches a negative rest.
      if (w <= 16) break;
      _strikePaintTag(*painter, visual(QRectF(x, top + 58, w, 22)), tag, dir);
      x += w + 6;
    }
    painter->restore();
  }

 private:
  const StrikePlaceModel& model_;
};

/// A row of the country step: flag, name over its figures, a chevron.
class StrikeCountryButton : public EraCardButton {
 public:
  StrikeCountryButton(const StrikeCountryRow& row, std::function<void()> choose, QWidget* parent)
      : EraCardButton(std::move(choose), parent) {
    setObjectName(QStringLiteral("strike-country-") + row.id);
    setText(row.name);
    setCursor(Qt::PointingHandCursor);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(10);
    line->addWidget(new CountryFlag(row.id, 24, argb(Kit::grey), std::nullopt, this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new LineText(row.name, kitFont(15, 800), Qt::white, this));
    auto* detail = new LineText(row.detail, kitFont(12, 500), argb(Kit::grey), this);
    // Builds on the name set at the top of the constructor, so that call has to come first.
    detail->setObjectName(objectName() + QStringLiteral("-detail"));
    texts->addWidget(detail);
    line->addLayout(texts, 1);
    line->addWidget(new IconView(iconNamed("chevron_left"), 22, argb(Kit::grey), this));
  }
};

}  // namespace

// ---- The sheet ----------------------------------------------------------------------------------

StrikeTargetSheet::StrikeTargetSheet(GameController& controller, std::optional<std::int64_t> fromProvince,
                                     QString title, SheetRoute& route, QWidget* parent)
    : QWidget(parent),
      controller_(&controller),
      fromProvince_(fromProvince),
      title_(std::move(title)),
      route_(&route) {
  setObjectName(QStringLiteral("strike-target-sheet"));
  frame_ = new QVBoxLayout(this);
  frame_->setContentsMargins(0, 0, 0, 0);
  // Needs frame_, into which the first step is placed.
  rebuild_();
}

// Moves between the steps: a country leads to its places, no country leads back to the country
// list. The search is cleared because the next place step starts with an empty search box, and
// leftover text would filter its list unseen.
void StrikeTargetSheet::choose(std::optional<int> country) {
  state_.country = country;
  state_.search.clear();
  rebuild_();
}

// The single way a choice leaves the sheet. If the route is already gone, nothing is reported from
// here.
void StrikeTargetSheet::finish(const StrikeAim& aim) {
  if (route_) route_->close(QVariant::fromValue(aim));
}

// Puts next in the place of shown and updates the caller's pointer through the reference, so the
// caller must not use the old widget afterwards.
void swapStepSheet(QVBoxLayout* frame, QWidget*& shown, QWidget* next, bool visible) {
  if (shown) {
    frame->removeWidget(shown);
    shown->hide();
    // Deletion waits for the event loop because the swap is often started by a button inside the
    // old sheet, which is still handling its click. Hiding it first keeps both sheets from being
    // visible together until then.
    shown->deleteLater();
  }
  shown = next;
  frame->addWidget(next);
  // A child added to a parent that is already visible stays hidden until shown. During
  // construction visible is false, and the sheet appears together with its parent.
  if (visible) next->show();
}

void StrikeTargetSheet::rebuild_() {
  if (!controller_) return;
  const StrikeSheetView view = strikeSheetView(*controller_, state_.country, title_);
  // The view decides which country is really shown, which may differ from the one asked for.
  // Writing it back keeps refilter_ working on the same country as the page.
  state_.country = view.country;
  // Both point into the step about to be discarded. They stay null unless _cities sets them again,
  // and refilter_ does nothing while model_ is null.
  countLine_ = nullptr;
  model_ = nullptr;
  QWidget* body = nullptr;
  switch (view.body) {
    case StrikeSheetView::Body::empty: {
      auto* hint =
          new EmptyHint(QStringLiteral("لا يوجد عدو حالياً. الضربات متاحة فقط ضد دول في حالة حرب معك."),
                        iconNamed("gps_off"));
      hint->setObjectName(QStringLiteral("strike-empty"));
      body = hint;
      break;
    }
    case StrikeSheetView::Body::countries:
      body = _countries();
      break;
    case StrikeSheetView::Body::places:
      // Relies on strikeSheetView naming a country whenever it asks for the place step.
      body = _cities(*view.country);
      break;
  }
  std::vector<QWidget*> actions;
  if (view.countriesButton) {
    auto* back = new GhostButton({.label = QStringLiteral("الدول"),
                                  .action = [this] { choose(std::nullopt); },
                                  .icon = iconNamed("arrow_forward"),
                                  .compact = true});
    back->setObjectName(QStringLiteral("strike-countries"));
    actions.push_back(back);
  }
  auto* sheet = new GameSheet({.title = view.title,
                               .icon = iconNamed("gps_fixed"),
                               .iconColor = argb(Kit::red),
                               .child = body,
                               .actions = std::move(actions)});
  sheet->setObjectName(QStringLiteral("strike-sheet-frame"));
  swapStepSheet(frame_, shown_, sheet, isVisible());
  // The sheet takes the height of its new step once the step is laid out.
  if (route_) {
    QPointer<SheetRoute> route(route_);
    // Queued so that it runs after the swap has finished. With this widget as context the call is
    // dropped if the widget is destroyed first, and the route is tested separately because it may
    // have closed meanwhile.
    QMetaObject::invokeMethod(
        this,
        [route] {
          if (route) route->relayout();
        },
        Qt::QueuedConnection);
  }
}

QWidget* StrikeTargetSheet::_countries() {
  QVBoxLayout* column = nullptr;
  QScrollArea* scroll = scrollingColumn(column, 14);
  scroll->setObjectName(QStringLiteral("strike-country-step"));
  column->setSpacing(8);
  QLabel* step = plainLabel(QStringLiteral("الخطوة 1 من 2: اختر الدولة المعادية"), 13, 600, argb(Kit::grey));
  step->setObjectName(QStringLiteral("strike-step-line"));
  column->addWidget(step);
  QPointer<StrikeTargetSheet> self(this);
  for (const StrikeCountryRow& row : strikeCountryRows(*controller_)) {
    // Copied because the row ends with the loop, while the button's handler runs later.
    const int country = row.country;
    column->addWidget(new StrikeCountryButton(
        row,
        [self, country] {
          // This replaces the step that holds the very button being clicked; swapStepSheet's
          // delayed deletion is what allows it.
          if (self) self->choose(country);
        },
        column->parentWidget()));
  }
  column->addStretch(1);
  return scroll;
}

// Builds the place step and sets countLine_ and model_ as it goes. Both must be in place before
// refilter_ is called near the end, which fills the list for the first time.
QWidget* StrikeTargetSheet::_cities(int country) {
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("strike-place-step"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(14, 4, 14, 8);
  column->setSpacing(8);

  auto* searchRow = new QHBoxLayout;
  searchRow->setSpacing(8);
  auto* searchColumn = new QVBoxLayout;
  searchColumn->setContentsMargins(0, 0, 0, 0);
  QLineEdit* field = addSearchBox(searchColumn, body, QStringLiteral("strike-search-box"),
                                  QStringLiteral("strike-search"), QStringLiteral("ابحث عن مدينة"));
  searchRow->addLayout(searchColumn, 1);
  QPointer<StrikeTargetSheet> self(this);
  auto* fromMap = new GhostButton({.label = QStringLiteral("من الخريطة"),
                                   .action =
                                       [self, country] {
                                         if (self) self->_fromMap(country);
                                       },
                                   .icon = iconNamed("map"),
                                   .compact = true},
                                  body);
  fromMap->setObjectName(QStringLiteral("strike-from-map"));
  searchRow->addWidget(fromMap);
  column->addLayout(searchRow);

  countLine_ = plainLabel(QString(), 13, 600, argb(Kit::grey), body);
  countLine_->setObjectName(QStringLiteral("strike-step-line"));
  column->addWidget(countLine_);

  // Belongs to this step's body, so each visit to the place step starts with a new model that goes
  // away with the step.
  model_ = new StrikePlaceModel(*controller_, fromProvince_, body);
  auto* list = new CardList(kStrikeTileHeight + kStrikeTileGap, body);
  list->setObjectName(QStringLiteral("strike-places"));
  list->setModel(model_);
  list->setItemDelegate(new CityTile(*model_, list));
  // The handler keeps this step's own model, since model_ is cleared or replaced whenever the
  // sheet moves to another step.
  StrikePlaceModel* model = model_;
  connect(list, &QListView::clicked, this, [self, model](const QModelIndex& index) {
    if (!self || !index.isValid()) return;
    sfx(Sfx::tap);
    // The row is looked up in the filtered list as it is now, the same one the user sees.
    self->finish(model->aim(index.row()));
  });
  column->addWidget(list, 1);
  refilter_();
  // Each change of the text filters from the full set again, not from the previous result, so
  // deleting letters brings places back.
  connect(field, &QLineEdit::textChanged, this, [this](const QString& text) {
    state_.search = text;
    refilter_();
  });
  return body;
}

void StrikeTargetSheet::refilter_() {
  // The model is null outside the place step, and countLine_ is set in the same step, so this one
  // test covers both.
  if (!controller_ || !state_.country || !model_) return;
  StrikePlaceStep step = strikePlaceStep(*controller_, *state_.country, state_.search);
  countLine_->setText(step.countLine);
  model_->reset(std::move(step.places));
}

// Picks the place on the map instead of from the list. The country decides the prompt and where
// the map opens; the validator judges a touched province by the world alone.
void StrikeTargetSheet::_fromMap(int country) {
  if (!controller_ || !route_) return;
  const GameState& state = controller_->state();
  const CountryDef& def = state.atlasRef().countries.at(static_cast<std::size_t>(country));
  // The map stays open for a while, so its validator watches the controller instead of assuming
  // that it is still there.
  const QPointer<GameController> target(controller_);
  MapPick pick{.prompt = QStringLiteral("المس مدينة أو إقليماً في ") + QString::fromStdString(def.nameAr),
               .validator = [target](std::int64_t province) -> std::optional<QString> {
                 // A returned text is a refusal. Without a game to check against, every province
                 // is refused.
                 if (!target) return QStringLiteral("هذا الإقليم ليس تابعاً لدولة في حرب معك");
                 return strikeMapRefusal(target->state(), static_cast<int>(province));
               },
               .confirmLabel = QStringLiteral("استهدف")};
  // The map is a page below the overlay: the sheet steps aside while it is open and comes back as it was.
  QPointer<SheetRoute> route(route_);
  QPointer<StrikeTargetSheet> self(this);
  route->hide();
  navigate(this, controller_.data(),
           OpenMap{.province = def.capitalProvince, .zoom = 3, .pick = std::move(pick)},
           [route, self](std::optional<std::int64_t> province) {
             // If the route or this sheet was destroyed while the map was open, there is nothing
             // to return to and the pick is dropped.
             if (!route || !self) return;
             route->show();
             route->raise();
             whenShown(self.data(), [self, province] {
               // Leaving the map without a province sends no aim: the sheet is back with its step
               // and search untouched, and the user can go on choosing.
               if (!province || !self->controller_) return;
               self->finish(strikeAimAt(*self->controller_, static_cast<int>(*province)));
             })();
           });
}

void pickStrikeTarget(QWidget* context, GameController& controller,
                      std::function<void(std::optional<StrikeAim>)> done, const QString& title,
                      std::optional<std::int64_t> fromProvince) {
  showPanelChoice(
      context, controller, 0.94,
      [title, fromProvince](GameController& game, SheetRoute& sheet) {
        return new StrikeTargetSheet(game, fromProvince, title, sheet);
      },
      [done](std::optional<QVariant> value) {
        // Stays empty when the sheet was closed without a choice or with some other kind of value,
        // so the caller gets an aim only if finish supplied one.
        std::optional<StrikeAim> chosen;
        if (value && value->canConvert<StrikeAim>()) chosen = value->value<StrikeAim>();
        if (done) done(chosen);
      });
}

void registerStrikeTargetSheet(Navigator& navigator) {
  addGameEntry<PickStrikeTarget>(
      navigator, [](QWidget* window, GameController& controller, const PickStrikeTarget& entry, auto done) {
        // The entry brings its own title and starting province, and done is passed straight on, so
        // opening through the navigator behaves like a direct call.
        pickStrikeTarget(window, controller, done, entry.title, entry.fromProvince);
      });
}

}  // namespace dravik
