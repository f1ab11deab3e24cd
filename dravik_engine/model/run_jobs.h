#pragma once
// Work the engine can split for a caller that has threads: the engine names
// the jobs, the caller runs them where it likes.

#include <cstddef>
#include <functional>

namespace dravik {

/// Runs job(0) … job(count - 1), perhaps on several threads at once, and
/// returns once every one has run, rethrowing a failure.
using RunJobs = std::function<void(std::size_t count, const std::function<void(std::size_t)>& job)>;

}  // namespace dravik
