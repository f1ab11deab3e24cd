// Adopting the server's states: the client's own statistics carried forward
// and kept in the profile, the selection, notices, breaking news and the map.
#include "game/controller_fixture.h"
#include "support/fake_online_session.h"

namespace dravik {
// Follows a server state through replaceState(), which swaps the controller's whole world but has
// to carry over what belongs to the client. The tests build an online controller on a fake
// session, hand it a fresh world with notices, and read the statistics, selection, alerts,
// breaking news and map afterwards. The client's own statistics are also written to the profile
// under a key made of round and country. That profile outlives the controllers within a test, so a
// second controller can restore what the first one left.
inline namespace DRAVIK_UNITY_ID {

namespace province = fixture::province;
namespace country = fixture::country;

class OnlineStateTest : public test::ControllerTest {
 protected:
  /// An online controller of `player` in round `round`.
  std::unique_ptr<GameController> online(test::FakeOnlineSession& session, std::int64_t round = 12,
                                         int player = country::arvand) {
    // The round number is half of the profile key: round 12 and the default country give "12.0",
    // the key used in the tests below. The controller keeps the session's address, so the session
    // has to be declared before the controller and outlive it.
    session.info = RoundInfo{.id = round, .mpd = 10};
    GameState state = fixtureState();
    state.player = player;
    auto c = make(std::move(state));
    c->online().setSession(&session);
    return c;
  }
  // Starts from the plain fixture and not from the controller's current world, so values set on
  // the client are missing from it unless a test adds them.
  GameState serverState(int player = country::arvand) {
    GameState state = fixtureState();
    state.player = player;
    return state;
  }
};

TEST_F(OnlineStateTest, TheClientsOwnKeys) {
  struct Case {
    const char* key;
    bool own;
  };
  // The near misses set the limits. "missions" is refused although "mission" is owned, "ms" lacks
  // the underscore of "ms_cnote", and "xms_1" has the right part in the wrong place.
  const Case cases[] = {
      {"mission", true},
      {"missionsHidden", true},
      {"missionStartDay", true},
      {"ms_cnote", true},
      {"mclr_4", true},
      {"ops", true},
      {"opsSeen", true},
      {"mute_3", true},
      {"opr_17", true},
      {"goal", true},
      {"goalSlot1", true},
      {"missions", false},
      {"built", false},
      {"t:built:0", false},
      {"ms", false},
      {"xms_1", false},
      {"", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.key);
    EXPECT_EQ(OwnStats::isOwn(k.key), k.own);
  }
}

// Three keys meet three rules. "ms_cnote" is 7 here and 3 from the server, and 7 wins; "goal_done"
// exists only in the server's state and is taken from there; "built" is not the client's, so the
// server's 2 stands.
TEST_F(OnlineStateTest, OwnStatisticsSurviveTheServersValues) {
  test::FakeOnlineSession session;
  auto c = online(session);
  ASSERT_TRUE(c->ownStats().set("ms_cnote", 7));
  // set() answers whether the key is one of the client's own, and a refused key is left out of the
  // state altogether, not stored as zero.
  EXPECT_FALSE(c->ownStats().set("built", 9));
  EXPECT_EQ(c->state().stats.get("built"), nullptr);

  GameState next = serverState();
  next.stats.insertOrAssign("ms_cnote", 3);
  next.stats.insertOrAssign("goal_done", 5);  // the client's world lacks it: the server's stays
  next.stats.insertOrAssign("built", 2);
  c->replaceState(std::move(next), {});
  EXPECT_EQ(c->state().stat("ms_cnote"), 7);
  EXPECT_EQ(c->state().stat("goal_done"), 5);
  EXPECT_EQ(c->state().stat("built"), 2);
}

// The client knows armies 5 and 6, the server's state holds just 6. Selecting 5 and adopting that
// state must clear the army selection; selecting 6 must keep it. The selected province survives
// both times.
TEST_F(OnlineStateTest, ANewStateClearsAVanishedArmyKeepsTheProvinceAndRecolours) {
  test::FakeOnlineSession session;
  auto c = online(session);
  c->stateForTests().armies.emplace_back(5, country::arvand, "أ", province::arvCapital, UnitMap{});
  c->stateForTests().armies.emplace_back(6, country::arvand, "ب", province::arvCapital, UnitMap{});
  c->refresh();
  c->selection().selectProvince(province::arvWest);
  // Created after the province is selected, and the two versions are read after it too, so the
  // counts below cover the loop alone.
  QSignalSpy spy(c.get(), &GameController::changed);
  const int revision = c->revision();
  const int mapVersion = c->map().version();

  for (std::int64_t army : {5, 6}) {
    SCOPED_TRACE(army);
    c->selection().selectArmy(army);
    GameState next = serverState();
    next.armies.emplace_back(6, country::arvand, "ب", province::arvCapital, UnitMap{});
    c->replaceState(std::move(next), {});
    EXPECT_EQ(c->selection().selectedArmyId(), army == 5 ? std::nullopt : std::optional<std::int64_t>(6));
    EXPECT_EQ(c->selection().selectedProvince(), province::arvWest);
  }
  // Grows by one for each adopted state. The two army selections emit changed() but do not add to
  // the revision.
  EXPECT_EQ(c->revision(), revision + 2);
  EXPECT_EQ(c->map().version(), mapVersion + 2);  // even when nothing changed hands
  EXPECT_EQ(spy.count(), 4);                      // two selections, two states
}

// All ten notices reach the log, newest first. Toasts keep the last four, n6 to n9, with the
// oldest at the front. Just n9 carries the alert flag, so one notice is important, and even that
// one plays no sound.
TEST_F(OnlineStateTest, NoticesEnterTheLogSilently) {
  test::FakeOnlineSession session;
  auto c = online(session);
  std::vector<SimNotice> notices;
  for (int i = 0; i < 10; ++i)
    notices.emplace_back(NoticeKind::war, "n" + std::to_string(i), NoticeOptions{.alert = i == 9});
  // Empties the haptics gathered so far, so the check at the end sees those of replaceState()
  // alone.
  haptics.take();
  c->replaceState(serverState(), std::move(notices));
  EXPECT_EQ(c->alerts().log().size(), 10u);
  EXPECT_EQ(c->alerts().log().front().notice->text, "n9");
  EXPECT_EQ(c->alerts().important().size(), 1u);
  ASSERT_EQ(c->alerts().toasts().size(), 4u);
  EXPECT_EQ(c->alerts().toasts().front()->text, "n6");
  EXPECT_TRUE(played().empty());
  EXPECT_TRUE(haptics.take().empty());
}

// A paid announcement waits for its dialog instead of passing as a toast, and stays in the log.
TEST_F(OnlineStateTest, AnnouncementsWaitForTheirDialogAndStayInTheLog) {
  test::FakeOnlineSession session;
  auto c = online(session);
  // Uses the log's own constant, so the test follows it if the lead changes.
  const std::string lead(AlertLog::kAnnouncementLead);
  std::vector<SimNotice> notices;
  notices.emplace_back(NoticeKind::info, "تم بناء مصنع");
  for (int i = 0; i < 7; ++i)
    notices.emplace_back(NoticeKind::info, lead + "أرفاند (سالم): " + std::to_string(i));
  notices.emplace_back(NoticeKind::info, "إعلان من غير رمز");  // not the server's announcement form
  c->replaceState(serverState(), std::move(notices));

  std::vector<std::string> waiting;
  // Each announcement ends in its number, a single digit from 0 to 6, so the last character
  // identifies it.
  for (const NoticePtr& n : c->alerts().announcements())
    waiting.push_back(n->text.substr(n->text.size() - 1));
  EXPECT_EQ(waiting, (std::vector<std::string>{"2", "3", "4", "5", "6"}));  // the newest five, oldest first
  // The plain notice and the one without the lead; with the seven announcements they make the nine
  // log entries.
  ASSERT_EQ(c->alerts().toasts().size(), 2u);
  for (const NoticePtr& t : c->alerts().toasts()) EXPECT_FALSE(t->text.starts_with(lead)) << t->text;
  EXPECT_EQ(c->alerts().log().size(), 9u);

  // Removes the front of the queue, "2", which leaves "3" next.
  c->alerts().announcementShown();
  ASSERT_EQ(c->alerts().announcements().size(), 4u);
  EXPECT_TRUE(c->alerts().announcements().front()->text.ends_with("3"));
  // Four are left, so the fifth call meets an empty queue.
  for (int i = 0; i < 5; ++i) c->alerts().announcementShown();  // past the end is harmless
  EXPECT_TRUE(c->alerts().announcements().empty());
  EXPECT_EQ(c->alerts().log().size(), 9u);
}

// A and B both have importance 3. A is newer and comes first; on the next state A is on show, so B
// is taken, and then A again. The item of importance 2 is passed over although it is as recent as
// A.
TEST_F(OnlineStateTest, BreakingNewsSkipsTheItemOnShow) {
  test::FakeOnlineSession session;
  auto c = online(session);
  // Builds a new state for each round, because replaceState() takes its argument by move.
  auto withNews = [this] {
    GameState s = serverState();
    s.day = 10;
    s.addNews(NewsItem(8, NewsKind::war, "قديم", {.importance = 3}));
    s.addNews(NewsItem(9, NewsKind::war, "B", {.importance = 3}));
    s.addNews(NewsItem(10, NewsKind::war, "عادي", {.importance = 2}));
    s.addNews(NewsItem(10, NewsKind::war, "A", {.importance = 3}));
    return s;
  };
  std::vector<std::string> shown;
  for (int i = 0; i < 3; ++i) {
    c->replaceState(withNews(), {});
    ASSERT_NE(c->breaking().item(), nullptr);
    shown.push_back(c->breaking().item()->titleAr);
    // at() is the revision at which the item came on show, so it changes along with each new item.
    EXPECT_EQ(c->breaking().at(), c->revision());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"A", "B", "A"}));
  EXPECT_TRUE(haptics.take().empty());

  // Nothing new enough: the item on show stays.
  GameState quiet = serverState();
  // On day 30 an item from day 12 is 18 days old, too old to break in despite its importance. The
  // revision moves on while at() keeps its value.
  quiet.day = 30;
  quiet.addNews(NewsItem(12, NewsKind::war, "C", {.importance = 3}));
  const int at = c->breaking().at();
  c->replaceState(std::move(quiet), {});
  EXPECT_EQ(c->breaking().item()->titleAr, "A");
  EXPECT_EQ(c->breaking().at(), at);
}

// The first controller lives in its own block and is gone before the next one is made, so the
// values can reach the later controllers through the profile alone. There is no explicit save()
// here.
TEST_F(OnlineStateTest, OwnStatisticsComeBackForTheSameRoundAndCountryOnly) {
  {
    test::FakeOnlineSession session;
    auto c = online(session);
    c->ownStats().set("mission", 4);
    c->ownStats().set("ms_cnote", 7);
    // Not one of the client's keys, so it must be missing from the stored entry and read as 0 in
    // all the cases below.
    c->stateForTests().stats.insertOrAssign("built", 3);
    c->replaceState(serverState(), {});
  }
  struct Case {
    const char* name;
    std::int64_t round;
    int player;
    bool restored;
  };
  // Either half of the key is enough to separate entries: another round or another country finds
  // nothing stored and reads 0.
  const Case cases[] = {
      {"same round and country", 12, country::arvand, true},
      {"another round", 13, country::arvand, false},
      {"another country", 12, country::kestria, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    test::FakeOnlineSession session;
    auto c = online(session, k.round, k.player);
    c->ownStats().restore();
    EXPECT_EQ(c->state().stat("mission"), k.restored ? 4 : 0);
    EXPECT_EQ(c->state().stat("ms_cnote"), k.restored ? 7 : 0);
    EXPECT_EQ(c->state().stat("built"), 0);
  }
}

TEST_F(OnlineStateTest, TheProfileIsWrittenOnlyWhenTheOwnKeysChanged) {
  test::FakeOnlineSession session;
  auto c = online(session);
  c->ownStats().set("ms_cnote", 7);
  c->ownStats().save();
  ASSERT_TRUE(profile.ownStats(QStringLiteral("12.0")));
  // Overwritten behind the controller's back: an unchanged set is not written again.
  profile.saveOwnStats(QStringLiteral("12.0"), QStringLiteral("{}"));
  // Changes the statistics but none of the client's own, so save() has nothing new to write and
  // the "{}" stays.
  c->stateForTests().stats.insertOrAssign("built", 1);
  c->ownStats().save();
  EXPECT_EQ(profile.ownStats(QStringLiteral("12.0")), QStringLiteral("{}"));
  // From 7 to 8 is a change in an own key, and the entry is written again.
  c->ownStats().set("ms_cnote", 8);
  c->ownStats().save();
  EXPECT_NE(profile.ownStats(QStringLiteral("12.0")), QStringLiteral("{}"));

  // Single player, or before the round is known, there is no own key.
  session.info.reset();
  // Without a round there is no key at all, which keeps values from being filed under a wrong one.
  EXPECT_EQ(c->ownStats().key(), std::nullopt);
  EXPECT_EQ(make()->ownStats().key(), std::nullopt);
}

TEST_F(OnlineStateTest, ADamagedStoredEntryIsReadUpToItsFirstFault) {
  struct Case {
    const char* name;
    const char* text;
    double mission;
    double cnote;
  };
  // Broken JSON gives nothing, not even the "mission" that stands before the fault. In valid JSON
  // reading goes entry by entry: "mission" is taken, the text under "ms_cnote" stops the reading,
  // and the sound "goal" after it is dropped.
  const Case cases[] = {
      {"whole", R"({"mission":2,"ms_cnote":5.5})", 2, 5.5},
      {"not json", R"({"mission":2,)", 0, 0},
      {"not an object", R"([1,2])", 0, 0},
      {"a text midway", R"({"mission":2,"ms_cnote":"x","goal":1})", 2, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    profile.saveOwnStats(QStringLiteral("12.0"), QString::fromUtf8(k.text));
    test::FakeOnlineSession session;
    auto c = online(session);
    c->ownStats().restore();
    EXPECT_EQ(c->state().stat("mission"), k.mission);
    EXPECT_EQ(c->state().stat("ms_cnote"), k.cnote);
    EXPECT_EQ(c->state().stat("goal"), 0);
  }
}

// A state can still arrive after dispose(). It must be ignored as a whole: the day stays 0 instead
// of 9 and the notice does not reach the log.
TEST_F(OnlineStateTest, ADisposedControllerAdoptsNothing) {
  test::FakeOnlineSession session;
  auto c = online(session);
  c->dispose();
  GameState next = serverState();
  next.day = 9;
  c->replaceState(std::move(next), {SimNotice(NoticeKind::info, "x")});
  EXPECT_EQ(c->state().day, 0);
  EXPECT_TRUE(c->alerts().log().empty());
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
