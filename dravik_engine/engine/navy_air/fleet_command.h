#pragma once
// Orders to fleets (sailing, splitting, moving ships, merging, carrier decks,
// attacks), the fleet panel's questions, and the daily voyages and encounters.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/map_types.h"

namespace dravik {

class Sim;
struct Fleet;

class FleetCommand {
 public:
  explicit FleetCommand(Sim& sim);

  // ---- voyages and encounters (fleet_daily.cpp)
  void daily();
  void _clashes();

  // ---- orders (fleet_command.cpp)
  std::optional<std::string> sail(int country, std::int64_t fleetId, int province);
  /// (new fleet id, refusal).
  std::pair<std::optional<std::int64_t>, std::optional<std::string>> split(int country, std::int64_t fleetId,
                                                                           const UnitMap& ships);
  std::optional<std::string> transfer(int country, std::int64_t fleetId, std::int64_t otherFleetId,
                                      const UnitMap& ships);
  std::optional<std::string> merge(int country, std::int64_t fleetId, std::int64_t otherFleetId);
  std::optional<std::string> attack(int country, std::int64_t fleetId, std::int64_t enemyFleetId);

  std::optional<std::string> sailBlocker(const Fleet& fleet, int province) const;
  double sailDaysTo(const Fleet& fleet, int province) const;
  static double voyageFuel(const Fleet& fleet, double days);
  std::string daysText(double days) const;
  bool together(const Fleet& a, const Fleet& b) const;
  static double subShare(const Fleet& fleet);
  /// Enemy fleets at rest within reach of an attack, in list order; none while the fleet sails.
  std::vector<const Fleet*> targets(const Fleet& fleet) const;

  // ---- carrier decks (fleet_decks.cpp)
  std::optional<std::string> embark(int country, std::int64_t fleetId, const UnitMap& aircraft);
  std::optional<std::string> disembark(int country, std::int64_t fleetId);
  static double deckRoom(const Fleet& fleet);
  static double deckUsed(const Fleet& fleet);
  /// The aircraft types a carrier takes.
  static bool carrierCapable(UnitType type);
  /// Deck room of one aircraft: twenty loitering munitions share one place.
  static double deckSlot(UnitType type);
  double ferryKm(const Fleet& fleet) const;

  Fleet* _mine(int country, std::int64_t id);
  static std::optional<std::string> _checkUnits(const Fleet& fleet, const UnitMap& ships);
  void _moveShips(Fleet& from, Fleet& to, const UnitMap& ships);
  /// Sends what no longer fits on the fleet's decks to the other fleet's carriers, then home.
  void _fitDeck(Fleet& fleet, Fleet* other);
  /// The fleet's aircraft join `into` and the fleet leaves the list.
  void _absorb(std::int64_t fleetId, std::int64_t intoId);
  static void _stopAt(Fleet& fleet);
  /// The fleet goes down with the aircraft aboard.
  void _sink(std::int64_t fleetId);

 private:
  Sim& sim_;
};

}  // namespace dravik
