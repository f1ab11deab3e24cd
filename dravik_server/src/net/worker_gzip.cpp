#include "net/worker_gzip.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "data/gzip.h"
#include "net/worker_pool.h"

namespace dravik {

int broadcastWorkerCount() {
  return static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 2u, 8u));
}

void gzipOnWorkers(WorkerPool& pool, std::shared_ptr<const std::string> text, GzipDone done) {
  std::shared_ptr<const std::string> member;
  std::optional<std::string> failure;
  try {
    // A frame stays on this thread: handed to a worker it would only wait
    // for one to wake. A huge one's pieces go to the workers beside it.
    const std::size_t count = text->size() <= kPackedWholeUpTo ? 1 : gzipPieceCount(text->size());
    if (count == 1) {
      member = std::make_shared<const std::string>(gzipCompress(*text, 6));
    } else {
      std::vector<GzipPiece> pieces(count);
      pool.forEach(count, [&](std::size_t i) { pieces[i] = gzipPiece(*text, i, count, 6); });
      member = std::make_shared<const std::string>(gzipJoin(pieces, text->size()));
    }
  } catch (const std::exception& e) {
    failure = e.what();
  }
  done(std::move(member), std::move(failure));
}

}  // namespace dravik
