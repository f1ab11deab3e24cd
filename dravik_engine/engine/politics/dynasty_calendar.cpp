// The scripted history of the campaign of 1200: the rise of the steppe khan,
// his wars and clans, and Delhi's break from its Ghurid overlord. Each entry
// runs once, on or after its month, whatever the players do.
#include <algorithm>
#include <chrono>
#include <string>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/politics/dynasty_system.h"
#include "engine/war/military_system.h"
#include "engine/war/war_system.h"
#include "model/game_state.h"
#include "model/medieval_state.h"

namespace dravik {

namespace {

// Must equal the ruler's stored name exactly, or _kurultai leaves the house unrenamed.
constexpr const char* kSteppeBirthName = "تيموجين";
// Doubles as a condition: _clansJoin acts only while the ruler bears this name.
constexpr const char* kKhanThroneName = "جنكيز خان";
constexpr const char* kGreatKhanTitle = "الخان الأعظم";
constexpr std::int64_t kScriptedClaimDays = 365;
constexpr std::int64_t kKhanHostDays = 7300;
constexpr int kFirstClansYear = 1207;
constexpr int kLastClansYear = 1225;

}  // namespace

// Finds the living country with the given code. An unknown code, a country outside this game's
// range and a dead one all give nullopt, so callers need one test.
std::optional<int> DynastySystem::k(std::string_view code) const {
  const GameState& s = sim_.state;
  for (const CountryDef& def : sim_.atlas().countries) {
    if (def.id != code) continue;
    if (def.index < s.n() && s.countries[static_cast<std::size_t>(def.index)].alive) return def.index;
    return std::nullopt;
  }
  return std::nullopt;
}

void DynastySystem::_calendar() {
  GameState& s = sim_.state;
  const std::chrono::year_month_day date = s.date();
  const int year = static_cast<int>(date.year());
  const int month = static_cast<int>(static_cast<unsigned>(date.month()));
  // Runs an entry at most once, from its month onward. One set for March 1206 waits in February
  // 1206 but still runs in January 1207 if it was missed. Several overdue entries run in the same
  // call, in the order listed.
  const auto once = [&](const std::string& id, int y, int mo, auto&& action) {
    std::vector<std::string>& done = s.medievalState.calendarDone;
    if (std::find(done.begin(), done.end(), id) != done.end()) return;
    if (year < y || (year == y && month < mo)) return;
    // Recorded before the action runs, so an entry whose action returns early is used up and not
    // tried again.
    done.push_back(id);
    action();
  };
  once("mongols1203", 1203, 6, [&] { scriptedWar("MON", "KER"); });
  once("mongols1204", 1204, 6, [&] { scriptedWar("MON", "NAI"); });
  once("kurultai1206", 1206, 3, [&] { _kurultai(); });
  once("delhi1206", 1206, 3, [&] { delhiIndependence(); });
  for (int y = kFirstClansYear; y <= kLastClansYear; ++y) {
    // The year is part of the id, which makes each April from 1207 to 1225 a separate entry. They
    // stand after the kurultai entry because they depend on the name it gives.
    once("clans" + std::to_string(y), y, 4, [&] { _clansJoin(); });
  }
  once("mongols1209", 1209, 4, [&] { scriptedWar("MON", "XIA"); });
  once("mongols1211", 1211, 5, [&] { scriptedWar("MON", "JIN"); });
  once("mongols1219", 1219, 6, [&] { scriptedWar("MON", "KHW"); });
}

void DynastySystem::scriptedWar(std::string_view attacker, std::string_view defender) {
  GameState& s = sim_.state;
  const std::optional<int> a = k(attacker);
  const std::optional<int> b = k(defender);
  // Does nothing if either country is gone, if a player leads the attacker or if the two already
  // fight.
  if (!a || !b || s.isPlayer(*a) || s.atWar(*a, *b)) return;
  // The claim is entered before the declaration, so it is already in place when declare runs.
  s.countries[static_cast<std::size_t>(*a)].casusBelli.insertOrAssign(*b, s.day + kScriptedClaimDays);
  sim_.war().declare(*a, *b, WarGoalType::annexProvinces);
}

void DynastySystem::_kurultai() {
  GameState& s = sim_.state;
  const std::optional<int> found = k("MON");
  if (!found) return;
  const int mon = *found;
  CountryState& khan = s.countries[static_cast<std::size_t>(mon)];
  // A ruler with another name keeps it, but the prestige, technology, army and absorptions below
  // still follow. The leader text is set afterwards so that it reflects the rename.
  if (RoyalHouse* house = s.medievalState.houses.get(mon); house && house->ruler == kSteppeBirthName) {
    house->ruler = kKhanThroneName;
    house->title = kGreatKhanTitle;
  }
  khan.leader = rulerOf(mon);
  khan.prestige += 30;
  std::int64_t& land = khan.tech[TechBranch::land];
  // Lifts land technology to at least 3: 1 becomes 3, while 5 stays 5.
  land = std::max<std::int64_t>(land, 3);
  khan.tempModifiers.push_back(TempModifier{
      .key = "landCombat", .value = 0.2, .until = s.day + kKhanHostDays, .label = "جيوش الخان الأعظم"});
  sim_.recomputeModifiers(khan);

  int place = sim_.atlas().countries.at(static_cast<std::size_t>(mon)).capitalProvince;
  const std::vector<int>& owned = sim_.index.owned(mon);
  // If the capital is not under the country's control, the army appears in the first owned
  // province instead. With none owned, the capital stays the place.
  if (s.provinces.at(static_cast<std::size_t>(place)).controller() != mon && !owned.empty())
    place = owned.front();
  Army tumen(s.newId(), mon, "تومان الخان", place,
             UnitMap{{UnitType::tankGen3, 2400},
                     {UnitType::tankGen4, 500},
                     {UnitType::infantry, 30000},
                     {UnitType::apc, 120},
                     {UnitType::selfPropelledGun, 30},
                     {UnitType::engineers, 10},
                     {UnitType::logistics, 12}});
  tumen.experience = 0.4;
  s.armies.push_back(std::move(tumen));
  khan.treasury += 3 * khan.gdp;

  for (const std::string_view tribe : {"KER", "NAI"}) {
    if (const std::optional<int> v = k(tribe); v && !s.isPlayer(*v)) _absorb(mon, *v);
  }
  // _absorb changes province owners without rebuilding the index, so this one rebuild covers both
  // tribes. The owned list fetched above must not be used after it.
  sim_.index.rebuild();
  s.addNews(NewsItem(s.day, NewsKind::war, "قوريلتاي على نهر أونون ينادي بزعيم السهوب خاناً أعظم",
                     {.bodyAr = "اتحدت قبائل السهوب تحت راية واحدة. فرسان لا يُحصون يتطلعون جنوباً وغرباً. على "
                                "الممالك أن تستعد.",
                      .countries = {mon},
                      .importance = 3}));
  for (const int human : s.humanCountries()) {
    sim_.notify(human,
                SimNotice(NoticeKind::danger, "اتحدت شعوب السهوب تحت راية الخان الأعظم: فرسان السهوب قادمون",
                          {.alert = true}));
  }
}

// Ends the vassal bond directly instead of through breakFealty, so there is no relation penalty
// and no claim for the former overlord. Title and news follow even if no such treaty was active.
void DynastySystem::delhiIndependence() {
  GameState& s = sim_.state;
  const std::optional<int> ghu = k("GHU");
  const std::optional<int> del = k("DEL");
  if (!ghu || !del) return;
  for (Treaty& t : s.treaties) {
    if (t.active && t.type == TreatyType::vassal && t.a == *ghu && t.b == *del) {
      t.active = false;
      t.endDay = s.day;
    }
  }
  s.invalidateTreaties();
  if (RoyalHouse* house = s.medievalState.houses.get(*del)) house->title = "السلطان";
  s.countries[static_cast<std::size_t>(*del)].leader = rulerOf(*del);
  _say(*del, "استقلال سلطنة دهلي: " + rulerOf(*del) + " يحكم الهند باسمه",
       "قُتل السلطان الغوري فلم يعد لأحد في الهند أمر على حاكم دهلي، وولدت سلطنة دهلي.");
}

void DynastySystem::_clansJoin() {
  GameState& s = sim_.state;
  const std::optional<int> found = k("MON");
  if (!found || s.isPlayer(*found)) return;
  const int mon = *found;
  const RoyalHouse* house = houseOf(mon);
  // Reinforcements stop as soon as someone else rules.
  if (!house || house->ruler != kKhanThroneName) return;
  Army* strongest = nullptr;
  double best = 0;
  for (Army& army : s.armies) {
    if (army.owner != mon) continue;
    const double power = MilitarySystem::powerOf(army.units);
    // The null test lets the first army be chosen even if its power is 0. The pointer stays valid
    // because no army is added or removed before it is used.
    if (!strongest || power > best) {
      strongest = &army;
      best = power;
    }
  }
  // Without an army the yearly money is skipped too.
  if (!strongest) return;
  strongest->add(UnitType::tankGen3, 500);
  strongest->add(UnitType::tankGen4, 80);
  strongest->add(UnitType::infantry, 6000);
  CountryState& khan = s.countries[static_cast<std::size_t>(mon)];
  khan.treasury += khan.gdp;
}

// Merges v into a: land and armies pass over, while fleets, wings, bases and intelligence
// operations are removed. The caller has to rebuild the index afterwards.
void DynastySystem::_absorb(int a, int v) {
  GameState& s = sim_.state;
  for (ProvinceState& p : s.provinces) {
    // The owner is changed before the occupier is looked at. Land of v held by a becomes plainly
    // a's, and a third country's land held by v becomes occupied by a.
    if (p.owner == v) {
      p.owner = a;
      if (p.occupier == a) p.occupier = -1;
    }
    // The absorber's own land held by v is simply its own again, not occupied by itself.
    if (p.occupier == v) p.occupier = p.owner == a ? -1 : a;
  }
  sim_.economy().invalidateEffects();
  const std::string suffix = " (" + nameOf(v) + ")";
  // Collected apart because adding to the army list while looping over it would invalidate the
  // loop. The new armies get fresh ids and take over name, province and units.
  std::vector<Army> handed;
  for (const Army& army : s.armies) {
    if (army.owner == v) handed.emplace_back(s.newId(), a, army.name + suffix, army.province, army.units);
  }
  s.countries[static_cast<std::size_t>(v)].alive = false;
  // Removes the originals before the handed-over copies are appended, so no troops are counted
  // twice.
  std::erase_if(s.armies, [v](const Army& army) { return army.owner == v; });
  std::erase_if(s.fleets, [v](const Fleet& fleet) { return fleet.owner == v; });
  // Nothing of the fallen realm may outlive it.
  std::erase_if(s.airWings, [v](const AirWing& wing) { return wing.owner == v; });
  std::erase_if(s.bases, [v](const ForeignBase& base) { return base.owner == v || base.host == v; });
  std::erase_if(s.intelOps, [v](const IntelOp& op) { return op.owner == v || op.target == v; });
  for (Army& army : handed) s.armies.push_back(std::move(army));
  for (War& war : s.wars) {
    if (!war.active) continue;
    const auto in = [&war](int c) {
      return std::find(war.attackers.begin(), war.attackers.end(), c) != war.attackers.end() ||
             std::find(war.defenders.begin(), war.defenders.end(), c) != war.defenders.end();
    };
    // Only wars that include both countries end here.
    if (in(v) && in(a)) {
      war.active = false;
      war.endDay = s.day;
    }
  }
  for (Treaty& t : s.treaties) {
    // Treaties of any type end once v is a party, on either side.
    if (t.active && (t.a == v || t.b == v)) {
      t.active = false;
      t.endDay = s.day;
    }
  }
  s.invalidateTreaties();
  s.addNews(NewsItem(s.day, NewsKind::war, nameOf(v) + " تنضوي تحت راية " + nameOf(a),
                     {.countries = {a, v}, .importance = 2}));
}

}  // namespace dravik
