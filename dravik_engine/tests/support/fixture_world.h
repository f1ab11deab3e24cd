#pragma once
// The hand-made test world under tests/fixtures/, laid out like the real assets
// ("geo/world.json", "geo/world.bin", "geo/medieval1200.json",
// "data/events.json", "data/medieval_events.json"). Each file is read once per
// test run; the indexes of its countries and provinces are in fixture_ids.h.

#include <memory>
#include <string>
#include <string_view>

#include "data/medieval_atlas.h"
#include "data/world_atlas.h"
#include "data/world_geometry.h"
#include "rules/events.h"
#include "support/fixture_ids.h"

namespace dravik {

/// The fixture folder (the root that holds geo/ and data/).
std::string fixtureDir();
/// The bytes of a fixture file by its path under the fixture folder ("geo/world.json").
std::string readFixtureFile(std::string_view relativePath);

const WorldAtlas& fixtureAtlas();
std::shared_ptr<const WorldAtlas> sharedFixtureAtlas();
const WorldGeometry& fixtureGeometry();
const WorldAtlas& fixtureMedievalAtlas();
std::shared_ptr<const WorldAtlas> sharedFixtureMedievalAtlas();
const EventCatalog& fixtureEvents();
const EventCatalog& fixtureMedievalEvents();

}  // namespace dravik
