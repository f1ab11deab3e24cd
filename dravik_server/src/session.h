#pragma once
// One player's WebSocket link as the round sees it. The network layer owns
// the socket and implements SessionLink; every _Session method runs on the
// round's strand.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/json_fwd.h"
#include "online/utc_time.h"

namespace dravik {

class DravikServer;
struct PlayerRecord;

/// The socket side of a session. Safe to call from any thread; a send on a
/// closing or closed link is dropped.
class SessionLink {
 public:
  virtual ~SessionLink() = default;
  virtual void sendText(std::string text) = 0;
  virtual void sendBinary(std::string bytes) = 0;
  /// Closes with the code and reason, or without a code when none.
  virtual void close(std::optional<int> code, std::string reason) = 0;
};

class _Session {
 public:
  static constexpr std::size_t kMaxFrame = 65536;

  _Session(DravikServer& server, std::shared_ptr<SessionLink> socket, std::string address);

  /// One frame from the client: binary and over-long frames are ignored; a
  /// frame that is not a JSON object, or whose handling fails, is answered
  /// with the "bad message" error and logged. The link stays open.
  void onFrame(std::string_view data, bool binary);
  /// The hello deadline passed: closes with 4001 unless a greeting was accepted.
  void onHelloDeadline();
  /// The link ended or failed.
  void onEnd();

  void _onMessage(const json::object& message);
  void add(std::string text);
  void _send(const json::object& message);

  DravikServer& server;
  std::shared_ptr<SessionLink> socket;
  const std::string address;
  PlayerRecord* account = nullptr;
  std::deque<UtcTime> commandTimes;
  bool wantsDeltas = false;
  std::optional<std::int64_t> lastSeq;
  std::optional<UtcTime> lastFullAt;
};

}  // namespace dravik
