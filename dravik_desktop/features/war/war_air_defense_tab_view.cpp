/*
 * Turns the running game into the texts, numbers and flags of the air defence tab. airDefenseView
 * reads the state and the simulation for the current player and fills one view in a single pass:
 * the arming label, the two layers, then the sites, the cities and the strikes. Nothing is kept
 * between calls, so a view is a snapshot that ages as the game moves on. The order dialog's
 * wording and the check on a picked province stand apart from that pass and change nothing in the
 * game either.
 */
#include "features/war/war_air_defense_tab_view.h"

#include <algorithm>
#include <limits>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/war/war_air_defense_tab.h"
#include "features/war/war_air_defense_tab_parts.h"
#include "game/game_controller.h"
#include "ui/format.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/defense_command.h"
#include "engine/war/military_system.h"
#include "model/country_state.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "rules/units.h"

namespace dravik {
namespace {

constexpr std::size_t kShownCities = 8;
constexpr std::size_t kShownStrikesOnUs = 5;

// An index outside the province list counts as 0 people, so the sorts below can compare a site
// with no valid province without reading past the atlas.
std::int64_t _adPopulation(const GameState& state, int p) {
  return adValid(state, p) ? state.atlasRef().provinces[static_cast<std::size_t>(p)].pop : 0;
}

// Rounds to a whole percent: 2 of 3 is 66.67 and reads 67%. A whole of 0 gives 0% instead of a
// division by zero.
QString _adShare(std::int64_t part, std::int64_t whole) {
  const long share =
      whole > 0 ? std::lround(100.0 * static_cast<double>(part) / static_cast<double>(whole)) : 0;
  return QString::number(share) + QStringLiteral("%");
}

struct LayerRow {
  UnitType type;
  const char* desc;
};

}  // namespace

// Armies are counted wherever they are, at sea or on a site, because the owner is the sole filter.
// The player must be a valid index into the countries; it is not checked here.
std::int64_t AirDefense::totalUnits(const GameController& controller, UnitType type) {
  const GameState& state = controller.state();
  std::int64_t total = state.countries[static_cast<std::size_t>(state.player)].depotCount(type);
  for (const Army& a : state.armies)
    if (a.owner == state.player) total += a.count(type);
  return total;
}

namespace {

/// A defence layer: a row for each weapon type in it, with its total and what can be made or deployed.
DefenseLayerView _defenseLayer(const GameController& controller, const char* key, const char* title,
                               const char* icon, unsigned int color, const char* desc,
                               std::initializer_list<LayerRow> rows) {
  const Sim& sim = controller.sim();
  const GameState& state = controller.state();
  const CountryState& own = state.countries[static_cast<std::size_t>(state.player)];
  DefenseLayerView l{.key = QString::fromUtf8(key),
                     .title = QString::fromUtf8(title),
                     .icon = iconNamed(icon),
                     .color = color,
                     .desc = QString::fromUtf8(desc),
                     .rows = {}};
  for (const LayerRow& r : rows) {
    const UnitDef& def = unitDef(r.type);
    DefenseRowView row;
    row.type = r.type;
    row.name = qtext(def.name);
    row.line =
        QString::fromUtf8(r.desc) + QStringLiteral(" · ") + Fmt::money(def.cost) + QStringLiteral(" للواحدة");
    // The total already includes the depot: with 12 in total and 5 in the depot, 7 are with the
    // armies. The two must not be added together.
    row.total = AirDefense::totalUnits(controller, r.type);
    row.depot = own.depotCount(r.type);
    row.canMake = sim.military().canProduce(own, r.type);
    // Expendable types are offered in batches of 10 and 50, the others by 1 and 3. The counts stay
    // empty unless canMake was set just before.
    if (row.canMake) row.makeCounts = def.expendable ? std::vector<int>{10, 50} : std::vector<int>{1, 3};
    // Types of other domains get no deploy button however many the depot holds, and the label
    // stays empty with them.
    row.deploy = def.domain == UnitDomain::land && row.depot >= 1;
    if (row.deploy)
      row.deployLabel =
          QStringLiteral("انشر من المستودع (") + QString::number(row.depot) + QStringLiteral(")");
    l.rows.push_back(std::move(row));
  }
  return l;
}

/// The sites, the most populous province first.
std::vector<DefenseSiteView> _defenseSites(const GameState& state, const Sim& sim, int player) {
  std::vector<DefenseSiteView> sites;
  // The simulation hands out pointers to armies. What the row needs is copied into the view at
  // once, so no pointer is kept after the loop.
  for (const Army* site : sim.defense().sites(player)) {
    DefenseSiteView s{
        .army = site->id, .province = site->province, .name = adPlace(state, site->province), .units = {}};
    QStringList units;
    for (const auto& [type, n] : site->units)
      units << Fmt::count(static_cast<double>(n)) + QStringLiteral(" ") + adName(type);
    s.units = units.join(QStringLiteral("، "));
    sites.push_back(std::move(s));
  }
  // Equal populations keep province order; sites in one province keep army order.
  std::stable_sort(sites.begin(), sites.end(), [&state](const DefenseSiteView& a, const DefenseSiteView& b) {
    // Compares population first and the province index second. Two sites in provinces 7 and 3 with
    // equal populations come out as 3, then 7.
    const std::int64_t pa = _adPopulation(state, a.province);
    const std::int64_t pb = _adPopulation(state, b.province);
    return pa != pb ? pa > pb : a.province < b.province;
  });
  return sites;
}

}  // namespace

AirDefenseView airDefenseView(const GameController& controller) {
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const int player = state.player;
  AirDefenseView view;

  // An empty map means that nothing is short. Otherwise the label names the two kinds of
  // interceptor in a fixed order and skips a kind with none missing.
  const UnitMap missing = sim.defense().shortfall(player);
  if (missing.empty()) {
    view.armLabel = QStringLiteral("الصواريخ الاعتراضية تكفي دفاعاتنا");
  } else {
    QStringList items;
    for (UnitType type : {UnitType::interceptor, UnitType::abmInterceptor})
      if (const std::int64_t n = missing.valueOr(type, 0); n >= 1)
        items << Fmt::count(static_cast<double>(n)) + QStringLiteral(" ") + adName(type);
    view.armLabel = QStringLiteral("سلّح الدفاعات: ") + items.join(QStringLiteral(" و"));
  }

  // Layers appear in the order of the calls below, and the rows of each in the order of its list.
  auto layer = [&](const char* key, const char* title, const char* icon, unsigned int color, const char* desc,
                   std::initializer_list<LayerRow> rows) {
    view.layers.push_back(_defenseLayer(controller, key, title, icon, color, desc, rows));
  };
  layer("ad-layer-air", "الدفاع الجوي", "radar", Kit::sky,
        "يحمي من الطائرات والمسيرات وصواريخ الكروز. كل اعتراض يستهلك صاروخاً اعتراضياً، وإن نفدت الصواريخ "
        "تخترق الضربات أجواءنا.",
        {{UnitType::shortRangeAirDefense, "تحمي الجيش الذي يحملها"},
         {UnitType::longRangeAirDefense, "تغطي 250 كم حول موقعها"},
         {UnitType::interceptor, "ذخيرة الدفاع الجوي"}});
  layer("ad-layer-missile", "الدفاع الصاروخي", "shield", Kit::violet,
        "الدرع ضد الصواريخ الباليستية والفرط صوتية: يعترضها أولاً، وما يفلت منه يواجه الدفاع الجوي بفرصة أقل. "
        "باهظ الثمن، وذخيرته "
        "من أغلى ما يُصنع.",
        {{UnitType::missileDefense, "تغطي 700 كم حول موقعها"},
         {UnitType::abmInterceptor, "ذخيرة الدرع الصاروخي"}});

  view.sites = _defenseSites(state, sim, player);
  view.sitesTitle =
      QStringLiteral("مواقع الدفاع (") + QString::number(view.sites.size()) + QStringLiteral(")");

  // This is a copy, so sorting and cutting it leaves the simulation's index untouched. Provinces
  // with equal populations keep the order in which the index gave them.
  std::vector<int> cities = sim.index.controlled(player);
  std::stable_sort(cities.begin(), cities.end(),
                   [&state](int a, int b) { return _adPopulation(state, a) > _adPopulation(state, b); });
  // The size test matters because resize can also lengthen: three provinces resized to 8 would
  // gain five zeros, and province 0 would be listed five times.
  if (cities.size() > kShownCities) cities.resize(kShownCities);
  for (int p : cities) {
    view.cities.push_back(defenseCity(p, adPlace(state, p), sim.strikes().defenseScore(player, p),
                                      sim.strikes().shieldScore(player, p)));
  }

  // Walks from the last report to the first. The index is tested before it is decremented, so an
  // empty list ends at once and three reports are visited as 2, 1, 0. The limit counts strikes
  // accepted into the view, so reports on other countries' land do not use up places.
  for (std::size_t i = state.strikeReports.size(); i-- > 0 && view.strikes.size() < kShownStrikesOnUs;) {
    const StrikeReport& r = state.strikeReports[i];
    // Land we own counts even while an enemy holds it; land we only occupy does not.
    if (!adValid(state, r.target) || state.provinces[static_cast<std::size_t>(r.target)].owner != player)
      continue;
    view.strikes.push_back(
        {.title = qtext(state.nameOf(r.attacker)) + QStringLiteral(" ← ") + adPlace(state, r.target),
         .sub = QStringLiteral("أُطلق ") + QString::number(r.launched) + QStringLiteral(" واعترضنا ") +
                QString::number(r.intercepted) + QStringLiteral(" (") + _adShare(r.intercepted, r.launched) +
                QStringLiteral(")")});
  }
  return view;
}

// The three flags have different thresholds. An air score of 0.5 with no shield gives covered
// without air or missile, while an air score of 2 sets both air and covered.
DefenseCityView defenseCity(int province, QString name, double air, double shield) {
  return {.province = province,
          .name = std::move(name),
          .air = air > 1,
          .missile = shield > 0,
          .covered = air + shield > 0};
}

// Builds the dialog's content and orders nothing. Price and upkeep are for the whole batch: 10
// pieces at a cost of 200 each show 2000.
ConfirmAsk defenseOrderAsk(UnitType type, int count) {
  const UnitDef& def = unitDef(type);
  return {.title = Fmt::count(count) + QStringLiteral(" × ") + qtext(def.name),
          .text = QStringLiteral("التكلفة: ") + Fmt::money(count * def.cost) +
                  QStringLiteral(" وصيانة سنوية ") + Fmt::money(count * def.upkeep) +
                  QStringLiteral(".\nتُصنع في مصانعنا حسب طاقتها، وتُدفع تكلفتها أثناء الإنتاج."),
          .accept = QStringLiteral("أضف إلى الإنتاج"),
          .cancel = QStringLiteral("إلغاء"),
          .icon = unitIcon(type),
          .iconColor = argb(Kit::sky)};
}

// An empty result accepts the province, a text refuses it. What counts is who controls the land
// now, so a province we occupy passes and one of ours under enemy control does not.
std::optional<QString> deployRefusal(const GameState& state, std::int64_t province) {
  // The range is tested before narrowing to int. Otherwise 4294967296 could turn into 0 and pass
  // as the first province; here it becomes -1 and is refused.
  const int p =
      province >= 0 && province <= std::numeric_limits<int>::max() ? static_cast<int>(province) : -1;
  if (!adValid(state, p) || state.provinces[static_cast<std::size_t>(p)].controller() != state.player)
    return QStringLiteral("اختر محافظة نسيطر عليها");
  return std::nullopt;
}

}  // namespace dravik
