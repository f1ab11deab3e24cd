#pragma once
// Waiting for a QFuture in a test: runs the event loop until the future has
// finished (its continuations run on the interface thread), with a generous
// cut-off so a hang fails instead of blocking the run.

#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QTimer>

namespace dravik::test {

template <class T>
bool await(const QFuture<T>& future, int cutOffMs = 120000) {
  if (future.isFinished()) return true;
  QFutureWatcher<T> watcher;
  QEventLoop loop;
  QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(cutOffMs, &loop, &QEventLoop::quit);
  watcher.setFuture(future);
  if (!future.isFinished()) loop.exec();
  return future.isFinished();
}

}  // namespace dravik::test
