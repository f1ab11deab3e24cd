#pragma once
// Most panels open only inside a running game: their entry needs the controller,
// and without one it completes with none and opens nothing.

#include <QWidget>

#include <type_traits>
#include <utility>

#include "ui/navigator.h"

namespace dravik {

/// Gives entry E a body that runs `show(window, controller, done)`, or
/// `show(window, controller, entry, done)` when it reads the entry's options. Called without a
/// controller, the body completes with none.
template <class E, class Show>
void addGameEntry(Navigator& navigator, Show show) {
  navigator.add<E>([show = std::move(show)](const NavCall& call, const E& entry, NavDone<E> done) {
    if (!call.controller) return completeWithNone(done);
    if constexpr (std::is_invocable_v<const Show&, QWidget*, GameController&, const E&, NavDone<E>>)
      show(call.window, *call.controller, entry, std::move(done));
    else
      show(call.window, *call.controller, std::move(done));
  });
}

}  // namespace dravik
