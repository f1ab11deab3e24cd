/*
 * Gathers records on the strand into pending_ and hands each batch to the save queue, where Writer
 * appends it to the generation's file and flushes it. The outcome is posted back to the strand,
 * where _written answers the waiters of the oldest batch on its way. The strand's fields have no
 * lock: the two sides share only the atomics and the values a job captures. Reading a file back
 * uses none of this state.
 */
#include "command_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "data_files.h"
#include "model/json_util.h"
#include "save_queue.h"
#include "server_log.h"

namespace dravik {

namespace {

constexpr std::string_view kJournalPrefix = "journal-";
constexpr std::string_view kJournalSuffix = ".log";
// A file system that reserves nothing gives no room to count: its writes tell.
constexpr std::int64_t kUnboundedRoom = std::numeric_limits<std::int64_t>::max() / 4;

std::runtime_error _journalFailure(const std::string& what, const std::filesystem::path& file, int error) {
  return std::runtime_error(what + " " + file.string() + ": " + std::strerror(error));
}

void _syncJournalFolder(const std::filesystem::path& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace

// The open file of the current generation; on the save queue only.
struct CommandJournal::Writer {
  int fd = -1;
  std::int64_t generation = -1;
  std::int64_t end = 0;       // bytes written
  std::int64_t reserved = 0;  // bytes the disk holds for the file, from its start
  bool unbounded = false;

  ~Writer() { _close(); }
  void _close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }

  // Closes the previous file first. A file that already exists keeps its content: end starts at
  // its size, so new records follow the old ones. On a failure fd stays -1 although generation is
  // already set, which is why the flush job checks both.
  void open(const std::filesystem::path& folder, const std::filesystem::path& file, std::int64_t g) {
    _close();
    generation = g;
    std::error_code ec;
    // The error is not looked at here: without the folder the open below fails and reports it.
    std::filesystem::create_directories(folder, ec);
    fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) throw _journalFailure("cannot open", file, errno);
    struct stat st {};
    end = ::fstat(fd, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
    reserved = end;
    unbounded = false;
    // The new name reaches the disk with its folder.
    _syncJournalFolder(folder);
    reserve(kReserve);
  }

  /// Makes sure the disk holds at least need bytes past the end; false when it cannot.
  bool reserve(std::int64_t need) {
    if (unbounded || reserved - end >= need) return true;
    // With reserved at 1,048,576, end at 900,000 and a need of 200,000, the 148,576 bytes left are
    // too few, so another kReserve is taken from 1,048,576 on and reserved becomes 2,097,152.
    // Writes that went past the reservation leave end the larger of the two.
    const std::int64_t from = std::max(reserved, end);
    const std::int64_t length = std::max<std::int64_t>(kReserve, need);
    // KEEP_SIZE leaves the file's length alone, so appends go on right behind the last record and
    // a reader meets no zero bytes after it.
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, from, length) == 0) {
      reserved = from + length;
      return true;
    }
    // Other errors, a full disk among them, return false and leave reserved as it was, so room()
    // keeps shrinking.
    if (errno == EOPNOTSUPP || errno == ENOSYS) unbounded = true;
    return unbounded;
  }

  std::int64_t room() const { return unbounded ? kUnboundedRoom : std::max<std::int64_t>(0, reserved - end); }

  void write(const std::filesystem::path& file, std::string_view bytes) {
    // The result is not needed: without a reservation the write is still tried and reports a full
    // disk itself.
    reserve(static_cast<std::int64_t>(bytes.size()));
    std::string_view rest = bytes;
    while (!rest.empty()) {
      const ssize_t n = ::write(fd, rest.data(), rest.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        // Kept before ftruncate, which may overwrite errno.
        const int error = errno;
        // A part of a batch is cut off again, so the next batch starts on a whole record.
        if (::ftruncate(fd, end) != 0) {
        }
        throw _journalFailure("cannot write", file, error);
      }
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::fdatasync(fd) != 0) {
      const int error = errno;
      if (::ftruncate(fd, end) != 0) {
      }
      throw _journalFailure("cannot flush", file, error);
    }
    // Moves only after the flush, so until then end is the point to which a failed batch is cut
    // back.
    end += static_cast<std::int64_t>(bytes.size());
    // Refills once less than 524,288 bytes are left, so hasRoom has room to promise before the
    // next batch. A failure here does not fail the batch, which is already flushed.
    if (room() < kReserve / 2) reserve(kReserve);
  }
};

CommandJournal::CommandJournal(Wiring wiring) : w_(std::move(wiring)), writer_(std::make_unique<Writer>()) {}

CommandJournal::~CommandJournal() {
  closing_ = true;
  // A job may still be writing, or queue the next batch as it ends: wait until none is left.
  while (queued_.load() > 0) w_.queue.push([] {}).wait();
}

// The count rises before the push and falls as the last step, so at zero no job uses this object
// any more. A job has to catch its own errors, since an exception would skip the decrement.
void CommandJournal::_queue(std::function<void()> job) {
  ++queued_;
  w_.queue.push([this, job = std::move(job)] {
    job();
    --queued_;
  });
}

std::filesystem::path CommandJournal::file(std::int64_t generation) const {
  return w_.folder / (std::string(kJournalPrefix) + std::to_string(generation) + std::string(kJournalSuffix));
}

std::vector<std::int64_t> CommandJournal::generationsOnDisk() const {
  std::vector<std::int64_t> out;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(w_.folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(kJournalPrefix) || !name.ends_with(kJournalSuffix)) continue;
    const std::string digits =
        name.substr(kJournalPrefix.size(), name.size() - kJournalPrefix.size() - kJournalSuffix.size());
    // Eighteen digits always fit in 64 bits, so stoll cannot overflow.
    if (digits.empty() || digits.size() > 18 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
      continue;
    out.push_back(std::stoll(digits));
  }
  std::sort(out.begin(), out.end());
  return out;
}

void CommandJournal::append(json::object record) {
  json::object r;
  r["n"] = position_++;
  // A record with an "n" of its own would overwrite the position set above.
  for (auto& [key, value] : record) r[key] = std::move(value);
  const std::size_t before = pending_.bytes.size();
  pending_.bytes += writeJson(r);
  pending_.bytes += '\n';
  unconfirmed_ += pending_.bytes.size() - before;
  if (!scheduled_) {
    scheduled_ = true;
    // Behind what the strand already holds: the turn's other records join the batch.
    w_.post([this] {
      scheduled_ = false;
      _flush(false);
    });
  }
}

void CommandJournal::whenKept(std::function<void(bool)> then) {
  if (pending_.bytes.empty() && pending_.waiters.empty()) {
    if (flying_.empty()) return then(true);
    flying_.back().push_back(std::move(then));
    return;
  }
  pending_.waiters.push_back(std::move(then));
  // If a flush is posted or a batch is on its way, that one's end starts the next flush; otherwise
  // it has to start here.
  if (!scheduled_ && inFlight_ == 0) _flush(false);
}

void CommandJournal::flushNow() {
  _flush(true);
}

void CommandJournal::startGeneration(std::int64_t generation) {
  // Goes out while generation_ still holds the old number, which the job captures; later, old
  // records would land in the new file.
  flushNow();
  generation_ = generation;
  position_ = 0;
  _queue([this, generation] {
    try {
      writer_->open(w_.folder, file(generation), generation);
      failing_ = false;
    } catch (const std::exception& e) {
      failing_ = true;
      w_.log(std::string("journal not opened: ") + e.what());
    }
    room_ = writer_->fd >= 0 ? writer_->room() : 0;
  });
}

bool CommandJournal::hasRoom(std::size_t bytes) const {
  if (failing_.load()) return false;
  // room_ changes only on the save queue, so bytes appended since are taken off: with room_ at
  // 1,000,000 and 300 unconfirmed, 999,700 fit.
  return room_.load() - static_cast<std::int64_t>(unconfirmed_) >= static_cast<std::int64_t>(bytes);
}

void CommandJournal::_flush(bool forced) {
  if (closing_ || (pending_.bytes.empty() && pending_.waiters.empty())) return;
  // One batch on its way at a time, unless a save needs the batch ahead of it:
  // what comes meanwhile shares the next fdatasync.
  if (!forced && inFlight_ > 0) return;
  Batch batch = std::exchange(pending_, {});
  ++inFlight_;
  flying_.push_back(std::move(batch.waiters));
  const std::int64_t generation = generation_;
  _queue([this, generation, bytes = std::move(batch.bytes)] {
    bool ok = true;
    if (!bytes.empty()) {
      try {
        // Opens the file again after a failed open, so a later batch can bring the journal back.
        if (writer_->generation != generation || writer_->fd < 0)
          writer_->open(w_.folder, file(generation), generation);
        writer_->write(file(generation), bytes);
        failing_ = false;
      } catch (const std::exception& e) {
        ok = false;
        failing_ = true;
        w_.log(std::string("journal write failed: ") + e.what());
      }
      room_ = writer_->fd >= 0 ? writer_->room() : 0;
    }
    if (closing_) return;
    w_.post([this, ok, size = bytes.size()] { _written(ok, size); });
  });
}

void CommandJournal::_written(bool ok, std::size_t bytes) {
  --inFlight_;
  unconfirmed_ -= std::min(unconfirmed_, bytes);
  // Front is the right entry because batches end in the order they were queued. It is taken out
  // before the calls, as a waiter may append or call whenKept.
  std::vector<std::function<void(bool)>> waiters = std::move(flying_.front());
  flying_.pop_front();
  for (auto& then : waiters) then(ok);
  if (inFlight_ == 0 && !scheduled_) _flush(false);
}

void CommandJournal::dropBefore(std::int64_t generation) {
  bool removed = false;
  for (const std::int64_t g : generationsOnDisk()) {
    if (g >= generation) continue;
    std::error_code ec;
    // The removal stands left of the ||, or it would be skipped once removed is true.
    removed = std::filesystem::remove(file(g), ec) || removed;
  }
  if (removed) _syncJournalFolder(w_.folder);
}

CommandJournal::Read CommandJournal::read(const std::filesystem::path& file) {
  Read out;
  const std::string bytes = readFileBytes(file);
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t nl = bytes.find('\n', at);
    if (nl == std::string::npos) {
      // A batch the crash cut in the middle: never flushed, so never answered.
      out.torn = true;
      break;
    }
    try {
      json::value v = parseJson(std::string_view(bytes).substr(at, nl - at));
      if (!v.is_object()) throw std::runtime_error("not an object");
      out.records.push_back(std::move(v.get_object()));
    } catch (const std::exception& e) {
      // A last line that has its newline but does not parse counts as torn too. A bad second line
      // of three leaves one record and a failure starting "record 1:".
      if (bytes.find('\n', nl + 1) == std::string::npos && nl + 1 >= bytes.size()) {
        out.torn = true;
      } else {
        out.failure = "record " + std::to_string(out.records.size()) + ": " + e.what();
      }
      break;
    }
    at = nl + 1;
  }
  return out;
}

}  // namespace dravik
