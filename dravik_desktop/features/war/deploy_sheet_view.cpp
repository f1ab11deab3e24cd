// What the deployment planner shows, read from the world: the header, the
// country groups, the places of a country and the three ways to a place.
#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/navy_air/strike_target_sheet.h"
#include "features/war/deploy_sheet.h"
#include "features/war/deploy_sheet_view.h"
#include "game/game_controller.h"
#include "ui/format.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/war/military_system.h"
#include "model/game_state.h"
#include "ui/counted_units.h"

namespace dravik {
namespace {

// The lower bound is tested before the cast, since a negative int turned into size_t becomes a
// huge index. So -1 counts as an unknown province, and so does an index equal to the province
// count.
bool _deployValid(const GameState& state, int province) {
  return province >= 0 && static_cast<std::size_t>(province) < state.provinces.size();
}

QString _deployProvinceName(const GameState& state, int province) {
  return _deployValid(state, province)
             ? qtext(state.atlasRef().provinces[static_cast<std::size_t>(province)].nameAr)
             : QString();
}

// Gives -1 for an unknown province. deployWays relies on that when it tests `holder >= 0` before
// it lists the holder's places or asks about war.
int _deployHolder(const GameState& state, int province) {
  return _deployValid(state, province) ? state.provinces[static_cast<std::size_t>(province)].controller()
                                       : -1;
}

/// Great-circle km between two provinces' centres; infinite when either is unknown.
double _deployKm(const GameState& state, int from, int to) {
  // Infinity still compares cleanly in the sort of deployCountryRows: a country whose capital
  // province is unknown lands last in its group.
  if (!_deployValid(state, from) || !_deployValid(state, to)) return std::numeric_limits<double>::infinity();
  return state.atlasRef().distanceKm(from, to);
}

/// Our base hosted by `host` in the province, the first in the base list; null when there is none.
const ForeignBase* _deployBase(const GameState& state, int host, int province) {
  // The result points into `state.bases`, so it must be used before that list changes; the callers
  // here use it within the same call.
  for (const ForeignBase& base : state.bases)
    if (base.owner == state.player && base.host == host && base.province == province) return &base;
  return nullptr;
}

// With no default case, a compiler that checks enum switches can report a mode added later. The
// empty string after the switch covers a value that no case names.
QString _deployModeLabel(DeployMode mode) {
  switch (mode) {
    case DeployMode::land:
      return QStringLiteral("برّاً");
    case DeployMode::sea:
      return QStringLiteral("بحراً");
    case DeployMode::air:
      return QStringLiteral("جوّاً");
  }
  return {};
}

}  // namespace

DeployHeader deployHeader(const GameController& controller, const Army* army) {
  // The null test has to come first, because everything below dereferences the army. A vanished
  // army still gets a heading.
  if (!army) return {.gone = true, .title = QStringLiteral("تحريك الجيش"), .whereLine = {}};
  const GameState& state = controller.state();
  // The name in brackets is the province's holder, not the army's owner, so an army standing
  // abroad shows the foreign country there.
  return {.gone = false,
          .title = QStringLiteral("إلى أين يتجه ") + qtext(army->name) + QStringLiteral("؟"),
          .whereLine = QStringLiteral("الآن في ") + _deployProvinceName(state, army->province) +
                       QStringLiteral(" (") + qtext(state.nameOf(_deployHolder(state, army->province))) +
                       QStringLiteral(") · ") + countedSoldiers(army->soldiers())};
}

// A country can pass several tests and the first one wins, so the order of the tests is the rule.
// A country that hosts our base while we are at war with it goes under ourBase, not atWar.
DeployGroup deployGroup(const GameState& state, int country) {
  if (country == state.player) return DeployGroup::own;
  for (const ForeignBase& base : state.bases)
    if (base.owner == state.player && base.host == country) return DeployGroup::ourBase;
  if (state.atWar(state.player, country)) return DeployGroup::atWar;
  if (state.canEnter(state.player, country)) return DeployGroup::mayEnter;
  return DeployGroup::other;
}

QString deployGroupHeader(DeployGroup group) {
  switch (group) {
    case DeployGroup::own:
      return QStringLiteral("دولتنا");
    case DeployGroup::ourBase:
      return QStringLiteral("دول فيها قواعدنا");
    case DeployGroup::atWar:
      return QStringLiteral("في حرب معها");
    case DeployGroup::mayEnter:
      return QStringLiteral("مسموح لنا بالدخول (حلفاء أو اتفاق مرور)");
    case DeployGroup::other:
      return QStringLiteral("دول أخرى (تحتاج إذناً للبر والجو)");
  }
  return {};
}

QColor deployGroupColor(DeployGroup group) {
  switch (group) {
    case DeployGroup::own:
      return argb(Kit::amber);
    case DeployGroup::ourBase:
      return argb(Kit::teal);
    case DeployGroup::atWar:
      return argb(Kit::red);
    case DeployGroup::mayEnter:
      return argb(Kit::green);
    case DeployGroup::other:
      return argb(Kit::grey);
  }
  return argb(Kit::grey);
}

// Works in two passes: the first gathers the matching countries with their group and distance, the
// second walks the sorted list and puts a header wherever the group changes.
std::vector<DeployCountryRow> deployCountryRows(const GameController& controller, const Army& army,
                                                const QString& search) {
  const GameState& state = controller.state();
  const WorldAtlas& atlas = state.atlasRef();
  // Trimming makes a search of spaces count as no search, so the full list with its headers comes
  // back.
  const QString needle = search.trimmed();
  struct Found {
    DeployGroup group;
    double km;
    int country;
  };
  std::vector<Found> found;
  // The index `c` reads both the state's and the atlas's countries, so the loop stops at the
  // shorter list.
  const int n = std::min(static_cast<int>(state.countries.size()), static_cast<int>(atlas.countries.size()));
  for (int c = 0; c < n; ++c) {
    if (!state.countries[static_cast<std::size_t>(c)].alive || controller.sim().index.controlled(c).empty())
      continue;
    const CountryDef& def = atlas.countries[static_cast<std::size_t>(c)];
    // Matches the text anywhere in the Arabic name, as a plain substring.
    if (!needle.isEmpty() && !qtext(def.nameAr).contains(needle)) continue;
    // The distance runs to the capital province given by the atlas, not to the nearest border,
    // which is why the subtitle calls it approximate.
    found.push_back({deployGroup(state, c), _deployKm(state, army.province, def.capitalProvince), c});
  }
  // Stable: countries at the same distance keep country order.
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    // The group compares by its place in the DeployGroup enum, so reordering that enum reorders
    // the list. Our own country at 3000 km comes before an enemy at 200 km; inside one group 200
    // km comes before 3000 km.
    return std::tie(a.group, a.km) < std::tie(b.group, b.km);
  });
  std::vector<DeployCountryRow> rows;
  // The extra 5 leaves room for one header for each DeployGroup value, so the rows never outgrow
  // the reservation.
  rows.reserve(found.size() + 5);
  std::optional<DeployGroup> last;
  for (const Found& f : found) {
    // An empty `last` differs from every group, so the first country always brings its header. As
    // the list is sorted by group, no header appears twice. A search drops the headers but keeps
    // the group order.
    if (needle.isEmpty() && f.group != last)
      rows.push_back({.header = deployGroupHeader(f.group), .group = f.group});
    last = f.group;
    const CountryDef& def = atlas.countries[static_cast<std::size_t>(f.country)];
    rows.push_back({.header = std::nullopt,
                    .country = f.country,
                    .id = qtext(def.id),
                    .name = qtext(def.nameAr),
                    .subtitle = Fmt::count(f.km) + QStringLiteral(" كم تقريباً"),
                    .group = f.group});
  }
  return rows;
}

std::vector<DeployPlaceRow> deployPlaceRows(const GameController& controller, const Army& army, int country) {
  const GameState& state = controller.state();
  const WorldAtlas& atlas = state.atlasRef();
  std::vector<StrikeAim> aims = strikeAimsOf(controller, country);
  // The stable form matters here: a plain partition could shuffle the places on both sides, and
  // the order given by strikeAimsOf would be lost.
  std::stable_partition(aims.begin(), aims.end(), [&](const StrikeAim& aim) {
    return _deployBase(state, country, static_cast<int>(aim.province)) != nullptr;
  });
  std::vector<DeployPlaceRow> rows;
  rows.reserve(aims.size());
  for (const StrikeAim& aim : aims) {
    const int p = static_cast<int>(aim.province);
    const ForeignBase* base = _deployBase(state, country, p);
    // The parts are joined at the end, so one that does not apply, such as the base or the coast,
    // leaves no stray separator behind.
    QStringList parts;
    if (base) parts << QStringLiteral("قاعدتنا: ") + qtext(DeploySystem::baseLabel(base->kind));
    parts << QStringLiteral("إقليم ") + _deployProvinceName(state, p);
    if (atlas.provinces[static_cast<std::size_t>(p)].coastal) parts << QStringLiteral("ساحلي");
    parts << Fmt::count(_deployKm(state, army.province, p)) + QStringLiteral(" كم");
    // For the icon our base outranks the capital: a capital city in a province with our base shows
    // the base icon.
    rows.push_back({.province = p,
                    .name = aim.name,
                    .subtitle = parts.join(QStringLiteral(" · ")),
                    .icon = base          ? DeployPlaceRow::Icon::base
                            : aim.capital ? DeployPlaceRow::Icon::capital
                                          : DeployPlaceRow::Icon::city});
  }
  return rows;
}

// Returns nothing when the list is empty or every plan is blocked. With land blocked at 5 days,
// and sea and air both open at 9, the result is index 1: land is skipped, and the strict `<` keeps
// sea ahead of air.
std::optional<std::size_t> fastestPlan(const std::vector<DeployPlan>& plans) {
  std::optional<std::size_t> fastest;
  for (std::size_t i = 0; i < plans.size(); ++i)
    if (!plans[i].blocker && (!fastest || plans[i].days < plans[*fastest].days)) fastest = i;
  return fastest;
}

PlanCard deployPlanCard(const GameController& controller, const Army& army, int destination,
                        const DeployPlan& plan, bool fastest) {
  const DeploySystem& deploy = controller.sim().deploy();
  PlanCard card;
  card.plan = plan;
  // A blocked plan never carries the mark, whatever the caller passes.
  card.fastest = fastest && !plan.blocker;
  card.label = _deployModeLabel(plan.mode);
  // Returns before the trips and supplies are worked out, so a blocked card keeps those fields
  // empty and shows the reason where the duration would stand.
  if (plan.blocker) {
    card.line = qtext(*plan.blocker);
    card.color = argb(Kit::grey);
    return card;
  }
  card.line = QStringLiteral("يصل خلال ") + Fmt::days(plan.days) +
              (plan.cost > 0 ? QStringLiteral(" · التكلفة ") + Fmt::money(plan.cost)
                             : QStringLiteral(" · بلا تكلفة"));
  card.color = argb(card.fastest ? Kit::amber : Kit::sky);
  // A single trip needs no explanation. Arabic has a dual form, so 2 is written as one word
  // without a numeral, while 3 becomes the number followed by the plural.
  if (plan.trips > 1)
    card.tripsLine = QStringLiteral("قافلة بحرية: السفن لا تكفي لنقله دفعة واحدة، فتنقله على ") +
                     (plan.trips == 2 ? QStringLiteral("رحلتين")
                                      : QString::number(plan.trips) + QStringLiteral(" رحلات")) +
                     QStringLiteral(" ويصل كاملاً في آخرها");
  // Supplies depend on both the mode and the duration, so they are asked for separately for each
  // plan.
  card.supplies = deploy.supplies(army, destination, plan.mode, plan.days);
  if (!card.supplies.empty()) {
    card.suppliesLine = QStringLiteral("يستهلك: ") + qtext(deploy.suppliesText(card.supplies));
    // The bill is what the player's stock fails to cover; at zero the shortage line stays unset.
    const double bill = deploy.supplyBill(controller.state().player, card.supplies);
    if (bill > 0)
      card.shortLine = QStringLiteral("ينقص مخزوننا: نشتري من السوق العالمي بـ") + Fmt::money(bill);
  }
  return card;
}

DeployWays deployWays(const GameController& controller, const Army& army, int destination) {
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const int holder = _deployHolder(state, destination);
  DeployWays ways;

  // Several places can lie in one province; the first in the list gives its name. With no holder
  // or no match, the province's own name stands in.
  QString place;
  if (holder >= 0)
    for (const StrikeAim& aim : strikeAimsOf(controller, holder))
      if (aim.province == destination) {
        place = aim.name;
        break;
      }
  if (place.isEmpty()) place = QStringLiteral("إقليم ") + _deployProvinceName(state, destination);
  ways.destinationLine = QStringLiteral("الوجهة: ") + place + QStringLiteral(" (") +
                         qtext(state.nameOf(holder)) + QStringLiteral(")");
  // Stays unset outside a war with the holder, so a friendly or neutral destination gets no
  // assessment.
  if (holder >= 0 && state.atWar(state.player, holder)) ways.assessStrength = sim.military().armyPower(army);

  const std::vector<DeployPlan> plans = sim.deploy().plans(army, destination);
  const std::optional<std::size_t> fastest = fastestPlan(plans);
  // `fastest` is an optional, and an empty one equals no index, so when every way is blocked no
  // card is marked. The cards keep the order of the plans.
  for (std::size_t i = 0; i < plans.size(); ++i)
    ways.cards.push_back(deployPlanCard(controller, army, destination, plans[i], fastest == i));

  // Gathers the countries from all plans, blocked ones included, without repeats. If one plan
  // needs 4 and 7 and another 7 and 9, the buttons come as 4, 7, 9.
  std::vector<int> barring;
  for (const DeployPlan& plan : plans)
    for (int c : plan.needAccess)
      if (std::find(barring.begin(), barring.end(), c) == barring.end()) barring.push_back(c);
  // The price does not depend on the country, so its text is built once. Its closing bracket pairs
  // with the one opened in each label below.
  const QString cost =
      QString::number(std::lround(DiplomacySystem::influenceCost(TreatyType::militaryAccess))) +
      QStringLiteral(" نفوذ)");
  for (int c : barring)
    ways.access.push_back({.country = c,
                           .label = QStringLiteral("اطلب مروراً عسكرياً من ") + qtext(state.nameOf(c)) +
                                    QStringLiteral(" (") + accessChance(controller, c) +
                                    QStringLiteral(" · ") + cost});
  return ways;
}

}  // namespace dravik
