#pragma once
// What the online client's tests share: the failure a future ended with.

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFuture>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "game/online/online_exception.h"
#include "support/await_future.h"

namespace dravik::test {

/// Runs the event loop until the condition holds; false when it still does not after `cutOffMs`.
inline bool waitUntil(const std::function<bool()>& condition, int cutOffMs = 10000) {
  const QDeadlineTimer deadline(cutOffMs);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

/// Waits for the future; the OnlineException it failed with, none when it succeeded or failed otherwise.
template <class T>
std::optional<OnlineException> failureOf(QFuture<T> future) {
  EXPECT_TRUE(await(future)) << "the call never ended";
  try {
    future.waitForFinished();
    if constexpr (!std::is_void_v<T>) (void)future.result();
  } catch (const OnlineException& e) {
    return e;
  } catch (const std::exception& e) {
    ADD_FAILURE() << "not an OnlineException: " << e.what();
  }
  return std::nullopt;
}

/// Waits for the future and gives its value; fails the test on a failure.
template <class T>
T valueOf(QFuture<T> future) {
  EXPECT_TRUE(await(future)) << "the call never ended";
  try {
    return future.result();
  } catch (const OnlineException& e) {
    ADD_FAILURE() << "failed: " << e.message.toStdString() << " status " << e.status.value_or(0);
  }
  return T{};
}

}  // namespace dravik::test
