// The online road against the real round server program on loopback: the hub's listing by mode, open joining
// into the game and back, a refused join, the refused sign-up, assistant requests with a team's invitation
// code and with a leadership code, recovery across two servers, and the lobby through maintenance, an
// outdated build and a finished round.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "features/online/hub_model.h"
#include "features/online/lobby_model.h"
#include "features/online/online_hub_screen.h"
#include "features/online/online_lobby_screen.h"
#include "features/online/recovery_dialog.h"
#include "features/online/registration_screen.h"
#include "online/road_fixture.h"
#include "support/round_server_process.h"

namespace dravik {
// Drives the online pages by clicks and typed text against round server processes, then checks the
// widgets, the saved preferences and the recorded entries into the game. A test starts its
// servers, installs a configuration that names one of them as official and only then opens pages,
// because the addresses are known after the start. Opening a page waits for that page's own
// signal, loaded for the hub and checked for the lobby, and then runs a frame, so the lookups by
// object name see finished widgets. Calls made straight through OnlineApi play the other devices,
// while the profile's preferences hold what the player under test has saved.
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using test::RoundServerProcess;
using test::valueOf;
using test::waitUntil;

class OnlineRoadLive : public test::OnlineRoadTest {
 protected:
  // The servers are processes of their own that keep real time, so the time handed to lobbyView
  // has to be real as well; a fixed one would misplace the round's start and end.
  OnlineRoadLive() { now = utcNow(); }

  // Call it once the server has started and before a page opens. The installed pointer refers to
  // the fixture's own config, so the address is written into it first.
  void useOfficial(const RoundServerProcess& server) {
    config.officialAddress = server.address();
    OnlineConfig::install(&config);
  }
  static void listSecond(const RoundServerProcess& official, const RoundServerProcess& second) {
    // The JSON is joined as text and the addresses go in unescaped, so they must not contain
    // quotes or backslashes. The official server comes first in the list.
    official.writeFile(QStringLiteral("servers.json"),
                       QByteArray(R"([{"name":"الرسمي","address":")") + official.address().toUtf8() +
                           R"("},{"name":"الثاني","address":")" + second.address().toUtf8() + R"("}])");
  }
  // The spy is attached after the push, so the load has to finish later, from the event loop.
  // EXPECT is used because GoogleTest's ASSERT macros cannot be used in a function that returns a
  // value: on a timeout the hub is still returned and the test goes on with a failure recorded.
  OnlineHubScreen* openHub(const QString& mode = QStringLiteral("sim")) {
    auto* hub = new OnlineHubScreen(assets, profile, mode, false);
    app.pages().push(hub);
    QSignalSpy loaded(hub, &OnlineHubScreen::loaded);
    EXPECT_TRUE(loaded.wait(30000));
    test::runFrame();
    return hub;
  }
  OnlineLobbyScreen* openLobby(const RoundServerProcess& server) {
    auto* lobby = new OnlineLobbyScreen(assets, profile, {QStringLiteral("الرسمي"), server.address()}, false);
    app.pages().push(lobby);
    QSignalSpy checked(lobby, &OnlineLobbyScreen::checked);
    EXPECT_TRUE(checked.wait(30000));
    test::runFrame();
    return lobby;
  }
  // Repeats the lobby's check through its refresh button, which must be on the page shown. A
  // failed ASSERT here leaves only this helper, not the test that called it.
  void recheck(OnlineLobbyScreen* lobby) {
    QSignalSpy checked(lobby, &OnlineLobbyScreen::checked);
    click(QStringLiteral("lobby-refresh"));
    ASSERT_TRUE(checked.wait(30000));
    test::runFrame();
  }
  // Clearing first makes the typed text replace whatever the field already held. The ASSERT keeps
  // a missing field from being dereferenced.
  void fill(const QString& name, const QString& text) {
    auto* field = find<QLineEdit>(name);
    ASSERT_TRUE(field);
    field->clear();
    test::typeInto(field, text);
  }
  // Serves both the sign-up and the assistant request. The assistant form's code field is not
  // touched here, so those tests fill it themselves.
  void fillForm(const QString& phone) {
    fill(QStringLiteral("reg-realname"), qtext("سامر علي حسن"));
    fill(QStringLiteral("reg-nick"), qtext("المساعد"));
    fill(QStringLiteral("reg-phone"), phone);
    fill(QStringLiteral("reg-age"), QStringLiteral("29"));
    click(QStringLiteral("reg-male"));
    // The servers here run the small world, which has no Syria.
    click(QStringLiteral("reg-residence"));
    click(QStringLiteral("residence-ARV"));
    // Setting the state gives a ticked box whatever it was before, where a click would toggle it.
    find<QCheckBox>(QStringLiteral("reg-consent"))->setChecked(true);
  }
  /// The invitation code of a leader's ruling team.
  static std::string teamCode(const OnlineApi& api, const QString& token) {
    // A missing code records a failure and gives an empty string, so the caller carries on. The
    // pointer from if_contains points into the local team object and is used before that object
    // goes away.
    const json::object team = valueOf(api.team(token));
    const json::value* code = team.if_contains("code");
    EXPECT_TRUE(code && code->is_string());
    return code && code->is_string() ? std::string(code->get_string()) : std::string();
  }
  // A hand-made body lets the request come from a device other than the profile's, which the form
  // could not do. The name in it is the one the recovery test later expects in the toast and in
  // the preferences.
  static json::object assistBody(const QString& device, const QString& phone, const std::string& code) {
    return json::object{{"device", device.toStdString()},
                        {"name", "قديم"},
                        {"realName", "سامر علي حسن"},
                        {"phone", phone.toStdString()},
                        {"age", 30},
                        {"gender", "male"},
                        {"residence", "ARV"},
                        {"consent", true},
                        {"code", code}};
  }
};

TEST_F(OnlineRoadLive, OpenJoiningFromTheHubIntoTheGameAndBack) {
  RoundServerProcess official;
  // One server runs the default settings and the other the rapid mode, so each of the two hubs
  // opened below has exactly one round to find.
  RoundServerProcess second({.files = {{QStringLiteral("settings.json"), R"({"mode":"rapid"})"}}});
  ASSERT_TRUE(official.started() && second.started());
  listSecond(official, second);
  useOfficial(official);

  // Each round under its own mode; a round open for joining stands among the running ones.
  OnlineHubScreen* rapid = openHub(QStringLiteral("rapid"));
  ASSERT_EQ(rapid->modeListings().size(), 1u);
  EXPECT_EQ(rapid->modeListings()[0].server.address, second.address());
  app.pages().pop();
  // The popped hub is really destroyed here, before the next one opens, so lookups by object name
  // cannot land on widgets of the old page.
  test::runDeferredDeletes();
  OnlineHubScreen* hub = openHub();
  ASSERT_EQ(hub->modeListings().size(), 1u);
  EXPECT_EQ(hub->modeListings()[0].server.address, official.address());
  click(QStringLiteral("hub-standings-0"));
  auto* lobby = qobject_cast<OnlineLobbyScreen*>(top());
  ASSERT_TRUE(lobby);
  // The hub pushed this lobby itself, so openLobby is of no use and the wait for the first check
  // is done by hand on the page found on top.
  QSignalSpy checked(lobby, &OnlineLobbyScreen::checked);
  ASSERT_TRUE(checked.wait(30000));
  test::runFrame();
  EXPECT_EQ(lobbyView(lobby->inputs(), now).state, LobbyState::openJoining);

  fill(QStringLiteral("lobby-name"), qtext("القائد الأول"));
  click(QStringLiteral("lobby-join"));
  ASSERT_TRUE(waitUntil([&] { return has(QStringLiteral("lobby-draw")); }, 30000));
  // The token and the country are saved under the server's address and the round's id together, so
  // both are needed to look them up.
  const std::int64_t round = lobby->round()->id;
  const std::optional<QString> token = prefs()->tokenFor(official.address(), round);
  const std::optional<QString> country = prefs()->countryFor(official.address(), round);
  ASSERT_TRUE(token && country);
  EXPECT_EQ(labelText(QStringLiteral("draw-country")), *country);
  // Joining has already saved the token, but the draw stands between it and the game: nothing is
  // entered until its button is pressed.
  EXPECT_TRUE(entered.empty());
  click(QStringLiteral("draw-go"));
  test::runFrame();
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_EQ(entered[0].token, *token);
  EXPECT_EQ(entered[0].label, qtext("الرسمي"));

  // Back from the game the lobby checks again and offers to continue.
  checked.clear();
  // The entry recorded by the fixture carries the callback for the game's end; calling it plays
  // the player's return.
  entered[0].done();
  ASSERT_TRUE(checked.wait(30000));
  test::runFrame();
  EXPECT_EQ(find<QAbstractButton>(QStringLiteral("lobby-continue"))->text(),
            qtext("متابعة قيادة ") + *country);
  EXPECT_TRUE(has(QStringLiteral("leader-row")));

  // Closing the pushed lobby reloads the hub, which now lists the round as the player's own.
  QSignalSpy loaded(hub, &OnlineHubScreen::loaded);
  // The spy has to exist before the pop, because closing the lobby is what starts the hub's
  // reload.
  app.pages().pop();
  test::runDeferredDeletes();
  ASSERT_TRUE(loaded.wait(30000));
  test::runFrame();
  EXPECT_TRUE(has(QStringLiteral("hub-mine-0")));
  EXPECT_EQ(find<QAbstractButton>(QStringLiteral("hub-mine-0"))->text(), qtext("ادخل وتابع القيادة"));
}

TEST_F(OnlineRoadLive, AJoinTheServerRefusesSavesNothing) {
  // With two places, two joins from other devices are enough to fill the round.
  RoundServerProcess server({.files = {{QStringLiteral("settings.json"), R"({"maxPlayers":2})"}}});
  ASSERT_TRUE(server.started());
  useOfficial(server);
  OnlineLobbyScreen* lobby = openLobby(server);
  // The round fills while the lobby still shows a free place.
  const OnlineApi api = OnlineApi::at(server.address());
  // The lobby made its check before these joins, so its button still allows a third join, and the
  // refusal has to come from the server.
  valueOf(api.join(QStringLiteral("device-other-0001"), QStringLiteral("a")));
  valueOf(api.join(QStringLiteral("device-other-0002"), QStringLiteral("b")));
  fill(QStringLiteral("lobby-name"), qtext("المتأخر"));
  click(QStringLiteral("lobby-join"));
  ASSERT_TRUE(waitUntil([&] { return !toastText().isEmpty(); }, 30000));
  EXPECT_TRUE(currentToast()->error());
  // A token saved in spite of the refusal would make the lobby take the player for one of the
  // round's own.
  EXPECT_FALSE(prefs()->tokenFor(server.address(), lobby->round()->id));
  EXPECT_FALSE(prefs()->countryFor(server.address(), lobby->round()->id));
  EXPECT_FALSE(has(QStringLiteral("lobby-draw")));
  EXPECT_TRUE(entered.empty());
  // Only a new check brings the count of two out of two, which turns the button into a disabled
  // notice.
  recheck(lobby);
  EXPECT_EQ(find<QAbstractButton>(QStringLiteral("lobby-join"))->text(), qtext("الجولة ممتلئة"));
  EXPECT_FALSE(find<QAbstractButton>(QStringLiteral("lobby-join"))->isEnabled());
}

TEST_F(OnlineRoadLive, ASignUpThisServerDoesNotTakeShowsItsTextAndStoresNothing) {
  RoundServerProcess server;
  ASSERT_TRUE(server.started());
  useOfficial(server);
  // The form needs a round to be built for, so it is asked from the server directly and the page
  // is pushed without going through a lobby.
  const RoundInfo round = valueOf(OnlineApi::at(server.address()).round());
  app.pages().push(new RegistrationScreen(OnlineApi::at(server.address()), prefs(), sharedFixtureAtlas(),
                                          round, false, {}));
  fillForm(QStringLiteral("+963 912345678"));
  click(QStringLiteral("reg-submit"));
  // The label is empty until the answer comes, so its first text is the server's refusal.
  ASSERT_TRUE(waitUntil([&] { return !labelText(QStringLiteral("reg-error")).isEmpty(); }, 30000));
  EXPECT_EQ(labelText(QStringLiteral("reg-error")), qtext("هذا الخادم لا يستخدم التسجيل المسبق"));
  EXPECT_TRUE(
      test::reddish(find<QLabel>(QStringLiteral("reg-error"))->palette().color(QPalette::WindowText)));
  EXPECT_TRUE(prefs()->registration().empty());
  EXPECT_TRUE(prefs()->name().isEmpty());
}

TEST_F(OnlineRoadLive, AnAssistantRequestWithAnInvitationCodeWaitsOnTheHub) {
  RoundServerProcess server;
  ASSERT_TRUE(server.started());
  useOfficial(server);
  const OnlineApi api = OnlineApi::at(server.address());
  const JoinResult leader = valueOf(api.join(QStringLiteral("device-leader-0001"), QStringLiteral("القائد")));
  // The code is typed in small letters on purpose: the form sends it in capitals, so a player need
  // not mind the case.
  const QString code = qtext(teamCode(api, leader.token)).toLower();

  OnlineHubScreen* hub = openHub();
  click(QStringLiteral("hub-assist"));
  // With a single running round the hub opens the form at once, without asking which round is
  // meant.
  ASSERT_TRUE(qobject_cast<RegistrationScreen*>(top()));
  fill(QStringLiteral("assist-code"), code);
  fillForm(QStringLiteral("+963 955555555"));
  click(QStringLiteral("reg-submit"));
  ASSERT_TRUE(waitUntil([&] { return has(QStringLiteral("reg-success")); }, 30000));
  EXPECT_EQ(labelText(QStringLiteral("reg-success-title")), qtext("أُرسل طلبك!"));
  EXPECT_TRUE(labelText(QStringLiteral("reg-success-text")).contains(leader.countryAr));
  EXPECT_TRUE(has(QStringLiteral("recovery-box")));
  QSignalSpy loaded(hub, &OnlineHubScreen::loaded);
  click(QStringLiteral("reg-success-ok"));
  test::runFrame();
  test::runDeferredDeletes();
  ASSERT_TRUE(loaded.wait(30000));
  test::runFrame();
  // The token is kept before the country's owner has answered; through it the hub can list the
  // request as the player's own.
  EXPECT_TRUE(prefs()->tokenFor(server.address(), leader.round.id));
  ASSERT_TRUE(has(QStringLiteral("hub-mine-0")));
  EXPECT_EQ(find<QAbstractButton>(QStringLiteral("hub-mine-0"))->text(),
            qtext("طلبك لفريق ") + leader.countryAr + qtext(" بانتظار موافقة صاحب الدولة · تحديث"));
}

// A leadership code is only made for a country whose leader has been away for days: the round's files
// are carried to a second start with the leader last seen long ago, the owner makes the code, and an
// assistant request with it takes the country over.
TEST_F(OnlineRoadLive, AnAssistantRequestWithALeadershipCodeTakesTheCountryOver) {
  // The files and the leader live outside the inner block because the second server and the later
  // checks need them after the first server is gone.
  std::vector<std::pair<QString, QByteArray>> files;
  JoinResult leader;
  {
    RoundServerProcess first;
    ASSERT_TRUE(first.started());
    leader = valueOf(
        OnlineApi::at(first.address()).join(QStringLiteral("device-leader-0003"), QStringLiteral("الغائب")));
    // The files are read only after the process has ended with code zero, so nothing is still
    // writing to them.
    ASSERT_EQ(first.stop(), 0);
    const QDir data(first.dataDir());
    for (const QString& name : data.entryList(QDir::Files)) {
      QFile file(data.filePath(name));
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      QByteArray bytes = file.readAll();
      if (name == QStringLiteral("players.json")) {
        json::value players = json::parse(bytes.toStdString());
        // Only the time the player was last seen is changed. The token and the country stay as the
        // first server wrote them, so the leader's token still identifies the player on the
        // second.
        for (json::value& p : players.as_array()) p.as_object()["seen"] = "2020-01-01T00:00:00.000Z";
        bytes = QByteArray::fromStdString(json::serialize(players));
      }
      files.emplace_back(name, bytes);
    }
  }
  RoundServerProcess server({.files = files});
  ASSERT_TRUE(server.started());
  useOfficial(server);
  const QByteArray act = QByteArray::fromStdString(
      json::serialize(json::object{{"token", leader.token.toStdString()}, {"action", "takeover"}}));
  ASSERT_EQ(server.admin(QStringLiteral("POST"), QStringLiteral("/admin/players/action"), act).status, 200);
  const RoundServerProcess::Answer listed =
      server.admin(QStringLiteral("GET"), QStringLiteral("/admin/players"));
  ASSERT_EQ(listed.status, 200);
  std::string code;
  const json::value answer = json::parse(listed.body.toStdString());
  const json::array* rows = answer.at("list").if_array();
  ASSERT_TRUE(rows);
  // One player joined, so one row can carry a code. If none does, the string stays empty and the
  // size check below stops the test.
  for (const json::value& row : *rows)
    if (const json::value* c = row.as_object().if_contains("takeoverCode"); c && c->is_string())
      code = c->as_string();
  ASSERT_EQ(code.size(), 6u);

  OnlineHubScreen* hub = openHub();
  click(QStringLiteral("hub-assist"));
  ASSERT_TRUE(qobject_cast<RegistrationScreen*>(top()));
  fill(QStringLiteral("assist-code"), qtext(code).toLower());
  fillForm(QStringLiteral("+963 966666666"));
  click(QStringLiteral("reg-submit"));
  ASSERT_TRUE(waitUntil([&] { return has(QStringLiteral("reg-success")); }, 30000));
  // Unlike an invitation code, this one needs no approval, so the title already names the player
  // as leader.
  EXPECT_EQ(labelText(QStringLiteral("reg-success-title")),
            qtext("أصبحت قائد ") + leader.countryAr + QLatin1Char('!'));
  QSignalSpy loaded(hub, &OnlineHubScreen::loaded);
  click(QStringLiteral("reg-success-ok"));
  test::runFrame();
  test::runDeferredDeletes();
  ASSERT_TRUE(loaded.wait(30000));
  // The round's id was learned from the first process, so this also shows that the round kept its
  // id through the second start.
  EXPECT_TRUE(prefs()->tokenFor(server.address(), leader.round.id));
}

TEST_F(OnlineRoadLive, RecoveryTriesEveryServerAndKeepsTheTokenOfTheOneThatKnowsTheAccount) {
  RoundServerProcess official;
  RoundServerProcess second;
  ASSERT_TRUE(official.started() && second.started());
  listSecond(official, second);
  useOfficial(official);
  // An account with a phone, made by an assistant request on the second server from another device.
  const OnlineApi api = OnlineApi::at(second.address());
  const JoinResult leader = valueOf(api.join(QStringLiteral("device-leader-0002"), QStringLiteral("القائد")));
  const std::string code = teamCode(api, leader.token);
  const QString phone = QStringLiteral("+963 944444444");
  const AssistResult assisted =
      valueOf(api.assist(assistBody(QStringLiteral("device-old-phone-01"), phone, code)));
  // The recovery code is optional in the answer and is dereferenced below, so the test must stop
  // here without one.
  ASSERT_TRUE(assisted.recovery);

  openHub();
  click(QStringLiteral("hub-recover"));
  ASSERT_TRUE(has(QStringLiteral("recovery-dialog")));
  fill(QStringLiteral("recover-phone"), phone);
  fill(QStringLiteral("recover-code"), *assisted.recovery);
  click(QStringLiteral("recover-go"));
  ASSERT_TRUE(waitUntil([&] { return !toastText().isEmpty(); }, 30000));
  EXPECT_EQ(toastText(), recoveredText(qtext("قديم")));
  EXPECT_FALSE(currentToast()->error());
  EXPECT_TRUE(prefs()->tokenFor(second.address(), leader.round.id));
  // Both lookups use the same round id, so the address alone tells the servers apart: the server
  // that does not know the account must leave no token behind.
  EXPECT_FALSE(prefs()->tokenFor(official.address(), leader.round.id));
  EXPECT_EQ(prefs()->name(), qtext("قديم"));
}

TEST_F(OnlineRoadLive, LobbyThroughMaintenanceAnOutdatedBuildAndAFinishedRound) {
  RoundServerProcess server;
  ASSERT_TRUE(server.started());
  useOfficial(server);
  OnlineLobbyScreen* lobby = openLobby(server);
  EXPECT_TRUE(has(QStringLiteral("round-card")));

  // The switch is made while the lobby is open, and the lobby learns of it at its next check.
  ASSERT_EQ(
      server.admin(QStringLiteral("POST"), QStringLiteral("/admin/maintenance"), R"({"on":true})").status,
      200);
  recheck(lobby);
  EXPECT_EQ(lobbyView(lobby->inputs(), now).state, LobbyState::maintenance);
  EXPECT_TRUE(has(QStringLiteral("maintenance-card")));
  EXPECT_FALSE(has(QStringLiteral("round-card")));
  // The hub puts the card where its rounds would be.
  openHub();
  EXPECT_TRUE(has(QStringLiteral("maintenance-card")));
  EXPECT_FALSE(has(QStringLiteral("hub-assist")));
  // The hub has to go before the next recheck, which clicks the lobby's own refresh button.
  app.pages().pop();
  test::runDeferredDeletes();

  // Maintenance ends before the build limit is raised, so the next state comes from the limit
  // alone.
  ASSERT_EQ(
      server.admin(QStringLiteral("POST"), QStringLiteral("/admin/maintenance"), R"({"on":false})").status,
      200);
  // A limit of 32 shuts this client out and the later 31 lets it in again, so the two numbers
  // bracket the client's own build number and have to move with it.
  ASSERT_EQ(
      server.admin(QStringLiteral("POST"), QStringLiteral("/admin/min-build"), R"({"pc":true,"minBuild":32})")
          .status,
      200);
  recheck(lobby);
  EXPECT_EQ(lobbyView(lobby->inputs(), now).state, LobbyState::updateRequired);
  EXPECT_TRUE(has(QStringLiteral("update-gate")));
  EXPECT_FALSE(has(QStringLiteral("round-card")));

  ASSERT_EQ(
      server.admin(QStringLiteral("POST"), QStringLiteral("/admin/min-build"), R"({"pc":true,"minBuild":31})")
          .status,
      200);
  // Somebody has to have joined for the ended round to have a winner to name.
  valueOf(OnlineApi::at(server.address()).join(QStringLiteral("device-winner-0001"), qtext("البطل")));
  // The id is read before the round ends, because the check after it may bring the lobby a
  // different round.
  const std::int64_t finished = lobby->round()->id;
  ASSERT_EQ(server.admin(QStringLiteral("POST"), QStringLiteral("/admin/round/end")).status, 200);
  recheck(lobby);
  ASSERT_TRUE(has(QStringLiteral("history-row")));
  // For a round with id 1 the row has to begin "الجولة 1: البطل ("; what follows the bracket is
  // left open.
  EXPECT_TRUE(labelText(QStringLiteral("history-row"))
                  .startsWith(qtext("الجولة ") + QString::number(finished) + qtext(": البطل (")));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
