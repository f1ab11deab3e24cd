#pragma once
// Runs a step with a finished future on the interface thread while its widget lives.

#include <QCoreApplication>
#include <QFuture>
#include <QObject>
#include <QPointer>

#include <utility>

namespace dravik {

/// `step(future)` once `future` finishes, if `guard` still exists then. Not `then(guard, …)`:
/// that continuation asserts when its context went before the future finished.
template <class T, class Step>
void whenDone(QFuture<T> future, QObject* guard, Step step) {
  future.then(QCoreApplication::instance(),
              [guard = QPointer<QObject>(guard), step = std::move(step)](QFuture<T> done) {
                if (guard) step(std::move(done));
              });
}

}  // namespace dravik
