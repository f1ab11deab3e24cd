#include "ui/navigator.h"

#include "features/game/advisor.h"
#include "features/game/dashboard.h"
#include "features/game/focus_actions.h"
#include "features/game/game_controller.h"
#include "features/game/missions.h"
#include "features/panels/harm_card.h"

namespace dravik {
namespace {

/// The body of an entry that opens a sheet for the controller and completes when it closes.
template <class E>
Navigator::Body<E> sheetBody(void (*show)(QWidget*, GameController&, std::function<void()>)) {
  return [show](const NavCall& call, const E&, NavDone<E> done) {
    if (!call.controller) return done();
    show(call.window, *call.controller, done);
  };
}

}  // namespace

// One line per built panel, appended as panels arrive: navigator.add<ShowWarRoom>(showWarRoomBody);
void registerPanels(Navigator& navigator) {
  navigator.add<OpenFocus>([](const NavCall& call, const OpenFocus& entry, NavDone<OpenFocus> done) {
    if (call.controller) openFocus(call.window, *call.controller, entry.focus, entry.buildCategory, entry.adviceId);
    done();
  });
  navigator.add<ShowAdvisorSheet>(sheetBody<ShowAdvisorSheet>(showAdvisorSheet));
  navigator.add<ShowGoalsSheet>(sheetBody<ShowGoalsSheet>(showGoalsSheet));
  navigator.add<ShowGuide>(sheetBody<ShowGuide>(showGuide));
  navigator.add<ShowHarms>(sheetBody<ShowHarms>(showHarms));
}

}  // namespace dravik
