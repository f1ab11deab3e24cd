#pragma once
// A state message's gzip member packed on a worker pool: a huge text in
// pieces that several workers deflate at once, so it does not hold up every
// session's sends behind one thread.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace dravik {

class WorkerPool;

/// libdeflate packs a text in one piece on one thread for some 60% of the
/// CPU zlib's primed pieces take across the workers: up to this a frame
/// stays whole, only a text that would hold one thread for tens of
/// milliseconds is split.
inline constexpr std::size_t kPackedWholeUpTo = std::size_t{4} << 20;

/// The threads a server keeps for its broadcasts' work: half the cores, 2 to 8.
int broadcastWorkerCount();

/// The member, or why it failed.
using GzipDone =
    std::function<void(std::shared_ptr<const std::string> member, std::optional<std::string> failure)>;

/// Packs `text` at level 6: up to kPackedWholeUpTo whole on the calling
/// thread, a bigger one in pieces that the calling thread and `pool`'s
/// workers (ahead of the jobs waiting) deflate at once. `done` runs once, on the calling thread, before
/// this returns.
void gzipOnWorkers(WorkerPool& pool, std::shared_ptr<const std::string> text, GzipDone done);

}  // namespace dravik
