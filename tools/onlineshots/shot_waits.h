#pragma once
// What the screenshot tool's pages share: the event loop run until something
// holds or for a while, and a server's answer read with its failure told.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFuture>

#include <cstdio>
#include <functional>
#include <optional>

#include "game/online/online_exception.h"
#include "support/await_future.h"

namespace dravik::shots {

/// Runs the event loop until `done` holds or `ms` pass; whether it held.
inline bool waitUntil(const std::function<bool()>& done, int ms = 30000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

/// Runs the event loop for `ms` (what comes to rest by time: a slide, a fade, a count), then deletes
/// what went.
inline void pause(int ms) {
  waitUntil([] { return false; }, ms);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// The answer of `future` within `ms`; none, with the server's refusal on standard error, when it failed.
template <class T>
std::optional<T> answerOf(QFuture<T> future, int ms = 30000) {
  if (!test::await(future, ms)) return std::nullopt;
  try {
    return future.result();
  } catch (const OnlineException& e) {
    std::fprintf(stderr, "onlineshots: %s\n", e.what());
  }
  return std::nullopt;
}

}  // namespace dravik::shots
