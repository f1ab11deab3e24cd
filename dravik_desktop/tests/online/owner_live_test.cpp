// The owner console and the administrators' forum against the real round server program on 127.0.0.1 as the
// official server: the owner key and a named administrator's code made through the administration routes,
// two joined players who wrote to the administration; the owner's read mark, reply, forum mute and its lift,
// money gift, pardon and log; the administrator's post reaching a player's world forum; a wrong code refused.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <boost/json.hpp>

#include "app/kelvora_app.h"
#include "core/qt_text.h"
#include "features/online/admin_chat_screen.h"
#include "features/online/online_api.h"
#include "features/online/online_config.h"
#include "features/online/online_prefs.h"
#include "features/online/owner_console.h"
#include "online/session_fixture.h"
#include "support/round_server_process.h"
#include "support/scripted_dialogs.h"
#include "ui/dialog_route.h"
#include "ui/page_stack.h"
#include "ui/toast.h"

#include "model/country_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using test::RoundServerProcess;
using test::runFrame;
using test::valueOf;
using test::waitUntil;

// The inherited session and controller serve the first player; this class adds a second pair, so
// an effect can be checked from another player's side as well.
class OwnerLiveTest : public test::SessionTest {
 protected:
  void SetUp() override {
    // The record of refused codes lives outside the fixture, so it is emptied at both ends of a
    // test; a code refused in one test must not steer which page opens in the next.
    forgetRefusedAdminCodes();
    test::showBlankPage(app, QSize(480, 900));
  }
  void TearDown() override {
    // The pages go first, while the controllers, preferences and configuration they may use still
    // exist; the deferred deletes further down then finish their widgets off.
    while (app.pages().pop()) {
    }
    if (currentToast()) currentToast()->remove();
    runFrame();
    test::runDeferredDeletes();
    if (otherController) otherController->dispose();
    // The controller was entered on the session by reference, so it is released before that
    // session.
    otherController.reset();
    other.reset();
    if (controller) controller->dispose();
    // The stored key is cleared while the configuration naming the temporary preferences folder is
    // still installed; after the uninstall below, this would no longer be aimed at that folder.
    OnlinePrefs::load()->setAdminKey({});
    forgetRefusedAdminCodes();
    OnlineConfig::install(nullptr);
    test::SessionTest::TearDown();
  }

  // The player's number indexes both the atlas's countries and the state's, which is why this
  // helper and the next can use it unchecked once a controller has entered a round.
  static std::string idOf(const GameController& c) {
    return fixtureAssets()->atlas->countries[static_cast<std::size_t>(c.state().player)].id;
  }
  static double treasuryOf(const GameController& c) {
    return c.state().countries[static_cast<std::size_t>(c.state().player)].treasury;
  }
  // Pages lower in the stack can hold widgets of the same name, so hidden ones are passed over.
  // Gives null when no visible widget matches.
  template <class T = QWidget>
  T* find(const QString& name) {
    for (T* w : app.findChildren<T*>(name))
      if (w->isVisible()) return w;
    return nullptr;
  }
  // Returns void because the fatal assertions need it. They leave only this helper, so after a
  // failed click the test body still runs on to its next wait. A disabled button is caught here,
  // since Qt would silently ignore the click.
  void click(const QString& name) {
    auto* button = find<QAbstractButton>(name);
    ASSERT_TRUE(button) << name.toStdString();
    ASSERT_TRUE(button->isEnabled()) << name.toStdString();
    button->click();
  }
  QString label(const QString& name) {
    auto* l = find<QLabel>(name);
    return l ? l->text() : QString();
  }
  // Searches the top page only, so lines of a page underneath never mix in, and keeps the order in
  // which the widgets are found; the log check relies on that order.
  QStringList labels(const QString& name) {
    QStringList out;
    for (QLabel* l : app.pages().top()->findChildren<QLabel*>(name))
      if (l->isVisible()) out << l->text();
    return out;
  }
  QString toast() {
    return currentToast() && !currentToast()->removed() ? currentToast()->text() : QString();
  }
  // False stands for both a timeout and a load that ended in an error, so callers need a single
  // assertion.
  bool load(OwnerHomeScreen* console) {
    QSignalSpy loaded(console, &OwnerHomeScreen::loaded);
    console->loadHome(false);
    const bool got = loaded.wait(60'000);
    runFrame();
    return got && !console->error();
  }
  // The step comes as a function so that the spy is listening before it runs. True means only that
  // the action was answered, not that it succeeded; callers read the toast for that.
  bool act(OwnerHomeScreen* console, const std::function<void()>& step) {
    QSignalSpy acted(console, &OwnerHomeScreen::acted);
    step();
    const bool got = acted.wait(60'000);
    runFrame();
    return got;
  }
  // The returned pointer is useful only if the forum stays open. With the owner's code another
  // page takes its place, and the caller must look at the top page instead.
  AdminChatScreen* openForum() {
    auto* screen = new AdminChatScreen(false);
    app.pages().push(screen);
    return screen;
  }

  // The folder and the configuration are declared before the app so that they are destroyed after
  // it; likewise the second session outlives its controller.
  QTemporaryDir prefsDir;
  OnlineConfig config;
  KelvoraApp app;
  std::unique_ptr<OnlineSession> other;
  std::unique_ptr<GameController> otherController;
};

// The steps share one server and build on one another: the unread count, the mute and the log's
// length all depend on what ran before. A new owner action in the middle changes the log expected
// near the end.
TEST_F(OwnerLiveTest, TheOwnerRunsTheConsoleAndAnAdministratorPostsInTheForum) {
  // The server lets administrators write only once every client is new enough.
  RoundServerProcess server(
      {.files = {{QStringLiteral("app.json"), R"({"minBuild":22,"pc":{"minBuild":22}})"}}});
  ASSERT_TRUE(server.started());
  // Filled in and installed before any page opens, since the pages take the server's address and
  // the preferences folder from it.
  config = {.officialAddress = server.address(), .prefsFolder = prefsDir.path()};
  OnlineConfig::install(&config);

  const RoundServerProcess::Answer made =
      server.admin(QStringLiteral("POST"), QStringLiteral("/admin/adminchat/new"));
  ASSERT_EQ(made.status, 200);
  const QString ownerKey =
      QString::fromStdString(std::string(json::parse(made.body.toStdString()).at("key").as_string()));
  const RoundServerProcess::Answer added =
      server.admin(QStringLiteral("POST"), QStringLiteral("/admin/adminchat/add"), R"({"name":"سامي"})");
  ASSERT_EQ(added.status, 200);
  // The first entry is the one just added, as this server has started with no administrators.
  const QString modCode = QString::fromStdString(
      std::string(json::parse(added.body.toStdString()).at("admins").as_array().at(0).at("key").as_string()));
  // An empty code would also spoil the log check at the end, because every string contains the
  // empty string.
  ASSERT_FALSE(ownerKey.isEmpty());
  ASSERT_FALSE(modCode.isEmpty());

  const OnlineApi api = OnlineApi::at(server.address());
  const JoinResult first = valueOf(api.join(QStringLiteral("device-owner-000001"), QStringLiteral("سالم")));
  const JoinResult second = valueOf(api.join(QStringLiteral("device-owner-000002"), QStringLiteral("رامي")));
  session = linkTo(static_cast<quint16>(server.port()), first.token);
  controller = enter(*session);
  ASSERT_TRUE(controller);
  other = linkTo(static_cast<quint16>(server.port()), second.token);
  otherController = enter(*other);
  ASSERT_TRUE(otherController);
  const std::string mine = idOf(*controller);
  const std::string theirs = idOf(*otherController);
  EXPECT_TRUE(answer(controller->act(GameCommand::toOwner("متى تبدأ الحرب؟"))).ok);
  EXPECT_TRUE(answer(otherController->act(GameCommand::toOwner("شكراً على الجولة"))).ok);
  // The second letter was read earlier, on the administration page.
  valueOf(api.owner(ownerKey, QStringLiteral("owner-read"), json::object{{"country", theirs}}));

  // The owner's code: the console opens in place of the forum.
  OnlinePrefs::load()->setAdminKey(ownerKey);
  openForum();
  OwnerHomeScreen* console = nullptr;
  // The lambda stores the cast result as it tests it: null while another page is on top, the
  // console once it has arrived.
  ASSERT_TRUE(
      waitUntil([&] { return (console = qobject_cast<OwnerHomeScreen*>(app.pages().top())); }, 60'000));
  // Waiting for either outcome lets a refusal show its own text below instead of running into the
  // timeout.
  ASSERT_TRUE(waitUntil([&] { return console->summary() || console->error(); }, 60'000));
  runFrame();
  ASSERT_FALSE(console->error()) << console->error()->toStdString();
  // Two letters were sent and one was marked as read through the API, which leaves 2 - 1 = 1.
  EXPECT_EQ(find<QAbstractButton>(QStringLiteral("owner-tab-0"))->text(), qtext("الرسائل (1)"));

  // The unread conversation: its read mark lowers the count at the next load; the reply reaches the player.
  click(QStringLiteral("owner-thread-") + QString::fromStdString(mine));
  OwnerThread* thread = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (thread = qobject_cast<OwnerThread*>(app.pages().top())); }));
  find<QPlainTextEdit>(QStringLiteral("owner-reply-field"))->setPlainText(qtext("بعد أسبوع من بدء الجولة"));
  QSignalSpy sent(thread, &OwnerThread::sent);
  click(QStringLiteral("owner-reply-send"));
  ASSERT_TRUE(sent.wait(60'000));
  EXPECT_EQ(thread->replies().size(), 1u);
  // The reply has to arrive over the player's own session. The test on fromPlayer keeps his own
  // question, which is in the same list, from counting.
  ASSERT_TRUE(waitUntil(
      [&] {
        for (const AdminLetter& l : controller->state().adminLetters)
          if (!l.fromPlayer && l.text == "بعد أسبوع من بدء الجولة") return true;
        return false;
      },
      60'000));
  app.pages().pop();
  runFrame();
  ASSERT_TRUE(load(console));
  // With nothing unread the tab drops the number altogether rather than showing a zero.
  EXPECT_EQ(find<QAbstractButton>(QStringLiteral("owner-tab-0"))->text(), qtext("الرسائل"));

  // The countries: a day's mute shows, and its lift takes the line away.
  console->showTab(OwnerHomeScreen::countries);
  runFrame();
  const QString card = QStringLiteral("owner-country-") + QString::fromStdString(mine);
  test::ScriptedDialogs dialogs;
  // The scripted answer picks from the card's menu. Answer 1 is the mute now and its lift once the
  // country is muted; answer 2 is the gift. The mute and gift dialogs that follow are real widgets
  // and are clicked through.
  dialogs.answers = {1};
  click(card);
  ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("owner-mute-dialog")); }));
  ASSERT_TRUE(act(console, [&] { click(QStringLiteral("owner-mute-go")); }));
  EXPECT_EQ(toast(), qtext("مُنع من المنبر"));
  ASSERT_TRUE(load(console));
  EXPECT_EQ(labels(QStringLiteral("country-mute")), QStringList{qtext("ممنوع من المنبر، متبقٍ 24 ساعة")});
  dialogs.answers = {1};
  // The lift asks nothing further, so the click on the card is itself the whole step.
  ASSERT_TRUE(act(console, [&] { click(card); }));
  EXPECT_EQ(toast(), qtext("رُفع المنع"));
  ASSERT_TRUE(load(console));
  EXPECT_TRUE(labels(QStringLiteral("country-mute")).isEmpty());

  // 2.5 billion: the treasury grows by 2500 million.
  const double before = treasuryOf(*controller);
  dialogs.answers = {2};
  click(card);
  ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("owner-money-dialog")); }));
  find<QLineEdit>(QStringLiteral("owner-money-amount"))->setText(QStringLiteral("2.5"));
  // Entry 1 of the unit list is the billion, and the treasury is kept in millions, so 2.5 x 1000 =
  // 2500.
  find<QComboBox>(QStringLiteral("owner-money-unit"))->setCurrentIndex(1);
  ASSERT_TRUE(act(console, [&] { click(QStringLiteral("owner-money-go")); }));
  EXPECT_EQ(toast(), qtext("وصلت الهدية"));
  ASSERT_TRUE(waitUntil([&] { return treasuryOf(*controller) != before; }, 60'000));
  EXPECT_NEAR(treasuryOf(*controller) - before, 2500, 1e-6);

  // The pardon, then the log, newest first.
  dialogs.answers = {true};
  ASSERT_TRUE(act(console, [&] { click(QStringLiteral("owner-pardon")); }));
  EXPECT_EQ(toast(), qtext("تم العفو"));
  // The log shown is the one from the last load, so it must be fetched again to include the
  // pardon.
  ASSERT_TRUE(load(console));
  console->showTab(OwnerHomeScreen::log);
  runFrame();
  // Newest first: the pardon, the gift, the lift, the mute, the reply.
  const QStringList entries = labels(QStringLiteral("bubble-text"));
  // Fatal, because the lines below index up to entry 4. Neither read mark adds an entry, so five
  // actions give five lines.
  ASSERT_EQ(entries.size(), 5) << entries.join(QLatin1Char('|')).toStdString();
  // Each entry in its own direction's isolate.
  const auto opens = [](const QString& entry, const char* start) {
    // U+2068 opens a first-strong isolate, so it stands before the first letter. Only the start is
    // compared; the country's name and other details follow it.
    return entry.startsWith(QChar(0x2068) + qtext(start));
  };
  EXPECT_TRUE(opens(entries[0], "عفو عن العقوبات: ")) << entries[0].toStdString();
  EXPECT_TRUE(opens(entries[1], "أموال لخزينة ")) << entries[1].toStdString();
  EXPECT_TRUE(opens(entries[2], "رفع المنع من المنبر عن ")) << entries[2].toStdString();
  EXPECT_TRUE(opens(entries[3], "منع ")) << entries[3].toStdString();
  EXPECT_TRUE(opens(entries[4], "رسالة إلى ")) << entries[4].toStdString();
  while (app.pages().pop()) {
  }
  runFrame();

  // The administrator's code: refused by the owner check, it opens the forum and posts under his name.
  OnlinePrefs::load()->setAdminKey(modCode);
  AdminChatScreen* forum = openForum();
  ASSERT_TRUE(waitUntil([&] { return forum->view() || forum->error(); }, 60'000));
  runFrame();
  ASSERT_FALSE(forum->error()) << forum->error()->toStdString();
  // The refusal is remembered for this code, which is why both SetUp and TearDown clear that
  // record.
  EXPECT_TRUE(adminCodeRefused(modCode));
  find<QPlainTextEdit>(QStringLiteral("admin-chat-field"))->setPlainText(qtext("انتبهوا إلى قواعد المنبر"));
  QSignalSpy answered(forum, &AdminChatScreen::answered);
  click(QStringLiteral("admin-chat-send"));
  ASSERT_TRUE(answered.wait(60'000));
  runFrame();
  EXPECT_TRUE(labels(QStringLiteral("post-name")).contains(qtext("سامي")));
  // Looked for in the second player's state, so the post must have passed through the server;
  // there the administrator's name is part of the text, after the prefix.
  ASSERT_TRUE(waitUntil(
      [&] {
        for (const LeaderMessage& m : otherController->state().messages)
          if (m.text == "Admin سامي: انتبهوا إلى قواعد المنبر") return true;
        return false;
      },
      60'000));
  app.pages().pop();
  runFrame();

  // A wrong code: the server's refusal is the red line.
  OnlinePrefs::load()->setAdminKey(QStringLiteral("WRONG0CODE"));
  AdminChatScreen* refused = openForum();
  ASSERT_TRUE(waitUntil([&] { return refused->error().has_value(); }, 60'000));
  runFrame();
  EXPECT_EQ(label(QStringLiteral("admin-chat-error")), qtext("رمز الإدارة غير صحيح"));

  // Runs last so that it covers the log lines of every step above: neither valid code may appear
  // in them.
  for (const QString& line : log.all()) {
    EXPECT_FALSE(line.contains(ownerKey)) << line.toStdString();
    EXPECT_FALSE(line.contains(modCode)) << line.toStdString();
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
