#pragma once
// How the round server keeps what changes: the save queue and its one writer
// thread, the round's journal, the counters of changes and failed writes, the
// commits that answer once the change is on the disk, and the hand-back of a
// write's end to the round's strand. The server owns one and reaches the round,
// the accounts, the alerts and the missions it snapshots through its own
// pointers, which may be empty until open().

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "command_journal.h"
#include "online/utc_time.h"
#include "round_interfaces.h"
#include "save_queue.h"
#include "server_clock.h"

namespace dravik {

struct GameRound;
class PlayerAlerts;
class PlayerRegistry;
class RoundMissions;
class ServerLog;
struct ServerConfig;

class RoundKeeper final : public RoundKeeping {
 public:
  struct Wiring {
    const ServerConfig& config;
    const ServerClock& clock;
    ServerLog& log;
    StrandWork& strand;
    const std::unique_ptr<GameRound>& round;
    const std::unique_ptr<PlayerRegistry>& players;
    const std::unique_ptr<PlayerAlerts>& alerts;
    const std::unique_ptr<RoundMissions>& missions;
  };
  explicit RoundKeeper(Wiring wiring);
  RoundKeeper(const RoundKeeper&) = delete;
  RoundKeeper& operator=(const RoundKeeper&) = delete;

  SaveQueue& queue() override { return saves_; }
  CommandJournal& journal() { return *journal_; }
  std::atomic<std::uint64_t>& failedSaves() override { return failedSaves_; }

  /// The saves are due from this moment on.
  void countFrom(UtcTime start) { lastSaveMicros_ = start.time_since_epoch().count(); }
  /// Changed since the last completed save.
  bool dirty() const { return changes_ > savedChanges_.load(); }
  UtcTime lastSave() const;
  /// When the clock may queue the next save of a changed round.
  bool saveDue(UtcTime now) const;
  /// A disk too full for the next save fails saving before a write does; while saving fails, the
  /// round counts as changed, so a save is tried on the backoff and shows when it works again.
  void checkDisk();

  /// Waits for every write queued so far, the journal's batches that follow them included, and
  /// runs what their ends handed back to the strand.
  void waitForSaves();
  /// From now the ends of writes post to the strand themselves; what they left so far goes first.
  void strandRuns();
  /// Runs the work the writes handed back while the network was not running; whether there was any.
  bool runWritten();

  /// Appends the presence sets (the humans, the countries nobody plays now, the linked pairs) when
  /// they differ from the ones the journal holds.
  void journalPresence();

  void markChanged() override { ++changes_; }
  /// The future completes after the save's writes (a failure is logged by the save, never thrown).
  std::shared_future<void> save() override;
  /// Changes that come while a commit is on its way share the next one, so a stream of them
  /// costs one commit at a time.
  void commitThen(std::function<void(bool written)> then) override;
  void whenWritten(std::uint64_t since, std::function<void(bool written)> then) override;
  std::uint64_t failedWrites() const override;
  /// Saving works, the disk has room for the next save and the journal has room reserved.
  bool canKeep() const override;
  void journalCommand(int country, const json::object& cmd) override;
  void journalPost(const std::string& posted) override;
  void whenKept(std::function<void(bool written)> then) override { journal_->whenKept(std::move(then)); }
  std::shared_future<void> writeQueued(std::filesystem::path file, std::string text,
                                       std::string what) override;
  /// The disk too full for the next save counts as failing; for /health, the owner's status and page.
  std::string savingState() const override;

 private:
  void _log(std::string_view text);
  /// Runs on the strand what a write's end hands back. Without the network the thread that made
  /// the server stands in for the strand, so from the save queue's thread the work waits for that
  /// thread (waitForSaves(), runWritten(), or strandRuns(), which hands it to the strand).
  void _afterWrite(std::function<void()> work);
  void _noteSavingFails();  // from now, unless saving already fails
  bool _diskHasRoom() const;
  void _commitAwaiting();

  Wiring w_;
  // The thread that made the server, and what the writes' ends left for it
  // while the network was not running; before saves_, as its jobs fill it.
  const std::thread::id maker_ = std::this_thread::get_id();
  std::mutex writtenMutex_;
  std::vector<std::function<void()>> written_;
  bool strandRunning_ = false;  // under writtenMutex_
  SaveQueue saves_;
  std::unique_ptr<CommandJournal> journal_;
  // The presence sets as the journal holds them.
  bool presenceJournaled_ = false;
  std::vector<int> journaledHumans_;
  std::vector<int> journaledAway_;
  std::set<std::string> journaledLinked_;

  bool committing_ = false;
  std::vector<std::function<void(bool)>> awaitingCommit_;  // answers for the next commit
  // A counter of changes, not a flag: a save clears only what its snapshot held.
  std::uint64_t changes_ = 0;
  std::atomic<std::uint64_t> savedChanges_{0};
  std::atomic<std::int64_t> lastSaveMicros_{0};
  std::atomic<int> saveFailures_{0};
  std::atomic<std::uint64_t> failedSaves_{0};  // as saveFailures_, but never reset
  std::atomic<std::int64_t> lastFailureMicros_{0};
  std::atomic<int> savesPending_{0};
  std::atomic<std::int64_t> failingSinceMicros_{0};  // 0 while saving works
  // What the next save writes, about: the disk must hold it beside what it replaces.
  std::atomic<std::int64_t> lastSaveBytes_{0};
};

}  // namespace dravik
