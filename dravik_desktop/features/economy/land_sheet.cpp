/*
 * Prepares the texts, amounts and commands for selling, buying and bidding on provinces, without
 * creating a widget or sending a command. landSaleView covers the player's own sale, landSaleTile
 * covers one existing offer, and landBoxView picks between a tile and a selling hint for a single
 * province. landMarketView gathers the offers in price order. Prices, spans and refusal reasons
 * come from the engine's land system, and finished GameCommand values are stored in the views for
 * the caller to send.
 */
#include "features/economy/land_sheet.h"

#include <algorithm>
#include <cmath>

#include "core/qt_text.h"
#include "game/game_controller.h"
#include "ui/durations.h"
#include "ui/format.h"

#include "data/world_atlas.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/economy/land_system.h"
#include "model/game_state.h"
#include "model/money.h"
#include "ui/counted.h"

namespace dravik {
namespace {

// The lowest start price as a share of the land's value, and also the zero point of the step scale
// used by ratioAt and ratioStep.
constexpr double kLowestRatio = 0.5;
// A new bid must be at least 5% above the standing one.
constexpr double kBidStep = 1.05;

QString _lsPlace(const GameState& s, std::int64_t province) {
  // at() throws for an index outside the atlas; a negative province turns into a huge unsigned
  // value and throws as well.
  return qtext(s.atlasRef().provinces.at(static_cast<std::size_t>(province)).nameAr);
}

QString _lsCountry(const GameState& s, std::int64_t country) {
  return qtext(s.nameOf(static_cast<int>(country)));
}

// Takes game days and words them according to the game's clock settings, so callers never convert
// by themselves.
QString _lsTime(const GameController& controller, double days) {
  return durations::playTime(controller.state().settings, days);
}

}  // namespace

QString auctionSpan(const GameController& controller) {
  // Four real hours is what an auction lasts on a real clock; elsewhere it lasts game days.
  if (durations::realTime(controller.state().settings)) return QStringLiteral("4 ساعات");
  // Away from the real clock the length comes from the engine, so a changed auction length shows
  // here by itself; the real-clock text above is fixed.
  return _lsTime(controller, controller.sim().lands().auctionDays());
}

// Same split as auctionSpan: a fixed text on the real clock, otherwise the engine's number of
// truce days.
QString truceSpan(const GameController& controller) {
  if (durations::realTime(controller.state().settings)) return QStringLiteral("5 أيام حقيقية");
  return Fmt::days(controller.sim().lands().sellerTruceDays());
}

// ---- The selling view -----------------------------------------------------------------------------

double ratioAt(int step) {
  // Each step adds a tenth of the value: step 0 gives 0.5, step 7 gives 1.2. Steps outside 0 to
  // kRatioSteps are pulled to the nearer end. Dividing by 10.0 keeps the fraction, which integer
  // division would drop.
  return kLowestRatio + std::clamp(step, 0, kRatioSteps) / 10.0;
}

// Builds the whole selling page for one province, including both confirmation texts and both
// commands. It does not ask whether the sale is allowed; landBoxView is where lands.blocker is
// consulted.
LandSaleView landSaleView(const GameController& controller, int province, const LandSaleState& state) {
  const GameState& s = controller.state();
  const LandSystem& lands = controller.sim().lands();
  const QString name = _lsPlace(s, province);
  const QString auction = _lsTime(controller, lands.auctionDays());
  const QString truce = truceSpan(controller);
  // Clamped once up front, so the start price, the slider step, the printed percentage and the
  // listing command all use the same ratio. A state of 0.2 is treated as 0.5 and one of 4 as 3.
  const double ratio = std::clamp(state.ratio, kLowestRatio, 3.0);

  LandSaleView view;
  view.value = lands.value(province);
  view.bankPrice = lands.bankPrice(province);
  // A ratio of 1.2 on land worth 1000 starts the auction at 1200.
  view.startPrice = ratio * view.value;
  view.title = QStringLiteral("بيع ") + name;
  view.valueNote = QStringLiteral("قيمة الأرض ") + Fmt::money(view.value) +
                   QStringLiteral(
                       ": حصتها من اقتصادنا لسنتين مع منشآتها ومواردها. تنتقل الأرض بكل ما عليها من "
                       "منشآت وسكان، وتعود قواتنا منها إلى الوطن. لا تُباع العواصم ولا الأرض التي تدور "
                       "فيها معارك.");
  view.bankLine = QStringLiteral("يدفع البنك ") + QString::number(70) + QStringLiteral("% من القيمة الآن: ") +
                  Fmt::money(view.bankPrice) + u'.';
  view.bankButton = QStringLiteral("بِعها للبنك بـ") + Fmt::money(view.bankPrice);
  view.auctionTitle = QStringLiteral("في المزاد (") + auctionSpan(controller) + u')';
  view.auctionText =
      QStringLiteral("تُعرض في «سوق الأراضي» لمدة ") + auction +
      QStringLiteral("، ويبدأ المزاد من السعر الذي تختاره (") + QString::number(50) +
      QStringLiteral("% إلى ") + QString::number(300) +
      QStringLiteral("% من القيمة). تزايد الدول عليها، وصاحب أعلى عرض يأخذها حين ينتهي، وعمولة السوق ") +
      QString::number(5) +
      QStringLiteral("%. لا يمكنك سحبها من المزاد بعد عرضها. وإن انتهى بلا عروض أو بعرض أقل من ") +
      QString::number(70) + QStringLiteral("% من قيمتها اشتراها البنك الدولي بـ") +
      Fmt::money(view.bankPrice) + u'.';
  // The inverse of ratioAt: a ratio of 1.2 gives 0.7 times 10, so step 7. Rounding matters because
  // 0.7 is not exact in binary and plain truncation could land on step 6. The 0L and the cast give
  // std::clamp the same type as lround returns.
  view.ratioStep = static_cast<int>(
      std::clamp(std::lround((ratio - kLowestRatio) * 10), 0L, static_cast<long>(kRatioSteps)));
  view.startLine = QStringLiteral("يبدأ المزاد من ") + Fmt::money(view.startPrice) + QStringLiteral(" (") +
                   wholeText(ratio * 100) + QStringLiteral("% من القيمة)");
  view.bankConfirmTitle = QStringLiteral("بيع ") + name + QStringLiteral(" للبنك الدولي");
  view.bankConfirm = {
      QStringLiteral("تخسر ") + name + QStringLiteral(" الآن بكل ما عليها من سكان ومنشآت، وتقبض ") +
          Fmt::money(view.bankPrice) + QStringLiteral(" (") + QString::number(70) +
          QStringLiteral("% من قيمتها)."),
      QStringLiteral("البيع نهائي: لا تراجع بعده، ولا تستطيع مهاجمة الأرض أو استعادتها بالقوة ") + truce +
          u'.',
      QStringLiteral("تبقى الأرض لدى البنك ولا يبيعها لأي دولة."),
  };
  view.auctionConfirmTitle = QStringLiteral("مزاد على ") + name;
  view.auctionConfirm = {
      QStringLiteral("تبقى في المزاد ") + auction + QStringLiteral(" ولا يمكنك سحبها."),
      QStringLiteral("تذهب لصاحب أعلى عرض بكل ما عليها، أو يشتريها البنك الدولي إن كانت العروض زهيدة."),
      QStringLiteral("البيع نهائي: لا تستطيع مهاجمة الأرض أو استعادتها بالقوة ") + truce + u'.',
  };
  view.sellToBank = GameCommand::sellLandToBank(province);
  // Carries the exact start price, not the formatted text, so rounding in Fmt::money does not
  // reach the command.
  view.list = GameCommand::listLand(province, view.startPrice);
  return view;
}

// ---- One offered province -------------------------------------------------------------------------

double lowestBid(const LandSale& sale) {
  // A negative bidder means no one has bid yet, and the start price itself is then enough. With a
  // standing bid of 200 the least is 210.
  return sale.bidder < 0 ? sale.price : sale.bid * kBidStep;
}

// Describes one offer as the player sees it. The title and lines are the same for every viewer
// apart from the wording for "us"; the action, command and blocker depend on who sells and whether
// it is an auction.
LandSaleTileView landSaleTile(const GameController& controller, const LandSale& sale) {
  const GameState& s = controller.state();
  const LandSystem& lands = controller.sim().lands();
  const int me = s.player;
  const QString name = _lsPlace(s, sale.province);
  // An end day of zero or later marks an auction; a negative one marks a fixed-price offer. The
  // title, the auction line and the action all hang on this flag.
  const bool auction = sale.ends >= 0;

  LandSaleTileView view;
  view.id = sale.id;
  view.province = static_cast<int>(sale.province);
  view.title =
      auction ? name + QStringLiteral(" · مزاد") : name + QStringLiteral(" · ") + Fmt::money(sale.price);
  if (auction) {
    QString line =
        sale.bidder < 0
            ? QStringLiteral("يبدأ من ") + Fmt::money(sale.price) + QStringLiteral(" · لا عروض بعد")
            : QStringLiteral("أعلى عرض ") + Fmt::money(sale.bid) + QStringLiteral(" من ") +
                  (sale.bidder == me ? QStringLiteral("نا") : _lsCountry(s, sale.bidder));
    // Floored at zero, so an auction whose end day has passed but which is still listed shows no
    // negative time.
    line += QStringLiteral(" · ينتهي بعد ") +
            _lsTime(controller, static_cast<double>(std::max<std::int64_t>(0, sale.ends - s.day)));
    view.auctionLine = line;
  }

  QString detail = sale.seller < 0 ? QStringLiteral("يملكها البنك الدولي")
                                   : QStringLiteral("تعرضها ") + _lsCountry(s, sale.seller);
  // The hold is mentioned only while it lasts, which also keeps the difference below positive:
  // reserved until day 120 on day 117 leaves 3 days. On day 120 itself the text is gone.
  if (sale.reservedFor >= 0 && s.day < sale.reservedUntil)
    detail += QStringLiteral(" · محجوزة لـ") +
              (sale.reservedFor == me ? QStringLiteral("نا لنستعيدها") : _lsCountry(s, sale.reservedFor)) +
              QStringLiteral(" مدة ") + _lsTime(controller, static_cast<double>(sale.reservedUntil - s.day)) +
              QStringLiteral("، ثم مزاد");
  const ProvinceState& p = s.provinces.at(static_cast<std::size_t>(sale.province));
  detail += QStringLiteral(" · ") + Fmt::people(p.population) + QStringLiteral(" · ") +
            counted(static_cast<long long>(p.buildings.size()), nouns::facility);
  if (!p.deposits.empty()) detail += QStringLiteral(" · موارد في باطنها");
  view.detail = detail;

  const bool own = sale.seller == me;
  // The order of these branches matters: the player's own offers are sorted out first, so neither
  // buying nor bidding is ever offered on one's own land. An own auction gets a note and no
  // command, because it cannot be withdrawn.
  if (own && auction) {
    view.action = LandAction::ownAuction;
    view.note = QStringLiteral("أرضنا في المزاد: لا يمكن سحبها حتى ينتهي");
  } else if (own) {
    view.action = LandAction::withdraw;
    view.buyLabel = QStringLiteral("اسحب العرض");
    view.command = GameCommand::cancelLand(sale.id);
  } else if (!auction) {
    view.action = LandAction::buy;
    // The engine's reason is kept beside the label, confirmation and command, which are filled in
    // either way. The caller therefore has to look at blocker before it lets the command go.
    if (std::optional<std::string> why = lands.buyBlocker(me, sale)) view.blocker = qtext(*why);
    view.buyLabel = QStringLiteral("اشترِها بـ") + Fmt::money(sale.price);
    view.confirmTitle = QStringLiteral("شراء ") + name + QStringLiteral("؟");
    view.confirmText = QStringLiteral("تدفع ") + Fmt::money(sale.price) +
                       QStringLiteral(" وتصبح الأرض جزءاً من دولتك بكل ما عليها.");
    view.command = GameCommand::buyLand(sale.id);
  } else {
    view.action = LandAction::bid;
    if (std::optional<std::string> why = lands.bidBlocker(me, sale)) view.blocker = qtext(*why);
    view.confirmTitle = QStringLiteral("مزايدة على ") + name + QStringLiteral("؟");
    // The least bid is worked out once and scaled by each factor. With a standing bid of 200 it is
    // 210, and a factor of 1.5 would offer 315. Each entry carries its own command with that exact
    // amount.
    const double least = lowestBid(sale);
    for (const double factor : kBidFactors) {
      const double amount = factor * least;
      view.bids.push_back(
          {.factor = factor,
           .amount = amount,
           .label = QStringLiteral("زايد بـ") + Fmt::money(amount),
           .confirmText = QStringLiteral("يُحجز ") + Fmt::money(amount) +
                          QStringLiteral(" من خزينتك حتى ينتهي المزاد، ويعود إليك إن زايد أحد فوقك."),
           .bid = GameCommand::bidLand(sale.id, amount)});
    }
  }
  return view;
}

// ---- The land box and the market ------------------------------------------------------------------

LandBoxView landBoxView(const GameController& controller, int province) {
  // Three outcomes: an offered province shows its tile whoever controls it, a province the player
  // controls shows its value with a selling hint or a refusal, and anything else returns before
  // shown is set.
  const GameState& s = controller.state();
  const LandSystem& lands = controller.sim().lands();
  LandBoxView view;
  // Must come before the indexing below, which uses [] and does no range check of its own.
  if (province < 0 || province >= static_cast<int>(s.provinces.size())) return view;
  const LandSale* sale = lands.saleOf(province);
  if (!sale && s.provinces[static_cast<std::size_t>(province)].controller() != s.player) return view;
  view.shown = true;
  if (sale) {
    view.sale = landSaleTile(controller, *sale);
    return view;
  }
  view.value = QStringLiteral("قيمة هذه الأرض نحو ") + Fmt::money(lands.value(province));
  // Either the reason against selling or the selling line is filled, not both.
  if (std::optional<std::string> why = lands.blocker(s.player, province)) {
    view.blocker = qtext(*why);
  } else {
    view.sellLine = QStringLiteral("إن احتجت المال: بِعها للبنك الدولي فوراً بـ") +
                    Fmt::money(lands.bankPrice(province)) + QStringLiteral("، أو ضعها في مزاد لمدة ") +
                    auctionSpan(controller) + u'.';
  }
  return view;
}

LandMarketView landMarketView(const GameController& controller) {
  const GameState& s = controller.state();
  LandMarketView view;
  view.hint = QStringLiteral("أراضٍ يملكها البنك الدولي بسعر ثابت، وأراضٍ تعرضها الدول في مزاد لمدة ") +
              auctionSpan(controller) +
              QStringLiteral(
                  ": صاحب أعلى عرض يأخذها. تشتري الأرض بكل ما عليها من سكان ومنشآت. لتبيع أرضك: افتح "
                  "المحافظة على الخريطة واضغط «بيع هذه الأرض».");
  // Stores pointers to the offers held in the game state, not copies. They stay good only while
  // that list is unchanged, so the view should be used at once and built again after the state
  // moves on.
  for (const LandSale& sale : s.landSales) view.sales.push_back(&sale);
  // Cheapest first by the listed price, which for an auction is its start price and not the
  // highest bid, so a new bid does not move a row. The stable sort keeps equal prices in the order
  // of the state's list, so rows do not swap between rebuilds.
  std::stable_sort(view.sales.begin(), view.sales.end(),
                   [](const LandSale* a, const LandSale* b) { return a->price < b->price; });
  return view;
}

}  // namespace dravik
