#include "smoke/program_driver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTimer>
#include <QWindow>

#include "app/kelvora_app.h"
#include "app/program_window.h"
#include "desktop/desktop_frame.h"
#include "features/game/game_screen.h"
#include "features/game/map_screen/map_screen.h"
#include "features/menu/country_select_screen.h"
#include "game/game_controller.h"
#include "smoke/x_input.h"
#include "ui/animation.h"
#include "ui/dialog_route.h"
#include "ui/game_sheet.h"
#include "ui/map/map_camera.h"
#include "ui/map/map_geometry.h"
#include "ui/map/world_map_view.h"
#include "ui/page_stack.h"

#include "data/world_atlas.h"

namespace dravik {
namespace {

bool _shownInWindow(const QWidget* w) {
  return w && w->isVisible() && w->window()->isVisible();
}

// Notes when the program takes in the release of a click: where the click's answer is timed from.
class ReleaseWatch : public QObject {
 public:
  ReleaseWatch() {
    clock.start();
    qApp->installEventFilter(this);
  }
  QElapsedTimer clock;
  qint64 releasedAt = -1;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease && releasedAt < 0) releasedAt = clock.elapsed();
    return false;
  }
};

QString _describe(const QWidget* w) {
  QStringList names;
  for (; w; w = w->parentWidget()) {
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) name += QLatin1Char('#') + w->objectName();
    names << name;
  }
  return names.isEmpty() ? QStringLiteral("nothing") : names.join(QStringLiteral(" < "));
}

}  // namespace

void ProgramDriver::useFreshHome(const QString& folder) {
  qputenv("HOME", folder.toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (folder + QStringLiteral("/config")).toLocal8Bit());
  qputenv("XDG_DATA_HOME", (folder + QStringLiteral("/data")).toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
}

ProgramDriver::ProgramDriver() : window_(makeProgramWindow()), releases_(std::make_unique<ReleaseWatch>()) {
  window_->move(0, 0);
  window_->show();
  waitFor([this] { return window_->windowHandle() && window_->windowHandle()->isExposed(); }, 10000);
  run(200);
}

ProgramDriver::~ProgramDriver() = default;

KelvoraApp& ProgramDriver::root() const {
  return rootOf(*window_);
}

bool ProgramDriver::waitFor(const std::function<bool()>& done, int ms) {
  if (done()) return true;
  // A real event loop that sleeps between events, so waiting costs no CPU of its own.
  QEventLoop loop;
  QElapsedTimer clock;
  clock.start();
  bool held = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    held = done();
    if (held || clock.elapsed() > ms) loop.quit();
  });
  poll.start();
  loop.exec();
  return held;
}

void ProgramDriver::run(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget* ProgramDriver::find(const QString& name) const {
  for (QWidget* w : window_->findChildren<QWidget*>(name))
    if (_shownInWindow(w)) return w;
  return nullptr;
}

void ProgramDriver::reveal(QWidget* widget) {
  // Rows a sheet adds after its first frame wait for the next layout pass for their place: taken
  // now, so the scroll goes where the control will stand rather than where it was made.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
    if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
      if (scroll->widget() && scroll->widget()->isAncestorOf(widget))
        scroll->ensureWidgetVisible(widget, 8, 40);
    }
  }
  run(30);
}

bool ProgramDriver::hover(QWidget* widget, std::optional<QPoint> at) {
  if (!_shownInWindow(widget)) return fail_(QStringLiteral("nothing shown to point at"));
  const QPoint global = widget->mapToGlobal(at.value_or(widget->rect().center()));
  if (!XInput::instance().moveTo(global)) return fail_(QStringLiteral("the X server took no pointer move"));
  run(50);
  return true;
}

QPoint ProgramDriver::standingAt(QWidget* widget, QPoint local) {
  const QPointer<QWidget> target(widget);
  QPoint global = widget->mapToGlobal(local);
  QElapsedTimer still;
  still.start();
  // 10 s at most: a loaded machine draws a slide's frames far apart.
  while (target && still.elapsed() < 10000) {
    run(30);
    if (!target) break;
    const QPoint now = target->mapToGlobal(local);
    if (now == global) return global;
    global = now;
  }
  if (target) std::printf("note: %s still moved after 10 s\n", qPrintable(_describe(target)));
  return global;
}

bool ProgramDriver::click(QWidget* widget, std::optional<QPoint> at) {
  if (!_shownInWindow(widget)) return fail_(QStringLiteral("nothing shown to click"));
  const QPoint local = at.value_or(widget->rect().center());
  // A live view may rebuild its controls while the pointer moves: then the
  // click goes to the control in the old one's place, and the old one is gone.
  const QPointer<QWidget> target(widget);
  const QString meant = _describe(widget);
  // A sheet still sliding in carries its controls along: the press would land on the control and the
  // release beside it, more often the slower the machine. Clicked once it stands still; rebuilt
  // meanwhile, clicked where it stood, as a player's click would be.
  const QPoint global = standingAt(widget, local);
  if (!XInput::instance().moveTo(global)) return fail_(QStringLiteral("the X server took no pointer move"));
  run(50);
  // The X server gives the click to whatever is on top there; a notice or card that came in over
  // the control is named in the log, where a click that opened nothing is looked into.
  if (QWidget* on = QApplication::widgetAt(global); target && on != target && !target->isAncestorOf(on))
    std::printf("note: a click meant for %s lands on %s\n", qPrintable(meant), qPrintable(_describe(on)));
  answerMs_.reset();
  const QImage before = timing_ ? grab() : QImage();
  static_cast<ReleaseWatch*>(releases_.get())->releasedAt = -1;
  const PlacedChain placed = placedChain_(target);
  if (!XInput::instance().click()) return fail_(QStringLiteral("the X server took no click"));
  if (timing_) timeAnswer_(before);
  run(30);
  checkStillThere_(placed, meant);
  return true;
}

// ---- What the pointer rests on after a click ----------------------------------------------------
// A click that adds or drops a row above the control it pressed, or scrolls the view it stands in,
// moves that control from under the pointer: the player's next click lands on another. A sheet, a
// drawer or a page sliding as a whole is not such a move: they are placed by hand, not by a layout
// or a scroll.

ProgramDriver::PlacedChain ProgramDriver::placedChain_(QWidget* target) const {
  PlacedChain chain;
  for (QWidget* w = target; w && w != window_.get(); w = w->parentWidget()) {
    QScrollBar* bar = nullptr;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) bar = area->verticalScrollBar();
    const bool holder = qobject_cast<SheetRoute*>(w) || qobject_cast<DialogRoute*>(w) ||
                        qobject_cast<PageStack*>(w->parentWidget());
    chain.push_back(
        {w, w->pos(), bar ? bar->value() : 0, w->mapToGlobal(QPoint(0, 0)), w->objectName(), holder});
  }
  return chain;
}

void ProgramDriver::checkStillThere_(const PlacedChain& before, const QString& meant) {
  if (before.empty()) return;
  // The moves a click starts land within a turn or two of the event loop.
  run(120);
  // The sheet, dialog or page the control stood in is still on screen: a click that closed it or turned
  // to another page moved nothing.
  for (const Placed& p : before)
    if (p.holder && (!p.widget || !p.widget->isVisible())) return;
  QPointer<QWidget> target = before.front().widget;
  const QString name = before.front().name;
  if ((!target || !target->isVisible()) && !name.isEmpty()) {
    // Rebuilt: the control of that name drawn in its place, under the nearest of its holders still shown.
    QWidget* around = nullptr;
    for (const Placed& p : before)
      if (p.widget && p.widget->isVisible() && p.widget != before.front().widget) {
        around = p.widget;
        break;
      }
    target = nullptr;
    if (around)
      for (QWidget* w : around->findChildren<QWidget*>(name))
        if (_shownInWindow(w)) {
          target = w;
          break;
        }
    if (!target) return;
    if (target->mapToGlobal(QPoint(0, 0)) == before.front().onScreen) return;
    const QString line = meant.section(QStringLiteral(" < "), 0, 0) +
                         QStringLiteral(": drawn anew %1,%2 away")
                             .arg(target->mapToGlobal(QPoint(0, 0)).x() - before.front().onScreen.x())
                             .arg(target->mapToGlobal(QPoint(0, 0)).y() - before.front().onScreen.y());
    std::printf("jump: %s\n", qPrintable(line));
    jumps_.push_back(line);
    return;
  }
  if (!target || !_shownInWindow(target) || target->mapToGlobal(QPoint(0, 0)) == before.front().onScreen)
    return;
  for (const Placed& p : before) {
    QWidget* w = p.widget;
    if (!w || !w->isVisible()) return;
    QString why;
    QWidget* parent = w->parentWidget();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w);
        area && area->verticalScrollBar()->value() != p.scroll)
      why = QStringLiteral("scrolled by %1").arg(area->verticalScrollBar()->value() - p.scroll);
    else if (w->pos() != p.pos && parent && parent->layout() && parent->layout()->indexOf(w) >= 0)
      why = QStringLiteral("moved by its layout by %1,%2")
                .arg(w->pos().x() - p.pos.x())
                .arg(w->pos().y() - p.pos.y());
    if (why.isEmpty()) continue;
    const QString line = meant.section(QStringLiteral(" < "), 0, 0) + QStringLiteral(": ") +
                         _describe(w).section(QStringLiteral(" < "), 0, 0) + QStringLiteral(" ") + why;
    std::printf("jump: %s\n", qPrintable(line));
    jumps_.push_back(line);
    return;
  }
}

bool ProgramDriver::clickNamed(const QString& name) {
  QWidget* w = find(name);
  if (!w) return fail_(QStringLiteral("no visible ") + name);
  reveal(w);
  // Found again: a live view may have rebuilt the control while it was scrolled into view.
  w = find(name);
  if (!w) return fail_(QStringLiteral("no visible ") + name);
  return click(w);
}

bool ProgramDriver::press(const QString& key) {
  if (!XInput::instance().tap(key)) return fail_(QStringLiteral("the X server took no key ") + key);
  run(50);
  return true;
}

QString ProgramDriver::underPointer() const {
  return _describe(QApplication::widgetAt(QCursor::pos()));
}

void ProgramDriver::park() {
  // The window's top corner on the end side: the top bar's empty margin.
  const QPoint corner = window_->mapToGlobal(QPoint(window_->isRightToLeft() ? 2 : window_->width() - 3, 2));
  XInput::instance().moveTo(corner);
  run(50);
}

QImage ProgramDriver::grab() const {
  QScreen* screen = window_->screen();
  return screen ? screen->grabWindow(window_->winId()).toImage() : QImage();
}

double ProgramDriver::changedShare(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.isNull()) return 1;
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  // Timing a click grabs and compares the window every few ms on the program's own thread, which
  // waits meanwhile: most rows of two such grabs are alike, and are passed over whole.
  const int width = x.width();
  const std::size_t rowBytes = sizeof(QRgb) * static_cast<std::size_t>(width);
  qint64 changed = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    if (std::memcmp(p, q, rowBytes) == 0) continue;
    for (int col = 0; col < width; ++col) changed += p[col] != q[col];
  }
  return double(changed) / (double(x.width()) * x.height());
}

void ProgramDriver::timeAnswer_(const QImage& before) {
  const auto& watch = *static_cast<ReleaseWatch*>(releases_.get());
  QElapsedTimer bound;
  bound.start();
  while (bound.elapsed() < 2000) {
    run(2);
    if (watch.releasedAt < 0) continue;
    // Timed before the grab: the X server answers it with what was on screen then.
    const qint64 at = watch.clock.elapsed();
    if (changedShare(before, grab()) > 0.002) {
      answerMs_ = static_cast<int>(at - watch.releasedAt);
      return;
    }
  }
}

void ProgramDriver::noteAnswer(const QString& what) {
  if (answerMs_) answers_.emplace_back(what, *answerMs_);
}

QString ProgramDriver::answersReport(int slowMs) const {
  if (answers_.empty()) return QStringLiteral("click → first changed frame: nothing timed\n");
  std::vector<int> ms;
  for (const auto& [what, answer] : answers_) ms.push_back(answer);
  std::sort(ms.begin(), ms.end());
  const int median = ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
  // Every entry in the order it was clicked, the slow ones marked, so one run's figures can be set
  // beside another's line by line.
  QString out = QStringLiteral("click → first changed frame, each entry:\n");
  int slow = 0;
  for (const auto& [what, answer] : answers_) {
    const bool over = answer > slowMs;
    slow += over;
    out += QStringLiteral("  %1 ms %2 %3\n")
               .arg(answer, 5)
               .arg(over ? QLatin1Char('!') : QLatin1Char(' '))
               .arg(what);
  }
  out +=
      QStringLiteral("click → first changed frame over %1 clicks: median %2 ms, max %3 ms, %4 over %5 ms\n")
          .arg(ms.size())
          .arg(median)
          .arg(ms.back())
          .arg(slow)
          .arg(slowMs);
  return out;
}

bool ProgramDriver::fail_(const QString& why) {
  failure_ = why;
  return false;
}

GameScreen* ProgramDriver::gameScreen() const {
  return qobject_cast<GameScreen*>(root().pages().top());
}

GameController* ProgramDriver::controller() const {
  GameScreen* screen = root().findChild<GameScreen*>();
  return screen ? screen->controller() : nullptr;
}

MapScreen* ProgramDriver::mapScreen() const {
  return qobject_cast<MapScreen*>(root().pages().top());
}

CountrySelectScreen* ProgramDriver::openSelection(bool medieval) {
  auto failed = [this](const QString& why) -> CountrySelectScreen* {
    fail_(why);
    return nullptr;
  };
  // The menu first loads the atlas behind its splash; back from a game it still shows the offline entries.
  if (!waitFor(
          [this] { return find(QStringLiteral("mode-offline")) || find(QStringLiteral("mode-medieval")); },
          60000))
    return failed(QStringLiteral("the main menu never offered the offline mode"));
  if (find(QStringLiteral("mode-offline")) && !clickNamed(QStringLiteral("mode-offline"))) return nullptr;
  if (medieval) {
    if (!waitFor([this] { return find(QStringLiteral("mode-medieval")); }))
      return failed(QStringLiteral("no 1200 campaign after the offline mode"));
    if (!clickNamed(QStringLiteral("mode-medieval"))) return nullptr;
    // The page waits for the world of 1200 before its button picks a kingdom.
    if (!waitFor(
            [this] {
              QWidget* pick = find(QStringLiteral("medieval-pick"));
              return pick && pick->isEnabled();
            },
            60000))
      return failed(QStringLiteral("the 1200 page never offered to pick a kingdom"));
    if (!clickNamed(QStringLiteral("medieval-pick"))) return nullptr;
  } else {
    if (!waitFor([this] { return find(QStringLiteral("menu-new-campaign")); }))
      return failed(QStringLiteral("no new campaign after the offline mode"));
    noteAnswer(QStringLiteral("mode-offline"));
    if (!clickNamed(QStringLiteral("menu-new-campaign"))) return nullptr;
    if (!waitFor([this] { return find(QStringLiteral("choose-country")); }))
      return failed(QStringLiteral("the new-game screen did not open"));
    noteAnswer(QStringLiteral("menu-new-campaign"));
    if (!clickNamed(QStringLiteral("choose-country"))) return nullptr;
  }
  CountrySelectScreen* select = nullptr;
  if (!waitFor([&] {
        select = qobject_cast<CountrySelectScreen*>(root().pages().top());
        return select && find(QStringLiteral("country-select-map"));
      }))
    return failed(QStringLiteral("the country selection did not open"));
  noteAnswer(medieval ? QStringLiteral("medieval-pick") : QStringLiteral("choose-country"));
  run(400);  // the map's first frames
  return select;
}

bool ProgramDriver::startCampaign(const std::string& countryId) {
  CountrySelectScreen* select = openSelection(false);
  return select && startFromSelection_(*select, countryId);
}

bool ProgramDriver::startMedievalCampaign(const std::string& countryId) {
  CountrySelectScreen* select = openSelection(true);
  return select && startFromSelection_(*select, countryId);
}

bool ProgramDriver::tapOnSelection(CountrySelectScreen& select, const std::string& countryId,
                                   const std::function<void()>& heard) {
  // A tap on the country's label point on the selection map, as a player would find it.
  auto* map = static_cast<WorldMapView*>(find(QStringLiteral("country-select-map")));
  const WorldAtlas& atlas = map->geometry().atlas();
  const auto it = atlas.indexById.find(countryId);
  if (it == atlas.indexById.end()) return fail_(QStringLiteral("no such country in the atlas"));
  const CountryDef& country = atlas.countries[static_cast<std::size_t>(it->second)];
  QPointF world(country.labelX, country.labelY);
  const int hit = map->geometry().hitTest(world);
  if (hit < 0 || atlas.provinces[static_cast<std::size_t>(hit)].country != countryId) {
    // The label lies over water or a neighbour: the capital's middle instead.
    world = map->geometry().bounds()[static_cast<std::size_t>(country.capitalProvince)].center();
  }
  const QPoint at = select.camera().toScreen(world).toPoint();
  if (!click(map, at)) return false;
  if (heard) heard();
  if (!waitFor([&] { return select.selected() == it->second && find(QStringLiteral("dossier-start")); },
               5000))
    return fail_(QStringLiteral("the tap on the map did not select the country"));
  noteAnswer(QStringLiteral("selection map: ") + QString::fromStdString(countryId));
  return true;
}

bool ProgramDriver::startFromSelection_(CountrySelectScreen& select, const std::string& countryId) {
  if (!tapOnSelection(select, countryId)) return false;
  if (!clickNamed(QStringLiteral("dossier-start"))) return false;
  if (!waitFor([this] { return gameScreen() != nullptr; }, 60000))
    return fail_(QStringLiteral("the game screen did not open"));
  noteAnswer(QStringLiteral("dossier-start"));
  run(300);
  // A first run starts with the walkthrough; the smoke test plays past it.
  if (QWidget* skip = find(QStringLiteral("tutorial-skip"))) {
    click(skip);
    waitFor([this] { return !find(QStringLiteral("tutorial-skip")); });
  }
  return true;
}

bool ProgramDriver::pause() {
  if (!clickNamed(QStringLiteral("speed-0"))) return false;
  if (!waitFor([this] { return controller() && controller()->clock().speed() == 0; }))
    return fail_(QStringLiteral("the pause button did not pause"));
  return true;
}

bool ProgramDriver::openMapFromDock() {
  if (!clickNamed(QStringLiteral("dock-map"))) return false;
  if (!waitFor([this] { return mapScreen() && !mapScreen()->fade().isAnimating(); }))
    return fail_(QStringLiteral("the map did not open from the dock"));
  run(300);
  return true;
}

}  // namespace dravik
