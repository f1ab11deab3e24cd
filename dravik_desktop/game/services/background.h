#pragma once
// Work for a short-lived worker thread, for the parses and encodings that
// would stall the interface, and the failures of the futures that carry it.

#include <QFuture>
#include <QPromise>
#include <QString>

#include <exception>
#include <functional>
#include <type_traits>

#include "model/run_jobs.h"

namespace dravik {

/// Runs `work` on a worker of the global pool. The future fails with exactly
/// what `work` threw, so callers can catch the engine's own error types.
QFuture<void> runInBackground(std::function<void()> work);

/// Jobs for work the interface thread waits on (reading a state's long
/// lists): the calling thread takes them with workers of the global pool,
/// which start them ahead of its queued work; when none is free the caller
/// runs them all itself.
RunJobs jobsWithPool();

/// A future that has already failed with `error`.
template <class T>
QFuture<T> failedFuture(std::exception_ptr error) {
  QPromise<T> promise;
  promise.start();
  promise.setException(error);
  promise.finish();
  return promise.future();
}

/// The text of the error of a finished future; empty when it did not fail.
QString errorText(std::exception_ptr error);

template <class T>
QString failureText(QFuture<T> future) {
  if (!future.isFinished()) return {};
  try {
    if constexpr (std::is_void_v<T>) {
      future.waitForFinished();
    } else {
      (void)future.result();
    }
  } catch (...) {
    return errorText(std::current_exception());
  }
  return {};
}

}  // namespace dravik
