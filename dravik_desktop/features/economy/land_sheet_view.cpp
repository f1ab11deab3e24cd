// The land panels' widgets: the selling view with its two ways to sell, one
// offered province as a bare tile or a card, the province sheet's land box and
// the land market, sending through runAct after the player's confirmation.
#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QSlider>

#include <utility>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/economy/land_sheet.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/chip_wrap.h"
#include "ui/dialog_service.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/live_page.h"
#include "ui/navigator_game_entry.h"
#include "ui/still_shown.h"
#include "ui/tinted_icon_button.h"
#include "ui/widgets.h"

#include "engine/core/sim.h"
#include "engine/economy/land_system.h"
#include "model/money.h"

namespace dravik {
namespace {

/// The answers of a tile's commands go to its sheet: the tile may be rebuilt away meanwhile.
QWidget* _lvAnswerPlace(QWidget* from) {
  // Preferring the sheet over the tile gives runAct() a widget that stays when the tile is
  // replaced. Outside a sheet the window serves the same end. `from` is dereferenced, so callers
  // check that it still exists first.
  if (SheetRoute* sheet = SheetRoute::of(from)) return sheet;
  return from->window();
}

// QString::number() writes the shortest form of these values, so 1.0 becomes "1", 1.1 stays "1.1"
// and 1.25 stays "1.25". The result ends the object name of a bid button, and keeps the names of
// one sale's bids apart.
QString _lvFactor(double factor) {
  return QString::number(factor);
}

}  // namespace

// Ownership of `done` moves into the dialog service, and the answer can come long after this call
// has returned. Callers therefore capture guarded pointers in it, never a bare `this`.
void confirmLand(QWidget* context, const QString& title, const QString& text,
                 std::function<void(bool)> done) {
  DialogService::current().confirm(
      context,
      ConfirmAsk{
          .title = title, .text = text, .accept = QStringLiteral("نعم"), .cancel = QStringLiteral("تراجع")},
      std::move(done));
}

// ---- The selling view -----------------------------------------------------------------------------

LandSheetLandSale::LandSheetLandSale(GameController& controller, int province, QWidget* parent)
    : QWidget(parent), controller_(&controller), province_(province) {
  setObjectName(QStringLiteral("land-sale"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  auto* live = new LivePage(this);
  live->setObjectName(QStringLiteral("land-sale-scroll"));
  frame->addWidget(live);
  // page_ is declared as a plain QWidget but always holds this LivePage. rebuild() casts it back
  // without a check, so it has to be set before the first rebuild() below.
  page_ = live;
  rebuild();
}

// Makes a complete new page from the current world and state_, then hands it to the live page in
// one step. The ratio lives in state_ and not in the slider, so the player's choice survives a
// rebuild.
void LandSheetLandSale::rebuild() {
  if (!controller_ || controller_->disposed()) return;
  const LandSaleView view = landSaleView(*controller_, province_, state_);
  auto* page = new QWidget(static_cast<LivePage*>(page_)->place());
  page->setObjectName(QStringLiteral("land-sale-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 8, 14, 18);
  column->setSpacing(8);
  column->addWidget(
      wrappedLabel(view.valueNote, 12.5, 500, Kit::grey, QStringLiteral("land-sale-value"), page));
  column->addWidget(new SectionTitle(QStringLiteral("للبنك الدولي (فوراً)"), iconNamed("account_balance"),
                                     nullptr, argb(Kit::sky), page));
  column->addWidget(
      wrappedLabel(view.bankLine, 13, 600, 0xFFFFFFFF, QStringLiteral("land-sale-bank-line"), page));
  // The button actions hold a guarded pointer, so one that runs after the view is destroyed does
  // nothing.
  const QPointer<LandSheetLandSale> self(this);
  auto* bank = new PrimaryButton({.label = view.bankButton,
                                  .action =
                                      [self] {
                                        if (self) self->sellToBank_();
                                      },
                                  .icon = iconNamed("account_balance"),
                                  .color = argb(Kit::sky),
                                  .expand = true},
                                 page);
  bank->setObjectName(QStringLiteral("land-bank"));
  column->addWidget(bank);
  column->addSpacing(6);
  auto* auctionTitle =
      new SectionTitle(view.auctionTitle, iconNamed("gavel"), nullptr, argb(Kit::amber), page);
  auctionTitle->setObjectName(QStringLiteral("land-sale-auction-title"));
  column->addWidget(auctionTitle);
  column->addWidget(
      wrappedLabel(view.auctionText, 12.5, 500, 0xFFFFFFFF, QStringLiteral("land-sale-auction"), page));
  auto* ratio = new QSlider(Qt::Horizontal, page);
  ratio->setObjectName(QStringLiteral("land-ratio"));
  // The range includes both ends, so 25 steps give 26 positions: step 0 is a ratio of 0.5, step 7
  // is the default 1.2 and step 25 is 3.0.
  ratio->setRange(0, kRatioSteps);
  ratio->setPageStep(1);
  // The handle is placed before valueChanged is connected below, so building the page does not
  // write a ratio back into state_.
  ratio->setValue(view.ratioStep);
  ratio->setStyleSheet(
      QStringLiteral("QSlider::sub-page:horizontal { background: #F59E0B; border-radius: 2px; }"));
  column->addWidget(ratio);
  QLabel* start = wrappedLabel(view.startLine, 14, 800, Kit::amber, QStringLiteral("land-start"), page);
  column->addWidget(start);
  // The slider stays under the pointer: only the line that follows the ratio is written again.
  connect(ratio, &QSlider::valueChanged, page, [this, start](int step) {
    // The ratio is stored before the line is computed, because landSaleView() reads it from
    // state_. A step from 7 to 8 stores 1.3 and then shows the opening price for 1.3. The page is
    // the connection's context and also the parent of slider and label, so the handler ends
    // together with them.
    state_.ratio = ratioAt(step);
    if (controller_ && !controller_->disposed())
      start->setText(landSaleView(*controller_, province_, state_).startLine);
  });
  auto* auction = new PrimaryButton({.label = QStringLiteral("اعرضها في المزاد"),
                                     .action =
                                         [self] {
                                           if (self) self->auction_();
                                         },
                                     .icon = iconNamed("gavel"),
                                     .color = argb(Kit::amber),
                                     .expand = true},
                                    page);
  auction->setObjectName(QStringLiteral("land-auction"));
  column->addWidget(auction);
  column->addStretch(1);
  static_cast<LivePage*>(page_)->setPage(page);
}

// The view is computed again at the tap, so the question and the command come from the world as it
// is now and not from when the page was built. Both come from the same view, so the player
// confirms the very terms that are sent.
void LandSheetLandSale::sellToBank_() {
  if (!controller_ || controller_->disposed()) return;
  const LandSaleView view = landSaleView(*controller_, province_, state_);
  confirmThenRun_(view.bankConfirmTitle, view.bankConfirm, view.sellToBank);
}

// Computing the view here also picks up the ratio the slider last wrote into state_. The page's
// own view still carries the older one, because moving the slider rewrites a single label.
void LandSheetLandSale::auction_() {
  if (!controller_ || controller_->disposed()) return;
  const LandSaleView view = landSaleView(*controller_, province_, state_);
  confirmThenRun_(view.auctionConfirmTitle, view.auctionConfirm, view.list);
}

// Runs in two waits: first for the typed confirmation, then for the command's result. Everything
// needed after a wait is captured by value or as a guarded pointer, since the arguments refer to
// locals of the caller that are gone by then.
void LandSheetLandSale::confirmThenRun_(const QString& title, const QStringList& lines,
                                        const GameCommand& command) {
  const QPointer<QWidget> self(this);
  const QPointer<GameController> target(controller_);
  DialogService::current().confirmTyped(this, lines, title, [self, target, command](bool yes) {
    // The sheet may have been closed or the game left while the dialog was open, so view and
    // controller are both checked again after the answer.
    if (!yes || !stillShown(self) || !target || target->disposed()) return;
    // The view is the context of the continuation, which ties the closing step to the view's
    // lifetime. A command that fails leaves the sheet open, with the ratio as the player set it.
    runAct(_lvAnswerPlace(self), *target, command).then(self, [self](bool ok) {
      if (!ok || !stillShown(self)) return;
      if (SheetRoute* sheet = SheetRoute::of(self)) sheet->close();
    });
  });
}

void showLandSale(QWidget* context, GameController& controller, int province, std::function<void()> done) {
  // The frame needs its title before the body exists, so it is read here with a default state. The
  // ratio in that state has no further effect, because the body starts with a state_ of its own.
  const QString title = landSaleView(controller, province, {}).title;
  showPanelSheet(
      context, controller, 0.75,
      [province, title](GameController& game) {
        // The builder gets the controller as an argument and captures only the province and the
        // title, so it holds no reference into this call.
        return namedGameSheet(QStringLiteral("land-sale-sheet"),
                              {.title = title,
                               .icon = iconNamed("sell"),
                               .iconColor = argb(Kit::amber),
                               .child = new LandSheetLandSale(game, province)});
      },
      std::move(done));
}

// ---- One offered province -------------------------------------------------------------------------

LandSaleTile::LandSaleTile(GameController& controller, const LandSale& sale, bool card, QWidget* parent)
    : QWidget(parent), controller_(&controller), card_(card) {
  // The tile is a snapshot: the sale is read once, here, and neither it nor the view is kept. A
  // new bid or price shows only when the owner builds another tile, as LandBox does on a change.
  const LandSaleTileView view = landSaleTile(controller, sale);
  const QString id = QString::number(view.id);
  setObjectName(QStringLiteral("land-sale-") + id);
  auto* column = new QVBoxLayout(this);
  // A bare tile has no margins because the land box around it already sets its own; a card stands
  // alone and needs them.
  column->setContentsMargins(card ? 12 : 0, card ? 10 : 0, card ? 12 : 0, card ? 10 : 0);
  column->setSpacing(5);

  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(3);
  QLabel* title = plainLabel(view.title, 14, 800, Qt::white, this);
  title->setObjectName(QStringLiteral("land-title-") + id);
  title->setWordWrap(true);
  texts->addWidget(title);
  if (view.auctionLine)
    texts->addWidget(
        wrappedLabel(*view.auctionLine, 11.5, 700, Kit::amber, QStringLiteral("land-auction-") + id, this));
  texts->addWidget(
      wrappedLabel(view.detail, 11.5, 500, Kit::grey, QStringLiteral("land-detail-") + id, this));
  head->addLayout(texts, 1);
  const QPointer<GameController> target(&controller);
  // Only the market's cards lead to the map. The bare tile sits in the sheet of the province it is
  // about.
  if (card) {
    const std::int64_t province = view.province;
    IconButton* map = tintedIconButton("map", QStringLiteral("على الخريطة"), argb(Kit::sky), this);
    map->setObjectName(QStringLiteral("land-map-") + id);
    connect(map, &QAbstractButton::clicked, this, [this, target, province] {
      if (target) navigate(this, target.data(), OpenMap{.province = province, .zoom = 3});
    });
    head->addWidget(map, 0, Qt::AlignTop);
  }
  column->addLayout(head);

  // The reason stands above the action for every kind of sale, and the same blocker leaves the buy
  // and bid buttons below without an action.
  if (view.blocker)
    column->addWidget(
        wrappedLabel(*view.blocker, 11, 700, Kit::amber, QStringLiteral("land-blocker-") + id, this));
  addAction_(view, column);
}

// The view is a local of the constructor, so each case copies the texts and the command it needs
// into its button's action. Only the guarded pointers tie an action to the living tile and game.
void LandSaleTile::addAction_(const LandSaleTileView& view, QVBoxLayout* column) {
  const QString id = QString::number(view.id);
  const QPointer<GameController> target(controller_);
  const QPointer<LandSaleTile> self(this);
  switch (view.action) {
    // A running auction of our own offers no button, just the note.
    case LandAction::ownAuction:
      column->addWidget(wrappedLabel(view.note, 11, 600, Kit::grey, QStringLiteral("land-note-") + id, this));
      break;
    case LandAction::withdraw: {
      // Withdrawing is sent at the tap without a question, unlike buying and bidding, which go
      // through confirmThenSend_().
      const GameCommand cancel = view.command;
      auto* button = new GhostButton({.label = view.buyLabel,
                                      .action =
                                          [self, target, cancel] {
                                            if (self && target && !target->disposed())
                                              runAct(_lvAnswerPlace(self), *target, cancel);
                                          },
                                      .icon = iconNamed("close"),
                                      .color = argb(Kit::red),
                                      .compact = true},
                                     this);
      button->setObjectName(QStringLiteral("land-cancel-") + id);
      column->addWidget(button, 0, Qt::AlignLeading);
      break;
    }
    case LandAction::buy: {
      const QString question = view.confirmTitle;
      const QString text = view.confirmText;
      const GameCommand buy = view.command;
      // With a blocker the button gets an empty function in place of an action, so a blocked
      // purchase never reaches the question.
      auto* button =
          new PrimaryButton({.label = view.buyLabel,
                             .action = view.blocker ? std::function<void()>()
                                                    : std::function<void()>([self, question, text, buy] {
                                                        if (self) self->confirmThenSend_(question, text, buy);
                                                      }),
                             .icon = iconNamed("add_location"),
                             .color = argb(Kit::amber),
                             .compact = true},
                            this);
      button->setObjectName(QStringLiteral("land-buy-") + id);
      column->addWidget(button, 0, Qt::AlignLeading);
      break;
    }
    case LandAction::bid: {
      auto* row = new ChipWrap(6, this);
      // The question's title is shared by all bids, while the text and the command belong to one
      // factor. Each button therefore copies its own pair, and a tap on the 1.25 button asks about
      // and sends that amount.
      for (const LandBidView& bid : view.bids) {
        const QString question = view.confirmTitle;
        const QString text = bid.confirmText;
        const GameCommand command = bid.bid;
        auto* button = new PrimaryButton(
            {.label = bid.label,
             .action = view.blocker ? std::function<void()>()
                                    : std::function<void()>([self, question, text, command] {
                                        if (self) self->confirmThenSend_(question, text, command);
                                      }),
             .icon = iconNamed("gavel"),
             .color = argb(Kit::amber),
             .compact = true},
            row);
        button->setObjectName(QStringLiteral("land-bid-") + id + u'-' + _lvFactor(bid.factor));
      }
      column->addWidget(row);
      break;
    }
  }
}

// A bare tile paints nothing, so the amber background of the land box shows through.
void LandSaleTile::paintEvent(QPaintEvent*) {
  if (card_) paintEraCard(this);
}

// Unlike confirmThenRun_(), this asks a plain yes-or-no question and does nothing after the send:
// the sheet stays open.
void LandSaleTile::confirmThenSend_(const QString& title, const QString& text, const GameCommand& command) {
  const QPointer<QWidget> self(this);
  const QPointer<GameController> target(controller_);
  confirmLand(this, title, text, [self, target, command](bool yes) {
    // A market change while the question is open can make the land box replace this tile. A "yes"
    // is then dropped, because it was given to terms that are no longer on screen, and the player
    // has to ask again from the new tile.
    if (!yes || !stillShown(self) || !target || target->disposed()) return;
    runAct(_lvAnswerPlace(self), *target, command);
  });
}

// ---- The land box ---------------------------------------------------------------------------------

LandBox::LandBox(GameController& controller, int province, QWidget* parent)
    : QWidget(parent), controller_(&controller), province_(province) {
  setObjectName(QStringLiteral("province-land"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 12);
  column->setSpacing(0);
  // The province sheet draws its page again only when its own figures change; the box follows the market.
  connect(&controller, &GameController::changed, this, &LandBox::redraw_);
  // shown_ is still empty at this point, so this first call cannot return early as unchanged and
  // always sets the box up.
  redraw_();
}

void LandBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(withAlpha(Kit::amber, 0.3), 1));
  painter.setBrush(withAlpha(Kit::amber, 0.06));
  // The pen is 1 pixel wide and centred on the path. Moving the path in by 0.5 on each side keeps
  // the whole stroke inside the widget; on the bare rect its outer half would be clipped.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// Runs on every change of the game, so it compares plain values first and touches widgets only
// when the view differs. Without that check each change would replace the content, and with it a
// tile whose question is still open.
void LandBox::redraw_() {
  if (!controller_ || controller_->disposed()) return;
  GameController& controller = *controller_;
  LandBoxView view = landBoxView(controller, province_);
  if (shown_ && *shown_ == view) return;
  setVisible(view.shown);
  if (content_) {
    // The old content is hidden at once, since deleteLater() waits for the event loop and both
    // contents would otherwise show together. It is not deleted directly because the change may
    // come from a button inside it whose handler is still running.
    content_->hide();
    content_->deleteLater();
    content_ = nullptr;
  }
  // Stored before the early return below, so a box that stays hidden also counts as unchanged on
  // the next call.
  shown_ = view;
  if (!view.shown) return;

  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("province-land-content"));
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto* head = new QHBoxLayout;
  head->setSpacing(6);
  head->addWidget(new IconView(iconNamed("landscape"), 20, argb(Kit::amber), content_), 0, Qt::AlignVCenter);
  head->addWidget(plainLabel(QStringLiteral("بيع وشراء الأرض"), 14, 800, Qt::white, content_), 1);
  column->addLayout(head);
  // A province on sale shows the sale's tile in place of the value, the blocker and the sell
  // button. The tile is built from the engine's LandSale; the view's own copy serves the
  // comparison above.
  if (const LandSale* sale = controller.sim().lands().saleOf(province_)) {
    column->addWidget(new LandSaleTile(controller, *sale, false, content_));
  } else {
    column->addWidget(
        wrappedLabel(view.value, 13.5, 800, 0xFFFFFFFF, QStringLiteral("land-value"), content_));
    // The blocker takes precedence: while there is one, neither the sell line nor the button
    // appears.
    if (view.blocker) {
      column->addWidget(
          wrappedLabel(*view.blocker, 11.5, 700, Kit::amber, QStringLiteral("land-box-blocker"), content_));
    } else if (view.sellLine) {
      column->addWidget(
          wrappedLabel(*view.sellLine, 11.5, 500, Kit::grey, QStringLiteral("land-sell-line"), content_));
      const QPointer<LandBox> self(this);
      auto* sell = new GhostButton({.label = QStringLiteral("بيع هذه الأرض"),
                                    .action =
                                        [self] {
                                          // The tap opens the selling view through the navigator,
                                          // which ends in showLandSale() by the entry registered
                                          // at the end. The controller is checked at the tap,
                                          // because the box can outlast the game.
                                          if (self && self->controller_ && !self->controller_->disposed())
                                            navigate(self, self->controller_.data(),
                                                     ShowLandSale{.province = self->province_});
                                        },
                                    .icon = iconNamed("sell"),
                                    .color = argb(Kit::amber),
                                    .compact = true},
                                   content_);
      sell->setObjectName(QStringLiteral("land-sell"));
      column->addWidget(sell, 0, Qt::AlignLeading);
    }
  }
  layout()->addWidget(content_);
}

// ---- The market -----------------------------------------------------------------------------------

LandMarket::LandMarket(GameController& controller, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("land-market"));
  // The view holds bare pointers to the engine's sales. They are used up within this constructor
  // and not stored, so a sale that ends later leaves nothing dangling here. The list itself does
  // not follow the game; a new LandMarket shows the new state.
  const LandMarketView view = landMarketView(controller);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(wrappedLabel(view.hint, 11.5, 500, Kit::grey, QStringLiteral("land-market-hint"), this));
  if (view.sales.empty()) {
    auto* empty = new EmptyHint(QStringLiteral("لا أراضٍ معروضة الآن"), iconNamed("landscape"), this);
    empty->setObjectName(QStringLiteral("land-market-empty"));
    column->addWidget(empty);
  }
  // The cards keep the view's order, cheapest first.
  for (const LandSale* sale : view.sales) column->addWidget(new LandSaleTile(controller, *sale, true, this));
}

void registerLandSheet(Navigator& navigator) {
  // The entry's province is narrowed to the int the land views use, and `done` is passed through
  // so that the navigator learns when the sheet closes.
  addGameEntry<ShowLandSale>(
      navigator, [](QWidget* window, GameController& controller, const ShowLandSale& entry, auto done) {
        showLandSale(window, controller, static_cast<int>(entry.province), done);
      });
}

}  // namespace dravik
