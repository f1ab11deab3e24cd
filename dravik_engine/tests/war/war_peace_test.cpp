// The price of peace terms, the chance a computer side accepts them, the
// peace with its land, treaties and news, and ending all wars of a country.
#include <gtest/gtest.h>

#include <functional>

#include "engine/season/season_system.h"
#include "war/war_test_util.h"

namespace dravik {
// Checks makePeace and the calls around it against a small fixture world. Tables of cases pin what
// terms cost the losers and how likely the asked side is to accept them. PeaceWorld then supplies
// one shared war with mixed occupations, which later tests end in different ways to read back
// land, treaties, statistics and news. The last tests cover the credit for a successful defence
// and endWarsOf, which takes one country out of its wars. Each table case builds a fresh world, so
// no state carries over between cases.
inline namespace DRAVIK_UNITY_ID {

namespace fc = fixture::country;
namespace fp = fixture::province;
using test::hasText;
using test::WarWorld;

// Reparations are priced as 300 times their share of the loser's economy, and the economy counts
// as at least 1. So 5000 of 5000 costs 300, while 2 against an economy of 0.5 costs 2 / 1 * 300 =
// 600 rather than 1200.
TEST(WarPeace, WhatTermsCostTheLosers) {
  struct Case {
    const char* name;
    PeaceTerms terms;
    double defenderGdp;
    double attackerGdp;
    bool attackersLose;
    double cost;
  };
  const Case cases[] = {
      {"a province and reparations of a whole economy",
       {.annex = {fp::kesMarsh}, .reparations = 5000},
       5000,
       10,
       false,
       8 + 300},
      {"an economy below a million divides by one", {.reparations = 2}, 0.5, 10, false, 600},
      {"vassalage and a demilitarised zone", {.vassal = true, .demilitarize = true}, 100, 100, false, 70},
      // Losing attackers pay from their own economy, not the defenders'.
      {"attackers that lose", {.reparations = 1000}, 1'000'000, 1000, true, 300},
      {"a province outside the world costs nothing", {.annex = {-1, 9999}}, 100, 100, false, 0},
  };
  // Both economies are set in each case because the last argument of cost picks the payer. With
  // attackers losing, 1000 / 1000 * 300 = 300; charged to the defenders' 1'000'000 it would be
  // 0.3.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WarWorld w;
    w.s().provinces[fp::kesMarsh].population = 4'000'000;
    w.country(fc::kestria).gdp = c.defenderGdp;
    w.country(fc::baltora).gdp = c.attackerGdp;
    const War& war = w.addWar(7, {fc::baltora}, {fc::kestria});
    EXPECT_DOUBLE_EQ(c.terms.cost(w.s(), war, c.attackersLose), c.cost);
  }
}

// The score is kept from the attackers' view, so a negative one means Kestria, the defender being
// asked, is ahead. Exhaustion raises the chance, and the result stays between 0 and 1.
TEST(WarPeace, TheChanceOfAcceptingTerms) {
  struct Case {
    const char* name;
    PeaceTerms terms;
    double score;  // the attackers' view; Kestria, asked, defends
    double exhaustion;
    std::int64_t age;
    double chance;
  };
  // For white terms at score 20 the chance is (20 + 15) / 60 + 0.4, about 0.98; at 100 the same
  // sum passes 1 and is cut to 1. A side at least 15 ahead follows another rule, driven by its
  // exhaustion and held to 0.6, and the -15 row pins that the boundary belongs to that rule.
  const Case cases[] = {
      {"white terms to a side 20 points ahead", {.white = true}, -20, 44, 10, 0.2},
      {"white terms at exactly 15 ahead are capped", {.white = true}, -15, 220, 10, 0.6},
      {"white terms to a side 20 behind", {.white = true}, 20, 0, 10, 35.0 / 60 + 0.4},
      {"white terms never pass 1", {.white = true}, 100, 90, 300, 1},
      {"no terms in an even war", {}, 0, 0, 240, 0.5},
      {"a war older than 240 days", {}, 0, 0, 241, 0.6},
      {"weariness helps", {}, 0, 30, 10, 0.75},
      {"vassalage is never below 0", {.vassal = true}, -50, 0, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WarWorld w;
    w.s().day = 1000;
    War& war = w.addWar(7, {fc::baltora}, {fc::kestria});
    // The age bonus needs more than 240 days: a war started on day 760 still gives 0.5 on day
    // 1000, one started on day 759 gives 0.6.
    war.startDay = 1000 - c.age;
    war.score = c.score;
    w.country(fc::kestria).exhaustion = c.exhaustion;
    EXPECT_NEAR(w.war().acceptance(war, c.terms, fc::kestria), c.chance, 1e-9);
  }
}

// War 7 on day 300, with two countries on each side. Both winners and losers hold enemy land, so a
// peace has to tell apart annexed land, land to hand back and land it must not touch.
struct PeaceWorld : WarWorld {
  PeaceWorld() {
    s().day = 300;
    addWar(7, {fc::arvand, fc::sundar}, {fc::baltora, fc::kestria});
    occupy({fp::balNorth, fp::balWoods}, fc::arvand);
    occupy({fp::balEast}, fc::sundar);
    occupy({fp::arvWest}, fc::baltora);
    occupy({fp::mirel}, fc::arvand);  // Mirel is not in this war
    // Close to the ceiling of 100, so that annexation shows unrest being capped.
    s().provinces[fp::balNorth].unrest = 90;
    s().coalitionOps.emplace_back(61, 7, fc::arvand, fp::balCapital, 310, std::vector<int>{fc::arvand});
    // This operation belongs to war 8, unlike the one above, so it must survive the end of war 7.
    s().coalitionOps.emplace_back(62, 8, fc::arvand, fp::balCapital, 310, std::vector<int>{fc::arvand});
  }
};

TEST(WarPeace, TheWinnersTermsAreCarriedOut) {
  PeaceWorld w;
  GameState& s = w.s();
  // arvWest is Arvand's own land under Baltora's occupation. Listing it transfers nothing, yet the
  // result text still counts it among the 3 provinces. The same text rounds 120.5 up to 121.
  const PeaceTerms terms{.annex = {fp::balNorth, fp::balEast, fp::arvWest},
                         .reparations = 120.5,
                         .vassal = true,
                         .demilitarize = true};
  w.war().makePeace(w.warById(7), terms, true);

  const War& war = w.warById(7);
  EXPECT_FALSE(war.active);
  EXPECT_EQ(war.endDay, 300);
  EXPECT_EQ(war.result, "ضم 3 أقاليم، تعويضات 121 مليون، تبعية سياسية، منطقة منزوعة السلاح");
  // Listed land held by any winner changes hands; the rest goes back to its owner.
  EXPECT_EQ(s.provinces[fp::balNorth].owner, fc::arvand);
  EXPECT_DOUBLE_EQ(s.provinces[fp::balNorth].unrest, 100);
  // Annexed land goes to the winner that occupies it, here Sundar, and not to the leader of the
  // side.
  EXPECT_EQ(s.provinces[fp::balEast].owner, fc::sundar);
  EXPECT_EQ(s.provinces[fp::arvWest].owner, fc::arvand);
  EXPECT_EQ(s.provinces[fp::balWoods].owner, fc::baltora);
  for (const int p : {fp::balNorth, fp::balEast, fp::arvWest, fp::balWoods})
    EXPECT_EQ(s.provinces[p].occupier, -1);
  // Arvand's hold on Mirel has nothing to do with war 7, so the peace must leave it in place.
  EXPECT_EQ(s.provinces[fp::mirel].occupier, fc::arvand);

  struct Made {
    TreatyType type;
    std::int64_t a, b;
    std::optional<std::int64_t> end;
  };
  // Reparations, vassalage and the demilitarised zone bind only the first country of each side,
  // while every attacker signs a non-aggression pact with every defender: 3 + 2 * 2 = 7 treaties.
  // Ends count from day 300: 300 + 730 = 1030 and 300 + 1825 = 2125; vassalage has no end. The
  // order matters, since the loop below compares by index.
  const Made made[] = {
      {TreatyType::reparations, fc::arvand, fc::baltora, 1030},
      {TreatyType::vassal, fc::arvand, fc::baltora, std::nullopt},
      {TreatyType::demilitarizedZone, fc::arvand, fc::baltora, 2125},
      {TreatyType::nonAggression, fc::arvand, fc::baltora, 1030},
      {TreatyType::nonAggression, fc::arvand, fc::kestria, 1030},
      {TreatyType::nonAggression, fc::sundar, fc::baltora, 1030},
      {TreatyType::nonAggression, fc::sundar, fc::kestria, 1030},
  };
  // Stops the test here on a different count, because the loop indexes s.treaties by the size of
  // the expected table.
  ASSERT_EQ(s.treaties.size(), std::size(made));
  for (std::size_t i = 0; i < std::size(made); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.treaties[i].type, made[i].type);
    EXPECT_EQ(s.treaties[i].a, made[i].a);
    EXPECT_EQ(s.treaties[i].b, made[i].b);
    EXPECT_EQ(s.treaties[i].startDay, 300);
    EXPECT_EQ(s.treaties[i].endDay, made[i].end);
  }
  // The daily payment spreads the exact 120.5 over the 730 days, not the rounded 121 of the result
  // text.
  EXPECT_DOUBLE_EQ(s.treaties[0].terms.at("perDay").as_double(), 120.5 / 730);
  EXPECT_TRUE(s.hasTreaty(fc::sundar, fc::kestria, TreatyType::nonAggression));
  EXPECT_DOUBLE_EQ(s.relation(fc::arvand, fc::baltora), 25);

  EXPECT_DOUBLE_EQ(w.country(fc::arvand).approval, 68);
  EXPECT_DOUBLE_EQ(w.country(fc::arvand).prestige, 5);
  EXPECT_DOUBLE_EQ(w.country(fc::kestria).approval, 50);
  EXPECT_TRUE(w.country(fc::baltora).alive);
  // The player made peace with two defenders and won.
  EXPECT_DOUBLE_EQ(s.statOf("peace"), 2);
  EXPECT_DOUBLE_EQ(s.statOf("warsWon"), 1);
  // The player attacked in this war, so winning it is no defence.
  EXPECT_DOUBLE_EQ(s.stat("defendedWars"), 0);
  EXPECT_TRUE(w.sim.season().rebuilding(fc::kestria));
  EXPECT_DOUBLE_EQ(s.stat(SeasonSystem::rebuildKey(fc::arvand)), 304);

  const std::string title = "توقيع اتفاق سلام ينهي حرب 7: " + *war.result;
  ASSERT_FALSE(s.news.empty());
  EXPECT_EQ(s.news.front().titleAr, title);
  EXPECT_EQ(s.news.front().countries,
            (std::vector<std::int64_t>{fc::arvand, fc::sundar, fc::baltora, fc::kestria}));
  EXPECT_TRUE(hasText(w.noticeTexts(), title));
  EXPECT_EQ(s.coalitionOps.size(), 1u);
  EXPECT_EQ(s.coalitionOps[0].war, 8);

  // A war ends once.
  const std::string before = w.saved();
  // The winner is flipped on purpose: if the call did anything to a finished war, the saved state
  // would differ.
  w.war().makePeace(w.warById(7), terms, false);
  EXPECT_EQ(w.saved(), before);
}

TEST(WarPeace, APeaceKeepsWhatAnotherWarWithTheSameEnemyHolds) {
  // Arvand fights Baltora in a second war too; Sundar and Kestria fight only in the one that ends.
  struct Case {
    const char* name;
    bool otherActive;
    std::int64_t otherCeasefire;
    bool kept;
  };
  // The ceasefire runs to day 330, past the peace on day 300, and a war in ceasefire still
  // protects its occupations. Only an inactive war lets them go.
  const Case cases[] = {
      {"the other war goes on", true, -1, true},
      {"the other war is in a ceasefire", true, 330, true},
      {"the other war is over", false, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PeaceWorld w;
    GameState& s = w.s();
    War& other = w.addWar(8, {fc::arvand}, {fc::baltora});
    other.active = c.otherActive;
    other.ceasefireUntil = c.otherCeasefire;
    w.war().makePeace(w.warById(7), {.annex = {fp::balNorth}}, true);

    // The listed province changes hands all the same.
    EXPECT_EQ(s.provinces[fp::balNorth].owner, fc::arvand);
    EXPECT_EQ(s.provinces[fp::balNorth].occupier, -1);
    EXPECT_EQ(s.provinces[fp::balWoods].occupier, c.kept ? fc::arvand : -1);
    // The rule works both ways: Baltora also keeps what it holds of Arvand's.
    EXPECT_EQ(s.provinces[fp::arvWest].occupier, c.kept ? fc::baltora : -1);
    EXPECT_EQ(s.provinces[fp::balEast].occupier, -1) << "Sundar is in the ended war alone";
  }
}

TEST(WarPeace, WhiteAndEmptyPeaces) {
  struct Case {
    const char* name;
    PeaceTerms terms;
    bool attackersWin;
    bool forced;
    std::string result;
    std::string title;
    double playerApproval;
    double defended;
  };
  // The white case lists a province and reparations and names the attackers as winners, to show
  // that the white flag overrides all three. A forced peace changes the headline to Baltora's
  // surrender.
  const Case cases[] = {
      {"white",
       {.annex = {fp::balNorth}, .reparations = 50, .white = true},
       true,
       false,
       "سلام أبيض",
       "توقيع اتفاق سلام ينهي حرب 7: سلام أبيض",
       62,
       0},
      {"no terms at all", {}, false, false, "انتهت الحرب", "توقيع اتفاق سلام ينهي حرب 7: انتهت الحرب", 50, 0},
      {"forced", {}, true, true, "انتهت الحرب", "استسلام بالتورا — انتهت الحرب", 68, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PeaceWorld w;
    GameState& s = w.s();
    w.war().makePeace(w.warById(7), c.terms, c.attackersWin, c.forced);
    EXPECT_EQ(w.warById(7).result, c.result);
    EXPECT_EQ(s.news.front().titleAr, c.title);
    EXPECT_EQ(s.provinces[fp::balNorth].owner, fc::baltora);
    EXPECT_EQ(s.provinces[fp::balNorth].occupier, -1);
    EXPECT_DOUBLE_EQ(w.country(fc::arvand).approval, c.playerApproval);
    // Only the non-aggression pacts, one for each of the 2 * 2 pairs of enemies.
    EXPECT_EQ(s.treaties.size(), 4u);
    EXPECT_DOUBLE_EQ(s.statOf("warsWon"), c.terms.white || !c.attackersWin ? 0 : 1);
  }
}

// The player's country, Arvand, defends here. A white peace counts as a defence even with
// attackersWin set, but a victory does not count once the capital has another owner.
TEST(WarPeace, APlayerWhoHeldItsCapitalHasDefended) {
  struct Case {
    const char* name;
    bool white;
    bool attackersWin;
    bool capitalLost;
    double defended;
  };
  const Case cases[] = {
      {"won", false, false, false, 1},
      {"white", true, true, false, 1},
      {"lost", false, true, false, 0},
      {"won without its capital", false, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WarWorld w;
    w.addWar(7, {fc::kestria}, {fc::arvand});
    if (c.capitalLost) w.s().provinces[fp::arvCapital].owner = fc::kestria;
    w.war().makePeace(w.warById(7), {.white = c.white}, c.attackersWin);
    EXPECT_DOUBLE_EQ(w.s().stat("defendedWars"), c.defended);
  }
}

// A war that loses its only attacker ends as a white peace, while one with another attacker left
// goes on without the leaver. Both add to the returned count, hence 2.
TEST(WarPeace, EndingEveryWarOfACountry) {
  WarWorld w;
  GameState& s = w.s();
  EXPECT_EQ(w.war().endWarsOf(fc::sundar), 0);

  w.addWar(7, {fc::sundar}, {fc::mirel});
  w.addWar(8, {fc::baltora, fc::sundar}, {fc::kestria});
  w.occupy({fp::kesMarsh}, fc::sundar);
  w.occupy({fp::sunWest}, fc::kestria);
  w.occupy({fp::mirel}, fc::sundar);
  w.country(fc::sundar).exileHost = fc::baltora;
  const double reputation = w.country(fc::sundar).reputation;

  EXPECT_EQ(w.war().endWarsOf(fc::sundar), 2);
  EXPECT_FALSE(w.warById(7).active);
  EXPECT_EQ(w.warById(7).result, "سلام أبيض");
  EXPECT_TRUE(w.warById(8).active);
  EXPECT_EQ(w.warById(8).attackers, std::vector<std::int64_t>{fc::baltora});
  // Leaving clears occupations in both directions: those Sundar held and the one Kestria held
  // against it.
  for (const int p : {fp::kesMarsh, fp::sunWest, fp::mirel}) EXPECT_EQ(s.provinces[p].occupier, -1);
  EXPECT_EQ(w.country(fc::sundar).exileHost, -1);
  EXPECT_DOUBLE_EQ(w.country(fc::sundar).reputation, reputation);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
