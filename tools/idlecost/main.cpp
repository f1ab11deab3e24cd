// idlecost [--seconds N] [--sound]: opens the program in its real window (run it under
// xvfb-run on the xcb platform), leaves it untouched in three idle states and reports
// the process's CPU time over each span as a share of one core: the main menu, the
// paused game screen of Egypt's campaign and the paused map with the capital selected.
// Then it runs the map at the top speed and reports the mean length of a game day.
// The audio is silent unless --sound.

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/app_setup.h"
#include "features/game/game_controller.h"
#include "features/game/map_screen/map_screen.h"
#include "smoke/program_driver.h"

#undef slots
#include "model/game_state.h"

namespace {

double _cpuSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) + double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// The CPU share of one core over `seconds` of the event loop with nothing touched.
double _idleShare(int seconds) {
  dravik::ProgramDriver::run(2000);  // what a change leaves running settles first
  QElapsedTimer wall;
  const double cpu = _cpuSeconds();
  wall.start();
  dravik::ProgramDriver::run(seconds * 1000);
  return (_cpuSeconds() - cpu) / (double(wall.elapsed()) / 1000.0) * 100.0;
}

void _report(const char* state, double share, double limit) {
  std::printf("%-34s %6.1f %% of a core   (limit %.0f %%)%s\n", state, share, limit, share > limit ? "  OVER" : "");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 10;
  bool sound = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--sound") == 0) {
      sound = true;
    } else {
      std::fprintf(stderr, "usage: idlecost [--seconds N] [--sound]\n");
      return 2;
    }
  }
  QTemporaryDir home;
  dravik::ProgramDriver::useFreshHome(home.path());
  if (!sound) qputenv("DRAVIK_TESTING", "1");
  QApplication app(argc, argv);
  dravik::setupApplication();
  dravik::ProgramDriver d;
  if (!dravik::ProgramDriver::waitFor([&] { return d.find(QStringLiteral("mode-offline")); }, 60000)) {
    std::fprintf(stderr, "idlecost: the main menu did not come up\n");
    return 1;
  }
  d.park();
  bool over = false;
  auto measure = [&](const char* state, double limit) {
    const double share = _idleShare(seconds);
    _report(state, share, limit);
    over = over || share > limit;
  };
  measure("main menu", 10);

  if (!d.startCampaign("EGY") || !d.pause()) {
    std::fprintf(stderr, "idlecost: %s\n", qPrintable(d.failure()));
    return 1;
  }
  d.park();
  measure("paused game screen", 5);

  if (!d.openMapFromDock()) {
    std::fprintf(stderr, "idlecost: %s\n", qPrintable(d.failure()));
    return 1;
  }
  dravik::GameController* c = d.controller();
  if (!c || !c->selectedProvince()) {
    std::fprintf(stderr, "idlecost: the map opened without the capital selected\n");
    return 1;
  }
  d.park();
  measure("paused map, capital selected", 15);

  // Top speed with the map open: the days' mean length over the span.
  if (!d.clickNamed(QStringLiteral("speed-4"))) {
    std::fprintf(stderr, "idlecost: %s\n", qPrintable(d.failure()));
    return 1;
  }
  d.park();
  dravik::ProgramDriver::waitFor([&] { return false; }, 1000);
  const std::int64_t firstDay = c->state().day;
  QElapsedTimer wall;
  wall.start();
  const double cpu = _cpuSeconds();
  dravik::ProgramDriver::run(seconds * 1000);
  const int days = static_cast<int>(c->state().day - firstDay);
  const double ms = days > 0 ? double(wall.elapsed()) / days : 0;
  const double share = (_cpuSeconds() - cpu) / (double(wall.elapsed()) / 1000.0) * 100.0;
  const bool dayOff = ms < 252 || ms > 308;
  std::printf("%-34s %6.0f ms a day over %d days (280 ms ± 10 %%)%s; %.0f %% of a core\n", "map at speed 4", ms, days,
              dayOff ? "  OFF" : "", share);
  return over || dayOff ? 1 : 0;
}
