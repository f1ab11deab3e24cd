/*
 * Checks which team role opens each command, rush and proposal, and the Arabic refusal shown to a
 * member who lacks that role. The first test goes through the whole command table and pins its
 * totals; the later ones use tables of chosen inputs with their expected answers, including near
 * misses such as wrong case and stray spaces. The tests change no shared state, so their order
 * does not matter.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/commands/command_table.h"
#include "model/enum_table.h"
#include "rules/team_roles.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

// Expected wherever no role covers the command, even for a member who holds all the roles.
const std::string kOwnerOnly = "هذا الأمر لصاحب الدولة فقط";

TEST(TeamRoles, CommandMapHoldsEachTypeOnceWithItsRolesShare) {
  std::map<TeamRole, int> perRole;
  std::set<std::string_view> types;
  for (const CommandRow& row : commandTable()) {
    // Compared before the skip below, so a row without a role must also come back from the lookup
    // as nullopt.
    EXPECT_EQ(roleForCommand(row.type), row.role) << row.type;
    if (!row.role) continue;
    // insert reports false for a type already seen, which catches a command listed twice under
    // roles.
    EXPECT_TRUE(types.insert(row.type).second) << row.type;
    ++perRole[*row.role];
  }
  // The total is the sum of the shares below: 27 + 48 + 38 + 13 + 15 + 1 = 142. A new command with
  // a role therefore changes both this number and one share.
  EXPECT_EQ(types.size(), 142u);
  const std::map<TeamRole, int> expected = {{TeamRole::economy, 27},   {TeamRole::military, 48},
                                            {TeamRole::diplomacy, 38}, {TeamRole::war, 13},
                                            {TeamRole::finance, 15},   {TeamRole::intel, 1}};
  EXPECT_EQ(perRole, expected);
}

TEST(TeamRoles, RoleForCommand) {
  // Names must match exactly: a capital letter or a trailing space gives no role. A command that
  // exists for the owner alone, such as abdicate, gives none either.
  const std::pair<const char*, std::optional<TeamRole>> cases[] = {
      {"build", TeamRole::economy},     {"futuresCancel", TeamRole::economy},
      {"train", TeamRole::military},    {"airMove", TeamRole::military},
      {"respond", TeamRole::diplomacy}, {"baseClose", TeamRole::diplomacy},
      {"declare", TeamRole::war},       {"nuke", TeamRole::war},
      {"aid", TeamRole::finance},       {"landBuy", TeamRole::finance},
      {"intel", TeamRole::intel},       {"", std::nullopt},
      {"Build", std::nullopt},          {"build ", std::nullopt},
      {"abdicate", std::nullopt},
  };
  for (const auto& [type, role] : cases) EXPECT_EQ(roleForCommand(type), role) << '"' << type << '"';
}

TEST(TeamRoles, ParseRolesKeepsExactNamesOnceInFirstOrder) {
  struct Case {
    std::vector<std::string> names;
    TeamRoleSet roles;
  };
  // In the first case "War" and "spy" are unknown and dropped and the second "war" adds nothing,
  // which leaves war, then economy.
  const Case cases[] = {
      {{"war", "economy", "War", "spy", "war"}, {TeamRole::war, TeamRole::economy}},
      {{}, {}},
      {{"intel", "finance", "diplomacy", "military", "economy", "war"},
       {TeamRole::intel, TeamRole::finance, TeamRole::diplomacy, TeamRole::military, TeamRole::economy,
        TeamRole::war}},
      {{" war", "الاستخبارات", ""}, {}},
  };
  // The number of names labels a failing case; 5, 0, 6 and 3 tell the four apart.
  for (const Case& c : cases) EXPECT_EQ(parseRoles(c.names), c.roles) << c.names.size();
}

TEST(TeamRoles, RoleForRush) {
  // The word after "rush:" decides, and a further part such as the 7 in "rush:research:7" does not
  // change the role. An empty word, as in "rush::build", matches nothing.
  const std::pair<const char*, std::optional<TeamRole>> cases[] = {
      {"rush:build", TeamRole::economy},
      {"rush:research:7", TeamRole::economy},
      {"rush:train:12", TeamRole::military},
      {"rush:prod", TeamRole::military},
      {"rush:base", TeamRole::military},
      {"rush:delivery:3", TeamRole::military},
      {"rush:intel", TeamRole::intel},
      {"rush:wonder", std::nullopt},
      {"rush", std::nullopt},
      {"rush:", std::nullopt},
      {"rush::build", std::nullopt},
      {"", std::nullopt},
      {"rush:Build", std::nullopt},
  };
  for (const auto& [key, role] : cases) EXPECT_EQ(roleForRush(key), role) << '"' << key << '"';
}

TEST(TeamRoles, RoleForProposalMatchesTheCommandItStandsFor) {
  // An aid proposal belongs to diplomacy although the aid command belongs to finance, so that pair
  // is absent from the comparisons at the end.
  const std::pair<ProposalType, TeamRole> cases[] = {
      {ProposalType::treaty, TeamRole::diplomacy},   {ProposalType::peace, TeamRole::war},
      {ProposalType::joinBloc, TeamRole::diplomacy}, {ProposalType::callToArms, TeamRole::war},
      {ProposalType::armsSale, TeamRole::military},  {ProposalType::aid, TeamRole::diplomacy},
      {ProposalType::threat, TeamRole::war},         {ProposalType::operation, TeamRole::war},
      {ProposalType::election, TeamRole::diplomacy}, {ProposalType::loan, TeamRole::finance},
      {ProposalType::airHost, TeamRole::diplomacy},
  };
  // Fails when a proposal type is added without a row here, which the loop alone would not notice.
  ASSERT_EQ(std::size(cases), enumCount<ProposalType>);
  for (const auto& [kind, role] : cases) EXPECT_EQ(roleForProposal(kind), role) << toName(kind);
  // The role of each kind opens the command that does the same thing.
  EXPECT_EQ(roleForProposal(ProposalType::peace), roleForCommand("peace"));
  EXPECT_EQ(roleForProposal(ProposalType::operation), roleForCommand("opJoin"));
  EXPECT_EQ(roleForProposal(ProposalType::armsSale), roleForCommand("buyArms"));
  EXPECT_EQ(roleForProposal(ProposalType::loan), roleForCommand("askLoan"));
  EXPECT_EQ(roleForProposal(ProposalType::airHost), roleForCommand("airHostAsk"));
}

TEST(TeamRoles, TeamBlocker) {
  const auto values = allValues<TeamRole>();
  // Holding every role separates the two refusals: what is still refused is reserved for the
  // owner.
  const TeamRoleSet all(values.begin(), values.end());
  struct Case {
    TeamRoleSet roles;
    const char* type;
    std::optional<std::string> refusal;
  };
  // No value means the command may go ahead. One fitting role among several is enough, as the
  // bankLoan case shows, and a refusal for a missing role names the role to ask for.
  const Case cases[] = {
      {{TeamRole::economy}, "build", std::nullopt},
      {{TeamRole::economy},
       "declare",
       "ليس من صلاحياتك: يحتاج صلاحية \"قرارات الحرب الكبرى\". اطلبها من صاحب الدولة"},
      {{}, "intel", "ليس من صلاحياتك: يحتاج صلاحية \"الاستخبارات\". اطلبها من صاحب الدولة"},
      {{}, "abdicate", kOwnerOnly},
      {all, "", kOwnerOnly},
      {all, "nuke", std::nullopt},
      {{TeamRole::war, TeamRole::finance}, "bankLoan", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(teamBlocker(c.roles, c.type), c.refusal) << '"' << c.type << '"';
}

TEST(TeamRoles, NamesAndDescriptionsFollowRoleOrder) {
  // The lists are indexed by enumIndex below, so a wrong size has to stop the test before those
  // reads.
  ASSERT_EQ(teamRoleNames().size(), enumCount<TeamRole>);
  ASSERT_EQ(teamRoleDescriptions().size(), enumCount<TeamRole>);
  EXPECT_EQ(teamRoleNames()[enumIndex(TeamRole::economy)], "الاقتصاد والبناء");
  EXPECT_EQ(teamRoleNames()[enumIndex(TeamRole::war)], "قرارات الحرب الكبرى");
  EXPECT_EQ(teamRoleDescriptions()[enumIndex(TeamRole::intel)], "عمليات التجسس والتخريب");
  // The refusal carries the role's display name in quotes, so renaming a role changes this text
  // too.
  EXPECT_EQ(roleRefusal(TeamRole::finance),
            "ليس من صلاحياتك: يحتاج صلاحية \"المال والقروض\". اطلبها من صاحب الدولة");
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
