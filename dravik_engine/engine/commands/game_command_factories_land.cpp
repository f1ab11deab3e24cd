// Commands of the land forces: training, armies, deployments and bases.

#include "engine/commands/game_command.h"
#include "engine/war/army_command.h"
#include "engine/war/deploy_system.h"
#include "model/json_util.h"

namespace dravik {

// The first field is the command's name, the second its arguments under short keys. Whatever reads
// the command must spell both the same way. The count goes in as given, zero or negative included.
GameCommand GameCommand::train(std::int64_t count) {
  return {"train", {{"n", count}}};
}

// The unit goes in through toName, not as the enum's number, so this line does not depend on the
// order of the UnitType values.
GameCommand GameCommand::order(UnitType unit, std::int64_t count) {
  return {"order", {{"u", toName(unit)}, {"n", count}}};
}

// Picks one batch by its number, whereas cancelOrder picks by unit type.
GameCommand GameCommand::cancelTraining(int batch) {
  return {"cancelTraining", {{"i", batch}}};
}

GameCommand GameCommand::cancelOrder(UnitType unit) {
  return {"cancelOrder", {{"u", toName(unit)}}};
}

// The seller is a number under "from"; buyMarketArms has no seller and goes out as "marketArms".
GameCommand GameCommand::buyArms(int seller, UnitType unit, std::int64_t count) {
  return {"buyArms", {{"from", seller}, {"u", toName(unit)}, {"n", count}}};
}

// _units gives the map its form here and in reinforce, reinforceBase and militaryAid, so a change
// to that form reaches all four commands.
GameCommand GameCommand::createArmy(int province, const UnitMap& units) {
  return {"createArmy", {{"p", province}, {"units", _units(units)}}};
}

// Army and base ids are 64-bit, while provinces and countries are plain int.
GameCommand GameCommand::reinforce(std::int64_t army, const UnitMap& units) {
  return {"reinforce", {{"army", army}, {"units", _units(units)}}};
}

GameCommand GameCommand::split(std::int64_t army) {
  return {"split", {{"army", army}}};
}

// The two ids are not interchangeable in the command: the first goes under "army", the second
// under "other".
GameCommand GameCommand::merge(std::int64_t army, std::int64_t otherArmy) {
  return {"merge", {{"army", army}, {"other", otherArmy}}};
}

GameCommand GameCommand::disband(std::int64_t army) {
  return {"disband", {{"army", army}}};
}

GameCommand GameCommand::deploy(std::int64_t army, int province, DeployMode mode) {
  return {"deploy", {{"army", army}, {"p", province}, {"m", toName(mode)}}};
}

GameCommand GameCommand::resupply(std::int64_t army) {
  return {"resupply", {{"army", army}}};
}

GameCommand GameCommand::renameArmy(std::int64_t army, std::string_view name) {
  return {"renameArmy", {{"army", army}, {"name", name}}};
}

// Names no army, unlike autoSupply, which switches a single one.
GameCommand GameCommand::autoSupplyAll(bool on) {
  return {"autoSupplyAll", {{"on", on}}};
}

GameCommand GameCommand::allyGuard(std::int64_t army, bool on) {
  return {"allyGuard", {{"army", army}, {"on", on}}};
}

GameCommand GameCommand::autoSupply(std::int64_t army, bool on) {
  return {"autoSupply", {{"army", army}, {"on", on}}};
}

GameCommand GameCommand::buyMarketArms(UnitType unit, std::int64_t count) {
  return {"marketArms", {{"u", toName(unit)}, {"n", count}}};
}

// The key "b" holds a base id here but a bloc's text in blocMessage, so a key can be read only
// together with the command's name.
GameCommand GameCommand::banBase(std::int64_t base, bool on) {
  return {"baseBan", {{"b", base}, {"on", on}}};
}

GameCommand GameCommand::closeBase(std::int64_t base) {
  return {"baseClose", {{"b", base}}};
}

GameCommand GameCommand::reinforceBase(std::int64_t base, const UnitMap& units) {
  return {"baseReinforce", {{"b", base}, {"units", _units(units)}}};
}

// Goes out as plain "base"; the sent name often differs from the method's.
GameCommand GameCommand::buildBase(int province, BaseKind kind) {
  return {"base", {{"p", province}, {"k", toName(kind)}}};
}

GameCommand GameCommand::stop(std::int64_t army) {
  return {"stop", {{"army", army}}};
}

GameCommand GameCommand::armyOrder(std::int64_t army, ArmyOrder orderKind) {
  return {"armyOrder", {{"army", army}, {"o", toName(orderKind)}}};
}

GameCommand GameCommand::gatherArmies(int province) {
  return {"gather", {{"p", province}}};
}

GameCommand GameCommand::militaryAid(int country, const UnitMap& units) {
  return {"milAid", {{"c", country}, {"units", _units(units)}}};
}

GameCommand GameCommand::allStance(ArmyStance stance) {
  return {"allStance", {{"s", toName(stance)}}};
}

GameCommand GameCommand::returnProvince(int province) {
  return {"returnProvince", {{"p", province}}};
}

}  // namespace dravik
