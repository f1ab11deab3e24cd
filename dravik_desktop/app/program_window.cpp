#include "app/program_window.h"

#include "app/kelvora_app.h"
#include "desktop/desktop_frame.h"
#include "features/menu/main_menu.h"

namespace dravik {

std::unique_ptr<DesktopFrame> makeProgramWindow() {
  return std::make_unique<DesktopFrame>(new KelvoraApp([] { return new MainMenu; }));
}

KelvoraApp& rootOf(DesktopFrame& frame) { return *static_cast<KelvoraApp*>(frame.child()); }

}  // namespace dravik
