// The two cached asset sets: one read of each file however many ask, the 1200
// set on the modern geometry, a failure kept for the run, and the program's
// own assets loading.
#include <QCoreApplication>
#include <QString>

#include <map>

#include "data/medieval_atlas.h"
#include "data/world_atlas.h"
#include "data/world_geometry.h"
#include "game/services/asset_folder.h"
#include "game/services/background.h"
#include "game/services/game_assets.h"
#include "rules/events.h"
#include "support/await_future.h"

namespace dravik {
// Drives an AssetLoader over the fixture folder through a reader that counts reads per key, so
// caching and sharing show up as exact numbers. Tests start loads, await the returned futures,
// rule out a failure with failureText and only then read result(). Comparing the shared pointers
// shows whether two callers got one set or two equal ones. The last test goes through GameAssets
// instead, on the program's real assets.
inline namespace DRAVIK_UNITY_ID {

using test::await;

// The hand-made world, laid out like the asset folder; counts every read and
// can put other bytes in place of a file.
struct FixtureReader {
  // Counted before the replacement lookup, so a file served from `replaced` counts as a read too.
  std::map<QString, int> reads;
  std::map<QString, QByteArray> replaced;

  // The returned function captures `this`, so the FixtureReader must outlive the loader. The tests
  // declare `files` before `loader`, which destroys the loader first.
  AssetLoader::Reader reader() {
    return [this](const QString& key) {
      ++reads[key];
      auto it = replaced.find(key);
      if (it != replaced.end()) return it->second;
      return AssetLoader::folderReader(QStringLiteral(DRAVIK_FIXTURES_DIR))(key);
    };
  }
};

TEST(GameAssetsTest, TwoEarlyLoadsReadEachFileOnceAndShareTheSet) {
  FixtureReader files;
  AssetLoader loader(files.reader());
  auto first = loader.load();
  auto second =
      loader.load();  // asked before the first is awaited; whether it finished yet is the worker's race
  ASSERT_TRUE(await(first) && await(second));
  // An assertion rather than an expectation, so that result() is read only from a load that
  // succeeded.
  ASSERT_TRUE(failureText(first).isEmpty()) << failureText(first).toStdString();
  const GameAssetsPtr set = first.result();
  EXPECT_EQ(second.result(), set);
  EXPECT_FALSE(set->atlas->countries.empty());
  EXPECT_FALSE(set->geometry->arcs.empty());
  EXPECT_FALSE(set->catalog->events.empty());
  // Compared as a whole map: a fourth file fails the test just as a second read of one of these
  // three would.
  const std::map<QString, int> once = {{QStringLiteral("data/events.json"), 1},
                                       {QStringLiteral("geo/world.bin"), 1},
                                       {QStringLiteral("geo/world.json"), 1}};
  EXPECT_EQ(files.reads, once);

  // Stored: answered at once, without reading again.
  auto later = loader.load();
  EXPECT_TRUE(later.isFinished());
  EXPECT_EQ(later.result(), set);
  EXPECT_EQ(files.reads, once);
}

// Two screens that ask for a set while it loads (two friends entering a match
// in one program) each hear when it is ready.
TEST(GameAssetsTest, TwoEarlyAskersEachHearWhenTheSetIsReady) {
  for (const bool medieval : {false, true}) {
    SCOPED_TRACE(medieval ? "1200" : "2026");
    FixtureReader files;
    AssetLoader loader(files.reader());
    int heard = 0;
    QFuture<void> last;
    // Both passes add a continuation to their own call and keep only the later future. The
    // application object as context makes the continuations run on its thread, so `heard` needs no
    // lock.
    for (int i = 0; i < 2; ++i)
      last = (medieval ? loader.medieval() : loader.load())
                 .then(QCoreApplication::instance(), [&heard](QFuture<GameAssetsPtr>) { ++heard; });
    QFuture<GameAssetsPtr> ready = medieval ? loader.medieval() : loader.load();
    ASSERT_TRUE(await(ready));
    ASSERT_TRUE(await(last));
    // Awaiting `last` covers only the second continuation, so events still pending for the first
    // are run before counting.
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, 2);
  }
}

TEST(GameAssetsTest, TheMedievalSetSharesTheModernGeometryAndOtherIdsGetTheModernSet) {
  FixtureReader files;
  AssetLoader loader(files.reader());
  auto medieval = loader.forScenario("medieval1200");
  ASSERT_TRUE(await(medieval));
  ASSERT_TRUE(failureText(medieval).isEmpty()) << failureText(medieval).toStdString();
  auto modern = loader.load();
  ASSERT_TRUE(await(modern));
  // The 1200 set was loaded first, so the modern load that follows must pick up the geometry
  // already read instead of building its own.
  EXPECT_EQ(medieval.result()->geometry.get(), modern.result()->geometry.get());
  EXPECT_NE(medieval.result()->atlas.get(), modern.result()->atlas.get());
  EXPECT_NE(kingdomsOf(*medieval.result()->atlas), nullptr);
  EXPECT_EQ(kingdomsOf(*modern.result()->atlas), nullptr);
  EXPECT_EQ(loader.medieval().result(), medieval.result());
  // The modern set is already stored here, so these ids are answered at once. An unknown id is not
  // a failure: it yields the same set object as load().
  for (const char* id : {"world2026", "random_world", "no_such_scenario", ""}) {
    auto set = loader.forScenario(id);
    ASSERT_TRUE(set.isFinished()) << id;
    EXPECT_EQ(set.result(), modern.result()) << id;
  }
  EXPECT_EQ(files.reads[QStringLiteral("geo/world.json")], 1);
  EXPECT_EQ(files.reads[QStringLiteral("geo/medieval1200.json")], 1);
  EXPECT_EQ(files.reads[QStringLiteral("data/medieval_events.json")], 1);
}

TEST(GameAssetsTest, AFailedLoadFailsAgainAtOnceWithoutReading) {
  struct Case {
    const char* name;
    QString key;
    QByteArray bytes;
    QString failure;  // the start of the failure's text
  };
  // The length 8 is passed because QByteArray would otherwise stop at the first zero byte and keep
  // four bytes.
  const Case cases[] = {
      {"geometry of another format", QStringLiteral("geo/world.bin"), QByteArray("KVW2\0\0\0\0", 8),
       QStringLiteral("Unknown world geometry format.")},
      {"malformed atlas", QStringLiteral("geo/world.json"), QByteArray("{\"countries\": ["), QString()},
      {"malformed events", QStringLiteral("data/events.json"), QByteArray("[{]"), QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureReader files;
    files.replaced[c.key] = c.bytes;
    AssetLoader loader(files.reader());
    auto first = loader.load();
    ASSERT_TRUE(await(first));
    const QString failure = failureText(first);
    ASSERT_FALSE(failure.isEmpty());
    if (!c.failure.isEmpty()) {
      EXPECT_EQ(failure, c.failure);
    }
    // How many files are read before the failure is left open; the test only requires that the
    // count stays the same afterwards.
    const auto readsAfterFailure = files.reads;

    auto again = loader.load();
    EXPECT_TRUE(again.isFinished());
    EXPECT_EQ(failureText(again), failure);
    auto medieval = loader.medieval();
    ASSERT_TRUE(await(medieval));
    // The 1200 set fails with the same text even when the bad file is data/events.json, so it
    // cannot load once the modern set has failed.
    EXPECT_EQ(failureText(medieval), failure);
    EXPECT_EQ(files.reads, readsAfterFailure);
  }
}

TEST(GameAssetsTest, AMissingFileFailsNamingIt) {
  AssetLoader loader(AssetLoader::folderReader(QStringLiteral("/nonexistent-asset-folder")));
  auto set = loader.load();
  ASSERT_TRUE(await(set));
  // The message has to carry the key the reader was asked for, not just say that something is
  // missing.
  EXPECT_TRUE(failureText(set).contains(QStringLiteral("geo/world.json"))) << failureText(set).toStdString();
}

TEST(GameAssetsTest, TheProgramsOwnAssetsLoadInBothEras) {
  auto modern = GameAssets::load();
  auto medieval = GameAssets::forScenario("medieval1200");
  ASSERT_TRUE(await(modern) && await(medieval));
  ASSERT_TRUE(failureText(modern).isEmpty()) << failureText(modern).toStdString();
  ASSERT_TRUE(failureText(medieval).isEmpty()) << failureText(medieval).toStdString();
  // A lower bound, so adding or dropping a few countries does not break the test.
  EXPECT_GT(modern.result()->atlas->countries.size(), 150u);
  EXPECT_FALSE(modern.result()->geometry->arcs.empty());
  EXPECT_EQ(medieval.result()->geometry, modern.result()->geometry);
  EXPECT_NE(kingdomsOf(*medieval.result()->atlas), nullptr);
  EXPECT_EQ(GameAssets::load().result(), modern.result());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
