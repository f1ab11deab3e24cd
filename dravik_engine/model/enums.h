#pragma once
// The closed vocabularies of the world model. Order matters: per-good arrays,
// faction lists and catalogue iteration follow the declaration order, and the
// value names are the saved form.

#include "model/enum_table.h"

namespace dravik {

// Terrain of a province.
#define DRAVIK_TERRAIN_VALUES(X) \
  X(plains) X(desert) X(mountains) X(hills) X(forest) X(jungle) X(tundra) X(wetlands) X(urban)
DRAVIK_ENUM(Terrain, DRAVIK_TERRAIN_VALUES)

// Personality of a country run by a computer opponent.
#define DRAVIK_AI_PERSONALITY_VALUES(X) \
  X(trader) X(expansionist) X(opportunist) X(loyal) X(isolationist) X(superpower) X(mediator)
DRAVIK_ENUM(AiPersonality, DRAVIK_AI_PERSONALITY_VALUES)

// Lines of a country's budget.
#define DRAVIK_BUDGET_LINE_VALUES(X) \
  X(defense) X(health) X(education) X(infrastructure) X(security) X(social) X(research) \
  X(intelligence)
DRAVIK_ENUM(BudgetLine, DRAVIK_BUDGET_LINE_VALUES)

// Political factions; index of the country's faction support list.
#define DRAVIK_FACTION_VALUES(X) \
  X(military) X(business) X(workers) X(farmers) X(youth) X(technocrats) X(traditional)
DRAVIK_ENUM(Faction, DRAVIK_FACTION_VALUES)

// Goal of a war.
#define DRAVIK_WAR_GOAL_TYPE_VALUES(X) \
  X(annexProvinces) X(reparations) X(regimeChange) X(demilitarize) X(liberate) X(selfDefense)
DRAVIK_ENUM(WarGoalType, DRAVIK_WAR_GOAL_TYPE_VALUES)

// Kind of treaty.
#define DRAVIK_TREATY_TYPE_VALUES(X) \
  X(freeTrade) X(supplyContract) X(nonAggression) X(defensePact) X(militaryAccess) X(baseRights) \
  X(intelSharing) X(techCooperation) X(borderSettlement) X(transitRights) X(waterSharing) \
  X(armsLimitation) X(vassal) X(ceasefire) X(demilitarizedZone) X(reparations) X(navalPort)
DRAVIK_ENUM(TreatyType, DRAVIK_TREATY_TYPE_VALUES)

// Powers that a bloc role can grant.
#define DRAVIK_BLOC_POWER_VALUES(X) \
  X(accept) X(invite) X(kick) X(roles) X(announce) X(war) X(economy)
DRAVIK_ENUM(BlocPower, DRAVIK_BLOC_POWER_VALUES)

// Kind of proposal waiting for a human player's answer.
#define DRAVIK_PROPOSAL_TYPE_VALUES(X) \
  X(treaty) X(peace) X(joinBloc) X(callToArms) X(armsSale) X(aid) X(threat) X(operation) \
  X(election) X(loan) X(airHost)
DRAVIK_ENUM(ProposalType, DRAVIK_PROPOSAL_TYPE_VALUES)

// Kind of security council resolution.
#define DRAVIK_RESOLUTION_TYPE_VALUES(X) \
  X(ceasefire) X(sanctions) X(armsEmbargo) X(condemnation) X(peacekeeping) X(humanitarian) \
  X(nuclearPermit) X(debtRecovery) X(truce) X(fine) X(lift)
DRAVIK_ENUM(ResolutionType, DRAVIK_RESOLUTION_TYPE_VALUES)

// Difficulty of a single-player world.
#define DRAVIK_DIFFICULTY_VALUES(X) \
  X(easy) X(normal) X(hard) X(nightmare)
DRAVIK_ENUM(Difficulty, DRAVIK_DIFFICULTY_VALUES)

// Kind of a news item.
#define DRAVIK_NEWS_KIND_VALUES(X) \
  X(war) X(peace) X(diplomacy) X(economy) X(politics) X(disaster) X(science) X(military) \
  X(council) X(world)
DRAVIK_ENUM(NewsKind, DRAVIK_NEWS_KIND_VALUES)

// Kind of intelligence operation.
#define DRAVIK_INTEL_OP_TYPE_VALUES(X) \
  X(network) X(recon) X(stealTech) X(sabotage) X(cyberGrid) X(cyberBanks) X(disinformation) \
  X(supportOpposition) X(recruitOfficial) X(leakScandal) X(cyberAirDefense) X(cyberComms)
DRAVIK_ENUM(IntelOpType, DRAVIK_INTEL_OP_TYPE_VALUES)

// Combat stance of an army.
#define DRAVIK_ARMY_STANCE_VALUES(X) \
  X(balanced) X(attack) X(defend)
DRAVIK_ENUM(ArmyStance, DRAVIK_ARMY_STANCE_VALUES)

// Mission of an air wing.
#define DRAVIK_AIR_MISSION_VALUES(X) \
  X(support) X(superiority) X(strike) X(defend) X(idle)
DRAVIK_ENUM(AirMission, DRAVIK_AIR_MISSION_VALUES)

// Mission of a fleet.
#define DRAVIK_FLEET_MISSION_VALUES(X) \
  X(patrol) X(blockade) X(escort) X(closeStrait) X(port) X(breakBlockade)
DRAVIK_ENUM(FleetMission, DRAVIK_FLEET_MISSION_VALUES)

// Kind of a base on foreign soil.
#define DRAVIK_BASE_KIND_VALUES(X) \
  X(army) X(air) X(naval) X(shipyard)
DRAVIK_ENUM(BaseKind, DRAVIK_BASE_KIND_VALUES)

// Doctrine of a phased military operation.
#define DRAVIK_DOCTRINE_VALUES(X) \
  X(shockAndAwe) X(blitz) X(siege) X(amphibious) X(surgical)
DRAVIK_ENUM(Doctrine, DRAVIK_DOCTRINE_VALUES)

// Phase of a military operation.
#define DRAVIK_OP_PHASE_VALUES(X) \
  X(cyber) X(air) X(missiles) X(naval) X(ground)
DRAVIK_ENUM(OpPhase, DRAVIK_OP_PHASE_VALUES)

// State of a military operation.
#define DRAVIK_OP_STATUS_VALUES(X) \
  X(active) X(success) X(failed) X(cancelled)
DRAVIK_ENUM(OpStatus, DRAVIK_OP_STATUS_VALUES)

// What a phase of an operation aims at.
#define DRAVIK_OP_AIM_VALUES(X) \
  X(defenses) X(military) X(economy)
DRAVIK_ENUM(OpAim, DRAVIK_OP_AIM_VALUES)

// Category of a building type (construction tabs and capacity).
#define DRAVIK_BUILDING_CATEGORY_VALUES(X) \
  X(energy) X(mining) X(industry) X(militaryIndustry) X(agriculture) X(infrastructure) X(civil) \
  X(military)
DRAVIK_ENUM(BuildingCategory, DRAVIK_BUILDING_CATEGORY_VALUES)

// Building type; key of the buildings catalogue.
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
DRAVIK_ENUM(BuildingType, DRAVIK_BUILDING_TYPE_VALUES)

// Kind of world economic crisis.
#define DRAVIK_CRISIS_KIND_VALUES(X) \
  X(oilShock) X(inflationWave) X(financialCrash) X(pandemic) X(foodCrisis) X(metalsBoom)
DRAVIK_ENUM(CrisisKind, DRAVIK_CRISIS_KIND_VALUES)

// Which countries a crisis option is offered to.
#define DRAVIK_CRISIS_FIT_VALUES(X) \
  X(all) X(energyExporter) X(foodExporter) X(goldHolder)
DRAVIK_ENUM(CrisisFit, DRAVIK_CRISIS_FIT_VALUES)

// The era that selects the catalogues and the calendar.
#define DRAVIK_ERA_VALUES(X) \
  X(modern) X(medieval)
DRAVIK_ENUM(Era, DRAVIK_ERA_VALUES)

// Category of a good.
#define DRAVIK_GOOD_CATEGORY_VALUES(X) \
  X(raw) X(energy) X(industrial) X(consumer) X(military)
DRAVIK_ENUM(GoodCategory, DRAVIK_GOOD_CATEGORY_VALUES)

// Tradable good; key of the goods catalogue.
#define DRAVIK_GOOD_VALUES(X) \
  X(oil) X(gas) X(coal) X(iron) X(bauxite) X(copper) X(lithium) X(rareEarths) X(uranium) X(gold) \
  X(phosphate) X(timber) X(fish) X(food) X(fuel) X(steel) X(aluminum) X(chemicals) X(fertilizer) \
  X(cement) X(electronics) X(chips) X(batteries) X(munitions) X(medicine)
DRAVIK_ENUM(Good, DRAVIK_GOOD_VALUES)

// Permission of a team member in an online round.
#define DRAVIK_TEAM_ROLE_VALUES(X) \
  X(economy) X(military) X(diplomacy) X(intel) X(finance) X(war)
DRAVIK_ENUM(TeamRole, DRAVIK_TEAM_ROLE_VALUES)

// Research branch.
#define DRAVIK_TECH_BRANCH_VALUES(X) \
  X(economy) X(industry) X(energy) X(agriculture) X(land) X(air) X(drones) X(naval) X(missiles) \
  X(space) X(cyber) X(society)
DRAVIK_ENUM(TechBranch, DRAVIK_TECH_BRANCH_VALUES)

// Combat class of a unit type (axes of the combat matrix).
#define DRAVIK_COMBAT_CLASS_VALUES(X) \
  X(infantry) X(armor) X(artillery) X(helicopter) X(aircraft) X(drone) X(airDefense) X(ship)
DRAVIK_ENUM(CombatClass, DRAVIK_COMBAT_CLASS_VALUES)

// Domain of a unit type.
#define DRAVIK_UNIT_DOMAIN_VALUES(X) \
  X(land) X(air) X(sea) X(missile) X(space)
DRAVIK_ENUM(UnitDomain, DRAVIK_UNIT_DOMAIN_VALUES)

// Unit type; key of the units catalogue and of every unit-count map.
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
DRAVIK_ENUM(UnitType, DRAVIK_UNIT_TYPE_VALUES)

// Branch under which the production screens group unit types.
#define DRAVIK_ARMY_BRANCH_VALUES(X) \
  X(infantry) X(armor) X(airDefense) X(air) X(drones) X(naval) X(missiles) X(space)
DRAVIK_ENUM(ArmyBranch, DRAVIK_ARMY_BRANCH_VALUES)

}  // namespace dravik
