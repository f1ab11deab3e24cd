#pragma once
// Land battles, occupation and sieges.

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/enum_table.h"
#include "model/enums.h"
#include "model/map_types.h"

namespace dravik {

class GameState;
class Sim;
struct Army;
struct Battle;
struct War;

/// One value per combat class, in `CombatClass` order.
using ClassValues = std::array<double, enumCount<CombatClass>>;

/// True when the two stand on one side of an active war, ceasefire or not.
bool sameWarSide(const GameState& state, int a, int b);

/// The defence bonus of the ground itself, before forts.
double terrainDefense(Terrain terrain);

/// "سهول · دفاع +0%": the province's terrain and the defence its ground and forts give.
std::string defenseSummary(const GameState& state, int province);

class CombatSystem {
 public:
  explicit CombatSystem(Sim& sim);

  /// One side of one battle day, made fresh each day and never saved. Armies
  /// are held by id: a side outlives the armies its losers lose.
  struct _Side {
    struct Member {
      std::int64_t id;
      int owner;
    };
    std::vector<std::int64_t> countries;  // the war's side list, present or not
    std::vector<Member> armies;           // in the province's army order
    OrderedMap<UnitType, double> air;     // weighted aircraft lent by air wings today
    ClassValues strength{};
    double total = 0;
    double airPower = 0;
    double airDefense = 0;
    double antiDrone = 0;
    std::int64_t loitering = 0;

    /// Owner of the first army, -1 for a side without armies.
    int lead() const { return armies.empty() ? -1 : armies.front().owner; }
    bool fields(int country) const;
  };

  // ---- battles (combat_battles.cpp)
  void dailyBattles();
  /// True when the army fought in the latest battle step: before the day's
  /// battles run, that is the day before.
  bool inBattle(const Army& army) const;
  /// Online: the countries attacking the country together in wars out of ceasefire.
  int attackersOf(int country) const;
  /// Online: the extra defence of a country attacked by several at once, 0..0.45.
  double gangUpDefense(int country) const;

  void _resolve(int province, War& war, _Side& attackers, _Side& defenders);
  void _gatherAir(int province, _Side& side);
  void _measure(_Side& side) const;
  std::int64_t _launchLoitering(_Side& side);
  double _sideMultiplier(const _Side& side, bool defending, int province) const;
  double _defenseBonus(int province, const _Side& defenders, const _Side& attackers) const;
  ClassValues _firepower(const _Side& side, const _Side& target, double multiplier, double airShare) const;
  void _noteForce(UnitMap& force, const UnitMap& lost, const _Side& side) const;
  /// (value lost in millions, soldiers lost).
  std::pair<double, std::int64_t> _applyDamage(const _Side& side, const ClassValues& fire, War& war,
                                               UnitMap& lost);
  void _consumeMunitions(const _Side& side);
  double _avgOrg(const _Side& side) const;
  void _announceBattle(const Battle& battle);
  /// The armies of the side still in the world, in side order.
  std::vector<Army*> _armies(const _Side& side) const;

  // ---- battle end (combat_battle_end.cpp)
  bool _wiped(const _Side& side) const;
  void _endBattle(std::size_t battle, War& war, _Side& winners, _Side& losers, int province);
  void _retreatOrSurrender(const _Side& side, int province);
  void _reportBattleEnd(const Battle& battle, const _Side& winners, const _Side& losers, int province);

  // ---- occupation (combat_occupation.cpp)
  void dailyOccupation();
  /// Days a medieval siege of the province by the army takes.
  double siegeDays(int province, const Army& army) const;
  /// The supply ceiling of besieged defenders after that many days.
  static double siegeSupply(double days);
  /// Online: an away player's country may lose no more land in this real day.
  bool awayShielded(int country) const;
  void _capture(int province, int country);
  void _countAwayLoss(int country);
  void _siegeNews(int province, const Army& army, double days);
  void _besiege(int province, const Army& besieger);
  void _gangUps();
  std::set<int> _attackers(int country) const;

 private:
  Sim& sim_;
  std::unordered_map<std::int64_t, int> sorties_;  // air wing id -> battles joined today
};

}  // namespace dravik
