// The real worlds left to their computer countries. world2026 runs until its
// first wars have been declared, fought and ended by peace terms: the world
// stays valid, the plans run on their cadence with the budget in its band, the
// provinces the terms name change hands, and a save taken early continues to
// the same world. The world of 1200 runs until a throne has passed on and two
// houses have married, and its early save continues alike. Each world is played
// once and its save once, for as few days as show it: these are long runs.
// The Release soak tool runs world2026 for two years and counts the wars.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "model/json_util.h"
#include "model/medieval_state.h"
#include "rules/era.h"
#include "support/ai_soak.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

// The validator walks the whole world; once a month catches a fault while it
// is still young without paying for the walk every day.
constexpr std::int64_t kCheckEvery = 30;

/// Plays to `untilDay`, checking the world on every 30th day and handing each
/// day's world before and after its tick to `watch`.
template <class Watch>
void playChecked(Sim& sim, std::int64_t untilDay, Watch&& watch) {
  while (sim.state.day < untilDay) {
    watch.before(sim.state);
    sim.tick();
    watch.after(sim.state);
    if (sim.state.day % kCheckEvery == 0 || sim.state.day == untilDay) {
      const std::string wrong = soak::problems(sim.state);
      ASSERT_TRUE(wrong.empty()) << "day " << sim.state.day << ": " << wrong;
    }
  }
}

struct NoWatch {
  void before(const GameState&) {}
  void after(const GameState&) {}
};

void playChecked(Sim& sim, std::int64_t untilDay) {
  NoWatch none;
  playChecked(sim, untilDay, none);
}

// ---- world2026 -------------------------------------------------------------------------------

// The first build-ups turn into wars on days 41 and 46, and the first of them
// ends by peace terms on day 64 (seed 7). The save is taken before any war.
constexpr std::int64_t kWarDays = 65;
constexpr std::int64_t kWarSaveDay = 30;

/// The provinces a peace hands over: the count its terms give ("ضم N إقليم"),
/// 0 when they annex nothing.
int annexedByTerms(const std::string& result) {
  static constexpr std::string_view kAnnex = "ضم ";
  const std::size_t at = result.find(kAnnex);
  if (at == std::string::npos) return 0;
  int n = 0;
  const char* first = result.data() + at + kAnnex.size();
  std::from_chars(first, result.data() + result.size(), n);
  return n;
}

/// Every war a computer country ends by peace on a day, with what its terms
/// said and what changed hands that day between its sides.
struct PeaceWatch {
  struct Peace {
    std::int64_t war;
    std::string result;
    int annexed = 0;     // by its terms
    int handedOver = 0;  // from one side to the other that day
  };
  std::vector<Peace> peaces;
  std::vector<int> owners;
  std::vector<bool> active;

  void before(const GameState& s) {
    owners.clear();
    for (const ProvinceState& p : s.provinces) owners.push_back(p.owner);
    active.clear();
    for (const War& w : s.wars) active.push_back(w.active);
  }
  void after(const GameState& s) {
    for (std::size_t i = 0; i < active.size() && i < s.wars.size(); ++i) {
      const War& w = s.wars[i];
      if (!active[i] || w.active || !w.result || s.isHuman(static_cast<int>(w.leaderA()))) continue;
      Peace peace{w.id, *w.result, annexedByTerms(*w.result)};
      for (std::size_t p = 0; p < s.provinces.size(); ++p) {
        const int now = s.provinces[p].owner;
        if (now != owners[p] && w.areEnemies(now, owners[p])) ++peace.handedOver;
      }
      peaces.push_back(std::move(peace));
    }
  }
};

std::size_t startedWorks(const GameState& s) {
  std::size_t n = 0;
  for (const CountryState& c : s.countries) n += c.construction.size() + c.research.size();
  return n;
}

TEST(AiRealWorld, ComputerCountriesDeclareFightAndMakePeaceInWorld2026) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "USA", "world2026", 7);
  const GameState& s = sim->state;
  const std::vector<int> owners = soak::owners(s);
  const std::size_t startedBefore = startedWorks(s);

  PeaceWatch watch;
  playChecked(*sim, kWarSaveDay, watch);
  if (HasFatalFailure()) return;
  const std::string saved = s.toText();
  playChecked(*sim, kWarDays, watch);
  if (HasFatalFailure()) return;

  const soak::Tally t = soak::tally(s, 0, owners);
  RecordProperty("declared", t.declared);
  RecordProperty("endedByPeace", t.endedByPeace);
  RecordProperty("provincesChanged", t.provincesChanged);
  EXPECT_GE(t.declared, 1) << "a computer country declares a war";
  EXPECT_GE(t.endedByPeace, 1) << "and a war ends by peace";
  ASSERT_EQ(static_cast<int>(watch.peaces.size()), t.endedByPeace);
  int annexed = 0;
  for (const PeaceWatch::Peace& p : watch.peaces) {
    SCOPED_TRACE(p.result);
    EXPECT_EQ(p.handedOver, p.annexed) << "war " << p.war << ": the provinces its terms name change hands";
    annexed += p.annexed;
  }
  EXPECT_GE(annexed, 1) << "a peace hands provinces over";

  EXPECT_GT(startedWorks(s), startedBefore) << "the computer countries build and research";
  for (const CountryState& c : s.countries) {
    SCOPED_TRACE(c.index);
    if (!c.alive || c.index == s.player) continue;
    EXPECT_GT(c.aiPlan, s.day) << "planned within its cadence";
    EXPECT_LE(c.aiPlan, s.day + 11);
    EXPECT_GT(c.aiArmy, s.day);
    EXPECT_LE(c.aiArmy, s.day + 10);
    const double defense = c.budget.valueOr(BudgetLine::defense, 0);
    EXPECT_GE(defense, 0.004);
    EXPECT_LE(defense, 0.14);
    for (const auto& [line, share] : c.budget) EXPECT_TRUE(std::isfinite(share)) << toName(line);
    EXPECT_TRUE(std::isfinite(c.treasury));
  }

  // The planners, the wars and the peace keep nothing outside the world: the
  // early save plays on through them to the same world.
  Sim loaded(GameState::fromText(saved, s.atlas), sim->catalog);
  playChecked(loaded, kWarDays);
  EXPECT_TRUE(loaded.state.toText() == s.toText());
}

// ---- the world of 1200 -------------------------------------------------------------------------

// The first thrones pass on on day 121 and the first computer wedding falls on
// day 152 (seed 11, 135 realms); the save is taken the day before the first.
constexpr std::int64_t kMedievalDays = 153;
constexpr std::int64_t kMedievalSaveDay = 120;

struct ThroneWatch {
  OrderedMap<std::int64_t, RoyalHouse> houses;
  int successions = 0;
  void before(const GameState& s) { houses = s.medievalState.houses; }
  void after(const GameState& s) {
    for (const auto& [country, house] : s.medievalState.houses) {
      const auto was = houses.find(country);
      if (was != houses.end() && was->second.ruler != house.ruler) ++successions;
    }
  }
};

// Parameterised by the seed, though one seed is run: a parameterised test is
// registered after every plain one, so this run takes the last place in the
// order the test shards are dealt from and moves no other test to another shard.
class AiRealWorld1200 : public testing::TestWithParam<std::int64_t> {};

TEST_P(AiRealWorld1200, ThronesPassOnAndHousesMarry) {
  ScopedEra era(Era::medieval);
  ScenarioBuilder builder(realMedievalAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "", kMedievalScenario, GetParam());
  const GameState& s = sim->state;
  const std::size_t marriagesBefore = s.medievalState.marriages.size();

  ThroneWatch watch;
  playChecked(*sim, kMedievalSaveDay, watch);
  if (HasFatalFailure()) return;
  const std::string saved = s.toText();
  playChecked(*sim, kMedievalDays, watch);
  if (HasFatalFailure()) return;

  RecordProperty("successions", watch.successions);
  RecordProperty("marriages", static_cast<int>(s.medievalState.marriages.size() - marriagesBefore));
  EXPECT_GE(watch.successions, 1) << "a throne passes on";
  EXPECT_GT(s.medievalState.marriages.size(), marriagesBefore) << "two houses marry";

  Sim loaded(GameState::fromText(saved, s.atlas), sim->catalog);
  playChecked(loaded, kMedievalDays);
  EXPECT_TRUE(loaded.state.toText() == s.toText());
}

INSTANTIATE_TEST_SUITE_P(Seed, AiRealWorld1200, testing::Values(std::int64_t{11}));

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
