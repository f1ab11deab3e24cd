#pragma once
// The client's read-only world data: the atlas, the map geometry and the event
// catalogue of one era. Each era's set is loaded at most once per run and then
// shared by the menus, every game controller and the online client; a failed
// load stays failed for the rest of the run.

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace dravik {

struct EventCatalog;
struct WorldAtlas;
struct WorldGeometry;

struct GameAssets {
  std::shared_ptr<const WorldAtlas> atlas;
  std::shared_ptr<const WorldGeometry> geometry;  // one object shared by both eras
  std::shared_ptr<const EventCatalog> catalog;

  /// The modern set of the program's asset folder.
  static QFuture<std::shared_ptr<const GameAssets>> load();
  /// The 1200 set; fails whenever the modern set fails.
  static QFuture<std::shared_ptr<const GameAssets>> medieval();
  /// The 1200 set for the medieval scenario, the modern set for every other id.
  static QFuture<std::shared_ptr<const GameAssets>> forScenario(std::string_view scenarioId);
};

using GameAssetsPtr = std::shared_ptr<const GameAssets>;

/// The two cached sets over one source of asset files. The process-wide one
/// behind GameAssets reads the program's asset folder; tests make their own.
class AssetLoader {
 public:
  /// Reads one asset by its key under the asset folder ("geo/world.json");
  /// throws std::runtime_error when it cannot.
  using Reader = std::function<QByteArray(const QString& key)>;

  explicit AssetLoader(Reader reader);
  ~AssetLoader();
  AssetLoader(const AssetLoader&) = delete;
  AssetLoader& operator=(const AssetLoader&) = delete;

  /// The stored set at once, else the pending load, else a new load.
  QFuture<GameAssetsPtr> load();
  QFuture<GameAssetsPtr> medieval();
  QFuture<GameAssetsPtr> forScenario(std::string_view scenarioId);

  /// A reader of the files under `folder`.
  static Reader folderReader(const QString& folder);

 private:
  QFuture<GameAssetsPtr> loadModern();
  QFuture<GameAssetsPtr> loadMedieval();

  Reader reader_;
  // Empty until first asked for; a pending future is not yet "valid" in Qt's sense.
  std::optional<QFuture<GameAssetsPtr>> modern_;
  std::optional<QFuture<GameAssetsPtr>> medieval_;
};

}  // namespace dravik
