#include "game/services/background.h"

#include <QException>
#include <QtConcurrent/QtConcurrentRun>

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

QString errorText(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const QUnhandledException& e) {
    return errorText(e.exception());
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("Unknown error.");
  }
  return {};
}

}  // namespace dravik
