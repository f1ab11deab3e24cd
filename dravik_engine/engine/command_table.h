#pragma once
// The command vocabulary: one row per type text, in the order of the dispatch
// chain, each naming the handler that reads its arguments and runs it. Every
// type lives in this one table; a family adds its rows by pointing them at
// its handlers.

#include <span>
#include <string_view>

namespace dravik {

class CommandArgs;
class CommandExecutor;
struct CommandResult;

using CommandHandler = CommandResult (*)(CommandExecutor& executor, int country, const CommandArgs& args);

struct CommandRow {
  int position;           // place in the dispatch chain, 1 to 159
  std::string_view type;  // exact and case-sensitive
  CommandHandler run;
};

/// Every row, by position.
std::span<const CommandRow> commandTable();
/// The row of the type text, or nullptr for a type outside the vocabulary.
const CommandRow* findCommandRow(std::string_view type);

}  // namespace dravik
