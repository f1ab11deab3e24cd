// One conversation of the letters centre on the fixture world: the model of
// each kind, the leader line, the sender labels and bubbles, and the widgets
// found by their names: sending, the seen marker, clearing, the long press,
// and a mute answered after a new post has drawn the bubbles afresh.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "core/qt_text.h"
#include "features/country/letters_sheet.h"
#include "features/country/letters_thread.h"
#include "game/guidance_fixture.h"
#include "game/letters_markers.h"
#include "support/scripted_dialogs.h"
#include "ui/dialog_route.h"
#include "ui/format.h"
#include "ui/haptics.h"
#include "ui/title_badge.h"
#include "ui/widgets.h"

#include "engine/commands/game_command.h"
#include "engine/politics/names.h"
#include "rules/era.h"

namespace dravik {
// Builds small game states by hand, opens a controller on each, and checks the conversation in two
// ways: as view values computed straight from state, and as live widgets inside a sheet. Widget
// checks run in a fixed order: change the state, refresh if the sheet is already open, settle,
// then look widgets up again by name. Online cases put a fake session behind the controller, so a
// sent command waits until the test answers it. Loops that reuse the fixture's controller reset it
// at the end of a round, after closing any sheets that were opened on it.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::findByName;
using test::runDeferredDeletes;
using test::runFrame;

// The channel is chosen through the recipient: a country index makes a private letter, while a
// channel constant makes a forum, hall or bloc post. A bloc post also needs the bloc id, since the
// channel alone does not say which bloc it belongs to.
LeaderMessage threadPost(std::int64_t id, std::int64_t from, std::int64_t to, const char* text = "نص",
                         std::optional<std::string> bloc = std::nullopt) {
  LeaderMessage m;
  m.id = id;
  // Day and id are the same number, so a later id is also a later day. A post with id 3 is
  // therefore expected to show the date of day 3.
  m.day = id;
  m.from = from;
  m.to = to;
  m.text = text;
  m.bloc = std::move(bloc);
  return m;
}

// Needs at least one member, because the first one becomes the leader and front() on an empty
// vector is undefined.
Bloc threadBloc(const char* id, const char* name, std::vector<std::int64_t> members) {
  Bloc b;
  b.id = id;
  b.name = name;
  b.kind = "military";
  b.members = std::move(members);
  // Reads from b.members, since the parameter was moved from on the line before and may no longer
  // hold the list.
  b.leader = b.members.front();
  return b;
}

// A war with one country on each side; the first argument attacks and the second defends.
War threadWar(int a, int b) {
  War w;
  w.id = 90;
  w.attackers = {a};
  w.defenders = {b};
  return w;
}

// Expected texts take the country's name from the state instead of spelling it out, so they follow
// the fixture world if its names change.
QString threadName(const GameState& s, int c) {
  return QString::fromStdString(s.nameOf(c));
}

class LettersThreadTest : public test::GuidanceTest {
 protected:
  // Dialog routes still open when a test ends, for instance after a failed assertion, are closed
  // before the base fixture takes down what they sit on.
  void TearDown() override {
    for (DialogRoute* d : app.findChildren<DialogRoute*>()) d->close();
    test::GuidanceTest::TearDown();
  }
  // The online flag is set on the state before the controller is opened, and the session is
  // attached afterwards. The session is passed by address and stays owned by the test, so looped
  // cases reset the controller while their session is still in scope.
  GameController& online(GameState state, test::FakeOnlineSession& session) {
    state.settings.online = true;
    GameController& c = open(std::move(state));
    c.online().setSession(&session);
    return c;
  }
  // Takes the last sheet in child order as the top one, so a menu opened over a conversation is
  // returned in place of the conversation's own sheet. Gives null when no sheet is open.
  SheetRoute* topSheet() {
    const QList<SheetRoute*> sheets = app.findChildren<SheetRoute*>();
    return sheets.isEmpty() ? nullptr : sheets.back();
  }
  // Counts sheet objects that still exist. A sheet waiting for its deferred delete would still be
  // counted, which is why tests settle between closing a sheet and counting.
  int sheets() { return static_cast<int>(app.findChildren<SheetRoute*>().size()); }
  // One frame runs first so that pending work can happen, then the deletes it left behind are
  // carried out. Without the second step, lookups by name could still find widgets that have been
  // replaced.
  void settle() {
    runFrame();
    runDeferredDeletes();
  }
  /// The conversation opened in its sheet.
  Thread* openThread(GameController& c, std::optional<std::int64_t> conversation,
                     std::optional<std::string> bloc = std::nullopt) {
    // The sheet is looked up only after settling. The result is null both when no sheet opened and
    // when the sheet holds no thread, so callers assert on it before use.
    showLetters(page, c, conversation, std::move(bloc));
    settle();
    return topSheet() ? findByName<Thread>(topSheet(), QStringLiteral("letters-thread")) : nullptr;
  }
  static QPlainTextEdit* field(QWidget* root) {
    return findByName<QPlainTextEdit>(root, QStringLiteral("letter-text"));
  }
  static QAbstractButton* sendButton(QWidget* root) {
    return findByName<QAbstractButton>(root, QStringLiteral("letter-send"));
  }
  // Tells only whether a widget of that name exists, not whether it shows. Parts that are kept but
  // hidden, such as the clear button, are checked with isVisible() instead.
  static bool has(QWidget* root, const QString& name) {
    return !root->findChildren<QWidget*>(name).isEmpty();
  }
  // The hold is timed by the fixture's clock, so no real time passes. The clock moves by exactly
  // kHoldMs between press and release, which means the hold has to fire on reaching the limit and
  // not only after passing it. Press and release share one point, so the gesture contains no drag.
  void holdPress(QWidget* w) {
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(8, 8));
    clock.advance(Bubble::kHoldMs);
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(8, 8));
    settle();
  }
};

// ---- The model -----------------------------------------------------------------------------------

TEST_F(LettersThreadTest, EachKindHasItsTitleIconInformationHintAndInput) {
  // Walks one row per kind of conversation and compares the whole view. Two kinds get a second
  // row: a bloc that no longer exists, and the hall seen by a country that has no seat.
  const int me = country::arvand, b = country::baltora, k = country::kestria;
  // A separate state that only supplies names. The expected texts are built before the loop, while
  // each row opens its own fresh state.
  GameState base = fixtureState();
  const QString names = threadName(base, me) + QStringLiteral("، ") + threadName(base, b);
  struct Case {
    const char* name;
    std::optional<std::int64_t> conversation;
    std::optional<std::string> bloc;
    // Optional change to the fresh state before it is opened. Rows without one leave it empty, and
    // calling an empty std::function throws, hence the test before the call.
    std::function<void(GameState&)> set;
    QString title;
    const char* icon;
    unsigned int color;
    QString info;
    QString empty;
    bool input;
    QString hint;
  };
  const Case cases[] = {
      {"a bloc chat names its members",
       std::nullopt,
       "b1",
       {},
       QStringLiteral("محادثة الشمال"),
       "groups",
       Kit::amber,
       QStringLiteral("محادثة خاصة بأعضاء التكتل فقط: ") + names + QStringLiteral(". لا يراها أحد غيرهم."),
       QStringLiteral("لا رسائل بعد: نسّق مع حلفائك هنا."),
       true,
       QStringLiteral("اكتب للعالم…")},
      {"a dissolved bloc has no names",
       std::nullopt,
       "gone",
       {},
       QStringLiteral("محادثة التكتل"),
       "groups",
       Kit::amber,
       QStringLiteral("محادثة خاصة بأعضاء التكتل فقط: . لا يراها أحد غيرهم."),
       QStringLiteral("لا رسائل بعد: نسّق مع حلفائك هنا."),
       true,
       QStringLiteral("اكتب للعالم…")},
      {"the hall for a member", kHallConversation, std::nullopt,
       [me](GameState& s) { s.council.permanent = {me}; }, QStringLiteral("قاعة مجلس الأمن"), "gavel",
       Kit::violet, qtext(kHallMemberInfo), QStringLiteral("القاعة هادئة: لم يتكلم أي عضو بعد."), true,
       QStringLiteral("اكتب للعالم…")},
      {"the hall for anyone else: no input", kHallConversation, std::nullopt,
       [k](GameState& s) { s.council.permanent = {k}; }, QStringLiteral("قاعة مجلس الأمن"), "gavel",
       Kit::violet, qtext(kHallOtherInfo), QStringLiteral("القاعة هادئة: لم يتكلم أي عضو بعد."), false,
       QStringLiteral("اكتب للعالم…")},
      {"the world forum",
       kForumConversation,
       std::nullopt,
       {},
       QStringLiteral("المنبر الدولي"),
       "campaign",
       0xFF7DD3FC,
       qtext(kForumInfo),
       QStringLiteral("المنبر هادئ. كن أول من يتكلم!"),
       true,
       QStringLiteral("اكتب للعالم…")},
      {"a country",
       b,
       std::nullopt,
       {},
       threadName(base, b),
       "forum",
       Kit::violet,
       QString(),
       QStringLiteral("ابدأ المحادثة: اكتب رسالتك بنفسك في الأسفل."),
       true,
       QStringLiteral("اكتب رسالتك…")},
  };
  // A bloc row carries no conversation number, so the loop passes kBlocConversation together with
  // the bloc id. In the other rows the conversation is set and can be dereferenced.
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    GameState s = fixtureState();
    s.blocs = {threadBloc("b1", "الشمال", {me, b})};
    if (t.set) t.set(s);
    GameController& c = open(std::move(s));
    const ThreadView v = threadView(c, t.bloc ? kBlocConversation : *t.conversation, t.bloc);
    EXPECT_EQ(v.title, t.title);
    EXPECT_STREQ(v.icon, t.icon);
    EXPECT_EQ(v.iconColor, t.color);
    EXPECT_EQ(v.info, t.info);
    EXPECT_EQ(v.emptyHint, t.empty);
    EXPECT_EQ(v.input, t.input);
    EXPECT_EQ(v.hint, t.hint);
    // Country conversations use the country's index, which is zero or more, and the shared
    // channels use negative numbers. A missing conversation means a bloc, which is a group as
    // well.
    EXPECT_EQ(v.group, !t.conversation || *t.conversation < 0);
    // The leader line and the chip belong to a single country, so both are present exactly when
    // the conversation is not a group.
    EXPECT_EQ(v.leader.has_value(), !v.group);
    EXPECT_EQ(v.chip.has_value(), !v.group);
    // None of these states adds a message, so there is nothing to clear in any kind.
    EXPECT_FALSE(v.clear);
    // Ends the round by dropping the controller; the reference c must not be used after this.
    controller.reset();
  }
}

// One mixed list of messages is read through each conversation in turn, so a post that leaks into
// the wrong one shows up as an extra id.
TEST_F(LettersThreadTest, EachKindListsItsOwnMessages) {
  const int me = country::arvand, b = country::baltora, k = country::kestria;
  GameState s = fixtureState();
  s.blocs = {threadBloc("b1", "الشمال", {me, b})};
  s.messages = {threadPost(3, b, me),
                threadPost(4, me, b),
                threadPost(5, k, me),
                threadPost(6, b, kWorldChannel),
                threadPost(7, k, kWorldChannel),
                threadPost(8, b, kBlocChannel, "خطة", "b1"),
                threadPost(9, k, kBlocChannel, "قديمة", "gone"),
                threadPost(10, b, kCouncilChannel),
                threadPost(11, b, me),
                threadPost(12, kOwnerSender, kWorldChannel)};
  // The marker holds the id of the last cleared letter. With 3 stored, letter 3 is hidden while 4
  // and 11 remain, so the comparison is strictly greater.
  s.stats.insertOrAssign(clearedKey(b), 3);
  // Muting is a number in the stats, not a list of its own. It takes post 7 out of the forum and
  // leaves 6 and the owner's 12.
  s.stats.insertOrAssign(muteKey(k), 1.0);
  GameController& c = open(std::move(s));
  // Reduces a view to its ids, keeping their order, so the comparisons check both the selection
  // and the sorting.
  auto ids = [](const ThreadView& v) {
    std::vector<std::int64_t> out;
    for (const LeaderMessage& m : v.messages) out.push_back(m.id);
    return out;
  };
  EXPECT_EQ(ids(threadView(c, b, std::nullopt)),
            (std::vector<std::int64_t>{4, 11}));  // above the cleared marker
  // The clear flag follows the letters still listed: 4 and 11 are left here, while the next
  // country has none.
  EXPECT_TRUE(threadView(c, b, std::nullopt).clear);
  EXPECT_FALSE(threadView(c, country::sundar, std::nullopt).clear);
  EXPECT_EQ(ids(threadView(c, kForumConversation, std::nullopt)),
            (std::vector<std::int64_t>{6, 12}));  // k muted
  EXPECT_EQ(ids(threadView(c, kHallConversation, std::nullopt)), (std::vector<std::int64_t>{10}));
  EXPECT_EQ(ids(threadView(c, kBlocConversation, std::string("b1"))), (std::vector<std::int64_t>{8}));
  // No bloc with this id exists in the state, yet its post is still listed. The match is made on
  // the id stored in the message, not on the list of blocs.
  EXPECT_EQ(ids(threadView(c, kBlocConversation, std::string("gone"))), (std::vector<std::int64_t>{9}));
}

// The rows sit on the edges of the colour bands. Grey reaches down to and includes -20, while
// green starts at exactly 20. The war row has a relation of 50, which would be green, to show that
// a war overrides both the text and the colour.
TEST_F(LettersThreadTest, TheLeaderLineTellsTheRelationTheRealPlayerAndItsTitle) {
  const int b = country::baltora;
  struct Case {
    const char* name;
    bool online;
    std::function<void(GameState&)> set;
    QString relation;
    unsigned int color;
    bool real;
    const char* chip;
  };
  // The colour comes from the raw relation and the text from the rounded one. So 19.6 reads as 20
  // but stays grey, while a true 20 has the same text in green.
  const Case cases[] = {
      {"exactly -20 is grey", false, [b](GameState& s) { s.setRelation(s.player, b, -20); },
       QStringLiteral("العلاقة -20"), Kit::grey, false, "اقتراح معاهدة"},
      {"-21 is red", false, [b](GameState& s) { s.setRelation(s.player, b, -21); },
       QStringLiteral("العلاقة -21"), Kit::red, false, "اقتراح معاهدة"},
      {"19.6 rounds to 20 but stays grey", false, [b](GameState& s) { s.setRelation(s.player, b, 19.6); },
       QStringLiteral("العلاقة 20"), Kit::grey, false, "اقتراح معاهدة"},
      {"exactly 20 is green", false, [b](GameState& s) { s.setRelation(s.player, b, 20); },
       QStringLiteral("العلاقة 20"), Kit::green, false, "اقتراح معاهدة"},
      {"at war: red, the war room chip", false,
       [b](GameState& s) {
         s.setRelation(s.player, b, 50);
         s.wars.push_back(threadWar(s.player, b));
       },
       QStringLiteral("في حرب"), Kit::red, false, "غرفة الحرب وعرض السلام"},
      {"offline a player's country is no real player", false,
       [b](GameState& s) {
         s.players = {s.player, b};
       },
       QStringLiteral("العلاقة 0"), Kit::grey, false, "اقتراح معاهدة"},
      {"online a player's country is", true,
       [b](GameState& s) {
         s.players = {s.player, b};
         s.council.permanent = {b};
       },
       QStringLiteral("العلاقة 0"), Kit::grey, true, "اقتراح معاهدة"},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    GameState s = fixtureState();
    s.countries[static_cast<std::size_t>(b)].leader = "سامي";
    s.countries[static_cast<std::size_t>(b)].government = "presidential_republic";
    if (t.set) t.set(s);
    test::FakeOnlineSession session;
    // Only online rows attach the session. In the offline row the second country is listed among
    // the players and still does not count as a real one.
    GameController& c = t.online ? online(std::move(s), session) : open(std::move(s));
    const ThreadView v = threadView(c, b, std::nullopt);
    ASSERT_TRUE(v.leader);
    // The expected line is title, space, leader name, then the real player note if it applies, and
    // a closing space in both cases. Dropping that last space would fail every row.
    EXPECT_EQ(v.leader->text,
              qtext(std::string(leaderTitle("presidential_republic"))) + QStringLiteral(" سامي") +
                  (t.real ? QStringLiteral(" · لاعب حقيقي") : QString()) + QStringLiteral(" "));
    EXPECT_EQ(v.leader->relation, t.relation);
    EXPECT_EQ(v.leader->relationColor, t.color);
    EXPECT_EQ(v.leader->title.has_value(), t.real);
    // The title is dereferenced only in the online row, where the country also holds a permanent
    // seat and so earns the permanent title.
    if (t.real) {
      EXPECT_EQ(*v.leader->title, PlayerTitle::permanent());
    }
    ASSERT_TRUE(v.chip);
    EXPECT_EQ(v.chip->label, QString::fromUtf8(t.chip));
    controller.reset();
  }
}

// ---- Sender labels and bubbles -------------------------------------------------------------------

TEST_F(LettersThreadTest, ForumSenderNamesTheRefugeeThePlayerAndTheSupporter) {
  // Builds the expected sender from an optional refugee prefix, the country's name and an optional
  // player part, then checks that a forum bubble shows the same text. The supporter flag is tested
  // apart from the name, since it comes from the round's board and not from the list of names.
  const int b = country::baltora;
  struct Case {
    const char* name;
    bool online;
    bool roundInfo;
    std::function<void(GameState&, RoundInfo&)> set;
    QString after;  // what follows the country's name
    bool refugee;
    bool supporter;
  };
  const Case cases[] = {
      {"offline: the name alone", false, false,
       [](GameState& s, RoundInfo&) {
         s.players = {s.player, country::baltora};
       },
       QString(), false, false},
      {"online, a computer's country: the name alone", true, true, {}, QString(), false, false},
      {"online, a named player", true, true,
       [](GameState& s, RoundInfo& r) {
         s.players = {s.player, country::baltora};
         // Round names are keyed by the country's atlas id, not by its index. The spaces around
         // this name are expected back unchanged, so the name is shown as received. Only a name
         // made of nothing but spaces is treated as missing, as the next row shows.
         r.nm.insertOrAssign(s.atlasRef().countries[country::baltora].id, " سلمى ");
       },
       QStringLiteral(" ·  سلمى "), false, false},
      {"online, a name of spaces counts as none", true, true,
       [](GameState& s, RoundInfo& r) {
         s.players = {s.player, country::baltora};
         r.nm.insertOrAssign(s.atlasRef().countries[country::baltora].id, "   ");
       },
       QStringLiteral(" · لاعب"), false, false},
      {"online without round information: unnamed", true, false,
       [](GameState& s, RoundInfo&) {
         s.players = {s.player, country::baltora};
       },
       QStringLiteral(" · لاعب"), false, false},
      {"a refugee government", false, false,
       [](GameState& s, RoundInfo&) { s.countries[country::baltora].refugee = true; }, QString(), true,
       false},
      {"a supporter on the board", true, true,
       [](GameState& s, RoundInfo& r) {
         s.players = {s.player, country::baltora};
         r.board = {
             {.name = "سلمى", .country = s.atlasRef().countries[country::baltora].id, .supporter = true}};
       },
       QStringLiteral(" · لاعب"), false, true},
      {"on the board without the flag", true, true,
       [](GameState& s, RoundInfo& r) {
         s.players = {s.player, country::baltora};
         // The flagged entry belongs to another country. A lookup that stopped at any supporter on
         // the board, without matching the country, would wrongly mark this sender.
         r.board = {
             {.name = "سلمى", .country = s.atlasRef().countries[country::baltora].id},
             {.name = "غيره", .country = s.atlasRef().countries[country::kestria].id, .supporter = true}};
       },
       QStringLiteral(" · لاعب"), false, false},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    GameState s = fixtureState();
    RoundInfo round{.id = 5};
    test::FakeOnlineSession session;
    if (t.set) t.set(s, round);
    // The round information is put on the session before the session is attached. One row leaves
    // it out, and the player then appears as an unnamed one.
    if (t.roundInfo) session.info = round;
    GameController& c = t.online ? online(std::move(s), session) : open(std::move(s));
    const QString name = threadName(c.state(), b);
    EXPECT_EQ(forumSender(c, b), (t.refugee ? QStringLiteral("لاجئ سياسي - ") : QString()) + name + t.after);
    EXPECT_EQ(letterSupporter(c, b), t.supporter);
    // The sender line of a forum post carries the supporter's mark.
    const BubbleView v = bubbleView(c, threadPost(3, b, kWorldChannel), true, true);
    // The supporter's mark is added by the bubble and is not part of forumSender(), so other users
    // of the sender text do not get it.
    EXPECT_EQ(v.sender, forumSender(c, b) + (t.supporter ? QStringLiteral(" · داعم ذهبي") : QString()));
    EXPECT_EQ(v.supporter, t.supporter);
    controller.reset();
  }
  GameController& c = open(fixtureState());
  // A negative sender that is not the owner has no country to look up and reads as neutral ground.
  EXPECT_EQ(forumSender(c, -3), QStringLiteral("أرض محايدة"));
  EXPECT_FALSE(playerAlias(c, b));
}

// Checks two things on a single controller: which quote, if any, a reply carries, and how the
// sender, the text and the long press follow from a post's author and channel.
TEST_F(LettersThreadTest, BubblesQuoteTheAnsweredPostAndSplitOwnerPosts) {
  const int me = country::arvand, b = country::baltora;
  GameController& c = open(fixtureState());
  // Makes a reply whose answered id, sender and text can be varied one at a time. A quote needs
  // both the id and the text, while a missing sender is accepted and reads as the owner.
  auto reply = [](std::optional<std::int64_t> rf, const char* rx, bool withId = true) {
    LeaderMessage m = threadPost(20, country::kestria, kWorldChannel, "ردي");
    if (withId) m.replyTo = 7;
    m.replyFrom = rf;
    m.replyText = rx;
    return m;
  };
  struct QuoteCase {
    const char* name;
    LeaderMessage message;
    std::optional<QuoteView> quote;
  };
  const QuoteCase quotes[] = {
      {"a country's post", reply(b, "كلام بلتورا"),
       QuoteView{threadName(c.state(), b), QStringLiteral("كلام بلتورا")}},
      {"no rf reads as the owner", reply(std::nullopt, "إعلان"),
       QuoteView{QStringLiteral("Owner"), QStringLiteral("إعلان")}},
      {"the owner's tag names its administrator", reply(-2, "Admin رامي: انتبهوا"),
       QuoteView{QStringLiteral("رامي"), QStringLiteral("انتبهوا")}},
      {"another negative sender is neutral ground", reply(-3, "شيء"),
       QuoteView{QStringLiteral("أرض محايدة"), QStringLiteral("شيء")}},
      {"no quote without the answered id", reply(b, "كلام", false), std::nullopt},
      {"no quote without the text",
       [&] {
         // The helper sets a text in each reply it makes, so passing "" would give a present but
         // empty one. The reset makes the text truly absent, which is the case meant here.
         LeaderMessage m = reply(b, "");
         m.replyText.reset();
         return m;
       }(),
       std::nullopt},
  };
  for (const QuoteCase& t : quotes) {
    SCOPED_TRACE(t.name);
    EXPECT_EQ(letterQuote(c, t.message), t.quote);
  }

  struct BubbleCase {
    const char* name;
    LeaderMessage message;
    bool group;
    bool replyable;
    bool senderLine;
    QString sender;
    QString text;
    std::optional<PlayerTitle> staff;
    bool hold;
    bool canMute;
  };
  // A hold is expected exactly when it has something to offer. In the forum another's post can be
  // answered and muted, and one's own only answered. In the hall, where replies are off, another's
  // post can only be muted and one's own offers nothing. The owner's posts and private letters
  // offer nothing either.
  const BubbleCase bubbles[] = {
      {"the owner in person", threadPost(3, kOwnerSender, kWorldChannel, "صيانة الليلة"), true, true, true,
       QStringLiteral("Owner"), QStringLiteral("صيانة الليلة"), PlayerTitle::admin(), false, false},
      {"an administrator's post", threadPost(3, kOwnerSender, kWorldChannel, "Admin Lina: أهلاً بالجميع"),
       true, true, true, QStringLiteral("Lina"), QStringLiteral("أهلاً بالجميع"), PlayerTitle::mod(), false,
       false},
      {"own forum post: reply only", threadPost(3, me, kWorldChannel), true, true, false, QString(),
       QStringLiteral("نص"), std::nullopt, true, false},
      {"another's forum post: reply and mute", threadPost(3, b, kWorldChannel), true, true, true,
       threadName(c.state(), b), QStringLiteral("نص"), std::nullopt, true, true},
      {"another's hall post: mute", threadPost(3, b, kCouncilChannel), true, false, true,
       threadName(c.state(), b), QStringLiteral("نص"), std::nullopt, true, true},
      {"own hall post: nothing", threadPost(3, me, kCouncilChannel), true, false, false, QString(),
       QStringLiteral("نص"), std::nullopt, false, false},
      {"a letter: no sender line, no hold", threadPost(3, b, me), false, false, false, QString(),
       QStringLiteral("نص"), std::nullopt, false, false},
  };
  for (const BubbleCase& t : bubbles) {
    SCOPED_TRACE(t.name);
    const BubbleView v = bubbleView(c, t.message, t.group, t.replyable);
    EXPECT_EQ(v.senderLine, t.senderLine);
    EXPECT_EQ(v.sender, t.sender);
    EXPECT_EQ(v.text, t.text);
    EXPECT_EQ(v.staff, t.staff);
    EXPECT_EQ(v.hold, t.hold);
    EXPECT_EQ(v.canMute, t.canMute);
    // The posts in the table have id 3, and so day 3, which allows one expected date for all of
    // them.
    EXPECT_EQ(v.date, Fmt::date(dateOfDay(c.state().era, 3)));
  }
}

// ---- Sending -------------------------------------------------------------------------------------

TEST_F(LettersThreadTest, EachKindSendsItsCommandQuietly) {
  // Each kind has to turn the same typed text into its own command. The player is made a hall
  // member in each round, because the hall offers its input row to members only.
  const int me = country::arvand, b = country::baltora;
  struct Case {
    const char* name;
    std::optional<std::int64_t> conversation;
    std::optional<std::string> bloc;
    GameCommand command;
  };
  const Case cases[] = {
      {"a bloc chat", std::nullopt, "b1", GameCommand::blocMessage("b1", "مرحبا يا حلفاء")},
      {"the hall", kHallConversation, std::nullopt, GameCommand::councilMessage("مرحبا يا حلفاء")},
      {"the forum without a reply", kForumConversation, std::nullopt,
       GameCommand::worldPost("مرحبا يا حلفاء")},
      {"a country", b, std::nullopt, GameCommand::message(b, "مرحبا يا حلفاء")},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    GameState s = fixtureState();
    s.blocs = {threadBloc("b1", "الشمال", {me, b})};
    s.council.permanent = {me};
    test::FakeOnlineSession session;
    GameController& c = online(std::move(s), session);
    Thread* thread = openThread(c, t.conversation, t.bloc);
    ASSERT_NE(thread, nullptr);
    // Discards whatever was recorded while the sheet opened, so the later check sees only the
    // feedback given by sending.
    haptics.take();
    // The text goes out trimmed, with each run of spaces and line breaks turned into one space.
    // The commands in the table hold the three words with single spaces between them.
    field(thread)->setPlainText(QStringLiteral("  مرحبا \n\n  يا   حلفاء "));
    sendButton(thread)->click();
    ASSERT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(session.sent[0], t.command);
    EXPECT_EQ(haptics.take(), std::vector<Haptic>{Haptic::selection});
    // The command has no result until this call, so the field is checked for being empty only
    // after the answer has arrived.
    session.answer(CommandResult::done("وصلت"));
    settle();
    EXPECT_TRUE(field(thread)->toPlainText().isEmpty());
    EXPECT_EQ(currentToast(), nullptr);  // quiet: no toast on success
    // The sheets go first, then a settle deletes them, and only then the controller they were
    // opened on is dropped. The next round starts with no thread left over.
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    settle();
    controller.reset();
  }
}

// Follows one forum thread through input that must not be sent, a refused post and an accepted
// one. The text and the answered post have to survive the refusal and be dropped on success.
TEST_F(LettersThreadTest, SendingIgnoresBlankTextAndSecondPressesAndKeepsTextAndReplyOnARefusal) {
  GameState s = fixtureState();
  s.messages = {threadPost(3, country::baltora, kWorldChannel, "سؤال للجميع")};
  test::FakeOnlineSession session;
  GameController& c = online(std::move(s), session);
  Thread* thread = openThread(c, kForumConversation);
  ASSERT_NE(thread, nullptr);
  QPlainTextEdit* text = field(thread);
  QAbstractButton* send = sendButton(thread);

  // The send button is clicked for nothing at all, spaces, line breaks and a mixture with a tab.
  // None of them may reach the session.
  for (const char* blank : {"", "   ", "\n\n", " \n \t "}) {
    text->setPlainText(QString::fromUtf8(blank));
    send->click();
  }
  EXPECT_TRUE(session.sent.empty());

  // Puts in 300 letters at once, as a paste would, so the limit has to apply to whole texts and
  // not just to single key presses.
  text->setPlainText(QString(300, QChar(0x0628)));
  EXPECT_EQ(text->toPlainText().size(), kLetterLimit);

  // Enter sends; Shift+Enter breaks the line.
  text->setPlainText(QStringLiteral("سطر"));
  // setPlainText() leaves the cursor at the start, so without this move the line break would be
  // put before the word instead of after it.
  text->moveCursor(QTextCursor::End);
  QTest::keyClick(text, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(text->toPlainText(), QStringLiteral("سطر\n"));
  EXPECT_TRUE(session.sent.empty());

  // Sets the answered post directly, without the long press menu. The command below is then
  // expected to carry its id, 3.
  thread->setReplyTo(c.state().messages[0]);
  settle();
  ASSERT_TRUE(has(thread, QStringLiteral("thread-reply")));
  EXPECT_EQ(findByName<LineText>(thread, QStringLiteral("reply-sender"))->text(),
            QStringLiteral("الرد على ") + threadName(c.state(), country::baltora));
  text->setPlainText(QStringLiteral("جوابي"));
  QTest::keyClick(text, Qt::Key_Return);
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::worldPost("جوابي", 3));
  EXPECT_TRUE(thread->state().sending);
  EXPECT_FALSE(send->isEnabled());
  // Called directly because the button is disabled by now and a click would do nothing. This
  // checks that the method itself refuses to send while a post is waiting.
  thread->sendPost();  // while the first waits
  EXPECT_EQ(session.sent.size(), 1u);

  session.answer(CommandResult::fail("الرسالة التي ترد عليها لم تعد في المنبر"));
  settle();
  EXPECT_FALSE(thread->state().sending);
  EXPECT_TRUE(send->isEnabled());
  EXPECT_EQ(text->toPlainText(), QStringLiteral("جوابي"));
  EXPECT_TRUE(thread->state().replyTo);
  EXPECT_TRUE(has(thread, QStringLiteral("thread-reply")));
  ASSERT_NE(currentToast(), nullptr);
  EXPECT_EQ(currentToast()->text(), QStringLiteral("الرسالة التي ترد عليها لم تعد في المنبر"));

  // Sends again without typing anything, which works only because the refusal kept the text and
  // the answered post in place.
  send->click();
  session.answer(CommandResult::done("نُشر"));
  settle();
  EXPECT_TRUE(text->toPlainText().isEmpty());
  EXPECT_FALSE(thread->state().replyTo);
  EXPECT_FALSE(has(thread, QStringLiteral("thread-reply")));

  // The close button drops the answered post too.
  thread->setReplyTo(c.state().messages[0]);
  settle();
  findByName<QAbstractButton>(thread, QStringLiteral("reply-close"))->click();
  settle();
  EXPECT_FALSE(thread->state().replyTo);
  EXPECT_FALSE(has(thread, QStringLiteral("thread-reply")));
}

// Both rounds show the same post by another country, so reading the hall is open to anyone. Only
// the input row and the information text depend on the seat.
TEST_F(LettersThreadTest, TheHallHasAnInputRowOnlyForItsMembers) {
  for (bool member : {false, true}) {
    SCOPED_TRACE(member);
    GameState s = fixtureState();
    s.council.permanent = {member ? s.player : country::kestria};
    s.messages = {threadPost(3, country::kestria, kCouncilChannel, "نصوت غداً")};
    GameController& c = open(std::move(s));
    Thread* thread = openThread(c, kHallConversation);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(has(thread, QStringLiteral("bubble-3")));
    // The field and the button exist in both rounds and are merely hidden for others, so
    // visibility is compared and not existence.
    EXPECT_EQ(field(thread)->isVisible(), member);
    EXPECT_EQ(sendButton(thread)->isVisible(), member);
    EXPECT_EQ(findByName<QLabel>(thread, QStringLiteral("thread-info"))->text(),
              qtext(member ? kHallMemberInfo : kHallOtherInfo));
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    settle();
    controller.reset();
  }
}

// ---- The seen marker -----------------------------------------------------------------------------

TEST_F(LettersThreadTest, OpeningRaisesTheSeenMarkerToTheNewestCountedMessage) {
  // The marker takes the highest id among messages by others that the player can see. In the forum
  // row, 8 is the player's own and 5 comes from a muted country, so it stops at 3.
  const int me = country::arvand, b = country::baltora, k = country::kestria;
  struct Case {
    const char* name;
    std::optional<std::int64_t> conversation;
    std::optional<std::string> bloc;
    std::vector<LeaderMessage> messages;
    // A marker already stored before opening. The hall row stores 10 while its newest post is 4,
    // and 10 has to remain.
    std::optional<double> before;
    // Written out as literal text, not through seenKey(), so a change in how the keys are formed
    // is noticed. Saved games would lose their markers with such a change.
    std::string key;
    double after;
  };
  const Case cases[] = {
      {"letters: the newest addressed to the player",
       b,
       std::nullopt,
       {threadPost(3, b, me), threadPost(6, b, me), threadPost(9, me, b)},
       std::nullopt,
       "ms_1",
       6},
      {"letters: only the player's own", b, std::nullopt, {threadPost(9, me, b)}, std::nullopt, "ms_1", 0},
      {"the forum: others' posts, muted senders left out",
       kForumConversation,
       std::nullopt,
       {threadPost(3, b, kWorldChannel), threadPost(5, k, kWorldChannel), threadPost(8, me, kWorldChannel)},
       std::nullopt,
       "ms_-1",
       3},
      {"a bloc: others' posts",
       std::nullopt,
       "b1",
       {threadPost(4, b, kBlocChannel, "أ", "b1"), threadPost(7, me, kBlocChannel, "ب", "b1")},
       std::nullopt,
       "ms_bloc_b1",
       4},
      {"the marker never falls",
       kHallConversation,
       std::nullopt,
       {threadPost(4, b, kCouncilChannel)},
       10.0,
       "ms_-4",
       10},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    GameState s = fixtureState();
    s.blocs = {threadBloc("b1", "الشمال", {me, b})};
    s.messages = t.messages;
    s.stats.insertOrAssign(muteKey(k), 1.0);
    if (t.before) s.stats.insertOrAssign(t.key, *t.before);
    GameController& c = open(std::move(s));
    // The spy is attached after the controller opens, so it counts only notifications caused by
    // showing the thread.
    QSignalSpy changed(&c, &GameController::changed);
    ASSERT_NE(openThread(c, t.conversation, t.bloc), nullptr);
    EXPECT_EQ(c.state().stat(t.key), t.after);
    EXPECT_EQ(changed.count(), 0);  // the badges follow at the next notification
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    settle();
    controller.reset();
  }
}

// Compares widget addresses to tell a rebuilt list from one that was left alone. An unneeded
// rebuild would throw away a bubble the player may be pressing.
TEST_F(LettersThreadTest, AnArrivingMessageIsSeenWhileOpenAndOnlyAChangeRebuildsTheList) {
  const int me = country::arvand, b = country::baltora;
  GameState s = fixtureState();
  s.messages = {threadPost(3, b, me, "أولى")};
  GameController& c = open(std::move(s));
  Thread* thread = openThread(c, b);
  ASSERT_NE(thread, nullptr);
  QWidget* first = findByName(thread, QStringLiteral("bubble-3"));
  ASSERT_NE(first, nullptr);
  // A refresh with the state untouched; the bubble has to be the same object afterwards.
  c.refresh();
  settle();
  EXPECT_EQ(findByName(thread, QStringLiteral("bubble-3")), first);  // nothing changed: the same widgets

  // Editing the state through stateForTests() is followed by refresh(), which is what brings the
  // change to the open thread. With the sheet open, the marker rises from 3 to 8 and nothing stays
  // unread.
  c.stateForTests().messages.push_back(threadPost(8, b, me, "ثانية"));
  c.refresh();
  settle();
  EXPECT_EQ(c.state().stat(seenKey(b)), 8);
  EXPECT_TRUE(has(thread, QStringLiteral("bubble-8")));
  EXPECT_EQ(unreadLetters(c), 0);

  // A new relation changes the leader line only; the bubbles stay.
  first = findByName(thread, QStringLiteral("bubble-3"));
  c.stateForTests().setRelation(me, b, 30);
  c.refresh();
  settle();
  EXPECT_EQ(findByName(thread, QStringLiteral("bubble-3")), first);
  EXPECT_EQ(findByName<QLabel>(thread, QStringLiteral("thread-relation"))->text(),
            QStringLiteral("العلاقة 30"));
}

// ---- The header, the leader line and the chips ---------------------------------------------------

TEST_F(LettersThreadTest, TheClearButtonComesWithLettersAndClearingTheLastClosesTheSheet) {
  // Opens a conversation without letters first, then one with two, and answers the question once
  // with no and once with yes.
  const int me = country::arvand, b = country::baltora;
  GameState s = fixtureState();
  s.messages = {threadPost(3, b, me), threadPost(4, me, b)};
  GameController& c = open(std::move(s));
  ASSERT_NE(openThread(c, country::sundar), nullptr);
  // The button is part of the sheet's header, so it is searched from the sheet and not from the
  // thread. It exists without letters too, only hidden.
  EXPECT_FALSE(findByName(topSheet(), QStringLiteral("thread-clear"))->isVisible());
  EXPECT_TRUE(has(topSheet(), QStringLiteral("thread-empty")));
  topSheet()->close();
  settle();

  ASSERT_NE(openThread(c, b), nullptr);
  auto* clear = findByName<QAbstractButton>(topSheet(), QStringLiteral("thread-clear"));
  ASSERT_TRUE(clear->isVisible());
  EXPECT_EQ(clear->toolTip(), QStringLiteral("حذف المحادثة"));
  {
    test::ScriptedDialogs dialogs;
    dialogs.answers = {false};
    clear->click();
    settle();
  }
  // A refusal leaves the sheet open, which the second attempt depends on as it clicks the same
  // button again.
  EXPECT_EQ(sheets(), 1);
  {
    test::ScriptedDialogs dialogs;
    dialogs.answers = {true};
    clear->click();
    settle();
    EXPECT_EQ(dialogs.asked, QStringList{QStringLiteral("حذف المحادثة مع ") + threadName(c.state(), b)});
  }
  // Clearing the only letters leaves nothing to show, so the sheet closes by itself and the test
  // does not close it.
  EXPECT_EQ(sheets(), 0);
  EXPECT_TRUE(keptThread(c, b).empty());
}

// The buttons send requests to the navigator, which records them, so the test reads the last
// request instead of looking for an opened screen.
TEST_F(LettersThreadTest, TheLeaderLineOpensTheActionsAndTheChipsTheirSheets) {
  const int b = country::baltora;
  GameState s = fixtureState();
  s.players = {s.player, b};
  s.council.permanent = {b};
  test::FakeOnlineSession session;
  GameController& c = online(std::move(s), session);
  Thread* thread = openThread(c, b);
  ASSERT_NE(thread, nullptr);
  auto* badge = findByName<TitleBadge>(thread, QStringLiteral("thread-title"));
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->text(), qtext(PlayerTitle::permanent().icon + " " + PlayerTitle::permanent().name));
  findByName<QAbstractButton>(thread, QStringLiteral("thread-options"))->click();
  EXPECT_EQ(navigator.last<ShowCountryActions>().country, b);
  // Tells the actions that they were opened from inside this country's own thread. The sender line
  // of a forum bubble makes the same request with false.
  EXPECT_TRUE(navigator.last<ShowCountryActions>().inThread);
  findByName<QAbstractButton>(thread, QStringLiteral("thread-chip"))->click();
  EXPECT_EQ(navigator.last<ShowTreatyBuilder>().country, b);

  // The chip is chosen from the current state. After the war is added and the state refreshed, the
  // same named button leads to the war room in place of the treaty builder.
  c.stateForTests().wars.push_back(threadWar(c.stateForTests().player, b));
  c.refresh();
  settle();
  EXPECT_EQ(findByName<QLabel>(thread, QStringLiteral("thread-relation"))->text(), QStringLiteral("في حرب"));
  findByName<QAbstractButton>(thread, QStringLiteral("thread-chip"))->click();
  EXPECT_EQ(navigator.requests.back().name, ShowWarRoom::name);
}

// The bloc is removed while its conversation is open. The title and the information text fall back
// to the generic ones, and the member list becomes empty.
TEST_F(LettersThreadTest, ADissolvedBlocKeepsItsPostsUnderTheGenericTitle) {
  const int me = country::arvand, b = country::baltora;
  GameState s = fixtureState();
  s.blocs = {threadBloc("b1", "الشمال", {me, b})};
  s.messages = {threadPost(3, b, kBlocChannel, "خطة", "b1")};
  GameController& c = open(std::move(s));
  ASSERT_NE(openThread(c, std::nullopt, "b1"), nullptr);
  auto* title = findByName<QLabel>(topSheet(), QStringLiteral("game-sheet-title"));
  EXPECT_EQ(title->text(), QStringLiteral("محادثة الشمال"));
  // Only the list of blocs is emptied. The message keeps its bloc id, which is enough for the
  // thread to go on showing it.
  c.stateForTests().blocs.clear();
  c.refresh();
  settle();
  // The label fetched before the refresh is read again, so the title has to be updated in place
  // and not replaced by a new label.
  EXPECT_EQ(title->text(), QStringLiteral("محادثة التكتل"));
  EXPECT_EQ(findByName<QLabel>(topSheet(), QStringLiteral("thread-info"))->text(),
            QStringLiteral("محادثة خاصة بأعضاء التكتل فقط: . لا يراها أحد غيرهم."));
  EXPECT_TRUE(has(topSheet(), QStringLiteral("bubble-3")));
}

// ---- Bubbles as widgets --------------------------------------------------------------------------

TEST_F(LettersThreadTest, ALongPressOffersWhatFitsTheConversation) {
  // Goes through the forum, a bloc chat and private letters on one controller. Each part closes
  // its sheet before the next opens, so the sheet counts stay exact: 1 is the thread alone, 2 is a
  // menu above it.
  const int me = country::arvand, b = country::baltora;
  GameState s = fixtureState();
  s.blocs = {threadBloc("b1", "الشمال", {me, b})};
  s.messages = {threadPost(3, b, kWorldChannel, "من بلتورا"),
                threadPost(4, me, kWorldChannel, "مني"),
                threadPost(5, kOwnerSender, kWorldChannel, "Admin Lina: تنبيه"),
                threadPost(6, b, kBlocChannel, "في التكتل", "b1"),
                threadPost(7, me, kBlocChannel, "مني", "b1"),
                threadPost(8, b, me, "رسالة")};
  GameController& c = open(std::move(s));

  // The forum: others' posts offer both, the player's own only the reply, the owner's nothing.
  Thread* forum = openThread(c, kForumConversation);
  ASSERT_NE(forum, nullptr);
  // Kept apart because topSheet() returns the menu whenever one is open above the forum.
  SheetRoute* forumSheet = topSheet();
  EXPECT_TRUE(has(forum, QStringLiteral("bubble-sender-3")));
  EXPECT_FALSE(has(forum, QStringLiteral("bubble-sender-4")));
  EXPECT_TRUE(has(forum, QStringLiteral("bubble-sender-5")));
  EXPECT_EQ(findByName<TitleBadge>(forum, QStringLiteral("bubble-badge-5"))->text(),
            qtext(PlayerTitle::mod().icon + " " + PlayerTitle::mod().name));
  holdPress(findByName(forum, QStringLiteral("bubble-3")));
  ASSERT_EQ(sheets(), 2);
  EXPECT_TRUE(has(topSheet(), QStringLiteral("bubble-menu-reply")));
  EXPECT_TRUE(has(topSheet(), QStringLiteral("bubble-menu-mute")));
  QTest::mouseClick(findByName(topSheet(), QStringLiteral("bubble-menu-reply")), Qt::LeftButton, {},
                    QPoint(8, 8));
  settle();
  ASSERT_EQ(sheets(), 1);
  ASSERT_TRUE(forum->state().replyTo);
  EXPECT_EQ(forum->state().replyTo->id, 3);

  holdPress(findByName(forum, QStringLiteral("bubble-4")));
  ASSERT_EQ(sheets(), 2);
  EXPECT_TRUE(has(topSheet(), QStringLiteral("bubble-menu-reply")));
  EXPECT_FALSE(has(topSheet(), QStringLiteral("bubble-menu-mute")));
  // Closing the menu without a choice must not change the answered post, which stays 3 and does
  // not become 4.
  topSheet()->close();  // dismissed: nothing
  settle();
  EXPECT_EQ(forum->state().replyTo->id, 3);

  holdPress(findByName(forum, QStringLiteral("bubble-5")));
  EXPECT_EQ(sheets(), 1);

  // Mute from the menu: dismissed changes nothing, yes hides the sender's posts.
  for (const QVariant& answer : {QVariant(), QVariant(true)}) {
    test::ScriptedDialogs dialogs;
    dialogs.answers = {answer};
    QSignalSpy changed(&c, &GameController::changed);
    holdPress(findByName(forum, QStringLiteral("bubble-3")));
    QTest::mouseClick(findByName(topSheet(), QStringLiteral("bubble-menu-mute")), Qt::LeftButton, {},
                      QPoint(8, 8));
    settle();
    ASSERT_EQ(dialogs.confirms.size(), 1u);
    EXPECT_EQ(dialogs.confirms[0].title,
              QStringLiteral("كتم ") + threadName(c.state(), b) + QStringLiteral("؟"));
    EXPECT_EQ(dialogs.confirms[0].text,
              QStringLiteral("لن ترى منشوراتها في المنبر الدولي. يمكنك إلغاء الكتم من ملف الدولة."));
    EXPECT_EQ(dialogs.confirms[0].accept, QStringLiteral("كتم"));
    EXPECT_EQ(dialogs.confirms[0].cancel, QStringLiteral("تراجع"));
    EXPECT_EQ(isMuted(c, b), answer.isValid());
    // A mute notifies once and a dismissal not at all, so listeners are not woken for a question
    // that changed nothing.
    EXPECT_EQ(changed.count(), answer.isValid() ? 1 : 0);
  }
  EXPECT_FALSE(has(forum, QStringLiteral("bubble-3")));
  EXPECT_EQ(c.state().stats.get(muteKey(b)) ? *c.state().stats.get(muteKey(b)) : 0.0, 1.0);
  forumSheet->close();
  settle();
  // Takes the mute back, so the bloc chat and the letters below start with a sender who is not
  // muted.
  c.stateForTests().stats.erase(muteKey(b));

  // A bloc chat: another's post asks at once, one's own does nothing.
  Thread* bloc = openThread(c, std::nullopt, "b1");
  ASSERT_NE(bloc, nullptr);
  {
    test::ScriptedDialogs dialogs;
    dialogs.answers = {false};
    // With no reply to offer in a bloc chat, muting is the only choice, so the question comes
    // straight away without a menu in between.
    holdPress(findByName(bloc, QStringLiteral("bubble-6")));
    EXPECT_EQ(dialogs.asked.size(), 1);
    holdPress(findByName(bloc, QStringLiteral("bubble-7")));
    EXPECT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(sheets(), 1);
  }
  topSheet()->close();
  settle();

  // Letters: no sender line, no long press.
  Thread* letters = openThread(c, b);
  ASSERT_NE(letters, nullptr);
  EXPECT_FALSE(has(letters, QStringLiteral("bubble-sender-8")));
  holdPress(findByName(letters, QStringLiteral("bubble-8")));
  EXPECT_EQ(sheets(), 1);
}

// Compares positions inside the list, so the layout has to be finished; the additional settle
// before measuring gives it a further frame.
TEST_F(LettersThreadTest, OwnBubblesSitOnTheStartSideAndTheSenderLineOpensTheCountry) {
  const int me = country::arvand, b = country::baltora;
  GameState s = fixtureState();
  s.messages = {threadPost(3, b, kWorldChannel, "من بلتورا"), threadPost(4, me, kWorldChannel, "مني")};
  GameController& c = open(std::move(s));
  Thread* forum = openThread(c, kForumConversation);
  ASSERT_NE(forum, nullptr);
  settle();
  QWidget* list = findByName(forum, QStringLiteral("thread-list"));
  QWidget* theirs = findByName(forum, QStringLiteral("bubble-3"));
  QWidget* mine = findByName(forum, QStringLiteral("bubble-4"));
  ASSERT_TRUE(list && theirs && mine);
  // Right to left: the start side is the right.
  EXPECT_GT(test::rectIn(mine, list).right(), test::rectIn(theirs, list).right());
  // Long texts may not fill the whole row: a bubble's width is capped at a share of the list's
  // width, rounded down to whole pixels.
  EXPECT_LE(mine->width(), static_cast<int>(list->width() * Bubble::kWidthShare));
  findByName<QAbstractButton>(forum, QStringLiteral("bubble-sender-3"))->click();
  EXPECT_EQ(navigator.last<ShowCountryActions>().country, b);
  EXPECT_FALSE(navigator.last<ShowCountryActions>().inThread);
}

/// Keeps the mute question until the test answers it.
class HeldMuteQuestion final : public DialogService {
 public:
  // Becomes the dialog service for as long as it lives, and its destructor leaves none installed.
  // It is therefore created inside each round, right before the press that raises the question.
  HeldMuteQuestion() { DialogService::install(this); }
  ~HeldMuteQuestion() override { DialogService::install(nullptr); }
  // Stores the callback and returns without calling it, so the test can change the world while the
  // question is still open. A second question would replace the held callback, while its title
  // would be added to the list.
  void confirm(QWidget*, const ConfirmAsk& ask, std::function<void(bool)> done) override {
    titles << ask.title;
    held = std::move(done);
  }
  QStringList titles;
  std::function<void(bool)> held;
};

// A mute can be answered long after the bubble that started it is gone. The answer has to depend
// on the thread and not on the bubble: with the thread open it still mutes, and with the sheet
// closed it is dropped.
TEST_F(LettersThreadTest, AMuteAnsweredAfterANewPostRedrewTheBubblesStillMutes) {
  const int me = country::arvand, b = country::baltora, k = country::kestria;
  GameState s = fixtureState();
  s.blocs = {threadBloc("b1", "الشمال", {me, b, k})};
  s.messages = {threadPost(3, b, kWorldChannel, "من بلتورا"), threadPost(4, b, kCouncilChannel, "في القاعة"),
                threadPost(5, b, kBlocChannel, "في التكتل", "b1")};
  GameController& c = open(std::move(s));
  // One controller serves all the rounds and earlier posts stay in its state, so the ids keep
  // rising from 10 and no bubble name is used twice.
  std::int64_t nextId = 10;
  enum class NewPost { duringMenu, duringQuestion };
  const struct {
    const char* name;
    std::optional<std::int64_t> conversation;
    std::optional<std::string> bloc;
    std::int64_t channel;
    std::int64_t pressed;
    NewPost when;
    bool sheetClosed;
    bool muted;
  } cases[] = {
      {"the forum, a post while the question waits", kForumConversation, std::nullopt, kWorldChannel, 3,
       NewPost::duringQuestion, false, true},
      {"the forum, a post while the menu is open", kForumConversation, std::nullopt, kWorldChannel, 3,
       NewPost::duringMenu, false, true},
      {"the hall, a post while the question waits", kHallConversation, std::nullopt, kCouncilChannel, 4,
       NewPost::duringQuestion, false, true},
      {"a bloc chat, a post while the question waits", std::nullopt, "b1", kBlocChannel, 5,
       NewPost::duringQuestion, false, true},
      {"the forum closed before the answer", kForumConversation, std::nullopt, kWorldChannel, 3,
       NewPost::duringQuestion, true, false},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    Thread* thread = openThread(c, t.conversation, t.bloc);
    ASSERT_NE(thread, nullptr);
    SheetRoute* sheet = topSheet();
    const QString pressed = QStringLiteral("bubble-") + QString::number(t.pressed);
    // A QPointer turns null when its widget is deleted, which lets the test prove later that the
    // bubble was really destroyed and not just updated.
    const QPointer<QWidget> bubble = findByName(thread, pressed);
    // The new post comes from a third country, so muting the pressed sender does not hide it. The
    // id is used and then raised, which makes nextId - 1 the newest post.
    auto post = [&] {
      c.stateForTests().messages.push_back(threadPost(nextId++, k, t.channel, "جديد", t.bloc));
      c.refresh();
      settle();
    };
    HeldMuteQuestion question;
    holdPress(bubble);
    // Only the forum puts a menu before the question. In the other conversations the hold has
    // already raised it.
    if (t.conversation == kForumConversation) {
      ASSERT_EQ(sheets(), 2);
      // Here the bubble is deleted while its menu is still open, so the mute entry clicked next
      // has to work without the bubble.
      if (t.when == NewPost::duringMenu) post();
      QTest::mouseClick(findByName(topSheet(), QStringLiteral("bubble-menu-mute")), Qt::LeftButton, {},
                        QPoint(8, 8));
      settle();
    }
    EXPECT_TRUE(question.held);
    EXPECT_EQ(question.titles,
              QStringList{QStringLiteral("كتم ") + threadName(c.state(), b) + QStringLiteral("؟")});
    if (t.when == NewPost::duringQuestion) post();
    // Holds in both timings, because by this point a new post has arrived either during the menu
    // or during the question.
    EXPECT_TRUE(bubble.isNull());  // drawn afresh
    EXPECT_TRUE(has(thread, QStringLiteral("bubble-") + QString::number(nextId - 1)));
    if (t.sheetClosed) {
      sheet->close();
      settle();
    }
    // The earlier expectation does not stop the round when it fails, and calling an empty
    // std::function would throw, so the callback is tested first.
    if (question.held) question.held(true);
    settle();
    EXPECT_EQ(isMuted(c, b), t.muted);
    // The state is shared between rounds. A mute left over from one would make the next check pass
    // without a new answer, and would break the last round, which expects none.
    c.stateForTests().stats.erase(muteKey(b));
    for (SheetRoute* r : app.findChildren<SheetRoute*>()) r->close();
    settle();
  }
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
