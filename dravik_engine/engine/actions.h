#pragma once
// The handlers of the command rows, one source file per family, and the small
// text helpers the rows share. The command table names them; a family that is
// added declares its block here and points its rows at it.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/commands.h"

namespace dravik::actions {

/// Money as the answers show it: whole millions, halves away from zero.
std::string wholeMillions(double millions);
/// Length in UTF-16 code units, the unit of every length limit on player texts.
std::size_t textLength(std::string_view text);
/// Without white space at both ends.
std::string_view trimmed(std::string_view text);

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

}  // namespace dravik::actions
