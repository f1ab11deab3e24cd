#include "fleet/process_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

extern char** environ;

namespace dravik {

namespace {

std::string _prTrimmed(const std::string& s) {
  const char* blanks = " \t\r\n\v\f";
  const auto a = s.find_first_not_of(blanks);
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

// Tool output goes into JSON logs: broken UTF-8 becomes U+FFFD.
std::string _prValidUtf8(const std::string& in) {
  std::string out;
  out.reserve(in.size());
  std::size_t i = 0;
  while (i < in.size()) {
    const auto c = static_cast<unsigned char>(in[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    bool good = n > 0 && i + n <= in.size() && !(n == 2 && c < 0xC2);
    for (std::size_t k = 1; good && k < n; ++k) good = (static_cast<unsigned char>(in[i + k]) & 0xC0) == 0x80;
    if (good && n == 3) {
      const auto d = static_cast<unsigned char>(in[i + 1]);
      good = !(c == 0xE0 && d < 0xA0) && !(c == 0xED && d >= 0xA0);
    }
    if (good && n == 4) {
      const auto d = static_cast<unsigned char>(in[i + 1]);
      good = !(c == 0xF0 && d < 0x90) && !(c == 0xF4 && d >= 0x90) && c <= 0xF4;
    }
    if (!good) {
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    out.append(in, i, n);
    i += n;
  }
  return out;
}

std::vector<std::string> _prEnvironment(const ProcessEnv& extra) {
  std::map<std::string, std::string> vars;
  for (char** e = environ; e && *e; ++e) {
    const std::string entry(*e);
    const auto eq = entry.find('=');
    if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [name, value] : extra) vars[name] = value;
  std::vector<std::string> out;
  for (const auto& [name, value] : vars) out.push_back(name + "=" + value);
  return out;
}

// Input from /dev/null; the output and the errors both into the pipe's end.
void _prOutputTo(posix_spawn_file_actions_t& actions, int writeFd) {
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, writeFd, 1);
  posix_spawn_file_actions_adddup2(&actions, writeFd, 2);
}

void _prOwnGroup(posix_spawnattr_t& attr) {
  posix_spawnattr_init(&attr);
  // A group of its own, so the limit kills what the tool started too (sshpass starts ssh).
  posix_spawnattr_setpgroup(&attr, 0);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

// Reads the pipe until every writer closed its end or the deadline passed; true when late.
bool _prCollect(int readFd, std::chrono::steady_clock::time_point deadline, std::string& collected) {
  char buffer[4096];
  while (true) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return true;
    pollfd p{readFd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    const ssize_t n = read(readFd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // every writer closed its end
    collected.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

ProcessResult SystemProcessRunner::run(const std::string& tool, const std::vector<std::string>& args,
                                       const ProcessEnv& env) {
  ProcessResult result;
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    result.output = std::string("cannot start ") + tool + ": " + std::strerror(errno);
    return result;
  }
  std::vector<std::string> argv{tool};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> argPtrs;
  for (std::string& a : argv) argPtrs.push_back(a.data());
  argPtrs.push_back(nullptr);
  std::vector<std::string> envp = _prEnvironment(env);
  std::vector<char*> envPtrs;
  for (std::string& e : envp) envPtrs.push_back(e.data());
  envPtrs.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  _prOutputTo(actions, pipeFds[1]);
  posix_spawnattr_t attr;
  _prOwnGroup(attr);

  pid_t pid = -1;
  int spawned = 0;
  {
    std::lock_guard lock(mutex_);
    spawned = stopped_ ? ECANCELED
                       : posix_spawnp(&pid, tool.c_str(), &actions, &attr, argPtrs.data(), envPtrs.data());
    if (spawned == 0) running_.insert(pid);
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    result.output = "cannot start " + tool + ": " + std::strerror(spawned);
    return result;
  }

  std::string collected;
  const bool late = _prCollect(pipeFds[0], std::chrono::steady_clock::now() + limit_, collected);
  close(pipeFds[0]);
  if (late) kill(-pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  {
    std::lock_guard lock(mutex_);
    running_.erase(pid);
  }
  if (!late && WIFEXITED(status)) result.code = WEXITSTATUS(status);
  result.output = _prTrimmed(_prValidUtf8(collected));
  return result;
}

void SystemProcessRunner::stopAll() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
  for (pid_t pid : running_) kill(-pid, SIGKILL);
}

}  // namespace dravik
