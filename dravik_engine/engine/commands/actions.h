#pragma once
// The handlers of the command rows, one source file per family, and the small
// text helpers the rows share. The command table names them; a family that is
// added declares its block here and points its rows at it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/commands/commands.h"
#include "engine/diplomacy/treaty_draft.h"
#include "model/map_types.h"

namespace dravik {
struct Fleet;
}

namespace dravik::actions {

/// Money as the answers show it: whole millions, halves away from zero.
std::string wholeMillions(double millions);
/// Length in UTF-16 code units, the unit of every length limit on player texts.
std::size_t textLength(std::string_view text);
/// Without white space at both ends.
std::string_view trimmed(std::string_view text);
/// The province's Arabic name from the atlas.
std::string provinceName(CommandExecutor& x, int province);

// ---- economy, construction and government (actions_economy.cpp) ----
CommandResult build(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult upgrade(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult demolish(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult cancelProject(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult setExport(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult budget(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult law(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult reform(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult research(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult cancelResearch(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult event(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult buyGood(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult capExpand(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult capCancel(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult wonderStart(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult wonderCancel(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult guide(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult unionVote(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult crisis(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult delegate(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult goalReward(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult priceControls(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult absorbMoney(CommandExecutor& x, int country, const CommandArgs& a);

// ---- finance and markets (actions_finance.cpp) ----
CommandResult bankLoan(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult publicRepay(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult bankRepay(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult bankPay(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult landBank(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult landList(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult landCancel(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult landBuy(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult landBid(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult offer(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult buyOffer(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult cancelOffer(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult bondIssue(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult bondBuy(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult bondCancel(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult courtFile(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult courtVote(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult askLoan(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult debtRepay(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult debtForgive(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult debtComplain(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult futures(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult futuresCancel(CommandExecutor& x, int country, const CommandArgs& a);

// ---- blocs (actions_blocs.cpp) ----
CommandResult createBloc(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult blocDecide(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult blocKick(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult blocRole(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult blocRoleDel(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult blocAssign(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult blocLead(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult blocNote(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult blocName(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult blocWarBan(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult blocWarOk(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult blocWar(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult blocGive(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult blocAid(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult blocPact(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult blocPactEnd(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult blocVote(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult inviteBloc(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult joinBloc(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult leaveBloc(CommandExecutor& x, int country, const CommandArgs& a);

// ---- messages, press and round protection (actions_messages.cpp) ----
CommandResult endProtection(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult pressPost(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult bio(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult msg(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult blocMsg(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult buyProtection(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult ownerMsg(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult world(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult councilMsg(CommandExecutor& x, int country, const CommandArgs& a);

// ---- land forces (actions_land.cpp) ----
CommandResult train(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult order(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult cancelTraining(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult cancelOrder(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult buyArms(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult createArmy(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult reinforce(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult split(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult merge(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult disband(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult move(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult transport(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult deploy(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult armsProgram(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult resupply(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult renameArmy(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult resupplyAll(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult autoSupplyAll(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult allyGuard(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult autoSupply(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult marketArms(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult baseBan(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult baseClose(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult baseReinforce(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult base(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult stop(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult armyOrder(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult gather(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult guardBorders(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult milAid(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult allStance(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult returnProvince(CommandExecutor& x, int country, const CommandArgs& a);

// The answers the land rows build from what the army systems hand back; the
// rows call them right after the system's call.
/// A freshly formed army: dropped when it holds no unit, else counted.
CommandResult settleNewArmy(CommandExecutor& x, int country, std::int64_t armyId);
/// The units that went back to the depot after disbanding the named army.
std::string disbandedText(std::string_view armyName, const UnitMap& returned);
CommandResult resupplyAllAnswer(int sent, const std::optional<std::string>& refusal);
CommandResult gatherAnswer(int setOut, int noRoute, std::string_view place);
CommandResult guardBordersAnswer(int covered, int borderProvinces);

// ---- air, naval, strike and operation (actions_air_naval.cpp) ----
CommandResult airHostAsk(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult airHostEnd(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult wingBase(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult airMove(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult milop(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult raid(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult nukeRequest(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult nukeProgram(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult nuke(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult milopNext(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult milopCancel(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult wing(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult straitRule(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult fleet(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult strike(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult defSpread(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult defArm(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult defReinforce(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult fleetSail(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult fleetSplit(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult fleetMove(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult fleetMerge(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult fleetEmbark(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult fleetLand(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult fleetAttack(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult intel(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult straitBloc(CommandExecutor& x, int country, const CommandArgs& a);

/// The part of "fleet" after the navy check: reads the mission and its target,
/// checks them and sets them on the fleet.
CommandResult setFleetMission(CommandExecutor& x, int country, Fleet& fleet, const CommandArgs& a);

// ---- diplomacy, war and council (actions_diplomacy.cpp) ----
CommandResult visit(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult aid(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult sanction(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult condemn(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult treaty(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult cancelTreaty(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult marry(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult respond(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult warFund(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult councilNote(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult mediate(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult declare(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult callAllies(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult leaveWar(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult peace(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult operation(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult opJoin(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult campaign(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult ballot(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult vote(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult resolution(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult violationDismiss(CommandExecutor& x, int country, const CommandArgs& a);

// ---- the single-player game's own commands (actions_game.cpp) ----
CommandResult continuePlaying(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult newGovernment(CommandExecutor& x, int country, const CommandArgs& a);
CommandResult settings(CommandExecutor& x, int country, const CommandArgs& a);

/// The partner and the draft of a "treaty" command, read in the row's order:
/// years clamped to 0..50 (0 is permanent) and only the terms a player may set
/// for that type, each checked; terms the engine sets itself never pass.
std::pair<int, TreatyDraft> readTreatyCommand(CommandExecutor& x, int country, const CommandArgs& a);

}  // namespace dravik::actions
