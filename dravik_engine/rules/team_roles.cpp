#include "rules/team_roles.h"

#include <algorithm>
#include <unordered_map>

#include "model/enum_table.h"

namespace dravik {

namespace {

// clang-format off
const CommandRole kCommandRoles[] = {
    // economy
    {"build", TeamRole::economy}, {"upgrade", TeamRole::economy}, {"demolish", TeamRole::economy},
    {"cancelProject", TeamRole::economy}, {"export", TeamRole::economy}, {"budget", TeamRole::economy},
    {"law", TeamRole::economy}, {"reform", TeamRole::economy}, {"research", TeamRole::economy},
    {"cancelResearch", TeamRole::economy}, {"event", TeamRole::economy}, {"offer", TeamRole::economy},
    {"buyOffer", TeamRole::economy}, {"cancelOffer", TeamRole::economy}, {"crisis", TeamRole::economy},
    {"delegate", TeamRole::economy}, {"buyGood", TeamRole::economy}, {"capExpand", TeamRole::economy},
    {"capCancel", TeamRole::economy}, {"wonderStart", TeamRole::economy},
    {"wonderCancel", TeamRole::economy}, {"goalReward", TeamRole::economy},
    {"futures", TeamRole::economy}, {"warFund", TeamRole::economy}, {"priceControls", TeamRole::economy},
    {"absorbMoney", TeamRole::economy}, {"futuresCancel", TeamRole::economy},
    // military
    {"train", TeamRole::military}, {"order", TeamRole::military}, {"cancelOrder", TeamRole::military},
    {"cancelTraining", TeamRole::military}, {"buyArms", TeamRole::military},
    {"marketArms", TeamRole::military}, {"createArmy", TeamRole::military},
    {"reinforce", TeamRole::military}, {"split", TeamRole::military}, {"merge", TeamRole::military},
    {"disband", TeamRole::military}, {"move", TeamRole::military}, {"transport", TeamRole::military},
    {"deploy", TeamRole::military}, {"baseReinforce", TeamRole::military}, {"base", TeamRole::military},
    {"milop", TeamRole::military}, {"raid", TeamRole::military}, {"milopNext", TeamRole::military},
    {"milopCancel", TeamRole::military}, {"stop", TeamRole::military}, {"armyOrder", TeamRole::military},
    {"gather", TeamRole::military}, {"guardBorders", TeamRole::military}, {"milAid", TeamRole::military},
    {"allStance", TeamRole::military}, {"wing", TeamRole::military}, {"fleet", TeamRole::military},
    {"fleetSail", TeamRole::military}, {"fleetSplit", TeamRole::military},
    {"fleetMove", TeamRole::military}, {"fleetMerge", TeamRole::military},
    {"fleetEmbark", TeamRole::military}, {"fleetLand", TeamRole::military},
    {"fleetAttack", TeamRole::military}, {"strike", TeamRole::military},
    {"defSpread", TeamRole::military}, {"defArm", TeamRole::military},
    {"defReinforce", TeamRole::military}, {"resupply", TeamRole::military},
    {"autoSupply", TeamRole::military}, {"resupplyAll", TeamRole::military},
    {"renameArmy", TeamRole::military}, {"autoSupplyAll", TeamRole::military},
    {"wingBase", TeamRole::military}, {"armsProgram", TeamRole::military},
    {"buyProtection", TeamRole::military}, {"airMove", TeamRole::military},
    // diplomacy
    {"airHostAsk", TeamRole::diplomacy}, {"airHostEnd", TeamRole::diplomacy},
    {"visit", TeamRole::diplomacy}, {"sanction", TeamRole::diplomacy}, {"condemn", TeamRole::diplomacy},
    {"treaty", TeamRole::diplomacy}, {"cancelTreaty", TeamRole::diplomacy},
    {"respond", TeamRole::diplomacy}, {"createBloc", TeamRole::diplomacy},
    {"blocDecide", TeamRole::diplomacy}, {"blocKick", TeamRole::diplomacy},
    {"blocRole", TeamRole::diplomacy}, {"blocRoleDel", TeamRole::diplomacy},
    {"blocAssign", TeamRole::diplomacy}, {"blocLead", TeamRole::diplomacy},
    {"blocNote", TeamRole::diplomacy}, {"inviteBloc", TeamRole::diplomacy},
    {"joinBloc", TeamRole::diplomacy}, {"blocName", TeamRole::diplomacy},
    {"blocPact", TeamRole::diplomacy}, {"blocPactEnd", TeamRole::diplomacy},
    {"blocVote", TeamRole::diplomacy}, {"leaveBloc", TeamRole::diplomacy}, {"msg", TeamRole::diplomacy},
    {"world", TeamRole::diplomacy}, {"blocMsg", TeamRole::diplomacy},
    {"councilNote", TeamRole::diplomacy}, {"councilMsg", TeamRole::diplomacy},
    {"ownerMsg", TeamRole::diplomacy}, {"returnProvince", TeamRole::diplomacy},
    {"mediate", TeamRole::diplomacy}, {"campaign", TeamRole::diplomacy}, {"ballot", TeamRole::diplomacy},
    {"vote", TeamRole::diplomacy}, {"violationDismiss", TeamRole::diplomacy},
    {"resolution", TeamRole::diplomacy}, {"baseBan", TeamRole::diplomacy},
    {"baseClose", TeamRole::diplomacy},
    // war
    {"blocWarBan", TeamRole::war}, {"blocWarOk", TeamRole::war}, {"blocWar", TeamRole::war},
    {"declare", TeamRole::war}, {"peace", TeamRole::war}, {"callAllies", TeamRole::war},
    {"leaveWar", TeamRole::war}, {"operation", TeamRole::war}, {"opJoin", TeamRole::war},
    {"endProtection", TeamRole::war}, {"nukeRequest", TeamRole::war}, {"nukeProgram", TeamRole::war},
    {"nuke", TeamRole::war},
    // finance
    {"blocGive", TeamRole::finance}, {"blocAid", TeamRole::finance}, {"aid", TeamRole::finance},
    {"bankLoan", TeamRole::finance}, {"bankRepay", TeamRole::finance}, {"askLoan", TeamRole::finance},
    {"debtRepay", TeamRole::finance}, {"publicRepay", TeamRole::finance},
    {"debtForgive", TeamRole::finance}, {"debtComplain", TeamRole::finance},
    {"bankPay", TeamRole::finance}, {"landBank", TeamRole::finance}, {"landList", TeamRole::finance},
    {"landCancel", TeamRole::finance}, {"landBuy", TeamRole::finance},
    // intel
    {"intel", TeamRole::intel},
};
// clang-format on

struct ProposalRole {
  ProposalType kind;
  TeamRole role;
};

// Each kind needs the role of the command that would do the same thing
// ("peace", "opJoin", "buyArms", "askLoan", "airHostAsk" ...). Aid proposals
// carry marriages, bloc pacts, returned land and ended treaties: diplomacy.
// Answering a threat means paying a ransom or facing escalation: a war decision.
const ProposalRole kProposalRoles[] = {
    {ProposalType::treaty, TeamRole::diplomacy},   {ProposalType::peace, TeamRole::war},
    {ProposalType::joinBloc, TeamRole::diplomacy}, {ProposalType::callToArms, TeamRole::war},
    {ProposalType::armsSale, TeamRole::military},  {ProposalType::aid, TeamRole::diplomacy},
    {ProposalType::threat, TeamRole::war},         {ProposalType::operation, TeamRole::war},
    {ProposalType::election, TeamRole::diplomacy}, {ProposalType::loan, TeamRole::finance},
    {ProposalType::airHost, TeamRole::diplomacy},
};

}  // namespace

const std::vector<std::string>& teamRoleNames() {
  static const std::vector<std::string> names = {
      "الاقتصاد والبناء", "الجيش والتسليح", "الدبلوماسية والسياسة",
      "الاستخبارات",      "المال والقروض",  "قرارات الحرب الكبرى",
  };
  return names;
}

const std::vector<std::string>& teamRoleDescriptions() {
  static const std::vector<std::string> descriptions = {
      "البناء والترقية، الميزانية، البحث العلمي، السوق والموارد، القوانين",
      "تدريب وتصنيع وتحريك الجيوش، القواعد، الضربات والغارات، الدفاع الجوي",
      "المعاهدات والردود على الطلبات، الرسائل، التكتلات، مجلس الأمن",
      "عمليات التجسس والتخريب",
      "تحويل الأموال، قروض البنك الدولي والدول، الشكاوى على المدينين",
      "إعلان الحرب، السلام، العمليات المشتركة، السلاح النووي",
  };
  return descriptions;
}

std::span<const CommandRole> commandRoles() {
  return kCommandRoles;
}

TeamRoleSet parseRoles(const std::vector<std::string>& names) {
  TeamRoleSet roles;
  for (const std::string& name : names) {
    const std::optional<TeamRole> role = fromName<TeamRole>(name);
    if (role && std::find(roles.begin(), roles.end(), *role) == roles.end()) roles.push_back(*role);
  }
  return roles;
}

std::optional<TeamRole> roleForCommand(std::string_view type) {
  static const std::unordered_map<std::string_view, TeamRole> byType = [] {
    std::unordered_map<std::string_view, TeamRole> m;
    for (const CommandRole& row : kCommandRoles) m.emplace(row.type, row.role);
    return m;
  }();
  const auto it = byType.find(type);
  if (it == byType.end()) return std::nullopt;
  return it->second;
}

std::optional<TeamRole> roleForRush(std::string_view key) {
  const std::size_t colon = key.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view kind = key.substr(colon + 1);
  kind = kind.substr(0, kind.find(':'));
  if (kind == "build" || kind == "research") return TeamRole::economy;
  if (kind == "train" || kind == "prod" || kind == "base" || kind == "delivery") return TeamRole::military;
  if (kind == "intel") return TeamRole::intel;
  return std::nullopt;
}

TeamRole roleForProposal(ProposalType kind) {
  static const std::vector<TeamRole> byKind = [] {
    std::vector<TeamRole> v(enumCount<ProposalType>, TeamRole::diplomacy);
    for (const ProposalRole& row : kProposalRoles) v[enumIndex(row.kind)] = row.role;
    return v;
  }();
  return byKind[enumIndex(kind)];
}

std::string roleRefusal(TeamRole role) {
  return "ليس من صلاحياتك: يحتاج صلاحية \"" + teamRoleNames()[enumIndex(role)] + "\". اطلبها من صاحب الدولة";
}

std::optional<std::string> teamBlocker(const TeamRoleSet& roles, std::string_view type) {
  const std::optional<TeamRole> role = roleForCommand(type);
  if (!role) return "هذا الأمر لصاحب الدولة فقط";
  if (std::find(roles.begin(), roles.end(), *role) != roles.end()) return std::nullopt;
  return roleRefusal(*role);
}

}  // namespace dravik
