#pragma once
// One player's WebSocket link as the round sees it. The network layer owns
// the socket and implements SessionLink; every Session method runs on the
// round's strand, and reaches the round server only through its SessionDesk.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/json_fwd.h"
#include "online/utc_time.h"
#include "round_interfaces.h"
#include "server_clock.h"

#include <boost/json/object.hpp>

namespace dravik {

class CommandDesk;
class PlayerRegistry;
class RoundBroadcast;
class RoundEnd;
class RoundSeating;
class ServerLog;
class Session;
struct GameRound;
struct PlayerRecord;
struct RoundInfo;
struct WorldAtlas;

/// What the sessions use of the round server: one for all of them, read and
/// called on the round's strand.
struct SessionDesk {
  const std::unique_ptr<GameRound>& round;  // the current round; a reset replaces it
  const std::unique_ptr<PlayerRegistry>& players;
  const std::unique_ptr<RoundSeating>& seating;  // bans and suspensions
  const std::unique_ptr<RoundEnd>& roundEnd;
  const std::unique_ptr<CommandDesk>& commands;
  const std::unique_ptr<RoundBroadcast>& broadcast;
  const std::shared_ptr<const WorldAtlas>& atlas;  // the round's era's map; a new round may replace it
  ServerClock clock;
  ServerLog& log;
  const StrandWork& strand;
  const RoundStatus&
      status;  // maintenance, the least client builds and the round's summary a welcome carries
  const RoundMembers& members;
  SessionBook& book;
  RoundKeeping& keeping;  // a welcome waits until what it shows is on the disk
  /// Whether the caller runs on the round's strand (checked in debug builds).
  bool onStrand() const { return strand.onStrand(); }
};

/// The socket side of a session. Safe to call from any thread; a send on a
/// closing or closed link is dropped.
class SessionLink {
 public:
  virtual ~SessionLink() = default;
  /// One frame whose bytes may be shared by many links: they are never changed.
  virtual void sendShared(std::shared_ptr<const std::string> bytes, bool binary) = 0;
  /// A broadcast's state frame (binary) and then its mine (text), both shared.
  virtual void sendState(std::shared_ptr<const std::string> state, std::shared_ptr<const std::string> mine) {
    sendShared(std::move(state), true);
    sendShared(std::move(mine), false);
  }
  void sendText(std::string text) { sendShared(std::make_shared<const std::string>(std::move(text)), false); }
  void sendBinary(std::string bytes) {
    sendShared(std::make_shared<const std::string>(std::move(bytes)), true);
  }
  /// Closes with the code and reason, or without a code when none.
  virtual void close(std::optional<int> code, std::string reason) = 0;
  /// A greeting was accepted: the link is a player's.
  virtual void greeted() {}
};

/// Made only as a shared object: a greeting holds it weakly until it is answered.
class Session : public std::enable_shared_from_this<Session> {
 public:
  static constexpr std::size_t kMaxFrame = 65536;  // UTF-16 code units, as the client counts
  static constexpr std::size_t kCommandsPerWindow = 40;
  /// Malformed messages a player's link may send within a minute; one more closes it.
  static constexpr int kBadFrames = 16;

  Session(const SessionDesk& desk, std::shared_ptr<SessionLink> socket, std::string address);

  /// One frame from the client. A binary frame closes the link with 1003, an
  /// over-long one with 1009. Before an accepted greeting only "hello" and
  /// "ping" are taken: anything else closes with 1008. After it, a frame that
  /// is not a JSON object, or whose handling fails, is answered with the "bad
  /// message" error; past a few a minute the link is closed with 1008. The
  /// first is logged, and the close with the count, never one line a frame.
  void onFrame(std::string_view data, bool binary);
  /// The link was closed for what it sent: its later frames are dropped.
  bool refused() const { return refused_; }
  /// The hello deadline passed: closes with 4001 unless a greeting was accepted.
  void onHelloDeadline();
  /// The link ended or failed.
  void onEnd();

  void add(std::string text);
  /// A binary frame shared with other sessions.
  void addShared(std::shared_ptr<const std::string> bytes, bool binary);
  /// A broadcast's state frame and its mine, which follows it.
  void addState(std::shared_ptr<const std::string> state, std::shared_ptr<const std::string> mine);
  void send(const json::object& message);

  const SessionDesk& desk;
  std::shared_ptr<SessionLink> socket;
  const std::string address;
  PlayerRecord* account = nullptr;
  bool wantsDeltas = false;
  std::optional<std::int64_t> lastSeq;
  std::optional<UtcTime> lastFullAt;

 private:
  void _onMessage(const json::object& message);
  void _hello(const json::object& message);
  /// Lists the link under the greeted account and sends the welcome and the
  /// state, unless it ended, greeted again or the account went meanwhile.
  void _welcome(const PlayerRecord* greeted, const std::string& token);
  void _cmd(const json::object& message);
  void _use(const json::object& message);
  void _full();
  void _refuse(int code, const char* reason);
  void _badFrame(const std::exception& failure);

  bool refused_ = false;
  bool ended_ = false;
  int badFrames_ = 0;
  std::optional<UtcTime> badSince_;
};

}  // namespace dravik
