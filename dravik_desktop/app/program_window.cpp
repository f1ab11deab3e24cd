#include "app/program_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QLayout>
#include <QWidget>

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

KelvoraApp& rootOf(DesktopFrame& frame) {
  return *static_cast<KelvoraApp*>(frame.child());
}

void showOnceDrawn(QWidget& window) {
  // The pages' styles, layouts and text are worked out by one draw into an image while the window is
  // still hidden; the paint that follows the show then only has to copy them to the screen.
  window.ensurePolished();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  if (QLayout* layout = window.layout()) layout->activate();
  (void)window.grab();
  window.show();
}

}  // namespace dravik
