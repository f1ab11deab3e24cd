#pragma once
// The command vocabulary: one row per type text, in the order of the dispatch
// chain, each naming the handler that reads its arguments and runs it, the
// team role that lets an assistant send it, whether a leader without land may
// still send it and whom an online round tells at once. Every type lives in
// this one table; a family adds its rows by pointing them at its handlers.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/enums.h"
#include "rules/team_roles.h"

namespace dravik {

class CommandArgs;
class CommandExecutor;
struct CommandResult;

using CommandHandler = CommandResult (*)(CommandExecutor& executor, int country, const CommandArgs& args);

/// Whom an online round sends the change to as soon as a command is accepted;
/// everybody else sees it with the next general broadcast.
enum class CommandReach : std::uint8_t {
  sender,    // the sender's country, the receivers of proposals it made, those with notices
  everyone,  // every session
};

struct CommandRow {
  int position;           // place in the dispatch chain, 1 to 159
  std::string_view type;  // exact and case-sensitive
  CommandHandler run;
  std::optional<TeamRole> role;  // the assistant's role that opens it; none: the owner's alone
  bool refugeeMay = false;       // a political refugee (alive off, refugee on) may send it
  CommandReach reach = CommandReach::sender;
};

/// Every row, by position.
std::span<const CommandRow> commandTable();
/// The row of the type text, or nullptr for a type outside the vocabulary.
const CommandRow* findCommandRow(std::string_view type);

/// The role that opens a command type (its command row's); none for the owner's own commands and
/// for a type outside the vocabulary.
std::optional<TeamRole> roleForCommand(std::string_view type);
/// None when an assistant holding these roles may send the command, else the refusal.
std::optional<std::string> teamBlocker(const TeamRoleSet& roles, std::string_view type);

}  // namespace dravik
