#include "smoke/stall_watch.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

// Present in sanitized builds: a symbolized stack of the calling thread.
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

namespace dravik {
namespace {

std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::atomic<bool> gPrinted{false};

// Straight to the descriptor: the stuck thread may hold stdio's lock of stderr, as it would
// while a write of its own to a full pipe waits.
void say(const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const ssize_t n = ::write(STDERR_FILENO, text.data() + at, text.size() - at);
    if (n <= 0) return;
    at += static_cast<std::size_t>(n);
  }
}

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

std::string readSmall(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char buffer[4096];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  std::string text(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) text.pop_back();
  return text;
}

// The calls a stuck thread is most often found in, by name; the rest by number.
std::string syscallName(const std::string& line) {
  if (line.empty() || line == "running") return line.empty() ? "unknown" : line;
  const long number = std::strtol(line.c_str(), nullptr, 10);
  static const struct {
    long number;
    const char* name;
  } kKnown[] = {
      {SYS_futex, "futex"},
      {SYS_read, "read"},
      {SYS_write, "write"},
      {SYS_ppoll, "ppoll"},
      {SYS_pselect6, "pselect6"},
      {SYS_epoll_pwait, "epoll_pwait"},
      {SYS_clock_nanosleep, "clock_nanosleep"},
      {SYS_wait4, "wait4"},
      {SYS_recvmsg, "recvmsg"},
      {SYS_sendmsg, "sendmsg"},
      {SYS_recvfrom, "recvfrom"},
#ifdef SYS_poll
      {SYS_poll, "poll"},
#endif
#ifdef SYS_select
      {SYS_select, "select"},
#endif
#ifdef SYS_epoll_wait
      {SYS_epoll_wait, "epoll_wait"},
#endif
#ifdef SYS_nanosleep
      {SYS_nanosleep, "nanosleep"},
#endif
#ifdef SYS_pause
      {SYS_pause, "pause"},
#endif
  };
  const std::string args = line.substr(std::min(line.find(' '), line.size()));
  for (const auto& known : kKnown)
    if (known.number == number) return std::string(known.name) + args;
  return "#" + line;
}

// Every thread of the process as the kernel sees it: its state, the kernel function it sleeps in
// and the system call it is inside. Read from /proc, so it needs neither a debugger nor the help of
// the stuck thread.
void printThreads(pid_t program, pid_t watch) {
  DIR* tasks = ::opendir("/proc/self/task");
  if (!tasks) return;
  std::vector<pid_t> ids;
  while (const dirent* entry = ::readdir(tasks))
    if (entry->d_name[0] != '.') ids.push_back(static_cast<pid_t>(std::atoi(entry->d_name)));
  ::closedir(tasks);
  say("walk: the process's threads (state, where the kernel holds them, system call):\n");
  for (const pid_t id : ids) {
    const std::string folder = "/proc/self/task/" + std::to_string(id) + "/";
    const std::string stat = readSmall(folder + "stat");
    // The state follows the name's closing bracket; the name itself may hold one.
    const std::size_t close = stat.rfind(')');
    const char state = close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '?';
    const std::string wchan = readSmall(folder + "wchan");
    say("  thread " + std::to_string(id) +
        (id == program ? " (the program's)"
         : id == watch ? " (the watch)"
                       : "") +
        " " + readSmall(folder + "comm") + ": " + state + ", in " +
        (wchan.empty() || wchan == "0" ? "-" : wchan) + ", call " +
        syscallName(readSmall(folder + "syscall")) + "\n");
    // Where the kernel holds the program's thread, call by call: a wait on the disk or in a driver
    // shows here only. Readable where the run may read kernel stacks (as root).
    if (id != program) continue;
    const std::string kernel = readSmall(folder + "stack");
    if (!kernel.empty()) say("    in the kernel:\n" + kernel + "\n");
  }
}

char threadState(pid_t thread) {
  const std::string stat = readSmall("/proc/self/task/" + std::to_string(thread) + "/stat");
  const std::size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '?';
}

// The kernel's calls a thread is held in, innermost first, on one line: "[<0>] filemap_fault+0x1a/0x90"
// lines become "filemap_fault < __do_fault < ...".
std::string kernelCalls(const std::string& stack) {
  std::string calls;
  for (std::size_t at = 0; at < stack.size();) {
    std::size_t end = stack.find('\n', at);
    if (end == std::string::npos) end = stack.size();
    std::string line = stack.substr(at, end - at);
    at = end + 1;
    const std::size_t name = line.find("] ");
    if (name != std::string::npos) line = line.substr(name + 2);
    line = line.substr(0, line.find('+'));
    if (!line.empty()) calls += (calls.empty() ? "" : " < ") + line;
  }
  return calls.empty() ? "not readable" : calls;
}

// A figure of /proc/meminfo or /proc/self/status, in MB.
long megabytes(const std::string& text, const char* key) {
  const std::size_t at = text.find(std::string(key) + ":");
  return at == std::string::npos ? -1
                                 : std::strtol(text.c_str() + at + std::strlen(key) + 1, nullptr, 10) / 1024;
}

// "full avg10=… avg60=…" of a pressure file: the share of time every task waited for that resource.
std::string fullPressure(const char* resource) {
  const std::string text = readSmall(std::string("/proc/pressure/") + resource);
  const std::size_t at = text.find("full ");
  if (at == std::string::npos) return std::string(resource) + " not readable";
  const std::size_t total = text.find(" total", at);
  return std::string(resource) + " " +
         text.substr(at + 5, total == std::string::npos ? std::string::npos : total - at - 5);
}

// What the machine had left when the program stopped. A thread held at a page fault most often waits for
// memory the machine has run short of (without swap the kernel takes it from programs' code, which it
// reads back from the disk at the next call) or for that disk; these figures tell which.
std::string machineLine() {
  const std::string meminfo = readSmall("/proc/meminfo");
  const std::string self = readSmall("/proc/self/status");
  return "memory available " + std::to_string(megabytes(meminfo, "MemAvailable")) + " of " +
         std::to_string(megabytes(meminfo, "MemTotal")) + " MB, swap free " +
         std::to_string(megabytes(meminfo, "SwapFree")) + " of " +
         std::to_string(megabytes(meminfo, "SwapTotal")) + " MB, dirty " +
         std::to_string(megabytes(meminfo, "Dirty")) + " MB, writeback " +
         std::to_string(megabytes(meminfo, "Writeback")) + " MB; this process " +
         std::to_string(megabytes(self, "VmRSS")) +
         " MB resident; waiting (full): " + fullPressure("memory") + ", " + fullPressure("io");
}

// The programs this one started (the round servers of the online tests): ended with it, so that no
// child keeps the run's output open after the watch has ended the run.
void endChildren() {
  DIR* tasks = ::opendir("/proc/self/task");
  if (!tasks) return;
  while (const dirent* entry = ::readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    const std::string children = readSmall(std::string("/proc/self/task/") + entry->d_name + "/children");
    for (const char* at = children.c_str(); *at;) {
      char* end = nullptr;
      const long child = std::strtol(at, &end, 10);
      if (end == at) break;
      if (child > 0) ::kill(static_cast<pid_t>(child), SIGKILL);
      at = end;
    }
  }
  ::closedir(tasks);
}

std::string onPath(const char* program) {
  const char* path = std::getenv("PATH");
  for (std::string rest = path ? path : ""; !rest.empty();) {
    const std::size_t colon = rest.find(':');
    const std::string folder = rest.substr(0, colon);
    rest = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
    if (folder.empty()) continue;
    std::string candidate = folder + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// Every thread's stack, read by gdb attached from outside: it needs nothing of the stuck thread,
// which may sit in a lock, a blocking call or with its signals held, where it would never run a
// handler of its own. False when there is no gdb or it could not attach.
bool printStacksByDebugger() {
  const std::string gdb = onPath("gdb");
  if (gdb.empty()) {
    say("walk: no gdb on PATH for the threads' stacks\n");
    return false;
  }
  // Where Yama lets only a process's ancestors attach, its own child may too.
  ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
  const std::string pid = std::to_string(::getpid());
  // Nothing is fetched over the network for the symbols: the build's own are enough.
  std::vector<const char*> args = {gdb.c_str(), "-batch",
                                   "-nx",       "-q",
                                   "-iex",      "set debuginfod enabled off",
                                   "-p",        pid.c_str(),
                                   "-ex",       "set pagination off",
                                   "-ex",       "thread apply all bt",
                                   nullptr};
  std::vector<char*> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "DEBUGINFOD_URLS=", 16) != 0) env.push_back(*e);
  env.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&files, STDERR_FILENO, STDOUT_FILENO);
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, gdb.c_str(), &files, nullptr, const_cast<char* const*>(args.data()), env.data());
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return false;
  say("walk: every thread's stack, by " + gdb + ":\n");
  // Reading a sanitized program's symbols takes gdb a while on a loaded machine; a gdb that
  // hangs must not keep the run from ending.
  for (int tenths = 0; tenths < 1200; ++tenths) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  say("walk: gdb gave no stacks in 120 s\n");
  return false;
}

}  // namespace

StallWatch::StallWatch(std::chrono::seconds stall, std::chrono::seconds perTest)
    : stall_(stall), perTest_(perTest), lastBeat_(nowMs()) {
  std::signal(SIGUSR2, printOwnStack);
  beat_.setInterval(1000);
  QObject::connect(&beat_, &QTimer::timeout, [this] { lastBeat_ = nowMs(); });
  beat_.start();
  const pthread_t program = pthread_self();
  const pid_t programId = static_cast<pid_t>(::syscall(SYS_gettid));
  watcher_ = std::thread([this, program, programId] {
    const std::string fault = _waitForFault();
    if (fault.empty()) return;
    // Not waited for: the stuck thread may be the one holding stdout.
    if (::ftrylockfile(stdout) == 0) {
      std::fflush(stdout);
      ::funlockfile(stdout);
    }
    say("\nwalk: " + fault + "\n");
    printThreads(programId, static_cast<pid_t>(::syscall(SYS_gettid)));
    // A thread the kernel holds (D) stops for no debugger and runs no handler, and asking either costs
    // minutes; watched a few seconds instead, which also tells a thread stuck for good from one the
    // machine serves only slowly.
    std::string states;
    bool held = true;
    for (int i = 0; i < 5; ++i) {
      if (i > 0) std::this_thread::sleep_for(std::chrono::seconds(1));
      const char state = threadState(programId);
      held = held && state == 'D';
      states += state;
    }
    if (held) {
      say("walk: the program's thread stayed in the kernel (D) for 5 s: no debugger or handler can reach "
          "it\n");
    } else if (!printStacksByDebugger()) {
      say("walk: the program thread's stack, by the thread itself:\n");
      pthread_kill(program, SIGUSR2);
      // The sanitizer reads the program's line tables for its first stack, seconds on a loaded machine.
      for (int i = 0; i < 600 && !gPrinted; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (!gPrinted)
        say("walk: the program thread printed no stack in 60 s: a thread held in the kernel, or with its "
            "signals "
            "blocked, runs no handler\n");
    }
    endChildren();
    // Last, where a log cut to its end still shows them: where the kernel held the program's thread, and
    // what the machine had left.
    say("walk: at the end, the program's thread was " + states + " (a second apart), in the kernel at " +
        kernelCalls(readSmall("/proc/self/task/" + std::to_string(programId) + "/stack")) + "\n");
    say("walk: " + machineLine() + "\n");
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
      return "the program's thread has not turned its event loop for " + std::to_string(stall_.count()) +
             " s";
    if (testStart_ > 0 && now - testStart_ > perTestMs)
      return test_ + " has run for " + std::to_string(perTest_.count()) + " s";
  }
  return {};
}

}  // namespace dravik
