// What the navy tab shows, read from the world: each fleet's card, the sail warning, the partners
// and loads of a fleet, its arsenal and the attacks it can make.
#include "features/navy_air/navy_panel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/navy_air/fleet_card.h"
#include "features/navy_air/navy_panel_parts.h"
#include "features/navy_air/strikes_panel.h"
#include "game/act.h"
#include "ui/dialog_service.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/live_page.h"
#include "ui/sheet_body.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/intel_system.h"
#include "engine/navy_air/fleet_command.h"
#include "engine/navy_air/naval_system.h"
#include "engine/war/deploy_system.h"
#include "engine/war/geography_system.h"
#include "model/enum_table.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "model/province_state.h"
#include "rules/era.h"
#include "rules/units.h"
#include "ui/counted.h"

namespace dravik {
namespace {

// Deck room and counts are sums of twentieths: a hair of rounding must not cost a whole aircraft.
constexpr double kNavyEpsilon = 1e-9;

// An index below zero or past the end gives -1. fleetStrikeBlocker then refuses the target, and
// sailConfirmAsk adds no enemy warning.
int _navyController(const GameState& state, int province) {
  if (province < 0 || static_cast<std::size_t>(province) >= state.provinces.size()) return -1;
  return state.provinces[static_cast<std::size_t>(province)].controller();
}

// A bad index yields 1e18 km instead of an out-of-bounds read, so fleetStrikeView lists no weapon
// for such a target. The value still fits a long long, which navyWhole needs to print it.
double _navyKm(const GameState& state, int a, int b) {
  const std::size_t n = state.atlasRef().provinces.size();
  if (a < 0 || b < 0 || static_cast<std::size_t>(a) >= n || static_cast<std::size_t>(b) >= n) return 1e18;
  return state.atlasRef().distanceKm(a, b);
}

// A type unitDef does not know counts as range 0: it fails the comparison with a positive distance
// and adds nothing to a fleet's reach.
double _navyRange(UnitType type) {
  try {
    return unitDef(type).range;
  } catch (const std::out_of_range&) {
    return 0;
  }
}

// A negative sailTo marks a fleet lying still; zero is a valid province index, so the test
// includes it.
bool _navySails(const Fleet& fleet) {
  return fleet.sailTo >= 0;
}

// Loitering munitions are counted together with aircraft. Negative entries are raised to zero so
// they cannot cancel real ones: 5 and -2 give 5, not 3.
std::int64_t _navyAboard(const Fleet& fleet) {
  std::int64_t n = 0;
  for (const auto& [type, count] : fleet.aircraft) n += std::max<std::int64_t>(count, 0);
  return n;
}

}  // namespace

// ---- Texts --------------------------------------------------------------------------------------

double navyDeckWeight(UnitType type) {
  // Twenty loitering munitions take the room of one aircraft. embarkOffer divides by this weight,
  // so it must stay above zero.
  return type == UnitType::loiteringMunition ? 0.05 : 1.0;
}

// ---- View models --------------------------------------------------------------------------------

FleetCardView fleetCardView(const GameController& controller, const Fleet& fleet) {
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  const FleetCommand& navy = sim.navy();
  FleetCardView card;
  card.fleet = fleet.id;
  card.sailing = _navySails(fleet);
  card.title = QStringLiteral("أسطول ") + navyProvinceName(state, fleet.base);
  card.power = QStringLiteral("قوة ") + navyWhole(sim.naval().fleetPower(fleet));
  if (card.sailing) {
    card.place = QStringLiteral("يبحر من ") + navyProvinceName(state, fleet.sailFrom) +
                 QStringLiteral(" إلى ") + navyProvinceName(state, fleet.sailTo) +
                 QStringLiteral(" — يصل خلال ") + qtext(navy.daysText(fleet.sailLeft));
    // The share of the voyage already done: sailDays 10 and sailLeft 4 give 1 - 0.4 = 0.6. A
    // voyage of zero length counts as finished, which avoids dividing by zero.
    card.progress = fleet.sailDays <= 0 ? 1.0 : std::clamp(1.0 - fleet.sailLeft / fleet.sailDays, 0.0, 1.0);
    card.accent = kNavySailColor;
  } else {
    // The base reads as a port only while we control its province; off any other coast the fleet
    // is shown lying at sea.
    card.place = (_navyController(state, fleet.base) == state.player ? QStringLiteral("في ميناء")
                                                                     : QStringLiteral("في البحر قبالة")) +
                 QStringLiteral(" ") + navyProvinceName(state, fleet.base);
  }
  for (const auto& [type, count] : fleet.units)
    if (count > 0)
      card.ships.push_back(Fmt::count(static_cast<double>(count)) + QStringLiteral(" ") + navyUnitName(type));
  card.mission = QStringLiteral("المهمة: ") + fleetMissionLabel(fleet.mission);
  if (fleet.targetCountry) card.mission += QStringLiteral(" ضد ") + qtext(state.nameOf(*fleet.targetCountry));

  const bool carriers = fleet.count(UnitType::carrier) >= 1;
  const std::int64_t aboard = _navyAboard(fleet);
  if (carriers) {
    // aboard already includes the munitions, so they are taken out again: 25 aboard with 20
    // munitions reads as 5 and 20. Used room is rounded up after the epsilon comes off, so 11.5
    // shows 12, while 12.0000000001 stays 12 rather than becoming 13.
    const std::int64_t munitions =
        std::max<std::int64_t>(fleet.aircraft.valueOr(UnitType::loiteringMunition, 0), 0);
    card.carriers = QStringLiteral("على الحاملات: ") + Fmt::count(static_cast<double>(aboard - munitions)) +
                    QStringLiteral(" طائرة و") + Fmt::count(static_cast<double>(munitions)) +
                    QStringLiteral(" مسيرة انتحارية · المكان المستخدم ") +
                    navyWhole(std::ceil(FleetCommand::deckUsed(fleet) - kNavyEpsilon)) +
                    QStringLiteral(" من ") + navyWhole(FleetCommand::deckRoom(fleet));
  }

  // Targets are looked up only for a fleet at rest. Under way, near stays 0 and the attack label
  // carries no number.
  const bool rest = !card.sailing;
  const std::size_t near = rest ? navy.targets(fleet).size() : 0;
  card.orders.push_back({QStringLiteral("sail"), QStringLiteral("إبحار"),
                         QStringLiteral("إلى قبالة أي ساحل في العالم: اختره على الخريطة"), Kit::sky, true});
  card.orders.push_back({QStringLiteral("split"), QStringLiteral("تشكيل أسطول جديد"),
                         QStringLiteral("افصل سفناً تختارها بعددها في أسطول مستقل"), Kit::teal,
                         rest && fleet.total() >= 2});
  card.orders.push_back({QStringLiteral("transfer"), QStringLiteral("نقل سفن ودمج"),
                         QStringLiteral("بين أسطولين لنا في المكان نفسه"), Kit::violet, rest});
  if (carriers)
    card.orders.push_back({QStringLiteral("embark"), QStringLiteral("تحميل طائرات ومسيرات"),
                           QStringLiteral("من الوطن إلى الحاملات (60 طائرة لكل حاملة)"), Kit::green, rest});
  // aboard counts munitions too, so a deck holding nothing but loitering munitions still gets this
  // order. Unlike loading, it does not depend on rest.
  if (carriers && aboard > 0)
    card.orders.push_back({QStringLiteral("land"), QStringLiteral("إعادة الطائرات إلى الوطن"),
                           QStringLiteral("تعود كل طائرات الحاملات إلى أسرابنا"), Kit::gold, true});
  // A fleet of 1200 carries neither aircraft nor missiles to strike with.
  if (!isMedieval())
    card.orders.push_back({QStringLiteral("strike"), QStringLiteral("ضربة من الأسطول"),
                           QStringLiteral("بطائرات الحاملات ومسيراتها، وصواريخ الكروز من المدمرات والغواصات"),
                           Kit::amber, rest});
  // The number appears from one near target upward, but the order itself depends on rest alone, so
  // it stays open with none near.
  card.orders.push_back(
      {QStringLiteral("attack"),
       near >= 1 ? QStringLiteral("هجوم على أسطول معادٍ (") + QString::number(near) + QStringLiteral(" قريب)")
                 : QStringLiteral("هجوم على أسطول معادٍ"),
       isMedieval() ? QStringLiteral("ثلاث جولات مع أسطول قريب منا")
                    : QStringLiteral("الغواصات تضرب أولاً وتخسر أقل"),
       Kit::red, rest});
  return card;
}

// A fleet whose unit map is empty gets no card. One whose entries are all zero still gets one,
// without ship lines.
NavyView navyView(const GameController& controller) {
  const GameState& state = controller.state();
  NavyView view;
  for (const Fleet& fleet : state.fleets)
    if (fleet.owner == state.player && !fleet.units.empty())
      view.cards.push_back(fleetCardView(controller, fleet));
  view.title = QStringLiteral("القوات البحرية (") +
               (view.cards.empty() ? QStringLiteral("لا أساطيل")
                                   : counted(static_cast<long long>(view.cards.size()), nouns::fleet)) +
               QStringLiteral(")");
  // The blocker is shown even when there are cards, and it wins over the advice to build ships.
  if (const std::optional<std::string> blocker = controller.sim().geo().navyBlocker(state.player))
    view.hint = qtext(*blocker);
  else if (view.cards.empty())
    view.hint = QStringLiteral("لا أساطيل لدينا: اصنع سفناً من «تشكيل وإنتاج» فتتشكل في موانئنا.");
  return view;
}

// This only composes the question and orders nothing. One days value feeds both the arrival time
// and the fuel, so the two figures belong to the same voyage.
ConfirmAsk sailConfirmAsk(const GameController& controller, const Fleet& fleet, int province) {
  const GameState& state = controller.state();
  const FleetCommand& navy = controller.sim().navy();
  const double days = navy.sailDaysTo(fleet, province);
  const QString km = navyWhole(_navyKm(state, fleet.base, province));
  const QString fuel = Fmt::count(std::round(FleetCommand::voyageFuel(fleet, days)));
  const int holder = _navyController(state, province);
  // The holder test comes first so that atWar is not asked about -1 for a province without a
  // holder.
  const bool enemy = holder >= 0 && state.atWar(state.player, holder);
  QString body = QStringLiteral("المسافة ") + km + QStringLiteral(" كم، ويصل خلال ") +
                 qtext(navy.daysText(days)) + QStringLiteral(".\nالوقود: ") + fuel +
                 QStringLiteral(" (يُشترى من السوق ما ينقص المخزون).\n") +
                 QStringLiteral("يترك الأسطول مهمته الحالية ويقف في البحر هناك.");
  if (enemy) body += QStringLiteral("\n\nتحذير: هذا ساحل عدو. أساطيله القريبة ستشتبك معنا.");
  return {.title = QStringLiteral("إبحار إلى قبالة ") + navyProvinceName(state, province),
          .text = body,
          .accept = QStringLiteral("أبحر"),
          .cancel = QStringLiteral("إلغاء")};
}

// The pointers lead into state.fleets, so they must be used before that list changes. A sailing
// fleet gets an empty list, matching the card, which ties transfer to rest.
std::vector<const Fleet*> transferPartners(const GameState& state, const Fleet& fleet) {
  std::vector<const Fleet*> out;
  if (_navySails(fleet)) return out;
  for (const Fleet& other : state.fleets) {
    if (other.owner != state.player || other.id == fleet.id || _navySails(other)) continue;
    // Distance is compared rather than the base index, so fleets based at different provinces can
    // still be partners when they lie within the limit, the limit itself included.
    if (_navyKm(state, fleet.base, other.base) <= kNavySameSpotKm) out.push_back(&other);
  }
  return out;
}

EmbarkOffer embarkOffer(const GameController& controller, const Fleet& fleet) {
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  EmbarkOffer offer;
  // This goes negative when the deck holds more than its room: 60 places with 75 used give -15.
  // Hence the max with 0.0 where the value is used below.
  offer.freeRoom = FleetCommand::deckRoom(fleet) - FleetCommand::deckUsed(fleet);
  offer.km = sim.navy().ferryKm(fleet);
  // Each quota is measured against the whole free room, as if the type were loaded alone. With 3
  // places free, two aircraft types may each be offered 3 and the munitions 60, so these are
  // ceilings per type, not a load that fits together.
  for (UnitType type : kNavyCarrierAircraft) {
    const std::int64_t available = sim.deploy().availableForBase(state.player, type);
    if (available <= 0 || _navyRange(type) < offer.km) continue;
    // Binary division can land a hair low: 0.15 free over 0.05 gives 2.9999999999999996, and
    // flooring that without the epsilon would cost one munition.
    const double fits = std::floor(std::max(offer.freeRoom, 0.0) / navyDeckWeight(type) + kNavyEpsilon);
    const std::int64_t n = std::min<std::int64_t>(available, static_cast<std::int64_t>(fits));
    if (n >= 1) offer.offers.insertOrAssign(type, n);
  }
  if (offer.offers.empty()) {
    // Set when no type got a quota. With a whole place free every type would fit at least once, so
    // the second text blames stock or range instead.
    offer.refusal = offer.freeRoom < 1 - kNavyEpsilon
                        ? QStringLiteral("الحاملات ممتلئة")
                        : QStringLiteral("لا طائرات أو مسيرات في الوطن تصل إلى الأسطول (") +
                              navyWhole(offer.km) + QStringLiteral(" كم من أرضنا): اصنعها أو قرّب الأسطول");
  }
  offer.hint = QStringLiteral("المكان المتاح: ") +
               navyWhole(std::floor(std::max(offer.freeRoom, 0.0) + kNavyEpsilon)) +
               QStringLiteral(
                   " طائرة (المسيرة الانتحارية تأخذ 1/20 من مكان الطائرة). تطير من الوطن إلى الحاملات فوراً.");
  return offer;
}

FleetArsenal fleetArsenal(const GameController& controller, const Fleet& fleet) {
  const GameState& state = controller.state();
  FleetArsenal arsenal;
  std::int64_t cruise = 0;
  // Cruise missiles are read from the country's depot, not the fleet, so each fleet with one
  // launching ship shows the same full stock.
  if (fleet.count(UnitType::destroyer) + fleet.count(UnitType::submarine) +
              fleet.count(UnitType::nuclearSubmarine) >=
          1 &&
      state.player >= 0 && static_cast<std::size_t>(state.player) < state.countries.size())
    cruise = state.countries[static_cast<std::size_t>(state.player)].depotCount(UnitType::cruiseMissile);
  for (const auto& [type, count] : fleet.aircraft) {
    if (count <= 0) continue;
    try {
      if (unitDef(type).strike <= 0) continue;
    } catch (const std::out_of_range&) {
      continue;
    }
    arsenal.weapons.push_back({type, count});
  }
  if (cruise > 0) arsenal.weapons.push_back({UnitType::cruiseMissile, cruise});
  // This is the longest range among the weapons, not one they share. With ranges 700 and 1500, a
  // target at 1000 km passes fleetStrikeBlocker, and fleetStrikeView then lists just the second
  // weapon.
  for (const FleetWeapon& w : arsenal.weapons) arsenal.reach = std::max(arsenal.reach, _navyRange(w.type));
  if (arsenal.weapons.empty())
    arsenal.refusal = QStringLiteral(
        "لا شيء يضرب من هذا الأسطول: حمّل طائرات أو مسيرات على الحاملات، أو صواريخ كروز في المستودع مع مدمرات "
        "أو غواصات");
  return arsenal;
}

// An empty result means the strike may go on. War is checked before distance, so a province
// without a holder gets the war message however near it is. A target exactly at reach is accepted.
std::optional<QString> fleetStrikeBlocker(const GameController& controller, const Fleet& fleet,
                                          const FleetArsenal& arsenal, int province) {
  const GameState& state = controller.state();
  const int holder = _navyController(state, province);
  if (holder < 0 || !state.atWar(state.player, holder))
    return QStringLiteral("الهدف يجب أن يكون لدولة في حرب معنا");
  if (_navyKm(state, fleet.base, province) > arsenal.reach)
    return QStringLiteral("الهدف أبعد من مدى أسلحة الأسطول (") + navyWhole(arsenal.reach) +
           QStringLiteral(" كم)");
  return std::nullopt;
}

FleetStrikeView fleetStrikeView(const GameController& controller, const Fleet& fleet,
                                const FleetArsenal& arsenal, int province) {
  const GameState& state = controller.state();
  const double d = _navyKm(state, fleet.base, province);
  FleetStrikeView view;
  view.title = QStringLiteral("ضربة من الأسطول على ") + navyProvinceName(state, province);
  view.line = QStringLiteral("على بعد ") + navyWhole(d) +
              QStringLiteral(" كم. المسيرات والصواريخ تُستهلك، والطائرات تعود إلى الحاملات إلا ما يُسقط.");
  // The last value is the preset amount: the first salvo, or the whole stock where that is
  // smaller.
  for (const FleetWeapon& w : arsenal.weapons)
    if (_navyRange(w.type) >= d)
      view.rows.push_back({w.type, navyUnitName(w.type), w.count, std::min(w.count, kNavyFirstSalvo)});
  return view;
}

GameCommand fleetStrikeCommand(const GameController& controller, const Fleet& fleet, int province,
                               const UnitMap& chosen, StrikeTarget kind) {
  const std::string place = navyProvinceName(controller.state(), province).toStdString();
  // Types left at zero are dropped before the command is made. The fleet goes in by id, so the
  // command holds no pointer into the fleet list.
  return GameCommand::strike(province, navyPositive(chosen), kind, place, std::nullopt, fleet.id);
}

AttackView attackView(const GameController& controller, const Fleet& fleet) {
  const GameState& state = controller.state();
  const Sim& sim = controller.sim();
  AttackView view;
  view.intro = QStringLiteral("ثلاث جولات من النيران. نسبة الغواصات في أسطولنا ") +
               navyWhole(FleetCommand::subShare(fleet) * 100) +
               QStringLiteral("%: كلما زادت ضربنا أولاً وخسرنا أقل.");
  const QString ours = navyWhole(sim.naval().fleetPower(fleet));
  for (const Fleet* enemy : sim.navy().targets(fleet)) {
    // Secrecy hides just the power figure; the enemy's ship count and distance still appear in the
    // row.
    const QString strength = sim.intel().statsSecret(state.player, enemy->owner)
                                 ? QStringLiteral("قوته سرية")
                                 : QStringLiteral("قوة ") + navyWhole(sim.naval().fleetPower(*enemy));
    view.rows.push_back({enemy->id,
                         QStringLiteral("أسطول ") + qtext(state.nameOf(enemy->owner)) +
                             QStringLiteral(" قبالة ") + navyProvinceName(state, enemy->base),
                         counted(enemy->total(), nouns::piece) + QStringLiteral(" · ") + strength +
                             QStringLiteral(" مقابل قوتنا ") + ours + QStringLiteral(" · ") +
                             navyWhole(_navyKm(state, fleet.base, enemy->base)) + QStringLiteral(" كم")});
  }
  return view;
}

}  // namespace dravik
