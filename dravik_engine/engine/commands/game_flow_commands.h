#pragma once
// The commands of a single-player game's own course: going on after its
// outcome, and switching the world's pause and defence rules.

#include <string_view>

#include "engine/commands/game_command.h"

namespace dravik {

/// On after a victory: "continuePlaying".
GameCommand continuePlayingCommand();
/// On under a new leader after a lost election or a coup: "newGovernment".
GameCommand newGovernmentCommand();
/// One of the world's switches "w", "e", "p", "d": "settings" with "k" and "on".
GameCommand settingCommand(std::string_view key, bool on);

}  // namespace dravik
