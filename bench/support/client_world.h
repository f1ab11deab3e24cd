#pragma once
// A game controller of the client benchmarks around a world the benchmark
// made: the real map geometry, and a profile and save folder of its own that
// are thrown away with it. Header-only: the engine-only benchmarks never see Qt.
#include <QSettings>
#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "game/game_controller.h"
#include "game/services/profile_service.h"

#include "data/world_atlas.h"
#include "data/world_geometry.h"
#include "engine/core/sim.h"
#include "model/game_state.h"
#include "rules/events.h"

namespace dravik {

inline std::string readBenchAsset(const char* relative) {
  std::ifstream in(std::string(DRAVIK_ASSETS_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct ClientWorld {
  QTemporaryDir dir;
  std::unique_ptr<ProfileService> profile;
  std::unique_ptr<GameController> controller;

  ClientWorld(std::unique_ptr<Sim> sim, std::shared_ptr<const EventCatalog> catalog) {
    auto assets = std::make_shared<GameAssets>();
    assets->atlas = sim->state.atlas;
    assets->geometry = std::make_shared<const WorldGeometry>(WorldGeometry::decode(
        std::string_view(readBenchAsset("geo/world.bin")), assets->atlas->width, assets->atlas->height));
    assets->catalog = std::move(catalog);
    profile = std::make_unique<ProfileService>(
        std::make_unique<QSettings>(dir.path() + "/profile.ini", QSettings::IniFormat));
    controller = std::make_unique<GameController>(assets, *profile, std::move(sim),
                                                  SaveService(dir.path() + "/saves"));
  }
};

}  // namespace dravik
