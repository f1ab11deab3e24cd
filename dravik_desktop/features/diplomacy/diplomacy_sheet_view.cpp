// The diplomacy sheet's widgets: the tiles, the tab bar, the inbox and treaties
// tabs, and the sheet's opening.
#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/diplomacy/diplomacy_sheet.h"
#include "features/diplomacy/proposal_card.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "game/services/audio_service.h"
#include "game/treaty_end.h"
#include "ui/dialog_route.h"
#include "ui/flags.h"
#include "ui/game_sheet.h"
#include "ui/help_button.h"
#include "ui/live_page.h"
#include "ui/navigator_game_entry.h"
#include "ui/sheet_body.h"
#include "ui/still_shown.h"
#include "ui/toggle_rows.h"
#include "ui/underlined_tab.h"
#include "ui/widgets.h"

#include "model/game_state.h"

namespace dravik {

namespace {

// Both arrays are indexed by tab number, as are the labels in redraw(), so all three must keep one
// order and cover kDipTabCount tabs. The keys also end up in object names such as dip-tab-inbox
// and dip-page-inbox.
constexpr const char* kDipTabKeys[] = {"inbox", "relations", "treaties", "blocs"};
constexpr const char* kDipTabIcons[] = {"inbox", "public", "description", "hub"};

}  // namespace

QLabel* diplomacyLabel(const QString& text, double size, int weight, unsigned int color, const QString& name,
                       QWidget* parent) {
  QLabel* label = wrappedLabel(text, size, weight, color, name, parent);
  return label;
}

// ---- A tile --------------------------------------------------------------------------------------

DiplomacySheetTile::DiplomacySheetTile(const TileView& view, std::function<void()> tap, QWidget* parent)
    : QAbstractButton(parent), view_(view) {
  setObjectName(view.key);
  setCursor(Qt::PointingHandCursor);
  // paintEvent() draws the title itself; the button's text is set so that accessibility tools have
  // a name to read.
  setText(view.title);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // An empty tap is allowed: the sheet passes none and connects its own handler afterwards. Slots
  // run in the order they were connected, so the sound starts before that handler opens anything.
  connect(this, &QAbstractButton::clicked, this, [tap = std::move(tap)] {
    sfx(Sfx::tap);
    if (tap) tap();
  });
}

// Swaps the content of a living tile. The object name stays as built, and the size hints don't
// depend on the view, so a repaint is enough and no new layout is needed.
void DiplomacySheetTile::setView(const TileView& view) {
  view_ = view;
  setText(view.title);
  update();
}

QSize DiplomacySheetTile::sizeHint() const {
  // The height is fixed by the size policy, while the width is a starting point: the sheet gives
  // its tiles equal stretch, so they share the row.
  return {120, 64};
}
QSize DiplomacySheetTile::minimumSizeHint() const {
  return {60, 64};
}

void DiplomacySheetTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor color = argb(view_.color);
  const Qt::LayoutDirection dir = layoutDirection();
  const QRect whole = rect();
  const auto visual = [&](QRectF box) { return QRectF(QStyle::visualRect(dir, whole, box.toRect())); };
  p.setPen(QPen(withOpacity(color, 0.5), 1));
  p.setBrush(withOpacity(color, isDown() ? 0.2 : 0.12));
  // The half pixel inset centres the one pixel border on whole pixels and keeps it inside the
  // widget, where it would otherwise be blurred and clipped.
  p.drawRoundedRect(QRectF(whole).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

  paintIcon(p, visual(QRectF(10, (whole.height() - 24) / 2.0, 24, 24)), view_.icon, 22, color);
  const double textLeft = 10 + 24 + 8;
  // The icon and its margins take 42 pixels and the far margin 10, so a tile 120 wide leaves 68
  // for text and one at the minimum of 60 leaves 8. The floor of zero covers anything narrower.
  const double textWidth = std::max(0.0, whole.width() - textLeft - 10.0);
  QTextOption line(Qt::AlignLeading | Qt::AlignVCenter);
  line.setTextDirection(dir);
  line.setWrapMode(QTextOption::NoWrap);
  // Scaled down to fit rather than cut, as far as still reads.
  const auto fitted = [textWidth](const QString& text, double size, int weight) {
    QFont font = kitFont(size, weight);
    const double wide = QFontMetricsF(font).horizontalAdvance(text);
    // Shrinks in proportion, but not below 70 percent. With 68 pixels free, a size 14 title 80
    // wide becomes 14 * 68 / 80 = 11.9; one 100 wide would need 9.52, so it stops at 9.8 and the
    // elision below cuts the rest.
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

  // Drawn last so that the badge lies over the tile's text. A count of zero or less shows none.
  if (view_.count > 0) {
    const QString n = QString::number(view_.count);
    const QFont badgeFont = kitFont(11, 800);
    // The minimum of 18 equals the badge's height, so a short count sits in a circle and a longer
    // one stretches it to a pill. Digits 14 wide give 24.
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

DiplomacySheetState::DiplomacySheetState(GameController& controller, DiplomacySheet& sheet)
    : QObject(&sheet), controller_(&controller), sheet_(sheet) {
  // The sheet is this object's parent and the reference it keeps, so the listener must not outlive
  // it.
  connect(&controller, &GameController::changed, this, &DiplomacySheetState::u);
}

DiplomacySheetState::~DiplomacySheetState() {
  if (controller_) disconnect(controller_, nullptr, this, nullptr);
}

void DiplomacySheetState::u() {
  // A notice that arrives while the sheet is hidden, or after the controller was disposed, is
  // ignored, so no work goes into widgets nobody sees.
  if (controller_ && !controller_->disposed() && sheet_.isVisible()) sheet_.redraw();
}

// ---- The sheet -----------------------------------------------------------------------------------

DiplomacySheet::DiplomacySheet(GameController& controller, int tab, QWidget* parent)
    : QWidget(parent),
      controller_(&controller),
      lazy_(
          kDipTabCount, [this](int index) { build_(index); },
          tab >= 0 && tab < kDipTabCount ? tab : kDipTabRelations) {
  // By now an out-of-range tab has been replaced with the relations tab. The order below matters:
  // redraw() and switchTo() use the tiles, tab buttons, chips and pages without null checks, so
  // all of them must exist first.
  setObjectName(QStringLiteral("diplomacy"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);

  const ShortcutsView shortcuts = shortcutsView(controller);
  auto* tiles = new QHBoxLayout;
  tiles->setContentsMargins(14, 4, 14, 0);
  tiles->setSpacing(6);
  // The same order is repeated in redraw(), which refreshes the tiles by position.
  const TileView* views[] = {&shortcuts.council, &shortcuts.bloc, &shortcuts.treaty};
  for (std::size_t i = 0; i < tiles_.size(); ++i) {
    // Built without a tap action, because one fixed here would keep following the first view after
    // setView() had replaced it.
    auto* tile = new DiplomacySheetTile(*views[i], {}, this);
    // The tile's current view decides what a tap does.
    connect(tile, &QAbstractButton::clicked, this, [this, tile] { tapTile(tile->view()); });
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
  barScroll->setStyleSheet(QStringLiteral(
      "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; border: none; }"));
  barScroll->viewport()->setAutoFillBackground(false);
  barScroll->setFixedHeight(46);
  auto* bar = new QWidget;
  bar->setAutoFillBackground(false);
  auto* across = new QHBoxLayout(bar);
  across->setContentsMargins(8, 0, 8, 0);
  across->setSpacing(2);
  std::vector<TabSpec> specs;
  // The labels are left blank here; the redraw() at the end of the constructor fills them, and
  // later ones keep them current.
  for (int i = 0; i < kDipTabCount; ++i)
    specs.push_back(
        {kDipTabIcons[i], QStringLiteral("dip-tab-") + QString::fromLatin1(kDipTabKeys[i]), QString()});
  const auto buttons = addUnderlinedTabs(bar, across, specs, Kit::violet, [this](int i) { switchTo(i); });
  // Everything else finds a tab's button by number, so tabs_[i] has to be the button made from
  // specs[i].
  std::copy(buttons.begin(), buttons.end(), tabs_.begin());
  across->addStretch(1);
  barScroll->setWidget(bar);
  column->addWidget(barScroll);

  stack_ = new QStackedWidget(this);
  for (int i = 0; i < kDipTabCount; ++i) {
    QWidget* page = nullptr;
    // The relations page is built whole right away and lives as long as the sheet, which keeps its
    // search text and scroll position. The others start as empty LivePage holders that build_()
    // fills.
    if (i == kDipTabRelations) {
      page = relationsPage_();
    } else {
      auto* live = new LivePage;
      page = live;
    }
    page->setObjectName(QStringLiteral("dip-page-") + QString::fromLatin1(kDipTabKeys[i]));
    // Pages are added in tab order, so a tab number is also its index in the stack; switchTo()
    // depends on that.
    pages_[static_cast<std::size_t>(i)] = page;
    stack_->addWidget(page);
  }
  column->addWidget(stack_, 1);

  listener_ = new DiplomacySheetState(controller, *this);
  // Called directly because the listener ignores changes until the sheet is visible. It supplies
  // the tile views, the tab labels and the relation rows before the starting tab is chosen.
  redraw();
  switchTo(lazy_.current());
}

DiplomacySheet::~DiplomacySheet() {
  // Stops listening before the pages go.
  delete listener_;
}

void DiplomacySheet::switchTo(int tab) {
  if (tab < 0 || tab >= kDipTabCount) return;
  // The lazy pages hear of the tab before the stack turns to it. The buttons are then set from the
  // same number, so a switch made by code, such as from the bloc tile, marks the right tab as
  // well.
  lazy_.show(tab);
  stack_->setCurrentIndex(tab);
  for (int i = 0; i < kDipTabCount; ++i) tabs_[static_cast<std::size_t>(i)]->setChecked(i == tab);
}

void DiplomacySheet::setSearch(const QString& text) {
  // Spaces at the ends don't count: going from "ab" to "ab " leaves the search as it was and skips
  // the rebuild.
  const QString trimmed = text.trimmed();
  if (trimmed == relations_.search) return;
  relations_.search = trimmed;
  refilter_();
}

void DiplomacySheet::setFilter(int filter) {
  if (filter < 0 || filter >= static_cast<int>(chips_.size())) return;
  relations_.filter = filter;
  // Every chip is set, not just the tapped one, so the earlier choice is cleared and exactly one
  // stays selected.
  for (std::size_t i = 0; i < chips_.size(); ++i) chips_[i]->setSelected(static_cast<int>(i) == filter);
  refilter_();
}

void DiplomacySheet::redraw() {
  if (!controller_) return;
  const ShortcutsView shortcuts = shortcutsView(*controller_);
  tiles_[0]->setView(shortcuts.council);
  tiles_[1]->setView(shortcuts.bloc);
  tiles_[2]->setView(shortcuts.treaty);
  // The inbox title is computed from the game at each redraw, while the other three are fixed.
  const QString labels[] = {dipInboxView(*controller_).tabTitle, QStringLiteral("العلاقات"),
                            QStringLiteral("المعاهدات"), QStringLiteral("التكتلات")};
  for (int i = 0; i < kDipTabCount; ++i) tabs_[static_cast<std::size_t>(i)]->setLabel(labels[i]);
  // The relations list changes its rows in place at every redraw, so it is never drawn anew.
  refilter_();
  lazy_.changed();
}

void DiplomacySheet::build_(int tab) {
  if (!controller_) return;
  // Comes before the early return so that the relations tab is reported as drawn too, though its
  // rows arrive through refilter_().
  lazy_.drawn(tab);
  if (tab == kDipTabRelations) return;
  // The cast holds because the relations page, the one page that isn't a LivePage, has already
  // returned above. A new tab of another kind would need its own return before this line.
  auto* page = static_cast<LivePage*>(pages_[static_cast<std::size_t>(tab)]);
  QWidget* place = page->place();
  // Each builder makes a complete new body from the current game, so widgets inside these tabs
  // shouldn't be kept across a rebuild. Any tab that is neither the inbox nor treaties falls
  // through to blocs.
  page->setPage(tab == kDipTabInbox      ? inbox_(place)
                : tab == kDipTabTreaties ? treaties_(place)
                                         : blocs_(place));
}

void DiplomacySheet::send_(const GameCommand& command, std::optional<QString> success) {
  if (!controller_) return;
  // The act runs against the sheet's route when there is one, and otherwise against the window.
  QWidget* place = SheetRoute::of(this);
  runAct(place ? place : window(), *controller_, command, {.success = std::move(success)});
}

void DiplomacySheet::tapTile(const TileView& tile) {
  if (!controller_) return;
  // The view passed in is the tile's latest, so one tile can lead to different places as the game
  // changes. The blocsTab case stays inside this sheet; the others open something else.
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
      // The answer comes back after the player has been in the picker, when the controller may be
      // gone, so the callback holds a QPointer and checks it. An empty answer means no country was
      // picked, and nothing opens.
      const QPointer<GameController> controller(controller_);
      navigate(this, controller_.data(), PickCountry{.title = QStringLiteral("لمن تقترح المعاهدة؟")},
               whenShown(this, [this, controller](std::optional<std::int64_t> country) {
                 if (country && controller)
                   navigate(this, controller.data(), ShowTreatyBuilder{.country = *country});
               }));
      break;
    }
  }
}

// ---- The inbox -----------------------------------------------------------------------------------

QWidget* DiplomacySheet::inbox_(QWidget* place) {
  // controller_ is used unchecked here and in treaties_() because build_() has already tested it.
  // Events come first, then the empty hint if the view asks for it, then proposals.
  const DipInboxView view = dipInboxView(*controller_);
  QVBoxLayout* column = nullptr;
  QWidget* body = livePageColumn(QStringLiteral("dip-inbox"), column, place);
  const QPointer<GameController> controller(controller_);
  for (std::size_t i = 0; i < view.events.size(); ++i) {
    const DipEventView& e = view.events[i];
    // Copied out because the view is a local that is gone before anyone can tap the card.
    const PendingEvent entry = e.entry;
    auto* card = new EraCardButton(
        [this, controller, entry] {
          if (controller) navigate(this, controller.data(), ShowEventDialog{entry});
        },
        body);
    card->setObjectName(QStringLiteral("dip-event-") + QString::number(i));
    card->setText(e.title);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    row->addWidget(new IconView(iconNamed("bolt"), 22, argb(Kit::amber), card));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(diplomacyLabel(e.title, 14, 800, 0xFFFFFFFF,
                                    QStringLiteral("dip-event-title-") + QString::number(i), card));
    texts->addWidget(plainLabel(QStringLiteral("قرار بانتظارك"), 12, 500, argb(Kit::grey), card));
    row->addLayout(texts, 1);
    // The arrow points towards the end of the row: left in a right-to-left layout, right
    // otherwise.
    row->addWidget(
        new IconView(iconNamed(layoutDirection() == Qt::RightToLeft ? "chevron_left" : "chevron_right"), 20,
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
    auto* card = new ProposalCard(*controller_, p, body);
    // Proposals are named by their id, so a name follows its proposal when others come or go;
    // event cards are named by position and shift.
    card->setObjectName(QStringLiteral("dip-proposal-") + QString::number(p.id));
    column->addWidget(card);
  }
  column->addStretch(1);
  return body;
}

// ---- Treaties ------------------------------------------------------------------------------------

QWidget* DiplomacySheet::treaties_(QWidget* place) {
  const std::vector<TreatyRowView> rows = treatyRows(*controller_);
  QVBoxLayout* column = nullptr;
  QWidget* body = livePageColumn(QStringLiteral("dip-treaties"), column, place);
  column->setSpacing(8);
  if (rows.empty()) {
    auto* hint = new EmptyHint(QStringLiteral("لا توجد معاهدات. افتح ملف أي دولة لاقتراح معاهدة."),
                               iconNamed("description"), body);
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
    texts->addWidget(diplomacyLabel(r.title, 14, 800, 0xFFFFFFFF,
                                    QStringLiteral("dip-treaty-title-") + QString::number(r.id), holder));
    texts->addWidget(diplomacyLabel(r.subtitle, 12, 500, Kit::grey,
                                    QStringLiteral("dip-treaty-ends-") + QString::number(r.id), holder));
    line->addLayout(texts, 1);
    // Just the rows that allow cancelling get the button; the rest end with their text.
    if (r.cancel) {
      // The id, and the question captured below, are copies because the rows are gone when this
      // function returns. A tap doesn't send at once: it hands the question and the command to
      // askThenSend().
      const std::int64_t id = r.id;
      auto* cancel =
          new GhostButton({.label = QStringLiteral("إلغاء"),
                           .action =
                               [this, id, ask = r.endAsk] {
                                 askThenSend(this, ask, [this, id] { send_(GameCommand::cancelTreaty(id)); });
                               },
                           .color = argb(Kit::red),
                           .compact = true},
                          holder);
      cancel->setObjectName(QStringLiteral("dip-cancel-") + QString::number(id));
      line->addWidget(cancel);
    }
    // No padding here because the holder's own layout already sets the margins; adding some would
    // count them twice.
    auto* row = new GlassPanel(holder, {.padding = 0, .color = eraCardColor()}, body);
    row->setObjectName(QStringLiteral("dip-treaty-") + QString::number(r.id));
    column->addWidget(row);
  }
  // Takes up the spare height so that a few treaties stay at the top instead of spreading out.
  column->addStretch(1);
  return body;
}

// ---- Opening -------------------------------------------------------------------------------------

void showDiplomacySheet(QWidget* context, GameController& controller, int tab, std::function<void()> done) {
  controller.guide().visit(QStringLiteral("diplomacy"));
  // The body is made inside the callback, with the tab captured by value, so it doesn't rely on
  // this function's locals. The inner controller parameter hides the outer one on purpose of
  // scope: the sheet uses the one it is handed.
  showPanelSheet(
      context, controller, 0.92,
      [tab](GameController& controller) -> QWidget* {
        auto* body = new DiplomacySheet(controller, tab);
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

void registerDiplomacySheet(Navigator& navigator) {
  // Ties the ShowDiplomacySheet entry to the opener above, so code that navigates with that entry
  // needs no direct call. The done callback is passed through to the panel.
  addGameEntry<ShowDiplomacySheet>(
      navigator, [](QWidget* window, GameController& controller, const ShowDiplomacySheet& entry, auto done) {
        showDiplomacySheet(window, controller, entry.tab, done);
      });
}

}  // namespace dravik
