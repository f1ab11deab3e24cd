// Save slots on disk: the folder made on demand, newest first, damaged
// summaries hidden, plain gzip both ways, whole worlds back, atomic and
// ordered writes, and a window that goes on while the disk is slow.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "data/gzip.h"
#include "data/world_atlas.h"
#include "game/services/background.h"
#include "game/services/save_service.h"
#include "model/game_state.h"
#include "model/json_util.h"
#include "rules/era.h"
#include "support/await_future.h"
#include "support/fixture_state.h"
#include "support/fixture_world.h"

namespace dravik {
// Drives SaveService on a real folder and checks both its results and the files it leaves. A slot
// is a gzipped world in a .sav file and a short JSON summary beside it; listing reads the
// summaries, loading reads the world. Saves, loads and removals hand back futures that the tests
// await, and errors arrive as failure text on them. Work on the service runs in the order it was
// asked for, and several tests depend on that. Loading also sets the process-wide era, so the
// fixture restores it.
inline namespace DRAVIK_UNITY_ID {

using test::await;

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same to
// the caller.
QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The QFile closes, and so flushes, when it goes out of scope, so the bytes are in place on
// return. A failed ASSERT leaves this helper only, not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Worlds are compared through their JSON, so a difference in something toJson does not write would
// go unseen.
std::string worldText(const GameState& s) {
  return writeJson(s.toJson());
}

// A saves folder in a fresh temporary folder, and a clock that moves a minute each save.
class SaveServiceTest : public testing::Test {
 protected:
  // The folder lies two levels deep and is not made here, so the service has to make it. dir,
  // folder and service must stay in this order, since each is built from the one before. The clock
  // gives 10:00 on its first call, 10:01 on the second and so on, because ticks is raised after
  // use.
  SaveServiceTest()
      : folder(dir.path() + QStringLiteral("/docs/saves")),
        service(folder, [this] { return start.addSecs(60 * ticks++); }) {}
  // Medieval fixtures and loads change the era for the whole process, so it goes back to modern
  // even when a test stopped at an ASSERT.
  ~SaveServiceTest() override { setCurrentEra(Era::modern); }

  QString file(const QString& name) const { return folder + QLatin1Char('/') + name; }

  void saveAndWait(const GameState& state, const QString& slot) {
    auto done = service.save(state, slot);
    ASSERT_TRUE(await(done));
    ASSERT_TRUE(failureText(done).isEmpty()) << failureText(done).toStdString();
  }

  std::shared_ptr<GameState> loadAndWait(const QString& slot, std::shared_ptr<const WorldAtlas> atlas) {
    auto world = service.load(slot, std::move(atlas));
    EXPECT_TRUE(await(world));
    EXPECT_TRUE(failureText(world).isEmpty()) << failureText(world).toStdString();
    // The result is read only when there is no failure. nullptr therefore means either a failed
    // load, which has already been reported above, or a slot with no world file.
    return failureText(world).isEmpty() ? world.result() : nullptr;
  }

  QTemporaryDir dir;
  QString folder;
  QDateTime start{QDate(2026, 3, 7), QTime(10, 0)};
  int ticks = 0;
  SaveService service;
};

TEST_F(SaveServiceTest, ListingWithoutAFolderMakesItAndFindsNothing) {
  ASSERT_FALSE(QDir(folder).exists());
  EXPECT_TRUE(service.list().empty());
  EXPECT_TRUE(QDir(folder).exists());
}

TEST_F(SaveServiceTest, AFolderThatCannotBeMadeListsNothingAndFailsTheRest) {
  // A plain file where a parent folder should be makes the path impossible to create. Listing then
  // stays quiet and empty, while saving and loading both report a failure.
  writeFile(dir.path() + QStringLiteral("/blocker"), "a file, not a folder");
  SaveService blocked(dir.path() + QStringLiteral("/blocker/saves"));
  EXPECT_TRUE(blocked.list().empty());
  GameState state = fixtureState();
  auto saved = blocked.save(state, QStringLiteral("auto"));
  ASSERT_TRUE(await(saved));
  EXPECT_FALSE(failureText(saved).isEmpty());
  auto loaded = blocked.load(QStringLiteral("auto"), state.atlas);
  ASSERT_TRUE(await(loaded));
  EXPECT_FALSE(failureText(loaded).isEmpty());
}

TEST_F(SaveServiceTest, SlotsListNewestFirst) {
  GameState state = fixtureState();
  saveAndWait(state, QStringLiteral("slot2"));
  saveAndWait(state, QStringLiteral("auto"));
  // slot2 was stamped a minute before auto, so auto has to come first.
  const auto list = service.list();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].slot, QStringLiteral("auto"));
  EXPECT_EQ(list[1].slot, QStringLiteral("slot2"));
}

TEST_F(SaveServiceTest, ASummaryIsTheWorldsShortFormInTheFixedKeyOrder) {
  struct Case {
    const char* scenario;
    std::int64_t day;
    const char* date;
    const char* outcome;
    bool finished;
  };
  // Day 0 is 1 January of the scenario's first year. January and February 2026 take 59 days, so
  // day 64 is 6 March. Day 900 passes 2026 and 2027 (730 days) and lands 170 days into the leap
  // year 2028, on 19 June. Both "ended" and "victory" count as finished.
  const Case cases[] = {{"world2026", 64, "6/3/2026", "playing", false},
                        {"medieval1200", 0, "1/1/1200", "playing", false},
                        {"world2026", 365, "1/1/2027", "playing", false},
                        {"world2026", 3650, "30/12/2035", "ended", true},
                        {"world2026", 900, "19/6/2028", "victory", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    GameState state = fixtureState(c.scenario);
    state.day = c.day;
    state.countries[0].rank = 3;
    state.outcome.status = c.outcome;
    const SaveInfo info = SaveInfo::of(state, QStringLiteral("slot1"), start);
    EXPECT_EQ(info.date, QString::fromUtf8(c.date));
    EXPECT_EQ(info.finished, c.finished);
    // The whole text is compared, so key order, the milliseconds in the time and the lack of
    // spaces are all part of the format.
    const std::string expected = "{\"slot\":\"slot1\",\"country\":\"" + state.atlasRef().countries[0].id +
                                 "\",\"name\":\"" + state.atlasRef().countries[0].nameAr +
                                 "\",\"day\":" + std::to_string(c.day) + ",\"date\":\"" + c.date +
                                 "\",\"scenario\":\"" + c.scenario +
                                 "\",\"saved\":\"2026-03-07T10:00:00.000\",\"rank\":3,\"finished\":" +
                                 (c.finished ? "true" : "false") + "}";
    EXPECT_EQ(info.toJsonText(), expected);
    EXPECT_EQ(SaveInfo::fromJsonText(expected).finished, c.finished);
  }
}

TEST_F(SaveServiceTest, DamagedSummariesHideOnlyTheirSlot) {
  struct Case {
    const char* name;
    const char* text;
    bool listed;
    std::int64_t day;
    std::int64_t rank;
    bool finished = false;
  };
  // The opening of the object, without its closing brace; each case supplies the rest, and "cut
  // short" leaves it open.
  const char* head = R"({"slot":"slot1","country":"ARV","name":"أرفاند",)";
  // Rank and finished may be missing or null and then read as 0 and false, but a value of the
  // wrong type hides the slot. Day and saved have to be there and readable. Real numbers lose
  // their fraction: 12.9 becomes 12 and 2.5 becomes 2.
  const Case cases[] = {
      {"whole",
       R"("day":12,"date":"1/1/2026","scenario":"world2026","saved":"2026-03-07T10:00:00","rank":4})", true,
       12, 4},
      {"no rank", R"("day":12,"date":"1/1/2026","scenario":"world2026","saved":"2026-03-07T10:00:00"})", true,
       12, 0},
      {"null rank",
       R"("day":12,"date":"1/1/2026","scenario":"world2026","saved":"2026-03-07T10:00:00","rank":null})",
       true, 12, 0},
      {"real numbers truncate",
       R"("day":12.9,"date":"1/1/2026","scenario":"w","saved":"2026-03-07T10:00:00","rank":2.5})", true, 12,
       2},
      {"no day", R"("date":"1/1/2026","scenario":"world2026","saved":"2026-03-07T10:00:00"})", false, 0, 0},
      {"day as text", R"("day":"12","date":"1/1/2026","scenario":"w","saved":"2026-03-07T10:00:00"})", false,
       0, 0},
      {"saved not a date", R"("day":12,"date":"1/1/2026","scenario":"w","saved":"yesterday"})", false, 0, 0},
      {"an ended game",
       R"("day":12,"date":"1/1/2026","scenario":"w","saved":"2026-03-07T10:00:00","finished":true})", true,
       12, 0, true},
      {"null finished",
       R"("day":12,"date":"1/1/2026","scenario":"w","saved":"2026-03-07T10:00:00","finished":null})", true,
       12, 0, false},
      {"finished as text",
       R"("day":12,"date":"1/1/2026","scenario":"w","saved":"2026-03-07T10:00:00","finished":"1"})", false, 0,
       0},
      {"rank as text",
       R"("day":12,"date":"1/1/2026","scenario":"w","saved":"2026-03-07T10:00:00","rank":"4"})", false, 0, 0},
      {"cut short", R"("day":12,"date":"1/1/20)", false, 0, 0},
  };
  GameState state = fixtureState();
  // A whole slot beside the damaged one, to show that the damage does not spread. Its stamp is no
  // earlier than the 10:00:00 written in slot1, so list() has to place slot1 last, even on a tie.
  saveAndWait(state, QStringLiteral("auto"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(file(QStringLiteral("slot1.json")), QByteArray(head) + c.text);
    const auto list = service.list();
    // An ASSERT, because back() on an empty list is undefined.
    ASSERT_EQ(list.size(), c.listed ? 2u : 1u);
    EXPECT_EQ(list.back().slot, c.listed ? QStringLiteral("slot1") : QStringLiteral("auto"));
    if (c.listed) {
      EXPECT_EQ(list.back().day, c.day);
      EXPECT_EQ(list.back().rank, c.rank);
      EXPECT_EQ(list.back().finished, c.finished);
    }
  }
}

TEST_F(SaveServiceTest, AWorldWithEveryContainerFilledComesBackTheSame) {
  GameState state = fixtureState();
  // With nothing left empty, a container that is written but not read back, or the reverse, makes
  // the two texts differ.
  fillEveryContainer(state);
  saveAndWait(state, QStringLiteral("slot3"));
  auto loaded = loadAndWait(QStringLiteral("slot3"), state.atlas);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(worldText(*loaded), worldText(state));
}

TEST_F(SaveServiceTest, AMedievalWorldComesBackInItsEra) {
  GameState state = fixtureState("medieval1200");
  giveStartGdp(state);
  saveAndWait(state, QStringLiteral("slot1"));
  // Set away from the world's era after the save, so that the medieval era found below can only
  // come from the load.
  setCurrentEra(Era::modern);
  auto loaded = loadAndWait(QStringLiteral("slot1"), state.atlas);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(currentEra(), Era::medieval);
  EXPECT_EQ(worldText(*loaded), worldText(state));
}

TEST_F(SaveServiceTest, AWorldFileIsPlainGzipBothWays) {
  GameState state = fixtureState();
  fillEveryContainer(state);
  saveAndWait(state, QStringLiteral("auto"));

  QProcess unzip;
  // The command-line gzip reads the service's file here and writes one for it further down, so
  // neither direction relies on the project's own code at both ends. The test needs that tool on
  // the path.
  unzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), file(QStringLiteral("auto.sav"))});
  ASSERT_TRUE(unzip.waitForFinished(60000));
  EXPECT_EQ(unzip.exitCode(), 0);
  EXPECT_EQ(unzip.readAllStandardOutput().toStdString(), worldText(state));

  // A different day keeps this world apart from the one saved in auto. slot2 gets no summary at
  // all, so load must manage with the .sav alone.
  state.day = 77;
  writeFile(file(QStringLiteral("slot2.json.src")), QByteArray::fromStdString(worldText(state)));
  QProcess zip;
  zip.setStandardOutputFile(file(QStringLiteral("slot2.sav")));
  zip.start(QStringLiteral("gzip"),
            {QStringLiteral("-6"), QStringLiteral("-c"), file(QStringLiteral("slot2.json.src"))});
  ASSERT_TRUE(zip.waitForFinished(60000));
  EXPECT_EQ(zip.exitCode(), 0);
  auto loaded = loadAndWait(QStringLiteral("slot2"), state.atlas);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(worldText(*loaded), worldText(state));
}

TEST_F(SaveServiceTest, LoadingGivesNoneWithoutAWorldFileAndFailsOnADamagedOne) {
  GameState state = fixtureState();
  // A missing file is no failure: the future succeeds with nullptr, unlike the damaged files
  // below.
  auto none = loadAndWait(QStringLiteral("slot1"), state.atlas);
  EXPECT_EQ(none, nullptr);

  const std::string text = worldText(state);
  // Each entry gets one stage further: no gzip at all, a gzip stream that breaks off, sound gzip
  // around broken JSON, and sound JSON that is no world. Forty bytes are more than gzip's ten-byte
  // header, so that cut falls inside the data.
  const struct {
    const char* name;
    std::string bytes;
  } damaged[] = {
      {"not gzip", "plain text"},
      {"cut short", gzipCompress(text).substr(0, 40)},
      {"not JSON", gzipCompress("{\"v\":")},
      {"not a world", gzipCompress("{\"v\":1}")},
  };
  for (const auto& c : damaged) {
    SCOPED_TRACE(c.name);
    // writeFile needs the folder, and only the load above has run so far, so load has to make the
    // folder too.
    writeFile(file(QStringLiteral("slot1.sav")), QByteArray::fromStdString(c.bytes));
    auto world = service.load(QStringLiteral("slot1"), state.atlas);
    ASSERT_TRUE(await(world));
    EXPECT_FALSE(failureText(world).isEmpty());
  }
}

TEST_F(SaveServiceTest, RemovingASlotWithoutItsWorldFileRemovesItsSummary) {
  GameState state = fixtureState();
  saveAndWait(state, QStringLiteral("slot1"));
  ASSERT_TRUE(QFile::remove(file(QStringLiteral("slot1.sav"))));
  ASSERT_EQ(service.list().size(), 1u);  // listed without its world
  // The missing .sav must not stop the summary from going, or the slot would stay listed with
  // nothing to load. Removing the slot once more finds neither file and still succeeds.
  auto removed = service.remove(QStringLiteral("slot1"));
  ASSERT_TRUE(await(removed));
  EXPECT_TRUE(failureText(removed).isEmpty());
  EXPECT_FALSE(QFile::exists(file(QStringLiteral("slot1.json"))));
  EXPECT_TRUE(service.list().empty());
  auto again = service.remove(QStringLiteral("slot1"));
  ASSERT_TRUE(await(again));
  EXPECT_TRUE(failureText(again).isEmpty());
}

TEST_F(SaveServiceTest, OnlyTheFourSlotNamesAreAccepted) {
  GameState state = fixtureState();
  for (const char* slot : {"../auto", "slot4", "", "auto/x"}) {
    SCOPED_TRACE(slot);
    auto saved = service.save(state, QString::fromUtf8(slot));
    ASSERT_TRUE(await(saved));
    EXPECT_FALSE(failureText(saved).isEmpty());
  }
  // Not even the docs folder is there, so a bad name is refused before anything is made on disk.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

TEST_F(SaveServiceTest, ASaveFailingAfterItsWorldFileLeavesTheOldSlotWhole) {
  GameState state = fixtureState();
  saveAndWait(state, QStringLiteral("auto"));
  const QByteArray oldWorld = fileBytes(file(QStringLiteral("auto.sav")));
  const QByteArray oldSummary = fileBytes(file(QStringLiteral("auto.json")));
  // The summary's temporary file cannot be made: a folder stands in its place.
  ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("auto.json.tmp"))));

  state.day = 90;
  // The world goes to auto.sav.tmp first, then auto.json.tmp fails. Neither final name may be
  // replaced before both temporaries are written, or the day-90 world would stand beside the old
  // summary. The leftover world temporary has to go as well.
  auto failed = service.save(state, QStringLiteral("auto"));
  ASSERT_TRUE(await(failed));
  EXPECT_FALSE(failureText(failed).isEmpty());
  EXPECT_EQ(fileBytes(file(QStringLiteral("auto.sav"))), oldWorld);
  EXPECT_EQ(fileBytes(file(QStringLiteral("auto.json"))), oldSummary);
  EXPECT_FALSE(QFile::exists(file(QStringLiteral("auto.sav.tmp"))));

  // The queue goes on after a failure.
  ASSERT_TRUE(QDir().rmdir(file(QStringLiteral("auto.json.tmp"))));
  saveAndWait(state, QStringLiteral("auto"));
  ASSERT_EQ(service.list().size(), 1u);
  EXPECT_EQ(service.list()[0].day, 90);
}

TEST_F(SaveServiceTest, TwoSavesOfOneSlotRunInTurnAndALoadWaitsForThem) {
  // The first world is far bigger, so its encoding finishes last.
  GameState big = fixtureState();
  fillEveryContainer(big);
  for (int i = 0; i < 60000; ++i) big.stats.insertOrAssign("pad_" + std::to_string(i), i * 0.37);
  big.day = 100;
  GameState small = fixtureState();
  giveStartGdp(small);
  small.day = 200;

  // None of the three is awaited before the next is asked for. If the saves ran side by side, the
  // small one would finish first and the big one would then put day 100 over it; run in turn, the
  // later request wins with 200, and the load queued after both reads that.
  auto first = service.save(big, QStringLiteral("auto"));
  auto second = service.save(small, QStringLiteral("auto"));
  auto loaded = service.load(QStringLiteral("auto"), small.atlas);
  ASSERT_TRUE(await(first) && await(second) && await(loaded));
  EXPECT_TRUE(failureText(first).isEmpty());
  EXPECT_TRUE(failureText(second).isEmpty());
  ASSERT_TRUE(failureText(loaded).isEmpty()) << failureText(loaded).toStdString();
  ASSERT_TRUE(loaded.result());
  EXPECT_EQ(loaded.result()->day, 200);
  ASSERT_EQ(service.list().size(), 1u);
  EXPECT_EQ(service.list()[0].day, 200);
}

#ifdef Q_OS_UNIX
TEST_F(SaveServiceTest, TheWindowGoesOnWhileASaveWaitsForTheDisk) {
  // The world file's temporary name is a pipe that nobody drains: its writer waits, as a flush to a
  // slow or busy disk does, until the stand-in disk below reads it.
  ASSERT_TRUE(QDir().mkpath(folder));
  const QByteArray pipe = file(QStringLiteral("auto.sav.tmp")).toLocal8Bit();
  ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
  // O_NONBLOCK lets the reading end open while there is no writer yet; a plain open would wait
  // here for one. With a reader in place, the writer's own open does not hang either.
  const int disk = ::open(pipe.constData(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(disk, 0);
  // Far more than a pipe holds, so the writer is sure to wait.
  GameState state = fixtureState();
  for (int i = 0; i < 200000; ++i) state.stats.insertOrAssign("pad_" + std::to_string(i), i * 0.37);

  // Both flags cross threads: the reader sets writing and the timer reads it, while turned goes
  // the other way.
  std::atomic<bool> writing{false};
  std::atomic<bool> turned{false};
  std::thread reader([&] {
    using namespace std::chrono_literals;
    // Becomes readable once the save has put its first bytes in the pipe, which shows the writer
    // is at work. The wait ends after 120000 ms at the latest.
    pollfd ready{.fd = disk, .events = POLLIN, .revents = 0};
    if (::poll(&ready, 1, 120000) == 1) writing = true;
    // Drained once the window has turned with the writer waiting, or after a long while without.
    for (int i = 0; i < 300 && !turned; ++i) std::this_thread::sleep_for(100ms);
    ::fcntl(disk, F_SETFL, 0);
    // Clearing O_NONBLOCK makes read wait for more bytes instead of giving up on an empty pipe. It
    // returns 0 once no writer holds the pipe open, which ends the loop, even if none ever came.
    char chunk[65536];
    while (::read(disk, chunk, sizeof chunk) > 0) {
    }
  });
  auto saved = service.save(state, QStringLiteral("auto"));
  QTimer beat;
  QObject::connect(&beat, &QTimer::timeout, [&] {
    // Counts only a beat that falls after the first bytes and before the save is done, that is,
    // while the writer is held up.
    if (writing && !saved.isFinished()) turned = true;
  });
  beat.start(10);
  // The beat can fire only if await runs the event loop meanwhile. The result is kept and asserted
  // after the join, because an ASSERT returning here would destroy a joinable thread, which ends
  // the process.
  const bool finished = await(saved);
  reader.join();
  ::close(disk);
  ASSERT_TRUE(finished);
  EXPECT_TRUE(writing) << "the save never wrote its world file";
  EXPECT_TRUE(turned) << "the interface thread stood still while the save waited for the disk";
  // A pipe cannot be flushed to a disk: the save fails and its temporary files go.
  EXPECT_FALSE(failureText(saved).isEmpty());
  EXPECT_FALSE(QFile::exists(file(QStringLiteral("auto.sav.tmp"))));
}
#endif

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
