#pragma once
// Worlds for the tests of the build's steps: the fixture atlas with edited
// records, and the real assets.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/medieval_atlas.h"
#include "data/world_atlas.h"
#include "support/fixture_world.h"

namespace dravik {

/// The fixture atlas with other country and province records and council seats.
inline std::shared_ptr<const WorldAtlas> fixtureAtlasWith(
    std::vector<CountryDef> countries, std::vector<ProvinceDef> provinces = fixtureAtlas().provinces,
    std::vector<std::string> permanent = {}) {
  WorldAtlas atlas =
      WorldAtlas::derived(fixtureAtlas(), fixtureAtlas().cities, std::move(countries), std::move(provinces));
  atlas.councilPermanent = std::move(permanent);
  return std::make_shared<const WorldAtlas>(std::move(atlas));
}

inline std::string readAsset(const std::string& relativePath) {
  std::ifstream in(std::string(DRAVIK_ASSETS_DIR) + "/" + relativePath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::shared_ptr<const WorldAtlas> realWorldAtlas() {
  static const std::shared_ptr<const WorldAtlas> atlas = WorldAtlas::load(readAsset("geo/world.json"));
  return atlas;
}

inline std::shared_ptr<const WorldAtlas> realMedievalAtlas() {
  static const std::shared_ptr<const WorldAtlas> atlas = std::make_shared<const WorldAtlas>(
      buildMedievalAtlas(*realWorldAtlas(), readAsset("geo/medieval1200.json")));
  return atlas;
}

}  // namespace dravik
