/*
 * Runs work on Qt's global thread pool and turns failures into text. runInBackground puts whatever
 * its task throws into the future, while jobsWithPool lends pool threads to shareJobs for work
 * split by index.
 */
#include "game/services/background.h"

#include <QException>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <stdexcept>

namespace dravik {

QFuture<void> runInBackground(std::function<void()> work) {
  return QtConcurrent::run([work = std::move(work)](QPromise<void>& promise) {
    try {
      work();
    } catch (...) {
      promise.setException(std::current_exception());
    }
  });
}

RunJobs jobsWithPool() {
  return [](std::size_t count, const std::function<void(std::size_t)>& job) {
    // Above the decodes and saves queued with the default priority.
    constexpr int kAheadOfQueued = 1;
    QThreadPool& pool = *QThreadPool::globalInstance();
    // Clamped before the cast, since a negative thread count would become a huge unsigned one.
    shareJobs(count, job, static_cast<std::size_t>(std::max(0, pool.maxThreadCount())),
              [&pool](std::function<void()> helper, std::size_t copies) {
                for (std::size_t i = 0; i < copies; ++i) pool.start(helper, kAheadOfQueued);
              });
  };
}

QString errorText(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const QUnhandledException& e) {
    // Unwrapped ahead of the next handler, because Qt's wrapper is itself a std::exception and
    // would give its own text instead of the cause's.
    return errorText(e.exception());
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("Unknown error.");
  }
  return {};
}

}  // namespace dravik
