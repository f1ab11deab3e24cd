/*
 * Keeps games in a fixed set of slots, each made of a compressed world (.sav) and a small JSON
 * summary (.json). Saving, loading and removing pass their file work through one queue per slot:
 * `enqueue` adds a step, `startFront` waits for its input, `runFront` hands it to a pool worker,
 * and `finishFront` completes its future and starts the next. The queues have no lock, so they
 * must be touched on the interface thread only, and the application's event loop must run for a
 * step to progress. `list` stands outside the queues and reads just the summaries.
 */
#include "game/services/save_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThreadPool>

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "core/qt_text.h"
#include "data/gzip.h"
#include "data/world_atlas.h"
#include "game/services/background.h"
#include "model/game_state.h"
#include "model/json_util.h"

namespace dravik {
namespace {

std::string text(const QString& s) {
  return s.toStdString();
}

// ---- summary fields --------------------------------------------------------------------------

QString isoLocal(const QDateTime& t) {
  // Gives local time without an offset, such as "2026-03-07T14:05:09.250"; `fromJsonText` reads
  // such text back as local time.
  return t.date().toString(Qt::ISODate) + QLatin1Char('T') + t.time().toString(Qt::ISODateWithMs);
}

// An explicit null counts as missing. The reference points into `o` and lives no longer than it.
const json::value& required(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  if (!v || v->is_null()) throw JsonFormatError(std::string(key), "missing");
  return *v;
}

QString requiredText(const json::object& o, std::string_view key) {
  const json::value& v = required(o, key);
  if (!v.is_string()) throw JsonFormatError(std::string(key), "not a text");
  return qtext(v.get_string());
}

// Any JSON number, truncated towards zero.
std::int64_t wholeNumber(const json::value& v, std::string_view key) {
  if (v.is_int64()) return v.get_int64();
  if (v.is_uint64() && v.get_uint64() <= static_cast<std::uint64_t>(INT64_MAX)) {
    return static_cast<std::int64_t>(v.get_uint64());
  }
  // The limit 9.2e18 lies just below 2^63 (about 9.223e18), so the cast cannot overflow. 3.9
  // becomes 3 and -3.9 becomes -3; NaN and infinities fall through to the error.
  if (v.is_double() && std::isfinite(v.get_double()) && std::fabs(v.get_double()) < 9.2e18) {
    return static_cast<std::int64_t>(std::trunc(v.get_double()));
  }
  throw JsonFormatError(std::string(key), "not a whole number in range");
}

// ---- files -----------------------------------------------------------------------------------

void writeSynced(const QString& path, std::string_view bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    throw std::runtime_error("Cannot write " + text(path) + ": " + text(file.errorString()));
  }
  const auto size = static_cast<qint64>(bytes.size());
  // `flush` passes Qt's own buffer to the system and must come before `fsync`, which can only push
  // to the disk what the system already has.
  if (file.write(bytes.data(), size) != size || !file.flush()) {
    throw std::runtime_error("Cannot write " + text(path) + ": " + text(file.errorString()));
  }
#ifdef Q_OS_UNIX
  if (::fsync(file.handle()) != 0) throw std::runtime_error("Cannot flush " + text(path) + " to disk");
#endif
  file.close();
}

// Built from UTF-16 so that std::filesystem does the conversion to the platform's own path
// encoding.
std::filesystem::path fsPath(const QString& path) {
  return std::filesystem::path(path.toStdU16String());
}

// std::filesystem::rename replaces an existing target, whereas QFile::rename refuses to.
void replaceWith(const QString& temporary, const QString& target) {
  std::error_code ec;
  std::filesystem::rename(fsPath(temporary), fsPath(target), ec);
  if (ec) throw std::runtime_error("Cannot replace " + text(target) + ": " + ec.message());
}

// A file that is already absent is no failure, so removing an empty slot succeeds.
void removeIfThere(const QString& path) {
  if (QFile::exists(path) && !QFile::remove(path)) throw std::runtime_error("Cannot delete " + text(path));
}

std::string readAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw std::runtime_error("Cannot read " + text(path) + ": " + text(file.errorString()));
  }
  const QByteArray bytes = file.readAll();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// ---- one queue of file work per slot ----------------------------------------------------------

// A step whose file work runs on a worker once `ready` has finished; a failed
// `ready` fails the step without running it. Steps of one slot run in the order
// they were queued, one at a time; the queue itself lives on the interface thread.
struct SlotStep {
  // For a save this is the encoding of the world; loads and removals pass a future that has
  // already finished.
  QFuture<void> ready;
  std::function<void()> run;
  // The promise behind the future that `enqueue` returned; `finishFront` completes it on the
  // interface thread.
  std::shared_ptr<QPromise<void>> done;
};

// The key is the slot's absolute path without extension, so services over the same folder share a
// queue. The step at the front is the one waiting or running, and an entry exists only while its
// slot has steps.
std::map<QString, std::deque<SlotStep>>& slotQueues() {
  static std::map<QString, std::deque<SlotStep>> queues;
  return queues;
}

// Declared ahead because `finishFront` and `startFront` lead to each other through `runFront`.
void startFront(const QString& key);

void finishFront(const QString& key, std::exception_ptr failure) {
  auto& queue = slotQueues()[key];
  SlotStep& step = queue.front();
  if (failure) step.done->setException(failure);
  // The step is still at the front while its future finishes. If a continuation queues another
  // step for the slot right here, `enqueue` sees more than one step and leaves the start to the
  // call below; popping first would also leave `step` dangling.
  step.done->finish();
  queue.pop_front();
  startFront(key);
}

// The writes are flushed to the disk before they replace the old files, and a flush waits for the
// disk: seconds on a slow or busy one, during which the window would stand still. So the file work
// runs on a worker and its end comes back here.
void runFront(const QString& key, QFuture<void> ready) {
  std::exception_ptr failure;
  try {
    ready.waitForFinished();  // finished already; rethrows the encoding's failure
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) return finishFront(key, failure);
  // The work is copied into the lambda on the interface thread, because the worker must not touch
  // the queue map.
  QThreadPool::globalInstance()->start([key, run = slotQueues()[key].front().run] {
    std::exception_ptr failed;
    try {
      run();
    } catch (...) {
      failed = std::current_exception();
    }
    // Queued to the application object, so `finishFront` runs on the interface thread. The
    // exception travels as a pointer and fails the step's future there.
    if (QCoreApplication* app = QCoreApplication::instance())
      QMetaObject::invokeMethod(
          app, [key, failed] { finishFront(key, failed); }, Qt::QueuedConnection);
  });
}

void startFront(const QString& key) {
  auto& queues = slotQueues();
  auto it = queues.find(key);
  if (it == queues.end()) return;
  if (it->second.empty()) {
    // Dropping the empty entry ends the chain; the next `enqueue` for this slot creates a new one
    // and starts it itself.
    queues.erase(it);
    return;
  }
  QFuture<void> ready = it->second.front().ready;
  if (ready.isFinished()) {
    // Qt 6.4 never frees a continuation attached to a future that has already finished.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [key, ready] { runFront(key, ready); }, Qt::QueuedConnection);
    return;
  }
  // The continuation takes the future rather than nothing, so it is called after a failure as
  // well; otherwise a failed encoding would never leave the front and would block the slot.
  ready.then(QCoreApplication::instance(), [key](QFuture<void> done) { runFront(key, done); });
}

QFuture<void> enqueue(const QString& key, QFuture<void> ready, std::function<void()> run) {
  auto done = std::make_shared<QPromise<void>>();
  done->start();
  QFuture<void> result = done->future();
  auto& queue = slotQueues()[key];
  queue.push_back(SlotStep{std::move(ready), std::move(run), std::move(done)});
  // Only the first step starts itself. For a save followed by a load of the same slot, the load
  // makes the size 2 and waits until `finishFront` has popped the save.
  if (queue.size() == 1) startFront(key);
  return result;
}

}  // namespace

// ---- SaveInfo --------------------------------------------------------------------------------

SaveInfo SaveInfo::of(const GameState& state, const QString& slot, const QDateTime& saved) {
  // `at` throws when the player's index lies outside the country table.
  const CountryDef& def = state.atlasRef().countries.at(static_cast<std::size_t>(state.player));
  const auto date = state.date();
  SaveInfo info;
  info.slot = slot;
  info.country = qtext(def.id);
  info.name = qtext(def.nameAr);
  info.day = state.day;
  // Day, month and year without padding: 7 March 2026 becomes "7/3/2026".
  info.date = QStringLiteral("%1/%2/%3")
                  .arg(static_cast<unsigned>(date.day()))
                  .arg(static_cast<unsigned>(date.month()))
                  .arg(static_cast<int>(date.year()));
  info.scenario = qtext(state.scenario);
  info.saved = saved;
  info.rank = state.countries.at(static_cast<std::size_t>(state.player)).rank;
  info.finished = state.outcome.over();
  return info;
}

std::string SaveInfo::toJsonText() const {
  json::object o;
  o["slot"] = text(slot);
  o["country"] = text(country);
  o["name"] = text(name);
  o["day"] = day;
  o["date"] = text(date);
  o["scenario"] = text(scenario);
  o["saved"] = text(isoLocal(saved));
  o["rank"] = rank;
  o["finished"] = finished;
  return writeJson(o);
}

// All fields but `rank` and `finished` must be present, and a wrong type throws JsonFormatError.
// An absent or null `rank` reads as 0, and an absent or null `finished` leaves the field as
// SaveInfo initialises it.
SaveInfo SaveInfo::fromJsonText(std::string_view jsonText) {
  const json::value v = parseJson(jsonText);
  if (!v.is_object()) throw JsonFormatError("", "not an object");
  const json::object& o = v.get_object();
  SaveInfo info;
  info.slot = requiredText(o, "slot");
  info.country = requiredText(o, "country");
  info.name = requiredText(o, "name");
  info.day = wholeNumber(required(o, "day"), "day");
  info.date = requiredText(o, "date");
  info.scenario = requiredText(o, "scenario");
  const QString saved = requiredText(o, "saved");
  info.saved = QDateTime::fromString(saved, Qt::ISODateWithMs);
  if (!info.saved.isValid()) throw JsonFormatError("saved", "not an ISO-8601 date and time");
  const json::value* rank = o.if_contains("rank");
  info.rank = rank && !rank->is_null() ? wholeNumber(*rank, "rank") : 0;
  const json::value* finished = o.if_contains("finished");
  if (finished && !finished->is_null()) {
    if (!finished->is_bool()) throw JsonFormatError("finished", "not true or false");
    info.finished = finished->get_bool();
  }
  return info;
}

// ---- SaveService -----------------------------------------------------------------------------

SaveService::SaveService(QString folder, Clock now) : folder_(std::move(folder)), now_(std::move(now)) {
  if (!now_) now_ = [] { return QDateTime::currentDateTime(); };
}

QString SaveService::defaultFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/saves");
}

// This order also settles ties in `list`, whose sort is stable.
const QStringList& SaveService::slotNames() {
  static const QStringList names = {QStringLiteral("auto"), QStringLiteral("slot1"), QStringLiteral("slot2"),
                                    QStringLiteral("slot3")};
  return names;
}

// Returns the path without extension, to which callers add ".sav" or ".json" and which also serves
// as the queue key. The folder is created on the way, even when only listing.
QString SaveService::slotPath(const QString& slot) const {
  // Only the fixed names: a slot name never leads outside the folder.
  if (!slotNames().contains(slot)) throw std::invalid_argument("Unknown save slot " + text(slot));
  if (!QDir().mkpath(folder_)) throw std::runtime_error("Cannot create the saves folder " + text(folder_));
  return QDir(folder_).absoluteFilePath(slot);
}

// Reads on the calling thread without waiting for the queues, so a save still pending shows its
// slot's previous summary, or none.
std::vector<SaveInfo> SaveService::list() const {
  std::vector<SaveInfo> found;
  for (const QString& slot : slotNames()) {
    try {
      const QString summary = slotPath(slot) + QStringLiteral(".json");
      if (!QFile::exists(summary)) continue;
      found.push_back(SaveInfo::fromJsonText(readAll(summary)));
    } catch (const std::exception&) {
      // A folder that cannot be made lists nothing; a damaged summary hides only its slot.
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const SaveInfo& a, const SaveInfo& b) { return a.saved > b.saved; });
  return found;
}

// Runs in three stages: a queued step reads the file, a worker unpacks and parses it, and the
// interface thread builds the state. The slot is free again after the first stage, since the bytes
// are then in memory. The future gives a null pointer when the slot has no world file.
QFuture<std::shared_ptr<GameState>> SaveService::load(const QString& slot,
                                                      std::shared_ptr<const WorldAtlas> atlas) const {
  QString base;
  try {
    base = slotPath(slot);
  } catch (...) {
    return failedFuture<std::shared_ptr<GameState>>(std::current_exception());
  }
  auto packed = std::make_shared<std::optional<std::string>>();
  auto parsed = std::make_shared<json::value>();
  QObject* ui = QCoreApplication::instance();
  // Behind the slot's pending writes, so a load right after a save reads the new world.
  return enqueue(base, QtFuture::makeReadyFuture(),
                 [packed, path = base + QStringLiteral(".sav")] {
                   if (QFile::exists(path)) *packed = readAll(path);
                 })
      .then(ui,
            [packed, parsed] {
              // No file was read, so `parsed` stays null and the last stage returns a null pointer
              // instead of failing.
              if (!*packed) return QtFuture::makeReadyFuture();
              return runInBackground([packed, parsed] {
                *parsed = parseJson(gzipDecompress(**packed));
                // Frees the compressed bytes before the state is built from the parsed tree.
                packed->reset();
              });
            })
      .unwrap()
      .then(ui, [parsed, atlas = std::move(atlas)]() -> std::shared_ptr<GameState> {
        if (parsed->is_null()) return nullptr;
        auto state = std::make_shared<GameState>(GameState::fromJson(*parsed, atlas));
        *parsed = nullptr;
        return state;
      });
}

QFuture<void> SaveService::save(const GameState& state, const QString& slot) const {
  QString base;
  try {
    base = slotPath(slot);
  } catch (...) {
    return failedFuture<void>(std::current_exception());
  }
  // The text is written here, where the state may be read; only the packing runs aside.
  auto world = std::make_shared<std::string>(state.toText());
  // Made together with the world's text, so summary and world describe the same moment however
  // long the step waits in the queue.
  const std::string summary = SaveInfo::of(state, slot, now_()).toJsonText();
  auto packed = std::make_shared<std::string>();
  // Packing starts at once, even while earlier steps of the slot are pending. If it fails, the
  // file step never runs and the slot's old files stay as they were.
  QFuture<void> encoded = runInBackground([world, packed] {
    *packed = gzipCompress(*world);
    world->clear();
  });
  return enqueue(base, std::move(encoded), [base, packed, summary] {
    const QString sav = base + QStringLiteral(".sav");
    const QString info = base + QStringLiteral(".json");
    const QString savTmp = sav + QStringLiteral(".tmp");
    const QString infoTmp = info + QStringLiteral(".tmp");
    // Both new files exist before either old one is replaced; the world goes first.
    try {
      writeSynced(savTmp, *packed);
      writeSynced(infoTmp, summary);
    } catch (...) {
      // Either temporary file may be missing or half written; removing an absent one merely
      // returns false. The rethrow makes the save's future fail.
      QFile::remove(savTmp);
      QFile::remove(infoTmp);
      throw;
    }
    replaceWith(savTmp, sav);
    replaceWith(infoTmp, info);
  });
}

QFuture<void> SaveService::remove(const QString& slot) const {
  QString base;
  try {
    base = slotPath(slot);
  } catch (...) {
    return failedFuture<void>(std::current_exception());
  }
  // Queued behind pending saves, so an earlier save cannot bring the files back after the removal.
  return enqueue(base, QtFuture::makeReadyFuture(), [base] {
    // The world goes first: if deleting it fails, the summary stays and the slot is still listed.
    removeIfThere(base + QStringLiteral(".sav"));
    removeIfThere(base + QStringLiteral(".json"));
  });
}

}  // namespace dravik
