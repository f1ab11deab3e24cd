// Crossing the sea: the lift of a country's ships, convoy trips, the checks
// before a voyage, the voyage order and landings on enemy soil.

#include <algorithm>
#include <cmath>

#include "data/world_atlas.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/navy_air/naval_system.h"
#include "engine/war/geography_system.h"
#include "engine/war/military_system.h"
#include "rules/units.h"

namespace dravik {

namespace {

// Added only to transport lift in convoyTrips. A landing gets no such allowance, so without
// amphibious ships it has no lift at all.
constexpr std::int64_t kLiftBeyondShips = 4000;  // every country can ship this many soldiers without ships
constexpr int kMostTrips = 6;
constexpr double kTransportShare = 0.15;  // lift one soldier takes on a transport
constexpr double kAssaultShare = 0.25;    // and in a landing
// Applied to each unit type and rounded down, so small stacks lose nothing: 16 units give 0.96 and
// lose none, 17 give 1.02 and lose one.
constexpr double kLandingLoss = 0.06;

// An index that is negative or past the atlas counts as not coastal. seaCheck relies on this to
// refuse a bad destination before it indexes the province list.
bool coastal(const Sim& sim, int province) {
  return province >= 0 && static_cast<std::size_t>(province) < sim.atlas().provinces.size() &&
         sim.atlas().provinces[static_cast<std::size_t>(province)].coastal;
}

}  // namespace

// Adds transport times count over the fleets the country owns. For an assault only amphibious
// ships count, so the same navy can have ample transport lift and no landing lift.
std::int64_t MilitarySystem::seaLift(int country, bool assault) const {
  std::int64_t lift = 0;
  for (const Fleet& fleet : sim_.state.fleets) {
    if (fleet.owner != country) continue;
    for (const auto& [type, count] : fleet.units)
      if (!assault || type == UnitType::amphibiousShip) lift += unitDef(type).transport * count;
  }
  return lift;
}

// Divides the lift the soldiers take by the lift of one trip and rounds up. With no ships, 100000
// soldiers take 15000 of lift against 4000, so 3.75 becomes 4 trips; 200000 would need 8, which is
// over the limit and gives 0. Callers must read 0 as impossible, not as no trips needed.
int MilitarySystem::convoyTrips(const Army& army, bool assault) const {
  const std::int64_t lift = assault ? seaLift(army.owner, true) : seaLift(army.owner) + kLiftBeyondShips;
  // Ends a landing without amphibious ships here, before the division by lift below.
  if (lift < 1) return 0;
  const auto soldiers = static_cast<double>(std::max<std::int64_t>(army.soldiers(), 1));
  const double trips = std::max(
      1.0, std::ceil(soldiers * (assault ? kAssaultShare : kTransportShare) / static_cast<double>(lift)));
  return trips > kMostTrips ? 0 : static_cast<int>(trips);
}

// Returns the first reason to refuse, or none. Without from, the place of departure is not
// checked. The destination is tested before the war state, because scarred land is closed to
// friend and enemy alike.
std::optional<std::string> MilitarySystem::seaCheck(const Army& army, int province,
                                                    std::optional<int> from) const {
  const GameState& s = sim_.state;
  if (from && !coastal(sim_, *from)) return "يجب أن يكون الجيش في إقليم ساحلي";
  if (!coastal(sim_, province)) return "الوجهة ليست ساحلية";
  const ProvinceState& target = s.provinces[static_cast<std::size_t>(province)];
  if (target.nuclearScar) return std::string(kGreyLandText);
  // A negative controller means nobody holds the province: it is neither hostile nor subject to
  // the right of entry, so only transport lift matters.
  const int c = target.controller();
  const bool hostile = c >= 0 && s.atWar(army.owner, c);
  if (!hostile) {
    // A base of the army's owner in that very province is enough to land there, even without a
    // general right to enter the country.
    if (c >= 0 && !s.canEnter(army.owner, c) && !s.baseAt(army.owner, province))
      return "لا تملك حق دخول أراضي " + s.nameOf(c);
    if (convoyTrips(army, false) == 0) return "سفن النقل لا تكفي حتى على 6 رحلات: قسّم الجيش أو ابنِ سفن نقل";
    return std::nullopt;
  }
  const std::int64_t assaultLift = seaLift(army.owner, true);
  if (assaultLift < 1) return "تحتاج سفن إنزال برمائي لتنزل على أرض العدو";
  if (convoyTrips(army, true) == 0) {
    // The lift that would just do in the most trips allowed, for the message: 120000 soldiers take
    // 30000, so 5000 is needed over 6 trips.
    const double needed =
        static_cast<double>(std::max<std::int64_t>(army.soldiers(), 1)) * kAssaultShare / kMostTrips;
    return "سفن الإنزال لا تكفي حتى على " + std::to_string(kMostTrips) + " رحلات (" + _fmt(assaultLift) +
           " من " + _fmt(std::llround(needed)) + "): قسّم الجيش أو ابنِ سفن إنزال";
  }
  if (!sim_.naval().hasNavalSuperiority(army.owner, c)) return "لا تملك تفوقاً بحرياً على " + s.nameOf(c);
  return std::nullopt;
}

std::optional<std::string> MilitarySystem::voyageCheck(const Army& army, int province) const {
  // A voyage under way is not turned round at sea.
  if (army.seaTarget >= 0) return "الجيش في البحر";
  if (std::optional<std::string> blocker = sim_.geo().navyBlocker(army.owner)) return blocker;
  return seaCheck(army, province, army.province);
}

// startVoyage checks nothing itself, so the order to sail is given only after voyageCheck finds no
// objection.
std::optional<std::string> MilitarySystem::transportArmy(Army& army, int province) {
  if (std::optional<std::string> refusal = voyageCheck(army, province)) return refusal;
  startVoyage(army, province);
  return std::nullopt;
}

void MilitarySystem::startVoyage(Army& army, int province) {
  GameState& s = sim_.state;
  const int c = s.provinces[static_cast<std::size_t>(province)].controller();
  const bool hostile = c >= 0 && s.atWar(army.owner, c);
  const double km = sim_.atlas().distanceKm(army.province, province);
  // convoyTrips gives 0 when the ships cannot manage, which would make the voyage length negative
  // below; at least one trip keeps it positive.
  const int trips = std::max(1, convoyTrips(army, hostile));
  // The land march is dropped, so no old path or partial progress is left on the army when it
  // sails.
  army.path.clear();
  army.moveProgress = 0;
  army.legDays = 0;
  army.seaTarget = province;
  // Ships sail back between trips but not after the last, so 3 trips make 5 crossings. At 1300 km
  // one crossing takes 1300 / 650 + 2 = 4 days, and the voyage 20.
  army.seaDaysLeft = army.transitDays = (km / 650 + 2) * (2 * trips - 1);
  army.transitFrom = army.province;
  // Records the war state on departure. _landUnderFire asks for the controller again, since the
  // province may have changed hands or peace may have come meanwhile.
  army.amphibious = hostile;
  army.airlift = false;
  sim_.index.rebuild();
}

// Settles a landing in one of three ways: no enemy holds the province any more, warships cover the
// landing, or the army lands without enough cover. Only the last costs units; all three lower
// organization.
void MilitarySystem::_landUnderFire(Army& army) {
  const GameState& s = sim_.state;
  const int p = army.province;
  const int c = s.provinces[static_cast<std::size_t>(p)].controller();
  if (c < 0 || !s.atWar(army.owner, c)) {
    army.organization *= 0.75;
    return;
  }
  const std::string& place = sim_.atlas().provinces[static_cast<std::size_t>(p)].nameAr;
  const auto [ours, theirs] = sim_.naval().localPower(army.owner, c, p);
  // Requiring some power of our own keeps an empty sea, 0 against 0, from counting as an escort.
  if (ours > 0 && ours >= theirs) {
    army.organization *= 0.85;
    sim_.notify(army.owner, SimNotice(NoticeKind::war,
                                      "أسطولنا رافق الإنزال في " + place + " وحمى الجنود: نزلوا بخسائر قليلة",
                                      {.province = p}));
    return;
  }
  army.organization *= 0.6;
  // Losses are gathered first and applied afterwards, so army.add never changes the units while
  // they are being walked.
  std::vector<std::pair<UnitType, std::int64_t>> losses;
  for (const auto& [type, count] : army.units) {
    const auto lost = static_cast<std::int64_t>(std::floor(static_cast<double>(count) * kLandingLoss));
    if (lost >= 1 && unitDef(type).domain == UnitDomain::land) losses.emplace_back(type, lost);
  }
  std::int64_t soldiersLost = 0;
  for (const auto& [type, lost] : losses) {
    army.add(type, -lost);
    // Only infantry is named in the message, though other land units may be lost too.
    if (type == UnitType::infantry) soldiersLost = lost;
  }
  invalidatePower();
  const CountedForm lostForm = countedForm(soldiersLost, nouns::soldier, CountCase::after);
  const std::string lostText =
      (lostForm.digits ? _fmt(soldiersLost) + " " : std::string()) + std::string(lostForm.noun);
  sim_.notify(army.owner, SimNotice(NoticeKind::war,
                                    "نزلت " + army.name + " في " + place + " دون مرافقة بحرية كافية: خسرت " +
                                        lostText + " وتنظيمها. أرسل أسطولاً حربياً قريباً قبل الإنزال القادم",
                                    {.province = p, .alert = true}));
}

}  // namespace dravik
