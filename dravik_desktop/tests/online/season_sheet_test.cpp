// The season sheet on an online world of 2026: the prize places of the
// ranking, the player count and the rank headline, the protection line, the
// score lines, the sites and their holders, the bloc rows, the invitation
// texts and the ways to earn points; then the sheet itself against a stand-in
// server: each read once per opening, nothing asked offline, and giving up
// protection only when confirmed.
#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <set>

#include "core/qt_text.h"
#include "features/online/season_invite_card.h"
#include "features/online/season_sheet.h"
#include "game/guidance_fixture.h"
#include "online/gold_test_support.h"
#include "online/online_test_support.h"
#include "support/scripted_dialogs.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/season/season_system.h"
#include "engine/season/strategic_points.h"
#include "model/blocs.h"
#include "model/country_state.h"
#include "model/province_state.h"
#include "model/season_record.h"

namespace dravik {
// The tests set up an online world, write to its state or to a fake session, and compare what
// seasonView derives from them with literal texts and numbers. A view is a snapshot, so each
// change of state needs a new view() call before it can be checked. The later tests open the real
// widget with showSeason and move it on by running frames, answering HTTP routes and scripting
// dialogs. The session counts as connected once setSession has received it; until then the same
// code is tested as offline.
inline namespace DRAVIK_UNITY_ID {

using test::findByName;
using test::runFrame;
using test::waitUntil;

namespace {

// countryAr is the same word on every entry, so rows differ by name, country, points and
// eligibility.
LeaderEntry entry(const std::string& name, const std::string& country, double points, bool eligible = true) {
  return LeaderEntry{
      .name = name, .country = country, .countryAr = "دولة", .points = points, .eligible = eligible};
}

/// A board of `n` entries on the atlas' first countries but `skip`, best first.
std::vector<LeaderEntry> boardOf(const WorldAtlas& atlas, std::size_t n, int skip = -1) {
  // The list's own size numbers the entries before each push: the first is player 1 with 1000
  // points, the second player 2 with 999. With n = 3 and skip = 1 the countries are 0, 2 and 3,
  // and neither names nor points have a gap.
  std::vector<LeaderEntry> board;
  // Stops at n entries or at the end of the atlas, so a large n can give a shorter board. The
  // default skip of -1 matches no index and leaves nobody out.
  for (std::size_t c = 0; board.size() < n && c < atlas.countries.size(); ++c)
    if (static_cast<int>(c) != skip)
      board.push_back(
          entry("لاعب " + std::to_string(board.size() + 1), atlas.countries[c].id, 1000.0 - board.size()));
  return board;
}

}  // namespace

// Plays Syria in world2026 with the player as sole human, so any other player in a test was put
// there by that test.
class SeasonSheetTest : public test::GuidanceTest {
 protected:
  void SetUp() override {
    // The base fixture comes first; play() then starts the game, and the state is touched only
    // after that.
    test::GuidanceTest::SetUp();
    // Static, so the assets are loaded once and shared by the tests of this class that run in the
    // same process.
    static GameAssetsPtr assets = loaded(GameAssets::load());
    play(assets, "SYR", "world2026");
    GameState& s = controller->stateForTests();
    s.settings.online = true;
    me = s.player;
    // Both lists shrink to the player alone. Bloc rows count players, so leftover entries here
    // would change the expected flags and counts.
    s.players = {me};
    s.humans = {me};
    // Joining on the current day leaves the whole start protection ahead: with protectDays = 3 the
    // sheet must say 3 days remain.
    s.seasonRecords.insertOrAssign(me, SeasonRecord{.country = me, .joinDay = static_cast<int>(s.day)});
  }
  // Hands out the live state by reference. A write shows in the next view() at once, but in an
  // open sheet only after controller->refresh().
  GameState& state() { return controller->stateForTests(); }
  const WorldAtlas& atlas() { return state().atlasRef(); }
  int countryOf(const char* id) { return *atlas().indexOf(std::string_view(id)); }
  // Country indexes are shared between the atlas and the game state, so the player's number finds
  // the atlas id directly.
  std::string myId() { return atlas().countries[static_cast<std::size_t>(me)].id; }
  /// Every other country in index order, made a player, the first `n`.
  std::vector<int> players(std::size_t n) {
    // Adds to the existing players instead of replacing them. The player's own country and dead
    // countries are passed over, and the result is shorter than n if the world runs out of
    // candidates.
    std::vector<int> out;
    for (int c = 0; out.size() < n && c < static_cast<int>(state().countries.size()); ++c) {
      if (c == me || !state().countries[static_cast<std::size_t>(c)].alive) continue;
      state().players.push_back(c);
      state().humans.push_back(c);
      // A player needs an entry in players, in humans and in seasonRecords; the three are kept in
      // step here.
      state().seasonRecords.insertOrAssign(c, SeasonRecord{.country = c});
      out.push_back(c);
    }
    return out;
  }
  // Without an argument the ranking comes from the session's board, or is empty when offline. A
  // board passed in takes the place of the session's.
  SeasonView view(const std::optional<std::vector<LeaderEntry>>& full = std::nullopt) {
    return seasonView(controller->simForTests(), controller->online().session(), full);
  }
  // Null until showSeason has opened the sheet, which is why the tests assert it before using it.
  SeasonSheet* sheet() { return app.findChild<SeasonSheet*>(QStringLiteral("season")); }

  int me = 0;
  // Its address goes to the controller in the tests that call setSession. A test that leaves the
  // call out runs offline.
  test::FakeOnlineSession session;
};

// An entry that is not eligible keeps its position but uses up no prize, so the prizes reach
// further down the board.
TEST_F(SeasonSheetTest, PrizePlacesAreTheFirstTenEligibleEntries) {
  std::vector<LeaderEntry> board = boardOf(atlas(), 15);
  // Index 2 is position 3 and index 6 is position 7, the two rows that must show notEligible.
  board[2].eligible = false;
  board[6].eligible = false;
  const SeasonView v = view(board);
  ASSERT_EQ(v.ranking.size(), 15u);
  // Two of the first twelve are not eligible, so the tenth prize falls on position 12. Positions
  // 13 to 15 are eligible and still get nothing.
  const std::set<int> prizes = {1, 2, 4, 5, 6, 8, 9, 10, 11, 12};
  for (const SeasonRankRow& row : v.ranking) {
    SCOPED_TRACE(row.position);
    EXPECT_EQ(row.prize, prizes.contains(row.position));
    EXPECT_EQ(row.notEligible, row.position == 3 || row.position == 7);
  }
}

TEST_F(SeasonSheetTest, ThePlayerCountAndTheRankHeadline) {
  // The session's top 20 of a round of 57, the player fifth.
  std::vector<LeaderEntry> top = boardOf(atlas(), 20, me);
  // boardOf left the player out, so this is the player's one entry: index 4, shown as place 5.
  top[4].country = myId();
  // 57 players against 20 rows: the title must take the round's count, not the length of the
  // session's board.
  session.info = RoundInfo{.id = 4, .players = 57, .board = top};
  controller->online().setSession(&session);
  struct Case {
    const char* what;
    std::optional<std::vector<LeaderEntry>> full;
    int players;
    const char* title;
    const char* headline;
    // Positions start at 1, so 0 matches no row and the loop below then expects own to be false
    // throughout.
    int ownRow;  // 0: none
  };
  // Sixty rows exceed the session's 57 players, and the title must follow with 60. The player is
  // missing here though fifth on the session's board, so the headline must drop the rank: the two
  // boards are not merged.
  std::vector<LeaderEntry> others = boardOf(atlas(), 60, me);
  const Case cases[] = {
      {"the session's board", std::nullopt, 57, "الترتيب (57 لاعباً)", "المركز 5 من 57 لاعباً", 5},
      {"a longer full board without the player", others, 60, "الترتيب (60 لاعباً)", "أنافس على صدارة الجولة",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SeasonView v = view(c.full);
    EXPECT_EQ(v.players, c.players);
    EXPECT_EQ(v.rankingTitle, QString::fromUtf8(c.title));
    EXPECT_EQ(v.shareHeadline, QString::fromUtf8(c.headline));
    for (const SeasonRankRow& row : v.ranking) EXPECT_EQ(row.own, row.position == c.ownRow) << row.position;
  }
  const SeasonView v = view();
  ASSERT_EQ(v.shareFigures.size(), 3u);
  // Just the label is checked for the points figure; the provinces figure below is compared with
  // the simulation's own index.
  EXPECT_EQ(v.shareFigures[0].first, QStringLiteral("النقاط"));
  EXPECT_EQ(v.shareFigures[1],
            std::make_pair(QStringLiteral("الأقاليم"),
                           QString::number(controller->sim().index.controlled(me).size())));
  EXPECT_EQ(v.shareFigures[2], std::make_pair(QStringLiteral("معارك رابحة"), QStringLiteral("0")));
  EXPECT_EQ(v.atlasId, qtext(myId()));
}

TEST_F(SeasonSheetTest, OfflineTheRankingIsEmptyAndTheBlocsNoteIsOnlyForABlocsRound) {
  // Taken before any setSession, so there is no round to read: no rows, a count of 0 and the
  // headline without a rank.
  const SeasonView offline = view();
  EXPECT_EQ(offline.rankingTitle, QStringLiteral("الترتيب (0 لاعباً)"));
  EXPECT_TRUE(offline.ranking.empty());
  EXPECT_FALSE(offline.blocsMode);
  EXPECT_EQ(offline.shareHeadline, QStringLiteral("أنافس على صدارة الجولة"));
  for (const char* mode : {"sim", "blocs", "rapid"}) {
    // The round is replaced on each turn of the loop. Of the three modes, "blocs" alone may switch
    // the note on.
    session.info = RoundInfo{.id = 4, .mode = mode};
    controller->online().setSession(&session);
    EXPECT_EQ(view().blocsMode, std::string_view(mode) == "blocs") << mode;
  }
}

TEST_F(SeasonSheetTest, ProtectionLineEligibilityAndScoreLines) {
  struct Case {
    const char* what;
    // The days cover the whole protection, as the record below joins on the current day. Zero days
    // must give no line at all, not a line saying 0.
    std::int64_t protectDays;
    // Zero keeps the text in game days. At 60 minutes per day and pace 1, three days are 3 x 60 =
    // 180 minutes, so the line must say 3 hours of real time.
    double minutesPerDay;
    bool eligible;
    std::optional<const char*> protection;
  };
  const Case cases[] = {
      {"no protection", 0, 0, true, std::nullopt},
      {"game days", 3, 0, true, "حماية البداية: متبقٍ 3 أيام في اللعبة. خلالها"},
      {"real time", 3, 60, false, "حماية البداية: متبقٍ 3 ساعات بالوقت الحقيقي. خلالها"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state().settings.protectDays = c.protectDays;
    state().settings.minutesPerDay = c.minutesPerDay;
    state().settings.pace = 1;
    // The whole record is replaced, so nothing carries over from the case before.
    state().seasonRecords.insertOrAssign(
        me, SeasonRecord{.country = me, .joinDay = static_cast<int>(state().day), .eligible = c.eligible});
    const SeasonView v = view();
    // Presence is compared first; the text is then read only when both sides have one, so a
    // missing line fails the test without an empty optional being read.
    EXPECT_EQ(v.protection.has_value(), c.protection.has_value());
    if (c.protection && v.protection) {
      EXPECT_TRUE(v.protection->startsWith(QString::fromUtf8(*c.protection))) << v.protection->toStdString();
    }
    EXPECT_EQ(v.notEligible.has_value(), !c.eligible);
  }
  // A fresh record: every line is worth 0, written "+0" and green; one lost battle's worth is red.
  state().seasonRecords.insertOrAssign(
      me, SeasonRecord{.country = me,
                       .startGdp = own().gdp,
                       .startProvinces = static_cast<int>(controller->sim().index.controlled(me).size()),
                       .startTech = static_cast<int>(SeasonSystem::_tech(own()))});
  // The starting GDP, provinces and technology equal the present ones, so nothing has grown yet. A
  // line writes its zero as "+0", while the total is a bare "0".
  SeasonView v = view();
  ASSERT_FALSE(v.lines.empty());
  EXPECT_EQ(v.lines[0].label, QStringLiteral("نمو الاقتصاد"));
  EXPECT_EQ(v.lines[0].points, QStringLiteral("+0"));
  EXPECT_TRUE(v.lines[0].positive);
  EXPECT_EQ(v.points, QStringLiteral("0"));
  // Ten days of a lost capital at half a point each cost 5, written "-5". This record leaves the
  // starting provinces and technology at their defaults, so other lines may have points too and
  // only the capital's is looked up.
  state().seasonRecords.insertOrAssign(
      me, SeasonRecord{.country = me, .startGdp = own().gdp, .capitalLostDays = 10});
  v = view();
  const auto lost = std::find_if(v.lines.begin(), v.lines.end(), [](const SeasonLineView& l) {
    return l.label == QStringLiteral("العاصمة المحتلة");
  });
  // Checked before the iterator is read: a changed label should end the test here.
  ASSERT_NE(lost, v.lines.end());
  EXPECT_EQ(lost->points, QStringLiteral("-5"));
  EXPECT_FALSE(lost->positive);
}

TEST_F(SeasonSheetTest, SitesNameTheirHolderAndMarkThePlayersOwn) {
  StrategicPoints& strategic = controller->simForTests().strategic();
  const std::vector<StrategicPoint>& sites = strategic.points();
  ASSERT_FALSE(sites.empty());
  // Nobody holds the first strait; the player holds the first province site.
  const auto strait = std::find_if(sites.begin(), sites.end(),
                                   [](const StrategicPoint& p) { return p.kind == StrategicKind::strait; });
  const auto land = std::find_if(sites.begin(), sites.end(),
                                 [](const StrategicPoint& p) { return p.kind != StrategicKind::strait; });
  ASSERT_NE(strait, sites.end());
  ASSERT_NE(land, sites.end());
  // -1 is the value for a strait without a holder, which the row must write out as "nobody".
  state().straits.insertOrAssign(*strait->strait, -1);
  // The occupier counts as holder, so this makes the site the player's whichever country owns the
  // province.
  state().provinces[static_cast<std::size_t>(land->province)].occupier = me;
  const SeasonView v = view();
  ASSERT_EQ(v.sites.size(), sites.size());
  // The view must list the sites in the order of strategic.points(); an iterator's distance from
  // the start is then the row's index.
  const auto at = [&](auto it) { return v.sites[static_cast<std::size_t>(it - sites.begin())]; };
  // The first strait is Hormuz, whose atlas name already says "مضيق"; Bab el-Mandeb's does not.
  EXPECT_EQ(at(strait).text, QStringLiteral("مضيق هرمز · 20 نقطة يومياً · لا أحد"));
  const auto mandeb = std::find_if(sites.begin(), sites.end(),
                                   [](const StrategicPoint& p) { return p.name == "باب المندب"; });
  ASSERT_NE(mandeb, sites.end());
  // The comparison stops before the holder, which this test does not set for this strait. What
  // matters is the word for strait being put in front of a name that lacks it.
  EXPECT_TRUE(at(mandeb).text.startsWith(QStringLiteral("مضيق باب المندب · 20 نقطة يومياً · ")));
  EXPECT_FALSE(at(strait).own);
  EXPECT_TRUE(at(land).own);
  EXPECT_TRUE(at(land).text.endsWith(QStringLiteral(" · ") +
                                     qtext(atlas().countries[static_cast<std::size_t>(me)].nameAr)));
  // The number in the title must agree with heldBy, the engine's own count, so it holds even if
  // the player has other sites from the start.
  EXPECT_EQ(v.sitesTitle, QStringLiteral("المواقع الاستراتيجية (") +
                              QString::number(strategic.heldBy(me).size()) + QStringLiteral(" بيدك)"));
  EXPECT_TRUE(v.sitesNote.startsWith(
      QStringLiteral("من يمسك مضيقاً (20 نقطة) أو عاصمة تاريخية (10) أو منجماً نادراً (5)")));
}

TEST_F(SeasonSheetTest, BlocRowsShowTwelveFlagsAndCountTheOtherMembers) {
  // Sixteen new players: the first 13 join the big bloc and the last three the small one.
  const std::vector<int> others = players(16);
  Bloc big;
  big.id = "big";
  big.name = "الكتلة الكبرى";
  big.color = 0xFF22C55E;
  for (std::size_t i = 0; i < 13; ++i) big.members.push_back(others[i]);
  // With the player the bloc has 14 player members. Twelve flags fit, so the remainder is 14 - 12
  // = 2 and the row says "+2".
  big.members.push_back(me);  // 14 players
  Bloc small;
  small.id = "small";
  small.name = "الكتلة الصغرى";
  small.members = {others[13], others[14], others[15]};
  // Walks the countries until two that are not players have been added. They get no flag and are
  // counted apart in the row's text.
  for (int c = 0, extra = 0; extra < 2; ++c)
    if (!state().isPlayer(c)) small.members.push_back(c), ++extra;  // 5 members, 3 of them players
  state().blocs = {small, big};
  const SeasonView v = view();
  EXPECT_EQ(v.blocsTitle, QStringLiteral("ترتيب التكتلات (2)"));
  ASSERT_EQ(v.blocs.size(), 2u);
  // Rows are found by the start of their name, because the player's own bloc has a suffix after it
  // and the order of rows is not part of this test.
  const auto find = [&](const QString& start) {
    return *std::find_if(v.blocs.begin(), v.blocs.end(),
                         [&](const SeasonBlocRow& r) { return r.name.startsWith(start); });
  };
  const SeasonBlocRow mine = find(QStringLiteral("الكتلة الكبرى"));
  EXPECT_EQ(mine.name, QStringLiteral("الكتلة الكبرى (تكتلك)"));
  EXPECT_TRUE(mine.own);
  EXPECT_EQ(mine.flags.size(), 12u);
  EXPECT_EQ(mine.more, QStringLiteral("+2"));
  EXPECT_EQ(mine.count, QStringLiteral("14 لاعباً"));
  const SeasonBlocRow other = find(QStringLiteral("الكتلة الصغرى"));
  EXPECT_FALSE(other.own);
  EXPECT_EQ(other.flags.size(), 3u);
  // Three flags fit within the twelve, so there is no remainder text, not even "+0".
  EXPECT_FALSE(other.more);
  EXPECT_EQ(other.count, QStringLiteral("3 لاعبين · دولتان أخريان"));

  state().blocs.clear();
  EXPECT_EQ(view().blocsTitle, QStringLiteral("ترتيب التكتلات (0)"));
}

TEST(SeasonTextsTest, TheInvitationCard) {
  // No record gives no card, unlike the empty record further down, which gives a card filled with
  // defaults.
  EXPECT_FALSE(inviteView(std::nullopt));
  const std::optional<InviteView> full =
      inviteView(json::object{{"code", "K7QX"}, {"gold", 25.9}, {"days", 5}, {"invited", 2}, {"paid", "1"}});
  ASSERT_TRUE(full);
  EXPECT_EQ(full->code, QStringLiteral("K7QX"));
  // The gold of 25.9 is cut to 25, not rounded to 26, and the paid count is read as 1 although it
  // arrives as a string.
  EXPECT_EQ(full->text,
            QStringLiteral("يكتب صديقك رمزك عند التسجيل في هذه الجولة، وبعد 5 أيام لعب يربح كل واحد منكما 25 "
                           "ذهب. دعوت 2 · استلمت جائزة 1"));
  EXPECT_EQ(full->shareText,
            QStringLiteral("العب معي «زنتار»: قُد دولة، ابنِ اقتصادها وجيشها وتحالفاتها، ونافس على جوائز "
                           "حقيقية. سجّل في الجولة بالرمز K7QX لنربح معاً 25 ذهب."));
  // The defaults of a record that leaves everything out.
  const std::optional<InviteView> bare = inviteView(json::object{});
  ASSERT_TRUE(bare);
  EXPECT_TRUE(bare->code.isEmpty());
  // The defaults are 3 days, 0 gold and zero counts. The code stays empty instead of the card
  // being dropped.
  EXPECT_EQ(bare->text,
            QStringLiteral("يكتب صديقك رمزك عند التسجيل في هذه الجولة، وبعد 3 أيام لعب يربح كل واحد منكما 0 "
                           "ذهب. دعوت 0 · استلمت جائزة 0"));
}

TEST(SeasonTextsTest, AnnouncementsWithoutPrizesShowNothing) {
  // Covers a missing list, an empty one, a value of the wrong type and one real prize. The text in
  // place of a list must count as no prizes and must not throw.
  const struct {
    const char* body;
    bool shown;
  } cases[] = {{R"({})", false},
               {R"({"prizes":[]})", false},
               {R"({"prizes":"كبيرة"})", false},
               {R"({"prizes":[{"place":1,"prize":"100$"}]})", true}};
  for (const auto& c : cases)
    EXPECT_EQ(announceHasPrizes(json::parse(c.body).as_object()), c.shown) << c.body;
}

TEST(SeasonTextsTest, HowPointsFollowsTheEngineValues) {
  // The sentences state engine values as literals, so a changed value in the scoring makes this
  // test fail until the wording here is brought into line.
  const std::vector<HowPointsLine> lines = howPointsLines();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0].text, QStringLiteral("كل 1% نمو في ناتجك المحلي منذ بدايتك: 8 نقاط"));
  EXPECT_EQ(lines[1].text, QStringLiteral("كل إقليم تكسبه: 50 نقطة (وتخسر 30 لكل إقليم تفقده)"));
  EXPECT_EQ(lines[2].text, QStringLiteral("كل معركة تربحها: 12 نقطة"));
  EXPECT_EQ(lines[3].text, QStringLiteral("كل عملية عسكرية ناجحة: 40 نقطة"));
  EXPECT_EQ(lines[4].text, QStringLiteral("كل معاهدة: 10 (حتى 20)، وكل قرار تقترحه ويُقر في المجلس: 25"));
  EXPECT_EQ(lines[5].text, QStringLiteral("كل مستوى بحث جديد: 20 نقطة"));
  EXPECT_EQ(lines[7].text, QStringLiteral("كل عاصمة دولة أخرى بيدك: 100 نقطة ما دامت لك"));
  EXPECT_EQ(lines[8].text, QStringLiteral("كل كنز من كنوز الأحداث العالمية تأخذه أولاً: 150 نقطة"));
  EXPECT_EQ(lines[9].text, QStringLiteral("احتلال عاصمتك يخصم نصف نقطة كل يوم"));
  // A misspelt icon name would leave a blank space on the sheet; here it shows up as a null icon.
  for (const HowPointsLine& line : lines) EXPECT_FALSE(iconNamed(line.icon).isNull()) << line.icon;
}

TEST_F(SeasonSheetTest, OfflineTheSheetOpensWithoutAskingAnything) {
  test::RouteServer server;
  // The sheet gets a working server address on purpose. The zero requests below must come from
  // being offline, not from having nowhere to ask.
  showSeason(page, *controller, {}, server.api());
  runFrame();
  ASSERT_TRUE(sheet());
  EXPECT_EQ(server.count(), 0u);
  // The card is part of the sheet even offline, just hidden, so it is checked for visibility and
  // not for absence.
  EXPECT_FALSE(sheet()->findChild<InviteCard*>()->isVisible());
  EXPECT_EQ(app.findChild<QWidget*>(QStringLiteral("season-announce")), nullptr);
  EXPECT_EQ(findByName<QWidget>(&app, QStringLiteral("season-ranking-title"))->findChild<QLabel*>()->text(),
            QStringLiteral("الترتيب (0 لاعباً)"));
  // Opening the sheet offline must not mark the season as visited in the guide.
  EXPECT_FALSE(controller->guide().visited().contains(QStringLiteral("season")));
}

TEST_F(SeasonSheetTest, OnlineEachReadHappensOncePerOpening) {
  test::RouteServer server;
  // Thirty rows here against three in the session's board, so the number of rows tells which board
  // the sheet is showing.
  std::vector<LeaderEntry> full = boardOf(atlas(), 30);
  json::array rows;
  for (const LeaderEntry& e : full) rows.push_back(e.toJson());
  server.set("/api/round", RoundInfo{.id = 4, .players = 30, .board = full}.toJson());
  server.set("/api/announce",
             json::object{{"title", "جوائز الجولة"},
                          {"prizes", json::array{json::object{{"place", 1}, {"prize", "100$"}}}}});
  server.set("/api/me", json::object{{"invite", json::object{{"code", "K7QX"}, {"gold", 25}}}});
  session.info = RoundInfo{.id = 4, .players = 30, .board = boardOf(atlas(), 3)};
  controller->online().setSession(&session);
  showSeason(page, *controller, {}, server.api());
  runFrame();
  ASSERT_TRUE(sheet());
  EXPECT_EQ(sheet()->view().ranking.size(), 3u) << "the session's board until the full one comes";
  // Two reads are counted by the sheet itself; the invitation is waited for through its card.
  // Without both conditions a check below could run before its answer has come.
  ASSERT_TRUE(
      waitUntil([&] { return sheet()->readsDone() == 2 && sheet()->findChild<InviteCard*>()->view(); }));
  EXPECT_EQ(sheet()->view().ranking.size(), 30u);
  EXPECT_TRUE(findByName<QWidget>(&app, QStringLiteral("season-announce")));
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("season-invite-code"))->text(), QStringLiteral("K7QX"));
  // Names are chosen by players. Plain text makes the label show any tags in a name as typed
  // instead of rendering them.
  EXPECT_EQ(findByName<QLabel>(&app, QStringLiteral("season-rank-name-1"))->textFormat(), Qt::PlainText);

  // A new state rebuilds from the world and reads nothing again; the invitation card stays.
  controller->refresh();
  runFrame();
  controller->refresh();
  runFrame();
  // Widgets replaced by the rebuild may linger until deferred deletes run. Flushing them means the
  // code label found next belongs to the sheet as it now stands.
  test::runDeferredDeletes();
  EXPECT_TRUE(findByName<QLabel>(&app, QStringLiteral("season-invite-code")));
  // The counts cover the whole test, so 1 means that neither refresh asked again.
  EXPECT_EQ(server.to("/api/round").size(), 1u);
  EXPECT_EQ(server.to("/api/announce").size(), 1u);
  EXPECT_EQ(server.to("/api/me").size(), 1u);
}

// A game day rebuilds the sheet from the world: a player scrolled down to the ranking stays there.
TEST_F(SeasonSheetTest, AGameDayKeepsTheReadersPlace) {
  session.info = RoundInfo{.id = 4, .players = 30, .board = boardOf(atlas(), 30)};
  controller->online().setSession(&session);
  showSeason(page, *controller);
  runFrame();
  ASSERT_TRUE(sheet());
  auto* list = findByName<QScrollArea>(&app, QStringLiteral("season-list"));
  ASSERT_NE(list, nullptr);
  QScrollBar* bar = list->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 400) << "a ranking of thirty rows runs below the sheet";
  // A little short of the end, so a rebuild that jumps to the top or to the bottom gives a value
  // other than the one remembered.
  bar->setValue(bar->maximum() - 100);
  const int at = bar->value();
  for (int day = 0; day < 2; ++day) {
    SCOPED_TRACE(day);
    // The day has to move before the refresh, so that the rebuild is the one a passing game day
    // causes.
    ++state().day;
    controller->refresh();
    runFrame();
    test::runDeferredDeletes();
    // The same scroll area must survive the rebuild; a new one would start at the top and leave
    // the bar pointer dangling.
    EXPECT_EQ(findByName<QScrollArea>(&app, QStringLiteral("season-list")), list);
    EXPECT_EQ(bar->value(), at);
  }
}

TEST_F(SeasonSheetTest, FailedReadsLeaveTheSessionBoardAndNoCards) {
  test::RouteServer server;  // every route answers 404
  session.info = RoundInfo{.id = 4, .players = 8, .board = boardOf(atlas(), 3)};
  controller->online().setSession(&session);
  showSeason(page, *controller, {}, server.api());
  runFrame();
  ASSERT_TRUE(sheet());
  ASSERT_TRUE(
      waitUntil([&] { return sheet()->readsDone() == 2 && sheet()->findChild<InviteCard*>()->answered(); }));
  runFrame();
  EXPECT_EQ(sheet()->view().ranking.size(), 3u);
  // The count of 8 differs from the 3 rows, which shows that the session's round is still the
  // source of both.
  EXPECT_EQ(sheet()->view().players, 8);
  EXPECT_EQ(app.findChild<QWidget*>(QStringLiteral("season-announce")), nullptr);
  EXPECT_FALSE(sheet()->findChild<InviteCard*>()->view());
  EXPECT_FALSE(currentToast() && !currentToast()->removed()) << "no toast for a failed read";
}

TEST_F(SeasonSheetTest, GivingUpProtectionSendsOnlyWhenConfirmed) {
  // Joined today with five days of protection, so the line and its button are on the sheet.
  state().settings.protectDays = 5;
  controller->online().setSession(&session);
  test::RouteServer server;
  showSeason(page, *controller, {}, server.api());
  runFrame();
  // The sheet's own reads are over before the test goes on: none may outlive the test's clock.
  ASSERT_TRUE(
      waitUntil([&] { return sheet()->readsDone() == 2 && sheet()->findChild<InviteCard*>()->answered(); }));
  ASSERT_TRUE(findByName<QLabel>(&app, QStringLiteral("season-protection")));
  {
    test::ScriptedDialogs dialogs;
    // One answer for one dialog. The block ends the script with the click it belongs to, and the
    // second click gets its own.
    dialogs.answers = {false};
    findByName<QAbstractButton>(&app, QStringLiteral("season-drop-protection"))->click();
    runFrame();
    // Shows that the question was really put; an empty sent list alone would also pass if the
    // button did nothing.
    EXPECT_EQ(dialogs.asked, QStringList{QStringLiteral("إزالة الحماية نهائياً")});
  }
  EXPECT_TRUE(session.sent.empty());
  {
    test::ScriptedDialogs dialogs;
    dialogs.answers = {true};
    findByName<QAbstractButton>(&app, QStringLiteral("season-drop-protection"))->click();
    runFrame();
  }
  // Exactly one command over both clicks: the refused dialog sent nothing and the accepted one did
  // not send twice.
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0], GameCommand::endProtection);
  // The fake session holds the command until the test answers it. The refusal's text must reach
  // the player unchanged, in a toast marked as an error.
  session.answer(CommandResult::fail("لست تحت حماية البداية"));
  ASSERT_TRUE(waitUntil([] { return currentToast() && !currentToast()->removed(); }));
  EXPECT_EQ(currentToast()->text(), QStringLiteral("لست تحت حماية البداية"));
  EXPECT_TRUE(currentToast()->error());
  EXPECT_EQ(dropProtectionPoints().size(), 4);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
