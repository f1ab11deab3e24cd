// The owner console: its tabs, countries, mute times, durations, money gifts and bubbles from the server's
// views, and offscreen against a stand-in server the four loads, the read mark, the conversation's reply,
// the country actions and their dialogs, failed and quiet loads and the reload timer.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cstdlib>
#include <ctime>
#include <limits>

#include "features/online/owner_console.h"
#include "online/owner_screens_fixture.h"
#include "support/panel_walk.h"
#include "support/scripted_dialogs.h"
#include "ui/dialog_route.h"
#include "ui/kit_text.h"
#include "ui/toast.h"

namespace dravik {
// The model tests feed JSON to free functions and compare the rows, labels and numbers they
// return. The screen tests script a server's answers, open the console on the app's pages, click
// widgets by object name, and then check both what is shown and which requests the server
// recorded. Loads and actions end in the event loop, so a test waits for a signal or a condition
// and then runs a frame before it reads labels. Answers must be set before the step that makes the
// console ask for them.
inline namespace DRAVIK_UNITY_ID {

namespace json = boost::json;
using test::OwnerScreensTest;
using test::waitUntil;

TEST(OwnerConsoleModel, TheMessagesTabCarriesTheUnreadCount) {
  const struct {
    const char* summary;
    const char* first;
  } cases[] = {{"", "الرسائل"},
               {R"({"unread":0})", "الرسائل"},
               {R"({"unread":1})", "الرسائل (1)"},
               {R"({"unread":12})", "الرسائل (12)"},
               {R"({})", "الرسائل"}};
  for (const auto& c : cases) {
    std::optional<json::object> summary;
    // Text without a first character is not parsed, as the parser would throw on it; the optional
    // stays empty and the labels are tried with no summary at all. A summary without `unread` must
    // read the same as one with zero.
    if (*c.summary) summary = json::parse(c.summary).as_object();
    const QStringList labels = ownerTabLabels(summary);
    EXPECT_EQ(labels, (QStringList{qtext(c.first), qtext("التكتلات"), qtext("الدول"), qtext("السجل")}))
        << c.summary;
  }
}

// BOR has a null player and ZED has no player key, and both are left out, so BOR's mute has no row
// to appear on. The two remaining rows keep the order of the summary. KAL's 1.9 hours are 1.9 × 60
// = 114 minutes.
TEST(OwnerConsoleModel, OnlyPlayerLedCountriesAreListedWithTheirMuteLine) {
  const json::object summary = json::parse(R"({
    "countries":[{"id":"ARV","ar":"آرفيا","player":"سامر"},{"id":"BOR","ar":"بورا","player":null},
                 {"id":"KAL","ar":"كالي","player":"ليلى"},{"id":"ZED","ar":"زيد"}],
    "mutes":[{"id":"KAL","hours":1.9},{"id":"BOR","hours":5}]})")
                                   .as_object();
  const std::vector<OwnerCountryRow> rows = ownerCountries(summary);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].title, qtext("آرفيا · سامر"));
  EXPECT_EQ(rows[0].label, qtext("آرفيا (سامر)"));
  EXPECT_FALSE(rows[0].muted);
  EXPECT_TRUE(rows[0].muteLine.isEmpty());
  EXPECT_TRUE(rows[1].muted);
  EXPECT_EQ(rows[1].muteLine, qtext("ممنوع من المنبر، متبقٍ 114 دقيقة"));
}

// The unit is chosen after rounding to whole minutes: 1.999 hours is 119.94 minutes, which rounds
// to 120 and so reads as 2 hours rather than 120 minutes. At the low end 0.01 hours is 0.6 minutes
// and reads as 1. From two hours up the hours are rounded to the nearest, 23.6 to 24 and 71.2 to
// 71.
TEST(OwnerConsoleModel, TheMuteTimeIsInMinutesBelowTwoHours) {
  const struct {
    double hours;
    const char* line;
  } cases[] = {{1.9, "ممنوع من المنبر، متبقٍ 114 دقيقة"}, {2.0, "ممنوع من المنبر، متبقٍ 2 ساعة"},
               {1.999, "ممنوع من المنبر، متبقٍ 2 ساعة"},  {0.01, "ممنوع من المنبر، متبقٍ 1 دقيقة"},
               {23.6, "ممنوع من المنبر، متبقٍ 24 ساعة"},  {71.2, "ممنوع من المنبر، متبقٍ 71 ساعة"}};
  for (const auto& c : cases) EXPECT_EQ(muteLeftLine(c.hours), qtext(c.line)) << c.hours;
}

TEST(OwnerConsoleModel, TheMuteDurationsAndMoneyUnits) {
  QStringList labels;
  std::vector<int> hours;
  for (const MuteChoice& c : muteChoices()) {
    labels << c.label;
    hours.push_back(c.hours);
  }
  // The order matters as well as the values, since the choices are compared as a list. The first
  // selected value, 24, has to be one of them.
  EXPECT_EQ(hours, (std::vector<int>{1, 2, 6, 12, 24, 48, 72}));
  EXPECT_EQ(labels, (QStringList{qtext("ساعة"), qtext("ساعتين"), qtext("6 ساعات"), qtext("12 ساعة"),
                                 qtext("24 ساعة"), qtext("48 ساعة"), qtext("72 ساعة")}));
  EXPECT_EQ(kMuteFirstHours, 24);
  ASSERT_EQ(moneyUnits().size(), 3u);
  EXPECT_EQ(moneyUnits()[0].label, qtext("تريليون $"));
  // Units are counted in millions of dollars, so a trillion is 1000000 of them. The money dialog
  // starts on the first entry and its test picks the second by index, so reordering the units
  // changes what that test sends.
  EXPECT_EQ(moneyUnits()[0].millions, 1000000);
  EXPECT_EQ(moneyUnits()[1].millions, 1000);
  EXPECT_EQ(moneyUnits()[2].millions, 1);
}

// The gift is the typed number times the unit, in millions. The bound of 1e12 is itself allowed:
// 1000000000000 × 1 passes, while 1000001 × 1000000 is just above it and gives nothing. "1e12" is
// refused although its value would fit, so exponent notation is not accepted. A comma followed by
// one digit is a decimal mark, 2,5 × 1000 = 2500, and one followed by three digits groups
// thousands, 1,500 = 1500.
TEST(OwnerConsoleModel, AGiftIsAFiniteNumberAboveZeroWithinTheServersBound) {
  const struct {
    const char* typed;
    double unit;
    std::optional<double> gift;
  } cases[] = {{"2.5", 1000, 2500},
               {" 7 ", 1, 7},
               {"1", 1000000, 1000000},
               {"0", 1000, std::nullopt},
               {"-1", 1, std::nullopt},
               {"abc", 1, std::nullopt},
               {"", 1, std::nullopt},
               {"inf", 1, std::nullopt},
               {"nan", 1, std::nullopt},
               {"1000000000000", 1, 1e12},
               {"1000000000000", 1000, std::nullopt},
               {"1000001", 1000000, std::nullopt},
               {"1e12", 1, std::nullopt},
               // The digits and marks players type anywhere else.
               {"٢٫٥", 1000, 2500},
               {"2,5", 1000, 2500},
               {"١٬٥٠٠", 1, 1500},
               {"1,500", 1, 1500}};
  for (const auto& c : cases) EXPECT_EQ(moneyGift(QString::fromUtf8(c.typed), c.unit), c.gift) << c.typed;
}

TEST(OwnerConsoleModel, BubbleTimesAreLocalDayMonthAndTwoDigitClock) {
  // The zone is process-wide, so the old value is kept and put back for the tests that follow.
  const QByteArray before = qgetenv("TZ");
  // A POSIX zone string counts hours west of UTC, so -3 means three hours ahead. 09:05Z becomes
  // 12:05 and 22:30Z on 31 December becomes 01:30 on 1 January. `tzset` makes the C library read
  // the changed variable.
  qputenv("TZ", "<+03>-3");
  tzset();
  EXPECT_EQ(bubbleTime(QStringLiteral("2026-05-01T09:05:00Z")), QStringLiteral("1/5 12:05"));
  EXPECT_EQ(bubbleTime(QStringLiteral("2026-12-31T22:30:00.250Z")), QStringLiteral("1/1 01:30"));
  // Text that is not a time gives an empty string, so a bubble can be built from a letter whose
  // time is missing or unreadable.
  EXPECT_EQ(bubbleTime(QStringLiteral("yesterday")), QString());
  EXPECT_EQ(bubbleTime(QString()), QString());
  // A null array means the variable was not set, which differs from set but empty, so it is
  // removed instead of written back.
  if (before.isNull())
    qunsetenv("TZ");
  else
    qputenv("TZ", before);
  tzset();
}

// A letter marked as the player's carries the conversation's title, and the others are the owner's
// own. The last text comes from the last letter in the array. A null player drops the name from
// the title and turns the reply off.
TEST(OwnerConsoleModel, ConversationsBlocsAndTheLog) {
  const OwnerThreadView led =
      ownerThreadView(json::parse(R"({"id":"ARV","ar":"آرفيا","player":"سامر","unread":2,
    "letters":[{"id":1,"player":true,"text":"مرحبا","at":"x"},{"id":2,"player":false,"text":"أهلاً"},
               {"id":3,"player":true,"text":"سؤال"}]})")
                          .as_object());
  EXPECT_EQ(led.title, qtext("آرفيا · سامر"));
  EXPECT_TRUE(led.canReply);
  EXPECT_EQ(led.unread, 2);
  EXPECT_EQ(led.lastText, qtext("سؤال"));
  ASSERT_EQ(led.letters.size(), 3u);
  EXPECT_EQ(led.letters[0].title, qtext("آرفيا · سامر"));
  EXPECT_FALSE(led.letters[0].own);
  EXPECT_EQ(led.letters[1].title, qtext("أنت"));
  EXPECT_TRUE(led.letters[1].own);
  const OwnerThreadView orphan = ownerThreadView(
      json::parse(R"({"id":"BOR","ar":"بورا","player":null,"unread":0,"letters":[]})").as_object());
  EXPECT_EQ(orphan.title, qtext("بورا"));
  EXPECT_FALSE(orphan.canReply);

  const std::vector<OwnerBlocView> blocs = ownerBlocs(json::parse(R"([
    {"name":"الهادئ","leader":"بورا","members":[{}],"messages":[]},
    {"name":"الشمال","leader":"آرفيا","members":[{},{}],"messages":[
       {"country":"آرفيا","player":"سامر","text":"أول","at":"a"},
       {"country":"كالي","player":null,"text":"ثانٍ","reply":"أول","at":"b"}]}])")
                                                          .as_array());
  ASSERT_EQ(blocs.size(), 2u);
  // The input lists the bloc without messages first, so the expected order can only come from
  // sorting by message count. Messages inside a bloc are turned round too: the input runs from
  // oldest to newest.
  EXPECT_EQ(blocs[0].name, qtext("الشمال")) << "the most messages first";
  // Arabic has separate words for one and two, so two members and two messages are written without
  // a digit, while zero messages keeps its number.
  EXPECT_EQ(blocs[0].subtitle, qtext("القائد آرفيا · عضوان · رسالتان"));
  ASSERT_EQ(blocs[0].messages.size(), 2u);
  EXPECT_EQ(blocs[0].messages[0].title, qtext("كالي")) << "newest first";
  EXPECT_EQ(blocs[0].messages[0].quote, qtext("أول"));
  EXPECT_EQ(blocs[0].messages[1].title, qtext("آرفيا · سامر"));
  EXPECT_EQ(blocs[1].subtitle, qtext("القائد بورا · عضو واحد · 0 رسالة"));

  const std::vector<OwnerBubbleView> log = ownerLog(
      json::parse(R"([{"at":"2026-05-01T09:05:00Z","round":3,"what":"عفو"},{"round":2,"what":"منع"}])")
          .as_array());
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].title, qtext("الجولة 3"));
  EXPECT_EQ(log[0].text, qtext("عفو"));
  EXPECT_EQ(log[1].title, qtext("الجولة 2"));
}

// Scripts one official server with a small round: ARV is led and has an unread letter, KAL is led
// and muted, and BOR has no player but still has an old conversation. The answers stay as set
// until a test replaces them, so an accepted action does not change what the next load brings.
class OwnerConsoleTest : public OwnerScreensTest {
 protected:
  OwnerConsoleTest() {
    official.set("GET /admin/owner-summary", json::parse(R"({"round":3,"phase":"running","unread":1,
      "countries":[{"id":"ARV","ar":"آرفيا","player":"سامر"},{"id":"KAL","ar":"كالي","player":"ليلى"},
                   {"id":"BOR","ar":"بورا","player":null}],
      "mutes":[{"id":"KAL","ar":"كالي","player":"ليلى","hours":1.9,"owner":true}]})"));
    official.set("GET /admin/owner-inbox", json::parse(R"({"threads":[
      {"id":"ARV","ar":"آرفيا","player":"سامر","unread":1,"letters":[{"id":4,"player":true,"text":"متى تبدأ الحرب؟","at":"2026-05-01T09:05:00Z"}]},
      {"id":"BOR","ar":"بورا","player":null,"unread":0,"letters":[{"id":2,"player":true,"text":"قديمة"}]}]})"));
    official.set("GET /admin/bloc-chats", json::object{{"blocs", json::array{}}});
    official.set(
        "GET /admin/owner-log",
        json::parse(R"({"list":[{"at":"2026-05-01T09:05:00Z","round":3,"what":"عفو عن العقوبات"}]})"));
    for (const char* path :
         {"owner-read", "country-message", "country-money", "forum-mute", "sanctions/pardon"})
      official.set(std::string("POST /admin/") + path, json::object{{"ok", true}});
  }
  OwnerHomeScreen* open(std::vector<ServerEntry> servers = {}) {
    if (servers.empty()) servers = {{qtext("جولة 1"), official.address()}};
    auto* console = new OwnerHomeScreen(QStringLiteral("OWNERKEY"), std::move(servers));
    app.pages().push(console);
    // An error ends the wait as well, so a test whose first load fails is not held until the
    // cut-off.
    EXPECT_TRUE(waitUntil([&] { return console->summary() || console->error(); }));
    test::runFrame();
    return console;
  }
  std::size_t calls(const char* method, const char* path) const { return official.to(method, path).size(); }
  QStringList texts(const QString& name) {
    // Searches the top page alone and skips hidden labels, so neither a page underneath nor
    // widgets hidden on this one are counted.
    QStringList out;
    for (QLabel* l : top()->findChildren<QLabel*>(name))
      if (l->isVisible()) out << l->text();
    return out;
  }
  /// Waits for one more action to end.
  bool acted(OwnerHomeScreen* console, const std::function<void()>& step) {
    // The spy's `wait` counts signals that arrive after it begins, so the action has to finish in
    // the event loop, not inside `step` itself. Refused actions emit the signal too, so true means
    // ended, not accepted.
    QSignalSpy spy(console, &OwnerHomeScreen::acted);
    step();
    const bool got = spy.wait(10000);
    test::runFrame();
    return got;
  }
};

TEST_F(OwnerConsoleTest, TheFourLoadsFillTheTabsWithTheKey) {
  OwnerHomeScreen* console = open();
  for (const char* path :
       {"/admin/owner-summary", "/admin/owner-inbox", "/admin/bloc-chats", "/admin/owner-log"}) {
    const auto seen = official.to("GET", path);
    // Exactly one request per path, so a second load started while opening would fail here.
    ASSERT_EQ(seen.size(), 1u) << path;
    EXPECT_EQ(seen[0].headers.value("authorization"), QByteArray("Owner OWNERKEY")) << path;
  }
  EXPECT_FALSE(has(QStringLiteral("owner-servers"))) << "one server, no chips";
  EXPECT_EQ(find<QAbstractButton>(QStringLiteral("owner-tab-0"))->text(), qtext("الرسائل (1)"));
  EXPECT_EQ(texts(QStringLiteral("thread-title")), (QStringList{qtext("آرفيا · سامر"), qtext("بورا")}));
  // One label for two conversations: BOR has nothing unread and shows no count.
  EXPECT_EQ(texts(QStringLiteral("thread-unread")), QStringList{QStringLiteral("1")});

  click(QStringLiteral("owner-tab-1"));
  test::runFrame();
  EXPECT_EQ(labelText(QStringLiteral("owner-no-blocs")), qtext("لا تكتلات في هذه الجولة"));
  click(QStringLiteral("owner-tab-2"));
  test::runFrame();
  // BOR appears among the conversations but not here, because the country list needs a player.
  EXPECT_EQ(texts(QStringLiteral("country-title")),
            (QStringList{qtext("آرفيا · سامر"), qtext("كالي · ليلى")}));
  EXPECT_EQ(texts(QStringLiteral("country-mute")), QStringList{qtext("ممنوع من المنبر، متبقٍ 114 دقيقة")});
  click(QStringLiteral("owner-tab-3"));
  test::runFrame();
  EXPECT_EQ(texts(QStringLiteral("bubble-title")), QStringList{qtext("الجولة 3")});
  EXPECT_EQ(console->tab(), OwnerHomeScreen::log);
  // The key went out in the request headers, but it must not turn up in the messages collected
  // during the test.
  EXPECT_FALSE(messages.mention(QStringLiteral("OWNERKEY")));
}

TEST_F(OwnerConsoleTest, OpeningAConversationMarksOnlyUnreadOnesAndReloadsWhenItCloses) {
  OwnerHomeScreen* console = open();
  click(QStringLiteral("owner-thread-BOR"));
  ASSERT_TRUE(waitForTop<OwnerThread>());
  EXPECT_FALSE(has(QStringLiteral("owner-reply-row"))) << "no player, no reply";
  EXPECT_EQ(texts(QStringLiteral("bubble-text")), QStringList{ownWords(qtext("قديمة"))});
  // Created before the page is popped, since the pop starts the load it listens for.
  QSignalSpy loaded(console, &OwnerHomeScreen::loaded);
  app.pages().pop();
  ASSERT_TRUE(loaded.wait(10000));
  // BOR had no unread letters, so opening it sent no mark. The second summary request comes from
  // closing it, and the count below continues from there.
  EXPECT_EQ(calls("POST", "/admin/owner-read"), 0u);
  EXPECT_EQ(calls("GET", "/admin/owner-summary"), 2u) << "the closed conversation brings a quiet load";

  test::runFrame();
  click(QStringLiteral("owner-thread-ARV"));
  ASSERT_TRUE(waitForTop<OwnerThread>());
  // The third request follows the read mark, so once it is seen the mark has already been recorded
  // and can be checked without another wait.
  ASSERT_TRUE(waitUntil([&] { return calls("GET", "/admin/owner-summary") == 3; }))
      << "the read mark's reload";
  const auto marks = official.to("POST", "/admin/owner-read");
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(bodyOf(marks[0]), (json::object{{"country", "ARV"}}));
}

// A player's Latin words read left to right inside the Arabic bubble: the full stop ends the sentence
// instead of standing before it.
TEST_F(OwnerConsoleTest, APlayersLatinWordsKeepTheirFullStopAtTheirEnd) {
  // Replaces the fixture's inbox before the console opens, so the first load already brings these
  // letters.
  official.set("GET /admin/owner-inbox", json::parse(R"({"threads":[
      {"id":"ARV","ar":"آرفيا","player":"سامر","unread":0,"letters":[
        {"id":5,"player":true,"text":"See you in round 3."},{"id":6,"player":true,"text":"OK. شكراً"}]}]})"));
  open();
  click(QStringLiteral("owner-thread-ARV"));
  ASSERT_TRUE(waitForTop<OwnerThread>());
  QStringList seen;
  // `seenText` is compared instead of the label's own text because the stored string is the same
  // whichever way the line is laid out. The second letter mixes both scripts, and its Latin part
  // must still come first with its full stop after it.
  for (QLabel* l : top()->findChildren<QLabel*>(QStringLiteral("bubble-text")))
    if (l->isVisible()) seen << test::seenText(l);
  ASSERT_EQ(seen.size(), 2) << seen.join(u'|').toStdString();
  EXPECT_EQ(seen[0], QStringLiteral("See you in round 3.")) << seen[0].toStdString();
  EXPECT_TRUE(seen[1].startsWith(QStringLiteral("OK. "))) << seen[1].toStdString();
}

TEST_F(OwnerConsoleTest, AReplyJoinsTheConversationOnlyWhenTheServerTookIt) {
  open();
  click(QStringLiteral("owner-thread-ARV"));
  auto* thread = waitForTop<OwnerThread>();
  ASSERT_TRUE(thread);
  auto* field = find<QPlainTextEdit>(QStringLiteral("owner-reply-field"));
  // The spaces around the words are there to show that the body sent below is trimmed.
  field->setPlainText(qtext("  قريباً  "));
  // The same spy serves both sends: the signal marks the end of a send, whether the server took it
  // or refused it.
  QSignalSpy sent(thread, &OwnerThread::sent);
  click(QStringLiteral("owner-reply-send"));
  ASSERT_TRUE(sent.wait(10000));
  test::runFrame();
  const auto letters = official.to("POST", "/admin/country-message");
  ASSERT_EQ(letters.size(), 1u);
  EXPECT_EQ(bodyOf(letters[0]), (json::object{{"country", "ARV"}, {"text", "قريباً"}}));
  EXPECT_EQ(toastText(), qtext("أُرسل الرد"));
  ASSERT_EQ(thread->replies().size(), 1u);
  EXPECT_TRUE(thread->replies()[0].own);
  EXPECT_EQ(texts(QStringLiteral("bubble-text")).last(), ownWords(qtext("قريباً")));
  EXPECT_TRUE(field->toPlainText().isEmpty());

  // A refusal shows the server's own words as an error and adds no bubble. The typed text stays in
  // the field, so the owner can send it again without writing it anew.
  official.set("POST /admin/country-message", json::object{{"error", "لا يقود هذه الدولة لاعب الآن"}}, 409);
  field->setPlainText(qtext("هل أنت هنا؟"));
  click(QStringLiteral("owner-reply-send"));
  ASSERT_TRUE(sent.wait(10000));
  test::runFrame();
  EXPECT_EQ(toastText(), qtext("لا يقود هذه الدولة لاعب الآن"));
  ASSERT_TRUE(currentToast());
  EXPECT_TRUE(currentToast()->error());
  EXPECT_EQ(thread->replies().size(), 1u);
  EXPECT_EQ(field->toPlainText(), qtext("هل أنت هنا؟"));
}

TEST_F(OwnerConsoleTest, TheCountryMenuRunsTheOwnersActions) {
  OwnerHomeScreen* console = open();
  console->showTab(OwnerHomeScreen::countries);
  test::runFrame();
  // Answers the menus and confirmations in place of a person. A number picks a menu entry by
  // position, here 0 for the letter and 1 for the mute, and a boolean answers a confirmation. The
  // letter, mute and money forms are real widgets and are driven by clicks.
  test::ScriptedDialogs dialogs;

  // A letter in the leader's name of the administration.
  dialogs.answers = {0};
  click(QStringLiteral("owner-country-ARV"));
  ASSERT_EQ(dialogs.asked, QStringList{qtext("آرفيا (سامر)")});
  ASSERT_TRUE(waitUntil([&] { return has(QStringLiteral("owner-letter-field")); }));
  find<QPlainTextEdit>(QStringLiteral("owner-letter-field"))->setPlainText(qtext(" التزم بالهدنة "));
  ASSERT_TRUE(acted(console, [&] { click(QStringLiteral("owner-letter-send")); }));
  EXPECT_EQ(bodyOf(official.to("POST", "/admin/country-message").back()),
            (json::object{{"country", "ARV"}, {"text", "التزم بالهدنة"}}));
  EXPECT_EQ(toastText(), qtext("وصلت الرسالة"));

  // A mute of 48 hours with a reason.
  dialogs.answers = {1};
  click(QStringLiteral("owner-country-ARV"));
  ASSERT_TRUE(waitUntil([&] { return has(QStringLiteral("owner-mute-dialog")); }));
  auto* dialog = find<MuteDialog>(QStringLiteral("owner-mute-dialog"));
  // Read before another duration is clicked, so it shows the starting choice; 48 below then proves
  // that the click changes it.
  EXPECT_EQ(dialog->hours(), 24);
  click(QStringLiteral("owner-mute-48"));
  find<QLineEdit>(QStringLiteral("owner-mute-reason"))->setText(qtext(" شتائم "));
  ASSERT_TRUE(acted(console, [&] { click(QStringLiteral("owner-mute-go")); }));
  EXPECT_EQ(bodyOf(official.to("POST", "/admin/forum-mute").back()),
            (json::object{{"country", "ARV"}, {"hours", 48}, {"reason", "شتائم"}}));
  EXPECT_EQ(toastText(), qtext("مُنع من المنبر"));

  // The muted country's entry lifts the mute at once.
  dialogs.answers = {1};
  // KAL is muted in the scripted summary, so the same menu position now lifts the mute, with no
  // form in between. Lifting is sent as a mute of 0 hours without a reason.
  ASSERT_TRUE(acted(console, [&] { click(QStringLiteral("owner-country-KAL")); }));
  EXPECT_EQ(bodyOf(official.to("POST", "/admin/forum-mute").back()),
            (json::object{{"country", "KAL"}, {"hours", 0}}));
  EXPECT_EQ(toastText(), qtext("رُفع المنع"));

  // The pardon asks first; stepping back sends nothing.
  dialogs.answers = {false, true};
  click(QStringLiteral("owner-pardon"));
  EXPECT_EQ(calls("POST", "/admin/sanctions/pardon"), 0u);
  ASSERT_TRUE(acted(console, [&] { click(QStringLiteral("owner-pardon")); }));
  ASSERT_EQ(dialogs.confirms.size(), 2u);
  EXPECT_EQ(dialogs.confirms[1].title, qtext("عفو عن العقوبات"));
  EXPECT_EQ(dialogs.confirms[1].accept, qtext("نفّذ"));
  EXPECT_EQ(dialogs.confirms[1].cancel, qtext("تراجع"));
  EXPECT_EQ(calls("POST", "/admin/sanctions/pardon"), 1u);
  EXPECT_EQ(toastText(), qtext("تم العفو"));

  // A refused action shows the server's text as an error toast.
  official.set("POST /admin/forum-mute", json::object{{"error", "الدولة غير موجودة"}}, 404);
  dialogs.answers = {1};
  // The summary still lists KAL's mute, as the scripted answer did not change when it was lifted
  // above, so position 1 lifts it again and this time meets the refusal.
  ASSERT_TRUE(acted(console, [&] { click(QStringLiteral("owner-country-KAL")); }));
  EXPECT_EQ(toastText(), qtext("الدولة غير موجودة"));
  EXPECT_TRUE(currentToast()->error());
}

TEST_F(OwnerConsoleTest, TheMoneyDialogSendsMillionsAndStaysForANonGift) {
  OwnerHomeScreen* console = open();
  console->showTab(OwnerHomeScreen::countries);
  test::runFrame();
  test::ScriptedDialogs dialogs;
  dialogs.answers = {2};
  click(QStringLiteral("owner-country-ARV"));
  ASSERT_TRUE(waitUntil([&] { return has(QStringLiteral("owner-money-dialog")); }));
  auto* dialog = find<DialogRoute>(QStringLiteral("owner-money-dialog"));
  auto* amount = find<QLineEdit>(QStringLiteral("owner-money-amount"));
  auto* unit = find<QComboBox>(QStringLiteral("owner-money-unit"));
  EXPECT_EQ(amount->text(), QStringLiteral("1"));
  EXPECT_EQ(unit->currentText(), qtext("تريليون $"));
  // The unit is still the trillion, so "2e6" would be 2000000 × 1000000 = 2e12, above the bound,
  // besides being in exponent notation. None of these may close the dialog or reach the server.
  for (const char* typed : {"0", "-1", "abc", "inf", "2e6"}) {
    amount->setText(QString::fromLatin1(typed));
    click(QStringLiteral("owner-money-go"));
    test::runFrame();
    EXPECT_FALSE(dialog->closed()) << typed;
  }
  EXPECT_EQ(calls("POST", "/admin/country-money"), 0u);
  amount->setText(QStringLiteral("2.5"));
  // The second unit is worth 1000 millions, so 2.5 is sent as 2.5 × 1000 = 2500.
  unit->setCurrentIndex(1);
  ASSERT_TRUE(acted(console, [&] { click(QStringLiteral("owner-money-go")); }));
  EXPECT_EQ(bodyOf(official.to("POST", "/admin/country-money").back()),
            (json::object{{"country", "ARV"}, {"amount", 2500}}));
  EXPECT_EQ(toastText(), qtext("وصلت الهدية"));
}

TEST_F(OwnerConsoleTest, AFailedLoadKeepsTheTabsAQuietOneSaysNothingAndTheTimerStopsOnClose) {
  OwnerHomeScreen* console = open();
  EXPECT_TRUE(console->reloading());
  // One of the four loads failing is enough to make the whole load count as failed.
  official.set("GET /admin/bloc-chats", json::object{{"error", "رمز المالك غير صحيح"}}, 403);
  QSignalSpy loaded(console, &OwnerHomeScreen::loaded);
  // Time here is the fixture's clock, so one full period passes without waiting and the reload
  // timer fires.
  clock.advance(kOwnerReloadMs);
  ASSERT_TRUE(loaded.wait(10000));
  test::runFrame();
  // `loaded` is emitted for a failed load too, so the wait above proves only that the load ended.
  // The second summary request shows that it really ran.
  EXPECT_FALSE(console->error()) << "the periodic load is quiet";
  EXPECT_EQ(calls("GET", "/admin/owner-summary"), 2u);

  // The same refusal, but asked for by hand, so this time the error line appears. What was loaded
  // before stays on screen beside it.
  click(QStringLiteral("owner-refresh"));
  ASSERT_TRUE(loaded.wait(10000));
  test::runFrame();
  EXPECT_EQ(labelText(QStringLiteral("owner-error")), qtext("رمز المالك غير صحيح"));
  EXPECT_EQ(texts(QStringLiteral("thread-title")).size(), 2) << "the tabs stay";

  official.set("GET /admin/bloc-chats", json::object{{"blocs", json::array{}}});
  // The load that clears the error is a periodic one: being quiet holds back new errors but does
  // not leave an old one standing.
  clock.advance(kOwnerReloadMs);
  ASSERT_TRUE(loaded.wait(10000));
  test::runFrame();
  EXPECT_FALSE(has(QStringLiteral("owner-error"))) << "a load that succeeds clears the line";

  app.pages().pop();
  test::runFrame();
  // A popped page may be deleted later, so the deletes are run before the count is taken; what
  // follows then tests a console that is gone.
  test::runDeferredDeletes();
  const std::size_t before = calls("GET", "/admin/owner-summary");
  // Three periods, so a timer that was still running would have had several chances to ask again.
  clock.advance(3 * kOwnerReloadMs);
  test::runFrame();
  EXPECT_EQ(clock.pendingTimers(), 0);
  EXPECT_EQ(calls("GET", "/admin/owner-summary"), before);
}

// Three servers are used: one that answers, one that holds its answers until told, and one with
// nothing unread. The held one makes the order certain: its load is left unfinished, another
// server is chosen and loaded, and the late answers come afterwards.
TEST_F(OwnerConsoleTest, ChoosingAServerClearsAndLoadsItAndDropsTheLeftServersAnswers) {
  test::HeldServer slow;
  test::ScriptedRoundServer second;
  second.set("GET /admin/owner-summary", json::object{{"unread", 0}, {"countries", json::array{}}});
  for (const char* path : {"GET /admin/owner-inbox", "GET /admin/bloc-chats", "GET /admin/owner-log"})
    second.set(path,
               json::object{{"threads", json::array{}}, {"blocs", json::array{}}, {"list", json::array{}}});
  OwnerHomeScreen* console = open({{qtext("الأول"), official.address()},
                                   {qtext("البطيء"), slow.address()},
                                   {qtext("الثاني"), second.address()}});
  EXPECT_TRUE(has(QStringLiteral("owner-server-2")));
  click(QStringLiteral("owner-server-1"));
  test::runFrame();
  // The first server's summary is dropped as soon as another is chosen, so its rows are never
  // shown under the new server's name.
  EXPECT_FALSE(console->summary());
  EXPECT_TRUE(has(QStringLiteral("owner-spinner")));
  // All four requests must be waiting before the server is left, otherwise the release below would
  // not answer a complete load.
  ASSERT_TRUE(waitUntil([&] { return slow.held() == 4; }));
  QSignalSpy loaded(console, &OwnerHomeScreen::loaded);
  click(QStringLiteral("owner-server-2"));
  ASSERT_TRUE(loaded.wait(10000));
  test::runFrame();
  EXPECT_EQ(console->current(), 2u);
  EXPECT_EQ(find<QAbstractButton>(QStringLiteral("owner-tab-0"))->text(), qtext("الرسائل"));
  // The late summary carries 9 unread letters, so if it were taken the tab would read 9 instead of
  // the bare word.
  slow.release(json::parse(R"({"unread":9,"threads":[],"blocs":[],"list":[],"countries":[]})"));
  // The abandoned load still emits `loaded` when it ends, which gives the test a point after which
  // the label can be checked.
  ASSERT_TRUE(loaded.wait(10000)) << "the left server's load ends";
  test::runFrame();
  EXPECT_EQ(find<QAbstractButton>(QStringLiteral("owner-tab-0"))->text(), qtext("الرسائل"));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
