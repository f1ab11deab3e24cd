#pragma once
// What the screenshot tools share: the modern world's atlas read from an assets folder,
// and the writing of each image.

#include <QImage>
#include <QString>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "game/services/game_assets.h"

#include "data/world_atlas.h"
#include "data/world_geometry.h"
#include "rules/events.h"

namespace dravik::shots {

inline std::string readFile(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

/// world.json and world.bin of the folder with an empty event catalogue, or null with a
/// line on stderr naming the tool when the folder has no atlas.
inline std::shared_ptr<GameAssets> loadModernAssets(const QString& assetsDir, const char* tool) {
  const std::string atlasText = readFile(assetsDir + QStringLiteral("/geo/world.json"));
  if (atlasText.empty()) {
    std::fprintf(stderr, "%s: no atlas in %s\n", tool, qPrintable(assetsDir));
    return nullptr;
  }
  auto assets = std::make_shared<GameAssets>();
  assets->atlas = WorldAtlas::load(atlasText);
  assets->geometry = std::make_shared<const WorldGeometry>(WorldGeometry::decode(
      readFile(assetsDir + QStringLiteral("/geo/world.bin")), assets->atlas->width, assets->atlas->height));
  assets->catalog = std::make_shared<const EventCatalog>();
  return assets;
}

/// Writes the image and prints its path, or says on stderr, naming the tool, that it could not.
inline bool saveImage(const QImage& image, const QString& file, const char* tool) {
  if (!image.save(file)) {
    std::fprintf(stderr, "%s: cannot write %s\n", tool, qPrintable(file));
    return false;
  }
  std::printf("%s\n", qPrintable(file));
  return true;
}

}  // namespace dravik::shots
