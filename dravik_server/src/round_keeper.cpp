// The save of the running round, the round's journal as the server writes it,
// and the commits that answer once a change is on the disk.

#include "round_keeper.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "alerts.h"
#include "data/gzip.h"
#include "data_files.h"
#include "engine/core/sim.h"
#include "engine/season/transfer_guard.h"
#include "game_round.h"
#include "missions.h"
#include "model/json_util.h"
#include "player_registry.h"
#include "rules/era.h"
#include "server_config.h"
#include "server_log.h"
#include "strand_check.h"

namespace dravik {

namespace {

using std::chrono::microseconds;

constexpr std::chrono::milliseconds kFirstBackoff{500};
constexpr std::chrono::milliseconds kLongestBackoff{30000};
// Room kept free on the disk beyond the next save's own size.
constexpr std::int64_t kDiskMargin = 256 * 1024;
// A record of the size a game command takes at most (a long letter), kept free before one is run.
constexpr std::size_t kCommandRoom = 16384;

json::array _presenceInts(const std::vector<int>& values) {
  json::array out;
  for (int v : values) out.push_back(v);
  return out;
}

}  // namespace

RoundKeeper::RoundKeeper(Wiring wiring) : w_(wiring) {
  journal_ = std::make_unique<CommandJournal>(CommandJournal::Wiring{
      .folder = w_.config.dataDir,
      .queue = saves_,
      .log = w_.log,
      .post = [this](std::function<void()> work) { _afterWrite(std::move(work)); },
  });
}

void RoundKeeper::_log(std::string_view text) {
  w_.log(text);
}

UtcTime RoundKeeper::lastSave() const {
  return UtcTime(microseconds(lastSaveMicros_.load()));
}

bool RoundKeeper::saveDue(UtcTime now) const {
  if (!dirty() || savesPending_.load() > 0) return false;
  const int failures = saveFailures_.load();
  // While saving fails, the retries follow the backoff alone: saving resumes soon after space returns.
  if (failures == 0 && failingSinceMicros_.load() == 0 && now - lastSave() <= w_.config.saveEvery)
    return false;
  if (failures == 0) return true;
  // Failed saves are retried ever more slowly, so a full disk is not hammered.
  auto wait = kFirstBackoff * (1LL << std::min(failures - 1, 6));
  if (wait > kLongestBackoff) wait = kLongestBackoff;
  return now - UtcTime(microseconds(lastFailureMicros_.load())) >= wait;
}

void RoundKeeper::checkDisk() {
  if (!_diskHasRoom()) _noteSavingFails();
  if (failingSinceMicros_.load() != 0 && !dirty()) markChanged();
}

void RoundKeeper::waitForSaves() {
  bool ran = false;
  do {
    saves_.drain();
    ran = runWritten();
  } while (ran || (journal_ && journal_->queuedJobs() > 0));
}

void RoundKeeper::strandRuns() {
  std::lock_guard lock(writtenMutex_);
  strandRunning_ = true;
  for (auto& work : std::exchange(written_, {})) w_.strand.post(std::move(work));
}

void RoundKeeper::_afterWrite(std::function<void()> work) {
  {
    std::lock_guard lock(writtenMutex_);
    if (!strandRunning_ && std::this_thread::get_id() != maker_) {
      written_.push_back(std::move(work));
      return;
    }
  }
  w_.strand.post(std::move(work));
}

bool RoundKeeper::runWritten() {
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(writtenMutex_);
    due.swap(written_);
  }
  for (auto& work : due) work();
  return !due.empty();
}

std::shared_future<void> RoundKeeper::save() {
  DRAVIK_ON_STRAND(w_.strand);
  GameRound& round = *w_.round;
  PlayerAlerts& alerts = *w_.alerts;
  // The snapshot is taken here, whole, on the strand; the worker only
  // compresses and writes bytes.
  const std::uint64_t snapshot = changes_;
  // The journal's batch so far goes ahead of the save; what comes after the
  // snapshot belongs to the next generation, which the save's header names.
  journal_->flushNow();
  const std::int64_t generation = std::max(round.journal, journal_->generation()) + 1;
  round.journal = generation;
  std::string roundText;
  {
    ScopedEra era(round.state().era);
    roundText = "{\"meta\":" + writeJson(round.metaJson()) + ",\"state\":" + round.state().toText() + "}";
  }
  std::string playersText = w_.players->text();
  std::optional<std::string> pushText, alertsText;
  if (alerts.devicesDirty) {
    alerts.devicesDirty = false;
    json::object o;
    for (const auto& [token, devices] : alerts.devices)
      if (!devices.empty()) o[token] = textsToJson(devices);
    pushText = writeJson(o);
  }
  if (alerts.listsDirty) {
    alerts.listsDirty = false;
    json::object by;
    for (const auto& [token, list] : alerts.lists) by[token] = list;
    alertsText = writeJson(json::object{{"seq", alerts.seq}, {"by", std::move(by)}});
  }
  std::optional<std::string> missionsText = w_.missions->takeChanged();
  ++savesPending_;
  std::shared_future<void> saved =
      saves_.push([this, generation, snapshot, roundText = std::move(roundText),
                   playersText = std::move(playersText), pushText = std::move(pushText),
                   alertsText = std::move(alertsText), missionsText = std::move(missionsText)]() mutable {
        try {
          // One commit: no start sees the round of one moment beside the accounts of another.
          std::vector<std::pair<std::string, std::string>> files{
              {"round.json.gz", gzipCompress(roundText, 6)}, {"players.json", std::move(playersText)}};
          if (pushText) files.emplace_back("push.json", std::move(*pushText));
          if (alertsText) files.emplace_back("alerts.json", std::move(*alertsText));
          if (missionsText) files.emplace_back("missions.json", std::move(*missionsText));
          writeTogether(w_.config.dataDir, files);
          // The records before this save are in it now.
          journal_->dropBefore(generation);
          // Only what the snapshot held counts as saved; later changes stay due.
          std::uint64_t saved = savedChanges_.load();
          while (saved < snapshot && !savedChanges_.compare_exchange_weak(saved, snapshot)) {
          }
          lastSaveMicros_ = w_.clock().time_since_epoch().count();
          saveFailures_ = 0;
          lastSaveBytes_ = static_cast<std::int64_t>(files[0].second.size() + files[1].second.size());
          if (failingSinceMicros_.load() != 0 && _diskHasRoom()) {
            failingSinceMicros_ = 0;
            _log("saving works again");
          }
        } catch (const std::exception& e) {
          ++saveFailures_;
          ++failedSaves_;
          lastFailureMicros_ = w_.clock().time_since_epoch().count();
          _noteSavingFails();
          _log(std::string("save failed: ") + e.what());
        }
        --savesPending_;
      });
  journal_->startGeneration(generation);
  // A start replays the new generation over this save: it opens with the presence sets.
  presenceJournaled_ = false;
  journalPresence();
  return saved;
}

bool RoundKeeper::_diskHasRoom() const {
  struct statvfs fs {};
  if (::statvfs(w_.config.dataDir.c_str(), &fs) != 0) return true;  // the writes will tell
  const auto free = static_cast<std::int64_t>(fs.f_bavail) * static_cast<std::int64_t>(fs.f_frsize);
  return free >= lastSaveBytes_.load() + kDiskMargin;
}

void RoundKeeper::_noteSavingFails() {
  std::int64_t none = 0;
  if (failingSinceMicros_.compare_exchange_strong(none, w_.clock().time_since_epoch().count()))
    _log("saving fails: changes are refused until it works again");
}

std::string RoundKeeper::savingState() const {
  const std::int64_t since = failingSinceMicros_.load();
  if (since == 0 && !journal_->failing()) return "ok";
  return "failing since " + writeUtcTime(since != 0 ? UtcTime(microseconds(since)) : w_.clock());
}

std::uint64_t RoundKeeper::failedWrites() const {
  return failedSaves_.load() + w_.players->failedWrites();
}

std::shared_future<void> RoundKeeper::writeQueued(std::filesystem::path file, std::string text,
                                                  std::string what) {
  return saves_.push([this, file = std::move(file), text = std::move(text), what = std::move(what)] {
    try {
      writeAtomic(file, text);
    } catch (const std::exception& e) {
      ++failedSaves_;
      _log(what + " not written: " + e.what());
    }
  });
}

void RoundKeeper::whenWritten(std::uint64_t since, std::function<void(bool)> then) {
  DRAVIK_ON_STRAND(w_.strand);
  saves_.push([this, since, then = std::move(then)]() mutable {
    // A failure of a write queued before the change's own counts too: a false
    // "not written" is possible on a failing disk, a false "written" is not.
    const bool written = failedWrites() == since;
    if (!written) _noteSavingFails();
    _afterWrite([written, then = std::move(then)] { then(written); });
  });
}

void RoundKeeper::commitThen(std::function<void(bool)> then) {
  DRAVIK_ON_STRAND(w_.strand);
  awaitingCommit_.push_back(std::move(then));
  if (!committing_) _commitAwaiting();  // else the commit on its way starts the next one at its end
}

void RoundKeeper::_commitAwaiting() {
  committing_ = true;
  const std::uint64_t before = failedWrites();
  save();
  whenWritten(before, [this, answers = std::exchange(awaitingCommit_, {})](bool written) {
    for (const auto& answer : answers) answer(written);
    if (awaitingCommit_.empty()) {
      committing_ = false;
    } else {
      _commitAwaiting();
    }
  });
}

void RoundKeeper::journalCommand(int country, const json::object& cmd) {
  DRAVIK_ON_STRAND(w_.strand);
  journalPresence();
  journal_->append(json::object{{"d", w_.round->state().day}, {"c", country}, {"cmd", cmd}});
}

void RoundKeeper::journalPost(const std::string& posted) {
  DRAVIK_ON_STRAND(w_.strand);
  journalPresence();
  journal_->append(json::object{{"d", w_.round->state().day}, {"post", posted}});
}

void RoundKeeper::journalPresence() {
  const std::unique_ptr<GameRound>& round = w_.round;
  if (!round || !round->sim) return;
  const GameState& world = round->state();
  const std::set<std::string>& linked = round->sim->guard().linked;
  if (presenceJournaled_ && world.humans == journaledHumans_ && world.awayCountries == journaledAway_ &&
      linked == journaledLinked_)
    return;
  presenceJournaled_ = true;
  journaledHumans_ = world.humans;
  journaledAway_ = world.awayCountries;
  journaledLinked_ = linked;
  journal_->append(json::object{{"h", _presenceInts(world.humans)},
                                {"w", _presenceInts(world.awayCountries)},
                                {"l", textsToJson({linked.begin(), linked.end()})}});
}

bool RoundKeeper::canKeep() const {
  return failingSinceMicros_.load() == 0 && journal_->hasRoom(kCommandRoom) && _diskHasRoom();
}

}  // namespace dravik
