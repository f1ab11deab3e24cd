#pragma once

#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace dravik {

/// Ends the walk when the program's thread stops turning its event loop, or when one test runs far
/// longer than any does. Every wait of the walk is bounded and runs on that loop, so either is a fault
/// that would otherwise sit out the test's whole time limit and leave a log ending at the test's first
/// line. The watch names what it saw and exits, after printing to stderr each thread's state as the
/// kernel shows it and every thread's stack by gdb attached from outside (where there is no gdb, the
/// program thread's own, which a thread stuck with its signals held cannot print).
class StallWatch {
 public:
  StallWatch(std::chrono::seconds stall, std::chrono::seconds perTest);
  ~StallWatch();
  StallWatch(const StallWatch&) = delete;
  StallWatch& operator=(const StallWatch&) = delete;

  /// On the program's thread, as each test begins.
  void testStarted(std::string name);

 private:
  /// Why the watch ends the run; empty once the watch itself ends.
  std::string _waitForFault();

  const std::chrono::seconds stall_;
  const std::chrono::seconds perTest_;
  QTimer beat_;  // on the program's thread
  std::atomic<std::int64_t> lastBeat_;
  std::mutex lock_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::string test_;            // under lock_
  std::int64_t testStart_ = 0;  // under lock_, 0 between tests
  std::thread watcher_;
};

}  // namespace dravik
