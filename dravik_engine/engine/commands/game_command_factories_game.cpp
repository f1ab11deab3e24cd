// Commands of the single-player game's own course.

#include "engine/commands/game_flow_commands.h"
#include "model/json_util.h"

namespace dravik {

GameCommand continuePlayingCommand() {
  return {"continuePlaying", {}};
}

GameCommand newGovernmentCommand() {
  return {"newGovernment", {}};
}

GameCommand settingCommand(std::string_view key, bool on) {
  return {"settings", {{"k", key}, {"on", on}}};
}

}  // namespace dravik
