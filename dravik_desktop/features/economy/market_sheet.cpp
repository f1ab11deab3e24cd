/*
 * Shows the world market in two tabs, materials and light arms, and sells the arms through a
 * dialog with a slider. marketGoodRows() and marketArmsView() turn the engine's state into rows of
 * finished text, and MarketSheet turns those rows into widgets. Each change of the game rebuilds
 * both pages, while the tab bar and the open tab stay as they are. A tap on a material leads to
 * that good's own sheet; buying arms makes an ArmsPurchase that the slider edits and the confirmed
 * answer sends through runAct(). The navigator entry registered at the end opens it all in a fresh
 * sheet.
 */
#include "features/economy/market_sheet.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStackedWidget>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/economy/good_sheet.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "game/services/audio_service.h"
#include "ui/dialog_route.h"
#include "ui/era_card.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/live_page.h"
#include "ui/navigator.h"
#include "ui/navigator_game_entry.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/underlined_tab.h"
#include "ui/widgets.h"

#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/war/military_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/game_state.h"
#include "rules/goods.h"
#include "rules/medieval_rules.h"
#include "rules/units.h"

namespace dravik {
namespace {

// Used only in the words of the arms tab's note. Changing it changes the promise the player reads
// and not the delivery, so it has to agree with the engine.
constexpr std::int64_t kArmsDeliveryDays = 10;
constexpr int kArmsDialogWidth = 360;

// A string_view need not end in a zero byte, so the length is passed along. The results become
// parts of object names and are not shown to the player.
QString _mkName(std::string_view name) {
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

/// A row of the era's card colour; with a tap it answers as a button.
QWidget* _mkRow(const QString& name, std::function<void()> onTap, QWidget* parent) {
  QWidget* card = nullptr;
  if (onTap) {
    auto* button = new EraCardButton(std::move(onTap), parent);
    button->setCursor(Qt::PointingHandCursor);
    // Preferred in both directions lets the layout give the row the height its wrapped second line
    // needs.
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    card = button;
  } else {
    card = new EraCard(parent);
  }
  card->setObjectName(name);
  return card;
}

}  // namespace

// ---- What the tabs show ---------------------------------------------------------------------------

std::vector<MarketGoodRow> marketGoodRows(const GameController& controller) {
  const GameState& world = controller.state();
  const CountryState& c = world.countries.at(static_cast<std::size_t>(world.player));
  const EconomySystem& economy = controller.sim().economy();
  std::vector<Good> goods;
  // A medieval world lists only medievalGoods(). Any other world lists every good of goodDefs(),
  // in the order of that table.
  if (world.medieval()) {
    goods = medievalGoods();
  } else {
    for (const auto& [good, def] : goodDefs()) goods.push_back(good);
  }
  std::vector<MarketGoodRow> rows;
  rows.reserve(goods.size());
  for (Good good : goods) {
    const std::size_t g = enumIndex(good);
    // The comparison is strict, so a share of exactly kShortShare is not yet a shortage. This one
    // flag decides the warning at the end of the line and the red of both icon and text, so the
    // three cannot disagree.
    const bool shortage = c.shortage[g] > kShortShare;
    QString sub = QStringLiteral("لدينا ") + qtext(goodAmount(good, c.stock[g]));
    // When stockDays() gives no value, the part about how long the stock lasts is left out and the
    // line goes straight from the amount to a possible shortage mark.
    if (const std::optional<double> days = stockDays(c, good))
      sub += QStringLiteral(" · تكفي ") + Fmt::days(*days);
    if (shortage) sub += QStringLiteral(" · نقص!");
    rows.push_back({.good = good,
                    .title = qtext(goodDef(good).name),
                    .sub = std::move(sub),
                    .shortage = shortage,
                    .iconColor = shortage ? Kit::red : Kit::amber,
                    .subColor = shortage ? Kit::red : Kit::grey,
                    .price = qtext(goodUnitPrice(good, economy.price(good)))});
  }
  return rows;
}

MarketArmsView marketArmsView(const GameController& controller) {
  const GameState& world = controller.state();
  const int player = world.player;
  const CountryState& c = world.countries.at(static_cast<std::size_t>(player));
  const MilitarySystem& military = controller.sim().military();
  MarketArmsView view;
  // The markup is a factor on the factory price, so 1.15 has to read as 15%. In floating point
  // (1.15 - 1) * 100 lands just under 15, and cutting it off would print 14; llround() below gives
  // 15.
  const double markup = military.marketMarkupFor(player);
  view.note =
      QStringLiteral("أسلحة خفيفة تُشترى مباشرة من السوق العالمي بلا حاجة لدولة مورّدة، بسعر المصنع +") +
      QString::number(std::llround((markup - 1) * 100)) + QStringLiteral("%، وتصل إلى مستودعك خلال ") +
      QString::number(kArmsDeliveryDays) +
      QStringLiteral(
          " أيام. الدبابات والطائرات والصواريخ والسفن الكبيرة لا تُباع هنا إلا ما تضيفه إدارة الجولة: "
          "تصنعها أو تشتريها من دولة تصنعها. حد الشراء اليوم: ") +
      Fmt::money(military.marketArmsRoom(player)) + u'.';
  // The engine decides which types are on sale now. Each row asks for the price of a single piece,
  // and a type missing from the depot counts as 0.
  for (UnitType type : military.marketArmsNow()) {
    view.rows.push_back({.type = type,
                         .title = qtext(unitDef(type).name),
                         .sub = Fmt::money(military.marketArmsPrice(type, 1, player)) +
                                QStringLiteral(" للقطعة · في المستودع ") +
                                Fmt::count(static_cast<double>(c.depot.valueOr(type, 0)))});
  }
  return view;
}

// Estimates by division how many pieces fit into today's remaining room, then corrects the
// estimate by at most one against the engine's price for the whole lot. Returns nothing when not
// even one piece fits. The treasury does not lower the limit; it is only put into words for the
// dialog.
std::optional<ArmsPurchase> ArmsPurchase::start(const GameController& controller, UnitType type) {
  const GameState& world = controller.state();
  const int player = world.player;
  const MilitarySystem& military = controller.sim().military();
  const double price = military.marketArmsPrice(type, 1, player);
  const double room = military.marketArmsRoom(player);
  std::int64_t most = 0;
  // A price of zero or less leaves `most` at 0, which avoids the division and ends in the empty
  // result below.
  if (price > 0) {
    // With a room of 1000 and a price of 300, 3.33 is floored to 3. The clamp works on the double,
    // before the cast, because converting a value too large for the integer would be undefined; it
    // also turns a negative room into 0.
    most = static_cast<std::int64_t>(
        std::clamp(std::floor(room / price), 0.0, static_cast<double>(kMostMarketArms)));
    // The division can land a hair below a whole count that the engine's own check lets through.
    if (most < kMostMarketArms && military.marketArmsPrice(type, most + 1, player) <= room + 0.000001) ++most;
    // The opposite correction: if the whole lot costs more than the room, one piece is taken off.
    // Both checks use the same tolerance, so a piece just added by the line above is not removed
    // again here.
    if (most > 0 && military.marketArmsPrice(type, most, player) > room + 0.000001) --most;
  }
  if (most <= 0) return std::nullopt;
  ArmsPurchase buy;
  buy.type = type;
  buy.unitPrice = price;
  buy.most = most;
  // The slider starts at a quarter of the limit, rounded up: 10 gives 13 / 4 = 3, 100 gives 25,
  // and 1 gives 1. The clamp keeps the start within 1 and `most`.
  buy.count = std::clamp<std::int64_t>((most + 3) / 4, 1, most);
  buy.title = QStringLiteral("شراء ") + qtext(unitDef(type).plural);
  buy.treasury =
      QStringLiteral("الخزينة ") + Fmt::money(world.countries.at(static_cast<std::size_t>(player)).treasury);
  return buy;
}

// The engine prices the whole count each time, in place of multiplying unitPrice, so the line
// follows the same price function that start() checked the limit with.
QString ArmsPurchase::line(const GameController& controller) const {
  return Fmt::count(static_cast<double>(count)) + QStringLiteral(" قطعة = ") +
         Fmt::money(controller.sim().military().marketArmsPrice(type, count, controller.state().player));
}

// ---- The panel ------------------------------------------------------------------------------------

MarketSheet::MarketSheet(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("market"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("market-tabs"));
  auto* across = new QHBoxLayout(bar);
  across->setContentsMargins(10, 0, 10, 0);
  across->setSpacing(2);
  static constexpr const char* kLabels[] = {"المواد", "الأسلحة الخفيفة"};
  static constexpr const char* kIcons[] = {"inventory_2", "security"};
  static constexpr const char* kNames[] = {"market-tab-goods", "market-tab-arms"};
  stack_ = new QStackedWidget(this);
  // One index ties together the label, the icon, the tab, the page and the position in the stack.
  // It has to match kMarketTabGoods and kMarketTabArms, which rebuild_() and switchTo() use for
  // the same arrays.
  for (int i = 0; i < 2; ++i) {
    auto* button = new UnderlinedTab(kIcons[i], Kit::amber, bar);
    button->setObjectName(qtext(kNames[i]));
    button->setLabel(qtext(kLabels[i]));
    connect(button, &QAbstractButton::clicked, this, [this, i] {
      // The sound belongs to the click and not to switchTo(), so opening the market on its first
      // tab stays silent.
      sfx(Sfx::tap);
      switchTo(i);
    });
    tabs_[static_cast<std::size_t>(i)] = button;
    across->addWidget(button);
    // Created without a parent; the stack takes ownership when the page is added.
    auto* page = new LivePage;
    page->setObjectName(QStringLiteral("market-page-") + QString::number(i));
    pages_[static_cast<std::size_t>(i)] = page;
    stack_->addWidget(page);
  }
  across->addStretch(1);
  column->addWidget(bar);
  column->addWidget(stack_, 1);
  connect(&controller, &GameController::changed, this, &MarketSheet::rebuild_);
  // Has to come after the loop, because rebuild_() fills the pages stored there. From here on the
  // changed signal repeats it.
  rebuild_();
  switchTo(kMarketTabGoods);
}

// An index other than 0 or 1 is ignored, and the open tab stays. Both tabs get their checked state
// on each call, so a toggle made by the click itself is overwritten and exactly one tab stays
// marked.
void MarketSheet::switchTo(int index) {
  if (index < 0 || index > 1) return;
  current_ = index;
  stack_->setCurrentIndex(index);
  for (int i = 0; i < 2; ++i) tabs_[static_cast<std::size_t>(i)]->setChecked(i == index);
}

// Replaces the content of both pages, including the hidden one, so switching tabs never shows old
// figures. The LivePage objects and the stack's index stay, which keeps the player on the same
// tab.
void MarketSheet::rebuild_() {
  if (!controller_ || controller_->disposed()) return;
  pages_[kMarketTabGoods]->setPage(goodsTab(this));
  pages_[kMarketTabArms]->setPage(armsTab(this));
}

QWidget* MarketSheet::goodsTab(QWidget* context) {
  auto* page = new QWidget(pages_[kMarketTabGoods]->place());
  page->setObjectName(QStringLiteral("market-goods"));
  // Without a controller the caller still gets a valid, empty page, never null.
  if (!controller_) return page;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 6, 14, 18);
  column->setSpacing(8);
  column->addWidget(wrappedLabel(
      QStringLiteral(
          "كل المواد بسعر السوق العالمي، تصل فوراً إلى مخازنك. اضغط أي مادة لتختار الكمية وترى من ينتجها."),
      12.5, 500, Kit::grey, QStringLiteral("market-goods-note"), page));
  // `context` is where navigation starts from. It is held as a guarded pointer because the row's
  // action runs long after this function has returned.
  const QPointer<QWidget> from(context);
  const QPointer<GameController> target = controller_;
  for (const MarketGoodRow& r : marketGoodRows(*controller_)) {
    const Good good = r.good;
    QWidget* row = _mkRow(
        QStringLiteral("market-good-") + _mkName(toName(good)),
        [from, target, good] {
          // A tap buys nothing here; it opens the sheet of that good, with the good copied into
          // the action.
          if (from && target) navigate(from, target.data(), ShowGoodSheet{.good = good});
        },
        page);
    auto* across = new QHBoxLayout(row);
    across->setContentsMargins(12, 8, 12, 8);
    across->setSpacing(10);
    auto* icon = new IconView(iconFor(goodDef(good).icon), 22, argb(r.iconColor), row);
    icon->setObjectName(row->objectName() + QStringLiteral("-icon"));
    across->addWidget(icon, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(plainLabel(r.title, 13.5, 800, Qt::white, row));
    QLabel* sub = wrappedLabel(r.sub, 12, 500, r.subColor, row->objectName() + QStringLiteral("-sub"), row);
    texts->addWidget(sub);
    across->addLayout(texts, 1);
    across->addWidget(plainLabel(r.price, 12.5, 700, Qt::white, row), 0, Qt::AlignVCenter);
    column->addWidget(row);
  }
  column->addStretch(1);
  return page;
}

QWidget* MarketSheet::armsTab(QWidget* context) {
  auto* page = new QWidget(pages_[kMarketTabArms]->place());
  page->setObjectName(QStringLiteral("market-arms"));
  if (!controller_) return page;
  const MarketArmsView view = marketArmsView(*controller_);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 6, 14, 18);
  column->setSpacing(8);
  column->addWidget(wrappedLabel(view.note, 12.5, 500, Kit::grey, QStringLiteral("market-arms-note"), page));
  const QPointer<MarketSheet> self(this);
  const QPointer<QWidget> from(context);
  for (const MarketArmsRow& r : view.rows) {
    // The empty function makes the row a plain card, so only the button inside it reacts.
    QWidget* row = _mkRow(QStringLiteral("market-arms-row-") + _mkName(toName(r.type)), {}, page);
    auto* across = new QHBoxLayout(row);
    across->setContentsMargins(12, 8, 12, 8);
    across->setSpacing(10);
    across->addWidget(new IconView(unitIcon(r.type), 22, argb(Kit::amber), row), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(plainLabel(r.title, 13.5, 800, Qt::white, row));
    texts->addWidget(wrappedLabel(r.sub, 11.5, 500, Kit::grey, QString(), row));
    across->addLayout(texts, 1);
    const UnitType type = r.type;
    auto* buy = new PrimaryButton({.label = QStringLiteral("اشترِ"),
                                   .action =
                                       [self, from, type] {
                                         // The market itself must still exist, since buyArms() is
                                         // its member. `from` only says where the dialog appears,
                                         // and the market stands in for it when it is gone.
                                         if (self) self->buyArms(from ? from.data() : self.data(), type);
                                       },
                                   .color = argb(Kit::amber),
                                   .compact = true},
                                  row);
    buy->setObjectName(QStringLiteral("market-arms-") + _mkName(toName(type)));
    across->addWidget(buy, 0, Qt::AlignVCenter);
    column->addWidget(row);
  }
  column->addStretch(1);
  return page;
}

// Opens the dialog and returns at once; the purchase happens later, in the route's answer handler,
// and only on a confirmed answer.
void MarketSheet::buyArms(QWidget* context, UnitType type) {
  if (!controller_ || controller_->disposed()) return;
  // The limit is worked out at the tap, so it takes in what was already bought today.
  const std::optional<ArmsPurchase> start = ArmsPurchase::start(*controller_, type);
  if (!start) {
    showToast(context, QStringLiteral("بلغت حد مشتريات السلاح من السوق اليوم"), true);
    return;
  }
  // Shared between the slider's handler and the route's answer, which both outlive this function.
  // The slider writes the count into the same object the answer reads, so the last chosen number
  // is the one bought.
  auto buy = std::make_shared<ArmsPurchase>(*start);
  const QPointer<QWidget> market(this);
  const QPointer<GameController> target = controller_;
  auto* route = new DialogRoute(true, [buy, market, target](const QVariant& value) {
    // Cancelled, dismissed, or the market closed meanwhile: nothing is bought.
    if (!value.isValid() || !value.toBool() || !stillShown(market) || !target || target->disposed()) return;
    // command() is called only now, after the answer, so it carries the final count and not the
    // one the dialog opened with.
    runAct(market, *target, buy->command());
  });
  route->setObjectName(QStringLiteral("market-arms-dialog"));
  QWidget* box = route->box();
  box->setFixedWidth(kArmsDialogWidth);
  QBoxLayout* content = route->content();
  content->setSpacing(8);
  QLabel* title = plainLabel(buy->title, 17, 900, Qt::white, box);
  title->setObjectName(QStringLiteral("market-arms-title"));
  title->setWordWrap(true);
  content->addWidget(title);
  auto* slider = new QSlider(Qt::Horizontal, box);
  slider->setObjectName(QStringLiteral("market-arms-count"));
  // `most` is at least 1 here, as start() returns nothing otherwise, so the range is never
  // reversed. It is capped by kMostMarketArms, which has to fit into an int for this cast to keep
  // its value.
  slider->setRange(1, static_cast<int>(buy->most));
  slider->setSingleStep(1);
  slider->setPageStep(1);
  slider->setValue(static_cast<int>(buy->count));
  // With a limit of 1 there is nothing to choose, so the slider is only shown.
  slider->setEnabled(buy->most > 1);
  content->addWidget(slider);
  QLabel* line = plainLabel(buy->line(*controller_), 14, 800, Qt::white, box);
  line->setObjectName(QStringLiteral("market-arms-line"));
  content->addWidget(line);
  // This text was fixed by start() and does not follow the slider; only the line above it is
  // rewritten.
  content->addWidget(plainLabel(buy->treasury, 12.5, 500, argb(Kit::grey), box));
  // The count is stored first, because line() prices the stored count. That holds even when the
  // game is gone and the text stays as it was. The label is the connection's context, so the
  // handler ends with it.
  connect(slider, &QSlider::valueChanged, line, [buy, line, target](int n) {
    buy->count = n;
    if (target) line->setText(buy->line(*target));
  });
  content->addSpacing(8);
  addDialogChoice(route, QStringLiteral("إلغاء"), QStringLiteral("market-arms-cancel"),
                  QStringLiteral("اشترِ"), QStringLiteral("market-arms-confirm"), argb(Kit::amber));
  // Without an overlay the dialog is dropped and nothing is bought.
  static_cast<void>(showDialogRoute(context, route));
}

// Builds a new sheet and a new MarketSheet on each call, and has the shape showPanelSheet() takes
// as its builder.
GameSheet* marketFrame(GameController& controller) {
  return namedGameSheet(QStringLiteral("market-sheet"), {.title = QStringLiteral("سوق اللعبة"),
                                                         .icon = iconNamed("storefront"),
                                                         .iconColor = argb(Kit::amber),
                                                         .child = new MarketSheet(controller)});
}

void showMarket(QWidget* context, GameController& controller, std::function<void()> done) {
  controller.guide().visit(QStringLiteral("market"));
  // A new body each time: the market opens on its goods tab whichever tab was open before.
  showPanelSheet(context, controller, 0.9, marketFrame, std::move(done));
}

void registerMarket(Navigator& navigator) {
  // showMarket() is registered directly, without a lambda, because the market needs nothing from
  // the ShowMarket entry itself.
  addGameEntry<ShowMarket>(navigator, showMarket);
}

}  // namespace dravik
