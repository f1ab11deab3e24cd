// The friends match's worker: the whole round server on a thread of its own,
// with its own io_context and threads, reached only through the two channels.
// This file stays free of Qt; the engine's and the server's names would clash
// with its macros.
#include <boost/system/system_error.hpp>

#include <exception>
#include <memory>
#include <thread>

#include "data/world_atlas.h"
#include "game/online/host_channel.h"
#include "rules/events.h"
#include "server.h"

namespace dravik {
namespace {

constexpr const char* kStartFailed = "تعذر تشغيل المباراة: ";

ServerConfig _matchConfig(const HostStart& start, int port) {
  ServerConfig c;
  c.host = "0.0.0.0";
  c.port = port;
  c.dataDir = start.dataDir;
  c.assetsDir = start.assetsDir;
  c.minutesPerDay = start.daySeconds / 60.0;
  c.roundMinutes = start.matchMinutes;
  c.tick = std::chrono::milliseconds(500);
  c.publicUrl.clear();
  c.defaultScenario = "world2026";
  c.roundDays = 30;
  c.maxPlayers = 8;
  c.autopilotHours = 1;
  c.joinWindowHours = 72;
  c.protectHours = 10;
  c.registrationHours = 48;
  c.lateRegistrationHours = 24;
  c.friends = true;
  // No administration token: no administration route of a match accepts a call.
  c.adminToken.clear();
  c.localNetworkOnly = true;
  return c;
}

void _hostMain(const HostStart& start, const std::shared_ptr<HostChannel>& commands) {
  HostChannel& replies = *start.replies;
  const auto fail = [&](const std::string& why) {
    replies.send({.kind = HostMessage::Kind::error, .text = kStartFailed + why});
  };
  std::shared_ptr<const WorldAtlas> atlas;
  std::shared_ptr<const EventCatalog> events;
  try {
    atlas = std::make_shared<const WorldAtlas>(WorldAtlas::parse(start.atlas));
    events = std::make_shared<const EventCatalog>(EventCatalog::parse(start.events));
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  const auto make = [&](int port) {
    return std::make_unique<DravikServer>(_matchConfig(start, port), atlas, events, systemUtcNow, false);
  };
  std::unique_ptr<DravikServer> server = make(start.firstPort);
  try {
    try {
      server->start();
    } catch (const boost::system::system_error&) {
      // The first port is taken (or refused): any free one. A second failure answers too,
      // rather than leaving the host to its time limit.
      server.reset();
      server = make(0);
      server->start();
    }
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  replies.send({.kind = HostMessage::Kind::ready, .port = server->port(), .commands = commands});
  // A closed command port (the host gave up on the worker) ends it as "stop" does.
  while (!commands->closed()) {
    const std::optional<HostMessage> m = commands->receive(std::chrono::seconds(1));
    if (m && m->kind == HostMessage::Kind::stop) break;
  }
  server->stop();
  server.reset();
  replies.send({.kind = HostMessage::Kind::stopped});
  commands->close();
}

class ServerWorker final : public HostWorker {
 public:
  explicit ServerWorker(HostStart start) : commands_(std::make_shared<HostChannel>()) {
    thread_ = std::thread([start = std::move(start), commands = commands_] { _hostMain(start, commands); });
  }
  ~ServerWorker() override {
    commands_->close();
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::shared_ptr<HostChannel> commands_;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<HostWorker> startServerWorker(HostStart start) {
  return std::make_unique<ServerWorker>(std::move(start));
}

}  // namespace dravik
