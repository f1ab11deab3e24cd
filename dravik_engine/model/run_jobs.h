#pragma once
// Work the engine can split for a caller that has threads: the engine names
// the jobs, the caller runs them where it likes.

#include <cstddef>
#include <functional>

namespace dravik {

/// Runs job(0) … job(count - 1), perhaps on several threads at once, and
/// returns once every one has run, rethrowing a failure.
using RunJobs = std::function<void(std::size_t count, const std::function<void(std::size_t)>& job)>;

/// How many entries of a list of n one job takes: a few dozen at least, so
/// a job is worth its hand-over, and some dozens of jobs at most, enough for
/// every thread to take a share of the longest list as others finish.
constexpr std::size_t jobRunLength(std::size_t n) {
  constexpr std::size_t kRunsPerList = 32;
  constexpr std::size_t kShortestRun = 16;
  const std::size_t even = (n + kRunsPerList - 1) / kRunsPerList;
  return even > kShortestRun ? even : kShortestRun;
}

/// Runs job(0) … job(count - 1) on run, or here in order when there is none.
void runEach(const RunJobs& run, std::size_t count, const std::function<void(std::size_t)>& job);

/// Returns once ready() holds or a moment (300 µs) has passed, awake all
/// along: a thread whose work ran out calls it before it sleeps. The steps
/// of a split job follow one another within microseconds, and a sleeping
/// thread's wake-up can take milliseconds on a virtual machine.
void stayAwakeFor(const std::function<bool()>& ready);

/// Starts `copies` runs of helper, each of which may run on any thread at any time or never.
using StartHelpers = std::function<void(std::function<void()> helper, std::size_t copies)>;

/// Runs job(0) … job(count - 1) on the calling thread and on up to `helpers`
/// more, set going by one call of start. The caller takes jobs too, so it
/// finishes them all itself when no helper starts, and it waits only for
/// jobs a helper has begun. A helper that starts after the last job is taken
/// leaves at once. Returns once every job has run; the first failure met is
/// thrown then.
void shareJobs(std::size_t count, const std::function<void(std::size_t)>& job, std::size_t helpers,
               const StartHelpers& start);

}  // namespace dravik
