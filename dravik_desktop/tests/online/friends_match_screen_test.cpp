// The friends match page offscreen: the host's start, its failures and its
// running box, the 3 s poll (paused in the game and while the program is
// hidden), the page taken over after reopening, the search for a friend's
// match, the country picker, playing and ending the match. The host's worker
// is scripted; its "server" is a stand-in on loopback.
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <set>

#include <boost/json.hpp>

#include "app/kelvora_app.h"
#include "features/online/friends_match_screen.h"
#include "features/online/online_config.h"
#include "features/online/online_prefs.h"
#include "features/online/server_cards.h"
#include "game/controller_fixture.h"
#include "game/online/local_host.h"
#include "online/online_test_support.h"
#include "support/fake_http_server.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_host.h"
#include "support/ui_harness.h"
#include "ui/game_sheet.h"
#include "ui/page_stack.h"
#include "ui/toast.h"
#include "ui/widgets.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::waitUntil;

namespace json = boost::json;

/// A round as the stand-in answers it.
struct StandInRound {
  bool friends = true;
  // Codes of countries already in use; the page may not offer or keep them.
  std::vector<std::string> taken;
  std::vector<LeaderEntry> board;
};

// Holds the scripted surroundings and the app itself. Members are destroyed in reverse order of
// declaration, so the app, declared last, goes before the server, the clock and the config that it
// uses.
class FriendsMatchScreenTest : public test::ControllerTest {
 protected:
  // The handler captures this and reads round and refuseJoin at each request, so a change made in
  // a test shows in the next answer. Both are declared above server and thus exist before it is
  // built.
  FriendsMatchScreenTest()
      : server([this](const test::SeenRequest& r) {
          if (r.target == "/api/join") {
            if (refuseJoin) return test::httpAnswer(409, R"({"error":"الاسم مستخدم"})");
            RoundInfo info = roundInfo();
            return test::httpAnswer(
                200, QByteArray::fromStdString(json::serialize(json::object{{"token", "tok-friend-1"},
                                                                            {"country", "BAL"},
                                                                            {"countryAr", "بالتورا"},
                                                                            {"profile", json::object{}},
                                                                            {"round", info.toJson()}})));
          }
          // Any target other than /api/join gets the round, which covers the first load, the
          // search and the poll alike.
          return test::httpAnswer(200, QByteArray::fromStdString(json::serialize(roundInfo().toJson())));
        }) {
    // Saved names and addresses go to a temporary folder, so tests neither read nor change the
    // user's own preferences.
    config.prefsFolder = prefsDir.path();
    OnlineConfig::install(&config);
    // Asked through the fixture's member each time, so a test can change the network between two
    // openings of the page.
    hosts.setup.interfaces = [this] { return interfaces; };
    app.resize(480, 860);
    app.show();
  }
  // Takes things down in a fixed order: toast, running match, pages, deferred deletes, and last
  // the installed config, whose address must not stay behind after the member is gone.
  ~FriendsMatchScreenTest() override {
    if (currentToast()) currentToast()->remove();
    // Leaving the page does not end a match, so one that is still running would be found by the
    // next test.
    if (auto host = LocalHost::current()) {
      (void)host->stop();
      test::runFrame();
    }
    // The toast and the pages go while the clock their timers run on still exists.
    while (app.pages().pop()) {
    }
    test::runFrame();
    // Popped pages are deleted later, so this empties the queue while the members they refer to
    // are still alive.
    test::runDeferredDeletes();
    OnlineConfig::install(nullptr);
  }

  // Built anew for each answer: the player count follows the board, and the end is an hour after
  // now, so the match does not run out during a test.
  RoundInfo roundInfo() const {
    RoundInfo r;
    r.players = static_cast<int>(round.board.size());
    r.max = 8;
    r.mpd = 0.2;
    r.friends = round.friends;
    r.taken = round.taken;
    r.board = round.board;
    r.start = utcNow();
    r.end = r.start + std::chrono::minutes(60);
    return r;
  }
  // Counts polls and loads of the round; joins have another target and stay out.
  int roundCalls() const {
    return static_cast<int>(
        std::count_if(server.requests().begin(), server.requests().end(),
                      [](const test::SeenRequest& r) { return r.target == "/api/round"; }));
  }

  // Replaces the two outside questions of the page, whether the program is in front and how a game
  // is entered, before the page is shown.
  FriendsMatchScreen* open() {
    auto* page = new FriendsMatchScreen(fixtureAssets(), profile);
    page->setForeground([this] { return foreground; });
    // No game page opens here. The address and token are kept for the checks, and the callback is
    // stored so that calling leaveGame() plays the player's return.
    page->setEnter([this](QWidget*, const OnlineApi& api, const QString& token, std::function<void()> done) {
      entered.push_back({api.base().toString(), token});
      leaveGame = std::move(done);
    });
    app.pages().push(page);
    test::runFrame();
    return page;
  }
  // Returns null when there is no such child, which the tests also use to say that something is
  // not on screen.
  template <class T = QWidget>
  T* named(QWidget* root, const char* name) {
    return root->findChild<T*>(QString::fromLatin1(name));
  }
  void click(QWidget* root, const char* name) {
    // A failed ASSERT leaves this helper but not the test that called it. A disabled button is
    // found, but Qt's click() does nothing on it.
    auto* b = named<QAbstractButton>(root, name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
    test::runFrame();
  }
  QString labelText(QWidget* root, const char* name) {
    auto* l = named<QLabel>(root, name);
    // The marker keeps a label that does not exist apart from one with empty text.
    return l ? l->text() : QStringLiteral("<none>");
  }
  /// Hosts a match whose scripted worker answers on the stand-in's port.
  void host(FriendsMatchScreen* page) {
    // The blanks are deliberate: later checks expect the name to be saved and sent as "سالم".
    named<QLineEdit>(page, "friends-name")->setText(QStringLiteral("  سالم "));
    click(page, "friends-host");
    click(page, "friends-start");
    ASSERT_TRUE(waitUntil([&] { return !hosts.workers.empty(); }));
    hosts.workers.back()->ready(server.port());
    // Waits for the first round as well, so that tests begin with the card filled and no load
    // under way.
    ASSERT_TRUE(waitUntil([&] { return page->state().hosting && page->state().round.has_value(); }));
  }

  QTemporaryDir prefsDir;
  OnlineConfig config;
  // Declared before app, because timers of the app's pages and toast run on it.
  test::ManualClock clock;
  test::ScriptedHosts hosts;
  // No value stands for having no network. The 192.168 address is in the middle, so showing it
  // first cannot be the result of list order.
  std::optional<QList<QHostAddress>> interfaces = QList<QHostAddress>{
      QHostAddress(QStringLiteral("10.0.0.4")), QHostAddress(QStringLiteral("192.168.1.7")),
      QHostAddress(QStringLiteral("172.20.10.2"))};
  StandInRound round;
  bool refuseJoin = false;
  bool foreground = true;
  // One entry for each time the page entered a game.
  std::vector<std::pair<QString, QString>> entered;  // base, token
  std::function<void()> leaveGame;
  test::FakeHttpServer server;
  KelvoraApp app;
};

// Checks the preset speed and length and that the estimate follows both choices.
TEST_F(FriendsMatchScreenTest, TheHostSetupStartsWithTheMiddleSpeedAndAnHourAndTheirEstimate) {
  FriendsMatchScreen* page = open();
  EXPECT_EQ(labelText(page, "friends-title"), QStringLiteral("العب مع صديقك"));
  click(page, "friends-host");
  EXPECT_TRUE(named<QAbstractButton>(page, "friends-speed-1")->isChecked());
  EXPECT_TRUE(named<QAbstractButton>(page, "friends-length-1")->isChecked());
  EXPECT_EQ(labelText(page, "friends-estimate"), QStringLiteral("خلال المباراة يمر نحو 10 أشهر في اللعبة."));
  click(page, "friends-speed-0");
  click(page, "friends-length-3");
  // At a day every 5 seconds, and counting 30 days to a month, 72 months are 2,160 days or 10,800
  // seconds, which makes three hours.
  EXPECT_EQ(labelText(page, "friends-estimate"), QStringLiteral("خلال المباراة يمر نحو 72 شهراً في اللعبة."));
  EXPECT_EQ(labelText(page, "friends-speed-text"), QStringLiteral("يوم كل 5 ثوانٍ"));
  // Back and in again: the choices stay.
  click(page, "friends-back");
  click(page, "friends-host");
  // Going back to the first step rebuilds the setup from the kept choices and not from the
  // presets.
  EXPECT_TRUE(named<QAbstractButton>(page, "friends-speed-0")->isChecked());
  EXPECT_TRUE(named<QAbstractButton>(page, "friends-length-3")->isChecked());
}

// Walks all widgets of the page at each step. Names have to be unique because the tests and their
// helpers find widgets by name, and a leftover of an earlier step would be found first.
TEST_F(FriendsMatchScreenTest, EveryStepIsRightToLeftWithUniqueNamesAndPlainLabels) {
  // A name with tags in it, so the last check can show that it appears letter by letter and not as
  // bold text.
  round.board = {LeaderEntry{
      .name = "<b>سالم</b>", .country = "BAL", .countryAr = "بالتورا", .points = 4, .online = true}};
  FriendsMatchScreen* page = open();
  const auto check = [&](const char* step) {
    SCOPED_TRACE(step);
    std::set<QString> names;
    for (QWidget* w : page->findChildren<QWidget*>()) {
      EXPECT_EQ(w->layoutDirection(), Qt::RightToLeft) << w->objectName().toStdString();
      // Names beginning with qt_ are given by Qt to inner parts of its widgets and may repeat.
      if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) {
        EXPECT_TRUE(names.insert(w->objectName()).second) << w->objectName().toStdString();
      }
      if (auto* label = qobject_cast<QLabel*>(w)) {
        // Names come from other players, so a label must not interpret them as markup.
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
      }
    }
  };
  check("choose");
  click(page, "friends-join");
  check("join");
  click(page, "friends-back");
  click(page, "friends-host");
  check("host setup");
  click(page, "friends-back");
  host(page);
  check("host running");
  EXPECT_EQ(labelText(page, "friends-card-row-0"), QStringLiteral("<b>سالم</b> · بالتورا"));
}

TEST_F(FriendsMatchScreenTest, ABlankNameStopsTheStartWithAnErrorToast) {
  FriendsMatchScreen* page = open();
  named<QLineEdit>(page, "friends-name")->setText(QStringLiteral("   "));
  click(page, "friends-host");
  click(page, "friends-start");
  ASSERT_NE(currentToast(), nullptr);
  EXPECT_EQ(currentToast()->text(), QStringLiteral("اكتب اسمك أولاً"));
  EXPECT_TRUE(currentToast()->error());
  // The name is checked before a worker is made, so nothing has to be stopped afterwards.
  EXPECT_TRUE(hosts.workers.empty());
  EXPECT_EQ(named<QLineEdit>(page, "friends-name")->maxLength(), 24);
}

// Runs both failures on one page, which also shows that a failed start can be tried again without
// leaving the setup.
TEST_F(FriendsMatchScreenTest, AFailedStartShowsItsReasonAndLeavesTheSetup) {
  struct Case {
    const char* name;
    // Makes the start fail: one row lets the worker report an error, the other keeps it silent and
    // moves the clock to the start limit.
    std::function<void(test::ManualClock&, test::ScriptedHosts::Worker&)> answer;
    const char* text;
  };
  const Case cases[] = {
      {"error",
       [](test::ManualClock&, test::ScriptedHosts::Worker& w) {
         w.error("تعذر تشغيل المباراة: القرص ممتلئ");
       },
       "تعذر بدء المباراة: تعذر تشغيل المباراة: القرص ممتلئ"},
      {"silence",
       [](test::ManualClock& c, test::ScriptedHosts::Worker&) { c.advance(LocalHost::kStartLimitMs); },
       "تعذر بدء المباراة: تأخر تشغيل المباراة"},
  };
  FriendsMatchScreen* page = open();
  named<QLineEdit>(page, "friends-name")->setText(QStringLiteral("سالم"));
  click(page, "friends-host");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    click(page, "friends-start");
    // Looked up again in each round, because the step's widgets may have been rebuilt since the
    // last one.
    auto* start = named<PrimaryButton>(page, "friends-start");
    EXPECT_EQ(start->text(), QStringLiteral("يجهّز العالم…"));
    EXPECT_FALSE(start->isEnabled());
    // Each attempt makes a worker of its own, so the second case expects two in the list.
    ASSERT_TRUE(waitUntil([&] { return hosts.workers.size() == i + 1; }));
    cases[i].answer(clock, *hosts.workers[i]);
    ASSERT_TRUE(waitUntil([&] { return !page->state().busy; }));
    // The page puts its own opening words before the reason, whether it came from the worker or
    // from the time limit.
    EXPECT_EQ(labelText(page, "friends-error"), QString::fromUtf8(cases[i].text));
    EXPECT_NE(named(page, "friends-start"), nullptr) << "the setup stays on screen";
    EXPECT_FALSE(page->state().hosting);
  }
}

TEST_F(FriendsMatchScreenTest, TheRunningHostShowsItsAddressesTheCardAndCopiesTheFirstAddress) {
  FriendsMatchScreen* page = open();
  host(page);
  EXPECT_EQ(labelText(page, "friends-address-text"), QStringLiteral("192.168.1.7:%1").arg(server.port()));
  EXPECT_EQ(labelText(page, "friends-other-addresses"),
            QStringLiteral("عناوين أخرى: 10.0.0.4:%1  172.20.10.2:%1").arg(server.port()));
  // The arg() call above fills both marks with the same port, since Qt replaces each occurrence of
  // the lowest numbered one.
  EXPECT_EQ(labelText(page, "friends-card-empty"), QStringLiteral("ما حدا دخل لسا. ادخل أنت أولاً!"));
  EXPECT_EQ(OnlinePrefs::load()->name(), QStringLiteral("سالم")) << "the trimmed name is kept";
  click(page, "friends-address");
  // Pressing the address copies the leading one with its port, ready for a friend to type or
  // paste.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("192.168.1.7:%1").arg(server.port()));
  ASSERT_NE(currentToast(), nullptr);
  EXPECT_EQ(currentToast()->text(), QStringLiteral("نُسخ العنوان"));
}

TEST_F(FriendsMatchScreenTest, WithoutANetworkTheRedLineShowsAndPlayingStillGoesOverLoopback) {
  // Set before the page opens, since the addresses are read from here.
  interfaces = std::nullopt;
  FriendsMatchScreen* page = open();
  host(page);
  EXPECT_EQ(labelText(page, "friends-no-network"),
            QStringLiteral("ما في شبكة. شغّل الواي فاي أو نقطة الاتصال (Hotspot)."));
  EXPECT_EQ(named(page, "friends-address"), nullptr);
  click(page, "friends-play");
  ASSERT_TRUE(waitUntil([&] { return !entered.empty(); }));
  // The host plays over the loopback address, so a missing network stops friends from joining but
  // not the host.
  EXPECT_EQ(entered[0].first, QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
  EXPECT_EQ(entered[0].second, QStringLiteral("tok-friend-1"));
  const auto join = std::find_if(server.requests().begin(), server.requests().end(),
                                 [](const test::SeenRequest& r) { return r.target == "/api/join"; });
  ASSERT_NE(join, server.requests().end());
  const json::object body = json::parse(join->body.toStdString()).as_object();
  EXPECT_EQ(body.at("name").as_string(), "سالم");
  EXPECT_FALSE(body.contains("country")) << "a random country sends none";
  // The join carries another device id than the one saved in the preferences.
  EXPECT_NE(QString::fromStdString(std::string(body.at("device").as_string())),
            OnlinePrefs::load()->device());
}

// Compares counts with a baseline taken after hosting, so the number of loads during the start
// does not matter.
TEST_F(FriendsMatchScreenTest, ThePollRunsEveryThreeSecondsButNotInTheGameOrWhileHidden) {
  FriendsMatchScreen* page = open();
  host(page);
  const int first = roundCalls();
  clock.advance(kFriendsPollMs);
  ASSERT_TRUE(waitUntil([&] { return roundCalls() == first + 1; }));

  foreground = false;
  // The timer's period passes, but the page asks whether it is in front and sends nothing.
  clock.advance(kFriendsPollMs);
  test::runFrame();
  EXPECT_EQ(roundCalls(), first + 1) << "hidden: no poll";
  foreground = true;

  click(page, "friends-play");
  ASSERT_TRUE(waitUntil([&] { return !entered.empty(); }));
  // Polling stops as the game is entered, so three periods on the clock add no request.
  EXPECT_FALSE(page->polling());
  const int inGame = roundCalls();
  clock.advance(3 * kFriendsPollMs);
  test::runFrame();
  EXPECT_EQ(roundCalls(), inGame);
  leaveGame();
  // The clock does not move between leaveGame() and this wait, so the extra request comes from the
  // return itself and not from the timer.
  ASSERT_TRUE(waitUntil([&] { return roundCalls() == inGame + 1; })) << "back from the game: one refresh";
  EXPECT_TRUE(page->polling());
}

// Pops the page with a match running and opens a new one, which must find the match and go
// straight to the host step.
TEST_F(FriendsMatchScreenTest, AReopenedPageTakesOverTheRunningHostWithFreshAddresses) {
  round.board = {
      LeaderEntry{.name = "سالم", .country = "BAL", .countryAr = "بالتورا", .points = 40, .online = true}};
  FriendsMatchScreen* page = open();
  host(page);
  app.pages().pop();
  // The old page is really gone here, so what survives is the match and nothing of the page.
  test::runDeferredDeletes();
  ASSERT_NE(LocalHost::current(), nullptr) << "leaving the page keeps the match";

  // Another network than at the start: the new page has to ask for the addresses again instead of
  // showing those of the first page.
  interfaces = QList<QHostAddress>{QHostAddress(QStringLiteral("10.1.1.1"))};
  FriendsMatchScreen* again = open();
  EXPECT_EQ(again->state().step, FriendsStep::host);
  ASSERT_TRUE(waitUntil([&] { return again->state().round.has_value(); }));
  EXPECT_EQ(labelText(again, "friends-address-text"), QStringLiteral("10.1.1.1:%1").arg(server.port()));
  // With a single address there is no second line.
  EXPECT_EQ(named(again, "friends-other-addresses"), nullptr);
  EXPECT_EQ(labelText(again, "friends-card-row-0"), QStringLiteral("سالم · بالتورا"));
  EXPECT_TRUE(again->polling());
}

// Presses the same button twice, with a refusal scripted for the first dialog and a consent for
// the second.
TEST_F(FriendsMatchScreenTest, OnlyTheEndAnswerOfTheDialogEndsTheMatch) {
  test::ScriptedDialogs dialogs;
  FriendsMatchScreen* page = open();
  host(page);
  dialogs.answers = {false};
  click(page, "friends-stop");
  // An ASSERT, because the checks below index into this list.
  ASSERT_EQ(dialogs.confirms.size(), 1u);
  EXPECT_EQ(dialogs.confirms[0].title, QStringLiteral("إنهاء المباراة؟"));
  EXPECT_EQ(dialogs.confirms[0].accept, QStringLiteral("إنهاء"));
  EXPECT_EQ(dialogs.confirms[0].cancel, QStringLiteral("تراجع"));
  EXPECT_NE(LocalHost::current(), nullptr);
  EXPECT_TRUE(page->polling());

  dialogs.answers = {true};
  click(page, "friends-stop");
  ASSERT_TRUE(waitUntil([&] { return page->state().step == FriendsStep::choose; }));
  EXPECT_EQ(LocalHost::current(), nullptr);
  // The worker was told to stop once; the refused dialog did not reach it.
  EXPECT_EQ(hosts.workers.back()->stops.load(), 1);
  EXPECT_FALSE(page->polling());
  EXPECT_NE(named(page, "friends-host"), nullptr);
}

// The cases share one page and build on each other: both failures come first, so the last row must
// also clear the error they left.
TEST_F(FriendsMatchScreenTest, TheSearchFindsAFriendsMatchAndRefusesAPublicServer) {
  struct Case {
    const char* name;
    QString typed;
    bool friends;
    const char* error;  // empty: found
  };
  const QString at = QStringLiteral("127.0.0.1:%1").arg(server.port());
  const Case cases[] = {
      {"empty", QStringLiteral("  "), true, "اكتب عنوان الخادم أولاً"},
      {"a public server", at, false, "هذا العنوان لخادم عام، استخدمه من شاشة \"اللعب أونلاين\""},
      {"a friends match", QStringLiteral(" ") + at, true, ""},
  };
  FriendsMatchScreen* page = open();
  click(page, "friends-join");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the click, as the handler reads it when the search arrives.
    round.friends = c.friends;
    named<QLineEdit>(page, "friends-address-field")->setText(c.typed);
    click(page, "friends-search");
    ASSERT_TRUE(waitUntil([&] { return !page->state().busy; }));
    EXPECT_EQ(labelText(page, "friends-error"),
              *c.error ? QString::fromUtf8(c.error) : QStringLiteral("<none>"));
    // Playing is offered exactly when the row expects no error, so a public server cannot be
    // entered from here.
    EXPECT_EQ(named(page, "friends-play") != nullptr, !*c.error);
  }
  EXPECT_EQ(OnlinePrefs::load()->friendAddress(), at) << "kept trimmed, as typed";
  EXPECT_TRUE(page->polling());

  // A later failed search keeps the match found before.
  named<QLineEdit>(page, "friends-address-field")->setText(QStringLiteral("http://"));
  click(page, "friends-search");
  ASSERT_TRUE(waitUntil([&] { return !page->state().busy; }));
  EXPECT_EQ(labelText(page, "friends-error"), QStringLiteral("عنوان الخادم غير صحيح"));
  // The bad address has no host and gives an error, but the match found earlier stays known and
  // can still be played.
  EXPECT_TRUE(page->state().serverKnown);

  click(page, "friends-back");
  // Going back drops the found match together with its poll.
  EXPECT_FALSE(page->polling());
  EXPECT_FALSE(page->state().round);
}

TEST_F(FriendsMatchScreenTest, AChosenCountryTakenMeanwhileFallsBackToRandomAndTheJoinSendsIt) {
  FriendsMatchScreen* page = open();
  named<QLineEdit>(page, "friends-name")->setText(QStringLiteral("ليلى"));
  click(page, "friends-join");
  // Chosen before any round is known, so the page cannot yet tell that the country is taken.
  page->setCountry("ARV");
  round.taken = {"ARV"};
  named<QLineEdit>(page, "friends-address-field")->setText(QStringLiteral("127.0.0.1:%1").arg(server.port()));
  click(page, "friends-search");
  ASSERT_TRUE(waitUntil([&] { return page->state().round.has_value(); }));
  // The answer lists ARV as taken, and the choice falls back to random instead of failing later at
  // the join.
  EXPECT_EQ(labelText(page, "friends-country-name"), QStringLiteral("دولة عشوائية"));

  // BAL is not in the taken list, so this choice stays and goes out with the join, unlike a random
  // one, which sends no country.
  page->setCountry("BAL");
  click(page, "friends-play");
  ASSERT_TRUE(waitUntil([&] { return !entered.empty(); }));
  const auto join = std::find_if(server.requests().begin(), server.requests().end(),
                                 [](const test::SeenRequest& r) { return r.target == "/api/join"; });
  ASSERT_NE(join, server.requests().end());
  EXPECT_EQ(json::parse(join->body.toStdString()).as_object().at("country").as_string(), "BAL");
}

TEST_F(FriendsMatchScreenTest, ARefusedJoinIsAnErrorToastAndTheGameIsNotEntered) {
  refuseJoin = true;
  FriendsMatchScreen* page = open();
  host(page);
  click(page, "friends-play");
  ASSERT_TRUE(waitUntil([&] { return currentToast() != nullptr; }));
  EXPECT_EQ(currentToast()->text(), QStringLiteral("الاسم مستخدم"));
  EXPECT_TRUE(currentToast()->error());
  EXPECT_TRUE(entered.empty());
  EXPECT_TRUE(page->polling());
}

TEST_F(FriendsMatchScreenTest, ThePickerOffersTheFreeCountriesAndItsAnswerBecomesTheChoice) {
  round.taken = {"ARV"};
  FriendsMatchScreen* page = open();
  host(page);
  click(page, "friends-country");
  // Searched from the app and not from the page.
  auto* picker = app.findChild<QWidget*>(QStringLiteral("friends-picker"));
  ASSERT_NE(picker, nullptr);
  ASSERT_NE(named(picker, "friends-pick-random"), nullptr);
  // A taken country is still listed, but its button is off.
  EXPECT_FALSE(named<QAbstractButton>(picker, "friends-pick-ARV")->isEnabled());
  EXPECT_EQ(named(picker, "friends-pick-MIR"), nullptr) << "below a million inhabitants";
  // Typing the first letters of بالتورا narrows the list; the random entry is not a match and
  // disappears with the others.
  named<QLineEdit>(picker, "friends-picker-search")->setText(QStringLiteral("بال"));
  test::runFrame();
  EXPECT_EQ(named(picker, "friends-pick-random"), nullptr);
  click(picker, "friends-pick-BAL");
  // Clears the closed picker away before the page is read.
  test::runDeferredDeletes();
  EXPECT_EQ(page->state().country, std::optional<std::string>("BAL"));
  EXPECT_EQ(labelText(page, "friends-country-name"), QStringLiteral("بالتورا"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
