#pragma once

#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace dravik {

/// Ends the walk when the program's thread stops turning its event loop. Every wait of the walk runs
/// on that loop, so a stalled thread (a deadlock, a wait that never returns) would otherwise sit out the
/// test's whole time limit and leave a log that stops at the step's first line. The watch prints the
/// program thread's stack to stderr and aborts.
class StallWatch {
 public:
  explicit StallWatch(std::chrono::seconds limit);
  ~StallWatch();
  StallWatch(const StallWatch&) = delete;
  StallWatch& operator=(const StallWatch&) = delete;

 private:
  /// Waits until the program's thread stalls (true) or the watch ends (false).
  bool _stalled();

  const std::chrono::seconds limit_;
  QTimer beat_;  // on the program's thread
  std::atomic<std::int64_t> lastBeat_;
  std::mutex lock_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread watcher_;
};

}  // namespace dravik
