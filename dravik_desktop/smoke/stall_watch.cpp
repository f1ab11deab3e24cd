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

StallWatch::StallWatch(std::chrono::seconds limit) : limit_(limit), lastBeat_(nowMs()) {
  std::signal(SIGUSR2, printOwnStack);
  beat_.setInterval(1000);
  QObject::connect(&beat_, &QTimer::timeout, [this] { lastBeat_ = nowMs(); });
  beat_.start();
  const pthread_t program = pthread_self();
  watcher_ = std::thread([this, program] {
    if (!_stalled()) return;
    std::fprintf(stderr, "\nwalk: the program's thread has not turned its event loop for %lld s; its stack:\n",
                 static_cast<long long>(limit_.count()));
    std::fflush(stdout);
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

bool StallWatch::_stalled() {
  std::unique_lock hold(lock_);
  const auto limitMs = std::chrono::duration_cast<std::chrono::milliseconds>(limit_).count();
  while (!stopping_) {
    stop_.wait_for(hold, std::chrono::seconds(1));
    if (!stopping_ && nowMs() - lastBeat_ > limitMs) return true;
  }
  return false;
}

}  // namespace dravik
