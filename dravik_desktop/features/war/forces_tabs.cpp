/*
 * Builds two pages of the war room: the forces the player has and the development of new ones. For
 * each page a function first reads the game state into a plain view of finished texts, colours and
 * keys, and the widget's constructor then lays that view out. The view is taken once, before any
 * widget is made, and nothing here refreshes it, so newer figures need a new widget. Both pages
 * share one scrolling frame, which gets its page only after the page is filled.
 */
#include "features/war/forces_tabs.h"

#include <QBoxLayout>
#include <QLabel>

#include <algorithm>
#include <cmath>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/war/formations_tab.h"
#include "game/game_controller.h"
#include "game/rush.h"
#include "ui/counted_units.h"
#include "ui/era_card.h"
#include "ui/format.h"
#include "ui/live_page.h"
#include "ui/widgets.h"

#include "engine/core/sim.h"
#include "engine/war/geography_system.h"
#include "engine/war/military_system.h"
#include "model/country_state.h"
#include "model/game_state.h"
#include "rules/laws.h"
#include "rules/research.h"
#include "rules/units.h"

namespace dravik {
namespace {

using U = UnitType;

// One section of the forces page. The key becomes part of the widget's object name and is also
// compared in forcesView to find the navy, so renaming "navy" means changing that test too.
struct ForcesTabsGroup {
  const char* key;
  const char* modern;
  const char* medieval;  // nullptr: not shown in the medieval era
  const char* icon;
  std::vector<UnitType> modernTypes;
  std::vector<UnitType> medievalTypes;
};

// The order here is the order on screen, for the groups and for the units inside each. The land
// types come from formationLandTypes, the same source the formations use, while the others are
// listed by hand: a new unit type stays invisible on this page until it is added. Groups without a
// medieval title have empty medieval lists.
const std::vector<ForcesTabsGroup>& _groups() {
  static const std::vector<ForcesTabsGroup> groups = {
      {"land", "القوات البرية", "الجيوش البرية", "shield", formationLandTypes(false),
       formationLandTypes(true)},
      {"air",
       "القوات الجوية",
       nullptr,
       "flight",
       {U::fighterGen4, U::fighterGen45, U::fighterGen5, U::groundAttack, U::bomber, U::awacs, U::tanker,
        U::transportAircraft, U::attackHelicopter, U::transportHelicopter, U::reconDrone, U::combatDrone,
        U::loiteringMunition},
       {}},
      {"navy",
       "القوات البحرية",
       "الأساطيل",
       "sailing",
       {U::patrolBoat, U::corvette, U::frigate, U::destroyer, U::submarine, U::nuclearSubmarine, U::carrier,
        U::amphibiousShip, U::minesweeper, U::supplyShip},
       {U::patrolBoat, U::corvette, U::frigate, U::destroyer, U::amphibiousShip, U::supplyShip}},
      {"missiles",
       "الصواريخ",
       nullptr,
       "rocket_launch",
       {U::shortRangeBallistic, U::mediumRangeBallistic, U::cruiseMissile, U::hypersonicMissile,
        U::antiShipMissile, U::interceptor, U::abmInterceptor, U::icbm},
       {}},
      {"space",
       "الفضاء",
       nullptr,
       "satellite_alt",
       {U::spySatellite, U::commsSatellite, U::navSatellite},
       {}},
  };
  return groups;
}

// Hands back three things: the column to fill as the result, and the scroll area and page through
// the reference parameters. The caller must finish with scroll->setPage(page), which is left to
// the end so that the page is complete when it is handed over.
QVBoxLayout* _page(QWidget* owner, LivePage*& scroll, QWidget*& page, const char* name) {
  auto* frame = new QVBoxLayout(owner);
  frame->setContentsMargins(0, 0, 0, 0);
  scroll = new LivePage(owner);
  scroll->setObjectName(QString::fromUtf8(name) + QStringLiteral("-scroll"));
  frame->addWidget(scroll);
  page = new QWidget(scroll->place());
  page->setObjectName(QString::fromUtf8(name) + QStringLiteral("-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 10, 14, 18);
  column->setSpacing(10);
  return column;
}

}  // namespace

// ---- The view models ----------------------------------------------------------------------------

ForcesView forcesView(const GameController& controller) {
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const MilitarySystem& military = sim.military();
  const int player = state.player;
  // Indexes by the player directly, so a game with a valid player country must be loaded before
  // this is called.
  const CountryState& own = state.countries[static_cast<std::size_t>(player)];
  const bool medieval = state.medieval();
  ForcesView view;

  const double soldiers = military.soldiersInService(player);
  const bool byMoney = military.manpowerByMoney(player);
  const double cap = military.manpowerCap(own);

  QString readinessSub;
  // A readiness floor takes precedence over the source of the upkeep money: with a floor of 40 the
  // line reads "لا تنزل تحت 40%" whatever the treasury setting says.
  if (state.settings.readinessFloor > 0)
    readinessSub = QStringLiteral("لا تنزل تحت ") +
                   QString::number(std::lround(state.settings.readinessFloor)) + QStringLiteral("%");
  else
    readinessSub = state.settings.treasuryUpkeep ? QStringLiteral("الدفاع ثم الخزينة")
                                                 : QStringLiteral("تعتمد على ميزانية الدفاع");

  QString soldiersSub;
  // When money sets the limit, there is no population cap to quote, so the conscription law is not
  // named either, and the meter further down is left out.
  if (byMoney) {
    soldiersSub = QStringLiteral("بلا حد سكاني: يحدّه المال");
  } else {
    soldiersSub = QStringLiteral("الحد ") + Fmt::people(cap);
    if (const LawDef* law = findLaw("conscription"); law && !law->options.empty()) {
      // A country that never chose names the law's second option.
      const std::int64_t chosen = own.laws.valueOr(std::string("conscription"), 1);
      // The stored choice is clamped to the options the law has now. With three options a stored 5
      // becomes 2 and a -1 becomes 0; with a single option the default of 1 becomes 0. The test
      // for an empty list above is needed, because it would make the upper bound -1, below the
      // lower one.
      const auto at = static_cast<std::size_t>(
          std::clamp<std::int64_t>(chosen, 0, static_cast<std::int64_t>(law->options.size()) - 1));
      soldiersSub += QStringLiteral(" (") + qtext(law->options[at].name) + QStringLiteral(")");
    }
  }
  // The budget is held as a share, so 0.025 is shown as 2.5%; a country without a defense entry
  // counts as 0.
  const double defense = own.budget.valueOr(BudgetLine::defense, 0);
  // The ledger holds the day's movements, and a new world's holds none until its first day: its upkeep read
  // «صيانة 0م/يوم» then, so the line waits for a day that counted it.
  const double* upkeep = own.ledger.get("militaryUpkeep");
  // The ledger amount is negated for display, so an entry of -12 reads as an upkeep of 12 a day.
  // The readiness colour tests the exact value while the text is rounded: 70.4 shows as 70% in
  // green, but exactly 70 is amber.
  view.tiles = {
      {.key = QStringLiteral("forces-power"),
       .label = QStringLiteral("القوة الوطنية"),
       .value = Fmt::count(military.nationalPower(player)),
       .sub = QString(),
       .color = Kit::red,
       .icon = "military_tech"},
      {.key = QStringLiteral("forces-readiness"),
       .label = QStringLiteral("الجاهزية"),
       .value = QString::number(std::lround(own.readiness)) + QStringLiteral("%"),
       .sub = readinessSub,
       .color = own.readiness > 70 ? Kit::green : Kit::amber,
       .icon = "speed"},
      {.key = QStringLiteral("forces-soldiers"),
       .label = QStringLiteral("الجنود"),
       .value = Fmt::people(soldiers),
       .sub = soldiersSub,
       .color = Kit::sky,
       .icon = "groups"},
      {.key = QStringLiteral("forces-budget"),
       .label = QStringLiteral("ميزانية الدفاع"),
       .value = QString::number(defense * 100, 'f', 1) + QStringLiteral("%"),
       .sub =
           upkeep ? QStringLiteral("صيانة ") + Fmt::moneyShort(-*upkeep) + QStringLiteral("/يوم") : QString(),
       .color = Kit::amber,
       .icon = "account_balance"},
  };

  if (!byMoney) {
    view.meter = true;
    // With 450,000 soldiers under a cap of 600,000 this gives 0.75, shown as 75%. A cap of zero
    // gives an empty meter instead of a division by zero. The ratio is not limited here, so a
    // country over its cap passes a value above 1.
    view.meterValue = cap > 0 ? soldiers / cap : 0;
    view.meterText = QString::number(std::lround(view.meterValue * 100)) + QStringLiteral("%");
  }

  const std::optional<std::string> blocker = sim.geo().navyBlocker(player);
  for (const ForcesTabsGroup& group : _groups()) {
    // A null medieval title marks a group the era does not know. It has to be skipped before the
    // title is read below.
    if (medieval && !group.medieval) continue;
    // Remembers where the navy section belongs even if it ends up empty and is dropped. With land
    // and air already added, blockerAt is 2; if no ships exist, missiles takes index 2 and the
    // warning stands above it.
    if (blocker && std::string_view(group.key) == "navy") {
      view.navyBlocker = qtext(*blocker);
      view.blockerAt = static_cast<int>(view.groups.size());
    }
    ForcesGroupView g{.key = QStringLiteral("forces-group-") + QString::fromUtf8(group.key),
                      .title = QString::fromUtf8(medieval ? group.medieval : group.modern),
                      .icon = group.icon,
                      .rows = {}};
    for (UnitType type : medieval ? group.medievalTypes : group.modernTypes) {
      const std::int64_t n = military.totalUnits(player, type);
      // Unit types the player has none of get no row, and a group left without rows is dropped
      // below, title and all.
      if (n < 1) continue;
      g.rows.push_back(
          {.type = type, .name = qtext(unitDef(type).name), .count = Fmt::count(static_cast<double>(n))});
    }
    if (!g.rows.empty()) view.groups.push_back(std::move(g));
  }

  // The loop skips nothing, because the index goes into the rush key: row 2 on screen must name
  // delivery 2 in the country's list. The key is a position, not an identity, so it holds only as
  // long as that list keeps its order.
  for (std::size_t i = 0; i < own.deliveries.size(); ++i) {
    const ArmsDelivery& d = own.deliveries[i];
    // A negative seller stands for the world market, which is no country and so has no name to
    // look up.
    const QString seller = d.seller < 0 ? QStringLiteral("السوق العالمي") : qtext(state.nameOf(d.seller));
    // The wait is counted from today: an arrival on day 130 seen on day 124 reads as 6 days.
    view.deliveries.push_back({.text = countedUnits(d.count, d.unit) + QStringLiteral(" من ") + seller +
                                       QStringLiteral(" — بعد ") +
                                       Fmt::days(static_cast<double>(d.arrivalDay - state.day)),
                               .rushKey = QStringLiteral("rush:delivery:") + QString::number(i)});
  }
  return view;
}

// Puts the factors behind the speed of the military factories into one sentence, then adds one
// view per research branch. The multiplier is taken from MilitarySystem::budgetFactor, not
// recomputed, so the text follows the rule; the advice about 2%, however, is fixed text.
DevelopmentView developmentView(const GameController& controller) {
  const GameState& state = controller.state();
  const CountryState& own = state.countries[static_cast<std::size_t>(state.player)];
  DevelopmentView view;
  // A treasury of exactly zero is described as a surplus; the wording turns to deficit only below
  // zero.
  view.speed = QStringLiteral("سرعة المصانع العسكرية الآن ×") +
               QString::number(MilitarySystem::budgetFactor(own), 'f', 2) +
               QStringLiteral(": ميزانية الدفاع ") +
               QString::number(own.budget.valueOr(BudgetLine::defense, 0) * 100, 'f', 1) +
               QStringLiteral("% من الناتج، والجاهزية ") + QString::number(std::lround(own.readiness)) +
               QStringLiteral("%، والخزينة ") +
               (own.treasury >= 0 ? QStringLiteral("بفائض") : QStringLiteral("بعجز")) +
               QStringLiteral(". ارفع ميزانية الدفاع (فوق 2%) والجاهزية لتسرّع بناء الجيش، والعجز يبطئه.");
  // Only the branches the era researches: 1200 has no air, drones or missiles to start.
  const std::vector<TechBranch>& era = eraTechBranches();
  // The fixed list decides the order on the page and the era only filters it, so the order of
  // eraTechBranches() has no effect here. A branch missing from this list is not shown even if the
  // era researches it.
  for (TechBranch branch :
       {TechBranch::land, TechBranch::air, TechBranch::drones, TechBranch::naval, TechBranch::missiles})
    if (std::find(era.begin(), era.end(), branch) != era.end())
      view.branches.push_back(researchBranchView(controller, branch));
  return view;
}

// ---- The tabs -----------------------------------------------------------------------------------

ForcesTabs::ForcesTabs(GameController& controller, QWidget* parent)
    : QWidget(parent), view_(forcesView(controller)) {
  // The view is already complete here, filled in the initializer list, so the body below reads
  // `view_` and turns to the controller only for the rush buttons.
  setObjectName(QStringLiteral("military-forces"));
  LivePage* scroll = nullptr;
  QWidget* page = nullptr;
  QVBoxLayout* column = _page(this, scroll, page, "military-forces");

  std::vector<QWidget*> tiles;
  for (const ForcesTileView& t : view_.tiles) {
    auto* tile = new StatTile({.label = t.label,
                               .value = t.value,
                               .icon = iconNamed(t.icon),
                               .color = argb(t.color),
                               .sub = t.sub,
                               .onTap = {}},
                              page);
    tile->setObjectName(t.key);
    // The accessible name carries the figure alone, so the value can be read from the tile without
    // its label.
    tile->setAccessibleName(t.value);
    tiles.push_back(tile);
  }
  column->addWidget(new StatGrid(tiles, 150, page));
  // The meter is absent, not empty, when manpower is limited by money alone.
  if (view_.meter) {
    auto* meter = new MeterRow(QStringLiteral("استخدام القوى البشرية"), view_.meterValue, view_.meterText,
                               argb(Kit::sky), iconNamed("groups"), page);
    meter->setObjectName(QStringLiteral("forces-manpower"));
    meter->setAccessibleName(view_.meterText);
    column->addWidget(meter);
  }

  // Appends at the current end of the column, so its place on the page depends entirely on when it
  // is called.
  auto blockerLine = [&] {
    column->addWidget(
        wrappedLabel(view_.navyBlocker, 12.5, 700, Kit::amber, QStringLiteral("forces-navy-blocker"), page));
  };
  for (std::size_t g = 0; g < view_.groups.size(); ++g) {
    // Has to run before the section title is added, so that the warning ends up above the group
    // that took the navy's place, or above the navy itself when ships exist.
    if (!view_.navyBlocker.isEmpty() && view_.blockerAt == static_cast<int>(g)) blockerLine();
    const ForcesGroupView& group = view_.groups[g];
    auto* title = new SectionTitle(group.title, iconNamed(group.icon), nullptr, argb(Kit::red), page);
    title->setObjectName(group.key);
    column->addWidget(title);
    for (const ForcesUnitRow& r : group.rows) {
      auto* row = new EraCard(page);
      // Built from the unit type's name, not its position, so a row keeps its object name when
      // other units appear or vanish. The count label extends the same name.
      row->setObjectName(QStringLiteral("forces-unit-") + qtext(toName(r.type)));
      auto* line = new QHBoxLayout(row);
      line->setContentsMargins(12, 7, 12, 7);
      line->setSpacing(10);
      line->addWidget(new IconView(unitIcon(r.type), 20, argb(Kit::red), row));
      line->addWidget(new LineText(r.name, 13.5, 700, Qt::white, row), 1);
      QLabel* count = plainLabel(r.count, 14, 900, Qt::white, row);
      count->setObjectName(row->objectName() + QStringLiteral("-count"));
      line->addWidget(count);
      column->addWidget(row);
    }
  }
  // Covers a navy place past the last group, which the loop never reaches: with only land shown,
  // blockerAt is 1 and there is no group 1. This condition and the one in the loop exclude each
  // other, so the line appears once.
  if (!view_.navyBlocker.isEmpty() && view_.blockerAt >= static_cast<int>(view_.groups.size())) blockerLine();

  // The whole section, title included, is left out when nothing is on its way.
  if (!view_.deliveries.empty()) {
    auto* title = new SectionTitle(QStringLiteral("صفقات قيد التسليم"), iconNamed("local_shipping"), nullptr,
                                   argb(Kit::sky), page);
    title->setObjectName(QStringLiteral("forces-deliveries"));
    column->addWidget(title);
    for (std::size_t i = 0; i < view_.deliveries.size(); ++i) {
      auto* row = new EraCard(page);
      row->setObjectName(QStringLiteral("forces-delivery-") + QString::number(i));
      auto* line = new QHBoxLayout(row);
      line->setContentsMargins(12, 7, 12, 7);
      line->setSpacing(10);
      line->addWidget(wrappedLabel(view_.deliveries[i].text, 12.5, 600, 0xFFFFFFFF,
                                   row->objectName() + QStringLiteral("-text"), row),
                      1);
      // Hands on the key built in forcesView, so the button acts on the delivery whose text stands
      // beside it. Sorting or filtering the rows here would do no harm, but doing so before the
      // keys are made would.
      line->addWidget(new RushButton(controller, view_.deliveries[i].rushKey, row));
      column->addWidget(row);
    }
  }
  // The stretch takes up the spare height, so a short list stays at the top instead of spreading
  // over the page.
  column->addStretch(1);
  scroll->setPage(page);
}

// Follows the same pattern as ForcesTabs: the view comes first, then the widgets, and the page is
// handed to the scroll area last.
Development::Development(GameController& controller, QWidget* parent)
    : QWidget(parent), view_(developmentView(controller)) {
  setObjectName(QStringLiteral("military-develop"));
  LivePage* scroll = nullptr;
  QWidget* page = nullptr;
  QVBoxLayout* column = _page(this, scroll, page, "military-develop");
  auto* box = new EraCard(page);
  box->setObjectName(QStringLiteral("develop-speed-box"));
  auto* inner = new QVBoxLayout(box);
  inner->setContentsMargins(14, 12, 14, 12);
  inner->addWidget(wrappedLabel(view_.speed, 12.5, 600, Kit::grey, QStringLiteral("develop-speed"), box));
  column->addWidget(box);
  auto* title = new SectionTitle(QStringLiteral("بنود التطوير"), iconNamed("science"), nullptr,
                                 argb(Kit::violet), page);
  title->setObjectName(QStringLiteral("develop-branches-title"));
  column->addWidget(title);
  // The cards follow the order of the view and get the controller as well as their own branch
  // view. An era that researches none of the listed branches leaves the title with no cards below
  // it.
  for (const ResearchBranchView& branch : view_.branches)
    column->addWidget(new ResearchBranchCard(controller, branch, page));
  column->addStretch(1);
  scroll->setPage(page);
}

}  // namespace dravik
