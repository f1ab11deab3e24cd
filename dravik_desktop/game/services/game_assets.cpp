#include "game/services/game_assets.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFutureWatcher>
#include <QPromise>

#include <stdexcept>
#include <string>

#include "data/medieval_atlas.h"
#include "data/world_atlas.h"
#include "data/world_geometry.h"
#include "game/services/asset_folder.h"
#include "game/services/background.h"
#include "rules/era.h"
#include "rules/event_vocabulary.h"
#include "rules/events.h"

namespace dravik {
namespace {

// A future runs one continuation: a second one attached while it loads
// replaces the first, and that asker never hears. Each asker of a set still
// loading gets a future of its own.
QFuture<GameAssetsPtr> _forOneAsker(const QFuture<GameAssetsPtr>& shared) {
  if (shared.isFinished()) return shared;
  auto promise = std::make_shared<QPromise<GameAssetsPtr>>();
  promise->start();
  QFuture<GameAssetsPtr> own = promise->future();
  auto* watcher = new QFutureWatcher<GameAssetsPtr>;
  QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, promise] {
    QFuture<GameAssetsPtr> done = watcher->future();
    try {
      done.waitForFinished();
      if (done.resultCount() > 0) promise->addResult(done.result());
    } catch (...) {
      promise->setException(std::current_exception());
    }
    promise->finish();
    watcher->deleteLater();
  });
  watcher->setFuture(shared);
  return own;
}

std::string_view view(const QByteArray& bytes) {
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// A condition type the event system does not know passes for every country, so a
// misspelt one makes its event fire everywhere: say so in the log.
std::shared_ptr<const EventCatalog> readCatalog(const QByteArray& text, const char* file) {
  auto catalog = std::make_shared<const EventCatalog>(EventCatalog::parse(view(text)));
  for (const std::string& line : unknownEventConditions(*catalog)) {
    qWarning().noquote() << file << line.c_str();
  }
  return catalog;
}

AssetLoader& processLoader() {
  static AssetLoader loader(AssetLoader::folderReader(assetFolder()));
  return loader;
}

}  // namespace

QFuture<GameAssetsPtr> GameAssets::load() {
  return processLoader().load();
}
QFuture<GameAssetsPtr> GameAssets::medieval() {
  return processLoader().medieval();
}
QFuture<GameAssetsPtr> GameAssets::forScenario(std::string_view scenarioId) {
  return processLoader().forScenario(scenarioId);
}

AssetLoader::AssetLoader(Reader reader) : reader_(std::move(reader)) {}
AssetLoader::~AssetLoader() = default;

AssetLoader::Reader AssetLoader::folderReader(const QString& folder) {
  return [folder](const QString& key) {
    QFile file(folder + QLatin1Char('/') + key);
    if (!file.open(QIODevice::ReadOnly)) {
      throw std::runtime_error("Cannot read asset " + key.toStdString() + ": " +
                               file.errorString().toStdString());
    }
    return file.readAll();
  };
}

// A failed load is kept like a finished one: asking again gives the same failure without reading.
QFuture<GameAssetsPtr> AssetLoader::load() {
  if (!modern_) modern_ = loadModern();
  return _forOneAsker(*modern_);
}

QFuture<GameAssetsPtr> AssetLoader::medieval() {
  if (!medieval_) medieval_ = loadMedieval();
  return _forOneAsker(*medieval_);
}

QFuture<GameAssetsPtr> AssetLoader::forScenario(std::string_view scenarioId) {
  return eraOfScenario(scenarioId) == Era::medieval ? medieval() : load();
}

QFuture<GameAssetsPtr> AssetLoader::loadModern() {
  QByteArray atlasText;
  QByteArray eventText;
  QByteArray geometryBytes;
  try {
    atlasText = reader_(QStringLiteral("geo/world.json"));
    eventText = reader_(QStringLiteral("data/events.json"));
    geometryBytes = reader_(QStringLiteral("geo/world.bin"));
  } catch (...) {
    return failedFuture<GameAssetsPtr>(std::current_exception());
  }
  // Only the atlas is big enough to parse off the interface thread.
  auto atlas = std::make_shared<WorldAtlas>();
  return runInBackground([atlas, atlasText] { *atlas = WorldAtlas::parse(view(atlasText)); })
      .then(QCoreApplication::instance(), [atlas, eventText, geometryBytes] {
        auto set = std::make_shared<GameAssets>();
        set->catalog = readCatalog(eventText, "events.json:");
        set->geometry = std::make_shared<const WorldGeometry>(
            WorldGeometry::decode(view(geometryBytes), atlas->width, atlas->height));
        set->atlas = atlas;
        return GameAssetsPtr(std::move(set));
      });
}

QFuture<GameAssetsPtr> AssetLoader::loadMedieval() {
  return load().then(QCoreApplication::instance(), [reader = reader_](GameAssetsPtr modern) {
    const QByteArray atlasText = reader(QStringLiteral("geo/medieval1200.json"));
    const QByteArray eventText = reader(QStringLiteral("data/medieval_events.json"));
    auto set = std::make_shared<GameAssets>();
    set->atlas = std::make_shared<const WorldAtlas>(buildMedievalAtlas(*modern->atlas, view(atlasText)));
    set->catalog = readCatalog(eventText, "medieval_events.json:");
    set->geometry = modern->geometry;
    return GameAssetsPtr(std::move(set));
  });
}

}  // namespace dravik
