/*
 * Reads the fixture files and turns each into a function-local static, so the first call pays for
 * the parse and later calls return the same object. The geometry and the medieval atlas are built
 * from the fixture atlas, so asking for either loads that atlas first.
 */
#include "support/fixture_world.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace dravik {

std::string fixtureDir() {
  return DRAVIK_FIXTURES_DIR;
}

std::string readFixtureFile(std::string_view relativePath) {
  const std::string path = fixtureDir() + "/" + std::string(relativePath);
  // Binary mode keeps the bytes as stored; newline translation on some platforms would shift the
  // contents of geo/world.bin.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open fixture " + path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::shared_ptr<const WorldAtlas> sharedFixtureAtlas() {
  // If the read throws, the static stays uninitialized and the next call tries again.
  static const auto atlas = WorldAtlas::load(readFixtureFile("geo/world.json"));
  return atlas;
}

const WorldAtlas& fixtureAtlas() {
  return *sharedFixtureAtlas();
}

const WorldGeometry& fixtureGeometry() {
  static const WorldGeometry geometry =
      WorldGeometry::decode(readFixtureFile("geo/world.bin"), fixtureAtlas().width, fixtureAtlas().height);
  return geometry;
}

std::shared_ptr<const WorldAtlas> sharedFixtureMedievalAtlas() {
  static const auto atlas = std::make_shared<const WorldAtlas>(
      buildMedievalAtlas(fixtureAtlas(), readFixtureFile("geo/medieval1200.json")));
  return atlas;
}

const WorldAtlas& fixtureMedievalAtlas() {
  return *sharedFixtureMedievalAtlas();
}

const EventCatalog& fixtureEvents() {
  static const EventCatalog catalog = EventCatalog::parse(readFixtureFile("data/events.json"));
  return catalog;
}

const EventCatalog& fixtureMedievalEvents() {
  static const EventCatalog catalog = EventCatalog::parse(readFixtureFile("data/medieval_events.json"));
  return catalog;
}

}  // namespace dravik
