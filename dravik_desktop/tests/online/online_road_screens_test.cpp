// The online road's pages offscreen against a stand-in round server: the play modes, the hub's groups and
// entries, the lobby's join, and the sign-up form by its control keys.

#include <QCheckBox>
#include <QLineEdit>

#include <QtNetwork/QNetworkProxy>

#include "features/online/hall_sheet.h"
#include "features/online/hub_model.h"
#include "features/online/lobby_model.h"
#include "features/online/online_hub_screen.h"
#include "features/online/online_lobby_screen.h"
#include "features/online/online_modes_screen.h"
#include "features/online/registration_screen.h"
#include "features/online/server_settings_model.h"
#include "features/online/server_settings_screen.h"
#include "online/road_fixture.h"
#include "support/scripted_dialogs.h"
#include "ui/format.h"

namespace dravik {
// Opens the online pages against scripted HTTP answers and checks their texts, the page stack and
// the requests that reached the server. A scripted server keeps giving the answer it was last set
// to, so a test changes that answer halfway and lets a refresh, a poll or a new page pick it up.
// Answers arrive through the event loop, so a test waits for a page's loaded or checked signal, or
// polls a condition, before it reads widgets. A player becomes known to a round through a token
// saved under the server's address and the round's id, and the tests that follow a change by
// itself advance a manual clock instead of waiting.
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using namespace std::chrono_literals;
using test::OnlineRoadTest;
using test::ScriptedRoundServer;
using test::waitUntil;

// Builds a round around the given time: with reg it starts in 30 hours, without it the round began
// 5 hours ago. The id is fixed at 3, so tests save their tokens under 3 to make the round the
// player's own.
RoundInfo roadRound(UtcTime now, bool reg, bool lateRegistration, std::string mode = "sim") {
  RoundInfo r;
  r.id = 3;
  r.max = 40;
  r.players = 5;
  r.regd = 8;
  r.reg = reg;
  r.mode = std::move(mode);
  r.start = reg ? now + 30h : now - 5h;
  r.end = r.start + 24h * 30;
  // For a running round this gives a start 5 hours ago and registration open for another 19.
  // Without the flag regEnd keeps its default and late sign-up is not on offer.
  if (lateRegistration) r.regEnd = r.start + 24h;
  r.mpd = 60;
  return r;
}

class OnlineRoadScreens : public OnlineRoadTest {
 protected:
  /// Lists the official server and `others` under their names.
  void listServers(const std::vector<const ScriptedRoundServer*>& others) {
    json::array list{json::object{{"name", "الرسمي"}, {"address", official.address().toStdString()}}};
    // The official server is the first entry, so the numbering of the others begins at 2: "خادم
    // 2", then "خادم 3".
    int n = 2;
    for (const ScriptedRoundServer* s : others)
      list.push_back(
          json::object{{"name", "خادم " + std::to_string(n++)}, {"address", s->address().toStdString()}});
    official.set("GET /api/servers", list);
  }
  // Loaded also comes when no server could be reached, so the helper serves the error tests too.
  // Passing fromLobby as true keeps the hub from opening the player's only round by itself, which
  // would put a lobby in its place.
  OnlineHubScreen* openHub(const QString& mode = QStringLiteral("sim"), bool fromLobby = false) {
    auto* hub = new OnlineHubScreen(assets, profile, mode, fromLobby);
    app.pages().push(hub);
    QSignalSpy loaded(hub, &OnlineHubScreen::loaded);
    EXPECT_TRUE(loaded.wait(10000));
    test::runFrame();
    return hub;
  }
  // The text is typed rather than set, so the field's own filtering takes part; the sign-up test
  // relies on that for the phone and the referral code.
  void fill(const QString& name, const QString& text) {
    auto* field = find<QLineEdit>(name);
    ASSERT_TRUE(field);
    field->clear();
    test::typeInto(field, text);
  }
};

TEST_F(OnlineRoadScreens, ModesListTheCatalogueAndOpenHubsOrThePlaceholder) {
  app.pages().push(new OnlineModesScreen(assets, profile));
  QStringList cards;
  // The names are compared as an ordered list, so a card that is added, dropped or moved fails the
  // test.
  for (auto* card : top()->findChildren<ModeCard*>()) cards << card->objectName();
  EXPECT_EQ(cards,
            (QStringList{"online-mode-sim", "online-mode-challenge", "online-mode-rapid", "online-mode-blocs",
                         "online-mode-newbie", "online-mode-grand", "online-mode-medieval"}));
  // A mode still being built shows its notice and the placeholder, and asks no server anything.
  click(QStringLiteral("online-mode-grand"));
  ASSERT_TRUE(qobject_cast<SoonScreen*>(top()));
  EXPECT_EQ(labelText(QStringLiteral("soon-text")), qtext(kSoonText));
  EXPECT_TRUE(has(QStringLiteral("mode-notice")));
  test::runFrame();
  EXPECT_EQ(official.requestCount(), 0u);
  app.pages().pop();
  test::runDeferredDeletes();

  // Walking the real catalogue covers a new mode without a change here. Modes marked soon are
  // skipped, since they lead to the placeholder and not to a hub.
  for (const OnlineMode& mode : onlineModes()) {
    if (mode.soon) continue;
    SCOPED_TRACE(std::string(mode.id));
    click(QStringLiteral("online-mode-") + qtext(mode.id));
    auto* hub = qobject_cast<OnlineHubScreen*>(top());
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->mode(), qtext(mode.id));
    EXPECT_FALSE(hub->fromLobby());
    EXPECT_EQ(labelText(QStringLiteral("online-hub-title")), hubTitle(mode));
    // The hub is closed and destroyed in each round of the loop, so the next click finds the page
    // of modes on top again.
    app.pages().pop();
    test::runDeferredDeletes();
  }
}

TEST_F(OnlineRoadScreens, HubGroupsTheRoundsOfItsMode) {
  ScriptedRoundServer second, third;
  listServers({&second, &third});
  official.setRound(roadRound(now, true, false));
  // This round is already running, but its registration stays open for 19 more hours, so it
  // belongs with the rounds to sign up for.
  second.setRound(roadRound(now, false, true));
  third.setRound(roadRound(now, false, false, "rapid"));
  official.set("GET /api/version", json::object{{"telegram", "https://t.me/dravik"}});
  OnlineHubScreen* hub = openHub();
  // Of the three servers two run the sim mode; the rapid one is left out before the grouping.
  ASSERT_EQ(hub->modeListings().size(), 2u);
  // No token has been saved, so no round can count as the player's own.
  EXPECT_FALSE(has(QStringLiteral("hub-mine-0")));
  // Registration phase and late registration are both open; the rapid round is another mode's.
  EXPECT_TRUE(has(QStringLiteral("hub-register-0")));
  EXPECT_TRUE(has(QStringLiteral("hub-register-1")));
  // Both sim rounds can still be signed up for, which leaves the group of merely running rounds
  // empty.
  EXPECT_FALSE(has(QStringLiteral("hub-standings-0")));
  EXPECT_FALSE(has(QStringLiteral("hub-empty")));
  EXPECT_TRUE(has(QStringLiteral("hub-assist")));
  EXPECT_TRUE(has(QStringLiteral("hub-recover")));

  // The channel: opened outside, else copied with a toast.
  click(QStringLiteral("hub-channel"));
  // The fixture records the link instead of handing it to a browser.
  EXPECT_EQ(opened, QStringList{"https://t.me/dravik"});
  EXPECT_TRUE(toastText().isEmpty());
  // From here the fixture reports that the link could not be opened, which sends the hub down its
  // fallback of clipboard and toast.
  linkOpens = false;
  click(QStringLiteral("hub-channel"));
  EXPECT_EQ(toastText(), qtext(kChannelCopiedText));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://t.me/dravik"));

  // The rapid hub finds only its own round, running.
  app.pages().pop();
  test::runDeferredDeletes();
  openHub(QStringLiteral("rapid"));
  // This round began 5 hours ago and has no late registration, so it gets a standings button. The
  // empty line still appears beside it, because that line speaks of rounds to sign up for and not
  // of rounds as such.
  EXPECT_TRUE(has(QStringLiteral("hub-standings-0")));
  // A running round is joined from its lobby: no registration phase is promised.
  EXPECT_EQ(labelText(QStringLiteral("hub-empty")), qtext(kJoinRunningEmptyText));
  app.pages().pop();
  test::runDeferredDeletes();
  openHub(QStringLiteral("medieval"));
  // No server runs this mode, and the expected line is taken from the model, so the test follows
  // its wording.
  EXPECT_EQ(labelText(QStringLiteral("hub-empty")), hubEmptyLine(true, modeById("medieval")));
}

// A server that names a file, or a program's own scheme, as its channel gets no button to open it with.
TEST_F(OnlineRoadScreens, HubOffersNoChannelThatIsNotAnHttpsAddress) {
  official.setRound(roadRound(now, true, false));
  // The third link has the host of the accepted one and differs in its scheme alone, so the host
  // cannot be what decides.
  for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "http://t.me/dravik"}) {
    SCOPED_TRACE(link);
    official.set("GET /api/version", json::object{{"telegram", link}});
    openHub();
    // The round is still listed, so refusing the link costs the player only the button.
    EXPECT_TRUE(has(QStringLiteral("hub-register-0")));
    EXPECT_FALSE(has(QStringLiteral("hub-channel")));
    app.pages().pop();
    test::runDeferredDeletes();
  }
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(OnlineRoadScreens, HubOpensTheOnlyOwnRoundByItselfButNotFromALobby) {
  official.setRound(roadRound(now, false, false));
  // The token is saved under id 3, the id of the scripted round; together with the account's
  // answer below it makes the round the player's own and the only one.
  prefs()->saveToken(official.address(), 3, QStringLiteral("tok"));
  official.set("POST /api/me", json::object{{"playing", true}, {"name", "ن"}});
  OnlineHubScreen* hub = openHub();
  auto* lobby = waitForTop<OnlineLobbyScreen>();
  ASSERT_TRUE(lobby);
  // The lobby was opened without being asked for, so it must not go a step further and enter the
  // game as well.
  EXPECT_FALSE(lobby->entersByItself());
  EXPECT_NE(top(), hub);
  // Had the lobby been pushed on top of the hub, the depth would be 4.
  EXPECT_EQ(app.pages().depth(), 3);  // the root, the blank page and the lobby in the hub's place
  app.pages().pop();
  test::runDeferredDeletes();

  // The same round and token as before, but the hub came from a lobby: opening the round by itself
  // would send the player straight back, so it stays a tile.
  openHub(QStringLiteral("sim"), true);
  EXPECT_TRUE(qobject_cast<OnlineHubScreen*>(top()));
  EXPECT_TRUE(has(QStringLiteral("hub-mine-0")));
}

// A team request waits on the hub: the owner's answer shows by itself, asking only the account, and once
// answered the hub stops asking.
TEST_F(OnlineRoadScreens, HubFollowsTheOwnersAnswerToATeamRequest) {
  // The watch runs on an interval; the manual clock lets the test pass whole intervals at once and
  // count the requests each one causes.
  test::ManualClock clock;
  official.setRound(roadRound(now, false, false));
  prefs()->saveToken(official.address(), 3, QStringLiteral("tok"));
  official.set("POST /api/me", json::object{{"pendingAr", "سوندار"}, {"name", "ن"}});
  OnlineHubScreen* hub = openHub();
  // This is also the player's only round, yet a request still waiting for its answer does not make
  // the hub give way to a lobby.
  ASSERT_EQ(top(), hub);
  const auto tile = [&] { return find<QAbstractButton>(QStringLiteral("hub-mine-0"))->text(); };
  EXPECT_EQ(tile(), qtext("طلبك لفريق سوندار بانتظار موافقة صاحب الدولة · تحديث"));

  // These counts are the baseline: the first load has already asked for the round and the account,
  // so only the differences say anything about the watch.
  const std::size_t rounds = official.to("GET", "/api/round").size();
  std::size_t asked = official.to("POST", "/api/me").size();
  // One interval must cause exactly one more request for the account, and an unchanged answer must
  // leave the tile's text as it was.
  clock.advance(kRequestWatchMs);
  ASSERT_TRUE(waitUntil([&] { return official.to("POST", "/api/me").size() == asked + 1; }));
  test::runFrame();
  EXPECT_EQ(tile(), qtext("طلبك لفريق سوندار بانتظار موافقة صاحب الدولة · تحديث"));

  official.set("POST /api/me",
               json::object{{"playing", true}, {"assistant", true}, {"countryAr", "سوندار"}, {"name", "ن"}});
  clock.advance(kRequestWatchMs);
  // The tile is looked up again at each try, and a frame is run first, so the condition holds even
  // if the hub replaces the button when the answer changes.
  ASSERT_TRUE(waitUntil([&] {
    test::runFrame();
    return tile() == qtext("ادخل وساعد في حكم سوندار");
  }));
  // The new text came from the account's answer alone: the round was not asked for again.
  EXPECT_EQ(official.to("GET", "/api/round").size(), rounds);
  asked = official.to("POST", "/api/me").size();
  // Three more intervals pass without a request. A watch that did not stop after the answer would
  // raise the count here.
  clock.advance(3 * kRequestWatchMs);
  test::runFrame();
  EXPECT_EQ(official.to("POST", "/api/me").size(), asked);
}

TEST_F(OnlineRoadScreens, HubAssistantRequestNeedsARunningRound) {
  ScriptedRoundServer second;
  listServers({&second});
  // Both rounds are still in their registration phase, so there is no ruling team to join and the
  // request ends in an error toast on the hub.
  official.setRound(roadRound(now, true, false));
  second.setRound(roadRound(now, true, false));
  openHub();
  click(QStringLiteral("hub-assist"));
  EXPECT_EQ(toastText(), qtext(kNoRunningRoundText));
  EXPECT_TRUE(currentToast()->error());
  EXPECT_TRUE(qobject_cast<OnlineHubScreen*>(top()));

  // Two running rounds: the player picks one; closing the choice ends the request.
  official.setRound(roadRound(now, false, false));
  // Late registration does not keep a round from counting as running, so there are now two
  // candidates and the hub has to ask.
  second.setRound(roadRound(now, false, true));
  auto* hub = qobject_cast<OnlineHubScreen*>(top());
  QSignalSpy loaded(hub, &OnlineHubScreen::loaded);
  // The hub still holds the rounds of its first load; without this refresh it would go on
  // refusing.
  click(QStringLiteral("hub-refresh"));
  ASSERT_TRUE(loaded.wait(10000));
  test::ScriptedDialogs dialogs;
  // The answers are used in order: the invalid QVariant closes the choice without a pick, and the
  // second click gets 1 and goes on to the form.
  dialogs.answers = {QVariant(), QVariant(1)};
  click(QStringLiteral("hub-assist"));
  EXPECT_EQ(dialogs.asked, QStringList{qtext(kPickRoundTitle)});
  EXPECT_EQ(top(), hub);
  click(QStringLiteral("hub-assist"));
  auto* form = qobject_cast<RegistrationScreen*>(top());
  ASSERT_TRUE(form);
  // The form opened in its assistant shape, which has a field for the code and none for a
  // referral.
  EXPECT_TRUE(has(QStringLiteral("assist-code")));
  EXPECT_FALSE(has(QStringLiteral("reg-ref")));
}

// A build that names no official server, on its first start: the hub asks for the server's address, the
// hall of fame says it needs one, and nothing leaves this machine until an address is typed.
TEST_F(OnlineRoadScreens, AFreshClientOfABuildWithoutAServerAsksForOneAndCallsNobody) {
  OnlineConfig built = OnlineConfig::fromBuild();
  // What is tested exists only in a build without an official address, so other builds skip the
  // test.
  if (!built.officialAddress.isEmpty()) GTEST_SKIP() << "this build names its official server";
  // The build's own configuration would bring its own folder; taking the fixture's keeps the
  // test's preferences where the other tests keep theirs.
  built.prefsFolder = config.prefsFolder;
  OnlineConfig::install(&built);
  // Any call bound outside this machine goes through this proxy; loopback ones go direct.
  test::FakeHttpServer outside(test::httpAnswer(502, "{}"));
  QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"),
                                                   static_cast<quint16>(outside.port())));
  // The proxy is set for the whole application, so the destructor takes it away even when an
  // ASSERT returns early. Being declared after the server it points to, this object is destroyed
  // first, so the proxy is gone before that server closes.
  struct ProxyOff {
    ~ProxyOff() { QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy)); }
  } proxyOff;

  OnlineHubScreen* hub = openHub();
  // Needing a server is a state apart from failing to reach one: the page asks for an address and
  // shows no error.
  EXPECT_TRUE(hub->needsServer());
  EXPECT_FALSE(has(QStringLiteral("hub-error")));
  EXPECT_FALSE(has(QStringLiteral("hub-assist")));
  EXPECT_EQ(labelText(QStringLiteral("hub-ask-server")), qtext(kAskServerText));
  {
    // The sheet starts loading on its own and has to report loaded even with nobody to ask. The
    // inner block destroys it before the hub's part goes on.
    HallSheet hall;
    QSignalSpy loaded(&hall, &HallSheet::loaded);
    ASSERT_TRUE(loaded.wait(10000));
    EXPECT_TRUE(hall.needsServer());
    EXPECT_FALSE(hall.failed());
    EXPECT_TRUE(test::findByName<QWidget>(&hall, QStringLiteral("hall-no-server")));
  }

  // The hub's field: no official server to go back to, so an empty address is refused.
  click(QStringLiteral("hub-set-server"));
  ASSERT_TRUE(waitForTop<ServerSettingsScreen>());
  // The reset button exists but is hidden, so the test looks at its visibility and not at its
  // presence.
  EXPECT_FALSE(find<QWidget>(QStringLiteral("server-settings-reset"))->isVisible());
  EXPECT_EQ(labelText(QStringLiteral("server-settings-current")),
            qtext("الخادم الآن: ") + qtext(kNoServerYetText));
  // The field is still empty here. With no official server behind it, an empty address cannot mean
  // going back to a default, so it is an error.
  click(QStringLiteral("server-settings-save"));
  EXPECT_EQ(labelText(QStringLiteral("server-settings-error")), qtext(OnlineText::noAddress));
  EXPECT_EQ(outside.requests().size(), 0u);

  // Once an address is set, the hub asks that server and only it.
  ScriptedRoundServer owners;
  owners.setRound(roadRound(now, false, false));
  fill(QStringLiteral("server-settings-field"), owners.address());
  click(QStringLiteral("server-settings-save"));
  // The address is already saved at this point; the hub reloads when the settings page closes, so
  // the spy is attached between the two.
  QSignalSpy loaded(hub, &OnlineHubScreen::loaded);
  app.pages().pop();
  test::runDeferredDeletes();
  ASSERT_TRUE(loaded.wait(10000));
  test::runFrame();
  EXPECT_FALSE(hub->needsServer());
  ASSERT_EQ(hub->modeListings().size(), 1u);
  EXPECT_EQ(hub->modeListings()[0].server.address, owners.address());
  EXPECT_GT(owners.requestCount(), 0u);
  // The proxy's count is checked once more at the end, which covers the load made with the new
  // address too.
  EXPECT_EQ(outside.requests().size(), 0u);
}

TEST_F(OnlineRoadScreens, HubWithoutServersShowsTheErrorAndRetries) {
  // Port 1 on loopback is expected to have no listener, so the connection fails at once instead of
  // running into a timeout.
  config.officialAddress = QStringLiteral("http://127.0.0.1:1");
  OnlineConfig::install(&config);
  OnlineHubScreen* hub = openHub();
  EXPECT_EQ(labelText(QStringLiteral("hub-error")), qtext(OnlineText::noServers));
  EXPECT_FALSE(has(QStringLiteral("hub-assist")));
  QSignalSpy loaded(hub, &OnlineHubScreen::loaded);
  click(QStringLiteral("hub-retry"));
  // The signal comes after a failed load as well. Without that, neither this wait nor the one in
  // openHub could end.
  ASSERT_TRUE(loaded.wait(10000));
  EXPECT_TRUE(hub->error());
}

// The build's server out of reach: the hub's server page points it at an owner's server and the hub
// finds that server's round; a bad address on the page changes nothing.
TEST_F(OnlineRoadScreens, HubServerPageMovesTheHubToAnOwnersServer) {
  config.officialAddress = QStringLiteral("http://127.0.0.1:1");
  OnlineConfig::install(&config);
  ScriptedRoundServer owners;
  owners.setRound(roadRound(now, false, false));
  OnlineHubScreen* hub = openHub();
  ASSERT_TRUE(hub->error());
  click(QStringLiteral("hub-server"));
  ASSERT_TRUE(waitForTop<ServerSettingsScreen>());
  // This address names a path after the host. The refusal is shown on the page, which stays open,
  // so the next address can be typed into the same field.
  fill(QStringLiteral("server-settings-field"), QStringLiteral("owners.example/rounds"));
  click(QStringLiteral("server-settings-save"));
  EXPECT_EQ(labelText(QStringLiteral("server-settings-error")), qtext(kServerAddressError));
  fill(QStringLiteral("server-settings-field"), owners.address());
  click(QStringLiteral("server-settings-save"));
  EXPECT_EQ(prefs()->savedServer(), owners.address());
  // The hub loads again when the settings page closes, so the spy is in place before the pop.
  QSignalSpy loaded(hub, &OnlineHubScreen::loaded);
  app.pages().pop();
  test::runDeferredDeletes();
  ASSERT_TRUE(loaded.wait(10000));
  test::runFrame();
  EXPECT_FALSE(hub->error());
  ASSERT_EQ(hub->modeListings().size(), 1u);
  EXPECT_EQ(hub->modeListings()[0].server.address, owners.address());
  // The button carries the address now in use, so a player can tell that the hub has left the
  // build's server.
  EXPECT_TRUE(find<QAbstractButton>(QStringLiteral("hub-server"))->text().contains(owners.address()));
}

TEST_F(OnlineRoadScreens, LobbyJoinNeedsANameAndShowsARefusal) {
  official.setRound(roadRound(now, false, false));
  // The refusal carries its own text, and the toast below must show that text instead of a general
  // one.
  official.set("POST /api/join", json::object{{"error", "الجولة ممتلئة"}}, 409);
  auto* lobby = new OnlineLobbyScreen(assets, profile, {QStringLiteral("الرسمي"), official.address()}, false);
  app.pages().push(lobby);
  QSignalSpy checked(lobby, &OnlineLobbyScreen::checked);
  ASSERT_TRUE(checked.wait(10000));
  test::runFrame();
  EXPECT_EQ(lobbyView(lobby->inputs(), now).state, LobbyState::openJoining);
  // Three blanks are not an empty field, so this shows that the name is trimmed before it is
  // judged.
  fill(QStringLiteral("lobby-name"), QStringLiteral("   "));
  click(QStringLiteral("lobby-join"));
  EXPECT_EQ(toastText(), qtext(kNoNameText));
  // A frame is run before counting, so a request begun late by the click would still be caught.
  test::runFrame();
  EXPECT_TRUE(official.to("POST", "/api/join").empty());

  fill(QStringLiteral("lobby-name"), qtext(" القائد "));
  click(QStringLiteral("lobby-join"));
  ASSERT_TRUE(waitUntil([&] { return toastText() == qtext("الجولة ممتلئة"); }));
  ASSERT_EQ(official.to("POST", "/api/join").size(), 1u);
  // The blanks around the typed name are gone in the body that was sent, and the same trimmed name
  // goes into the preferences.
  EXPECT_EQ(json::parse(official.to("POST", "/api/join")[0].body.toStdString()).at("name"), "القائد");
  // The refusal costs the player the place in the round but not the typed name: the name is kept,
  // the token is not.
  EXPECT_EQ(prefs()->name(), qtext("القائد"));
  EXPECT_FALSE(prefs()->tokenFor(official.address(), 3));
  EXPECT_TRUE(entered.empty());
}

// The owner starts the round a player signed up for: the open lobby follows by itself, and an unchanged
// round costs one ask of the round alone.
TEST_F(OnlineRoadScreens, LobbyFollowsTheOwnersStartWithoutARefresh) {
  test::ManualClock clock;
  RoundInfo waiting = roadRound(now, true, false);
  waiting.end = waiting.start + 2h;  // a short test round
  // The round starts in 30 hours and, with the end moved above, finishes in 32.
  official.setRound(waiting);
  prefs()->saveToken(official.address(), waiting.id, QStringLiteral("tok"));
  official.set("POST /api/me", json::object{{"registered", true}});
  auto* lobby = new OnlineLobbyScreen(assets, profile, {QStringLiteral("الرسمي"), official.address()}, false);
  app.pages().push(lobby);
  QSignalSpy checked(lobby, &OnlineLobbyScreen::checked);
  ASSERT_TRUE(checked.wait(10000));
  test::runFrame();
  EXPECT_EQ(lobbyView(lobby->inputs(), now).state, LobbyState::registered);
  // The length shown is the end minus the start, here 2 hours, and not the time left from now,
  // which would be 32.
  EXPECT_TRUE(labelText(QStringLiteral("round-time")).endsWith(qtext(" · مدتها ") + remainingText(2h)));

  // Opening the lobby made a full check, history included. These counts separate a light poll from
  // another full check.
  const std::size_t histories = official.to("GET", "/api/history").size();
  const std::size_t rounds = official.to("GET", "/api/round").size();
  clock.advance(kLobbyPollMs);
  ASSERT_TRUE(waitUntil([&] { return official.to("GET", "/api/round").size() == rounds + 1; }));
  test::runFrame();
  // The round was asked for once more and the history was not: an unchanged round does not lead to
  // a full check.
  EXPECT_EQ(official.to("GET", "/api/history").size(), histories);

  // The copy keeps the id, so the saved token still belongs to this round after the start.
  RoundInfo started = waiting;
  started.reg = false;
  started.start = now;
  started.end = now + 2h;
  started.players = 1;
  official.setRound(started);
  clock.advance(kLobbyPollMs);
  // The poll notices that the round has changed and starts a full check on its own, which is what
  // sends the signal.
  ASSERT_TRUE(checked.wait(10000));
  test::runFrame();
  // The account still answers only that the player is registered, so the step to playing comes
  // from the round's change of phase.
  EXPECT_EQ(lobbyView(lobby->inputs(), now).state, LobbyState::playing);
  EXPECT_TRUE(has(QStringLiteral("lobby-continue")));
  EXPECT_FALSE(has(QStringLiteral("lobby-registered")));
  // The lobby was built with false for entering by itself, so it offers the button and waits for
  // the player.
  EXPECT_TRUE(entered.empty());
}

TEST_F(OnlineRoadScreens, LobbyEntersByItselfOnlyARunningRoundWithItsOwnToken) {
  // Each case pairs the round's phase with the id the token was saved under; the scripted round
  // has the id 3 throughout.
  struct Case {
    const char* name;
    bool reg;
    std::int64_t savedFor;  // the round id the token was saved under
    LobbyState state;
    std::size_t entered;
  };
  const Case cases[] = {
      {"running with a token", false, 3, LobbyState::playing, 1},
      {"registration phase with a token", true, 3, LobbyState::registered, 0},
      {"a token of an earlier round counts as none", false, 2, LobbyState::openJoining, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list belongs to the fixture and would otherwise carry the first case's entry into the
    // next ones.
    entered.clear();
    ScriptedRoundServer server;
    server.setRound(roadRound(now, c.reg, false));
    // Each case has a server and so an address of its own, which keeps a token saved for one case
    // from counting in another.
    prefs()->saveToken(server.address(), c.savedFor, QStringLiteral("tok") + QString::number(n++));
    // The last argument is true here, unlike in the other lobby tests: the lobby may enter the
    // game without a click.
    auto* lobby = new OnlineLobbyScreen(assets, profile, {QStringLiteral("خ"), server.address()}, true);
    app.pages().push(lobby);
    QSignalSpy checked(lobby, &OnlineLobbyScreen::checked);
    ASSERT_TRUE(checked.wait(10000));
    test::runFrame();
    EXPECT_EQ(lobbyView(lobby->inputs(), now).state, c.state);
    EXPECT_EQ(entered.size(), c.entered);
    // The server lives only as long as one pass of the loop, so the page that talks to it is
    // closed and destroyed first.
    app.pages().pop();
    test::runDeferredDeletes();
  }
}

TEST_F(OnlineRoadScreens, LobbyOpensTheSignUpAndPutsTheHubInItsPlace) {
  // The round runs a mode other than the hub's usual one, so the check below can tell that the
  // mode was carried over from the lobby.
  official.setRound(roadRound(now, true, false, "rapid"));
  auto* lobby = new OnlineLobbyScreen(assets, profile, {QStringLiteral("الرسمي"), official.address()}, false);
  app.pages().push(lobby);
  QSignalSpy checked(lobby, &OnlineLobbyScreen::checked);
  ASSERT_TRUE(checked.wait(10000));
  test::runFrame();
  EXPECT_EQ(find<QAbstractButton>(QStringLiteral("open-register"))->text(), qtext("سجّل في الجولة"));
  click(QStringLiteral("open-register"));
  ASSERT_TRUE(qobject_cast<RegistrationScreen*>(top()));
  app.pages().pop();
  test::runDeferredDeletes();
  EXPECT_EQ(top(), lobby);
  // "كل الجولات": the hub of the round's mode takes the lobby's place, without opening a lobby by itself.
  const int depth = app.pages().depth();
  click(QStringLiteral("other-rounds"));
  auto* hub = qobject_cast<OnlineHubScreen*>(top());
  ASSERT_TRUE(hub);
  EXPECT_EQ(hub->mode(), QStringLiteral("rapid"));
  EXPECT_TRUE(hub->fromLobby());
  // An equal depth means the hub replaced the lobby; a hub pushed on top of it would add one.
  EXPECT_EQ(app.pages().depth(), depth);
}

TEST_F(OnlineRoadScreens, SignUpFormChecksSendsAndReturnsTheToken) {
  official.set("POST /api/register", json::object{{"token", "tk1"}});
  // The outer optional tells whether the callback has run at all, the inner one whether it was
  // given a token.
  std::optional<std::optional<QString>> result;
  app.pages().push(new RegistrationScreen(OnlineApi::at(official.address()), prefs(), sharedFixtureAtlas(),
                                          roadRound(now, true, false), false,
                                          [&](std::optional<QString> token) { result = token; }));
  for (const char* key :
       {"reg-realname", "reg-nick", "reg-phone", "reg-age", "reg-ref", "reg-consent", "reg-submit"})
    EXPECT_TRUE(has(QString::fromLatin1(key))) << key;
  EXPECT_FALSE(has(QStringLiteral("assist-code")));
  auto* submit = find<QAbstractButton>(QStringLiteral("reg-submit"));
  EXPECT_EQ(submit->text(), qtext("سجّلني في الجولة"));
  fill(QStringLiteral("reg-realname"), QStringLiteral(" abcd "));
  fill(QStringLiteral("reg-phone"), QStringLiteral("+963 9ab12345"));
  // The letters are dropped as they are typed: "9ab12345" leaves "912345" after the prefix.
  EXPECT_EQ(find<QLineEdit>(QStringLiteral("reg-phone"))->text(), QStringLiteral("+963 912345"));
  // The leading zeros stay in the field; the expected body below is built from the same "007", so
  // the conversion is left to registrationBody.
  fill(QStringLiteral("reg-age"), QStringLiteral("007"));
  click(QStringLiteral("reg-female"));
  find<QCheckBox>(QStringLiteral("reg-consent"))->setChecked(true);
  // The blanks do not count: " abcd " has four characters after trimming, and the fifth, typed
  // below, is what opens the button.
  EXPECT_FALSE(submit->isEnabled());  // four characters of full name
  fill(QStringLiteral("reg-realname"), QStringLiteral(" abcde "));
  EXPECT_TRUE(submit->isEnabled());
  click(QStringLiteral("reg-female"));  // choosing it again clears it
  // The form is judged again at each change, so a choice taken back locks a button that was
  // already open.
  EXPECT_FALSE(submit->isEnabled());
  click(QStringLiteral("reg-female"));
  fill(QStringLiteral("reg-ref"), QStringLiteral("ab-12"));
  click(QStringLiteral("reg-submit"));
  // This is read straight after the click, before the answer can arrive. The disabled button keeps
  // a second click from sending the form twice.
  EXPECT_EQ(submit->text(), qtext("يسجّل…"));
  EXPECT_FALSE(submit->isEnabled());

  // The success dialog names the time to the start and carries no recovery card without a code.
  ASSERT_TRUE(waitUntil([&] { return has(QStringLiteral("reg-success")); }));
  EXPECT_EQ(labelText(QStringLiteral("reg-success-title")), qtext("تم تسجيلك!"));
  EXPECT_FALSE(has(QStringLiteral("recovery-box")));
  const json::value sent = json::parse(official.to("POST", "/api/register")[0].body.toStdString());
  // Comparing the serialized text also compares the order of the fields. The referral code loses
  // its hyphen on the way, "ab-12" becoming "ab12".
  EXPECT_EQ(json::serialize(sent), json::serialize(registrationBody({.realName = QStringLiteral("abcde"),
                                                                     .phone = QStringLiteral("+963 912345"),
                                                                     .age = QStringLiteral("007"),
                                                                     .ref = QStringLiteral("ab12"),
                                                                     .gender = QStringLiteral("female"),
                                                                     .consent = true},
                                                                    prefs()->device(), false)));
  // The nickname field was left empty, so the full name takes its place in the stored form and as
  // the player's name.
  EXPECT_EQ(prefs()->registration().at("name"), "abcde");
  EXPECT_EQ(prefs()->name(), QStringLiteral("abcde"));
  // Success alone does not run the callback. It waits until the player has closed the dialog, so
  // the page does not vanish from under it.
  EXPECT_FALSE(result);
  click(QStringLiteral("reg-success-ok"));
  test::runFrame();
  test::runDeferredDeletes();
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, QStringLiteral("tk1"));
}

TEST_F(OnlineRoadScreens, SignUpRefusalStaysOnTheFormAndStoresNothing) {
  official.set("POST /api/register", json::object{{"error", "هذا الخادم لا يستخدم التسجيل المسبق"}}, 409);
  std::optional<std::optional<QString>> result;
  app.pages().push(new RegistrationScreen(OnlineApi::at(official.address()), prefs(), sharedFixtureAtlas(),
                                          roadRound(now, true, false), false,
                                          [&](std::optional<QString> token) { result = token; }));
  fill(QStringLiteral("reg-realname"), QStringLiteral("abcde"));
  fill(QStringLiteral("reg-phone"), QStringLiteral("12345678"));
  fill(QStringLiteral("reg-age"), QStringLiteral("30"));
  click(QStringLiteral("reg-male"));
  find<QCheckBox>(QStringLiteral("reg-consent"))->setChecked(true);
  click(QStringLiteral("reg-submit"));
  ASSERT_TRUE(waitUntil([&] { return !labelText(QStringLiteral("reg-error")).isEmpty(); }));
  EXPECT_EQ(labelText(QStringLiteral("reg-error")), qtext("هذا الخادم لا يستخدم التسجيل المسبق"));
  // The button opens again and the typed text stays, so the player can correct the form and send
  // it once more.
  EXPECT_TRUE(find<QAbstractButton>(QStringLiteral("reg-submit"))->isEnabled());
  EXPECT_EQ(find<QLineEdit>(QStringLiteral("reg-realname"))->text(), QStringLiteral("abcde"));
  EXPECT_TRUE(prefs()->registration().empty());
  // Leaving the page gives none.
  app.pages().pop();
  test::runDeferredDeletes();
  // The callback also runs when the page goes without a success: the outer optional is set and the
  // inner one is empty, so the opener learns that the form was left.
  ASSERT_TRUE(result);
  EXPECT_FALSE(*result);
}

TEST_F(OnlineRoadScreens, SignUpOpensOnTheSummaryOfAStoredForm) {
  // A form stored earlier makes the page open on its summary. It is written with consent given,
  // which the assistant part below needs for its own check.
  prefs()->setRegistration(
      json::parse(R"({"name":"الصقر","realName":"سامر علي","phone":"+963 912345","age":27,)"
                  R"("gender":"male","residence":"ARV","consent":true})")
          .as_object());
  official.set(
      "POST /api/assist",
      json::object{
          {"token", "tk2"}, {"status", "leader"}, {"countryAr", "أرفاند"}, {"recovery", "ABCD2345"}});
  app.pages().push(new RegistrationScreen(OnlineApi::at(official.address()), prefs(), sharedFixtureAtlas(),
                                          roadRound(now, false, false), false, {}));
  EXPECT_TRUE(find(QStringLiteral("reg-summary"))->isVisible());
  // The summary and the form both exist on the page and only their visibility changes, so the test
  // asks which one is showing.
  EXPECT_FALSE(find(QStringLiteral("reg-form"))->isVisible());
  // The stored form holds only the country's id; the name shown is looked up in the atlas.
  EXPECT_EQ(labelText(QStringLiteral("reg-summary-4")), qtext("أرفاند"));
  click(QStringLiteral("reg-summary-edit"));
  EXPECT_TRUE(find(QStringLiteral("reg-form"))->isVisible());
  // Editing starts from the stored values and not from an empty form.
  EXPECT_EQ(find<QLineEdit>(QStringLiteral("reg-nick"))->text(), qtext("الصقر"));
  app.pages().pop();
  test::runDeferredDeletes();

  // Assist mode never opens on the summary, starts unticked, and sends the code in capitals.
  app.pages().push(new RegistrationScreen(OnlineApi::at(official.address()), prefs(), sharedFixtureAtlas(),
                                          roadRound(now, false, false), true, {}));
  EXPECT_TRUE(find(QStringLiteral("reg-form"))->isVisible());
  // The stored form has the consent ticked, yet a request to join a team needs it given anew.
  EXPECT_FALSE(find<QCheckBox>(QStringLiteral("reg-consent"))->isChecked());
  EXPECT_EQ(find<QAbstractButton>(QStringLiteral("reg-submit"))->text(), qtext("أرسل طلب الانضمام"));
  find<QCheckBox>(QStringLiteral("reg-consent"))->setChecked(true);
  fill(QStringLiteral("assist-code"), QStringLiteral("abc12"));
  // Everything else is filled from the stored form, so the code alone holds the button back: five
  // characters are too few and six are enough.
  EXPECT_FALSE(find<QAbstractButton>(QStringLiteral("reg-submit"))->isEnabled());
  fill(QStringLiteral("assist-code"), QStringLiteral("abc12d"));
  click(QStringLiteral("reg-submit"));
  ASSERT_TRUE(waitUntil([&] { return has(QStringLiteral("reg-success")); }));
  // The status in the server's answer picks the title: leader names the country as now led by the
  // player, where a request still waiting has a title of its own.
  EXPECT_EQ(labelText(QStringLiteral("reg-success-title")), qtext("أصبحت قائد أرفاند!"));
  EXPECT_EQ(labelText(QStringLiteral("recovery-code")), QStringLiteral("ABCD2345"));
  EXPECT_EQ(json::parse(official.to("POST", "/api/assist")[0].body.toStdString()).at("code"), "ABC12D");
  // The code is part of the request and not of the person's details, so it must not come back with
  // the stored form next time.
  EXPECT_FALSE(prefs()->registration().contains("code"));
}

TEST_F(OnlineRoadScreens, ResidencePickerSearchesAndChooses) {
  app.pages().push(new RegistrationScreen(OnlineApi::at(official.address()), prefs(), sharedFixtureAtlas(),
                                          roadRound(now, true, false), false, {}));
  // The fixture world has no Syria: the tile names the id until a country is chosen.
  EXPECT_EQ(labelText(QStringLiteral("reg-residence-name")), QStringLiteral("SYR"));
  click(QStringLiteral("reg-residence"));
  // An empty search gives the full list, so this is the number of rows the picker has to show when
  // it opens.
  const int all = static_cast<int>(residenceRows(*sharedFixtureAtlas(), {}).size());
  int rows = 0;
  // The search starts at the app and counts buttons by the prefix of their names. The search field
  // shares the prefix but is no button, and the tile's name begins with reg-, so neither is
  // counted.
  for (auto* w : app.findChildren<QAbstractButton*>())
    if (w->objectName().startsWith(QStringLiteral("residence-"))) ++rows;
  EXPECT_EQ(rows, all);
  // Part of a name is enough: these four letters begin the name of the country chosen next.
  fill(QStringLiteral("residence-search"), qtext("بالت"));
  click(QStringLiteral("residence-BAL"));
  test::runFrame();
  EXPECT_EQ(labelText(QStringLiteral("reg-residence-name")), qtext("بالتورا"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
