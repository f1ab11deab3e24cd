#pragma once
// A state message's gzip member packed on a worker pool: a big text in pieces
// that several workers deflate at once, so a broadcast's largest frames do
// not hold up every session's sends behind one thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace dravik {

class WorkerPool;

/// The threads a server keeps for its broadcasts' work: half the cores, 2 to 8.
int broadcastWorkerCount();

/// The member, or why it failed.
using GzipDone = std::function<void(std::shared_ptr<const std::string> member, std::optional<std::string> failure)>;

/// Packs `text` at level 6: a small one on the calling thread, a big one in
/// pieces that the calling thread and `pool`'s workers (ahead of the jobs
/// waiting) deflate at once. `done` runs once, on the calling thread, before
/// this returns.
void gzipOnWorkers(WorkerPool& pool, std::shared_ptr<const std::string> text, GzipDone done);

}  // namespace dravik
