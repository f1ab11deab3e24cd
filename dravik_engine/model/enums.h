#pragma once
// The closed vocabularies of the world model. Order matters: per-good arrays,
// faction lists and catalogue iteration follow the declaration order, and the
// value names are the saved form.

#include "model/enum_table.h"

namespace dravik {

// Terrain of a province.
// clang-format off
#define DRAVIK_TERRAIN_VALUES(X) \
  X(plains) X(desert) X(mountains) X(hills) X(forest) X(jungle) X(tundra) X(wetlands) X(urban)
// clang-format on
DRAVIK_ENUM(Terrain, DRAVIK_TERRAIN_VALUES)

// Personality of a country run by a computer opponent.
// clang-format off
#define DRAVIK_AI_PERSONALITY_VALUES(X) \
  X(trader) X(expansionist) X(opportunist) X(loyal) X(isolationist) X(superpower) X(mediator)
// clang-format on
DRAVIK_ENUM(AiPersonality, DRAVIK_AI_PERSONALITY_VALUES)

// Lines of a country's budget.
// clang-format off
#define DRAVIK_BUDGET_LINE_VALUES(X) \
  X(defense) X(health) X(education) X(infrastructure) X(security) X(social) X(research) \
  X(intelligence)
// clang-format on
DRAVIK_ENUM(BudgetLine, DRAVIK_BUDGET_LINE_VALUES)

// Political factions; index of the country's faction support list.
// clang-format off
#define DRAVIK_FACTION_VALUES(X) \
  X(military) X(business) X(workers) X(farmers) X(youth) X(technocrats) X(traditional)
// clang-format on
DRAVIK_ENUM(Faction, DRAVIK_FACTION_VALUES)

// Goal of a war.
// clang-format off
#define DRAVIK_WAR_GOAL_TYPE_VALUES(X) \
  X(annexProvinces) X(reparations) X(regimeChange) X(demilitarize) X(liberate) X(selfDefense)
// clang-format on
DRAVIK_ENUM(WarGoalType, DRAVIK_WAR_GOAL_TYPE_VALUES)

// Kind of treaty.
// clang-format off
#define DRAVIK_TREATY_TYPE_VALUES(X) \
  X(freeTrade) X(supplyContract) X(nonAggression) X(defensePact) X(militaryAccess) X(baseRights) \
  X(intelSharing) X(techCooperation) X(borderSettlement) X(transitRights) X(waterSharing) \
  X(armsLimitation) X(vassal) X(ceasefire) X(demilitarizedZone) X(reparations) X(navalPort)
// clang-format on
DRAVIK_ENUM(TreatyType, DRAVIK_TREATY_TYPE_VALUES)

// Powers that a bloc role can grant.
// clang-format off
#define DRAVIK_BLOC_POWER_VALUES(X) \
  X(accept) X(invite) X(kick) X(roles) X(announce) X(war) X(economy)
// clang-format on
DRAVIK_ENUM(BlocPower, DRAVIK_BLOC_POWER_VALUES)

// Kind of proposal waiting for a human player's answer.
// clang-format off
#define DRAVIK_PROPOSAL_TYPE_VALUES(X) \
  X(treaty) X(peace) X(joinBloc) X(callToArms) X(armsSale) X(aid) X(threat) X(operation) \
  X(election) X(loan) X(airHost)
// clang-format on
DRAVIK_ENUM(ProposalType, DRAVIK_PROPOSAL_TYPE_VALUES)

// Kind of security council resolution.
// clang-format off
#define DRAVIK_RESOLUTION_TYPE_VALUES(X) \
  X(ceasefire) X(sanctions) X(armsEmbargo) X(condemnation) X(peacekeeping) X(humanitarian) \
  X(nuclearPermit) X(debtRecovery) X(truce) X(fine) X(lift)
// clang-format on
DRAVIK_ENUM(ResolutionType, DRAVIK_RESOLUTION_TYPE_VALUES)

// Difficulty of a single-player world.
// clang-format off
#define DRAVIK_DIFFICULTY_VALUES(X) \
  X(easy) X(normal) X(hard) X(nightmare)
// clang-format on
DRAVIK_ENUM(Difficulty, DRAVIK_DIFFICULTY_VALUES)

// Kind of a news item.
// clang-format off
#define DRAVIK_NEWS_KIND_VALUES(X) \
  X(war) X(peace) X(diplomacy) X(economy) X(politics) X(disaster) X(science) X(military) \
  X(council) X(world)
// clang-format on
DRAVIK_ENUM(NewsKind, DRAVIK_NEWS_KIND_VALUES)

// Kind of intelligence operation.
// clang-format off
#define DRAVIK_INTEL_OP_TYPE_VALUES(X) \
  X(network) X(recon) X(stealTech) X(sabotage) X(cyberGrid) X(cyberBanks) X(disinformation) \
  X(supportOpposition) X(recruitOfficial) X(leakScandal) X(cyberAirDefense) X(cyberComms)
// clang-format on
DRAVIK_ENUM(IntelOpType, DRAVIK_INTEL_OP_TYPE_VALUES)

// Combat stance of an army.
// clang-format off
#define DRAVIK_ARMY_STANCE_VALUES(X) \
  X(balanced) X(attack) X(defend)
// clang-format on
DRAVIK_ENUM(ArmyStance, DRAVIK_ARMY_STANCE_VALUES)

// Mission of an air wing.
// clang-format off
#define DRAVIK_AIR_MISSION_VALUES(X) \
  X(support) X(superiority) X(strike) X(defend) X(idle)
// clang-format on
DRAVIK_ENUM(AirMission, DRAVIK_AIR_MISSION_VALUES)

// Mission of a fleet.
// clang-format off
#define DRAVIK_FLEET_MISSION_VALUES(X) \
  X(patrol) X(blockade) X(escort) X(closeStrait) X(port) X(breakBlockade)
// clang-format on
DRAVIK_ENUM(FleetMission, DRAVIK_FLEET_MISSION_VALUES)

// Kind of a base on foreign soil.
// clang-format off
#define DRAVIK_BASE_KIND_VALUES(X) \
  X(army) X(air) X(naval) X(shipyard)
// clang-format on
DRAVIK_ENUM(BaseKind, DRAVIK_BASE_KIND_VALUES)

// Doctrine of a phased military operation.
// clang-format off
#define DRAVIK_DOCTRINE_VALUES(X) \
  X(shockAndAwe) X(blitz) X(siege) X(amphibious) X(surgical)
// clang-format on
DRAVIK_ENUM(Doctrine, DRAVIK_DOCTRINE_VALUES)

// Phase of a military operation.
// clang-format off
#define DRAVIK_OP_PHASE_VALUES(X) \
  X(cyber) X(air) X(missiles) X(naval) X(ground)
// clang-format on
DRAVIK_ENUM(OpPhase, DRAVIK_OP_PHASE_VALUES)

// State of a military operation.
// clang-format off
#define DRAVIK_OP_STATUS_VALUES(X) \
  X(active) X(success) X(failed) X(cancelled)
// clang-format on
DRAVIK_ENUM(OpStatus, DRAVIK_OP_STATUS_VALUES)

// What a phase of an operation aims at.
// clang-format off
#define DRAVIK_OP_AIM_VALUES(X) \
  X(defenses) X(military) X(economy)
// clang-format on
DRAVIK_ENUM(OpAim, DRAVIK_OP_AIM_VALUES)

// Category of a building type (construction tabs and capacity).
// clang-format off
#define DRAVIK_BUILDING_CATEGORY_VALUES(X) \
  X(energy) X(mining) X(industry) X(militaryIndustry) X(agriculture) X(infrastructure) X(civil) \
  X(military)
// clang-format on
DRAVIK_ENUM(BuildingCategory, DRAVIK_BUILDING_CATEGORY_VALUES)

// Building type; key of the buildings catalogue.
// clang-format off
#define DRAVIK_BUILDING_TYPE_VALUES(X) \
  X(oilField) X(offshoreRig) X(gasField) X(lngTerminal) X(coalMine) X(gasPlant) X(coalPlant) \
  X(oilPlant) X(solarFarm) X(windFarm) X(hydroDam) X(nuclearPlant) X(powerGrid) X(ironMine) \
  X(copperMine) X(bauxiteMine) X(lithiumMine) X(rareEarthMine) X(uraniumMine) X(goldMine) \
  X(phosphateMine) X(quarry) X(loggingCamp) X(geologicalSurvey) X(refinery) X(petrochemical) \
  X(steelMill) X(aluminumSmelter) X(cementPlant) X(fertilizerPlant) X(electronicsFactory) \
  X(chipFab) X(batteryFactory) X(carFactory) X(pharmaFactory) X(foodProcessing) X(textileFactory) \
  X(munitionsFactory) X(armorFactory) X(artilleryFactory) X(droneFactory) X(helicopterFactory) \
  X(aircraftFactory) X(missileFactory) X(airDefenseFactory) X(shipyard) X(spaceCenter) X(farm) \
  X(livestock) X(irrigation) X(desalination) X(granary) X(fishingPort) X(highways) X(railway) \
  X(port) X(megaPort) X(airport) X(pipeline) X(dataCenter) X(telecom) X(hospital) X(university) \
  X(housing) X(resort) X(stadium) X(smartCity) X(researchCenter) X(trainingCamp) X(armyBase) \
  X(airBase) X(navalBase) X(airDefenseSite) X(radar) X(fortifications) X(bunkers) X(missileSilo) \
  X(intelHq) X(cyberCommand) X(icbmSilo) X(missileDefenseSite) X(laserDefense)
// clang-format on
DRAVIK_ENUM(BuildingType, DRAVIK_BUILDING_TYPE_VALUES)

// Kind of world economic crisis.
// clang-format off
#define DRAVIK_CRISIS_KIND_VALUES(X) \
  X(oilShock) X(inflationWave) X(financialCrash) X(pandemic) X(foodCrisis) X(metalsBoom)
// clang-format on
DRAVIK_ENUM(CrisisKind, DRAVIK_CRISIS_KIND_VALUES)

// Which countries a crisis option is offered to.
// clang-format off
#define DRAVIK_CRISIS_FIT_VALUES(X) \
  X(all) X(energyExporter) X(foodExporter) X(goldHolder)
// clang-format on
DRAVIK_ENUM(CrisisFit, DRAVIK_CRISIS_FIT_VALUES)

// The era that selects the catalogues and the calendar.
// clang-format off
#define DRAVIK_ERA_VALUES(X) \
  X(modern) X(medieval)
// clang-format on
DRAVIK_ENUM(Era, DRAVIK_ERA_VALUES)

// Category of a good.
// clang-format off
#define DRAVIK_GOOD_CATEGORY_VALUES(X) \
  X(raw) X(energy) X(industrial) X(consumer) X(military)
// clang-format on
DRAVIK_ENUM(GoodCategory, DRAVIK_GOOD_CATEGORY_VALUES)

// Tradable good; key of the goods catalogue.
// clang-format off
#define DRAVIK_GOOD_VALUES(X) \
  X(oil) X(gas) X(coal) X(iron) X(bauxite) X(copper) X(lithium) X(rareEarths) X(uranium) X(gold) \
  X(phosphate) X(timber) X(fish) X(food) X(fuel) X(steel) X(aluminum) X(chemicals) X(fertilizer) \
  X(cement) X(electronics) X(chips) X(batteries) X(munitions) X(medicine)
// clang-format on
DRAVIK_ENUM(Good, DRAVIK_GOOD_VALUES)

// Permission of a team member in an online round.
// clang-format off
#define DRAVIK_TEAM_ROLE_VALUES(X) \
  X(economy) X(military) X(diplomacy) X(intel) X(finance) X(war)
// clang-format on
DRAVIK_ENUM(TeamRole, DRAVIK_TEAM_ROLE_VALUES)

// Research branch.
// clang-format off
#define DRAVIK_TECH_BRANCH_VALUES(X) \
  X(economy) X(industry) X(energy) X(agriculture) X(land) X(air) X(drones) X(naval) X(missiles) \
  X(space) X(cyber) X(society)
// clang-format on
DRAVIK_ENUM(TechBranch, DRAVIK_TECH_BRANCH_VALUES)

// Combat class of a unit type (axes of the combat matrix).
// clang-format off
#define DRAVIK_COMBAT_CLASS_VALUES(X) \
  X(infantry) X(armor) X(artillery) X(helicopter) X(aircraft) X(drone) X(airDefense) X(ship)
// clang-format on
DRAVIK_ENUM(CombatClass, DRAVIK_COMBAT_CLASS_VALUES)

// Domain of a unit type.
// clang-format off
#define DRAVIK_UNIT_DOMAIN_VALUES(X) \
  X(land) X(air) X(sea) X(missile) X(space)
// clang-format on
DRAVIK_ENUM(UnitDomain, DRAVIK_UNIT_DOMAIN_VALUES)

// Unit type; key of the units catalogue and of every unit-count map.
// clang-format off
#define DRAVIK_UNIT_TYPE_VALUES(X) \
  X(infantry) X(specialForces) X(apc) X(ifv) X(tankGen3) X(tankGen4) X(selfPropelledGun) \
  X(rocketLauncher) X(shortRangeAirDefense) X(longRangeAirDefense) X(electronicWarfare) \
  X(engineers) X(logistics) X(fighterGen4) X(fighterGen45) X(fighterGen5) X(groundAttack) \
  X(bomber) X(awacs) X(tanker) X(transportAircraft) X(attackHelicopter) X(transportHelicopter) \
  X(reconDrone) X(combatDrone) X(loiteringMunition) X(patrolBoat) X(corvette) X(frigate) \
  X(destroyer) X(submarine) X(nuclearSubmarine) X(carrier) X(amphibiousShip) X(minesweeper) \
  X(supplyShip) X(shortRangeBallistic) X(mediumRangeBallistic) X(cruiseMissile) \
  X(hypersonicMissile) X(antiShipMissile) X(interceptor) X(spySatellite) X(commsSatellite) \
  X(navSatellite) X(missileDefense) X(abmInterceptor) X(icbm) X(manpadsInfantry) X(aaVehicle)
// clang-format on
DRAVIK_ENUM(UnitType, DRAVIK_UNIT_TYPE_VALUES)

// Branch under which the production screens group unit types.
// clang-format off
#define DRAVIK_ARMY_BRANCH_VALUES(X) \
  X(infantry) X(armor) X(airDefense) X(air) X(drones) X(naval) X(missiles) X(space)
// clang-format on
DRAVIK_ENUM(ArmyBranch, DRAVIK_ARMY_BRANCH_VALUES)

}  // namespace dravik
