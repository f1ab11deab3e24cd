// idlecost [--seconds N] [--sound] [--paints]: opens the program in its real window (run it under
// xvfb-run on the xcb platform), leaves it untouched in four idle states and reports
// the process's CPU time over each span as a share of one core: the main menu, the
// paused game screen of Egypt's campaign, the same with the walkthrough replayed over it,
// and the paused map with the capital selected;
// and the game screen and the map each run at the top speed, with the mean length of a game day.
// The audio is silent unless --sound. With --paints each span also lists the widgets
// that painted during it, most often first: what keeps an idle state busy.

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/app_setup.h"
#include "app/kelvora_app.h"
#include "features/game/map_screen/map_screen.h"
#include "game/game_controller.h"
#include "smoke/program_driver.h"
#include "ui/dialog_route.h"

#include "model/game_state.h"

namespace {

// Counts paint events by the painted widget's class and name.
class PaintCounter : public QObject {
 public:
  std::map<std::string, int> counts;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      std::string name = watched->metaObject()->className();
      if (!watched->objectName().isEmpty()) name += " " + watched->objectName().toStdString();
      ++counts[name];
    }
    return false;
  }
};

PaintCounter* gPaints = nullptr;

void _listPaints() {
  if (!gPaints) return;
  std::vector<std::pair<int, std::string>> order;
  for (const auto& [name, n] : gPaints->counts) order.emplace_back(-n, name);
  std::sort(order.begin(), order.end());
  for (std::size_t i = 0; i < order.size() && i < 200; ++i)
    std::printf("    %6d  %s\n", -order[i].first, order[i].second.c_str());
  gPaints->counts.clear();
}

double _cpuSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
         double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// The CPU share of one core over `seconds` of the event loop with nothing touched.
double _idleShare(int seconds) {
  dravik::ProgramDriver::run(2000);  // what a change leaves running settles first
  QElapsedTimer wall;
  if (gPaints) gPaints->counts.clear();
  const double cpu = _cpuSeconds();
  wall.start();
  dravik::ProgramDriver::run(seconds * 1000);
  return (_cpuSeconds() - cpu) / (double(wall.elapsed()) / 1000.0) * 100.0;
}

void _report(const char* state, double share, double limit) {
  std::printf("%-34s %6.1f %% of a core   (limit %.0f %%)%s\n", state, share, limit,
              share > limit ? "  OVER" : "");
  _listPaints();
  std::fflush(stdout);
}

// What the top speed costs: the days' mean length and the CPU share of one core over the span.
struct TopSpeed {
  double msPerDay = 0;
  int days = 0;
  double share = 0;
};

// The time between one day and the next while the clock runs at the top speed throughout: a pause
// (an offer, a card) and the start after it would count the time stood still as the day's.
class DayGaps {
 public:
  explicit DayGaps(dravik::GameController& c) : c_(c), day_(c.state().day) {
    wall_.start();
    QObject::connect(&c, &dravik::GameController::changed, &watch_, [this] { seen_(); });
  }
  double meanMs() const { return gaps_ > 0 ? double(totalMs_) / gaps_ : 0; }
  int gaps() const { return gaps_; }

 private:
  void seen_() {
    const std::int64_t day = c_.state().day;
    if (c_.clock().speed() != 4) {
      lastAt_ = -1;
    } else if (day != day_) {
      const qint64 now = wall_.elapsed();
      if (lastAt_ >= 0 && day == day_ + 1) {
        totalMs_ += now - lastAt_;
        ++gaps_;
      }
      lastAt_ = now;
    }
    day_ = day;
  }

  dravik::GameController& c_;
  QObject watch_;
  QElapsedTimer wall_;
  std::int64_t day_;
  qint64 lastAt_ = -1;
  qint64 totalMs_ = 0;
  int gaps_ = 0;
};

// A game event pauses the world while its dialog waits for the player: the tool closes the dialog, and the
// waiting events with it, or their next dialog would stand at once over the controls.
void _clearTheScreen(dravik::ProgramDriver& d, dravik::GameController& c) {
  c.stateForTests().pendingEvents.clear();
  for (dravik::DialogRoute* dialog : d.root().findChildren<dravik::DialogRoute*>())
    if (!dialog->closed()) dialog->close();
  dravik::ProgramDriver::run(300);
}

// Runs the open screen at the top speed for `seconds`, counting only the days and time run at that speed.
TopSpeed _topSpeed(dravik::ProgramDriver& d, dravik::GameController& c, int seconds) {
  if (!d.clickNamed(QStringLiteral("speed-4")) ||
      !dravik::ProgramDriver::waitFor([&] { return c.clock().speed() == 4; })) {
    std::fprintf(stderr, "idlecost: the speed button did not set the top speed\n");
    std::exit(1);
  }
  d.park();
  dravik::ProgramDriver::run(1000);
  if (gPaints) gPaints->counts.clear();
  QElapsedTimer wall;
  wall.start();
  const double cpu = _cpuSeconds();
  const DayGaps gaps(c);
  while (wall.elapsed() < seconds * 1000) {
    if (c.clock().speed() != 4) {
      _clearTheScreen(d, c);
      d.clickNamed(QStringLiteral("speed-4"));
      d.park();
      continue;
    }
    dravik::ProgramDriver::run(100);
  }
  const double share = (_cpuSeconds() - cpu) / (double(wall.elapsed()) / 1000.0) * 100.0;
  _clearTheScreen(d, c);
  return {.msPerDay = gaps.meanMs(), .days = gaps.gaps(), .share = share};
}

// Prints the span's figures; whether the day's length or the share is off.
bool _reportTopSpeed(const char* state, const TopSpeed& run, double limit) {
  const bool dayOff = run.msPerDay < 252 || run.msPerDay > 308;
  std::printf(
      "%-34s %6.1f %% of a core   (limit %.0f %%)%s; %.0f ms a day over %d days in a row (280 ms ± 10 "
      "%%)%s\n",
      state, run.share, limit, run.share > limit ? "  OVER" : "", run.msPerDay, run.days,
      dayOff ? "  OFF" : "");
  _listPaints();
  std::fflush(stdout);
  return dayOff || run.share > limit;
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 10;
  bool sound = false;
  bool paints = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--sound") == 0) {
      sound = true;
    } else if (std::strcmp(argv[i], "--paints") == 0) {
      paints = true;
    } else {
      std::fprintf(stderr, "usage: idlecost [--seconds N] [--sound] [--paints]\n");
      return 2;
    }
  }
  QTemporaryDir home;
  dravik::ProgramDriver::useFreshHome(home.path());
  if (!sound) qputenv("DRAVIK_TESTING", "1");
  QApplication app(argc, argv);
  dravik::setupApplication();
  PaintCounter counter;
  if (paints) {
    gPaints = &counter;
    app.installEventFilter(&counter);
  }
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
  // The walkthrough replayed over the paused game, on a card whose ring and arrow point at a control.
  d.controller()->guide().replayWalkthrough();
  if (!dravik::ProgramDriver::waitFor([&] { return d.find(QStringLiteral("tutorial-next")); }) ||
      !d.clickNamed(QStringLiteral("tutorial-next")) || !dravik::ProgramDriver::waitFor([&] {
        QWidget* arrow = d.find(QStringLiteral("tutorial-arrow"));
        return arrow && arrow->isVisible();
      })) {
    std::fprintf(stderr, "idlecost: the walkthrough did not point at its second control\n");
    return 1;
  }
  d.park();
  measure("paused game screen, walkthrough", 10);
  if (!d.clickNamed(QStringLiteral("tutorial-skip")) ||
      !dravik::ProgramDriver::waitFor([&] { return !d.find(QStringLiteral("tutorial-skip")); })) {
    std::fprintf(stderr, "idlecost: the walkthrough did not close\n");
    return 1;
  }
  d.park();
  const bool screenOff =
      _reportTopSpeed("game screen at speed 4", _topSpeed(d, *d.controller(), seconds), 25);
  if (!d.pause()) {
    std::fprintf(stderr, "idlecost: %s\n", qPrintable(d.failure()));
    return 1;
  }

  if (!d.openMapFromDock()) {
    std::fprintf(stderr, "idlecost: %s\n", qPrintable(d.failure()));
    return 1;
  }
  dravik::GameController* c = d.controller();
  if (!c || !c->selection().selectedProvince()) {
    std::fprintf(stderr, "idlecost: the map opened without the capital selected\n");
    return 1;
  }
  d.park();
  measure("paused map, capital selected", 15);

  const bool mapOff = _reportTopSpeed("map at speed 4", _topSpeed(d, *c, seconds), 35);
  return over || screenOff || mapOff ? 1 : 0;
}
