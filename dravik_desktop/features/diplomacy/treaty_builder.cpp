/*
 * Lets the player put together a treaty with one partner country and send it as an offer. The
 * choices live in state_, and the widgets are drawn from a view computed out of it, so each edit
 * goes into state_ first and rebuild_ then replaces the whole body. Sliders are the exception:
 * while one is held down just its text line follows, and the redraw waits for the release. send_
 * turns the state into a draft, runs the command and closes the sheet when it is accepted.
 */
#include "features/diplomacy/treaty_builder.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/chip_wrap.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/navigator_game_entry.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/economy/economy_system.h"
#include "model/game_state.h"
#include "model/wars.h"
#include "rules/goods.h"
#include "ui/counted.h"

namespace dravik {
namespace {

constexpr int kTreatySliderPositions = 1000;  // of the sliders without steps

// Rounds to the nearest whole number, with halves going away from zero, so 112.5 is shown as 113.
QString _treatySheetWhole(double x) {
  return QString::number(std::lround(x));
}

// Returns the label it names, so a label can be created, named and added to a layout in one
// expression.
QLabel* _treatyNamed(QLabel* label, const char* name) {
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

}  // namespace

// ---- the sheet -------------------------------------------------------------------------------

TreatyBuilder::TreatyBuilder(GameController& controller, int partner, QWidget* parent)
    : QWidget(parent), controller_(&controller), partner_(partner), state_(treatyBuilderStart()) {
  // The scroll area is made once and outlives each redraw, while its inner widget is swapped. It
  // has to exist before rebuild_ is called, which looks it up by name.
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("treaty-scroll"));
  makeClearScroll(scroll);
  column_->addWidget(scroll, 1);
  rebuild_();
}

// Bounds a copy, so asking for the draft never alters the player's choices. The limits are applied
// again here because the game may have moved on since the last redraw. Without a controller the
// result is a default draft.
TreatyDraft TreatyBuilder::currentDraft() const {
  if (!controller_) return {};
  TreatyBuilderState bounded = state_;
  if (state_.type == TreatyType::supplyContract) keepSupplyInBounds(*controller_, partner_, bounded);
  return treatyDraftOf(*controller_, partner_, bounded);
}

// The single way for chips, switch and list to edit the state. The redraw discards the widget that
// called, so the edit functions carry their values as copies and callers should not touch their
// widget afterwards.
void TreatyBuilder::change(const std::function<void(TreatyBuilderState&)>& edit) {
  edit(state_);
  rebuild_();
}

void TreatyBuilder::rebuild_() {
  if (!controller_) return;
  // Has to come before the view is computed, so that the sliders are placed from a quantity within
  // the limits. Unlike currentDraft, this writes the bounded values back into state_.
  if (state_.type == TreatyType::supplyContract) keepSupplyInBounds(*controller_, partner_, state_);
  const TreatyBuilderView view = treatyBuilderView(*controller_, partner_, state_);

  // The name must match the one given in the constructor, or findChild returns null.
  auto* scroll = findChild<QScrollArea*>(QStringLiteral("treaty-scroll"));
  // The position is saved now and restored at the end, so a tap far down the sheet does not throw
  // the player back to the top.
  const int at = scroll->verticalScrollBar()->value();
  // takeWidget hands ownership back to this code. The old body is often the parent of the control
  // whose signal is being handled, so it is hidden at once but deleted later from the event loop.
  if (QWidget* old = scroll->takeWidget()) {
    old->hide();
    old->deleteLater();
  }
  // Built without a parent and given to the scroll area when complete, which then owns it.
  body_ = new QWidget;
  body_->setObjectName(QStringLiteral("treaty-body"));
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(14, 4, 14, 14);
  column->setSpacing(10);

  column->addWidget(
      new SectionTitle(QStringLiteral("نوع المعاهدة"), iconNamed("description"), nullptr, {}, body_));
  auto* types = new ChipWrap(6, body_);
  for (const TreatyTypeChip& chip : view.types) {
    // Copied out of the view because the view is local to this call, while the chip's handler runs
    // long after it has ended.
    const TreatyType type = chip.type;
    auto* w =
        new ChoiceChip({.label = chip.label,
                        .selected = chip.selected,
                        .onTap = [this, type] { change([type](TreatyBuilderState& s) { s.type = type; }); },
                        .color = argb(Kit::violet)},
                       types);
    // toName gives characters together with a length, so both are passed instead of relying on a
    // terminating zero.
    w->setObjectName(QStringLiteral("treaty-type-") +
                     QString::fromLatin1(toName(type).data(), toName(type).size()));
  }
  column->addWidget(types);
  column->addWidget(
      wrappedLabel(view.description, 12.5, 500, Kit::grey, QStringLiteral("treaty-description"), body_));

  // The view decides which blocks exist: supply terms, secrecy switch and fee each appear just
  // when it provides them. Changing the type can therefore change the length of the body.
  if (view.supply) column->addWidget(_supplyTerms(*view.supply, body_));

  if (view.secretSwitch) {
    auto* secret = new SwitchRow(
        {.title = QStringLiteral("معاهدة سرية"),
         .on = view.secretOn,
         .onChanged = [this](bool on) { change([on](TreatyBuilderState& s) { s.secret = on; }); },
         .color = argb(Kit::violet)},
        body_);
    secret->setObjectName(QStringLiteral("treaty-secret"));
    column->addWidget(secret);
    column->addWidget(wrappedLabel(
        QStringLiteral(
            "لا يراها أحد غيركما، حتى تُستعمل: إن دخل أحدكما حرباً إلى جانب الآخر انكشفت للعالم بخبر عاجل"),
        12, 500, Kit::grey, QStringLiteral("treaty-secret-note"), body_));
  }

  if (view.fee) {
    column->addWidget(new SectionTitle(view.fee->section, iconNamed("payments"), nullptr, {}, body_));
    column->addWidget(feeBlock_(*view.fee, body_));
  }

  column->addWidget(new SectionTitle(QStringLiteral("المدة"), iconNamed("schedule"), nullptr, {}, body_));
  auto* durations = new ChipWrap(6, body_);
  for (const TreatyDurationChip& chip : view.durations) {
    // Copied for the handler, for the same reason as the type above.
    const int years = chip.years;
    auto* w = new ChoiceChip(
        {.label = chip.label,
         .selected = chip.selected,
         .onTap = [this, years] { change([years](TreatyBuilderState& s) { s.years = years; }); },
         .color = argb(Kit::violet)},
        durations);
    w->setObjectName(QStringLiteral("treaty-years-") + QString::number(years));
  }
  column->addWidget(durations);
  if (!view.note.isEmpty())
    column->addWidget(wrappedLabel(view.note, 12, 500, Kit::grey, QStringLiteral("treaty-note"), body_));

  column->addWidget(estimate_(view, body_));

  // When the view says that such a treaty already exists, the button gets an empty function and no
  // offer can be sent from it.
  auto* send = new PrimaryButton({.label = view.sendLabel,
                                  .action = view.exists ? std::function<void()>() : [this] { send_(); },
                                  .icon = iconNamed("send"),
                                  .color = argb(Kit::violet),
                                  .expand = true},
                                 body_);
  send->setObjectName(QStringLiteral("treaty-send"));
  column->addWidget(send);
  column->addStretch(1);
  scroll->setWidget(body_);
  // Restored after the new body is in place. A scroll bar clamps its value to its range, so a
  // shorter body cannot be scrolled past its end.
  scroll->verticalScrollBar()->setValue(at);
}

// Builds side, good, quantity and price of a supply contract. The sliders work in whole positions
// and the state in real values, so each of them converts in both directions.
QWidget* TreatyBuilder::_supplyTerms(const SupplyTermsView& view, QWidget* parent) {
  auto* block = new QWidget(parent);
  block->setObjectName(QStringLiteral("treaty-supply"));
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(
      new SectionTitle(QStringLiteral("شروط العقد"), iconNamed("local_shipping"), nullptr, {}, block));

  auto* sides = new QHBoxLayout;
  sides->setSpacing(6);
  for (const bool sell : {true, false}) {
    auto* chip =
        new ChoiceChip({.label = sell ? QStringLiteral("نحن نبيع") : QStringLiteral("نحن نشتري"),
                        .selected = view.weSell == sell,
                        .onTap = [this, sell] { change([sell](TreatyBuilderState& s) { s.weSell = sell; }); },
                        .color = argb(Kit::amber)},
                       block);
    chip->setObjectName(sell ? QStringLiteral("treaty-sell") : QStringLiteral("treaty-buy"));
    sides->addWidget(chip);
  }
  sides->addStretch(1);
  column->addLayout(sides);

  auto* goods = new QComboBox(block);
  goods->setObjectName(QStringLiteral("treaty-good"));
  for (const SupplyGoodChoice& g : view.goods) goods->addItem(g.name, static_cast<int>(enumIndex(g.good)));
  // The entry is found by the stored enum index and not by row, so the list may hold any selection
  // of goods in any order.
  goods->setCurrentIndex(goods->findData(static_cast<int>(enumIndex(view.good))));
  // activated fires for a choice by the user and not for setCurrentIndex, so selecting the current
  // good above does not start another redraw.
  connect(goods, &QComboBox::activated, this, [this, goods](int index) {
    if (index < 0) return;
    const Good good = static_cast<Good>(goods->itemData(index).toInt());
    change([good](TreatyBuilderState& s) { s.good = good; });
  });
  column->addWidget(goods);

  // While a slider is dragged only its own line follows; letting go redraws the sheet.
  QLabel* quantityLine =
      _treatyNamed(plainLabel(view.quantityLine, 13, 600, Qt::white, block), "treaty-qty-line");
  column->addWidget(quantityLine);
  auto* quantity = new QSlider(Qt::Horizontal, block);
  quantity->setObjectName(QStringLiteral("treaty-qty"));
  quantity->setRange(0, kTreatySliderPositions);
  // Quantities run from 1 to cap, so the slider spans cap minus 1. With a cap of 501, a quantity
  // of 251 sits at position 500, and quantityAt(500) gives 251 back. A cap of 1 leaves no span,
  // and the slider then stays at 0 instead of dividing by zero.
  const double span = view.cap - 1;
  // The position is set before valueChanged is connected. In the other order this call would reach
  // the handler, which would start a redraw in the middle of this one.
  quantity->setValue(
      span > 0 ? static_cast<int>(std::lround((view.quantity - 1) / span * kTreatySliderPositions)) : 0);
  const double cap = view.cap;
  const Good good = view.good;
  auto quantityAt = [cap](int position) { return 1 + (cap - 1) * position / kTreatySliderPositions; };
  // A redraw during a drag would replace the slider under the pointer, so then just the text
  // changes. Keyboard and wheel move the value without holding the handle, and these steps redraw
  // immediately.
  connect(quantity, &QSlider::valueChanged, this,
          [this, quantity, quantityLine, quantityAt, good](int position) {
            state_.quantity = quantityAt(position);
            if (quantity->isSliderDown())
              quantityLine->setText(QStringLiteral("الكمية اليومية: ") +
                                    qtext(goodAmount(good, state_.quantity)));
            else
              rebuild_();
          });
  // The drag has already stored the last value, so the release just has to bring the remaining
  // lines and the estimate up to date.
  connect(quantity, &QSlider::sliderReleased, this, [this] { rebuild_(); });
  column->addWidget(quantity);

  QLabel* priceLine =
      _treatyNamed(plainLabel(view.priceLine, 13, 600, Qt::white, block), "treaty-price-line");
  column->addWidget(priceLine);
  auto* ratio = new QSlider(Qt::Horizontal, block);
  ratio->setObjectName(QStringLiteral("treaty-ratio"));
  ratio->setRange(0, kTreatyRatioSteps);
  // The default page step of a Qt slider is 10, which would jump over many of these few price
  // levels. With 1, a click beside the handle moves by a single level.
  ratio->setPageStep(1);
  ratio->setValue(view.ratioStep);
  const double market = view.marketPrice;
  // The ratio is always recomputed from the low end, so repeated moves add up no rounding errors.
  // A ratio of 1.1 reads as 110%. The price is multiplied by 1000 and labelled in thousands of
  // dollars, so a market price of 0.002 at ratio 1 reads as 2.00 thousand.
  connect(ratio, &QSlider::valueChanged, this, [this, ratio, priceLine, market](int step) {
    state_.ratio = kTreatyRatioLow + kTreatyRatioStep * step;
    if (ratio->isSliderDown())
      priceLine->setText(QStringLiteral("السعر: ") + _treatySheetWhole(100 * state_.ratio) +
                         QStringLiteral("% من سعر السوق (") +
                         QString::number(state_.ratio * market * 1000, 'f', 2) + QStringLiteral(" ألف$)"));
    else
      rebuild_();
  });
  connect(ratio, &QSlider::sliderReleased, this, [this] { rebuild_(); });
  column->addWidget(ratio);

  column->addWidget(
      _treatyNamed(plainLabel(view.valueLine, 13, 700, argb(Kit::amber), block), "treaty-value-line"));
  return block;
}

// Maps the daily fee between the minimum and the highest fee onto the slider. With bounds of 10
// and 110, a fee of 35 sits at position 250, and that position gives 35 back.
QWidget* TreatyBuilder::feeBlock_(const TreatyFeeView& view, QWidget* parent) {
  auto* block = new QWidget(parent);
  block->setObjectName(QStringLiteral("treaty-fee-block"));
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto* fee = new QSlider(Qt::Horizontal, block);
  fee->setObjectName(QStringLiteral("treaty-fee"));
  fee->setRange(0, kTreatySliderPositions);
  const double low = kTreatyMinFee;
  const double high = view.highest;
  // Set before the connection below, so placing the handle neither rewrites the fee through
  // rounding nor starts a redraw.
  fee->setValue(static_cast<int>(std::lround((view.fee - low) / (high - low) * kTreatySliderPositions)));
  QLabel* line = wrappedLabel(view.line, 12.5, 600, Kit::grey, QStringLiteral("treaty-fee-line"), block);
  connect(fee, &QSlider::valueChanged, this, [this, fee, line, low, high](int position) {
    state_.feePerDay = low + (high - low) * position / kTreatySliderPositions;
    // The yearly figure is simply 365 times the daily one: 2,000 a day reads as 730,000 a year.
    if (fee->isSliderDown())
      line->setText(Fmt::money(state_.feePerDay) + QStringLiteral(" يومياً = ") +
                    Fmt::money(365 * state_.feePerDay) + QStringLiteral(" سنوياً"));
    else
      rebuild_();
  });
  connect(fee, &QSlider::sliderReleased, this, [this] { rebuild_(); });
  column->addWidget(fee);
  column->addWidget(line);
  return block;
}

// For a human partner no chance of acceptance is shown, since a person decides, and a line of text
// takes its place. The cost line follows in both cases.
QWidget* TreatyBuilder::estimate_(const TreatyBuilderView& view, QWidget* parent) {
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  if (view.humanPartner) {
    column->addWidget(
        wrappedLabel(view.humanLine, 14, 800, 0xFFFFFFFF, QStringLiteral("treaty-human"), inner));
  } else {
    auto* row = new QHBoxLayout;
    row->addWidget(plainLabel(QStringLiteral("احتمال القبول"), 14, 700, Qt::white, inner));
    row->addStretch(1);
    row->addWidget(_treatyNamed(plainLabel(view.acceptanceText, 24, 900, argb(view.acceptanceColor), inner),
                                "treaty-acceptance"));
    column->addLayout(row);
    auto* meter = new MeterBar(view.acceptance, argb(view.acceptanceColor), 7, inner);
    meter->setObjectName(QStringLiteral("treaty-meter"));
    column->addWidget(meter);
  }
  column->addWidget(wrappedLabel(view.costLine, 12.5, 500, Kit::grey, QStringLiteral("treaty-cost"), inner));
  auto* panel = new GlassPanel(inner, {.color = eraCardColor()}, parent);
  panel->setObjectName(QStringLiteral("treaty-estimate"));
  return panel;
}

// Sends the current draft and closes the sheet on success. While an answer is pending, further
// taps return early, so one offer is not sent twice.
void TreatyBuilder::send_() {
  if (!controller_ || sending_) return;
  // Set before the command is run, so that the continuation, whenever it comes, is what clears it.
  sending_ = true;
  const QPointer<TreatyBuilder> self(this);
  // With this as context the continuation runs in the widget's thread and is dropped if the widget
  // is destroyed first. The flag is cleared for either outcome, so a refused offer can be changed
  // and sent again.
  runAct(this, *controller_, GameCommand::treaty(partner_, currentDraft())).then(this, [self](bool ok) {
    if (!self) return;
    self->sending_ = false;
    // A refusal keeps every choice as it was.
    if (!ok || !self->isVisible()) return;
    // Reached just while the sheet is still visible. If the player has already closed it, there is
    // nothing left to close.
    if (SheetRoute* route = SheetRoute::of(self)) route->close();
  });
}

void showTreatyBuilder(QWidget* context, GameController& controller, int partner,
                       std::function<void()> done) {
  // The title is built up front and captured by value together with the partner, so the callback
  // does not depend on the arguments of this call.
  const QString title = QStringLiteral("معاهدة مع ") + qtext(controller.state().nameOf(partner));
  showPanelSheet(
      context, controller, 0.9,
      [partner, title](GameController& game) {
        return new GameSheet({.title = title,
                              .icon = iconNamed("description"),
                              .iconColor = argb(Kit::violet),
                              .child = new TreatyBuilder(game, partner)});
      },
      std::move(done));
}

void registerTreatyBuilder(Navigator& navigator) {
  addGameEntry<ShowTreatyBuilder>(
      navigator, [](QWidget* window, GameController& controller, const ShowTreatyBuilder& entry, auto done) {
        // The entry's country is checked before it is narrowed to int. For an invalid one, done is
        // called at once, so the navigation finishes without opening a sheet.
        const GameState& s = controller.state();
        // Only another country of this world can be a partner.
        if (entry.country < 0 || entry.country >= s.n() || entry.country == s.player) return done();
        showTreatyBuilder(window, controller, static_cast<int>(entry.country), done);
      });
}

}  // namespace dravik
