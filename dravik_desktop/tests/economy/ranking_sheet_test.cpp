// The ranking sheet on the fixture world: the season sheet instead online, the
// player's panel only with a breakdown and its sparkline from two snapshots,
// the living countries in the score system's order with the podium in amber,
// and a built sheet that keeps what it read while the game goes on.
#include <QAbstractButton>

#include "features/economy/ranking_sheet.h"
#include "game/guidance_fixture.h"
#include "support/fake_online_session.h"

#include "engine/core/score_system.h"
#include "engine/core/sim.h"
#include "model/country_state.h"

namespace dravik {
// Covers the choice between season and ranking sheet, the view that rankingView computes from the
// state, and the widget that holds such a view. Ranks and scores are written straight into the
// countries by rank(), so no scoring pass is needed, while the breakdowns come from the
// simulation's ScoreSystem. Opening goes through showRankingSheet, whose effects are read from the
// navigator's requests, the guide's visits and the Ranking child of the app.
inline namespace DRAVIK_UNITY_ID {

namespace country = fixture::country;
using test::findByName;
using test::runFrame;

class RankingSheetTest : public test::GuidanceTest {
 protected:
  /// Ranks 1 … 5 in the order given, each with its index.
  void rank(const std::vector<int>& order) {
    // The position in the list decides both values: index 0 gets rank 1 and 900.4 points, index 1
    // gets rank 2 and 800.4. A country left out of the list keeps the rank and score it had.
    for (std::size_t i = 0; i < order.size(); ++i) {
      CountryState& c = controller->stateForTests().countries[static_cast<std::size_t>(order[i])];
      c.rank = static_cast<std::int64_t>(i + 1);
      c.score = 900.4 - 100.0 * static_cast<double>(i);
    }
  }
  ScoreSystem& score() { return controller->simForTests().score(); }

  test::FakeOnlineSession session;
};

TEST_F(RankingSheetTest, OnlineTheSeasonSheetOpensAndNoVisitIsRecorded) {
  open(fixtureState());
  // The session has to be in place before the sheet is asked for, since that call decides which of
  // the two opens.
  controller->online().setSession(&session);
  showRankingSheet(page, *controller);
  runFrame();
  ASSERT_EQ(navigator.requests.size(), 1u);
  EXPECT_EQ(navigator.requests.back().name, ShowSeason::name);
  EXPECT_EQ(controller->guide().visited().count(QStringLiteral("ranking")), 0u);
  EXPECT_EQ(app.findChild<Ranking*>(), nullptr);
}

// The two conditions are independent. The first case has two snapshots and still no panel, because
// the breakdown is missing; the second has the panel but an empty line, because one snapshot makes
// no curve.
TEST_F(RankingSheetTest, ThePlayersPanelNeedsABreakdownAndTheSparklineTwoSnapshots) {
  struct Case {
    const char* what;
    bool breakdown;
    std::vector<double> snapshots;
    bool panel;
    std::vector<double> line;
  };
  const Case cases[] = {
      {"no breakdown, as after a load", false, {300, 400}, false, {}},
      {"a breakdown and one snapshot", true, {300}, true, {}},
      {"a breakdown and two snapshots", true, {300, 420.5}, true, {300, 420.5}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The world is opened afresh for each case, and the history and breakdowns are then cleared,
    // so that the case's own data is all the view can find.
    open(fixtureState());
    rank({country::arvand, country::baltora, country::kestria, country::sundar, country::mirel});
    own().history.clear();
    for (double s : k.snapshots) own().history.push_back({.score = s});
    score().breakdowns.clear();
    if (k.breakdown)
      score().breakdowns[country::arvand] = {.economy = 1000,
                                             .military = 420.4,
                                             .diplomacy = 0,
                                             .technology = 999.5,
                                             .stability = 10,
                                             .prestige = 500};
    const RankingView view = rankingView(*controller);
    ASSERT_EQ(view.player.has_value(), k.panel);
    // Without a panel the optional is empty and must not be dereferenced below.
    if (!view.player) continue;
    // The score of 900.4 is shown rounded, as 900.
    EXPECT_EQ(view.player->title, QStringLiteral("ترتيبك: #1 — 900 نقطة"));
    ASSERT_EQ(view.player->meters.size(), 6u);
    EXPECT_EQ(view.player->meters[0].label, QStringLiteral("الاقتصاد 25%"));
    EXPECT_EQ(view.player->meters[4].label, QStringLiteral("الرفاه 10%"));
    // A component of 1000 points fills its meter completely; the fill is a fraction, not a score.
    EXPECT_DOUBLE_EQ(view.player->meters[0].fill, 1.0);
    EXPECT_EQ(view.player->meters[1].value, QStringLiteral("420"));
    // Values round to the nearest whole number: 999.5 goes up to 1000, while 420.4 above goes down
    // to 420.
    EXPECT_EQ(view.player->meters[3].value, QStringLiteral("1000"));
    EXPECT_EQ(view.player->history, k.line);
  }
}

TEST_F(RankingSheetTest, TheLivingAreListedInRankOrderWithThePodiumInAmber) {
  open(fixtureState());
  // The dead country is also missing from the rank() call, so it keeps its old rank. It is the
  // alive flag that has to keep it off the list.
  controller->stateForTests().countries[static_cast<std::size_t>(country::kestria)].alive = false;
  rank({country::sundar, country::baltora, country::mirel, country::arvand});
  const RankingView view = rankingView(*controller);
  std::vector<int> listed;
  for (const RankingRowView& r : view.rows) listed.push_back(r.country);
  // The sheet must agree with the score system's own ranking; the literal list after it guards
  // against both being wrong in the same way.
  EXPECT_EQ(listed, score().ranking());
  EXPECT_EQ(listed, (std::vector<int>{country::sundar, country::baltora, country::mirel, country::arvand}));
  const bool podium[] = {true, true, true, false};
  for (std::size_t i = 0; i < view.rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(view.rows[i].podium, podium[i]);
    EXPECT_EQ(view.rows[i].rank, QStringLiteral("#") + QString::number(i + 1));
    // The player stands fourth here, so the mark for the own row is tested apart from the podium
    // colour.
    EXPECT_EQ(view.rows[i].own, view.rows[i].country == country::arvand);
  }
  EXPECT_EQ(view.rows[0].score, QStringLiteral("900"));
}

TEST_F(RankingSheetTest, TheOpenSheetKeepsWhatItReadAndARowOpensTheDossier) {
  open(fixtureState());
  rank({country::arvand, country::baltora, country::kestria, country::sundar, country::mirel});
  showRankingSheet(page, *controller);
  runFrame();
  // Offline the opening counts as a visit, unlike the online path, which records none.
  EXPECT_EQ(controller->guide().visited().count(QStringLiteral("ranking")), 1u);
  auto* ranking = app.findChild<Ranking*>();
  ASSERT_NE(ranking, nullptr);
  const RankingView before = ranking->view();

  // A new month reorders the world; the open sheet does not follow.
  rank({country::mirel, country::sundar, country::kestria, country::baltora, country::arvand});
  controller->refresh();
  runFrame();
  // The same widget must survive the refresh; a sheet closed and opened again would have read the
  // new order.
  ASSERT_EQ(app.findChild<Ranking*>(), ranking);
  ASSERT_EQ(ranking->view().rows.size(), before.rows.size());
  // The player is now ranked fifth in the state, but the open sheet still lists him first.
  EXPECT_EQ(ranking->view().rows.front().country, country::arvand);
  auto* first =
      findByName<QAbstractButton>(ranking, QStringLiteral("ranking-row-") + QString::number(country::arvand));
  ASSERT_NE(first, nullptr);

  findByName<QAbstractButton>(ranking, QStringLiteral("ranking-row-") + QString::number(country::baltora))
      ->click();
  runFrame();
  EXPECT_EQ(navigator.last<ShowCountrySheet>().country, country::baltora);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
