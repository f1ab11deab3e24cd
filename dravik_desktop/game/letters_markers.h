#pragma once
// What the letters centre keeps of the player's reading in the world's
// statistics: the seen, cleared and mute markers of each conversation, and
// the unread counts the dock, the side menu and the dashboard show. Markers
// change only through the controller's own-statistics door.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dravik {

class GameController;
struct LeaderMessage;

/// Conversation ids beside the country indexes (the same numbers as the messages' channels).
inline constexpr std::int64_t kForumConversation = -1;
inline constexpr std::int64_t kBlocConversation = -3;
inline constexpr std::int64_t kHallConversation = -4;

/// "ms_" + the conversation id: a country index, -1 or -4.
std::string seenKey(std::int64_t conversation);
/// "ms_bloc_" + the bloc id.
std::string blocSeenKey(std::string_view bloc);
/// "mclr_" + the country index.
std::string clearedKey(std::int64_t country);
/// "mute_" + the country index.
std::string muteKey(std::int64_t country);

/// Letters from other countries above both of their sender's markers, and the administration's
/// letters above the newest one seen (`OnlineLink::adminSeen`).
int unreadLetters(const GameController& controller);
/// Forum posts by others above "ms_-1", muted senders left out; the owner's count.
int unreadWorld(const GameController& controller);
/// Posts of the bloc's chat by others above its seen marker.
int unreadBloc(const GameController& controller, std::string_view bloc);
/// Only a mute marker of exactly 1.0 mutes.
bool isMuted(const GameController& controller, std::int64_t country);
/// The cleared marker of the conversation with the country; 0 when absent.
double clearedUpTo(const GameController& controller, std::int64_t country);
/// The letters between the player and the country above the cleared marker, oldest first.
std::vector<LeaderMessage> keptThread(const GameController& controller, int country);

/// Sets both markers of the conversation to its highest letter id, the player's own included,
/// and refreshes; false (nothing changed) when the two never exchanged a letter.
bool clearLetterMarkers(GameController& controller, int country);

}  // namespace dravik
