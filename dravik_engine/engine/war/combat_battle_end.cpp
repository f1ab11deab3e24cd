// The end of a land battle: the win, the losers' retreat or surrender, the
// reports and the record kept for the war room.

#include <algorithm>

#include "data/world_atlas.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/war/combat_system.h"
#include "engine/war/military_system.h"

namespace dravik {

namespace {

constexpr std::size_t kBattleLogLimit = 60;
// Compared with the casualties of both sides added together.
constexpr std::int64_t kNewsworthyLosses = 5000;

}  // namespace

// One active war that lists b among a's allies is enough; wars that have ended don't count.
bool sameWarSide(const GameState& s, int a, int b) {
  for (const War& w : s.wars) {
    if (!w.active) continue;
    const std::vector<std::int64_t>& side = w.alliesOf(a);
    if (std::find(side.begin(), side.end(), b) != side.end()) return true;
  }
  return false;
}

// A side none of whose armies can be found any more also counts as wiped, since all_of is true for
// an empty list.
bool CombatSystem::_wiped(const _Side& side) const {
  const std::vector<Army*> armies = _armies(side);
  return std::all_of(armies.begin(), armies.end(),
                     [](const Army* a) { return MilitarySystem::powerOf(a->units) < 1; });
}

// Credits the win, rewards the winners, removes the battle, then settles the losers and reports.
// The report comes last and works from the copy taken here.
void CombatSystem::_endBattle(std::size_t battle, War& war, _Side& winners, _Side& losers, int province) {
  GameState& s = sim_.state;
  if (war.onAttackerSide(winners.lead()))
    war.attackerWins += 1;
  else
    war.defenderWins += 1;
  for (Army* a : _armies(winners)) {
    a->morale = std::min(a->morale + 0.1, 1.0);
    a->experience = std::min(a->experience + 0.03, 1.0);
  }
  // A copy: the report outlives the running record, removed below.
  const Battle ended = s.battles[battle];
  // Battles after this one move down by one place, so the index passed in, and any later index
  // held by the caller, no longer fits.
  s.battles.erase(s.battles.begin() + static_cast<std::ptrdiff_t>(battle));
  _retreatOrSurrender(losers, province);
  _reportBattleEnd(ended, winners, losers, province);
}

// Each losing army ends in one of four ways: destroyed when almost nothing is left, left on a
// retreat that still works, sent to a neighbouring province, or captured when no neighbour will
// do.
void CombatSystem::_retreatOrSurrender(const _Side& side, int province) {
  GameState& s = sim_.state;
  const WorldAtlas& atlas = sim_.atlas();
  const std::string& name = atlas.provinces[static_cast<std::size_t>(province)].nameAr;
  // Ground where a beaten army may take refuge: its own, or that of a pact partner, bloc member,
  // host granting access or ally in an active war.
  const auto mayStand = [&s](int owner, int holder) {
    return holder == owner || s.hasTreaty(owner, holder, TreatyType::defensePact) ||
           s.sameMilitaryBloc(owner, holder) || s.hasTreaty(owner, holder, TreatyType::militaryAccess) ||
           sameWarSide(s, owner, holder);
  };

  for (const _Side::Member& member : side.armies) {
    // By id each time: a destroyed army shifts the ones after it in the list.
    Army* army = sim_.index.armyById(member.id);
    if (!army) continue;
    const int owner = army->owner;
    if (army->isEmpty() || MilitarySystem::powerOf(army->units) < 0.5) {
      sim_.military().destroyArmy(*army, "أُبيدت في معركة " + name);
      continue;
    }
    // An army already falling back keeps its path if its next province can still be entered and
    // holds no hostile army. Otherwise it looks for a refuge like the others.
    if (army->retreating && !army->path.empty()) {
      const int next = army->path.front();
      const int holder = s.provinces[static_cast<std::size_t>(next)].controller();
      if (holder >= 0 && s.canEnter(owner, holder) && sim_.index.hostileArmiesAt(next, owner).empty())
        continue;
    }

    int refuge = -1;
    double best = 0;
    for (const int n : atlas.provinces[static_cast<std::size_t>(province)].neighbors) {
      const int holder = s.provinces[static_cast<std::size_t>(n)].controller();
      if (holder < 0 || !mayStand(owner, holder) || !sim_.index.hostileArmiesAt(n, owner).empty()) continue;
      // Own ground starts at 2 and a friend's at 1, with a random fraction on top, so own ground
      // is preferred and chance picks among equals.
      const double score = (holder == owner ? 2 : 1) + s.rng.nextDouble();
      if (refuge < 0 || score > best) {
        refuge = n;
        best = score;
      }
    }
    if (refuge < 0) {
      // Read before destroyArmy(), after which the army can't be asked. Only infantry count as
      // prisoners.
      const std::int64_t prisoners = army->count(UnitType::infantry);
      s.stats["prisoners"] += static_cast<double>(prisoners);
      sim_.military().destroyArmy(
          *army, "استسلمت بعد تطويقها في " + name + " (" + std::to_string(prisoners) + " أسير)");
      continue;
    }
    // Replaces the old orders with a single one-day leg, and the progress is reset so none carries
    // over from the former march.
    army->path = {refuge};
    army->moveProgress = 0;
    army->legDays = 1;
    army->retreating = true;
    army->organization = std::max(army->organization, 0.12);
    // Morale of 0.6 falls to 0.5, while 0.25 stops at 0.2. The floors leave a beaten army
    // something to recover from.
    army->morale = std::clamp(army->morale - 0.1, 0.2, 1.0);
  }
}

void CombatSystem::_reportBattleEnd(const Battle& battle, const _Side& winners, const _Side& losers,
                                    int province) {
  GameState& s = sim_.state;
  const int winner = winners.lead();
  const int loser = losers.lead();
  const std::int64_t fallen = battle.attackerCasualties + battle.defenderCasualties;
  const std::string text = "انتصار " + s.nameOf(winner) + " في معركة " +
                           sim_.atlas().provinces[static_cast<std::size_t>(province)].nameAr +
                           " — خسائر الطرفين: " + countedText(fallen, nouns::soldier);

  // The season record is kept only for winners that pass fields() and have a record, while the
  // tally further down counts every winning country.
  for (const std::int64_t c : winners.countries)
    if (winners.fields(static_cast<int>(c)))
      if (SeasonRecord* record = s.seasonRecords.get(c)) record->battlesWon += 1;
  for (const std::int64_t c : winners.countries)
    sim_.notify(static_cast<int>(c), SimNotice(NoticeKind::success, text, {.province = province}));
  for (const std::int64_t c : losers.countries)
    sim_.notify(static_cast<int>(c),
                SimNotice(NoticeKind::danger, text, {.province = province, .pause = true}));
  if (fallen > kNewsworthyLosses || s.isHuman(winner) || s.isHuman(loser))
    s.addNews(NewsItem(s.day, NewsKind::war, text,
                       {.countries = {winner, loser}, .importance = 2, .province = province}));
  for (const std::int64_t c : winners.countries) s.tally(static_cast<int>(c), "battlesWon");

  // Battles between two countries without a player get notices and perhaps news, but no entry in
  // the log.
  if (!s.isPlayer(battle.attacker) && !s.isPlayer(battle.defender)) return;
  // The last value is the length in days with both ends counted: begun on day 10 and ended on day
  // 12 gives 3.
  s.battleLog.push_back(BattleRecord{battle.attackerForces, battle.defenderForces, battle.attackerLostUnits,
                                     battle.defenderLostUnits, static_cast<int>(s.day), province,
                                     battle.attacker, battle.defender, winner, battle.attackerCasualties,
                                     battle.defenderCasualties, battle.attackerLoss, battle.defenderLoss,
                                     static_cast<int>(s.day) - battle.startDay + 1});
  // Drops from the front, where the oldest records are, so the newest 60 remain.
  if (s.battleLog.size() > kBattleLogLimit)
    s.battleLog.erase(s.battleLog.begin(), s.battleLog.begin() + static_cast<std::ptrdiff_t>(
                                                                     s.battleLog.size() - kBattleLogLimit));
}

}  // namespace dravik
