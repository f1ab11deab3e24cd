/*
 * Holds the fixed list of player commands and answers questions about it by command name. Each row
 * ties a name to the handler that carries it out and to the team role that may give it, with
 * optional marks for refugees and for reach. findCommandRow is the base of the lookups:
 * roleForCommand reads the role from the row it finds, and teamBlocker passes that role on to
 * roleBlocker. The only state is a name index, built on the first lookup and never changed
 * afterwards.
 */
#include "engine/commands/command_table.h"

#include <unordered_map>

#include "engine/commands/actions.h"

namespace dravik {

namespace {

// An empty optional, stored as the role of rows such as "bio" and "settings". It must stay empty:
// giving it a value would hand all these commands to that role at once.
constexpr std::optional<TeamRole> kOwner;  // no role opens it
// Names the fifth column where it is set. Of the rows below only "msg" and "world" use it; the
// others leave the column out and take the default that CommandRow declares.
constexpr bool kRefugeeMay = true;

// The columns are number, name, handler, role, refugee mark and reach, filled by position, so the
// reach cannot be given without the refugee mark before it, as the "world" row shows. Names must
// be unique, because the index below keeps one row for each name. The name and the handler usually
// match, but they need not: "export" is a C++ keyword, so its handler is setExport. Lookup goes by
// name alone; neither the number nor a row's position plays a part in it.
constexpr CommandRow kRows[] = {
    {1, "build", actions::build, TeamRole::economy},
    {2, "upgrade", actions::upgrade, TeamRole::economy},
    {3, "demolish", actions::demolish, TeamRole::economy},
    {4, "cancelProject", actions::cancelProject, TeamRole::economy},
    {5, "export", actions::setExport, TeamRole::economy},
    {6, "budget", actions::budget, TeamRole::economy},
    {7, "law", actions::law, TeamRole::economy},
    {8, "reform", actions::reform, TeamRole::economy},
    {9, "research", actions::research, TeamRole::economy},
    {10, "cancelResearch", actions::cancelResearch, TeamRole::economy},
    {11, "event", actions::event, TeamRole::economy},
    {12, "train", actions::train, TeamRole::military},
    {13, "order", actions::order, TeamRole::military},
    {14, "cancelTraining", actions::cancelTraining, TeamRole::military},
    {15, "cancelOrder", actions::cancelOrder, TeamRole::military},
    {16, "buyArms", actions::buyArms, TeamRole::military},
    {17, "createArmy", actions::createArmy, TeamRole::military},
    {18, "reinforce", actions::reinforce, TeamRole::military},
    {19, "split", actions::split, TeamRole::military},
    {20, "merge", actions::merge, TeamRole::military},
    {21, "disband", actions::disband, TeamRole::military},
    {22, "move", actions::move, TeamRole::military},
    {23, "transport", actions::transport, TeamRole::military},
    {24, "deploy", actions::deploy, TeamRole::military},
    {25, "bankLoan", actions::bankLoan, TeamRole::finance},
    {26, "endProtection", actions::endProtection, TeamRole::war},
    {27, "publicRepay", actions::publicRepay, TeamRole::finance},
    {28, "bankRepay", actions::bankRepay, TeamRole::finance},
    {29, "airHostAsk", actions::airHostAsk, TeamRole::diplomacy},
    {30, "airHostEnd", actions::airHostEnd, TeamRole::diplomacy},
    {31, "wingBase", actions::wingBase, TeamRole::military},
    {32, "airMove", actions::airMove, TeamRole::military},
    {33, "armsProgram", actions::armsProgram, TeamRole::military},
    {34, "resupply", actions::resupply, TeamRole::military},
    {35, "renameArmy", actions::renameArmy, TeamRole::military},
    {36, "resupplyAll", actions::resupplyAll, TeamRole::military},
    {37, "autoSupplyAll", actions::autoSupplyAll, TeamRole::military},
    {38, "allyGuard", actions::allyGuard, kOwner},
    {39, "autoSupply", actions::autoSupply, TeamRole::military},
    {40, "bankPay", actions::bankPay, TeamRole::finance},
    {41, "marketArms", actions::marketArms, TeamRole::military},
    {42, "buyGood", actions::buyGood, TeamRole::economy},
    {43, "capExpand", actions::capExpand, TeamRole::economy},
    {44, "capCancel", actions::capCancel, TeamRole::economy},
    {45, "wonderStart", actions::wonderStart, TeamRole::economy},
    {46, "wonderCancel", actions::wonderCancel, TeamRole::economy},
    {47, "landBank", actions::landBank, TeamRole::finance},
    {48, "landList", actions::landList, TeamRole::finance},
    {49, "landCancel", actions::landCancel, TeamRole::finance},
    {50, "landBuy", actions::landBuy, TeamRole::finance},
    {51, "landBid", actions::landBid, kOwner},
    {52, "baseBan", actions::baseBan, TeamRole::diplomacy},
    {53, "baseClose", actions::baseClose, TeamRole::diplomacy},
    {54, "baseReinforce", actions::baseReinforce, TeamRole::military},
    {55, "base", actions::base, TeamRole::military},
    {56, "milop", actions::milop, TeamRole::military},
    {57, "raid", actions::raid, TeamRole::military},
    {58, "guide", actions::guide, kOwner},
    {59, "offer", actions::offer, TeamRole::economy},
    {60, "buyOffer", actions::buyOffer, TeamRole::economy},
    {61, "cancelOffer", actions::cancelOffer, TeamRole::economy},
    {62, "bondIssue", actions::bondIssue, kOwner},
    {63, "bondBuy", actions::bondBuy, kOwner},
    {64, "bondCancel", actions::bondCancel, kOwner},
    {65, "courtFile", actions::courtFile, kOwner},
    {66, "pressPost", actions::pressPost, kOwner},
    {67, "courtVote", actions::courtVote, kOwner},
    {68, "unionVote", actions::unionVote, kOwner},
    {69, "crisis", actions::crisis, TeamRole::economy},
    {70, "nukeRequest", actions::nukeRequest, TeamRole::war},
    {71, "nukeProgram", actions::nukeProgram, TeamRole::war},
    {72, "nuke", actions::nuke, TeamRole::war},
    {73, "delegate", actions::delegate, TeamRole::economy},
    {74, "milopNext", actions::milopNext, TeamRole::military},
    {75, "milopCancel", actions::milopCancel, TeamRole::military},
    {76, "stop", actions::stop, TeamRole::military},
    {77, "armyOrder", actions::armyOrder, TeamRole::military},
    {78, "gather", actions::gather, TeamRole::military},
    {79, "guardBorders", actions::guardBorders, TeamRole::military},
    {80, "milAid", actions::milAid, TeamRole::military},
    {81, "allStance", actions::allStance, TeamRole::military},
    {82, "wing", actions::wing, TeamRole::military},
    {83, "bio", actions::bio, kOwner},
    {84, "straitRule", actions::straitRule, kOwner},
    {85, "fleet", actions::fleet, TeamRole::military},
    {86, "strike", actions::strike, TeamRole::military},
    {87, "defSpread", actions::defSpread, TeamRole::military},
    {88, "defArm", actions::defArm, TeamRole::military},
    {89, "defReinforce", actions::defReinforce, TeamRole::military},
    {90, "fleetSail", actions::fleetSail, TeamRole::military},
    {91, "fleetSplit", actions::fleetSplit, TeamRole::military},
    {92, "fleetMove", actions::fleetMove, TeamRole::military},
    {93, "fleetMerge", actions::fleetMerge, TeamRole::military},
    {94, "fleetEmbark", actions::fleetEmbark, TeamRole::military},
    {95, "fleetLand", actions::fleetLand, TeamRole::military},
    {96, "fleetAttack", actions::fleetAttack, TeamRole::military},
    {97, "visit", actions::visit, TeamRole::diplomacy},
    {98, "aid", actions::aid, TeamRole::finance},
    {99, "askLoan", actions::askLoan, TeamRole::finance},
    {100, "debtRepay", actions::debtRepay, TeamRole::finance},
    {101, "debtForgive", actions::debtForgive, TeamRole::finance},
    {102, "debtComplain", actions::debtComplain, TeamRole::finance},
    {103, "sanction", actions::sanction, TeamRole::diplomacy},
    {104, "condemn", actions::condemn, TeamRole::diplomacy},
    {105, "intel", actions::intel, TeamRole::intel},
    {106, "treaty", actions::treaty, TeamRole::diplomacy},
    {107, "cancelTreaty", actions::cancelTreaty, TeamRole::diplomacy},
    {108, "marry", actions::marry, kOwner},
    {109, "respond", actions::respond, TeamRole::diplomacy},
    {110, "createBloc", actions::createBloc, TeamRole::diplomacy},
    {111, "blocDecide", actions::blocDecide, TeamRole::diplomacy},
    {112, "blocKick", actions::blocKick, TeamRole::diplomacy},
    {113, "blocRole", actions::blocRole, TeamRole::diplomacy},
    {114, "blocRoleDel", actions::blocRoleDel, TeamRole::diplomacy},
    {115, "blocAssign", actions::blocAssign, TeamRole::diplomacy},
    {116, "blocLead", actions::blocLead, TeamRole::diplomacy},
    {117, "blocNote", actions::blocNote, TeamRole::diplomacy},
    {118, "blocName", actions::blocName, TeamRole::diplomacy},
    {119, "blocWarBan", actions::blocWarBan, TeamRole::war},
    {120, "blocWarOk", actions::blocWarOk, TeamRole::war},
    {121, "blocWar", actions::blocWar, TeamRole::war},
    {122, "blocGive", actions::blocGive, TeamRole::finance},
    {123, "blocAid", actions::blocAid, TeamRole::finance},
    {124, "blocPact", actions::blocPact, TeamRole::diplomacy},
    {125, "blocPactEnd", actions::blocPactEnd, TeamRole::diplomacy},
    {126, "blocVote", actions::blocVote, TeamRole::diplomacy},
    {127, "straitBloc", actions::straitBloc, kOwner},
    {128, "inviteBloc", actions::inviteBloc, TeamRole::diplomacy},
    {129, "joinBloc", actions::joinBloc, TeamRole::diplomacy},
    {130, "leaveBloc", actions::leaveBloc, TeamRole::diplomacy},
    {131, "msg", actions::msg, TeamRole::diplomacy, kRefugeeMay},
    {132, "goalReward", actions::goalReward, TeamRole::economy},
    {133, "blocMsg", actions::blocMsg, TeamRole::diplomacy},
    {134, "futures", actions::futures, TeamRole::economy},
    {135, "futuresCancel", actions::futuresCancel, TeamRole::economy},
    {136, "warFund", actions::warFund, TeamRole::economy},
    {137, "returnProvince", actions::returnProvince, TeamRole::diplomacy},
    {138, "priceControls", actions::priceControls, TeamRole::economy},
    {139, "absorbMoney", actions::absorbMoney, TeamRole::economy},
    {140, "buyProtection", actions::buyProtection, TeamRole::military},
    {141, "ownerMsg", actions::ownerMsg, TeamRole::diplomacy},
    {142, "world", actions::world, TeamRole::diplomacy, kRefugeeMay, CommandReach::everyone},
    {143, "councilMsg", actions::councilMsg, TeamRole::diplomacy},
    {144, "councilNote", actions::councilNote, TeamRole::diplomacy},
    {145, "mediate", actions::mediate, TeamRole::diplomacy},
    {146, "declare", actions::declare, TeamRole::war},
    {147, "callAllies", actions::callAllies, TeamRole::war},
    {148, "leaveWar", actions::leaveWar, TeamRole::war},
    {149, "peace", actions::peace, TeamRole::war},
    {150, "operation", actions::operation, TeamRole::war},
    {151, "opJoin", actions::opJoin, TeamRole::war},
    {152, "campaign", actions::campaign, TeamRole::diplomacy},
    {153, "ballot", actions::ballot, TeamRole::diplomacy},
    {154, "vote", actions::vote, TeamRole::diplomacy},
    {155, "resolution", actions::resolution, TeamRole::diplomacy},
    {156, "violationDismiss", actions::violationDismiss, TeamRole::diplomacy},
    {157, "continuePlaying", actions::continuePlaying, kOwner},
    {158, "newGovernment", actions::newGovernment, kOwner},
    {159, "settings", actions::settings, kOwner},
};

}  // namespace

// Gives a read-only view of the rows in table order, without copying. The array lives as long as
// the program, so callers may keep the span and pointers to its rows.
std::span<const CommandRow> commandTable() {
  return kRows;
}

// Returns the row for a name, or null when there is none, so callers must test the result before
// using it. The match is exact and case-sensitive: "train" finds its row, "Train" and an empty
// name do not. The pointer goes straight into the table and stays valid for the whole run.
const CommandRow* findCommandRow(std::string_view type) {
  // A function-local static is built once, on the first call, and the language makes that step
  // safe when several threads arrive together. Later calls only read the finished map, so they
  // need no lock.
  static const std::unordered_map<std::string_view, const CommandRow*> byType = [] {
    std::unordered_map<std::string_view, const CommandRow*> map;
    // The row must be bound by reference: its address is stored, and the address of a loop copy
    // would dangle after each turn. emplace does not overwrite, so if two rows shared a name the
    // earlier one would be found and the later one could never be reached by name.
    for (const CommandRow& row : kRows) map.emplace(row.type, &row);
    return map;
  }();
  auto it = byType.find(type);
  return it == byType.end() ? nullptr : it->second;
}

// An empty result has two meanings: the name is unknown, or the row exists and no role opens it.
// "train" gives the military role, while "bio" and a made-up name both give nothing. A caller that
// has to tell the last two apart should ask findCommandRow, where only the made-up name yields
// null.
std::optional<TeamRole> roleForCommand(std::string_view type) {
  const CommandRow* row = findCommandRow(type);
  if (!row) return std::nullopt;
  return row->role;
}

// Joins the lookup to the role check and returns whatever roleBlocker answers for the given set of
// roles. For "bankLoan" it is asked about the finance role; for "allyGuard" it receives an empty
// role. An unknown name arrives there in the same way as "allyGuard", so this function does not
// report that a command does not exist.
std::optional<std::string> teamBlocker(const TeamRoleSet& roles, std::string_view type) {
  return roleBlocker(roles, roleForCommand(type));
}

}  // namespace dravik
