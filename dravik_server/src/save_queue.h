#pragma once
// One worker thread that runs file writes one after the other, in the order
// they were queued, so two writes never overlap and a slow disk never holds
// the round's strand. Jobs receive bytes built beforehand; they touch no
// server state.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace dravik {

class SaveQueue {
 public:
  SaveQueue();
  /// Runs the jobs still queued, then ends the worker.
  ~SaveQueue();
  SaveQueue(const SaveQueue&) = delete;
  SaveQueue& operator=(const SaveQueue&) = delete;

  /// Queues the job behind every earlier one; the future holds its failure, if any.
  std::shared_future<void> push(std::function<void()> job);
  /// Waits until every job queued so far has run.
  void drain();

 private:
  void _run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<void()>> jobs_;
  std::shared_future<void> last_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace dravik
