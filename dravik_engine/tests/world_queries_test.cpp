#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "data/world_atlas.h"
#include "model/game_state.h"
#include "support/fixture_state.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

War warOf(std::vector<std::int64_t> attackers, std::vector<std::int64_t> defenders,
          std::int64_t ceasefireUntil = -1) {
  War w;
  w.attackers = std::move(attackers);
  w.defenders = std::move(defenders);
  w.ceasefireUntil = ceasefireUntil;
  return w;
}

Treaty treatyOf(TreatyType type, std::int64_t a, std::int64_t b) {
  Treaty t;
  t.type = type;
  t.a = a;
  t.b = b;
  return t;
}

TEST(WorldQueries, RelationsAndKnowledge) {
  GameState s = fixtureState();
  s.relations[0] = -50;  // the diagonal carries no meaning
  EXPECT_EQ(s.relation(0, 0), 100);
  EXPECT_EQ(s.knows(0, 0), 100);
  s.setRelation(0, 0, -20);
  s.setKnows(0, 0, 3);
  EXPECT_EQ(s.relations[0], -50);

  s.setRelation(1, 3, 140);
  EXPECT_EQ(s.relation(1, 3), 100);
  EXPECT_EQ(s.relation(3, 1), 100);
  s.setRelation(1, 3, 20);
  s.addRelation(1, 3, -250);
  EXPECT_EQ(s.relation(3, 1), -100);
  s.setRelation(1, 2, 0.1);
  EXPECT_EQ(s.relation(1, 2), static_cast<double>(0.1f));  // stored in single precision

  s.setKnows(1, 3, 55);
  EXPECT_EQ(s.knows(1, 3), 55);
  EXPECT_EQ(s.knows(3, 1), 0);
  s.setKnows(1, 3, -5);
  EXPECT_EQ(s.knows(1, 3), 0);
}

TEST(WorldQueries, HumansPlayersAndTallies) {
  GameState s = fixtureState();
  s.player = 2;
  EXPECT_EQ(s.humanCountries(), std::vector<int>{2});
  EXPECT_TRUE(s.isHuman(2));
  EXPECT_FALSE(s.isAway(2));
  s.tally(1, "battlesWon");
  EXPECT_TRUE(s.stats.empty());
  s.tally(2, "battlesWon");
  EXPECT_EQ(s.stats.at("battlesWon"), 1);
  EXPECT_EQ(s.statOf("battlesWon"), 1);

  s.settings.online = true;
  s.humans = {3};
  s.players = {1, 3};
  EXPECT_EQ(s.humanCountries(), std::vector<int>{3});
  struct Case {
    int country;
    bool human, player, away;
  };
  const Case cases[] = {
      {1, false, true, true}, {3, true, true, false}, {2, false, false, false}, {0, false, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(s.isHuman(c.country), c.human) << c.country;
    EXPECT_EQ(s.isPlayer(c.country), c.player) << c.country;
    EXPECT_EQ(s.isAway(c.country), c.away) << c.country;
    EXPECT_EQ(s.isHumanFn()(c.country), c.human);
  }
  s.tally(1, "battlesWon");
  s.tally(0, "battlesWon");
  EXPECT_EQ(s.stats.at("t:battlesWon:1"), 1);
  EXPECT_FALSE(s.stats.contains("t:battlesWon:0"));
  s.player = 1;
  EXPECT_EQ(s.statOf("battlesWon"), 1);
}

TEST(WorldQueries, Names) {
  GameState s = fixtureState();
  EXPECT_EQ(s.nameOf(-1), "أرض محايدة");
  EXPECT_EQ(s.nameOf(-7), "أرض محايدة");
  EXPECT_EQ(s.nameOf(s.n()), "أرض محايدة");  // never read past the atlas
  EXPECT_EQ(s.nameOf(0), s.atlasRef().countries[0].nameAr);
  EXPECT_EQ(s.nameOfFn()(1), s.atlasRef().countries[1].nameAr);
}

TEST(WorldQueries, WarsAndCeasefires) {
  GameState s = fixtureState();
  s.day = 10;
  s.wars.push_back(warOf({0}, {1}, 10));
  War ended = warOf({2}, {3});
  ended.active = false;
  s.wars.push_back(ended);
  s.wars.push_back(warOf({2}, {4}, -1));
  EXPECT_FALSE(s.atWar(0, 1));  // ceasefire runs through today
  EXPECT_TRUE(s.atWarAny(0));
  EXPECT_EQ(s.warsOf(1).size(), 1u);
  EXPECT_NE(s.warBetween(1, 0), nullptr);
  s.day = 11;
  EXPECT_TRUE(s.atWar(1, 0));
  EXPECT_FALSE(s.atWar(2, 3));  // ended wars count for nothing
  EXPECT_FALSE(s.atWarAny(3));
  EXPECT_EQ(s.warBetween(2, 3), nullptr);
  EXPECT_TRUE(s.atWar(2, 4));
  EXPECT_FALSE(s.atWar(-1, 2));

  // A second war between the pair, out of ceasefire, keeps them at war.
  s.day = 10;
  s.wars.push_back(warOf({1}, {0}, -1));
  EXPECT_TRUE(s.atWar(0, 1));
}

TEST(WorldQueries, TreatyCacheIsStaleUntilInvalidated) {
  GameState s = fixtureState();
  s.treaties.push_back(treatyOf(TreatyType::freeTrade, 4, 1));
  EXPECT_EQ(s.treatiesBetween(1, 4).size(), 1u);
  EXPECT_EQ(s.treatiesBetween(4, 1).size(), 1u);

  // Signed after the build: unseen until the cache is dropped, even when the
  // list grows far enough to move in memory.
  for (int i = 0; i < 64; ++i) s.treaties.push_back(treatyOf(TreatyType::defensePact, 1, 4));
  EXPECT_EQ(s.treatiesBetween(1, 4).size(), 1u);
  EXPECT_FALSE(s.hasTreaty(1, 4, TreatyType::defensePact));
  EXPECT_TRUE(s.hasTreaty(1, 4, TreatyType::freeTrade));

  // Ended after the build: still listed, but hasTreaty tests the flag again.
  s.treaties[0].active = false;
  EXPECT_EQ(s.treatiesBetween(1, 4).size(), 1u);
  EXPECT_FALSE(s.hasTreaty(4, 1, TreatyType::freeTrade));
  EXPECT_EQ(s.treatiesOf(4).size(), 64u);  // the live list

  s.invalidateTreaties();
  EXPECT_EQ(s.treatiesBetween(4, 1).size(), 64u);
  EXPECT_TRUE(s.allied(1, 4));
  // Read through the cache now, the country list still tests the flag.
  s.treaties[1].active = false;
  EXPECT_EQ(s.treatiesOf(1).size(), 63u);
  EXPECT_EQ(s.treatiesOf(1).front(), &s.treaties[2]);
  EXPECT_TRUE(s.treatiesOf(0).empty());

  // A treaty removed without dropping the cache must not be read out of range.
  s.treaties.clear();
  EXPECT_EQ(s.treatiesBetween(4, 1).size(), 0u);
  EXPECT_FALSE(s.hasTreaty(4, 1, TreatyType::defensePact));
}

TEST(WorldQueries, APairsTreatiesComeInListOrderWhicheverPartyIsNamedFirst) {
  GameState s = fixtureState();
  // Pairs interleaved, parties both ways round, higher parties out of order.
  const std::pair<std::int64_t, std::int64_t> parties[] = {{1, 4}, {0, 2}, {4, 1}, {3, 1}, {2, 0},
                                                           {1, 2}, {1, 4}, {2, 2}, {4, 0}};
  for (std::size_t i = 0; i < std::size(parties); ++i) {
    s.treaties.push_back(treatyOf(TreatyType::freeTrade, parties[i].first, parties[i].second));
    s.treaties.back().id = static_cast<std::int64_t>(i);
  }
  s.treaties[6].active = false;
  const auto ids = [&s](int a, int b) {
    std::vector<std::int64_t> out;
    for (const Treaty& t : s.treatiesBetween(a, b)) out.push_back(t.id);
    return out;
  };
  EXPECT_EQ(ids(1, 4), (std::vector<std::int64_t>{0, 2}));
  EXPECT_EQ(ids(4, 1), (std::vector<std::int64_t>{0, 2}));
  EXPECT_EQ(ids(0, 2), (std::vector<std::int64_t>{1, 4}));
  EXPECT_EQ(ids(1, 3), (std::vector<std::int64_t>{3}));
  EXPECT_EQ(ids(2, 1), (std::vector<std::int64_t>{5}));
  EXPECT_EQ(ids(2, 2), (std::vector<std::int64_t>{7}));
  EXPECT_EQ(ids(0, 4), (std::vector<std::int64_t>{8}));
  EXPECT_TRUE(ids(0, 1).empty());
  EXPECT_TRUE(ids(3, 4).empty());
  EXPECT_EQ(s.countTreatiesOf(1, TreatyType::freeTrade), 4);
  EXPECT_EQ(s.countTreatiesOf(2, TreatyType::freeTrade), 4);
}

// The day's safety net keeps a cache only while it answers as a rebuilt one would.
TEST(WorldQueries, TheDaysTreatyCheckRedoesOnlyAStaleCache) {
  struct Case {
    const char* what;
    std::function<void(GameState&)> change;
  };
  const Case cases[] = {
      {"nothing", [](GameState&) {}},
      {"a treaty ended", [](GameState& s) { s.treaties[1].active = false; }},
      {"a treaty ended, then made live again",
       [](GameState& s) {
         s.treaties[2].active = false;
         s.invalidateStaleTreaties();
         s.hasTreaty(0, 0, TreatyType::freeTrade);
         s.treaties[2].active = true;
       }},
      {"a party changed", [](GameState& s) { s.treaties[0].b = 3; }},
      {"a treaty added unnoted",
       [](GameState& s) { s.treaties.push_back(treatyOf(TreatyType::defensePact, 0, 2)); }},
      {"a treaty removed", [](GameState& s) { s.treaties.erase(s.treaties.begin()); }},
      {"a treaty taken out and another put last",
       [](GameState& s) {
         s.treaties.erase(s.treaties.begin());
         s.treaties.push_back(treatyOf(TreatyType::freeTrade, 4, 2));
       }},
  };
  const auto answers = [](const GameState& s) {
    std::vector<int> out;
    for (int a = 0; a < 5; ++a)
      for (int b = 0; b < 5; ++b)
        for (TreatyType type : {TreatyType::freeTrade, TreatyType::defensePact})
          out.push_back(s.hasTreaty(a, b, type));
    for (int c = 0; c < 5; ++c) out.push_back(s.countTreatiesOf(c, TreatyType::freeTrade));
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameState s = fixtureState();
    s.treaties = {treatyOf(TreatyType::freeTrade, 1, 4), treatyOf(TreatyType::defensePact, 0, 2),
                  treatyOf(TreatyType::freeTrade, 3, 1)};
    answers(s);  // builds the cache
    c.change(s);
    s.invalidateStaleTreaties();
    GameState rebuilt = s;
    rebuilt.invalidateTreaties();
    EXPECT_EQ(answers(s), answers(rebuilt));
  }
}

TEST(WorldQueries, ATreatyFiledInTheCacheIsSeenAsAfterARebuild) {
  GameState s = fixtureState();
  s.treaties.push_back(treatyOf(TreatyType::freeTrade, 4, 1));
  EXPECT_TRUE(s.hasTreaty(1, 4, TreatyType::freeTrade));  // builds the cache

  s.treaties.push_back(treatyOf(TreatyType::defensePact, 1, 4));
  s.noteTreatyAdded();
  s.treaties.push_back(treatyOf(TreatyType::nonAggression, 2, 2));
  s.noteTreatyAdded();
  EXPECT_TRUE(s.hasTreaty(4, 1, TreatyType::defensePact));
  EXPECT_EQ(s.treatiesOf(1).size(), 2u);
  EXPECT_EQ(s.treatiesOf(2).size(), 1u);  // a treaty with itself listed once
  EXPECT_EQ(s.countTreatiesOf(1, TreatyType::defensePact), 1);
  EXPECT_EQ(s.countTreatiesOf(2, TreatyType::nonAggression), 1);
  EXPECT_EQ(s.countTreatiesOf(3, TreatyType::freeTrade), 0);

  // A copy shares the cache until one of them changes: the other keeps its own view.
  GameState copy = s;
  copy.treaties.push_back(treatyOf(TreatyType::freeTrade, 0, 3));
  copy.noteTreatyAdded();
  EXPECT_TRUE(copy.hasTreaty(0, 3, TreatyType::freeTrade));
  EXPECT_FALSE(s.hasTreaty(0, 3, TreatyType::freeTrade));
  EXPECT_TRUE(s.treatiesOf(3).empty());

  // Two additions with one note: the cache is dropped, not left short.
  s.treaties.push_back(treatyOf(TreatyType::freeTrade, 0, 2));
  s.treaties.push_back(treatyOf(TreatyType::freeTrade, 0, 3));
  s.noteTreatyAdded();
  EXPECT_TRUE(s.hasTreaty(0, 2, TreatyType::freeTrade));
  EXPECT_TRUE(s.hasTreaty(0, 3, TreatyType::freeTrade));
  EXPECT_EQ(s.countTreatiesOf(0, TreatyType::freeTrade), 2);
  // Grown past the cache without a note: read from the whole list; an ended one no longer counts.
  s.treaties.push_back(treatyOf(TreatyType::freeTrade, 0, 4));
  s.treaties[s.treaties.size() - 2].active = false;
  EXPECT_EQ(s.countTreatiesOf(0, TreatyType::freeTrade), 2);
}

// The marks a country's defence pacts give the arms dealers answer as hasTreaty does for
// every partner, whatever happened to the list since the cache was built.
TEST(WorldQueries, TreatyPartnersAnswerAsHasTreatyForEveryOtherCountry) {
  struct Case {
    const char* what;
    std::function<void(GameState&)> change;
  };
  const Case cases[] = {
      {"nothing", [](GameState&) {}},
      {"a treaty ended", [](GameState& s) { s.treaties[1].active = false; }},
      {"a treaty added and noted",
       [](GameState& s) {
         s.treaties.push_back(treatyOf(TreatyType::defensePact, 4, 0));
         s.noteTreatyAdded();
       }},
      {"a treaty added unnoted",
       [](GameState& s) { s.treaties.push_back(treatyOf(TreatyType::defensePact, 0, 3)); }},
      {"a party changed unnoted", [](GameState& s) { s.treaties[1].b = 4; }},
      {"a treaty removed unnoted", [](GameState& s) { s.treaties.erase(s.treaties.begin()); }},
      {"the list emptied unnoted", [](GameState& s) { s.treaties.clear(); }},
      {"the cache rebuilt after a change",
       [](GameState& s) {
         s.treaties.erase(s.treaties.begin() + 1);
         s.invalidateTreaties();
       }},
  };
  const TreatyType types[] = {TreatyType::defensePact, TreatyType::freeTrade};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameState s = fixtureState();
    // Both ways round, with itself, with a party outside the world, ended at the start.
    s.treaties = {treatyOf(TreatyType::defensePact, 1, 4), treatyOf(TreatyType::defensePact, 0, 2),
                  treatyOf(TreatyType::freeTrade, 3, 1),   treatyOf(TreatyType::defensePact, 2, 2),
                  treatyOf(TreatyType::defensePact, 2, 9), treatyOf(TreatyType::defensePact, 3, 0)};
    s.treaties.back().active = false;
    s.hasTreaty(0, 1, TreatyType::freeTrade);  // builds the cache
    c.change(s);
    for (int country = -1; country <= s.n(); ++country) {
      for (TreatyType type : types) {
        const std::vector<char> partner = s.treatyPartners(country, type);
        for (int other = 0; other < s.n(); ++other) {
          SCOPED_TRACE(std::to_string(country) + " with " + std::to_string(other));
          const bool marked =
              static_cast<std::size_t>(other) < partner.size() && partner[static_cast<std::size_t>(other)];
          EXPECT_EQ(marked, s.hasTreaty(country, other, type));
        }
      }
    }
  }
}

TEST(WorldQueries, BlocsAndAlliances) {
  GameState s = fixtureState();
  Bloc military;
  military.kind = "military";
  military.members = {0, 4};
  Bloc economic;
  economic.kind = "economic";
  economic.members = {1, 2, 3};
  s.blocs = {military, economic};
  EXPECT_TRUE(s.sameMilitaryBloc(0, 4));
  EXPECT_FALSE(s.sameMilitaryBloc(1, 2));
  EXPECT_EQ(s.blocsOf(2).size(), 1u);
  EXPECT_TRUE(s.allied(3, 3));
  EXPECT_TRUE(s.allied(-1, -1));
  EXPECT_TRUE(s.allied(4, 0));
  EXPECT_FALSE(s.allied(1, 2));
}

TEST(WorldQueries, CanEnterStepByStep) {
  struct Case {
    const char* what;
    void (*setup)(GameState&);
    int mover, owner;
    bool expected;
  };
  const Case cases[] = {
      {"own land, even neutral", [](GameState&) {}, -1, -1, true},
      {"neutral land", [](GameState&) {}, 3, -1, false},
      {"a stranger's land", [](GameState&) {}, 3, 1, false},
      {"enemy, no ceasefire", [](GameState& s) { s.wars.push_back(warOf({3}, {1})); }, 3, 1, true},
      {"enemy during a ceasefire", [](GameState& s) { s.wars.push_back(warOf({3}, {1}, 100)); }, 3, 1, false},
      {"access granted by the owner",
       [](GameState& s) { s.treaties.push_back(treatyOf(TreatyType::militaryAccess, 1, 3)); }, 3, 1, true},
      {"access granted by the mover",
       [](GameState& s) { s.treaties.push_back(treatyOf(TreatyType::militaryAccess, 3, 1)); }, 3, 1, true},
      {"co-belligerents in a ceasefire",
       [](GameState& s) {
         s.wars.push_back(warOf({3, 1}, {2}, 100));
       },
       3, 1, true},
      {"co-belligerents of an ended war",
       [](GameState& s) {
         s.wars.push_back(warOf({3, 1}, {2}));
         s.wars.back().active = false;
       },
       3, 1, false},
  };
  for (const Case& c : cases) {
    GameState s = fixtureState();
    s.day = 5;
    c.setup(s);
    EXPECT_EQ(s.canEnter(c.mover, c.owner), c.expected) << c.what;
  }
}

TEST(WorldQueries, BaseAtIgnoresBasesNotYetReady) {
  GameState s = fixtureState();
  s.day = 10;
  s.bases.emplace_back(1, 0, 2, 7, BaseKind::army, 11);
  EXPECT_EQ(s.baseAt(0, 7), nullptr);
  s.day = 11;
  EXPECT_NE(s.baseAt(0, 7), nullptr);
  EXPECT_EQ(s.baseAt(1, 7), nullptr);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
