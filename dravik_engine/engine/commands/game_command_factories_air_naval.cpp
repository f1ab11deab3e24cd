// Commands of the air wings, fleets, strikes and military operations.

#include "engine/commands/game_command.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/raid_system.h"
#include "model/json_util.h"

namespace dravik {

GameCommand GameCommand::askAirHost(int country) {
  // "c" is the country asked. Short keys have a meaning per command type: elsewhere "c" holds a
  // choice, a category or a crisis.
  return {"airHostAsk", {{"c", country}}};
}

GameCommand GameCommand::endAirHost(int country) {
  return {"airHostEnd", {{"c", country}}};
}

GameCommand GameCommand::rebaseWing(std::int64_t wing, int province) {
  // "w" is one wing id here, a list of wings in launchOp and a map of weapons in strike.
  return {"wingBase", {{"w", wing}, {"p", province}}};
}

// Source and destination are each a fleet or a place; only those given are written.
GameCommand GameCommand::airMove(const UnitMap& units, std::optional<std::int64_t> fromFleet,
                                 std::optional<std::int64_t> fromWing, std::optional<int> toBase,
                                 std::optional<std::int64_t> toFleet) {
  // "u" is written even when no count is above 0; the four places follow only when set. Moving
  // from wing 4 to fleet 9 gives "u", "fw": 4 and "tf": 9, with no "ff" or "tb". fromFleet and
  // fromWing have the same type and stand side by side, so a swapped call still compiles.
  GameCommand c{"airMove", {{"u", _units(units)}}};
  if (fromWing) c.a["fw"] = *fromWing;
  if (fromFleet) c.a["ff"] = *fromFleet;
  if (toBase) c.a["tb"] = *toBase;
  if (toFleet) c.a["tf"] = *toFleet;
  return c;
}

GameCommand GameCommand::launchOp(int province, Doctrine doctrine, const std::vector<std::int64_t>& armies,
                                  const std::vector<std::int64_t>& fleets, const UnitMap& missiles,
                                  const std::vector<std::int64_t>& wings) {
  // All six keys are written, even for empty lists. Armies, fleets and wings are vectors of the
  // same type, so the compiler cannot catch a mix-up: wings come last in the parameters but go
  // under "w", fleets under "f".
  return {"milop",
          {{"p", province},
           {"d", toName(doctrine)},
           {"ar", intsToJson(armies)},
           {"w", intsToJson(wings)},
           {"f", intsToJson(fleets)},
           {"m", _units(missiles)}}};
}

GameCommand GameCommand::raid(std::int64_t army, int province, RaidKind kind) {
  // The army goes under the full word "army", as in defenseReinforce, while the province keeps the
  // short "p".
  return {"raid", {{"army", army}, {"p", province}, {"k", toName(kind)}}};
}

GameCommand GameCommand::nuclearStrike(int province) {
  return {"nuke", {{"p", province}}};
}

GameCommand GameCommand::opNext(std::int64_t operationId) {
  // Shares its argument shape with opCancel, so the type text alone tells advancing from
  // cancelling.
  return {"milopNext", {{"id", operationId}}};
}

GameCommand GameCommand::opCancel(std::int64_t operationId) {
  return {"milopCancel", {{"id", operationId}}};
}

GameCommand GameCommand::wingMission(std::int64_t wing, AirMission mission,
                                     std::optional<std::int64_t> target) {
  // An unset target is written as null, so "t" is present in every wing command. This inner "t"
  // lives among the arguments and does not clash with the type text of the same key one level up.
  return {"wing", {{"w", wing}, {"m", toName(mission)}, {"t", orNull(target)}}};
}

GameCommand GameCommand::straitRule(std::string_view strait, std::optional<int> country, double fee) {
  // An unset country becomes null, which means the rule for every country, so no index has to be
  // reserved for that case.
  return {"straitRule", {{"s", strait}, {"c", orNull(country)}, {"f", fee}}};
}

GameCommand GameCommand::fleetMission(std::int64_t fleet, FleetMission mission, std::optional<int> country,
                                      std::optional<std::string_view> strait) {
  // One type serves all fleet missions. "c" and "s" are both written whatever the mission, null
  // when unset; nothing here ties a mission to the target it needs.
  return {"fleet", {{"f", fleet}, {"m", toName(mission)}, {"c", orNull(country)}, {"s", orNull(strait)}}};
}

GameCommand GameCommand::strike(int province, const UnitMap& weapons, StrikeTarget target,
                                std::optional<std::string_view> place, std::optional<std::int64_t> fromBase,
                                std::optional<std::int64_t> fromFleet) {
  // An unset place is written as null, but an unset launcher leaves its key out. A strike from
  // base 7 without a place carries "p", "w", "k", "place": null and "b": 7, and no "fl".
  GameCommand c{"strike",
                {{"p", province}, {"w", _units(weapons)}, {"k", toName(target)}, {"place", orNull(place)}}};
  if (fromBase) c.a["b"] = *fromBase;
  if (fromFleet) c.a["fl"] = *fromFleet;
  return c;
}

GameCommand GameCommand::defenseReinforce(std::int64_t army, const UnitMap& units) {
  // The unit map is under "units" here and in the fleet commands, but under "u" in airMove and
  // warFund.
  return {"defReinforce", {{"army", army}, {"units", _units(units)}}};
}

GameCommand GameCommand::fleetSail(std::int64_t fleet, int province) {
  return {"fleetSail", {{"f", fleet}, {"p", province}}};
}

GameCommand GameCommand::fleetSplit(std::int64_t fleet, const UnitMap& units) {
  return {"fleetSplit", {{"f", fleet}, {"units", _units(units)}}};
}

GameCommand GameCommand::fleetTransfer(std::int64_t fleet, std::int64_t targetFleet, const UnitMap& units) {
  // The type text is "fleetMove", not the factory's name. Units go from "f" to "to", and since
  // both are plain ids, swapping them would reverse the transfer unnoticed.
  return {"fleetMove", {{"f", fleet}, {"to", targetFleet}, {"units", _units(units)}}};
}

GameCommand GameCommand::fleetMerge(std::int64_t fleet, std::int64_t targetFleet) {
  // Same two ids as fleetTransfer but no unit map, as the whole fleet is meant.
  return {"fleetMerge", {{"f", fleet}, {"to", targetFleet}}};
}

GameCommand GameCommand::fleetEmbark(std::int64_t fleet, const UnitMap& units) {
  return {"fleetEmbark", {{"f", fleet}, {"units", _units(units)}}};
}

GameCommand GameCommand::fleetLand(std::int64_t fleet) {
  return {"fleetLand", {{"f", fleet}}};
}

GameCommand GameCommand::fleetAttack(std::int64_t fleet, std::int64_t enemyFleet) {
  // "f" is the attacking fleet and "e" the one attacked.
  return {"fleetAttack", {{"f", fleet}, {"e", enemyFleet}}};
}

}  // namespace dravik
