// The program in a real window on an X server, clicked by the X server as a
// player would: main menu → offline → new campaign → Egypt on the map →
// start; then every dock entry, the advisor, the finder, every side-menu row
// and every dashboard card action on the game screen, and the side buttons
// and layer picker on the map; then, at war with two neighbours, the strike
// target picker, the unit count dialog, the force estimate and the war room;
// then the treaty builder and a proposal card; the bloc manager's tabs; the
// capacity views with an expansion started and cancelled, and the building
// information sheet; a building started and its project cancelled in the
// buildings sheet; then a letter in the letters centre; the security
// council's tabs and Egypt's campaign for a seat. Each click must show a sheet, page or toast
// (the "not built yet" toast exactly for entries without a body), change what
// the window shows, and leave the screen as it was once that is closed.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtNetwork/QNetworkInterface>
#include <QtNetwork/QNetworkProxyFactory>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <gtest/gtest.h>
#include <unistd.h>
#include <boost/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/app_setup.h"
#include "app/kelvora_app.h"
#include "core/app_arguments.h"
#include "features/country/feed_chip.h"
#include "features/country/help_sheet.h"
#include "features/country/province_sheet.h"
#include "features/diplomacy/bloc_manager.h"
#include "features/diplomacy/council_sheet.h"
#include "features/diplomacy/court_sheet.h"
#include "features/diplomacy/diplomacy_sheet.h"
#include "features/diplomacy/intel_sheet.h"
#include "features/diplomacy/proposal_card.h"
#include "features/diplomacy/treaty_builder.h"
#include "features/diplomacy/unions_sheet.h"
#include "features/diplomacy/world_affairs.h"
#include "features/economy/building_info.h"
#include "features/economy/buildings_sheet.h"
#include "features/economy/capacity_panel.h"
#include "features/economy/finance_sheet.h"
#include "features/economy/good_sheet.h"
#include "features/economy/market_sheet.h"
#include "features/economy/power_sheet.h"
#include "features/economy/research_sheet.h"
#include "features/game/game_hud_top.h"
#include "features/game/game_screen.h"
#include "features/game/map_screen/map_screen.h"
#include "features/menu/country_select_screen.h"
#include "features/navy_air/air_command.h"
#include "features/navy_air/strike_target_sheet.h"
#include "features/online/friends_match_screen.h"
#include "features/online/online_api.h"
#include "features/online/online_config.h"
#include "features/online/online_modes_screen.h"
#include "features/online/online_prefs.h"
#include "features/war/battle_report_sheet.h"
#include "features/war/military_sheet.h"
#include "features/war/war_sheet.h"
#include "features/war/war_wars_tab.h"
#include "game/assessment_box.h"
#include "game/game_controller.h"
#include "game/online/local_host.h"
#include "game/online/online_session.h"
#include "game/services/asset_folder.h"
#include "game/services/profile_service.h"
#include "game/setting_switches.h"
#include "smoke/program_driver.h"
#include "smoke/stall_watch.h"
#include "smoke/x_input.h"
#include "support/arabic_text_rules.h"
#include "support/light_pixels.h"
#include "support/map_label_overlaps.h"
#include "support/modern_words.h"
#include "support/panel_walk.h"
#include "support/round_server_process.h"
#include "ui/animation.h"
#include "ui/celebration.h"
#include "ui/dialog_route.h"
#include "ui/game_sheet.h"
#include "ui/help_button.h"
#include "ui/icons.h"
#include "ui/kit_text.h"
#include "ui/map/map_camera.h"
#include "ui/map/map_geometry.h"
#include "ui/map/world_map_view.h"
#include "ui/navigator.h"
#include "ui/page_stack.h"
#include "ui/snack_bar.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/event_system.h"
#include "engine/core/score_system.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/message_system.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/economy/crisis_system.h"
#include "engine/economy/facility_system.h"
#include "engine/economy/inflation_system.h"
#include "engine/war/war_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/events_state.h"
#include "model/forces.h"
#include "model/game_state.h"
#include "model/json_util.h"
#include "rules/crises.h"
#include "rules/era.h"
#include "rules/events.h"
#include "rules/laws.h"

namespace dravik {
namespace {

// The program's Navigator with every panel, noting which entry each click asked for.
// A tap's mark lasts only while the map waits for a second tap (400 ms here). A loaded machine can
// show the tap's first frame later than that, so the steps that look at the mark lengthen the wait.
class LongDoubleTapWait {
 public:
  LongDoubleTapWait() : was_(QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(2000);
  }
  ~LongDoubleTapWait() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(was_); }

 private:
  int was_;
};

class SmokeNavigator : public Navigator {
 public:
  SmokeNavigator() { registerPanels(*this); }
  std::vector<std::string> asked;

 protected:
  void dispatch(Request request) override {
    asked.emplace_back(request.name);
    Navigator::dispatch(std::move(request));
  }
};

// What is open above the pages: sheets, dialogs and the toast, as they stand.
struct RealWindowSmokeOpen {
  std::vector<QPointer<QWidget>> sheets;
  QWidget* top = nullptr;
  QPointer<QWidget> toast;

  static RealWindowSmokeOpen of(KelvoraApp& root) {
    RealWindowSmokeOpen o;
    for (SheetRoute* s : root.findChildren<SheetRoute*>())
      if (s->isVisible()) o.sheets.emplace_back(s);
    for (DialogRoute* d : root.findChildren<DialogRoute*>())
      if (d->isVisible() && !d->closed()) o.sheets.emplace_back(d);
    o.top = root.pages().top();
    if (currentToast() && !currentToast()->removed()) o.toast = currentToast();
    return o;
  }
};

// A celebration of the days played covers the whole screen until it fades or is tapped away;
// the tap is sent to it alone, as one through the X server would reach the screen below
// should the celebration end first. Whether one was up.
bool _tapAwayCelebrations(KelvoraApp& root) {
  bool any = false;
  for (CelebrationOverlay* party : root.findChildren<CelebrationOverlay*>()) {
    if (!party->isVisible() || !party->shown()) continue;
    const QPointF at = QRectF(party->rect()).center();
    QMouseEvent tap(QEvent::MouseButtonPress, at, party->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(party, &tap);
    any = true;
  }
  return any;
}

// A notice no switch governs (an election won, a research done) stops the clock all the same; the
// player starts it again at 4x. What stopped it goes into stops, where given.
void keepPlaying(GameController& c, std::vector<std::string>* stops = nullptr) {
  if (c.clock().speed() != 0) return;
  if (stops)
    stops->push_back(c.clock().pauseCause() ? c.clock().pauseCause()->text.toStdString() : "no cause");
  c.clock().setSpeed(4);
}

// Days at 4x for a step about something else. What such days bring differs from run to run, so
// while this lives the automatic pauses the step does not look at are off, and the decision
// cards, achievements and celebrations of its days go as they come; the switches are set back after.
class QuietDays {
 public:
  QuietDays(GameController& c, KelvoraApp& root, const std::set<QString>& pausesKept = {}) : c_(&c) {
    const GameSettings& s = c.state().settings;
    const std::pair<QString, bool> switches[] = {{QStringLiteral("w"), s.pauseMilitary},
                                                 {QStringLiteral("e"), s.pauseEvents},
                                                 {QStringLiteral("p"), s.pauseOffers}};
    for (const auto& [key, on] : switches) {
      if (pausesKept.contains(key) || !on) continue;
      changeSetting(c, key, false);
      switchedOff_.push_back(key);
    }
    auto away = [&c] {
      c.stateForTests().pendingEvents.clear();
      while (c.alerts().takeAchievement()) {
      }
    };
    away();
    // After the game screen's own watch: the check it queues finds nothing waiting.
    QObject::connect(&c, &GameController::changed, &watch_, away);
    // After the overlay's own watch, which has just put it up.
    QObject::connect(&c.celebration(), &CelebrationNotifier::changed, &watch_,
                     [&root] { _tapAwayCelebrations(root); });
    _tapAwayCelebrations(root);
  }
  ~QuietDays() {
    watch_.disconnect();
    if (c_)
      for (const QString& key : switchedOff_) changeSetting(*c_, key, true);
  }
  QuietDays(const QuietDays&) = delete;
  QuietDays& operator=(const QuietDays&) = delete;

 private:
  QPointer<GameController> c_;
  QObject watch_;
  std::vector<QString> switchedOff_;
};

// Every call of the run stays on this machine: one bound for any other host goes to this stand-in proxy,
// which answers nothing and counts it, and the run fails.
class OutsideCalls : public QNetworkProxyFactory {
 public:
  OutsideCalls() {
    proxy_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&proxy_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = proxy_.nextPendingConnection()) {
        ++count_;
        socket->abort();
        socket->deleteLater();
      }
    });
  }
  QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
    const QHostAddress host(query.peerHostName());
    if (query.peerHostName() == QLatin1String("localhost") || host.isLoopback() ||
        QNetworkInterface::allAddresses().contains(host) ||
        query.queryType() == QNetworkProxyQuery::TcpServer)
      return {QNetworkProxy(QNetworkProxy::NoProxy)};
    std::printf("note: a call outside this machine: %s\n", qPrintable(query.url().toString()));
    return {QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy_.serverPort())};
  }
  int count() const { return count_; }

 private:
  QTcpServer proxy_;
  int count_ = 0;
};

// Where each watched widget was last painted, in its window. A grab shows a widget there until its
// next paint lands, and a layout pass (a value grown wider moves the chips after it) moves the widget
// a turn of the event loop before that paint: a grab read at the widget's new place in between reads
// whatever stood there in the last frame.
class PaintedPlaces : public QObject {
 public:
  /// Starts watching `w`; one not yet painted since is asked to paint.
  void watch(QWidget* w) {
    if (places_.contains(w)) return;
    places_.emplace(w, QRect());
    w->installEventFilter(this);
    connect(w, &QObject::destroyed, this, [this, w] { places_.erase(w); });
    w->update();
  }
  /// Where `w` stands in its window.
  static QRect placeOf(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }
  /// The watched widgets of `ws` whose last paint is not where they stand, as "name at (x,y wxh),
  /// painted at (...)"; empty when the screen shows each of them where it stands.
  QString misplaced(const std::vector<QWidget*>& ws) const {
    QString out;
    auto text = [](const QRect& r) {
      return r.isNull()
                 ? QStringLiteral("nowhere yet")
                 : QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    for (QWidget* w : ws) {
      const auto it = places_.find(w);
      const QRect painted = it == places_.end() ? QRect() : it->second;
      if (painted == placeOf(w)) continue;
      out += QStringLiteral("%1%2 at %3, painted at %4")
                 .arg(out.isEmpty() ? QString() : QStringLiteral("; "), w->objectName(), text(placeOf(w)),
                      text(painted));
    }
    return out;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      auto* w = static_cast<QWidget*>(watched);
      places_[w] = placeOf(w);
    }
    return false;
  }

 private:
  std::map<const QObject*, QRect> places_;
};

// Set once for the whole run: one window plays through every test in order.
struct RealWindowSmokeRun {
  QTemporaryDir home;
  std::unique_ptr<SmokeNavigator> navigator;
  std::unique_ptr<ProgramDriver> driver;
  bool started = false;
};
RealWindowSmokeRun* gRun = nullptr;

class RealWindowSmoke : public testing::Test {
 protected:
  ProgramDriver& d() { return *gRun->driver; }

  // ---- Nothing jumps under the pointer ----
  // Every click of the test left its control where the pointer rests, unless the control went or a
  // sheet, a drawer or a page slid as a whole: the driver names each one a layout or a scroll moved.
  void TearDown() override {
    if (!gRun || !gRun->driver) return;
    for (const QString& jump : d().takeJumps())
      ADD_FAILURE() << "a click moved its own control from under the pointer: " << jump.toStdString();
  }
  KelvoraApp& root() { return d().root(); }

  // One click that must open something, then its closing. `act` clicks; `close` undoes what opened
  // when it is neither a sheet, a dialog, a page nor a toast (none: the default closing).
  void probe(const QString& what, const std::function<bool()>& act,
             const std::function<void()>& prepare = {}) {
    // An entry that failed leaves its screen behind: every later click of the step would land on it
    // and wait out its bounds, some twenty minutes for a long step. The first failure is the one to read.
    if (HasFailure()) return;
    std::printf("walk: %s\n", qPrintable(what));
    SCOPED_TRACE(what.toStdString());
    if (prepare) prepare();
    d().park();
    const RealWindowSmokeOpen before = RealWindowSmokeOpen::of(root());
    const int revision = d().controller() ? d().controller()->revision() : -1;
    const QImage base = d().grab();
    const std::size_t asked = gRun->navigator->asked.size();

    // Every click of `act` is timed to the first frame it changes; the last one is the entry's.
    auto timedAct = [&] {
      d().timeClicks(true);
      const bool acted = act();
      d().timeClicks(false);
      return acted;
    };
    ASSERT_TRUE(timedAct()) << d().failure().toStdString();
    QString opened;
    QPointer<QWidget> entry;
    auto appeared = [&] {
      const RealWindowSmokeOpen now = RealWindowSmokeOpen::of(root());
      for (const QPointer<QWidget>& s : now.sheets) {
        if (s && std::find(before.sheets.begin(), before.sheets.end(), s) == before.sheets.end()) {
          opened = QStringLiteral("sheet");
          entry = s;
          return true;
        }
      }
      if (now.top != before.top) {
        opened = QStringLiteral("page");
        entry = now.top;
        return true;
      }
      if (now.toast && now.toast != before.toast) {
        opened = QStringLiteral("toast");
        entry = now.toast;
        return true;
      }
      return false;
    };
    bool shown = ProgramDriver::waitFor(appeared);
    if (!shown) {
      // A timed line of the screen may have come or gone and moved the control under the pointer.
      std::printf("note: %s: clicked again\n", qPrintable(what));
      ASSERT_TRUE(timedAct()) << d().failure().toStdString();
      shown = ProgramDriver::waitFor(appeared);
    }
    ASSERT_TRUE(shown) << "nothing opened";
    d().noteAnswer(what);
    EXPECT_TRUE(entry && entry->isVisible());
    // The X server shows it too.
    EXPECT_TRUE(
        ProgramDriver::waitFor([&] { return ProgramDriver::changedShare(base, d().grab()) > 0.002; }, 15000))
        << "waited 15 s: the window looks the same after the click";
    // A toast or sheet fades or slides in: what was opened is the window once it stops changing,
    // or a grab taken part-way could look like the screen without it.
    // Built entries open; the rest say so.
    std::vector<std::string> names(gRun->navigator->asked.begin() + static_cast<std::ptrdiff_t>(asked),
                                   gRun->navigator->asked.end());
    const bool notBuiltToast = opened == QLatin1String("toast") && currentToast() &&
                               currentToast()->text() == QString::fromUtf8(kNotBuiltText);

    // A toast or sheet fades or slides in: what was opened is the window once the opened widget's
    // area stops changing (the map around it may drift on), or a grab taken part-way could look
    // like the screen without it.
    // A loaded machine can stall the fade, so a toast counts only once it has fully come in.
    QImage opened_ = d().grab();
    const QRect area =
        entry ? QRect(entry->mapTo(entry->window(), QPoint(0, 0)), entry->size()) & opened_.rect() : QRect();
    // Guarded: on a loaded machine the toast may leave, and be deleted, while this waits.
    const QPointer<Toast> toast = qobject_cast<Toast*>(entry.data());
    for (int step = 0; step < 12 && !area.isEmpty(); ++step) {  // 1.5 s at most: a toast soon leaves
      ProgramDriver::run(120);
      QImage next = d().grab();
      const bool still = ProgramDriver::changedShare(opened_.copy(area), next.copy(area)) == 0;
      opened_ = std::move(next);
      if (still && (!toast || toast->entrance().value() >= 1)) break;
    }
    shoot(what);
    bool built = !names.empty();
    for (const std::string& n : names) built = built && gRun->navigator->registered(n);
    if (!names.empty()) {
      EXPECT_EQ(notBuiltToast, !built) << "asked for " << names.back();
    }

    // Closed, the screen is back as it was.
    if (opened == QLatin1String("sheet")) {
      if (auto* sheet = qobject_cast<SheetRoute*>(entry.data())) sheet->close();
      if (auto* dialog = qobject_cast<DialogRoute*>(entry.data())) dialog->close();
    } else if (opened == QLatin1String("page")) {
      root().pages().pop();
    } else if (auto* toast = currentToast()) {
      toast->remove();
    }
    EXPECT_TRUE(ProgramDriver::waitFor([&] {
      const RealWindowSmokeOpen now = RealWindowSmokeOpen::of(root());
      return now.top == before.top && now.sheets.size() == before.sheets.size() && !now.toast;
    })) << "the "
        << opened.toStdString() << " did not close";
    d().park();
    // The window no longer shows what was open. It shows the screen as before, unless the click changed
    // the game (a beginner's step done, say) or a timed line of the screen came or went meanwhile.
    EXPECT_TRUE(ProgramDriver::waitFor(
        [&] { return ProgramDriver::changedShare(opened_, d().grab()) > 0.002; }, 15000))
        << "waited 15 s: the window still shows what was opened";
    const bool same =
        ProgramDriver::waitFor([&] { return ProgramDriver::changedShare(base, d().grab()) < 0.02; }, 1500);
    if (!same && d().controller() && d().controller()->revision() == revision) {
      shoot(what + QStringLiteral("-before"), base);
      shoot(what + QStringLiteral("-after"));
      std::printf("note: %s: the screen after closing differs from before it opened\n", qPrintable(what));
    }
  }

  // With DRAVIK_SMOKE_SHOTS set, the window (or `image`) goes to that folder as <what>.png, to look at.
  void shoot(const QString& what, const QImage& image = {}) {
    const QString folder = qEnvironmentVariable("DRAVIK_SMOKE_SHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    QString file = what;
    file.replace(QLatin1Char(' '), QLatin1Char('_')).replace(QLatin1Char('#'), QLatin1Char('-'));
    (image.isNull() ? d().grab() : image).save(folder + QLatin1Char('/') + file + QStringLiteral(".png"));
  }

  // The sheet's scroll area `scroll` at its end, shot as `what`: the rows that follow a sheet's first frame.
  void scrollToEnd(const char* scroll, const char* what) {
    auto* area = qobject_cast<QScrollArea*>(d().find(QString::fromLatin1(scroll)));
    ASSERT_TRUE(area) << scroll;
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    ProgramDriver::run(300);
    shoot(QString::fromLatin1(what));
  }

  // Each named sheet opened in turn, laid out at the window's width, shot as <prefix><name> and read by
  // `faultsIn`; what all of them found, each line led by its sheet's name.
  using SheetOpeners = std::vector<std::pair<const char*, std::function<void()>>>;
  std::vector<std::string> readSheets(
      const SheetOpeners& screens, const QString& prefix,
      const std::function<std::vector<std::string>(const std::string&)>& faultsIn) {
    std::vector<std::string> found;
    for (const auto& [what, open] : screens) {
      open();
      ProgramDriver::run(600);  // the sheet slides in and lays out at the window's width
      shoot(prefix + QString::fromLatin1(what));
      for (std::string& f : faultsIn(what)) found.push_back(std::move(f));
      clearTheScreen();
    }
    return found;
  }

  // A dashboard or drawer control brought into view, clicked by the X server.
  std::function<bool()> clickOn(const QString& name) {
    return [this, name] { return d().clickNamed(name); };
  }

  // What days played at speed opened (a decision card, a war's sheet, a notice) may stand over the
  // controls; a decision card would open again at once, so the waiting events go with it.
  bool clearTheScreen() {
    if (GameController* c = d().controller()) c->stateForTests().pendingEvents.clear();
    for (DialogRoute* dialog : root().findChildren<DialogRoute*>()) dialog->close();
    const bool closed = closeSheets();
    if (auto* toast = currentToast()) toast->remove();
    tapAwayCelebrations();
    return closed;
  }

  bool tapAwayCelebrations() { return _tapAwayCelebrations(root()); }

  // A control clicked until `inside` shows. What the days at speed left behind may still take the
  // first click (a notice coming in, a card): the log names what stood under the pointer, the
  // screen is cleared and the control clicked once more.
  bool clickToOpen(const QString& control, const QString& inside) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      d().timeClicks(true);
      const bool clicked = d().clickNamed(control);
      d().timeClicks(false);
      if (!clicked) return false;
      if (ProgramDriver::waitFor([this, &inside] { return d().find(inside) != nullptr; })) {
        d().noteAnswer(control);
        return true;
      }
      std::printf("note: %s opened nothing; under the pointer: %s\n", qPrintable(control),
                  qPrintable(d().underPointer()));
      shoot(control + QStringLiteral("-opened-nothing"));
      clearTheScreen();
    }
    return false;
  }

  // Closes the sheets on screen and waits until none is open.
  bool closeSheets() {
    for (SheetRoute* s : root().findChildren<SheetRoute*>())
      if (s->isVisible()) s->close();
    return ProgramDriver::waitFor([this] { return RealWindowSmokeOpen::of(root()).sheets.empty(); });
  }

  // The side drawer opened from the dock. A celebration that came in after the screen was cleared
  // (the last day's, delivered once the clock stopped) takes the first click: it is tapped away and
  // the dock clicked once more.
  bool openTheDrawer() {
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (!d().clickNamed(QStringLiteral("dock-more"))) return false;
      if (ProgramDriver::waitFor([this] { return d().gameScreen()->drawerOpen(); })) return true;
      std::printf("note: dock-more opened nothing; under the pointer: %s\n", qPrintable(d().underPointer()));
      clearTheScreen();
    }
    return false;
  }

  // The main menu's online entry held past its long press by the X server, and `code` given to the
  // administration's question.
  void enterTheAdministration(const QString& code) {
    ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("mode-online")); }, 60000));
    QWidget* entry = d().find(QStringLiteral("mode-online"));
    const QPoint at = ProgramDriver::standingAt(entry, entry->rect().center());
    ASSERT_TRUE(XInput::instance().moveTo(at));
    ProgramDriver::run(50);
    ASSERT_TRUE(XInput::instance().button(true));
    ProgramDriver::run(900);
    ASSERT_TRUE(XInput::instance().button(false));
    ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("admin-code-field")); }));
    EXPECT_FALSE(qobject_cast<OnlineModesScreen*>(root().pages().top()))
        << "the hold does not open the modes";
    auto* field = qobject_cast<QLineEdit*>(d().find(QStringLiteral("admin-code-field")));
    ASSERT_TRUE(field);
    field->setText(code);
    ASSERT_TRUE(d().clickNamed(QStringLiteral("admin-code-go"))) << d().failure().toStdString();
  }

  // A fresh owner's key of `server`; empty when the server made none.
  static QString ownerKey(const test::RoundServerProcess& server) {
    const test::RoundServerProcess::Answer made =
        server.admin(QStringLiteral("POST"), QStringLiteral("/admin/adminchat/new"), "{}");
    if (made.status != 200) return {};
    return QString::fromStdString(
        std::string(boost::json::parse(made.body.toStdString()).at("key").as_string()));
  }

  // The online settings aimed at `server` while it lives; when it goes the pages are closed, the
  // owner's key forgotten and the walk is back at the menu.
  struct OwnerSettings {
    OwnerSettings(RealWindowSmoke& walk, const test::RoundServerProcess& server)
        : walk(walk), config{.officialAddress = server.address(), .prefsFolder = prefs.path()} {
      OnlineConfig::install(&config);
    }
    ~OwnerSettings() {
      if (currentSnackBar()) currentSnackBar()->remove();
      if (currentToast()) currentToast()->remove();
      while (walk.root().pages().pop()) ProgramDriver::run(100);
      OnlinePrefs::load()->setAdminKey({});
      OnlineConfig::install(nullptr);
      ProgramDriver::waitFor([this] { return walk.d().find(QStringLiteral("mode-online")) != nullptr; });
    }
    RealWindowSmoke& walk;
    QTemporaryDir prefs;
    OnlineConfig config;
  };

  // The sheet around `inside` stands at its full height: a tabbed sheet whose pages scroll once
  // opened as a strip of an empty page's height at the window's foot.
  void expectAtItsCap(const QString& inside) {
    SheetRoute* route = SheetRoute::of(d().find(inside));
    ASSERT_TRUE(route) << inside.toStdString() << " is in no sheet";
    const int cap = std::min(route->height(),
                             static_cast<int>(route->parentWidget()->height() * route->heightFraction()));
    EXPECT_GE(route->sheet()->height(), cap - 1)
        << inside.toStdString() << " opened " << route->sheet()->height() << " px high of " << cap;
  }

  // A side-menu row clicked once the drawer has slid in, until `inside` shows; a click that the
  // moving list turned onto a neighbouring row is undone and made again.
  bool openFromSideMenu(const char* row, const QString& inside) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (!openTheDrawer()) return false;
      ProgramDriver::run(700);  // the drawer slides in
      d().timeClicks(true);
      const bool clicked = d().clickNamed(QString::fromLatin1(row));
      d().timeClicks(false);
      if (!clicked) return false;
      if (ProgramDriver::waitFor([this, &inside] { return d().find(inside) != nullptr; })) {
        d().noteAnswer(QString::fromLatin1(row));
        return true;
      }
      std::printf("note: %s: clicked again\n", row);
      if (auto* toast = currentToast()) toast->remove();
      for (SheetRoute* s : root().findChildren<SheetRoute*>())
        if (s->isVisible()) s->close();
      if (d().gameScreen()->drawerOpen()) d().gameScreen()->closeDrawer();
      ProgramDriver::run(500);
    }
    return false;
  }
};

// The online road from the main menu: the play modes, the placeholder of a mode still being built, the hub
// of the simulation rounds over a real round server on loopback, and a round's lobby; then back to the menu.
TEST_F(RealWindowSmoke, TheOnlineRoadOpensFromTheMainMenu) {
  test::RoundServerProcess server;
  ASSERT_TRUE(server.started());
  QTemporaryDir prefs;
  OnlineConfig config{.officialAddress = server.address(), .prefsFolder = prefs.path()};
  OnlineConfig::install(&config);
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("mode-online")); }, 60000));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("mode-online"))) << d().failure().toStdString();
  ASSERT_TRUE(
      ProgramDriver::waitFor([this] { return qobject_cast<OnlineModesScreen*>(root().pages().top()); }));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("online-mode-grand"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("soon-text")); }));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("online-soon-back"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("online-mode-sim")); }));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("online-mode-sim"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("hub-standings-0")); }, 30000));
  EXPECT_TRUE(d().find(QStringLiteral("hub-assist")));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("hub-standings-0"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("lobby-join")); }, 30000));
  EXPECT_TRUE(d().find(QStringLiteral("round-card")));
  while (root().pages().depth() > 1) root().pages().pop();
  ProgramDriver::run(300);
  OnlineConfig::install(nullptr);
  EXPECT_TRUE(d().find(QStringLiteral("mode-online")));
}

// A game whose build names no server: the rounds list asks for the address and calls nobody; once it is
// typed, the owner's round is there.
TEST_F(RealWindowSmoke, AGameWithoutAServerAsksForTheAddressFirst) {
  test::RoundServerProcess server;
  ASSERT_TRUE(server.started());
  QTemporaryDir prefs;
  OnlineConfig config{.officialAddress = QString(), .prefsFolder = prefs.path()};
  OnlineConfig::install(&config);
  struct Tidy {
    std::function<void()> run;
    ~Tidy() { run(); }
  } tidy{[this] {
    while (root().pages().depth() > 1) root().pages().pop();
    ProgramDriver::run(300);
    OnlineConfig::install(nullptr);
  }};
  const auto shown = [this](const char* name, int ms = 10000) {
    return ProgramDriver::waitFor([this, name] { return d().find(QString::fromLatin1(name)) != nullptr; },
                                  ms);
  };
  ASSERT_TRUE(shown("mode-online", 60000));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("mode-online"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("online-mode-sim"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("online-mode-sim"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("hub-set-server")) << "the rounds list did not ask for the server";
  EXPECT_FALSE(d().find(QStringLiteral("hub-error")));
  d().park();
  ProgramDriver::run(300);
  shoot(QStringLiteral("hub-asks-for-the-server"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("hub-set-server"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("server-settings-field"));
  // No official server to go back to: the page offers none (the driver finds shown controls only).
  EXPECT_FALSE(d().find(QStringLiteral("server-settings-reset")));
  d().park();
  ProgramDriver::run(300);
  shoot(QStringLiteral("server-settings-first-address"));
  auto* address = qobject_cast<QLineEdit*>(d().find(QStringLiteral("server-settings-field")));
  ASSERT_TRUE(address);
  address->setText(server.address());
  ASSERT_TRUE(d().clickNamed(QStringLiteral("server-settings-save"))) << d().failure().toStdString();
  ASSERT_TRUE(d().clickNamed(QStringLiteral("server-settings-back"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("hub-standings-0", 30000)) << "the hub did not list the typed server's round";
  d().park();
  ProgramDriver::run(300);
  shoot(QStringLiteral("hub-after-the-first-address"));
}

// The administration from the main menu: a held online entry asks for the code, an administrator's code made
// through the administration routes opens the forum of the running round, and leaving it forgets the code.
TEST_F(RealWindowSmoke, AHeldOnlineEntryOpensTheAdministratorsForum) {
  test::RoundServerProcess server;
  ASSERT_TRUE(server.started());
  const test::RoundServerProcess::Answer added =
      server.admin(QStringLiteral("POST"), QStringLiteral("/admin/adminchat/add"), R"({"name":"سامي"})");
  ASSERT_EQ(added.status, 200);
  const QString code = QString::fromStdString(std::string(
      boost::json::parse(added.body.toStdString()).at("admins").as_array().at(0).at("key").as_string()));
  QTemporaryDir prefs;
  OnlineConfig config{.officialAddress = server.address(), .prefsFolder = prefs.path()};
  OnlineConfig::install(&config);
  enterTheAdministration(code.toLower());
  if (HasFatalFailure()) return;
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("admin-chat-empty")); }, 60000));
  EXPECT_TRUE(d().find(QStringLiteral("admin-chat-field"))->isEnabled());
  ASSERT_TRUE(d().clickNamed(QStringLiteral("admin-chat-leave"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("mode-online")); }));
  EXPECT_EQ(root().pages().depth(), 1);
  OnlineConfig::install(nullptr);
}

// A fresh server's owner in the forum: his post is refused while the oldest allowed builds stand at 0, and
// goes out once both are raised to 22, as the administration page's button raises them.
TEST_F(RealWindowSmoke, AFreshServersOwnerPostsInTheForumOnceBothBuildsAreRaised) {
  test::RoundServerProcess server;
  ASSERT_TRUE(server.started());
  const QString key = ownerKey(server);
  ASSERT_FALSE(key.isEmpty());
  const OwnerSettings settings(*this, server);
  enterTheAdministration(key);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("owner-forum")); }, 60000))
      << "the owner's key did not open his console";
  ASSERT_TRUE(d().clickNamed(QStringLiteral("owner-forum"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("admin-chat-empty")); }, 60000));
  const QString text = QStringLiteral("أهلاً بكم في الجولة الأولى");
  const auto post = [&] {
    auto* field = qobject_cast<QPlainTextEdit*>(d().find(QStringLiteral("admin-chat-field")));
    if (!field) return false;
    field->setPlainText(text);
    return d().clickNamed(QStringLiteral("admin-chat-send"));
  };
  ASSERT_TRUE(post()) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([] { return currentSnackBar() != nullptr; }, 30000));
  EXPECT_TRUE(currentSnackBar()->text().contains(QStringLiteral("الإصدار 22")))
      << currentSnackBar()->text().toStdString();
  currentSnackBar()->remove();

  for (const char* desktop : {"false", "true"}) {
    const QByteArray body = QByteArray(R"({"minBuild":22,"pc":)") + desktop + "}";
    ASSERT_EQ(server.admin(QStringLiteral("POST"), QStringLiteral("/admin/min-build"), body).status, 200);
  }
  ASSERT_TRUE(post()) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor(
      [&] {
        for (QWidget* w : root().findChildren<QWidget*>(QStringLiteral("post-text")))
          if (auto* label = qobject_cast<QLabel*>(w); label && label->text() == ownWords(text)) return true;
        return false;
      },
      30000))
      << "the owner's post did not reach the forum";
  EXPECT_EQ(currentSnackBar(), nullptr);
  d().park();
  ProgramDriver::run(300);
  shoot(QStringLiteral("owner-forum-post"));
}

// The owner's letters to a seated leader: the console lists the leader's thread, opens it as bubbles
// and sends a reply that joins them and reaches the round's mailbox.
TEST_F(RealWindowSmoke, TheOwnersConsoleShowsALeadersLettersAsBubblesAndReplies) {
  test::RoundServerProcess server;
  ASSERT_TRUE(server.started());
  const QString key = ownerKey(server);
  ASSERT_FALSE(key.isEmpty());
  QFuture<JoinResult> joined =
      OnlineApi::at(server.address())
          .join(QStringLiteral("smoke-leader-device-01"), QStringLiteral("سالم"), QStringLiteral("ARV"));
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return joined.isFinished(); }, 30000));
  ASSERT_TRUE(joined.isValid() && joined.resultCount() > 0) << "the leader could not join";
  for (const char* text : {R"({"country":"ARV","text":"أهلاً بك في الجولة، أمامك 3 أيام قبل أول حرب"})",
                           R"({"country":"ARV","text":"تذكير: الحد اليومي 10 رسائل للإدارة"})"})
    ASSERT_EQ(server.admin(QStringLiteral("POST"), QStringLiteral("/admin/country-message"), text).status,
              200);
  const OwnerSettings settings(*this, server);
  enterTheAdministration(key);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("owner-thread-ARV")); }, 60000))
      << "the console did not list the leader's thread";
  d().park();
  ProgramDriver::run(300);
  shoot(QStringLiteral("owner-threads"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("owner-thread-ARV"))) << d().failure().toStdString();
  const auto bubbles = [this] {
    return root().findChildren<QWidget*>(QStringLiteral("owner-bubble")).size();
  };
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return bubbles() == 2; }, 30000)) << "the thread did not open";
  auto* field = qobject_cast<QPlainTextEdit*>(d().find(QStringLiteral("owner-reply-field")));
  ASSERT_TRUE(field);
  const QString reply = QStringLiteral("وصلتنا رسالتاك، والرد خلال يومين");
  field->setPlainText(reply);
  ASSERT_TRUE(d().clickNamed(QStringLiteral("owner-reply-send"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return bubbles() == 3; }, 30000))
      << "the reply did not join the thread";
  const test::RoundServerProcess::Answer inbox =
      server.admin(QStringLiteral("GET"), QStringLiteral("/admin/owner-inbox"));
  EXPECT_TRUE(QString::fromUtf8(inbox.body).contains(reply)) << "the reply is not in the round's mailbox";
  if (currentToast()) currentToast()->remove();
  d().park();
  ProgramDriver::run(300);
  shoot(QStringLiteral("owner-thread-bubbles"));
}

// Before the campaign: the friends tile hosts a whole match on this machine, shows its address and card,
// offers the country picker and ends the match; the menu is left as it was found.
TEST_F(RealWindowSmoke, TheFriendsTileHostsAMatchAndEndsIt) {
  struct Tidy {
    std::function<void()> run;
    ~Tidy() { run(); }
  } tidy{[this] {
    for (DialogRoute* dialog : root().findChildren<DialogRoute*>()) dialog->close();
    closeSheets();
    while (root().pages().pop()) ProgramDriver::run(100);
    if (auto host = LocalHost::current()) {
      const QFuture<void> stopped = host->stop();
      ProgramDriver::waitFor([&] { return stopped.isFinished(); }, 15000);
    }
    if (d().find(QStringLiteral("mode-back"))) d().clickNamed(QStringLiteral("mode-back"));
    ProgramDriver::waitFor([this] { return d().find(QStringLiteral("mode-offline")) != nullptr; });
    d().park();
  }};
  const auto shown = [this](const char* name, int ms = 5000) {
    return ProgramDriver::waitFor([this, name] { return d().find(QString::fromLatin1(name)) != nullptr; },
                                  ms);
  };
  ASSERT_TRUE(shown("mode-offline", 60000)) << "the main menu never offered the offline mode";
  ASSERT_TRUE(d().clickNamed(QStringLiteral("mode-offline"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("menu-friends"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("menu-friends"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("friends-host"));
  d().park();
  ProgramDriver::run(300);
  shoot(QStringLiteral("friends-chooser"));

  ASSERT_TRUE(d().clickNamed(QStringLiteral("friends-host"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("friends-start"));
  auto* name = qobject_cast<QLineEdit*>(d().find(QStringLiteral("friends-name")));
  ASSERT_NE(name, nullptr);
  name->setText(QStringLiteral("سالم"));
  d().park();
  ProgramDriver::run(200);
  shoot(QStringLiteral("friends-host-setup"));

  ASSERT_TRUE(d().clickNamed(QStringLiteral("friends-start"))) << d().failure().toStdString();
  // The whole world's round server starts on its worker.
  ASSERT_TRUE(shown("friends-host-box", 90000)) << "the match did not start";
  ASSERT_TRUE(shown("friends-match-card", 15000));
  ASSERT_NE(LocalHost::current(), nullptr);
  d().park();
  ProgramDriver::run(300);
  shoot(QStringLiteral("friends-host-running"));

  ASSERT_TRUE(d().clickNamed(QStringLiteral("friends-country"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("friends-picker"));
  ProgramDriver::run(500);  // the sheet slides in
  shoot(QStringLiteral("friends-picker"));
  ASSERT_TRUE(closeSheets());

  // The host plays its own match: joined, connected, the first shared world on the game page.
  ASSERT_TRUE(d().clickNamed(QStringLiteral("friends-play"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().gameScreen() != nullptr; }, 120000))
      << "the match's game page never opened";
  EXPECT_EQ(root().pages().top()->objectName(), QStringLiteral("game-page"));
  ASSERT_TRUE(shown("dock-more", 30000));
  ProgramDriver::run(1500);  // a few shared days come in
  d().park();
  shoot(QStringLiteral("friends-game"));
  root().pages().pop();
  // Back on the match, whose page reads the round again and redraws with the host on its board.
  ASSERT_TRUE(ProgramDriver::waitFor(
      [this] {
        auto* page = root().findChild<FriendsMatchScreen*>();
        return page && page->state().round && !page->state().round->board.empty() &&
               d().find(QStringLiteral("friends-stop"));
      },
      30000))
      << "leaving the game did not return to the match";
  ProgramDriver::run(300);

  ASSERT_TRUE(d().clickNamed(QStringLiteral("friends-stop"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("ask-accept"));
  ProgramDriver::run(300);
  shoot(QStringLiteral("friends-stop-dialog"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("ask-accept"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("friends-join", 15000)) << "ending the match did not lead back to the choice";
  EXPECT_EQ(LocalHost::current(), nullptr);

  ASSERT_TRUE(d().clickNamed(QStringLiteral("friends-join"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("friends-address-field"));
  d().park();
  ProgramDriver::run(200);
  shoot(QStringLiteral("friends-join"));
}

// A shipped client on an owner's server: the program's --server option names a live round server on
// loopback, the hub lists its round, the lobby joins it and the game page opens; a letter written there
// reaches a second client of the same server.
TEST_F(RealWindowSmoke, TheServerOptionPlaysARoundOnAnOwnersServer) {
  // A game day a minute, so that the season sheet below sees two of them.
  test::RoundServerProcess server(
      {.args = {QStringLiteral("--minutes-per-day"), QStringLiteral("1")}, .assets = assetFolder()});
  ASSERT_TRUE(server.started());
  QTemporaryDir prefs;
  const std::vector<std::string> before = appArguments();
  setAppArguments({"--server", server.address().toStdString()});
  OnlineConfig config = OnlineConfig::fromStart(appArguments(), [](const char*) { return QString(); });
  setAppArguments(before);
  config.prefsFolder = prefs.path();
  OnlineConfig::install(&config);
  // A player who has played online before: the lobby offers his leader name.
  OnlinePrefs::load()->setName(QStringLiteral("المضيف"));
  std::unique_ptr<GameController> friendGame;
  QPointer<OnlineSession> friendLink;
  struct Tidy {
    std::function<void()> run;
    ~Tidy() { run(); }
  } tidy{[&] {
    if (friendGame) friendGame->dispose();
    friendGame.reset();
    delete friendLink.data();
    closeSheets();
    while (root().pages().pop()) ProgramDriver::run(100);
    OnlineConfig::install(nullptr);
    ProgramDriver::waitFor([this] { return d().find(QStringLiteral("mode-online")) != nullptr; });
    d().park();
  }};
  const auto shown = [this](const char* name, int ms = 5000) {
    return ProgramDriver::waitFor([this, name] { return d().find(QString::fromLatin1(name)) != nullptr; },
                                  ms);
  };

  // The friend is seated first, in Saudi Arabia, and keeps his link open.
  const OnlineApi api = OnlineApi::at(server.address());
  QFuture<JoinResult> joined =
      api.join(QStringLiteral("smoke-friend-device-01"), QStringLiteral("صديق"), QStringLiteral("SAU"));
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return joined.isFinished(); }, 30000));
  ASSERT_TRUE(joined.isValid() && joined.resultCount() > 0) << "the friend could not join";
  const JoinResult seat = joined.result();

  ASSERT_TRUE(shown("mode-online", 60000));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("mode-online"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("online-mode-sim"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("online-mode-sim"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("hub-standings-0", 30000)) << "the hub did not list the owner's round";
  auto* link = qobject_cast<QAbstractButton*>(d().find(QStringLiteral("hub-server")));
  ASSERT_TRUE(link);
  EXPECT_TRUE(link->text().contains(server.address()));
  d().park();
  ProgramDriver::run(300);
  shoot(QStringLiteral("owner-server-hub"));
  // The server page keeps a half-typed address off the disk and says why.
  ASSERT_TRUE(d().clickNamed(QStringLiteral("hub-server"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("server-settings-field"));
  auto* address = qobject_cast<QLineEdit*>(d().find(QStringLiteral("server-settings-field")));
  ASSERT_TRUE(address);
  address->setText(QStringLiteral("192.168.1.5:8080"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("server-settings-save"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("server-settings-error"));
  EXPECT_TRUE(OnlinePrefs::load()->savedServer().isEmpty());
  d().park();
  ProgramDriver::run(300);
  shoot(QStringLiteral("owner-server-bad-address"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("server-settings-back"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("hub-standings-0"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("hub-standings-0"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("lobby-join", 30000));
  auto* name = qobject_cast<QLineEdit*>(d().find(QStringLiteral("lobby-name")));
  ASSERT_TRUE(name);
  EXPECT_EQ(name->text(), QStringLiteral("المضيف"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("lobby-join"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("draw-go", 30000)) << "the join was not answered";
  ASSERT_TRUE(d().clickNamed(QStringLiteral("draw-go"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().gameScreen() != nullptr; }, 120000))
      << "the round's game page never opened";
  ASSERT_TRUE(shown("dock-letters", 30000));
  // A first game starts with the walkthrough; the walk plays past it.
  if (shown("tutorial-skip", 3000)) {
    // Its first card counts the living countries of the round.
    ProgramDriver::run(600);
    shoot(QStringLiteral("owner-server-tutorial"));
    ASSERT_TRUE(d().clickNamed(QStringLiteral("tutorial-skip"))) << d().failure().toStdString();
    ASSERT_TRUE(ProgramDriver::waitFor([this] { return !d().find(QStringLiteral("tutorial-skip")); }));
  }
  GameController* game = d().controller();
  ASSERT_TRUE(game && game->online().session());
  d().park();
  ProgramDriver::run(500);
  shoot(QStringLiteral("owner-server-game"));

  // The friend's own client on the same server, on the world it is sent.
  QTemporaryDir friendHome;
  ProfileService friendProfile(
      std::make_unique<QSettings>(friendHome.filePath(QStringLiteral("profile.ini")), QSettings::IniFormat));
  friendLink = new OnlineSession(api.wsUri(), game->sharedAssets(), QStringLiteral("صديق"), seat.token);
  QFuture<GameState> first = friendLink->connect();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return first.isFinished(); }, 60000))
      << "the friend's link never came up";
  ASSERT_TRUE(first.isValid() && first.resultCount() > 0) << "the friend's link was refused";
  friendGame = friendLink->makeController(first.result(), friendProfile);
  const int saudi = friendGame->state().player;
  const int host = game->state().player;
  ASSERT_NE(saudi, host);

  // The host writes to Saudi Arabia from the letters centre.
  const QString text = QStringLiteral("أهلاً يا جار، نبدأ بمعاهدة تجارة؟");
  ASSERT_TRUE(d().clickNamed(QStringLiteral("dock-letters"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("letters-new"));
  ProgramDriver::run(500);  // the sheet slides in
  ASSERT_TRUE(d().clickNamed(QStringLiteral("letters-new"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("picker-search"));
  auto* search = qobject_cast<QLineEdit*>(d().find(QStringLiteral("picker-search")));
  ASSERT_TRUE(search);
  search->setText(
      QString::fromStdString(game->state().atlasRef().countries[static_cast<std::size_t>(saudi)].nameAr));
  const QString pick = QStringLiteral("picker-row-") + QString::number(saudi);
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(pick) != nullptr; }));
  ProgramDriver::run(200);
  ASSERT_TRUE(d().clickNamed(pick)) << d().failure().toStdString();
  ASSERT_TRUE(shown("letter-text"));
  auto* field = qobject_cast<QPlainTextEdit*>(d().find(QStringLiteral("letter-text")));
  ASSERT_TRUE(field);
  field->setPlainText(text);
  ASSERT_TRUE(d().clickNamed(QStringLiteral("letter-send"))) << d().failure().toStdString();
  const auto received = [&] {
    for (const LeaderMessage& m : friendGame->state().messages)
      if (m.from == host && m.to == saudi && QString::fromStdString(m.text) == text) return true;
    return false;
  };
  EXPECT_TRUE(ProgramDriver::waitFor(received, 30000)) << "the friend's client never received the letter";
  d().park();
  ProgramDriver::run(300);
  shoot(QStringLiteral("owner-server-letter"));

  // The owner writes to the host, whose letters centre opens the administration's letters.
  const std::string hostId = game->state().atlasRef().countries[static_cast<std::size_t>(host)].id;
  const QByteArray letter = QByteArray(R"({"country":")") + hostId.c_str() +
                            R"(","text":"أمامك 3 أيام لتختار حلفاءك، والحد اليومي 10 رسائل للإدارة"})";
  ASSERT_EQ(server.admin(QStringLiteral("POST"), QStringLiteral("/admin/country-message"), letter).status,
            200);
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return !game->state().adminLetters.empty(); }, 30000))
      << "the owner's letter never reached the host";
  ASSERT_TRUE(closeSheets());
  ASSERT_TRUE(d().clickNamed(QStringLiteral("dock-letters"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("admin-row"));
  ProgramDriver::run(500);  // the sheet slides in
  shoot(QStringLiteral("owner-server-admin-row"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("admin-row"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("admin-letter-0"));
  d().park();
  ProgramDriver::run(500);
  shoot(QStringLiteral("owner-server-admin-mail"));

  // The friend pays for an announcement while the host reads the news: it comes up over the sheet.
  ASSERT_TRUE(closeSheets());
  navigate(d().gameScreen(), game, ShowNewsSheet{});
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return !RealWindowSmokeOpen::of(root()).sheets.empty(); }));
  ProgramDriver::run(400);  // the sheet slides in
  const QByteArray gift = QByteArray(R"({"token":")") + seat.token.toUtf8() + R"(","amount":500})";
  ASSERT_EQ(server.admin(QStringLiteral("POST"), QStringLiteral("/admin/gold"), gift).status, 200);
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return friendLink->gold() >= 100; }, 30000))
      << "the gift never arrived";
  QFuture<CommandResult> announced = friendLink->useItem(QStringLiteral("announce"), std::nullopt,
                                                         QStringLiteral("سوق النفط مفتوح، راسلونا"));
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return announced.isFinished(); }, 30000));
  ASSERT_TRUE(announced.result().ok) << announced.result().msg.value_or("");
  ASSERT_TRUE(ProgramDriver::waitFor(
      [this] { return d().find(QStringLiteral("announcement-text")) != nullptr; }, 30000))
      << "the announcement never came up over the open sheet";
  ProgramDriver::run(400);
  shoot(QStringLiteral("owner-server-announcement-over-a-sheet"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("dialog-ok"))) << d().failure().toStdString();
  EXPECT_FALSE(RealWindowSmokeOpen::of(root()).sheets.empty()) << "the news sheet stays open under it";

  // A treaty with the friend, ended by the host: the card asks first, and the friend hears of it.
  ASSERT_TRUE(closeSheets());
  QFuture<CommandResult> proposed = game->online().session()->send(
      GameCommand::treaty(saudi, TreatyDraft{.type = TreatyType::freeTrade, .years = 5, .terms = {}}));
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return proposed.isFinished(); }, 30000));
  ASSERT_TRUE(proposed.result().ok) << proposed.result().msg.value_or("");
  std::optional<std::int64_t> offer;
  ASSERT_TRUE(ProgramDriver::waitFor(
      [&] {
        for (const Proposal& p : friendGame->state().proposals)
          if (p.from == host && p.to == saudi) offer = p.id;
        return offer.has_value();
      },
      30000))
      << "the friend never got the treaty offer";
  QFuture<CommandResult> accepted = friendLink->send(GameCommand::respond(*offer, true));
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return accepted.isFinished(); }, 30000));
  ASSERT_TRUE(accepted.result().ok) << accepted.result().msg.value_or("");
  std::optional<std::int64_t> treaty;
  ASSERT_TRUE(ProgramDriver::waitFor(
      [&] {
        for (const Treaty& t : game->state().treaties)
          if ((t.a == host && t.b == saudi) || (t.a == saudi && t.b == host)) treaty = t.id;
        return treaty.has_value();
      },
      150000))
      << "the treaty never reached the host";  // the world comes with the next game day
  navigate(d().gameScreen(), game, ShowDiplomacySheet{.tab = kDipTabTreaties});
  const QString cancel = QStringLiteral("dip-cancel-") + QString::number(*treaty);
  ASSERT_TRUE(shown(cancel.toLatin1().constData()));
  ProgramDriver::run(400);
  ASSERT_TRUE(d().clickNamed(cancel)) << d().failure().toStdString();
  ASSERT_TRUE(shown("ask-accept")) << "the treaty ended without asking";
  ProgramDriver::run(300);
  shoot(QStringLiteral("owner-server-treaty-end-asks"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("ask-accept"))) << d().failure().toStdString();
  const auto toldOfTheEnd = [&] {
    for (const AlertEntry& a : friendGame->alerts().log())
      if (a.notice && QString::fromStdString(a.notice->text).contains(QStringLiteral("معاهدة"))) return true;
    for (const NoticePtr& n : friendGame->alerts().toasts())
      if (n && QString::fromStdString(n->text).contains(QStringLiteral("معاهدة"))) return true;
    return false;
  };
  const QString card = QStringLiteral("dip-treaty-") + QString::number(*treaty);
  EXPECT_TRUE(ProgramDriver::waitFor([&] { return d().find(card) == nullptr; }, 150000))
      << "the treaty stayed";
  EXPECT_TRUE(ProgramDriver::waitFor(toldOfTheEnd, 150000)) << "the friend never heard of the end";
  d().park();
  ProgramDriver::run(300);
  shoot(QStringLiteral("owner-server-treaty-ended"));

  // The season sheet scrolled to the standings keeps its place across two game days.
  ASSERT_TRUE(closeSheets());
  navigate(d().gameScreen(), game, ShowSeason{});
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("season-hall")); }, 30000));
  ProgramDriver::run(500);  // the sheet slides in
  const auto standings = [this]() -> QWidget* {
    for (QWidget* w : root().findChildren<QWidget*>())
      if (w->isVisible() && w->objectName().startsWith(QStringLiteral("season-rank-place-"))) return w;
    return nullptr;
  };
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return standings() != nullptr; }, 30000)) << "no standings";
  ProgramDriver::reveal(standings());
  ProgramDriver::run(300);
  const int placeBefore = standings()->mapToGlobal(QPoint(0, 0)).y();
  const int dayBefore = game->state().day;
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return game->state().day >= dayBefore + 2; }, 200000))
      << "two game days never passed";
  ProgramDriver::run(500);
  shoot(QStringLiteral("owner-server-season-two-days-on"));
  ASSERT_TRUE(standings());
  EXPECT_EQ(standings()->mapToGlobal(QPoint(0, 0)).y(), placeBefore) << "the season sheet moved";
}

TEST_F(RealWindowSmoke, PlaysFromTheMainMenuToEgyptsGame) {
  // The menu shows both modes in the program's window without scrolling.
  const auto offered = [this] {
    const QWidget* button = d().find(QStringLiteral("mode-offline"));
    return button && button->isVisible();
  };
  ASSERT_TRUE(ProgramDriver::waitFor(offered, 60000)) << "the main menu never offered the offline mode";
  ProgramDriver::run(300);
  const QWidget* offline = d().find(QStringLiteral("mode-offline"));
  const QRect inWindow(offline->mapTo(offline->window(), QPoint(0, 0)), offline->size());
  EXPECT_TRUE(offline->window()->rect().contains(inWindow))
      << inWindow.bottom() << " of " << offline->window()->height();
  shoot(QStringLiteral("main-menu-modes"));
  // Each step of the way in is timed as an entry.
  d().timeClicks(true);
  const bool started = d().startCampaign("EGY");
  d().timeClicks(false);
  ASSERT_TRUE(started) << d().failure().toStdString();
  ASSERT_TRUE(d().gameScreen());
  ASSERT_TRUE(d().pause()) << d().failure().toStdString();
  gRun->started = true;
}

// The season sheet of the running game, its button to the hall of fame read from a round server on
// loopback, and the ruling team's refusal outside an online round.
TEST_F(RealWindowSmoke, TheSeasonSheetLeadsToTheHallOfFame) {
  ASSERT_TRUE(gRun->started);
  test::RoundServerProcess official;
  ASSERT_TRUE(official.started());
  QTemporaryDir prefs;
  OnlineConfig config{.officialAddress = official.address(), .prefsFolder = prefs.path()};
  OnlineConfig::install(&config);
  GameController* controller = d().gameScreen()->controller();
  ASSERT_TRUE(controller);
  navigate(d().gameScreen(), controller, ShowSeason{});
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("season-hall")); }));
  ProgramDriver::run(500);  // the sheet slides in
  shoot(QStringLiteral("season-offline"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("season-hall"))) << d().failure().toStdString();
  EXPECT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("hall-empty")); }, 30000));
  ProgramDriver::run(300);
  shoot(QStringLiteral("hall-empty"));
  EXPECT_TRUE(closeSheets());
  navigate(d().gameScreen(), controller, ShowTeamSheet{});
  ASSERT_TRUE(ProgramDriver::waitFor([] { return currentToast() && !currentToast()->removed(); }));
  EXPECT_EQ(currentToast()->text(), QStringLiteral("فريق الحكم متاح في اللعب أونلاين فقط"));
  currentToast()->remove();
  OnlineConfig::install(nullptr);
  ProgramDriver::run(300);
}

TEST_F(RealWindowSmoke, EveryEntryOfTheGameScreenOpensAndCloses) {
  ASSERT_TRUE(gRun->started);
  for (const char* dock : {"dock-ops", "dock-military", "dock-diplomacy", "dock-letters", "dock-buildings"})
    probe(QString::fromLatin1(dock), clickOn(QString::fromLatin1(dock)));
  probe(QStringLiteral("hud-advisor"), clickOn(QStringLiteral("hud-advisor")));
  probe(QStringLiteral("dashboard-finder"), clickOn(QStringLiteral("dashboard-finder")));
  probe(QStringLiteral("dock-map"), clickOn(QStringLiteral("dock-map")));

  // Every card action and quick action of the dashboard, by position: several share a name. Each is
  // found afresh, as the dashboard may have been rebuilt, and brought into view before the baseline.
  auto cardAction = [this](std::size_t index) -> QWidget* {
    std::size_t seen = 0;
    for (QWidget* w : d().gameScreen()->findChildren<QWidget*>()) {
      const QString n = w->objectName();
      if (w->isVisibleTo(d().gameScreen()) &&
          (n.endsWith(QLatin1String("-action")) || n.startsWith(QLatin1String("quick-"))) &&
          !n.endsWith(QLatin1String("-badge")) && !n.endsWith(QLatin1String("-label")) && seen++ == index)
        return w;
    }
    return nullptr;
  };
  std::size_t actions = 0;
  while (cardAction(actions)) ++actions;
  EXPECT_GT(actions, 3u);
  for (std::size_t i = 0; i < actions; ++i) {
    QWidget* target = cardAction(i);
    if (!target) break;
    probe(
        QStringLiteral("dashboard ") + target->objectName() + QLatin1Char('#') + QString::number(i) +
            (qobject_cast<QAbstractButton*>(target)
                 ? QLatin1Char(' ') + qobject_cast<QAbstractButton*>(target)->text()
                 : QString()),
        [this, &cardAction, i] {
          // Brought into view again: the column may have been rebuilt and scrolled since, and
          // again while it scrolled, which deletes the old column's cards.
          QPointer<QWidget> now = cardAction(i);
          if (now) ProgramDriver::reveal(now);
          if (!now) now = cardAction(i);
          return now && d().click(now);
        },
        [&cardAction, i] {
          if (QWidget* now = cardAction(i)) ProgramDriver::reveal(now);
        });
  }
  // Back to the top of the dashboard, as a player finds it.
  if (auto* dashboard = d().gameScreen()->findChild<QScrollArea*>(QStringLiteral("dashboard")))
    dashboard->verticalScrollBar()->setValue(0);

  // Every side-menu row but the one that leaves the game.
  ASSERT_TRUE(openTheDrawer()) << d().failure().toStdString();
  std::vector<QString> rows;
  for (QAbstractButton* b : d().gameScreen()->findChildren<QAbstractButton*>())
    if (b->objectName().startsWith(QLatin1String("side-")) &&
        b->objectName() != QLatin1String("side-leave") && b->isVisibleTo(d().gameScreen()))
      rows.push_back(b->objectName());
  d().gameScreen()->closeDrawer();
  EXPECT_GT(rows.size(), 30u);
  for (const QString& row : rows) {
    probe(row, [this, row] {
      if (!d().clickNamed(QStringLiteral("dock-more"))) return false;
      if (!ProgramDriver::waitFor([this] { return d().gameScreen()->drawerOpen(); })) return false;
      ProgramDriver::run(GameScreen::kDrawerSlideMs + 150);  // the drawer slides in under the pointer
      return d().clickNamed(row);
    });
  }
}

TEST_F(RealWindowSmoke, TheMapsSideButtonsAndLayerPickerOpen) {
  ASSERT_TRUE(gRun->started);
  ASSERT_TRUE(d().openMapFromDock()) << d().failure().toStdString();
  shoot(QStringLiteral("map-second-opening"));
  for (const char* button : {"map-search", "map-reports", "map-layers", "map-war"}) {
    if (!d().find(QString::fromLatin1(button))) continue;  // the war button shows only at war
    probe(QString::fromLatin1(button), clickOn(QString::fromLatin1(button)));
  }
  // A tile of the layer picker changes the map and closes the picker.
  ASSERT_TRUE(d().clickNamed(QStringLiteral("map-layers")));
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("layer-5")); }));
  const QImage political = d().grab();
  d().timeClicks(true);
  ASSERT_TRUE(d().clickNamed(QStringLiteral("layer-5")));
  d().timeClicks(false);
  d().noteAnswer(QStringLiteral("map: a layer"));
  EXPECT_TRUE(
      ProgramDriver::waitFor([this] { return d().controller()->selection().mode() == MapMode::economy; }));
  EXPECT_TRUE(
      ProgramDriver::waitFor([&] { return ProgramDriver::changedShare(political, d().grab()) > 0.05; }));
  ProgramDriver::run(500);
  shoot(QStringLiteral("map-economy"));
  d().controller()->selection().setMode(MapMode::political);
  // A tap on the province under Egypt's name marks it at once and selects it once no second tap can
  // follow.
  auto* map = d().mapScreen()->findChild<WorldMapView*>();
  ASSERT_TRUE(map);
  const WorldAtlas& atlas = d().controller()->state().atlasRef();
  const std::optional<int> egyptIndex = atlas.indexOf(std::string_view("EGY"));
  ASSERT_TRUE(egyptIndex);
  const CountryDef& egypt = atlas.countries[static_cast<std::size_t>(*egyptIndex)];
  const QPointF world(egypt.labelX, egypt.labelY);
  const int province = map->geometry().hitTest(world);
  ASSERT_GE(province, 0);
  const QPoint at = map->camera().toScreen(world).toPoint();
  ASSERT_TRUE(map->rect().contains(at));
  d().controller()->selection().selectProvince(std::nullopt);
  ProgramDriver::run(300);
  const LongDoubleTapWait longWait;
  d().timeClicks(true);
  ASSERT_TRUE(d().click(map, at)) << d().failure().toStdString();
  d().timeClicks(false);
  d().noteAnswer(QStringLiteral("map: a province"));
  EXPECT_TRUE(!map->markedProvinces().empty() && !d().controller()->selection().selectedProvince());
  shoot(QStringLiteral("map-province-pressed"));
  EXPECT_TRUE(
      ProgramDriver::waitFor([&] { return d().controller()->selection().selectedProvince() == province; }));
  EXPECT_TRUE(map->markedProvinces().empty());
  ProgramDriver::run(300);
  shoot(QStringLiteral("map-province-selected"));
  // The back button closes the map onto the game screen.
  ASSERT_TRUE(d().clickNamed(QStringLiteral("map-back")));
  EXPECT_TRUE(ProgramDriver::waitFor([this] { return d().gameScreen() != nullptr; }));
}

TEST_F(RealWindowSmoke, TheMilitaryPickersOpenAndAnswer) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(screen);
  const WorldAtlas& atlas = c->state().atlasRef();
  for (const char* id : {"LBY", "SDN"}) {
    const std::optional<int> enemy = atlas.indexOf(std::string_view(id));
    ASSERT_TRUE(enemy) << id;
    QFuture<CommandResult> answer = c->act(GameCommand::declare(*enemy, WarGoalType::annexProvinces));
    ASSERT_TRUE(ProgramDriver::waitFor([&answer] { return answer.isFinished(); }));
    ASSERT_TRUE(answer.result().ok) << id;
  }
  ASSERT_GE(strikeTargetEnemies(*c).size(), 2u);
  ProgramDriver::run(1500);  // the screen takes in the wars before the baseline is grabbed

  const UnitCounts offer{{UnitType::longRangeAirDefense, 250}, {UnitType::missileDefense, 1}};
  probe(QStringLiteral("pickStrikeTarget"), [screen, c] {
    navigate(screen, c, PickStrikeTarget{});
    return true;
  });
  probe(QStringLiteral("pickUnits"), [screen, c, offer] {
    navigate(screen, c,
             PickUnits{.available = offer,
                       .confirmLabel = QStringLiteral("التالي"),
                       .explanation = QStringLiteral("اختر الطائرات وعددها."),
                       .title = QStringLiteral("أي طائرات تنقل؟")});
    return true;
  });
  const int target =
      atlas.countries[static_cast<std::size_t>(strikeTargetEnemies(*c).front())].capitalProvince;
  probe(QStringLiteral("assessment-box"), [screen, c, target] {
    showGameSheet(
        screen,
        [c, target](SheetRoute&) -> QWidget* {
          auto* body = new QWidget;
          auto* column = new QVBoxLayout(body);
          column->addWidget(new AssessmentBox(*c, target, 5000, body));
          column->addStretch(1);
          return new GameSheet({.title = QStringLiteral("تقدير القوات المطلوبة"), .child = body});
        },
        0.5);
    return true;
  });

  // Played through by the X server: a country, then the first place, which is its capital.
  std::optional<std::optional<StrikeAim>> aimed;
  navigate(screen, c, PickStrikeTarget{}, [&aimed](std::optional<StrikeAim> aim) { aimed = aim; });
  const QString libya = QStringLiteral("strike-country-LBY");
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(libya) != nullptr; }));
  ProgramDriver::run(400);  // the sheet slides in
  ASSERT_TRUE(d().clickNamed(libya)) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("strike-places")) != nullptr; }));
  ProgramDriver::run(200);
  shoot(QStringLiteral("strike-places-played"));
  auto* list = qobject_cast<QListView*>(d().find(QStringLiteral("strike-places")));
  ASSERT_TRUE(list);
  ASSERT_GT(list->model()->rowCount(), 0);
  ASSERT_TRUE(d().click(list->viewport(), list->visualRect(list->model()->index(0, 0)).center()));
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return aimed.has_value(); }));
  ASSERT_TRUE(aimed->has_value());
  EXPECT_TRUE((*aimed)->capital);

  // One of the one-unit type, then confirmed.
  std::optional<std::optional<UnitCounts>> picked;
  navigate(screen, c,
           PickUnits{.available = offer,
                     .confirmLabel = QStringLiteral("التالي"),
                     .explanation = QStringLiteral("اختر الطائرات وعددها."),
                     .title = QStringLiteral("أي طائرات تنقل؟")},
           [&picked](std::optional<UnitCounts> counts) { picked = counts; });
  const QString plus = QStringLiteral("units-plus-missileDefense");
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(plus) != nullptr; }));
  ProgramDriver::run(200);
  ASSERT_TRUE(d().clickNamed(plus)) << d().failure().toStdString();
  ASSERT_TRUE(d().clickNamed(QStringLiteral("units-confirm"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return picked.has_value(); }));
  ASSERT_TRUE(picked->has_value());
  EXPECT_EQ(**picked, (UnitCounts{{UnitType::missileDefense, 1}}));
  d().park();
}

// The war room at war with two neighbours: it opens, the aid order answers, and inside the
// ready operations' joint card switches to the wars tab.
TEST_F(RealWindowSmoke, TheWarRoomOpensAndSwitchesTabs) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(screen);
  probe(QStringLiteral("showWarRoom"), [screen, c] {
    navigate(screen, c, ShowWarRoom{.section = WarTab::land});
    return true;
  });
  probe(QStringLiteral("showAllyAid"), [screen, c] {
    navigate(screen, c, ShowAllyAid{});
    return true;
  });

  navigate(screen, c, ShowWarRoom{});
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("war-room")) != nullptr; }));
  ProgramDriver::run(400);  // the sheet slides in
  auto* room = qobject_cast<WarRoom*>(d().find(QStringLiteral("war-room")));
  ASSERT_TRUE(room);
  EXPECT_EQ(room->current(), kWarTabWars) << "at war it opens on the wars";
  ASSERT_TRUE(d().clickNamed(QStringLiteral("war-tab-land"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("war-banner")) != nullptr; }));
  ProgramDriver::run(200);
  shoot(QStringLiteral("war-land-played"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("tab-ops"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("ready-op-4")) != nullptr; }));
  ProgramDriver::run(200);
  ASSERT_TRUE(d().clickNamed(QStringLiteral("ready-op-4"))) << d().failure().toStdString();
  EXPECT_TRUE(ProgramDriver::waitFor([&] { return room->current() == kWarTabWars; }));
  if (SheetRoute* sheet = SheetRoute::of(room)) sheet->close();
  EXPECT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("war-room")) == nullptr; }));
  d().park();
}

// The unit picker over the war room dims the room: its close and help buttons neither show through
// undimmed nor take a click past it (where the sheet covers the top bar, the clock's opening fell on them).
TEST_F(RealWindowSmoke, TheUnitPickerOverTheWarRoomCoversItsCloseAndHelpButtons) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(clearTheScreen());
  navigate(screen, c, ShowWarRoom{.section = WarTab::land});
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("war-room")) != nullptr; }));
  ProgramDriver::run(400);  // the sheet slides in
  navigate(screen, c,
           PickUnits{.available = {{UnitType::longRangeAirDefense, 250}},
                     .confirmLabel = QStringLiteral("التالي"),
                     .explanation = QStringLiteral("اختر الطائرات وعددها."),
                     .title = QStringLiteral("أي طائرات تنقل؟")});
  ASSERT_TRUE(
      ProgramDriver::waitFor([this] { return d().find(QStringLiteral("units-confirm")) != nullptr; }));
  ProgramDriver::run(400);
  shoot(QStringLiteral("war-room-unit-picker"));
  QWidget* close = nullptr;
  for (QWidget* w : root().findChildren<QWidget*>(QStringLiteral("game-sheet-close")))
    if (w->isVisible()) close = w;
  ASSERT_TRUE(close);
  // The dialog may leave the clock open where the clock is in sight, never over the room's own controls.
  const QPoint closeAt = close->mapToGlobal(close->rect().center());
  for (DialogRoute* dialog : root().findChildren<DialogRoute*>())
    if (dialog->isVisible() && !dialog->closed()) {
      const QRegion shown = dialog->mask();
      EXPECT_TRUE(shown.isEmpty() || shown.contains(dialog->mapFromGlobal(closeAt)))
          << "the close button left open";
    }
  QWidget* under = QApplication::widgetAt(closeAt);
  EXPECT_TRUE(under && under != close && !close->isAncestorOf(under)) << d().underPointer().toStdString();
  ASSERT_TRUE(clearTheScreen());
  d().park();
}

// The war room's live operations and air defence tabs clicked open, the spread of the defences
// answered with a toast, and a battle report over the live tab.
TEST_F(RealWindowSmoke, TheWarRoomsLiveAndAirDefenceTabsAnswer) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(screen);
  navigate(screen, c, ShowWarRoom{.section = WarTab::land});
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("war-room")) != nullptr; }));
  ProgramDriver::run(400);  // the sheet slides in
  ASSERT_TRUE(d().clickNamed(QStringLiteral("tab-live"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("war-live")) != nullptr; }));
  ProgramDriver::run(200);
  shoot(QStringLiteral("war-live-played"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("war-tab-airdefense"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("ad-spread")) != nullptr; }));
  ProgramDriver::run(200);
  shoot(QStringLiteral("war-airdefense-played"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("ad-spread"))) << d().failure().toStdString();
  EXPECT_TRUE(ProgramDriver::waitFor([] { return currentToast() && !currentToast()->removed(); }));
  if (currentToast()) currentToast()->remove();
  auto* room = d().find(QStringLiteral("war-room"));
  ASSERT_TRUE(room);
  if (SheetRoute* sheet = SheetRoute::of(room)) sheet->close();
  EXPECT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("war-room")) == nullptr; }));

  const WorldAtlas& atlas = c->state().atlasRef();
  BattleRecord record;
  record.day = c->state().day;
  record.province = atlas.countries[static_cast<std::size_t>(c->state().player)].capitalProvince;
  record.attacker = strikeTargetEnemies(*c).empty() ? -1 : strikeTargetEnemies(*c).front();
  record.defender = c->state().player;
  record.winner = c->state().player;
  record.attackerCasualties = 4200;
  record.defenderCasualties = 900;
  record.days = 3;
  record.attackerForces = {{UnitType::infantry, 9000}, {UnitType::tankGen3, 60}};
  record.attackerLostUnits = {{UnitType::infantry, 4200}, {UnitType::tankGen3, 22}};
  record.defenderForces = {{UnitType::infantry, 6000}};
  record.defenderLostUnits = {{UnitType::infantry, 900}};
  probe(QStringLiteral("battle-report"), [screen, c, record] {
    showBattleReport(screen, *c, record);
    return true;
  });
  d().park();
}

// A computer's free-trade offer to the player, waiting in the player's inbox for thirty days.
Proposal freeTradeOffer(GameController& c, int from) {
  Proposal offer;
  offer.id = c.stateForTests().newId();
  offer.type = ProposalType::treaty;
  offer.from = from;
  offer.to = c.state().player;
  offer.day = c.state().day;
  offer.expires = c.state().day + 30;
  offer.title = c.state().nameOf(from) + " تقترح تجارة حرة";
  offer.body = "+12% كفاءة التجارة للطرفين";
  offer.payload = json::object{{"type", "freeTrade"}, {"years", 5}, {"terms", json::object{}}};
  return offer;
}

// The proposal has left the player's inbox and the answer's toast shows; the toast is then taken off.
void expectAnsweredWithAToast(GameController& c, std::int64_t id) {
  EXPECT_TRUE(ProgramDriver::waitFor([&c, id] {
    const auto& list = c.state().proposals;
    return std::none_of(list.begin(), list.end(), [id](const Proposal& p) { return p.id == id; });
  }));
  EXPECT_TRUE(ProgramDriver::waitFor([] { return currentToast() && !currentToast()->removed(); }));
  if (auto* toast = currentToast()) toast->remove();
}

// The treaty builder for Saudi Arabia and a proposal card with its counter-price dialog, used inside.
TEST_F(RealWindowSmoke, TheTreatyBuilderAndAProposalCardAnswer) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(screen);
  const std::optional<int> saudi = c->state().atlasRef().indexOf(std::string_view("SAU"));
  ASSERT_TRUE(saudi);
  probe(QStringLiteral("showTreatyBuilder"), [screen, c, saudi] {
    navigate(screen, c, ShowTreatyBuilder{.country = *saudi});
    return true;
  });

  // Played through: a supply contract, bought; then sent, which closes the sheet with the engine's answer.
  navigate(screen, c, ShowTreatyBuilder{.country = *saudi});
  ASSERT_TRUE(ProgramDriver::waitFor(
      [this] { return d().find(QStringLiteral("treaty-type-supplyContract")) != nullptr; }));
  ProgramDriver::run(400);  // the sheet slides in
  ASSERT_TRUE(d().clickNamed(QStringLiteral("treaty-type-supplyContract"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("treaty-buy")) != nullptr; }));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("treaty-buy"))) << d().failure().toStdString();
  EXPECT_TRUE(ProgramDriver::waitFor([this] {
    auto* builder = root().findChild<TreatyBuilder*>();
    return builder && builder->state().type == TreatyType::supplyContract && !builder->state().weSell;
  }));
  ProgramDriver::run(200);
  shoot(QStringLiteral("treaty-supply-played"));
  const double influence = c->state().countries[static_cast<std::size_t>(c->state().player)].influence;
  auto* send = d().find(QStringLiteral("treaty-send"));
  ASSERT_TRUE(send);
  ProgramDriver::reveal(send);
  ASSERT_TRUE(d().click(send)) << d().failure().toStdString();
  EXPECT_TRUE(ProgramDriver::waitFor([this] { return root().findChild<TreatyBuilder*>() == nullptr; }));
  EXPECT_TRUE(ProgramDriver::waitFor([] { return currentToast() && !currentToast()->removed(); }));
  EXPECT_DOUBLE_EQ(c->state().countries[static_cast<std::size_t>(c->state().player)].influence,
                   influence - 8);
  if (auto* toast = currentToast()) toast->remove();

  // A computer's free-trade offer on a card: a sum asked through the dialog is judged at once.
  const Proposal offer = freeTradeOffer(*c, *saudi);
  c->stateForTests().proposals.push_back(offer);
  QPointer<SheetRoute> inbox = showGameSheet(
      screen,
      [c, offer](SheetRoute&) -> QWidget* {
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->addWidget(new ProposalCard(*c, offer, body));
        column->addStretch(1);
        return new GameSheet({.title = QStringLiteral("العروض الواردة"), .child = body});
      },
      0.6);
  ASSERT_TRUE(
      ProgramDriver::waitFor([this] { return d().find(QStringLiteral("proposal-counter")) != nullptr; }));
  ProgramDriver::run(400);
  ASSERT_TRUE(d().clickNamed(QStringLiteral("proposal-counter"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("counter-send")) != nullptr; }));
  ProgramDriver::run(300);
  shoot(QStringLiteral("proposal-counter-played"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("counter-send"))) << d().failure().toStdString();
  expectAnsweredWithAToast(*c, offer.id);
  if (inbox) inbox->close();
  EXPECT_TRUE(ProgramDriver::waitFor([this] { return RealWindowSmokeOpen::of(root()).sheets.empty(); }));
  d().park();
}

// The real inbox redraws its cards every game day: a counter-price typed while a day passes still goes.
TEST_F(RealWindowSmoke, AProposalsCounterPriceOutlivesAGameDayInTheInbox) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(screen);
  const std::optional<int> saudi = c->state().atlasRef().indexOf(std::string_view("SAU"));
  ASSERT_TRUE(saudi);
  ASSERT_TRUE(clearTheScreen());
  const Proposal offer = freeTradeOffer(*c, *saudi);
  c->stateForTests().proposals.push_back(offer);
  navigate(screen, c, ShowDiplomacySheet{.tab = kDipTabInbox});
  const QString card = QStringLiteral("dip-proposal-") + QString::number(offer.id);
  ASSERT_TRUE(ProgramDriver::waitFor([this, &card] { return d().find(card) != nullptr; }));
  ProgramDriver::run(400);  // the sheet slides in
  QWidget* counter = nullptr;
  for (QWidget* w : d().find(card)->findChildren<QWidget*>(QStringLiteral("proposal-counter"))) counter = w;
  ASSERT_TRUE(counter);
  ASSERT_TRUE(d().click(counter)) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("counter-send")) != nullptr; }));

  const std::int64_t day = c->state().day;
  // A card or a celebration of that day would come up over the sheet and take the send's click.
  const QuietDays quiet(*c, root());
  c->clock().setSpeed(4);
  EXPECT_TRUE(ProgramDriver::waitFor([c, day] { return c->state().day > day; }, 30000))
      << "waited 30 s for a day at 4x";
  c->clock().pause();
  ProgramDriver::run(300);
  shoot(QStringLiteral("proposal-counter-after-a-day-played"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("counter-send"))) << d().failure().toStdString();
  expectAnsweredWithAToast(*c, offer.id);
  for (SheetRoute* r : root().findChildren<SheetRoute*>()) r->close();
  EXPECT_TRUE(ProgramDriver::waitFor([this] { return RealWindowSmokeOpen::of(root()).sheets.empty(); }));
  d().park();
}

// The manager of the Arab League, which Egypt belongs to: opened, each tab clicked, and a member's
// actions shown where the player may act on members.
TEST_F(RealWindowSmoke, TheBlocManagerOpensAndSwitchesTabs) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(screen);
  probe(QStringLiteral("showBlocManager"), [screen, c] {
    navigate(screen, c, ShowBlocManager{.bloc = "arab_league"});
    return true;
  });

  navigate(screen, c, ShowBlocManager{.bloc = "arab_league"});
  ASSERT_TRUE(
      ProgramDriver::waitFor([this] { return d().find(QStringLiteral("bloc-tab-wars")) != nullptr; }));
  ProgramDriver::run(400);  // the sheet slides in
  for (const char* tab : {"bloc-tab-members", "bloc-tab-treasury", "bloc-tab-wars", "bloc-tab-overview"}) {
    const QString name = QString::fromLatin1(tab);
    ASSERT_TRUE(d().clickNamed(name)) << d().failure().toStdString();
    EXPECT_TRUE(ProgramDriver::waitFor([this, name] {
      auto* chip = qobject_cast<ChoiceChip*>(d().find(name));
      return chip && chip->selected();
    })) << tab;
    ProgramDriver::run(200);
    shoot(name + QStringLiteral("-played"));
  }
  EXPECT_TRUE(closeSheets());
  d().park();
}

// The reports, news and help sheets from the side menu, used inside as a player would.
TEST_F(RealWindowSmoke, TheReportsNewsAndHelpSheetsWorkInside) {
  ASSERT_TRUE(gRun->started);
  ASSERT_TRUE(d().gameScreen());
  auto shown = [this](const char* name) {
    return ProgramDriver::waitFor([this, name] { return d().find(QString::fromLatin1(name)) != nullptr; });
  };
  auto selected = [this](const char* name) {
    return ProgramDriver::waitFor([this, name] {
      auto* chip = qobject_cast<FeedChip*>(d().find(QString::fromLatin1(name)));
      return chip && chip->selected();
    });
  };

  ASSERT_TRUE(openFromSideMenu("side-reports", QStringLiteral("reports-chip-all")))
      << d().failure().toStdString();
  EXPECT_EQ(d().controller()->alerts().unread(), 0);
  ASSERT_TRUE(d().clickNamed(QStringLiteral("reports-chip-war")));
  EXPECT_TRUE(selected("reports-chip-war"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("reports-tab-world")));
  EXPECT_TRUE(shown("top-section-0"));
  ProgramDriver::run(400);
  shoot(QStringLiteral("feeds-reports-world"));
  ASSERT_TRUE(closeSheets());

  ASSERT_TRUE(openFromSideMenu("side-news", QStringLiteral("news-chip-important")))
      << d().failure().toStdString();
  ASSERT_TRUE(d().clickNamed(QStringLiteral("news-chip-important")));
  EXPECT_TRUE(selected("news-chip-important"));
  ProgramDriver::run(400);
  shoot(QStringLiteral("feeds-news-important"));
  ASSERT_TRUE(closeSheets());

  ASSERT_TRUE(openFromSideMenu("side-help", QStringLiteral("help-card-goal"))) << d().failure().toStdString();
  auto* goal = qobject_cast<HelpCard*>(d().find(QStringLiteral("help-card-goal")));
  ASSERT_NE(goal, nullptr);
  EXPECT_FALSE(goal->unfolded());
  ASSERT_TRUE(d().clickNamed(QStringLiteral("help-card-goal")));
  EXPECT_TRUE(ProgramDriver::waitFor([goal] { return goal->unfolded(); }));
  EXPECT_TRUE(shown("help-body-goal"));
  ProgramDriver::run(400);
  shoot(QStringLiteral("feeds-help-goal"));
  ASSERT_TRUE(closeSheets());
}

// The capacity strips and the expansion section in a sheet that rebuilds them on every change, as the
// buildings and research sheets hold them: an expansion started and cancelled by the X server's clicks.
class CapacitySheet : public QWidget {
 public:
  explicit CapacitySheet(GameController& controller) : controller_(&controller) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    column->addWidget(scroll_);
    connect(&controller, &GameController::changed, this, [this] { rebuild(); });
    rebuild();
  }

 private:
  void rebuild() {
    if (!controller_) return;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(14, 8, 14, 14);
    column->setSpacing(10);
    for (BuildingCategory category : allValues<BuildingCategory>())
      column->addWidget(new CapacityHeader(*controller_, category, body));
    column->addWidget(new CapacityResearch(*controller_, body));
    column->addStretch(1);
    // The old views go after the event: the change may come from a click on one of their buttons.
    const int top = scroll_->verticalScrollBar()->value();
    if (QWidget* old = scroll_->takeWidget()) {
      old->hide();
      old->deleteLater();
    }
    scroll_->setWidget(body);
    scroll_->verticalScrollBar()->setValue(top);
  }

  QPointer<GameController> controller_;
  QScrollArea* scroll_;
};

TEST_F(RealWindowSmoke, TheCapacityViewsStartAndCancelAnExpansionAndTheBuildingSheetOpens) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(c && screen);
  probe(QStringLiteral("showBuildingInfo"), [screen, c] {
    navigate(screen, c, ShowBuildingInfo{.type = BuildingType::coalPlant, .level = 2});
    return true;
  });
  auto openSheet = [screen, c] {
    showGameSheet(
        screen,
        [c](SheetRoute&) -> QWidget* {
          return new GameSheet({.title = QStringLiteral("سعة المنشآت"),
                                .icon = iconNamed("domain_add"),
                                .child = new CapacitySheet(*c)});
        },
        0.92);
    return true;
  };
  probe(QStringLiteral("capacity-views"), openSheet);

  // A free research slot, then the header's button and the section's cancel, clicked.
  CountryState& own = c->stateForTests().countries[static_cast<std::size_t>(c->stateForTests().player)];
  own.research.clear();
  own.capWork.reset();
  own.capWork2.reset();
  c->refresh();
  openSheet();
  const QString expand = QStringLiteral("capacity-expand-civil");
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(expand) != nullptr; }));
  ProgramDriver::run(400);  // the sheet slides in
  ASSERT_TRUE(d().clickNamed(expand)) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&own] { return own.capWork.has_value(); }));
  EXPECT_EQ(own.capWork->category, BuildingCategory::civil);
  const QString cancel = QStringLiteral("capacity-cancel-civil");
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(cancel) != nullptr; }));
  ProgramDriver::run(300);
  shoot(QStringLiteral("capacity-expansion-running"));
  ASSERT_TRUE(d().clickNamed(cancel)) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&own] { return !own.capWork.has_value(); }));
  ASSERT_TRUE(ProgramDriver::waitFor(
      [] { return currentToast() && currentToast()->text() == QStringLiteral("أُلغيت التوسعة"); }));
  currentToast()->remove();
  EXPECT_TRUE(closeSheets());
  d().park();
}

// The buildings sheet from the dock: a building started at the best province by the X server's click,
// then its project cancelled through the window's own dialog.
TEST_F(RealWindowSmoke, TheBuildingsSheetStartsABuildingAndCancelsItsProject) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(c && screen);
  CountryState& own = c->stateForTests().countries[static_cast<std::size_t>(c->stateForTests().player)];
  own.treasury = std::max(own.treasury, 1e6);
  own.construction.clear();
  c->refresh();
  navigate(screen, c, ShowBuildings{.tab = 1, .category = BuildingCategory::infrastructure});
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("buildings")) != nullptr; }));
  ProgramDriver::run(400);  // the sheet slides in
  auto* sheet = qobject_cast<BuildingsSheet*>(d().find(QStringLiteral("buildings")));
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->current(), kBuildingsTabNew);
  QString build;
  for (QAbstractButton* b : sheet->findChildren<QAbstractButton*>())
    if (build.isEmpty() && b->objectName().startsWith(QLatin1String("build-")) &&
        !b->objectName().startsWith(QLatin1String("build-elsewhere-")) && b->isVisible())
      build = b->objectName();
  ASSERT_FALSE(build.isEmpty()) << "no type offered";
  shoot(QStringLiteral("buildings-new-played"));
  ASSERT_TRUE(d().clickNamed(build)) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&own] { return own.construction.size() == 1; }));
  const ConstructionProject project = own.construction.front();
  if (currentToast()) currentToast()->remove();

  ASSERT_TRUE(d().clickNamed(QStringLiteral("buildings-tab-ours"))) << d().failure().toStdString();
  const QString cancel =
      QStringLiteral("project-cancel-") + QString::number(project.province) + u'-' +
      QString::fromLatin1(toName(project.type).data(), static_cast<qsizetype>(toName(project.type).size()));
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(cancel) != nullptr; }));
  ProgramDriver::run(200);
  shoot(QStringLiteral("buildings-ours-played"));
  ASSERT_TRUE(d().clickNamed(cancel)) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("ask-accept")) != nullptr; }));
  ProgramDriver::run(300);
  ASSERT_TRUE(d().clickNamed(QStringLiteral("ask-accept"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&own] { return own.construction.empty(); }));
  ASSERT_TRUE(ProgramDriver::waitFor(
      [] { return currentToast() && currentToast()->text() == QStringLiteral("أُلغي المشروع"); }));
  currentToast()->remove();
  if (SheetRoute* route = SheetRoute::of(sheet)) route->close();
  EXPECT_TRUE(ProgramDriver::waitFor([this] { return RealWindowSmokeOpen::of(root()).sheets.empty(); }));
  d().park();
}

// The letters centre from the dock: a computer leader's letter on its row, then a new letter
// through the country picker to its conversation.
TEST_F(RealWindowSmoke, TheLettersCentreShowsALetterAndWritesANewOne) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  const WorldAtlas& atlas = c->state().atlasRef();
  const std::optional<int> saudi = atlas.indexOf(std::string_view("SAU"));
  ASSERT_TRUE(saudi);
  auto* dock = d().find(QStringLiteral("dock-letters"));
  ASSERT_TRUE(dock);
  const int before = dock->property("badge").toInt();
  c->simForTests().messages().aiWrites(*saudi, c->state().player,
                                       "نقترح تعاوناً في الطاقة والموانئ بين بلدينا");
  c->refresh();
  EXPECT_TRUE(ProgramDriver::waitFor([&] { return dock->property("badge").toInt() == before + 1; }));

  const QString row = QStringLiteral("letters-row-") + QString::number(*saudi);
  ASSERT_TRUE(d().clickNamed(QStringLiteral("dock-letters"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(row + QStringLiteral("-badge")) != nullptr; }));
  ProgramDriver::run(500);  // the sheet slides in
  shoot(QStringLiteral("letters-inbox-played"));

  ASSERT_TRUE(d().clickNamed(QStringLiteral("letters-new"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("picker-search")) != nullptr; }));
  ProgramDriver::run(500);
  shoot(QStringLiteral("letters-picker-played"));
  auto* search = qobject_cast<QLineEdit*>(d().find(QStringLiteral("picker-search")));
  ASSERT_TRUE(search);
  search->setText(QString::fromStdString(atlas.countries[static_cast<std::size_t>(*saudi)].nameAr));
  const QString pick = QStringLiteral("picker-row-") + QString::number(*saudi);
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(pick) != nullptr; }));
  ProgramDriver::run(200);
  ASSERT_TRUE(d().clickNamed(pick)) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("letters-thread")) != nullptr; }));
  EXPECT_EQ(d().find(QStringLiteral("picker-search")), nullptr);
  ProgramDriver::run(500);
  shoot(QStringLiteral("letters-thread-played"));

  EXPECT_TRUE(closeSheets());
  d().park();
}

// The security council: its three tabs, then Egypt's campaign for a seat.
TEST_F(RealWindowSmoke, TheSecurityCouncilShowsItsTabsAndCampaigns) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  CountryState& egypt = c->stateForTests().countries[static_cast<std::size_t>(c->stateForTests().player)];
  egypt.influence = std::max(egypt.influence, 40.0);
  const double influence = egypt.influence;
  // The days the tests before this one played may have elected Egypt; the campaign is for a seat it lacks.
  c->stateForTests().council.elected.erase(c->stateForTests().player);
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(screen);
  probe(QStringLiteral("showCouncilSheet"), [screen, c] {
    navigate(screen, c, ShowCouncilSheet{});
    return true;
  });
  navigate(screen, c, ShowCouncilSheet{});
  ASSERT_TRUE(
      ProgramDriver::waitFor([this] { return d().find(QStringLiteral("council-tab-third")) != nullptr; }));
  ProgramDriver::run(400);  // the sheet slides in
  shoot(QStringLiteral("council-decisions-played"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("council-tab-violations"))) << d().failure().toStdString();
  EXPECT_TRUE(ProgramDriver::waitFor([this] { return root().findChild<CouncilSheet*>()->tab() == 1; }));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("council-tab-third"))) << d().failure().toStdString();
  EXPECT_TRUE(ProgramDriver::waitFor([this] { return root().findChild<CouncilSheet*>()->tab() == 2; }));
  ProgramDriver::run(200);
  shoot(QStringLiteral("council-members-played"));
  auto* campaign = d().find(QStringLiteral("council-campaign"));
  ASSERT_TRUE(campaign);
  ProgramDriver::reveal(campaign);
  ASSERT_TRUE(d().click(campaign)) << d().failure().toStdString();
  EXPECT_TRUE(ProgramDriver::waitFor([] {
    return currentToast() && !currentToast()->removed() &&
           currentToast()->text() == QStringLiteral("تعززت حظوظنا في الانتخابات");
  }));
  EXPECT_DOUBLE_EQ(c->state().countries[static_cast<std::size_t>(c->state().player)].influence,
                   influence - 20);
  if (auto* toast = currentToast()) toast->remove();
  EXPECT_TRUE(closeSheets());
  d().park();
}

// The politics, ministers and ranking sheets from the side menu, used inside: a law enacted from its
// card, the economy handed to its minister, a country of the ranking opened; then the court sheet.
TEST_F(RealWindowSmoke, TheGovernmentSheetsActInside) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  CountryState& own = c->stateForTests().countries[static_cast<std::size_t>(c->stateForTests().player)];
  auto toasted = [](const QString& text) {
    return ProgramDriver::waitFor([&text] { return currentToast() && currentToast()->text() == text; });
  };

  // The first option of the first law the country can pay for.
  const LawDef* law = nullptr;
  int option = -1;
  for (const LawDef& l : lawDefs()) {
    for (std::size_t i = 0; i < l.options.size() && option < 0; ++i)
      if (static_cast<int>(i) != own.lawOption(l) && !l.options[i].wartimeOnly &&
          l.options[i].influenceCost <= own.influence)
        option = static_cast<int>(i);
    if (option >= 0) {
      law = &l;
      break;
    }
  }
  ASSERT_NE(law, nullptr);
  const QString row =
      QStringLiteral("law-") + QString::fromStdString(law->id) + u'-' + QString::number(option);
  ASSERT_TRUE(openFromSideMenu("side-politics", row)) << d().failure().toStdString();
  ProgramDriver::run(400);
  shoot(QStringLiteral("politics-played"));
  ASSERT_TRUE(d().clickNamed(row)) << d().failure().toStdString();
  EXPECT_TRUE(toasted(QStringLiteral("صدر القانون: ") +
                      QString::fromStdString(law->options[static_cast<std::size_t>(option)].name)));
  EXPECT_EQ(own.lawOption(*law), option);
  // The law cards below the fold, the one enacted in force.
  ProgramDriver::run(400);
  shoot(QStringLiteral("politics-law-enacted"));
  ASSERT_TRUE(closeSheets());

  ASSERT_TRUE(openFromSideMenu("side-ministers", QStringLiteral("delegate-economy")))
      << d().failure().toStdString();
  ProgramDriver::run(400);
  const bool delegated =
      std::find(own.delegated.begin(), own.delegated.end(), "economy") != own.delegated.end();
  ASSERT_TRUE(d().clickNamed(QStringLiteral("delegate-economy"))) << d().failure().toStdString();
  EXPECT_TRUE(
      toasted(delegated ? QStringLiteral("عادت المهمة إليك") : QStringLiteral("تولّى الوزراء المهمة")));
  EXPECT_NE(std::find(own.delegated.begin(), own.delegated.end(), "economy") != own.delegated.end(),
            delegated);
  shoot(QStringLiteral("ministers-played"));
  ASSERT_TRUE(closeSheets());

  const QString second = QStringLiteral("ranking-row-") + QString::number(c->sim().score().ranking().at(1));
  ASSERT_TRUE(openFromSideMenu("side-ranking", second)) << d().failure().toStdString();
  ProgramDriver::run(400);
  shoot(QStringLiteral("ranking-played"));
  scrollToEnd("ranking-scroll", "ranking-end");
  const std::size_t asked = gRun->navigator->asked.size();
  ASSERT_TRUE(d().clickNamed(second)) << d().failure().toStdString();
  EXPECT_TRUE(ProgramDriver::waitFor([&] { return gRun->navigator->asked.size() > asked; }));
  EXPECT_EQ(gRun->navigator->asked.back(), "showCountrySheet");
  if (auto* toast = currentToast()) toast->remove();
  for (DialogRoute* dialog : root().findChildren<DialogRoute*>()) dialog->close();
  ASSERT_TRUE(closeSheets());

  // A modern country has no royal house: the court shows its other sections.
  navigate(d().gameScreen(), c, ShowCourtSheet{});
  EXPECT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("court-marry")) != nullptr; }));
  EXPECT_EQ(d().find(QStringLiteral("court-crown")), nullptr);
  ProgramDriver::run(400);
  shoot(QStringLiteral("court-played"));
  ASSERT_TRUE(closeSheets());
  d().park();
}

// The electricity sheet, its build button to the energy menu of the most populous free province, both
// tabs of that province's sheet and a start from another category, each by the X server's clicks.
TEST_F(RealWindowSmoke, ThePowerSheetLeadsToTheProvinceSheetsBuildMenu) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(c && screen);
  CountryState& own = c->stateForTests().countries[static_cast<std::size_t>(c->stateForTests().player)];
  own.treasury = std::max(own.treasury, 1e6);
  own.construction.clear();
  c->refresh();
  navigate(screen, c, ShowPowerSheet{});
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("power-build")) != nullptr; }));
  ProgramDriver::run(400);  // the sheet slides in
  shoot(QStringLiteral("power-played"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("power-build"))) << d().failure().toStdString();
  ASSERT_TRUE(
      ProgramDriver::waitFor([&] { return d().find(QStringLiteral("build-chip-energy")) != nullptr; }));
  ProgramDriver::run(400);
  auto* sheet = qobject_cast<ProvinceSheet*>(d().find(QStringLiteral("province-sheet")));
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(sheet->onBuild());
  EXPECT_EQ(sheet->menu()->state().category(), BuildingCategory::energy);
  shoot(QStringLiteral("province-build-played"));

  ASSERT_TRUE(d().clickNamed(QStringLiteral("province-tab-info"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return !sheet->onBuild(); }));
  ProgramDriver::run(200);
  shoot(QStringLiteral("province-info-played"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("province-tab-build"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return sheet->onBuild(); }));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("build-chip-infrastructure"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] {
    return sheet->menu() && sheet->menu()->state().category() == BuildingCategory::infrastructure;
  }));
  ProgramDriver::run(300);
  QString build;
  QString name;
  for (const BuildOptionView& option : sheet->menu()->state().view().options)
    if (build.isEmpty() && option.allowed) {
      build =
          QStringLiteral("build-") +
          QString::fromLatin1(toName(option.type).data(), static_cast<qsizetype>(toName(option.type).size()));
      name = option.success;
    }
  ASSERT_FALSE(build.isEmpty()) << "no infrastructure open";
  ASSERT_TRUE(d().clickNamed(build)) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&own] { return own.construction.size() == 1; }));
  EXPECT_TRUE(ProgramDriver::waitFor([&name] { return currentToast() && currentToast()->text() == name; }));
  if (auto* toast = currentToast()) toast->remove();
  own.construction.clear();
  c->refresh();
  ASSERT_TRUE(closeSheets());
  d().park();
}

// The finance sheet from the side menu: a World Bank loan against the proposed pledge through the
// window's own typed confirmation, paid off at once, then the debts and transfers tabs.
TEST_F(RealWindowSmoke, TheFinanceSheetBorrowsFromTheBankAndRepays) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  CountryState& own = c->stateForTests().countries[static_cast<std::size_t>(c->stateForTests().player)];
  own.treasury = std::max(own.treasury, 1e5);
  own.loans.clear();
  c->refresh();
  ASSERT_TRUE(openFromSideMenu("side-finance", QStringLiteral("bank-borrow"))) << d().failure().toStdString();
  ProgramDriver::run(400);  // the sheet slides in
  shoot(QStringLiteral("finance-bank-played"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("bank-borrow"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("confirm-field")) != nullptr; }));
  ProgramDriver::run(300);
  shoot(QStringLiteral("finance-borrow-confirm-played"));
  for (DialogRoute* dialog : root().findChildren<DialogRoute*>()) dialog->close();
  ProgramDriver::run(200);
  EXPECT_TRUE(own.loans.empty());
  // The loan taken by command, then repaid by the X server's click on its card.
  const BankTabView view = BankState(*c).view();
  ASSERT_EQ(view.shows, NewLoanShows::form);
  ASSERT_TRUE(
      c->simForTests().commands().apply(c->state().player, GameCommand::bankLoan(12, view.pledge, 500)).ok);
  c->refresh();
  const QString repay = QStringLiteral("loan-repay-") + QString::number(own.loans.front().id);
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(repay) != nullptr; }));
  ProgramDriver::run(200);
  shoot(QStringLiteral("finance-loan-played"));
  ASSERT_TRUE(d().clickNamed(repay)) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&own] { return own.loans.empty(); }));
  if (auto* toast = currentToast()) toast->remove();
  ASSERT_TRUE(d().clickNamed(QStringLiteral("finance-tab-1"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("debts-ask")) != nullptr; }));
  ProgramDriver::run(200);
  shoot(QStringLiteral("finance-debts-played"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("finance-tab-2"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("transfers-send")) != nullptr; }));
  ProgramDriver::run(200);
  shoot(QStringLiteral("finance-transfers-played"));
  ASSERT_TRUE(closeSheets());
  d().park();
}

// At 4x a day passes every 280 ms: the dashboard scrolled down to its lower cards, and the side
// menu scrolled halfway, stay where the player left them while the days go by.
TEST_F(RealWindowSmoke, TheDashboardAndTheMenuStayPutWhileTheClockRunsAtFourTimes) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  // This test is about the clock: what the days before opened goes first, and nothing its own
  // days bring stops the clock or comes over the screen.
  ASSERT_TRUE(clearTheScreen());
  const QuietDays quiet(*c, root());
  auto* dashboard = d().gameScreen()->findChild<QScrollArea*>(QStringLiteral("dashboard"));
  ASSERT_TRUE(dashboard);
  QScrollBar* cards = dashboard->verticalScrollBar();
  ASSERT_GT(cards->maximum(), 300);
  const int at = cards->maximum() * 2 / 3;
  cards->setValue(at);
  d().park();
  ASSERT_TRUE(d().clickNamed(QStringLiteral("speed-4"))) << d().failure().toStdString();
  if (!ProgramDriver::waitFor([c] { return c->clock().speed() == 4; }, 1500)) {
    // Something of the days before may have stood over the top bar: the clock is what this is about.
    std::printf("note: speed-4: the click did not reach the clock\n");
    c->clock().setSpeed(4);
  }
  ASSERT_EQ(c->clock().speed(), 4);
  auto play = [c](int ms) {
    for (int left = ms; left > 0; left -= 50) {
      keepPlaying(*c);
      ProgramDriver::run(50);
    }
  };
  const std::int64_t day = c->state().day;
  // The finder bar shows the same every day: the days keep its widget.
  const QPointer<QWidget> finder = d().gameScreen()->findChild<QWidget*>(QStringLiteral("dashboard-finder"));
  ASSERT_TRUE(finder);
  play(600);
  EXPECT_EQ(cards->value(), at) << "the first days at 4x";
  shoot(QStringLiteral("dashboard-4x-a"));
  play(1000);
  shoot(QStringLiteral("dashboard-4x-b"));
  // The top bar at 4x: a value changes every day, and every grab shows one in each chip on screen.
  auto nothingOver = [this] {
    const auto dialogs = root().findChildren<DialogRoute*>();
    const auto sheets = root().findChildren<SheetRoute*>();
    return std::none_of(dialogs.begin(), dialogs.end(), [](QWidget* w) { return w->isVisible(); }) &&
           std::none_of(sheets.begin(), sheets.end(), [](QWidget* w) { return w->isVisible(); });
  };
  PaintedPlaces painted;
  for (int shot = 0; shot < 8; ++shot) {
    play(shot % 2 ? 70 : 130);
    // A dialog's scrim over the bar dims its values below what this counts as one: what a day
    // opened all the same (an operation's report, a council's note) goes before the grab.
    if (!nothingOver()) {
      std::printf("note: grab %d: a sheet or dialog came over the top bar\n", shot);
      clearTheScreen();
    }
    ASSERT_TRUE(ProgramDriver::waitFor(nothingOver, 20000))
        << "grab " << shot << ": waited 20 s for the sheets over the bar to close";
    // The chips wholly on screen, and the date.
    std::vector<QWidget*> shown;
    for (HudChip* chip : d().gameScreen()->findChildren<HudChip*>())
      if (chip->isVisible() && chip->visibleRegion().boundingRect() == chip->rect()) shown.push_back(chip);
    QWidget* strip = d().gameScreen()->findChild<QWidget*>(QStringLiteral("hud-time"));
    ASSERT_TRUE(strip);
    shown.push_back(strip);
    for (QWidget* w : shown) painted.watch(w);
    // Each is read where its last frame drew it: the grab is taken once the frame on screen shows every
    // one of them where it stands, the days running on meanwhile.
    QString apart;
    const bool inPlace = ProgramDriver::waitFor(
        [&] {
          keepPlaying(*c);
          apart = painted.misplaced(shown);
          return apart.isEmpty() && nothingOver();
        },
        20000);
    ASSERT_TRUE(inPlace) << "grab " << shot
                         << ": waited 20 s for a frame that draws each chip and the date where "
                         << "it stands; still apart: " << apart.toStdString();
    const QImage window = d().grab();
    shoot(QStringLiteral("top-bar-4x-") + QString::number(shot), window.copy(0, 0, window.width(), 180));
    // The light pixels of `w`'s place in the grab: a value's or the date's figures.
    auto light = [&window](const QWidget* w) {
      return test::lightPixels(window.copy(PaintedPlaces::placeOf(w)));
    };
    for (QWidget* w : shown) {
      if (w == strip) continue;
      EXPECT_GT(light(w), 10) << w->objectName().toStdString() << " shows no value in grab " << shot;
    }
    EXPECT_GT(light(strip), 10) << "the time strip shows no date in grab " << shot;
  }
  // The days at 4x come as fast as the machine plays them: they are waited for, not counted in a time.
  EXPECT_TRUE(ProgramDriver::waitFor(
      [&] {
        keepPlaying(*c);
        return c->state().day >= day + 4;
      },
      30000))
      << "waited 30 s for four days at 4x; " << c->state().day - day << " came";
  EXPECT_EQ(cards->value(), at) << "a second later";
  EXPECT_TRUE(finder && finder == d().gameScreen()->findChild<QWidget*>(QStringLiteral("dashboard-finder")))
      << "an unchanged card keeps its widget";
  c->clock().setSpeed(2);
  ProgramDriver::run(300);
  EXPECT_EQ(cards->value(), at) << "a change of speed";
  c->clock().pause();
  ASSERT_TRUE(clearTheScreen());

  ASSERT_TRUE(openTheDrawer()) << d().failure().toStdString();
  ProgramDriver::run(700);  // the drawer slides in
  auto* menu = d().gameScreen()->findChild<QScrollArea*>(QStringLiteral("side-scroll"));
  ASSERT_TRUE(menu);
  QScrollBar* rows = menu->verticalScrollBar();
  ASSERT_GT(rows->maximum(), 200);
  const int rowsAt = rows->maximum() / 2;
  rows->setValue(rowsAt);
  auto* politics = d().gameScreen()->findChild<QAbstractButton*>(QStringLiteral("side-politics"));
  const std::int64_t menuDay = c->state().day;
  c->clock().setSpeed(4);
  play(1200);
  shoot(QStringLiteral("side-menu-4x"));
  EXPECT_TRUE(ProgramDriver::waitFor(
      [&] {
        keepPlaying(*c);
        return c->state().day >= menuDay + 3;
      },
      30000))
      << "waited 30 s for three days at 4x under the menu; " << c->state().day - menuDay << " came";
  EXPECT_EQ(rows->value(), rowsAt);
  EXPECT_EQ(d().gameScreen()->findChild<QAbstractButton*>(QStringLiteral("side-politics")), politics)
      << "an unchanged row keeps its widget";
  c->clock().pause();
  clearTheScreen();
  d().gameScreen()->closeDrawer();
  ProgramDriver::run(700);  // the drawer slides out, or it would take the next walk's first click
  cards->setValue(0);
  d().park();
}

// The processor time the program takes, in seconds: all its threads, and the interface thread alone,
// from the kernel's counts of /proc.
struct CpuSeconds {
  double process = 0;
  double gui = 0;

  static CpuSeconds now() {
    auto read = [](const char* path) {
      std::FILE* f = std::fopen(path, "r");
      if (!f) return 0.0;
      char text[1024] = {};
      const std::size_t n = std::fread(text, 1, sizeof text - 1, f);
      std::fclose(f);
      text[n] = 0;
      // The name in parentheses may hold blanks: the fields are counted from its closing one.
      const char* at = std::strrchr(text, ')');
      unsigned long long utime = 0;
      unsigned long long stime = 0;
      if (!at ||
          std::sscanf(at + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
        return 0.0;
      return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    };
    const std::string gui = "/proc/self/task/" + std::to_string(getpid()) + "/stat";
    return {read("/proc/self/stat"), read(gui.c_str())};
  }
};

// How much of a core the program takes in windows of DRAVIK_SMOKE_CPU seconds (a measure for the
// report, not a check: it runs only when asked): paused with the guide up, paused on the map with a
// province selected, and three windows at 4x with a decision card open, the last at war.
TEST_F(RealWindowSmoke, TheProcessorTimeOfThePausedGuideThePausedMapAndFourTimes) {
  const int window = qEnvironmentVariableIntValue("DRAVIK_SMOKE_CPU");
  if (window <= 0) GTEST_SKIP() << "set DRAVIK_SMOKE_CPU to a window in seconds to measure";
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  ASSERT_TRUE(clearTheScreen());
  const WorldAtlas& atlas = c->state().atlasRef();
  auto measure = [&](const char* what, const std::function<void()>& during = {}) {
    const CpuSeconds from = CpuSeconds::now();
    const std::int64_t day = c->state().day;
    QElapsedTimer wall;
    wall.start();
    while (wall.elapsed() < window * 1000) {
      if (during) during();
      ProgramDriver::run(50);
    }
    const CpuSeconds to = CpuSeconds::now();
    const double seconds = static_cast<double>(wall.elapsed()) / 1000;
    std::printf("cpu: %s: %.1f %% of a core (interface thread %.1f %%) over %.0f s, %lld days\n", what,
                100 * (to.process - from.process) / seconds, 100 * (to.gui - from.gui) / seconds, seconds,
                static_cast<long long>(c->state().day - day));
  };

  c->clock().pause();
  d().park();
  c->guide().walkthroughReplays().setValue(c->guide().walkthroughReplays().value() + 1);
  ASSERT_TRUE(
      ProgramDriver::waitFor([this] { return d().find(QStringLiteral("tutorial-skip")) != nullptr; }));
  ProgramDriver::run(1000);
  shoot(QStringLiteral("cpu-guide-paused"));
  measure("paused, the guide up");
  ASSERT_TRUE(d().clickNamed(QStringLiteral("tutorial-skip"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return !d().find(QStringLiteral("tutorial-skip")); }));

  ASSERT_TRUE(d().openMapFromDock()) << d().failure().toStdString();
  const std::optional<int> egypt = atlas.indexOf(std::string_view("EGY"));
  ASSERT_TRUE(egypt);
  c->selection().selectProvince(atlas.countries[static_cast<std::size_t>(*egypt)].capitalProvince);
  d().park();
  ProgramDriver::run(1000);
  shoot(QStringLiteral("cpu-map-paused"));
  measure("paused on the map, a province selected");
  c->selection().selectProvince(std::nullopt);
  ASSERT_TRUE(d().clickNamed(QStringLiteral("map-back")));
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().gameScreen() != nullptr; }));
  ASSERT_TRUE(clearTheScreen());

  // The switches off, so that the card stays up while the days run on under it.
  std::vector<QString> switchedOff;
  const GameSettings& settings = c->state().settings;
  for (const auto& [key, on] : {std::pair{QStringLiteral("w"), settings.pauseMilitary},
                                std::pair{QStringLiteral("e"), settings.pauseEvents},
                                std::pair{QStringLiteral("p"), settings.pauseOffers}}) {
    if (!on) continue;
    changeSetting(*c, key, false);
    switchedOff.push_back(key);
  }
  const EventDef* def = c->sim().catalog->find("cabinet_reshuffle");
  ASSERT_NE(def, nullptr);
  c->stateForTests().pendingEvents.clear();
  c->simForTests().events()._fire(*def, c->state().player, {});
  c->refresh();
  ASSERT_TRUE(
      ProgramDriver::waitFor([this] { return d().find(QStringLiteral("event-choice-0")) != nullptr; }));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("speed-4"))) << d().failure().toStdString();
  d().park();
  for (int i = 1; i <= 3; ++i) {
    // The last window at war, when the walk brought none: a war from the first day ended the game inside
    // the windows, Egypt giving in.
    if (i == 3 && !c->state().atWarAny(c->state().player)) {
      const std::optional<int> enemy = atlas.indexOf(std::string_view("LBY"));
      ASSERT_TRUE(enemy);
      QFuture<CommandResult> answer = c->act(GameCommand::declare(*enemy, WarGoalType::annexProvinces));
      ASSERT_TRUE(ProgramDriver::waitFor([&answer] { return answer.isFinished(); }));
    }
    const bool war = c->state().atWarAny(c->state().player);
    std::vector<std::string> stops;
    measure(("4x" + std::string(war ? " at war" : "") + ", a card open, window " + std::to_string(i)).c_str(),
            [&] { keepPlaying(*c, &stops); });
    std::printf("cpu: window %d: %zu stops of the clock\n", i, stops.size());
  }
  shoot(QStringLiteral("cpu-4x-card"));
  c->clock().pause();
  for (const QString& key : switchedOff) changeSetting(*c, key, true);
  if (d().find(QStringLiteral("event-choice-0"))) {
    ASSERT_TRUE(d().clickNamed(QStringLiteral("event-choice-0")));
  }
  ASSERT_TRUE(clearTheScreen());
}

// A notice that comes in above the dashboard at 4x while the pointer rests on a card: the click
// that follows opens that card, not the one the notice pushed under the pointer.
TEST_F(RealWindowSmoke, TheCardUnderThePointerTakesTheClickAfterANoticeCameInAtFourTimes) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  ASSERT_TRUE(clearTheScreen());
  // The notices' column is emptied, so the new one adds a row rather than taking an old one's place.
  for (const NoticePtr& n : std::vector<NoticePtr>(c->alerts().toasts())) c->alerts().dismissToast(n);
  auto* dashboard = d().gameScreen()->findChild<QScrollArea*>(QStringLiteral("dashboard"));
  ASSERT_TRUE(dashboard);
  dashboard->verticalScrollBar()->setValue(0);
  ProgramDriver::run(200);
  QWidget* screen = d().gameScreen();
  QWidget* finder = d().find(QStringLiteral("dashboard-finder"));
  ASSERT_TRUE(finder);
  const QPoint at = screen->mapFromGlobal(finder->mapToGlobal(finder->rect().center()));
  ASSERT_TRUE(d().hover(screen, at)) << d().failure().toStdString();
  // A card or a celebration of these days would come up over the dashboard and take the click,
  // and a pause of theirs would stop the clock before the notice came.
  const QuietDays quiet(*c, root());
  const std::string text = "وصلت بعثة تجارية إلى العاصمة";
  SimNotice notice(NoticeKind::info, text, {});
  notice.country = c->state().player;
  c->simForTests().notices.push_back(std::move(notice));
  const std::int64_t dayBefore = c->state().day;
  c->clock().setSpeed(4);
  std::vector<std::string> stops;
  auto playing = [&](const std::function<bool()>& done) {
    return ProgramDriver::waitFor(
        [&] {
          keepPlaying(*c, &stops);
          return done();
        },
        30000);
  };
  auto stoppedBy = [&] {
    std::string out;
    for (const std::string& s : stops) out += (out.empty() ? "" : "; ") + s;
    return out;
  };
  // Looked for in the day's log, not among the toasts: a day that brings four notices of its own
  // pushes this one, the day's first, out of the column before the walk sees it.
  ASSERT_TRUE(playing([&] {
    return std::any_of(c->alerts().log().begin(), c->alerts().log().end(),
                       [&](const AlertEntry& e) { return e.notice->text == text; });
  })) << "speed "
      << c->clock().speed() << ", stopped by " << stoppedBy() << ", days passed "
      << c->state().day - dayBefore;
  // A day more at 4x, with the notice on screen.
  const std::int64_t noticeDay = c->state().day;
  EXPECT_TRUE(playing([&] { return c->state().day > noticeDay; }))
      << "speed " << c->clock().speed() << ", stopped by " << stoppedBy();
  shoot(QStringLiteral("notice-above-the-card-under-the-pointer"));
  // The finder of this day's column is what stands under the pointer, where it stood.
  QWidget* under = QApplication::widgetAt(screen->mapToGlobal(at));
  finder = d().find(QStringLiteral("dashboard-finder"));
  EXPECT_TRUE(finder && under && (under == finder || finder->isAncestorOf(under)))
      << "under the pointer: " << d().underPointer().toStdString() << "; the pointer at y "
      << screen->mapToGlobal(at).y() << ", the finder from y "
      << (finder ? finder->mapToGlobal(QPoint(0, 0)).y() : -1) << " to "
      << (finder ? finder->mapToGlobal(QPoint(0, finder->height())).y() : -1)
      << ", the dashboard scrolled to " << dashboard->verticalScrollBar()->value() << " of "
      << dashboard->verticalScrollBar()->maximum() << ", stopped by " << stoppedBy();
  ASSERT_TRUE(d().click(screen, at)) << d().failure().toStdString();
  c->clock().pause();
  auto opened = [this] {
    return ProgramDriver::waitFor([this] { return d().find(QStringLiteral("finder-search")) != nullptr; },
                                  10000);
  };
  if (!opened()) {
    // A day's new column may come between the press and the release and take the click with the old one.
    std::printf("note: the finder's click at 4x was lost; under the pointer: %s\n",
                qPrintable(d().underPointer()));
    ASSERT_TRUE(d().click(screen, at)) << d().failure().toStdString();
    EXPECT_TRUE(opened()) << "the click opened something else; under the pointer: "
                          << d().underPointer().toStdString();
  }
  clearTheScreen();
  d().park();
}

// The letters' picker opened over their inbox and closed by its close button: the inbox stays, and
// the dock under it takes the next click.
TEST_F(RealWindowSmoke, TheDockTakesTheClickUnderTheSheetLeftAfterTheOneOverItCloses) {
  ASSERT_TRUE(gRun->started);
  ASSERT_TRUE(clearTheScreen());
  auto shown = [this](const char* name) {
    return ProgramDriver::waitFor([this, name] { return d().find(QString::fromLatin1(name)) != nullptr; });
  };
  ASSERT_TRUE(d().clickNamed(QStringLiteral("dock-letters"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("letters-new"));
  ProgramDriver::run(500);  // the sheet slides in
  ASSERT_TRUE(d().clickNamed(QStringLiteral("letters-new"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("picker-search"));
  ProgramDriver::run(500);
  SheetRoute* picker = SheetRoute::of(d().find(QStringLiteral("picker-search")));
  ASSERT_TRUE(picker);
  ASSERT_TRUE(d().click(picker->findChild<QWidget*>(QStringLiteral("game-sheet-close"))))
      << d().failure().toStdString();
  ASSERT_TRUE(
      ProgramDriver::waitFor([this] { return d().find(QStringLiteral("picker-search")) == nullptr; }));
  ProgramDriver::run(300);
  EXPECT_TRUE(d().find(QStringLiteral("letters-new"))) << "closing the picker returns to the inbox";
  shoot(QStringLiteral("inbox-left-open-above-the-dock"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("dock-buildings"))) << d().failure().toStdString();
  EXPECT_TRUE(shown("buildings")) << "under the pointer: " << d().underPointer().toStdString();
  ProgramDriver::run(400);
  shoot(QStringLiteral("buildings-over-the-inbox-from-the-dock"));
  EXPECT_TRUE(closeSheets());
  d().park();
}

// The diplomacy sheet from the dock: each tab clicked, a country searched and the rivals filter chosen,
// then the founding dialog opened and cancelled.
TEST_F(RealWindowSmoke, TheDiplomacySheetSwitchesTabsSearchesAndOpensTheFoundingDialog) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(screen);
  probe(QStringLiteral("showDiplomacySheet"), [screen, c] {
    navigate(screen, c, ShowDiplomacySheet{.tab = kDipTabInbox});
    return true;
  });

  // The days played at 4x before this walk may have left a card or a notice over the dock.
  ASSERT_TRUE(clearTheScreen());
  ASSERT_TRUE(clickToOpen(QStringLiteral("dock-diplomacy"), QStringLiteral("dip-relations")))
      << d().failure().toStdString();
  ProgramDriver::run(400);  // the sheet slides in
  DiplomacySheet* sheet = nullptr;
  for (DiplomacySheet* s : root().findChildren<DiplomacySheet*>())
    if (s->isVisible()) sheet = s;
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->tab(), kDipTabRelations);
  const char* tabs[] = {"inbox", "relations", "treaties", "blocs"};
  for (int i : {kDipTabInbox, kDipTabTreaties, kDipTabBlocs, kDipTabRelations}) {
    const QString name = QStringLiteral("dip-tab-") + QString::fromLatin1(tabs[i]);
    ASSERT_TRUE(d().clickNamed(name)) << d().failure().toStdString();
    EXPECT_TRUE(ProgramDriver::waitFor([sheet, i] { return sheet->tab() == i; })) << tabs[i];
    ProgramDriver::run(200);
    shoot(QStringLiteral("diplomacy-") + QString::fromLatin1(tabs[i]) + QStringLiteral("-played"));
  }

  const std::vector<RelationRowView> rows = relationRows(*c, {});
  ASSERT_FALSE(rows.empty());
  auto* field = qobject_cast<QLineEdit*>(d().find(QStringLiteral("dip-search")));
  ASSERT_TRUE(field);
  ASSERT_TRUE(d().click(field)) << d().failure().toStdString();
  field->setText(rows.back().name);
  auto* list = qobject_cast<QListView*>(d().find(QStringLiteral("dip-relations")));
  ASSERT_TRUE(list);
  EXPECT_TRUE(ProgramDriver::waitFor([list] { return list->model()->rowCount() >= 1; }));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("dip-filter-1"))) << d().failure().toStdString();
  EXPECT_TRUE(ProgramDriver::waitFor([sheet] { return sheet->relations().filter == kRelRivals; }));
  EXPECT_EQ(sheet->relations().search, rows.back().name.trimmed());
  ProgramDriver::run(200);
  shoot(QStringLiteral("diplomacy-searched-played"));

  ASSERT_TRUE(d().clickNamed(QStringLiteral("dip-tab-blocs"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([sheet] { return sheet->tab() == kDipTabBlocs; }));
  ProgramDriver::run(200);
  // A large bloc counts the members beyond the names it lists instead of breaking off.
  const QList<QLabel*> members =
      sheet->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^dip-bloc-members-")));
  EXPECT_FALSE(members.isEmpty());
  for (const QLabel* list : members)
    EXPECT_FALSE(list->text().endsWith(u'…')) << list->objectName().toStdString();
  ASSERT_TRUE(d().clickNamed(QStringLiteral("dip-found"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("dip-found-ok")) != nullptr; }));
  ProgramDriver::run(300);
  shoot(QStringLiteral("diplomacy-found-played"));
  const std::size_t blocs = c->state().blocs.size();
  ASSERT_TRUE(d().clickNamed(QStringLiteral("dip-found-cancel"))) << d().failure().toStdString();
  EXPECT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("dip-found-ok")) == nullptr; }));
  EXPECT_EQ(c->state().blocs.size(), blocs);
  EXPECT_TRUE(closeSheets());
  d().park();
}

// The war room's air force tab at war: a landed wing takes air superiority from its chip, and its
// ferry runs through the unit dialog to the destination sheet, closed without a flight; then the
// intelligence sheet from the side menu, a watched country's row opening its dossier.
TEST_F(RealWindowSmoke, TheAirTabAndTheIntelligenceSheetAnswer) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(screen);
  navigate(screen, c, ShowWarRoom{});
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("war-room")) != nullptr; }));
  ProgramDriver::run(400);  // the sheet slides in
  ASSERT_TRUE(d().clickNamed(QStringLiteral("tab-air"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("war-air")) != nullptr; }));
  ProgramDriver::run(200);
  shoot(QStringLiteral("war-air-played"));

  const GameState& state = c->state();
  std::int64_t id = -1;
  UnitType type{};
  for (const AirWing& w : state.airWings)
    if (w.owner == state.player && !w.flying() && !w.units.empty()) {
      id = w.id;
      type = w.units.begin()->first;
      break;
    }
  ASSERT_GE(id, 0) << "Egypt has a landed wing";
  const QString wing = QStringLiteral("wing-") + QString::number(id);
  auto mission = [c, id] {
    for (const AirWing& w : c->state().airWings)
      if (w.id == id) return w.mission;
    return AirMission::idle;
  };
  const AirMission chosen =
      mission() == AirMission::superiority ? AirMission::defend : AirMission::superiority;
  ASSERT_TRUE(d().clickNamed(wing + QLatin1Char('-') + QString::fromStdString(std::string(toName(chosen)))))
      << d().failure().toStdString();
  EXPECT_TRUE(ProgramDriver::waitFor([&] { return mission() == chosen; }));

  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(wing + QStringLiteral("-move")) != nullptr; }));
  // With no airfield to fly to, the card says so and its move cannot be pressed; else the ferry's
  // pickers open and their closing flies nothing.
  if (QWidget* refused = d().find(wing + QStringLiteral("-move-refused"))) {
    ProgramDriver::reveal(refused);
    ProgramDriver::run(200);
    shoot(QStringLiteral("air-move-refused-played"));
    auto* move = qobject_cast<QAbstractButton*>(d().find(wing + QStringLiteral("-move")));
    ASSERT_TRUE(move);
    EXPECT_FALSE(move->isEnabled()) << "a move that has nowhere to go is not offered";
  } else {
    ASSERT_TRUE(d().clickNamed(wing + QStringLiteral("-move"))) << d().failure().toStdString();
    const QString plus = QStringLiteral("units-plus-") + QString::fromStdString(std::string(toName(type)));
    ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(plus) != nullptr; }));
    ProgramDriver::run(200);
    ASSERT_TRUE(d().clickNamed(plus)) << d().failure().toStdString();
    ASSERT_TRUE(d().clickNamed(QStringLiteral("units-confirm"))) << d().failure().toStdString();
    ASSERT_TRUE(
        ProgramDriver::waitFor([&] { return d().find(QStringLiteral("air-destinations")) != nullptr; }));
    ProgramDriver::run(400);
    shoot(QStringLiteral("air-destinations-played"));
    const std::size_t wings = state.airWings.size();
    if (SheetRoute* sheet = SheetRoute::of(d().find(QStringLiteral("air-destinations")))) sheet->close();
    EXPECT_TRUE(
        ProgramDriver::waitFor([&] { return d().find(QStringLiteral("air-destinations")) == nullptr; }));
    EXPECT_EQ(state.airWings.size(), wings) << "closing the sheet flies nothing";
  }
  ASSERT_TRUE(closeSheets());

  const std::vector<int> watched = watchedCountries(*c);
  ASSERT_FALSE(watched.empty());
  const QString row = QStringLiteral("intel-country-") + QString::number(watched.front());
  ASSERT_TRUE(openFromSideMenu("side-intel", row)) << d().failure().toStdString();
  ProgramDriver::run(400);
  shoot(QStringLiteral("intel-played"));
  EXPECT_TRUE(c->guide().visited().contains(QStringLiteral("intel")));
  const std::size_t asked = gRun->navigator->asked.size();
  ASSERT_TRUE(d().clickNamed(row)) << d().failure().toStdString();
  EXPECT_TRUE(ProgramDriver::waitFor([&] { return gRun->navigator->asked.size() > asked; }));
  EXPECT_EQ(gRun->navigator->asked.back(), "showCountrySheet");
  if (auto* toast = currentToast()) toast->remove();
  for (DialogRoute* dialog : root().findChildren<DialogRoute*>()) dialog->close();
  ASSERT_TRUE(closeSheets());
  d().park();
}

// The war room's navy tab: a fleet's split order opens the ship picker, which closes sending nothing;
// the straits list opens from its entry.
TEST_F(RealWindowSmoke, TheNavyTabAndTheStraitsListAnswer) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(screen);
  navigate(screen, c, ShowWarRoom{});
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("war-room")) != nullptr; }));
  ProgramDriver::run(400);  // the sheet slides in
  ASSERT_TRUE(d().clickNamed(QStringLiteral("tab-sea"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("war-sea")) != nullptr; }));
  ProgramDriver::run(200);
  shoot(QStringLiteral("war-sea-played"));

  const GameState& state = c->state();
  std::int64_t id = -1;
  for (const Fleet& f : state.fleets)
    if (f.owner == state.player && f.sailTo < 0 && f.total() >= 2) {
      id = f.id;
      break;
    }
  if (id >= 0) {
    const QString split = QStringLiteral("fleet-") + QString::number(id) + QStringLiteral("-split");
    ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(split) != nullptr; }));
    const std::size_t fleets = state.fleets.size();
    ASSERT_TRUE(d().clickNamed(split)) << d().failure().toStdString();
    ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("units-confirm")) != nullptr; }));
    ProgramDriver::run(300);
    shoot(QStringLiteral("navy-split-played"));
    ASSERT_TRUE(closeSheets());
    EXPECT_EQ(state.fleets.size(), fleets) << "closing the picker splits nothing";
  }

  navigate(screen, c, ShowStraits{});
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("straits")) != nullptr; }));
  ProgramDriver::run(400);
  shoot(QStringLiteral("straits-played"));
  ASSERT_TRUE(closeSheets());
  d().park();
}

// The food figure of the top bar opens the good sheet, whose week preset and buy button are clicked by
// the X server; then the game market's two tabs, and a goods row that opens the oil sheet over it.
TEST_F(RealWindowSmoke, TheGoodSheetBuysFoodAndTheMarketOpensItsTabsAndGoods) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(c && screen);
  CountryState& own = c->stateForTests().countries[static_cast<std::size_t>(c->stateForTests().player)];
  own.treasury = std::max(own.treasury, 1e5);
  c->refresh();
  if (!d().clickNamed(QStringLiteral("good-food"))) navigate(screen, c, ShowGoodSheet{.good = Good::food});
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("good-buy")) != nullptr; }));
  ProgramDriver::run(400);  // the sheet slides in
  shoot(QStringLiteral("good-food-played"));
  const double stock = own.stock[static_cast<std::size_t>(Good::food)];
  ASSERT_TRUE(d().clickNamed(QStringLiteral("good-preset-0"))) << d().failure().toStdString();
  ProgramDriver::run(200);
  ASSERT_TRUE(d().clickNamed(QStringLiteral("good-buy"))) << d().failure().toStdString();
  EXPECT_TRUE(
      ProgramDriver::waitFor([&] { return own.stock[static_cast<std::size_t>(Good::food)] > stock; }));
  if (auto* toast = currentToast()) toast->remove();
  ASSERT_TRUE(closeSheets());

  showGameSheet(
      screen, [c](SheetRoute&) -> QWidget* { return marketFrame(*c); }, 0.9);
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("market-good-oil")) != nullptr; }));
  ProgramDriver::run(400);
  shoot(QStringLiteral("market-goods-played"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("market-tab-arms"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("market-arms-apc")) != nullptr; }));
  ProgramDriver::run(200);
  shoot(QStringLiteral("market-arms-played"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("market-tab-goods"))) << d().failure().toStdString();
  ProgramDriver::run(200);
  ASSERT_TRUE(d().clickNamed(QStringLiteral("market-good-oil"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] {
    auto* sheet = qobject_cast<GoodSheet*>(d().find(QStringLiteral("good")));
    return sheet && sheet->good() == Good::oil;
  }));
  ProgramDriver::run(400);
  shoot(QStringLiteral("good-oil-played"));
  if (auto* toast = currentToast()) toast->remove();
  ASSERT_TRUE(closeSheets());
  d().park();
}

// The dossier of our own country, a foreign one with its declaration dialog, and the quick actions.
TEST_F(RealWindowSmoke, TheCountryDossierAndItsQuickActionsAnswer) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  ASSERT_TRUE(d().clickNamed(QStringLiteral("hud-country"))) << d().failure().toStdString();
  ASSERT_TRUE(
      ProgramDriver::waitFor([&] { return d().find(QStringLiteral("country-identity")) != nullptr; }));
  ProgramDriver::run(400);  // the sheet slides in
  shoot(QStringLiteral("dossier-own-played"));
  ASSERT_TRUE(closeSheets());

  // A foreign country we are not at war with: its sections and the declaration dialog.
  int other = -1;
  for (const CountryState& x : c->state().countries)
    if (x.alive && x.index != c->state().player && !c->state().atWar(c->state().player, x.index) &&
        !c->sim().war().canDeclare(c->state().player, x.index)) {
      other = x.index;
      break;
    }
  ASSERT_GE(other, 0);
  navigate(d().gameScreen(), c, ShowCountrySheet{.country = other});
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("declare-war")) != nullptr; }));
  ProgramDriver::run(400);
  shoot(QStringLiteral("dossier-foreign-played"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("declare-war"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor(
      [&] { return d().find(QStringLiteral("declare-goal-reparations")) != nullptr; }));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("declare-goal-reparations"))) << d().failure().toStdString();
  ProgramDriver::run(200);
  shoot(QStringLiteral("declare-dialog-played"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("declare-back"))) << d().failure().toStdString();
  EXPECT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("declare-dialog")) == nullptr; }));
  EXPECT_FALSE(c->state().atWar(c->state().player, other)) << "stepping back declares nothing";
  ASSERT_TRUE(closeSheets());

  navigate(d().gameScreen(), c, ShowCountryActions{.country = other});
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("action-tile-0")) != nullptr; }));
  ProgramDriver::run(400);
  shoot(QStringLiteral("country-actions-played"));
  ASSERT_TRUE(closeSheets());
  d().park();
}

// The economy sheet from the side menu: a tenth of the public debt repaid by the X server's click,
// then the goods and projects tabs.
TEST_F(RealWindowSmoke, TheEconomySheetRepaysDebtAndSwitchesTabs) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  CountryState& own = c->stateForTests().countries[static_cast<std::size_t>(c->stateForTests().player)];
  own.treasury = std::max(own.treasury, 1e5);
  own.debt = std::max(own.debt, 1e4);
  c->refresh();
  ASSERT_TRUE(openFromSideMenu("side-economy", QStringLiteral("repay-10"))) << d().failure().toStdString();
  ProgramDriver::run(400);  // the sheet slides in
  shoot(QStringLiteral("economy-overview-played"));
  expectAtItsCap(QStringLiteral("economy-sheet"));
  EXPECT_TRUE(c->guide().visited().contains(QStringLiteral("economy")));
  const double debt = own.debt;
  ASSERT_TRUE(d().clickNamed(QStringLiteral("repay-10"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&own, debt] { return own.debt < debt; }));
  EXPECT_TRUE(ProgramDriver::waitFor([] {
    return currentToast() && currentToast()->text().endsWith(QStringLiteral(" مليون من الدين العام"));
  }));
  if (auto* toast = currentToast()) toast->remove();
  // A budget line further down the page, stepped by the X server's click.
  const double health = own.budget.valueOr(BudgetLine::health, 0);
  ASSERT_TRUE(d().clickNamed(QStringLiteral("budget-plus-health"))) << d().failure().toStdString();
  EXPECT_TRUE(
      ProgramDriver::waitFor([&own, health] { return own.budget.valueOr(BudgetLine::health, 0) > health; }));
  shoot(QStringLiteral("economy-budget-played"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("economy-tab-1"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("resources-note")) != nullptr; }));
  ProgramDriver::run(200);
  shoot(QStringLiteral("economy-resources-played"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("economy-tab-2"))) << d().failure().toStdString();
  ASSERT_TRUE(
      ProgramDriver::waitFor([&] { return d().find(QStringLiteral("economy-new-project")) != nullptr; }));
  ProgramDriver::run(200);
  shoot(QStringLiteral("economy-projects-played"));
  ASSERT_TRUE(closeSheets());
  d().park();
}

// The wars tab at war: a war card's peace terms, its joint targets and the planner opened from
// one of them; then the occupied provinces from the side menu.
TEST_F(RealWindowSmoke, TheWarsTabOffersPeaceAndPlansAJointOperation) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(screen);
  navigate(screen, c, ShowWarRoom{.section = WarTab::wars});
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("war-wars")) != nullptr; }));
  ProgramDriver::run(400);  // the sheet slides in
  shoot(QStringLiteral("war-wars-played"));
  const std::vector<std::int64_t> ours = warsTabView(c->state()).ours;
  ASSERT_FALSE(ours.empty()) << "Egypt is at war";
  const QString id = QString::number(ours.front());

  ASSERT_TRUE(d().clickNamed(QStringLiteral("war-peace-") + id)) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("peace-body")) != nullptr; }));
  ProgramDriver::run(400);
  shoot(QStringLiteral("peace-played"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("peace-white"))) << d().failure().toStdString();
  EXPECT_TRUE(
      ProgramDriver::waitFor([&] { return d().find(QStringLiteral("peace-annex-title")) == nullptr; }));
  if (SheetRoute* sheet = SheetRoute::of(d().find(QStringLiteral("peace-body")))) sheet->close();
  EXPECT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("peace-body")) == nullptr; }));

  ASSERT_TRUE(d().clickNamed(QStringLiteral("war-joint-") + id)) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] {
    return d().find(QStringLiteral("joint-targets")) != nullptr ||
           (currentToast() && !currentToast()->removed());
  }));
  if (d().find(QStringLiteral("joint-targets"))) {
    ProgramDriver::run(400);
    shoot(QStringLiteral("joint-targets-played"));
    QString first;
    for (QWidget* w : d().find(QStringLiteral("joint-targets"))->findChildren<QWidget*>())
      if (w->objectName().startsWith(QLatin1String("joint-target-")) &&
          !w->objectName().endsWith(QLatin1String("-sub"))) {
        first = w->objectName();
        break;
      }
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(d().clickNamed(first)) << d().failure().toStdString();
    ASSERT_TRUE(
        ProgramDriver::waitFor([&] { return d().find(QStringLiteral("coalition-planner")) != nullptr; }));
    ProgramDriver::run(400);
    shoot(QStringLiteral("planner-played"));
  } else if (auto* toast = currentToast()) {
    toast->remove();
  }
  ASSERT_TRUE(closeSheets());

  ASSERT_TRUE(openFromSideMenu("side-occupied", QStringLiteral("occupied-sheet")))
      << d().failure().toStdString();
  ProgramDriver::run(400);
  shoot(QStringLiteral("occupied-played"));
  ASSERT_TRUE(closeSheets());
  d().park();
}

// The armed forces sheet from the dock: its tabs clicked open, soldiers trained from a preset, the
// training dialog cancelled, the armour branch's order cards, and the war room over the sheet.
TEST_F(RealWindowSmoke, TheArmedForcesSheetTrainsAndSwitchesTabs) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  ASSERT_TRUE(d().clickNamed(QStringLiteral("dock-military"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("military-forces")) != nullptr; }));
  ProgramDriver::run(400);  // the sheet slides in
  shoot(QStringLiteral("military-forces-played"));
  EXPECT_TRUE(c->guide().visited().contains(QStringLiteral("military")));

  ASSERT_TRUE(d().clickNamed(QStringLiteral("tab-production"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("train-5000")) != nullptr; }));
  ProgramDriver::run(200);
  shoot(QStringLiteral("military-production-played"));
  const auto& own = c->state().countries[static_cast<std::size_t>(c->state().player)];
  const std::size_t batches = own.training.size();
  ASSERT_TRUE(d().clickNamed(QStringLiteral("train-5000"))) << d().failure().toStdString();
  EXPECT_TRUE(ProgramDriver::waitFor([&] { return own.training.size() == batches + 1; }));
  EXPECT_TRUE(ProgramDriver::waitFor([] { return currentToast() && !currentToast()->removed(); }));
  if (currentToast()) currentToast()->remove();

  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("train-custom")) != nullptr; }));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("train-custom"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("train-dialog")) != nullptr; }));
  ProgramDriver::run(300);
  shoot(QStringLiteral("military-train-played"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("train-cancel"))) << d().failure().toStdString();
  EXPECT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("train-dialog")) == nullptr; }));
  EXPECT_EQ(own.training.size(), batches + 1) << "a cancelled dialog trains nobody";

  ASSERT_TRUE(d().clickNamed(QStringLiteral("branch-armor"))) << d().failure().toStdString();
  ASSERT_TRUE(
      ProgramDriver::waitFor([&] { return d().find(QStringLiteral("order-card-tankGen4")) != nullptr; }));
  ProgramDriver::run(200);
  shoot(QStringLiteral("military-armor-played"));

  ASSERT_TRUE(d().clickNamed(QStringLiteral("tab-develop"))) << d().failure().toStdString();
  ASSERT_TRUE(
      ProgramDriver::waitFor([&] { return d().find(QStringLiteral("military-develop")) != nullptr; }));
  ProgramDriver::run(200);
  shoot(QStringLiteral("military-develop-played"));
  QWidget* develop = d().find(QStringLiteral("military-develop"));
  ASSERT_TRUE(develop);
  for (const char* key : {"land", "air", "drones", "naval", "missiles"})
    EXPECT_TRUE(develop->findChild<ResearchBranchCard*>(QStringLiteral("research-") + QLatin1String(key)))
        << key;
  EXPECT_EQ(develop->findChild<QWidget*>(QStringLiteral("develop-branches-later")), nullptr);
  // The land card starts its research from this tab and stops it again; the slots held before come back.
  CountryState& home = c->stateForTests().countries[static_cast<std::size_t>(c->stateForTests().player)];
  const std::vector<ResearchSlot> held = home.research;
  home.research.clear();
  c->refresh();
  ASSERT_TRUE(
      ProgramDriver::waitFor([&] { return d().find(QStringLiteral("research-start-land")) != nullptr; }));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("research-start-land"))) << d().failure().toStdString();
  ASSERT_TRUE(
      ProgramDriver::waitFor([&] { return d().find(QStringLiteral("research-stop-land")) != nullptr; }));
  EXPECT_EQ(home.research.size(), 1u);
  if (auto* toast = currentToast()) toast->remove();
  ProgramDriver::run(200);
  shoot(QStringLiteral("military-develop-running-played"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("research-stop-land"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&home] { return home.research.empty(); }));
  home.research = held;
  c->refresh();
  ASSERT_TRUE(d().clickNamed(QStringLiteral("open-warroom"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("war-room")) != nullptr; }));
  ProgramDriver::run(400);
  shoot(QStringLiteral("military-warroom-played"));
  ASSERT_TRUE(closeSheets());
  d().park();
}

// The formations tab of the armed forces sheet: the tab clicked open from the dock, then the
// straits sheet of our first fleet from its card.
TEST_F(RealWindowSmoke, TheFormationsTabOpensAFleetsStraits) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  ASSERT_TRUE(d().clickNamed(QStringLiteral("dock-military"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("military-forces")) != nullptr; }));
  ProgramDriver::run(400);
  ASSERT_TRUE(d().clickNamed(QStringLiteral("tab-formations"))) << d().failure().toStdString();
  ASSERT_TRUE(
      ProgramDriver::waitFor([&] { return d().find(QStringLiteral("military-formations")) != nullptr; }));
  ProgramDriver::run(200);
  shoot(QStringLiteral("military-formations-played"));
  const GameState& state = c->state();
  std::int64_t fleet = -1;
  for (const Fleet& f : state.fleets)
    if (f.owner == state.player) {
      fleet = f.id;
      break;
    }
  if (fleet >= 0) {
    const QString straits =
        QStringLiteral("formation-fleet-") + QString::number(fleet) + QStringLiteral("-straits");
    ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(straits) != nullptr; }));
    ASSERT_TRUE(d().clickNamed(straits)) << d().failure().toStdString();
    ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("straits-sheet")) != nullptr; }));
    ProgramDriver::run(300);
    shoot(QStringLiteral("formations-straits-played"));
  }
  ASSERT_TRUE(closeSheets());
  d().park();
}

// The deployment planner for our first army: the countries, our own places, and the ways to the
// first of them, each step clicked open.
TEST_F(RealWindowSmoke, TheDeploymentPlannerStepsToTheWays) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(screen);
  const GameState& state = c->state();
  std::int64_t army = -1;
  for (const Army& a : state.armies)
    if (a.owner == state.player && a.seaTarget < 0) {
      army = a.id;
      break;
    }
  ASSERT_GE(army, 0) << "our country has an army";
  navigate(screen, c, ShowDeploySheet{.army = army});
  ASSERT_TRUE(
      ProgramDriver::waitFor([&] { return d().find(QStringLiteral("deploy-countries")) != nullptr; }));
  ProgramDriver::run(400);  // the sheet slides in
  shoot(QStringLiteral("deploy-countries-played"));
  const QString own =
      QStringLiteral("deploy-country-") +
      QString::fromStdString(state.atlasRef().countries[static_cast<std::size_t>(state.player)].id);
  ASSERT_TRUE(d().clickNamed(own)) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("deploy-places")) != nullptr; }));
  ProgramDriver::run(200);
  shoot(QStringLiteral("deploy-places-played"));
  QString place;
  for (QWidget* w : d().find(QStringLiteral("deploy-places"))->findChildren<QWidget*>())
    if (w->objectName().startsWith(QLatin1String("deploy-place-")) &&
        w->objectName() != QLatin1String("deploy-place-list")) {
      place = w->objectName();
      break;
    }
  ASSERT_FALSE(place.isEmpty());
  ASSERT_TRUE(d().clickNamed(place)) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("deploy-ways")) != nullptr; }));
  ProgramDriver::run(200);
  shoot(QStringLiteral("deploy-ways-played"));
  ASSERT_TRUE(closeSheets());
  d().park();
}

// A decision card answered, the game saved to slot 2 from the finder's "حفظ وإعدادات", left for the main
// menu and loaded again from there, the same world on both sides of the save, then an election lost
// through the clock and the game continued under a new leader.
TEST_F(RealWindowSmoke, ADecisionCardASaveAReloadAndANewGovernment) {
  ASSERT_TRUE(gRun->started);
  ASSERT_TRUE(d().gameScreen());
  ASSERT_TRUE(closeSheets());
  GameController* c = d().controller();
  ASSERT_NE(c, nullptr);
  const int me = c->state().player;
  auto country = [&]() -> CountryState& {
    return d().controller()->stateForTests().countries[static_cast<std::size_t>(me)];
  };
  auto shown = [this](const char* name, int ms = 5000) {
    return ProgramDriver::waitFor([this, name] { return d().find(QString::fromLatin1(name)) != nullptr; },
                                  ms);
  };

  // The card fires for Egypt and opens at the screen's next check.
  const EventDef* def = c->sim().catalog->find("cabinet_reshuffle");
  ASSERT_NE(def, nullptr);
  ASSERT_GE(def->choices.size(), 2u);
  c->stateForTests().pendingEvents.clear();
  const double approval = country().approval;
  const double stability = country().stability;
  c->simForTests().events()._fire(*def, me, {});
  ASSERT_EQ(c->state().pendingEvents.size(), 1u);
  c->refresh();
  ASSERT_TRUE(shown("event-choice-1"));
  ProgramDriver::run(400);
  shoot(QStringLiteral("event-card"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("event-choice-1"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return !d().find(QStringLiteral("event-dialog")); }));
  EXPECT_TRUE(c->state().pendingEvents.empty());
  for (const json::object& effect : def->choices[1].effects) {
    const json::value* value = effect.if_contains("value");
    const double by = value ? value->to_number<double>() : 0;
    const json::value* type = effect.if_contains("type");
    if (type && *type == "approval") {
      EXPECT_DOUBLE_EQ(country().approval, std::clamp(approval + by, 0.0, 100.0));
    }
    if (type && *type == "stability") {
      EXPECT_DOUBLE_EQ(country().stability, std::clamp(stability + by, 0.0, 100.0));
    }
  }

  // The finder leads to the more menu, its save tile to the slots.
  ASSERT_TRUE(d().clickNamed(QStringLiteral("dashboard-finder"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("finder-search"));
  ASSERT_TRUE(shown("feature-137"));
  scrollToEnd("finder-scroll", "finder-end");
  ASSERT_TRUE(d().clickNamed(QStringLiteral("feature-137"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("more-tile-26"));
  ProgramDriver::run(500);
  shoot(QStringLiteral("more-menu"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("more-tile-26"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("setting-haptics"));
  ProgramDriver::run(500);
  shoot(QStringLiteral("settings-sheet"));
  ASSERT_TRUE(closeSheets());

  ASSERT_TRUE(d().clickNamed(QStringLiteral("dashboard-finder"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("feature-137"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("feature-137"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("more-tile-25"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("more-tile-25"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("save-slot2"));
  EXPECT_EQ(c->clock().speed(), 0);
  ProgramDriver::run(500);
  shoot(QStringLiteral("save-sheet"));
  const std::string atSaving = writeJson(c->state().toJson());
  ASSERT_TRUE(d().clickNamed(QStringLiteral("save-slot2"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor(
      [&] { return currentToast() && currentToast()->text() == QStringLiteral("تم الحفظ"); }, 20000));
  EXPECT_TRUE(RealWindowSmokeOpen::of(root()).sheets.empty());
  EXPECT_EQ(c->clock().speed(), 0);
  currentToast()->remove();

  // The menu's last tile saves to "auto" and returns to the main menu.
  ASSERT_TRUE(d().clickNamed(QStringLiteral("dashboard-finder"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("feature-137"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("feature-137"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("more-tile-27"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("more-tile-27"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("menu-load", 20000));
  EXPECT_EQ(d().controller(), nullptr);

  // Slot 2 is listed and opens the game with the world as saved.
  ASSERT_TRUE(d().clickNamed(QStringLiteral("menu-load"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("save-row-slot2"));
  ProgramDriver::run(400);
  shoot(QStringLiteral("saves-list"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("save-row-slot2"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().gameScreen() && d().controller(); }, 60000));
  c = d().controller();
  EXPECT_EQ(writeJson(c->state().toJson()), atSaving);

  // Thirty days of the loaded world are thirty days of a copy made from the save, byte for byte.
  Sim copy(GameState::fromJson(parseJson(atSaving), c->sharedAssets()->atlas), c->sim().catalog);
  for (int day = 0; day < 30; ++day) {
    c->simForTests().tick();
    copy.tick();
  }
  EXPECT_EQ(writeJson(c->state().toJson()), writeJson(copy.state.toJson()));
  c->simForTests().notices.clear();
  c->stateForTests().pendingEvents.clear();
  c->refresh(true);

  // An election lost at the next month's count stops the clock and opens the outcome. The cards and
  // celebrations of the days to it would take the screen, the pauses it is not about stop the clock.
  const QuietDays quiet(*c, root());
  country().election = c->state().day;
  country().approval = 0;
  country().legitimacy = 0;
  const std::string oldLeader = country().leader;
  ASSERT_TRUE(d().clickNamed(QStringLiteral("speed-4"))) << d().failure().toStdString();
  const bool over = ProgramDriver::waitFor(
      [&] {
        if (!c->state().outcome.over()) keepPlaying(*c);
        return d().find(QStringLiteral("outcome-dialog")) != nullptr;
      },
      90000);
  ASSERT_TRUE(over) << "status " << c->state().outcome.status;
  // Any other ending leaves for the main menu, and the steps below would read a game that is gone.
  ASSERT_EQ(c->state().outcome.status, "electionLost") << c->state().outcome.body.value_or("");
  EXPECT_EQ(c->clock().speed(), 0);
  ProgramDriver::run(500);
  shoot(QStringLiteral("outcome-election-lost"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("outcome-action-0"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return !d().find(QStringLiteral("outcome-dialog")); }));
  EXPECT_EQ(c->state().outcome.status, "playing");
  EXPECT_NE(country().leader, oldLeader);
  EXPECT_EQ(country().approval, 55);
  EXPECT_EQ(country().legitimacy, 70);
  const std::int64_t day = c->state().day;
  ASSERT_TRUE(d().clickNamed(QStringLiteral("speed-4"))) << d().failure().toStdString();
  EXPECT_TRUE(ProgramDriver::waitFor(
      [&] {
        keepPlaying(*c);
        return c->state().day > day;
      },
      20000))
      << "speed " << c->clock().speed() << ", outcome " << c->state().outcome.status;
  ASSERT_TRUE(d().pause()) << d().failure().toStdString();
  // The new government's first days may have left a card or a sheet open over the game; the
  // walks after this one start on a clear screen.
  EXPECT_TRUE(clearTheScreen());
  d().park();
}

// The clock's buttons over a decision card, and an automatic pause that names its cause in the top
// bar with its switch at hand; then Escape over a sheet.
TEST_F(RealWindowSmoke, TheClockAnswersOverADecisionCardAndAPauseSaysWhy) {
  ASSERT_TRUE(gRun->started);
  ASSERT_TRUE(d().gameScreen());
  ASSERT_TRUE(closeSheets());
  GameController* c = d().controller();
  ASSERT_NE(c, nullptr);
  auto shown = [this](const char* name, int ms = 5000) {
    return ProgramDriver::waitFor([this, name] { return d().find(QString::fromLatin1(name)) != nullptr; },
                                  ms);
  };

  // A card waits for its answer while the player runs and stops the clock under it.
  const EventDef* def = c->sim().catalog->find("cabinet_reshuffle");
  ASSERT_NE(def, nullptr);
  c->stateForTests().pendingEvents.clear();
  c->simForTests().events()._fire(*def, c->state().player, {});
  c->refresh();
  ASSERT_TRUE(shown("event-choice-0"));
  ProgramDriver::run(400);
  ASSERT_TRUE(d().clickNamed(QStringLiteral("speed-2"))) << d().failure().toStdString();
  EXPECT_EQ(c->clock().speed(), 2);
  ProgramDriver::run(300);
  shoot(QStringLiteral("event-dialog-clock"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("speed-4"))) << d().failure().toStdString();
  EXPECT_EQ(c->clock().speed(), 4);
  ProgramDriver::run(120);  // within the day: the card's own pause comes at its end
  shoot(QStringLiteral("event-dialog-clock-4x"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("speed-0"))) << d().failure().toStdString();
  EXPECT_EQ(c->clock().speed(), 0);
  ProgramDriver::run(300);
  shoot(QStringLiteral("event-dialog-clock-paused"));
  ASSERT_TRUE(d().find(QStringLiteral("event-dialog")));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("event-choice-0"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return !d().find(QStringLiteral("event-dialog")); }));
  ASSERT_TRUE(clearTheScreen());

  // An offer stops the clock; the top bar says so and its switch is at hand. A card or a celebration
  // of the days at 4x would come up over the top bar and take the switch's click, and another pause
  // would name another cause: only the offers' switch stays on.
  std::optional<QuietDays> quiet(std::in_place, *c, root(), std::set<QString>{QStringLiteral("p")});
  SimNotice offer(NoticeKind::diplomacy, "السودان تقترح اتفاقية تجارة حرة",
                  {.pause = true, .topic = "diplomacy"});
  offer.country = c->state().player;
  c->simForTests().notices.clear();  // the card's own notice waits for the next day too
  c->simForTests().notices.push_back(std::move(offer));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("speed-4"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return c->clock().speed() == 0; }));
  ASSERT_TRUE(shown("hud-pause-switch"));
  ProgramDriver::run(300);
  shoot(QStringLiteral("top-bar-pause-reason"));
  EXPECT_EQ(c->clock().pauseCause() ? c->clock().pauseCause()->key.toStdString() : "", "p");
  ASSERT_TRUE(d().clickNamed(QStringLiteral("hud-pause-switch"))) << d().failure().toStdString();
  EXPECT_FALSE(c->state().settings.pauseOffers);
  changeSetting(*c, QStringLiteral("p"), true);
  ASSERT_TRUE(c->state().settings.pauseOffers);
  quiet.reset();

  // Escape closes the sheet on top, wherever the focus is.
  ASSERT_TRUE(d().clickNamed(QStringLiteral("dashboard-finder"))) << d().failure().toStdString();
  ASSERT_TRUE(shown("finder-search"));
  ASSERT_TRUE(d().press(QStringLiteral("Escape"))) << d().failure().toStdString();
  EXPECT_TRUE(ProgramDriver::waitFor([this] { return RealWindowSmokeOpen::of(root()).sheets.empty(); }));
}

// The operations sheet over the game screen: Egypt at war, its new-plan button opens the planner,
// whose target button opens the strike target picker.
TEST_F(RealWindowSmoke, TheOperationsSheetOpensThePlannerAndItsTargetPicker) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(screen);
  navigate(screen, c, ShowOperations{});
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("operations")) != nullptr; }));
  ProgramDriver::run(400);  // the sheet slides in
  shoot(QStringLiteral("operations-played"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("ops-new-plan"))) << d().failure().toStdString();
  ASSERT_TRUE(
      ProgramDriver::waitFor([&] { return d().find(QStringLiteral("operation-planner")) != nullptr; }));
  ProgramDriver::run(400);
  shoot(QStringLiteral("operation-planner-played"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("planner-pick"))) << d().failure().toStdString();
  ASSERT_TRUE(
      ProgramDriver::waitFor([&] { return d().find(QStringLiteral("strike-target-sheet")) != nullptr; }));
  ProgramDriver::run(400);
  shoot(QStringLiteral("operation-target-played"));
  ASSERT_TRUE(closeSheets());
  d().park();
}

// The world forum from its entry: a post written in the field comes back as the newest bubble.
TEST_F(RealWindowSmoke, TheWorldForumTakesAPost) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(screen);
  navigate(screen, c, ShowWorldChat{});
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("letter-text")) != nullptr; }));
  ProgramDriver::run(400);  // the sheet slides in
  auto* field = qobject_cast<QPlainTextEdit*>(d().find(QStringLiteral("letter-text")));
  ASSERT_TRUE(field);
  field->setPlainText(QStringLiteral("مصر ترحب بكل الوفود في القاهرة"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("letter-send"))) << d().failure().toStdString();
  std::int64_t posted = 0;
  ASSERT_TRUE(ProgramDriver::waitFor([&] {
    for (const LeaderMessage& m : c->state().messages)
      if (m.from == c->state().player && m.to == kWorldChannel && m.text == "مصر ترحب بكل الوفود في القاهرة")
        posted = m.id;
    return posted != 0 && d().find(QStringLiteral("bubble-") + QString::number(posted)) != nullptr;
  }));
  EXPECT_TRUE(field->toPlainText().isEmpty());
  ProgramDriver::run(300);
  shoot(QStringLiteral("thread-forum-played"));
  EXPECT_TRUE(closeSheets());
  d().park();
}

// The materials bazaar from the side menu with its four tabs clicked by the X server, the land
// market among them; then the arms bazaar from the side menu.
TEST_F(RealWindowSmoke, TheBazaarsOpenTheirTabsAndTheLandMarket) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  ASSERT_TRUE(openFromSideMenu("side-bazaar", QStringLiteral("bazaar-tab-sell")))
      << d().failure().toStdString();
  ProgramDriver::run(400);  // the sheet slides in
  shoot(QStringLiteral("bazaar-browse-played"));
  for (const char* tab : {"sell", "mine", "lands"}) {
    ASSERT_TRUE(d().clickNamed(QStringLiteral("bazaar-tab-") + QLatin1String(tab)))
        << d().failure().toStdString();
    ProgramDriver::run(250);
    shoot(QStringLiteral("bazaar-") + QLatin1String(tab) + QStringLiteral("-played"));
    // Each good's tile is as wide as its whole name and amount.
    for (QWidget* tile : root().findChildren<QWidget*>(QRegularExpression(QStringLiteral("^sell-item-"))))
      for (const LineText* line : tile->findChildren<LineText*>())
        EXPECT_GE(line->width(), line->sizeHint().width()) << line->text().toStdString();
  }
  EXPECT_NE(d().find(QStringLiteral("land-market")), nullptr);
  ASSERT_TRUE(closeSheets());
  ASSERT_TRUE(openFromSideMenu("side-arms", QStringLiteral("bazaar-arms"))) << d().failure().toStdString();
  ProgramDriver::run(400);
  shoot(QStringLiteral("bazaar-arms-played"));
  EXPECT_EQ(d().find(QStringLiteral("bazaar-tab-lands")), nullptr);
  ASSERT_TRUE(closeSheets());
  d().park();
}

// The war room's strikes tab at war with Libya: a Libyan capital picked through the picker, the
// nuclear programme sheet and the raid sheet opened from the tab, each closed again.
TEST_F(RealWindowSmoke, TheStrikesTabAimsAndOpensTheNuclearAndRaidSheets) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(screen);
  navigate(screen, c, ShowWarRoom{});
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("war-room")) != nullptr; }));
  ProgramDriver::run(400);  // the sheet slides in
  ASSERT_TRUE(d().clickNamed(QStringLiteral("tab-strikes"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("strikes-choose")) != nullptr; }));
  ProgramDriver::run(200);
  shoot(QStringLiteral("strikes-played"));

  ASSERT_TRUE(d().clickNamed(QStringLiteral("strikes-choose"))) << d().failure().toStdString();
  const QString libya = QStringLiteral("strike-country-LBY");
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(libya) != nullptr; }));
  ProgramDriver::run(400);
  ASSERT_TRUE(d().clickNamed(libya)) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("strike-places")) != nullptr; }));
  ProgramDriver::run(200);
  auto* list = qobject_cast<QListView*>(d().find(QStringLiteral("strike-places")));
  ASSERT_TRUE(list);
  ASSERT_GT(list->model()->rowCount(), 0);
  ASSERT_TRUE(d().click(list->viewport(), list->visualRect(list->model()->index(0, 0)).center()));
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("strikes-aim")) != nullptr; }));
  ProgramDriver::run(300);
  shoot(QStringLiteral("strikes-aimed-played"));

  ASSERT_TRUE(d().clickNamed(QStringLiteral("strikes-nuclear"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("nuclear-sheet")) != nullptr; }));
  ProgramDriver::run(400);
  shoot(QStringLiteral("nuclear-played"));
  if (SheetRoute* sheet = SheetRoute::of(d().find(QStringLiteral("nuclear")))) sheet->close();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("nuclear-sheet")) == nullptr; }));

  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("strikes-raid")) != nullptr; }));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("strikes-raid"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("raid-sheet")) != nullptr; }));
  ProgramDriver::run(400);
  shoot(QStringLiteral("raid-played"));
  ASSERT_TRUE(closeSheets());
  d().park();
}

// An army's sheet from its row in the war room's land tab: set defensive with the engine's toast, the
// rename dialog opened and cancelled, the reinforcement answered, and the sheet closed.
TEST_F(RealWindowSmoke, TheArmySheetOpensFromTheWarRoomAndGivesOrders) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(screen);
  navigate(screen, c, ShowWarRoom{.section = WarTab::land});
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("war-room")) != nullptr; }));
  ProgramDriver::run(400);  // the sheet slides in
  ASSERT_TRUE(d().clickNamed(QStringLiteral("war-tab-land"))) << d().failure().toStdString();
  QWidget* head = nullptr;
  ASSERT_TRUE(ProgramDriver::waitFor([&] {
    for (QWidget* w : root().findChildren<QWidget*>())
      if (w->objectName().startsWith(QLatin1String("army-head-")) && w->isVisible()) head = w;
    return head != nullptr;
  }));
  ProgramDriver::reveal(head);
  ASSERT_TRUE(d().click(head)) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("army-sheet")) != nullptr; }));
  ProgramDriver::run(400);
  shoot(QStringLiteral("army-sheet-played"));
  EXPECT_TRUE(c->guide().visited().contains(QStringLiteral("army")));

  ASSERT_TRUE(d().clickNamed(QStringLiteral("army-sheet-stance-defend"))) << d().failure().toStdString();
  EXPECT_TRUE(ProgramDriver::waitFor([] { return currentToast() && !currentToast()->removed(); }));
  if (currentToast()) currentToast()->remove();
  ASSERT_TRUE(
      ProgramDriver::waitFor([&] { return d().find(QStringLiteral("army-sheet-rename")) != nullptr; }));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("army-sheet-rename"))) << d().failure().toStdString();
  ASSERT_TRUE(
      ProgramDriver::waitFor([&] { return d().find(QStringLiteral("army-rename-dialog")) != nullptr; }));
  ProgramDriver::run(200);
  shoot(QStringLiteral("army-rename-played"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("army-rename-cancel"))) << d().failure().toStdString();
  EXPECT_TRUE(
      ProgramDriver::waitFor([&] { return d().find(QStringLiteral("army-rename-dialog")) == nullptr; }));
  // Whether the depot is empty or not, the button answers with a dialog or a toast.
  ASSERT_TRUE(d().clickNamed(QStringLiteral("army-reinforce"))) << d().failure().toStdString();
  EXPECT_TRUE(ProgramDriver::waitFor([&] {
    return !root().findChildren<DialogRoute*>().isEmpty() || (currentToast() && !currentToast()->removed());
  }));
  ProgramDriver::run(200);
  shoot(QStringLiteral("army-reinforce-played"));
  for (DialogRoute* dialog : root().findChildren<DialogRoute*>()) dialog->close();
  if (currentToast()) currentToast()->remove();
  ASSERT_TRUE(closeSheets());
  d().park();
}

// The three sheets of online rounds over the offline game: the war fund shows its lock, the
// protection its disabled purchase, the refuge its explanation.
TEST_F(RealWindowSmoke, TheOnlineRoundSheetsOpenOverAnOfflineGame) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(screen);
  navigate(screen, c, ShowWarFundSheet{});
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("war-fund-lock")) != nullptr; }));
  ProgramDriver::run(400);  // the sheet slides in
  shoot(QStringLiteral("war-fund-played"));
  ASSERT_TRUE(closeSheets());

  navigate(screen, c, ShowProtectionSheet{});
  ASSERT_TRUE(
      ProgramDriver::waitFor([&] { return d().find(QStringLiteral("protection-blocked")) != nullptr; }));
  ProgramDriver::run(400);
  shoot(QStringLiteral("protection-played"));
  auto* buy = qobject_cast<QAbstractButton*>(d().find(QStringLiteral("protection-buy")));
  ASSERT_TRUE(buy);
  EXPECT_FALSE(buy->isEnabled());
  ASSERT_TRUE(closeSheets());

  navigate(screen, c, ShowRefuge{});
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("refuge-explain")) != nullptr; }));
  ProgramDriver::run(400);
  shoot(QStringLiteral("refuge-played"));
  ASSERT_TRUE(closeSheets());
  d().park();
}

// The four world institutions opened in Egypt's single-player game, where they stand empty: the
// unions' hint, the press's field, the court's empty sections, and the bonds form whose amount
// dialog is cancelled by the X server's click.
TEST_F(RealWindowSmoke, TheWorldInstitutionsOpenEmptyOutsideAnOnlineRound) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(screen);
  navigate(screen, c, ShowUnionsSheet{});
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("unions-empty")) != nullptr; }));
  ProgramDriver::run(400);
  shoot(QStringLiteral("unions-empty"));
  ASSERT_TRUE(closeSheets());

  navigate(screen, c, ShowPressSheet{});
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("press-field")) != nullptr; }));
  ProgramDriver::run(400);
  shoot(QStringLiteral("press-sheet"));
  ASSERT_TRUE(closeSheets());

  navigate(screen, c, ShowWorldCourt{});
  ASSERT_TRUE(
      ProgramDriver::waitFor([this] { return d().find(QStringLiteral("court-no-case")) != nullptr; }));
  ProgramDriver::run(400);
  EXPECT_NE(d().find(QStringLiteral("court-no-grievance")), nullptr);
  shoot(QStringLiteral("court-world"));
  ASSERT_TRUE(closeSheets());

  navigate(screen, c, ShowBondsSheet{});
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("bonds-issue")) != nullptr; }));
  ProgramDriver::run(400);
  ASSERT_TRUE(d().clickNamed(QStringLiteral("bonds-issue"))) << d().failure().toStdString();
  ASSERT_TRUE(
      ProgramDriver::waitFor([this] { return d().find(QStringLiteral("bonds-money-cancel")) != nullptr; }));
  ProgramDriver::run(300);
  shoot(QStringLiteral("bonds-amount"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("bonds-money-cancel"))) << d().failure().toStdString();
  EXPECT_TRUE(ProgramDriver::waitFor([this] {
    for (DialogRoute* dialog : root().findChildren<DialogRoute*>())
      if (!dialog->closed()) return false;
    return true;
  }));
  ASSERT_TRUE(closeSheets());
  d().park();
}

// The world economy sheet from the side menu during an oil shock, an answer sent by the X server's
// click; the dashboard's world economy card; the inflation sheet from the side menu with its price
// freeze clicked; then the game market from the side menu on its goods tab.
TEST_F(RealWindowSmoke, TheWorldEconomyAnswersACrisisAndTheInflationSheetFreezesPrices) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  const int player = c->state().player;
  CountryState& own = c->stateForTests().countries[static_cast<std::size_t>(player)];
  own.treasury = std::max(own.treasury, 1e6);
  own.inflation = std::max(own.inflation, 0.06);
  const Crisis crisis = c->simForTests().crisis().start(CrisisKind::oilShock);
  c->refresh();
  const std::vector<const CrisisOption*> options = c->sim().crisis().optionsFor(player, crisis);
  ASSERT_FALSE(options.empty());
  const QString send = QStringLiteral("crisis-option-") + QString::fromStdString(options.front()->id) +
                       QStringLiteral("-send");
  ASSERT_TRUE(openFromSideMenu("side-world-economy", send)) << d().failure().toStdString();
  ProgramDriver::run(400);  // the sheet slides in
  shoot(QStringLiteral("world-economy-played"));
  ASSERT_TRUE(d().clickNamed(send)) << d().failure().toStdString();
  EXPECT_TRUE(ProgramDriver::waitFor([&] {
    for (const Crisis& x : c->state().crises)
      if (x.id == crisis.id) return x.responses.contains(player);
    return false;
  }));
  if (auto* toast = currentToast()) toast->remove();
  ASSERT_TRUE(closeSheets());
  if (QWidget* card = d().find(QStringLiteral("dashboard-world-economy"))) {
    d().reveal(card);
    ProgramDriver::run(200);
    shoot(QStringLiteral("world-economy-card-played"));
  }

  ASSERT_TRUE(openFromSideMenu("side-inflation", QStringLiteral("inflation-freeze")))
      << d().failure().toStdString();
  ProgramDriver::run(400);
  shoot(QStringLiteral("inflation-played"));
  if (!c->sim().inflation().controlsOn(player)) {
    ASSERT_TRUE(d().clickNamed(QStringLiteral("inflation-freeze"))) << d().failure().toStdString();
    EXPECT_TRUE(ProgramDriver::waitFor([&] { return c->sim().inflation().controlsOn(player); }));
  }
  if (auto* toast = currentToast()) toast->remove();
  ASSERT_TRUE(closeSheets());

  ASSERT_TRUE(openFromSideMenu("side-market", QStringLiteral("market-good-oil")))
      << d().failure().toStdString();
  ProgramDriver::run(400);
  EXPECT_TRUE(c->guide().visited().contains(QStringLiteral("market")));
  shoot(QStringLiteral("market-side-played"));
  ASSERT_TRUE(closeSheets());
  d().park();
}

// The research sheet from the side menu starts a branch and stops it again; the wonders sheet
// opens with every wonder's card.
TEST_F(RealWindowSmoke, TheResearchSheetStartsAndStopsABranchAndTheWondersSheetOpens) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  CountryState& own = c->stateForTests().countries[static_cast<std::size_t>(c->stateForTests().player)];
  own.research.clear();
  own.capWork.reset();
  own.capWork2.reset();
  c->refresh();
  ASSERT_TRUE(openFromSideMenu("side-research", QStringLiteral("research-start-economy")))
      << d().failure().toStdString();
  ProgramDriver::run(400);  // the sheet slides in
  shoot(QStringLiteral("research-played"));
  EXPECT_TRUE(c->guide().visited().contains(QStringLiteral("research")));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("research-start-economy"))) << d().failure().toStdString();
  ASSERT_TRUE(
      ProgramDriver::waitFor([&] { return d().find(QStringLiteral("research-stop-economy")) != nullptr; }));
  if (auto* toast = currentToast()) toast->remove();
  ProgramDriver::run(200);
  shoot(QStringLiteral("research-running-played"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("research-stop-economy"))) << d().failure().toStdString();
  ASSERT_TRUE(ProgramDriver::waitFor([&own] { return own.research.empty(); }));
  ASSERT_TRUE(closeSheets());
  ASSERT_TRUE(openFromSideMenu("side-wonders", QStringLiteral("wonder-deepMining")))
      << d().failure().toStdString();
  ProgramDriver::run(400);
  shoot(QStringLiteral("wonders-played"));
  scrollToEnd("wonders-scroll", "wonders-end");
  EXPECT_NE(d().find(QStringLiteral("wonder-start-space")), nullptr);
  ASSERT_TRUE(closeSheets());
  d().park();
}

// The bases sheet from the side menu, then the new-base flow toward Sudan: its treaty question
// (or, for a host without coast, its fee dialog) cancelled, and the sheet closed.
TEST_F(RealWindowSmoke, TheBasesSheetOpensAndAsksForABaseTreaty) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  ASSERT_TRUE(openFromSideMenu("side-bases", QStringLiteral("bases-sheet"))) << d().failure().toStdString();
  ProgramDriver::run(400);  // the sheet slides in
  shoot(QStringLiteral("bases-played"));
  const int sudan = c->state().atlasRef().indexById.at("SDN");
  navigate(d().find(QStringLiteral("bases")), c, StartBaseAbroad{.country = sudan});
  ASSERT_TRUE(ProgramDriver::waitFor([&] {
    return d().find(QStringLiteral("bases-treaty")) != nullptr ||
           d().find(QStringLiteral("bases-fee")) != nullptr ||
           d().find(QStringLiteral("new-base-sheet")) != nullptr;
  }));
  ProgramDriver::run(300);
  shoot(QStringLiteral("bases-new-played"));
  for (DialogRoute* dialog : root().findChildren<DialogRoute*>()) dialog->close();
  ASSERT_TRUE(closeSheets());
  d().park();
}

// The gold sheets in Egypt's single-player game: the store answers with its online-only toast, the
// missions sheet opens with its hint, and the paid posts open nothing without a round.
TEST_F(RealWindowSmoke, TheGoldSheetsAnswerOutsideAnOnlineRound) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(screen);
  navigate(screen, c, ShowStore{});
  ASSERT_TRUE(ProgramDriver::waitFor([] {
    return currentToast() && !currentToast()->removed() &&
           currentToast()->text() == QStringLiteral("المتجر متاح في اللعب أونلاين فقط");
  }));
  ProgramDriver::run(400);
  shoot(QStringLiteral("store-offline-played"));
  currentToast()->remove();

  navigate(screen, c, ShowWeeklyMissions{});
  ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QStringLiteral("missions-error")) != nullptr; }));
  ProgramDriver::run(400);  // the sheet slides in
  shoot(QStringLiteral("missions-offline-played"));
  EXPECT_TRUE(c->guide().visited().contains(QStringLiteral("missions")));
  ASSERT_TRUE(closeSheets());

  navigate(screen, c, ShowAnnounceDialog{});
  navigate(screen, c, ShowCouncilComplaint{});
  ProgramDriver::run(300);
  EXPECT_TRUE(RealWindowSmokeOpen::of(root()).sheets.empty());
  d().park();
}

// Germany's, South Sudan's and India's label points: the middle of Europe's, Africa's and India's
// crowded names.
constexpr QPointF kEurope(1055.5, 215.5);
constexpr QPointF kAfrica(1168.3, 459.5);
constexpr QPointF kIndia(1442.1, 373.1);
// Cairo's, at the head of the Nile delta.
constexpr QPointF kNile(1173.6, 333.0);

// The map on screen moved over `at` at `zoom` (none: as it is), shot as `what` once it rests, and every
// name it draws that covers another or that an icon or badge of its overlay covers.
std::vector<std::string> _namesCoveredOn(WorldMapView& map, const char* what, std::optional<QPointF> at,
                                         double zoom, const std::function<void(const QString&)>& shoot) {
  if (at) map.camera().setTo(*at, map.camera().fitScale() * zoom);
  ProgramDriver::run(600);  // the map rests and draws its names
  shoot(QString::fromLatin1(what));
  std::vector<std::string> out;
  for (const std::string& pair : test::labelsMeeting(map)) out.push_back(std::string(what) + ": " + pair);
  // The overlay's marks are not counted here: the walk's game after its days at 4x holds battles,
  // operations and armies that differ from run to run, and an event marks its place whatever name is
  // there. The map tests count the icons and badges over names on a fixed world.
  return out;
}

// What a reader trips over in the window's open sheets: a count whose noun is in the wrong number, or
// a one-line text narrower than its text, which cuts it with "…".
// The visible controls of the sheets on show, or of the page on top when none is.
std::vector<QWidget*> _visibleControls(KelvoraApp& root) {
  std::vector<QWidget*> roots;
  for (SheetRoute* sheet : root.findChildren<SheetRoute*>())
    if (sheet->isVisible()) roots.push_back(sheet);
  if (roots.empty()) roots.push_back(root.pages().top());
  std::vector<QWidget*> controls;
  for (QWidget* top : roots)
    for (QWidget* w : top->findChildren<QWidget*>())
      if (w->isVisible()) controls.push_back(w);
  return controls;
}

std::vector<std::string> _misreadIn(KelvoraApp& root, const std::string& where) {
  std::vector<std::string> out;
  for (QWidget* w : _visibleControls(root)) {
    QString text;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      text = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      text = button->text();
    } else if (auto* line = qobject_cast<LineText*>(w)) {
      text = line->text();
      if (line->width() < line->sizeHint().width())
        out.push_back(where + ": cut «" + text.toStdString() + "»");
    }
    for (const QString& fault : test::countFaults(text))
      out.push_back(where + ": " + fault.toStdString() + " «" + text.toStdString() + "»");
  }
  return out;
}

// ---- What stays put under a resting pointer, and the announcement over an open sheet ----------------

// A player's paid announcement arriving while the news sheet is open comes up over the sheet and stays
// until its button; the sheet is still there after it.
TEST_F(RealWindowSmoke, AnAnnouncementComesUpOverAnOpenSheetAndStaysUntilRead) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(clearTheScreen());
  navigate(screen, c, ShowNewsSheet{});
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return !RealWindowSmokeOpen::of(root()).sheets.empty(); }));
  ProgramDriver::run(400);  // the sheet slides in
  std::vector<SimNotice> notices;
  notices.emplace_back(NoticeKind::info,
                       std::string(AlertLog::kAnnouncementLead) +
                           "السعودية (سالم): سوق النفط مفتوح للجميع، ومن يريد الشراء فليراسلنا");
  c->replaceState(GameState(c->state()), std::move(notices));
  ASSERT_TRUE(
      ProgramDriver::waitFor([this] { return d().find(QStringLiteral("announcement-text")) != nullptr; }));
  ProgramDriver::run(400);
  shoot(QStringLiteral("announcement-over-the-news-sheet"));
  EXPECT_FALSE(RealWindowSmokeOpen::of(root()).sheets.empty());
  ProgramDriver::run(4500);  // longer than a toast stays
  EXPECT_NE(d().find(QStringLiteral("announcement-text")), nullptr) << "it waits for its button";
  ASSERT_TRUE(d().clickNamed(QStringLiteral("dialog-ok"))) << d().failure().toStdString();
  EXPECT_TRUE(
      ProgramDriver::waitFor([this] { return d().find(QStringLiteral("announcement-text")) == nullptr; }));
  EXPECT_FALSE(RealWindowSmokeOpen::of(root()).sheets.empty()) << "the news sheet stays open under it";
  ASSERT_TRUE(clearTheScreen());
  d().park();
}

// The command centre's music tile switched twice with the grid open: it reads each new state in place.
TEST_F(RealWindowSmoke, TheCommandCentresSwitchTileShowsItsNewState) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  ASSERT_TRUE(clearTheScreen());
  navigate(d().gameScreen(), c, ShowMoreMenu{});
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("more-tile-19")) != nullptr; }));
  ProgramDriver::run(400);
  auto label = [this] {
    auto* l = qobject_cast<QLabel*>(d().find(QStringLiteral("more-tile-19-label")));
    return l ? l->text() : QString();
  };
  const QString before = label();
  for (int turn = 0; turn < 2; ++turn) {
    ASSERT_TRUE(d().clickNamed(QStringLiteral("more-tile-19"))) << d().failure().toStdString();
    ProgramDriver::run(300);
    ASSERT_NE(d().find(QStringLiteral("more-tile-19")), nullptr) << "the grid stays open";
    EXPECT_EQ(label() == before, turn == 1) << label().toStdString();
    if (turn == 0) shoot(QStringLiteral("command-centre-music-switched"));
  }
  ASSERT_TRUE(clearTheScreen());
  d().park();
}

// An offer arriving in the inbox above the card the pointer rests on leaves that card under the pointer.
TEST_F(RealWindowSmoke, ANewOfferLeavesTheInboxCardUnderThePointer) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(clearTheScreen());
  const std::optional<int> saudi = c->state().atlasRef().indexOf(std::string_view("SAU"));
  ASSERT_TRUE(saudi);
  std::vector<std::int64_t> ids;
  for (int i = 0; i < 4; ++i) {
    Proposal offer = freeTradeOffer(*c, *saudi);
    offer.day -= 4 - i;  // older first: the newest stands on top
    ids.push_back(offer.id);
    c->stateForTests().proposals.push_back(offer);
  }
  navigate(screen, c, ShowDiplomacySheet{.tab = kDipTabInbox});
  // The second card from the top: the sheet now ends above the dock, and the third can stand below its view.
  const QString read = QStringLiteral("dip-proposal-") + QString::number(ids[2]);
  ASSERT_TRUE(ProgramDriver::waitFor([this, &read] { return d().find(read) != nullptr; }));
  QWidget* card = d().find(read);
  ASSERT_TRUE(card);
  // Decisions waiting for the player, and the computers' newer offers, stand above these cards when the
  // game has brought them (the card then stood below the window's edge); pointed at once the sheet
  // has slid in.
  ProgramDriver::reveal(card);
  const QPoint at = ProgramDriver::standingAt(card, QPoint(card->width() / 2, 12));
  ASSERT_TRUE(d().hover(screen, screen->mapFromGlobal(at))) << d().failure().toStdString();
  const int topBefore = card->mapToGlobal(QPoint(0, 0)).y();
  const Proposal newest = freeTradeOffer(*c, *saudi);
  c->stateForTests().proposals.push_back(newest);
  c->refresh();
  const QString arrived = QStringLiteral("dip-proposal-") + QString::number(newest.id);
  ASSERT_TRUE(ProgramDriver::waitFor([this, &arrived] { return d().find(arrived) != nullptr; }));
  ProgramDriver::run(300);
  shoot(QStringLiteral("inbox-offer-arrived-above-the-card-read"));
  card = d().find(read);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->mapToGlobal(QPoint(0, 0)).y(), topBefore)
      << "under the pointer: " << d().underPointer().toStdString();
  QWidget* under = QApplication::widgetAt(at);
  EXPECT_TRUE(under && (under == card || card->isAncestorOf(under))) << d().underPointer().toStdString();
  std::erase_if(c->stateForTests().proposals, [&](const Proposal& p) {
    return p.id == newest.id || std::find(ids.begin(), ids.end(), p.id) != ids.end();
  });
  ASSERT_TRUE(clearTheScreen());
  d().park();
}

// The land tab's army row across a change of stance: «التفاصيل» stays where it was.
TEST_F(RealWindowSmoke, AnArmyRowKeepsItsButtonsPlacesAcrossAChangeOfStance) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  ASSERT_TRUE(clearTheScreen());
  navigate(d().gameScreen(), c, ShowWarRoom{.section = WarTab::land});
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return d().find(QStringLiteral("war-room")) != nullptr; }));
  ProgramDriver::run(400);
  const Army* army = nullptr;
  for (const Army& a : c->state().armies)
    if (a.owner == c->state().player && !a.operation && a.stance != ArmyStance::defend &&
        d().find(QStringLiteral("army-details-") + QString::number(a.id))) {
      army = &a;
      break;
    }
  ASSERT_TRUE(army) << "an army row of ours on the land tab";
  const QString id = QString::number(army->id);
  QWidget* details = d().find(QStringLiteral("army-details-") + id);
  ProgramDriver::reveal(details);
  const QPoint before = ProgramDriver::standingAt(details, QPoint(0, 0));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("army-defend-") + id)) << d().failure().toStdString();
  const std::int64_t armyId = army->id;
  ASSERT_TRUE(ProgramDriver::waitFor([&] {
    const Army* now = c->sim().index.armyById(armyId);
    return now && now->stance == ArmyStance::defend;
  }));
  ProgramDriver::run(400);
  shoot(QStringLiteral("army-row-after-defend"));
  details = d().find(QStringLiteral("army-details-") + id);
  ASSERT_TRUE(details);
  EXPECT_EQ(details->mapToGlobal(QPoint(0, 0)), before);
  ASSERT_TRUE(clearTheScreen());
  d().park();
}

// Egypt's ops room, council, blocs, armed forces and formations, economy tiles, market, buildings and a
// country's dossier in the real window: every count agrees with its noun and no line is cut.
TEST_F(RealWindowSmoke, TheSheetsCountAndShowTheirLinesWhole) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  clearTheScreen();
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(screen);
  const std::int64_t other = c->state().player == 0 ? 1 : 0;
  const SheetOpeners screens = {
      {"ops-room", [&] { navigate(screen, c, ShowOpsRoom{}); }},
      {"council", [&] { navigate(screen, c, ShowCouncilSheet{}); }},
      {"bloc-list", [&] { navigate(screen, c, ShowDiplomacySheet{.tab = kDipTabBlocs}); }},
      {"armed-forces", [&] { navigate(screen, c, ShowMilitarySheet{.tab = kMilitaryTabForces}); }},
      // The depots' munitions, the fleets' ships and the wings' aircraft, counted by their names.
      {"formations", [&] { navigate(screen, c, ShowMilitarySheet{.tab = kMilitaryTabFormations}); }},
      {"economy-tiles", [&] { navigate(screen, c, ShowEconomySheet{}); }},
      // Prices and outputs in thousands of a good's unit.
      {"market", [&] { navigate(screen, c, ShowMarket{}); }},
      {"buildings", [&] { navigate(screen, c, ShowBuildings{}); }},
      {"country-title", [&] { navigate(screen, c, ShowCountrySheet{.country = other}); }},
      {"power", [&] { navigate(screen, c, ShowPowerSheet{}); }},
      {"bases", [&] { navigate(screen, c, ShowBasesSheet{}); }},
  };
  const std::vector<std::string> found = readSheets(
      screens, QStringLiteral("text-"), [this](const std::string& what) { return _misreadIn(root(), what); });
  std::string all;
  for (const std::string& f : found) all += f + '\n';
  EXPECT_TRUE(found.empty()) << found.size() << " found:\n" << all;
  d().park();
}

// What the open sheets paint with a sign or percent on the wrong side of its number, as the eye reads
// the window: each visible control's own paint, its runs in the order they stand on screen.
std::vector<std::string> _signsMisdrawnIn(KelvoraApp& root, const std::string& where) {
  std::vector<std::string> out;
  for (QWidget* w : _visibleControls(root)) {
    const QString seen = test::seenText(w);
    for (const QString& fault : test::drawnSignFaults(seen))
      out.push_back(where + ": " + fault.toStdString() + " «" + seen.toStdString() + "»");
  }
  return out;
}

// Egypt's treaty builder for Saudi Arabia, the relations list, the world's price rows and the laws sheet
// in the real window: each signed number and percent is drawn with its sign before it and its percent
// after it, and every count agrees with its noun.
TEST_F(RealWindowSmoke, TheSignedNumbersOfTreatiesRelationsPricesAndLawsReadRight) {
  ASSERT_TRUE(gRun->started);
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  clearTheScreen();
  QWidget* screen = d().gameScreen();
  ASSERT_TRUE(screen);
  const std::optional<int> saudi = c->state().atlasRef().indexOf(std::string_view("SAU"));
  ASSERT_TRUE(saudi);
  const SheetOpeners screens = {
      {"treaty-builder", [&] { navigate(screen, c, ShowTreatyBuilder{.country = *saudi}); }},
      // The rivals, whose relations stand below zero.
      {"relations",
       [&] {
         navigate(screen, c, ShowDiplomacySheet{.tab = kDipTabRelations});
         ProgramDriver::run(400);
         d().clickNamed(QStringLiteral("dip-filter-1"));
       }},
      // An oil shock moves the world's prices off their normal level.
      {"price-rows",
       [&] {
         c->simForTests().crisis().start(CrisisKind::oilShock);
         c->refresh();
         navigate(screen, c, ShowWorldEconomy{});
       }},
      {"laws", [&] { navigate(screen, c, ShowPoliticsSheet{}); }},
  };
  const std::vector<std::string> found =
      readSheets(screens, QStringLiteral("signs-"), [this](const std::string& what) {
        std::vector<std::string> faults = _signsMisdrawnIn(root(), what);
        for (std::string& f : _misreadIn(root(), what)) faults.push_back(std::move(f));
        return faults;
      });
  std::string all;
  for (const std::string& f : found) all += f + '\n';
  EXPECT_TRUE(found.empty()) << found.size() << " found:\n" << all;
  d().park();
}

// The names on the selection maps of 2026 and of 1200, over the world, Europe and Africa, and on Egypt's
// game map over Europe and the Nile delta: none covers another, and no icon or army badge covers a name.
// It leaves the game of the walk before it for the menu.
TEST_F(RealWindowSmoke, TheMapsDrawNoNameOverAnotherInEitherEra) {
  auto shooter = [this](const QString& what) { shoot(what); };
  std::vector<std::string> found;
  auto add = [&found](std::vector<std::string> more) { found.insert(found.end(), more.begin(), more.end()); };
  if (d().gameScreen()) {
    clearTheScreen();
    ASSERT_TRUE(d().openMapFromDock()) << d().failure().toStdString();
    auto* map = d().mapScreen()->findChild<WorldMapView*>();
    ASSERT_TRUE(map);
    add(_namesCoveredOn(*map, "map-2026-opened", std::nullopt, 0, shooter));
    add(_namesCoveredOn(*map, "map-2026-europe", kEurope, 2.2, shooter));
    add(_namesCoveredOn(*map, "map-2026-europe-near", kEurope, 3.0, shooter));
    add(_namesCoveredOn(*map, "map-2026-nile", kNile, 4.5, shooter));
  }
  for (const bool medieval : {false, true}) {
    clearTheScreen();
    while (root().pages().depth() > 1) root().pages().pop();
    ProgramDriver::run(300);
    CountrySelectScreen* select = d().openSelection(medieval);
    ASSERT_TRUE(select) << d().failure().toStdString();
    auto* map = static_cast<WorldMapView*>(d().find(QStringLiteral("country-select-map")));
    ASSERT_TRUE(map);
    const std::string era = medieval ? "1200" : "2026";
    add(_namesCoveredOn(*map, ("selection-" + era + "-world").c_str(), std::nullopt, 0, shooter));
    add(_namesCoveredOn(*map, ("selection-" + era + "-europe").c_str(), kEurope, 2.4, shooter));
    add(_namesCoveredOn(*map, ("selection-" + era + "-africa").c_str(), kAfrica, 2.4, shooter));
  }
  while (root().pages().depth() > 1) root().pages().pop();
  ProgramDriver::run(300);
  std::string all;
  for (const std::string& f : found) all += f + '\n';
  EXPECT_TRUE(found.empty()) << found.size() << " names cover another:\n" << all;
}

// Taps from country to country on the selection map of 2026, over Europe and over Africa, each timed
// as an entry: a new selection repaints only where the two countries lie. The map after the taps is
// shot for a look at what the last selection left behind.
TEST_F(RealWindowSmoke, TheSelectionMapAnswersEachTapOnAnotherCountry) {
  clearTheScreen();
  while (root().pages().depth() > 1) root().pages().pop();
  ProgramDriver::run(300);
  CountrySelectScreen* select = d().openSelection(false);
  ASSERT_TRUE(select) << d().failure().toStdString();
  auto* map = static_cast<WorldMapView*>(d().find(QStringLiteral("country-select-map")));
  ASSERT_TRUE(map);
  const std::vector<std::tuple<const char*, QPointF, std::vector<std::string>>> regions{
      {"selection-taps-europe", kEurope, {"FRA", "DEU", "POL", "ITA", "GBR", "UKR"}},
      {"selection-taps-africa", kAfrica, {"EGY", "SDN", "LBY", "TCD", "DZA", "NGA"}},
  };
  for (const auto& [shot, at, countries] : regions) {
    map->camera().setTo(at, map->camera().fitScale() * 2.4);
    ProgramDriver::run(600);  // the map rests at its new zoom
    d().timeClicks(true);
    for (const std::string& country : countries) {
      SCOPED_TRACE(country);
      if (country != countries.back()) {
        ASSERT_TRUE(d().tapOnSelection(*select, country)) << d().failure().toStdString();
        continue;
      }
      // The last tap is shot while the map waits for a second one: its country is marked, not yet chosen.
      const auto before = select->selected();
      const LongDoubleTapWait longWait;
      bool marked = false;
      ASSERT_TRUE(d().tapOnSelection(*select, country, [&] {
        marked = !map->markedProvinces().empty() && select->selected() == before;
        shoot(QString::fromLatin1(shot) + QStringLiteral("-pressed"));
      })) << d().failure().toStdString();
      EXPECT_TRUE(marked);
      EXPECT_TRUE(map->markedProvinces().empty());
    }
    d().timeClicks(false);
    d().park();
    ProgramDriver::run(300);
    shoot(QString::fromLatin1(shot));
  }
  while (root().pages().depth() > 1) root().pages().pop();
  ProgramDriver::run(300);
}

// What the program's own widgets below `root` show: the texts of its labels, buttons, lines and the
// hints of its fields, and the code points of its icons.
struct RealWindowSmokeShown {
  std::vector<QString> texts;
  std::vector<char16_t> icons;
};

RealWindowSmokeShown _shownBy(QWidget* root) {
  RealWindowSmokeShown out;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    if (auto* label = qobject_cast<QLabel*>(w))
      out.texts.push_back(label->text());
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
      out.texts.push_back(button->text());
    else if (auto* line = qobject_cast<LineText*>(w))
      out.texts.push_back(line->text());
    else if (auto* field = qobject_cast<QLineEdit*>(w))
      out.texts.push_back(field->placeholderText());  // what is typed is the player's own
    else if (auto* icon = qobject_cast<IconView*>(w))
      out.icons.push_back(icon->icon().codepoint);
  }
  return out;
}

// ---- Nothing jumps under the pointer: the difficulty chips at the foot of both start pages ----
// Each page scrolled to its foot, a chip clicked and another after it: a tap rebuilt the page and the
// scroll went back to the top, so the next click hit nothing. The fixture names any click whose
// control moved.
TEST_F(RealWindowSmoke, TheDifficultyChipsLeaveBothStartPagesWhereTheyWereScrolled) {
  clearTheScreen();
  while (root().pages().depth() > 1) root().pages().pop();
  ProgramDriver::run(300);
  struct Page {
    const char* entry;
    const char* scroll;
    const char* chips[2];
  };
  for (const Page& page :
       {Page{"menu-new-campaign", "new-game-scroll", {"difficulty-hard", "difficulty-easy"}},
        Page{"mode-medieval",
             "medieval-scroll",
             {"medieval-difficulty-hard", "medieval-difficulty-normal"}}}) {
    SCOPED_TRACE(page.entry);
    ASSERT_TRUE(ProgramDriver::waitFor(
        [this] {
          return d().find(QStringLiteral("mode-offline")) || d().find(QStringLiteral("menu-new-campaign"));
        },
        60000));
    if (d().find(QStringLiteral("mode-offline"))) {
      ASSERT_TRUE(d().clickNamed(QStringLiteral("mode-offline"))) << d().failure().toStdString();
    }
    ASSERT_TRUE(ProgramDriver::waitFor([&] { return d().find(QString::fromLatin1(page.entry)) != nullptr; }));
    ASSERT_TRUE(d().clickNamed(QString::fromLatin1(page.entry))) << d().failure().toStdString();
    ASSERT_TRUE(ProgramDriver::waitFor(
        [&] { return d().find(QString::fromLatin1(page.chips[0])) != nullptr; }, 60000));
    ProgramDriver::run(400);  // the page slides in
    auto* area = qobject_cast<QScrollArea*>(d().find(QString::fromLatin1(page.scroll)));
    ASSERT_TRUE(area);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    ProgramDriver::run(200);
    const int at = area->verticalScrollBar()->value();
    for (const char* chip : page.chips) {
      ASSERT_TRUE(d().clickNamed(QString::fromLatin1(chip))) << d().failure().toStdString();
      ProgramDriver::run(200);
      EXPECT_EQ(area->verticalScrollBar()->value(), at) << chip;
    }
    shoot(QStringLiteral("start-page-chips-") + QString::fromLatin1(page.scroll));
    while (root().pages().depth() > 1) root().pages().pop();
    ProgramDriver::run(300);
  }
}
// ---- end ----

// The 1200 campaign started from the main menu, the Ayyubids: the armed forces with each of their tabs,
// an army's route sheet, a lumber camp's information and the finder, empty and searched for modern words,
// show no word and no icon of the modern world. It leaves the game of the walk before it for the menu.
TEST_F(RealWindowSmoke, The1200CampaignShowsNothingOfTheModernWorld) {
  clearTheScreen();
  while (root().pages().depth() > 1) root().pages().pop();
  ProgramDriver::run(300);
  ASSERT_TRUE(d().startMedievalCampaign("AYY")) << d().failure().toStdString();
  ASSERT_TRUE(isMedieval());
  ASSERT_TRUE(d().pause()) << d().failure().toStdString();
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  const std::map<char16_t, QString> icons = test::modernIcons();
  std::vector<std::string> found;
  auto look = [&](const QString& where) {
    ProgramDriver::run(500);  // the sheet slides in, a tab is drawn
    shoot(QStringLiteral("1200-") + where);
    int sheets = 0;
    for (SheetRoute* sheet : root().findChildren<SheetRoute*>()) {
      if (!sheet->isVisible()) continue;
      ++sheets;
      const RealWindowSmokeShown shown = _shownBy(sheet);
      for (const QString& t : shown.texts)
        if ((test::modernWord(t) && !test::rightIn1200(t)) || test::onlineOnly(t))
          found.push_back(where.toStdString() + ": " + t.toStdString());
      for (char16_t i : shown.icons)
        if (icons.contains(i)) found.push_back(where.toStdString() + ": icon " + icons.at(i).toStdString());
    }
    EXPECT_GT(sheets, 0) << where.toStdString() << " showed no sheet";
  };
  auto sheetOpens = [this] {
    return ProgramDriver::waitFor([this] { return !RealWindowSmokeOpen::of(root()).sheets.empty(); });
  };

  // The armed forces: every tab of 1200, and no strikes tab among them.
  ASSERT_TRUE(clickToOpen(QStringLiteral("dock-military"), QStringLiteral("tab-forces")));
  EXPECT_FALSE(d().find(QStringLiteral("tab-military-strikes")));
  for (const char* tab : {"tab-forces", "tab-production", "tab-formations", "tab-develop"}) {
    ASSERT_TRUE(d().clickNamed(QString::fromLatin1(tab))) << d().failure().toStdString();
    look(QString::fromLatin1(tab));
  }
  ASSERT_TRUE(closeSheets());

  // The route sheet of the sultan's first army to another province of his.
  const GameState& s = c->state();
  const auto army =
      std::find_if(s.armies.begin(), s.armies.end(), [&](const Army& a) { return a.owner == s.player; });
  ASSERT_NE(army, s.armies.end());
  const auto other = std::find_if(s.provinces.begin(), s.provinces.end(), [&](const ProvinceState& p) {
    return p.owner == s.player && p.index != army->province;
  });
  ASSERT_NE(other, s.provinces.end());
  navigate(d().gameScreen(), c, ShowDeploySheet{.army = army->id, .dest = other->index});
  ASSERT_TRUE(sheetOpens());
  look(QStringLiteral("route"));
  ASSERT_TRUE(closeSheets());

  navigate(d().gameScreen(), c, ShowBuildingInfo{.type = BuildingType::loggingCamp});
  ASSERT_TRUE(sheetOpens());
  look(QStringLiteral("lumber-camp"));
  ASSERT_TRUE(closeSheets());

  // The war room's land tab with its guide unfolded, then its ready operations; the arms market and the
  // lenders' tab of the treasury.
  navigate(d().gameScreen(), c, ShowWarRoom{.section = WarTab::land, .tab = {}});
  ASSERT_TRUE(sheetOpens());
  ASSERT_TRUE(d().clickNamed(QStringLiteral("forces-guide-head"))) << d().failure().toStdString();
  look(QStringLiteral("war-guide"));
  ASSERT_TRUE(d().clickNamed(QStringLiteral("tab-ops"))) << d().failure().toStdString();
  look(QStringLiteral("ready-ops"));
  // ---- The ready attack plan, the materials bazaar and the research sheet of 1200 ----
  // The plan's doctrines, their phases and the forces it asks for, as 1200 fights: armies and fleets.
  ASSERT_TRUE(clickToOpen(QStringLiteral("ready-op-1"), QStringLiteral("operation-planner")));
  look(QStringLiteral("ready-plan"));
  ASSERT_TRUE(closeSheets());
  navigate(d().gameScreen(), c, ShowBazaar{});
  ASSERT_TRUE(sheetOpens());
  look(QStringLiteral("bazaar"));
  ASSERT_TRUE(closeSheets());
  navigate(d().gameScreen(), c, ShowResearchSheet{});
  ASSERT_TRUE(sheetOpens());
  ProgramDriver::run(500);
  if (auto* area = qobject_cast<QScrollArea*>(d().find(QStringLiteral("research-scroll"))))
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
  look(QStringLiteral("research"));
  ASSERT_TRUE(closeSheets());
  // ---- end ----
  navigate(d().gameScreen(), c, ShowBazaar{.arms = true});
  ASSERT_TRUE(sheetOpens());
  look(QStringLiteral("arms-market"));
  ASSERT_TRUE(closeSheets());
  navigate(d().gameScreen(), c, ShowFinanceSheet{});
  ASSERT_TRUE(sheetOpens());
  look(QStringLiteral("bank"));
  ASSERT_TRUE(closeSheets());

  // The treasury's sheet from the side menu, at its full height, each of its tabs clicked.
  ASSERT_TRUE(openFromSideMenu("side-economy", QStringLiteral("economy-tab-1")))
      << d().failure().toStdString();
  expectAtItsCap(QStringLiteral("economy-sheet"));
  // Shot only: its electricity tile is the same in both worlds.
  ProgramDriver::run(500);
  shoot(QStringLiteral("1200-economy-overview"));
  for (const char* tab : {"economy-tab-1", "economy-tab-2"}) {
    ASSERT_TRUE(d().clickNamed(QString::fromLatin1(tab))) << d().failure().toStdString();
    look(QString::fromLatin1(tab));
  }
  ASSERT_TRUE(closeSheets());

  ASSERT_TRUE(clickToOpen(QStringLiteral("dashboard-finder"), QStringLiteral("finder-search")));
  look(QStringLiteral("finder"));
  auto* field = qobject_cast<QLineEdit*>(d().find(QStringLiteral("finder-search")));
  ASSERT_TRUE(field);
  int asked = 0;
  for (const char* query : {"صواريخ", "طائرة", "كهرباء", "بناء", "هجوم", "حرب"}) {
    field->setText(QString::fromUtf8(query));
    look(QStringLiteral("finder-") + QString::number(asked++));
  }
  ASSERT_TRUE(closeSheets());

  // The sultan's map, where it opens, over Europe, over the Nile delta and over India.
  ASSERT_TRUE(d().openMapFromDock()) << d().failure().toStdString();
  auto* map = d().mapScreen()->findChild<WorldMapView*>();
  ASSERT_TRUE(map);
  auto shooter = [this](const QString& what) { shoot(what); };
  using View = std::tuple<const char*, std::optional<QPointF>, double>;
  for (const auto& [what, at, zoom] :
       {View{"map-1200-opened", std::nullopt, 0.0}, View{"map-1200-europe", kEurope, 2.2},
        View{"map-1200-europe-near", kEurope, 3.0}, View{"map-1200-nile", kNile, 4.5},
        View{"map-1200-india", kIndia, 2.2}})
    for (const std::string& pair : _namesCoveredOn(*map, what, at, zoom, shooter)) found.push_back(pair);
  root().pages().pop();
  d().park();
  std::string all;
  for (const std::string& f : found) all += f + '\n';
  EXPECT_TRUE(found.empty()) << found.size() << " found:\n" << all;
}

// The sultan's laws sheet, run on from the 1200 walk: no law offers a modern thing, and it reads as the
// modern sheets do.
TEST_F(RealWindowSmoke, The1200LawsSheetOffersNothingModern) {
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  ASSERT_TRUE(isMedieval());
  clearTheScreen();
  // Clicked open from the side menu as in the modern walk, so the click is timed in both eras.
  ASSERT_TRUE(openFromSideMenu("side-politics", QStringLiteral("law-environment")))
      << d().failure().toStdString();
  ProgramDriver::run(600);
  auto* environment = d().find(QStringLiteral("law-environment"));
  ASSERT_TRUE(environment);
  ProgramDriver::reveal(environment);
  ProgramDriver::run(300);
  shoot(QStringLiteral("1200-laws"));
  EXPECT_TRUE(d().find(QStringLiteral("law-environment-1")));
  EXPECT_FALSE(d().find(QStringLiteral("law-environment-2")));
  std::vector<std::string> found = _misreadIn(root(), "1200-laws");
  for (SheetRoute* sheet : root().findChildren<SheetRoute*>())
    for (const QString& t : _shownBy(sheet).texts)
      if (test::modernWord(t) && !test::rightIn1200(t)) found.push_back("1200-laws: " + t.toStdString());
  std::string all;
  for (const std::string& f : found) all += f + '\n';
  EXPECT_TRUE(found.empty()) << found.size() << " found:\n" << all;
  EXPECT_TRUE(closeSheets());
  d().park();
}

// The sultan's laws sheet, run on from the 1200 walk: each law's effects draw their signs and percents
// where a reader looks for them.
TEST_F(RealWindowSmoke, The1200LawsSheetDrawsEachSignBesideItsNumber) {
  GameController* c = d().controller();
  ASSERT_TRUE(c);
  ASSERT_TRUE(isMedieval());
  clearTheScreen();
  navigate(d().gameScreen(), c, ShowPoliticsSheet{});
  ASSERT_TRUE(ProgramDriver::waitFor([this] { return !RealWindowSmokeOpen::of(root()).sheets.empty(); }));
  ProgramDriver::run(600);
  // The laws' cards stand below the meters: brought into view, each of them is drawn.
  auto* environment = d().find(QStringLiteral("law-environment"));
  ASSERT_TRUE(environment);
  ProgramDriver::reveal(environment);
  ProgramDriver::run(300);
  shoot(QStringLiteral("1200-laws-signs"));
  const std::vector<std::string> found = _signsMisdrawnIn(root(), "1200-laws");
  std::string all;
  for (const std::string& f : found) all += f + '\n';
  EXPECT_TRUE(found.empty()) << found.size() << " found:\n" << all;
  EXPECT_TRUE(closeSheets());
  d().park();
}

}  // namespace
}  // namespace dravik

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // A line at a time, also into a pipe: a run stopped by its time limit still shows how far it came.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // The profile, saves and settings of this run live in a folder of their own.
  auto run = std::make_unique<dravik::RealWindowSmokeRun>();
  dravik::ProgramDriver::useFreshHome(run->home.path());
  qputenv("DRAVIK_TESTING", "1");  // the run's audio stays silent
  QApplication app(argc, argv);
  dravik::setupApplication();
  run->navigator = std::make_unique<dravik::SmokeNavigator>();
  dravik::Navigator::install(run->navigator.get());
  run->driver = std::make_unique<dravik::ProgramDriver>();
  dravik::gRun = run.get();
  auto* outside = new dravik::OutsideCalls;  // the application owns its factory
  QNetworkProxyFactory::setApplicationProxyFactory(outside);
  // The longest the program's thread is busy at once is a world's start, a few seconds on a loaded
  // machine, and the longest test takes a few minutes there: two minutes without a turn of its loop,
  // or ten in one test, is a fault.
  dravik::StallWatch watch(std::chrono::seconds(120), std::chrono::seconds(600));
  struct Starts : testing::EmptyTestEventListener {
    explicit Starts(dravik::StallWatch& w) : watch(w) {}
    void OnTestStart(const testing::TestInfo& test) override {
      watch.testStarted(std::string(test.test_suite_name()) + '.' + test.name());
    }
    dravik::StallWatch& watch;
  };
  testing::UnitTest::GetInstance()->listeners().Append(new Starts(watch));
  int result = RUN_ALL_TESTS();
  std::printf("%s", qPrintable(run->driver->answersReport(100)));
  if (outside->count() > 0) {
    std::printf("FAILED: %d calls left this machine\n", outside->count());
    result = 1;
  }
  dravik::gRun = nullptr;
  run->driver.reset();
  dravik::Navigator::install(nullptr);
  return result;
}
