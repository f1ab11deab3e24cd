// The letters centre on the fixture world: the inbox's rows in both modes,
// clearing a conversation, the administration mail and the country picker,
// as view models and as widgets found by their names.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "core/qt_text.h"
#include "features/country/letters_sheet.h"
#include "features/country/letters_thread.h"
#include "features/country/letters_views.h"
#include "game/guidance_fixture.h"
#include "game/letters_markers.h"
#include "support/scripted_dialogs.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/link_copy.h"
#include "ui/widgets.h"

#include "engine/commands/game_command.h"
#include "engine/politics/names.h"
#include "rules/era.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// The day equals the id, so a higher id is also a later letter and the expected dates can be read
// off the ids. Without a bloc the letter is personal or a forum post, depending on `to`.
LeaderMessage lettersLetter(std::int64_t id, std::int64_t from, std::int64_t to, const char* text = "نص",
                            std::optional<std::string> bloc = std::nullopt) {
  LeaderMessage m;
  m.id = id;
  m.day = id;
  m.from = from;
  m.to = to;
  m.text = text;
  m.bloc = std::move(bloc);
  return m;
}

// The members keep the order given, and the player's own index has to be among them for the bloc
// to show in the inbox.
Bloc lettersBloc(const char* id, const char* name, std::vector<std::int64_t> members) {
  Bloc b;
  b.id = id;
  b.name = name;
  b.kind = "military";
  b.members = std::move(members);
  return b;
}

// Expected names are read from the state under test, so the fixture's countries can be renamed
// without touching the cases.
QString lettersName(const GameState& s, int c) {
  return QString::fromStdString(s.nameOf(c));
}

// The cases run on two levels: view models computed directly from a controller's state, and
// widgets looked up by object name in open sheets. Navigation is recorded by the fixture's
// navigator, so a tap can be checked by its request. Loops over cases open a new controller for
// each one and reset it before the next.
class LettersSheetTest : public test::GuidanceTest {
 protected:
  // Dialogs are closed before the base class takes down the controller and window they were opened
  // over.
  void TearDown() override {
    for (DialogRoute* d : app.findChildren<DialogRoute*>()) d->close();
    test::GuidanceTest::TearDown();
  }
  /// The controller online, linked to `session`.
  GameController& online(GameState state, test::FakeOnlineSession& session) {
    // The mode is set before open() takes the state over, so the controller is online from its
    // first moment.
    state.settings.online = true;
    GameController& c = open(std::move(state));
    // The session is linked by address and belongs to the test. It has to outlive its use by the
    // controller, which is why the loops reset the controller at the end of a pass.
    c.online().setSession(&session);
    return c;
  }
  // Takes the last sheet found under the window, the newest when one lies over another, or null
  // when none is open.
  SheetRoute* topSheet() {
    const QList<SheetRoute*> sheets = app.findChildren<SheetRoute*>();
    return sheets.isEmpty() ? nullptr : sheets.back();
  }
  // Removed rows and closed sheets can stay findable until their deferred deletion runs, so
  // lookups and checks for absence come after this.
  void settle() {
    runFrame();
    runDeferredDeletes();
  }
};

// ---- The inbox's model ---------------------------------------------------------------------------

TEST_F(LettersSheetTest, TheInboxViewInBothModes) {
  const int me = country::arvand, b = country::baltora, k = country::kestria, s4 = country::sundar;
  // `set` shapes the fixture state before the controller opens and may be empty. `check` also
  // receives the state, because some expected names and dates are derived from it.
  struct Case {
    const char* name;
    bool online;
    std::optional<RoundInfo> round;
    std::function<void(GameState&)> set;
    std::function<void(const GameState&, const InboxView&)> check;
  };
  const Case cases[] = {
      {"offline and empty: the offline intro, the forum row, the hint",
       false,
       std::nullopt,
       {},
       [](const GameState&, const InboxView& v) {
         EXPECT_EQ(v.intro, qtext(kLettersIntroOffline));
         EXPECT_EQ(v.forumPreview, qtext(kForumPreviewEmpty));
         EXPECT_EQ(v.forumBadge, 0);
         EXPECT_TRUE(v.blocs.empty());
         EXPECT_FALSE(v.announce);
         EXPECT_FALSE(v.admin);
         // The hint stands for having no correspondents yet, so it shows here with no letters at
         // all.
         EXPECT_TRUE(v.hint);
         EXPECT_TRUE(v.rows.empty());
       }},
      {"online without round information: the announcement and the administration row",
       true,
       std::nullopt,
       {},
       [](const GameState&, const InboxView& v) {
         EXPECT_EQ(v.intro, qtext(kLettersIntroOnline));
         EXPECT_TRUE(v.announce);
         ASSERT_TRUE(v.admin);
         EXPECT_EQ(v.admin->subtitle, qtext(kAdminInvite));
         // The administration row holds just its invitation here. An invitation is not a letter,
         // so the hint stays beside it.
         EXPECT_TRUE(v.hint);
       }},
      {"a round without gold has no announcement",
       true,
       RoundInfo{.id = 3, .ng = true},
       {},
       [](const GameState&, const InboxView& v) {
         // `ng` takes away the announcement alone; the administration row follows from being
         // online.
         EXPECT_FALSE(v.announce);
         EXPECT_TRUE(v.admin);
       }},
      {"offline, a letter of the mailbox brings the administration row and ends the hint", false,
       std::nullopt,
       [](GameState& s) {
         // One letter addressed to the player is enough to bring the row in offline play. It did
         // not come from the player, so it also counts as unread.
         s.adminLetters.push_back({.id = 2, .to = s.player, .text = "ردنا", .fromPlayer = false});
       },
       [](const GameState&, const InboxView& v) {
         ASSERT_TRUE(v.admin);
         EXPECT_EQ(v.admin->subtitle, QStringLiteral("ردنا"));
         EXPECT_EQ(v.admin->badge, 1);
         EXPECT_FALSE(v.hint);
       }},
      {"offline, another country's mail shows nothing", false, std::nullopt,
       [b](GameState& s) { s.adminLetters.push_back({.id = 2, .to = b, .text = "لغيرك"}); },
       [](const GameState&, const InboxView& v) {
         // The letter's `to` is another country, so it neither brings the row nor ends the hint.
         EXPECT_FALSE(v.admin);
         EXPECT_TRUE(v.hint);
       }},
      {"the forum row previews the newest post of a sender not muted", false, std::nullopt,
       [b, k](GameState& s) {
         // Letter 5 is the newest but its sender is muted, so the preview falls back to letter 4.
         // The badge leaves out letters 3 and 5 for the same reason, which makes it 1 and not 3.
         s.messages = {lettersLetter(3, b, kWorldChannel, "أولى"),
                       lettersLetter(4, k, kWorldChannel, "ثانية"),
                       lettersLetter(5, b, kWorldChannel, "مكتومة")};
         s.stats.insertOrAssign(muteKey(b), 1.0);
       },
       [k](const GameState& s, const InboxView& v) {
         // The escapes are Unicode's directional isolates. They keep the direction of the writer's
         // words from reordering the name and colon before them.
         EXPECT_EQ(v.forumPreview, lettersName(s, k) + QStringLiteral(": \u2068ثانية\u2069"));
         EXPECT_EQ(v.forumBadge, 1);
         EXPECT_TRUE(v.hint);  // forum posts make no correspondents
       }},
      {"an owner's post previews under his title", false, std::nullopt,
       [](GameState& s) { s.messages = {lettersLetter(3, kOwnerSender, kWorldChannel, "صيانة الليلة")}; },
       [](const GameState&, const InboxView& v) {
         EXPECT_EQ(v.forumPreview, QStringLiteral("مطور اللعبة: \u2068صيانة الليلة\u2069"));
       }},
      {"a moderator's post previews under his name, not as the owner's", false, std::nullopt,
       [](GameState& s) {
         s.messages = {lettersLetter(3, kOwnerSender, kWorldChannel, "Admin Sami: تنبيه للجميع")};
       },
       [](const GameState&, const InboxView& v) {
         // The post has the owner's sender id, and just the opening of its text tells a
         // moderator's from his. That opening is taken apart: the name moves into the title and is
         // gone from the previewed words.
         EXPECT_EQ(v.forumPreview, QStringLiteral("\u2068Sami\u2069 · مشرف زنتار: \u2068تنبيه للجميع\u2069"));
       }},
      {"bloc rows for the player's blocs in the world's order", false, std::nullopt,
       [me, b, k, s4](GameState& s) {
         // The bloc b9 lacks the player and is dropped. The other two stay in the order of
         // `blocs`, b2 before b1, which shows that they are not sorted by id.
         s.blocs = {lettersBloc("b2", "الجنوب", {k, me}), lettersBloc("b9", "الغرب", {b, s4}),
                    lettersBloc("b1", "الشمال", {b, me, k})};
         s.messages = {lettersLetter(3, b, kBlocChannel, "خطة", "b1"),
                       lettersLetter(4, me, kBlocChannel, "موافق", "b1")};
       },
       [](const GameState&, const InboxView& v) {
         ASSERT_EQ(v.blocs.size(), 2u);
         EXPECT_EQ(v.blocs[0].bloc, "b2");
         EXPECT_EQ(v.blocs[0].title, QStringLiteral("محادثة التكتل: الجنوب"));
         EXPECT_EQ(v.blocs[0].subtitle, QStringLiteral("لأعضاء التكتل فقط (2)"));
         EXPECT_EQ(v.blocs[0].badge, 0);
         EXPECT_EQ(v.blocs[1].bloc, "b1");
         EXPECT_EQ(v.blocs[1].subtitle, QStringLiteral("لأعضاء التكتل فقط (3)"));
         // Two letters went to b1, but one is the player's own, so one is unread. The member
         // counts in the subtitles do include the player: three for b1, two for b2.
         EXPECT_EQ(v.blocs[1].badge, 1);
       }},
      {"rows: most recent first, own letters marked, cleared conversations left out", false, std::nullopt,
       [me, b, k, s4](GameState& s) {
         // By newest letter the rows are k (7) and then b (6). The only letter of s4 is 4, and its
         // cleared mark is 4, so it has no row. Letters of k up to 5 are seen, which leaves 7
         // unread.
         s.messages = {lettersLetter(3, b, me, "من بلتورا"), lettersLetter(4, s4, me, "ممحوة"),
                       lettersLetter(5, k, me, "من كستريا"), lettersLetter(6, me, b, "ردي على بلتورا"),
                       lettersLetter(7, k, me, "ثانية")};
         s.stats.insertOrAssign(clearedKey(s4), 4);
         s.stats.insertOrAssign(seenKey(k), 5);
       },
       [b, k](const GameState& s, const InboxView& v) {
         EXPECT_FALSE(v.hint);
         ASSERT_EQ(v.rows.size(), 2u);
         EXPECT_EQ(v.rows[0].country, k);
         EXPECT_EQ(v.rows[0].name, lettersName(s, k));
         EXPECT_EQ(v.rows[0].text, QStringLiteral("\u2068ثانية\u2069"));
         EXPECT_EQ(v.rows[0].unread, 1);
         EXPECT_EQ(v.rows[1].country, b);
         // The writer's words in an isolate of their own, after our "أنت: ".
         EXPECT_EQ(v.rows[1].text, QStringLiteral("أنت: \u2068ردي على بلتورا\u2069"));
         // Letter 3 is still unread although the player wrote letter 6 after it: replying does not
         // mark the exchange as seen, and own letters are not counted.
         EXPECT_EQ(v.rows[1].unread, 1);
         // The date belongs to the latest letter of either side, here the player's own letter 6,
         // not to the last one received.
         EXPECT_EQ(v.rows[1].date, Fmt::date(dateOfDay(s.era, 6)));
         EXPECT_FALSE(v.rows[0].playerTag);
       }},
      {"only correspondents whose letters were all cleared: no row and no hint", false, std::nullopt,
       [me, b](GameState& s) {
         s.messages = {lettersLetter(3, b, me)};
         // The mark equals the letter's id, so clearing includes the letter it names. The cleared
         // letter still makes its sender a correspondent, which keeps the hint away.
         s.stats.insertOrAssign(clearedKey(b), 3);
       },
       [](const GameState&, const InboxView& v) {
         EXPECT_TRUE(v.rows.empty());
         EXPECT_FALSE(v.hint);
       }},
      {"online, a person's country carries the player tag", true, RoundInfo{.id = 3},
       [me, b, k](GameState& s) {
         s.messages = {lettersLetter(3, b, me), lettersLetter(4, k, me)};
         // The player's own country is in the list too. Of the two correspondents just b is a
         // person, and its letter 3 puts it below k's letter 4.
         s.players = {me, b};
       },
       [b](const GameState&, const InboxView& v) {
         ASSERT_EQ(v.rows.size(), 2u);
         EXPECT_FALSE(v.rows[0].playerTag);
         EXPECT_EQ(v.rows[1].country, b);
         EXPECT_TRUE(v.rows[1].playerTag);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameState s = fixtureState();
    if (k.set) k.set(s);
    // Declared before the controller is opened and left unused in the offline cases. It lives for
    // one pass, so the controller is reset before the pass ends.
    test::FakeOnlineSession session;
    session.info = k.round;
    GameController& c = k.online ? online(std::move(s), session) : open(std::move(s));
    k.check(c.state(), inboxView(c));
    controller.reset();
  }
}

// ---- Clearing a conversation ---------------------------------------------------------------------

TEST_F(LettersSheetTest, ClearingAsksAndHidesTheWholeExchangeOnlyOnYes) {
  const int me = country::arvand, b = country::baltora;
  // An invalid QVariant stands for a dialog closed without an answer, which has to count as a no.
  // `cleared` is what the callback should report, and it differs from the answer when there is
  // nothing to clear.
  struct Case {
    const char* name;
    QVariant answer;
    bool exchange;
    bool cleared;
  };
  const Case cases[] = {
      {"yes", true, true, true},
      {"no", false, true, false},
      {"dismissed", QVariant(), true, false},
      {"an empty exchange", true, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameState s = fixtureState();
    // The exchange with b ends with the player's own letter 8, so the mark must take in both
    // directions. Letter 9 from another country must survive.
    if (k.exchange)
      s.messages = {lettersLetter(3, b, me), lettersLetter(5, b, me), lettersLetter(8, me, b, "آخر ما كتبت"),
                    lettersLetter(9, country::kestria, me)};
    GameController& c = open(std::move(s));
    const int before = unreadLetters(c);
    // A refusal must leave no trace, not even a key with an old value, so the number of stats is
    // compared as well.
    const std::size_t statsBefore = c.state().stats.size();
    // The spy is attached after open(), so signals from the opening are not counted.
    QSignalSpy changed(&c, &GameController::changed);
    test::ScriptedDialogs dialogs;
    dialogs.answers = {k.answer};
    // Empty until the callback runs, which tells a callback that did not come from one that
    // reported false.
    std::optional<bool> done;
    clearConversation(page, c, b, [&done](bool cleared) { done = cleared; });
    // The question is asked once in each case, also for the empty exchange.
    ASSERT_EQ(dialogs.confirms.size(), 1u);
    const ConfirmAsk& ask = dialogs.confirms.front();
    EXPECT_EQ(ask.title, QStringLiteral("حذف المحادثة مع ") + lettersName(c.state(), b));
    EXPECT_EQ(
        ask.text,
        QStringLiteral("تُحذف الرسائل من عندك فقط، وتبقى عند الطرف الآخر. ما يصلك بعد الآن يظهر من جديد."));
    EXPECT_EQ(ask.cancel, QStringLiteral("تراجع"));
    EXPECT_EQ(ask.accept, QStringLiteral("احذف"));
    EXPECT_EQ(ask.acceptColor, QColor::fromRgba(Kit::red));
    ASSERT_TRUE(done);
    EXPECT_EQ(*done, k.cleared);
    if (k.cleared) {
      // The keys are spelled out here, not built by clearedKey() and seenKey(), so a change to
      // their stored form fails the test. The 1 is the country's index, and 8 is the newest letter
      // of the exchange.
      EXPECT_EQ(c.state().stat("mclr_1"), 8);
      EXPECT_EQ(c.state().stat("ms_1"), 8);
      // Two marks are written, but listeners hear of them in one signal.
      EXPECT_EQ(changed.count(), 1);
      // Letters 3 and 5 were unread; the player's letter 8 was not counted and the letter from the
      // third country still is.
      EXPECT_EQ(unreadLetters(c), before - 2);
      EXPECT_TRUE(inboxView(c).rows.size() == 1 && inboxView(c).rows[0].country == country::kestria);
      // The next letter brings the row back with one unread.
      c.stateForTests().messages.push_back(lettersLetter(c.stateForTests().newId() + 20, b, me, "جديدة"));
      // The view is computed afresh from the state, so no refresh is needed. The new letter's id
      // lies beyond both marks of 8 and beyond letter 9, so its row returns and comes first.
      const InboxView after = inboxView(c);
      ASSERT_EQ(after.rows.size(), 2u);
      EXPECT_EQ(after.rows[0].country, b);
      EXPECT_EQ(after.rows[0].unread, 1);
    } else {
      EXPECT_EQ(c.state().stats.size(), statsBefore);
      EXPECT_EQ(changed.count(), 0);
      EXPECT_EQ(unreadLetters(c), before);
    }
    controller.reset();
  }
}

// ---- The inbox's widgets -------------------------------------------------------------------------

TEST_F(LettersSheetTest, TheInboxControlsOpenWhatTheySay) {
  const int me = country::arvand, b = country::baltora;
  GameState s = fixtureState();
  s.blocs = {lettersBloc("b1", "الشمال", {b, me})};
  s.messages = {lettersLetter(3, b, me, "مرحباً"),
                lettersLetter(4, country::kestria, kWorldChannel, "للجميع")};
  test::FakeOnlineSession session;
  GameController& c = online(std::move(s), session);
  // The sheet is opened directly, while what its controls ask for goes to the recording navigator.
  // No second sheet appears, so the pointer taken below stays the right one through the clicks.
  showLetters(page, c);
  settle();
  SheetRoute* sheet = topSheet();
  ASSERT_NE(sheet, nullptr);
  // The two badges exist because the fixture holds an unread forum post and an unread personal
  // letter, neither written by the player.
  for (const char* name : {"letters-new", "letters-world", "letters-bloc-b1", "letters-row-1",
                           "letters-announce", "admin-row", "letters-world-badge", "letters-row-1-badge"})
    EXPECT_NE(findByName(sheet, QString::fromLatin1(name)), nullptr) << name;
  auto* preview = findByName<LineText>(sheet, QStringLiteral("letters-world-preview"));
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->text(),
            lettersName(c.state(), country::kestria) + QStringLiteral(": \u2068للجميع\u2069"));

  auto click = [&](const char* name) {
    QWidget* w = findByName(sheet, QString::fromLatin1(name));
    ASSERT_NE(w, nullptr) << name;
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(10, 10));
    settle();
  };
  click("letters-world");
  EXPECT_EQ(navigator.requests.back().name, ShowWorldChat::name);
  click("letters-bloc-b1");
  EXPECT_EQ(navigator.last<ShowLetters>().bloc, std::optional<std::string>("b1"));
  click("letters-row-1");
  EXPECT_EQ(navigator.last<ShowLetters>().country, std::optional<std::int64_t>(b));
  click("letters-announce");
  EXPECT_EQ(navigator.requests.back().name, ShowAnnounceDialog::name);
  click("letters-new");
  EXPECT_EQ(navigator.last<PickCountry>().title, QStringLiteral("لمن تكتب؟"));
  // The request's position is kept because completing it adds another request behind it, and the
  // same one is completed a second time below.
  const std::size_t picked = navigator.requests.size() - 1;
  navigator.complete<PickCountry>(picked, std::optional<std::int64_t>(country::sundar));
  EXPECT_EQ(navigator.last<ShowLetters>().country, std::optional<std::int64_t>(country::sundar));
  const std::size_t requests = navigator.requests.size();
  // The picker's request is completed again, now with no country. The count of requests taken just
  // before shows that nothing was added.
  navigator.complete<PickCountry>(picked, std::optional<std::int64_t>());
  EXPECT_EQ(navigator.requests.size(), requests);  // none chosen: nothing opens

  // A long press on a row asks to clear it; the inbox follows the answer live.
  {
    test::ScriptedDialogs dialogs;
    dialogs.answers = {true};
    auto* row = findByName(sheet, QStringLiteral("letters-row-1"));
    QTest::mousePress(row, Qt::LeftButton, {}, QPoint(10, 10));
    // The hold is measured on the fixture's clock, so moving it forward by the full hold time
    // stands in for waiting. It has to happen between press and release.
    clock.advance(HoldCard::kHoldMs);
    QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(10, 10));
    settle();
    // Comparing the whole list also shows that one hold asks once.
    EXPECT_EQ(dialogs.asked, QStringList{QStringLiteral("حذف المحادثة مع ") + lettersName(c.state(), b)});
  }
  EXPECT_TRUE(sheet->findChildren<QWidget*>(QStringLiteral("letters-row-1")).isEmpty());
  EXPECT_TRUE(
      sheet->findChildren<QWidget*>(QStringLiteral("letters-hint")).isEmpty());  // still a correspondent
  // Letter 40 lies beyond the cleared mark of 3. It is put straight into the state, so the open
  // sheet learns of it through refresh().
  c.stateForTests().messages.push_back(lettersLetter(40, b, me, "عدت"));
  c.refresh();
  settle();
  EXPECT_NE(findByName(sheet, QStringLiteral("letters-row-1-badge")), nullptr);
}

// The absent widgets are looked for by name in the whole sheet, so they must not exist, rather
// than merely be hidden. The forum row is there offline too, without its badge as there are no
// posts.
TEST_F(LettersSheetTest, TheOfflineInboxHasNoAnnouncementNorAdministrationRowAndShowsTheHint) {
  GameController& c = open(fixtureState());
  showLetters(page, c);
  settle();
  SheetRoute* sheet = topSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_NE(findByName(sheet, QStringLiteral("letters-hint")), nullptr);
  EXPECT_NE(findByName(sheet, QStringLiteral("letters-world")), nullptr);
  for (const char* absent : {"letters-announce", "admin-row", "letters-world-badge"})
    EXPECT_TRUE(sheet->findChildren<QWidget*>(QString::fromLatin1(absent)).isEmpty()) << absent;
}

TEST_F(LettersSheetTest, ConversationsOpenInSheetsTitledForTheirKind) {
  GameState s = fixtureState();
  s.blocs = {lettersBloc("b1", "الشمال", {country::arvand, country::baltora})};
  GameController& c = open(std::move(s));
  // One of the two targets is set in each case. The forum and the hall are not countries but
  // reserved values passed in the country's place.
  struct Case {
    std::optional<std::int64_t> country;
    std::optional<std::string> bloc;
    QString title;
  };
  // The last case names a bloc that the world does not have. The conversation still opens, under
  // the general title without a bloc's name.
  const Case cases[] = {
      {country::baltora, std::nullopt, lettersName(c.state(), country::baltora)},
      {kForumConversation, std::nullopt, QStringLiteral("المنبر الدولي")},
      {kHallConversation, std::nullopt, QStringLiteral("قاعة مجلس الأمن")},
      {std::nullopt, "b1", QStringLiteral("محادثة الشمال")},
      {std::nullopt, "gone", QStringLiteral("محادثة التكتل")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.title.toStdString());
    // Counted anew for each conversation, so the check at the end shows that closing runs the
    // callback exactly once.
    int closed = 0;
    showLetters(page, c, k.country, k.bloc, [&closed] { ++closed; });
    settle();
    SheetRoute* sheet = topSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_NE(findByName(sheet, QStringLiteral("letters-thread")), nullptr);
    bool titled = false;
    // Goes through the labels without stopping, as the title need not be the first of them.
    for (QLabel* l : sheet->findChildren<QLabel*>()) titled |= l->text() == k.title;
    EXPECT_TRUE(titled);
    EXPECT_DOUBLE_EQ(sheet->heightFraction(), 0.92);
    sheet->close();
    settle();
    EXPECT_EQ(closed, 1);
  }
}

// ---- Owner mail ----------------------------------------------------------------------------------

TEST_F(LettersSheetTest, TheAdministrationRowShowsTheLastLetterEitherWayAndATapMarksThemSeen) {
  // The recipient 0 is the player's index. The subtitle follows the newest letter of either side,
  // while the badge counts just the administration's, so it is 1 even when the player wrote last.
  const struct {
    const char* name;
    std::vector<AdminLetter> mail;
    QString subtitle;
    int badge;
  } cases[] = {
      {"empty: the invitation", {}, qtext(kAdminInvite), 0},
      {"the administration wrote last",
       {{.id = 2, .to = 0, .text = "سؤالي", .fromPlayer = true}, {.id = 5, .to = 0, .text = "الجواب"}},
       QStringLiteral("الجواب"),
       1},
      {"the player wrote last",
       {{.id = 2, .to = 0, .text = "الجواب"}, {.id = 5, .to = 0, .text = "شكراً", .fromPlayer = true}},
       QStringLiteral("شكراً"),
       1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    GameState s = fixtureState();
    s.adminLetters = k.mail;
    test::FakeOnlineSession session;
    GameController& c = online(std::move(s), session);
    // Read before a sheet is opened, because opening the mail marks its letters as seen and would
    // bring the badge to 0.
    const AdminRowView row = adminRowView(c);
    EXPECT_EQ(row.subtitle, k.subtitle);
    EXPECT_EQ(row.badge, k.badge);
    showLetters(page, c);
    settle();
    SheetRoute* inbox = topSheet();
    auto* text = findByName<ClampedText>(inbox, QStringLiteral("admin-row-text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), k.subtitle);
    QTest::mouseClick(findByName(inbox, QStringLiteral("admin-row")), Qt::LeftButton, {}, QPoint(10, 10));
    settle();
    // The mark moves to the newest letter whoever wrote it: in the last case that is the player's
    // own letter 5, not the answer 2. With no mail it stays at 0.
    EXPECT_EQ(c.online().adminSeen(), k.mail.empty() ? 0 : 5);
    EXPECT_EQ(unreadLetters(c), 0);
    EXPECT_NE(topSheet(), inbox);  // the mail, over the inbox
    EXPECT_NE(findByName(topSheet(), QStringLiteral("admin-thread")), nullptr);
    // Both the inbox and the mail over it are closed before the controller goes, since both were
    // opened on it.
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    settle();
    controller.reset();
  }
}

TEST_F(LettersSheetTest, TheOpenMailSeesAnArrivingAnswerAtOnce) {
  GameState s = fixtureState();
  s.adminLetters = {{.id = 2, .to = 0, .text = "سؤالي", .fromPlayer = true}};
  test::FakeOnlineSession session;
  session.info = RoundInfo{.id = 4};
  GameController& c = online(s, session);
  showAdminMail(page, c);
  settle();
  // Opening the mail already sets the mark to the player's own letter 2, so the move to 7 below
  // comes from the arriving answer alone.
  EXPECT_EQ(c.online().adminSeen(), 2);
  // The answer is added to a copy that replaces the state as a whole, the way an update reaches an
  // online client.
  GameState next = c.state();
  next.adminLetters.push_back({.id = 7, .to = 0, .text = "وصلنا بلاغك: https://dravik.example/help"});
  c.replaceState(std::move(next), {});
  // Checked before settle() on purpose: the mark has to move while the state is being replaced,
  // not with the next frame.
  EXPECT_EQ(c.online().adminSeen(), 7);
  EXPECT_EQ(unreadLetters(c), 0);
  settle();
  SheetRoute* mail = topSheet();
  ASSERT_NE(mail, nullptr);
  for (const char* name : {"admin-letter-0", "admin-letter-1", "admin-text", "admin-send"})
    EXPECT_NE(findByName(mail, QString::fromLatin1(name)), nullptr) << name;
  EXPECT_LE(findByName(mail, QStringLiteral("admin-letter-1"))->maximumWidth(), kAdminBoxWidth);
  // The administration's letter offers its link to copy; the player's own letter sits on the start side.
  EXPECT_FALSE(
      findByName(mail, QStringLiteral("admin-letter-1"))->findChildren<LinkCopyButtons*>().isEmpty());
  EXPECT_TRUE(findByName(mail, QStringLiteral("admin-letter-0"))->findChildren<LinkCopyButtons*>().isEmpty());
  // The widgets are looked up after the frame that follows the new state, because the list may
  // have been rebuilt by then.
  QWidget* mine = findByName(mail, QStringLiteral("admin-letter-0"));
  QWidget* theirs = findByName(mail, QStringLiteral("admin-letter-1"));
  // Both rectangles are taken relative to the list, so their right edges can be compared although
  // the letters have different parents or widths.
  const QWidget* list = findByName(mail, QStringLiteral("admin-list"));
  EXPECT_GT(test::rectIn(mine, list).right(),
            test::rectIn(theirs, list).right());  // right to left: start is right
}

// Offline the input is not just disabled but absent, and a line of text stands in its place.
// Letters already received remain readable.
TEST_F(LettersSheetTest, OfflineTheMailShowsItsLettersAndNoInput) {
  GameState s = fixtureState();
  s.adminLetters = {{.id = 2, .to = 0, .text = "قديمة"}};
  GameController& c = open(std::move(s));
  showAdminMail(page, c);
  settle();
  SheetRoute* mail = topSheet();
  ASSERT_NE(mail, nullptr);
  auto* line = findByName<QLabel>(mail, QStringLiteral("admin-offline"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), qtext(kAdminOffline));
  EXPECT_NE(findByName(mail, QStringLiteral("admin-letter-0")), nullptr);
  EXPECT_TRUE(mail->findChildren<QWidget*>(QStringLiteral("admin-text")).isEmpty());
  EXPECT_TRUE(mail->findChildren<QWidget*>(QStringLiteral("admin-send")).isEmpty());
}

TEST_F(LettersSheetTest, SendingTrimsRefusesBlankAndKeepsTheTextOnARefusal) {
  test::FakeOnlineSession session;
  GameController& c = online(fixtureState(), session);
  showAdminMail(page, c);
  settle();
  SheetRoute* mail = topSheet();
  ASSERT_NE(mail, nullptr);
  EXPECT_NE(findByName(mail, QStringLiteral("admin-hint")), nullptr);
  // These pointers are used across two sends and their answers, so the test also needs the input
  // to survive the updates in between and not be rebuilt.
  auto* field = findByName<QPlainTextEdit>(mail, QStringLiteral("admin-text"));
  auto* send = findByName<QAbstractButton>(mail, QStringLiteral("admin-send"));
  auto* view = findByName<AdminThread>(mail, QStringLiteral("admin-thread"));
  ASSERT_TRUE(field && send && view);

  // Enter starts a new line; nothing is sent.
  field->setFocus();
  QTest::keyClicks(field, QStringLiteral("one"));
  QTest::keyClick(field, Qt::Key_Return);
  QTest::keyClicks(field, QStringLiteral("two"));
  EXPECT_EQ(field->toPlainText(), QStringLiteral("one\ntwo"));
  EXPECT_TRUE(session.sent.empty());

  // Spaces and a line break trim to nothing, so no command goes out.
  field->setPlainText(QStringLiteral("   \n  "));
  send->click();
  EXPECT_TRUE(session.sent.empty());

  field->setPlainText(QStringLiteral("  عندي مشكلة  "));
  send->click();
  ASSERT_EQ(session.sent.size(), 1u);
  // The command carries the trimmed words, while the field keeps what was typed until the answer
  // comes.
  EXPECT_EQ(session.sent[0], GameCommand::toOwner("عندي مشكلة"));
  EXPECT_TRUE(view->state().sending);
  EXPECT_FALSE(send->isEnabled());
  // A disabled button ignores click(), so the method is called directly to show that it refuses a
  // second send by itself.
  view->sendLetter();  // while sending
  EXPECT_EQ(session.sent.size(), 1u);

  session.answer(CommandResult::fail("أرسلت للإدارة 10 رسائل اليوم، انتظر ردها"));
  settle();
  EXPECT_FALSE(view->state().sending);
  EXPECT_TRUE(send->isEnabled());
  // The text comes back with its outer spaces: the field was left alone, so the player can try
  // again without retyping.
  EXPECT_EQ(field->toPlainText(), QStringLiteral("  عندي مشكلة  "));
  ASSERT_NE(currentToast(), nullptr);
  EXPECT_EQ(currentToast()->text(), QStringLiteral("أرسلت للإدارة 10 رسائل اليوم، انتظر ردها"));

  // Sends the text kept from the refused attempt. A successful answer is what empties the field
  // and replaces the toast.
  send->click();
  session.answer(CommandResult::done("وصلت رسالتك إلى إدارة اللعبة"));
  settle();
  EXPECT_TRUE(field->toPlainText().isEmpty());
  EXPECT_EQ(currentToast()->text(), QStringLiteral("وصلت رسالتك إلى إدارة اللعبة"));

  // The field holds at most 280 characters.
  field->setPlainText(QString(300, QChar(0x0628)));
  // The limit also holds for text set by code, not just for typing: 300 characters go in and 280
  // stay. The letter used takes one UTF-16 unit, so size() counts characters.
  EXPECT_EQ(field->toPlainText().size(), kAdminTextLimit);
}

// ---- The country picker --------------------------------------------------------------------------

TEST_F(LettersSheetTest, ThePickerListsTheLivingOthersInTheirOrder) {
  const int me = country::arvand, b = country::baltora, k = country::kestria, s4 = country::sundar,
            m = country::mirel;
  // `order` holds the expected country indexes from first to last, which checks who is listed and
  // in which place with one comparison.
  struct Case {
    const char* name;
    bool online;
    QString query;
    std::function<void(GameState&)> set;
    std::vector<int> order;
  };
  // Ranks are given in atlas order, starting with the player at index 0. A rank of 0 means
  // unranked.
  const auto ranks = [](GameState& s, std::vector<std::int64_t> r) {
    for (std::size_t i = 0; i < r.size(); ++i) s.countries[i].rank = r[i];
  };
  const Case cases[] = {
      {"all unranked: atlas order, without the player", false, {}, {}, {b, k, s4, m}},
      {"by rank, unranked last",
       false,
       {},
       [&](GameState& s) {
         // Without the player the ranks are b 3, k 0, s4 1 and m 2. That gives s4, m, b, and then
         // k, as the unranked 0 goes last and not first.
         ranks(s, {1, 3, 0, 1, 2});
       },
       {s4, m, b, k}},
      {"the dead are left out",
       false,
       {},
       [&](GameState& s) { s.countries[static_cast<std::size_t>(k)].alive = false; },
       {b, s4, m}},
      {"equal ranks keep atlas order",
       false,
       {},
       [&](GameState& s) {
         // Only m has rank 1 and leads. The other three share rank 2, so a sort that did not keep
         // equal elements in place could shuffle them.
         ranks(s, {1, 2, 2, 2, 1});
       },
       {m, b, k, s4}},
      {"online, a person's rank 40 comes before a computer's rank 1",
       true,
       {},
       [&](GameState& s) {
         // The person's country m has the worst rank, 40, and still comes first: being a person is
         // compared before the rank. The rest follow by 1, 2 and 3.
         ranks(s, {5, 1, 2, 3, 40});
         s.players = {me, m};
       },
       {m, b, k, s4}},
      {"a query of spaces lists all", false, QStringLiteral("   "), {}, {b, k, s4, m}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState s = fixtureState();
    if (c.set) c.set(s);
    test::FakeOnlineSession session;
    GameController& g = c.online ? online(std::move(s), session) : open(std::move(s));
    std::vector<int> got;
    for (const PickerRowView& r : pickerRows(g, c.query)) got.push_back(r.country);
    EXPECT_EQ(got, c.order);
    if (c.online) {
      // In the online case the person's country leads the unfiltered list, so the first row is the
      // one that must carry the tag.
      EXPECT_TRUE(pickerRows(g, {}).front().playerTag);
    }
    controller.reset();
  }

  // A name is found with its spaces trimmed away.
  GameController& g = open(fixtureState());
  const QString name = lettersName(g.state(), k);
  std::vector<int> got;
  for (const PickerRowView& r : pickerRows(g, QStringLiteral("  ") + name + QStringLiteral(" ")))
    got.push_back(r.country);
  // The whole list is compared, so the search has to find this country and leave out the others.
  EXPECT_EQ(got, std::vector<int>{k});
  EXPECT_TRUE(pickerRows(g, QStringLiteral("لا يوجد")).empty());
}

TEST_F(LettersSheetTest, PickerRowsColourTheRelationAndNameTheLeader) {
  GameState s = fixtureState();
  s.setRelation(s.player, country::baltora, -20);
  s.setRelation(s.player, country::kestria, 20);
  // Chosen to sit near the bounds: 19.4 is shown as 19 and stays grey, while -19.6 below is shown
  // as -20.
  s.setRelation(s.player, country::sundar, 19.4);
  s.setRelation(s.player, country::mirel, -19.6);
  s.countries[country::baltora].leader = "سامي";
  s.countries[country::baltora].government = "presidential_republic";
  // The other countries of the fixture are unranked, so this rank puts the country first and lets
  // the subtitle check use the first row.
  s.countries[country::baltora].rank = 7;
  GameController& c = open(std::move(s));
  const std::vector<PickerRowView> rows = pickerRows(c, {});
  ASSERT_EQ(rows.size(), 4u);
  // Both bounds are inclusive, with 20 green and -20 red. The colour goes by the rounded number:
  // -19.6 is red like the -20 it is shown as, so number and colour agree.
  const struct {
    int country;
    const char* relation;
    unsigned int color;
  } want[] = {{country::baltora, "-20", Kit::red},
              {country::kestria, "20", Kit::green},
              {country::sundar, "19", Kit::grey},
              {country::mirel, "-20", Kit::red}};
  for (const auto& w : want) {
    SCOPED_TRACE(w.country);
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&w](const PickerRowView& r) { return r.country == w.country; });
    // Without a match the iterator must not be dereferenced, so this check stops the test first.
    ASSERT_NE(row, rows.end());
    EXPECT_EQ(row->relation, QString::fromUtf8(w.relation));
    EXPECT_EQ(row->relationColor, w.color);
  }
  EXPECT_EQ(rows[0].subtitle,
            qtext(leaderTitle("presidential_republic")) + QStringLiteral(" سامي · الترتيب #7"));
}

TEST_F(LettersSheetTest, ThePickerSheetSearchesChoosesAndClosesWithNone) {
  GameController& c = open(fixtureState());
  // A list rather than a single value, so that a second answer from the same picker would show up
  // in the count.
  std::vector<std::optional<std::int64_t>> answers;
  pickCountry(page, c, QStringLiteral("لمن تكتب؟"),
              [&answers](std::optional<std::int64_t> c) { answers.push_back(c); });
  settle();
  SheetRoute* sheet = topSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_DOUBLE_EQ(sheet->heightFraction(), 0.85);
  for (int k : {country::baltora, country::kestria, country::sundar, country::mirel})
    EXPECT_NE(findByName(sheet, QStringLiteral("picker-row-") + QString::number(k)), nullptr);
  // Index 0 is the player's own country, which the picker does not offer.
  EXPECT_TRUE(sheet->findChildren<QWidget*>(QStringLiteral("picker-row-0")).isEmpty());
  auto* search = findByName<QLineEdit>(sheet, QStringLiteral("picker-search"));
  ASSERT_NE(search, nullptr);
  // The spaces around the name show that the search field trims like the view model does.
  search->setText(QStringLiteral(" ") + lettersName(c.state(), country::sundar) + QStringLiteral(" "));
  settle();
  EXPECT_TRUE(sheet->findChildren<QWidget*>(QStringLiteral("picker-row-1")).isEmpty());
  QTest::mouseClick(findByName(sheet, QStringLiteral("picker-row-3")), Qt::LeftButton, {}, QPoint(10, 10));
  settle();
  // Choosing also closes the sheet, yet the closing must not report an extra empty answer.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], std::optional<std::int64_t>(country::sundar));

  pickCountry(page, c, QStringLiteral("لمن تكتب؟"),
              [&answers](std::optional<std::int64_t> c) { answers.push_back(c); });
  settle();
  topSheet()->close();
  settle();
  ASSERT_EQ(answers.size(), 2u);
  // Closing without a choice still answers, with no country, so the caller learns that the picker
  // is done.
  EXPECT_EQ(answers[1], std::nullopt);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
