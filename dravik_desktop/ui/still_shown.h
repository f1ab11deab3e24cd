#pragma once
// A step that runs after a wait (a command's answer, a closed dialog) touches
// its panel only while that panel is still on screen.

#include <QPointer>
#include <QWidget>

#include <utility>

namespace dravik {

/// True while `view` exists and is visible.
inline bool stillShown(const QPointer<QWidget>& view) {
  return view && view->isVisible();
}

namespace detail {

template <class Member>
struct ShownCall;

template <class Class, class R, class... Args>
struct ShownCall<R (Class::*)(Args...) const> {
  template <class F>
  static auto wrap(QPointer<QWidget> guard, F f) {
    return [guard, f = std::move(f)](Args... args) mutable {
      if (stillShown(guard)) f(std::forward<Args>(args)...);
    };
  }
};

template <class Class, class R, class... Args>
struct ShownCall<R (Class::*)(Args...)> : ShownCall<R (Class::*)(Args...) const> {};

}  // namespace detail

/// `continuation` wrapped so that it runs only while `view` is still shown; otherwise the call does nothing.
/// The wrapper takes the same arguments, so it fits `QFuture::then` and the kit's callbacks.
template <class F>
auto whenShown(QWidget* view, F continuation) {
  return detail::ShownCall<decltype(&F::operator())>::wrap(QPointer<QWidget>(view), std::move(continuation));
}

}  // namespace dravik
