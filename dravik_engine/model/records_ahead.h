#pragma once
// Long record lists of one object read on jobs before the object's reading in
// order gets to them. That reading still takes each list where it always has,
// and meets the same failure there: the list's first, named by key and index,
// after whatever failed before it.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "model/json_util.h"
#include "model/run_jobs.h"
#include "rules/era.h"

namespace dravik {

class ListAhead {
 public:
  virtual ~ListAhead() = default;
  /// How many jobs read the list: none until planned, or when its key fails.
  virtual std::size_t jobCount() const = 0;
  virtual void runJob(std::size_t j) = 0;
};

/// Runs the jobs of all the lists on run (they catch their own failures).
void readAhead(const RunJobs& run, std::initializer_list<ListAhead*> lists);

template <class T>
class RecordsAhead final : public ListAhead {
 public:
  /// The list under key of in's object, which must outlive this.
  RecordsAhead(const JsonIn& in, std::string_view key) : in_(in), key_(key) {}

  /// Makes the list one to read on jobs, each reading as if on a thread
  /// whose era is `era`, the one the reading in order has when it gets there.
  void plan(Era era) {
    planned_ = true;
    era_ = era;
    try {
      list_ = &in_.list(key_);
    } catch (...) {
      keyFailure_ = std::current_exception();
      return;
    }
    const std::size_t n = list_->size();
    runLength_ = jobRunLength(n);
    runs_.resize((n + runLength_ - 1) / runLength_);
  }

  std::size_t jobCount() const override { return runs_.size(); }

  void runJob(std::size_t j) override {
    const ScopedEra era(era_);
    Run& run = runs_[j];
    const std::size_t first = j * runLength_;
    const std::size_t end = std::min(first + runLength_, list_->size());
    run.records.reserve(end - first);
    for (std::size_t i = first; i < end; ++i) {
      try {
        run.records.push_back(
            withPath(key_, [&] { return withIndex(i, [&] { return T::fromJson((*list_)[i]); }); }));
      } catch (...) {
        run.failure = std::current_exception();  // the run's first, and the list's when no earlier run failed
        return;
      }
    }
  }

  /// The records in list order, read here when the list was not planned;
  /// otherwise what the jobs read, or the failure the reading in order meets.
  std::vector<T> take() {
    if (!planned_) return in_.records<T>(key_);
    if (keyFailure_) std::rethrow_exception(keyFailure_);
    std::vector<T> out;
    out.reserve(list_->size());
    for (Run& run : runs_) {
      if (run.failure) std::rethrow_exception(run.failure);
      for (T& record : run.records) out.push_back(std::move(record));
    }
    runs_.clear();
    return out;
  }

 private:
  struct Run {
    std::vector<T> records;
    std::exception_ptr failure;
  };
  const JsonIn& in_;
  std::string_view key_;
  bool planned_ = false;
  Era era_{};
  const json::array* list_ = nullptr;
  std::exception_ptr keyFailure_;
  std::size_t runLength_ = 1;
  std::vector<Run> runs_;
};

}  // namespace dravik
