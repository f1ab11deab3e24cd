// The diplomacy sheet's widgets: the tiles, the tab bar, the four tabs, the
// relations list as one model under one delegate, and the founding dialog.
#include <QAbstractListModel>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/game/act.h"
#include "features/game/game_controller.h"
#include "features/game/sheet_body.h"
#include "features/panels/diplomacy_sheet.h"
#include "features/panels/help_sheet.h"
#include "features/panels/live_page.h"
#include "features/panels/proposal_card.h"
#include "game/services/audio_service.h"
#include "ui/card_list.h"
#include "ui/dialog_actions.h"
#include "ui/dialog_route.h"
#include "ui/era_card.h"
#include "ui/flags.h"
#include "ui/game_sheet.h"
#include "ui/game_sheet_panel.h"
#include "ui/navigator_game_entry.h"
#include "ui/still_shown.h"
#include "ui/toggle_rows.h"
#include "ui/underlined_tab.h"
#include "ui/widgets.h"

#undef slots
#include "model/game_state.h"

namespace dravik {

// ---- The relations list ------------------------------------------------------------------------

/// The rows of the relations tab. A redraw that keeps the same countries in the same order only
/// changes the rows' data, so the list keeps its place and draws no new rows.
class RelationsModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  // Takes the new rows by value so that they can be moved in. The comparison looks at the country
  // and its position only; whether the rest of a row changed is settled row by row further down.
  void setRows(std::vector<RelationRowView> rows) {
    // The size test has to come first: this form of std::equal reads as many elements of rows_ as
    // rows has and would run past the end of a shorter rows_.
    const bool same = rows.size() == rows_.size() &&
                      std::equal(rows.begin(), rows.end(), rows_.begin(),
                                 [](const RelationRowView& a, const RelationRowView& b) { return a.country == b.country; });
    if (!same) {
      // Any added, removed or moved country ends here: going from A, B, C to A, C is a reset, and
      // so is a mere swap to B, A, C. The assignment sits between begin and end so that views know
      // the old indexes are void.
      beginResetModel();
      rows_ = std::move(rows);
      endResetModel();
      return;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // A row equal to its old self is skipped and announces nothing, so a change to one country's
      // standing repaints one row instead of the whole list.
      if (rows[i] == rows_[i]) continue;
      rows_[i] = std::move(rows[i]);
      const QModelIndex at = index(static_cast<int>(i));
      emit dataChanged(at, at);
    }
  }
  int rowCount(const QModelIndex& parent = {}) const override {
    // The list is flat: a valid parent means a view is asking for the children of a row, and rows
    // have none.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    // A stale or foreign index gets an empty value here, before row() would throw on it. The
    // delegate paints from row() directly; these roles serve callers that know only the model
    // interface, such as accessibility.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const RelationRowView& r = row(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return r.name;
    if (role == Qt::UserRole) return r.country;
    return {};
  }
  // Throws std::out_of_range for a bad position; a negative one turns into a huge unsigned number
  // and throws as well. The reference holds only until the next setRows, so keep a copy of
  // whatever must live longer.
  const RelationRowView& row(int at) const { return rows_.at(static_cast<std::size_t>(at)); }

 private:
  std::vector<RelationRowView> rows_;
};

namespace {

// The gap belongs to the row's own height: a row takes 58 + 6 = 64 pixels and its card is painted
// in the upper 58. The list and the delegate both use this sum and have to agree.
constexpr int kDipRowHeight = 58;
constexpr int kDipRowGap = 6;
// Keys and icons are indexed by tab number, as are the labels in redraw(), the pages and the stale
// flags. A new or moved tab has to change in all of them at once.
constexpr const char* kDipTabKeys[] = {"inbox", "relations", "treaties", "blocs"};
constexpr const char* kDipTabIcons[] = {"inbox", "public", "description", "hub"};

/// One country: flag, name over its standing, and the relation's meter and number at the end.
class _RelationRow : public QStyledItemDelegate {
 public:
  _RelationRow(const RelationsModel& model, QWidget* list) : QStyledItemDelegate(list), model_(model) {}

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {200, kDipRowHeight + kDipRowGap}; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const RelationRowView& r = model_.row(index.row());
    const Qt::LayoutDirection dir = option.direction;
    // Leaves the gap unpainted under the card. Everything below is measured from this smaller box,
    // so contents centre on the card and not on the row.
    const QRect whole = option.rect.adjusted(0, 0, 0, -kDipRowGap);
    // All boxes are worked out as if the layout ran left to right and are mirrored here for right
    // to left. In a card 300 wide starting at 0, a box at 12 that is 20 wide moves to 300 - 12 -
    // 20 = 268. Painting with an unmirrored box would put it on the wrong side in Arabic.
    const auto visual = [&](QRectF box) { return QRectF(QStyle::visualRect(dir, whole, box.toRect())); };
    painter->save();
    paintEraCardRow(*painter, option, whole);

    const int left = whole.left();
    const int top = whole.top();
    // The device's pixel ratio goes along so that the flag is sharp on dense screens; the layout
    // below uses the picture's size in logical pixels.
    const QPixmap& flag = flagOf(r.flag, painter->device() ? painter->device()->devicePixelRatioF() : 1.0);
    const QSizeF fs = flag.deviceIndependentSize();
    const QRectF flagBox = visual(QRectF(left + 12, top + (whole.height() - fs.height()) / 2.0, fs.width(), fs.height()));
    painter->drawPixmap(flagBox.topLeft(), flag);

    constexpr double kEnd = 90;
    const double textLeft = left + 12 + fs.width() + 10;
    // What remains between the flag and the meter. With a card 400 wide at 0 and a flag 30 wide,
    // the text starts at 12 + 30 + 10 = 52 and gets 399 - 12 - 90 - 10 - 52 = 235 pixels, since
    // right() is the last pixel inside and not the width.
    const double textWidth = whole.right() - 12 - kEnd - 10 - textLeft;
    QTextOption line(Qt::AlignLeading | Qt::AlignVCenter);
    line.setTextDirection(dir);
    line.setWrapMode(QTextOption::NoWrap);
    const KitText nameText(14.5, 800);
    painter->setPen(Qt::white);
    nameText.draw(*painter, visual(QRectF(textLeft, top + 7, textWidth, 24)), nameText.elided(r.name, textWidth), line);
    const QFont subFont = kitFont(12, 600);
    painter->setFont(subFont);
    painter->setPen(argb(r.subtitleColor));
    painter->drawText(visual(QRectF(textLeft, top + 31, textWidth, 20)),
                      QFontMetricsF(subFont).elidedText(r.subtitle, Qt::ElideRight, textWidth), line);

    const double endLeft = whole.right() - 12 - kEnd;
    const QColor tone = argb(r.numberColor);
    painter->setFont(kitFont(15, 900));
    painter->setPen(tone);
    QTextOption centred(Qt::AlignCenter);
    // Fixed to left to right whatever the sheet's direction, so that a sign in front of the digits
    // is not moved behind them.
    centred.setTextDirection(Qt::LeftToRight);
    painter->drawText(visual(QRectF(endLeft, top + 8, kEnd, 24)), r.number, centred);
    paintMeter(*painter, visual(QRectF(endLeft, top + 38, kEnd, 5)), r.meter, tone, dir);
    painter->restore();
  }

 private:
  /// Each country's flag painted once into a picture the rows draw: the kit's flag is a widget.
  const QPixmap& flagOf(const QString& id, double ratio) const {
    auto it = flags_.find(id);
    if (it != flags_.end()) return it->second;
    // This widget is never shown: it lives just long enough to be sized and rendered into the
    // picture, which then serves every later paint of the same country.
    CountryFlag flag(id, 20, argb(Kit::grey));
    flag.resize(flag.sizeHint());
    // The picture holds device pixels but is measured in logical ones: a flag of 30 by 20 at ratio
    // 2 is stored as 60 by 40 and still draws as 30 by 20.
    QPixmap picture(flag.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    // DrawChildren alone leaves out the widget's window background, so the parts the flag does not
    // cover stay transparent and the card shows through.
    flag.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    // Elements of a std::map stay where they are when others are added, so a reference handed out
    // earlier survives the painting of further flags.
    return flags_.emplace(id, std::move(picture)).first->second;
  }

  const RelationsModel& model_;
  // Mutable because paint() is const and still has to fill the cache on a country's first
  // appearance.
  mutable std::map<QString, QPixmap> flags_;
};

/// A bloc's card: the era's card with a stripe of the bloc's colour on its start side.
class _BlocCard : public QWidget {
 public:
  _BlocCard(unsigned int color, QWidget* parent) : QWidget(parent), color_(argb(color)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(eraCardColor());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.setBrush(color_);
    // The stripe stops 6 pixels short of the top and bottom to clear the rounded corners: on a
    // card 100 high it runs from 6 to 94. visualRect moves it to the right edge in a right-to-left
    // layout.
    const QRect stripe = QStyle::visualRect(layoutDirection(), rect(), QRect(0, 6, 4, height() - 12));
    p.drawRoundedRect(QRectF(stripe), 2, 2);
  }

 private:
  QColor color_;
};

QLabel* _dipLabel(const QString& text, double size, int weight, unsigned int color, const QString& name, QWidget* parent) {
  QLabel* label = wrappedLabel(text, size, weight, color, name, parent);
  return label;
}

/// A page that scrolls its column: inner margins and spacing as the other sheets have them.
QWidget* _dipColumn(QVBoxLayout*& column, const QString& name, QWidget* place) {
  auto* body = new QWidget(place);
  body->setObjectName(name);
  // The layout goes back through the reference while the widget is the return value: the caller
  // fills the first and hands on the second.
  column = new QVBoxLayout(body);
  column->setContentsMargins(14, 8, 14, 14);
  column->setSpacing(10);
  return body;
}

}  // namespace

// ---- A tile --------------------------------------------------------------------------------------

_Tile::_Tile(const TileView& view, std::function<void()> tap, QWidget* parent) : QAbstractButton(parent), view_(view) {
  setObjectName(view.key);
  setCursor(Qt::PointingHandCursor);
  // The title is painted by hand from view_; the button's text is set as well so that
  // accessibility tools have a name to read. setView() keeps the two in step.
  setText(view.title);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The sound is connected first, and Qt calls slots in the order of connection, so it plays
  // before whatever the sheet connects to the same signal afterwards. An empty tap is allowed; the
  // sheet passes one and reads the tile's current view in its own slot.
  connect(this, &QAbstractButton::clicked, this, [tap = std::move(tap)] {
    sfx(Sfx::tap);
    if (tap) tap();
  });
}

// Asks for a repaint only. The size hints do not depend on the view, so new texts never cause a
// new layout.
void _Tile::setView(const TileView& view) {
  view_ = view;
  setText(view.title);
  update();
}

// The height is fixed by the policy set in the constructor and must hold the two text lines of
// paintEvent: the title from 10 to 34, the subtitle from 34 to 54, and 10 pixels below.
QSize _Tile::sizeHint() const { return {120, 64}; }
QSize _Tile::minimumSizeHint() const { return {60, 64}; }

void _Tile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor color = argb(view_.color);
  const Qt::LayoutDirection dir = layoutDirection();
  const QRect whole = rect();
  const auto visual = [&](QRectF box) { return QRectF(QStyle::visualRect(dir, whole, box.toRect())); };
  p.setPen(QPen(withOpacity(color, 0.5), 1));
  p.setBrush(withOpacity(color, isDown() ? 0.2 : 0.12));
  p.drawRoundedRect(QRectF(whole).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

  paintIcon(p, visual(QRectF(10, (whole.height() - 24) / 2.0, 24, 24)), view_.icon, 22, color);
  const double textLeft = 10 + 24 + 8;
  // On a tile 120 wide the text starts at 42 and gets 120 - 42 - 10 = 68 pixels. The lower limit
  // of 0 keeps a very narrow tile from asking for a negative width.
  const double textWidth = std::max(0.0, whole.width() - textLeft - 10.0);
  QTextOption line(Qt::AlignLeading | Qt::AlignVCenter);
  line.setTextDirection(dir);
  line.setWrapMode(QTextOption::NoWrap);
  // Scaled down to fit rather than cut, as far as still reads.
  const auto fitted = [textWidth](const QString& text, double size, int weight) {
    QFont font = kitFont(size, weight);
    const double wide = QFontMetricsF(font).horizontalAdvance(text);
    // The size shrinks in proportion, but not below 70 percent. With 68 pixels of room, a title of
    // size 14 that is 80 wide becomes 14 * 68 / 80 = 11.9; one that is 100 wide would need 9.52,
    // stops at 9.8 and is then elided by the caller.
    if (wide > textWidth && wide > 0) font = kitFont(std::max(size * 0.7, size * textWidth / wide), weight);
    return font;
  };
  QFont titleFont = fitted(view_.title, 14, 800);
  p.setFont(titleFont);
  p.setPen(Qt::white);
  p.drawText(visual(QRectF(textLeft, 10, textWidth, 24)),
             QFontMetricsF(titleFont).elidedText(view_.title, Qt::ElideRight, textWidth), line);
  QFont subFont = fitted(view_.subtitle, 11.5, 500);
  p.setFont(subFont);
  p.setPen(argb(Kit::grey));
  p.drawText(visual(QRectF(textLeft, 34, textWidth, 20)),
             QFontMetricsF(subFont).elidedText(view_.subtitle, Qt::ElideRight, textWidth), line);

  // A count of zero draws no badge at all. Otherwise it sits 4 pixels inside the top corner on the
  // end side, painted last so that it lies over the tile and its texts.
  if (view_.count > 0) {
    const QString n = QString::number(view_.count);
    const QFont badgeFont = kitFont(11, 800);
    // The badge is 18 high with a radius of 9, so at its least width it is a circle; once the
    // digits are wider than 8 pixels it stretches into a pill.
    const double w = std::max(18.0, QFontMetricsF(badgeFont).horizontalAdvance(n) + 10);
    const QRectF badge = visual(QRectF(whole.width() - w - 4, 4, w, 18));
    p.setPen(Qt::NoPen);
    p.setBrush(argb(Kit::red));
    p.drawRoundedRect(badge, 9, 9);
    p.setFont(badgeFont);
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, n);
  }
}

// ---- Listening -----------------------------------------------------------------------------------

_DiplomacySheetState::_DiplomacySheetState(GameController& controller, _DiplomacySheet& sheet)
    : QObject(&sheet), controller_(&controller), sheet_(sheet) {
  // Any change of the game leads to one redraw of the sheet. The listener is also a child of the
  // sheet, yet the sheet deletes it itself, ahead of its other children.
  connect(&controller, &GameController::changed, this, &_DiplomacySheetState::_u);
}

_DiplomacySheetState::~_DiplomacySheetState() {
  if (controller_) disconnect(controller_, nullptr, this, nullptr);
}

void _DiplomacySheetState::_u() {
  // A change that arrives while the sheet is hidden is ignored, not queued. A disposed controller
  // can still exist as an object, hence the second test besides the pointer.
  if (controller_ && !controller_->disposed() && sheet_.isVisible()) sheet_.redraw();
}

// ---- The sheet -----------------------------------------------------------------------------------

_DiplomacySheet::_DiplomacySheet(GameController& controller, int tab, QWidget* parent)
    : QWidget(parent), controller_(&controller), tab_(tab >= 0 && tab < kDipTabCount ? tab : kDipTabRelations) {
  setObjectName(QStringLiteral("diplomacy"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);

  const ShortcutsView shortcuts = shortcutsView(controller);
  auto* tiles = new QHBoxLayout;
  tiles->setContentsMargins(14, 4, 14, 0);
  tiles->setSpacing(6);
  // The order council, bloc, treaty is the one redraw() relies on when it refreshes tiles_ by
  // number. The pointers lead into the local shortcuts and are used only within this loop.
  const TileView* views[] = {&shortcuts.council, &shortcuts.bloc, &shortcuts.treaty};
  for (std::size_t i = 0; i < tiles_.size(); ++i) {
    auto* tile = new _Tile(*views[i], {}, this);
    // The tile's current view decides what a tap does.
    connect(tile, &QAbstractButton::clicked, this, [this, tile] { _tap(tile->view()); });
    tiles_[i] = tile;
    tiles->addWidget(tile, 1);
  }
  column->addLayout(tiles);

  auto* barScroll = new QScrollArea(this);
  barScroll->setObjectName(QStringLiteral("dip-tabs"));
  barScroll->setFrameShape(QFrame::NoFrame);
  barScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  barScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  barScroll->setWidgetResizable(true);
  barScroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; border: none; }"));
  barScroll->viewport()->setAutoFillBackground(false);
  barScroll->setFixedHeight(46);
  auto* bar = new QWidget;
  bar->setAutoFillBackground(false);
  auto* across = new QHBoxLayout(bar);
  across->setContentsMargins(8, 0, 8, 0);
  across->setSpacing(2);
  std::vector<TabSpec> specs;
  // The tabs start without labels; the redraw() at the end of the constructor fills them in, so
  // the texts are set in one place for the first showing and all later ones.
  for (int i = 0; i < kDipTabCount; ++i)
    specs.push_back({kDipTabIcons[i], QStringLiteral("dip-tab-") + QString::fromLatin1(kDipTabKeys[i]), QString()});
  const auto buttons = addUnderlinedTabs(bar, across, specs, Kit::violet, [this](int i) { switchTo(i); });
  std::copy(buttons.begin(), buttons.end(), tabs_.begin());
  across->addStretch(1);
  barScroll->setWidget(bar);
  column->addWidget(barScroll);

  stack_ = new QStackedWidget(this);
  for (int i = 0; i < kDipTabCount; ++i) {
    QWidget* page = nullptr;
    // The relations page is built once and lives as long as the sheet, because it holds the search
    // field, the chips and the scroll position, which a rebuild would lose. The other three are
    // holders whose contents build_() replaces.
    if (i == kDipTabRelations) {
      page = relationsPage_();
    } else {
      auto* live = new LivePage;
      page = live;
    }
    page->setObjectName(QStringLiteral("dip-page-") + QString::fromLatin1(kDipTabKeys[i]));
    // The pages are added in tab order, so a tab's number is also its index in the stack;
    // switchTo() depends on that.
    pages_[static_cast<std::size_t>(i)] = page;
    stack_->addWidget(page);
  }
  column->addWidget(stack_, 1);

  // Comes after the tiles, tabs, model and pages because redraw() touches all of them, and a
  // change could call it as soon as the listener exists.
  listener_ = new _DiplomacySheetState(controller, *this);
  redraw();
  // tab_ was brought into range in the initialiser list, where a value such as -1 becomes the
  // relations tab, so this call is not turned away. redraw() has already built the page if it
  // needed building, and what is left is to show it and check its button.
  switchTo(tab_);
}

_DiplomacySheet::~_DiplomacySheet() {
  // Stops listening before the pages go.
  delete listener_;
}

// Pages are built on demand: after a change with the inbox open, treaties and blocs stay stale
// until someone opens them. An unknown number changes nothing.
void _DiplomacySheet::switchTo(int tab) {
  if (tab < 0 || tab >= kDipTabCount) return;
  tab_ = tab;
  // Built before it becomes the current page, so that the outdated contents are not shown first.
  if (stale_[static_cast<std::size_t>(tab)]) build_(tab);
  stack_->setCurrentIndex(tab);
  for (int i = 0; i < kDipTabCount; ++i) tabs_[static_cast<std::size_t>(i)]->setChecked(i == tab);
}

void _DiplomacySheet::setSearch(const QString& text) {
  // Spaces at either end do not count: typing one after a finished word leaves the search as it
  // was and the list is not computed again.
  const QString trimmed = text.trimmed();
  if (trimmed == relations_.search) return;
  relations_.search = trimmed;
  refilter_();
}

void _DiplomacySheet::setFilter(int filter) {
  if (filter < 0 || filter >= static_cast<int>(chips_.size())) return;
  relations_.filter = filter;
  // Every chip is set, not just the tapped one, which keeps exactly one selected and matching
  // relations_.filter.
  for (std::size_t i = 0; i < chips_.size(); ++i) chips_[i]->setSelected(static_cast<int>(i) == filter);
  refilter_();
}

// Refreshes what is visible right away (tiles, tab labels, the open page) along with the relations
// rows, and only marks the other pages as stale. The constructor and the listener both come
// through here.
void _DiplomacySheet::redraw() {
  if (!controller_) return;
  const ShortcutsView shortcuts = shortcutsView(*controller_);
  tiles_[0]->setView(shortcuts.council);
  tiles_[1]->setView(shortcuts.bloc);
  tiles_[2]->setView(shortcuts.treaty);
  // In tab order, since the loop below assigns them by number. The inbox title is taken from its
  // view on each redraw; the other three are constant.
  const QString labels[] = {dipInboxView(*controller_).tabTitle, QStringLiteral("العلاقات"), QStringLiteral("المعاهدات"),
                            QStringLiteral("التكتلات")};
  for (int i = 0; i < kDipTabCount; ++i)
    static_cast<UnderlinedTab*>(tabs_[static_cast<std::size_t>(i)])->setLabel(labels[i]);
  refilter_();
  // Everything is marked first and relations is cleared again: its rows were just refreshed by
  // refilter_(), and build_() returns for that tab before it could clear the flag.
  stale_.fill(true);
  stale_[kDipTabRelations] = false;
  if (tab_ != kDipTabRelations) build_(tab_);
}

void _DiplomacySheet::refilter_() {
  // setRows() decides whether this becomes a reset or a few changed rows, so callers may ask for
  // it freely, even when nothing differs. Without a model there is nothing to fill.
  if (controller_ && model_) model_->setRows(relationRows(*controller_, relations_));
}

void _DiplomacySheet::build_(int tab) {
  // The relations page is no LivePage, so this return is also what makes the cast below valid.
  if (!controller_ || tab == kDipTabRelations) return;
  stale_[static_cast<std::size_t>(tab)] = false;
  auto* page = static_cast<LivePage*>(pages_[static_cast<std::size_t>(tab)]);
  // The new contents are created under the holder's own place and then handed to setPage(). The
  // last branch takes any remaining number as blocs; callers pass only tabs within range.
  QWidget* place = page->place();
  page->setPage(tab == kDipTabInbox ? inbox_(place) : tab == kDipTabTreaties ? treaties_(place) : blocs_(place));
}

void _DiplomacySheet::send_(const GameCommand& command, std::optional<QString> success) {
  if (!controller_) return;
  // The command is tied to the sheet's route when the sheet is inside one and to its window
  // otherwise, so runAct always gets a context that is not null by way of this fallback.
  QWidget* place = SheetRoute::of(this);
  runAct(place ? place : window(), *controller_, command, {.success = std::move(success)});
}

// Works on the view the tile holds at the moment of the tap, so a bloc tile can lead to the
// manager of one bloc now and, after a redraw, to the blocs tab.
void _DiplomacySheet::_tap(const TileView& tile) {
  if (!controller_) return;
  switch (tile.action) {
    case TileAction::council:
      navigate(this, controller_.data(), ShowCouncilSheet{});
      break;
    case TileAction::blocManager:
      navigate(this, controller_.data(), ShowBlocManager{.bloc = tile.bloc});
      break;
    case TileAction::blocsTab:
      switchTo(kDipTabBlocs);
      break;
    case TileAction::treaty: {
      // The answer comes after the picker has closed, when the controller may be gone, so the
      // callback holds a QPointer and tests it again. No chosen country ends the proposal there.
      const QPointer<GameController> controller(controller_);
      navigate(this, controller_.data(), PickCountry{.title = QStringLiteral("لمن تقترح المعاهدة؟")},
               whenShown(this, [this, controller](std::optional<std::int64_t> country) {
                 if (country && controller) navigate(this, controller.data(), ShowTreatyBuilder{.country = *country});
               }));
      break;
    }
  }
}

// ---- The inbox -----------------------------------------------------------------------------------

QWidget* _DiplomacySheet::inbox_(QWidget* place) {
  // Events waiting for a decision come first, then the hint if the view reports an empty inbox,
  // then the proposals. The whole column is made anew on each build, so nothing in it needs
  // updating in place.
  const DipInboxView view = dipInboxView(*controller_);
  QVBoxLayout* column = nullptr;
  QWidget* body = _dipColumn(column, QStringLiteral("dip-inbox"), place);
  const QPointer<GameController> controller(controller_);
  for (std::size_t i = 0; i < view.events.size(); ++i) {
    const DipEventView& e = view.events[i];
    // Copied because view ends with this function while the card's callback lives on until the
    // page is replaced.
    const PendingEvent entry = e.entry;
    auto* card = new EraCardButton(
        [this, controller, entry] {
          if (controller) navigate(this, controller.data(), ShowEventDialog{entry});
        },
        body);
    card->setObjectName(QStringLiteral("dip-event-") + QString::number(i));
    // The labels inside the card show the title; the button's own text names it for accessibility.
    card->setText(e.title);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    row->addWidget(new IconView(iconNamed("bolt"), 22, argb(Kit::amber), card));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(_dipLabel(e.title, 14, 800, 0xFFFFFFFF, QStringLiteral("dip-event-title-") + QString::number(i), card));
    texts->addWidget(plainLabel(QStringLiteral("قرار بانتظارك"), 12, 500, argb(Kit::grey), card));
    row->addLayout(texts, 1);
    // Points towards the end side, which is the left in a right-to-left layout.
    row->addWidget(new IconView(iconNamed(layoutDirection() == Qt::RightToLeft ? "chevron_left" : "chevron_right"), 20,
                                argb(Kit::grey), card));
    column->addWidget(card);
  }
  if (view.empty) {
    auto* hint = new EmptyHint(QStringLiteral("لا توجد عروض أو رسائل جديدة. الدول ترسل عروضها مع الوقت."),
                               iconNamed("mark_email_read"), body);
    hint->setObjectName(QStringLiteral("dip-inbox-empty"));
    column->addWidget(hint);
  }
  for (const Proposal& p : view.proposals) {
    auto* card = new _ProposalCard(*controller_, p, body);
    // Proposals are named by their id and keep the name when others come or go; the events above
    // are named by position, so their names shift.
    card->setObjectName(QStringLiteral("dip-proposal-") + QString::number(p.id));
    column->addWidget(card);
  }
  // Takes up the leftover height, so that a few cards gather at the top instead of spreading over
  // the page.
  column->addStretch(1);
  return body;
}

// ---- Relations -----------------------------------------------------------------------------------

QWidget* _DiplomacySheet::relationsPage_() {
  // Made without a parent: the constructor adds the returned page to the stack, which takes it
  // over.
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(14, 6, 14, 8);
  column->setSpacing(8);
  // setSearch() does not write back to this field, so the user's spaces and cursor stay untouched
  // while the trimmed text does the filtering.
  search_ = addSearchBox(column, body, QStringLiteral("dip-search-box"), QStringLiteral("dip-search"),
                         QStringLiteral("ابحث عن دولة"));
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) { setSearch(text); });

  auto* chipScroll = new QScrollArea(body);
  chipScroll->setObjectName(QStringLiteral("dip-filters"));
  chipScroll->setFrameShape(QFrame::NoFrame);
  chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chipScroll->setWidgetResizable(true);
  chipScroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; border: none; }"));
  chipScroll->viewport()->setAutoFillBackground(false);
  chipScroll->setFixedHeight(40);
  auto* chipRow = new QWidget;
  chipRow->setAutoFillBackground(false);
  auto* across = new QHBoxLayout(chipRow);
  across->setContentsMargins(0, 0, 0, 0);
  across->setSpacing(6);
  // The number of chips follows chips_, so relationFilterLabels() must offer at least that many
  // labels. A chip's position is the filter's number, both in setFilter() and in the rows' query.
  for (int i = 0; i < static_cast<int>(chips_.size()); ++i) {
    auto* chip = new ChoiceChip({.label = relationFilterLabels()[static_cast<std::size_t>(i)],
                                 .selected = i == relations_.filter,
                                 .onTap = [this, i] { setFilter(i); },
                                 .color = argb(Kit::violet)},
                                chipRow);
    chip->setObjectName(QStringLiteral("dip-filter-") + QString::number(i));
    chips_[static_cast<std::size_t>(i)] = chip;
    across->addWidget(chip);
  }
  across->addStretch(1);
  chipScroll->setWidget(chipRow);
  column->addWidget(chipScroll);

  // The model comes before the list and the delegate, which both refer to it. A view does not take
  // over its model or its delegate, so each is given a parent here: the page for the model, the
  // list for the delegate.
  model_ = new RelationsModel(body);
  auto* list = new CardList(kDipRowHeight + kDipRowGap, body);
  list->setObjectName(QStringLiteral("dip-relations"));
  list->setModel(model_);
  list->setItemDelegate(new _RelationRow(*model_, list));
  const RelationsModel* model = model_;
  connect(list, &QListView::clicked, this, [this, model](const QModelIndex& index) {
    if (!controller_ || !index.isValid()) return;
    sfx(Sfx::tap);
    // The country is looked up at the time of the click, so it is the one now shown in that row,
    // whatever the search and the filter have left in the list.
    navigate(this, controller_.data(), ShowCountrySheet{.country = model->row(index.row()).country});
  });
  list_ = list;
  column->addWidget(list, 1);
  return body;
}

// ---- Treaties ------------------------------------------------------------------------------------

QWidget* _DiplomacySheet::treaties_(QWidget* place) {
  const std::vector<TreatyRowView> rows = treatyRows(*controller_);
  QVBoxLayout* column = nullptr;
  QWidget* body = _dipColumn(column, QStringLiteral("dip-treaties"), place);
  column->setSpacing(8);
  if (rows.empty()) {
    auto* hint = new EmptyHint(QStringLiteral("لا توجد معاهدات. افتح ملف أي دولة لاقتراح معاهدة."), iconNamed("description"), body);
    hint->setObjectName(QStringLiteral("dip-treaties-empty"));
    column->addWidget(hint);
  }
  for (const TreatyRowView& r : rows) {
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(14, 10, 10, 10);
    line->setSpacing(10);
    line->addWidget(new IconView(iconNamed("description"), 22, argb(Kit::violet), holder));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(_dipLabel(r.title, 14, 800, 0xFFFFFFFF, QStringLiteral("dip-treaty-title-") + QString::number(r.id), holder));
    texts->addWidget(_dipLabel(r.subtitle, 12, 500, Kit::grey, QStringLiteral("dip-treaty-ends-") + QString::number(r.id), holder));
    line->addLayout(texts, 1);
    // The view decides which treaties can be cancelled; the others get no button. The id is copied
    // for the callback, because the rows are gone once this function returns.
    if (r.cancel) {
      const std::int64_t id = r.id;
      auto* cancel = new GhostButton({.label = QStringLiteral("إلغاء"),
                                      .action = [this, id] { send_(GameCommand::cancelTreaty(id)); },
                                      .color = argb(Kit::red),
                                      .compact = true},
                                     holder);
      cancel->setObjectName(QStringLiteral("dip-cancel-") + QString::number(id));
      line->addWidget(cancel);
    }
    auto* row = new GlassPanel(holder, {.padding = 0, .color = eraCardColor()}, body);
    // Named by the treaty's id, like the labels and the button inside, so a name stays with its
    // treaty when the order changes.
    row->setObjectName(QStringLiteral("dip-treaty-") + QString::number(r.id));
    column->addWidget(row);
  }
  column->addStretch(1);
  return body;
}

// ---- Blocs ---------------------------------------------------------------------------------------

QWidget* _DiplomacySheet::blocs_(QWidget* place) {
  const BlocsTabView view = blocsTabView(*controller_);
  QVBoxLayout* column = nullptr;
  QWidget* body = _dipColumn(column, QStringLiteral("dip-blocs"), place);
  // The price of 50 is plain text in the label and is not checked here. The button only opens the
  // dialog; the command is not sent until that is confirmed.
  auto* found = new PrimaryButton({.label = QStringLiteral("تأسيس تكتل جديد (50 نفوذ)"),
                                   .action = [this] { _create(); },
                                   .icon = iconNamed("add_circle"),
                                   .color = argb(Kit::violet),
                                   .expand = true},
                                  body);
  found->setObjectName(QStringLiteral("dip-found"));
  column->addWidget(found);
  if (view.season) {
    auto* season = new GhostButton({.label = QStringLiteral("ترتيب التكتلات"),
                                    .action = [this] {
                                      if (controller_) navigate(this, controller_.data(), ShowSeason{});
                                    },
                                    .icon = iconNamed("leaderboard"),
                                    .expand = true},
                                   body);
    season->setObjectName(QStringLiteral("dip-season"));
    column->addWidget(season);
  }

  for (const BlocCardView& b : view.cards) {
    // The same id in two forms: as a QString it makes the widgets' names unique per bloc, and as a
    // std::string, copied further down, it goes into the commands.
    const QString key = qtext(b.id);
    auto* card = new _BlocCard(b.color, body);
    card->setObjectName(QStringLiteral("dip-bloc-card-") + key);
    auto* inner = new QVBoxLayout(card);
    inner->setContentsMargins(18, 12, 18, 12);
    inner->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(_dipLabel(b.name, 15, 900, 0xFFFFFFFF, QStringLiteral("dip-bloc-name-") + key, card), 1);
    head->addWidget(new EffectChip(b.kind, false, true, card));
    inner->addLayout(head);
    inner->addWidget(_dipLabel(b.leaderLine, 12.5, 600, Kit::grey, QStringLiteral("dip-bloc-leader-") + key, card));
    inner->addWidget(_dipLabel(b.members, 12.5, 500, 0xFFCBD5E1, QStringLiteral("dip-bloc-members-") + key, card));
    const std::string id = b.id;
    // Our standing decides the foot of the card. A member can manage or leave, an applicant sees
    // only a waiting line and so cannot send a second request from here, and an outsider can ask
    // to join. There is no default, so a new standing would show no action until it gets a case.
    switch (b.standing) {
      case DipStanding::member: {
        auto* actions = new QHBoxLayout;
        actions->setSpacing(8);
        auto* manage = new PrimaryButton({.label = b.manageLabel,
                                          .action =
                                              [this, id] {
                                                if (controller_) navigate(this, controller_.data(), ShowBlocManager{.bloc = id});
                                              },
                                          .icon = iconNamed("settings"),
                                          .color = argb(b.color),
                                          .expand = true,
                                          .compact = true},
                                         card);
        manage->setObjectName(QStringLiteral("dip-manage-") + key);
        actions->addWidget(manage, 1);
        auto* leave = new GhostButton({.label = QStringLiteral("الانسحاب"),
                                       .action = [this, id] { send_(GameCommand::leaveBloc(id)); },
                                       .icon = iconNamed("logout"),
                                       .color = argb(Kit::red),
                                       .compact = true},
                                      card);
        leave->setObjectName(QStringLiteral("dip-leave-") + key);
        actions->addWidget(leave);
        inner->addLayout(actions);
        break;
      }
      case DipStanding::applicant:
        inner->addWidget(_dipLabel(QStringLiteral("طلبنا قيد الانتظار عند قيادة التكتل"), 12.5, 700, Kit::amber,
                                   QStringLiteral("dip-waiting-") + key, card));
        break;
      case DipStanding::outsider: {
        auto* join = new GhostButton({.label = b.joinLabel,
                                      .action = [this, id] { send_(GameCommand::requestJoin(id)); },
                                      .icon = iconNamed("group_add"),
                                      .expand = true,
                                      .compact = true},
                                     card);
        join->setObjectName(QStringLiteral("dip-join-") + key);
        inner->addWidget(join);
        break;
      }
    }
    column->addWidget(card);
  }
  column->addStretch(1);
  return body;
}

void _DiplomacySheet::_create() {
  if (!controller_) return;
  // Shared because the choice outlives this function: the kind rows write it and the dialog's
  // result callback reads it. The first kind is the initial choice, which requires the list of
  // kinds not to be empty.
  auto kind = std::make_shared<std::string>(blocKindChoices().front().kind);
  // Only a valid value founds a bloc; a dialog that closes without one does nothing. A confirmed
  // empty field still gives a valid value, since an empty string is not an invalid QVariant.
  auto* route = new DialogRoute(true, whenShown(this, [this, kind](const QVariant& value) {
                                  if (value.isValid()) _found(value.toString(), *kind);
                                }));
  route->setObjectName(QStringLiteral("dip-found-dialog"));
  QWidget* box = route->box();
  box->setFixedWidth(420);
  QBoxLayout* content = route->content();
  content->addWidget(plainLabel(QStringLiteral("تكتل جديد"), 17, 900, Qt::white, box));
  content->addSpacing(10);
  content->addWidget(plainLabel(QStringLiteral("الاسم"), 12.5, 600, argb(Kit::grey), box));
  auto* field = new QLineEdit(blocFoundingName(controller_->state()), box);
  field->setObjectName(QStringLiteral("dip-found-name"));
  field->setFont(kitFont(15, 700));
  content->addWidget(field);
  content->addSpacing(8);
  // Shared and filled as the rows are made. Each row's callback is created before its icon is
  // added, so a copy of the vector would leave the first row knowing no icons; through the pointer
  // every row reaches them all.
  auto radios = std::make_shared<std::vector<std::pair<std::string, IconView*>>>();
  for (const BlocKindChoice& choice : blocKindChoices()) {
    const std::string k = choice.kind;
    auto* row = new EraCardButton(
        [kind, radios, k] {
          *kind = k;
          for (const auto& [key, icon] : *radios)
            icon->setIcon(iconNamed(key == k ? "radio_button_checked" : "radio_button_unchecked"));
        },
        box);
    row->setObjectName(QStringLiteral("dip-found-kind-") + qtext(k));
    row->setText(choice.label);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(10);
    auto* icon = new IconView(iconNamed(k == *kind ? "radio_button_checked" : "radio_button_unchecked"), 20,
                              argb(Kit::violet), row);
    radios->push_back({k, icon});
    line->addWidget(icon);
    line->addWidget(plainLabel(choice.label, 14, 700, Qt::white, row), 1);
    content->addWidget(row);
  }
  content->addSpacing(12);
  // Confirming reads the field at the moment of the tap and passes the text on as the route's
  // result, which arrives in the callback given to DialogRoute above.
  addDialogActions(route, {.cancelName = QStringLiteral("dip-found-cancel"),
                           .confirm = {.label = QStringLiteral("تأسيس"),
                                       .action = [route, field] { route->close(field->text()); },
                                       .color = argb(Kit::violet)},
                           .confirmName = QStringLiteral("dip-found-ok")});
  // The field belongs to the dialog, so it is touched only when the dialog was really shown.
  if (showDialogRoute(this, route)) field->setFocus();
}

// The command is built from the state at confirmation and not from the one the dialog opened with,
// as the game may have moved on meanwhile. For the same reason the controller is tested again.
// This is the only command here sent with a success text of its own.
void _DiplomacySheet::_found(const QString& name, const std::string& kind) {
  if (!controller_) return;
  send_(blocFoundingCommand(controller_->state(), name, kind), QStringLiteral("تأسس التكتل! ادعُ الدول من ملفاتها."));
}

// ---- Opening -------------------------------------------------------------------------------------

void showDiplomacySheet(QWidget* context, GameController& controller, int tab, std::function<void()> done) {
  controller.visit(QStringLiteral("diplomacy"));
  showPanelSheet(
      context, controller, 0.92,
      [tab](GameController& controller) -> QWidget* {
        // The builder captures nothing but the tab number and uses the controller it is passed, so
        // it does not depend on this function's arguments still being there. The body and the help
        // button are made without parents and handed to the sheet.
        auto* body = new _DiplomacySheet(controller, tab);
        auto* help = new HelpButton(QStringLiteral("relations"));
        help->setObjectName(QStringLiteral("dip-help"));
        return namedGameSheet(QStringLiteral("diplomacy-sheet"), {.title = QStringLiteral("الدبلوماسية"),
                                                                  .icon = iconNamed("handshake"),
                                                                  .iconColor = argb(Kit::violet),
                                                                  .child = body,
                                                                  .actions = {help}});
      },
      std::move(done));
}

// Links the navigation entry to the function above, so other panels can open this sheet on a given
// tab through the navigator; done is passed along so that the caller's continuation stays attached
// to this sheet.
void registerDiplomacySheet(Navigator& navigator) {
  addGameEntry<ShowDiplomacySheet>(
      navigator, [](QWidget* window, GameController& controller, const ShowDiplomacySheet& entry, auto done) {
        showDiplomacySheet(window, controller, entry.tab, done);
      });
}

}  // namespace dravik
