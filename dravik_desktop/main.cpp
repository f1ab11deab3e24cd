#include "main.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/app_setup.h"
#include "app/program_window.h"
#include "app/startup_trace.h"
#include "desktop/desktop_frame.h"

namespace {

// Without a display Qt would abort with a long report; one line says what to do instead.
bool _haveDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

int dravik_app_main(void) {
  dravik::markStartup(QStringLiteral("process start"));
  if (!_haveDisplay()) {
    std::fprintf(stderr, "dravik: no display; start it under xvfb-run (xvfb-run -a scripts/run) or on a desktop session\n");
    return 1;
  }
  static int argc = 1;
  static char name[] = "dravik";
  static char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  dravik::setupApplication();
  const std::unique_ptr<dravik::DesktopFrame> frame = dravik::makeProgramWindow();
  dravik::markFirstPaint(frame.get(), QStringLiteral("first frame"));
  frame->show();
  return app.exec();
}
