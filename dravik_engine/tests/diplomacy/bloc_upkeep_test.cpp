// The daily bloc upkeep and the standings of the blocs of an online round.
#include <gtest/gtest.h>

#include "diplomacy/bloc_test_util.h"
#include "engine/core/world_index.h"
#include "engine/diplomacy/bloc_board.h"
#include "engine/season/season_system.h"
#include "support/synthetic_world.h"

namespace dravik {
// Builds small worlds with BlocSim or a synthetic Sim, changes the state by hand and checks what
// the bloc upkeep and the standings table make of it. The upkeep tests edit blocs, call
// affairs().daily() or uniqueColors(), then look the blocs up again. The standings tests first
// write season records with givePoints, because BlocBoard adds up the points of a bloc's living
// players. All of this sits in one GameState, so the setup has to come before the call that reads
// it.
inline namespace DRAVIK_UNITY_ID {

using test::BlocSim;
namespace fc = fixture::country;

// Day 800 gives each pact its own outcome: -1 has no end and stays while the other bloc exists,
// "gone" names no bloc and goes, 800 ends today and goes, 801 still runs.
TEST(BlocUpkeep, DropsLapsedPactsStaleVotesAndOldAsks) {
  BlocSim w;
  w.s().day = 800;
  Bloc& a = w.addBloc("a", {fc::arvand, fc::baltora, fc::kestria});
  a.pacts = {{"b", -1}, {"gone", -1}, {"c", 800}, {"d", 801}};
  a.warAsks = {
      BlocWarAsk{.id = 1, .member = fc::baltora, .target = fc::sundar, .day = 80},  // 720 days: stays
      BlocWarAsk{.id = 2, .member = fc::baltora, .target = fc::sundar, .day = 79},  // 721 days
      BlocWarAsk{.id = 3, .member = fc::mirel, .target = fc::sundar, .day = 799}};  // no member
  a.leaderVotes = {{fc::baltora, fc::kestria}};
  w.addBloc("b", {fc::sundar});
  w.addBloc("c", {fc::mirel});
  w.addBloc("d", {fc::mirel});
  w.affairs().daily();
  // Looked up again because the first reference was taken before three more blocs were added, and
  // a growing container may move its elements.
  const Bloc& after = w.bloc("a");
  EXPECT_EQ(after.pacts, (OrderedMap<std::string, std::int64_t>{{"b", -1}, {"d", 801}}));
  ASSERT_EQ(after.warAsks.size(), 1u);
  EXPECT_EQ(after.warAsks[0].id, 1);
  // Single player: the leader is never away, so the votes go.
  EXPECT_TRUE(after.leaderVotes.empty());
}

TEST(BlocUpkeep, VotesStayWhileTheLeaderIsAwayButNotForFormerMembers) {
  BlocSim w;
  w.online({fc::baltora, fc::kestria});
  // Listed in players but not in humans, the leader counts as away, and that keeps the votes
  // alive.
  w.s().players.push_back(fc::arvand);  // away
  Bloc& a = w.addBloc("a", {fc::arvand, fc::baltora, fc::kestria});
  // The pair of Kestria and Sundar goes because Sundar is no member; the other pair names two
  // members and stays.
  a.leaderVotes = {{fc::baltora, fc::kestria}, {fc::kestria, fc::sundar}};
  w.affairs().daily();
  EXPECT_EQ(w.bloc("a").leaderVotes, (OrderedMap<std::int64_t, std::int64_t>{{fc::baltora, fc::kestria}}));
  // A stored 0 is a real day here, so a present leader is shown by the missing key and not by a
  // zero.
  EXPECT_EQ(w.s().stats.at("blaway_a"), 0);
  // Once the leader is back the votes and the day it left go.
  w.s().humans.push_back(fc::arvand);
  w.affairs().daily();
  EXPECT_TRUE(w.bloc("a").leaderVotes.empty());
  EXPECT_FALSE(w.s().stats.contains("blaway_a"));
}

// Blocs closer than 60 count as too close. The second colour differs only in its lowest byte: 0x30
// + 59 = 0x6B is replaced, 0x30 + 60 = 0x6C is kept.
TEST(BlocUpkeep, ColoursTooCloseToAnEarlierBlocAreReplaced) {
  struct Case {
    const char* name;
    std::int64_t second;
    bool replaced;
  };
  const Case cases[] = {
      {"distance 1", 0xFF102031, true},
      {"distance 59", 0xFF102030 + 59, true},
      {"distance 60", 0xFF102030 + 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BlocSim w;
    w.addBloc("a", {fc::arvand}).color = 0xFF102030;
    w.addBloc("b", {fc::baltora}).color = c.second;
    // Picking a new colour must leave the game's generator alone, or every later draw of the round
    // would shift.
    const std::uint64_t draws = w.s().rng.state;
    w.affairs().uniqueColors();
    EXPECT_EQ(w.bloc("a").color, 0xFF102030);
    EXPECT_EQ(w.bloc("b").color != c.second, c.replaced);
    if (c.replaced) {
      EXPECT_EQ(w.bloc("b").color, w.affairs().freshColor({0xFF102030}));
    }
    EXPECT_EQ(w.s().rng.state, draws);
  }
}

/// Gives the online player a season record worth the points.
void givePoints(Sim& sim, int country, double points) {
  // The province count below is read from the index, which has to match the provinces first.
  sim.index.rebuild();
  CountryState& c = sim.state.countries[static_cast<std::size_t>(country)];
  c.gdp = 100;
  SeasonRecord r;
  r.country = country;
  r.startGdp = 100;
  r.startProvinces = static_cast<int>(sim.index.controlled(country).size());
  r.startTech = static_cast<int>(SeasonSystem::_tech(c));
  // GDP, provinces and tech start equal to their present values, so growth adds nothing and only
  // good days score, a tenth of a point each: 80 points need 800 days.
  r.goodDays = static_cast<int>(points * 10);
  sim.state.seasonRecords.insertOrAssign(country, r);
}
void givePoints(BlocSim& w, int country, double points) {
  givePoints(w.sim, country, points);
}

TEST(BlocStandings, BestFivePlayersPlusFiftyEach) {
  BlocSim w;
  w.online({fc::arvand, fc::baltora, fc::kestria, fc::sundar});
  givePoints(w, fc::arvand, 100);
  givePoints(w, fc::baltora, 80);
  givePoints(w, fc::kestria, 10);
  givePoints(w, fc::sundar, 240);
  // Mirel is no player and adds neither points nor the 50, so the score is 100 + 80 + 10 + 3 x 50
  // = 340. The row lists its players by points, not in the bloc's own order.
  w.addBloc("three", {fc::kestria, fc::arvand, fc::baltora, fc::mirel}).founded = 5;
  w.addBloc("computers", {fc::mirel});
  Bloc& early = w.addBloc("early", {fc::sundar});
  early.founded = 1;
  w.addBloc("one", {fc::sundar}).founded = 3;
  w.country(fc::sundar).alive = true;

  const std::vector<BlocStanding> rows = BlocBoard(w.sim).standings();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].bloc->id, "three");
  EXPECT_DOUBLE_EQ(rows[0].score, 190 + 150);
  EXPECT_EQ(rows[0].members, (std::vector<int>{fc::arvand, fc::baltora, fc::kestria}));
  // Equal score and size: the earlier founding first.
  EXPECT_EQ(rows[1].bloc->id, "early");
  EXPECT_EQ(rows[2].bloc->id, "one");
  EXPECT_DOUBLE_EQ(rows[1].score, 290);
  EXPECT_EQ(rows[2].place, 3);

  // A bloc whose only player is dead has no row; a tie on everything goes by id.
  w.country(fc::sundar).alive = false;
  EXPECT_EQ(BlocBoard(w.sim).standings().size(), 1u);
  w.country(fc::sundar).alive = true;
  w.bloc("one").founded = 1;
  const std::vector<BlocStanding> tied = BlocBoard(w.sim).standings();
  EXPECT_EQ(tied[1].bloc->id, "early");
  EXPECT_EQ(tied[2].bloc->id, "one");
  // With score, size and founding day tied, the new id moves this bloc behind "one" although it
  // was added first.
  w.bloc("early").id = "zz";
  EXPECT_EQ(BlocBoard(w.sim).standings()[1].bloc->id, "one");
}

TEST(BlocStandings, SevenPlayersCountTheirBestFive) {
  Sim sim(syntheticWorld({.countries = 8,
                          .provincesPerCountry = 1,
                          .armiesPerCountry = 0,
                          .wars = 0,
                          .treaties = 0,
                          .news = 0}),
          nullptr);
  GameState& s = sim.state;
  s.settings.online = true;
  Bloc b;
  b.id = "seven";
  for (int c = 0; c < 7; ++c) {
    b.members.push_back(c);
    s.players.push_back(c);
    givePoints(sim, c, 10.0 * (c + 1));
  }
  s.blocs = {b};
  const std::vector<BlocStanding> rows = BlocBoard(sim).standings();
  ASSERT_EQ(rows.size(), 1u);
  // The 50 per player stops at five players as well, giving 300 + 250, yet the row still names all
  // seven.
  EXPECT_DOUBLE_EQ(rows[0].score, 70 + 60 + 50 + 40 + 30 + 250);
  EXPECT_EQ(rows[0].members, (std::vector<int>{6, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(rows[0].place, 1);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
