// The widgets of the buildings sheet: its tab bar and chips, the rows of our
// buildings, the city cards and the catalogue cards, drawn from the state's
// view models and sending their commands through runAct.
#include <QAbstractButton>
#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QVariant>

#include <memory>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/game/act.h"
#include "features/game/game_controller.h"
#include "features/game/rush.h"
#include "features/game/sheet_body.h"
#include "features/panels/buildings_sheet.h"
#include "features/panels/capacity_panel.h"
#include "features/panels/live_page.h"
#include "game/services/audio_service.h"
#include "ui/chip_wrap.h"
#include "ui/game_sheet.h"
#include "ui/game_sheet_panel.h"
#include "ui/icons.h"
#include "ui/navigator_game_entry.h"
#include "ui/tinted_icon_button.h"
#include "ui/still_shown.h"
#include "ui/underlined_tab.h"
#include "ui/widgets.h"

#undef slots
#include "engine/economy_system.h"
#include "engine/sim.h"
#include "model/enum_table.h"
#include "model/game_state.h"
#include "rules/buildings.h"

namespace dravik {
namespace {

// The text ends up in object names such as "building-group-" or "new-cost-" plus the key, so a
// change in what toName returns renames those widgets.
QString _bvKey(BuildingType type) {
  return qtext(toName(type));
}

QString _bvKey(BuildingCategory category) {
  return qtext(toName(category));
}

// plainLabel with wrapping switched on, for hints, summaries, refusals and damage texts that can
// need several lines in a narrow sheet.
QLabel* _bvLabel(const QString& text, double size, int weight, const QColor& color, QWidget* parent) {
  QLabel* label = plainLabel(text, size, weight, color, parent);
  label->setWordWrap(true);
  return label;
}

/// A category chip: icon and label; the chosen one filled teal with both in black.
class _BuildingsChip : public QAbstractButton {
 public:
  // A chip without a category takes the grid icon, and a tap on it hands that empty category on to
  // setFilter. The look is fixed here: paintEvent reads selected_, not isChecked(), so a tap
  // changes nothing on this chip. The new look comes with the new row that drawChips_ builds.
  _BuildingsChip(const BuildingsChipView& chip, QWidget* parent)
      : QAbstractButton(parent),
        icon_(chip.category ? capacityCategoryIcon(*chip.category) : iconNamed("grid_view")),
        selected_(chip.selected) {
    setObjectName(QStringLiteral("buildings-chip-") + chip.key);
    setText(chip.label);
    setCheckable(true);
    setChecked(chip.selected);
    setCursor(Qt::PointingHandCursor);
  }
  QSize sizeHint() const override {
    // The fixed part is 12 before the icon, 18 for the icon, 6 between and 14 after the text, 50
    // in all. A text 60.7 wide is cut to 60 and gives a chip of 110. paintEvent then leaves the
    // text 110 - 46 = 64, so the lost fraction doesn't clip it. Change these numbers together with
    // the rectangles in paintEvent.
    return {static_cast<int>(KitText(12.5, 700).advance(text())) + 12 + 18 + 6 + 14, 34};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel keeps the whole 1 px outline inside the widget: at a width of 110 the box
    // runs from 0.5 to 109.5, and the pen covers 0 to 110. Without it half of the line would be
    // cut off at the edges.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(selected_ ? argb(Kit::teal) : withAlpha(Kit::teal, 0.45), 1));
    p.setBrush(selected_ ? argb(Kit::teal) : withAlpha(Kit::teal, 0.06));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const QColor content = selected_ ? QColor(Qt::black) : argb(Kit::teal);
    const Qt::LayoutDirection dir = layoutDirection();
    const QRect whole = rect();
    // Rectangles below are written for left to right, and visualRect mirrors them when the layout
    // runs right to left. In a chip 110 wide the icon at x 12, width 18, moves to x 80, which
    // leaves the same 12 at the right edge.
    auto visual = [&](QRectF r) { return QRectF(QStyle::visualRect(dir, whole, r.toRect())); };
    paintIcon(p, visual(QRectF(12, (whole.height() - 18) / 2.0, 18, 18)), icon_, 16, content);
    QTextOption option(Qt::AlignLeading | Qt::AlignVCenter);
    option.setTextDirection(dir);
    option.setWrapMode(QTextOption::NoWrap);
    p.setPen(selected_ ? QColor(Qt::black) : QColor(Qt::white));
    KitText(12.5, 700).draw(p, visual(QRectF(36, 0, whole.width() - 46, whole.height())), text(), option);
  }

 private:
  Icon icon_;
  bool selected_;
};

/// A rounded box tinted with a colour, around its layout.
class _BuildingsBox : public QWidget {
 public:
  _BuildingsBox(QColor fill, QColor border, QWidget* parent)
      : QWidget(parent), fill_(std::move(fill)), border_(std::move(border)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An invalid colour is how a caller leaves a part out: no border is drawn, and the fill falls
    // back to eraCardColor(), asked for at each paint. groupCard_ passes {} for both, _bvNewCard
    // passes {} for the fill.
    painter.setPen(border_.isValid() ? QPen(border_, 1) : QPen(Qt::NoPen));
    painter.setBrush(fill_.isValid() ? fill_ : eraCardColor());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  }

 private:
  QColor fill_;
  QColor border_;
};

/// A header that folds its body in and out, with a chevron at the end. The body is filled by `fill` when
/// it first opens, so a folded group of a large country builds none of its rows. The header's content is
/// filled in place (`content()`), not built elsewhere and moved in: a move restyles the moved tree again.
class _BuildingsFold : public QAbstractButton {
 public:
  // The body is not a child in the fold's own layout: the caller creates it, places it below the
  // header and has to fill its own layout with both. The fold only shows or hides it. `toggled`
  // hears of later clicks, not of the state the fold starts in.
  _BuildingsFold(QWidget* body, bool open, std::function<void()> fill, std::function<void(bool)> toggled,
                 QWidget* parent)
      : QAbstractButton(parent), body_(body), open_(open), fill_(std::move(fill)), toggled_(std::move(toggled)) {
    // A button's own policy would make its full width its least: the header must shrink with the sheet.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    content_ = new QWidget(this);
    row->addWidget(content_, 1);
    chevron_ = new IconView(iconNamed(open ? "expand_less" : "expand_more"), 22, argb(Kit::grey), this);
    row->addWidget(chevron_, 0, Qt::AlignVCenter);
    // A fold that starts open runs `fill` right here, inside the constructor. Whatever `fill`
    // uses, such as the body's layout in unavailable_, has to exist before the fold is created.
    show_();
    connect(this, &QAbstractButton::clicked, this, [this] {
      open_ = !open_;
      show_();
      chevron_->setIcon(iconNamed(open_ ? "expand_less" : "expand_more"));
      if (toggled_) toggled_(open_);
    });
  }
  QSize sizeHint() const override { return layout()->sizeHint(); }
  QSize minimumSizeHint() const override { return layout()->minimumSize(); }
  QWidget* content() const { return content_; }

 protected:
  // QAbstractButton leaves paintEvent pure virtual, so it needs a body; the child widgets do the
  // drawing.
  void paintEvent(QPaintEvent*) override {}

 private:
  // Filled while still hidden: the new rows are then shown, and styled, with their body in one pass.
  void show_() {
    // The function is taken out of fill_ before it is called, so it runs at most once however
    // often the fold opens and closes; a second run would add the rows again. The captured list of
    // rows is freed when the call ends, so widgets built by it must copy what they need later.
    if (open_ && fill_) std::exchange(fill_, nullptr)();
    body_->setVisible(open_);
  }

  QWidget* content_ = nullptr;
  QWidget* body_;
  bool open_;
  std::function<void()> fill_;
  std::function<void(bool)> toggled_;
  IconView* chevron_ = nullptr;
};

/// A small chip of a city card: the type's icon and its text.
class _CityChip : public QWidget {
 public:
  _CityChip(int province, const CityChipView& chip, QWidget* parent)
      : QWidget(parent), icon_(buildingIcon(chip.type)), text_(chip.text) {
    setObjectName(QStringLiteral("city-chip-") + QString::number(province) + u'-' + _bvKey(chip.type));
  }
  QSize sizeHint() const override {
    // Beside the text the width holds 40. paintEvent draws the icon at 8 to 24 and starts the text
    // at 28, with 34 taken off the width: a text of 50 makes a chip of 90 and gets a box of 56.
    // Keep the two in step.
    return {static_cast<int>(QFontMetricsF(kitFont(12, 600)).horizontalAdvance(text_)) + 10 + 16 + 4 + 10, 26};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(withAlpha(Kit::teal, 0.3), 1));
    p.setBrush(withAlpha(Kit::teal, 0.08));
    p.drawRoundedRect(box, 8, 8);
    const Qt::LayoutDirection dir = layoutDirection();
    const QRect whole = rect();
    auto visual = [&](QRectF r) { return QRectF(QStyle::visualRect(dir, whole, r.toRect())); };
    paintIcon(p, visual(QRectF(8, (whole.height() - 16) / 2.0, 16, 16)), icon_, 15, argb(Kit::teal));
    QTextOption option(Qt::AlignLeading | Qt::AlignVCenter);
    option.setTextDirection(dir);
    option.setWrapMode(QTextOption::NoWrap);
    p.setFont(kitFont(12, 600));
    p.setPen(Qt::white);
    p.drawText(visual(QRectF(28, 0, whole.width() - 34, whole.height())), text_, option);
  }

 private:
  Icon icon_;
  QString text_;
};

/// Cards and groups built with a page, and then each time the reader nears the end of what is built: a
/// large country's page comes up with what fills the screen, not all of its hundreds of widgets.
constexpr int kBuiltFirst = 8;
// Both limits count the weight of pieces, not the pieces. lay_ stops before the sum would pass its
// limit, while more_ stops once its limit is reached, so a heavy piece can carry more_ past it.
constexpr int kBuiltMore = 8;

/// Adds `w` above the column's closing stretch.
void _bvAdd(QVBoxLayout* column, QWidget* w) {
  // The last item of the column must already be the stretch, or the widget lands above whatever is
  // last. With an intro label and the stretch the count is 2, so the widget goes in at index 1,
  // between them, and repeated calls keep their order.
  column->insertWidget(column->count() - 1, w);
}

/// The province's sheet from a tap on its name.
void _bvOpenProvince(QWidget* from, GameController* controller, int province) {
  navigate(from, controller, ShowProvinceSheet{.province = province});
}

}  // namespace

// ---- The frame ----------------------------------------------------------------------------------

_Buildings::_Buildings(GameController& controller, int firstTab, std::optional<BuildingCategory> category,
                       BuildCheckFn check, QWidget* parent)
    : QWidget(parent), controller_(&controller), state_(controller, category, std::move(check)) {
  setObjectName(QStringLiteral("buildings"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);

  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("buildings-tabs"));
  auto* across = new QHBoxLayout(bar);
  across->setContentsMargins(10, 0, 10, 0);
  across->setSpacing(2);
  // The order must follow the tab indexes that build_ compares with, since the same index picks
  // the key, the icon, the button and the page. The keys also name the pages further down.
  static constexpr const char* kKeys[] = {"ours", "cities", "new"};
  static constexpr const char* kIcons[] = {"apartment", "location_city", "add_business"};
  for (int i = 0; i < kBuildingsTabCount; ++i) {
    auto* button = new UnderlinedTab(kIcons[i], Kit::teal, bar);
    button->setObjectName(QStringLiteral("buildings-tab-") + QString::fromLatin1(kKeys[i]));
    // The sound belongs to the tap, not to switchTo, so the constructor's own call opens the first
    // tab silently.
    connect(button, &QAbstractButton::clicked, this, [this, i] {
      sfx(Sfx::tap);
      switchTo(i);
    });
    tabs_[static_cast<std::size_t>(i)] = button;
    across->addWidget(button);
  }
  across->addStretch(1);
  column->addWidget(bar);

  chipScroll_ = new QScrollArea(this);
  chipScroll_->setObjectName(QStringLiteral("buildings-chips"));
  chipScroll_->setFrameShape(QFrame::NoFrame);
  chipScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  chipScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chipScroll_->setWidgetResizable(true);
  chipScroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
  chipScroll_->viewport()->setAutoFillBackground(false);
  // A chip is 34 high and the row's margins add 4 above and 6 below, which makes exactly 44. A
  // taller chip or a wider margin needs this number changed too.
  chipScroll_->setFixedHeight(44);
  column->addWidget(chipScroll_);

  stack_ = new QStackedWidget(this);
  for (int i = 0; i < kBuildingsTabCount; ++i) {
    auto* page = new LivePage;
    page->setObjectName(QStringLiteral("buildings-page-") + QString::fromLatin1(kKeys[i]));
    pages_[static_cast<std::size_t>(i)] = page;
    stack_->addWidget(page);
    // Connected once for each page here, because the LivePage stays for the life of the sheet and
    // build_ only swaps what is inside it. Nearing the end leads through nearEnd_ to more_, which
    // builds the next pieces.
    whenNearScrollEnd(page, this, [this, i] { nearEnd_(i); });
  }
  column->addWidget(stack_, 1);

  drawBar_();
  drawChips_();
  connect(&controller, &GameController::changed, this, [this] {
    if (controller_ && !controller_->disposed()) redraw_();
  });
  // switchTo ignores an index out of range, so without the clamp a wrong firstTab would leave no
  // tab chosen. With it -1 opens the first tab and 9 the last.
  switchTo(std::clamp(firstTab, 0, kBuildingsTabCount - 1));
}

// An index out of range changes nothing: the tab that is open stays open. Both taps and the
// constructor come through here, so lazy_, the stack and the marks on the tabs stay in agreement.
void _Buildings::switchTo(int index) {
  if (index < 0 || index >= kBuildingsTabCount) return;
  lazy_.show(index);
  stack_->setCurrentIndex(index);
  // Every tab is set, not just the new one, so that the tab being left loses its mark.
  for (int i = 0; i < kBuildingsTabCount; ++i) tabs_[static_cast<std::size_t>(i)]->setChecked(i == index);
}

void _Buildings::setFilter(std::optional<BuildingCategory> filter) {
  state_.setFilter(filter);
  redraw_();
}

// The bar and the chips are redrawn at once, while the pages are left to lazy_, which hears that
// they are out of date. Both a change in the game and a new filter end up here.
void _Buildings::redraw_() {
  drawBar_();
  drawChips_();
  lazy_.changed();
}

void _Buildings::drawBar_() {
  // The cast below relies on the constructor, which puts nothing but UnderlinedTab widgets into
  // tabs_. The labels are read from the state again at each redraw, in tab order.
  const auto labels = state_.tabLabels();
  for (int i = 0; i < kBuildingsTabCount; ++i)
    static_cast<UnderlinedTab*>(tabs_[static_cast<std::size_t>(i)])->setLabel(labels[static_cast<std::size_t>(i)]);
}

// Builds a whole new row at each redraw instead of changing the chips in place, since a chip's
// look and category are fixed when it is made. The row has no parent until setWidget hands it to
// the scroll area, which then owns it.
void _Buildings::drawChips_() {
  auto* row = new QWidget;
  row->setAutoFillBackground(false);
  auto* across = new QHBoxLayout(row);
  across->setContentsMargins(12, 4, 12, 6);
  across->setSpacing(6);
  for (const BuildingsChipView& chip : state_.chips()) {
    auto* button = new _BuildingsChip(chip, row);
    // Copied out of the view because the list returned by chips() is gone after the loop, while
    // the click handler lives on with the button.
    const std::optional<BuildingCategory> category = chip.category;
    // Queued: the chip that was tapped goes with the row it stands in.
    connect(button, &QAbstractButton::clicked, this, [this, category] {
      sfx(Sfx::tap);
      QMetaObject::invokeMethod(this, [this, category] { setFilter(category); }, Qt::QueuedConnection);
    });
    across->addWidget(button);
  }
  across->addStretch(1);
  // Read before the old row is taken out, because the bar loses its range along with the row and
  // the position would be lost.
  const int at = chipScroll_->horizontalScrollBar()->value();
  // setWidget would delete the old row on the spot. Taking it out first and using deleteLater
  // keeps its chips alive until control is back in the event loop. On the first call there is no
  // old row and this step is skipped.
  if (QWidget* old = chipScroll_->takeWidget()) {
    old->hide();
    old->deleteLater();
  }
  chipScroll_->setWidget(row);
  // The bar limits the value to its range, so when the new row is shorter the view stops at its
  // end.
  chipScroll_->horizontalScrollBar()->setValue(at);
  chipRow_ = row;
}

// Draws one tab from the state's current view and puts it into the tab's page. The page functions
// use controller_ without a check and count on the one made here. oursPage_ and newPage_ call lay_
// themselves, so later_ already describes the new page when setPage swaps it in.
void _Buildings::build_(int index) {
  if (!controller_) return;
  const auto at = static_cast<std::size_t>(index);
  lazy_.drawn(index);
  QWidget* place = pages_[at]->place();
  pages_[at]->setPage(index == kBuildingsTabOurs    ? oursPage_(place)
                      : index == kBuildingsTabCities ? citiesPage_(place)
                                                     : newPage_(place));
}

void _Buildings::lay_(int index, QWidget* page, std::vector<Piece> pieces) {
  const auto at = static_cast<std::size_t>(index);
  Later& later = later_[at];
  // The pieces still waiting for the old page are dropped here. They hold plain pointers to that
  // page's column and body, so they must not run once it has been replaced.
  later = {.page = page, .pieces = std::move(pieces)};
  // A redraw builds at least what the page it replaces had built, so the reader's place holds.
  int weight = 0;
  // built_ counts pieces, not weight. With built_ at 0, a header of weight 0, three cards of
  // weight 1 and a group of 12 build the first four pieces: 3 + 12 is 15, over 8, so the group
  // waits. With built_ at 20 the first 20 pieces are built whatever they weigh, and a list of only
  // 5 stops at 5 and stores that as the new count.
  while (later.next < later.pieces.size() &&
         (later.next < built_[at] || weight + later.pieces[later.next].weight <= kBuiltFirst)) {
    weight += later.pieces[later.next].weight;
    later.pieces[later.next++].add();
  }
  built_[at] = later.next;
}

// Builds the next batch when the reader nears the end of the page. The controller may have gone
// since the page was laid out, so it is checked again before any piece runs.
void _Buildings::more_(int index) {
  const auto at = static_cast<std::size_t>(index);
  Later& later = later_[at];
  if (!later.page || !controller_ || controller_->disposed()) return;
  int weight = 0;
  // The weight is checked before a piece is added, so a waiting piece gets built however heavy it
  // is. At 7 a group of 12 still goes in and brings the sum to 19, after which the batch ends.
  while (later.next < later.pieces.size() && weight < kBuiltMore) {
    weight += later.pieces[later.next].weight;
    later.pieces[later.next++].add();
  }
  // Stored so that the next redraw builds this far again; otherwise the page would shrink under a
  // reader who has scrolled down.
  built_[at] = later.next;
}

void _Buildings::nearEnd_(int index) {
  const auto at = static_cast<std::size_t>(index);
  const Later& later = later_[at];
  if (later.page && later.next < later.pieces.size()) more_(index);
}

// A header weighs nothing, so lay_ still builds one that follows directly on a full first batch,
// while more_ leaves it for the next batch. The controller is checked inside the piece because it
// may run long after the page was made.
_Buildings::Piece _Buildings::header_(BuildingCategory category, QVBoxLayout* column, QWidget* body) {
  return {.add =
              [this, category, column, body] {
                if (controller_) _bvAdd(column, new CapacityHeader(*controller_, category, body));
              },
          .weight = 0};
}

// Finds the widget that runAct is given for its answers: the sheet this view stands in, or the
// window when it isn't in one. It is looked up for each command instead of being stored, so it
// follows the place the view has at that moment.
QWidget* _Buildings::answerPlace_() {
  if (SheetRoute* sheet = SheetRoute::of(this)) return sheet;
  return window();
}

void _Buildings::_upgrade(const BuildingRowView& row) {
  if (controller_) runAct(answerPlace_(), *controller_, row.upgrade, {.success = row.upgradeSuccess});
}

// The command and its success text are asked from the state at the tap, not taken from the card,
// so both fit the game as it is then. The build button of a card and the choice made in _pick both
// end here.
void _Buildings::_build(int province, BuildingType type) {
  if (!controller_) return;
  const auto [command, success] = state_.start(province, type);
  runAct(answerPlace_(), *controller_, command, {.success = success});
}

// The row's values are copied first because the answer comes later, when a redraw may have removed
// the row. After a yes the state is asked again whether it still shows the project: if it finished
// or was cancelled while the dialog stood open, no command is sent.
void _Buildings::_cancel(const ProjectRowView& row) {
  const int province = row.province;
  const BuildingType type = row.type;
  const GameCommand command = row.cancel;
  DialogService::current().confirm(this, row.cancelAsk, whenShown(this, [this, province, type, command](bool yes) {
                                     if (!yes || !controller_ || !state_.showsProject(province, type)) return;
                                     runAct(answerPlace_(), *controller_, command);
                                   }));
}

// Lets the player choose among the candidate provinces in a sheet of its own. The chosen row
// closes that sheet with its province number as the result, and the last callback turns the number
// into a build.
void _Buildings::_pick(BuildingType type, const std::vector<int>& candidates) {
  const std::vector<BuildPlaceView> places = state_.places(candidates, type);
  const QString title = QStringLiteral("أين تبني ") + qtext(buildingDef(type).name) + QStringLiteral("؟");
  showGameSheet(
      this,
      [places, title](SheetRoute& route) -> QWidget* {
        QVBoxLayout* column = nullptr;
        QScrollArea* scroll = scrollingColumn(column, 14);
        QWidget* inside = column->parentWidget();
        column->setSpacing(8);
        // The row's action outlives this function, so it holds the sheet by a guarded pointer and
        // does nothing once the sheet is gone.
        QPointer<SheetRoute> sheet(&route);
        for (const BuildPlaceView& place : places) {
          const int province = place.province;
          auto* row = new EraCardButton(
              [sheet, province] {
                if (sheet) sheet->close(QVariant(province));
              },
              inside);
          row->setObjectName(QStringLiteral("build-place-") + QString::number(province));
          row->setText(place.name);
          auto* across = new QHBoxLayout(row);
          across->setContentsMargins(14, 10, 14, 10);
          across->setSpacing(10);
          across->addWidget(new IconView(iconNamed("place"), 22, argb(Kit::teal), row));
          auto* texts = new QVBoxLayout;
          texts->setSpacing(2);
          texts->addWidget(new LineText(place.name, kitFont(14, 800), Qt::white, row));
          texts->addWidget(new LineText(place.line, kitFont(12, 500), argb(Kit::grey), row));
          across->addLayout(texts, 1);
          across->addWidget(plainLabel(place.cost, 13, 800, argb(Kit::amber), row));
          column->addWidget(row);
        }
        column->addStretch(1);
        return namedGameSheet(
            QStringLiteral("build-places"),
            {.title = title, .icon = iconNamed("place"), .iconColor = argb(Kit::teal), .child = scroll});
      },
      0.7, whenShown(this, [this, type](std::optional<QVariant> chosen) {
        // A sheet closed without a choice brings no value or an invalid one, and nothing is built.
        // toInt() alone would turn an invalid value into province 0.
        if (chosen && chosen->isValid()) _build(chosen->toInt(), type);
      }));
}

// ---- The first tab ------------------------------------------------------------------------------

QWidget* _Buildings::oursPage_(QWidget* place) {
  GameController& controller = *controller_;
  // Shared with the pieces built later.
  const auto view = std::make_shared<OursTabView>(state_.oursTab());
  auto* body = new QWidget(place);
  body->setObjectName(QStringLiteral("buildings-ours"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(14, 8, 14, 14);
  column->setSpacing(10);

  if (view->queueTitle) {
    auto* title = new SectionTitle(*view->queueTitle, iconNamed("construction"), nullptr, argb(Kit::amber), body);
    title->setObjectName(QStringLiteral("buildings-queue"));
    column->addWidget(title);
    column->addWidget(_bvLabel(QStringLiteral("البنية التحتية لا تدخل في هذا الحد: تُبنى وتُطوَّر في أي وقت."), 12, 500,
                               argb(Kit::grey), body));
  }
  // The running projects are built at once and in full, before the stretch goes in. Only the
  // sections below them are split into pieces.
  for (const ProjectRowView& project : view->projects) {
    const QString key = QString::number(project.province) + u'-' + _bvKey(project.type);
    auto* card = new _BuildingsBox(withAlpha(Kit::amber, 0.08), withAlpha(Kit::amber, 0.35), body);
    card->setObjectName(QStringLiteral("project-") + key);
    auto* inside = new QVBoxLayout(card);
    inside->setContentsMargins(12, 10, 12, 10);
    inside->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(new IconView(buildingIcon(project.type), 24, argb(Kit::amber), card));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new LineText(project.title, kitFont(14, 800), Qt::white, card));
    texts->addWidget(new LineText(project.subtitle, kitFont(12, 500), argb(Kit::grey), card));
    top->addLayout(texts, 1);
    top->addWidget(plainLabel(project.percent, 14, 800, argb(Kit::amber), card));
    IconButton* cancel = tintedIconButton("close", QStringLiteral("إلغاء"), argb(Kit::grey), card);
    cancel->setObjectName(QStringLiteral("project-cancel-") + key);
    // The project is captured as a copy, so the handler doesn't depend on the view it was drawn
    // from.
    connect(cancel, &QAbstractButton::clicked, this, [this, project] { _cancel(project); });
    top->addWidget(cancel);
    inside->addLayout(top);
    inside->addWidget(new MeterBar(project.progress, argb(Kit::amber), 7, card));
    if (project.rushKey) {
      auto* rush = new RushButton(controller, *project.rushKey, card);
      rush->setObjectName(QStringLiteral("project-rush-") + key);
      inside->addWidget(rush, 0, Qt::AlignLeading);
    }
    column->addWidget(card);
  }
  if (view->empty) column->addWidget(new EmptyHint(*view->empty, iconNamed("apartment"), body));

  // The stretch has to be in place before lay_ runs, since _bvAdd inserts each piece just above
  // the last item.
  column->addStretch(1);
  std::vector<Piece> pieces;
  for (OursSectionView& section : view->sections) {
    const BuildingCategory category = section.category;
    pieces.push_back(header_(category, column, body));
    // Each piece points at a group inside the shared view and also holds the view itself, which
    // keeps that pointer valid until the piece runs. The view's lists must not grow or shrink
    // meanwhile. The group isn't const because groupCard_ moves its rows out.
    for (TypeGroupView& group : section.groups)
      pieces.push_back({.add = [this, view, group = &group, column, body] { _bvAdd(column, groupCard_(*group, body)); }});
  }
  lay_(kBuildingsTabOurs, body, std::move(pieces));
  return body;
}

// Empties group.rows into the fold, so it may run once for a group; lay_ and more_ keep to that by
// running each piece a single time. The group's other fields are still read after the move.
QWidget* _Buildings::groupCard_(TypeGroupView& group, QWidget* body) {
  Sim* sim = &controller_->sim();
  const int player = controller_->state().player;
  const QString key = _bvKey(group.type);
  auto* card = new _BuildingsBox({}, {}, body);
  card->setObjectName(QStringLiteral("building-group-") + key);
  auto* inside = new QVBoxLayout(card);
  inside->setContentsMargins(12, 10, 12, 10);
  inside->setSpacing(6);

  auto* rows = new QWidget(card);
  const BuildingType type = group.type;
  const auto chosen = groupsOpen_.find(type);
  // The player's own choice wins over the view's default and is kept by type, so it survives
  // redraws. If group.open is true and the player folds the group, groupsOpen_ holds false and the
  // rebuilt card starts folded.
  const bool open = chosen != groupsOpen_.end() ? chosen->second : group.open;
  auto* fold = new _BuildingsFold(
      rows, open, [this, rows, list = std::move(group.rows)] { fillRows_(rows, list); },
      [this, type](bool now) { groupsOpen_[type] = now; }, card);
  fold->setObjectName(QStringLiteral("building-fold-") + key);
  QWidget* head = fold->content();
  auto* across = new QHBoxLayout(head);
  across->setContentsMargins(0, 0, 0, 0);
  across->setSpacing(10);
  across->addWidget(new IconView(buildingIcon(group.type), 24, argb(Kit::teal), head), 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(new LineText(group.title, kitFont(14, 800), Qt::white, head));
  // One line however many provinces: a country of hundreds would fill the screen with names.
  texts->addWidget(new LineText(group.places, kitFont(12, 500), argb(Kit::grey), head));
  texts->addWidget(_bvLabel(group.summary, 12, 500, argb(Kit::grey), head));
  across->addLayout(texts, 1);
  IconButton* info = tintedIconButton("info_outline", QStringLiteral("ماذا ينتج وما فوائده"), argb(Kit::sky), head);
  info->setObjectName(QStringLiteral("group-info-") + key);
  const int level = group.infoLevel;
  // The price goes along as a function, which asks the economy for a good when it is called, while
  // the tax share is worked out once at the tap.
  connect(info, &QAbstractButton::clicked, this, [this, type, level, sim, player] {
    navigate(this, controller_.data(),
             ShowBuildingInfo{.type = type,
                              .price = [sim](Good good) { return sim->economy().price(good); },
                              .taxShare = sim->economy().taxShare(player),
                              .level = level});
  });
  across->addWidget(info, 0, Qt::AlignTop);

  // The header and its rows are neighbours in the card's layout. Qt gives a hidden widget no room
  // there, so a folded card shrinks to its header.
  inside->addWidget(fold);
  inside->addWidget(rows);
  return card;
}

// Puts a layout on `rows`, and Qt allows a widget only one, so this may run once for a widget. The
// fold sees to that by giving up its fill function at the first opening.
void _Buildings::fillRows_(QWidget* rows, const std::vector<BuildingRowView>& list) {
  auto* column = new QVBoxLayout(rows);
  column->setContentsMargins(0, 4, 0, 0);
  column->setSpacing(8);
  for (const BuildingRowView& row : list) {
    auto* line = new QWidget(rows);
    // The position is part of the name because two buildings of one type in the same province
    // would otherwise share it.
    line->setObjectName(QStringLiteral("building-row-") + QString::number(row.province) + u'-' +
                        QString::number(row.position));
    auto* lines = new QVBoxLayout(line);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    // The action keeps the number and not a reference to the row, since the list is freed as soon
    // as the fold has been filled.
    const int province = row.province;
    auto* place = new EraCardButton([this, province] { _bvOpenProvince(this, controller_.data(), province); }, line);
    place->setObjectName(QStringLiteral("building-place-") + QString::number(row.province) + u'-' +
                         QString::number(row.position));
    place->setText(row.text);
    auto* placeRow = new QHBoxLayout(place);
    placeRow->setContentsMargins(10, 6, 10, 6);
    placeRow->addWidget(new LineText(row.text, kitFont(13, 700), Qt::white, place), 1);
    top->addWidget(place, 1);
    // Each row ends in one widget: the upgrade's progress text, a button that sends the upgrade,
    // or a plain grey text. There is no default branch, so a new BuildingRowEnd value needs its
    // own case or the row ends empty.
    switch (row.end) {
      case BuildingRowEnd::upgrading:
        top->addWidget(plainLabel(row.endText, 12.5, 800, argb(Kit::amber), line));
        break;
      case BuildingRowEnd::upgrade: {
        auto* button = new PrimaryButton({.label = row.endText,
                                          .action = [this, row] { _upgrade(row); },
                                          .icon = iconNamed("upgrade"),
                                          .color = argb(Kit::teal),
                                          .compact = true},
                                         line);
        button->setObjectName(QStringLiteral("upgrade-") + QString::number(row.province) + u'-' +
                              QString::number(row.position));
        top->addWidget(button);
        break;
      }
      case BuildingRowEnd::top:
        top->addWidget(plainLabel(row.endText, 12.5, 700, argb(Kit::grey), line));
        break;
    }
    lines->addLayout(top);
    if (row.damage) {
      QLabel* damage = _bvLabel(*row.damage, 12, 700, argb(Kit::red), line);
      damage->setObjectName(QStringLiteral("building-damage-") + QString::number(row.province) + u'-' +
                            QString::number(row.position));
      lines->addWidget(damage);
    }
    // The progress bar stands under the line and not in it, so it gets the full width of the row.
    // A damaged building that is being upgraded shows its damage text first, then the bar.
    if (row.end == BuildingRowEnd::upgrading) lines->addWidget(new MeterBar(row.upgradeShare, argb(Kit::amber), 7, line));
    column->addWidget(line);
  }
}

// ---- The second tab -----------------------------------------------------------------------------

QWidget* _Buildings::citiesPage_(QWidget* place) {
  // All city cards are built at once. This tab never calls lay_, so it has no waiting pieces and
  // nearEnd_ finds nothing to add for it.
  const CitiesTabView view = state_.citiesTab();
  auto* body = new QWidget(place);
  body->setObjectName(QStringLiteral("buildings-cities"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(14, 8, 14, 14);
  column->setSpacing(10);
  column->addWidget(_bvLabel(view.hint, 12.5, 500, argb(Kit::grey), body));
  if (view.empty) column->addWidget(new EmptyHint(*view.empty, iconNamed("location_city"), body));
  for (const CityCardView& city : view.cards) {
    const int province = city.province;
    auto* card = new EraCardButton([this, province] { _bvOpenProvince(this, controller_.data(), province); }, body);
    card->setObjectName(QStringLiteral("city-") + QString::number(province));
    card->setText(city.name);
    auto* inside = new QVBoxLayout(card);
    inside->setContentsMargins(14, 12, 14, 12);
    inside->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new IconView(iconNamed("location_city"), 22, argb(Kit::teal), card));
    head->addWidget(new LineText(city.name, kitFont(15, 800), Qt::white, card), 1);
    QLabel* count = plainLabel(city.count, 12.5, 700, argb(Kit::grey), card);
    count->setObjectName(QStringLiteral("city-count-") + QString::number(province));
    head->addWidget(count);
    inside->addLayout(head);
    auto* chips = new ChipWrap(6, card);
    // Passing `chips` as the parent is all that is done here: it makes the wrap the owner of the
    // chip, so the pointer needn't be kept.
    for (const CityChipView& chip : city.chips) new _CityChip(province, chip, chips);
    inside->addWidget(chips);
    column->addWidget(card);
  }
  column->addStretch(1);
  return body;
}

// ---- The third tab ------------------------------------------------------------------------------

namespace {

// Builds one catalogue card, for both the available types and the folded list of unavailable ones.
// Whether it can be built decides the border, the fading, the icon's colour and what stands at the
// bottom: buttons, a refusal, or nothing when the view gives no reason.
QWidget* _bvNewCard(_Buildings* sheet, GameController& controller, const NewCardView& card, QWidget* parent) {
  const QString key = _bvKey(card.type);
  const bool can = card.available();
  auto* frame = new _BuildingsBox({}, can ? withAlpha(Kit::teal, 0.4) : QColor(), parent);
  frame->setObjectName(QStringLiteral("new-card-") + key);
  if (!can) {
    // The effect fades the frame together with all its children. It changes only the painting, so
    // the info button on a faded card still works. The frame owns the effect once it is set.
    auto* faded = new QGraphicsOpacityEffect(frame);
    faded->setOpacity(0.6);
    frame->setGraphicsEffect(faded);
  }
  auto* inside = new QVBoxLayout(frame);
  inside->setContentsMargins(12, 10, 12, 10);
  inside->setSpacing(8);

  auto* top = new QHBoxLayout;
  top->setSpacing(10);
  top->addWidget(new IconView(buildingIcon(card.type), 26, argb(can ? Kit::teal : Kit::grey), frame), 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(new LineText(card.name, 14.5, 800, Qt::white, frame));
  texts->addWidget(_bvLabel(card.summary, 12, 500, argb(Kit::grey), frame));
  QLabel* owned = plainLabel(card.owned, 12, 700, argb(card.ownsAny ? Kit::amber : Kit::grey), frame);
  owned->setObjectName(QStringLiteral("new-owned-") + key);
  texts->addWidget(owned);
  top->addLayout(texts, 1);
  IconButton* info = tintedIconButton("info_outline", QStringLiteral("ماذا ينتج وما فوائده"), argb(Kit::sky), frame);
  info->setObjectName(QStringLiteral("new-info-") + key);
  const BuildingType type = card.type;
  QPointer<GameController> target(&controller);
  // This is a free function, so the handler guards the controller with its own pointer and gives
  // up if it has gone. The card stands for a type and not for a standing building, so the info
  // opens at level 1, where groupCard_ passes the group's own level.
  QObject::connect(info, &QAbstractButton::clicked, frame, [frame, target, type] {
    if (!target) return;
    Sim* sim = &target->sim();
    navigate(frame, target.data(),
             ShowBuildingInfo{.type = type,
                              .price = [sim](Good good) { return sim->economy().price(good); },
                              .taxShare = sim->economy().taxShare(target->state().player),
                              .level = 1});
  });
  top->addWidget(info, 0, Qt::AlignTop);
  inside->addLayout(top);

  if (!card.effects.empty()) {
    auto* effects = new ChipWrap(6, frame);
    for (const BenefitLine& line : card.effects) new EffectChip(line.text, line.good, false, effects);
    inside->addWidget(effects);
  }

  auto* costs = new QHBoxLayout;
  costs->setSpacing(6);
  costs->addWidget(new IconView(iconNamed("payments"), 16, argb(Kit::amber), frame));
  QLabel* cost = plainLabel(card.cost, 12.5, 700, Qt::white, frame);
  cost->setObjectName(QStringLiteral("new-cost-") + key);
  costs->addWidget(cost);
  costs->addSpacing(10);
  costs->addWidget(new IconView(iconNamed("schedule"), 16, argb(Kit::sky), frame));
  QLabel* time = plainLabel(card.time, 12.5, 700, Qt::white, frame);
  time->setObjectName(QStringLiteral("new-time-") + key);
  costs->addWidget(time);
  costs->addStretch(1);
  inside->addLayout(costs);

  if (can) {
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    // available() has to mean that there is at least one candidate, because front() on an empty
    // list is undefined. The order matters as well: the main button builds in the first candidate.
    const int best = card.candidates.front();
    QPointer<_Buildings> owner(sheet);
    auto* build = new PrimaryButton({.label = card.buildLabel.value_or(QString()),
                                     .action = [owner, best, type] {
                                       if (owner) owner->_build(best, type);
                                     },
                                     .icon = iconNamed("construction"),
                                     .color = argb(Kit::teal),
                                     .compact = true},
                                    frame);
    build->setObjectName(QStringLiteral("build-") + key);
    actions->addWidget(build);
    // The second button appears only when the view has a label for it. It takes its own copy of
    // all candidates, the first one included, and lets _pick ask for the province.
    if (card.elsewhere) {
      const std::vector<int> candidates = card.candidates;
      auto* other = new GhostButton({.label = *card.elsewhere,
                                     .action = [owner, type, candidates] {
                                       if (owner) owner->_pick(type, candidates);
                                     },
                                     .color = argb(Kit::teal),
                                     .compact = true},
                                    frame);
      other->setObjectName(QStringLiteral("build-elsewhere-") + key);
      actions->addWidget(other);
    }
    actions->addStretch(1);
    inside->addLayout(actions);
  } else if (card.refusal) {
    auto* why = new QHBoxLayout;
    why->setSpacing(6);
    why->addWidget(new IconView(iconNamed("info_outline"), 16, argb(Kit::amber), frame), 0, Qt::AlignTop);
    QLabel* text = _bvLabel(*card.refusal, 12, 600, argb(Kit::amber), frame);
    text->setObjectName(QStringLiteral("new-refusal-") + key);
    why->addWidget(text, 1);
    inside->addLayout(why);
  }
  return frame;
}

}  // namespace

QWidget* _Buildings::newPage_(QWidget* place) {
  // Shared with the pieces built later.
  const auto view = std::make_shared<NewTabView>(state_.newTab());
  auto* body = new QWidget(place);
  body->setObjectName(QStringLiteral("buildings-new"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(14, 8, 14, 14);
  column->setSpacing(10);
  column->addWidget(_bvLabel(view->intro, 12.5, 500, argb(Kit::grey), body));
  // Comes after the intro and before lay_: the sections are inserted between the two, so the intro
  // stays on top.
  column->addStretch(1);
  std::vector<Piece> pieces;
  for (NewSectionView& section : view->sections) {
    const BuildingCategory category = section.category;
    pieces.push_back(header_(category, column, body));
    for (const NewCardView& card : section.available)
      pieces.push_back({.add = [this, view, card = &card, column, body] {
        if (controller_) _bvAdd(column, _bvNewCard(this, *controller_, *card, body));
      }});
    if (section.unavailable.empty()) continue;
    // Closed, the list is only its header.
    const auto chosen = closedOpen_.find(category);
    // No entry means closed, unlike the groups of the first tab, which start from a default in the
    // view.
    const bool open = chosen != closedOpen_.end() && chosen->second;
    // An open list builds all its cards as soon as the fold is made, so it weighs as many as it
    // has: 12 refused types weigh 12 and don't fit the first batch unless an earlier page had
    // already built that far. A closed one costs as little as a header.
    pieces.push_back({.add = [this, view, section = &section, column, body] { unavailable_(*section, column, body); },
                      .weight = open ? static_cast<int>(section.unavailable.size()) : 0});
  }
  lay_(kBuildingsTabNew, body, std::move(pieces));
  return body;
}

// Adds the fold with the types that can't be built now. Their cards are moved into the fold's fill
// function, so this may run once for a section, as the pieces do.
void _Buildings::unavailable_(NewSectionView& section, QVBoxLayout* column, QWidget* body) {
  const QString key = _bvKey(section.category);
  auto* cards = new QWidget(body);
  cards->setObjectName(QStringLiteral("new-unavailable-") + key);
  auto* list = new QVBoxLayout(cards);
  list->setContentsMargins(0, 0, 0, 0);
  list->setSpacing(10);
  const BuildingCategory category = section.category;
  const auto chosen = closedOpen_.find(category);
  // `list` must already be on `cards` here, because a fold that starts open fills it during this
  // call.
  auto* fold = new _BuildingsFold(
      cards, chosen != closedOpen_.end() && chosen->second,
      [this, cards, list, unavailable = std::move(section.unavailable)] {
        // The fill may run at a tap long after the page was built, so the controller is checked at
        // that moment.
        if (!controller_) return;
        for (const NewCardView& card : unavailable) list->addWidget(_bvNewCard(this, *controller_, card, cards));
      },
      [this, category](bool now) { closedOpen_[category] = now; }, body);
  fold->setObjectName(QStringLiteral("new-unavailable-fold-") + key);
  QWidget* title = fold->content();
  auto* across = new QHBoxLayout(title);
  across->setContentsMargins(4, 4, 4, 4);
  across->setSpacing(8);
  across->addWidget(new IconView(iconNamed("block"), 18, argb(Kit::grey), title));
  across->addWidget(new LineText(section.unavailableTitle, 13.5, 800, argb(Kit::grey), title), 1);
  // Both go in just above the stretch, so this order puts the cards under their header. In a
  // column of 5 items the fold takes index 4 and the cards then take index 5.
  _bvAdd(column, fold);
  _bvAdd(column, cards);
}

// ---- Opening ------------------------------------------------------------------------------------

void showBuildings(QWidget* context, GameController& controller, int tab, std::optional<BuildingCategory> category,
                   std::function<void()> done) {
  controller.visit(QStringLiteral("buildings"));
  // The requested tab is turned into a tab index before the sheet is made, and the _Buildings
  // constructor clamps it once more.
  const int first = buildingsFirstTab(tab);
  showPanelSheet(
      context, controller, 0.94,
      [first, category](GameController& controller) -> QWidget* {
        // The view is created without a parent and handed over as the sheet's child. The builder
        // captures only plain values and uses the controller it is given as an argument.
        return namedGameSheet(QStringLiteral("buildings-sheet"),
                              {.title = QStringLiteral("المنشآت"),
                               .icon = iconNamed("apartment"),
                               .iconColor = argb(Kit::teal),
                               .child = new _Buildings(controller, first, category)});
      },
      std::move(done));
}

void registerBuildingsSheet(Navigator& navigator) {
  // Links the ShowBuildings request to showBuildings, so code that holds only a navigator can open
  // the sheet with a tab and a category, and `done` is passed through to the sheet.
  addGameEntry<ShowBuildings>(
      navigator, [](QWidget* window, GameController& controller, const ShowBuildings& entry, auto done) {
        showBuildings(window, controller, entry.tab, entry.category, done);
      });
}

}  // namespace dravik
