#pragma once
// Airspace: air-hosting agreements between countries, the route of a flight
// over foreign airspace with its permission, losses and diplomatic cost, and
// the evacuation of wings whose airfield was lost.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/enums.h"

namespace dravik {

class Sim;
struct AirWing;
struct AirHost;

/// One foreign country on a flight's route; made fresh by `route`, never saved.
struct AirCrossing {
  int country = -1;
  int province = -1;  // the first of its provinces met on the way
  bool permitted = false;
  double defense = 0;
};

class AirspaceSystem {
 public:
  explicit AirspaceSystem(Sim& sim);

  // ---- hosting (airspace_system.cpp)
  void daily();
  std::pair<std::optional<std::string>, std::string> request(int asker, int host);
  void grant(int host, int guest);
  bool hosts(int host, int guest) const;
  /// Ends the agreement between the two, in either direction.
  std::optional<std::string> end(int actor, int other);
  /// The airfields the whole wing may move to, own airfields first, then its hosts'.
  std::vector<int> basesFor(const AirWing& wing) const;

  // ---- routes and airfields (airspace_routes.cpp)
  /// The province under a point, or -1 over open sea or far from any province.
  int provinceAt(double latitude, double longitude) const;
  bool permitted(int flyer, int other) const;
  std::vector<AirCrossing> route(int flyer, int fromProvince, int toProvince) const;
  /// The share of transit losses an aircraft type avoids.
  static double evasion(UnitType type);
  /// Takes the losses over foreign airspace on the way to the target out of the wing; the aircraft lost.
  std::int64_t transit(AirWing& wing, int targetProvince);
  bool baseHeld(const AirWing& wing) const;
  /// Moves wings out of airfields their owners no longer hold.
  void evacuateLost();

 private:
  void _close(const AirHost& record, const std::string& reason);
  bool _holds(int owner, int province) const;
  bool _hasRoom(int province, std::int64_t aircraft) const;

  Sim& sim_;
  // Province centres by one-degree cell, built on first use from the atlas.
  mutable std::unordered_map<int, std::vector<int>> grid_;
};

}  // namespace dravik
