// The letters centre's markers and unread counts: which letters and posts
// count, the exact marker keys, muting, the administration's letters and the
// controller's removal of its own keys.
#include "game/letters_markers.h"
#include "game/controller_fixture.h"

namespace dravik {
// Checks how unread counts are derived from message ids and from markers kept as numbers in the
// state's stats. A marker holds the highest id already seen or cleared in a conversation, and a
// post counts when its id lies above it. The tests put messages and markers into a state, hand it
// to a controller and read the counters back. Writes go through ownStats(), which refuses to
// remove keys that aren't the client's. The seen marker for the administration's letters is the
// exception: it lives in the controller's online part and starts at 0 with a new one.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;

// The id doubles as the post's age, since the markers compare ids and nothing else. The to field
// takes a country or one of the channel constants, and bloc matters for bloc posts alone.
LeaderMessage markersPost(std::int64_t id, std::int64_t from, std::int64_t to, const char* text = "نص",
                          std::optional<std::string> bloc = std::nullopt) {
  LeaderMessage m;
  m.id = id;
  m.from = from;
  m.to = to;
  m.text = text;
  m.bloc = std::move(bloc);
  return m;
}

class LettersMarkersTest : public test::ControllerTest {};

// The keys are stored in the state's stats, so a changed spelling would lose the markers of
// existing games. Channels use negative numbers in the place of a country id, which keeps ms_-1
// apart from ms_1.
TEST_F(LettersMarkersTest, MarkerKeysAreWrittenExactly) {
  EXPECT_EQ(seenKey(kForumConversation), "ms_-1");
  EXPECT_EQ(seenKey(kHallConversation), "ms_-4");
  EXPECT_EQ(seenKey(3), "ms_3");
  EXPECT_EQ(blocSeenKey("b-17"), "ms_bloc_b-17");
  EXPECT_EQ(clearedKey(12), "mclr_12");
  EXPECT_EQ(muteKey(0), "mute_0");
}

TEST_F(LettersMarkersTest, CountersFollowTheMarkersTheChannelsAndTheMutes) {
  const int me = country::arvand, b = country::baltora, k = country::kestria, m = country::mirel;
  struct Case {
    const char* name;
    std::vector<LeaderMessage> messages;
    std::vector<std::pair<std::string, double>> stats;
    // Expected counts; the bloc count is taken for bloc b1.
    int letters, world, bloc;
  };
  // For letters the higher of the two markers decides: with ms_1 at 3 and mclr_1 at 4, letter 4 is
  // hidden and letter 8 counts. A marker covers its own id, so ms_-1 at 6 leaves just post 7
  // unread. A mute needs exactly 1.0; neither 2.0 nor 0.5 mutes. A post to the hall adds to none
  // of the three counts.
  const Case cases[] = {
      {"letters to the player count, its own do not",
       {markersPost(4, b, me), markersPost(5, me, b), markersPost(6, k, me)},
       {},
       2,
       0,
       0},
      {"a letter above the seen marker but not above the cleared one",
       {markersPost(4, b, me), markersPost(8, b, me)},
       {{"ms_1", 3}, {"mclr_1", 4}},
       1,
       0,
       0},
      {"the seen marker of another sender does not cover", {markersPost(4, b, me)}, {{"ms_2", 9}}, 1, 0, 0},
      {"forum, hall and bloc posts never count as letters",
       {markersPost(4, b, kWorldChannel), markersPost(5, b, kHallConversation),
        markersPost(6, b, kBlocChannel, "x", "b1")},
       {},
       0,
       1,
       1},
      {"own forum and bloc posts are never unread",
       {markersPost(4, me, kWorldChannel), markersPost(5, me, kBlocChannel, "x", "b1")},
       {},
       0,
       0,
       0},
      {"forum posts up to the seen marker are read",
       {markersPost(4, b, kWorldChannel), markersPost(6, k, kWorldChannel), markersPost(7, m, kWorldChannel)},
       {{"ms_-1", 6}},
       0,
       1,
       0},
      {"a muted sender's posts leave the count",
       {markersPost(4, b, kWorldChannel), markersPost(6, k, kWorldChannel)},
       {{"mute_1", 1.0}},
       0,
       1,
       0},
      {"a mute marker of any other value mutes nothing",
       {markersPost(4, b, kWorldChannel), markersPost(6, k, kWorldChannel)},
       {{"mute_1", 2.0}, {"mute_2", 0.5}},
       0,
       2,
       0},
      {"the owner's posts count", {markersPost(4, -2, kWorldChannel)}, {}, 0, 1, 0},
      {"bloc posts of another bloc or below the marker",
       {markersPost(4, b, kBlocChannel, "x", "b2"), markersPost(5, b, kBlocChannel, "x", "b1"),
        markersPost(9, k, kBlocChannel, "x", "b1")},
       {{"ms_bloc_b1", 5}},
       0,
       0,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState s = fixtureState();
    s.messages = c.messages;
    for (const auto& [key, value] : c.stats) s.stats.insertOrAssign(key, value);
    auto controller = make(std::move(s));
    EXPECT_EQ(unreadLetters(*controller), c.letters);
    EXPECT_EQ(unreadWorld(*controller), c.world);
    EXPECT_EQ(unreadBloc(*controller, "b1"), c.bloc);
  }
}

TEST_F(LettersMarkersTest, UnmutingBringsBackThePostsAboveTheSeenMarker) {
  GameState s = fixtureState();
  s.messages = {markersPost(4, country::baltora, kWorldChannel),
                markersPost(6, country::baltora, kWorldChannel),
                markersPost(7, country::kestria, kWorldChannel)};
  // Post 4 is read, 6 and 7 are not. Muting takes 6 out and leaves 1; unmuting brings the count
  // back to 2, because the mute never moved the seen marker.
  s.stats.insertOrAssign("ms_-1", 4);
  auto c = make(std::move(s));
  ASSERT_TRUE(c->ownStats().set(muteKey(country::baltora), 1.0));
  EXPECT_TRUE(isMuted(*c, country::baltora));
  EXPECT_EQ(unreadWorld(*c), 1);
  ASSERT_TRUE(c->ownStats().clear(muteKey(country::baltora)));
  EXPECT_FALSE(isMuted(*c, country::baltora));
  // Unmuting removes the key altogether instead of storing a 0.
  EXPECT_EQ(c->state().stats.get("mute_1"), nullptr);
  EXPECT_EQ(unreadWorld(*c), 2);
}

TEST_F(LettersMarkersTest, AdministrationLettersCountUntilSeenAndAgainForANewController) {
  GameState s = fixtureState();
  // Letters 3 and 6 count. Letter 4 was written by the player, and 5 is addressed to another
  // country.
  s.adminLetters = {AdminLetter{.id = 3, .to = s.player, .text = "ردنا"},
                    AdminLetter{.id = 4, .to = s.player, .text = "سؤالي", .fromPlayer = true},
                    AdminLetter{.id = 5, .to = country::baltora, .text = "لغيرك"},
                    AdminLetter{.id = 6, .to = s.player, .text = "رد ثان"}};
  // Copied before make() takes the state, so that a second controller can start from the same
  // letters.
  const GameState saved = s;
  auto c = make(std::move(s));
  EXPECT_EQ(unreadLetters(*c), 2);
  c->online().setAdminSeen(3);
  EXPECT_EQ(unreadLetters(*c), 1);
  c->online().setAdminSeen(6);
  EXPECT_EQ(unreadLetters(*c), 0);
  auto again = make(saved);
  EXPECT_EQ(again->online().adminSeen(), 0);
  EXPECT_EQ(unreadLetters(*again), 2);
}

TEST_F(LettersMarkersTest, OnlyTheClientsOwnKeysAreCleared) {
  GameState s = fixtureState();
  s.stats.insertOrAssign("built", 4);
  auto c = make(std::move(s));
  ASSERT_TRUE(c->ownStats().set("mclr_2", 9));
  // A key outside the client's own is refused and its value stays, while clear() reports true for
  // an own key even when there is nothing left to remove.
  EXPECT_FALSE(c->ownStats().clear("built"));
  EXPECT_EQ(c->state().stat("built"), 4);
  EXPECT_TRUE(c->ownStats().clear("mclr_2"));
  EXPECT_EQ(c->state().stats.get("mclr_2"), nullptr);
  EXPECT_TRUE(c->ownStats().clear("mclr_2"));  // already gone: still the client's key
}

TEST_F(LettersMarkersTest, KeptThreadLeavesOutTheClearedLettersAndClearingMarksTheWholeExchange) {
  GameState s = fixtureState();
  const int me = s.player, b = country::baltora;
  // The exchange with one country holds letters of both directions: 4, 6 and 9. Letter 7 belongs
  // to another sender and stays out.
  s.messages = {markersPost(4, b, me, "أولى"), markersPost(6, me, b, "ردي"),
                markersPost(7, country::kestria, me), markersPost(9, me, b, "أخيرة")};
  auto c = make(std::move(s));
  EXPECT_EQ(keptThread(*c, b).size(), 3u);
  // Clearing up to 6 hides 4 and 6, the marker's own id included, and keeps 9.
  ASSERT_TRUE(c->ownStats().set(clearedKey(b), 6));
  ASSERT_EQ(keptThread(*c, b).size(), 1u);
  EXPECT_EQ(keptThread(*c, b).front().id, 9);
  EXPECT_EQ(clearedUpTo(*c, b), 6);

  QSignalSpy changed(c.get(), &GameController::changed);
  // Both markers move to the highest id of the exchange, 9, although the player wrote that letter.
  // The two writes must reach listeners as a single change.
  EXPECT_TRUE(clearLetterMarkers(*c, b));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(c->state().stat("mclr_1"), 9);  // the player's own last letter
  EXPECT_EQ(c->state().stat("ms_1"), 9);
  EXPECT_TRUE(keptThread(*c, b).empty());

  const GameState before = c->state();
  // Without an exchange there is no id to mark, so the call returns false, adds no key and emits
  // nothing.
  EXPECT_FALSE(clearLetterMarkers(*c, country::sundar));  // never wrote
  EXPECT_EQ(c->state().stats.size(), before.stats.size());
  EXPECT_EQ(changed.count(), 1);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
