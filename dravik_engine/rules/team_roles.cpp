/*
 * Decides which assistant role opens a rush purchase or a reply to a proposal, and words the
 * refusal when that role is missing. Stored role names first pass through parseRoles, which yields
 * the set that roleBlocker later searches. The role to search for comes from roleForRush or
 * roleForProposal, or from another caller that knows the command. The text tables and the proposal
 * table are built on first use and then only read.
 */
#include "rules/team_roles.h"

#include <algorithm>

#include "model/enum_table.h"

namespace dravik {

namespace {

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

TeamRoleSet parseRoles(const std::vector<std::string>& names) {
  TeamRoleSet roles;
  for (const std::string& name : names) {
    // Unknown names yield no role and are dropped, so one bad entry does not spoil the rest of the
    // list.
    const std::optional<TeamRole> role = fromName<TeamRole>(name);
    if (role && std::find(roles.begin(), roles.end(), *role) == roles.end()) roles.push_back(*role);
  }
  return roles;
}

// Only the piece between the first and second colon counts: "rush:build:12" gives "build", and so
// does "rush:build". The text before the first colon is not compared with "rush". A key with no
// colon, or with a kind not listed here, yields none, which roleBlocker turns into an owner-only
// refusal.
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
    // Diplomacy is the starting value of each slot, so a proposal kind without a row in
    // kProposalRoles silently needs that role.
    std::vector<TeamRole> v(enumCount<ProposalType>, TeamRole::diplomacy);
    for (const ProposalRole& row : kProposalRoles) v[enumIndex(row.kind)] = row.role;
    return v;
  }();
  return byKind[enumIndex(kind)];
}

std::string roleRefusal(TeamRole role) {
  return "ليس من صلاحياتك: يحتاج صلاحية \"" + teamRoleNames()[enumIndex(role)] + "\". اطلبها من صاحب الدولة";
}

// The sense is inverted: an empty result means permission.
std::optional<std::string> roleBlocker(const TeamRoleSet& roles, std::optional<TeamRole> needed) {
  if (!needed) return "هذا الأمر لصاحب الدولة فقط";
  if (std::find(roles.begin(), roles.end(), *needed) != roles.end()) return std::nullopt;
  return roleRefusal(*needed);
}

}  // namespace dravik
