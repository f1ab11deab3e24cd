// The single-player game's own commands: going on after the outcome and the
// world's pause and defence switches. Each changes the world (a new leader draws
// on the generator, the defence switch moves armies), so each runs as a command.
#include <array>
#include <string_view>

#include "engine/commands/actions.h"
#include "engine/core/sim.h"
#include "engine/politics/politics_system.h"
#include "model/game_state.h"

namespace dravik::actions {

CommandResult continuePlaying(CommandExecutor& x, int country, const CommandArgs&) {
  GameState& s = x.sim().state;
  if (s.settings.online || country != s.player || s.outcome.status != "victory")
    return CommandResult::fail("لا نصر تتابع بعده");
  // Title and text stay: the record still tells how the game was won.
  s.outcome.status = "playing";
  s.stats.insertOrAssign("victoryAck", 1.0);
  return CommandResult::done();
}

CommandResult newGovernment(CommandExecutor& x, int country, const CommandArgs&) {
  GameState& s = x.sim().state;
  const std::string& status = s.outcome.status;
  if (s.settings.online || country != s.player || (status != "electionLost" && status != "coup"))
    return CommandResult::fail("لا حكومة جديدة تُختار الآن");
  x.sim().politics().continueWithNewGovernment();
  return CommandResult::done();
}

CommandResult settings(CommandExecutor& x, int, const CommandArgs& a) {
  GameSettings& settings = x.sim().state.settings;
  // A round's settings belong to its owner, never to one player.
  if (settings.online) return CommandResult::fail("الإعدادات في اللعب الفردي فقط");
  const json::value& key = a["k"];
  const std::string_view k = key.is_string() ? std::string_view(key.get_string()) : std::string_view();
  bool* flag = k == "w"   ? &settings.pauseMilitary
               : k == "e" ? &settings.pauseEvents
               : k == "p" ? &settings.pauseOffers
               : k == "d" ? &settings.autoDefend
                          : nullptr;
  if (!flag) throw InvalidCommand("إعداد غير معروف");
  *flag = a.flag("on");
  return CommandResult::done();
}

}  // namespace dravik::actions
