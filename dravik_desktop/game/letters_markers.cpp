/*
 * Tracks what the player has read through numeric markers kept in the world's statistics under
 * string keys. The unread counts and the kept thread compare message ids with those markers, so
 * they rely on later messages having higher ids. Clearing a conversation raises its markers and
 * leaves the messages themselves in place. Reads go through the controller's state, while the one
 * write here goes through its own statistics.
 */
#include "game/letters_markers.h"

#include <algorithm>

#include "game/game_controller.h"

#include "engine/core/sim.h"
#include "engine/diplomacy/message_system.h"
#include "model/game_state.h"

namespace dravik {

std::string seenKey(std::int64_t conversation) {
  return "ms_" + std::to_string(conversation);
}
std::string blocSeenKey(std::string_view bloc) {
  return "ms_bloc_" + std::string(bloc);
}
std::string clearedKey(std::int64_t country) {
  return "mclr_" + std::to_string(country);
}
std::string muteKey(std::int64_t country) {
  return "mute_" + std::to_string(country);
}

// Mutes are not consulted here, unlike in unreadWorld(), so a muted country's direct letters still
// count.
int unreadLetters(const GameController& controller) {
  const GameState& s = controller.state();
  int n = 0;
  for (const LeaderMessage& m : s.messages) {
    if (m.to != s.player) continue;
    const auto id = static_cast<double>(m.id);
    // With seen at 10 and cleared at 15, letter 12 stays out of the count and letter 16 is in it.
    if (id > s.stat(seenKey(m.from)) && id > s.stat(clearedKey(m.from))) ++n;
  }
  for (const AdminLetter& a : s.adminLetters)
    if (a.to == s.player && !a.fromPlayer && a.id > controller.online().adminSeen()) ++n;
  return n;
}

int unreadWorld(const GameController& controller) {
  const GameState& s = controller.state();
  const double seen = s.stat(seenKey(kForumConversation));
  int n = 0;
  for (const LeaderMessage& m : s.messages)
    if (m.to == kWorldChannel && m.from != s.player && static_cast<double>(m.id) > seen &&
        !isMuted(controller, m.from))
      ++n;
  return n;
}

int unreadBloc(const GameController& controller, std::string_view bloc) {
  const GameState& s = controller.state();
  const double seen = s.stat(blocSeenKey(bloc));
  int n = 0;
  for (const LeaderMessage& m : s.messages)
    if (m.to == kBlocChannel && m.bloc && *m.bloc == bloc && m.from != s.player &&
        static_cast<double>(m.id) > seen)
      ++n;
  return n;
}

bool isMuted(const GameController& controller, std::int64_t country) {
  // An absent key gives a null pointer, which means not muted.
  const double* mark = controller.state().stats.get(muteKey(country));
  return mark && *mark == 1.0;
}

double clearedUpTo(const GameController& controller, std::int64_t country) {
  return controller.state().stat(clearedKey(country));
}

std::vector<LeaderMessage> keptThread(const GameController& controller, int country) {
  std::vector<LeaderMessage> letters = controller.sim().messages().thread(controller.state().player, country);
  const double cleared = clearedUpTo(controller, country);
  // A letter whose id equals the marker goes too: with cleared at 40, ids 38, 40 and 43 leave only
  // 43.
  std::erase_if(letters, [cleared](const LeaderMessage& m) { return static_cast<double>(m.id) <= cleared; });
  return letters;
}

bool clearLetterMarkers(GameController& controller, int country) {
  // Takes the whole thread, not keptThread(), so clearing an already cleared conversation still
  // returns true.
  const std::vector<LeaderMessage> all =
      controller.sim().messages().thread(controller.state().player, country);
  if (all.empty()) return false;
  std::int64_t newest = 0;
  // Searches for the maximum, so the result does not depend on the thread's order.
  for (const LeaderMessage& m : all) newest = std::max(newest, m.id);
  controller.ownStats().set(clearedKey(country), static_cast<double>(newest));
  controller.ownStats().set(seenKey(country), static_cast<double>(newest));
  controller.refresh();
  return true;
}

}  // namespace dravik
