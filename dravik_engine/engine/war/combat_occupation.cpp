// After the day's battles: enemy armies in undefended provinces take them,
// defended capitals and cities are besieged, and online the gang-up and
// away-player rules weigh in.

#include <algorithm>
#include <cmath>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/economy/economy_system.h"
#include "engine/economy/land_system.h"
#include "engine/season/world_event_system.h"
#include "engine/war/combat_system.h"
#include "engine/war/military_system.h"
#include "rules/buildings.h"

namespace dravik {

namespace {

// Stands in for a missing start day. It lies so far back that any window counts as expired, so a
// first loss opens a new one.
constexpr double kNoWindowStart = -1'000'000'000;
constexpr double kAwayLossesPerWindow = 2;
// Siege wear stops here, so a long siege weakens a fort but never removes it.
constexpr double kFortWearFloor = 0.3;

struct TerrainRow {
  double bonus;
  const char* name;
};

// In `Terrain` order.
constexpr TerrainRow kTerrainRows[] = {{0, "سهول"},       {0.05, "صحراء"},     {0.4, "جبال"},
                                       {0.25, "مرتفعات"}, {0.2, "غابات"},      {0.3, "غابات استوائية"},
                                       {0.2, "تندرا"},    {0.15, "أراضٍ رطبة"}, {0.5, "حضري"}};

std::string siegeDaysText(double days) {
  return std::to_string(static_cast<long long>(std::ceil(days)));
}

}  // namespace

// The row is found by the enum's position, so the table must keep the enum's order. The bonuses
// equal those in coalition_daily.cpp, and changing one table alone would make the attack estimate
// disagree with this value.
double terrainDefense(Terrain terrain) {
  return kTerrainRows[enumIndex(terrain)].bonus;
}

// Mountains at 0.4 with a fort effect of 0.2 read as +60%.
std::string defenseSummary(const GameState& state, int province) {
  const Terrain terrain = state.atlasRef().provinces[static_cast<std::size_t>(province)].terrain;
  const TerrainRow& row = kTerrainRows[enumIndex(terrain)];
  const double fort = state.provinces[static_cast<std::size_t>(province)].effect("fort");
  return std::string(row.name) + " · دفاع +" + std::to_string(std::llround(100 * (row.bonus + fort))) + "%";
}

double CombatSystem::siegeSupply(double days) {
  return std::clamp(1 - 0.05 * days, 0.35, 1.0);
}

double CombatSystem::siegeDays(int province, const Army& army) const {
  const ProvinceDef& def = sim_.atlas().provinces[static_cast<std::size_t>(province)];
  const ProvinceState& site = sim_.state.provinces[static_cast<std::size_t>(province)];
  const double fort = site.effect("fort");
  double base = 4 + 90 * fort;
  if (def.capital) base += 25;
  if (site.population > 300'000) base += 8;
  if (def.terrain == Terrain::mountains || def.terrain == Terrain::hills) base += 6;
  const auto n = [&army](UnitType t) { return static_cast<double>(army.count(t)); };
  const double engines =
      n(UnitType::selfPropelledGun) + 1.5 * n(UnitType::engineers) + 4 * n(UnitType::rocketLauncher);
  const double men = n(UnitType::infantry) + 100 * n(UnitType::ifv) + 100 * n(UnitType::apc);
  // Full encirclement takes men equal to 2% of the population, so 500,000 people need 10,000. The
  // floor of 1 avoids dividing by zero in an empty province.
  const double encirclement = std::clamp(men / std::max(site.population * 0.02, 1.0), 0.0, 1.0);
  // A stronger fort counts twice: it raises the base and makes each engine worth less.
  return base / (engines / (20 * fort + 4) + 1 + 0.3 * encirclement);
}

// For each province with an army or a running siege, decides whether it is defended and who the
// strongest besieger is. It then resets the siege, presses it or captures the place. The index and
// the economy's cached effects are refreshed once at the end.
void CombatSystem::dailyOccupation() {
  GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  _gangUps();
  bool changed = false;

  for (std::size_t i = 0; i < s.provinces.size(); ++i) {
    ProvinceState& site = s.provinces[i];
    const int province = static_cast<int>(i);
    const ArmyList armies = sim_.index.armiesAt(province);
    // Most provinces hold no army and no siege: nothing below would change them.
    if (armies.empty() && !(site.siegeDays > 0)) continue;
    const int controller = site.controller();
    if (controller < 0 || site.nuclearScar) continue;
    // The last army has left, so the siege is lifted and a later one starts from zero.
    if (armies.size() == 0) {
      if (site.siegeDays > 0) {
        site.siegeDays = 0;
        site.besieger = -1;
      }
      continue;
    }

    bool defended = false;
    const Army* besieger = nullptr;
    double heaviest = 0;
    for (const Army& a : armies) {
      // Armies of the controller and its war allies never besiege. They count as defenders unless
      // they are retreating.
      if (a.owner == controller || sameWarSide(s, controller, a.owner)) {
        defended = defended || !a.retreating;
        continue;
      }
      // A besieger must be standing its ground, at war with the controller and not barred by
      // sellerBlocked().
      if (a.retreating || !s.atWar(a.owner, controller) || sim_.lands().sellerBlocked(a.owner, province))
        continue;
      const double weight =
          MilitarySystem::powerOf(a.units) * (0.5 + 0.5 * a.organization) * (0.6 + 0.4 * a.supply);
      // The strongest army leads the siege and its owner gets the province. On equal weight the
      // first one found stays.
      if (!besieger || weight > heaviest) {
        besieger = &a;
        heaviest = weight;
      }
    }
    if (!besieger) {
      site.siegeDays = 0;
      site.besieger = -1;
      continue;
    }

    const ProvinceDef& def = atlas.provinces[i];
    if (defended) {
      // Outside medieval games a defended capital or urban province is worn down while it holds
      // out. Elsewhere a standing defender cancels the siege and the days gathered so far are
      // lost.
      if (!s.medieval() && (def.capital || def.terrain == Terrain::urban)) {
        _besiege(province, *besieger);
        // Set because _besiege() has lowered supply and fort condition, though nobody took the
        // province.
        changed = true;
      } else {
        site.siegeDays = 0;
        site.besieger = -1;
      }
      continue;
    }

    // Progress belongs to one country: when another becomes the strongest besieger, the count
    // starts again.
    if (site.besieger != besieger->owner) {
      site.besieger = besieger->owner;
      site.siegeDays = 0;
    }
    site.siegeDays += 1;
    double needed = 0;
    if (s.medieval()) {
      needed = siegeDays(province, *besieger);
      _siegeNews(province, *besieger, needed);
    } else {
      // An undefended urban capital with fort 0.3 and six million people needs 2 + 4 + 3 + 4 + 2 =
      // 15 days.
      needed = 2 + 2 * site.effect("fort") / 0.15;
      if (def.terrain == Terrain::urban) needed += 3;
      if (def.capital) needed += 4;
      if (site.population > 5'000'000) needed += 2;
    }
    if (site.siegeDays < needed) continue;
    if (awayShielded(controller)) {
      // Holds the count at the threshold instead of letting it grow, so a besieger that stays
      // takes the province on the first day the shield is gone.
      site.siegeDays = needed;
      continue;
    }
    _countAwayLoss(controller);
    _capture(province, besieger->owner);
    changed = true;
  }

  // Done after the loop, so the provinces visited later are still judged by the index as it stood
  // before today's captures.
  if (changed) {
    sim_.index.rebuild();
    sim_.economy().invalidateEffects();
  }
}

// One day of siege against a defended place. It doesn't take the province; it lowers the
// defenders' supply and wears down their forts.
void CombatSystem::_besiege(int province, const Army& besieger) {
  GameState& s = sim_.state;
  ProvinceState& site = s.provinces[static_cast<std::size_t>(province)];
  const int controller = site.controller();
  if (site.besieger != besieger.owner) {
    site.besieger = besieger.owner;
    site.siegeDays = 0;
  }
  site.siegeDays += 1;

  const double ceiling = siegeSupply(site.siegeDays);
  // The ceiling only ever lowers supply, so an army already below it is left alone.
  for (Army& a : sim_.index.armiesAt(province))
    if (a.owner == controller || sameWarSide(s, controller, a.owner)) a.supply = std::min(a.supply, ceiling);
  // A fort in perfect condition loses 0.02 a day and reaches the floor after 35 days. One already
  // at or below the floor is not touched.
  for (BuildingInstance& b : site.buildings.edit())
    if (buildingDef(b.type).effects.contains("fort") && b.condition > kFortWearFloor)
      b.condition = std::max(b.condition - 0.02, kFortWearFloor);

  // Both sides are told on the first day only. A change of besieger resets the count and so brings
  // new notices.
  if (site.siegeDays != 1) return;
  const std::string& name = sim_.atlas().provinces[static_cast<std::size_t>(province)].nameAr;
  sim_.notify(controller, SimNotice(NoticeKind::danger,
                                    "حصار " + name + ": جيش " + s.nameOf(besieger.owner) +
                                        " يطوّق المدينة. إمداد المدافعين ينقطع وتضعف تحصيناتها يوماً بعد يوم: "
                                        "أنجدها أو اكسر الحصار",
                                    {.province = province, .alert = true}));
  sim_.notify(besieger.owner,
              SimNotice(NoticeKind::war,
                        "بدأ حصار " + name +
                            ": كل يوم يضعف إمداد المدافعين وتحصيناتهم، وإن سقط المدافعون سقطت المدينة فوراً",
                        {.province = province}));
}

void CombatSystem::_siegeNews(int province, const Army& army, double days) {
  const GameState& s = sim_.state;
  const ProvinceState& site = s.provinces[static_cast<std::size_t>(province)];
  // Announced on the first day, and only when the siege should last ten days or more; a shorter
  // one passes without a notice.
  if (site.siegeDays != 1 || days < 10) return;
  const std::string& name = sim_.atlas().provinces[static_cast<std::size_t>(province)].nameAr;
  sim_.notify(site.controller(),
              SimNotice(NoticeKind::danger,
                        "حصار " + name + ": جيش " + s.nameOf(army.owner) +
                            " يطوّق الأسوار. تصمد المدينة نحو " + siegeDaysText(days) + " يوماً إن لم تُنجدها",
                        {.province = province, .alert = true}));
  sim_.notify(army.owner, SimNotice(NoticeKind::war,
                                    "بدأ حصار " + name + ": نحو " + siegeDaysText(days) +
                                        " يوماً. المجانيق وأبراج الحصار تقصّره",
                                    {.province = province}));
}

// Hands the province over, then applies damage, loot, news, notices and the shock of a lost
// capital. The former controller is read first, because changing the occupier changes what
// controller() returns.
void CombatSystem::_capture(int province, int country) {
  GameState& s = sim_.state;
  ProvinceState& site = s.provinces[static_cast<std::size_t>(province)];
  if (site.nuclearScar) return;
  const ProvinceDef& def = sim_.atlas().provinces[static_cast<std::size_t>(province)];
  const int previous = site.controller();
  // It is a liberation when the owner retakes its own province, or when the owner is an ally of
  // the captor in the war against the former controller.
  bool liberation = country == site.owner;
  if (!liberation) {
    if (const War* w = s.warBetween(country, previous)) {
      const std::vector<std::int64_t>& side = w->alliesOf(country);
      liberation = std::find(side.begin(), side.end(), site.owner) != side.end();
    }
  }
  if (liberation) {
    // Clearing the occupier gives control back to the owner, even when an ally did the fighting.
    site.occupier = -1;
  } else {
    site.occupier = country;
    site.unrest = std::min(site.unrest + 25, 100.0);
  }
  site.siegeDays = 0;
  site.besieger = -1;
  sim_.economy().damageProvince(province, 0.08);

  if (s.medieval() && !liberation && country >= 0 && country < s.n()) {
    // A population of one million yields 1500. Smaller loot is still paid, but below 50 no notice
    // is sent.
    const double loot = site.population * 0.0015;
    s.countries[static_cast<std::size_t>(country)].treasury += loot;
    if (loot >= 50)
      sim_.notify(country, SimNotice(NoticeKind::success,
                                     "غنائم " + def.nameAr + ": " + std::to_string(std::llround(loot)) +
                                         " مليون دينار",
                                     {.province = province}));
  }

  const std::string text = liberation ? s.nameOf(country) + " تحرر " + def.nameAr
                           : def.capital ? "سقوط العاصمة: " + s.nameOf(country) + " تسيطر على " + def.nameAr
                                         : s.nameOf(country) + " تسيطر على " + def.nameAr;
  s.addNews(
      NewsItem(s.day, NewsKind::war, text,
               {.countries = {country, previous}, .importance = def.capital ? 3 : 1, .province = province}));
  sim_.notify(country, SimNotice(NoticeKind::success, text, {.province = province}));
  sim_.notify(previous, SimNotice(NoticeKind::danger, "خسرنا السيطرة على " + def.nameAr,
                                  {.province = province, .pause = def.capital, .alert = true}));
  s.tally(country, "provincesCaptured");
  sim_.worldEvents().onCapture(province, country);
  // The country that held the capital until now takes the loss of stability and approval.
  // Liberating a capital costs the ousted occupier neither.
  if (def.capital && !liberation && previous >= 0 && previous < s.n()) {
    CountryState& lost = s.countries[static_cast<std::size_t>(previous)];
    lost.stability = std::max(lost.stability - 20, 0.0);
    lost.approval = std::max(lost.approval - 10, 0.0);
  }
}

namespace {

// Number of game days in 24 real hours: at 10 minutes per day that is 144. Without a positive day
// length the window is a single day.
std::int64_t awayWindow(const GameState& s) {
  const double mpd = s.settings.minutesPerDay;
  return mpd > 0 ? static_cast<std::int64_t>(std::ceil(1440 / mpd)) : 1;
}

}  // namespace

// True for an away country that has already lost its two provinces in the running window. An
// expired window gives no shield, whatever count is still stored.
bool CombatSystem::awayShielded(int country) const {
  const GameState& s = sim_.state;
  if (!s.isAway(country)) return false;
  const std::string id = std::to_string(country);
  const double start = s.stats.valueOr("awayLossDay_" + id, kNoWindowStart);
  if (static_cast<double>(s.day) - start >= static_cast<double>(awayWindow(s))) return false;
  return s.stat("awayLoss_" + id) >= kAwayLossesPerWindow;
}

// Called just before a capture. The first loss after an expired window sets the start day and
// zeroes the count, so the window runs from that loss and not from when the player left.
void CombatSystem::_countAwayLoss(int country) {
  GameState& s = sim_.state;
  if (!s.isAway(country)) return;
  const std::string id = std::to_string(country);
  const double start = s.stats.valueOr("awayLossDay_" + id, kNoWindowStart);
  if (static_cast<double>(s.day) - start >= static_cast<double>(awayWindow(s))) {
    s.stats.insertOrAssign("awayLossDay_" + id, static_cast<double>(s.day));
    s.stats.insertOrAssign("awayLoss_" + id, 0);
  }
  s.stats["awayLoss_" + id] += 1;
}

// Online only. While two or more countries attack the same human country, each attacker pays for
// it daily in exhaustion and reputation.
void CombatSystem::_gangUps() {
  GameState& s = sim_.state;
  if (!s.settings.online) return;
  for (const int victim : s.humanCountries()) {
    const std::set<int> attackers = _attackers(victim);
    const int n = static_cast<int>(attackers.size());
    const std::string key = "gang_" + std::to_string(victim);
    // Forgetting the stored number lets a later joint attack be announced afresh.
    if (n <= 1) {
      s.stats.erase(key);
      continue;
    }
    for (const int a : attackers) {
      if (a < 0 || a >= s.n()) continue;
      CountryState& c = s.countries[static_cast<std::size_t>(a)];
      // With three attackers each one gains 0.8 exhaustion and loses 0.2 reputation a day, so the
      // cost grows with the size of the group.
      c.exhaustion = std::min(c.exhaustion + 0.4 * (n - 1), 100.0);
      c.reputation = std::max(c.reputation - 0.1 * (n - 1), 0.0);
    }
    // The stored number is the highest announced so far. Going from 2 to 3 attackers brings new
    // notices, while dropping to 2 and returning to 3 does not.
    if (s.stat(key) >= n) continue;
    s.stats.insertOrAssign(key, n);
    sim_.notify(
        victim,
        SimNotice(NoticeKind::warning,
                  std::to_string(n) + " دول تهاجمنا معاً! جنودنا يقاتلون بشراسة أكبر: دفاعنا أقوى بـ" +
                      std::to_string(std::llround(100 * gangUpDefense(victim))) + "% ما دام الهجوم جماعياً",
                  {.alert = true}));
    const std::string toAttackers = "الهجوم الجماعي على " + s.nameOf(victim) + " (" + std::to_string(n) +
                                    " دول) يُنهك شعبنا كل يوم ويضر سمعتنا، ودفاعها صار أقوى";
    for (const int a : attackers) sim_.notify(a, SimNotice(NoticeKind::warning, toAttackers));
  }
}

}  // namespace dravik
