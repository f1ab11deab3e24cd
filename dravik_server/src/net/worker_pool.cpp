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
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

void WorkerPool::run(std::function<void()> job, std::size_t copies) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    for (std::size_t i = 1; i < copies; ++i) jobs_.push_back(job);
    if (copies > 0) jobs_.push_back(std::move(job));
  }
  _wake(copies);
}

void WorkerPool::runNext(std::function<void()> job, std::size_t copies) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    for (std::size_t i = 1; i < copies; ++i) jobs_.push_front(job);
    if (copies > 0) jobs_.push_front(std::move(job));
  }
  _wake(copies);
}

void WorkerPool::_wake(std::size_t jobs) {
  if (jobs >= threads_.size()) {
    wake_.notify_all();
    return;
  }
  for (std::size_t i = 0; i < jobs; ++i) wake_.notify_one();
}

void WorkerPool::forEach(std::size_t n, const std::function<void(std::size_t)>& each) {
  shareJobs(n, each, threads_.size(),
            [this](std::function<void()> helper, std::size_t copies) { runNext(std::move(helper), copies); });
}

void WorkerPool::_loop() {
  while (true) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}

}  // namespace dravik
