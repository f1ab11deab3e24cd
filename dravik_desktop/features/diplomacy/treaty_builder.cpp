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
#include "ui/still_shown.h"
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

constexpr double kTreatyMinFee = 0.1;
constexpr double kTreatyLowestCeiling = 0.2;
constexpr double kTreatyHighestCeiling = 1e9;
constexpr double kTreatyRatioLow = 0.7;
constexpr double kTreatyRatioStep = 0.05;
constexpr int kTreatyRatioSteps = 14;
constexpr int kTreatySliderPositions = 1000;  // of the sliders without steps

bool _treatyHostsBases(TreatyType type) { return type == TreatyType::baseRights || type == TreatyType::navalPort; }
bool _treatyWithFee(TreatyType type) { return _treatyHostsBases(type) || type == TreatyType::transitRights; }
bool _treatyPact(TreatyType type) { return type == TreatyType::defensePact || type == TreatyType::nonAggression; }

const CountryState& _treatyCountry(const GameState& s, int country) {
  return s.countries.at(static_cast<std::size_t>(country));
}

/// The years a duration chip stands for: any base treaty of 1 to 29 years is one of 30.
int _treatyShownYears(TreatyType type, int years) { return _treatyHostsBases(type) && years >= 1 && years < 30 ? 30 : years; }

QString _treatyWhole(double x) { return QString::number(std::lround(x)); }

QLabel* _treatyNamed(QLabel* label, const char* name) {
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

}  // namespace

TreatyBuilderState treatyBuilderStart() {
  TreatyBuilderState state;
  const std::vector<Good> goods = eraGoods();
  if (!goods.empty() && std::find(goods.begin(), goods.end(), state.good) == goods.end()) state.good = goods.front();
  return state;
}

const std::vector<TreatyType>& offeredTreatyTypes() {
  using T = TreatyType;
  static const std::vector<TreatyType> types = {
      T::freeTrade,    T::supplyContract,  T::nonAggression,    T::defensePact,   T::militaryAccess,
      T::baseRights,   T::navalPort,       T::intelSharing,     T::techCooperation, T::borderSettlement,
      T::transitRights, T::waterSharing,   T::armsLimitation,
  };
  return types;
}

std::vector<int> treatyDurations(TreatyType type) {
  if (_treatyHostsBases(type)) return {30, 50, 0};
  return {1, 3, 5, 10, 0};
}

QString treatyDurationLabel(int years) {
  if (years == 0) return QStringLiteral("دائمة");
  return counted(years, nouns::year);
}

double treatyFeeCeiling(const GameController& controller) {
  const GameState& s = controller.state();
  return std::clamp(controller.sim().diplomacy().maxFee(s.player), kTreatyLowestCeiling, kTreatyHighestCeiling);
}

double supplyQuantityCap(const GameController& controller, int partner, const TreatyBuilderState& state) {
  const GameState& s = controller.state();
  const CountryState& seller = _treatyCountry(s, state.weSell ? s.player : partner);
  return std::max(10.0, 0.8 * seller.produced[enumIndex(state.good)]);
}

unsigned int acceptanceColor(double chance) {
  if (chance > 0.6) return Kit::green;
  if (chance > 0.35) return Kit::amber;
  return Kit::red;
}

void keepSupplyInBounds(const GameController& controller, int partner, TreatyBuilderState& state) {
  state.quantity = std::clamp(state.quantity, 1.0, supplyQuantityCap(controller, partner, state));
}

TreatyDraft treatyDraftOf(const GameController& controller, int partner, const TreatyBuilderState& state) {
  const GameState& s = controller.state();
  TreatyDraft draft{.type = state.type, .years = controller.sim().diplomacy().baseYears(state.type, state.years)};
  if (state.type == TreatyType::supplyContract) {
    draft.terms["seller"] = state.weSell ? s.player : partner;
    draft.terms["good"] = toName(state.good);
    draft.terms["qty"] = state.quantity;
    draft.terms["price"] = controller.sim().economy().price(state.good) * state.ratio;
  }
  if (_treatyWithFee(state.type))
    draft.terms["feePerDay"] = std::clamp(state.feePerDay, kTreatyMinFee, treatyFeeCeiling(controller));
  if (state.secret && controller.online().session() && _treatyPact(state.type)) draft.terms["secret"] = true;
  return draft;
}

namespace {

/// A supply contract's terms: the good, the daily quantity within its cap, the price against the market's.
SupplyTermsView _treatySupply(const GameController& controller, int partner, const TreatyBuilderState& state) {
  const Sim& sim = controller.sim();
  SupplyTermsView supply;
  supply.marketPrice = sim.economy().price(state.good);
  supply.cap = supplyQuantityCap(controller, partner, state);
  supply.quantity = std::clamp(state.quantity, 1.0, supply.cap);
  supply.weSell = state.weSell;
  supply.good = state.good;
  const GoodDefMap& defs = goodDefs();
  for (Good g : eraGoods()) supply.goods.push_back({g, qtext(defs.at(g).name)});
  supply.quantityLine = QStringLiteral("الكمية اليومية: ") + qtext(goodAmount(state.good, supply.quantity));
  supply.priceLine = QStringLiteral("السعر: ") + _treatyWhole(100 * state.ratio) + QStringLiteral("% من سعر السوق (") +
                     QString::number(state.ratio * supply.marketPrice * 1000, 'f', 2) + QStringLiteral(" ألف$)");
  supply.ratioStep = std::clamp(static_cast<int>(std::lround((state.ratio - kTreatyRatioLow) / kTreatyRatioStep)), 0, kTreatyRatioSteps);
  supply.valueLine = QStringLiteral("قيمة العقد اليومية: ") +
                     Fmt::money(supply.quantity * supply.marketPrice * state.ratio *
                                categoryShare(goodDef(state.good).category));
  return supply;
}

}  // namespace

TreatyBuilderView treatyBuilderView(const GameController& controller, int partner, const TreatyBuilderState& state) {
  const GameState& s = controller.state();
  const Sim& sim = controller.sim();
  const DiplomacySystem& diplomacy = sim.diplomacy();
  TreatyBuilderView view;
  view.title = QStringLiteral("معاهدة مع ") + qtext(s.nameOf(partner));

  const auto names = treatyNames();
  const auto descriptions = treatyDescriptions();
  for (TreatyType type : offeredTreatyTypes())
    view.types.push_back({type, qtext(names.at(type)), type == state.type});
  view.description = descriptions.contains(state.type) ? qtext(descriptions.at(state.type)) : QString();

  if (state.type == TreatyType::supplyContract) view.supply = _treatySupply(controller, partner, state);

  view.secretSwitch = controller.online().session() && _treatyPact(state.type);
  view.secretOn = state.secret;

  if (_treatyWithFee(state.type)) {
    TreatyFeeView fee;
    fee.section = _treatyHostsBases(state.type) ? QStringLiteral("رسوم القاعدة التي ندفعها يومياً")
                                         : QStringLiteral("رسوم العبور يومياً");
    fee.highest = treatyFeeCeiling(controller);
    fee.fee = std::clamp(state.feePerDay, kTreatyMinFee, fee.highest);
    fee.line = Fmt::money(fee.fee) + QStringLiteral(" يومياً = ") + Fmt::money(365 * fee.fee) + QStringLiteral(" سنوياً");
    const double balance = _treatyCountry(s, s.player).lastDayBalance;
    if (balance > 0) fee.line += QStringLiteral(" · ") + _treatyWhole(100 * fee.fee / balance) + QStringLiteral("% من صافي دخلنا اليومي");
    fee.line += QStringLiteral(" (الحد الأقصى ") + Fmt::money(fee.highest) + QStringLiteral(" يومياً)");
    view.fee = std::move(fee);
  }

  const int shown = _treatyShownYears(state.type, state.years);
  for (int years : treatyDurations(state.type))
    view.durations.push_back({years, treatyDurationLabel(years), years == shown});

  if (state.type == TreatyType::navalPort)
    view.note = QStringLiteral(
        "للدول بلا بحر: بعد موافقة الدولة المستضيفة تبني على ساحلها قاعدة بحرية وحوض بناء سفن، فتصنع سفنك وتجمع أسطولك "
        "وتبحر منه. 30 سنة على الأقل، وإن ألغتها الدولة المستضيفة قبل موعدها فرض عليها مجلس الأمن عقوبات.");
  else if (state.type == TreatyType::baseRights)
    view.note = QStringLiteral(
        "القاعدة العسكرية 30 سنة على الأقل. وإن ألغتها الدولة المستضيفة قبل موعدها فرض عليها مجلس الأمن عقوبات، "
        "وعادت قوات القاعدة إلى بلدها.");

  TreatyBuilderState bounded = state;
  if (state.type == TreatyType::supplyContract) keepSupplyInBounds(controller, partner, bounded);
  view.draft = treatyDraftOf(controller, partner, bounded);

  view.humanPartner = s.isPlayer(partner);
  if (view.humanPartner) {
    view.humanLine = QStringLiteral("قائد ") + qtext(s.nameOf(partner)) + QStringLiteral(" يقرر بنفسه: يصله العرض ويقبله أو يرفضه.");
  } else {
    view.acceptance = diplomacy.acceptance(s.player, partner, view.draft);
    view.acceptanceText = _treatyWhole(100 * view.acceptance) + u'%';
    view.acceptanceColor = acceptanceColor(view.acceptance);
  }
  view.costLine = QStringLiteral("يكلف ") + _treatyWhole(DiplomacySystem::influenceCost(state.type)) +
                  QStringLiteral(" نفوذاً (لديك ") +
                  QString::number(static_cast<long long>(std::floor(_treatyCountry(s, s.player).influence))) +
                  QStringLiteral("). الرفض يخفض العلاقة قليلاً.");

  view.exists = state.type != TreatyType::supplyContract && s.hasTreaty(s.player, partner, state.type);
  view.sendLabel = view.exists ? QStringLiteral("المعاهدة قائمة بالفعل") : QStringLiteral("إرسال العرض");
  return view;
}

// ---- the sheet -------------------------------------------------------------------------------

TreatyBuilder::TreatyBuilder(GameController& controller, int partner, QWidget* parent)
    : QWidget(parent), controller_(&controller), partner_(partner), state_(treatyBuilderStart()) {
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("treaty-scroll"));
  makeClearScroll(scroll);
  column_->addWidget(scroll, 1);
  rebuild_();
}

TreatyDraft TreatyBuilder::currentDraft() const {
  if (!controller_) return {};
  TreatyBuilderState bounded = state_;
  if (state_.type == TreatyType::supplyContract) keepSupplyInBounds(*controller_, partner_, bounded);
  return treatyDraftOf(*controller_, partner_, bounded);
}

void TreatyBuilder::change(const std::function<void(TreatyBuilderState&)>& edit) {
  edit(state_);
  rebuild_();
}

void TreatyBuilder::rebuild_() {
  if (!controller_) return;
  if (state_.type == TreatyType::supplyContract) keepSupplyInBounds(*controller_, partner_, state_);
  const TreatyBuilderView view = treatyBuilderView(*controller_, partner_, state_);

  auto* scroll = findChild<QScrollArea*>(QStringLiteral("treaty-scroll"));
  const int at = scroll->verticalScrollBar()->value();
  if (QWidget* old = scroll->takeWidget()) {
    old->hide();
    old->deleteLater();
  }
  body_ = new QWidget;
  body_->setObjectName(QStringLiteral("treaty-body"));
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(14, 4, 14, 14);
  column->setSpacing(10);

  column->addWidget(new SectionTitle(QStringLiteral("نوع المعاهدة"), iconNamed("description"), nullptr, {}, body_));
  auto* types = new ChipWrap(6, body_);
  for (const TreatyTypeChip& chip : view.types) {
    const TreatyType type = chip.type;
    auto* w = new ChoiceChip({.label = chip.label,
                              .selected = chip.selected,
                              .onTap = [this, type] { change([type](TreatyBuilderState& s) { s.type = type; }); },
                              .color = argb(Kit::violet)},
                             types);
    w->setObjectName(QStringLiteral("treaty-type-") + QString::fromLatin1(toName(type).data(), toName(type).size()));
  }
  column->addWidget(types);
  column->addWidget(wrappedLabel(view.description, 12.5, 500, Kit::grey, QStringLiteral("treaty-description"), body_));

  if (view.supply) column->addWidget(_supplyTerms(*view.supply, body_));

  if (view.secretSwitch) {
    auto* secret = new SwitchRow({.title = QStringLiteral("معاهدة سرية"),
                                  .on = view.secretOn,
                                  .onChanged = [this](bool on) { change([on](TreatyBuilderState& s) { s.secret = on; }); },
                                  .color = argb(Kit::violet)},
                                 body_);
    secret->setObjectName(QStringLiteral("treaty-secret"));
    column->addWidget(secret);
    column->addWidget(wrappedLabel(
        QStringLiteral("لا يراها أحد غيركما، حتى تُستعمل: إن دخل أحدكما حرباً إلى جانب الآخر انكشفت للعالم بخبر عاجل"), 12,
        500, Kit::grey, QStringLiteral("treaty-secret-note"), body_));
  }

  if (view.fee) {
    column->addWidget(new SectionTitle(view.fee->section, iconNamed("payments"), nullptr, {}, body_));
    column->addWidget(feeBlock_(*view.fee, body_));
  }

  column->addWidget(new SectionTitle(QStringLiteral("المدة"), iconNamed("schedule"), nullptr, {}, body_));
  auto* durations = new ChipWrap(6, body_);
  for (const TreatyDurationChip& chip : view.durations) {
    const int years = chip.years;
    auto* w = new ChoiceChip({.label = chip.label,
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
  scroll->verticalScrollBar()->setValue(at);
}

QWidget* TreatyBuilder::_supplyTerms(const SupplyTermsView& view, QWidget* parent) {
  auto* block = new QWidget(parent);
  block->setObjectName(QStringLiteral("treaty-supply"));
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(new SectionTitle(QStringLiteral("شروط العقد"), iconNamed("local_shipping"), nullptr, {}, block));

  auto* sides = new QHBoxLayout;
  sides->setSpacing(6);
  for (const bool sell : {true, false}) {
    auto* chip = new ChoiceChip({.label = sell ? QStringLiteral("نحن نبيع") : QStringLiteral("نحن نشتري"),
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
  goods->setCurrentIndex(goods->findData(static_cast<int>(enumIndex(view.good))));
  connect(goods, &QComboBox::activated, this, [this, goods](int index) {
    if (index < 0) return;
    const Good good = static_cast<Good>(goods->itemData(index).toInt());
    change([good](TreatyBuilderState& s) { s.good = good; });
  });
  column->addWidget(goods);

  // While a slider is dragged only its own line follows; letting go redraws the sheet.
  QLabel* quantityLine = _treatyNamed(plainLabel(view.quantityLine, 13, 600, Qt::white, block), "treaty-qty-line");
  column->addWidget(quantityLine);
  auto* quantity = new QSlider(Qt::Horizontal, block);
  quantity->setObjectName(QStringLiteral("treaty-qty"));
  quantity->setRange(0, kTreatySliderPositions);
  const double span = view.cap - 1;
  quantity->setValue(span > 0 ? static_cast<int>(std::lround((view.quantity - 1) / span * kTreatySliderPositions)) : 0);
  const double cap = view.cap;
  const Good good = view.good;
  auto quantityAt = [cap](int position) { return 1 + (cap - 1) * position / kTreatySliderPositions; };
  connect(quantity, &QSlider::valueChanged, this, [this, quantity, quantityLine, quantityAt, good](int position) {
    state_.quantity = quantityAt(position);
    if (quantity->isSliderDown())
      quantityLine->setText(QStringLiteral("الكمية اليومية: ") + qtext(goodAmount(good, state_.quantity)));
    else
      rebuild_();
  });
  connect(quantity, &QSlider::sliderReleased, this, [this] { rebuild_(); });
  column->addWidget(quantity);

  QLabel* priceLine = _treatyNamed(plainLabel(view.priceLine, 13, 600, Qt::white, block), "treaty-price-line");
  column->addWidget(priceLine);
  auto* ratio = new QSlider(Qt::Horizontal, block);
  ratio->setObjectName(QStringLiteral("treaty-ratio"));
  ratio->setRange(0, kTreatyRatioSteps);
  ratio->setPageStep(1);
  ratio->setValue(view.ratioStep);
  const double market = view.marketPrice;
  connect(ratio, &QSlider::valueChanged, this, [this, ratio, priceLine, market](int step) {
    state_.ratio = kTreatyRatioLow + kTreatyRatioStep * step;
    if (ratio->isSliderDown())
      priceLine->setText(QStringLiteral("السعر: ") + _treatyWhole(100 * state_.ratio) + QStringLiteral("% من سعر السوق (") +
                         QString::number(state_.ratio * market * 1000, 'f', 2) + QStringLiteral(" ألف$)"));
    else
      rebuild_();
  });
  connect(ratio, &QSlider::sliderReleased, this, [this] { rebuild_(); });
  column->addWidget(ratio);

  column->addWidget(_treatyNamed(plainLabel(view.valueLine, 13, 700, argb(Kit::amber), block), "treaty-value-line"));
  return block;
}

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
  fee->setValue(static_cast<int>(std::lround((view.fee - low) / (high - low) * kTreatySliderPositions)));
  QLabel* line = wrappedLabel(view.line, 12.5, 600, Kit::grey, QStringLiteral("treaty-fee-line"), block);
  connect(fee, &QSlider::valueChanged, this, [this, fee, line, low, high](int position) {
    state_.feePerDay = low + (high - low) * position / kTreatySliderPositions;
    if (fee->isSliderDown())
      line->setText(Fmt::money(state_.feePerDay) + QStringLiteral(" يومياً = ") + Fmt::money(365 * state_.feePerDay) +
                    QStringLiteral(" سنوياً"));
    else
      rebuild_();
  });
  connect(fee, &QSlider::sliderReleased, this, [this] { rebuild_(); });
  column->addWidget(fee);
  column->addWidget(line);
  return block;
}

QWidget* TreatyBuilder::estimate_(const TreatyBuilderView& view, QWidget* parent) {
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  if (view.humanPartner) {
    column->addWidget(wrappedLabel(view.humanLine, 14, 800, 0xFFFFFFFF, QStringLiteral("treaty-human"), inner));
  } else {
    auto* row = new QHBoxLayout;
    row->addWidget(plainLabel(QStringLiteral("احتمال القبول"), 14, 700, Qt::white, inner));
    row->addStretch(1);
    row->addWidget(_treatyNamed(plainLabel(view.acceptanceText, 24, 900, argb(view.acceptanceColor), inner), "treaty-acceptance"));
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

void TreatyBuilder::send_() {
  if (!controller_ || sending_) return;
  sending_ = true;
  const QPointer<TreatyBuilder> self(this);
  runAct(this, *controller_, GameCommand::treaty(partner_, currentDraft())).then(this, [self](bool ok) {
    if (!self) return;
    self->sending_ = false;
    // A refusal keeps every choice as it was.
    if (!ok || !self->isVisible()) return;
    if (SheetRoute* route = SheetRoute::of(self)) route->close();
  });
}

void showTreatyBuilder(QWidget* context, GameController& controller, int partner,
                       std::function<void()> done) {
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
        const GameState& s = controller.state();
        // Only another country of this world can be a partner.
        if (entry.country < 0 || entry.country >= s.n() || entry.country == s.player) return done();
        showTreatyBuilder(window, controller, static_cast<int>(entry.country), done);
      });
}

}  // namespace dravik
