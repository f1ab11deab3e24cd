// What the bases sheet shows, read from the world: our bases abroad, the foreign ones on our
// soil and the base buildings at home; what a base can take and strike; what founding one asks.
#include "features/navy_air/bases_sheet_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "core/qt_text.h"
#include "features/navy_air/bases_sheet_parts.h"
#include "features/navy_air/strike_target_sheet.h"
#include "features/navy_air/strikes_panel.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/rush.h"
#include "ui/count_slider.h"
#include "ui/count_tap.h"
#include "ui/counted.h"
#include "ui/dialog_service.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/live_page.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/core/world_index.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/navy_air/fleet_command.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/deploy_system.h"
#include "model/enum_table.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "model/province_state.h"
#include "model/wars.h"
#include "rules/buildings.h"
#include "rules/units.h"
#include "ui/counted_units.h"

namespace dravik {
namespace {

constexpr std::int64_t kBasesAirRoom = 60;  // aircraft an air base takes

constexpr std::int64_t kBasesSalvoStart = 4;

constexpr std::array<BuildingType, 4> kBasesHomeTypes = {BuildingType::armyBase, BuildingType::airBase,
                                                         BuildingType::navalBase, BuildingType::missileSilo};

// Country controlling the province, or -1 for an index outside the state's list. Callers must test
// for a negative result before using it as a country.
int _basesHolder(const GameState& s, std::int64_t province) {
  if (province < 0 || static_cast<std::size_t>(province) >= s.provinces.size()) return -1;
  return s.provinces[static_cast<std::size_t>(province)].controller();
}

/// The place labels of one build: each country's places are asked for once.
class BasesPlaces {
 public:
  // Keeps a reference to the controller and never refreshes its cache, so an instance should live
  // no longer than the one view or label it serves.
  explicit BasesPlaces(const GameController& controller) : controller_(controller) {}

  QString operator()(int province) {
    const GameState& s = controller_.state();
    // Places are cached per controlling country, so ten provinces of one holder cost a single
    // strikeAimsOf call.
    const int holder = _basesHolder(s, province);
    if (holder >= 0) {
      auto it = aims_.find(holder);
      if (it == aims_.end()) it = aims_.emplace(holder, strikeAimsOf(controller_, holder)).first;
      for (const StrikeAim& aim : it->second)
        if (aim.province == province) return aim.name;
    }
    // Reached when nobody controls the province or when no aim of its holder lies there; the plain
    // atlas name then stands in.
    return basesProvinceName(s, province);
  }

 private:
  const GameController& controller_;
  std::map<int, std::vector<StrikeAim>> aims_;
};

/// Soldiers of the country's armies standing in the province, not at sea, and how many armies.
std::pair<std::int64_t, std::vector<const Army*>> _basesArmiesAt(const GameState& s, int country,
                                                                 int province) {
  // The pointers lead into s.armies, so they are good only while that container stays unchanged.
  // Callers here use them up within the same build.
  std::pair<std::int64_t, std::vector<const Army*>> out{0, {}};
  for (const Army& a : s.armies) {
    if (a.owner != country || a.province != province || a.seaTarget >= 0) continue;
    out.first += a.soldiers();
    out.second.push_back(&a);
  }
  return out;
}

// Adds up the counts of all types, whatever they are; wings, fleets and missile stocks all go
// through it, and an empty map gives 0.
std::int64_t _basesUnitSum(const UnitMap& units) {
  std::int64_t n = 0;
  for (const auto& [type, count] : units) n += count;
  return n;
}

}  // namespace

// Makes its own place cache for this single label. Code that labels many bases should share one
// BasesPlaces instead, as basesView does.
QString baseLabelOf(const GameController& controller, const ForeignBase& base) {
  BasesPlaces place(controller);
  return basesKindName(base.kind) + QStringLiteral(" · ") + place(base.province);
}

namespace {

/// The card of one of our bases abroad: what stands there and what it can strike with while we are at war.
AbroadBaseView _basesAbroadCard(const GameState& s, const ForeignBase& b, BasesPlaces& place, bool atWar) {
  const int player = s.player;
  AbroadBaseView card;
  card.id = b.id;
  card.province = b.province;
  card.kind = b.kind;
  // The base counts as ready on readyDay itself. With readyDay 20, day 17 shows three days left
  // and day 20 shows it ready.
  card.ready = s.day >= b.readyDay;
  card.title = basesKindName(b.kind) + QStringLiteral(" · ") + place(b.province);
  card.subtitle =
      qtext(s.nameOf(b.host)) + QStringLiteral(" · ") +
      (card.ready ? QStringLiteral("جاهزة")
                  : QStringLiteral("تجهز خلال ") + counted(b.readyDay - s.day, nouns::day, CountCase::after));
  // An unfinished base stops here with its rush key: chips, armies, wing and missile button keep
  // their empty defaults, so nothing can be launched from it.
  if (!card.ready) {
    card.rushKey = QStringLiteral("rush:base:") + QString::number(b.id);
    return card;
  }
  const auto [soldiers, armies] = _basesArmiesAt(s, player, b.province);
  card.chips.push_back({countedSoldiers(soldiers) + QStringLiteral(" في ") +
                        counted(static_cast<long long>(armies.size()), nouns::army, CountCase::after)});
  std::int64_t aircraft = 0;
  for (const AirWing& w : s.airWings) {
    if (w.owner != player || w.base != b.province) continue;
    // Takes the first matching wing in world order, while the sum goes on over all our wings here.
    // The id is provisional: it is cleared further down unless we are at war and the sum is above
    // 0.
    if (!card.airWing) card.airWing = w.id;
    aircraft += _basesUnitSum(w.units);
  }
  // The aircraft chip belongs to air bases and shows even at zero, as "0 / 60". The room is
  // display text here; nothing in this function caps the sum to it.
  if (b.kind == BaseKind::air)
    card.chips.push_back({QString::number(aircraft) + QStringLiteral(" / ") + QString::number(kBasesAirRoom) +
                          QStringLiteral(" طائرة")});
  if (b.kind == BaseKind::naval || b.kind == BaseKind::shipyard) {
    std::int64_t ships = 0;
    for (const Fleet& f : s.fleets)
      if (f.owner == player && f.base == b.province) ships += _basesUnitSum(f.units);
    card.chips.push_back({counted(ships, nouns::ship)});
  }
  // Missiles are stored on the base itself, unlike aircraft and ships, which are found by matching
  // the base province of wings and fleets.
  const std::int64_t missiles = _basesUnitSum(b.missiles);
  if (missiles > 0) card.chips.push_back({counted(missiles, nouns::missile)});
  if (b.banned) {
    QString text = qtext(s.nameOf(b.host)) + QStringLiteral(" منعت الهجمات منها");
    if (b.violations >= 1) text += QStringLiteral(" · مخالفات ") + QString::number(b.violations);
    card.chips.push_back({text, true});
  }
  // armies and armyNames are parallel: entry i of one belongs to entry i of the other, so both
  // must be filled in the same pass.
  for (const Army* a : armies) {
    card.armies.push_back(a->id);
    card.armyNames.push_back(qtext(a->name));
  }
  // An air strike needs a war and at least one aircraft, so the wing id doubles as the permission
  // to offer the button.
  if (!atWar || aircraft <= 0) card.airWing.reset();
  // In war the button is there even with an empty stock: one missile or more strikes from the
  // base, none switches it to homeStrikes. In peace it stays at none.
  if (atWar) {
    card.missiles = missiles >= 1 ? BaseMissileButton::fromBase : BaseMissileButton::homeStrikes;
    card.missileLabel =
        missiles >= 1 ? QStringLiteral("ضربة صاروخية من القاعدة") : QStringLiteral("ضربة صاروخية");
  }
  return card;
}

/// The card of a foreign base on our soil; online, the size of its forces stays secret.
HostedBaseView _basesHostedCard(const GameState& s, const ForeignBase& b, BasesPlaces& place, bool online) {
  HostedBaseView card;
  card.id = b.id;
  card.province = b.province;
  card.banned = b.banned;
  card.title = qtext(s.nameOf(b.owner)) + QStringLiteral(" · ") + basesKindName(b.kind) +
               QStringLiteral(" · ") + place(b.province);
  // Online the count is replaced before it reaches the view, so no widget built from the view can
  // show it.
  card.chips.push_back({online ? QStringLiteral("حجم قواتها سري")
                               : countedSoldiers(_basesArmiesAt(s, b.owner, b.province).first)});
  if (b.banned) card.chips.push_back({QStringLiteral("الهجمات منها ممنوعة"), true});
  // Breaches are shown whether or not the ban still stands, so lifting it does not hide them.
  if (b.violations > 0)
    card.chips.push_back(
        {QStringLiteral("خالفت المنع ") + counted(b.violations, nouns::repeat, CountCase::after), true});
  // A negative lastAttack means no attack is recorded. With day 40 and lastAttack 37 the chip says
  // three days ago.
  if (b.lastAttack >= 0)
    card.chips.push_back(
        {QStringLiteral("آخر هجوم منها قبل ") + counted(s.day - b.lastAttack, nouns::day, CountCase::after)});
  card.banLabel = b.banned ? QStringLiteral("رفع المنع") : QStringLiteral("منع الهجمات من القاعدة");
  // Closing needs both a ban in force and at least one breach. Lifting the ban disables it again
  // even if breaches were counted, and the label follows the same flag.
  card.closeEnabled = b.banned && b.violations >= 1;
  card.closeLabel = card.closeEnabled ? QStringLiteral("إغلاق القاعدة وطرد قواتها")
                                      : QStringLiteral("الإغلاق بعد مخالفة المنع");
  return card;
}

}  // namespace

// Builds the whole sheet as plain values in one pass. Each section's title is written after its
// loop because it carries the number of rows found.
BasesView basesView(const GameController& controller) {
  const GameState& s = controller.state();
  const int player = s.player;
  // A present session is what counts as online; it only affects the hosted cards, which then hide
  // the size of the foreign forces.
  const bool online = controller.online().session() != nullptr;
  BasesPlaces place(controller);
  BasesView view;

  const bool atWar = s.atWarAny(player);
  for (const ForeignBase& b : s.bases) {
    if (b.owner != player) continue;
    view.abroad.push_back(_basesAbroadCard(s, b, place, atWar));
  }
  view.abroadTitle =
      QStringLiteral("في الخارج (") + QString::number(view.abroad.size()) + QStringLiteral(")");
  if (view.abroad.empty()) view.abroadEmpty = QStringLiteral("لا قواعد خارجية بعد.");

  for (const ForeignBase& b : s.bases) {
    // Our own bases were listed above, so a base whose owner and host are both us appears once,
    // under the abroad section.
    if (b.host != player || b.owner == player) continue;
    view.hosted.push_back(_basesHostedCard(s, b, place, online));
  }
  if (!view.hosted.empty())
    view.hostedTitle = QStringLiteral("قواعد أجنبية على أرضنا (") + QString::number(view.hosted.size()) +
                       QStringLiteral(")");

  // A local vector sorted by province index gives the home rows a steady order that does not
  // depend on how the index keeps its entries.
  std::vector<int> controlled = controller.sim().index.controlled(player);
  std::sort(controlled.begin(), controlled.end());
  const BuildingDefMap& defs = buildingDefs();
  for (int p : controlled) {
    // One row per matching building, so a province with an air base and a silo gives two rows.
    for (const BuildingInstance& b : s.provinces[static_cast<std::size_t>(p)].buildings) {
      if (std::find(kBasesHomeTypes.begin(), kBasesHomeTypes.end(), b.type) == kBasesHomeTypes.end())
        continue;
      view.home.push_back({.province = p,
                           .type = b.type,
                           .title = qtext(defs.at(b.type).name) + QStringLiteral(" · ") + place(p),
                           .subtitle = QStringLiteral("إقليم ") + basesProvinceName(s, p)});
    }
  }
  view.homeTitle = QStringLiteral("داخل البلاد (") + QString::number(view.home.size()) + QStringLiteral(")");
  if (view.home.empty()) view.homeEmpty = QStringLiteral("لا قواعد بعد. ابنِها من \"مشروع جديد\" ← عسكري.");
  return view;
}

// Leaves out armies already in the target province as well as those at sea. An empty result means
// no army can be offered.
std::vector<BaseArmyChoice> baseArmyChoices(const GameController& controller, int province) {
  const GameState& s = controller.state();
  std::vector<BaseArmyChoice> out;
  for (const Army& a : s.armies) {
    if (a.owner != s.player || a.seaTarget >= 0 || a.province == province) continue;
    out.push_back(
        {.army = a.id,
         .title = qtext(a.name),
         .line = basesProvinceName(s, a.province) + QStringLiteral(" · ") + countedSoldiers(a.soldiers())});
  }
  return out;
}

// ---- Reinforcing --------------------------------------------------------------------------------

bool baseUnitFits(BaseKind kind, UnitType type) {
  // Land units and missiles fit every kind of base, aircraft need an air base, ships a naval base
  // or shipyard, and space units fit nowhere. Without a default case, compilers that check enum
  // switches can point out a new domain left unhandled.
  switch (unitDef(type).domain) {
    case UnitDomain::land:
    case UnitDomain::missile:
      return true;
    case UnitDomain::air:
      return kind == BaseKind::air;
    case UnitDomain::sea:
      return kind == BaseKind::naval || kind == BaseKind::shipyard;
    case UnitDomain::space:
      return false;
  }
  return false;
}

std::vector<ReinforceRow> reinforceOffer(const GameController& controller, const ForeignBase& base) {
  const DeploySystem& deploy = controller.sim().deploy();
  std::vector<ReinforceRow> out;
  for (UnitType type : allValues<UnitType>()) {
    if (!baseUnitFits(base.kind, type)) continue;
    // The amount is asked for the player and not for the base, so two bases of the same kind get
    // the same offer. Types with nothing available are dropped, which keeps every row's maximum at
    // 1 or more.
    const std::int64_t n = deploy.availableForBase(controller.state().player, type);
    if (n <= 0) continue;
    const QString name = qtext(unitDef(type).name);
    out.push_back({.type = type,
                   .name = name,
                   .maximum = n,
                   .steps = CountSlider::steps(n),
                   .countTitle = QStringLiteral("كم ") + name + QStringLiteral("؟")});
  }
  return out;
}

ReinforceTotals reinforceTotals(const GameController& controller, const ForeignBase& base,
                                const std::vector<ReinforceRow>& offer, const UnitMap& choice) {
  // Goes by the offer and not by the choice, so a chosen type that is no longer offered is
  // ignored.
  ReinforceTotals out;
  for (const ReinforceRow& row : offer) {
    // Cuts an outdated choice down to what is there: with a maximum of 12, a choice of 20 becomes
    // 12, and -3 becomes 0 and is left out.
    const std::int64_t n = std::clamp<std::int64_t>(choice.valueOr(row.type, 0), 0, row.maximum);
    if (n > 0) out.units.insertOrAssign(row.type, n);
  }
  // The button and the price both come from the clamped units, so the cost matches what would be
  // sent.
  out.sendEnabled = !out.units.empty();
  out.costText = QStringLiteral("تكلفة النقل: ") + Fmt::money(controller.sim().deploy().reinforceCost(
                                                       controller.state().player, base.province, out.units));
  return out;
}

// ---- Striking -----------------------------------------------------------------------------------

std::optional<double> baseMissileReach(const ForeignBase& base) {
  // Stays empty until a type with stock and a positive range turns up. With none of a 900 km type
  // and three of a 500 km type, the reach is 500.
  std::optional<double> reach;
  for (const auto& [type, count] : base.missiles) {
    const double range = unitDef(type).range;
    if (count > 0 && range > 0) reach = std::max(reach.value_or(0), range);
  }
  return reach;
}

std::optional<QString> baseTargetRefusal(const GameController& controller, const ForeignBase& base,
                                         double reachKm, bool aircraft, std::int64_t province) {
  const GameState& s = controller.state();
  const int holder = _basesHolder(s, province);
  // War is checked before distance, so a far province of a country at peace gets the war message.
  // A province without a controller is refused here too.
  if (holder < 0 || !s.atWar(s.player, holder)) return QStringLiteral("الهدف يجب أن يكون لدولة في حرب معنا");
  // Only a distance above the reach is refused. At exactly 500 km a reach of 500 passes, which
  // agrees with the range >= km test in baseUsableMissiles.
  if (s.atlasRef().distanceKm(base.province, static_cast<int>(province)) > reachKm)
    return aircraft ? QStringLiteral("الهدف أبعد من مدى طائرات القاعدة (") +
                          QString::number(std::lround(reachKm)) + QStringLiteral(" كم)")
                    : QStringLiteral("الهدف أبعد من مدى صواريخ القاعدة (") +
                          QString::number(std::lround(reachKm)) + QStringLiteral(" كم)");
  return std::nullopt;
}

UnitMap baseUsableMissiles(const ForeignBase& base, double km) {
  UnitMap out;
  for (const auto& [type, count] : base.missiles) {
    const double range = unitDef(type).range;
    // The range > 0 test matters at a distance of 0, where a type without range would otherwise
    // pass.
    if (count > 0 && range > 0 && range >= km) out.insertOrAssign(type, count);
  }
  return out;
}

UnitMap baseStrikeStart(const UnitMap& usable) {
  UnitMap out;
  // Seven of a type start at 4 and two start at 2, so the opening salvo never asks for more than
  // the given stock.
  for (const auto& [type, count] : usable) out.insertOrAssign(type, std::min(count, kBasesSalvoStart));
  return out;
}

}  // namespace dravik
