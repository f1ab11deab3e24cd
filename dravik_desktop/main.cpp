#include "main.h"

#include <QApplication>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/app_setup.h"
#include "app/program_window.h"
#include "core/app_arguments.h"
#include "core/startup_trace.h"
#include "desktop/desktop_frame.h"
#include "features/online/online_config.h"

namespace {

// The program's version and the name its profile and settings files are kept under. The name is fixed, not
// taken from argv[0], so a renamed or linked program still finds the player's files.
constexpr const char* kApplicationName = "dravik";
constexpr const char* kApplicationVersion = "1.8.2+31";

// Without a display Qt would abort with a long report; one line says what to do instead. Qt's own
// "-platform" option names one as well as the environment does.
bool _haveDisplay(int argc, char** argv) {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) return true;
  }
  return false;
}

}  // namespace

int dravik_app_main(int argc, char** argv) {
  if (!_haveDisplay(argc, argv)) {
    std::fprintf(
        stderr,
        "dravik: no display; start it under xvfb-run (xvfb-run -a scripts/run) or on a desktop session\n");
    return 1;
  }
  // The trace's clock runs from the library's loading, so this mark still says how long the process took to
  // get here.
  dravik::markStartup(QStringLiteral("process start"));
  // Qt reads its own options (-platform, -style, …) and takes them out of argv; the rest is the game's.
  QApplication app(argc, argv);
  dravik::setAppArguments(dravik::utf8Arguments(argc, argv));
  QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationName));
  QCoreApplication::setApplicationVersion(QString::fromLatin1(kApplicationVersion));
  // The round server's address comes from the arguments and the environment: read now (after the name,
  // which the settings folder is under), so that a bad value is named at the start.
  dravik::OnlineConfig::current();
  dravik::setupApplication();
  const std::unique_ptr<dravik::DesktopFrame> frame = dravik::makeProgramWindow();
  dravik::markFirstPaint(frame.get(), QStringLiteral("first frame"));
  // Shown once the first page is built and drawn; closing it is closing the last window, which ends the loop
  // with 0.
  dravik::showOnceDrawn(*frame);
  const int code = app.exec();
  // A window closed during the start leaves the world's parse running on a worker, whose result reaches the
  // screens through calls posted to the application. They run here, while it still exists; after it, they
  // would be handed a destroyed context.
  QThreadPool* workers = QThreadPool::globalInstance();
  do {
    workers->waitForDone();
    QCoreApplication::sendPostedEvents();
  } while (workers->activeThreadCount() > 0);
  return code;
}
