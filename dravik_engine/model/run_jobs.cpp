#include "model/run_jobs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace dravik {

void runEach(const RunJobs& run, std::size_t count, const std::function<void(std::size_t)>& job) {
  if (run) {
    run(count, job);
  } else {
    for (std::size_t i = 0; i < count; ++i) job(i);
  }
}

void stayAwakeFor(const std::function<bool()>& ready) {
  constexpr auto kAwake = std::chrono::microseconds(300);
  for (const auto until = std::chrono::steady_clock::now() + kAwake;
       !ready() && std::chrono::steady_clock::now() < until;)
    std::this_thread::yield();
}

void shareJobs(std::size_t count, const std::function<void(std::size_t)>& job, std::size_t helpers,
               const StartHelpers& start) {
  struct Items {
    std::atomic<std::size_t> next{0};
    // Counted apart from the lock, which only the last item and a failure
    // take: one lock per item kept the threads of many small items waiting
    // on one another.
    std::atomic<std::size_t> done{0};
    std::mutex lock;
    std::condition_variable finished;
    std::exception_ptr failure;
    const std::function<void(std::size_t)>* job = nullptr;  // read only while an item is left
    std::size_t count = 0;
  };
  // Shared with the helpers: one that starts after the caller has returned
  // still finds the counters, and leaves.
  auto items = std::make_shared<Items>();
  items->job = &job;
  items->count = count;
  auto take = [](Items& it) {
    for (std::size_t i; (i = it.next.fetch_add(1)) < it.count;) {
      std::exception_ptr failure;
      try {
        (*it.job)(i);
      } catch (...) {
        failure = std::current_exception();
      }
      if (failure) {
        std::lock_guard hold(it.lock);
        if (!it.failure) it.failure = failure;
      }
      if (it.done.fetch_add(1) + 1 == it.count) {
        // Under the lock, so the caller cannot miss it between its check and its wait.
        std::lock_guard hold(it.lock);
        it.finished.notify_all();
      }
    }
  };
  const std::size_t started = std::min(helpers, count > 0 ? count - 1 : 0);
  // All at once: handed over one by one, the caller waited for the queue's
  // lock with each worker it had just woken, and took its own first job late.
  if (started > 0) start([items, take] { take(*items); }, started);
  take(*items);
  // The helpers' last jobs are most often a moment from their end.
  stayAwakeFor([&] { return items->done.load() == count; });
  std::unique_lock hold(items->lock);
  items->finished.wait(hold, [&] { return items->done.load() == count; });
  if (items->failure) std::rethrow_exception(items->failure);
}

}  // namespace dravik
