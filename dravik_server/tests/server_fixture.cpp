#include "server_fixture.h"

#include "data/world_atlas.h"
#include "rules/events.h"

namespace dravik::testing {

UtcTime fixtureNow() { return *parseUtcTime("2026-03-01T12:00:00Z"); }

std::string fixtureFolder() { return DRAVIK_FIXTURES_DIR; }

std::shared_ptr<const WorldAtlas> fixtureServerAtlas() {
  static const auto atlas = WorldAtlas::load(readFileBytes(fixtureFolder() + "/geo/world.json"));
  return atlas;
}

std::shared_ptr<const EventCatalog> fixtureServerEvents() {
  static const auto events =
      std::make_shared<const EventCatalog>(EventCatalog::parse(readFileBytes(fixtureFolder() + "/data/events.json")));
  return events;
}

ServerFixture::ServerFixture() {
  config.dataDir = (folder.path() / "data").string();
  config.assetsDir = fixtureFolder();
  config.port = 0;
}

void ServerFixture::writeData(const std::string& name, std::string_view text) {
  writeAtomic(std::filesystem::path(config.dataDir) / name, text);
}

DravikServer& ServerFixture::open() {
  server = std::make_unique<DravikServer>(config, fixtureServerAtlas(), fixtureServerEvents(), clock.clock(), false);
  server->open();
  return *server;
}

DravikServer& ServerFixture::reopen() {
  // Gone without a last save, as after a crash: the files are what they were.
  server.reset();
  return open();
}

std::string ServerFixture::readData(const std::string& name) const {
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
