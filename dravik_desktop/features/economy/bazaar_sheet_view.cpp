// The bazaar's widgets: the tab bar, the browse list with its kind chips, the
// offer tiles, the own offers, the sell form and the lands tab, drawn from the
// view models and sending through runAct.
#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/economy/bazaar_sheet.h"
#include "features/economy/land_sheet.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/chip_wrap.h"
#include "ui/flags.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/live_page.h"
#include "ui/navigator_game_entry.h"
#include "ui/still_shown.h"
#include "ui/toggle_rows.h"
#include "ui/underlined_tab.h"
#include "ui/widgets.h"

#include "model/game_state.h"
#include "model/market.h"

namespace dravik {
namespace {

// Draws the bazaar and turns taps into game commands. Bazaar keeps the open tab, the goods filter
// and the sell form's choices, and on each change of the game it computes fresh view models and
// replaces the whole page. Tiles and forms are therefore short-lived: their callbacks hold guarded
// pointers, and whatever must outlast a redraw belongs to the bazaar or the sheet. Purchases pass
// through the amount dialog before they are sent, while cancellations and listings go straight to
// runAct.
constexpr int kShareSteps = 1000;  // the share slider moves without visible steps
constexpr int kItemWidth = 92;
constexpr int kItemPadding = 6;
constexpr int kStripHeight = 86;

/// A rounded card in the era's colour, with a border in `border` when it is valid.
class BzCard : public QWidget {
 public:
  // An invalid colour means the default: no border, and the era's card colour as the fill.
  explicit BzCard(QWidget* parent, QColor border = {}, QColor fill = {})
      : QWidget(parent), border_(std::move(border)), fill_(std::move(fill)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(border_.isValid() ? QPen(border_, 1) : Qt::NoPen);
    painter.setBrush(fill_.isValid() ? fill_ : eraCardColor());
    // The half-pixel inset centres the 1-pixel border on whole pixels and keeps its outer half
    // from being cut off at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  }

 private:
  QColor border_;
  QColor fill_;
};

/// The answers of a tile's commands go to the sheet: the tile is rebuilt away meanwhile.
QWidget* _bvAnswerPlace(QWidget* from) {
  if (SheetRoute* sheet = SheetRoute::of(from)) return sheet;
  return from->window();
}

/// The view a pending purchase belongs to: its bazaar, else the tile itself.
QWidget* _bvOwner(QWidget* from) {
  // Walks up the parents, starting with the widget itself. The bazaar survives the redraws that
  // replace its tiles and forms, so a dialog opened from one of them can check the bazaar when it
  // answers.
  for (QWidget* w = from; w; w = w->parentWidget())
    if (auto* bazaar = qobject_cast<Bazaar*>(w)) return bazaar;
  return from;
}

// Callers connect to the slider after it is returned, so setting the first value here triggers
// none of their handlers.
QSlider* _bvSlider(const QString& name, int steps, int value, unsigned int color, QWidget* parent) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setObjectName(name);
  // The range has to come before the value: a new QSlider ends at 99 and would cut a share
  // position of 250 down to that.
  slider->setRange(0, steps);
  slider->setPageStep(1);
  slider->setValue(value);
  // The mask drops the alpha byte and the number is padded to six hex digits, so 0xFF00A0B0
  // becomes #00a0b0. Without the padding the leading zeros would vanish and the colour would be
  // misread.
  slider->setStyleSheet(
      QStringLiteral("QSlider::sub-page:horizontal { background: #%1; border-radius: 2px; }")
          .arg(color & 0xFFFFFF, 6, 16, QLatin1Char('0')));
  return slider;
}

}  // namespace

// ---- The offer tile -------------------------------------------------------------------------------

OfferTile::OfferTile(GameController& controller, const OfferTileView& view, QWidget* parent)
    : QWidget(parent), controller_(&controller), view_(view) {
  // The offer's id ends the object names of the tile and its main parts, which tells the tiles of
  // one page apart.
  const QString id = QString::number(view.id);
  setObjectName(QStringLiteral("offer-") + id);
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  auto* card = new BzCard(this);
  frame->addWidget(card);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(6);

  auto* first = new QHBoxLayout;
  first->setSpacing(8);
  first->addWidget(new IconView(view.icon, 22, argb(Kit::teal), card), 0, Qt::AlignVCenter);
  QLabel* name = plainLabel(view.amountName, 14, 800, Qt::white, card);
  name->setObjectName(QStringLiteral("offer-name-") + id);
  name->setWordWrap(true);
  first->addWidget(name, 1);
  QLabel* total = plainLabel(view.total, 13.5, 800, argb(Kit::amber), card);
  total->setObjectName(QStringLiteral("offer-total-") + id);
  first->addWidget(total, 0, Qt::AlignVCenter);
  column->addLayout(first);

  auto* second = new QHBoxLayout;
  second->setSpacing(4);
  second->addWidget(plainLabel(view.left, 12, 600, argb(Kit::grey), card), 0, Qt::AlignVCenter);
  // On the player's own offers `left` holds the days remaining and stands alone; on others it is
  // the lead-in to this seller name.
  if (!view.mine && !view.sellerName.isEmpty()) {
    FlaggedText* seller = flagged(view.sellerId, view.sellerName, 12, card);
    seller->setObjectName(QStringLiteral("offer-seller-") + id);
    second->addWidget(seller, 0, Qt::AlignVCenter);
  }
  // The sanction text takes the free width and may wrap. Without one an empty stretch takes its
  // place, so the price and the ratio stay at the far end of the row in both cases.
  if (view.sanction) {
    QLabel* sanction = plainLabel(*view.sanction, 12, 700, argb(Kit::red), card);
    sanction->setObjectName(QStringLiteral("offer-sanction-") + id);
    sanction->setWordWrap(true);
    second->addWidget(sanction, 1);
  } else {
    second->addStretch(1);
  }
  second->addWidget(plainLabel(view.price, 12, 600, argb(Kit::grey), card), 0, Qt::AlignVCenter);
  QLabel* ratio = plainLabel(view.ratio, 12.5, 800, argb(view.ratioColor), card);
  ratio->setObjectName(QStringLiteral("offer-ratio-") + id);
  second->addWidget(ratio, 0, Qt::AlignVCenter);
  column->addLayout(second);

  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  const QPointer<OfferTile> self(this);
  if (view.mine) {
    // The handler keeps its own copy of the command, and the guarded pointers are checked at the
    // tap: the tile may have been replaced or the game closed by then.
    const GameCommand cancel = view.cancel;
    auto* button = new GhostButton({.label = view.actionLabel,
                                    .action =
                                        [self, cancel] {
                                          if (self && self->controller_ && !self->controller_->disposed())
                                            runAct(_bvAnswerPlace(self), *self->controller_, cancel);
                                        },
                                    .icon = iconNamed("close"),
                                    .color = argb(Kit::red),
                                    .compact = true},
                                   card);
    button->setObjectName(QStringLiteral("offer-cancel-") + id);
    actions->addWidget(button);
  } else {
    // When the purchase is not allowed the button gets an empty action, so a tap has no way to
    // reach _confirm.
    auto* button = new PrimaryButton({.label = view.actionLabel,
                                      .action = view.actionEnabled ? std::function<void()>([self] {
                                        if (self) self->_confirm();
                                      })
                                                                   : std::function<void()>(),
                                      .icon = iconNamed("shopping_cart"),
                                      .color = argb(Kit::teal),
                                      .compact = true},
                                     card);
    button->setObjectName(QStringLiteral("offer-buy-") + id);
    actions->addWidget(button);
  }
  column->addLayout(actions);
}

// Opens the amount dialog for this offer and sends the purchase from its callback. The callback
// carries the offer's id and guarded pointers to the bazaar and the controller, and nothing of the
// tile.
void OfferTile::_confirm() {
  // Written as a negated comparison so that a NaN limit is turned away together with 0 and
  // negative ones.
  if (!controller_ || controller_->disposed() || !(view_.largest > 0)) return;
  // The bazaar redraws its tiles every game day: the purchase waits on the sheet, not on this tile.
  const QPointer<QWidget> owner(_bvOwner(this));
  const QPointer<GameController> target(controller_);
  const std::int64_t id = view_.id;
  askAmount(this, *controller_, view_.key, QStringLiteral("اشترِ"), view_.buyTitle, view_.largest,
            view_.unitPrice, [owner, target, id](std::optional<double> amount) {
              // Everything is checked again because time passed while the dialog was open: the
              // player may have backed out, the sheet may have closed, or the game may have ended.
              if (!amount || !(*amount > 0) || !stillShown(owner) || !target || target->disposed()) return;
              runAct(_bvAnswerPlace(owner), *target, GameCommand::buyOffer(id, *amount));
            });
}

// ---- The sell form --------------------------------------------------------------------------------

SellForm::SellForm(GameController& controller, bool arms, SellFormState& state, std::function<void()> listed,
                   QWidget* parent)
    : QWidget(parent), controller_(&controller), arms_(arms), listed_(std::move(listed)), state_(state) {
  setObjectName(QStringLiteral("sell-form"));
  const SellFormView view = sellFormView(controller, arms, state_);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  // Leaves early with amountLine_, priceLine_, hint_ and button_ still null; follow_ tests the
  // first of them before it touches any.
  if (view.empty) {
    auto* empty = new EmptyHint(*view.empty, iconNamed("inventory_2"), this);
    empty->setObjectName(QStringLiteral("sell-empty"));
    column->addWidget(empty);
    return;
  }
  const QPointer<SellForm> self(this);

  column->addWidget(new SectionTitle(QStringLiteral("ماذا تبيع؟"), iconNamed("inventory_2"), nullptr,
                                     argb(Kit::teal), this));
  column->addWidget(itemStrip_(view));

  // Built before its section title, which takes it as a parameter and shows it beside the heading.
  auto* typed = new GhostButton({.label = QStringLiteral("اكتب الكمية"),
                                 .action =
                                     [self] {
                                       if (self) self->typeAmount_();
                                     },
                                 .icon = iconNamed("edit"),
                                 .color = argb(Kit::teal),
                                 .compact = true},
                                this);
  typed->setObjectName(QStringLiteral("sell-type"));
  column->addWidget(
      new SectionTitle(QStringLiteral("الكمية"), iconNamed("scale"), typed, argb(Kit::teal), this));
  amountLine_ = plainLabel(view.amountLine, 13.5, 800, Qt::white, this);
  amountLine_->setObjectName(QStringLiteral("sell-amount-line"));
  amountLine_->setWordWrap(true);
  column->addWidget(amountLine_);
  // The share is a fraction of what is available, so the default of 0.25 sets the slider to 250 of
  // 1000.
  QSlider* share = _bvSlider(QStringLiteral("sell-share"), kShareSteps,
                             static_cast<int>(std::lround(std::clamp(state_.share, 0.0, 1.0) * kShareSteps)),
                             Kit::teal, this);
  // Position 400 stores a share of 0.4. The form is then refreshed in place, so the slider being
  // dragged stays alive.
  connect(share, &QSlider::valueChanged, this, [this](int value) {
    state_.share = static_cast<double>(value) / kShareSteps;
    follow_();
  });
  column->addWidget(share);

  column->addWidget(
      new SectionTitle(QStringLiteral("السعر"), iconNamed("sell"), nullptr, argb(Kit::teal), this));
  priceLine_ = plainLabel(view.priceLine, 13.5, 800, Qt::white, this);
  priceLine_->setObjectName(QStringLiteral("sell-price-line"));
  priceLine_->setWordWrap(true);
  column->addWidget(priceLine_);
  // The slider counts steps, not percent: with 85 % at step 0, the default step 15 stands for a
  // factor of 1.0.
  QSlider* price = _bvSlider(QStringLiteral("sell-price"), kPriceSteps, view.priceStep, Kit::teal, this);
  connect(price, &QSlider::valueChanged, this, [this](int step) {
    state_.factor = priceFactorAt(step);
    follow_();
  });
  column->addWidget(price);
  hint_ = plainLabel(view.hint, 12, 600, argb(Kit::grey), this);
  hint_->setObjectName(QStringLiteral("sell-hint"));
  column->addWidget(hint_);

  button_ = new PrimaryButton({.label = view.button,
                               .action =
                                   [self] {
                                     if (self) self->list_();
                                   },
                               .icon = iconNamed("sell"),
                               .color = argb(Kit::teal),
                               .expand = true},
                              this);
  button_->setObjectName(QStringLiteral("sell-offer"));
  // follow_ updates this as the sliders move, and list_ tests the same condition again before it
  // sends anything.
  button_->setEnabled(!view.blocked);
  column->addWidget(button_);
}

// Builds a sideways-scrolling row with one tile for each item in the view. Every rebuild of the
// form makes it anew, so the selected mark is decided here and not moved later.
QScrollArea* SellForm::itemStrip_(const SellFormView& view) {
  const QPointer<SellForm> self(this);
  auto* strip = new QScrollArea(this);
  strip->setObjectName(QStringLiteral("sell-list"));
  strip->setFrameShape(QFrame::NoFrame);
  strip->setWidgetResizable(true);
  strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  strip->setFixedHeight(kStripHeight + 12);
  strip->viewport()->setAutoFillBackground(false);
  auto* row = new QWidget;
  row->setAutoFillBackground(false);
  auto* across = new QHBoxLayout(row);
  across->setContentsMargins(0, 0, 0, 0);
  across->setSpacing(6);
  for (const SellItemView& item : view.items) {
    const std::string key = item.key;
    // A tap stores the key alone, so the share and the price factor carry over to the new item.
    // The rebuild comes last because it replaces the form this handler belongs to.
    auto* tile = new EraCardButton(
        [self, key] {
          if (!self) return;
          self->state_.key = key;
          self->rebuildSoon_();
        },
        row);
    tile->setObjectName(QStringLiteral("sell-item-") + qtext(key));
    tile->setText(item.name);
    auto* name = new LineText(item.name, kitFont(12, 800), Qt::white, tile);
    auto* available = new LineText(item.available, kitFont(11, 600), argb(Kit::grey), tile);
    // Wider than the strip's usual tile when a long name or an amount in millions would be cut.
    const int width = std::max(
        kItemWidth, std::max(name->sizeHint().width(), available->sizeHint().width()) + 2 * kItemPadding);
    tile->setFixedSize(width, kStripHeight);
    if (item.selected) {
      // The mark is made after the two labels and so lies above them; its fill has to stay
      // translucent for them to show through. It is placed by hand outside the layout to cover the
      // whole tile, and lets the mouse pass so that taps still reach the button.
      auto* mark = new BzCard(tile, argb(Kit::teal), withAlpha(Kit::teal, 0.22));
      mark->setAttribute(Qt::WA_TransparentForMouseEvents);
      mark->setGeometry(0, 0, width, kStripHeight);
      mark->setObjectName(QStringLiteral("sell-item-selected"));
    }
    auto* inside = new QVBoxLayout(tile);
    inside->setContentsMargins(kItemPadding, 8, kItemPadding, 6);
    inside->setSpacing(2);
    inside->addWidget(new IconView(item.icon, 24, argb(item.selected ? Kit::teal : Kit::grey), tile), 0,
                      Qt::AlignHCenter);
    inside->addWidget(name);
    inside->addWidget(available);
    across->addWidget(tile);
  }
  across->addStretch(1);
  // The row was made without a parent; the scroll area takes ownership of it here.
  strip->setWidget(row);
  return strip;
}

// Finds the bazaar among the parents and redraws it at once. The redraw puts a new form in this
// one's place, so callers do nothing with the form afterwards. Outside a bazaar the call has no
// effect.
void SellForm::rebuildSoon_() {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* bazaar = qobject_cast<Bazaar*>(w)) return bazaar->update();
}

// Computes the view again from the changed state and writes the texts into the existing labels.
// The sliders are left alone, as they are the source of the change.
void SellForm::follow_() {
  if (!controller_ || controller_->disposed() || !amountLine_) return;
  const SellFormView view = sellFormView(*controller_, arms_, state_);
  amountLine_->setText(view.amountLine);
  priceLine_->setText(view.priceLine);
  hint_->setText(view.hint);
  button_->setText(view.button);
  button_->setEnabled(!view.blocked);
  // The new label may need a different width, so the layout is asked to measure the button again.
  button_->updateGeometry();
}

// Sends the offer as the state stands at the tap, computed afresh, since the stocks may have
// changed since the form was drawn.
void SellForm::list_() {
  if (!controller_ || controller_->disposed()) return;
  const SellFormView view = sellFormView(*controller_, arms_, state_);
  if (view.empty || view.blocked) return;
  const std::function<void()> listed = listed_;
  runAct(_bvAnswerPlace(this), *controller_, view.offer).then(this, [listed](bool ok) {
    // The bazaar passes a callback that moves to the player's own offers. It waits for a
    // successful answer, so a refused listing leaves the sell tab open with its choices.
    if (ok && listed) listed();
  });
}

// Asks for an exact amount and stores it as a share, the one form in which the state keeps
// amounts. With 80 available, typing 20 stores 0.25.
void SellForm::typeAmount_() {
  if (!controller_ || controller_->disposed()) return;
  const SellFormView view = sellFormView(*controller_, arms_, state_);
  if (view.empty) return;
  const QPointer<QWidget> owner(_bvOwner(this));
  const QPointer<SellForm> self(this);
  // Points into the bazaar, not into this form, so the answer can be stored even if the form was
  // rebuilt while the dialog was open.
  SellFormState* state = &state_;
  const double available = view.available;
  askAmount(this, *controller_, view.key, QStringLiteral("تم"), QStringLiteral("كم تعرض للبيع؟"),
            view.typedMaximum, view.unitPrice, [owner, state, available, self](std::optional<double> amount) {
              // stillShown has to pass before `state` is used, because that pointer is good only
              // while the bazaar exists. The test on `available` protects the division below.
              if (!amount || !(available > 0) || !stillShown(owner)) return;
              state->share = std::clamp(*amount / available, 0.0, 1.0);
              // If this form is already gone, the stored share is picked up when a later form is
              // built.
              if (self) self->rebuildSoon_();
            });
}

// ---- The sheet ------------------------------------------------------------------------------------

Bazaar::Bazaar(GameController& controller, bool arms, bool lands, QWidget* parent)
    : QWidget(parent), controller_(&controller), arms_(arms), lands_(lands) {
  setObjectName(arms ? QStringLiteral("bazaar-arms") : QStringLiteral("bazaar-goods"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("bazaar-tabs"));
  auto* across = new QHBoxLayout(bar);
  across->setContentsMargins(10, 0, 10, 0);
  across->setSpacing(4);
  // Indexed by the value of BazaarSheetTab, so the order must match the enum: browse, sell, mine,
  // lands.
  static constexpr const char* kIcons[] = {"shopping_cart", "sell", "list_alt", "landscape"};
  tabViews_ = bazaarTabs(controller, arms_);
  std::vector<TabSpec> specs;
  for (const BazaarTabView& tab : tabViews_)
    specs.push_back({kIcons[static_cast<int>(tab.tab)], QStringLiteral("bazaar-tab-") + tab.key, tab.label});
  // The bar reports a position, which tabViews_ translates into a tab; both follow the order
  // bazaarTabs returned.
  tabs_ = addUnderlinedTabs(bar, across, specs, Kit::teal, [this](int i) {
    if (i >= 0 && i < static_cast<int>(tabViews_.size())) showTab(tabViews_[static_cast<std::size_t>(i)].tab);
  });
  across->addStretch(1);
  column->addWidget(bar);

  page_ = new LivePage(this);
  page_->setObjectName(QStringLiteral("bazaar-scroll"));
  column->addWidget(page_, 1);

  state_.tab = openingTab(arms_, lands_);
  // Connected after page_ exists, because update asks it for the place of the new page. The direct
  // call below draws the first page without waiting for a change of the game.
  connect(&controller, &GameController::changed, this, &Bazaar::update);
  update();
}

void Bazaar::showTab(BazaarSheetTab tab) {
  // The arms bazaar has no land market, so a request for that tab is ignored and the open one
  // stays.
  if (arms_ && tab == BazaarSheetTab::lands) return;
  // Coming from another tab resets the form to no chosen item, a share of 0.25 and a factor of
  // 1.0. Tapping the sell tab while it is open keeps the player's choices.
  if (tab == BazaarSheetTab::sell && state_.tab != BazaarSheetTab::sell) sell_ = {};
  state_.tab = tab;
  update();
}

QScrollArea* Bazaar::kindChips_(const BrowseView& view, QWidget* page) {
  const QPointer<Bazaar> self(this);
  auto* chips = new QScrollArea(page);
  chips->setObjectName(QStringLiteral("bazaar-kinds"));
  chips->setFrameShape(QFrame::NoFrame);
  chips->setWidgetResizable(true);
  chips->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chips->viewport()->setAutoFillBackground(false);
  auto* row = new QWidget;
  row->setAutoFillBackground(false);
  auto* across = new QHBoxLayout(row);
  across->setContentsMargins(0, 0, 0, 0);
  across->setSpacing(6);
  // Indexed by BazaarSheetKind and bound to its order; the keys serve the chips' object names.
  static constexpr const char* kKindKeys[] = {"all", "energy", "metals", "food", "industry", "weapons"};
  for (const KindChipView& k : view.kinds) {
    const BazaarSheetKind kind = k.kind;
    auto* chip = new ChoiceChip({.label = k.label,
                                 .selected = k.selected,
                                 .onTap =
                                     [self, kind] {
                                       if (!self) return;
                                       self->state_.kind = kind;
                                       self->update();
                                     },
                                 .color = argb(Kit::teal)},
                                row);
    chip->setObjectName(QStringLiteral("bazaar-kind-") + QLatin1String(kKindKeys[static_cast<int>(kind)]));
    across->addWidget(chip);
  }
  across->addStretch(1);
  chips->setWidget(row);
  // Measured once all chips are in the row, since its height hint depends on them.
  chips->setFixedHeight(row->sizeHint().height() + 4);
  return chips;
}

// Redraws the tab bar's labels and marks, then builds the open tab's page from scratch. It runs on
// each change of the game and after a choice of tab, filter or item.
void Bazaar::update() {
  if (!controller_ || controller_->disposed()) return;
  GameController& controller = *controller_;
  if (!state_.tab) state_.tab = openingTab(arms_, lands_);
  const BazaarSheetTab tab = *state_.tab;
  tabViews_ = bazaarTabs(controller, arms_);
  // The tab widgets are made once in the constructor while the views are computed anew here, so
  // the loop stops at the shorter of the two lists.
  for (std::size_t i = 0; i < tabs_.size() && i < tabViews_.size(); ++i) {
    tabs_[i]->setLabel(tabViews_[i].label);
    tabs_[i]->setChecked(tabViews_[i].tab == tab);
  }

  auto* page = new QWidget(page_->place());
  page->setObjectName(QStringLiteral("bazaar-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 10, 14, 18);
  column->setSpacing(8);
  const QPointer<Bazaar> self(this);

  // The filter comes from state_, which is why it holds across redraws.
  if (tab == BazaarSheetTab::browse) {
    const BrowseView view = bazaarBrowseView(controller, arms_, state_.kind);
    auto* rules = new BzCard(page, withAlpha(Kit::teal, 0.4), withAlpha(Kit::teal, 0.08));
    rules->setObjectName(QStringLiteral("bazaar-rules"));
    auto* inside = new QVBoxLayout(rules);
    inside->setContentsMargins(12, 10, 12, 10);
    inside->addWidget(
        wrappedLabel(view.rules, 12, 600, 0xFFFFFFFF, QStringLiteral("bazaar-rules-text"), rules));
    column->addWidget(rules);
    if (!view.kinds.empty()) column->addWidget(kindChips_(view, page));
    if (view.offers.empty()) {
      auto* empty = new EmptyHint(view.empty, iconNamed("storefront"), page);
      empty->setObjectName(QStringLiteral("bazaar-empty"));
      column->addWidget(empty);
    }
    for (const OfferTileView& offer : view.offers) column->addWidget(new OfferTile(controller, offer, page));
  } else if (tab == BazaarSheetTab::sell) {
    // sell_ is passed by reference and belongs to the bazaar, so it outlives the form built here.
    column->addWidget(new SellForm(
        controller, arms_, sell_,
        [self] {
          if (self) self->showTab(BazaarSheetTab::mine);
        },
        page));
  } else if (tab == BazaarSheetTab::mine) {
    const MineView view = bazaarMineView(controller, arms_);
    if (view.offers.empty()) {
      auto* empty = new EmptyHint(view.empty, iconNamed("sell"), page);
      empty->setObjectName(QStringLiteral("bazaar-mine-empty"));
      column->addWidget(empty);
    }
    for (const OfferTileView& offer : view.offers) column->addWidget(new OfferTile(controller, offer, page));
  } else {
    column->addWidget(new LandMarket(controller, page));
  }
  // Takes up the spare height, so a short page keeps its content at the top.
  column->addStretch(1);
  // Handed over once it is complete, so the old page is not exchanged for a half-built one.
  page_->setPage(page);
}

// The sheet is built inside a callback that receives the controller. The two flags are captured by
// value, as the callback may run after this function's arguments are gone.
void showBazaar(QWidget* context, GameController& controller, bool arms, bool lands,
                std::function<void()> done) {
  showPanelSheet(
      context, controller, 0.94,
      [arms, lands](GameController& controller) -> QWidget* {
        return namedGameSheet(QStringLiteral("bazaar-sheet"),
                              {.title = bazaarTitle(arms),
                               .icon = iconNamed(arms ? "military_tech" : "storefront"),
                               .iconColor = argb(Kit::teal),
                               .child = new Bazaar(controller, arms, lands)});
      },
      std::move(done));
}

// Lets other screens open the bazaar by sending a ShowBazaar entry through the navigator; its
// flags choose the arms or materials sheet and whether to start at the land market, and `done` is
// passed along.
void registerBazaar(Navigator& navigator) {
  addGameEntry<ShowBazaar>(
      navigator, [](QWidget* window, GameController& controller, const ShowBazaar& entry, auto done) {
        showBazaar(window, controller, entry.arms, entry.lands, done);
      });
}

}  // namespace dravik
