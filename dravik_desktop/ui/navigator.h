#pragma once
// Every panel of the game is opened through one entry of the Navigator: a
// typed options struct per panel, a completion by callback, and a toast for a
// panel that is not built yet. Navigation belongs to the application: the
// caller is used only to find its window, so a step after a wait still runs
// when the calling panel has closed meanwhile.

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "ui/navigator_entries.h"

namespace dravik {

class GameController;

inline constexpr const char* kNotBuiltText = "هذه الشاشة لم تُبنَ بعد";

// ---- The Navigator -------------------------------------------------------------------------------

/// Where an entry runs: the caller's window (kept even when the caller goes) and the controller.
struct NavCall {
  QPointer<QWidget> window;
  QPointer<GameController> controller;
};

class Navigator : public QObject {
  Q_OBJECT

 public:
  template <class E>
  using Body = std::function<void(const NavCall& call, const E& entry, NavDone<E> done)>;

  /// One request on its way to its body: the entry and its completion, type-erased.
  struct Request {
    std::string_view name;
    NavCall call;
    std::any entry;                          // E
    std::any done;                           // NavDone<E>
    std::function<void()> completeWithNone;  // the same completion, with none
  };

  Navigator() = default;
  ~Navigator() override = default;

  /// The application's Navigator: the one installed, else one with every built panel registered.
  static Navigator& current();
  /// Puts `navigator` in place of the application's one; nullptr goes back to it.
  static void install(Navigator* navigator);

  /// Gives entry E its body. Panels add theirs from `registerPanels`; a second body replaces the first.
  template <class E>
  void add(Body<E> body) {
    Slot slot;
    slot.run = [body](Request& r) {
      body(r.call, std::any_cast<const E&>(r.entry), std::any_cast<NavDone<E>>(std::move(r.done)));
    };
    slot.withDefaults = [this](QWidget* caller, const QPointer<GameController>& controller) {
      open(caller, controller, E{});
    };
    if (!slots_.contains(E::name)) order_.push_back(E::name);
    slots_[E::name] = std::move(slot);
  }

  bool registered(std::string_view name) const { return slots_.contains(name); }
  /// The registered entries in the order they were added.
  const std::vector<std::string_view>& registeredNames() const { return order_; }
  /// Opens a registered entry with its default options; false when it has no body.
  template <class Controller>
  bool openWithDefaults(std::string_view name, QWidget* caller, Controller&& controller) {
    return openGuardedWithDefaults_(name, caller, guarded_(std::forward<Controller>(controller)));
  }

  /// Opens entry E from `caller`; `done` (none: nothing to do) is called once when it completes.
  /// `controller` is the running game's `GameController*` (or a guarded pointer to it), or nullptr
  /// outside a game.
  template <class E, class Controller>
  void open(QWidget* caller, Controller&& controller, E entry, NavDone<E> done = {}) {
    // A body may always call its completion.
    if (!done) done = [](auto&&...) {};
    Request r;
    r.name = E::name;
    r.call = {caller ? caller->window() : nullptr, guarded_(std::forward<Controller>(controller))};
    r.completeWithNone = [done] { dravik::completeWithNone(done); };
    r.entry = std::move(entry);
    r.done = std::move(done);
    dispatch(std::move(r));
  }

 Q_SIGNALS:
  /// An entry without a body was asked for; its toast is on screen when the window has an overlay.
  void notBuilt(const QString& name);

 protected:
  /// Runs the entry's body, or toasts "هذه الشاشة لم تُبنَ بعد" and completes with none.
  virtual void dispatch(Request request);

 private:
  /// The controller as an entry keeps it, guarded so a body that runs after the game closed sees
  /// none. The guard is made in the caller's code, which knows the controller's type, so the
  /// navigator itself never needs the controller's definition.
  template <class Controller>
  static QPointer<GameController> guarded_(Controller&& controller) {
    QPointer<GameController> guarded;
    if constexpr (!std::is_null_pointer_v<std::remove_cvref_t<Controller>>) guarded = controller;
    return guarded;
  }
  bool openGuardedWithDefaults_(std::string_view name, QWidget* caller,
                                const QPointer<GameController>& controller);

  struct Slot {
    std::function<void(Request&)> run;
    std::function<void(QWidget*, const QPointer<GameController>&)> withDefaults;
  };
  std::map<std::string_view, Slot, std::less<>> slots_;
  std::vector<std::string_view> order_;
};

/// Adds the body of every panel that is built. Defined by the program (app/app_panels.cpp), which
/// knows the features; panels append their line there and nowhere else.
void registerPanels(Navigator& navigator);

/// Opens entry E through the application's Navigator: `navigate(this, &controller, ShowWarRoom{.tab = 2})`.
template <class E, class Controller>
void navigate(QWidget* caller, Controller&& controller, E entry, NavDone<E> done = {}) {
  Navigator::current().open(caller, std::forward<Controller>(controller), std::move(entry), std::move(done));
}

}  // namespace dravik
