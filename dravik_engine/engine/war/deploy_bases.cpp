// Military bases on another country's land: building them under a treaty, the
// host's ban on attacks launched from them, and their closing, after which
// their forces go home.
#include <algorithm>
#include <cstddef>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/core/texts.h"
#include "engine/war/deploy_system.h"
#include "engine/war/geography_system.h"
#include "engine/war/military_system.h"
#include "model/enum_table.h"
#include "model/json_util.h"

namespace dravik {

namespace {

// What one kind of base costs, in millions, and how many days pass between the order and the base
// being ready.
struct KindRow {
  const char* label;
  double cost;
  int readyDays;
};

// By BaseKind: army, air, naval, shipyard.
constexpr KindRow kKinds[] = {
    {"قاعدة برية", 150, 45}, {"قاعدة جوية", 300, 45}, {"قاعدة بحرية", 400, 45}, {"حوض بناء سفن", 4000, 540}};
// Checks only the number of rows. Reordering BaseKind still compiles but gives the kinds each
// other's label, cost and building time.
static_assert(std::size(kKinds) == enumCount<BaseKind>);

// Counted per owner and host over all kinds, including bases still being built.
constexpr int kBasesPerHost = 3;

const KindRow& row(BaseKind kind) {
  return kKinds[enumIndex(kind)];
}

// A naval base, or a question about no particular kind, accepts either treaty. A shipyard needs
// navalPort, while army and air bases need baseRights.
bool fits(TreatyType type, std::optional<BaseKind> kind) {
  if (!kind || *kind == BaseKind::naval)
    return type == TreatyType::baseRights || type == TreatyType::navalPort;
  if (*kind == BaseKind::shipyard) return type == TreatyType::navalPort;
  return type == TreatyType::baseRights;
}

std::string quotedTreaty(TreatyType type) {
  return "\"" + treatyNames().at(type) + "\"";
}

}  // namespace

std::string_view DeploySystem::baseLabel(BaseKind kind) {
  return row(kind).label;
}

double DeploySystem::baseCost(BaseKind kind) {
  return row(kind).cost;
}

int DeploySystem::baseReadyDays(BaseKind kind) {
  return row(kind).readyDays;
}

// Direction matters: side a of the treaty is the base's owner and side b the host, so a treaty
// signed the other way round does not count. The pointer refers into the state's treaty list and
// lasts only while that list is unchanged.
const Treaty* DeploySystem::baseTreaty(int owner, int host, std::optional<BaseKind> kind) const {
  for (const Treaty& t : sim_.state.treaties)
    if (t.active && t.a == owner && t.b == host && fits(t.type, kind)) return &t;
  return nullptr;
}

std::vector<BaseKind> DeploySystem::baseKinds(int owner, int host) const {
  std::vector<BaseKind> kinds;
  for (BaseKind kind : allValues<BaseKind>()) {
    if (!baseTreaty(owner, host, kind)) continue;
    // Only navalPort fits a shipyard, so asking for a shipyard treaty tests for navalPort. A
    // country without a coast that holds baseRights alone is offered army and air bases but no
    // naval one; with navalPort it gets the naval base too. buildBase repeats this rule.
    if (kind == BaseKind::naval && !sim_.geo().hasCoast(owner) &&
        !baseTreaty(owner, host, BaseKind::shipyard))
      continue;
    kinds.push_back(kind);
  }
  return kinds;
}

// Returns the refusal text, or nothing once the base is ordered. No state changes until all checks
// have passed, and the treasury is charged in full at the start of the work.
std::optional<std::string> DeploySystem::buildBase(int country, int province, BaseKind kind) {
  GameState& s = sim_.state;
  const ProvinceState& land = s.provinces.at(static_cast<std::size_t>(province));
  const int host = land.controller();
  if (host < 0) return "أرض محايدة";
  if (host == country) return "هذه أرضنا: ابنِ القاعدة من قائمة البناء في الإقليم";
  // Treaties are looked up with the controller as host, so an occupier must not pass for the
  // rightful owner.
  if (host != land.owner) return "الإقليم محتل حالياً";
  const std::string hostName = s.nameOf(host);
  const std::string label = row(kind).label;
  if (!baseTreaty(country, host, kind)) {
    const std::string treaty =
        kind == BaseKind::shipyard ? quotedTreaty(TreatyType::navalPort) : "\"قاعدة عسكرية\"";
    return "تحتاج أولاً معاهدة " + treaty + " مع " + hostName;
  }
  const bool naval = kind == BaseKind::naval || kind == BaseKind::shipyard;
  if (naval && !sim_.atlas().provinces.at(static_cast<std::size_t>(province)).coastal)
    return label + " تحتاج إقليماً ساحلياً";
  if (kind == BaseKind::naval && !sim_.geo().hasCoast(country) &&
      !baseTreaty(country, host, BaseKind::shipyard))
    return "دولتنا بلا بحر: القاعدة البحرية تحتاج معاهدة " + quotedTreaty(TreatyType::navalPort) + " مع " +
           hostName;
  const auto mine = [&](const ForeignBase& b) { return b.owner == country; };
  // Only the same kind is a duplicate: an army base and an air base may share a province.
  if (std::any_of(s.bases.begin(), s.bases.end(),
                  [&](const ForeignBase& b) { return mine(b) && b.province == province && b.kind == kind; }))
    return "لدينا " + label + " هنا بالفعل";
  if (std::count_if(s.bases.begin(), s.bases.end(),
                    [&](const ForeignBase& b) { return mine(b) && b.host == host; }) >= kBasesPerHost)
    return "الحد الأقصى " + std::to_string(kBasesPerHost) + " قواعد في " + hostName;
  CountryState& c = s.countries.at(static_cast<std::size_t>(country));
  const double cost = baseCost(kind);
  if (c.treasury < cost) return "الخزينة لا تكفي (" + wholeNumber(cost) + " مليون)";

  c.treasury -= cost;
  // Ordered on day 100, an army base is ready on day 145. baseAtProvince and reinforceBase ignore
  // or refuse it before then, and daily announces it on that very day.
  s.bases.emplace_back(s.newId(), country, host, province, kind,
                       static_cast<int>(s.day) + row(kind).readyDays);
  sim_.index.rebuild();
  return std::nullopt;
}

// Several kinds may stand in one province; the first ready one in list order is returned, and
// nullptr when there is none. Adding or removing bases can invalidate the pointer.
ForeignBase* DeploySystem::baseAtProvince(int country, int province) {
  // A base still being built is not there yet.
  for (ForeignBase& base : sim_.state.bases)
    if (base.owner == country && base.province == province && base.readyDay <= sim_.state.day) return &base;
  return nullptr;
}

// Matching the host as well as the id keeps a country from banning or closing a base on someone
// else's land.
ForeignBase* DeploySystem::_hostedBase(int host, std::int64_t baseId) {
  for (ForeignBase& base : sim_.state.bases)
    if (base.id == baseId && base.host == host) return &base;
  return nullptr;
}

// First step towards closing a base: the ban makes attackFromBase count breaches, and closeBase
// needs at least one. Repeating a ban keeps the breaches already counted.
std::optional<std::string> DeploySystem::banBase(int host, std::int64_t baseId, bool on) {
  GameState& s = sim_.state;
  ForeignBase* base = _hostedBase(host, baseId);
  if (!base) return "القاعدة غير موجودة على أرضنا";
  base->banned = on;
  // A lifted ban forgives the earlier breaches: closing needs a new one.
  if (!on) base->violations = 0;
  const std::string place = _provinceName(base->province);
  if (on) {
    const bool player = base->owner == s.player;
    sim_.notify(base->owner, SimNotice(NoticeKind::danger,
                                       s.nameOf(host) + " تمنع أي هجوم من قاعدتنا في " + place +
                                           ". المخالفة تعطيها حق إغلاق القاعدة وطرد قواتنا",
                                       {.province = base->province, .pause = player, .alert = player}));
  } else {
    sim_.notify(base->owner,
                SimNotice(NoticeKind::diplomacy, s.nameOf(host) + " رفعت المنع عن قاعدتنا في " + place,
                          {.province = base->province}));
  }
  return std::nullopt;
}

// Records an attack and tells the host; it does not stop one, even under a ban. The target is
// named after its controller at the time of the call, so call it before the province can change
// hands.
void DeploySystem::attackFromBase(ForeignBase& base, int province, std::string_view description) {
  GameState& s = sim_.state;
  base.lastAttack = static_cast<int>(s.day);
  const std::string target = _provinceName(province) + " (" +
                             s.nameOf(s.provinces.at(static_cast<std::size_t>(province)).controller()) + ")";
  const std::string owner = s.nameOf(base.owner);
  if (base.banned) {
    base.violations += 1;
    const bool player = base.host == s.player;
    sim_.notify(base.host,
                SimNotice(NoticeKind::danger,
                          owner + " خالفت منعنا وشنّت " + std::string(description) + " على " + target +
                              " من قاعدتها على أرضنا. يمكنك الآن إغلاق القاعدة وطرد قواتها",
                          {.province = base.province, .pause = player, .alert = player}));
    s.addRelation(base.host, base.owner, -8);
    // A breach has already sent the host a danger notice, so the milder warning below is only for
    // bases without a ban.
    return;
  }
  sim_.notify(base.host, SimNotice(NoticeKind::warning,
                                   owner + " شنّت " + std::string(description) + " على " + target +
                                       " من قاعدتها على أرضنا. يمكنك منع الهجمات من القاعدة",
                                   {.province = base.province, .alert = true}));
}

std::optional<std::string> DeploySystem::closeBase(int host, std::int64_t baseId) {
  GameState& s = sim_.state;
  ForeignBase* base = _hostedBase(host, baseId);
  if (!base) return "القاعدة غير موجودة على أرضنا";
  // Both conditions are needed: a ban alone closes nothing, and attacks made before the ban add no
  // violations.
  if (!base->banned || base->violations <= 0)
    return "يمكنك الإغلاق فقط بعد منع الهجمات ومخالفة صاحب القاعدة للمنع";
  // Copied now because _evict removes the record, after which `base` must not be used. The
  // relation loss and the news below still need both values.
  const int owner = base->owner;
  const int province = base->province;
  const std::string hostName = s.nameOf(host);
  _evict(*base, "أغلقت " + hostName + " قاعدتنا في " + _provinceName(province) +
                    " بعد مخالفة المنع. عادت قواتنا إلى الوطن");
  s.addRelation(host, owner, -15);
  s.addNews(NewsItem(s.day, NewsKind::military, hostName + " تطرد قوات " + s.nameOf(owner) + " وتغلق قاعدتها",
                     {.countries = {host, owner}, .importance = 2, .province = province}));
  return std::nullopt;
}

// Closes bases whose grounds have gone and announces finished ones. The order of the tests picks
// the reason shown: when war has broken out and the province has also changed hands, the owner
// reads about the war.
void DeploySystem::daily() {
  GameState& s = sim_.state;
  if (s.bases.empty()) return;
  // The loop walks a copy because _evict erases from the live list. Each base to be closed is then
  // looked up again by id, since positions shift as records go.
  const std::vector<ForeignBase> bases = s.bases;
  bool evicted = false;
  for (const ForeignBase& base : bases) {
    const int controller = s.provinces.at(static_cast<std::size_t>(base.province)).controller();
    std::optional<std::string> reason;
    if (s.atWar(base.owner, base.host)) {
      reason = "الحرب مع " + s.nameOf(base.host);
    } else if (controller == base.host && !baseTreaty(base.owner, base.host, base.kind)) {
      reason = "انتهت معاهدة القاعدة";
    } else if (controller != base.host) {
      reason = "تغيّرت السيطرة على الإقليم";
    }
    const std::string place = std::string(baseLabel(base.kind)) + " في " + _provinceName(base.province);
    if (reason) {
      auto it =
          std::find_if(s.bases.begin(), s.bases.end(), [&](const ForeignBase& b) { return b.id == base.id; });
      if (it == s.bases.end()) continue;
      _evict(*it, "أُغلقت " + place + ": " + *reason);
      evicted = true;
    } else if (base.readyDay == s.day) {
      sim_.notify(base.owner,
                  SimNotice(NoticeKind::success, "اكتمل بناء " + place + " (" + s.nameOf(base.host) + ")",
                            {.province = base.province}));
    }
  }
  if (!evicted) return;
  sim_.index.rebuild();
  MilitarySystem& military = sim_.military();
  // Runs once after the loop, however many bases closed, so that it works on the final list of
  // bases and a fresh index.
  for (const CountryState& c : s.countries)
    if (c.alive) military.repatriate(c.index);
}

// Removes the base and sends the owner's forces in its province home, or into the depot where no
// home is left for them. `text` is read only at the end, after the record is erased, so it must
// not point into that record.
void DeploySystem::_evict(ForeignBase& base, std::string_view text) {
  GameState& s = sim_.state;
  // The record goes first; everything below works on this copy.
  const ForeignBase gone = base;
  std::erase_if(s.bases, [&](const ForeignBase& b) { return b.id == gone.id; });
  CountryState& owner = s.countries.at(static_cast<std::size_t>(gone.owner));
  for (const auto& [type, count] : gone.missiles) owner.addDepot(type, count);

  const int capital = sim_.atlas().countries.at(static_cast<std::size_t>(gone.owner)).capitalProvince;
  // Decides the fate of the armies: with the capital in hand they move there whole, otherwise
  // their units go into the depot and the armies are dissolved.
  const bool holdsCapital = s.provinces.at(static_cast<std::size_t>(capital)).controller() == gone.owner;
  // Generic so that one test serves both wings and fleets, which share the `owner` and `base`
  // fields. Armies have a province instead and need `leaving`.
  const auto here = [&](const auto& force) {
    return force.owner == gone.owner && force.base == gone.province;
  };
  const auto toDepot = [&](const UnitMap& units) {
    for (const auto& [type, count] : units) owner.addDepot(type, count);
  };
  // Armies under way are not in the province; the rest go to the capital while we hold it.
  const auto leaving = [&](const Army& a) {
    return a.owner == gone.owner && a.province == gone.province && a.seaTarget < 0;
  };
  for (Army& army : s.armies) {
    if (!leaving(army)) continue;
    if (holdsCapital) {
      army.province = capital;
      // The old route and landing orders started from the lost province and would make no sense
      // from the capital.
      army.path.clear();
      army.embarkAt = -1;
      army.landingGoal = -1;
    } else {
      toDepot(army.units);
    }
  }
  // Comes after the loop has saved the units, since erasing first would lose them and erasing
  // inside the loop would break the iteration.
  if (!holdsCapital) std::erase_if(s.armies, leaving);

  // Takes the first listed port the owner itself controls at this moment, so forces are never sent
  // to ground held by another country. An empty result means the depot.
  const auto homePort = [&](const std::vector<int>& ports) -> std::optional<int> {
    for (int p : ports)
      if (s.provinces.at(static_cast<std::size_t>(p)).controller() == gone.owner) return p;
    return std::nullopt;
  };
  if (const std::optional<int> airfield = homePort(sim_.index.airBases(gone.owner))) {
    for (AirWing& wing : s.airWings) {
      if (!here(wing)) continue;
      // All wings go to the same airfield and lose their target, so none keeps flying a mission
      // planned from the closed base.
      wing.base = *airfield;
      wing.mission = AirMission::support;
      wing.target.reset();
    }
  } else {
    for (const AirWing& wing : s.airWings)
      if (here(wing)) toDepot(wing.units);
    std::erase_if(s.airWings, here);
  }
  if (const std::optional<int> port = homePort(sim_.index.navalBases(gone.owner))) {
    for (Fleet& fleet : s.fleets) {
      if (!here(fleet)) continue;
      // As with the wings, the old orders are dropped: the fleet patrols from its new port with no
      // country or strait as target.
      fleet.base = *port;
      fleet.mission = FleetMission::patrol;
      fleet.targetCountry.reset();
      fleet.targetStrait.reset();
    }
  } else {
    // The aircraft on the decks come home with the ships rather than vanish with the fleet.
    for (const Fleet& fleet : s.fleets) {
      if (!here(fleet)) continue;
      toDepot(fleet.units);
      toDepot(fleet.aircraft);
    }
    std::erase_if(s.fleets, here);
  }

  // Done here and not left to the callers, because closeBase does no refresh of its own after the
  // eviction.
  sim_.military().invalidatePower();
  sim_.index.rebuild();
  const bool player = gone.owner == s.player;
  sim_.notify(gone.owner, SimNotice(NoticeKind::danger, std::string(text),
                                    {.province = gone.province, .pause = player, .alert = player}));
}

std::string DeploySystem::_provinceName(int province) const {
  return sim_.atlas().provinces.at(static_cast<std::size_t>(province)).nameAr;
}

}  // namespace dravik
