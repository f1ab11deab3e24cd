// The administrators' forum: how posts and the forum's state are shown, the code dialog, the owner check
// that hands the owner's code to the console, the servers' chips, the quiet poll, posting and leaving,
// offscreen against stand-in servers on loopback.

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "features/online/admin_chat_screen.h"
#include "features/online/online_hub_screen.h"
#include "features/online/online_modes_screen.h"
#include "features/online/owner_console.h"
#include "online/owner_screens_fixture.h"
#include "ui/title_badge.h"

namespace dravik {
// Works on two levels: the model tests pass parsed JSON straight to the functions that turn posts
// and forum state into what is shown, and the fixture tests push an AdminChatScreen on the page
// stack and drive it by object names. A scripted answer has to be set before the push, click or
// clock step that sends its request. The tests then wait for the screen's view, its error or its
// answered signal, run a frame and read the widgets. The code saved in the preferences chooses the
// path: with none the dialog comes first, otherwise the screen goes on with the saved one. Polls
// run on the manual clock, so they come when a test advances it.
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using test::OwnerScreensTest;
using test::waitUntil;

// Builds the view of one post per row and compares the parts that depend on who wrote it. A player
// gets a suffix after the name, a computer's country does not, and a title is dropped once the
// post belongs to the administration.
TEST(AdminChatModel, PostsShowTheirPosterAsTheAdministrationOrAPlayer) {
  struct Case {
    const char* what;
    const char* post;
    const char* name;
    const char* badge;  // the badge's id; "" for none
    const char* title;
    const char* flag;
  };
  // The dev key matters by its absence too: admin without dev gives the developer's badge, and a
  // moderator's post needs dev to be false outright. Treating a missing key as false would turn
  // the second row's badge from admin to mod.
  const Case cases[] = {
      {"a moderator", R"({"admin":true,"dev":false,"name":"سامي","text":"أهلاً"})", "سامي", "mod", "", ""},
      {"dev absent: the developer", R"({"admin":true,"name":"المطور","text":"أهلاً"})", "المطور", "admin", "",
       ""},
      {"dev true", R"({"admin":true,"dev":true,"name":"المطور","flag":"ARV","text":""})", "المطور", "admin",
       "", "ARV"},
      {"a player with a title", R"({"name":"آرفيا","player":true,"flag":"ARV","title":"👑 رئيس","text":"x"})",
       "آرفيا · لاعب", "", "👑 رئيس", "ARV"},
      {"a computer's country", R"({"name":"بورا","player":false,"text":"x"})", "بورا", "", "", ""},
      {"a title on an administration post is not shown",
       R"({"admin":true,"dev":false,"name":"م","title":"t"})", "م", "mod", "", ""},
  };
  for (const Case& c : cases) {
    // The parsed JSON is a temporary that is gone after this statement, so the view must own its
    // strings for the checks below to read them.
    const AdminPostView v = adminPostView(json::parse(c.post).as_object());
    EXPECT_EQ(v.name, qtext(c.name)) << c.what;
    // A post without a badge is mapped to an empty string, which Qt compares equal to the row's
    // "", so one check covers both kinds of row.
    EXPECT_EQ(v.badge ? qtext(v.badge->id) : QString(), qtext(c.badge)) << c.what;
    EXPECT_EQ(v.title, qtext(c.title)) << c.what;
    EXPECT_EQ(v.flag, qtext(c.flag)) << c.what;
  }
  EXPECT_EQ(adminPostView(json::parse(R"({"name":"a"})").as_object()).text, QString()) << "no text is empty";
  // Icon, one blank, name: this is the same text the badge widget is expected to show in the
  // moderator's screen test below.
  EXPECT_EQ(qtext(PlayerTitle::mod().icon + " " + PlayerTitle::mod().name),
            qtext("🛡️ مشرف زنتار"));
  EXPECT_EQ(qtext(PlayerTitle::admin().icon + " " + PlayerTitle::admin().name),
            qtext("🛠️ مطور اللعبة"));
}

// Gives the pure state function a view, an error mark, a server count and a sending mark, and
// checks what follows from the mix. No window or server takes part, so a new phase can be covered
// by adding a row.
TEST(AdminChatModel, TheForumsStateDecidesTheSpinnerTheEmptyLineAndTheField) {
  struct Case {
    const char* what;
    const char* view;  // "" for none
    bool error;
    std::size_t servers;
    bool sending;
    bool chips, spinner;
    const char* empty;
    bool field, send;
    std::size_t posts;
  };
  // Chips show in the rows with two or three servers and not with one. While a post is on its way
  // the field stays open but the button is off. An error over a kept view leaves its two posts and
  // the field usable, whereas an error with no view shows neither spinner nor empty line.
  const Case cases[] = {
      {"loading", "", false, 1, false, false, true, "", false, false, 0},
      {"an error without a view", "", true, 2, false, true, false, "", false, false, 0},
      {"before the round", R"({"phase":"registration","posts":[]})", false, 1, false, false, false,
       "الجولة لم تبدأ بعد", false, false, 0},
      {"running, no posts", R"({"phase":"running","posts":[]})", false, 1, false, false, false,
       "لا رسائل في المنبر بعد", true, true, 0},
      {"running while a post goes", R"({"phase":"running","posts":[{"name":"a","text":"b"}]})", false, 1,
       true, false, false, "", true, false, 1},
      {"finished", R"({"phase":"finished"})", false, 1, false, false, false, "لا رسائل في المنبر بعد", false,
       false, 0},
      {"an error over a kept view", R"({"phase":"running","posts":[{"name":"a"},{"name":"b"}]})", true, 3,
       false, true, false, "", true, true, 2},
  };
  for (const Case& c : cases) {
    // No view at all is different from a view without posts: the first makes the spinner turn, the
    // second writes a line in its place. The finished row has no posts key, and that has to count
    // as zero posts.
    std::optional<json::object> view;
    if (*c.view) view = json::parse(c.view).as_object();
    const AdminForumView v = adminForumView(view, c.error, c.servers, c.sending);
    EXPECT_EQ(v.chips, c.chips) << c.what;
    EXPECT_EQ(v.spinner, c.spinner) << c.what;
    EXPECT_EQ(v.empty, qtext(c.empty)) << c.what;
    EXPECT_EQ(v.fieldEnabled, c.field) << c.what;
    EXPECT_EQ(v.sendEnabled, c.send) << c.what;
    EXPECT_EQ(v.posts.size(), c.posts) << c.what;
  }
}

// Checks the two small rules the screen leans on: " ab12cd " becomes "AB12CD", and the list moves
// when the number of posts differs from the view before it.
TEST(AdminChatModel, TheCodeIsTrimmedInCapitalsAndTheListFollowsANewCount) {
  EXPECT_EQ(adminCodeOf(QStringLiteral(" ab12cd ")), QStringLiteral("AB12CD"));
  // Blanks alone trim down to an empty code, the same as typing nothing.
  EXPECT_EQ(adminCodeOf(QStringLiteral("   ")), QString());
  const json::object two = json::parse(R"({"posts":[{},{}]})").as_object();
  const json::object three = json::parse(R"({"posts":[{},{},{}]})").as_object();
  // Counts decide here: nothing to 2 scrolls, 2 to 2 does not, 2 to 3 and 3 to 2 do. A reader who
  // went up is therefore left alone by a poll that brings the same number.
  EXPECT_TRUE(adminForumScrolls(std::nullopt, two)) << "the first view";
  EXPECT_FALSE(adminForumScrolls(two, two));
  EXPECT_TRUE(adminForumScrolls(two, three));
  EXPECT_TRUE(adminForumScrolls(three, two)) << "fewer posts count as a change too";
}

// Opens the screen in both its forms and reads it back by object name. The page stack holds the
// pushed screens, so a pointer returned from here should not be used once its page was popped and
// the deferred deletes have run.
class AdminChatScreenTest : public OwnerScreensTest {
 protected:
  // Pushes the screen and runs one frame without waiting for a server. The caller waits for the
  // dialog, the view or the error, whichever its test expects.
  AdminChatScreen* open(bool forumOnly = false) {
    auto* screen = new AdminChatScreen(forumOnly);
    app.pages().push(screen);
    test::runFrame();
    return screen;
  }
  /// Opens the screen and types the code into its dialog.
  AdminChatScreen* openWithCode(const QString& typed, bool forumOnly = false) {
    AdminChatScreen* screen = open(forumOnly);
    // EXPECT and not ASSERT, because gtest's fatal checks return without a value and so do not
    // compile in a function that returns a pointer.
    EXPECT_TRUE(waitUntil([&] { return has(QStringLiteral("admin-code-field")); }));
    auto* field = find<QLineEdit>(QStringLiteral("admin-code-field"));
    test::typeInto(field, typed);
    click(QStringLiteral("admin-code-go"));
    return screen;
  }
  // Looks through the whole app and asks for visibility, since a widget can still exist in the
  // tree while it is hidden.
  bool shows(const QString& name) {
    const auto found = app.findChildren<QWidget*>(name);
    return std::any_of(found.begin(), found.end(), [](QWidget* w) { return w->isVisible(); });
  }
  // Reads the top page and skips hidden labels, so the result is the list of names a reader would
  // see.
  QStringList postNames() {
    QStringList names;
    for (QLabel* l : top()->findChildren<QLabel*>(QStringLiteral("post-name")))
      if (l->isVisible()) names << l->text();
    return names;
  }
  // Reading the forum is itself a POST whose body carries the code, so this counts loads and
  // polls.
  std::size_t reads(const test::ScriptedRoundServer& s) const {
    return s.to("POST", "/api/admin-chat").size();
  }
};

TEST_F(AdminChatScreenTest, CancellingTheCodeDialogClosesTheScreenAndCallsNoServer) {
  // No code is saved in this test, so the screen starts with its dialog.
  open();
  ASSERT_TRUE(waitUntil([&] { return has(QStringLiteral("admin-code-dialog")); }));
  EXPECT_EQ(labelText(QStringLiteral("admin-code-text")),
            qtext("اكتب رمز «حساب الإدارة في التطبيق» من لوحة الإدارة. حسابك كلاعب يبقى كما هو."));
  click(QStringLiteral("admin-code-cancel"));
  ASSERT_TRUE(waitUntil([&] { return !qobject_cast<AdminChatScreen*>(top()); }));
  // Zero requests of any kind: not even the server list is asked for before there is a code.
  EXPECT_EQ(official.requestCount(), 0u);
  EXPECT_TRUE(prefs()->adminKey().isEmpty());
}

// Follows a code from the dialog through the owner check to the forum, then opens the screen a
// second time to see what was remembered.
TEST_F(AdminChatScreenTest, AModeratorsCodeIsKeptInCapitalsRefusedByTheOwnerCheckAndOpensTheForum) {
  // A 403 means that the code is not the owner's, and the screen goes on to the forum with it.
  // Other failures of this check stop the screen, as the 503 test below shows.
  official.set("GET /admin/owner-summary", json::object{{"error", "ممنوع"}}, 403);
  official.set("POST /api/admin-chat",
               forum("running", {post("آرفيا", "مرحباً بالجميع"), post("سامي", "تنبيه من الإدارة", true)}));
  AdminChatScreen* screen = openWithCode(QStringLiteral(" ab12cd "));
  ASSERT_TRUE(waitUntil([&] { return screen->view().has_value(); }));
  test::runFrame();
  EXPECT_EQ(prefs()->adminKey(), QStringLiteral("AB12CD"));
  const auto checks = official.to("GET", "/admin/owner-summary");
  ASSERT_EQ(checks.size(), 1u);
  // The same code travels in two ways: in the Authorization header for the owner check, and as
  // "key" in the JSON body for the forum.
  EXPECT_EQ(checks[0].headers.value("authorization"), QByteArray("Owner AB12CD"));
  EXPECT_EQ(bodyOf(official.to("POST", "/api/admin-chat").front()).at("key").as_string(), "AB12CD");
  EXPECT_EQ(postNames(), (QStringList{qtext("آرفيا · لاعب"), qtext("سامي")}));
  const auto badges = top()->findChildren<TitleBadge*>(QStringLiteral("post-badge"));
  // Two posts but one badge, because the player's post carries none.
  ASSERT_EQ(badges.size(), 1);
  EXPECT_EQ(badges[0]->text(), qtext("🛡️ مشرف زنتار"));
  EXPECT_FALSE(shows(QStringLiteral("admin-servers"))) << "one server, no chips";
  EXPECT_TRUE(find<QPlainTextEdit>(QStringLiteral("admin-chat-field"))->isEnabled());
  // The keys go to the field, not to the back button, whose press a first space would be.
  EXPECT_EQ(screen->focusWidget(), find<QPlainTextEdit>(QStringLiteral("admin-chat-field")));
  EXPECT_TRUE(screen->polling());

  // Opened again in this run: the refused code is not tried on the owner routes again.
  app.pages().pop();
  test::runFrame();
  AdminChatScreen* again = open();
  ASSERT_TRUE(waitUntil([&] { return again->view().has_value(); }));
  // The count is still 1 although this is a new screen object, so the memory of the refusal must
  // live outside the screen that received it.
  EXPECT_EQ(official.to("GET", "/admin/owner-summary").size(), 1u);
  // The recorded messages must not contain the code.
  EXPECT_FALSE(messages.mention(QStringLiteral("AB12CD")));
}

// When the owner check succeeds, the forum is never read and the console takes the screen's place.
TEST_F(AdminChatScreenTest, TheOwnersCodeOpensTheConsoleInItsPlace) {
  official.set("GET /admin/owner-summary",
               json::object{{"round", 3}, {"unread", 0}, {"countries", json::array{}}});
  prefs()->setAdminKey(QStringLiteral("OWNERKEY"));
  // Taken before the push so that the two outcomes differ: a replaced screen ends at depth + 1, a
  // covered one at depth + 2.
  const int depth = app.pages().depth();
  open();
  auto* console = waitForTop<OwnerHomeScreen>();
  ASSERT_TRUE(console);
  EXPECT_EQ(app.pages().depth(), depth + 1) << "the forum screen was replaced, not covered";
  EXPECT_EQ(reads(official), 0u);
}

TEST_F(AdminChatScreenTest, TheForumOnlyFormSkipsTheOwnerCheck) {
  // This answer would accept the code and lead to the console. The forum opening all the same
  // shows that the check was skipped and not merely refused.
  official.set("GET /admin/owner-summary", json::object{{"round", 3}});
  official.set("POST /api/admin-chat", forum("registration"));
  prefs()->setAdminKey(QStringLiteral("OWNERKEY"));
  AdminChatScreen* screen = open(true);
  ASSERT_TRUE(waitUntil([&] { return screen->view().has_value(); }));
  test::runFrame();
  EXPECT_TRUE(official.to("GET", "/admin/owner-summary").empty());
  // In the registration phase the view arrives without an error, yet the field and the button stay
  // off.
  EXPECT_EQ(labelText(QStringLiteral("admin-chat-empty")), qtext("الجولة لم تبدأ بعد"));
  EXPECT_FALSE(find<QPlainTextEdit>(QStringLiteral("admin-chat-field"))->isEnabled());
  EXPECT_FALSE(find<QWidget>(QStringLiteral("admin-chat-send"))->isEnabled());
}

// A 503 says nothing about whose code it is. The screen shows the server's own text and stops
// there, with no forum read and no poll started.
TEST_F(AdminChatScreenTest, AnOwnerCheckFailingOtherwiseShowsItsTextAndNoForum) {
  official.set("GET /admin/owner-summary", json::object{{"error", "الخادم في صيانة"}}, 503);
  prefs()->setAdminKey(QStringLiteral("CODE"));
  AdminChatScreen* screen = open();
  ASSERT_TRUE(waitUntil([&] { return screen->error().has_value(); }));
  test::runFrame();
  EXPECT_EQ(labelText(QStringLiteral("admin-chat-error")), qtext("الخادم في صيانة"));
  EXPECT_EQ(reads(official), 0u);
  EXPECT_FALSE(screen->polling());
}

TEST_F(AdminChatScreenTest, ChipsSwitchServersDropTheLeftServersReplyAndKeepTheCodeFromPlainHttp) {
  test::ScriptedRoundServer second;
  test::HeldServer slow;
  // The order of this list numbers the chips: 0 is the official server, 1 the second, 2 the one
  // that holds its answer, 3 the plain http address.
  official.set("GET /api/servers",
               json::array{json::object{{"name", "الرسمي"}, {"address", official.address().toStdString()}},
                           json::object{{"name", "الثاني"}, {"address", second.address().toStdString()}},
                           json::object{{"name", "البطيء"}, {"address", slow.address().toStdString()}},
                           json::object{{"name", "غير الآمن"}, {"address", "http://192.0.2.7:8080"}}});
  // The servers answer with different numbers of posts, one here, two on the second and three on
  // the slow one, so the list on screen tells whose reply it shows.
  official.set("POST /api/admin-chat", forum("running", {post("آرفيا", "من الأول")}));
  second.set("POST /api/admin-chat", forum("running", {post("بورا", "من الثاني"), post("كالي", "ثانية")}));
  prefs()->setAdminKey(QStringLiteral("CODE"));
  AdminChatScreen* screen = open(true);
  ASSERT_TRUE(waitUntil([&] { return screen->view().has_value(); }));
  test::runFrame();
  EXPECT_TRUE(shows(QStringLiteral("admin-server-3")));
  EXPECT_EQ(postNames(), QStringList{qtext("آرفيا · لاعب")});

  click(QStringLiteral("admin-server-1"));
  test::runFrame();
  EXPECT_FALSE(screen->view()) << "the list is cleared at once";
  EXPECT_TRUE(shows(QStringLiteral("admin-chat-spinner")));
  // The view was just cleared, so this wait ends with the second server's reply and not with what
  // the first one left behind.
  ASSERT_TRUE(waitUntil([&] { return screen->view().has_value(); }));
  test::runFrame();
  EXPECT_EQ(postNames().size(), 2);

  // The slow server answers only after the owner has moved on: its reply is not shown.
  click(QStringLiteral("admin-server-2"));
  // The request has to be at the slow server before the switch back, otherwise there would be no
  // late reply to drop.
  ASSERT_TRUE(waitUntil([&] { return slow.held() == 1; }));
  click(QStringLiteral("admin-server-0"));
  ASSERT_TRUE(waitUntil([&] { return screen->view().has_value(); }));
  // The signal comes for a dropped reply as well, which gives a moment after which a wrong list
  // would be visible. The spy starts after the official server's reply, and the clock stands
  // still, so a poll cannot end the wait instead.
  QSignalSpy answered(screen, &AdminChatScreen::answered);
  slow.release(forum("running", {post("x", "y"), post("x", "y"), post("x", "y")}));
  ASSERT_TRUE(answered.wait(10000));
  test::runFrame();
  EXPECT_EQ(postNames(), QStringList{qtext("آرفيا · لاعب")});

  // A plain-http server gets nothing: the rule's text is the error line.
  click(QStringLiteral("admin-server-3"));
  ASSERT_TRUE(waitUntil([&] { return screen->error().has_value(); }));
  test::runFrame();
  // The expected text is the app's own constant and not an answer from that address.
  EXPECT_EQ(labelText(QStringLiteral("admin-chat-error")), qtext(OnlineText::secureOnly));
}

// Each step advances the clock by one poll period and waits for the reply, changing the scripted
// answer in between.
TEST_F(AdminChatScreenTest, ThePollIsQuietScrollsOnlyForANewCountAndStopsOnClose) {
  json::array posts;
  for (int i = 0; i < 14; ++i) posts.push_back(post("آرفيا", "رسالة طويلة بما يكفي لتملأ سطراً من البطاقة"));
  official.set("POST /api/admin-chat", forum("running", posts));
  prefs()->setAdminKey(QStringLiteral("CODE"));
  AdminChatScreen* screen = open(true);
  ASSERT_TRUE(waitUntil([&] { return screen->view().has_value(); }));
  test::runFrame();
  QScrollBar* bar = screen->scroll()->verticalScrollBar();
  // Without this the next check would prove nothing: in a list that fits the page both value and
  // maximum are 0.
  ASSERT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum()) << "the first view opens at its end";

  // The reader went up; the same number of posts leaves him there.
  bar->triggerAction(QAbstractSlider::SliderToMinimum);
  // Made after the first view, so each wait below stands for the reply to one poll.
  QSignalSpy answered(screen, &AdminChatScreen::answered);
  clock.advance(kAdminPollMs);
  ASSERT_TRUE(answered.wait(10000));
  test::runFrame();
  // Two reads: the one on opening and one poll.
  EXPECT_EQ(reads(official), 2u);
  EXPECT_EQ(bar->value(), 0);

  // Another administrator wrote: the next poll goes to the end.
  posts.push_back(post("سامي", "جديد", true));
  official.set("POST /api/admin-chat", forum("running", posts));
  clock.advance(kAdminPollMs);
  ASSERT_TRUE(answered.wait(10000));
  test::runFrame();
  // A second frame, because the bar can reach the new end only after the layout has grown its
  // range.
  test::runFrame();
  EXPECT_EQ(bar->value(), bar->maximum());

  // A failing poll says nothing and keeps the posts.
  official.set("POST /api/admin-chat", json::object{{"error", "عطل"}}, 500);
  clock.advance(kAdminPollMs);
  ASSERT_TRUE(answered.wait(10000));
  test::runFrame();
  EXPECT_FALSE(screen->error());
  EXPECT_FALSE(has(QStringLiteral("admin-chat-error")));
  // The 14 posts of the start and the moderator's one.
  EXPECT_EQ(postNames().size(), 15);

  app.pages().pop();
  test::runFrame();
  // Runs the pending deletes so that the screen is really destroyed before the count is taken.
  test::runDeferredDeletes();
  const std::size_t before = reads(official);
  // Three periods would bring more reads if a timer had outlived the screen.
  clock.advance(3 * kAdminPollMs);
  test::runFrame();
  EXPECT_EQ(clock.pendingTimers(), 0);
  EXPECT_EQ(reads(official), before);
}

// Writes one post that succeeds and one that is refused, and compares what becomes of the field
// each time.
TEST_F(AdminChatScreenTest, APostReplacesTheViewAndAFailedOneKeepsTheText) {
  official.set("POST /api/admin-chat", forum("running"));
  // The reply to a post is a whole forum view. It holds one post where the first load had none, so
  // the list can be filled from it without another read.
  official.set("POST /api/admin-chat/send", forum("running", {post("Admin سامي", "السلام عليكم", true)}));
  prefs()->setAdminKey(QStringLiteral("CODE"));
  AdminChatScreen* screen = open(true);
  ASSERT_TRUE(waitUntil([&] { return screen->view().has_value(); }));
  test::runFrame();
  auto* field = find<QPlainTextEdit>(QStringLiteral("admin-chat-field"));
  click(QStringLiteral("admin-chat-send"));
  test::runFrame();
  EXPECT_TRUE(official.to("POST", "/api/admin-chat/send").empty()) << "an empty field sends nothing";

  field->setPlainText(qtext("  السلام عليكم  "));
  QSignalSpy answered(screen, &AdminChatScreen::answered);
  click(QStringLiteral("admin-chat-send"));
  EXPECT_FALSE(find<QWidget>(QStringLiteral("admin-chat-send"))->isEnabled()) << "one post at a time";
  ASSERT_TRUE(answered.wait(10000));
  test::runFrame();
  const json::object sent = bodyOf(official.to("POST", "/api/admin-chat/send").front());
  // The typed blanks around the text are gone from the request.
  EXPECT_EQ(sent.at("text").as_string(), "السلام عليكم");
  EXPECT_EQ(sent.at("key").as_string(), "CODE");
  EXPECT_TRUE(field->toPlainText().isEmpty());
  EXPECT_EQ(postNames().size(), 1);

  // A refusal shows the server's text in the snack bar, leaves the typed words in the field and
  // turns the button on again, so the writer can retry.
  official.set("POST /api/admin-chat/send", json::object{{"error", "الجولة لم تبدأ أو انتهت"}}, 409);
  field->setPlainText(qtext("ثانية"));
  click(QStringLiteral("admin-chat-send"));
  ASSERT_TRUE(answered.wait(10000));
  test::runFrame();
  ASSERT_TRUE(currentSnackBar());
  EXPECT_EQ(currentSnackBar()->text(), qtext("الجولة لم تبدأ أو انتهت"));
  EXPECT_EQ(field->toPlainText(), qtext("ثانية"));
  EXPECT_TRUE(find<QWidget>(QStringLiteral("admin-chat-send"))->isEnabled());
}

TEST_F(AdminChatScreenTest, LeavingTheAdministrationForgetsTheCode) {
  official.set("POST /api/admin-chat", forum("running"));
  prefs()->setAdminKey(QStringLiteral("CODE"));
  open(true);
  // Waits for the request to reach the server and not for its view, so leaving must also work
  // while the reply is on its way.
  ASSERT_TRUE(waitUntil([&] { return reads(official) == 1; }));
  click(QStringLiteral("admin-chat-leave"));
  test::runFrame();
  EXPECT_FALSE(qobject_cast<AdminChatScreen*>(top()));
  EXPECT_TRUE(prefs()->adminKey().isEmpty());
  // With the saved code gone, even the forum-only form begins with the dialog again.
  open(true);
  EXPECT_TRUE(waitUntil([&] { return has(QStringLiteral("admin-code-dialog")); }))
      << "the next opening asks again";
  click(QStringLiteral("admin-code-cancel"));
}

TEST_F(AdminChatScreenTest, HoldingTheModesOrTheHubsTitleOpensTheAdministrationsEntry) {
  // Functions and not ready pages, so the second page is built after the first one was popped and
  // deleted.
  const struct {
    const char* title;
    std::function<OnlinePage*()> make;
  } pages[] = {{"online-modes-title", [&] { return new OnlineModesScreen(assets, profile); }},
               {"online-hub-title",
                [&] { return new OnlineHubScreen(assets, profile, QStringLiteral("sim"), false); }}};
  for (const auto& p : pages) {
    OnlinePage* page = p.make();
    app.pages().push(page);
    test::runFrame();
    auto* title = find<QLabel>(QString::fromLatin1(p.title));
    QTest::mousePress(title, Qt::LeftButton);
    // 300 ms is too short to count as a hold and 600 ms below is long enough, so the limit lies
    // between the two. The manual clock makes the press as long as the test says.
    clock.advance(300);
    QTest::mouseRelease(title, Qt::LeftButton);
    test::runFrame();
    EXPECT_EQ(top(), page) << p.title << ": a short press does nothing";
    QTest::mousePress(title, Qt::LeftButton);
    clock.advance(600);
    QTest::mouseRelease(title, Qt::LeftButton);
    auto* screen = waitForTop<AdminChatScreen>();
    ASSERT_TRUE(screen) << p.title;
    // The hidden entry opens the full form, owner check included.
    EXPECT_FALSE(screen->forumOnly());
    ASSERT_TRUE(waitUntil([&] { return has(QStringLiteral("admin-code-dialog")); }));
    click(QStringLiteral("admin-code-cancel"));
    // Cancelling the dialog closes the chat screen as well, which brings back the page that was
    // held.
    ASSERT_TRUE(waitUntil([&] { return top() == page; }));
    app.pages().pop();
    test::runFrame();
    test::runDeferredDeletes();
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
