#include "server_fixture.h"

#include "data/world_atlas.h"
#include "model/json_util.h"
#include "online/state_message.h"
#include "rules/era.h"
#include "rules/events.h"

namespace dravik::testing {

UtcTime fixtureNow() {
  return *parseUtcTime("2026-03-01T12:00:00Z");
}

std::string fixtureFolder() {
  return DRAVIK_FIXTURES_DIR;
}

std::shared_ptr<const WorldAtlas> fixtureServerAtlas() {
  static const auto atlas = WorldAtlas::load(readFileBytes(fixtureFolder() + "/geo/world.json"));
  return atlas;
}

std::shared_ptr<const EventCatalog> fixtureServerEvents() {
  static const auto events = std::make_shared<const EventCatalog>(
      EventCatalog::parse(readFileBytes(fixtureFolder() + "/data/events.json")));
  return events;
}

std::shared_ptr<const WorldAtlas> world2026Atlas() {
  static const auto atlas =
      WorldAtlas::load(readFileBytes(std::string(DRAVIK_ASSETS_DIR) + "/geo/world.json"));
  return atlas;
}

std::shared_ptr<const EventCatalog> world2026Events() {
  static const auto events = std::make_shared<const EventCatalog>(
      EventCatalog::parse(readFileBytes(std::string(DRAVIK_ASSETS_DIR) + "/data/events.json")));
  return events;
}

TestSession::TestSession(DravikServer& server, std::string address)
    : link(std::make_shared<RecordingLink>()), server_(server) {
  session = server.openSession(link, std::move(address));
}

TestSession::~TestSession() {
  session->onEnd();
}

void TestSession::send(const json::object& message) {
  session->onFrame(writeJson(message), false);
}

void TestSession::sendText(std::string_view text) {
  session->onFrame(text, false);
}

void TestSession::hello(const std::string& token, bool deltas) {
  json::object m{{"op", "hello"}, {"token", token}, {"p", "android"}, {"v", 3}, {"b", 0}};
  if (deltas) m["dz"] = 1;
  send(m);
  server_.waitForSaves();
}

std::vector<json::object> TestSession::take() {
  std::vector<RecordingLink::Frame> frames;
  {
    std::lock_guard lock(link->mutex);
    frames.swap(link->frames);
    link->sent.clear();
  }
  std::vector<json::object> out;
  for (const auto& f : frames)
    out.push_back(f.binary ? decodeStateMessage(f.data) : parseJson(f.data).as_object());
  return out;
}

ServerFixture::ServerFixture(bool realWorld) : realWorld(realWorld) {
  config.dataDir = (folder.path() / "data").string();
  config.assetsDir = realWorld ? std::string(DRAVIK_ASSETS_DIR) : fixtureFolder();
  config.port = 0;
}

void ServerFixture::writeData(const std::string& name, std::string_view text) {
  // Behind the writes the server queued, as a hand on the disk comes after them.
  if (server) server->waitForSaves();
  writeAtomic(std::filesystem::path(config.dataDir) / name, text);
}

DravikServer& ServerFixture::open() {
  server = realWorld ? std::make_unique<DravikServer>(config, world2026Atlas(), world2026Events(),
                                                      clock.clock(), false)
                     : std::make_unique<DravikServer>(config, fixtureServerAtlas(), fixtureServerEvents(),
                                                      clock.clock(), false);
  server->open();
  // The test's thread stands in for the round's strand, which runs in the
  // round's era: an era left by an earlier test must not steer this one's rules.
  setCurrentEra(server->round().state().era);
  return *server;
}

DravikServer& ServerFixture::reopen() {
  // Gone without a last save, as after a crash: the files are what they were.
  server.reset();
  return open();
}

std::string ServerFixture::readData(const std::string& name) const {
  // The server's writes are queued: what it has done is on the disk once they ran.
  if (server) server->waitForSaves();
  return readFileBytes(std::filesystem::path(config.dataDir) / name);
}

bool ServerFixture::logged(std::string_view text) const {
  for (const auto& line : server->log().lines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

PlayerRecord& ServerFixture::leader(int country, std::string device, std::string name) {
  PlayerRecord& a = server->players().create(std::move(device), std::move(name), clock.now());
  a.round = server->round().id;
  a.country = country;
  return a;
}

}  // namespace dravik::testing
