/*
 * Builds the screens for military bases: a sheet listing the player's bases abroad, foreign bases
 * on home soil and bases at home, and the flow that founds a base in another country. Plain
 * functions turn the game state into view structs, and the widgets draw those structs, so wording
 * and rules sit apart from layout. The bases sheet recomputes its view and builds a new page
 * whenever the controller signals a change. Dialogs, map picks and sheets answer later through
 * callbacks, which hold guarded pointers and recheck them before sending a GameCommand through
 * runAct. Founding runs from startBaseAbroad to a treaty choice and a fee offer if no treaty
 * exists, then to the place sheet, and an accepted treaty leads back to startBaseAbroad.
 */
#include "features/panels/bases_sheet.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QSlider>
#include <QVariant>
#include <QVariantList>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/game/act.h"
#include "features/game/game_controller.h"
#include "features/game/rush.h"
#include "features/panels/live_page.h"
#include "features/panels/strike_target_sheet.h"
#include "features/panels/strikes_panel.h"
#include "ui/counted.h"
#include "ui/chip_wrap.h"
#include "ui/count_slider.h"
#include "ui/count_tap.h"
#include "ui/dialog_route.h"
#include "ui/dialog_service.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/game_sheet_panel.h"
#include "ui/icons.h"
#include "ui/navigator_game_entry.h"
#include "ui/still_shown.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#undef slots
#include "data/world_atlas.h"
#include "engine/deploy_system.h"
#include "engine/diplomacy_system.h"
#include "engine/fleet_command.h"
#include "engine/game_command.h"
#include "engine/geography_system.h"
#include "engine/sim.h"
#include "engine/strike_system.h"
#include "engine/treaty_draft.h"
#include "engine/world_index.h"
#include "model/enum_table.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "model/province_state.h"
#include "model/wars.h"
#include "rules/buildings.h"
#include "rules/era.h"
#include "rules/units.h"
#include "engine/agreement.h"
#include "ui/counted_units.h"

namespace dravik {
namespace {

// Used as the second number of the air chip, so 12 aircraft at a base read as 12 / 60. Nothing in
// the widgets below clamps a reinforcement to it.
constexpr std::int64_t kBasesAirRoom = 60;  // aircraft an air base takes
// _basesDraft puts this into the treaty itself, while the texts in baseFeeAsk spell out 30 years
// as words. Change both together, or the dialog will promise a different term from the one that is
// sent.
constexpr int kBasesTreatyYears = 30;
// Upper limit per missile type for the counts a strike dialog opens with. The sliders can still go
// up to the full stock of the type.
constexpr std::int64_t kBasesSalvoStart = 4;
constexpr double kBasesMapZoom = 4;
constexpr double kBasesPickZoom = 3;

// Filter for the home list: a building whose type is missing here gets no row there. A new type
// also needs a look at _basesBuildingIcon, which falls back to the shield.
constexpr std::array<BuildingType, 4> kBasesHomeTypes = {BuildingType::armyBase, BuildingType::airBase,
                                                         BuildingType::navalBase, BuildingType::missileSilo};

// The order is the order of the chips in the strike dialog. The dialog's redraw matches chip i
// with entry i, so the chips have to be created by walking this same array from start to end.
constexpr std::array<StrikeTarget, 7> kBasesTargets = {StrikeTarget::infrastructure, StrikeTarget::military,
                                                       StrikeTarget::airBase,        StrikeTarget::energy,
                                                       StrikeTarget::industry,       StrikeTarget::army,
                                                       StrikeTarget::airDefense};

struct BasesFeeRow {
  const char* label;
  double share;  // of the fee base
};
// From cheapest to dearest. A preset is known by its position here: the fee dialog closes with the
// index, and _askRights uses it to find the fee again. With a fee base of 50000 the three rows
// come to 200, 400 and 750 a day.
constexpr BasesFeeRow kBasesFees[] = {{"رسوم منخفضة", 0.004}, {"رسوم عادلة", 0.008}, {"رسوم سخية", 0.015}};

// Gives an empty string for a number outside the atlas, so callers may pass -1 or a stale province
// without checking first.
QString _basesProvince(const GameState& s, int province) {
  if (province < 0 || static_cast<std::size_t>(province) >= s.atlasRef().provinces.size()) return {};
  return qtext(s.atlasRef().provinces[static_cast<std::size_t>(province)].nameAr);
}

// An unknown province counts as inland, which keeps it out of the place list for naval bases and
// shipyards.
bool _basesCoastal(const GameState& s, int province) {
  return province >= 0 && static_cast<std::size_t>(province) < s.atlasRef().provinces.size() &&
         s.atlasRef().provinces[static_cast<std::size_t>(province)].coastal;
}

// Returns -1 for a number outside the state's provinces, and callers treat a negative holder as
// nobody. The parameter is 64-bit because map picks arrive that wide; the range check comes before
// the cast to an index.
int _basesHolder(const GameState& s, std::int64_t province) {
  if (province < 0 || static_cast<std::size_t>(province) >= s.provinces.size()) return -1;
  return s.provinces[static_cast<std::size_t>(province)].controller();
}

QString _basesKindName(BaseKind kind) { return qtext(DeploySystem::baseLabel(kind)); }

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when a kind is added. The return after it serves values that match no case.
const char* _basesKindIcon(BaseKind kind) {
  switch (kind) {
    case BaseKind::army:
      return "shield";
    case BaseKind::air:
      return "local_airport";
    case BaseKind::naval:
      return "anchor";
    case BaseKind::shipyard:
      return "directions_boat";
  }
  return "shield";
}

const char* _basesBuildingIcon(BuildingType type) {
  if (type == BuildingType::airBase) return "local_airport";
  if (type == BuildingType::navalBase) return "anchor";
  if (type == BuildingType::missileSilo) return "rocket_launch";
  return "shield";
}

/// The place labels of one build: each country's places are asked for once.
class _BasesPlaces {
 public:
  // Keeps a reference to the controller and remembers what it has read, so an object of this class
  // should live for one build and no longer. Kept across a change of the game it would go on
  // giving old names.
  explicit _BasesPlaces(const GameController& controller) : controller_(controller) {}

  // Looks for the province among the strike aims of the country that controls it now, which need
  // not be the host or owner of the base. A match gives the aim's own name; with no holder or no
  // match the province name from the atlas is used.
  QString operator()(int province) {
    const GameState& s = controller_.state();
    const int holder = _basesHolder(s, province);
    if (holder >= 0) {
      // The aims of a holder are fetched on the first question about it. Ten bases in one country
      // therefore cost one call of strikeAimsOf instead of ten.
      auto it = aims_.find(holder);
      if (it == aims_.end()) it = aims_.emplace(holder, strikeAimsOf(controller_, holder)).first;
      for (const StrikeAim& aim : it->second)
        if (aim.province == province) return aim.name;
    }
    return _basesProvince(s, province);
  }

 private:
  const GameController& controller_;
  // Keyed by the controlling country. Entries are added and not refreshed.
  std::map<int, std::vector<StrikeAim>> aims_;
};

/// Soldiers of the country's armies standing in the province, not at sea, and how many armies.
std::pair<std::int64_t, std::vector<const Army*>> _basesArmiesAt(const GameState& s, int country, int province) {
  std::pair<std::int64_t, std::vector<const Army*>> out{0, {}};
  for (const Army& a : s.armies) {
    // An army with a sea target of 0 or more is under way by sea, so its province does not count
    // as the place where it stands.
    if (a.owner != country || a.province != province || a.seaTarget >= 0) continue;
    out.first += a.soldiers();
    // These pointers lead into the armies of the live state. Use them up before a command can run
    // or control returns to the event loop; basesView copies ids and names out of them for that
    // reason.
    out.second.push_back(&a);
  }
  return out;
}

// Searches by id because positions in the list can shift as bases come and go. The result points
// into the live state and is null once the base is gone, so code that waits for a dialog or a map
// pick keeps the id or a copy and not this pointer.
const ForeignBase* _basesFind(const GameController& controller, std::int64_t id) {
  for (const ForeignBase& b : controller.state().bases)
    if (b.id == id) return &b;
  return nullptr;
}

std::int64_t _basesUnitSum(const UnitMap& units) {
  std::int64_t n = 0;
  for (const auto& [type, count] : units) n += count;
  return n;
}

}  // namespace

// Makes a fresh name lookup for each call, which is fine for one label. A loop over many bases
// should share one _BasesPlaces, as basesView does.
QString baseLabelOf(const GameController& controller, const ForeignBase& base) {
  _BasesPlaces place(controller);
  return _basesKindName(base.kind) + QStringLiteral(" · ") + place(base.province);
}

// Works in three passes over the state: bases the player owns, bases others own on the player's
// land, and base buildings in the provinces the player controls. The result holds ids and finished
// texts and no pointers into the state, so the widgets can keep it after the state has moved on.
BasesView basesView(const GameController& controller) {
  const GameState& s = controller.state();
  const int player = s.player;
  const bool online = controller.session() != nullptr;
  _BasesPlaces place(controller);
  BasesView view;

  // Asked once for the whole list. It decides for all cards whether the air strike and missile
  // buttons can appear.
  const bool atWar = s.atWarAny(player);
  for (const ForeignBase& b : s.bases) {
    if (b.owner != player) continue;
    AbroadBaseView card;
    card.id = b.id;
    card.province = b.province;
    card.kind = b.kind;
    // The base counts as ready on readyDay itself. With readyDay 12, day 10 shows two days left
    // and day 12 shows a ready base.
    card.ready = s.day >= b.readyDay;
    card.title = _basesKindName(b.kind) + QStringLiteral(" · ") + place(b.province);
    card.subtitle = qtext(s.nameOf(b.host)) + QStringLiteral(" · ") +
                    (card.ready ? QStringLiteral("جاهزة")
                                : QStringLiteral("تجهز خلال ") +
                                      counted(b.readyDay - s.day, nouns::day, CountCase::after));
    // A base under construction ends here with its title, subtitle and rush key. Its chips, armies
    // and strike fields stay untouched, and the card widget relies on the ready flag to leave
    // those parts out.
    if (!card.ready) {
      card.rushKey = QStringLiteral("rush:base:") + QString::number(b.id);
      view.abroad.push_back(std::move(card));
      continue;
    }
    const auto [soldiers, armies] = _basesArmiesAt(s, player, b.province);
    card.chips.push_back({countedSoldiers(soldiers) + QStringLiteral(" في ") +
                          counted(static_cast<long long>(armies.size()), nouns::army, CountCase::after)});
    std::int64_t aircraft = 0;
    for (const AirWing& w : s.airWings) {
      if (w.owner != player || w.base != b.province) continue;
      // Keeps the id of the first wing found at the base, while the aircraft number goes on adding
      // up all of the player's wings there. Two wings of 8 and 5 give 13 aircraft and the id of
      // the first.
      if (!card.airWing) card.airWing = w.id;
      aircraft += _basesUnitSum(w.units);
    }
    if (b.kind == BaseKind::air)
      card.chips.push_back({QString::number(aircraft) + QStringLiteral(" / ") + QString::number(kBasesAirRoom) +
                            QStringLiteral(" طائرة")});
    // A shipyard shows its ships as a naval base does, because fleets can have either as their
    // base.
    if (b.kind == BaseKind::naval || b.kind == BaseKind::shipyard) {
      std::int64_t ships = 0;
      for (const Fleet& f : s.fleets)
        if (f.owner == player && f.base == b.province) ships += _basesUnitSum(f.units);
      card.chips.push_back({counted(ships, nouns::ship)});
    }
    const std::int64_t missiles = _basesUnitSum(b.missiles);
    if (missiles > 0) card.chips.push_back({counted(missiles, nouns::missile)});
    // The red chip appears as soon as the host bans attacks. The number of violations is added
    // from the first one on, so a fresh ban is not shown with a zero.
    if (b.banned) {
      QString text = qtext(s.nameOf(b.host)) + QStringLiteral(" منعت الهجمات منها");
      if (b.violations >= 1) text += QStringLiteral(" · مخالفات ") + QString::number(b.violations);
      card.chips.push_back({text, true});
    }
    for (const Army* a : armies) {
      card.armies.push_back(a->id);
      card.armyNames.push_back(qtext(a->name));
    }
    // The wing id doubles as the switch for the air strike button, so it is cleared in peace or
    // when the wings hold no aircraft. This has to come after the chips, which use the aircraft
    // count in peace too.
    if (!atWar || aircraft <= 0) card.airWing.reset();
    if (atWar) {
      // With missiles in the base the button opens a strike from there. Without them it becomes a
      // way to the military sheet, with a shorter label that does not mention the base. In peace
      // neither field is set here.
      card.missiles = missiles >= 1 ? BaseMissileButton::fromBase : BaseMissileButton::homeStrikes;
      card.missileLabel = missiles >= 1 ? QStringLiteral("ضربة صاروخية من القاعدة") : QStringLiteral("ضربة صاروخية");
    }
    view.abroad.push_back(std::move(card));
  }
  view.abroadTitle = QStringLiteral("في الخارج (") + QString::number(view.abroad.size()) + QStringLiteral(")");
  if (view.abroad.empty()) view.abroadEmpty = QStringLiteral("لا قواعد خارجية بعد.");

  for (const ForeignBase& b : s.bases) {
    // Bases the player owns are left out even when the host is also the player, so a base gets a
    // card in one of the two lists and not in both.
    if (b.host != player || b.owner == player) continue;
    HostedBaseView card;
    card.id = b.id;
    card.province = b.province;
    card.banned = b.banned;
    card.title = qtext(s.nameOf(b.owner)) + QStringLiteral(" · ") + _basesKindName(b.kind) + QStringLiteral(" · ") +
                 place(b.province);
    // With a session running, the owner may be another person, so the size of the garrison is
    // replaced by a note that it is secret. Without a session the soldiers of the owner's armies
    // in that province are counted.
    card.chips.push_back({online ? QStringLiteral("حجم قواتها سري")
                                 : countedSoldiers(_basesArmiesAt(s, b.owner, b.province).first)});
    if (b.banned) card.chips.push_back({QStringLiteral("الهجمات منها ممنوعة"), true});
    if (b.violations > 0)
      card.chips.push_back({QStringLiteral("خالفت المنع ") + counted(b.violations, nouns::repeat, CountCase::after), true});
    // A negative lastAttack gives no chip. An attack on day 40, seen on day 43, reads as three
    // days ago.
    if (b.lastAttack >= 0)
      card.chips.push_back({QStringLiteral("آخر هجوم منها قبل ") + counted(s.day - b.lastAttack, nouns::day, CountCase::after)});
    card.banLabel = b.banned ? QStringLiteral("رفع المنع") : QStringLiteral("منع الهجمات من القاعدة");
    // Closing needs a ban in force and at least one violation. Two old violations after the ban
    // was lifted leave the button without an action, and so does a new ban that nobody has broken.
    card.closeEnabled = b.banned && b.violations >= 1;
    card.closeLabel = card.closeEnabled ? QStringLiteral("إغلاق القاعدة وطرد قواتها") : QStringLiteral("الإغلاق بعد مخالفة المنع");
    view.hosted.push_back(std::move(card));
  }
  // The title stays empty when there are no hosted bases, and build_ takes an empty title as the
  // sign to skip the whole section. The other two sections keep their titles and show a line for
  // the empty case.
  if (!view.hosted.empty())
    view.hostedTitle = QStringLiteral("قواعد أجنبية على أرضنا (") + QString::number(view.hosted.size()) + QStringLiteral(")");

  // Sorts its own vector, so the rows come in order of province number whatever order the index
  // has. The numbered object names in build_ follow this order as well.
  std::vector<int> controlled = controller.sim().index.controlled(player);
  std::sort(controlled.begin(), controlled.end());
  const BuildingDefMap& defs = buildingDefs();
  for (int p : controlled) {
    // Uses the province number as an index without a range check, so it relies on the world index
    // holding numbers that exist in this state. A province with several matching buildings gives a
    // row for each of them.
    for (const BuildingInstance& b : s.provinces[static_cast<std::size_t>(p)].buildings) {
      if (std::find(kBasesHomeTypes.begin(), kBasesHomeTypes.end(), b.type) == kBasesHomeTypes.end()) continue;
      view.home.push_back({.province = p,
                           .type = b.type,
                           .title = qtext(defs.at(b.type).name) + QStringLiteral(" · ") + place(p),
                           .subtitle = QStringLiteral("إقليم ") + _basesProvince(s, p)});
    }
  }
  view.homeTitle = QStringLiteral("داخل البلاد (") + QString::number(view.home.size()) + QStringLiteral(")");
  if (view.home.empty()) view.homeEmpty = QStringLiteral("لا قواعد بعد. ابنِها من \"مشروع جديد\" ← عسكري.");
  return view;
}

// Lists the player's armies that could be sent to the province. Those at sea are left out, and so
// are those already standing there, for which the order would have no effect. An empty result
// makes _sendArmy show a toast instead of a sheet.
std::vector<BaseArmyChoice> baseArmyChoices(const GameController& controller, int province) {
  const GameState& s = controller.state();
  std::vector<BaseArmyChoice> out;
  for (const Army& a : s.armies) {
    if (a.owner != s.player || a.seaTarget >= 0 || a.province == province) continue;
    out.push_back({.army = a.id,
                   .title = qtext(a.name),
                   .line = _basesProvince(s, a.province) + QStringLiteral(" · ") +
                           countedSoldiers(a.soldiers())});
  }
  return out;
}

// ---- Reinforcing --------------------------------------------------------------------------------

bool baseUnitFits(BaseKind kind, UnitType type) {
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

// Rows follow the order of the UnitType values, which is also the order in the dialog. The maximum
// is what deploy reports as available at this moment; the dialog keeps the list it opened with.
std::vector<ReinforceRow> reinforceOffer(const GameController& controller, const ForeignBase& base) {
  const DeploySystem& deploy = controller.sim().deploy();
  std::vector<ReinforceRow> out;
  for (UnitType type : allValues<UnitType>()) {
    if (!baseUnitFits(base.kind, type)) continue;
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

// Turns raw slider values into what will be sent, and is used both while the player drags and once
// more on accepting, so the price shown and the order sent follow the same rule.
ReinforceTotals reinforceTotals(const GameController& controller, const ForeignBase& base,
                                const std::vector<ReinforceRow>& offer, const UnitMap& choice) {
  ReinforceTotals out;
  for (const ReinforceRow& row : offer) {
    // Limits the number to the row's maximum, which dates from the opening of the dialog. With a
    // maximum of 5, a choice of 9 becomes 5, and -2 becomes 0 and drops out. Types in the choice
    // that have no row in the offer are ignored.
    const std::int64_t n = std::clamp<std::int64_t>(choice.valueOr(row.type, 0), 0, row.maximum);
    if (n > 0) out.units.insertOrAssign(row.type, n);
  }
  out.sendEnabled = !out.units.empty();
  out.costText = QStringLiteral("تكلفة النقل: ") +
                 Fmt::money(controller.sim().deploy().reinforceCost(controller.state().player, base.province, out.units));
  return out;
}

// ---- Striking -----------------------------------------------------------------------------------

std::optional<double> baseMissileReach(const ForeignBase& base) {
  std::optional<double> reach;
  for (const auto& [type, count] : base.missiles) {
    const double range = unitDef(type).range;
    if (count > 0 && range > 0) reach = std::max(reach.value_or(0), range);
  }
  return reach;
}

// An empty result means the target is accepted; otherwise the text tells the player why not.
// Missiles and aircraft share this check and differ in the reach passed in and in the wording.
std::optional<QString> baseTargetRefusal(const GameController& controller, const ForeignBase& base, double reachKm,
                                         bool aircraft, std::int64_t province) {
  const GameState& s = controller.state();
  const int holder = _basesHolder(s, province);
  // The holder check comes first because it also rejects province numbers outside the state, so
  // the distance below is not asked for such a number. A province without a controller is refused
  // with the same text as one held by a country at peace with the player.
  if (holder < 0 || !s.atWar(s.player, holder)) return QStringLiteral("الهدف يجب أن يكون لدولة في حرب معنا");
  // A target exactly at the limit is allowed. This must agree with the range >= km test in
  // baseUsableMissiles, or a target could pass here and leave no missile able to reach it.
  if (s.atlasRef().distanceKm(base.province, static_cast<int>(province)) > reachKm)
    return aircraft ? QStringLiteral("الهدف أبعد من مدى طائرات القاعدة (") + QString::number(std::lround(reachKm)) +
                          QStringLiteral(" كم)")
                    : QStringLiteral("الهدف أبعد من مدى صواريخ القاعدة (") + QString::number(std::lround(reachKm)) +
                          QStringLiteral(" كم)");
  return std::nullopt;
}

// The map check uses the longest reach in the base, so types with a shorter range have to be
// dropped for the distance actually chosen. With ranges 300 and 1200 and a target 800 km away, the
// second type alone is offered.
UnitMap baseUsableMissiles(const ForeignBase& base, double km) {
  UnitMap out;
  for (const auto& [type, count] : base.missiles) {
    const double range = unitDef(type).range;
    if (count > 0 && range > 0 && range >= km) out.insertOrAssign(type, count);
  }
  return out;
}

// Starts each type with up to four missiles: a stock of 10 begins at 4 and a stock of 3 at 3. The
// map has one entry for each usable type, so the sliders find their starting value in it.
UnitMap baseStrikeStart(const UnitMap& usable) {
  UnitMap out;
  for (const auto& [type, count] : usable) out.insertOrAssign(type, std::min(count, kBasesSalvoStart));
  return out;
}

// ---- Founding -----------------------------------------------------------------------------------

std::vector<BaseTreatyOption> baseTreatyOptions(const GameController& controller, int host) {
  (void)host;
  // The player's own coast is tested here, not the host's. It changes both the wording and the
  // order of the two options.
  const bool landlocked = !controller.sim().geo().hasCoast(controller.state().player);
  const OrderedMap<TreatyType, std::string> names = treatyNames();
  BaseTreatyOption port{.type = TreatyType::navalPort,
                        .title = qtext(names.at(TreatyType::navalPort)),
                        .line = QStringLiteral("قاعدة بحرية وحوض بناء سفن على ساحلها: تصنع سفنك وتبحر منها")};
  if (landlocked) port.line += QStringLiteral("، وهي طريق دولتك الوحيد إلى البحر");
  const BaseTreatyOption rights{.type = TreatyType::baseRights,
                                .title = qtext(names.at(TreatyType::baseRights)),
                                .line = QStringLiteral("قواعد برية وجوية") +
                                        (landlocked ? QString() : QStringLiteral(" وبحرية")) +
                                        QStringLiteral(" على أرضها")};
  // The more useful option goes first: for a country without a coast that is the port.
  // _whichTreaty closes its dialog with a position in this list, so it must keep the same copy
  // from drawing the cards to reading the answer.
  if (landlocked) return {port, rights};
  return {rights, port};
}

namespace {

// One place builds the draft for both the estimated chance and the command that is sent. If they
// were built apart, the percentage in the dialog could belong to another offer.
TreatyDraft _basesDraft(TreatyType type, double fee) {
  TreatyDraft draft{.type = type, .years = kBasesTreatyYears, .terms = {}};
  draft.terms["feePerDay"] = fee;
  return draft;
}

// Hidden in a session when the host is played by a person, since the acceptance estimate is not
// that person's answer. A host without a player still shows its chance in a session.
bool _basesChanceHidden(const GameController& controller, int host) {
  return controller.session() != nullptr && controller.state().isPlayer(host);
}

}  // namespace

// Collects all texts and fees for the offer dialog before it is drawn. The presets keep the order
// of kBasesFees, and the fees are fixed from here on even if the fee base moves while the dialog
// is open.
BaseFeeAsk baseFeeAsk(const GameController& controller, int host, TreatyType type) {
  const GameState& s = controller.state();
  const int player = s.player;
  DiplomacySystem& diplomacy = controller.sim().diplomacy();
  const QString hostName = qtext(s.nameOf(host));
  const bool port = type == TreatyType::navalPort;
  BaseFeeAsk ask;
  ask.chanceHidden = _basesChanceHidden(controller, host);
  ask.title = (port ? QStringLiteral("ميناء بحري") : QStringLiteral("قاعدة")) + QStringLiteral(" في ") + hostName;
  ask.text = port ? QStringLiteral("معاهدة \"") + qtext(treatyNames().at(TreatyType::navalPort)) +
                        QStringLiteral("\" 30 سنة: تبني بعدها على ساحل ") + hostName +
                        QStringLiteral(" قاعدة بحرية وحوض بناء سفن، وتدفع لها رسوماً يومية. لا تبدأ إلا بموافقتها، وكلما زادت "
                                       "الرسوم زادت فرصة القبول.")
                  : QStringLiteral("لبناء قاعدة تحتاج معاهدة \"قاعدة عسكرية\" 30 سنة، تدفع فيها رسوماً يومية لـ") + hostName +
                        QStringLiteral(". كلما زادت الرسوم زادت فرصة القبول.");
  const double feeBase = diplomacy.feeBase(player, host);
  // Indexes the countries with the player's number directly, so the state must have a valid
  // player.
  const double net = s.countries[static_cast<std::size_t>(player)].lastDayBalance;
  for (const BasesFeeRow& row : kBasesFees) {
    BaseFeePreset preset;
    preset.fee = row.share * feeBase;
    preset.label = qtext(row.label) + QStringLiteral(": ") + Fmt::money(preset.fee) + QStringLiteral(" يومياً");
    // The share of income is shown for a positive balance alone: zero would divide by zero, and a
    // loss would give a negative percentage. A fee of 400 against a net of 4000 reads as 10%, and
    // 750 as 19% after rounding.
    if (net > 0)
      preset.label += QStringLiteral(" (") + QString::number(std::lround(preset.fee / net * 100)) +
                      QStringLiteral("% من صافي دخلنا)");
    // When the chance is hidden the string stays empty, and _askRights then leaves out the label
    // beside the button.
    if (!ask.chanceHidden)
      preset.chance =
          QString::number(std::lround(100 * diplomacy.acceptance(player, host, _basesDraft(type, preset.fee)))) +
          QStringLiteral("%");
    ask.presets.push_back(std::move(preset));
  }
  return ask;
}

// If air is among the allowed kinds, or the list is empty, _kind keeps the default it has in
// _NewBaseState. Otherwise the first allowed kind is taken, so that the sheet does not open on a
// kind that has no chip.
_NewBaseState newBaseStart(const GameController& controller, int host) {
  _NewBaseState state;
  state.kinds = controller.sim().deploy().baseKinds(controller.state().player, host);
  const bool air = std::find(state.kinds.begin(), state.kinds.end(), BaseKind::air) != state.kinds.end();
  if (!air && !state.kinds.empty()) state._kind = state.kinds.front();
  return state;
}

// Depends on its arguments and the current game state alone, so choosing another kind means
// changing state._kind and calling it again. The places come in from outside and are filtered
// here, not fetched again.
NewBaseView newBaseView(const GameController& controller, int host, const std::vector<StrikeAim>& places,
                        const _NewBaseState& state) {
  const GameState& s = controller.state();
  Sim& sim = controller.sim();
  NewBaseView view;
  view.title = QStringLiteral("قاعدة في ") + qtext(s.nameOf(host));
  for (BaseKind kind : state.kinds)
    view.kinds.push_back({.kind = kind,
                          .label = _basesKindName(kind) + QStringLiteral(" (") +
                                   QString::number(std::lround(DeploySystem::baseCost(kind))) + QStringLiteral(" م)"),
                          .selected = kind == state._kind});
  switch (state._kind) {
    case BaseKind::army:
      view.kindLine = QStringLiteral("تمد جيوشك في المنطقة بالإمداد وتستقبلها.");
      break;
    case BaseKind::air:
      view.kindLine = QStringLiteral("تقرّب ضرباتك الجوية والصاروخية، وتستقبل جسوراً جوية.");
      break;
    case BaseKind::naval:
      view.kindLine = QStringLiteral("على الساحل: ترسو فيها سفنك وتنزل فيها جيوشك بحراً.");
      break;
    case BaseKind::shipyard:
      // The other three lines are fixed text. This one takes the building time from the rules, so
      // it follows a change there.
      view.kindLine = QStringLiteral("على الساحل: يصنع سفنك الحربية كحوض في بلدك، ومنه تخرج أساطيلك وتبحر. يجهز خلال ") +
                      qtext(sim.navy().daysText(DeploySystem::baseReadyDays(BaseKind::shipyard))) + QStringLiteral(".");
      break;
  }
  // The port treaty is offered when the treaties so far do not cover a shipyard in a country that
  // has a coast. An empty label means no button in the sheet.
  if (!sim.deploy().baseTreaty(s.player, host, BaseKind::shipyard) && sim.geo().hasCoast(host)) {
    view.portLabel = QStringLiteral("اطلب معاهدة \"") + qtext(treatyNames().at(TreatyType::navalPort)) + QStringLiteral("\"");
    if (!sim.geo().hasCoast(s.player)) view.portLabel += QStringLiteral(" (لدولة بلا بحر)");
  }
  const bool coastOnly = state._kind == BaseKind::naval || state._kind == BaseKind::shipyard;
  for (const StrikeAim& aim : places) {
    const int p = static_cast<int>(aim.province);
    const bool coastal = _basesCoastal(s, p);
    // Naval bases and shipyards need a coast, so inland places vanish from the list for these two
    // kinds. For the others they stay, and coastal ones are marked in the subtitle.
    if (coastOnly && !coastal) continue;
    view.places.push_back({.province = p,
                           .capital = aim.capital,
                           .title = aim.name,
                           .subtitle = QStringLiteral("إقليم ") + _basesProvince(s, p) +
                                       (coastal ? QStringLiteral(" · ساحلي") : QString())});
  }
  return view;
}

// ---- Widgets ------------------------------------------------------------------------------------

namespace {

// The index in each chip's name follows the order of the list, so the same chip can get another
// number when an earlier one appears or goes away. The accessible name carries the text for screen
// readers.
QWidget* _basesChips(const std::vector<BaseChip>& chips, const QString& key, QWidget* parent) {
  auto* wrap = new ChipWrap(6, parent);
  wrap->setObjectName(key + QStringLiteral("-chips"));
  int i = 0;
  for (const BaseChip& c : chips) {
    auto* chip = new EffectChip(c.text, false, !c.red, wrap);
    chip->setObjectName(key + QStringLiteral("-chip-") + QString::number(i++));
    chip->setAccessibleName(c.text);
  }
  return wrap;
}

/// A card's box: a coloured border around a column.
QWidget* _basesCard(QWidget* body, unsigned int border, QWidget* parent) {
  return new GlassPanel(body, {.padding = 12, .border = argb(border)}, parent);
}

QLabel* _basesDialogTitle(const QString& text, const QString& name, QWidget* box) {
  QLabel* title = plainLabel(text, 17, 900, Qt::white, box);
  title->setObjectName(name);
  title->setWordWrap(true);
  return title;
}

/// Names a dialog's count after its row `key` and puts its tap at the end of `line` and its slider,
/// when it has one, under the line.
void _basesPlaceCount(CountSlider* count, const QString& key, QHBoxLayout* line, QVBoxLayout* col) {
  // Both callers build the count with detached set and place its parts themselves, which is what
  // happens here. The line must not have been added to a layout before, because it is added to the
  // column in this function.
  count->setObjectName(key + QStringLiteral("-count"));
  count->tap()->setObjectName(key + QStringLiteral("-tap"));
  line->addWidget(count->tap());
  col->addLayout(line);
  if (QSlider* slider = count->slider()) {
    slider->setObjectName(key + QStringLiteral("-slider"));
    col->addWidget(slider);
  }
}

}  // namespace

_Bases::_Bases(GameController& controller, QWidget* parent) : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("bases"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  scroll_ = new LivePage(this);
  scroll_->setObjectName(QStringLiteral("bases-scroll"));
  frame->addWidget(scroll_);
  // Passing this widget as the context ends the connection when the widget is destroyed. The
  // disposed test keeps a last signal from a controller that is shutting down from starting a
  // rebuild on its state.
  connect(&controller, &GameController::changed, this, [this] {
    if (controller_ && !controller_->disposed()) rebuild();
  });
  rebuild();
}

// The view has to be refreshed before build_, which reads view_ and not the game state for its
// lists. Choices the player has made in open dialogs are not kept in the page, so replacing it
// does not lose them.
void _Bases::rebuild() {
  if (!controller_) return;
  view_ = basesView(*controller_);
  scroll_->setPage(build_());
}

void _Bases::_newBase() {
  if (!controller_) return;
  QPointer<_Bases> self(this);
  navigate(this, controller_.data(), PickCountry{.title = QStringLiteral("في أي دولة؟")},
           [self](std::optional<std::int64_t> country) {
             // The country arrives later, perhaps after the sheet was closed or the game left. An
             // empty answer means the player backed out; the remaining tests make sure there is
             // still a visible sheet and a game to go on with.
             if (!country || !self || !stillShown(QPointer<QWidget>(self.data())) || !self->controller_) return;
             startBaseAbroad(self, *self->controller_, static_cast<int>(*country));
           });
}

void _Bases::_sendArmy(QWidget* context, int province) {
  if (!controller_) return;
  const std::vector<BaseArmyChoice> choices = baseArmyChoices(*controller_, province);
  // Checked before opening anything, so the player gets a reason instead of an empty sheet.
  if (choices.empty()) {
    showToast(context, QStringLiteral("لا جيوش متاحة. شكّل جيشاً من شاشة الجيش"), true);
    return;
  }
  const QPointer<QWidget> guard(context);
  // Copied out because the callbacks below do not capture this object. They can still run, and
  // stop at their checks, after the page has gone.
  const QPointer<GameController> target = controller_;
  showGameSheet(
      context,
      [choices](SheetRoute& route) -> QWidget* {
        auto* body = new QWidget;
        body->setObjectName(QStringLiteral("bases-armies"));
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(14, 10, 14, 18);
        column->setSpacing(8);
        QPointer<SheetRoute> sheet(&route);
        for (const BaseArmyChoice& c : choices) {
          const std::int64_t id = c.army;
          auto* row = new EraCardButton(
              [sheet, id] {
                // The army id travels as a qlonglong in the variant and is read back with
                // toLongLong below. Both ends have to use a type that holds 64 bits.
                if (sheet) sheet->close(QVariant::fromValue<qlonglong>(id));
              },
              body);
          row->setObjectName(QStringLiteral("bases-army-") + QString::number(id));
          row->setText(c.title);
          auto* texts = new QVBoxLayout(row);
          texts->setContentsMargins(12, 10, 12, 10);
          texts->setSpacing(2);
          texts->addWidget(plainLabel(c.title, 14, 800, Qt::white, row));
          texts->addWidget(plainLabel(c.line, 12, 500, argb(Kit::grey), row));
          column->addWidget(row);
        }
        column->addStretch(1);
        return namedGameSheet(QStringLiteral("bases-armies-sheet"), {.title = QStringLiteral("أي جيش؟"),
                                                                     .icon = iconNamed("groups"),
                                                                     .iconColor = argb(Kit::amber),
                                                                     .child = body});
      },
      0.6,
      [guard, target, province](std::optional<QVariant> chosen) {
        // Opens the deploy sheet after the list has answered, with army and destination filled in.
        // Nothing is sent to the game here; the player still decides in that sheet.
        if (!chosen || !stillShown(guard) || !target) return;
        navigate(guard, target.data(), ShowDeploySheet{.army = chosen->toLongLong(), .dest = province});
      });
}

QWidget* _Bases::build_() {
  // The page is created under the place that the scroll area provides, and rebuild hands it over
  // with setPage. All rows below belong to this page and are replaced together with it.
  auto* page = new QWidget(scroll_->place());
  page->setObjectName(QStringLiteral("bases-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 10, 14, 18);
  column->setSpacing(10);
  QPointer<_Bases> self(this);
  GameController& controller = *controller_;

  column->addWidget(wrappedLabel(isMedieval() ? QStringLiteral("الحامية في الخارج تمد جيوشك القريبة بالإمداد، وتسمح بإرسال "
                                                               "الجنود إليها بحراً.")
                                              : QStringLiteral("القاعدة في الخارج تمد جيوشك القريبة بالإمداد، وتسمح بإرسال الجنود إليها جواً أو "
                                                               "بحراً، والقاعدة الجوية تقرّب ضرباتك."),
                                 12.5, 500, Kit::grey, QStringLiteral("bases-intro"), page));
  auto* add = new PrimaryButton({.label = QStringLiteral("قاعدة جديدة في دولة أخرى"),
                                 .action =
                                     [self] {
                                       if (self) self->_newBase();
                                     },
                                 .icon = iconNamed("add_business"),
                                 .color = argb(Kit::teal),
                                 .expand = true},
                                page);
  add->setObjectName(QStringLiteral("bases-new"));
  column->addWidget(add);

  auto* abroad = new SectionTitle(view_.abroadTitle, iconNamed("public"), nullptr, {}, page);
  abroad->setObjectName(QStringLiteral("bases-abroad-title"));
  column->addWidget(abroad);
  if (!view_.abroadEmpty.isEmpty())
    column->addWidget(wrappedLabel(view_.abroadEmpty, 12.5, 500, Kit::grey, QStringLiteral("bases-abroad-empty"), page));
  for (const AbroadBaseView& v : view_.abroad) {
    const int province = v.province;
    // The opener passed on is this widget and not the card. Cards are made anew after every change
    // of the game, while dialogs and map picks started from a card need a context that outlives
    // that.
    column->addWidget(new _AbroadBase(controller, this, v,
                                      [self, province] {
                                        if (self) self->_sendArmy(self, province);
                                      },
                                      page));
  }

  // The explanation of bans and closing appears together with the title, so players without
  // foreign bases on their land do not see it.
  if (!view_.hostedTitle.isEmpty()) {
    auto* hosted = new SectionTitle(view_.hostedTitle, iconNamed("flag"), nullptr, argb(Kit::violet), page);
    hosted->setObjectName(QStringLiteral("bases-hosted-title"));
    column->addWidget(hosted);
    column->addWidget(wrappedLabel(QStringLiteral("نُبلَّغ بكل هجوم ينطلق منها. يمكنك منع الهجمات منها، وإن خالفت الدولة المنع يحق لك "
                                                  "إغلاق القاعدة فتعود قواتها إلى بلادها."),
                                   12.5, 500, Kit::grey, QStringLiteral("bases-hosted-hint"), page));
    for (const HostedBaseView& v : view_.hosted) column->addWidget(new _HostedBase(controller, this, v, page));
  }

  auto* home = new SectionTitle(view_.homeTitle, iconNamed("fort"), nullptr, {}, page);
  home->setObjectName(QStringLiteral("bases-home-title"));
  column->addWidget(home);
  if (!view_.homeEmpty.isEmpty())
    column->addWidget(wrappedLabel(view_.homeEmpty, 12.5, 500, Kit::grey, QStringLiteral("bases-home-empty"), page));
  int i = 0;
  for (const BaseRowView& r : view_.home) {
    // Home rows have no id of their own, since a province can hold several base buildings, so they
    // are named by position. The cards of bases abroad use the base id instead, which stays the
    // same as the list changes.
    const QString key = QStringLiteral("bases-home-") + QString::number(i++);
    auto* body = new QWidget;
    body->setObjectName(key);
    auto* line = new QHBoxLayout(body);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(new IconView(iconNamed(_basesBuildingIcon(r.type)), 24, argb(Kit::teal), body));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* title = plainLabel(r.title, 14, 800, Qt::white, body);
    title->setObjectName(key + QStringLiteral("-title"));
    texts->addWidget(title);
    QLabel* sub = plainLabel(r.subtitle, 12, 500, argb(Kit::grey), body);
    sub->setObjectName(key + QStringLiteral("-subtitle"));
    texts->addWidget(sub);
    line->addLayout(texts, 1);
    const int province = r.province;
    const QPointer<GameController> target = controller_;
    auto* map = new TextButton({.label = QStringLiteral("على الخريطة"),
                                .action =
                                    [self, target, province] {
                                      // Both pointers are tested when the button is pressed,
                                      // because the page or the game may have gone since it was
                                      // built.
                                      if (self && target)
                                        navigate(self, target.data(), OpenMap{.province = province, .zoom = kBasesMapZoom});
                                    },
                                .icon = iconNamed("map"),
                                .color = argb(Kit::sky),
                                .compact = true},
                               body);
    map->setObjectName(key + QStringLiteral("-map"));
    line->addWidget(map);
    auto* send = new TextButton({.label = QStringLiteral("أرسل جيشاً إلى هنا"),
                                 .action =
                                     [self, province] {
                                       if (self) self->_sendArmy(self, province);
                                     },
                                 .icon = iconNamed("groups"),
                                 .color = argb(Kit::amber),
                                 .compact = true},
                                body);
    send->setObjectName(key + QStringLiteral("-send"));
    line->addWidget(send);
    column->addWidget(_basesCard(body, Kit::teal, page));
  }
  column->addStretch(1);
  return page;
}

// ---- A base abroad ------------------------------------------------------------------------------

_AbroadBase::_AbroadBase(GameController& controller, QWidget* opener, const AbroadBaseView& view,
                         std::function<void()> sendArmy, QWidget* parent)
    : QWidget(parent), controller_(&controller), opener_(opener), view_(view) {
  // The base id makes the names of the card and of all its buttons unique. With id 7 the map
  // button is called bases-abroad-7-map.
  const QString key = QStringLiteral("bases-abroad-") + QString::number(view.id);
  setObjectName(key);
  // The same tone colours the icon and the border, teal for a finished base and amber for one
  // under construction.
  const unsigned int tone = view.ready ? Kit::teal : Kit::amber;
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* head = new QHBoxLayout;
  head->setSpacing(10);
  head->addWidget(new IconView(iconNamed(_basesKindIcon(view.kind)), 24, argb(tone), body));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel* title = plainLabel(view.title, 14, 800, Qt::white, body);
  title->setObjectName(key + QStringLiteral("-title"));
  texts->addWidget(title);
  QLabel* sub = plainLabel(view.subtitle, 12, 500, argb(Kit::grey), body);
  sub->setObjectName(key + QStringLiteral("-subtitle"));
  texts->addWidget(sub);
  head->addLayout(texts, 1);
  column->addLayout(head);
  if (view.ready) column->addWidget(_basesChips(view.chips, key, body));

  auto* buttons = new ChipWrap(6, body);
  buttons->setObjectName(key + QStringLiteral("-buttons"));
  QPointer<_AbroadBase> self(this);
  const QPointer<QWidget> from(opener);
  const QPointer<GameController> target(&controller);
  const int province = view.province;
  // Helper for the buttons of this card. It captures key and buttons by reference, which works
  // because it is called during construction and not stored. The actions given to it are stored,
  // so they must capture by value.
  auto button = [&](bool primary, const QString& label, const char* icon, unsigned int color, const QString& name,
                    std::function<void()> action) {
    const ButtonOptions options{.label = label, .action = std::move(action), .icon = iconNamed(icon), .color = argb(color), .compact = true};
    QWidget* b = primary ? static_cast<QWidget*>(new PrimaryButton(options, buttons))
                         : static_cast<QWidget*>(new GhostButton(options, buttons));
    b->setObjectName(key + QStringLiteral("-") + name);
  };
  button(false, QStringLiteral("على الخريطة"), "map", Kit::sky, QStringLiteral("map"), [from, target, province] {
    if (from && target) navigate(from, target.data(), OpenMap{.province = province, .zoom = kBasesMapZoom});
  });
  // A base under construction gets the map and the rush button and nothing else. The actions below
  // assume a finished base.
  if (!view.ready) {
    auto* rush = new RushButton(controller, view.rushKey, buttons);
    rush->setObjectName(key + QStringLiteral("-rush"));
  } else {
    // Goes through self because _reinforce is a method of the card. The dialog itself is opened on
    // the opener, which remains when the card is replaced.
    button(true, QStringLiteral("تعزيز القاعدة"), "add_box", Kit::teal, QStringLiteral("reinforce"), [self] {
      if (self) self->_reinforce(self->opener_);
    });
    button(false, QStringLiteral("أرسل جيشاً"), "groups", Kit::amber, QStringLiteral("send"), std::move(sendArmy));
    // One attack button for each of the player's armies standing at the base. armyNames runs
    // parallel to armies and is read with the same index, so basesView has to fill both together.
    for (std::size_t i = 0; i < view.armies.size(); ++i) {
      const std::int64_t army = view.armies[i];
      button(false, QStringLiteral("هجوم بـ") + view.armyNames[i], "sports_kabaddi", Kit::red,
             QStringLiteral("attack-") + QString::number(army), [from, target, army] {
               if (from && target) navigate(from, target.data(), ShowDeploySheet{.army = army});
             });
    }
    // The id is present when basesView found a war and aircraft at the base, so no further test is
    // needed here.
    if (view.airWing) {
      const std::int64_t wing = *view.airWing;
      button(false, QStringLiteral("ضربة جوية من القاعدة"), "flight_takeoff", Kit::red, QStringLiteral("air"),
             [self, wing] {
               if (self) self->_airStrike(self->opener_, wing);
             });
    }
    if (view.missiles == BaseMissileButton::fromBase)
      button(false, view.missileLabel, "rocket_launch", Kit::red, QStringLiteral("missiles"), [self] {
        if (self) self->_missileStrike(self->opener_);
      });
    // Takes the place of the strike button when the base has no missiles. Both use the same object
    // name, and one card has at most one of them.
    if (view.missiles == BaseMissileButton::homeStrikes)
      button(false, view.missileLabel, "rocket_launch", Kit::red, QStringLiteral("missiles"), [from, target] {
        if (from && target) navigate(from, target.data(), ShowMilitarySheet{.tab = 3});
      });
  }
  column->addWidget(buttons);
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(_basesCard(body, tone, this));
}

// Opens the map around the base for a target and calls done with the chosen province. On
// cancelling, or if the opener has gone, done is not called, so callers must not leave anything
// waiting for it.
void _AbroadBase::pick_(double zoom, MapPick pick, std::function<void(std::int64_t)> done) {
  if (!controller_ || !opener_) return;
  // The sheet steps aside while the map is open and comes back as it was.
  QPointer<SheetRoute> route(SheetRoute::of(opener_));
  const QPointer<QWidget> from = opener_;
  // Hidden and not closed: closing would end the sheet and with it the opener that the answer
  // needs.
  if (route) route->hide();
  navigate(from, controller_.data(), OpenMap{.province = view_.province, .zoom = zoom, .pick = std::move(pick)},
           [route, from, done = std::move(done)](std::optional<std::int64_t> picked) {
             // The sheet returns before the answer is looked at, so it comes back after a
             // cancelled pick too. It also has to be back before stillShown is asked about a
             // widget that lives in it.
             if (route) {
               route->show();
               route->raise();
             }
             if (!picked || !stillShown(from)) return;
             done(*picked);
           });
}

void _AbroadBase::_reinforce(QWidget* context) {
  // Reads the base again by id, since view_ is a picture from the last build. If the base has gone
  // in the meantime nothing opens.
  const ForeignBase* base = controller_ ? _basesFind(*controller_, view_.id) : nullptr;
  if (!base || !context) return;
  const std::vector<ReinforceRow> offer = reinforceOffer(*controller_, *base);
  if (offer.empty()) {
    showToast(context, QStringLiteral("لا شيء في المستودع (ولا في أسراب الوطن) يناسب هذه القاعدة: اصنع أو اشترِ وحدات أولاً"), true);
    return;
  }
  // Shared between the sliders, redraw and the answer of the dialog. The label and the button are
  // guarded pointers because they belong to the dialog and may be destroyed while this object is
  // still held.
  struct Choice {
    UnitMap counts;
    QPointer<QLabel> cost;
    QPointer<QAbstractButton> send;
  };
  auto choice = std::make_shared<Choice>();
  const QPointer<GameController> target = controller_;
  // A copy, because base points into the live state and the callbacks run later. The id is kept
  // apart for the command, which names the base and does not use the copy.
  const ForeignBase snapshot = *base;
  const std::int64_t id = base->id;
  const QPointer<QWidget> guard(context);
  auto redraw = [choice, target, snapshot, offer] {
    if (!target) return;
    const ReinforceTotals totals = reinforceTotals(*target, snapshot, offer, choice->counts);
    if (choice->cost) choice->cost->setText(totals.costText);
    if (choice->send) choice->send->setEnabled(totals.sendEnabled);
  };
  auto* route = new DialogRoute(true, [choice, target, snapshot, offer, id, guard](const QVariant& value) {
    if (!value.isValid() || !value.toBool() || !stillShown(guard) || !target) return;
    // Counts again from the choices instead of taking over what redraw last computed, so the
    // limits hold for the order that is sent. An empty order is dropped here as well as by the
    // disabled button.
    const UnitMap units = reinforceTotals(*target, snapshot, offer, choice->counts).units;
    if (!units.empty()) runAct(guard, *target, GameCommand::reinforceBase(id, units));
  });
  route->setObjectName(QStringLiteral("bases-reinforce"));
  QWidget* box = route->box();
  box->setFixedWidth(360);
  QBoxLayout* content = route->content();
  content->addWidget(_basesDialogTitle(QStringLiteral("تعزيز ") + view_.title, QStringLiteral("bases-reinforce-title"), box));
  content->addSpacing(6);
  content->addWidget(dialogText(QStringLiteral("اختر ما ترسله من المستودع: جنود وآليات وصواريخ (والطائرات للقاعدة الجوية، والسفن "
                                               "للبحرية). يصل فوراً بالجسر الجوي أو البحري."),
                                QStringLiteral("bases-reinforce-hint"), box));
  for (const ReinforceRow& row : offer) {
    const QString key = QStringLiteral("bases-reinforce-") + qtext(toName(row.type));
    auto* block = new QWidget(box);
    block->setObjectName(key);
    auto* col = new QVBoxLayout(block);
    col->setContentsMargins(0, 4, 0, 4);
    col->setSpacing(4);
    auto* line = new QHBoxLayout;
    line->addWidget(new IconView(unitIcon(row.type), 22, argb(Kit::teal), block));
    line->addWidget(plainLabel(row.name, 14, 700, Qt::white, block), 1);
    const UnitType type = row.type;
    std::weak_ptr<Choice> weak = choice;
    auto* count = new CountSlider({.value = 0,
                                   .maximum = row.maximum,
                                   .dialogTitle = row.countTitle,
                                   .onChanged =
                                       [weak, type, redraw](qint64 v) {
                                         if (auto c = weak.lock()) {
                                           c->counts.insertOrAssign(type, v);
                                           redraw();
                                         }
                                       },
                                   .sliderAtOne = true,
                                   .color = argb(Kit::teal),
                                   .detached = true},
                                  block);
    _basesPlaceCount(count, key, line, col);
    content->addWidget(block);
  }
  QLabel* cost = plainLabel(QString(), 13, 800, argb(Kit::amber), box);
  cost->setObjectName(QStringLiteral("bases-reinforce-cost"));
  content->addWidget(cost);
  content->addSpacing(8);
  // The label and the send button are created after the sliders, so they are handed to the shared
  // choice here. Until then redraw skips them, as both pointers are empty.
  choice->cost = cost;
  choice->send = addDialogChoice(route, QStringLiteral("إلغاء"), QStringLiteral("bases-reinforce-no"),
                                 QStringLiteral("أرسل التعزيزات"), QStringLiteral("bases-reinforce-yes"), argb(Kit::teal));
  // Fills in the price and disables the button before the dialog appears. Nothing has been chosen
  // yet, so the order is empty and cannot be sent.
  redraw();
  showDialogRoute(context, route);
}

// Runs in two steps: a target on the map, then a dialog with the kind of target and the numbers.
// The order matters because the distance to the target decides which missile types the dialog may
// offer.
void _AbroadBase::_missileStrike(QWidget* context) {
  const ForeignBase* base = controller_ ? _basesFind(*controller_, view_.id) : nullptr;
  if (!base || !context) return;
  const std::optional<double> reach = baseMissileReach(*base);
  // No missile with a range and a stock above zero, so the map would refuse every target. The
  // toast tells the player how to bring missiles in.
  if (!reach) {
    showToast(context, QStringLiteral("لا صواريخ هجومية في القاعدة: انقلها من \"تعزيز القاعدة\""), true);
    return;
  }
  const QPointer<GameController> target = controller_;
  const ForeignBase snapshot = *base;
  const double km = *reach;
  MapPick pick{.prompt = QStringLiteral("اختر هدفاً لصواريخ القاعدة"),
               .validator = [target, snapshot, km](std::int64_t p) -> std::optional<QString> {
                 // An empty result lets the pick through, but without a controller the callback
                 // below stops at its own check, so no strike is sent.
                 if (!target) return std::nullopt;
                 return baseTargetRefusal(*target, snapshot, km, false, p);
               },
               .confirmLabel = QStringLiteral("اضرب هنا")};
  const QPointer<QWidget> from(context);
  const std::int64_t baseId = view_.id;
  pick_(kBasesPickZoom, std::move(pick), [from, target, baseId](std::int64_t province) {
    if (!from || !target) return;
    // The base is looked up again after the map, as days may have passed: it may be gone, banned,
    // or hold other missiles. The validator above works with the older copy.
    const ForeignBase* b = _basesFind(*target, baseId);
    if (!b) return;
    const GameState& s = target->state();
    const UnitMap usable = baseUsableMissiles(*b, s.atlasRef().distanceKm(b->province, static_cast<int>(province)));
    // Holds what the player has set: numbers by type and the kind of target, with military as the
    // first choice. The chips and the fire button are guarded because they belong to the dialog.
    struct Salvo {
      UnitMap counts;
      StrikeTarget kind = StrikeTarget::military;
      std::vector<QPointer<ChoiceChip>> chips;
      QPointer<QAbstractButton> fire;
    };
    auto salvo = std::make_shared<Salvo>();
    salvo->counts = baseStrikeStart(usable);
    auto redraw = [salvo] {
      bool any = false;
      for (const auto& [type, n] : salvo->counts) any = any || n > 0;
      if (salvo->fire) salvo->fire->setEnabled(any);
      // Selects the chip of the current kind and clears the rest, so the chips act as one choice.
      // Chip i belongs to entry i of kBasesTargets.
      for (std::size_t i = 0; i < salvo->chips.size(); ++i)
        if (salvo->chips[i]) salvo->chips[i]->setSelected(kBasesTargets[i] == salvo->kind);
    };
    const QString place = _basesProvince(s, static_cast<int>(province));
    const std::int64_t id = b->id;
    const QPointer<QWidget> guard(from);
    auto* route = new DialogRoute(true, [salvo, target, guard, province, place, id](const QVariant& value) {
      if (!value.isValid() || !value.toBool() || !stillShown(guard) || !target) return;
      UnitMap weapons;
      // Sliders moved back to zero stay in counts with the value 0. They are left out so that the
      // command lists just the types that are really fired.
      for (const auto& [type, n] : salvo->counts)
        if (n > 0) weapons.insertOrAssign(type, n);
      if (weapons.empty()) return;
      const std::string where = place.toStdString();
      // The base id goes into the command as the place of launch; the province is the target. The
      // place name is converted from QString because the command takes a standard string.
      runAct(guard, *target, GameCommand::strike(static_cast<int>(province), weapons, salvo->kind, where, id));
    });
    route->setObjectName(QStringLiteral("bases-strike"));
    QWidget* box = route->box();
    box->setFixedWidth(360);
    QBoxLayout* content = route->content();
    content->addWidget(_basesDialogTitle(QStringLiteral("ضربة من القاعدة على ") + place, QStringLiteral("bases-strike-title"), box));
    // A warning and not a barrier: the fire button stays usable, and breaking the ban has the
    // consequences the text names.
    if (b->banned)
      content->addWidget(wrappedLabel(QStringLiteral("تنبيه: الدولة المضيفة منعت الهجمات من هذه القاعدة. المخالفة تسيء للعلاقات وقد "
                                                     "تُغلق القاعدة."),
                                      12.5, 700, Kit::red, QStringLiteral("bases-strike-ban"), box));
    auto* kinds = new ChipWrap(6, box);
    kinds->setObjectName(QStringLiteral("bases-strike-kinds"));
    for (StrikeTarget kind : kBasesTargets) {
      auto* chip = new ChoiceChip({.label = strikeTargetLabel(kind),
                                   .selected = kind == salvo->kind,
                                   .onTap =
                                       [salvo, kind, redraw] {
                                         salvo->kind = kind;
                                         redraw();
                                       },
                                   .color = argb(Kit::red)},
                                  kinds);
      chip->setObjectName(QStringLiteral("bases-strike-kind-") + qtext(toName(kind)));
      salvo->chips.push_back(chip);
    }
    content->addWidget(kinds);
    for (const auto& [type, held] : usable) {
      const QString key = QStringLiteral("bases-strike-") + qtext(toName(type));
      const QString name = qtext(unitDef(type).name);
      auto* block = new QWidget(box);
      block->setObjectName(key);
      auto* col = new QVBoxLayout(block);
      col->setContentsMargins(0, 4, 0, 4);
      auto* line = new QHBoxLayout;
      line->addWidget(plainLabel(name, 14, 700, Qt::white, block), 1);
      // A plain copy for the callback to capture, in place of a name from the structured binding.
      const UnitType t = type;
      auto* count = new CountSlider({.value = salvo->counts.valueOr(type, 0),
                                     .maximum = held,
                                     .dialogTitle = QStringLiteral("كم ") + name + QStringLiteral("؟"),
                                     .onChanged =
                                         [salvo, t, redraw](qint64 v) {
                                           salvo->counts.insertOrAssign(t, v);
                                           redraw();
                                         },
                                     .sliderAtOne = true,
                                     .color = argb(Kit::red),
                                     .detached = true},
                                    block);
      _basesPlaceCount(count, key, line, col);
      content->addWidget(block);
    }
    content->addSpacing(8);
    salvo->fire = addDialogChoice(route, QStringLiteral("إلغاء"), QStringLiteral("bases-strike-no"), QStringLiteral("أطلق"),
                                  QStringLiteral("bases-strike-yes"), argb(Kit::red));
    // Needed after the chips, sliders and fire button exist, so that the button matches the
    // starting numbers. With usable missiles the dialog opens ready to fire.
    redraw();
    showDialogRoute(from, route);
  });
}

// Shorter than the missile strike: the whole wing flies, so there are no numbers to choose and the
// confirmation on the map sends the mission at once.
void _AbroadBase::_airStrike(QWidget* context, std::int64_t wing) {
  const ForeignBase* base = controller_ ? _basesFind(*controller_, view_.id) : nullptr;
  if (!base || !context) return;
  const QPointer<GameController> target = controller_;
  const ForeignBase snapshot = *base;
  MapPick pick{.prompt = QStringLiteral("اختر هدفاً لطيران القاعدة"),
               .validator = [target, snapshot](std::int64_t p) -> std::optional<QString> {
                 if (!target) return std::nullopt;
                 // Aircraft use one fixed reach for all bases, whatever the wing consists of. The
                 // distance is measured from the base's province.
                 return baseTargetRefusal(*target, snapshot, kBaseAircraftReachKm, true, p);
               },
               .confirmLabel = QStringLiteral("اقصف هنا")};
  const QPointer<QWidget> from(context);
  pick_(kBasesPickZoom, std::move(pick), [from, target, wing](std::int64_t province) {
    if (!from || !target) return;
    const QString name = _basesProvince(target->state(), static_cast<int>(province));
    // The wing was fixed when the button was pressed and is named by id alone. The target's name
    // is read just before, for the message shown on success.
    runAct(from, *target, GameCommand::wingMission(wing, AirMission::strike, province),
           {.success = QStringLiteral("انطلق طيران القاعدة لقصف ") + name});
  });
}

// ---- A foreign base on our soil -----------------------------------------------------------------

_HostedBase::_HostedBase(GameController& controller, QWidget* opener, const HostedBaseView& view, QWidget* parent)
    : QWidget(parent), controller_(&controller), opener_(opener), view_(view) {
  const QString key = QStringLiteral("bases-hosted-") + QString::number(view.id);
  setObjectName(key);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  QLabel* title = plainLabel(view.title, 14, 800, Qt::white, body);
  title->setObjectName(key + QStringLiteral("-title"));
  column->addWidget(title);
  column->addWidget(_basesChips(view.chips, key, body));
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  const QPointer<GameController> target(&controller);
  QPointer<_HostedBase> self(this);
  const QPointer<QWidget> from(opener);
  const std::int64_t id = view.id;
  const bool banned = view.banned;
  auto* ban = new GhostButton({.label = view.banLabel,
                               .action =
                                   [from, target, id, banned] {
                                     // Sends the opposite of the state the card was built with, so
                                     // one button both sets and lifts the ban. The page is rebuilt
                                     // when the game changes, and the next button then carries the
                                     // new state.
                                     if (from && target) runAct(from, *target, GameCommand::banBase(id, !banned));
                                   },
                               .icon = iconNamed(banned ? "lock_open" : "block"),
                               .color = argb(banned ? Kit::green : Kit::amber),
                               .compact = true},
                              body);
  ban->setObjectName(key + QStringLiteral("-ban"));
  buttons->addWidget(ban);
  // Stays empty unless the view allows closing, so the button then has nothing to run and its
  // label explains the condition. The rule itself is decided in basesView.
  std::function<void()> closeIt;
  if (view.closeEnabled)
    closeIt = [self] {
      if (self) self->close_();
    };
  auto* close = new PrimaryButton(
      {.label = view.closeLabel, .action = closeIt, .icon = iconNamed("gavel"), .color = argb(Kit::red), .compact = true}, body);
  close->setObjectName(key + QStringLiteral("-close"));
  buttons->addWidget(close);
  buttons->addStretch(1);
  column->addLayout(buttons);
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(_basesCard(body, view.banned ? Kit::red : Kit::violet, this));
}

// Asks before acting, because closing sends the foreign troops home and angers their country.
void _HostedBase::close_() {
  if (!controller_ || !opener_) return;
  const GameState& s = controller_->state();
  // Read from the live state for the question. If the base is no longer in the list the name stays
  // empty.
  QString owner;
  for (const ForeignBase& b : s.bases)
    if (b.id == view_.id) owner = qtext(s.nameOf(b.owner));
  const QPointer<GameController> target = controller_;
  const std::int64_t id = view_.id;
  QWidget* from = opener_;
  DialogService::current().confirm(from,
                                   {.title = QStringLiteral("إغلاق القاعدة"),
                                    .text = QStringLiteral("تُغلق قاعدة ") + owner +
                                            QStringLiteral(" وتعود قواتها وصواريخها إلى بلادها. ستغضب ") + owner +
                                            QStringLiteral("."),
                                    .accept = QStringLiteral("أغلقها"),
                                    .cancel = QStringLiteral("تراجع"),
                                    .acceptColor = argb(Kit::red)},
                                   whenShown(from, [from, target, id](bool yes) {
                                     // Acts on a clear yes alone, and tests the controller again
                                     // because the game may have ended while the question was
                                     // open.
                                     if (yes && target) runAct(from, *target, GameCommand::closeBase(id));
                                   }));
}

// ---- The new-base sheet -------------------------------------------------------------------------

_NewBase::_NewBase(GameController& controller, int host, std::vector<StrikeAim> places, QWidget* parent)
    : QWidget(parent), controller_(&controller), host_(host), places_(std::move(places)) {
  setObjectName(QStringLiteral("new-base"));
  // Must come before rebuild_, which takes the chosen kind and the chips from state_. The places
  // were fetched by startBaseAbroad and stay the same while the sheet is open.
  state_ = newBaseStart(controller, host);
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  scroll_ = new LivePage(this);
  scroll_->setObjectName(QStringLiteral("new-base-scroll"));
  frame->addWidget(scroll_);
  rebuild_();
}

// The kind changes the hint, the chips and the list of places, so the whole page is built again
// rather than patched.
void _NewBase::choose(BaseKind kind) {
  state_._kind = kind;
  rebuild_();
}

void _NewBase::rebuild_() {
  if (!controller_) return;
  view_ = newBaseView(*controller_, host_, places_, state_);
  auto* page = new QWidget(scroll_->place());
  page->setObjectName(QStringLiteral("new-base-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 10, 14, 18);
  column->setSpacing(10);
  QPointer<_NewBase> self(this);
  // The sheet's answer is a list of two numbers, the province and the position of the kind among
  // all BaseKind values. startBaseAbroad takes it apart in the same order, so the two must be
  // changed together.
  auto closeWith = [self](int province, BaseKind kind) {
    if (!self) return;
    if (SheetRoute* route = SheetRoute::of(self)) route->close(QVariantList{province, static_cast<int>(enumIndex(kind))});
  };

  column->addWidget(new SectionTitle(QStringLiteral("نوع القاعدة"), iconNamed("category"), nullptr, {}, page));
  auto* kinds = new ChipWrap(6, page);
  kinds->setObjectName(QStringLiteral("new-base-kinds"));
  for (const NewBaseKindChip& k : view_.kinds) {
    const BaseKind kind = k.kind;
    auto* chip = new ChoiceChip({.label = k.label,
                                 .selected = k.selected,
                                 .onTap =
                                     [self, kind] {
                                       if (self) self->choose(kind);
                                     },
                                 .color = argb(Kit::teal)},
                                kinds);
    chip->setObjectName(QStringLiteral("new-base-kind-") + qtext(toName(kind)));
  }
  column->addWidget(kinds);
  column->addWidget(wrappedLabel(view_.kindLine, 12.5, 500, Kit::grey, QStringLiteral("new-base-kind-line"), page));
  if (!view_.portLabel.isEmpty()) {
    // The province -1 marks a request for a port treaty instead of a place. The kind beside it
    // fills the second position and is not read in that case.
    auto* port = new GhostButton({.label = view_.portLabel,
                                  .action = [closeWith] { closeWith(-1, BaseKind::shipyard); },
                                  .icon = iconNamed("directions_boat"),
                                  .color = argb(Kit::sky),
                                  .expand = true},
                                 page);
    port->setObjectName(QStringLiteral("new-base-port"));
    column->addWidget(port);
  }
  column->addWidget(new SectionTitle(QStringLiteral("أين؟"), iconNamed("place"), nullptr, {}, page));
  for (const NewBasePlace& p : view_.places) {
    const int province = p.province;
    auto* row = new EraCardButton([closeWith, self, province] {
      // Takes the kind at the moment of the tap. Every change of kind rebuilds the rows, so the
      // list on screen fits it.
      if (self) closeWith(province, self->state_._kind);
    }, page);
    row->setObjectName(QStringLiteral("new-base-place-") + QString::number(province));
    row->setText(p.title);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(10);
    line->addWidget(new IconView(iconNamed(p.capital ? "account_balance" : "location_city"), 22, argb(Kit::teal), row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(plainLabel(p.title, 14, 800, Qt::white, row));
    texts->addWidget(plainLabel(p.subtitle, 12, 500, argb(Kit::grey), row));
    line->addLayout(texts, 1);
    line->addWidget(plainLabel(QStringLiteral("ابنِ هنا"), 13, 800, argb(Kit::teal), row));
    column->addWidget(row);
  }
  column->addStretch(1);
  scroll_->setPage(page);
}

// ---- The flows ----------------------------------------------------------------------------------

void showBasesSheet(QWidget* context, GameController& controller, std::function<void()> done) {
  showPanelSheet(
      context, controller, 0.92,
      [](GameController& controller) -> QWidget* {
        // The page follows the controller by itself through _Bases, so the surrounding sheet needs
        // no refresh of its own.
        return namedGameSheet(QStringLiteral("bases-sheet"), {.title = QStringLiteral("قواعدنا العسكرية"),
                                                              .icon = iconNamed("fort"),
                                                              .iconColor = argb(Kit::teal),
                                                              .child = new _Bases(controller)});
      },
      std::move(done));
}

// Reports the chosen treaty through done, or an empty value when the player backs out or the
// dialog cannot be shown. It may call done at once, before returning, so callers must be ready for
// that.
void _whichTreaty(QWidget* context, GameController& controller, int host,
                  std::function<void(std::optional<TreatyType>)> done) {
  // Without a coast on the host's side a port makes no sense, so the question is skipped and base
  // rights are taken.
  if (!controller.sim().geo().hasCoast(host)) return done(TreatyType::baseRights);
  const std::vector<BaseTreatyOption> options = baseTreatyOptions(controller, host);
  auto* route = new DialogRoute(true, [options, done](const QVariant& value) {
    if (!value.isValid()) return done(std::nullopt);
    const int i = value.toInt();
    // Guards the index before it is used. The list is the copy captured above, the same one the
    // cards were drawn from.
    if (i < 0 || static_cast<std::size_t>(i) >= options.size()) return done(std::nullopt);
    done(options[static_cast<std::size_t>(i)].type);
  });
  route->setObjectName(QStringLiteral("bases-treaty"));
  QWidget* box = route->box();
  box->setFixedWidth(380);
  QBoxLayout* content = route->content();
  content->addWidget(_basesDialogTitle(QStringLiteral("أي معاهدة مع ") + qtext(controller.state().nameOf(host)) +
                                           QStringLiteral("؟"),
                                       QStringLiteral("bases-treaty-title"), box));
  content->addSpacing(8);
  int i = 0;
  for (const BaseTreatyOption& o : options) {
    const int index = i++;
    auto* card = new EraCardButton([route, index] { route->close(index); }, box);
    card->setObjectName(QStringLiteral("bases-treaty-") + qtext(toName(o.type)));
    card->setText(o.title);
    auto* texts = new QVBoxLayout(card);
    texts->setContentsMargins(12, 10, 12, 10);
    texts->setSpacing(2);
    texts->addWidget(plainLabel(o.title, 14, 900, Qt::white, card));
    QLabel* line = plainLabel(o.line, 12, 500, argb(Kit::grey), card);
    line->setWordWrap(true);
    texts->addWidget(line);
    content->addWidget(card);
  }
  auto* cancel = new TextButton({.label = QStringLiteral("إلغاء"), .action = [route] { route->close(); }}, box);
  cancel->setObjectName(QStringLiteral("bases-treaty-cancel"));
  content->addWidget(cancel);
  // If the dialog does not open, its callback cannot be relied on to answer, so the empty answer
  // is given here.
  if (!showDialogRoute(context, route)) done(std::nullopt);
}

// Offers the host a treaty at one of three daily fees. Every way out either calls done or passes
// it on to startBaseAbroad, so a caller waiting for the end of the flow is not left hanging.
void _askRights(QWidget* context, GameController& controller, int host, TreatyType type, std::function<void()> done) {
  // Gives done something to call, so the paths below need no test for an empty function.
  if (!done) done = [] {};
  const BaseFeeAsk ask = baseFeeAsk(controller, host, type);
  const QPointer<QWidget> guard(context);
  const QPointer<GameController> target(&controller);
  const std::vector<BaseFeePreset> presets = ask.presets;
  const bool hidden = ask.chanceHidden;
  auto* route = new DialogRoute(true, [guard, target, host, type, presets, hidden, done](const QVariant& value) {
    if (!value.isValid() || !stillShown(guard) || !target) return done();
    const int i = value.toInt();
    if (i < 0 || static_cast<std::size_t>(i) >= presets.size()) return done();
    const double fee = presets[static_cast<std::size_t>(i)].fee;
    // Sent quietly because the answer is told by the toasts below, in words that fit a treaty. The
    // fee comes from the presets captured when the dialog was drawn, so the player offers the sum
    // that was on the button.
    runAct(guard, *target, GameCommand::treaty(host, _basesDraft(type, fee)), {.quiet = true})
        .then(QCoreApplication::instance(), [guard, target, host, hidden, done](bool ok) {
          // The continuation is bound to the application object and not to the widget, so it still
          // runs and reaches done if the sheet was closed while the command was on its way.
          if (!ok || !stillShown(guard) || !target) return done();
          const int player = target->state().player;
          const QString name = qtext(target->state().nameOf(host));
          if (target->sim().deploy().baseTreaty(player, host)) {
            showToast(guard, name + QStringLiteral(" وافقت! اختر الآن مكان القاعدة"));
            // Starts the flow again with the treaty in place, which now leads to the choice of a
            // location. done goes along and is not called here, because the flow has not ended
            // yet.
            return startBaseAbroad(guard, *target, host, done);
          }
          // With the chance hidden, a person has to answer, so a missing treaty means no reply yet
          // and not a refusal.
          if (hidden)
            showToast(guard, QStringLiteral("أُرسل الطلب، انتظر ردهم"));
          else
            showToast(guard, name + QStringLiteral(" رفضت. جرّب رسوماً أعلى أو حسّن العلاقات"), true);
          done();
        });
  });
  route->setObjectName(QStringLiteral("bases-fee"));
  QWidget* box = route->box();
  box->setFixedWidth(400);
  QBoxLayout* content = route->content();
  content->addWidget(_basesDialogTitle(ask.title, QStringLiteral("bases-fee-title"), box));
  content->addSpacing(6);
  content->addWidget(dialogText(ask.text, QStringLiteral("bases-fee-text"), box));
  content->addSpacing(8);
  int i = 0;
  for (const BaseFeePreset& p : ask.presets) {
    const int index = i++;
    auto* line = new QHBoxLayout;
    auto* button = new GhostButton({.label = p.label, .action = [route, index] { route->close(index); }, .expand = true}, box);
    button->setObjectName(QStringLiteral("bases-fee-") + QString::number(index));
    line->addWidget(button, 1);
    if (!p.chance.isEmpty()) {
      QLabel* chance = plainLabel(p.chance, 14, 900, argb(Kit::amber), box);
      chance->setObjectName(QStringLiteral("bases-fee-chance-") + QString::number(index));
      line->addWidget(chance);
    }
    content->addLayout(line);
  }
  auto* cancel = new TextButton({.label = QStringLiteral("إلغاء"), .action = [route] { route->close(); }}, box);
  cancel->setObjectName(QStringLiteral("bases-fee-cancel"));
  content->addWidget(cancel);
  // Ends the flow when the dialog could not be opened.
  if (!showDialogRoute(context, route)) done();
}

// Entry to founding a base, used by the bases sheet, by the navigator and again after a treaty was
// accepted. done marks the end of the flow; it tells nothing about whether a base was built.
void startBaseAbroad(QWidget* context, GameController& controller, int country, std::function<void()> done) {
  if (!done) done = [] {};
  const GameState& s = controller.state();
  // The country may come from a navigation entry, so it is checked before it serves as an index.
  // The player's own country is refused as well.
  if (country < 0 || static_cast<std::size_t>(country) >= s.countries.size() || country == s.player) return done();
  const QPointer<QWidget> guard(context);
  const QPointer<GameController> target(&controller);
  // Without a treaty the flow turns to the treaty dialogs and leaves this function. It comes back
  // through _askRights once the host has agreed.
  if (!controller.sim().deploy().baseTreaty(s.player, country)) {
    _whichTreaty(context, controller, country, [guard, target, country, done](std::optional<TreatyType> type) {
      if (!type || !stillShown(guard) || !target) return done();
      _askRights(guard, *target, country, *type, done);
    });
    return;
  }
  std::vector<StrikeAim> places = strikeAimsOf(controller, country);
  SheetRoute* sheet = showGameSheet(
      context,
      [target, country, places](SheetRoute&) -> QWidget* {
        if (!target) return new QWidget;
        auto* body = new _NewBase(*target, country, places);
        // The title is taken from the body, which computed its view in the constructor. The body
        // therefore has to exist before the sheet is described.
        return namedGameSheet(QStringLiteral("new-base-sheet"), {.title = body->view().title,
                                                                 .icon = iconNamed("add_business"),
                                                                 .iconColor = argb(Kit::teal),
                                                                 .child = body});
      },
      0.85,
      [guard, target, country, done](std::optional<QVariant> value) {
        if (!value || !stillShown(guard) || !target) return done();
        const QVariantList pair = value->toList();
        // Accepts just the two-part answer that _NewBase gives when it closes the sheet. Something
        // else ends the flow without a command.
        if (pair.size() != 2) return done();
        const int province = pair[0].toInt();
        // The port button was pressed: ask for that treaty, and return here afterwards if the host
        // agrees.
        if (province < 0) return _askRights(guard, *target, country, TreatyType::navalPort, done);
        const auto kinds = allValues<BaseKind>();
        const int k = pair[1].toInt();
        // The number is a position in allValues, matching enumIndex on the sending side, and is
        // checked before use as an index.
        if (k < 0 || static_cast<std::size_t>(k) >= kinds.size()) return done();
        runAct(guard, *target, GameCommand::buildBase(province, kinds[static_cast<std::size_t>(k)]));
        // Called as soon as the order is handed over, without waiting for its result. runAct was
        // given the guard and the controller and handles the outcome on its own.
        done();
      });
  // No sheet means no answer will come, so the flow is ended here.
  if (!sheet) done();
}

void registerBasesSheet(Navigator& navigator) {
  // Makes both flows reachable as navigator entries. The second needs a small wrapper, because the
  // country travels inside the entry and is narrowed to int; startBaseAbroad then checks its
  // range.
  addGameEntry<ShowBasesSheet>(navigator, showBasesSheet);
  addGameEntry<StartBaseAbroad>(
      navigator, [](QWidget* window, GameController& controller, const StartBaseAbroad& entry, auto done) {
        startBaseAbroad(window, controller, static_cast<int>(entry.country), done);
      });
}

}  // namespace dravik
