// Conversations on the real worlds, every message sent from the view and
// applied by the CommandExecutor: Egypt in 2026 posts to the forum and
// answers its own post, writes to Saudi Arabia until the day's limit, speaks
// in the Arab League's chat, reads the council hall and mutes a noisy sender;
// France in 1200 shows the same sheets in the brown of its era. With
// DRAVIK_SHOT_DIR set, the sheets are saved there as PNGs.
#include <QContextMenuEvent>
#include <QPlainTextEdit>

#include <algorithm>

#include "features/country/letters_sheet.h"
#include "features/country/letters_thread.h"
#include "game/letters_markers.h"
#include "support/real_world_panel_test.h"
#include "support/scripted_dialogs.h"

#include "data/world_atlas.h"
#include "engine/diplomacy/message_system.h"
#include "model/game_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

using test::findByName;

class LettersThreadRealWorldTest : public test::RealWorldPanelTest {
 protected:
  void SetUp() override {
    test::RealWorldPanelTest::SetUp();
    page->resize(1000, 800);
    settle();
  }
  SheetRoute* top() {
    const QList<SheetRoute*> sheets = app.findChildren<SheetRoute*>();
    return sheets.isEmpty() ? nullptr : sheets.back();
  }
  void closeSheets() {
    for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
    settle();
  }
  Thread* open(GameController& c, std::optional<std::int64_t> conversation,
               std::optional<std::string> bloc = {}) {
    closeSheets();
    showLetters(page, c, conversation, std::move(bloc));
    settle();
    return top() ? findByName<Thread>(top(), QStringLiteral("letters-thread")) : nullptr;
  }
  /// Writes and sends from the view; the toast its answer raised, if any.
  QString write(Thread* thread, const QString& text) {
    findByName<QPlainTextEdit>(thread, QStringLiteral("letter-text"))->setPlainText(text);
    click(thread, QStringLiteral("letter-send"));
    settle();
    if (!currentToast() || currentToast()->removed()) return {};
    const QString shown = currentToast()->text();
    currentToast()->remove();
    settle();
    return shown;
  }
  /// A new normal game of France in 1200, seed 7.
  GameController& playMedieval() {
    QFuture<GameAssetsPtr> loading = GameAssets::medieval();
    EXPECT_TRUE(test::await(loading));
    ScenarioBuilder builder(loading.result()->atlas, loading.result()->catalog);
    controller = std::make_unique<GameController>(
        loading.result(), profile, builder.build(Difficulty::normal, "FRA", kMedievalScenario, 7),
        SaveService(dir.path() + QStringLiteral("/saves")));
    return *controller;
  }
  void holdOn(QWidget* w) {
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(8, 8), w->mapToGlobal(QPoint(8, 8)));
    QCoreApplication::sendEvent(w, &menu);
    settle();
  }
  static const LeaderMessage& newest(const GameState& s) { return s.messages.back(); }
  static void ownerPost(GameState& s, const char* text) {
    LeaderMessage m;
    m.id = s.newId();
    m.day = s.day;
    m.from = kOwnerSender;
    m.to = kWorldChannel;
    m.text = text;
    s.messages.push_back(std::move(m));
  }
  /// The player's first bloc, one made with a neighbour when it has none.
  static std::string blocOf(GameState& s, int partner) {
    if (!s.blocsOf(s.player).empty()) return s.blocsOf(s.player).front()->id;
    Bloc b;
    b.id = "t1";
    b.name = "حلف الشمال";
    b.kind = "military";
    b.members = {s.player, partner};
    b.leader = s.player;
    s.blocs.push_back(std::move(b));
    return "t1";
  }
};

TEST_F(LettersThreadRealWorldTest, EgyptWritesInEveryKindOfConversation) {
  GameController& c = play("EGY");
  GameState& s = c.stateForTests();
  const int egypt = s.player;
  const int saudi = *s.atlasRef().indexOf(std::string_view("SAU"));
  const int libya = *s.atlasRef().indexOf(std::string_view("LBY"));

  // The forum: a post, then an answer to it chosen from the post's own bubble.
  Thread* forum = open(c, kForumConversation);
  ASSERT_NE(forum, nullptr);
  EXPECT_EQ(write(forum, QStringLiteral("  مصر تدعو   إلى مؤتمر للسلام في المنطقة  ")), QString());
  const LeaderMessage post = *std::find_if(s.messages.rbegin(), s.messages.rend(),
                                           [egypt](const LeaderMessage& m) { return m.from == egypt; });
  EXPECT_EQ(post.to, kWorldChannel);
  EXPECT_EQ(post.text, "مصر تدعو إلى مؤتمر للسلام في المنطقة");
  holdOn(findByName(forum, QStringLiteral("bubble-") + QString::number(post.id)));
  click(top(), QStringLiteral("bubble-menu-reply"));
  ASSERT_TRUE(forum->state().replyTo);
  EXPECT_NE(findByName(forum, QStringLiteral("thread-reply")), nullptr);
  shoot(QStringLiteral("thread-forum-reply-modern"));
  EXPECT_EQ(write(forum, QStringLiteral("والموعد في القاهرة الشهر القادم")), QString());
  const LeaderMessage reply = *std::find_if(s.messages.rbegin(), s.messages.rend(),
                                            [egypt](const LeaderMessage& m) { return m.from == egypt; });
  EXPECT_EQ(reply.to, kWorldChannel);
  EXPECT_EQ(reply.replyTo, post.id);
  EXPECT_EQ(reply.replyFrom, egypt);
  EXPECT_EQ(reply.replyText, post.text);
  EXPECT_FALSE(forum->state().replyTo);
  EXPECT_NE(findByName(forum, QStringLiteral("bubble-quote-") + QString::number(reply.id)), nullptr);

  // A noisy sender muted from its bubble leaves the list.
  c.simForTests().messages().aiPost(libya, "ليبيا ترفض أي مؤتمر لا تحضره");
  ownerPost(s, "Admin Lina: الموسم الجديد يبدأ غداً، التفاصيل: https://dravik.example/season");
  c.refresh();
  settle();
  const LeaderMessage& loud = *std::find_if(s.messages.rbegin(), s.messages.rend(),
                                            [libya](const LeaderMessage& m) { return m.from == libya; });
  const QString loudName = QStringLiteral("bubble-") + QString::number(loud.id);
  ASSERT_NE(findByName(forum, loudName), nullptr);
  shoot(QStringLiteral("thread-owner-post-modern"));
  {
    test::ScriptedDialogs dialogs;
    dialogs.answers = {true};
    holdOn(findByName(forum, loudName));
    click(top(), QStringLiteral("bubble-menu-mute"));
  }
  EXPECT_TRUE(isMuted(c, libya));
  EXPECT_TRUE(forum->findChildren<QWidget*>(loudName).isEmpty());

  // Letters to Saudi Arabia until the day's limit: the ninth is refused and kept in the field.
  Thread* letters = open(c, saudi);
  ASSERT_NE(letters, nullptr);
  EXPECT_EQ(write(letters, QStringLiteral("نقترح تعاوناً في الطاقة")), QString());
  std::vector<LeaderMessage> kept = keptThread(c, saudi);
  ASSERT_FALSE(kept.empty());
  EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [egypt](const LeaderMessage& m) {
    return m.from == egypt && m.text == "نقترح تعاوناً في الطاقة";
  }));
  shoot(QStringLiteral("thread-letters-modern"));

  // The Arab League's chat.
  const auto league =
      std::find_if(s.blocs.begin(), s.blocs.end(), [](const Bloc& b) { return b.id == "arab_league"; });
  ASSERT_NE(league, s.blocs.end());
  ASSERT_NE(std::find(league->members.begin(), league->members.end(), egypt), league->members.end());
  const std::string leagueId = league->id;
  Thread* bloc = open(c, std::nullopt, leagueId);
  ASSERT_NE(bloc, nullptr);
  EXPECT_EQ(write(bloc, QStringLiteral("نحتاج موقفاً موحداً في المجلس")), QString());
  EXPECT_EQ(newest(s).to, kBlocChannel);
  EXPECT_EQ(newest(s).bloc, leagueId);
  shoot(QStringLiteral("thread-bloc-modern"));

  // The hall, read only for a country that holds no seat.
  s.council.elected.erase(egypt);
  std::erase(s.council.permanent, egypt);
  c.simForTests().messages().sendCouncil(static_cast<int>(s.council.members().front()), "نبحث القرار غداً");
  Thread* hall = open(c, kHallConversation);
  ASSERT_NE(hall, nullptr);
  EXPECT_FALSE(findByName(hall, QStringLiteral("letter-text"))->isVisible());
  shoot(QStringLiteral("thread-hall-modern"));

  // Four messages so far today; four more letters, then the ninth is refused.
  letters = open(c, saudi);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(write(letters, QStringLiteral("رسالة رقم ") + QString::number(i)), QString());
  EXPECT_EQ(write(letters, QStringLiteral("التاسعة")),
            QStringLiteral("أرسلت رسائل كثيرة اليوم، انتظر حتى الغد"));
  EXPECT_EQ(findByName<QPlainTextEdit>(letters, QStringLiteral("letter-text"))->toPlainText(),
            QStringLiteral("التاسعة"));
  closeSheets();
}

TEST_F(LettersThreadRealWorldTest, FranceIn1200ShowsItsConversationsInBrown) {
  GameController& c = playMedieval();
  GameState& s = c.stateForTests();
  const int england = *s.atlasRef().indexOf(std::string_view("ENG"));
  c.simForTests().messages().aiWrites(england, s.player, "نرسل إليكم رسولنا بالسلام");
  c.simForTests().messages().aiPost(england, "مملكة إنجلترا تطالب بأراضيها في الجنوب");
  ownerPost(s, "تبدأ الجولة الجديدة مع شروق الشمس");
  const std::string bloc = blocOf(s, england);
  c.refresh();

  Thread* forum = open(c, kForumConversation);
  ASSERT_NE(forum, nullptr);
  const LeaderMessage& english =
      *std::find_if(s.messages.rbegin(), s.messages.rend(),
                    [england](const LeaderMessage& m) { return m.from == england && m.to == kWorldChannel; });
  forum->setReplyTo(english);
  settle();
  shoot(QStringLiteral("thread-forum-reply-medieval"));
  EXPECT_EQ(write(forum, QStringLiteral("فرنسا لا تتنازل عن شبر")), QString());
  EXPECT_EQ(newest(s).replyFrom, england);
  shoot(QStringLiteral("thread-owner-post-medieval"));

  ASSERT_NE(open(c, england), nullptr);
  shoot(QStringLiteral("thread-letters-medieval"));
  ASSERT_NE(open(c, std::nullopt, bloc), nullptr);
  shoot(QStringLiteral("thread-bloc-medieval"));
  ASSERT_NE(open(c, kHallConversation), nullptr);
  shoot(QStringLiteral("thread-hall-medieval"));
  closeSheets();
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
