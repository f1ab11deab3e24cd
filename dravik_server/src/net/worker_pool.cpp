/*
 * Runs jobs on a fixed set of threads that share one deque under one lock. run, runNext and
 * forEach all queue through _queue, which wakes workers, and each thread stays in _loop taking
 * from the front until the destructor sets stopping_. forEach's helper copies wait in the same
 * deque as plain jobs, so both compete for the same threads.
 */
#include "net/worker_pool.h"

#include "model/run_jobs.h"

namespace dravik {

WorkerPool::WorkerPool(int threads) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { _loop(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
    queued_ = 0;
  }
  // The lock is released by now: a woken worker must take it to see stopping_ and leave, so
  // joining while holding it would never end.
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

void WorkerPool::run(std::function<void()> job, std::size_t copies) {
  _queue(std::move(job), copies, false);
}

void WorkerPool::runNext(std::function<void()> job, std::size_t copies) {
  _queue(std::move(job), copies, true);
}

void WorkerPool::_queue(std::function<void()> job, std::size_t copies, bool ahead) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    for (std::size_t i = 0; i < copies; ++i) {
      std::function<void()> copy = i + 1 < copies ? job : std::move(job);
      // Copies go to the very front, so a later runNext runs before an earlier one still waiting.
      if (ahead) {
        jobs_.push_front(std::move(copy));
      } else {
        jobs_.push_back(std::move(copy));
      }
    }
    queued_ = jobs_.size();
    jobsQueued_ += copies;
  }
  if (copies >= threads_.size()) {
    wake_.notify_all();
    return;
  }
  for (std::size_t i = 0; i < copies; ++i) wake_.notify_one();
}

WorkerPool::Tally WorkerPool::tally() const {
  std::lock_guard lock(mutex_);
  return {spreads_.load(std::memory_order_relaxed), items_.load(std::memory_order_relaxed), jobsQueued_,
          wakes_};
}

void WorkerPool::forEach(std::size_t n, const std::function<void(std::size_t)>& each, bool ahead) {
  spreads_.fetch_add(1, std::memory_order_relaxed);
  items_.fetch_add(n, std::memory_order_relaxed);
  shareJobs(n, each, threads_.size(), [this, ahead](std::function<void()> helper, std::size_t copies) {
    _queue(std::move(helper), copies, ahead);
  });
}

void WorkerPool::_loop() {
  while (true) {
    std::function<void()> job;
    // Asleep as soon as the queue is empty: staying awake a moment after each
    // job cost every gap between a broadcast's steps a core's share per worker.
    {
      std::unique_lock lock(mutex_);
      if (!stopping_ && jobs_.empty()) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        ++wakes_;
      }
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      queued_ = jobs_.size();
    }
    // Runs without the lock, so other workers keep taking jobs and the job may itself queue more.
    job();
  }
}

}  // namespace dravik
