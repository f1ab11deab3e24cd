#pragma once
// What the owner writes to players and reads from them: notices to the round
// and pushes to every phone with their record, the letters with the owner's
// read marks, the forum mutes and the bloc chats. The round, the accounts,
// the alerts and the writes come through the wiring the server hands in.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "game_round.h"
#include "model/json_fwd.h"
#include "round_interfaces.h"
#include "save_queue.h"
#include "server_clock.h"
#include "server_log.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

namespace dravik {

class RoundBroadcast;
class HttpClient;
class OwnerActions;
class PlayerAlerts;
class PlayerRegistry;
class RoundSeating;
struct WorldAtlas;

class OwnerMessages {
 public:
  /// What the owner's messages use of the round server.
  struct Wiring {
    const std::unique_ptr<GameRound>& round;  // the current round; a reset replaces it
    const std::unique_ptr<PlayerRegistry>& players;
    const std::shared_ptr<const WorldAtlas>& atlas;  // the current round's world
    ServerClock clock;
    ServerLog& log;
    std::filesystem::path noticesFile;
    std::filesystem::path readFile;  // the owner's read marks
    RoundSeating& seating;
    PlayerAlerts& alerts;
    OwnerActions& actions;  // the owner log
    HttpClient& http;       // runs the pushes on its outbound workers
    /// The notices waiting for each token's next broadcast.
    std::unordered_map<std::string, std::deque<json::object>>& noticeQueues;
    RoundBroadcast& broadcast;
    RoundKeeping& keeping;
    StrandWork& strand;
  };

  explicit OwnerMessages(Wiring wiring);

  /// Queues the owner's notice for every player of the round; how many.
  int broadcastMessage(const std::string& text, bool phone = false);
  /// Pushes the text to every device of every account; done gets (players, phones) on the strand.
  void pushEveryone(const std::string& text, std::function<void(int, int)> done);
  /// Puts a notice at the head of the notices file (the newest 200) behind every earlier write.
  std::shared_future<void> recordNotice(const std::string& text, const std::string& to, int sent,
                                        std::optional<int> phones = std::nullopt);
  /// Marks the country's thread read up to its last letter and writes the marks.
  std::shared_future<void> markRead(int country);
  /// The letters of the running round, one thread a country, newest first.
  json::array inbox() const;
  json::array mutesJson() const;
  json::array blocChats() const;
  /// Mutes the living country in the forum for the hours (0 lifts), tells its leader; the mute list.
  json::array forumMute(int country, double hours, const std::string& reason);
  /// The time a game day stands for: now less the days since at the round's real pace.
  std::string atOfDay(std::int64_t day) const;

  /// "round:country" to the last letter the owner read, as the read marks' file holds it.
  json::object readMarks;

 private:
  /// The owner's read mark of the country in the running round, -1 when none.
  std::int64_t _readUpTo(int country) const;

  Wiring w_;
};

}  // namespace dravik
