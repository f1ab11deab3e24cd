/*
 * Checks that commands built in code take their exact wire form, come back from it unchanged and
 * meet a row in the command table. Two lists feed most of the tests: factoryCases pairs commands
 * with the type and argument text they must write, and constantCases pairs the ready-made commands
 * without arguments with their type. The table test sends both lists and three game-flow commands
 * to findCommandRow, then walks the table the other way to find rows that were not reached. The
 * tests share only constant data, so their order does not matter. A new command needs a table row
 * and an entry in a list, or a send of its own in the table test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/commands/command_table.h"
#include "engine/commands/game_command.h"
#include "engine/commands/game_flow_commands.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/navy_air/strike_system.h"
#include "engine/war/army_command.h"
#include "engine/war/deploy_system.h"
#include "engine/war/raid_system.h"
#include "engine/war/war_system.h"
#include "model/events_state.h"
#include "model/json_util.h"
#include "model/wonder_state.h"
#include "rules/team_roles.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

// Written through the JSON writer, so key order and number kinds (2 against 2.0) count.
std::string canonical(const char* jsonText) {
  // Expected text goes through the same parser and writer as the real output, so spacing and
  // escapes in the literals make no difference while key order still does.
  return writeJson(parseJson(jsonText));
}

// One positive, one zero and one negative count. Factories that take this map must write only
// {"infantry":5}, so each use of it also checks that empty and negative counts are dropped.
const UnitMap kMixedUnits{{UnitType::infantry, 5}, {UnitType::tankGen4, 0}, {UnitType::carrier, -2}};
// Both counts are positive, so nothing may be dropped and cruiseMissile must stay in front of
// icbm.
const UnitMap kMissiles{{UnitType::cruiseMissile, 4}, {UnitType::icbm, 1}};

// The command is held by value, while type and args point at string literals, which live as long
// as the program.
struct FactoryCase {
  GameCommand command;
  const char* type;
  const char* args;  // the exact argument map, as JSON text
};

// The args text follows the order in which a factory writes its keys, which is often not the order
// of its parameters: bankLoan(24, 5, 300.5) writes v 300.5 first, then m 24 and p 5. Neighbouring
// arguments get different values, as in fleetTransfer(505, 506, ...), so two that are swapped show
// up in the text. Some values are large on purpose: train takes 1000000000000, which would not fit
// in 32 bits. Three tests build this list anew, so a case added here is checked for its text, its
// table row and its round trip.
std::vector<FactoryCase> factoryCases() {
  using C = GameCommand;
  // chooseEvent takes the event's id and day from this record, so the command says which
  // occurrence is answered: e is oil_discovery, d is 412, and the choice 1 becomes c.
  PendingEvent pending;
  pending.eventId = "oil_discovery";
  pending.day = 412;
  // The draft's type, years and terms become separate arguments next to the country. The 5 is
  // written as years, and the terms keep their own nested object with good before price.
  TreatyDraft supply{TreatyType::supplyContract, 5, {{"good", "oil"}, {"price", 62.5}}};
  // Only three terms are set here. The white and demil terms stay at their defaults and must still
  // be written as false, so the receiver reads a full set of terms and not just the changed ones.
  PeaceTerms peace;
  peace.annex = {12, 14};
  peace.reparations = 250.5;
  peace.vassal = true;
  return {
      // economy, construction and government
      {C::build(7, BuildingType::steelMill), "build", R"({"p":7,"b":"steelMill"})"},
      {C::upgrade(7, 2), "upgrade", R"({"p":7,"i":2})"},
      {C::demolish(8, 0), "demolish", R"({"p":8,"i":0})"},
      {C::cancelProject(9, BuildingType::laserDefense), "cancelProject", R"({"p":9,"b":"laserDefense"})"},
      {C::setExport(24, true), "export", R"({"g":24,"v":true})"},
      {C::budget(BudgetLine::education, 0.125), "budget", R"({"l":"education","v":0.125})"},
      {C::law("conscription", 2), "law", R"({"l":"conscription","o":2})"},
      {C::reform("monarchy"), "reform", R"({"g":"monarchy"})"},
      {C::research(TechBranch::drones), "research", R"({"b":"drones"})"},
      {C::cancelResearch(TechBranch::society), "cancelResearch", R"({"b":"society"})"},
      {C::chooseEvent(pending, 1), "event", R"({"e":"oil_discovery","d":412,"c":1})"},
      {C::buyGood(3, 40.5), "buyGood", R"({"g":3,"q":40.5})"},
      {C::expandCapacity(BuildingCategory::militaryIndustry), "capExpand", R"({"c":"militaryIndustry"})"},
      {C::cancelExpansion(BuildingCategory::civil), "capCancel", R"({"c":"civil"})"},
      {C::guide("first_build"), "guide", R"({"s":"first_build"})"},
      {C::startWonder(WonderType::deepMining), "wonderStart", R"({"w":"deepMining"})"},
      {C::unionVote(Good::rareEarths, 1.5), "unionVote", R"({"g":"rareEarths","r":1.5})"},
      {C::crisisResponse(31, "austerity"), "crisis", R"({"c":31,"o":"austerity"})"},
      {C::delegate("research", false), "delegate", R"({"a":"research","on":false})"},
      // finance and market
      {C::bankLoan(24, 5, 300.5), "bankLoan", R"({"v":300.5,"m":24,"p":5})"},
      {C::repayPublicDebt(75.25), "publicRepay", R"({"v":75.25})"},
      {C::bankRepay(101), "bankRepay", R"({"id":101})"},
      {C::bankInstalment(102), "bankPay", R"({"id":102})"},
      {C::sellLandToBank(6), "landBank", R"({"p":6})"},
      {C::listLand(6, 900.5), "landList", R"({"p":6,"v":900.5})"},
      {C::cancelLand(55), "landCancel", R"({"id":55})"},
      {C::buyLand(56), "landBuy", R"({"id":56})"},
      {C::bidLand(57, 1200.5), "landBid", R"({"id":57,"v":1200.5})"},
      {C::offer("g:steel", 10.5, 2.25), "offer", R"({"i":"g:steel","q":10.5,"p":2.25})"},
      {C::buyOffer(58, 3.5), "buyOffer", R"({"id":58,"q":3.5})"},
      {C::cancelOffer(59), "cancelOffer", R"({"id":59})"},
      {C::bondIssue(36, 500.5, 0.045), "bondIssue", R"({"t":500.5,"r":0.045,"d":36})"},
      {C::bondBuy(60, 20.5), "bondBuy", R"({"id":60,"a":20.5})"},
      {C::bondCancel(61), "bondCancel", R"({"id":61})"},
      {C::courtFile(3, "breach"), "courtFile", R"({"c":3,"k":"breach"})"},
      {C::courtVote(62, true), "courtVote", R"({"id":62,"v":true})"},
      {C::askLoan(4, 12, 150.5, 0.07), "askLoan", R"({"c":4,"v":150.5,"m":12,"r":0.07})"},
      {C::repayDebt(63), "debtRepay", R"({"id":63})"},
      {C::forgiveDebt(64), "debtForgive", R"({"id":64})"},
      {C::debtComplaint(65, "seize"), "debtComplain", R"({"id":65,"rm":"seize"})"},
      {C::futures(Good::gold, 90, true, 12.5), "futures", R"({"g":"gold","s":true,"q":12.5,"h":90})"},
      {C::cancelFutures(66), "futuresCancel", R"({"id":66})"},
      // land forces
      {C::train(1000000000000), "train", R"({"n":1000000000000})"},
      {C::order(UnitType::fighterGen5, 12), "order", R"({"u":"fighterGen5","n":12})"},
      {C::cancelTraining(0), "cancelTraining", R"({"i":0})"},
      {C::cancelOrder(UnitType::submarine), "cancelOrder", R"({"u":"submarine"})"},
      {C::buyArms(2, UnitType::tankGen3, 40), "buyArms", R"({"from":2,"u":"tankGen3","n":40})"},
      {C::createArmy(7, kMixedUnits), "createArmy", R"({"p":7,"units":{"infantry":5}})"},
      {C::reinforce(201, kMixedUnits), "reinforce", R"({"army":201,"units":{"infantry":5}})"},
      {C::split(201), "split", R"({"army":201})"},
      {C::merge(201, 202), "merge", R"({"army":201,"other":202})"},
      {C::disband(203), "disband", R"({"army":203})"},
      {C::deploy(201, 9, DeployMode::sea), "deploy", R"({"army":201,"p":9,"m":"sea"})"},
      {C::resupply(204), "resupply", R"({"army":204})"},
      {C::renameArmy(204, "الفيلق الأول"), "renameArmy", R"({"army":204,"name":"الفيلق الأول"})"},
      {C::autoSupplyAll(true), "autoSupplyAll", R"({"on":true})"},
      {C::allyGuard(205, false), "allyGuard", R"({"army":205,"on":false})"},
      {C::autoSupply(206, true), "autoSupply", R"({"army":206,"on":true})"},
      {C::buyMarketArms(UnitType::patrolBoat, 3), "marketArms", R"({"u":"patrolBoat","n":3})"},
      {C::banBase(301, true), "baseBan", R"({"b":301,"on":true})"},
      {C::closeBase(302), "baseClose", R"({"b":302})"},
      {C::reinforceBase(303, kMissiles), "baseReinforce",
       R"({"b":303,"units":{"cruiseMissile":4,"icbm":1}})"},
      {C::buildBase(11, BaseKind::shipyard), "base", R"({"p":11,"k":"shipyard"})"},
      {C::stop(207), "stop", R"({"army":207})"},
      {C::armyOrder(207, ArmyOrder::home), "armyOrder", R"({"army":207,"o":"home"})"},
      {C::gatherArmies(10), "gather", R"({"p":10})"},
      {C::militaryAid(5, kMixedUnits), "milAid", R"({"c":5,"units":{"infantry":5}})"},
      {C::allStance(ArmyStance::defend), "allStance", R"({"s":"defend"})"},
      {C::returnProvince(13), "returnProvince", R"({"p":13})"},
      // air, naval, strike and operations
      {C::askAirHost(3), "airHostAsk", R"({"c":3})"},
      {C::endAirHost(3), "airHostEnd", R"({"c":3})"},
      {C::rebaseWing(401, 12), "wingBase", R"({"w":401,"p":12})"},
      {C::airMove(kMissiles, 501, 402, 14, 502), "airMove",
       R"({"u":{"cruiseMissile":4,"icbm":1},"fw":402,"ff":501,"tb":14,"tf":502})"},
      {C::launchOp(15, Doctrine::blitz, {201, 202}, {501}, kMissiles, {401, 402, 403}), "milop",
       R"({"p":15,"d":"blitz","ar":[201,202],"w":[401,402,403],"f":[501],"m":{"cruiseMissile":4,"icbm":1}})"},
      {C::raid(208, 16, RaidKind::sabotage), "raid", R"({"army":208,"p":16,"k":"sabotage"})"},
      {C::nuclearStrike(17), "nuke", R"({"p":17})"},
      {C::opNext(601), "milopNext", R"({"id":601})"},
      {C::opCancel(602), "milopCancel", R"({"id":602})"},
      {C::wingMission(403, AirMission::strike, 18), "wing", R"({"w":403,"m":"strike","t":18})"},
      {C::wingMission(403, AirMission::idle), "wing", R"({"w":403,"m":"idle","t":null})"},
      {C::straitRule("hormuz", 4, 2.5), "straitRule", R"({"s":"hormuz","c":4,"f":2.5})"},
      {C::straitRule("hormuz", std::nullopt, 0.5), "straitRule", R"({"s":"hormuz","c":null,"f":0.5})"},
      {C::fleetMission(503, FleetMission::closeStrait, std::nullopt, "bosphorus"), "fleet",
       R"({"f":503,"m":"closeStrait","c":null,"s":"bosphorus"})"},
      {C::fleetMission(503, FleetMission::blockade, 6), "fleet",
       R"({"f":503,"m":"blockade","c":6,"s":null})"},
      {C::strike(19, kMissiles, StrikeTarget::airDefense, "المطار", 304, 504), "strike",
       R"({"p":19,"w":{"cruiseMissile":4,"icbm":1},"k":"airDefense","place":"المطار","b":304,"fl":504})"},
      {C::strike(19, kMixedUnits, StrikeTarget::energy, std::nullopt), "strike",
       R"({"p":19,"w":{"infantry":5},"k":"energy","place":null})"},
      {C::defenseReinforce(209, kMixedUnits), "defReinforce", R"({"army":209,"units":{"infantry":5}})"},
      {C::fleetSail(505, 20), "fleetSail", R"({"f":505,"p":20})"},
      {C::fleetSplit(505, kMixedUnits), "fleetSplit", R"({"f":505,"units":{"infantry":5}})"},
      {C::fleetTransfer(505, 506, kMissiles), "fleetMove",
       R"({"f":505,"to":506,"units":{"cruiseMissile":4,"icbm":1}})"},
      {C::fleetMerge(505, 506), "fleetMerge", R"({"f":505,"to":506})"},
      {C::fleetEmbark(507, kMixedUnits), "fleetEmbark", R"({"f":507,"units":{"infantry":5}})"},
      {C::fleetLand(507), "fleetLand", R"({"f":507})"},
      {C::fleetAttack(507, 508), "fleetAttack", R"({"f":507,"e":508})"},
      // diplomacy, war and council
      {C::intel(2, IntelOpType::stealTech), "intel", R"({"c":2,"op":"stealTech"})"},
      {C::straitBlocFree("malacca", true), "straitBloc", R"({"s":"malacca","on":true})"},
      {C::visit(1), "visit", R"({"c":1})"},
      {C::aid(1, "زلزال", 80.5), "aid", R"({"c":1,"v":80.5,"r":"زلزال"})"},
      {C::sanction(2, false), "sanction", R"({"c":2,"on":false})"},
      {C::condemn(2), "condemn", R"({"c":2})"},
      {C::treaty(3, supply), "treaty",
       R"({"c":3,"type":"supplyContract","years":5,"terms":{"good":"oil","price":62.5}})"},
      {C::cancelTreaty(701), "cancelTreaty", R"({"id":701})"},
      {C::marry(4), "marry", R"({"c":4})"},
      {C::respond(7, true, 120.5, 2.5), "respond", R"({"id":7,"ok":true,"price":120.5,"unit":2.5})"},
      {C::warFund(5, kMissiles, 45.5), "warFund", R"({"c":5,"a":45.5,"u":{"cruiseMissile":4,"icbm":1}})"},
      {C::councilAnnounce("جلسة طارئة"), "councilNote", R"({"x":"جلسة طارئة"})"},
      {C::mediate(801), "mediate", R"({"war":801})"},
      {C::declare(6, WarGoalType::liberate), "declare", R"({"c":6,"goal":"liberate"})"},
      {C::callAllies(802), "callAllies", R"({"war":802})"},
      {C::leaveWar(803), "leaveWar", R"({"war":803})"},
      {C::offerPeace(804, peace), "peace",
       R"({"war":804,"white":false,"annex":[12,14],"rep":250.5,"vassal":true,"demil":false})"},
      {C::operation(805, 21, {210, 211}, 14), "operation",
       R"({"war":805,"p":21,"armies":[210,211],"days":14})"},
      {C::joinOperation(606, {}), "opJoin", R"({"op":606,"armies":[]})"},
      {C::councilVote(901, -1), "vote", R"({"r":901,"v":-1})"},
      {C::councilPropose(
           ResolutionType::sanctions, 6,
           {.war = 806, .measures = {"trade", "arms"}, .amount = 10.5, .ref = 902, .violation = 903}),
       "resolution",
       R"({"type":"sanctions","c":6,"war":806,"m":["trade","arms"],"a":10.5,"ref":902,"vi":903})"},
      {C::dismissViolation(904), "violationDismiss", R"({"id":904})"},
      // blocs
      {C::createBloc("حلف الشمال", "military", 4294901760), "createBloc",
       R"({"name":"حلف الشمال","kind":"military","color":4294901760})"},
      {C::blocDecide("bloc_3", 4, true), "blocDecide", R"({"bloc":"bloc_3","c":4,"ok":true})"},
      {C::blocKick("bloc_3", 5), "blocKick", R"({"bloc":"bloc_3","c":5})"},
      {C::blocRole("bloc_3", 2, "أمين الخزينة", {BlocPower::economy, BlocPower::announce}), "blocRole",
       R"({"bloc":"bloc_3","r":2,"n":"أمين الخزينة","p":["economy","announce"]})"},
      {C::blocDeleteRole("bloc_3", 2), "blocRoleDel", R"({"bloc":"bloc_3","r":2})"},
      {C::blocAssign("bloc_3", 4, 1), "blocAssign", R"({"bloc":"bloc_3","c":4,"r":1})"},
      {C::blocAssign("bloc_3", 4, std::nullopt), "blocAssign", R"({"bloc":"bloc_3","c":4,"r":null})"},
      {C::blocLead("bloc_3", 4), "blocLead", R"({"bloc":"bloc_3","c":4})"},
      {C::blocAnnounce("bloc_3", "اجتماع"), "blocNote", R"({"bloc":"bloc_3","x":"اجتماع"})"},
      {C::blocRename("bloc_3", "الاتحاد"), "blocName", R"({"bloc":"bloc_3","n":"الاتحاد"})"},
      {C::blocWarBan("bloc_3", true), "blocWarBan", R"({"bloc":"bloc_3","on":true})"},
      {C::blocWarDecide("bloc_3", 17, false), "blocWarOk", R"({"bloc":"bloc_3","id":17,"ok":false})"},
      {C::blocWar("bloc_3", "nato"), "blocWar", R"({"bloc":"bloc_3","e":"nato","goal":"annexProvinces"})"},
      {C::blocDonate("bloc_3", 33.5), "blocGive", R"({"bloc":"bloc_3","a":33.5})"},
      {C::blocSupport("bloc_3", 5, "إعمار", 12.5), "blocAid",
       R"({"bloc":"bloc_3","c":5,"a":12.5,"n":"إعمار"})"},
      {C::blocPact("bloc_3", "nato"), "blocPact", R"({"bloc":"bloc_3","o":"nato"})"},
      {C::blocPactEnd("bloc_3", "nato"), "blocPactEnd", R"({"bloc":"bloc_3","o":"nato"})"},
      {C::blocVote("bloc_3", 6), "blocVote", R"({"bloc":"bloc_3","c":6})"},
      {C::inviteToBloc("bloc_3", 7), "inviteBloc", R"({"bloc":"bloc_3","c":7})"},
      {C::requestJoin("nato"), "joinBloc", R"({"bloc":"nato"})"},
      {C::leaveBloc("nato"), "leaveBloc", R"({"bloc":"nato"})"},
      // messages and press
      {C::pressPost("بيان"), "pressPost", R"({"x":"بيان"})"},
      {C::bio("قائد"), "bio", R"({"x":"قائد"})"},
      {C::message(3, "مرحباً"), "msg", R"({"c":3,"x":"مرحباً"})"},
      {C::blocMessage("bloc_3", "إلى الأعضاء"), "blocMsg", R"({"b":"bloc_3","x":"إلى الأعضاء"})"},
      {C::toOwner("شكوى"), "ownerMsg", R"({"x":"شكوى"})"},
      {C::worldPost("سلام", 44), "world", R"({"x":"سلام","re":44})"},
      {C::worldPost("سلام"), "world", R"({"x":"سلام"})"},
      {C::councilMessage("نطالب"), "councilMsg", R"({"x":"نطالب"})"},
  };
}

// Arguments that are not given behave in different ways, and the list fixes which: wingMission
// without a target writes t as null, strike writes place as null but leaves out b and fl, and
// worldPost without a reply leaves out re. blocWar adds the goal annexProvinces although the call
// names none.
TEST(GameCommandFactories, WriteTheirTypeAndExactArguments) {
  std::vector<std::string> types;  // each factory writes its own type, so this counts the factories covered
  for (const FactoryCase& c : factoryCases()) {
    // Several cases can share one type, such as the two for wing, so the trace narrows a failure
    // to the command and the printed argument text tells the cases apart.
    SCOPED_TRACE(c.type);
    if (std::find(types.begin(), types.end(), c.type) == types.end()) types.emplace_back(c.type);
    EXPECT_EQ(c.command.t, c.type);
    // Compares written text and not values. A factory that writes the right keys in another order,
    // or an integer where a real belongs, fails here.
    EXPECT_EQ(writeJson(c.command.a), canonical(c.args));
    // The envelope is checked as well: t comes first, then a, with nothing else beside them.
    EXPECT_EQ(writeJson(c.command.toJson()),
              writeJson(json::object{{"t", c.type}, {"a", parseJson(c.args)}}));
  }
}

// An argument that is not given is either left out or written as null, and a given zero is mostly
// kept. These cases hold the line between the three, since a reader can tell a missing key from a
// null and from a zero.
TEST(GameCommandFactories, OptionalArgumentsLeftOutUnlessGiven) {
  struct Case {
    GameCommand command;
    const char* args;
  };
  // For councilPropose, war is written as null when not given, while the other fields are left
  // out. The amount must be positive to be written, so both 0 and -5 vanish, but violation 0 stays
  // as "vi":0. Likewise respond keeps a price of 0.0, and airMove keeps tf 0 while the three
  // absent places leave no key.
  const Case cases[] = {
      {GameCommand::councilPropose(ResolutionType::truce, -1), R"({"type":"truce","c":-1,"war":null})"},
      {GameCommand::councilPropose(ResolutionType::fine, 2, {.amount = 0}),
       R"({"type":"fine","c":2,"war":null})"},
      {GameCommand::councilPropose(ResolutionType::fine, 2, {.amount = -5}),
       R"({"type":"fine","c":2,"war":null})"},
      {GameCommand::councilPropose(ResolutionType::lift, 2, {.ref = 9}),
       R"({"type":"lift","c":2,"war":null,"ref":9})"},
      {GameCommand::councilPropose(ResolutionType::sanctions, 2, {.violation = 0}),
       R"({"type":"sanctions","c":2,"war":null,"vi":0})"},
      {GameCommand::respond(7, true), R"({"id":7,"ok":true})"},
      {GameCommand::respond(7, true, std::nullopt, 2.5), R"({"id":7,"ok":true,"unit":2.5})"},
      {GameCommand::respond(7, false, 0.0), R"({"id":7,"ok":false,"price":0.0})"},
      {GameCommand::airMove(kMissiles, std::nullopt, 402, 14, std::nullopt),
       R"({"u":{"cruiseMissile":4,"icbm":1},"fw":402,"tb":14})"},
      {GameCommand::airMove({}, 501, std::nullopt, std::nullopt, 0), R"({"u":{},"ff":501,"tf":0})"},
      {GameCommand::strike(3, {}, StrikeTarget::army, "x", std::nullopt, 9),
       R"({"p":3,"w":{},"k":"army","place":"x","fl":9})"},
      {GameCommand::worldPost("", 0), R"({"x":"","re":0})"},
  };
  // The cases carry no names, so the command's type is printed on failure.
  for (const Case& c : cases) EXPECT_EQ(writeJson(c.command.a), canonical(c.args)) << c.command.t;
}

// createArmy stands in for the other factories that take a unit map. Those are covered with
// kMixedUnits and kMissiles in the main list, while the edge cases of the filter are tried here.
TEST(GameCommandFactories, UnitMapsKeepPositiveCountsInGivenOrder) {
  struct Case {
    UnitMap units;
    const char* written;
  };
  // The last case has entries but none above zero, icbm at -1 and reconDrone at 0, and must give
  // the same empty object as a map that was empty from the start.
  const Case cases[] = {
      {kMixedUnits, R"({"infantry":5})"},
      {{}, "{}"},
      {{{UnitType::carrier, 1}, {UnitType::infantry, 2}}, R"({"carrier":1,"infantry":2})"},
      {{{UnitType::icbm, -1}, {UnitType::reconDrone, 0}}, "{}"},
  };
  for (const Case& c : cases) {
    // Only the units argument is compared. It is read with at, so the key has to be there even
    // when no unit is left after the filter.
    EXPECT_EQ(writeJson(GameCommand::createArmy(1, c.units).a.at("units")), canonical(c.written));
  }
}

// A power named twice is written once, at the place where it first appeared: war, invite, war,
// invite becomes ["war","invite"]. The result is not sorted, so the order of the call still shows
// in the text.
TEST(GameCommandFactories, BlocRolePowersAreASet) {
  // The role number is left empty here, which must come out as "r":null and not as a missing key.
  // The main list covers the case with a number.
  GameCommand c = GameCommand::blocRole(
      "b", std::nullopt, "n", {BlocPower::war, BlocPower::invite, BlocPower::war, BlocPower::invite});
  EXPECT_EQ(writeJson(c.a), canonical(R"({"bloc":"b","r":null,"n":"n","p":["war","invite"]})"));
}

using ConstantCase = std::pair<const GameCommand&, const char*>;

// Commands without arguments are ready-made objects and not functions. The list serves the test
// below and the table test, so a new constant belongs here to be covered by both.
std::vector<ConstantCase> constantCases() {
  return {
      {GameCommand::endProtection, "endProtection"},
      {GameCommand::armsProgram, "armsProgram"},
      {GameCommand::resupplyAll, "resupplyAll"},
      {GameCommand::wonderCancel, "wonderCancel"},
      {GameCommand::nukeRequest, "nukeRequest"},
      {GameCommand::nukeProgram, "nukeProgram"},
      {GameCommand::guardBorders, "guardBorders"},
      {GameCommand::defSpread, "defSpread"},
      {GameCommand::defArm, "defArm"},
      {GameCommand::goalReward, "goalReward"},
      {GameCommand::priceControls, "priceControls"},
      {GameCommand::absorbMoney, "absorbMoney"},
      {GameCommand::buyProtection, "buyProtection"},
      {GameCommand::campaign, "campaign"},
  };
}

// A command without arguments still writes an empty object under a. Neither a missing key nor a
// null is accepted in the output, although fromJson reads both as empty.
TEST(GameCommandConstants, CarryOnlyTheirType) {
  for (const auto& [command, type] : constantCases()) {
    EXPECT_EQ(writeJson(command.toJson()), writeJson(json::object{{"t", type}, {"a", json::object{}}}))
        << type;
  }
}

// ---- the factories against the command table ----------------------------------------------------

// The executor takes these, but nothing in the system builds them.
const std::set<std::string_view> kBuiltByNone = {"move", "transport", "ballot"};

// A factory sends the type its row answers to, so a renamed row or factory
// shows here before a client's command meets "أمر غير معروف". The row's role,
// refugee mark and reach are read by the team check, the executor's door and
// the round server; each is checked against what it must be.
TEST(CommandRows, EachRowIsWhatItsFactorySendsAndSaysWhoMaySendItAndWhoHearsIt) {
  // Counts how often a row was reached. Only the presence of a key is used later, so types with
  // several cases, such as strike or wing, need no special care.
  std::map<std::string_view, int> made;
  // Looks up one command the way its type would be looked up by name, and records the row it lands
  // on.
  auto sent = [&](const GameCommand& c) {
    const CommandRow* row = findCommandRow(c.t);
    if (row == nullptr) {
      // The failure is recorded without ending the test, so one run names all the types that have
      // no row. The return is needed because the lines below read through the row pointer.
      ADD_FAILURE() << "a factory sends \"" << c.t << "\", which no row answers to";
      return;
    }
    EXPECT_EQ(row->type, c.t);
    // The key is the row's text and not the command's. The map holds views, and the commands of
    // factoryCases are destroyed when their loop ends, so views of their text could dangle by the
    // time the table is walked.
    ++made[row->type];
  };
  for (const FactoryCase& c : factoryCases()) sent(c.command);
  for (const auto& [command, type] : constantCases()) sent(command);
  // These three come from free functions in the game-flow header, so neither list holds them.
  // Without these sends their rows would count as built by nobody. Any key serves for
  // settingCommand, since only the type is looked at.
  sent(continuePlayingCommand());
  sent(newGovernmentCommand());
  sent(settingCommand("w", true));

  // With these roles in hand a refusal cannot come from a role the assistant lacks, which leaves
  // the rows that name no role at all.
  const TeamRoleSet everyRole = {TeamRole::economy, TeamRole::military, TeamRole::diplomacy,
                                 TeamRole::intel,   TeamRole::finance,  TeamRole::war};
  // The sends above went from factory to row; this loop goes from row to factory and needs all of
  // them finished first, because it reads the filled map.
  for (const CommandRow& row : commandTable()) {
    SCOPED_TRACE(std::string(row.type));
    // Works in both directions. A row that nothing sends fails unless kBuiltByNone names it, and a
    // name in that set fails as soon as something does send it, so the set cannot go stale
    // unnoticed.
    EXPECT_EQ(made.contains(row.type), !kBuiltByNone.contains(row.type));
    // Guards against two rows with one type. The lookup returns a single row, so the other one
    // would be compared with a foreign handler and fail, provided their handlers differ.
    EXPECT_EQ(findCommandRow(row.type)->run, row.run);
    // The role lookup by name has to agree with the row, also when the row has no role and both
    // sides are empty.
    EXPECT_EQ(roleForCommand(row.type), row.role);
    // An assistant holding every role still may not send the owner's own commands.
    EXPECT_EQ(teamBlocker(everyRole, row.type).has_value(), !row.role.has_value());
    // A leader without land writes in the forum and to leaders, nothing else.
    EXPECT_EQ(row.refugeeMay, row.type == "world" || row.type == "msg");
    // Only a forum post is everybody's news at once.
    EXPECT_EQ(row.reach == CommandReach::everyone, row.type == "world");
  }
}

// Goes from command to text and back for the whole factory list, which includes null arguments,
// nested objects, empty lists and Arabic text.
TEST(GameCommandJson, RoundTripsThroughText) {
  for (const FactoryCase& c : factoryCases()) {
    std::string text = writeJson(c.command.toJson());
    GameCommand back = GameCommand::fromJson(parseJson(text));
    // Equality of the commands alone might miss a change in how they are written, so the text is
    // written a second time and compared as well. Together they show that neither the content nor
    // the key order is lost in reading.
    EXPECT_EQ(back, c.command) << text;
    EXPECT_EQ(writeJson(back.toJson()), text);
  }
}

// The reader is lenient in a few fixed ways: a missing or null a becomes an empty object, t and a
// may come in either order, and keys beside them are ignored.
TEST(GameCommandJson, ReadsWhatTheWireMayCarry) {
  struct Case {
    const char* input;
    const char* type;
    const char* args;
  };
  // The last case shows that argument values are passed on untouched, whatever their kind: a mixed
  // list with a null in it and a nested object both survive, while extra is dropped.
  const Case cases[] = {
      {R"({"t":"build"})", "build", "{}"},
      {R"({"t":"build","a":null})", "build", "{}"},
      {R"({"a":{"p":1},"t":"build"})", "build", R"({"p":1})"},
      // The type is not checked here: the executor refuses a stranger.
      {R"({"t":"Build","a":{}})", "Build", "{}"},
      {R"({"t":"","a":{}})", "", "{}"},
      {R"({"t":"x","a":{"n":[1,"b",null],"m":{"k":2.5}},"extra":1})", "x",
       R"({"n":[1,"b",null],"m":{"k":2.5}})"},
  };
  for (const Case& c : cases) {
    GameCommand command = GameCommand::fromJson(parseJson(c.input));
    EXPECT_EQ(command.t, c.type) << c.input;
    // For the two cases without usable arguments this demands {} and not null, so code that reads
    // a command always finds an object in a.
    EXPECT_EQ(writeJson(command.a), canonical(c.args)) << c.input;
  }
}

// Two rules are covered: t must be there and be a string, and a, when present and not null, must
// be an object. A 0 or false in a is refused too and not taken for a missing value.
TEST(GameCommandJson, RefusesMalformedCommands) {
  // These are all well-formed JSON, so what is refused is the shape of the command and not the
  // syntax of the text.
  const char* inputs[] = {
      "null",
      "[]",
      R"("build")",
      "5",
      "{}",
      R"({"a":{}})",
      R"({"t":null})",
      R"({"t":5})",
      R"({"t":true})",
      R"({"t":["build"]})",
      R"({"t":"build","a":[]})",
      R"({"t":"build","a":"p"})",
      R"({"t":"build","a":0})",
      R"({"t":"build","a":false})",
  };
  // The exception type matters: any other exception, or none, fails the case. The input is printed
  // because the cases have no names.
  for (const char* input : inputs)
    EXPECT_THROW(GameCommand::fromJson(parseJson(input)), JsonFormatError) << input;
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
