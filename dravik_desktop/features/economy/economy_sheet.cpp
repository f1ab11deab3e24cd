/*
 * Turns the player's economy into view structs for the overview, the goods, the projects and the
 * choice of a province: finished texts, colours, slider positions and ready GameCommands. Each
 * builder takes a const controller, reads the state anew at every call and changes nothing in the
 * game; a command takes effect only once a caller sends it. Two tables drive the overview: kLines
 * orders the budget sliders and sets their ceilings, and kLedger orders the daily ledger. Whatever
 * kLedger does not name is gathered in one remainder row, so the rows still account for the day's
 * balance.
 */
#include "features/economy/economy_sheet.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/economy/power_sheet.h"
#include "game/game_controller.h"
#include "ui/format.h"

#include "data/world_atlas.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/economy/build_commands.h"
#include "engine/economy/economy_system.h"
#include "engine/politics/politics_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/game_state.h"
#include "rules/buildings.h"
#include "rules/goods.h"
#include "rules/medieval_rules.h"
#include "ui/counted.h"

namespace dravik {
namespace {

// Amounts below this count as none when economyResources decides whether a good gets a row, which
// hides leftovers of floating-point sums.
constexpr double kTiny = 0.000001;
// One press of a budget button moves the share by this much, which is half a percentage point.
constexpr double kStep = 0.005;
// A fraction of demand, so shortages up to and including 2% go unmentioned.
constexpr double kShortageShown = 0.02;
constexpr double kRepayLeast = 1;
constexpr double kRemainderShown = 0.5;

// The maximum is a share of the budget base, so 0.15 means 15%. It must not lie below
// PoliticsSystem::budgetMinimum of the same line, because budgetSlider clamps between the two and
// std::clamp is undefined for reversed bounds.
struct GuideSheetLine {
  BudgetLine line;
  const char* label;
  double maximum;
};
// The sheet's own ceilings; the floors are the engine's.
constexpr GuideSheetLine kLines[] = {
    {BudgetLine::defense, "الدفاع", 0.15},         {BudgetLine::health, "الصحة", 0.10},
    {BudgetLine::education, "التعليم", 0.10},      {BudgetLine::infrastructure, "البنية التحتية", 0.10},
    {BudgetLine::security, "الأمن الداخلي", 0.10}, {BudgetLine::social, "الدعم الاجتماعي", 0.25},
    {BudgetLine::research, "البحث العلمي", 0.10},  {BudgetLine::intelligence, "الاستخبارات", 0.10},
};

// The key must equal the string used in the country's ledger, or the row reads 0 and the amount
// moves to the remainder. Rows with always set are listed even at 0, the others only when
// something was booked.
struct EconomySheetKey {
  const char* key;
  const char* label;
  bool always;
};
// The order here is the order on the sheet.
constexpr EconomySheetKey kLedger[] = {
    {"taxes", "الضرائب", true},
    {"exports", "الصادرات", true},
    {"imports", "الواردات", true},
    {"other", "سياحة وعبور وصادرات صناعية", true},
    {"spending", "بنود الميزانية", true},
    {"upkeep", "صيانة المنشآت", true},
    {"interest", "فوائد الدين", true},
    {"debtRepay", "سداد الدين العام", false},
    {"military", "مشتريات عسكرية", false},
    {"construction", "مشاريع البناء", false},
    {"loanPayments", "أقساط القروض", false},
    {"integration", "دمج المهاجرين", false},
    {"militaryTreasury", "صيانة الجيش من الخزينة", false},
    {"straitTolls", "رسوم المضائق", false},
};

QString _ecNum(std::int64_t n) {
  return QString::number(n);
}

/// The sum over the ledger's named keys; whatever else the day moved is the remainder.
double _shown(const OrderedMap<std::string, double>& ledger) {
  double sum = 0;
  // A key missing from the ledger adds 0. Hidden rows are summed too, but they are hidden because
  // they are 0, so the sum equals that of the rows on display.
  for (const EconomySheetKey& k : kLedger) sum += ledger.valueOr(k.key, 0);
  return sum;
}

const CountryState& _ecPlayer(const GameController& controller) {
  const GameState& state = controller.state();
  // Uses the player number as a direct index, so the state must hold a valid player before any of
  // these views is built.
  return state.countries[static_cast<std::size_t>(state.player)];
}

QString _ecProvince(const GameState& state, int province) {
  const auto& provinces = state.atlasRef().provinces;
  // A number outside the atlas gives an empty name. The negative test comes first, because the
  // cast would turn a negative number into a huge one.
  if (province < 0 || static_cast<std::size_t>(province) >= provinces.size()) return QString();
  return qtext(provinces[static_cast<std::size_t>(province)].nameAr);
}

QString _ecAmount(Good good, double value) {
  return qtext(goodAmount(good, value, false));
}

}  // namespace

// ---- The overview ---------------------------------------------------------------------------------

QString LedgerRow::text() const {
  return Fmt::money(amount, true);
}

unsigned int LedgerRow::color() const {
  // A row of exactly 0 counts as income and is green.
  return amount >= 0 ? Kit::green : Kit::red;
}

double BudgetSliderView::shareAt(int at) const {
  // Without divisions the slider has a single value, and the division below would be by zero.
  if (divisions <= 0) return minimum;
  // The inverse of the position computed in budgetSlider. With a range of 0.02 to 0.10 and 80
  // divisions, position 30 gives 0.02 + 0.08 * 30 / 80 = 0.05. Positions outside the scale are
  // pulled to its ends.
  return minimum + (maximum - minimum) * std::clamp(at, 0, divisions) / divisions;
}

double budgetBase(double gdp, double builtGdp) {
  // Besides giving 0 for an empty economy, this protects the clamp below: with a negative gdp its
  // lower bound would exceed its upper one. A NaN is caught as well.
  if (!(gdp > 0)) return 0;
  // The output of built facilities is left out of the base, but at least a tenth of the gdp
  // remains. A gdp of 1000 with 300 built gives 700; with 950 built it gives 100 and not 50.
  return std::clamp(gdp - builtGdp, 0.1 * gdp, gdp);
}

BudgetSliderView budgetSlider(BudgetLine line, double share, double base) {
  // The line must have a row in kLines, since the found row is read directly. Give a new
  // BudgetLine its row before passing it here.
  const GuideSheetLine* row = std::find_if(std::begin(kLines), std::end(kLines),
                                           [line](const GuideSheetLine& l) { return l.line == line; });
  BudgetSliderView view{.line = line,
                        .label = qtext(row->label),
                        .share = share,
                        .minimum = PoliticsSystem::budgetMinimum(line),
                        .maximum = row->maximum,
                        .color = line == BudgetLine::defense ? Kit::red : Kit::amber};
  const double m = view.minimum;
  const double M = view.maximum;
  // One division is 0.1 percentage points: a range of 0.02 to 0.10 gives 80. lround is needed
  // because the product may land just under the whole number, and a plain cast would then lose a
  // division.
  view.divisions = static_cast<int>(std::lround((M - m) * 1000));
  // The share is clamped for the handle only; the text below shows the true share even when it
  // lies outside the slider's range. In the range 0.02 to 0.10, a share of 0.05 lands on 30 of 80.
  view.position =
      view.divisions > 0
          ? static_cast<int>(std::lround((std::clamp(share, m, M) - m) / (M - m) * view.divisions))
          : 0;
  // The base is a yearly figure, hence the division by 365: a base of 36500 at 5% shows 5 per day.
  view.text = QString::number(share * 100, 'f', 1) + QStringLiteral("% · ") +
              Fmt::moneyShort(base * share / 365) + QStringLiteral("/ي");
  auto step = [&](double by, const char* verb) {
    BudgetStepView s;
    // The target is rounded to the slider's grid first and clamped last, so rounding cannot carry
    // it past a limit. From 0.0523 the plus button aims at 0.057 and the minus button at 0.047.
    s.target = std::clamp(std::round((share + by) * 1000) / 1000, m, M);
    // At a limit the clamped target equals the present share and the button is disabled. The
    // tolerance keeps rounding noise from passing as a real change.
    s.enabled = std::fabs(s.target - share) > 0.000000001;
    s.tooltip = qtext(verb) + QString::number(kStep * 100, 'f', 1) + u'%';
    s.command = GameCommand::budget(line, s.target);
    return s;
  };
  view.minus = step(-kStep, "أنقص ");
  view.plus = step(kStep, "زِد ");
  return view;
}

OverviewView economyOverview(const GameController& controller) {
  const GameState& state = controller.state();
  const CountryState& c = _ecPlayer(controller);
  OverviewView view;

  // A country without output shows a debt share of 0 instead of dividing by zero.
  const double debtShare = c.gdp > 0 ? c.debt / c.gdp : 0;
  view.tiles[0] = {QStringLiteral("الناتج المحلي"), Fmt::money(c.gdp),
                   QStringLiteral("نمو ") + Fmt::pct(c.growth, 1, true), Kit::amber};
  view.tiles[1] = {QStringLiteral("الخزينة"), Fmt::money(c.treasury),
                   QStringLiteral("يومياً ") + Fmt::money(c.lastDayBalance, true), Kit::green};
  view.tiles[2] = {QStringLiteral("الدين العام"), Fmt::money(c.debt),
                   Fmt::pct(debtShare, 0) + QStringLiteral(" من الناتج · فائدة ") + Fmt::pct(c.interest),
                   Kit::red};
  // The gdp is held in millions, so it is scaled up before the division: 50,000 over 10 million
  // people gives 5,000 per head. The floor of 1 keeps an empty country from dividing by zero.
  view.tiles[3] = {QStringLiteral("السكان"), Fmt::people(c.population),
                   QStringLiteral("نصيب الفرد ") +
                       Fmt::count(c.gdp * 1'000'000 / std::max(c.population, 1.0)) + QStringLiteral(" $"),
                   Kit::sky};
  view.tiles[4] = {QStringLiteral("البطالة"), Fmt::pct(c.unemployment), QString(), Kit::violet};
  view.tiles[5] = {QStringLiteral("التضخم"), Fmt::pct(c.inflation), QStringLiteral("الأسباب والحلول"),
                   Kit::red};
  view.tiles[6] = {QStringLiteral("كفاءة التجارة"), Fmt::pct(c.tradeEfficiency, 0), QString(), Kit::teal};
  // The percentage comes from supply over demand and is not capped, so 150 against 100 reads 150%.
  // The colour follows the separate powerRatio, and zero demand gets its own text because no
  // quotient exists.
  view.tiles[7] = {
      QStringLiteral("الكهرباء · اضغط للتفاصيل"),
      c.powerDemand > 0
          ? QStringLiteral("نغطي ") + _ecNum(std::llround(c.powerSupply / c.powerDemand * 100)) + u'%'
          : QStringLiteral("لا استهلاك"),
      QStringLiteral("إنتاج ") + mw(c.powerSupply), c.powerRatio >= 0.99 ? Kit::green : Kit::red};

  // The history stays empty until there are two snapshots, as a single point makes no curve.
  if (c.history.size() >= 2)
    for (const CountrySnapshot& s : c.history) view.gdpHistory.push_back(s.gdp);

  view.debt = c.debt > 0;
  if (view.debt) {
    for (const double fraction : {0.1, 0.25, 1.0}) {
      RepayButtonView b{.percent = static_cast<int>(std::lround(fraction * 100))};
      // The amount never exceeds the treasury. With a debt of 1000 and a treasury of 200, the
      // buttons offer 100, 200 and 200; the second still carries its 25% label, but its amount is
      // the one that would be paid.
      b.amount = std::min(c.treasury, c.debt * fraction);
      b.label = fraction < 1 ? QStringLiteral("سدّد ") + _ecNum(b.percent) + QStringLiteral("% · ") +
                                   Fmt::money(b.amount)
                             : QStringLiteral("أقصى ما تسمح به الخزينة · ") + Fmt::money(b.amount);
      // An empty or negative treasury brings the amount below the least payment, so the button is
      // shown but disabled.
      b.enabled = b.amount >= kRepayLeast;
      b.command = GameCommand::repayPublicDebt(b.amount);
      view.repay.push_back(std::move(b));
    }
  }

  for (const EconomySheetKey& k : kLedger) {
    const double amount = c.ledger.valueOr(k.key, 0);
    if (k.always || amount != 0) view.ledger.push_back({qtext(k.label), amount});
  }
  // Ledger entries outside kLedger, and money that moved without an entry, end up here. With a
  // balance of 12 and named rows summing to 10, the remainder row shows 2; a difference under 0.5
  // is left out, so the rows can miss the net by that much.
  const double remainder = c.lastDayBalance - _shown(c.ledger);
  if (std::fabs(remainder) >= kRemainderShown)
    view.ledger.push_back({QStringLiteral("عقود وتحويلات وقروض ومدفوعات أخرى"), remainder});
  view.net = {QStringLiteral("الصافي اليومي"), c.lastDayBalance, true};

  const std::vector<double> built = controller.sim().economy().builtGdpByCountry();
  // A country beyond the end of the list counts as having no built output, which makes the whole
  // gdp its base.
  view.budgetBase = budgetBase(c.gdp, static_cast<std::size_t>(state.player) < built.size()
                                          ? built[static_cast<std::size_t>(state.player)]
                                          : 0);
  // A budget line without an entry is shown with a share of 0.
  for (const GuideSheetLine& l : kLines)
    view.budget.push_back(budgetSlider(l.line, c.budget.valueOr(l.line, 0), view.budgetBase));
  return view;
}

// ---- Goods ----------------------------------------------------------------------------------------

ResourcesView economyResources(const GameController& controller) {
  const GameState& state = controller.state();
  const CountryState& c = _ecPlayer(controller);
  const EconomySystem& economy = controller.sim().economy();
  ResourcesView view{
      .note = QStringLiteral("الإنتاج والاستهلاك اليومي. الفائض يُصدَّر تلقائياً بسعر السوق والعجز يُستورد. "
                             "يمكنك منع تصدير سلعة استراتيجية.")};
  const std::vector<Good> goods = state.medieval() ? medievalGoods() : eraGoods();
  for (const Good g : goods) {
    // The same index serves the country's arrays, the market history and the export commands, so
    // all of them must follow the order of the Good enum.
    const std::size_t i = enumIndex(g);
    const double P = c.produced[i];
    const double U = c.consumed[i];
    const double T = c.traded[i];
    const double S = c.stock[i];
    const double Q = c.shortage[i];
    // Trade is signed, so its size is tested and not its value; otherwise a good that is purely
    // exported could be dropped.
    if (P < kTiny && U < kTiny && S < kTiny && std::fabs(T) < kTiny) continue;
    const GoodDef& def = goodDef(g);
    const double price = economy.price(g);
    // Against the base price itself, so a price set at exactly 1.15 or 0.85 of it reads as it was set.
    const double base = def.price;
    // The price text turns red above 115% of the base and green below 85%, with grey between,
    // while the chart has no neutral band. At a base of 100, a price of 90 is grey in the text and
    // green in the chart.
    GoodRowView row{.good = g,
                    .index = static_cast<int>(i),
                    .name = qtext(def.name),
                    .icon = qtext(def.icon),
                    .price = qtext(goodUnitPrice(g, price)),
                    .priceColor = price > 1.15 * base   ? Kit::red
                                  : price < 0.85 * base ? Kit::green
                                                        : Kit::grey,
                    .history = state.market.history[i],
                    .chartColor = price >= base ? Kit::red : Kit::green,
                    .produced = QStringLiteral("إنتاج ") + _ecAmount(g, P),
                    .used = QStringLiteral("استهلاك ") + _ecAmount(g, U),
                    .stock = QStringLiteral("مخزون ") + _ecAmount(g, S),
                    .exportAllowed = c.exportAllowed[i],
                    .exportOn = GameCommand::setExport(static_cast<int>(i), true),
                    .exportOff = GameCommand::setExport(static_cast<int>(i), false)};
    // Negative trade is an export. The sign is turned round for display, since the word already
    // tells the direction.
    if (T < 0) {
      row.trade = QStringLiteral("تصدير ") + _ecAmount(g, -T);
      row.tradeColor = Kit::sky;
    } else if (T > 0) {
      row.trade = QStringLiteral("استيراد ") + _ecAmount(g, T);
      row.tradeColor = Kit::amber;
    } else {
      row.trade = QStringLiteral("متوازن");
      row.tradeColor = Kit::grey;
    }
    if (Q > kShortageShown)
      row.shortage = QStringLiteral("نقص ") + _ecNum(std::llround(Q * 100)) + QStringLiteral("% من الطلب!");
    view.goods.push_back(std::move(row));
  }
  return view;
}

// ---- Projects -------------------------------------------------------------------------------------

ProjectsView economyProjects(const GameController& controller) {
  const GameState& state = controller.state();
  const CountryState& c = _ecPlayer(controller);
  const Sim& sim = controller.sim();
  // Decided by a live session and not by the game's settings; without one the projects get no rush
  // key.
  const bool online = controller.online().session() != nullptr;
  ProjectsView view;
  // Every running project counts, also those outside the capacity, so the count may pass it.
  view.header = QStringLiteral("المشاريع الجارية ") +
                _ecNum(static_cast<std::int64_t>(c.construction.size())) + QStringLiteral(" / ") +
                _ecNum(sim.build().constructionCapacity(c));
  if (c.construction.empty())
    view.empty = QStringLiteral("لا توجد مشاريع. اختر إقليماً وابدأ ببناء المصانع والمحطات والمزارع.");
  for (const ConstructionProject& p : c.construction) {
    const QString name = qtext(buildingDef(p.type).name);
    // Level 1 is left out of the title, so a level in brackets appears from 2 upward. Progress is
    // the part of the time gone: 30 days left of 120 gives 0.75. A project with no total time
    // counts as complete, which also avoids dividing by zero.
    EconomyProjectView row{
        .province = p.province,
        .type = p.type,
        .title = p.level >= 2 ? name + QStringLiteral(" (مستوى ") + _ecNum(p.level) + u')' : name,
        .line = _ecProvince(state, p.province) + QStringLiteral(" · متبقٍ ") + Fmt::days(p.days),
        .progress = p.totalDays <= 0 ? 1 : std::clamp(1 - p.days / p.totalDays, 0.0, 1.0),
        // Cancelling gives back only part of the cost: it is asked first.
        .cancelAsk = {.title = QStringLiteral("إلغاء ") + name + QStringLiteral("؟"),
                      .text = QStringLiteral("يُسترد جزء من التكلفة فقط."),
                      .accept = QStringLiteral("ألغِ المشروع"),
                      .cancel = QStringLiteral("تراجع")},
        .cancel = GameCommand::cancelProject(p.province, p.type)};
    // The key joins province and type, the same pair that the cancel command uses to name the
    // project.
    if (online)
      row.rushKey = QStringLiteral("rush:build:") + _ecNum(p.province) + u'/' + qtext(toName(p.type));
    view.projects.push_back(std::move(row));
  }

  // Sums levels, not buildings: two plants of level 1 and 3 count as 4. Unlike the list of
  // building sites below, this one includes owned provinces that are occupied.
  std::map<BuildingType, std::int64_t> levels;
  for (int p : sim.index.owned(state.player))
    for (const BuildingInstance& b : state.provinces[static_cast<std::size_t>(p)].buildings)
      levels[b.type] += b.level;
  // The map runs in catalogue order, and the sort keeps it among equal counts.
  for (const auto& [type, count] : levels)
    view.top.push_back({.type = type,
                        .count = count,
                        .text = qtext(buildingDef(type).name) + QStringLiteral(" ×") + _ecNum(count)});
  // The sort must be stable for the tie order to hold, and it has to run before the cut below, or
  // the largest entries could be lost.
  std::stable_sort(view.top.begin(), view.top.end(),
                   [](const TopBuildingView& a, const TopBuildingView& b) { return a.count > b.count; });
  // The size test matters because resize would otherwise pad a short list with blank entries.
  if (view.top.size() > kTopBuildingsShown) view.top.resize(kTopBuildingsShown);
  return view;
}

std::vector<ProvincePickView> economyPickRows(const GameController& controller) {
  const GameState& state = controller.state();
  std::vector<int> candidates;
  // A negative occupier marks a province that nobody occupies; occupied ones are not offered.
  for (int p : controller.sim().index.owned(state.player))
    if (state.provinces[static_cast<std::size_t>(p)].occupier < 0) candidates.push_back(p);
  // Sorts province numbers by population, the largest first, and leaves equal ones in the order of
  // the index.
  std::stable_sort(candidates.begin(), candidates.end(), [&state](int a, int b) {
    return state.provinces[static_cast<std::size_t>(a)].population >
           state.provinces[static_cast<std::size_t>(b)].population;
  });
  std::vector<ProvincePickView> rows;
  for (int p : candidates) {
    const ProvinceState& site = state.provinces[static_cast<std::size_t>(p)];
    QString sub = Fmt::people(site.population) + QStringLiteral(" · ") +
                  counted(static_cast<long long>(site.buildings.size()), nouns::facility);
    // Counts the deposits with something left in them. With three entries, one of them at 0, the
    // subtitle says 2, and it omits resources altogether when none is left.
    const auto kinds =
        std::count_if(site.deposits.begin(), site.deposits.end(), [](const auto& d) { return d.second > 0; });
    if (kinds > 0) sub += QStringLiteral(" · موارد: ") + _ecNum(kinds);
    rows.push_back({.province = p, .title = _ecProvince(state, p), .subtitle = std::move(sub)});
  }
  return rows;
}

}  // namespace dravik
