#include "smoke/stall_watch.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <execinfo.h>
#include <pthread.h>
#include <unistd.h>

// Present in sanitized builds: a symbolized stack of the calling thread.
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

namespace dravik {
namespace {

std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::atomic<bool> gPrinted{false};

// Runs on the program's thread, interrupted wherever it stalls.
void printOwnStack(int) {
  if (__sanitizer_print_stack_trace) {
    __sanitizer_print_stack_trace();
  } else {
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
  }
  gPrinted = true;
}

}  // namespace

StallWatch::StallWatch(std::chrono::seconds stall, std::chrono::seconds perTest)
    : stall_(stall), perTest_(perTest), lastBeat_(nowMs()) {
  std::signal(SIGUSR2, printOwnStack);
  beat_.setInterval(1000);
  QObject::connect(&beat_, &QTimer::timeout, [this] { lastBeat_ = nowMs(); });
  beat_.start();
  const pthread_t program = pthread_self();
  watcher_ = std::thread([this, program] {
    const std::string fault = _waitForFault();
    if (fault.empty()) return;
    std::fflush(stdout);
    std::fprintf(stderr, "\nwalk: %s; the program thread's stack:\n", fault.c_str());
    pthread_kill(program, SIGUSR2);
    for (int i = 0; i < 100 && !gPrinted; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::fflush(stderr);
    std::_Exit(3);
  });
}

StallWatch::~StallWatch() {
  {
    std::lock_guard hold(lock_);
    stopping_ = true;
  }
  stop_.notify_all();
  watcher_.join();
}

void StallWatch::testStarted(std::string name) {
  std::lock_guard hold(lock_);
  test_ = std::move(name);
  testStart_ = nowMs();
}

std::string StallWatch::_waitForFault() {
  using std::chrono::milliseconds;
  const std::int64_t stallMs = std::chrono::duration_cast<milliseconds>(stall_).count();
  const std::int64_t perTestMs = std::chrono::duration_cast<milliseconds>(perTest_).count();
  std::unique_lock hold(lock_);
  while (!stopping_) {
    stop_.wait_for(hold, std::chrono::seconds(1));
    if (stopping_) break;
    const std::int64_t now = nowMs();
    if (now - lastBeat_ > stallMs)
      return "the program's thread has not turned its event loop for " + std::to_string(stall_.count()) + " s";
    if (testStart_ > 0 && now - testStart_ > perTestMs)
      return test_ + " has run for " + std::to_string(perTest_.count()) + " s";
  }
  return {};
}

}  // namespace dravik
