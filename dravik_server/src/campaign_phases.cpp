// Everything runs through the engine's own strikes, armies and the "deploy"
// command; the campaign's log says what happened.

#include "campaign_phases.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "campaign_runner.h"
#include "campaign_views.h"
#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/navy_air/naval_system.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/combat_system.h"
#include "engine/war/deploy_system.h"
#include "engine/war/military_system.h"
#include "rules/buildings.h"

namespace dravik {

namespace {

using U = UnitType;

constexpr std::int64_t kSeaStrike = 6'000;
// Bounds the fleet building in _naval, which would otherwise go on for as long as superiority is
// not reached.
constexpr int kMostNewFleets = 40;
constexpr std::int64_t kLandingCapacity = 600'000;
constexpr int kMostWaves = 12;
// This is 4 to the 8th, so a salvo's factor can be raised eight times and then stays. The largest
// cruise missile salvo asks for 3'000 * 65'536 = 196'608'000.
constexpr std::int64_t kLargestSalvoFactor = 65'536;

const std::array<std::pair<UnitType, std::int64_t>, 8> kWarships{{{U::destroyer, 300},
                                                                  {U::frigate, 300},
                                                                  {U::corvette, 200},
                                                                  {U::submarine, 150},
                                                                  {U::nuclearSubmarine, 50},
                                                                  {U::carrier, 6},
                                                                  {U::minesweeper, 60},
                                                                  {U::supplyShip, 100}}};
const std::array<std::pair<UnitType, std::int64_t>, 4> kSalvo{{{U::cruiseMissile, 3'000},
                                                               {U::mediumRangeBallistic, 1'000},
                                                               {U::hypersonicMissile, 500},
                                                               {U::shortRangeBallistic, 1'000}}};

// Meant for counts of zero or more: an overflow gives the largest value whatever the signs. The
// salvo factors and the fourfold restocking multiply large numbers, and a wrapped negative count
// would upset the depots.
std::int64_t _timesSaturated(std::int64_t a, std::int64_t b) {
  std::int64_t out = 0;
  if (__builtin_mul_overflow(a, b, &out)) return std::numeric_limits<std::int64_t>::max();
  return out;
}

bool _standing(const BuildingInstance& b) {
  return b.condition > 0.2;
}

std::string _campaignDecimal(double n, const char* unit) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", n);
  return std::string(text) + unit;
}

}  // namespace

CampaignPhases::CampaignPhases(Sim& sim) : sim_(sim), era_(sim.state.era) {}

// Clips the addition to the room left. With a depot 10 short of the largest count, supplying 50
// adds 10. A negative depot is treated as zero when the room is worked out, so the subtraction
// itself cannot overflow.
void CampaignPhases::_supplyDepot(CountryState& c, UnitType type, std::int64_t n) {
  const std::int64_t have = c.depotCount(type);
  const std::int64_t room = std::numeric_limits<std::int64_t>::max() - std::max<std::int64_t>(have, 0);
  c.addDepot(type, std::min(n, room));
}

std::string CampaignPhases::_name(int country) const {
  return sim_.state.nameOf(country);
}
std::int64_t CampaignPhases::_today() const {
  return sim_.state.day;
}
bool CampaignPhases::_medieval() const {
  return sim_.state.medieval();
}

std::string CampaignPhases::fmt(double n) {
  const double a = std::fabs(n);
  if (a >= 1e9) return _campaignDecimal(n / 1e9, " مليار");
  if (a >= 1e6) return _campaignDecimal(n / 1e6, " مليون");
  if (a >= 1e3) return _campaignDecimal(n / 1e3, " ألف");
  return std::to_string(std::llround(n));
}

// The pointer leads into the state's own list of wars, so take it afresh after a war has been
// added, as _war does.
War* CampaignPhases::_theWar(const Campaign& c) const {
  for (War& w : sim_.state.wars) {
    if (!w.active) continue;
    const auto& enemies = w.enemiesOf(c.by);
    if (std::find(enemies.begin(), enemies.end(), c.at) != enemies.end()) return &w;
  }
  return nullptr;
}

std::vector<int> CampaignPhases::_left(const Campaign& c) const {
  std::vector<int> out;
  for (int p : c.targets) {
    const ProvinceState& province = sim_.state.provinces.at(static_cast<std::size_t>(p));
    if (!province.nuclearScar && province.controller() == c.at) out.push_back(p);
  }
  return out;
}

// Counts the armies of everyone at war with the attacker, not just the target country's, and
// leaves out those with a sea target set.
std::int64_t CampaignPhases::_enemySoldiersAt(const Campaign& c, int province) const {
  std::int64_t n = 0;
  for (const Army& a : sim_.state.armies)
    if (a.province == province && a.seaTarget == -1 && sim_.state.atWar(a.owner, c.by)) n += a.soldiers();
  return n;
}

bool CampaignPhases::_hasDefense(int province) const {
  for (const BuildingInstance& b : sim_.state.provinces.at(static_cast<std::size_t>(province)).buildings) {
    if (!_standing(b)) continue;
    const BuildingEffects& effects = buildingDef(b.type).effects;
    if (effects.contains("airDefense") || effects.contains("radar")) return true;
  }
  return false;
}

// Can be run again and again: the waivers, shields, ceasefire and away figures are set on each
// call, while the declaration with its treaties, news and log line happens only when no active war
// sets the two against each other.
void CampaignPhases::_war(Campaign& c) {
  GameState& s = sim_.state;
  for (int k : {c.by, c.at}) {
    if (SeasonRecord* r = s.seasonRecords.get(k)) r->waived = true;
    s.shields.erase(k);
  }
  War* war = _theWar(c);
  if (!war) {
    War fresh;
    fresh.id = s.newId();
    fresh.name = "حرب " + _name(c.by) + " و" + _name(c.at);
    fresh.attackers = {c.by};
    fresh.defenders = {c.at};
    fresh.goal = WarGoalType::annexProvinces;
    fresh.startDay = _today();
    s.wars.push_back(std::move(fresh));
    war = &s.wars.back();
    // Only active treaties between these two end, whichever of them signed first; treaties with
    // others stay. The treaty data is invalidated once, after the last change.
    for (Treaty& t : s.treaties) {
      if (!t.active) continue;
      if ((t.a == c.by && t.b == c.at) || (t.a == c.at && t.b == c.by)) {
        t.active = false;
        t.endDay = _today();
      }
    }
    s.invalidateTreaties();
    // Relations drop to -80 or stay lower: -20 becomes -80, and -95 remains.
    s.setRelation(c.by, c.at, std::min(s.relation(c.by, c.at), -80.0));
    sim_.notify(c.at, SimNotice(NoticeKind::war, _name(c.by) + " أعلنت الحرب علينا!",
                                {.pause = true, .alert = true}));
    s.addNews(NewsItem(_today(), NewsKind::war, "عاجل: " + _name(c.by) + " تعلن الحرب على " + _name(c.at),
                       NewsOptions{.bodyAr = "", .countries = {c.by, c.at}, .importance = 3}));
    c.note(_today(), "أُعلنت الحرب");
  }
  war->ceasefireUntil = -1;
  // The shield of absent players never engages while the campaign runs.
  s.stats.insertOrAssign("awayLossDay_" + std::to_string(c.at), static_cast<double>(_today()));
  s.stats.insertOrAssign("awayLoss_" + std::to_string(c.at), -1'000'000'000.0);
}

// Launches from a fleet that exists only for this strike. It is put at the target province, its id
// is passed to the launch, and it is removed again whether the strike returns or throws.
StrikeResult CampaignPhases::_fromSea(const Campaign& c, int province, StrikeTarget kind,
                                      std::int64_t count) {
  GameState& s = sim_.state;
  CountryState& attacker = s.countries.at(static_cast<std::size_t>(c.by));
  // Only a supplied campaign is restocked, and only when it is short: with 100 missiles and 6'000
  // wanted, 24'000 are added. Any other campaign fires what it has, and an empty depot returns a
  // result of zeros with the reason.
  if (c.supplied && attacker.depotCount(U::cruiseMissile) < count)
    _supplyDepot(attacker, U::cruiseMissile, _timesSaturated(4, count));
  count = std::min(count, attacker.depotCount(U::cruiseMissile));
  if (count <= 0) return StrikeResult{0, 0, "لا صواريخ كروز في المخزن"};
  const std::int64_t id = s.newId();
  s.fleets.emplace_back(id, c.by, province, FleetMission::patrol,
                        UnitMap{{U::destroyer, 60}, {U::nuclearSubmarine, 20}, {U::frigate, 40}});
  // The fleet is found by its id and not through a reference, which would not survive a change to
  // the fleet list during the launch.
  auto drop = [&] {
    std::erase_if(s.fleets, [id](const Fleet& f) { return f.id == id; });
    sim_.military().invalidatePower();
  };
  try {
    StrikeResult r =
        sim_.strikes().launch(c.by, province, UnitMap{{U::cruiseMissile, count}}, kind, {}, std::nullopt, id);
    drop();
    return r;
  } catch (...) {
    drop();
    throw;
  }
}

// First the bombardment, then the blockade by the fleets already there, and last, for a supplied
// campaign with a coast, new fleets. The closing log line reads superiority after all of that.
void CampaignPhases::_naval(Campaign& c) {
  GameState& s = sim_.state;
  std::int64_t fired = 0;
  std::int64_t hit = 0;
  int bombed = 0;
  for (int p : _left(c)) {
    const ProvinceState& province = s.provinces[static_cast<std::size_t>(p)];
    std::vector<StrikeTarget> kinds;
    // Air defence comes first in the list so that it is struck before the bases. Enemy soldiers
    // alone are enough to put it there, even without a defence building.
    if (_hasDefense(p) || _enemySoldiersAt(c, p) > 0) kinds.push_back(StrikeTarget::airDefense);
    bool airBase = false;
    bool military = false;
    for (const BuildingInstance& b : province.buildings) {
      if (!_standing(b)) continue;
      airBase = airBase || b.type == BuildingType::airBase;
      military = military || buildingDef(b.type).category == BuildingCategory::military;
    }
    if (airBase) kinds.push_back(StrikeTarget::airBase);
    if (military) kinds.push_back(StrikeTarget::military);
    if (kinds.empty()) continue;
    for (StrikeTarget kind : kinds) {
      // Air defence gets two strikes and the other kinds one each, so a province with all three
      // kinds takes four strikes of up to 6'000 missiles, 24'000 in total.
      for (int i = 0; i < (kind == StrikeTarget::airDefense ? 2 : 1); ++i) {
        const StrikeResult r = _fromSea(c, p, kind, kSeaStrike);
        fired += r.launched;
        hit += r.launched - r.intercepted;
      }
    }
    ++bombed;
  }
  if (bombed > 0) {
    c.note(_today(), "القصف البحري على قواعد الدفاع في " + std::to_string(bombed) + " إقليماً: أُطلق " +
                         fmt(static_cast<double>(fired)) + " صاروخ وأصاب " + fmt(static_cast<double>(hit)));
  } else {
    c.note(_today(), "القصف البحري: لا قواعد دفاع في الأقاليم المستهدفة");
  }
  int blockading = 0;
  // Every fleet of the attacker that has ships is turned to the blockade, whatever its mission was
  // before.
  for (Fleet& f : s.fleets) {
    if (f.owner != c.by || f.units.empty()) continue;
    f.mission = FleetMission::blockade;
    f.targetCountry = c.at;
    ++blockading;
  }
  int made = 0;
  std::vector<int> coast;
  for (int p : campaignOwnProvinces(sim_, c.by))
    if (sim_.atlas().provinces[static_cast<std::size_t>(p)].coastal) coast.push_back(p);
  if (c.supplied && !coast.empty()) {
    std::int64_t multiplier = 1;
    // Adds one fleet at a time and asks again, so no more are built than superiority needs. Size
    // grows fourfold after every five: fleets 1 to 5 carry 300 destroyers, 6 to 10 carry 1'200,
    // and 36 to 40 carry 300 * 16'384. The fleets are spread over the coastal provinces in turn.
    while (made < kMostNewFleets && !sim_.naval().hasNavalSuperiority(c.by, c.at)) {
      UnitMap ships;
      for (const auto& [type, n] : kWarships) ships.insertOrAssign(type, n * multiplier);
      s.fleets.emplace_back(s.newId(), c.by, coast[static_cast<std::size_t>(made) % coast.size()],
                            FleetMission::blockade, std::move(ships));
      s.fleets.back().targetCountry = c.at;
      sim_.military().invalidatePower();
      ++made;
      if (made % 5 == 0) multiplier *= 4;
    }
    // The landing fleet is added only when sea lift falls short. It is not counted in made, so the
    // log's number of new warship fleets leaves it out.
    if (sim_.military().seaLift(c.by, true) < kLandingCapacity) {
      s.fleets.emplace_back(
          s.newId(), c.by, coast[0], FleetMission::patrol,
          UnitMap{{U::amphibiousShip, 100'000}, {U::supplyShip, 10'000}, {U::destroyer, 200}});
      sim_.military().invalidatePower();
    }
    CountryState& attacker = s.countries[static_cast<std::size_t>(c.by)];
    attacker.readiness = std::max(attacker.readiness, 100.0);
  }
  sim_.index.rebuild();
  c.note(_today(),
         campaignFleetsLine(blockading, made, _name(c.at), sim_.naval().hasNavalSuperiority(c.by, c.at)));
}

void CampaignPhases::_missiles(Campaign& c, const std::vector<int>& left, bool quiet) {
  GameState& s = sim_.state;
  CountryState& attacker = s.countries.at(static_cast<std::size_t>(c.by));
  std::int64_t fired = 0;
  std::int64_t hit = 0;
  bool launched = false;
  // Run once before the salvos and again for the log line, so the line shows the soldiers before
  // and after over the same provinces.
  auto soldiers = [&] {
    std::int64_t n = 0;
    for (int p : left) n += _enemySoldiersAt(c, p);
    return n;
  };
  // Gathers the weapon types that reach the province, each up to what the depot holds, and falls
  // back to a strike from the sea when none is usable. Returns whether anything was launched,
  // which ends the waves when it is false.
  auto salvo = [&](int p, StrikeTarget kind, std::int64_t m) {
    UnitMap weapons;
    for (const auto& [type, base] : kSalvo) {
      if (!sim_.strikes().inRange(c.by, p, type)) continue;
      const std::int64_t wanted = _timesSaturated(base, m);
      if (c.supplied && attacker.depotCount(type) < wanted)
        _supplyDepot(attacker, type, _timesSaturated(4, wanted));
      const std::int64_t take = std::min(wanted, attacker.depotCount(type));
      if (take > 0) weapons.insertOrAssign(type, take);
    }
    // The sea strike grows with the same factor as the salvo, so a target out of range of the land
    // missiles still meets rising waves.
    const StrikeResult r = weapons.empty() ? _fromSea(c, p, kind, _timesSaturated(kSeaStrike, m))
                                           : sim_.strikes().launch(c.by, p, weapons, kind);
    fired += r.launched;
    hit += r.launched - r.intercepted;
    launched = launched || r.launched > 0;
    return r.launched > 0;
  };
  const std::int64_t before = soldiers();
  for (int p : left) {
    if (_hasDefense(p)) salvo(p, StrikeTarget::airDefense, 1);
    // The factor starts again at 1 for each province, so a hard target does not inflate the salvos
    // at the next one.
    std::int64_t m = 1;
    for (int wave = 0; wave < kMostWaves; ++wave) {
      const std::int64_t there = _enemySoldiersAt(c, p);
      if (there < kFewestSoldiers) break;
      if (!salvo(p, StrikeTarget::army, m)) break;
      // A wave that leaves more than 85% of the soldiers calls for a stronger one. From 100'000,
      // 90'000 left raises the factor from 1 to 4, while 80'000 left repeats the same size.
      if (static_cast<double>(_enemySoldiersAt(c, p)) > 0.85 * static_cast<double>(there) &&
          m < kLargestSalvoFactor)
        m *= 4;
    }
  }
  // Quiet hides only a run in which nothing was launched; any launch is logged.
  if (quiet && !launched) return;
  c.note(_today(), "القصف الصاروخي على الجيوش والدفاعات: أُطلق " + fmt(static_cast<double>(fired)) +
                       " صاروخ وأصاب " + fmt(static_cast<double>(hit)) + "؛ جنود العدو في الأهداف " +
                       fmt(static_cast<double>(before)) + " ← " + fmt(static_cast<double>(soldiers())));
}

std::string campaignFleetsLine(std::int64_t blockading, std::int64_t made, const std::string& target,
                               bool superiority) {
  static constexpr CountedNoun fleet{"أسطول واحد", "أسطولان", "أسطولين", "أساطيل", "أسطولاً", "أسطول"};
  static constexpr CountedNoun warFleet{"أسطول حربي جديد",       "أسطولان حربيان جديدان",
                                        "أسطولين حربيين جديدين", "أساطيل حربية جديدة",
                                        "أسطولاً حربياً جديداً",    "أسطول حربي جديد"};
  // The verb follows its subject: dual for two, the plural of things (feminine) for three to ten.
  const std::int64_t rest = blockading % 100;
  // The plural rule looks at the last two digits but the dual needs exactly two: 2 takes the dual
  // verb, 3 and 103 the plural one, and 1, 11 and 102 the singular.
  const char* verb = blockading == 2 ? " يحاصران " : rest >= 3 && rest <= 10 ? " تحاصر " : " يحاصر ";
  std::string line = "الأساطيل: " + countedText(blockading, fleet) + verb + target;
  if (made > 0) line += " و" + countedText(made, warFleet);
  return line + "؛ التفوق البحري " + (superiority ? "لنا" : "ليس لنا بعد");
}

}  // namespace dravik
