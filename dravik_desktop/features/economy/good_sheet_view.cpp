// The good sheet's widgets: the figure tiles, the purchase, the futures box,
// the producers and the export switch, rebuilt from the view on every change.
#include <QBoxLayout>
#include <QLabel>
#include <QSlider>

#include <algorithm>
#include <cmath>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/economy/good_sheet.h"
#include "features/economy/market_sheet.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/chip_wrap.h"
#include "ui/era_card.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/live_page.h"
#include "ui/navigator_game_entry.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "model/enum_table.h"
#include "model/game_state.h"
#include "rules/goods.h"

namespace dravik {
namespace {

// Steps above the lowest position. The share slider runs from 1 to 10, and each position is a
// tenth of the daily limit.
constexpr int kGoodShareSteps = 9;

// The length is passed explicitly because a string_view need not end in a null character.
QString _gvName(std::string_view name) {
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The inverse of the conversion in the amount slider's handler: 50 chosen out of 200 affordable in
// 40 steps gives position 10. The position is rounded, so it can only approximate an amount that
// came from a preset.
int _sliderAt(double chosen, double affordable, int steps) {
  if (!(affordable > 0)) return 0;
  return static_cast<int>(std::clamp(std::lround(chosen / affordable * steps), 0L, static_cast<long>(steps)));
}

/// A building that makes the good: its icon, name and line, and how many we own.
QWidget* _gvProducerRow(const GoodProducerView& p, QWidget* page) {
  auto* row = new EraCard(page);
  // The name is built from the building type, not the displayed text, so it stays the same
  // whatever the label says.
  row->setObjectName(QStringLiteral("good-producer-") + _gvName(toName(p.type)));
  auto* across = new QHBoxLayout(row);
  across->setContentsMargins(12, 8, 12, 8);
  across->setSpacing(10);
  across->addWidget(new IconView(buildingIcon(p.type), 22, argb(p.iconColor), row), 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(plainLabel(p.name, 13.5, 800, Qt::white, row));
  texts->addWidget(wrappedLabel(p.sub, 12, 500, Kit::grey, QString(), row));
  across->addLayout(texts, 1);
  QLabel* owned = plainLabel(p.ownedText, 12.5, 800, argb(p.ownedColor), row);
  owned->setObjectName(row->objectName() + QStringLiteral("-owned"));
  across->addWidget(owned, 0, Qt::AlignVCenter);
  return row;
}

/// A contract we hold: what it is, until when, and its cancel button.
QWidget* _gvContractCard(const FuturesContractView& contract, const QPointer<GoodSheet>& owner,
                         QWidget* parent) {
  auto* card = new EraCard(parent);
  card->setObjectName(QStringLiteral("futures-contract-") + QString::number(contract.id));
  auto* across = new QHBoxLayout(card);
  across->setContentsMargins(12, 8, 12, 8);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(wrappedLabel(contract.title, 13.5, 800, 0xFFFFFFFF, QString(), card));
  texts->addWidget(wrappedLabel(contract.sub, 12, 500, Kit::grey, QString(), card));
  across->addLayout(texts, 1);
  // Copied because the contract belongs to a view that is local to the FuturesBox constructor and
  // is gone by the time the button is pressed.
  const GameCommand cancel = contract.cancel;
  auto* drop = new TextButton({.label = QStringLiteral("ألغِ"),
                               .action =
                                   [owner, cancel] {
                                     if (owner) owner->sendFutures(cancel);
                                   },
                               .color = argb(Kit::red)},
                              card);
  drop->setObjectName(QStringLiteral("futures-cancel-") + QString::number(contract.id));
  across->addWidget(drop, 0, Qt::AlignVCenter);
  return card;
}

/// The contract's horizons: a day, three days, a week.
ChipWrap* _gvHorizonChips(int chosen, const QPointer<GoodSheet>& owner, QWidget* parent) {
  auto* horizons = new ChipWrap(6, parent);
  for (const int hours : kFuturesHours) {
    const QString label = hours == 24   ? QStringLiteral("يوم")
                          : hours == 72 ? QStringLiteral("3 أيام")
                                        : QStringLiteral("أسبوع");
    auto* chip = new ChoiceChip({.label = label,
                                 .selected = chosen == hours,
                                 .onTap =
                                     [owner, hours] {
                                       // The choice is stored in the sheet, since this chip and
                                       // its box are replaced by the rebuild. The rebuild comes
                                       // last so that nothing here runs after the page has been
                                       // swapped.
                                       if (!owner) return;
                                       owner->futures().hours = hours;
                                       owner->update();
                                     },
                                 .color = argb(Kit::sky)},
                                horizons);
    chip->setObjectName(QStringLiteral("futures-hours-") + QString::number(hours));
  }
  return horizons;
}

}  // namespace

// ---- The futures box ------------------------------------------------------------------------------

FuturesBox::FuturesBox(GameController& controller, Good good, GoodSheet& sheet, QWidget* parent)
    : QWidget(parent), controller_(&controller), good_(good), sheet_(sheet) {
  // The box reads its view once, while being built, and GoodSheet::update makes a new box each
  // time. It holds the sheet by plain reference, so it must not outlive it; it sits on a page
  // inside that sheet. Button actions go through a QPointer instead.
  setObjectName(QStringLiteral("futures"));
  const FuturesBoxView view = futuresBoxView(controller, good, sheet.futures());
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(new SectionTitle(QStringLiteral("عقد آجل بسعر اليوم"), iconNamed("handshake"), nullptr,
                                     argb(Kit::sky), this));
  column->addWidget(wrappedLabel(view.explanation, 12, 500, Kit::grey, QStringLiteral("futures-note"), this));

  const QPointer<GoodSheet> owner(&sheet);
  // Contracts and the side chips are added before the check for an empty side. The player can
  // therefore still cancel a contract, or switch between selling and buying, when there is nothing
  // to contract on the current side.
  for (const FuturesContractView& contract : view.contracts)
    column->addWidget(_gvContractCard(contract, owner, this));

  auto* sides = new ChipWrap(6, this);
  sides->setObjectName(QStringLiteral("futures-sides"));
  for (const bool sell : {true, false}) {
    auto* chip =
        new ChoiceChip({.label = sell ? QStringLiteral("بيع مما ننتجه") : QStringLiteral("شراء مما نستهلكه"),
                        .selected = view.sell == sell,
                        .onTap =
                            [owner, sell] {
                              if (!owner) return;
                              owner->futures().sell = sell;
                              owner->update();
                            },
                        .color = argb(Kit::sky)},
                       sides);
    chip->setObjectName(sell ? QStringLiteral("futures-side-sell") : QStringLiteral("futures-side-buy"));
  }
  column->addWidget(sides);

  if (view.nothing) {
    column->addWidget(
        wrappedLabel(*view.nothing, 12.5, 600, Kit::grey, QStringLiteral("futures-nothing"), this));
    // Leaves line_ and sign_ null, which follow_ relies on to recognise a box without a form.
    return;
  }
  auto* share = new QSlider(Qt::Horizontal, this);
  share->setObjectName(QStringLiteral("futures-share"));
  // The range has to come before the value, because QSlider cuts a value to the range it has at
  // that moment; the default range starts at 0.
  share->setRange(1, 1 + kGoodShareSteps);
  share->setPageStep(1);
  // A share of 0.5 becomes position 5. The handler is connected only at the end of the
  // constructor, so setting the position neither writes the share back nor calls follow_ before
  // the label and button exist.
  share->setValue(static_cast<int>(std::lround(view.share * 10)));
  share->setStyleSheet(
      QStringLiteral("QSlider::sub-page:horizontal { background: #38BDF8; border-radius: 2px; }"));
  column->addWidget(share);

  column->addWidget(_gvHorizonChips(view.hours, owner, this));
  line_ = plainLabel(view.line, 13.5, 800, Qt::white, this);
  line_->setObjectName(QStringLiteral("futures-line"));
  line_->setWordWrap(true);
  column->addWidget(line_);
  sign_ =
      new PrimaryButton({.label = view.signLabel,
                         .action =
                             [owner, this] {
                               // The command is worked out again at the click. The slider changes
                               // the share without rebuilding the button, so a command captured
                               // during construction would carry the old quantity.
                               if (!owner || !controller_) return;
                               owner->sendFutures(futuresBoxView(*controller_, good_, owner->futures()).sign);
                             },
                         .icon = iconNamed("handshake"),
                         .color = argb(Kit::sky),
                         .expand = true},
                        this);
  sign_->setObjectName(QStringLiteral("futures-sign"));
  sign_->setEnabled(view.signEnabled);
  column->addWidget(sign_);
  // Position 7 stores 0.7. With the box as context object, the connection ends when the box is
  // destroyed.
  connect(share, &QSlider::valueChanged, this, [this](int step) {
    sheet_.futures().share = step / 10.0;
    follow_();
  });
}

// Refreshes only what the share can change. The button's label depends on the side, and changing
// sides rebuilds the whole sheet, so the label is left alone. sign_ needs no check of its own
// because it is created together with line_.
void FuturesBox::follow_() {
  if (!controller_ || controller_->disposed() || !line_) return;
  const FuturesBoxView view = futuresBoxView(*controller_, good_, sheet_.futures());
  line_->setText(view.line);
  sign_->setEnabled(view.signEnabled);
}

// ---- The sheet ------------------------------------------------------------------------------------

GoodSheet::GoodSheet(GameController& controller, Good good, QWidget* parent)
    : QWidget(parent), controller_(&controller), good_(good) {
  setObjectName(QStringLiteral("good"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  // The frame and the scrolling page holder are made once and live as long as the sheet; update
  // replaces only the page inside. The holder must exist before the first update, which builds
  // under it.
  page_ = new LivePage(this);
  page_->setObjectName(QStringLiteral("good-scroll"));
  frame->addWidget(page_);
  // Each change of the game rebuilds the page. The explicit call after it supplies the first
  // content, since the signal may not come for a while.
  connect(&controller, &GameController::changed, this, &GoodSheet::update);
  update();
}

void GoodSheet::update() {
  // The controller can be gone or disposed while the sheet is still open, so every entry point
  // that reads the game checks both first.
  if (!controller_ || controller_->disposed()) return;
  GameController& controller = *controller_;
  const GoodSheetView view = goodSheetView(controller, good_, state_);
  // The new page is filled completely before setPage hands it over at the end, so a half-built
  // page is never put in place.
  auto* page = new QWidget(page_->place());
  page->setObjectName(QStringLiteral("good-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 6, 14, 18);
  column->setSpacing(8);

  std::vector<QWidget*> tiles;
  for (std::size_t i = 0; i < view.stats.size(); ++i) {
    auto* tile = new TitledValueCard(
        {.title = view.stats[i].label, .value = view.stats[i].value, .color = argb(view.stats[i].color)},
        page);
    // Tests of position, not meaning: tile 0 is the stock because goodSheetView lists it first.
    tile->setObjectName(QStringLiteral("good-stat-") + QString::number(i));
    tiles.push_back(tile);
  }
  column->addWidget(new StatGrid(tiles, 130, page));
  if (view.shortage)
    column->addWidget(wrappedLabel(*view.shortage, 13, 700, Kit::red, QStringLiteral("good-shortage"), page));

  column->addWidget(new SectionTitle(QStringLiteral("الشراء من سوق الموارد العالمي"),
                                     iconNamed("shopping_cart"), nullptr, argb(Kit::amber), page));
  column->addWidget(wrappedLabel(view.buyNote, 12, 500, Kit::grey, QStringLiteral("good-note"), page));
  column->addWidget(wrappedLabel(view.priceLine, 13.5, 800, 0xFFFFFFFF, QStringLiteral("good-price"), page));

  const QPointer<GoodSheet> self(this);
  // These pointers refer to widgets of the previous page and must be cleared before new ones are
  // made. Without the clearing, presets_ would keep growing with old chips, and follow could write
  // to a label that no longer belongs to the page. When the treasury affords too little they stay
  // empty, and follow then does nothing.
  presets_.clear();
  amountLine_ = nullptr;
  buyButton_ = nullptr;
  if (view.cannotBuy) {
    column->addWidget(
        wrappedLabel(*view.cannotBuy, 12.5, 600, Kit::grey, QStringLiteral("good-cannot-buy"), page));
  } else {
    buyControls_(view, column, page);
  }

  // The box gets the sheet itself, whose futures choices survive the rebuild, so a new box opens
  // with the same side, share and hours.
  column->addWidget(new FuturesBox(controller, good_, *this, page));

  if (!view.producers.empty()) {
    column->addWidget(new SectionTitle(QStringLiteral("منشآت تنتجه"), iconNamed("factory"), nullptr,
                                       argb(Kit::teal), page));
    for (const GoodProducerView& p : view.producers) column->addWidget(_gvProducerRow(p, page));
  }

  // The export command takes the good's index as an int, captured by value so the handler needs
  // nothing from this call once it has returned.
  const int index = static_cast<int>(enumIndex(good_));
  auto* exports = new SwitchRow({.title = QStringLiteral("السماح بتصدير الفائض تلقائياً"),
                                 .on = view.exportOn,
                                 .onChanged =
                                     [self, index](bool on) {
                                       // A switch answers through the next rebuild, without a toast.
                                       if (self && self->controller_)
                                         self->controller_->act(GameCommand::setExport(index, on));
                                     },
                                 .color = argb(Kit::green)},
                                page);
  exports->setObjectName(QStringLiteral("good-export"));
  column->addWidget(exports);
  column->addStretch(1);
  page_->setPage(page);
}

// Expects update to have cleared presets_ and the two pointers, and fills them for follow to use.
// The chips are stored in the order of view.presets, because follow matches them by index.
void GoodSheet::buyControls_(const GoodSheetView& view, QVBoxLayout* column, QWidget* page) {
  const QPointer<GoodSheet> self(this);
  auto* chips = new ChipWrap(6, page);
  for (std::size_t i = 0; i < view.presets.size(); ++i) {
    // Taken by value, since the view is local to update. The amount is already cut to what was
    // affordable at the time of the build.
    const double amount = view.presets[i].amount;
    auto* chip = new ChoiceChip({.label = view.presets[i].label,
                                 .selected = view.presets[i].selected,
                                 .onTap =
                                     [self, amount] {
                                       if (!self) return;
                                       self->state_.amount = amount;
                                       self->update();
                                     },
                                 .color = argb(Kit::amber)},
                                chips);
    chip->setObjectName(QStringLiteral("good-preset-") + QString::number(i));
    presets_.push_back(chip);
  }
  column->addWidget(chips);
  auto* slider = new QSlider(Qt::Horizontal, page);
  slider->setObjectName(QStringLiteral("good-amount"));
  slider->setRange(0, view.sliderSteps);
  slider->setPageStep(1);
  // Set before the handler is connected, otherwise rounding would overwrite the choice. With 100
  // affordable in 10 steps, a chosen 33 sits at position 3, and the handler would turn it into 30.
  slider->setValue(_sliderAt(view.chosen, view.affordable, view.sliderSteps));
  const double affordable = view.affordable;
  const int steps = view.sliderSteps;
  // Uses the limits from the build, so a position keeps its meaning until the next rebuild:
  // position 10 of 40 with 200 affordable is 50. Steps is at least 1, so the division is defined.
  // Calling follow instead of update keeps the slider alive during the drag.
  connect(slider, &QSlider::valueChanged, this, [this, affordable, steps](int position) {
    state_.amount = affordable * position / steps;
    follow();
  });
  column->addWidget(slider);
  amountLine_ = plainLabel(view.amountLine, 13.5, 800, Qt::white, page);
  amountLine_->setObjectName(QStringLiteral("good-amount-line"));
  amountLine_->setWordWrap(true);
  column->addWidget(amountLine_);
  buyButton_ = new PrimaryButton({.label = view.buyLabel,
                                  .action =
                                      [self] {
                                        if (self) self->buyChosen();
                                      },
                                  .icon = iconNamed("shopping_cart"),
                                  .color = argb(Kit::amber),
                                  .expand = true},
                                 page);
  buyButton_->setObjectName(QStringLiteral("good-buy"));
  buyButton_->setEnabled(view.buyEnabled);
  column->addWidget(buyButton_);
}

void GoodSheet::follow() {
  // A null amountLine_ means that the page has no purchase controls. buyButton_ is made along with
  // it, so one check covers both.
  if (!controller_ || controller_->disposed() || !amountLine_) return;
  const GoodSheetView view = goodSheetView(*controller_, good_, state_);
  amountLine_->setText(view.amountLine);
  buyButton_->setText(view.buyLabel);
  buyButton_->setEnabled(view.buyEnabled);
  // The label contains the amount, so its length changes with the slider; this tells the layout to
  // ask for the button's size again.
  buyButton_->updateGeometry();
  // Both bounds are needed because the fresh view may hold fewer presets than there are chips: it
  // drops the week and month when daily use is zero, and has none when the treasury affords too
  // little.
  for (std::size_t i = 0; i < presets_.size() && i < view.presets.size(); ++i)
    presets_[i]->setSelected(view.presets[i].selected);
}

void GoodSheet::buyChosen() {
  if (!controller_ || controller_->disposed()) return;
  // The view is computed again so that the check and the command both reflect the current treasury
  // and price, not those at the last repaint of the button.
  const GoodSheetView view = goodSheetView(*controller_, good_, state_);
  if (!view.buyEnabled) return;
  const QPointer<GoodSheet> self(this);
  // The answer itself is ignored: a refused purchase clears the pending amount just as an accepted
  // one does. The sheet may have closed while waiting, hence the check of self.
  runAct(this, *controller_, view.buy).then(this, [self](bool) {
    if (!self) return;
    self->state_.amount.reset();
    self->update();
  });
}

// Serves both signing and cancelling. Nothing waits for the answer, and futures_ is left
// untouched, so the form keeps its side, share and hours.
void GoodSheet::sendFutures(const GameCommand& command) {
  if (!controller_ || controller_->disposed()) return;
  runAct(this, *controller_, command);
}

void showGoodSheet(QWidget* context, GameController& controller, Good good, std::function<void()> done) {
  showPanelSheet(
      context, controller, 0.85,
      [good](GameController& controller) -> QWidget* {
        return namedGameSheet(QStringLiteral("good-sheet"), {.title = qtext(goodDef(good).name),
                                                             .icon = iconFor(goodDef(good).icon),
                                                             .iconColor = argb(Kit::amber),
                                                             .child = new GoodSheet(controller, good)});
      },
      std::move(done));
}

void registerGoodSheet(Navigator& navigator) {
  // Ties a ShowGoodSheet entry to the sheet, passing on the good it names and the callback for
  // closing.
  addGameEntry<ShowGoodSheet>(
      navigator, [](QWidget* window, GameController& controller, const ShowGoodSheet& entry, auto done) {
        showGoodSheet(window, controller, entry.good, done);
      });
}

}  // namespace dravik
