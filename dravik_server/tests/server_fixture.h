#pragma once
// A round server in-process on the hand-made fixture world, in a temporary
// data folder, on a manual clock, without its network: the test's thread is
// the round's strand.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <boost/json.hpp>

#include "data_files.h"
#include "engine/core/sim.h"
#include "player_registry.h"
#include "server.h"
#include "session.h"
#include "test_server.h"

namespace dravik::testing {

/// 1 March 2026, 12:00 UTC.
UtcTime fixtureNow();
std::shared_ptr<const WorldAtlas> fixtureServerAtlas();
std::shared_ptr<const EventCatalog> fixtureServerEvents();
std::string fixtureFolder();

/// The game's own world (assets/geo/world.json) and events, loaded once.
std::shared_ptr<const WorldAtlas> world2026Atlas();
std::shared_ptr<const EventCatalog> world2026Events();

/// A socket that keeps what the session sends it.
class RecordingLink : public SessionLink {
 public:
  struct Frame {
    std::string data;
    bool binary = false;
  };
  // Without the network a broadcast's frames are handed over on the worker that packed them, while the
  // test's thread may be reading what came before: the two meet under the lock.
  void sendShared(std::shared_ptr<const std::string> bytes, bool binary) override {
    std::lock_guard lock(mutex);
    frames.push_back({*bytes, binary});
    sent.push_back(*bytes);
  }
  void close(std::optional<int> code, std::string reason) override {
    std::lock_guard lock(mutex);
    closed = {code, std::move(reason)};
  }
  std::mutex mutex;
  std::vector<Frame> frames;
  std::vector<std::string> sent;
  std::optional<std::pair<std::optional<int>, std::string>> closed;
};

/// One session on a recording link, its frames read back as JSON.
struct TestSession {
  TestSession(DravikServer& server, std::string address = "10.0.0.1");
  /// The link ends with the object, as a closed socket's would.
  ~TestSession();
  TestSession(const TestSession&) = delete;
  TestSession& operator=(const TestSession&) = delete;
  /// Hands the session one text frame.
  void send(const json::object& message);
  void sendText(std::string_view text);
  /// hello with the token, version 3, build 0 and deltas when asked; it
  /// returns once the greeting is answered, which waits for the journal's writes.
  void hello(const std::string& token, bool deltas = false);
  /// Every frame so far decoded (binary ones unpacked), then forgotten.
  std::vector<json::object> take();
  std::shared_ptr<RecordingLink> link;
  std::shared_ptr<Session> session;

 private:
  DravikServer& server_;
};

class ServerFixture {
 public:
  /// realWorld: the game's own world instead of the hand-made fixture world.
  explicit ServerFixture(bool realWorld = false);
  /// Writes a data file, behind the writes the server has queued.
  void writeData(const std::string& name, std::string_view text);
  /// Builds the server on the configuration and opens it.
  DravikServer& open();
  /// A fresh server object on the same folder and clock, opened; the old one
  /// goes without saving, so files written meanwhile are what the new one reads.
  DravikServer& reopen();
  /// The text of a data file once the server's queued writes ran.
  std::string readData(const std::string& name) const;
  /// True when a kept log line contains the text.
  bool logged(std::string_view text) const;
  /// A new account leading the country in the current round.
  PlayerRecord& leader(int country, std::string device, std::string name = "قائد");

  bool realWorld = false;
  TempFolder folder;
  ManualClock clock{fixtureNow()};
  ServerConfig config;
  std::unique_ptr<DravikServer> server;
};

}  // namespace dravik::testing
