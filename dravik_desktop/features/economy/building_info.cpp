/*
 * Turns one catalogue row, a level, a price lookup and a tax share into finished Arabic text, then
 * lays that text out in a game sheet. buildingInfoView fills a plain struct, taking its lines from
 * buildingBenefits, which opens with the treasury balance. showBuildingInfo computes that struct
 * before the sheet is opened and hands a copy to the sheet's builder, so the layout code never
 * asks the simulation for anything. registerBuildingInfo puts the same path behind the Navigator
 * and supplies live prices when the caller brings none. Game state is only read here, and the
 * helpers keep no state between calls.
 */
#include "features/economy/building_info.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <string>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/sheet_body.h"
#include "ui/widgets.h"

#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "model/game_state.h"
#include "rules/buildings.h"
#include "rules/era.h"
#include "rules/goods.h"
#include "ui/counted.h"

namespace dravik {
namespace {

// Turns the daily flows of goods and upkeep into the yearly sums of the treasury line.
constexpr double kInfoDaysPerYear = 365;
// The economy charges a quarter of a building's upkeep weight each day.
constexpr double kInfoUpkeepShare = 0.25;

QString _infoText(const std::string& text) {
  return QString::fromStdString(text);
}

/// The share of a good's world price that its producer's treasury sees, by the good's category.
double _infoMarketShare(GoodCategory category) {
  // Without a default case, a compiler that warns about unhandled enumerators can point at a newly
  // added category. Until such a category gets its own case it falls through to 0, and its goods
  // add nothing to the treasury line.
  switch (category) {
    case GoodCategory::raw:
      return 0.45;
    case GoodCategory::energy:
      return 0.4;
    case GoodCategory::industrial:
      return 0.3;
    case GoodCategory::consumer:
      return 0.25;
    case GoodCategory::military:
      return 1;
  }
  return 0;
}

// How an effect's number is written: not at all, as a fraction turned into a percentage, or as a
// plain number.
enum class InfoEffectValue { none, pct, n };

// The text is before + number + after with nothing put between them, so any space around the
// number has to be part of the literals. The pointers refer to string literals, which lets the
// whole table be constexpr.
struct InfoEffectRow {
  std::string_view key;
  const char* before;  // the whole text when the value is not shown
  InfoEffectValue value;
  const char* after;
  bool good;
};

// Searched from the top, and the first equal key wins, so a key should stand here once. The order
// of these rows does not reach the player: the lines follow the order of the building's own
// effects. `good` judges the outcome and not the sign, which is why gridEfficiency is good
// although its text begins with a minus.
constexpr InfoEffectRow kInfoEffectRows[] = {
    {"pollution", "تلوث يخفض رضا السكان القريبين", InfoEffectValue::none, "", false},
    {"solar", "كهرباء نظيفة تزيد في المناطق المشمسة", InfoEffectValue::none, "", true},
    {"wind", "كهرباء نظيفة تزيد في المناطق العاصفة", InfoEffectValue::none, "", true},
    {"irrigation", "+", InfoEffectValue::pct, " إنتاج زراعي في الإقليم", true},
    {"damTension", "قد يغضب دول المصب ويوتر العلاقات", InfoEffectValue::none, "", false},
    {"gridEfficiency", "-", InfoEffectValue::pct, " من هدر الكهرباء في الدولة", true},
    {"cementBonus", "+", InfoEffectValue::pct, " إنتاج الإسمنت", true},
    {"survey", "يكتشف ثروات معدنية جديدة في الإقليم مع الوقت", InfoEffectValue::none, "", true},
    {"exportIncome", "+", InfoEffectValue::n, " مليون دخل صادرات يومياً", true},
    {"warConversion", "يتحول إلى إنتاج عسكري وقت الحرب", InfoEffectValue::none, "", true},
    {"foodBonus", "+", InfoEffectValue::pct, " من الغذاء المتاح", true},
    {"prestige", "+", InfoEffectValue::n, " هيبة دولية", true},
    {"research", "+", InfoEffectValue::n, " نقطة بحث علمي يومياً", true},
    {"fertilizerOptional", "ينتج أكثر إن توفرت الأسمدة", InfoEffectValue::none, "", true},
    {"water", "+", InfoEffectValue::pct, " مياه للزراعة في المناطق الجافة", true},
    {"foodStorage", "احتياطي غذاء يحمي من المجاعة والحصار", InfoEffectValue::none, "", true},
    {"infrastructure", "+", InfoEffectValue::n, " بنية تحتية: بناء وتحرك جيوش أسرع ونمو أعلى", true},
    {"trade", "+", InfoEffectValue::pct, " كفاءة التجارة والتصدير", true},
    {"transitIncome", "+", InfoEffectValue::n, " مليون دخل عبور يومياً", true},
    {"tourism", "+", InfoEffectValue::pct, " دخل السياحة", true},
    {"tourismIncome", "+", InfoEffectValue::n, " مليون دخل سياحة يومياً", true},
    {"pipeline", "+", InfoEffectValue::pct, " من دخل تصدير النفط والغاز", true},
    {"gasExportBonus", "+", InfoEffectValue::pct, " من دخل تصدير الغاز", true},
    {"counterIntel", "+", InfoEffectValue::n, " مكافحة تجسس", true},
    {"cyber", "+", InfoEffectValue::n, " قدرة سيبرانية", true},
    {"intel", "+", InfoEffectValue::n, " قدرة استخباراتية", true},
    {"health", "رعاية صحية: نمو سكاني أعلى ورضا", InfoEffectValue::none, "", true},
    {"approval", "+", InfoEffectValue::n, " رضا شعبي", true},
    {"education", "تعليم: بحث علمي ونمو اقتصادي أعلى", InfoEffectValue::none, "", true},
    {"training", "+", InfoEffectValue::pct, " سرعة تدريب الجنود", true},
    {"supplyHub", "مركز إمداد يغذي الجيوش القريبة", InfoEffectValue::none, "", true},
    {"airCapacity", "يتسع لـ", InfoEffectValue::n, " طائرة حربية", true},
    {"navalBase", "ميناء عسكري يرسو فيه الأسطول ويُصلح", InfoEffectValue::none, "", true},
    {"airDefense", "+", InfoEffectValue::pct, " دفاع جوي فوق الإقليم", true},
    {"radar", "+", InfoEffectValue::pct, " إنذار مبكر واعتراض للضربات", true},
    {"fort", "+", InfoEffectValue::pct, " قوة دفاع في الإقليم", true},
    {"hardening", "يحمي المنشآت من الضربات", InfoEffectValue::none, "", true},
    {"launchSite", "يطلق الأقمار الصناعية", InfoEffectValue::none, "", true},
};

/// The amount of a good at the level with its unit, then the good's name.
QString _infoGoodLine(Good good, double amount) {
  return _infoText(goodAmount(good, amount)) + u' ' + _infoText(goodDef(good).name);
}

/// The treasury's yearly money from the goods at the level.
double _infoYearlyValue(const GoodQuantities& goods, int level, const PriceLookup& price) {
  // An empty lookup is legal and prices everything at 0; calling an empty std::function would
  // throw. The treasury line then leaves out sales and materials, since it lists only parts above
  // zero.
  double total = 0;
  for (const auto& [good, quantity] : goods) {
    const double unitPrice = price ? price(good) : 0;
    // For example, 10 units a day of a raw good at level 2 and a price of 0.5 give 10 × 2 × 0.5 ×
    // 0.45 × 365 = 1642.5 a year.
    total += quantity * level * unitPrice * _infoMarketShare(goodDef(good).category) * kInfoDaysPerYear;
  }
  return total;
}

// Balances one year: taxes + sales − materials − upkeep. With 40, 20, 10 and 5 the net is 45 and
// the line is good; with no taxes or sales it would be −15, written as a cost of 15.
BenefitLine _infoTreasuryLine(const BuildingDef& row, int level, const PriceLookup& price, double taxShare) {
  // Cost times gdpFactor is the yearly GDP the building adds, the same product buildingBenefits
  // shows in its GDP line; the treasury sees only the taxShare of it. The level enters through
  // costAtLevel, so it must not be multiplied in again.
  const double taxes = row.costAtLevel(level) * row.gdpFactor * taxShare;
  const double sales = _infoYearlyValue(row.outputs, level, price);
  const double materials = _infoYearlyValue(row.inputs, level, price);
  // A row with upkeep 4 at level 2 costs 365 × 4 × 2 × 0.25 = 730 a year.
  const double upkeep = kInfoDaysPerYear * row.upkeep * level * kInfoUpkeepShare;
  const double net = taxes + sales - materials - upkeep;
  // Parts that are zero are left out of the sum shown. The deductions are stored as positive
  // amounts, so their minus sign is written into the words.
  QStringList parts;
  if (taxes > 0) parts << QStringLiteral("ضرائب ") + Fmt::money(taxes);
  if (sales > 0) parts << QStringLiteral("بيع إنتاجه ") + Fmt::money(sales);
  if (materials > 0) parts << QStringLiteral("− مواده ") + Fmt::money(materials);
  if (upkeep > 0) parts << QStringLiteral("− صيانة ") + Fmt::money(upkeep);
  QString text = QStringLiteral("للخزينة سنوياً: ") + parts.join(u' ') + QStringLiteral(" = ");
  // A net of exactly zero counts as a gain: it is written with a plus and marked good.
  if (net >= 0) {
    text += QStringLiteral("صافي +") + Fmt::money(net);
  } else {
    text += QStringLiteral("كلفة ") + Fmt::money(-net);
    // A loss is followed by a reason for building it anyway, chosen from the row: with a gdpFactor
    // it is electricity if the building generates power and its services otherwise; without a
    // gdpFactor the benefit is called military.
    if (row.gdpFactor > 0)
      text += row.power > 0 ? QStringLiteral(" (فائدته الكهرباء لمصانعك ومدنك)")
                            : QStringLiteral(" (فائدته في خدماته وأثره لا في المال)");
    else
      text += QStringLiteral(" (فائدته عسكرية لا مالية)");
  }
  return {text, net >= 0};
}

// The materials of level 1. The modern words are the sheet's own; 1200 names them as its goods catalogue does
// (wrought iron and building stone), since it has no steel or cement.
QString _infoMaterials(const BuildingDef& row) {
  if (!isMedieval())
    return _infoText(goodAmount(Good::steel, row.steelAtLevel(1))) + QStringLiteral(" صلب و") +
           _infoText(goodAmount(Good::cement, row.cementAtLevel(1))) + QStringLiteral(" إسمنت");
  return _infoGoodLine(Good::steel, row.steelAtLevel(1)) + QStringLiteral(" و") +
         _infoGoodLine(Good::cement, row.cementAtLevel(1));
}

}  // namespace

// NaN and infinities become "0%", because llround has no defined result for them. Halves round
// away from zero: 0.125 gives 12.5 and then "13%".
QString buildingPercent(double x) {
  return QString::number(static_cast<qlonglong>(std::llround(std::isfinite(x) ? x * 100 : 0))) + u'%';
}

QString buildingNumber(double x) {
  if (!std::isfinite(x)) return QStringLiteral("0");
  // Below 9e15 a whole double converts to a 64-bit integer exactly and without overflow. Larger
  // whole values take the last line instead and so carry ".0". Examples: 2 gives "2", 2.04 gives
  // "2.0".
  if (x == std::trunc(x) && std::fabs(x) < 9e15) return QString::number(static_cast<qlonglong>(x));
  return QString::number(x, 'f', 1);
}

std::optional<BenefitLine> buildingEffectText(std::string_view key, double value) {
  for (const InfoEffectRow& row : kInfoEffectRows) {
    if (row.key != key) continue;
    QString text = QString::fromUtf8(row.before);
    if (row.value == InfoEffectValue::pct) text += buildingPercent(value);
    if (row.value == InfoEffectValue::n) text += buildingNumber(value);
    text += QString::fromUtf8(row.after);
    return BenefitLine{text, row.good};
  }
  return std::nullopt;
}

// The order of the lines matters beyond this sheet: the cards of the build-new tab keep only the
// first few, so moving a line changes what they show. Goods, power, production points, jobs,
// effects and upkeep grow by plain multiplication with the level, which is not clamped here.
std::vector<BenefitLine> buildingBenefits(const BuildingDef& row, int level, const PriceLookup& price,
                                          double taxShare) {
  const int l = level;
  std::vector<BenefitLine> lines;
  lines.push_back(_infoTreasuryLine(row, l, price, taxShare));
  for (const auto& [good, quantity] : row.outputs)
    lines.push_back(
        {QStringLiteral("ينتج ") + _infoGoodLine(good, quantity * l) + QStringLiteral(" يومياً"), true});
  for (const auto& [good, quantity] : row.inputs)
    lines.push_back(
        {QStringLiteral("يستهلك ") + _infoGoodLine(good, quantity * l) + QStringLiteral(" يومياً"), false});
  // The sign of power tells a generator from a consumer, and zero gives no line. Consumption is
  // negated so that it reads as a positive amount: −20 at level 3 is shown as 60.
  if (row.power > 0)
    lines.push_back(
        {QStringLiteral("يولد ") + Fmt::count(l * row.power) + QStringLiteral(" ميغاواط كهرباء"), true});
  else if (row.power < 0)
    lines.push_back(
        {QStringLiteral("يستهلك ") + Fmt::count(-row.power * l) + QStringLiteral(" ميغاواط كهرباء"), false});
  if (row.productionPoints > 0)
    lines.push_back({buildingNumber(row.productionPoints * l) +
                         (isMedieval() ? QStringLiteral(" نقطة إنتاج عسكري يومياً (سيوف، مجانيق، سفن…)")
                                       : QStringLiteral(" نقطة إنتاج عسكري يومياً (دبابات، طائرات، ذخيرة…)")),
                     true});
  if (row.gdpFactor > 0)
    lines.push_back({QStringLiteral("يرفع الناتج المحلي ") + Fmt::money(row.costAtLevel(l) * row.gdpFactor) +
                         QStringLiteral(" سنوياً"),
                     true});
  // Jobs are kept in thousands: 1.5 at level 2 is shown as 3000.
  if (row.jobs > 0)
    lines.push_back(
        {QStringLiteral("يوفر ") + Fmt::count(row.jobs * l * 1000) + QStringLiteral(" وظيفة"), true});
  // Effects whose key has no row in the table are skipped, so a new effect stays invisible here
  // until it is described there.
  for (const auto& [key, value] : row.effects)
    if (std::optional<BenefitLine> line = buildingEffectText(key, value * l))
      lines.push_back(std::move(*line));
  // This is the cost of one day, while the treasury line holds the same upkeep for a year: upkeep
  // 4 at level 2 is 2 a day here and 730 there.
  if (row.upkeep > 0)
    lines.push_back(
        {QStringLiteral("صيانة ") + Fmt::money(row.upkeep * l * kInfoUpkeepShare) + QStringLiteral(" يومياً"),
         false});
  return lines;
}

BuildingInfoView buildingInfoView(BuildingType type, const PriceLookup& price, double taxShare, int level) {
  const BuildingDef& row = buildingDef(type);
  BuildingInfoView view;
  view.title = _infoText(row.name);
  view.description = _infoText(row.description);
  // Any level below 2 is worded as the first level, with the highest one named as what upgrades
  // can reach. Only the wording is adjusted: the benefits still use the level exactly as given.
  view.levelLine = level < 2 ? QStringLiteral("المستوى الأول (حتى ") + QString::number(row.maxLevel) +
                                   QStringLiteral(" بالترقية)")
                             : QStringLiteral("المستوى ") + QString::number(level) + QStringLiteral(" من ") +
                                   QString::number(row.maxLevel);
  view.benefits = buildingBenefits(row, level, price, taxShare);
  view.construction = QStringLiteral("التكلفة ") + Fmt::money(row.costAtLevel(1)) + QStringLiteral(" · ") +
                      counted(row.daysAtLevel(1), nouns::day) + QStringLiteral(" من اللعب · ") +
                      _infoMaterials(row);
  // Left empty for a building with a single level, and the body then adds no note at all.
  if (row.maxLevel > 1)
    view.upgradeNote = QStringLiteral("كل ترقية تضاعف تقريباً الإنتاج والفوائد، وتكلف أكثر.");
  return view;
}

namespace {

// Wrapping is needed because a QLabel otherwise asks for the width of its whole text on one line.
QLabel* _infoLabel(const QString& text, double size, int weight, const QColor& color, QWidget* parent) {
  QLabel* label = plainLabel(text, size, weight, color, parent);
  label->setWordWrap(true);
  return label;
}

QWidget* _infoBody(const BuildingInfoView& view) {
  QVBoxLayout* column = nullptr;
  // scrollingColumn sets `column` through its reference, so the layout may be used only after this
  // call. The widget that carries the layout becomes the parent of the labels and rows, and so
  // deletes them with itself.
  QScrollArea* scroll = scrollingColumn(column, 14);
  scroll->setObjectName(QStringLiteral("building-info-body"));
  QWidget* inside = column->parentWidget();
  column->setSpacing(10);
  QLabel* description = _infoLabel(view.description, 13.5, 500, argb(0xFFCBD5E1), inside);
  description->setObjectName(QStringLiteral("building-info-description"));
  column->addWidget(description);
  QLabel* level = _infoLabel(view.levelLine, 12.5, 600, argb(Kit::grey), inside);
  level->setObjectName(QStringLiteral("building-info-level"));
  column->addWidget(level);

  column->addWidget(
      new SectionTitle(QStringLiteral("ماذا يعطيك وماذا يكلف"), iconNamed("checklist"), nullptr, {}, inside));
  for (std::size_t i = 0; i < view.benefits.size(); ++i) {
    const BenefitLine& line = view.benefits[i];
    auto* row = new QWidget(inside);
    // The name ends in the line's index, counted from 0, so building-benefit-0 is the treasury
    // line.
    row->setObjectName(QStringLiteral("building-benefit-") + QString::number(i));
    auto* across = new QHBoxLayout(row);
    across->setContentsMargins(0, 0, 0, 0);
    across->setSpacing(8);
    across->addWidget(new IconView(iconNamed(line.good ? "add_circle" : "remove_circle"), 18,
                                   argb(line.good ? Kit::green : Kit::red), row),
                      0, Qt::AlignTop);
    // The stretch of 1 gives the text all the width the icon leaves, and the icon stays beside its
    // first line when the text wraps.
    across->addWidget(_infoLabel(line.text, 13, 600, Qt::white, row), 1);
    column->addWidget(row);
  }

  column->addWidget(
      new SectionTitle(QStringLiteral("البناء"), iconNamed("construction"), nullptr, {}, inside));
  QLabel* construction = _infoLabel(view.construction, 13, 600, Qt::white, inside);
  construction->setObjectName(QStringLiteral("building-info-construction"));
  column->addWidget(construction);
  if (view.upgradeNote) {
    QLabel* note = _infoLabel(*view.upgradeNote, 12.5, 500, argb(Kit::grey), inside);
    note->setObjectName(QStringLiteral("building-info-upgrade"));
    column->addWidget(note);
  }
  // The stretch takes up spare height, which keeps short content together at the top.
  column->addStretch(1);
  return scroll;
}

}  // namespace

void showBuildingInfo(QWidget* context, BuildingType type, const PriceLookup& price, double taxShare,
                      int level, std::function<void()> done) {
  // Computed once, with the prices of this moment; the sheet follows nothing after.
  const BuildingInfoView view = buildingInfoView(type, price, taxShare, level);
  // The lambda captures the view and the type by value, so it needs nothing from this function's
  // locals or from the caller's price lookup whenever the sheet asks for its body.
  showGameSheetThen(
      context,
      [view, type](SheetRoute&) -> QWidget* {
        return namedGameSheet(QStringLiteral("building-info"), {.title = view.title,
                                                                .icon = buildingIcon(type),
                                                                .iconColor = argb(Kit::teal),
                                                                .child = _infoBody(view)});
      },
      0.7, std::move(done));
}

void registerBuildingInfo(Navigator& navigator) {
  navigator.add<ShowBuildingInfo>(
      [](const NavCall& call, const ShowBuildingInfo& entry, NavDone<ShowBuildingInfo> done) {
        // A caller's price lookup always goes with the caller's own tax share; the two sources are
        // never mixed. Without a controller there is no world to ask, so even an empty lookup is
        // passed on and goods are priced at 0.
        if (entry.price || !call.controller) {
          showBuildingInfo(call.window, entry.type, entry.price, entry.taxShare, entry.level, done);
          return;
        }
        // Nothing passed in: the world's prices and the player's tax share of now.
        const Sim& sim = call.controller->sim();
        const int player = call.controller->state().player;
        // Holding the Sim by reference is enough, because the lookup is used up while the view is
        // computed, before showBuildingInfo returns.
        const PriceLookup world = [&sim](Good good) { return sim.economy().price(good); };
        showBuildingInfo(call.window, entry.type, world, sim.economy().taxShare(player), entry.level, done);
      });
}

}  // namespace dravik
