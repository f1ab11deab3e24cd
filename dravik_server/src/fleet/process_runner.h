#pragma once
// The system tools the fleet drives (ssh, scp, sshpass, ssh-keygen), run as
// child processes straight from an argument list: no shell on this machine
// ever reads an argument. Tests put a scripted runner in its place.

#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace dravik {

using ProcessEnv = std::vector<std::pair<std::string, std::string>>;

struct ProcessResult {
  int code = -1;       // the exit code; -1 when killed at the limit or not started
  std::string output;  // standard output and error in the order they came, trimmed
};

class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  /// Runs the tool (looked up on PATH) and waits for it; env is laid over the
  /// process's own environment.
  virtual ProcessResult run(const std::string& tool, const std::vector<std::string>& args,
                            const ProcessEnv& env) = 0;
  /// Kills whatever still runs; later runs fail at once.
  virtual void stopAll() {}
};

class SystemProcessRunner : public ProcessRunner {
 public:
  explicit SystemProcessRunner(std::chrono::milliseconds limit = std::chrono::seconds(900)) : limit_(limit) {}
  ~SystemProcessRunner() override { stopAll(); }

  ProcessResult run(const std::string& tool, const std::vector<std::string>& args,
                    const ProcessEnv& env) override;
  void stopAll() override;

 private:
  std::chrono::milliseconds limit_;
  std::mutex mutex_;
  std::set<pid_t> running_;
  bool stopped_ = false;
};

}  // namespace dravik
