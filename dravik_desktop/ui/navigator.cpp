/*
 * Looks up a panel request by name in the installed navigator, or in one built on first use, and
 * runs its body; an unknown name still completes, with none.
 */
#include "ui/navigator.h"

#include "ui/toast.h"

namespace dravik {
namespace {

Navigator* gInstalledNavigator = nullptr;

}  // namespace

// registerPanels must not call this while the static is being built, as that would re-enter its
// initialization.
Navigator& Navigator::current() {
  if (gInstalledNavigator) return *gInstalledNavigator;
  static Navigator* const application = [] {
    auto* n = new Navigator;  // lives as long as the application
    registerPanels(*n);
    return n;
  }();
  return *application;
}

// Ownership stays with the caller, who must install nullptr before destroying the navigator.
void Navigator::install(Navigator* navigator) {
  gInstalledNavigator = navigator;
}

bool Navigator::openGuardedWithDefaults_(std::string_view name, QWidget* caller,
                                         const QPointer<GameController>& controller) {
  const auto slot = slots_.find(name);
  if (slot == slots_.end()) return false;
  slot->second.withDefaults(caller, controller);
  return true;
}

void Navigator::dispatch(Request request) {
  const auto slot = slots_.find(request.name);
  if (slot == slots_.end()) {
    showToast(request.call.window, QString::fromUtf8(kNotBuiltText));
    Q_EMIT notBuilt(QString::fromUtf8(request.name.data(), static_cast<qsizetype>(request.name.size())));
    request.completeWithNone();
    return;
  }
  slot->second.run(request);
}

}  // namespace dravik
