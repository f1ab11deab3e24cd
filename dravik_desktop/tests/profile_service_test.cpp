// The player's profile over an INI file with a date moved by hand: the gift
// cycle, the daily challenge's best scores and streak, ranks, achievements,
// switches and talents with their effects on a new world.
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "game/services/profile_service.h"
#include "game/services/talents.h"
#include "model/game_state.h"
#include "rules/achievements.h"
#include "rules/era.h"
#include "support/fixture_state.h"

namespace dravik {
// Runs ProfileService against a real INI file in a temporary folder, and the talents against a Sim
// built on a fixture world. The fixture holds a second QSettings on the same file, so a test can
// plant raw values before a new service reads them, or look at what the service stored. Dates come
// from a callback that reads the fixture's own day, which the gift test moves between claims.
// Signal spies count how often listeners are told, so calls that change nothing must also stay
// silent. Talents take another path: a country is prepared, the world moves into a Sim, one talent
// is applied, and the result is read from the Sim.
inline namespace DRAVIK_UNITY_ID {

class ProfileServiceTest : public testing::Test {
 protected:
  // Members are built in declaration order, so dir has to stay above profile and settings, which
  // both take their path from it. The clock captures this and reads today at each call, so a test
  // that assigns today moves the service's date without rebuilding it.
  ProfileServiceTest()
      : profile(
            std::make_unique<QSettings>(dir.path() + QStringLiteral("/profile.ini"), QSettings::IniFormat),
            [this] { return today; }) {}

  // QSettings objects on one file share their values within a process, so this second object sees
  // what the service has just set, without a reload.
  QSettings& store() { return settings; }

  QTemporaryDir dir;
  QDate today{2026, 3, 7};
  ProfileService profile;
  QSettings settings{dir.path() + QStringLiteral("/profile.ini"), QSettings::IniFormat};
};

TEST_F(ProfileServiceTest, TheGiftCycleAdvancesOnlyWithEachClaim) {
  QSignalSpy changed(&profile, &ProfileService::changed);
  EXPECT_TRUE(profile.giftReady());
  EXPECT_EQ(profile.claimGift(), 40);
  EXPECT_FALSE(profile.giftReady());
  // A second claim on the same day pays 0 and emits nothing: the count below stays at 1 from the
  // first claim.
  EXPECT_EQ(profile.claimGift(), 0);
  EXPECT_EQ(changed.count(), 1);
  // The later claims, a day (or a week) apart each time.
  const std::pair<int, std::int64_t> claims[] = {{1, 50},  {1, 60},  {5, 80}, {1, 100},
                                                 {1, 120}, {1, 250}, {30, 40}};
  // The dates run 8, 9, 14, 15, 16 and 17 March, then 16 April. The five-day gap still pays the
  // next step, 80, so missed days neither reset nor skip the cycle. The seventh claim pays 250 and
  // the eighth starts again at 40.
  for (const auto& [days, amount] : claims) {
    today = today.addDays(days);
    EXPECT_EQ(profile.claimGift(), amount) << "on " << today.toString().toStdString();
  }
  EXPECT_EQ(profile.giftTotal(), 8);
  // Eight claims are one full cycle of seven and one more, so the day within the cycle is back at
  // 1 while the total goes on counting.
  EXPECT_EQ(profile.giftDay(), 1);
  EXPECT_EQ(profile.xp(), 40 + 50 + 60 + 80 + 100 + 120 + 250 + 40);
}

TEST_F(ProfileServiceTest, TheDailyChallengeKeepsTheBestScoreAndCountsTheStreakByCalendarDay) {
  struct Step {
    std::int64_t score;
    std::int64_t seedDay;
    std::int64_t best;    // of that day afterwards
    std::int64_t streak;  // afterwards
  };
  // The fixture's clock stays on 7 March throughout, so the streak has to follow the day in the
  // seed. 8 and 9 March bring it to 2 and 3; 10 March is missing, so 11 March starts again at 1.
  // The late result for 31 March raises that day's best from 10 to 99 but leaves the streak at 2,
  // and 2 April still makes it 3.
  const Step steps[] = {
      {100, 20260307, 100, 1}, {80, 20260307, 100, 1},  // lower score, same day: nothing moves
      {150, 20260307, 150, 1},                          // higher score, same day: streak unchanged
      {10, 20260308, 10, 2},   {10, 20260309, 10, 3},  {10, 20260311, 10, 1},  // a day without a record
      {10, 20260331, 10, 1},   {10, 20260401, 10, 2},                          // over a month's end
      {99, 20260331, 99, 2},  // an older challenge finished late keeps its score only
      {10, 20260402, 10, 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.seedDay);
    profile.recordDaily(s.score, s.seedDay);
    // Takes the seed apart by its decimal places: 20260307 / 10000 is 2026, 20260307 / 100 % 100
    // is 3, and 20260307 % 100 is 7.
    const QDate day(static_cast<int>(s.seedDay / 10000), static_cast<int>(s.seedDay / 100 % 100),
                    static_cast<int>(s.seedDay % 100));
    EXPECT_EQ(profile.dailyBest(ProfileService::dayKey(day)), s.best);
    EXPECT_EQ(profile.dailyStreak(), s.streak);
  }
  // The last day is stored as the same unpadded key that dayKey gives. The late 31 March result
  // must not move it back, or 2 April would not follow on from 1 April.
  EXPECT_EQ(store().value(QStringLiteral("dailyLast")).toString(), QStringLiteral("2026-4-2"));
}

TEST_F(ProfileServiceTest, AnUnreadableSeedCountsForToday) {
  // 0 holds no valid date, so the score goes under the clock's day, 7 March, and starts a streak
  // there instead of being dropped.
  profile.recordDaily(42, 0);
  EXPECT_EQ(profile.dailyBest(QStringLiteral("2026-3-7")), 42);
  EXPECT_EQ(profile.dailyStreak(), 1);
}

TEST_F(ProfileServiceTest, DaySeedsAndKeysAreTheLocalDateWithoutPadding) {
  // The seed packs the date as year * 10000 + month * 100 + day, so the month and day keep two
  // places each: 2026 * 10000 + 3 * 100 + 7 = 20260307. The text key has no such padding, so keys
  // do not sort by date.
  EXPECT_EQ(ProfileService::dailySeed(QDate(2026, 3, 7)), 20260307);
  EXPECT_EQ(ProfileService::dailySeed(QDate(1999, 12, 31)), 19991231);
  EXPECT_EQ(ProfileService::dayKey(QDate(2026, 3, 7)), QStringLiteral("2026-3-7"));
  EXPECT_EQ(ProfileService::dayKey(QDate(2026, 11, 17)), QStringLiteral("2026-11-17"));
}

TEST_F(ProfileServiceTest, TheRankAndTalentPointsFollowExperience) {
  struct Case {
    std::int64_t xp;
    const char* rank;
    int points;
  };
  // The pairs on either side of 200, 600 and 1200 show that a rank begins exactly at its
  // threshold. From 16000 on nothing more is earned: 99999 still gives nine points.
  const Case cases[] = {{0, "ملازم", 0},   {199, "ملازم", 0},         {200, "نقيب", 1},
                        {599, "نقيب", 1},  {600, "رائد", 2},          {1199, "رائد", 2},
                        {1200, "عقيد", 3}, {16000, "زعيم تاريخي", 9}, {99999, "زعيم تاريخي", 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xp);
    // std::int64_t may be long, for which QVariant has no constructor of its own, so the type is
    // named here.
    store().setValue(QStringLiteral("xp"), QVariant::fromValue<qlonglong>(c.xp));
    store().sync();
    // Rank and points are read through a new service on the same file, so they must come from the
    // stored experience alone. The clock can be left out of the constructor.
    ProfileService fresh(std::make_unique<QSettings>(store().fileName(), QSettings::IniFormat));
    EXPECT_EQ(fresh.rankName(), QString::fromUtf8(c.rank));
    EXPECT_EQ(fresh.talentPointsEarned(), c.points);
  }
}

bool reached(const GameState&) {
  return true;
}
bool notReached(const GameState&) {
  return false;
}
int throwsLeft = 1;
bool throwsOnce(const GameState&) {
  // The counter drops on every call, passing ones too. With 1 left the first call throws and
  // leaves 0; the next finds 0, returns true and leaves -1, which still passes. A test sets it
  // anew before use, because it outlives the test.
  if (throwsLeft-- > 0) throw std::runtime_error("not ready");
  return true;
}

TEST_F(ProfileServiceTest, EvaluateStoresNewAchievementsAndSkipsAFailingCheck) {
  const std::vector<AchievementDef> defs = {
      {"a", "A", "", "star", 10, &reached},
      {"b", "B", "", "star", 20, &throwsOnce},
      {"c", "C", "", "star", 40, &notReached},
  };
  GameState state = fixtureState();
  QSignalSpy changed(&profile, &ProfileService::changed);
  throwsLeft = 1;
  // Of the three, "a" is reached, "b" throws and "c" is not reached. The exception stays inside
  // evaluate, "a" is still stored for 10 points, and there is one signal.
  auto first = profile.evaluate(state, defs);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0]->id, "a");
  EXPECT_EQ(profile.xp(), 10);
  EXPECT_EQ(changed.count(), 1);

  // The failed check is tried again; a won game now adds the country once.
  state.outcome.status = "victory";
  // "a" is already unlocked and is not returned again; "b" no longer throws and adds its 20, which
  // makes 30.
  auto second = profile.evaluate(state, defs);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0]->id, "b");
  EXPECT_EQ(profile.unlocked(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  EXPECT_EQ(profile.xp(), 30);
  const QStringList won = {QString::fromStdString(state.atlasRef().countries[0].id)};
  EXPECT_EQ(profile.flags(), won);

  // Nothing new: nothing stored, nobody told, even for a won game.
  state.player = 1;
  // Player 1 has won as well, but evaluate leaves the flags alone when it has no new achievement
  // to store. recordVictory does not depend on achievements: it adds the second country, and
  // calling it twice still leaves two flags.
  EXPECT_TRUE(profile.evaluate(state, defs).empty());
  EXPECT_EQ(changed.count(), 2);
  EXPECT_EQ(profile.flags(), won);
  profile.recordVictory(state);
  profile.recordVictory(state);
  EXPECT_EQ(profile.flags().size(), 2);
}

TEST_F(ProfileServiceTest, SwitchesDefaultOnAndAreStored) {
  EXPECT_TRUE(profile.sound());
  EXPECT_TRUE(profile.music());
  EXPECT_TRUE(profile.haptics());
  EXPECT_FALSE(profile.tutorialDone());
  QSignalSpy changed(&profile, &ProfileService::changed);
  profile.setSound(false);
  profile.setMusic(false);
  profile.setHaptics(false);
  profile.setTutorialDone();
  EXPECT_EQ(changed.count(), 4);
  EXPECT_FALSE(profile.sound());
  EXPECT_FALSE(profile.music());
  EXPECT_FALSE(profile.haptics());
  EXPECT_TRUE(profile.tutorialDone());

  // Counted and stored without telling anyone.
  profile.startedCampaign();
  profile.startedCampaign();
  EXPECT_FALSE(profile.ownStats(QStringLiteral("r1.3")).has_value());
  // The text holds commas and quotes, which have a meaning of their own in an INI value, so it has
  // to come back character for character.
  profile.saveOwnStats(QStringLiteral("r1.3"), QStringLiteral(R"({"ops":2,"goal":"x, y"})"));
  EXPECT_EQ(changed.count(), 4);
  EXPECT_EQ(profile.campaigns(), 2);
  EXPECT_EQ(profile.ownStats(QStringLiteral("r1.3")), QStringLiteral(R"({"ops":2,"goal":"x, y"})"));
}

TEST_F(ProfileServiceTest, StoredTalentEntriesAreReadLeniently) {
  store().setValue(
      QStringLiteral("talents"),
      QStringList{QStringLiteral("army:x"), QStringLiteral("people"), QStringLiteral("science:2"),
                  QStringLiteral("a:b:c"), QStringLiteral("science:1")});
  store().sync();
  ProfileService fresh(std::make_unique<QSettings>(store().fileName(), QSettings::IniFormat));
  // "army:x" keeps the talent at level 0, as its level is no number. "people" and "a:b:c" are
  // dropped, since they are not exactly one id and one level. Of the two science entries the later
  // one wins, so the level is 1 and not 2.
  const std::vector<std::pair<QString, int>> expected = {{QStringLiteral("army"), 0},
                                                         {QStringLiteral("science"), 1}};
  EXPECT_EQ(fresh.talents(), expected);
}

TEST_F(ProfileServiceTest, UpgradingATalentSpendsAFreePointUpToLevelThree) {
  profile.addXp(2200);  // four points
  // Made after addXp, so that the count below covers the upgrades alone.
  QSignalSpy changed(&profile, &ProfileService::changed);
  EXPECT_TRUE(profile.upgradeTalent(QStringLiteral("army")));
  EXPECT_TRUE(profile.upgradeTalent(QStringLiteral("science")));
  EXPECT_TRUE(profile.upgradeTalent(QStringLiteral("army")));
  EXPECT_TRUE(profile.upgradeTalent(QStringLiteral("army")));
  EXPECT_EQ(changed.count(), 4);
  EXPECT_EQ(profile.talentPointsFree(), 0);
  const QStringList stored = {QStringLiteral("army:3"), QStringLiteral("science:1")};
  // The list keeps the order in which talents were first bought: army stays ahead of science
  // although its last two levels came later.
  EXPECT_EQ(store().value(QStringLiteral("talents")).toStringList(), stored);

  profile.addXp(1400);                                             // a fifth point
  // A point is free during these two calls, so the refusals come from the level limit and the
  // unknown id. Treasury then spends that point, and people is refused for want of one.
  EXPECT_FALSE(profile.upgradeTalent(QStringLiteral("army")));     // at level 3
  EXPECT_FALSE(profile.upgradeTalent(QStringLiteral("courage")));  // no such talent
  EXPECT_EQ(store().value(QStringLiteral("talents")).toStringList(), stored);
  EXPECT_TRUE(profile.upgradeTalent(QStringLiteral("treasury")));
  EXPECT_FALSE(profile.upgradeTalent(QStringLiteral("people")));  // no point left
  EXPECT_EQ(
      store().value(QStringLiteral("talents")).toStringList(),
      (QStringList{QStringLiteral("army:3"), QStringLiteral("science:1"), QStringLiteral("treasury:1")}));
}

// Returns a reference into the list from talentDefs(), so that list has to outlive the call. An
// unknown id throws, which fails the test at once instead of applying nothing.
const TalentDef& talent(const char* id) {
  for (const TalentDef& d : talentDefs()) {
    if (d.id == QLatin1String(id)) return d;
  }
  throw std::out_of_range(id);
}

TEST(TalentsTest, EachTalentChangesThePlayersCountryOfANewWorld) {
  struct Case {
    const char* id;
    int level;
    std::function<void(CountryState&)> before;
    std::function<void(const CountryState&)> check;
  };
  // Readiness 50 gains 5 at level 1, while 90 at level 3 stops at 100. People at level 2 turns
  // approval 50 into 58, and stability 95 is held at 100. Science at level 2 raises two branches
  // by one each and leaves energy at 0.
  const Case cases[] = {
      {"treasury", 2, [](CountryState& c) { c.treasury = 1000; },
       [](const CountryState& c) { EXPECT_DOUBLE_EQ(c.treasury, 1160); }},
      {"influence", 3, [](CountryState& c) { c.influence = 100; },
       [](const CountryState& c) { EXPECT_DOUBLE_EQ(c.influence, 160); }},
      {"army", 3, [](CountryState& c) { c.readiness = 90; },
       [](const CountryState& c) { EXPECT_DOUBLE_EQ(c.readiness, 100); }},
      {"army", 1, [](CountryState& c) { c.readiness = 50; },
       [](const CountryState& c) { EXPECT_DOUBLE_EQ(c.readiness, 55); }},
      {"people", 2,
       [](CountryState& c) {
         c.approval = 50;
         c.stability = 95;
       },
       [](const CountryState& c) {
         EXPECT_DOUBLE_EQ(c.approval, 58);
         EXPECT_DOUBLE_EQ(c.stability, 100);
       }},
      {"science", 2, [](CountryState& c) { c.tech.clear(); },
       [](const CountryState& c) {
         EXPECT_EQ(c.techLevel(TechBranch::economy), 1);
         EXPECT_EQ(c.techLevel(TechBranch::industry), 1);
         EXPECT_EQ(c.techLevel(TechBranch::energy), 0);
       }},
      {"science", 3,
       [](CountryState& c) {
         c.tech.clear();
         for (TechBranch b :
              {TechBranch::economy, TechBranch::industry, TechBranch::energy, TechBranch::agriculture,
               TechBranch::land, TechBranch::air, TechBranch::drones, TechBranch::naval, TechBranch::missiles,
               TechBranch::space, TechBranch::cyber, TechBranch::society}) {
           c.tech.insertOrAssign(b, 2);
         }
         // One branch below the others separates weakest-first from plain list order: by list
         // order alone the three steps would go to economy, industry and energy.
         c.tech.insertOrAssign(TechBranch::cyber, 1);
       },
       [](const CountryState& c) {
         // The weakest first, then the earliest of the tied: cyber, then economy and industry.
         EXPECT_EQ(c.techLevel(TechBranch::cyber), 2);
         EXPECT_EQ(c.techLevel(TechBranch::economy), 3);
         EXPECT_EQ(c.techLevel(TechBranch::industry), 3);
         EXPECT_EQ(c.techLevel(TechBranch::energy), 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.level));
    GameState state = fixtureState();
    c.before(state.countries[static_cast<std::size_t>(state.player)]);
    // Copied before the world is moved into the Sim; after that move the local state must not be
    // read, so the checks use sim.state.
    const CountryState other = state.countries[1];
    Sim sim(std::move(state), nullptr);
    talent(c.id).apply(sim, c.level);
    c.check(sim.state.countries[static_cast<std::size_t>(sim.state.player)]);
    // Country 1 stands for those the player does not lead. Its treasury alone is compared.
    EXPECT_EQ(sim.state.countries[1].treasury, other.treasury);
  }
}

TEST(TalentsTest, ScienceInThe1200WorldRaisesOnlyItsBranches) {
  GameState state = fixtureState("medieval1200");
  CountryState& player = state.countries[static_cast<std::size_t>(state.player)];
  player.tech.clear();
  for (TechBranch b : {TechBranch::economy, TechBranch::industry}) player.tech.insertOrAssign(b, 1);
  Sim sim(std::move(state), nullptr);
  // Economy and industry already stand at 1, so the two steps go to the weakest open branches.
  // Energy is at 0 and ahead of agriculture in the order but is passed over, which leaves
  // agriculture and land.
  talent("science").apply(sim, 2);
  const CountryState& c = sim.state.countries[static_cast<std::size_t>(sim.state.player)];
  EXPECT_EQ(c.techLevel(TechBranch::agriculture), 1);
  EXPECT_EQ(c.techLevel(TechBranch::energy), 0);  // closed in 1200
  EXPECT_EQ(c.techLevel(TechBranch::land), 1);
  // The era is one value for the whole process, so it is put back for the tests that follow. A
  // failed EXPECT above does not leave the test, so this still runs.
  setCurrentEra(Era::modern);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
