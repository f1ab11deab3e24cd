#include "engine/command_table.h"

#include <unordered_map>

#include "engine/actions.h"
#include "engine/unfinished.h"

namespace dravik {

namespace {

// Rows of the families that are not written yet: the type is known, so the
// player reads that it is not available rather than that it is unknown.
CommandResult notYet(CommandExecutor&, int, const CommandArgs&) {
  // not yet: the land forces, air and naval, strike, operation, diplomacy, war and council rows
  return CommandResult::fail(kNotAvailableYet);
}

constexpr CommandRow kRows[] = {
    {1, "build", actions::build},
    {2, "upgrade", actions::upgrade},
    {3, "demolish", actions::demolish},
    {4, "cancelProject", actions::cancelProject},
    {5, "export", actions::setExport},
    {6, "budget", actions::budget},
    {7, "law", actions::law},
    {8, "reform", actions::reform},
    {9, "research", actions::research},
    {10, "cancelResearch", actions::cancelResearch},
    {11, "event", actions::event},
    {12, "train", notYet},
    {13, "order", notYet},
    {14, "cancelTraining", notYet},
    {15, "cancelOrder", notYet},
    {16, "buyArms", notYet},
    {17, "createArmy", notYet},
    {18, "reinforce", notYet},
    {19, "split", notYet},
    {20, "merge", notYet},
    {21, "disband", notYet},
    {22, "move", notYet},
    {23, "transport", notYet},
    {24, "deploy", notYet},
    {25, "bankLoan", actions::bankLoan},
    {26, "endProtection", actions::endProtection},
    {27, "publicRepay", actions::publicRepay},
    {28, "bankRepay", actions::bankRepay},
    {29, "airHostAsk", notYet},
    {30, "airHostEnd", notYet},
    {31, "wingBase", notYet},
    {32, "airMove", notYet},
    {33, "armsProgram", notYet},
    {34, "resupply", notYet},
    {35, "renameArmy", notYet},
    {36, "resupplyAll", notYet},
    {37, "autoSupplyAll", notYet},
    {38, "allyGuard", notYet},
    {39, "autoSupply", notYet},
    {40, "bankPay", actions::bankPay},
    {41, "marketArms", notYet},
    {42, "buyGood", actions::buyGood},
    {43, "capExpand", actions::capExpand},
    {44, "capCancel", actions::capCancel},
    {45, "wonderStart", actions::wonderStart},
    {46, "wonderCancel", actions::wonderCancel},
    {47, "landBank", actions::landBank},
    {48, "landList", actions::landList},
    {49, "landCancel", actions::landCancel},
    {50, "landBuy", actions::landBuy},
    {51, "landBid", actions::landBid},
    {52, "baseBan", notYet},
    {53, "baseClose", notYet},
    {54, "baseReinforce", notYet},
    {55, "base", notYet},
    {56, "milop", notYet},
    {57, "raid", notYet},
    {58, "guide", actions::guide},
    {59, "offer", actions::offer},
    {60, "buyOffer", actions::buyOffer},
    {61, "cancelOffer", actions::cancelOffer},
    {62, "bondIssue", actions::bondIssue},
    {63, "bondBuy", actions::bondBuy},
    {64, "bondCancel", actions::bondCancel},
    {65, "courtFile", actions::courtFile},
    {66, "pressPost", actions::pressPost},
    {67, "courtVote", actions::courtVote},
    {68, "unionVote", actions::unionVote},
    {69, "crisis", actions::crisis},
    {70, "nukeRequest", notYet},
    {71, "nukeProgram", notYet},
    {72, "nuke", notYet},
    {73, "delegate", actions::delegate},
    {74, "milopNext", notYet},
    {75, "milopCancel", notYet},
    {76, "stop", notYet},
    {77, "armyOrder", notYet},
    {78, "gather", notYet},
    {79, "guardBorders", notYet},
    {80, "milAid", notYet},
    {81, "allStance", notYet},
    {82, "wing", notYet},
    {83, "bio", actions::bio},
    {84, "straitRule", notYet},
    {85, "fleet", notYet},
    {86, "strike", notYet},
    {87, "defSpread", notYet},
    {88, "defArm", notYet},
    {89, "defReinforce", notYet},
    {90, "fleetSail", notYet},
    {91, "fleetSplit", notYet},
    {92, "fleetMove", notYet},
    {93, "fleetMerge", notYet},
    {94, "fleetEmbark", notYet},
    {95, "fleetLand", notYet},
    {96, "fleetAttack", notYet},
    {97, "visit", notYet},
    {98, "aid", notYet},
    {99, "askLoan", actions::askLoan},
    {100, "debtRepay", actions::debtRepay},
    {101, "debtForgive", actions::debtForgive},
    {102, "debtComplain", actions::debtComplain},
    {103, "sanction", notYet},
    {104, "condemn", notYet},
    {105, "intel", notYet},
    {106, "treaty", notYet},
    {107, "cancelTreaty", notYet},
    {108, "marry", notYet},
    {109, "respond", notYet},
    {110, "createBloc", actions::createBloc},
    {111, "blocDecide", actions::blocDecide},
    {112, "blocKick", actions::blocKick},
    {113, "blocRole", actions::blocRole},
    {114, "blocRoleDel", actions::blocRoleDel},
    {115, "blocAssign", actions::blocAssign},
    {116, "blocLead", actions::blocLead},
    {117, "blocNote", actions::blocNote},
    {118, "blocName", actions::blocName},
    {119, "blocWarBan", actions::blocWarBan},
    {120, "blocWarOk", actions::blocWarOk},
    {121, "blocWar", actions::blocWar},
    {122, "blocGive", actions::blocGive},
    {123, "blocAid", actions::blocAid},
    {124, "blocPact", actions::blocPact},
    {125, "blocPactEnd", actions::blocPactEnd},
    {126, "blocVote", actions::blocVote},
    {127, "straitBloc", notYet},
    {128, "inviteBloc", actions::inviteBloc},
    {129, "joinBloc", actions::joinBloc},
    {130, "leaveBloc", actions::leaveBloc},
    {131, "msg", actions::msg},
    {132, "goalReward", actions::goalReward},
    {133, "blocMsg", actions::blocMsg},
    {134, "futures", actions::futures},
    {135, "futuresCancel", actions::futuresCancel},
    {136, "warFund", notYet},
    {137, "returnProvince", notYet},
    {138, "priceControls", actions::priceControls},
    {139, "absorbMoney", actions::absorbMoney},
    {140, "buyProtection", actions::buyProtection},
    {141, "ownerMsg", actions::ownerMsg},
    {142, "world", actions::world},
    {143, "councilMsg", actions::councilMsg},
    {144, "councilNote", notYet},
    {145, "mediate", notYet},
    {146, "declare", notYet},
    {147, "callAllies", notYet},
    {148, "leaveWar", notYet},
    {149, "peace", notYet},
    {150, "operation", notYet},
    {151, "opJoin", notYet},
    {152, "campaign", notYet},
    {153, "ballot", notYet},
    {154, "vote", notYet},
    {155, "resolution", notYet},
    {156, "violationDismiss", notYet},
};

}  // namespace

std::span<const CommandRow> commandTable() {
  return kRows;
}

const CommandRow* findCommandRow(std::string_view type) {
  static const std::unordered_map<std::string_view, const CommandRow*> byType = [] {
    std::unordered_map<std::string_view, const CommandRow*> map;
    for (const CommandRow& row : kRows) map.emplace(row.type, &row);
    return map;
  }();
  auto it = byType.find(type);
  return it == byType.end() ? nullptr : it->second;
}

}  // namespace dravik
