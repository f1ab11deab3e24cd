/*
 * Switches the current world between two pairs of atlas and events, chosen by the scenario's era.
 * The medieval pair is loaded on first use and then kept, so later medieval rounds read no files.
 */
#include "round_worlds.h"

#include <system_error>
#include <utility>

#include "data/medieval_atlas.h"
#include "data/world_atlas.h"
#include "data_files.h"
#include "rules/era.h"
#include "rules/events.h"

namespace dravik {

RoundWorlds::RoundWorlds(std::shared_ptr<const WorldAtlas> modern,
                         std::shared_ptr<const EventCatalog> modernEvents, std::string assetsDir)
    : modernAtlas(std::move(modern)),
      assetsDir_(std::move(assetsDir)),
      modernEvents_(std::move(modernEvents)) {}

std::filesystem::path RoundWorlds::_asset(std::string_view file, std::string_view folder) const {
  // A file directly in the assets directory wins over the one in the subfolder. If neither exists
  // the subfolder path is returned, and the failure surfaces when it is read.
  const std::filesystem::path direct = std::filesystem::path(assetsDir_) / std::string(file);
  std::error_code ec;
  if (std::filesystem::exists(direct, ec)) return direct;
  return std::filesystem::path(assetsDir_) / std::string(folder) / std::string(file);
}

std::shared_ptr<const WorldAtlas> RoundWorlds::_medievalAtlas() {
  if (!medievalAtlas_) {
    const std::string text = readFileBytes(_asset("medieval1200.json", "geo"));
    // The medieval map is built on top of the modern one, so modernAtlas must not be null.
    medievalAtlas_ = std::make_shared<const WorldAtlas>(buildMedievalAtlas(*modernAtlas, text));
  }
  return medievalAtlas_;
}

void RoundWorlds::use(std::string_view scenario) {
  if (eraOfScenario(scenario) == Era::medieval) {
    auto medieval = _medievalAtlas();
    if (!medievalEvents_) {
      medievalEvents_ = std::make_shared<const EventCatalog>(
          EventCatalog::parse(readFileBytes(_asset("medieval_events.json", "data"))));
    }
    // Assigned only after both assets have loaded, so a throw above leaves the previous atlas and
    // events together.
    atlas = std::move(medieval);
    events = medievalEvents_;
  } else {
    useModern();
  }
}

void RoundWorlds::useModern() {
  atlas = modernAtlas;
  events = modernEvents_;
}

}  // namespace dravik
