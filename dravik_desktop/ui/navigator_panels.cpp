#include "ui/navigator.h"

namespace dravik {

// One line per built panel, appended as panels arrive: navigator.add<ShowWarRoom>(showWarRoomBody);
void registerPanels(Navigator& navigator) {
  (void)navigator;
}

}  // namespace dravik
