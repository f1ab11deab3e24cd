#include "net/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>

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

void WorkerPool::run(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void WorkerPool::runNext(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_front(std::move(job));
  }
  wake_.notify_one();
}

void WorkerPool::forEach(std::size_t n, const std::function<void(std::size_t)>& each) {
  struct Items {
    std::atomic<std::size_t> next{0};
    // Counted apart from the lock, which only the last item and a failure
    // take: one lock per item kept the threads of many small items waiting
    // on one another.
    std::atomic<std::size_t> done{0};
    std::mutex lock;
    std::condition_variable finished;
    std::exception_ptr failure;
    const std::function<void(std::size_t)>* each = nullptr;  // read only while an item is left
    std::size_t n = 0;
  };
  auto items = std::make_shared<Items>();
  items->each = &each;
  items->n = n;
  // A helper that starts once every item is taken leaves at once.
  auto take = [](Items& it) {
    for (std::size_t i; (i = it.next.fetch_add(1)) < it.n;) {
      std::exception_ptr failure;
      try {
        (*it.each)(i);
      } catch (...) {
        failure = std::current_exception();
      }
      if (failure) {
        std::lock_guard hold(it.lock);
        if (!it.failure) it.failure = failure;
      }
      if (it.done.fetch_add(1) + 1 == it.n) {
        // Under the lock, so the caller cannot miss it between its check and its wait.
        std::lock_guard hold(it.lock);
        it.finished.notify_all();
      }
    }
  };
  const std::size_t helpers = std::min(threads_.size(), n > 0 ? n - 1 : 0);
  for (std::size_t h = 0; h < helpers; ++h) runNext([items, take] { take(*items); });
  take(*items);
  std::unique_lock hold(items->lock);
  items->finished.wait(hold, [&] { return items->done.load() == n; });
  if (items->failure) std::rethrow_exception(items->failure);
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
