/*
 * Passes jobs from push to a single worker through a deque guarded by a mutex, with last_ holding
 * the newest job's future so that drain can wait on that one alone.
 */
#include "save_queue.h"

namespace dravik {

// worker_ is declared last in the class, so the mutex, condition and deque exist before the thread
// starts using them.
SaveQueue::SaveQueue() : worker_([this] { _run(); }) {}

SaveQueue::~SaveQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

std::shared_future<void> SaveQueue::push(std::function<void()> job) {
  std::packaged_task<void()> task(std::move(job));
  std::shared_future<void> done = task.get_future().share();
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(task));
    last_ = done;
  }
  wake_.notify_all();
  return done;
}

void SaveQueue::drain() {
  std::shared_future<void> last;
  {
    std::lock_guard lock(mutex_);
    last = last_;
  }
  // Waits outside the lock so the worker can go on taking jobs; wait does not rethrow a job's
  // failure.
  if (last.valid()) last.wait();
}

void SaveQueue::_run() {
  while (true) {
    std::packaged_task<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      task = std::move(jobs_.front());
      jobs_.pop_front();
    }
    task();  // a failure lands in the job's future, never ends the worker
  }
}

}  // namespace dravik
