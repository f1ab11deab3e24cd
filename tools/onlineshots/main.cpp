// onlineshots <folder>: run under xvfb-run on the xcb platform. Starts two real
// round servers on loopback (one in maintenance), reads their version replies
// and announcements through the client's own HTTP calls, and saves the online
// screens of the real window as PNG images to look at by eye: the maintenance
// card, the required and the available update banners, the announcement card,
// the rules card and the play modes' notices. A third server on the fixture
// world holds a joined player with gold: its store after an item use and the
// badge, its missions (one daily mission shown as finished by a stand-in of
// the missions route) and the announcement and complaint forms.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <boost/json.hpp>

#include <chrono>
#include <cstdio>
#include <functional>

#include "app/app_setup.h"
#include "app/kelvora_app.h"
#include "core/qt_text.h"
#include "features/game/game_screen.h"
#include "features/online/friends_match_screen.h"
#include "features/online/missions_sheet.h"
#include "features/online/online_api.h"
#include "features/online/online_config.h"
#include "features/online/online_mode.h"
#include "features/online/paid_posts.h"
#include "features/online/server_cards.h"
#include "features/online/store_sheet.h"
#include "game/game_controller.h"
#include "game/online/local_host.h"
#include "game/online/online_session.h"
#include "game/services/asset_folder.h"
#include "game/services/profile_service.h"
#include "online/utc_time.h"
#include "support/await_future.h"
#include "support/fake_http_server.h"
#include "support/round_server_process.h"
#include "ui/dialog_route.h"
#include "ui/game_sheet.h"
#include "ui/page_stack.h"
#include "ui/toast.h"
#include "ui/widgets.h"

#include "onlineshots/owner_shots.h"
#include "onlineshots/road_shots.h"
#include "onlineshots/round_sheet_shots.h"
#include "onlineshots/shot_waits.h"
#include "shots/real_assets.h"

#include "model/game_state.h"

namespace {

namespace json = boost::json;
using dravik::shots::pause;
using dravik::shots::waitUntil;
using dravik::test::RoundServerProcess;

// Runs a fixed six rounds because handling one event can queue another: a layout request leads to
// a resize, which leads to a repaint. A fixed count also returns while an animation timer keeps
// posting work, where a loop waiting for an empty queue might not.
void settle() {
  for (int i = 0; i < 6; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  // Objects passed to deleteLater stay alive through plain event processing at the same loop
  // level, so their deletion is asked for by event type. Without it a closed sheet could still be
  // found by name afterwards.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A page on the online background holding the cards top to bottom, as the hub stacks them.
class CardsPage : public QWidget {
 public:
  // The order of calls is the constructor, add for each card, then end once. The scroll area takes
  // ownership of the body, and the body owns the cards, so deleting the page deletes them too.
  CardsPage() {
    setObjectName(QStringLiteral("online-cards-page"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    dravik::makeClearScroll(scroll_);
    auto* body = new QWidget;
    column_ = new QVBoxLayout(body);
    column_->setContentsMargins(16, 16, 16, 16);
    column_->setSpacing(12);
    scroll_->setWidget(body);
    // The body follows the viewport's width, so cards are laid out to the window instead of
    // scrolling sideways. With a window 480 wide and margins of 16 on both sides, at most 448
    // pixels remain for a card.
    scroll_->setWidgetResizable(true);
    outer->addWidget(scroll_);
  }
  // A null card is skipped, so the result of gateOf can be passed straight in even when there is
  // no gate to show.
  void add(QWidget* card) {
    if (card) column_->addWidget(card);
  }
  // The stretch takes the spare height and keeps a short column at the top. It has to come after
  // the last add, since a later card would land below it.
  void end() { column_->addStretch(1); }
  // The scroll bar's maximum is known only once the page has been laid out, so the page must be
  // pushed and settled first. On a page that fits the window the maximum is 0 and nothing moves.
  void toBottom() { scroll_->verticalScrollBar()->setValue(scroll_->verticalScrollBar()->maximum()); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), dravik::onlineBackground());
  }

 private:
  QScrollArea* scroll_;
  QVBoxLayout* column_;
};

// Waits up to 30 seconds while naming the request on stderr if it fails. The output is written
// only on success, so after a false return it still holds its earlier value. Only OnlineException
// becomes false; another exception type passes through to the caller.
template <class T>
bool fetch(QFuture<T> future, T& out, const char* what) {
  if (!dravik::test::await(future, 30000)) {
    std::fprintf(stderr, "onlineshots: no answer for %s\n", what);
    return false;
  }
  try {
    out = future.result();
    return true;
  } catch (const dravik::OnlineException& e) {
    std::fprintf(stderr, "onlineshots: %s failed: %s\n", what, e.what());
    return false;
  }
}

/// The gold sheets of a joined player in a running round on the fixture world.
bool goldShots(dravik::KelvoraApp& window, const std::function<void(const char*)>& shoot) {
  using namespace dravik;
  // Declared before the session and the controller, so on every return the server process is
  // destroyed after the objects that talk to it.
  RoundServerProcess round;
  if (!round.started()) {
    std::fprintf(stderr, "onlineshots: the gold round did not start\n");
    return false;
  }
  const OnlineApi api = OnlineApi::at(round.address());
  JoinResult joined;
  if (!fetch(api.join(QStringLiteral("device-shots-gold-01"), QStringLiteral("سالم")), joined, "the join"))
    return false;
  // The grant addresses the player by name, so it comes after the join and must spell the name
  // exactly as the join did.
  round.admin(QStringLiteral("POST"), QStringLiteral("/admin/gold"), R"({"name":"سالم","amount":240})");
  AssetLoader loader(AssetLoader::folderReader(QStringLiteral(DRAVIK_FIXTURES_DIR)));
  GameAssetsPtr assets;
  if (!fetch(loader.load(), assets, "the fixture world")) return false;
  QTemporaryDir home;
  // The settings live in an INI file in a temporary folder, so a run neither reads nor changes the
  // profile of the person who starts it.
  ProfileService profile(
      std::make_unique<QSettings>(home.filePath(QStringLiteral("profile.ini")), QSettings::IniFormat));
  auto session = std::make_unique<OnlineSession>(api.wsUri(), assets, QString(), joined.token);
  QFuture<GameState> first = session->connect();
  // Three outcomes count as no world: no answer within 60 seconds, a cancelled future, and one
  // that finished without a result. The takeResult call below needs a result to be present.
  if (!test::await(first, 60000) || first.isCanceled() || first.resultCount() == 0) {
    std::fprintf(stderr, "onlineshots: the gold round's first world did not come\n");
    return false;
  }
  std::unique_ptr<GameController> controller = session->makeController(first.takeResult(), profile);
  auto* game = new GameScreen(*controller);
  window.pages().push(game);
  settle();
  // Closing ends with settle so that the closed sheets and dialogs are really gone before the next
  // lookup by object name.
  auto closeAll = [&] {
    for (SheetRoute* s : window.findChildren<SheetRoute*>()) s->close();
    for (DialogRoute* d : window.findChildren<DialogRoute*>()) d->close();
    if (currentToast()) currentToast()->remove();
    settle();
  };
  bool ok = true;

  // The store after one item use and the badge bought.
  showStore(game, *controller);
  auto* store = window.findChild<StoreSheet*>(QStringLiteral("store"));
  // Both parts are needed: the list of items and the player's wallet. Stopping at the first one
  // could draw a store without its balance.
  if (!store || !waitUntil([&] { return store->view().loaded && store->state().wallet; })) {
    std::fprintf(stderr, "onlineshots: the store did not load\n");
    return false;
  }
  // Searches the view again on every call, because a use changes the items between two polls. It
  // returns null when no item has the id.
  auto card = [&](const char* id) -> const StoreItemView* {
    for (const StoreItemView& item : store->view().items)
      if (item.id == QLatin1String(id)) return &item;
    return nullptr;
  };
  // Each use is read back: influence spent for today, the badge owned.
  const struct {
    const char* id;
    std::function<bool(const StoreItemView&)> after;
  } uses[] = {{"influence", [](const StoreItemView& v) { return v.spent; }},
              {"badge", [](const StoreItemView& v) { return v.owned; }}};
  // Each use must finish before the next starts, so the wait asks for a store that is no longer
  // busy and for the item's own changed flag. An item missing from the store is not used, its wait
  // runs out, and the failure is recorded while the picture is still taken.
  for (const auto& use : uses) {
    if (const StoreItemView* item = card(use.id)) store->useStoreItem(item->item);
    if (!waitUntil([&] { return !store->state().busy && card(use.id) && use.after(*card(use.id)); })) {
      std::fprintf(stderr, "onlineshots: the store's %s did not go through\n", use.id);
      ok = false;
    }
  }
  pause(900);  // the wallet's count and the toast come to rest
  if (currentToast()) currentToast()->remove();
  shoot("store.png");
  closeAll();

  // The missions: the server's own, with its first daily one shown finished and unclaimed.
  json::object missions;
  if (!fetch(api.missions(joined.token), missions, "the missions")) return false;
  // Only the first daily mission is edited: a target of 5 would give a progress of 5 and done set
  // to true, and its other fields stay as the server sent them. Without a daily list, or with an
  // empty one, the reply goes on unchanged.
  if (json::value* daily = missions.if_contains("daily");
      daily && daily->is_array() && !daily->get_array().empty()) {
    json::object& m = daily->get_array()[0].as_object();
    m["progress"] = m["target"];
    m["done"] = true;
  }
  const QByteArray reply = QByteArray::fromStdString(json::serialize(missions));
  test::FakeHttpServer stand([reply](const test::SeenRequest&) { return test::httpAnswer(200, reply); });
  showWeeklyMissions(game, *controller, {}, OnlineApi::at(stand.address()));
  auto* sheet = window.findChild<MissionsSheet*>(QStringLiteral("missions"));
  if (!sheet || !waitUntil([&] { return !sheet->view().waiting; })) ok = false;
  pause(600);
  shoot("missions.png");
  closeAll();

  // The two forms, each with a text begun.
  const struct {
    // Both forms share one signature, so a plain function pointer is enough to open either from
    // the loop.
    void (*open)(QWidget*, GameController&, std::function<void()>);
    const char* text;
    const char* file;
  } forms[] = {
      {&showAnnounceDialog, "مرحباً بكل اللاعبين! نبحث عن حلفاء في الشمال.", "announce-form.png"},
      {&showCouncilComplaint, "رفض المجلس كل مشروع قرار ضد تكتل الشمال منذ يومين.", "complaint-form.png"},
  };
  for (const auto& f : forms) {
    f.open(game, *controller, {});
    settle();
    // Both forms name their text field alike, so the lookup relies on closeAll having removed the
    // previous form. Otherwise the text could go into the old field.
    if (auto* field = window.findChild<QPlainTextEdit*>(QStringLiteral("post-field")))
      field->setPlainText(QString::fromUtf8(f.text));
    pause(400);
    shoot(f.file);
    closeAll();
  }

  // The screen holds a reference to the controller, so it leaves the stack and its deferred
  // deletion runs first. Then the controller goes, then the session that made it, and the server
  // last.
  window.pages().pop();
  settle();
  controller->dispose();
  controller.reset();
  session.reset();
  round.stop();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Checked after QApplication is built, because Qt removes the options it knows, such as
  // -platform, from argc and argv. What remains in argv[1] is the folder.
  if (argc < 2) {
    std::fprintf(stderr, "usage: onlineshots <folder>\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  dravik::setupApplication();
  QTemporaryDir prefs;
  dravik::OnlineConfig config;
  config.prefsFolder = prefs.path();

  // The end lies 310 seconds ahead, so the time spent starting the servers does not eat into the
  // five minutes. If that takes 4 seconds, 306 are left when the card is drawn.
  const std::string until = dravik::writeUtcTime(dravik::utcNow() + std::chrono::seconds(5 * 60 + 10));
  RoundServerProcess closed(
      {.files = {{QStringLiteral("maintenance.json"),
                  QByteArray::fromStdString(
                      R"({"on":true,"message":"نحدّث الخادم لإضافة المواسم الجديدة","until":")" + until +
                      R"("})")}}});
  // For a client at build 31, a minBuild of 32 makes this update required. The file written later
  // lowers minBuild to 31 and build to 32, which leaves the update optional for the same client.
  RoundServerProcess open(
      {.files = {
           {QStringLiteral("app.json"),
            R"({"pc":{"build":33,"minBuild":32,"version":"1.9.0","notes":"خرائط أوضح وأداء أسرع في الجولات الكبيرة.","url":"https://dravik.example/download/dravik-pc.exe"}})"},
           {QStringLiteral("announce.json"),
            R"({"title":"بطولة الربيع","body":"تبدأ الجولة القادمة يوم الجمعة، وللأوائل جوائز ذهبية.","prizes":["المركز الأول: 5000 ذهبة","المركز الثاني: 3000 ذهبة","المركز الثالث: 1000 ذهبة","المراكز 4 إلى 10: وسام النخبة"]})"},
       }});
  if (!closed.started() || !open.started()) {
    std::fprintf(stderr, "onlineshots: the round servers did not start\n");
    return 1;
  }
  config.officialAddress = open.address();
  // The configuration is installed by pointer, so this local object must stay alive until
  // install(nullptr) at the end of main.
  dravik::OnlineConfig::install(&config);
  const dravik::OnlineApi closedApi = dravik::OnlineApi::at(closed.address());
  const dravik::OnlineApi openApi = dravik::OnlineApi::at(open.address());

  dravik::KelvoraApp window;
  window.resize(480, 860);
  window.show();
  settle();
  dravik::PageStack& pages = window.pages();
  int failures = 0;
  // Settling first lets queued layout and paint work reach the picture. A picture that cannot be
  // saved is counted and the run goes on, so one bad file does not cost the rest.
  auto shoot = [&](const char* name) {
    settle();
    if (!dravik::shots::saveImage(window.grab().toImage(), out + QLatin1Char('/') + QLatin1String(name),
                                  "onlineshots"))
      ++failures;
  };
  // The returned pointer is good only while the page is on the stack; the hub below uses it to
  // scroll before its pop.
  auto page = [&](const std::function<void(CardsPage&)>& fill) {
    auto* p = new CardsPage;
    fill(*p);
    p->end();
    pages.push(p);
    return p;
  };

  json::object version;
  json::object announcement;
  if (!fetch(closedApi.version(), version, "the maintenance server's version")) return 1;
  page([&](CardsPage& p) { p.add(dravik::gateOf(version)); });
  shoot("maintenance.png");
  pages.pop();

  // This overwrites the maintenance server's reply in the same variable, so the gate built next
  // comes from the open server.
  if (!fetch(openApi.version(), version, "the version") ||
      !fetch(openApi.announce(), announcement, "the announcement"))
    return 1;
  // The required update: the banner says why, the empty gate hides the rounds.
  page([&](CardsPage& p) {
    if (dravik::showsUpdate(version)) p.add(new dravik::UpdateBanner(version));
    p.add(dravik::gateOf(version));
  });
  shoot("update-required.png");
  pages.pop();

  // The file changes while the server runs, and the version is then fetched again. The variable
  // would otherwise still hold the required update.
  open.writeFile(
      QStringLiteral("app.json"),
      R"({"pc":{"build":32,"minBuild":31,"version":"1.8.5","notes":"إصلاحات في المتجر والرسائل.","url":"https://dravik.example/download/dravik-pc.exe"}})");
  if (!fetch(openApi.version(), version, "the version")) return 1;
  CardsPage* hub = page([&](CardsPage& p) {
    if (dravik::showsUpdate(version)) p.add(new dravik::UpdateBanner(version));
    p.add(dravik::gateOf(version));
    if (dravik::showsAnnouncement(announcement)) p.add(new dravik::AnnouncementCard(announcement));
    p.add(new dravik::HowRoundsWork);
  });
  shoot("update-available-announcement.png");
  hub->toBottom();
  shoot("rules.png");
  pages.pop();

  page([](CardsPage& p) {
    // The grand mode is left out here because its notice gets a picture of its own below.
    for (const dravik::OnlineMode& mode : dravik::onlineModes())
      if (mode.hasNotice() && mode.id != "grand") p.add(new dravik::ModeNotice(mode));
  });
  shoot("mode-notices.png");
  pages.pop();
  page([](CardsPage& p) { p.add(new dravik::ModeNotice(dravik::modeById("grand"))); });
  shoot("mode-notice-grand.png");
  pages.pop();

  // The shots helpers return counts that are added up, while goldShots returns a bool and adds at
  // most one. Pictures that fail to save are counted separately, inside shoot.
  failures += dravik::shots::shootRoad(window, shoot);
  if (!goldShots(window, shoot)) ++failures;
  failures += dravik::shots::shootOwner(window, shoot);
  // The friends match on the real world: a round server on its worker, the addresses injected.
  {
    const std::shared_ptr<dravik::GameAssets> assets =
        dravik::shots::loadModernAssets(dravik::assetFolder(), "onlineshots");
    if (!assets) return 1;
    failures += dravik::shots::shootRoundSheets(window, assets, shoot);
    QTemporaryDir appData;
    dravik::LocalHost::Setup setup = dravik::LocalHost::Setup::fromBuild();
    setup.appData = appData.path();
    // Fixed addresses replace those of the machine, so the pictures do not depend on the network
    // they are taken on.
    setup.interfaces = [] {
      return std::optional<QList<QHostAddress>>({QHostAddress(QStringLiteral("192.168.1.7")),
                                                 QHostAddress(QStringLiteral("10.0.0.4")),
                                                 QHostAddress(QStringLiteral("172.20.10.2"))});
    };
    dravik::LocalHost::Setup::install(&setup);
    dravik::ProfileService profile(
        std::make_unique<QSettings>(appData.filePath(QStringLiteral("profile.ini")), QSettings::IniFormat));
    // Searches inside one page, not the window, because the host's and the joiner's pages are the
    // same class and share object names.
    const auto named = [](QWidget* page, const char* name) {
      return page->findChild<QAbstractButton*>(QString::fromLatin1(name));
    };
    // The friend's page is made before the match runs, so it opens on the choice, not on the host.
    auto* joiner = new dravik::FriendsMatchScreen(assets, profile);
    named(joiner, "friends-join")->click();
    auto* host = new dravik::FriendsMatchScreen(assets, profile);
    pages.push(host);
    host->findChild<QLineEdit*>(QStringLiteral("friends-name"))->setText(QStringLiteral("سالم"));
    shoot("friends-chooser.png");
    named(host, "friends-host")->click();
    shoot("friends-host-setup.png");
    host->startHost();
    // The wait also ends when the start fails: if busy drops after 3 seconds without hosting, it
    // stops there instead of running the full 120. The second test then tells failure from
    // success.
    if (!waitUntil([&] { return host->state().hosting || !host->state().busy; }, 120000) ||
        !host->state().hosting) {
      std::fprintf(stderr, "onlineshots: the friends match did not start: %s\n",
                   qPrintable(host->state().error));
      return 1;
    }
    const QString address = dravik::LocalHost::current()->localAddress();
    dravik::JoinResult joined;
    if (!fetch(dravik::OnlineApi::at(address).join(QStringLiteral("shots-device-0001"),
                                                   QStringLiteral("ليلى"), QStringLiteral("EGY")),
               joined, "the join"))
      return 1;
    // The host's page is refreshed after the join, so the board it reads can include the new
    // player. A wait that runs out is not counted, and the picture is taken anyway.
    host->refresh();
    waitUntil([&] { return host->state().round && !host->state().round->board.empty(); }, 30000);
    shoot("friends-host-running.png");

    pages.push(joiner);
    joiner->findChild<QLineEdit*>(QStringLiteral("friends-address-field"))->setText(address);
    joiner->find();
    waitUntil([&] { return !joiner->state().busy; }, 30000);
    shoot("friends-join-found.png");
    named(joiner, "friends-country")->click();
    settle();
    pause(600);  // the sheet slides in
    shoot("friends-picker.png");
    for (dravik::SheetRoute* sheet : window.findChildren<dravik::SheetRoute*>()) sheet->close();
    pages.pop();
    pages.pop();
    // The host is given up to 20 seconds to stop before its setup is uninstalled and the temporary
    // folder is removed at the end of this block, since its worker uses both.
    QFuture<void> stopped = dravik::LocalHost::current()->stop();
    dravik::test::await(stopped, 20000);
    dravik::LocalHost::Setup::install(nullptr);
  }

  dravik::OnlineConfig::install(nullptr);
  closed.stop();
  open.stop();
  // The exit code is 0 when nothing failed and 1 after a failure; 2 is kept for a missing folder
  // argument.
  return failures == 0 ? 0 : 1;
}
