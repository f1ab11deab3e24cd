// The online road's pages for onlineshots: the play modes and a mode's placeholder, the hub with own,
// pending, open and running rounds, the lobby open for joining, after the draw and in maintenance, the
// sign-up form and its summary, and the draw dialog. Real round servers stand for the running rounds;
// stand-ins answer for the rounds in registration and after it closed, which a fresh real server does not
// have.

#include "onlineshots/road_shots.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <boost/json.hpp>

#include <chrono>
#include <cstdio>

#include "app/kelvora_app.h"
#include "core/qt_text.h"
#include "features/online/online_api.h"
#include "features/online/online_config.h"
#include "features/online/online_hub_screen.h"
#include "features/online/online_lobby_screen.h"
#include "features/online/online_modes_screen.h"
#include "features/online/online_prefs.h"
#include "features/online/online_road.h"
#include "features/online/registration_screen.h"
#include "game/services/profile_service.h"
#include "onlineshots/shot_waits.h"
#include "support/fake_http_server.h"
#include "support/round_server_process.h"
#include "ui/page_stack.h"

#include "shots/real_assets.h"

namespace dravik::shots {
namespace {

namespace json = boost::json;
using namespace std::chrono_literals;

// A stand-in server with one round, as the hub and the sign-up read it.
test::FakeHttpServer* _roadStandIn(const RoundInfo& round, QObject* owner) {
  const QByteArray info = QByteArray::fromStdString(json::serialize(round.toJson()));
  auto* server = new test::FakeHttpServer([info](const test::SeenRequest& r) {
    if (r.target.startsWith("/api/round")) return test::httpAnswer(200, info);
    if (r.target.startsWith("/api/history") || r.target.startsWith("/api/servers"))
      return test::httpAnswer(200, "[]");
    return test::httpAnswer(200, "{}");
  });
  server->setParent(owner);
  return server;
}

}  // namespace

int shootRoad(KelvoraApp& window, const std::function<void(const char*)>& shoot) {
  int failures = 0;
  auto fail = [&](const char* what) {
    std::fprintf(stderr, "onlineshots: %s\n", what);
    ++failures;
  };
  QTemporaryDir home;
  OnlineConfig config;
  config.prefsFolder = home.path() + QStringLiteral("/online");
  ProfileService profile(
      std::make_unique<QSettings>(home.path() + QStringLiteral("/profile.ini"), QSettings::IniFormat));
  std::shared_ptr<GameAssets> assets = loadModernAssets(QStringLiteral(DRAVIK_ASSETS_DIR), "onlineshots");
  if (!assets) return 1;

  test::RoundServerProcess main;
  test::RoundServerProcess other;
  if (!main.started() || !other.started()) {
    fail("the road's round servers did not start");
    return failures;
  }
  const UtcTime now = utcNow();
  RoundInfo registering;
  registering.id = 5;
  registering.reg = true;
  registering.regd = 23;
  registering.max = 60;
  registering.start = now + 31h;
  registering.end = registering.start + 24h * 30;
  registering.mpd = 60;
  RoundInfo closed = registering;
  closed.reg = false;
  closed.players = 48;
  closed.start = now - 24h * 9;
  closed.end = now + 24h * 21;
  closed.regEnd = closed.start + 24h;
  QObject owner;
  test::FakeHttpServer* open = _roadStandIn(registering, &owner);
  test::FakeHttpServer* running = _roadStandIn(closed, &owner);
  main.writeFile(QStringLiteral("servers.json"),
                 QByteArray(R"([{"name":"جولة الشام","address":")") + main.address().toUtf8() +
                     R"("},{"name":"جولة النيل","address":")" + other.address().toUtf8() +
                     R"("},{"name":"جولة الربيع","address":")" + open->address().toUtf8() +
                     R"("},{"name":"جولة الخليج","address":")" + running->address().toUtf8() + R"("}])");
  config.officialAddress = main.address();
  OnlineConfig::install(&config);
  OnlineRoad road{.enter = [](QWidget*, const OnlineApi&, GameAssetsPtr, ProfileService&, QString, QString,
                              std::function<void()> done) { QTimer::singleShot(0, done); }};
  OnlineRoad::install(&road);
  PageStack& pages = window.pages();
  auto find = [&](const QString& name) { return window.findChild<QWidget*>(name); };
  auto press = [&](const QString& name) {
    if (auto* b = qobject_cast<QAbstractButton*>(find(name))) b->click();
  };
  auto toBottom = [&] {
    if (auto* scroll = qobject_cast<OnlinePage*>(pages.top())
                           ? static_cast<OnlinePage*>(pages.top())->scroll()
                           : nullptr)
      scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
  };

  // The modes and the placeholder.
  pages.push(new OnlineModesScreen(assets, profile));
  shoot("road-modes.png");
  toBottom();
  shoot("road-modes-bottom.png");
  press(QStringLiteral("online-mode-grand"));
  shoot("road-soon.png");
  pages.pop();
  pages.pop();

  // The lobby open for joining, the draw, and the lobby of a leader.
  auto* lobby = new OnlineLobbyScreen(assets, profile, {qtext("جولة الشام"), main.address()}, false);
  pages.push(lobby);
  if (!waitUntil([&] { return find(QStringLiteral("lobby-join")); })) fail("the lobby never offered to join");
  if (auto* name = qobject_cast<QLineEdit*>(find(QStringLiteral("lobby-name"))))
    name->setText(qtext("صقر الشام"));
  shoot("road-lobby-joining.png");
  // The typed name reaches the lobby through its edit signal.
  if (auto* name = qobject_cast<QLineEdit*>(find(QStringLiteral("lobby-name")))) {
    Q_EMIT name->textEdited(name->text());
  }
  press(QStringLiteral("lobby-join"));
  if (!waitUntil([&] { return find(QStringLiteral("draw-go")); })) fail("no draw after joining");
  pause(800);  // the name's growth, for the picture only
  shoot("road-draw.png");
  press(QStringLiteral("draw-go"));
  if (!waitUntil([&] { return find(QStringLiteral("lobby-continue")); }))
    fail("no continue button after the draw");
  shoot("road-lobby-playing.png");
  main.admin(QStringLiteral("POST"), QStringLiteral("/admin/maintenance"),
             R"({"on":true,"minutes":25,"message":"نضيف خرائط الموسم الجديد"})");
  press(QStringLiteral("lobby-refresh"));
  if (!waitUntil([&] { return find(QStringLiteral("maintenance-card")); }))
    fail("no maintenance card in the lobby");
  shoot("road-lobby-maintenance.png");
  main.admin(QStringLiteral("POST"), QStringLiteral("/admin/maintenance"), R"({"on":false})");
  pages.pop();

  // A pending request on the second server.
  const std::shared_ptr<OnlinePrefs> prefs = OnlinePrefs::load();
  const OnlineApi otherApi = OnlineApi::at(other.address());
  const auto leader = answerOf(otherApi.join(QStringLiteral("device-leader-shots"), qtext("أبو فراس")));
  if (leader) {
    const auto team = answerOf(otherApi.team(leader->token));
    const json::value* code = team ? team->if_contains("code") : nullptr;
    const auto assisted =
        code && code->is_string()
            ? answerOf(otherApi.assist(json::object{{"device", prefs->device().toStdString()},
                                                    {"name", "صقر"},
                                                    {"realName", "سامر علي حسن"},
                                                    {"phone", "+963 933333333"},
                                                    {"age", 28},
                                                    {"gender", "male"},
                                                    {"residence", "ARV"},
                                                    {"consent", true},
                                                    {"code", code->get_string()}}))
            : std::nullopt;
    if (assisted)
      prefs->saveToken(other.address(), leader->round.id, assisted->token);
    else
      fail("no assistant request on the second server");
  }

  // The hub: own rounds (playing and pending), one open for registration, one running.
  // As from a lobby: with one round played here the hub would open its lobby by itself.
  auto* hub = new OnlineHubScreen(assets, profile, QStringLiteral("sim"), true);
  pages.push(hub);
  if (!waitUntil(
          [&] { return find(QStringLiteral("hub-register-0")) && find(QStringLiteral("hub-mine-1")); }))
    fail("the hub never listed every group");
  shoot("road-hub.png");
  toBottom();
  shoot("road-hub-bottom.png");
  pages.pop();

  // The sign-up form, then its summary once a form is stored.
  pages.push(
      new RegistrationScreen(OnlineApi::at(open->address()), prefs, assets->atlas, registering, false, {}));
  shoot("road-signup-form.png");
  toBottom();
  shoot("road-signup-form-bottom.png");
  pages.pop();
  prefs->setRegistration(json::object{{"name", "صقر الشام"},
                                      {"realName", "سامر علي حسن"},
                                      {"phone", "+963 933333333"},
                                      {"age", 28},
                                      {"gender", "male"},
                                      {"residence", "SYR"},
                                      {"consent", true}});
  pages.push(
      new RegistrationScreen(OnlineApi::at(open->address()), prefs, assets->atlas, registering, false, {}));
  shoot("road-signup-summary.png");
  pages.pop();
  pages.push(
      new RegistrationScreen(OnlineApi::at(running->address()), prefs, assets->atlas, closed, true, {}));
  shoot("road-assist-form.png");
  pages.pop();

  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  OnlineRoad::install(nullptr);
  OnlineConfig::install(nullptr);
  main.stop();
  other.stop();
  return failures;
}

}  // namespace dravik::shots
