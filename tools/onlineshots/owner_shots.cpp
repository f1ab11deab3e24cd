// The administration's pages for onlineshots, on a real round server on the fixture world with two joined
// players who wrote to the administration and one muted country: the forum while the round runs with an
// administrator's post, the console's four tabs, a conversation with a reply, and the mute and money
// dialogs. The codes are made through the administration routes; none is ever drawn.

#include "onlineshots/owner_shots.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <boost/json.hpp>

#include <cstdio>

#include "app/kelvora_app.h"
#include "core/qt_text.h"
#include "features/online/admin_chat_screen.h"
#include "features/online/online_api.h"
#include "features/online/online_config.h"
#include "features/online/online_prefs.h"
#include "features/online/owner_console.h"
#include "game/game_controller.h"
#include "game/online/online_session.h"
#include "game/services/game_assets.h"
#include "game/services/profile_service.h"
#include "onlineshots/shot_waits.h"
#include "support/await_future.h"
#include "support/round_server_process.h"
#include "ui/dialog_route.h"
#include "ui/page_stack.h"
#include "ui/toast.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "model/game_state.h"

namespace dravik::shots {
namespace {

namespace json = boost::json;

// The key "admin" is a special case: it reads the key of the first entry in the admins array, so
// {"admins":[{"key":"K"}]} gives K. Other names are read as a top-level string. Bad JSON, a
// missing member or a wrong type throws inside and comes back as an empty string, which the caller
// tests.
QString _ownerField(const QByteArray& body, const char* key) {
  try {
    const json::value v = json::parse(body.toStdString());
    if (std::string_view(key) == "admin")
      return qtext(std::string_view(v.at("admins").as_array().at(0).at("key").as_string()));
    return qtext(std::string_view(v.at(key).as_string()));
  } catch (const std::exception&) {
    return {};
  }
}

// A joined player on the round, linked, holding a controller.
struct ShotPlayer {
  // Members are destroyed in reverse order, so the controller goes before the session that made
  // it.
  std::unique_ptr<OnlineSession> session;
  std::unique_ptr<GameController> controller;
};

}  // namespace

int shootOwner(KelvoraApp& window, const std::function<void(const char*)>& shoot) {
  int failures = 0;
  auto fail = [&](const char* what) {
    std::fprintf(stderr, "onlineshots: %s\n", what);
    ++failures;
  };
  test::RoundServerProcess round(
      {.files = {{QStringLiteral("app.json"), R"({"minBuild":22,"pc":{"minBuild":22}})"}}});
  if (!round.started()) {
    fail("the administration's round server did not start");
    return failures;
  }
  // Read before the new configuration is installed; afterwards current() would give the local one,
  // and the restore would bring back the wrong object.
  const OnlineConfig* before = &OnlineConfig::current();
  QTemporaryDir home;
  OnlineConfig config;
  config.prefsFolder = home.path() + QStringLiteral("/online");
  config.officialAddress = round.address();
  OnlineConfig::install(&config);
  // Whatever way this ends, the caller's configuration comes back before this one goes.
  struct Restore {
    const OnlineConfig* config;
    ~Restore() { OnlineConfig::install(config); }
  } restore{before};
  ProfileService profile(
      std::make_unique<QSettings>(home.path() + QStringLiteral("/profile.ini"), QSettings::IniFormat));

  // Two different codes are needed: this one opens the owner's console, and the one made next
  // belongs to an administrator who sees only the forum.
  const QString ownerKey =
      _ownerField(round.admin(QStringLiteral("POST"), QStringLiteral("/admin/adminchat/new")).body, "key");
  const QString modCode = _ownerField(
      round.admin(QStringLiteral("POST"), QStringLiteral("/admin/adminchat/add"), R"({"name":"سامي"})").body,
      "admin");
  if (ownerKey.isEmpty() || modCode.isEmpty()) {
    fail("the administration codes were not made");
    return failures;
  }

  AssetLoader loader(AssetLoader::folderReader(QStringLiteral(DRAVIK_FIXTURES_DIR)));
  const std::optional<GameAssetsPtr> assets = answerOf(loader.load());
  if (!assets) {
    fail("the fixture world did not load");
    return failures;
  }
  const OnlineApi api = OnlineApi::at(round.address());
  std::vector<ShotPlayer> players;
  const struct {
    const char* device;
    const char* name;
    const char* letter;
  } joins[] = {{"device-shots-owner-01", "سالم", "متى تبدأ الحرب الكبرى؟ نحتاج وقتاً لنجهز جيشنا."},
               {"device-shots-owner-02", "رامي", "شكراً على الجولة، المنبر ممتع هذا الموسم."}};
  // Each player goes through the whole chain before the next begins: join, connect, first world,
  // controller, letter. The order fixes who is who later: players[0] is the one answered and
  // players[1] the one muted.
  for (const auto& j : joins) {
    const std::optional<JoinResult> joined = answerOf(api.join(QString::fromLatin1(j.device), qtext(j.name)));
    if (!joined) {
      fail("a player did not join");
      return failures;
    }
    ShotPlayer p;
    p.session = std::make_unique<OnlineSession>(api.wsUri(), *assets, QString(), joined->token);
    QFuture<GameState> first = p.session->connect();
    if (!test::await(first, 60000) || first.isCanceled() || first.resultCount() == 0) {
      fail("a player's first world did not come");
      return failures;
    }
    p.controller = p.session->makeController(first.takeResult(), profile);
    QFuture<CommandResult> sent = p.controller->act(GameCommand::toOwner(j.letter));
    // The letter is awaited so that it has been dealt with before the console is opened; its
    // result is not examined.
    test::await(sent, 30000);
    // Only the two pointers move into the vector. The session and the controller stay where they
    // are in memory, so references to them survive when the vector grows.
    players.push_back(std::move(p));
  }
  // The player's number is an index into the atlas's countries, while the routes want the
  // country's id. A player value of 3 gives the id of countries[3].
  const std::string secondId =
      (*assets)->atlas->countries[static_cast<std::size_t>(players[1].controller->state().player)].id;
  // The mute uses the owner's key and the post after it the administrator's code. Both are awaited
  // before any page opens, so the pages can show them on their first load.
  answerOf(api.owner(ownerKey, QStringLiteral("forum-mute"),
                     json::object{{"country", secondId}, {"hours", 6}, {"reason", "ألفاظ نابية"}}));
  answerOf(api.adminSend(modCode, qtext("مرحباً بالجميع في جولة الربيع، التزموا بقواعد المنبر.")));

  PageStack& pages = window.pages();
  // Takes only a visible widget, because a page or dialog on its way out may still hold a hidden
  // one with the same name.
  auto find = [&](const QString& name) -> QWidget* {
    for (QWidget* w : window.findChildren<QWidget*>(name))
      if (w->isVisible()) return w;
    return nullptr;
  };
  auto closeDialogs = [&] {
    for (DialogRoute* d : window.findChildren<DialogRoute*>()) d->close();
    if (currentToast()) currentToast()->remove();
  };

  // The forum of an administrator: the owner check refuses his code.
  OnlinePrefs::load()->setAdminKey(modCode);
  auto* forum = new AdminChatScreen(false);
  pages.push(forum);
  if (!waitUntil([&] { return forum->view().has_value(); }, 60000)) fail("the forum did not load");
  shoot("admin-forum.png");
  pages.pop();

  // The owner's console, tab by tab.
  OnlinePrefs::load()->setAdminKey(ownerKey);
  pages.push(new AdminChatScreen(false));
  OwnerHomeScreen* console = nullptr;
  // The screen pushed above gives way to the owner's console once the key is accepted, so each
  // poll looks at the top page again. The cast gives null until the console is there, and its
  // summary must have arrived as well.
  if (!waitUntil(
          [&] { return (console = qobject_cast<OwnerHomeScreen*>(pages.top())) && console->summary(); },
          60000)) {
    fail("the owner console did not load");
    // This early return clears the stored key just as the normal end does.
    OnlinePrefs::load()->setAdminKey({});
    return failures;
  }
  shoot("owner-messages.png");
  console->showTab(OwnerHomeScreen::blocs);
  shoot("owner-blocs.png");
  console->showTab(OwnerHomeScreen::countries);
  shoot("owner-countries.png");
  console->showTab(OwnerHomeScreen::log);
  shoot("owner-log.png");

  // A conversation with a reply sent.
  console->showTab(OwnerHomeScreen::messages);
  const std::string firstId =
      (*assets)->atlas->countries[static_cast<std::size_t>(players[0].controller->state().player)].id;
  // The lambda runs at once and its result is the argument. openThread takes the whole
  // conversation, so the inbox is fetched and searched for the first player's country. A failed
  // fetch or no match passes an empty object.
  console->openThread([&] {
    json::object thread;
    const std::optional<json::object> inbox = answerOf(api.owner(ownerKey, QStringLiteral("owner-inbox")));
    if (inbox)
      for (const json::value& t : inbox->at("threads").as_array())
        if (t.at("id").as_string() == firstId) thread = t.as_object();
    return thread;
  }());
  if (auto* thread = qobject_cast<OwnerThread*>(pages.top())) {
    if (auto* field = qobject_cast<QPlainTextEdit*>(find(QStringLiteral("owner-reply-field")))) {
      field->setPlainText(qtext("تبدأ بعد أسبوع من بدء الجولة، استعدوا جيداً."));
      thread->sendReply();
      // The picture waits for the reply to be listed in the thread. If it does not come within 60
      // seconds, the page is drawn as it stands.
      waitUntil([&] { return !thread->replies().empty(); }, 60000);
    }
    if (currentToast()) currentToast()->remove();
    shoot("owner-thread.png");
    pages.pop();
  } else {
    fail("the conversation did not open");
  }

  // The two dialogs of a country.
  const auto rows = ownerCountries(*console->summary());
  if (!rows.empty()) {
    console->showTab(OwnerHomeScreen::countries);
    // The answer callbacks do nothing, here and for the money dialog, so closing a box changes
    // nothing for the country on the server.
    MuteDialog::open(console, rows.front().label, [](std::optional<MuteDialog::Answer>) {});
    pause(400);  // the box scales and fades in
    shoot("owner-mute-dialog.png");
    closeDialogs();
    MoneyDialog::open(console, rows.front().label, [](std::optional<double>) {});
    if (auto* amount = qobject_cast<QLineEdit*>(find(QStringLiteral("owner-money-amount"))))
      amount->setText(QStringLiteral("2.5"));
    if (auto* unit = qobject_cast<QComboBox*>(find(QStringLiteral("owner-money-unit"))))
      unit->setCurrentIndex(1);
    pause(400);
    shoot("owner-money-dialog.png");
    closeDialogs();
  } else {
    fail("no player-led country in the summary");
  }
  while (pages.depth() > 1) pages.pop();
  // The popped pages are deleted here, while the players' controllers and the local configuration
  // still exist.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  OnlinePrefs::load()->setAdminKey({});
  for (ShotPlayer& p : players) p.controller->dispose();
  return failures;
}

}  // namespace dravik::shots
