// The daily naval step: today's blockade levels, the blockade clashes of even
// days, and the loss exchange and clash report every naval fight shares.

#include "engine/navy_air/naval_system.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/war/military_system.h"

namespace dravik {

namespace {

// Ceiling that blockadeLevel approaches but does not reach.
constexpr double kMostBlockade = 0.85;
// Reached when the enemy is three times as strong; beyond that a clash costs no more.
constexpr double kMostLossShare = 0.06;
constexpr std::int64_t kMissilesPerClash = 4;
constexpr double kReportEveryDays = 7;

// FNV-1a: the keys travel with saves, so the hash must not depend on the run.
std::uint32_t placeHash(std::string_view text) {
  std::uint32_t h = 2166136261u;
  // Read as unsigned so that bytes above 127, common in Arabic text, hash alike where plain char
  // is signed and where it is not. The 32-bit product wraps by definition.
  for (unsigned char ch : text) {
    h ^= ch;
    h *= 16777619u;
  }
  return h;
}

// Names each owner once, in the order its first fleet appears, which is also the order of the
// names in the report.
std::vector<int> ownersOf(const std::vector<Fleet*>& side) {
  std::vector<int> owners;
  for (const Fleet* f : side)
    if (std::find(owners.begin(), owners.end(), f->owner) == owners.end()) owners.push_back(f->owner);
  return owners;
}

bool aimedAt(const Fleet& f, FleetMission mission, int country) {
  return f.mission == mission && f.targetCountry == country;
}

}  // namespace

// Sets the blockade levels first, fights the clash of each blockaded country on even days, and
// leaves the straits for last, so they see the fleets that survived.
void NavalSystem::daily() {
  GameState& s = sim_.state;
  // Everyone starts the day at 0, so a blockade that has ended needs no step to lift it.
  blockade_.assign(s.countries.size(), 0.0);

  std::vector<int> blockaded;
  std::vector<double> strength(s.countries.size(), 0.0);
  for (Fleet& f : s.fleets) {
    if (f.units.empty() || f.mission != FleetMission::blockade || !f.targetCountry) continue;
    const int target = *f.targetCountry;
    if (!s.atWar(f.owner, target) || target < 0 || static_cast<std::size_t>(target) >= strength.size()) {
      // A blockade lasts as long as the war: without one, or with an invalid target, the fleet
      // goes back to patrol and adds no strength.
      f.mission = FleetMission::patrol;
      f.targetCountry.reset();
      continue;
    }
    if (std::find(blockaded.begin(), blockaded.end(), target) == blockaded.end()) blockaded.push_back(target);
    strength[static_cast<std::size_t>(target)] += fleetPower(f);
  }

  const WorldAtlas& atlas = sim_.atlas();
  const bool fightingDay = s.day % 2 == 0;
  for (int c : blockaded) {
    // A landlocked country keeps level 0 and has no clash, even with fleets assigned against it.
    if (static_cast<std::size_t>(c) < atlas.countries.size() &&
        atlas.countries[static_cast<std::size_t>(c)].landlocked)
      continue;
    double own = 0;
    double breakers = 0;
    for (const Fleet& f : s.fleets) {
      if (f.owner == c) {
        own += fleetPower(f);
      } else if (aimedAt(f, FleetMission::breakBlockade, c)) {
        breakers += fleetPower(f);
      }
    }
    // With 60 blockading against 20 of its own, 10 from the coast and 9 from breakers, the level
    // is 60 / 100 * 0.85 = 0.51.
    const double blockading = strength[static_cast<std::size_t>(c)];
    // The +1 keeps the level below its ceiling however strong the blockade.
    blockade_[static_cast<std::size_t>(c)] =
        blockading / (own + coastalDefense(c) + breakers + blockading + 1) * kMostBlockade;
    // Comes after the level is stored, so the losses of this clash first lower or raise the
    // country's level tomorrow.
    if (fightingDay) _navalClash(c);
  }

  _updateStraits();
}

// Gives the level of the last daily step; a country outside that list counts as not blockaded.
double NavalSystem::blockadeLevel(int country) const {
  if (country < 0 || static_cast<std::size_t>(country) >= blockade_.size()) return 0;
  return blockade_[static_cast<std::size_t>(country)];
}

// Losses grow with the ratio of strengths: 200 against 100 costs 4%, equal sides lose 2%. Ten
// ships at 4% expect 0.4, so one is lost with a 40% chance; thirty expect 1.2, one for certain and
// a second with a 20% chance. The floor of 1 keeps a powerless side from dividing by zero.
void NavalSystem::_damage(const std::vector<Fleet*>& side, double enemyPower, double ownPower) {
  const double share = std::min(0.02 * enemyPower / std::max(ownPower, 1.0), kMostLossShare);
  GameRng& rng = sim_.state.rng;
  for (Fleet* f : side) {
    // Gathered first and applied afterwards, because add changes the very map this loop walks.
    std::vector<std::pair<UnitType, std::int64_t>> losses;
    for (const auto& [type, count] : f->units) {
      const double expected = static_cast<double>(count) * share;
      const double whole = std::floor(expected);
      // One draw for every type, also when nothing is left to chance.
      const bool extra = rng.nextDouble() < expected - whole;
      const auto lost = static_cast<std::int64_t>(whole) + (extra ? 1 : 0);
      if (lost > 0) losses.emplace_back(type, lost);
    }
    for (const auto& [type, lost] : losses) f->add(type, -std::min(lost, f->count(type)));
  }
}

// Both powers are fixed by the caller, so the side hit first does not strike back more weakly.
// Swapping the two calls would still change results, as they draw from one random sequence.
void NavalSystem::exchange(const std::vector<Fleet*>& a, const std::vector<Fleet*>& b, double powerA,
                           double powerB) {
  _damage(b, powerA, powerB);
  _damage(a, powerB, powerA);
}

void NavalSystem::reportClash(const std::vector<Fleet*>& a, const std::vector<Fleet*>& b,
                              const std::string& place) {
  GameState& s = sim_.state;
  const std::string key = "navalNews_" + std::to_string(placeHash(place));
  // The default of -99 lets a place without an earlier report pass the seven-day test even on day
  // 0.
  const double last = s.stats.valueOr(key, -99);
  if (static_cast<double>(s.day) - last < kReportEveryDays) return;
  s.stats.insertOrAssign(key, static_cast<double>(s.day));

  const std::vector<int> ownersA = ownersOf(a);
  const std::vector<int> ownersB = ownersOf(b);
  const auto names = [&s](const std::vector<int>& owners) {
    std::string text;
    for (int c : owners) text += (text.empty() ? "" : "، ") + s.nameOf(c);
    return text;
  };
  const std::string namesA = names(ownersA);
  const std::string namesB = names(ownersB);

  // Merged without duplicates, so an owner with fleets on both sides gets one notice.
  std::vector<int> everyone = ownersA;
  for (int c : ownersB)
    if (std::find(everyone.begin(), everyone.end(), c) == everyone.end()) everyone.push_back(c);
  NewsOptions news;
  news.importance = 2;
  news.countries.assign(everyone.begin(), everyone.end());
  s.addNews(NewsItem(s.day, NewsKind::war, "معركة بحرية عند " + place + " بين " + namesA + " و" + namesB,
                     std::move(news)));
  for (int c : everyone) {
    sim_.notify(c, SimNotice(NoticeKind::war,
                             "اشتباك بحري عند " + place + ": " + namesA + " ضد " + namesB +
                                 ". تابع خسائر أساطيلك في القوات المسلحة",
                             {.alert = true}));
  }
}

// One clash over a blockaded country. Its own fleets defend whatever their mission, joined by
// breakers at war with a blockader. Coastal defence adds strength but has no fleet to lose, so a
// country without ships can still hurt the blockaders.
void NavalSystem::_navalClash(int country) {
  GameState& s = sim_.state;
  std::vector<Fleet*> blockaders;
  for (Fleet& f : s.fleets)
    if (aimedAt(f, FleetMission::blockade, country)) blockaders.push_back(&f);
  if (blockaders.empty()) return;
  std::vector<Fleet*> defenders;
  for (Fleet& f : s.fleets) {
    if (f.units.empty()) continue;
    const bool breaker =
        aimedAt(f, FleetMission::breakBlockade, country) &&
        std::any_of(blockaders.begin(), blockaders.end(), [&](const Fleet* b) { return _hostile(f, *b); });
    if (f.owner == country || breaker) defenders.push_back(&f);
  }

  double attack = 0;
  for (const Fleet* f : blockaders) attack += fleetPower(*f);
  double defence = coastalDefense(country);
  for (const Fleet* f : defenders) defence += fleetPower(*f);
  // With no ships and no coastal weapons there is nothing to fight, so neither losses nor a report
  // follow.
  if (defence <= 0) return;

  exchange(blockaders, defenders, attack, defence);
  sim_.military().expend(country, UnitType::antiShipMissile, kMissilesPerClash);
  // The report reads only the owners, so it goes before the emptied fleets leave the list.
  reportClash(blockaders, defenders, "حصار " + s.nameOf(country));
  _dropEmptyFleets();
}

bool NavalSystem::_hostile(const Fleet& a, const Fleet& b) const {
  return a.owner != b.owner && sim_.state.atWar(a.owner, b.owner);
}

// Pointers and references to fleets must not be used after this call, as the remaining fleets may
// have moved in the list.
void NavalSystem::_dropEmptyFleets() {
  std::erase_if(sim_.state.fleets, [](const Fleet& f) { return f.units.empty(); });
}

}  // namespace dravik
