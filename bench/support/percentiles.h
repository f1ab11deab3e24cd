#pragma once
// Median and 99th percentile over a benchmark's repetitions, each repetition one timed step.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace dravik::bench {

inline double percentile(const std::vector<double>& v, double q) {
  std::vector<double> s = v;
  std::sort(s.begin(), s.end());
  const auto at = static_cast<std::size_t>(q * static_cast<double>(s.size() - 1) + 0.5);
  return s[std::min(at, s.size() - 1)];
}

/// One iteration per repetition, reported as p50 and p99 in milliseconds.
template <class B>
B* percentiles(B* b, int repetitions) {
  return b->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(repetitions)
      ->ComputeStatistics("p50", [](const std::vector<double>& v) { return percentile(v, 0.50); })
      ->ComputeStatistics("p99", [](const std::vector<double>& v) { return percentile(v, 0.99); })
      ->ReportAggregatesOnly(true);
}

}  // namespace dravik::bench
