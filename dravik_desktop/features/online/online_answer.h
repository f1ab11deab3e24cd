#pragma once
// How the online screens take an answer: on the UI thread, after the event
// loop comes round (never inside the call that asked), as the value or as the
// failure's text to show.

#include <QCoreApplication>
#include <QDebug>
#include <QFuture>
#include <QString>

#include <exception>
#include <type_traits>
#include <utility>

#include "core/qt_text.h"
#include "game/online/online_exception.h"

namespace dravik {

/// `ok` gets the value; `fail` the OnlineException's text, or the unclear-answer text for any other failure.
template <class T, class Ok, class Fail>
void onAnswer(QFuture<T> future, Ok ok, Fail fail) {
  future.then(QCoreApplication::instance(),
              [ok = std::move(ok), fail = std::move(fail)](QFuture<T> done) mutable {
                try {
                  if constexpr (std::is_void_v<T>) {
                    done.waitForFinished();
                    ok();
                  } else {
                    T value = done.result();
                    ok(std::move(value));
                  }
                  return;
                } catch (const OnlineException& e) {
                  fail(e.message);
                  return;
                } catch (const std::exception& e) {
                  qWarning().noquote() << "online: a call failed:" << e.what();
                } catch (...) {
                }
                fail(qtext(OnlineText::unclear));
              });
}

}  // namespace dravik
