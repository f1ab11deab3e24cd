// The system process runner: exit codes, the output of both streams in one
// text, the environment, arguments that no shell reads, and the time limit.

#include <gtest/gtest.h>

#include "fleet/process_runner.h"

namespace dravik::testing {
inline namespace DRAVIK_UNITY_ID {

using namespace std::chrono_literals;

TEST(ProcessRunner, RunsToolsStraightFromTheirArguments) {
  SystemProcessRunner runner;
  struct Case {
    const char* what;
    std::string tool;
    std::vector<std::string> args;
    ProcessEnv env;
    int code;
    std::string output;
  };
  for (const Case& c : std::vector<Case>{
           {"both streams in order, trimmed",
            "sh",
            {"-c", "echo one; echo two >&2; echo three; exit 3"},
            {},
            3,
            "one\ntwo\nthree"},
           {"an argument is one word, never read by a shell",
            "printf",
            {"%s|", "$(id) `id` ; x", "a b"},
            {},
            0,
            "$(id) `id` ; x|a b|"},
           {"the environment is laid over the process's",
            "sh",
            {"-c", "printf '%s %s' \"$SSHPASS\" \"$HOME\""},
            {{"SSHPASS", "se cret"}, {"HOME", "/data"}},
            0,
            "se cret /data"},
           {"broken UTF-8 is replaced", "printf", {"\xD8\xA8\xFF!"}, {}, 0, "\xD8\xA8\xEF\xBF\xBD!"},
           {"a missing tool",
            "no-such-tool-here",
            {},
            {},
            -1,
            "cannot start no-such-tool-here: No such file or directory"},
       }) {
    SCOPED_TRACE(c.what);
    const ProcessResult r = runner.run(c.tool, c.args, c.env);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.output, c.output);
  }
}

TEST(ProcessRunner, TheTimeLimitKillsTheToolAndWhatItStarted) {
  SystemProcessRunner runner(300ms);
  const auto started = std::chrono::steady_clock::now();
  // The child's own child holds the output open: it must die too.
  const ProcessResult r = runner.run("sh", {"-c", "echo begun; sleep 30 & sleep 30"}, {});
  // Well short of the tools' 30 s, and long enough for a loaded machine to end them.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 20s);
  EXPECT_EQ(r.code, -1);
  EXPECT_EQ(r.output, "begun");
}

TEST(ProcessRunner, StoppingKillsWhatRunsAndRefusesMore) {
  SystemProcessRunner runner;
  std::thread stopper([&] {
    std::this_thread::sleep_for(200ms);
    runner.stopAll();
  });
  const auto started = std::chrono::steady_clock::now();
  const ProcessResult r = runner.run("sleep", {"30"}, {});
  stopper.join();
  EXPECT_LT(std::chrono::steady_clock::now() - started, 20s);
  EXPECT_EQ(r.code, -1);
  EXPECT_EQ(runner.run("true", {}, {}).code, -1);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik::testing
