#pragma once
// A few threads for work that must not run on the round's strand (hashing,
// outbound HTTP, a broadcast's cut and frames). Jobs run in the order given,
// those given to runNext first; the destructor waits for the running ones
// and drops those not started.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace dravik {

class WorkerPool {
 public:
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  /// Queues `copies` runs of the job behind the jobs waiting, under one lock.
  void run(std::function<void()> job, std::size_t copies = 1);
  /// The same before every job waiting: for work others wait on.
  void runNext(std::function<void()> job, std::size_t copies = 1);
  std::size_t size() const { return threads_.size(); }

  /// What the pool has been handed since it started, for benchmarks: each
  /// job queued and each worker's sleep ended by one costs a hand-off.
  struct Tally {
    std::size_t spreads = 0;  // forEach calls
    std::size_t items = 0;    // their items, over all of them
    std::size_t jobs = 0;     // jobs queued
    std::size_t wakes = 0;    // a sleeping worker woken for a job
  };
  Tally tally() const;

  /// Runs each(0) … each(n - 1) on the workers (ahead of the jobs waiting,
  /// or behind them) and the calling thread, and returns once all have run.
  /// The caller takes items too, so it finishes them all itself when every
  /// worker is busy, even from inside a job. The first failure is thrown once all have run.
  void forEach(std::size_t n, const std::function<void(std::size_t)>& each, bool ahead = true);

 private:
  void _loop();
  // Queues the copies under one lock, ahead of the jobs waiting or behind them, and wakes as many workers.
  void _queue(std::function<void()> job, std::size_t copies, bool ahead);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::atomic<std::size_t> queued_{0};  // jobs_.size(), for a worker awake without the lock
  std::atomic<std::size_t> spreads_{0};
  std::atomic<std::size_t> items_{0};
  std::size_t jobsQueued_ = 0;  // under the lock, as wakes_
  std::size_t wakes_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace dravik
