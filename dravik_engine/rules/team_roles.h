#pragma once
// Team roles of online rounds: a country's owner may take assistants, and each
// role an assistant holds opens one group of player commands. The owner is
// never checked; a command that no role opens is the owner's alone.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/enums.h"

namespace dravik {

/// The roles of one assistant: no repeats, in the order they were first added.
using TeamRoleSet = std::vector<TeamRole>;

/// Arabic role names, indexed by `enumIndex(role)`.
const std::vector<std::string>& teamRoleNames();
/// Arabic lines saying what each role opens, indexed by `enumIndex(role)`.
const std::vector<std::string>& teamRoleDescriptions();

/// The roles named in a stored list (exact role names; others and repeats skipped).
TeamRoleSet parseRoles(const std::vector<std::string>& names);
/// The role a rush item key ("rush:" + kind, maybe with more pieces) needs; none when no role may buy it.
std::optional<TeamRole> roleForRush(std::string_view key);
/// The role needed to answer a proposal of that kind, so that "respond" opens no
/// more than the command the proposal stands for.
TeamRole roleForProposal(ProposalType kind);

/// The refusal for an assistant that lacks the role.
std::string roleRefusal(TeamRole role);
/// None when an assistant holding these roles may send a command that `needed` opens, else the
/// refusal; a command that no role opens (`needed` none) is the owner's alone.
std::optional<std::string> roleBlocker(const TeamRoleSet& roles, std::optional<TeamRole> needed);

}  // namespace dravik
