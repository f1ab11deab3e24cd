#include "app/program_window.h"

#include <QIcon>

#include "app/kelvora_app.h"
#include "desktop/desktop_frame.h"
#include "features/menu/main_menu.h"

namespace dravik {

std::unique_ptr<DesktopFrame> makeProgramWindow() {
  auto frame = std::make_unique<DesktopFrame>(new KelvoraApp([] { return new MainMenu; }));
  frame->setWindowTitle(QString::fromUtf8(kProgramTitle));
  frame->setWindowIcon(QIcon(QString::fromLatin1(kProgramIcon)));
  frame->setMinimumSize(ProgramWindowGeometry::kMinimum);
  frame->resize(ProgramWindowGeometry::kSize);
  frame->move(ProgramWindowGeometry::kOrigin);
  return frame;
}

KelvoraApp& rootOf(DesktopFrame& frame) { return *static_cast<KelvoraApp*>(frame.child()); }

}  // namespace dravik
