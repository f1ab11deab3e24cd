// The walk's stall watch: a run whose program thread is stuck ends, and its log shows where each
// thread stands, also when the stuck thread could never print a stack of its own.
#include "smoke/stall_watch.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <pthread.h>
#include <unistd.h>

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

// The program thread waits for good on a lock another thread holds, its signals held as they are
// inside some blocking library calls: a handler of its own never runs.
[[gnu::noinline]] void waitsOnAHeldLock() {
  static std::mutex held;
  std::mutex step;
  std::condition_variable taken;
  bool locked = false;
  std::thread holder([&] {
    held.lock();
    {
      std::lock_guard hold(step);
      locked = true;
    }
    taken.notify_all();
    for (;;) ::pause();
  });
  holder.detach();
  {
    std::unique_lock hold(step);
    taken.wait(hold, [&] { return locked; });
  }
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  held.lock();
}

// The same lock, with the program thread's signals left as they are.
[[gnu::noinline]] void waitsOnAHeldLockTakingSignals() {
  static std::mutex held;
  held.lock();
  std::thread([] { held.lock(); }).join();
}

// A test that never ends though its thread turns the event loop all along.
[[gnu::noinline]] void turnsTheLoopForever(StallWatch& watch) {
  watch.testStarted("Walk.NeverEnds");
  QEventLoop loop;
  loop.exec();
}

bool debuggerCanAttach() {
  if (std::system("command -v gdb >/dev/null 2>&1") != 0) return false;
  // Yama's highest level forbids every attach.
  std::ifstream yama("/proc/sys/kernel/yama/ptrace_scope");
  int scope = 0;
  return !(yama >> scope) || scope < 3;
}

TEST(StallWatch, EndsAStuckRunWithWhereEveryThreadStands) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const bool gdb = debuggerCanAttach();
  const struct {
    const char* what;
    bool withGdb;  // false: run with an empty PATH
    std::chrono::seconds stall;
    std::chrono::seconds perTest;
    std::function<void(StallWatch&)> program;
    const char* log;
  } cases[] = {
      {"stuck in a lock, its signals held: gdb's stacks name the waiting function", true,
       std::chrono::seconds(1), std::chrono::seconds(600), [](StallWatch&) { waitsOnAHeldLock(); },
       "has not turned its event loop for 1 s.*\\(the program's\\)[^\n]*call futex.*by "
       "[^\n]*gdb.*waitsOnAHeldLock"
       ".*the program's thread was S+ \\(a second apart\\).*memory available [0-9]+ of [0-9]+ MB"},
      {"stuck in a lock, without gdb: the kernel's view, then the thread's own stack", false,
       std::chrono::seconds(1), std::chrono::seconds(600),
       [](StallWatch&) { waitsOnAHeldLockTakingSignals(); },
       "has not turned its event loop for 1 s.*\\(the program's\\)[^\n]*call futex.*no gdb.*by the thread "
       "itself"},
      {"a test past its limit while the loop turns", true, std::chrono::seconds(600), std::chrono::seconds(1),
       [](StallWatch& watch) { turnsTheLoopForever(watch); },
       "Walk.NeverEnds has run for 1 s.*by [^\n]*gdb.*turnsTheLoopForever"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.withGdb && !gdb) {
      std::printf("skipped without a gdb that can attach: %s\n", c.what);
      continue;
    }
    EXPECT_EXIT(
        {
          if (!c.withGdb) ::setenv("PATH", "", 1);
          StallWatch watch(c.stall, c.perTest);
          c.program(watch);
        },
        testing::ExitedWithCode(3), c.log);
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
