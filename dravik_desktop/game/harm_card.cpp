/*
 * Turns the figures of the player's country into a ranked list of harms, each with its effect,
 * some advice and an action that opens the screen where it can be fixed. harmsFor runs four
 * collectors that append to one list through HarmList, then sorts it by weight, so a new harm
 * needs a weight comparable with the others. HarmCard takes that list once, when it is built, and
 * does not follow later changes of the world. showHarms puts a card without a limit in a sheet,
 * which is also where a limited card's button leads.
 */
#include "game/harm_card.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <array>
#include <cmath>

#include "core/theme/accent_colors.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/navigator.h"
#include "ui/sheet_body.h"
#include "ui/tap_row.h"
#include "ui/widgets.h"

#include "engine/core/sim.h"
#include "engine/council/council_system.h"
#include "engine/economy/economy_system.h"
#include "engine/navy_air/naval_system.h"
#include "model/enum_table.h"
#include "model/game_state.h"

namespace dravik {
namespace {

// The entry is copied into the action, so the action can run long after the list that made it is
// gone. The controller is supplied at the tap and is not stored here.
template <class E>
Harm::Action opening(E entry) {
  return [entry](QWidget* context, GameController& controller) { navigate(context, &controller, entry); };
}

/// A signed figure at the start of a right-to-left line keeps its sign on its left.
QString isolatedLead(const QString& text) {
  if (!text.startsWith(QLatin1Char('-')) && !text.startsWith(QLatin1Char('+'))) return text;
  // Only the part up to the first space is wrapped, between a left-to-right isolate (U+2066) and
  // its end mark (U+2069). In a text that starts with "-1.5% " the isolate holds "-1.5%", and the
  // Arabic after it keeps the direction of the line. A text without a space is wrapped whole.
  const qsizetype space = text.indexOf(QLatin1Char(' '));
  const qsizetype end = space < 0 ? text.size() : space;
  return QChar(0x2066) + text.left(end) + QChar(0x2069) + text.mid(end);
}

/// One harm row: a tap anywhere runs its action.
class HarmRow : public TapRow {
 public:
  HarmRow(const Harm& harm, const QString& name, std::function<void()> tap, QWidget* parent)
      : TapRow(std::move(tap), parent) {
    setObjectName(name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(10);
    row->addWidget(new IconView(harm.icon, 20, QColor::fromRgba(Kit::red), this), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The texts are held by reference, which is enough because the table lives only as long as
    // this constructor and harm outlives it.
    const struct {
      const QString& text;
      int weight;
      unsigned int color;
      const char* name;
    } lines[] = {{harm.title, 800, 0xFFFFFFFF, "-title"},
                 {harm.effect, 600, Kit::red, "-effect"},
                 {harm.advice, 500, Kit::grey, "-advice"}};
    for (const auto& line : lines) {
      QLabel* label = plainLabel(isolatedLead(line.text), line.weight == 800 ? 13.5 : 12, line.weight,
                                 QColor::fromRgba(line.color), this);
      // The suffix gives each label a name of its own under the row, such as harm-row-0-title.
      label->setObjectName(name + QString::fromLatin1(line.name));
      label->setWordWrap(true);
      texts->addWidget(label);
    }
    row->addLayout(texts, 1);
    QLabel* action = plainLabel(harm.actionLabel, 12, 800, QColor::fromRgba(Kit::amber), this);
    action->setObjectName(name + QStringLiteral("-action"));
    row->addWidget(action, 0, Qt::AlignVCenter);
    row->addWidget(new IconView(iconNamed("chevron_left"), 16, QColor::fromRgba(Kit::amber), this), 0,
                   Qt::AlignVCenter);
  }
};

}  // namespace

// Takes the loss as a positive fraction of yearly growth and puts the minus sign in front itself:
// 0.015 gives "-1.5%". Below 0.001 a second decimal is shown, so 0.0004 reads "-0.04%" where one
// decimal would round it to "-0.0%". NaN is written as a loss of zero.
QString growthLossText(double p) {
  const int digits = (p >= 0.001 || std::isnan(p)) ? 1 : 2;
  return QStringLiteral("-") + QString::number(std::isnan(p) ? 0.0 : p * 100, 'f', digits) +
         QStringLiteral("% من النمو سنوياً");
}

namespace {

/// Collects the harms as they are found.
struct HarmList {
  // Refers to the caller's vector without owning it, so the vector must outlive this object.
  // Because it is a reference, the const call operator can still append.
  std::vector<Harm>& out;
  void operator()(const char* icon, QString title, QString effect, QString advice, const char* label,
                  Harm::Action action, double weight) const {
    out.push_back({iconNamed(icon), std::move(title), std::move(effect), std::move(advice),
                   QString::fromUtf8(label), std::move(action), weight});
  }
};

/// Power, food and fuel short of the need.
void _supplyHarms(const CountryState& c, const HarmList& add) {
  // 1. Power.
  if (c.powerRatio < 0.99) {
    // A power ratio of 0.90 gives 0.10 * 0.15 = 0.015, shown as "-1.5%" with a weight of 1.5. The
    // weight is thus the yearly loss in percentage points, the scale several of the other harms
    // use too.
    const double p = (1 - c.powerRatio) * 0.15;
    add("bolt",
        QStringLiteral("نقص الكهرباء (") + wholeText(c.powerRatio * 100) + QStringLiteral("% من الحاجة)"),
        growthLossText(p) + QStringLiteral("، والمصانع تعمل أبطأ"),
        QStringLiteral("ابنِ محطات طاقة أو ارفع مستواها."), "ابنِ محطة طاقة",
        opening(ShowBuildings{.tab = 1, .category = BuildingCategory::energy}), p * 100);
  }
  // 2, 3. Food and fuel.
  const struct {
    Good good;
    const char* name;
    const char* advice;
    const char* icon;
  } shortages[] = {
      {Good::food, "الغذاء", "اشترِ غذاءً من السوق، وابنِ مزارع، أو وقّع عقد توريد.", "no_food"},
      {Good::fuel, "الوقود", "اشترِ وقوداً من السوق، أو ابنِ مصافي، أو وقّع عقد توريد.", "local_gas_station"},
  };
  for (const auto& s : shortages) {
    const double share = c.shortage[enumIndex(s.good)];
    // Written as a negated comparison so that a NaN share is skipped along with the small ones.
    if (!(share > 0.005)) continue;
    // A shortage of 0.25 gives 0.25 * 0.08 = 0.02, shown as "-2.0%", and a weight of 0.25 * 8 = 2,
    // again the loss in percentage points. If the 0.08 changes, the 8 has to change with it.
    add(s.icon,
        QStringLiteral("نقص ") + QString::fromUtf8(s.name) + QStringLiteral(" (") + wholeText(share * 100) +
            QStringLiteral("%)"),
        growthLossText(share * 0.08) + QStringLiteral("، ويرتفع التضخم ويغضب الشعب"),
        QString::fromUtf8(s.advice), "اشترِ من السوق", opening(ShowMarket{}), share * 8);
  }
}

/// Weak trade, with the way out that fits its cause: sanctions, a blockade, or too few agreements.
void _tradeHarm(const Sim& sim, int player, const CountryState& c, const HarmList& add) {
  const GameState& state = sim.state;
  // NaN fails the comparison too, so it returns here and never reaches the clamp.
  if (!(c.tradeEfficiency < 0.97)) return;
  // An efficiency of 0.80 gives 0.20 * 0.05 = 0.01, a loss of 1.0% and a weight of 1. The clamp
  // keeps the loss between 0 and 5% even when the efficiency is negative.
  const double p = (1 - std::clamp(c.tradeEfficiency, 0.0, 1.0)) * 0.05;
  const std::vector<std::int64_t>* by = state.sanctions.get(player);
  // Either source is enough: a trade measure of the council, or at least one entry in the list
  // kept for this player. That list may be null, so it is tested before it is read.
  const bool sanctioned = sim.council().measureOn(player, "trade") || (by && !by->empty());
  const bool blockaded = sim.naval().blockadeLevel(player) > 0;
  QStringList advice;
  if (sanctioned) advice << QStringLiteral("علينا عقوبات: حسّن العلاقات أو اطلب من مجلس الأمن رفعها.");
  if (blockaded) advice << QStringLiteral("علينا حصار بحري: اكسره بأسطولنا أو بحلفائنا، أو وقّع السلام.");
  // The general advice appears only when neither specific cause was found.
  if (advice.isEmpty())
    advice << QStringLiteral("مضيق مغلق أو قلة اتفاقيات: وقّع معاهدات تجارة حرة وانضم لتكتل اقتصادي.");
  const QString title =
      QStringLiteral("تجارة ضعيفة (كفاءة ") + wholeText(c.tradeEfficiency * 100) + QStringLiteral("%)");
  const QString effect = growthLossText(p) + QStringLiteral("، وصادرات أقل");
  // The advice can name both causes, but a row has a single action. With sanctions and a blockade
  // together, the button leads to the council and the blockade is left to the text.
  if (sanctioned)
    add("local_shipping", title, effect, advice.join(QLatin1Char(' ')), "مجلس الأمن",
        opening(ShowCouncilSheet{}), p * 100);
  else if (blockaded)
    add("local_shipping", title, effect, advice.join(QLatin1Char(' ')), "غرفة الحرب",
        opening(ShowWarRoom{.tab = 3}), p * 100);
  else
    add("local_shipping", title, effect, advice.join(QLatin1Char(' ')), "الاقتصاد",
        opening(ShowEconomySheet{.tab = 1}), p * 100);
}

/// War exhaustion, inflation, low stability and an empty treasury with the debt at its limit.
void _stateHarms(const Sim& sim, int player, const CountryState& c, const HarmList& add) {
  // 5. War exhaustion.
  if (c.exhaustion > 15)
    add("local_fire_department",
        QStringLiteral("إنهاك الحرب (") + wholeText(c.exhaustion) + QStringLiteral(" من 100)"),
        growthLossText(c.exhaustion / 2000), QStringLiteral("كل يوم حرب يرفع الإنهاك. السلام يخفضه تدريجياً."),
        "الحروب والسلام", opening(ShowWarRoom{.tab = 3}), c.exhaustion / 20);
  // 6. Inflation.
  if (c.inflation > 0.05)
    add("trending_up", QStringLiteral("تضخم مرتفع (") + Fmt::pct(c.inflation, 1) + QStringLiteral(")"),
        growthLossText(std::max(0.0, c.inflation - 0.03) * 0.3),
        QStringLiteral("سببه نقص الغذاء والوقود والكهرباء والديون الكبيرة: عالج النقص وسدّد الدين."),
        "الاقتصاد", opening(ShowEconomySheet{.tab = 0}), (c.inflation - 0.03) * 30);
  // 7. Stability.
  if (c.stability < 55)
    add("sentiment_dissatisfied",
        QStringLiteral("استقرار منخفض (") + wholeText(c.stability) + QStringLiteral(")"),
        growthLossText((60 - c.stability) / 4000) + QStringLiteral("، وخطر اضطرابات"),
        QStringLiteral("ارفع الأمن والدعم في الميزانية، وقلّل الحروب، وتابع السياسة الداخلية."),
        "السياسة الداخلية", opening(ShowPoliticsSheet{}), (60 - c.stability) / 10);
  // 8. An empty treasury with the debt at its limit.
  const double debtRatio = c.gdp > 0 ? c.debt / c.gdp : 0;
  // Both conditions must hold, since an empty treasury with room left to borrow is not listed. The
  // 3.0% and the weight of 5 are fixed, not worked out from the debt. Without a positive GDP the
  // ratio counts as 0, so the row then appears only if the borrowing limit is 0 or lower.
  if (c.treasury <= 0 && debtRatio >= sim.economy().borrowLimit(player))
    add("money_off", QStringLiteral("خزينة فارغة ودين عند الحد"),
        QStringLiteral("-") + QStringLiteral("3.0") + QStringLiteral("% من النمو سنوياً"),
        QStringLiteral("خفّض الإنفاق، أو اقترض من البنك الدولي، أو بع أرضاً."), "البنك والقروض",
        opening(ShowFinanceSheet{.tab = 0}), 5);
}

/// The heaviest daily costs while in deficit.
void _costHarms(const CountryState& c, const HarmList& add) {
  // With a balanced or positive day no cost is listed, however large it is.
  if (!(c.lastDayBalance < 0)) return;
  // One line of the day's ledger: key is its name there, and amount is filled in from it later. An
  // expense is a negative amount.
  struct Cost {
    const char* label;
    const char* key;
    const char* advice;
    const char* action;
    Harm::Action open;
    double amount = 0;
  };
  std::vector<Cost> costs = {
      {"بنود الميزانية", "spending", "خفّض البنود المرتفعة في الميزانية العامة.", "الميزانية",
       opening(ShowEconomySheet{.tab = 0})},
      {"صيانة الجيش", "militaryUpkeep",
       "جيش كبير يكلف كل يوم: سرّح ما لا تحتاجه أو ارفع ميزانية الدفاع إن كانت الجاهزية منخفضة.",
       "القوات المسلحة", opening(ShowMilitarySheet{.tab = 2})},
      {"صيانة الجيش من الخزينة", "militaryTreasury",
       "ميزانية الدفاع لا تكفي لصيانة الجيش فتدفع الخزينة الباقي: سرّح ما لا تحتاجه أو ارفع بند الدفاع.",
       "القوات المسلحة", opening(ShowMilitarySheet{.tab = 2})},
      {"صيانة المنشآت", "upkeep", "منشآت لا تعمل أو بلا كهرباء تكلف بلا فائدة.", "المنشآت",
       opening(ShowBuildings{.tab = 0})},
      {"فوائد الدين", "interest", "سدّد جزءاً من الدين العام لتنخفض الفوائد.", "سداد الدين",
       opening(ShowEconomySheet{.tab = 0})},
      {"أقساط القروض", "loanPayments", "سدّد القروض مبكراً حين تتوفر الخزينة.", "البنك والقروض",
       opening(ShowFinanceSheet{.tab = 0})},
      {"الواردات", "imports", "نستورد ما ينقصنا: ابنِ منشآت تنتجه.", "ابنِ منشآت",
       opening(ShowBuildings{.tab = 1})},
  };
  // A key the ledger does not hold counts as 0, which the check for negative amounts below then
  // leaves out.
  for (Cost& cost : costs) cost.amount = c.ledger.valueOr(cost.key, 0);
  // Expenses are negative, so ascending order puts the largest first. Equal amounts keep the order
  // of the table above.
  std::stable_sort(costs.begin(), costs.end(),
                   [](const Cost& a, const Cost& b) { return a.amount < b.amount; });
  // The weight compares a cost with one day of GDP. At a GDP of 36,500 the divisor is 100, and a
  // daily cost of 20 weighs 10 * 20 / 100 = 2. The floor of 1 prevents a division by zero when
  // there is no GDP.
  const double divisor = std::max(c.gdp / 365, 1.0);
  // At most three costs are listed, and fewer when the ledger has fewer expenses: with one
  // negative amount the other two places are passed over.
  for (std::size_t i = 0; i < 3 && i < costs.size(); ++i) {
    const Cost& cost = costs[i];
    if (!(cost.amount < 0)) continue;
    add("payments", QString::fromUtf8(cost.label),
        Fmt::money(cost.amount, true) + QStringLiteral(" يومياً (الصافي ") +
            Fmt::money(c.lastDayBalance, true) + QStringLiteral(")"),
        QString::fromUtf8(cost.advice), cost.action, cost.open, 10 * (-cost.amount) / divisor);
  }
}

}  // namespace

std::vector<Harm> harmsFor(const GameController& controller) {
  const Sim& sim = controller.sim();
  const GameState& state = sim.state;
  std::vector<Harm> out;
  // Without a valid player country the list is empty. The collectors below rely on this check, as
  // they use the player's number without testing it again.
  if (state.player < 0 || static_cast<std::size_t>(state.player) >= state.countries.size()) return out;
  const int player = state.player;
  const CountryState& c = state.countries[static_cast<std::size_t>(player)];
  // Each collector appends to out through this one object, so the order of the calls is also the
  // order of the list before sorting.
  const HarmList add{out};
  _supplyHarms(c, add);
  _tradeHarm(sim, player, c, add);
  _stateHarms(sim, player, c, add);
  _costHarms(c, add);

  // Heaviest first, and equal weights keep the order in which they were collected. The weight is
  // not always the loss shown: a stability of 40 reads as 0.5% but weighs (60 - 40) / 10 = 2, so
  // it ranks above a power ratio of 0.90, which reads as 1.5% and weighs 1.5.
  std::stable_sort(out.begin(), out.end(), [](const Harm& a, const Harm& b) { return a.weight > b.weight; });
  return out;
}

HarmCard::HarmCard(GameController& controller, std::optional<int> limit, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("harm-card"));
  const std::vector<Harm> harms = harmsFor(controller);
  // With no harms the card gets no layout and takes up no room, so a parent can add it without
  // asking first whether there is anything to show.
  if (harms.empty()) {
    setFixedSize(0, 0);
    return;
  }
  // The taps below may come after the game is gone, so they hold the controller weakly and do
  // nothing once it is null.
  const QPointer<GameController> target(&controller);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 12, 14, 10);
  column->setSpacing(4);
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(new IconView(iconNamed("healing"), 20, QColor::fromRgba(Kit::red), this));
  QLabel* title = plainLabel(
      QStringLiteral("ما يضر دولتك وكيف تصلحه (") + QString::number(harms.size()) + QStringLiteral(")"), 14.5,
      900, Qt::white, this);
  title->setObjectName(QStringLiteral("harm-card-title"));
  title->setWordWrap(true);
  head->addWidget(title, 1);
  // The button appears only when the limit hides something. The count in the title is that of all
  // harms, not of the rows shown.
  if (limit && static_cast<int>(harms.size()) > *limit) {
    auto* all = new GhostButton({.label = QStringLiteral("الكل"),
                                 .action =
                                     [this, target] {
                                       if (target) showHarms(this, *target);
                                     },
                                 .color = QColor::fromRgba(Kit::amber),
                                 .compact = true},
                                this);
    all->setObjectName(QStringLiteral("harm-all"));
    head->addWidget(all);
  }
  column->addLayout(head);
  column->addWidget(plainLabel(QStringLiteral("اضغط على أي سبب لتذهب إلى إصلاحه."), 11.5, 500,
                               QColor::fromRgba(Kit::grey), this));
  // With a limit of 3, five harms give 3 rows and two harms give 2. paintEvent reads this count as
  // well, to decide whether to draw the frame.
  rows_ = limit ? std::min(*limit, static_cast<int>(harms.size())) : static_cast<int>(harms.size());
  for (int i = 0; i < rows_; ++i) {
    // Copied out because harms is local to this constructor, while the row's tap runs later.
    auto action = harms[static_cast<std::size_t>(i)].action;
    auto* row = new HarmRow(
        harms[static_cast<std::size_t>(i)], QStringLiteral("harm-row-") + QString::number(i),
        [this, target, action] {
          if (target && action) action(this, *target);
        },
        this);
    column->addWidget(row);
  }
}

void HarmCard::paintEvent(QPaintEvent*) {
  // An empty card draws no frame.
  if (rows_ == 0) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor fill = QColor::fromRgba(Kit::red);
  fill.setAlphaF(0.08);
  QColor line = QColor::fromRgba(Kit::red);
  line.setAlphaF(0.5);
  p.setPen(QPen(line, 1));
  p.setBrush(fill);
  // The pen is one pixel wide and centred on the path, so moving the path in by half a pixel keeps
  // the whole line inside the widget.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

void showHarms(QWidget* context, GameController& controller, std::function<void()> done) {
  // The lambda takes only the controller, which selects the overload for views that do not close
  // their own sheet.
  showPanelSheet(
      context, controller, 0.8,
      [](GameController& game) {
        QVBoxLayout* column = nullptr;
        // scrollingColumn sets column, so it has to run before anything is added to it.
        QWidget* body = scrollingColumn(column, 12);
        // A card without a limit shows every harm and has no button for the full list, so this
        // sheet cannot open another copy of itself. The list is worked out when the sheet builds
        // its view, so it may differ from that of the card that was tapped.
        column->addWidget(new HarmCard(game, std::nullopt, column->parentWidget()));
        // The stretch takes the spare height, which keeps a short list at the top.
        column->addStretch(1);
        return new GameSheet({.title = QStringLiteral("ما يضر دولتك"),
                              .icon = iconNamed("healing"),
                              .iconColor = QColor::fromRgba(Kit::red),
                              .child = body});
      },
      std::move(done));
}

}  // namespace dravik
