#pragma once
// The round's journal: what changed the world since the last round save, one
// JSON record a line, so a start after a crash loads that save and replays
// the records in order through the same executor. The records a strand turn
// appends are written and flushed together (one fdatasync for the batch), on
// the save queue behind every write queued before them; an answer or a
// broadcast that shows their effect waits for that flush. Each round save
// starts a new file, "journal-<generation>.log", named in the save's header;
// the files before it go once that save is written. The file of the current
// generation keeps room reserved ahead of its end, so a record the strand
// takes while the disk still had room cannot fail for lack of space.

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/json_fwd.h"

#include <boost/json/object.hpp>

namespace dravik {

class SaveQueue;
class ServerLog;

class CommandJournal {
 public:
  struct Wiring {
    std::filesystem::path folder;
    SaveQueue& queue;
    ServerLog& log;
    /// Runs the work on the round's strand.
    std::function<void(std::function<void()>)> post;
  };
  /// Bytes reserved ahead of the journal's end at a time.
  static constexpr std::int64_t kReserve = 1 << 20;

  explicit CommandJournal(Wiring wiring);
  ~CommandJournal();
  CommandJournal(const CommandJournal&) = delete;
  CommandJournal& operator=(const CommandJournal&) = delete;

  // ---- on the strand ---------------------------------------------------------------------------
  /// Appends the record (its "n", the place in the generation, is set here); it
  /// reaches the disk with the turn's batch.
  void append(json::object record);
  /// Runs then once every record appended so far is flushed (at once when none
  /// waits), with whether all of them were written.
  void whenKept(std::function<void(bool written)> then);
  /// Queues the batch now instead of at the end of the turn.
  void flushNow();
  /// The records appended from here on belong to the generation. The batch
  /// before it is queued first.
  void startGeneration(std::int64_t generation);
  std::int64_t generation() const { return generation_; }
  /// Records appended in this generation.
  std::int64_t position() const { return position_; }
  /// Whether a record of this many bytes fits in the room reserved on the disk.
  bool hasRoom(std::size_t bytes) const;
  /// Jobs of the journal's still on the save queue (any thread may ask).
  int queuedJobs() const { return queued_.load(); }
  /// A journal write failed and none has succeeded since.
  bool failing() const { return failing_.load(); }
  /// The file of a generation.
  std::filesystem::path file(std::int64_t generation) const;
  /// The generations whose files are in the folder, oldest first.
  std::vector<std::int64_t> generationsOnDisk() const;
  /// Removes the files of the generations before this one; on the save queue,
  /// from a job that follows the save of that generation.
  void dropBefore(std::int64_t generation);

  /// One file's records, in order; torn is set when the last line was cut
  /// short, failure when a line before it could not be read (reading stops there).
  struct Read {
    std::vector<json::object> records;
    bool torn = false;
    std::string failure;
  };
  static Read read(const std::filesystem::path& file);

 private:
  struct Batch {
    std::string bytes;
    std::vector<std::function<void(bool)>> waiters;
  };
  struct Writer;
  void _flush(bool forced);
  void _written(bool ok, std::size_t bytes);
  /// Queues a job of the journal's on the save queue, counted.
  void _queue(std::function<void()> job);

  Wiring w_;
  std::int64_t generation_ = 0;
  std::int64_t position_ = 0;
  Batch pending_;
  bool scheduled_ = false;
  int inFlight_ = 0;
  // The waiters of each batch on its way, oldest first: one with nothing new to
  // write waits on the newest of them instead of a batch of its own.
  std::deque<std::vector<std::function<void(bool)>>> flying_;
  std::size_t unconfirmed_ = 0;  // bytes appended and not yet written
  // Set on the save queue, read on the strand.
  std::atomic<std::int64_t> room_{0};
  std::atomic<bool> failing_{false};
  // The journal's jobs still on the save queue; the destructor waits for them,
  // and once it has begun their results are dropped, not posted.
  std::atomic<int> queued_{0};
  std::atomic<bool> closing_{false};
  std::unique_ptr<Writer> writer_;  // touched on the save queue only
};

}  // namespace dravik
