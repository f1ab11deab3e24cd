#include "net/worker_gzip.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "data/gzip.h"
#include "net/worker_pool.h"

namespace dravik {

int broadcastWorkerCount() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 2u, 8u)); }

void gzipOnWorkers(WorkerPool& pool, std::shared_ptr<const std::string> text, GzipDone done) {
  const std::size_t count = gzipPieceCount(text->size());
  if (count == 1) {
    // Handed to a worker, a small frame would only wait for one to wake.
    std::shared_ptr<const std::string> member;
    std::optional<std::string> failure;
    try {
      member = std::make_shared<const std::string>(gzipCompress(*text, 6));
    } catch (const std::exception& e) {
      failure = e.what();
    }
    done(std::move(member), std::move(failure));
    return;
  }
  struct Work {
    std::shared_ptr<const std::string> text;
    GzipDone done;
    std::vector<GzipPiece> pieces;
    std::atomic<std::size_t> left;
    std::mutex lock;
    std::optional<std::string> failure;
  };
  auto work = std::make_shared<Work>();
  work->text = std::move(text);
  work->done = std::move(done);
  work->pieces.resize(count);
  work->left = count;
  auto pack = [work, count](std::size_t i) {
    try {
      work->pieces[i] = gzipPiece(*work->text, i, count, 6);
    } catch (const std::exception& e) {
      std::lock_guard hold(work->lock);
      if (!work->failure) work->failure = e.what();
    }
    if (work->left.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    std::shared_ptr<const std::string> member;
    std::optional<std::string> failure = work->failure;
    if (!failure) {
      try {
        member = std::make_shared<const std::string>(gzipJoin(work->pieces, work->text->size()));
      } catch (const std::exception& e) {
        failure = e.what();
      }
    }
    work->pieces.clear();
    work->done(std::move(member), std::move(failure));
  };
  for (std::size_t i = 1; i < count; ++i) pool.runNext([pack, i] { pack(i); });
  pack(0);
}

}  // namespace dravik
