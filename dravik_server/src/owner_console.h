#pragma once
// The owner app's routes: the round's summary, the mailbox and its read
// marks, money and letters to a leader, forum mutes, the pardon, the owner log
// and the bloc chats. The router has passed the administration or owner check
// before a handler runs. The work itself is the owner's actions and messages.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game_round.h"
#include "net/route_table.h"
#include "route_answers.h"
#include "save_queue.h"

namespace dravik {

class OwnerActions;
class OwnerMessages;
class RoundSeating;
struct WorldAtlas;

class OwnerConsole {
 public:
  /// What the owner's routes use of the round server.
  struct Wiring {
    const std::unique_ptr<GameRound>& round;         // the current round; a reset replaces it
    const std::shared_ptr<const WorldAtlas>& atlas;  // the current round's world
    RoundSeating& seating;
    OwnerActions& actions;
    OwnerMessages& messages;
    std::filesystem::path logFile;  // the owner log
    /// The caller's address, the guard and the answers that wait for the writes.
    RouteAnswers& answers;
    RoundKeeping& keeping;
  };

  explicit OwnerConsole(Wiring wiring);

  void addRoutes(RouteTable& routes);

 private:
  void _summary(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _inboxView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _readMark(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _countryMoney(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _countryMessage(const HttpRequest& request, HttpReply reply, ReplyTo done);
  /// Runs the owner's money (or letter) to the leader of the body's country as an action on him.
  void _actOnLeader(const HttpRequest& request, HttpReply reply, ReplyTo done, bool money);
  void _forumMutesView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _setForumMute(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _pardonAll(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _logView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  void _blocChatsView(const HttpRequest& request, HttpReply reply, ReplyTo done);
  /// The body's "country" as a country of the current world.
  std::optional<int> _country(const json::object& body) const;
  GameRound& _round() const { return *w_.round; }

  Wiring w_;
};

}  // namespace dravik
