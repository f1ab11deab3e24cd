// A world saved, loaded and played on is the world that was never saved, and
// a start plus the log of accepted commands replays to the same world. Every
// system that draws from the generator or keeps a derived figure must keep
// these two on the real atlas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/world_atlas.h"
#include "engine/commands/command_table.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/treaty_draft.h"
#include "engine/politics/politics_system.h"
#include "engine/season/transfer_guard.h"
#include "model/json_util.h"
#include "support/fixture_world.h"
#include "support/online_round_util.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

std::string saved(const Sim& sim) {
  return writeJson(sim.state.toJson());
}

std::unique_ptr<Sim> reloaded(const Sim& sim) {
  return std::make_unique<Sim>(GameState::fromJson(parseJson(saved(sim)), sim.state.atlas), sim.catalog);
}

std::unique_ptr<Sim> built(const std::string& scenario) {
  const bool medieval = scenario == kMedievalScenario;
  ScenarioBuilder builder(medieval ? realMedievalAtlas() : realWorldAtlas(), nullptr);
  return builder.build(Difficulty::normal, medieval ? "" : "USA", scenario, 2026);
}

void run(Sim& sim, int days) {
  for (int d = 0; d < days; ++d) sim.tick();
}

class ReloadContinues : public testing::TestWithParam<const char*> {};

TEST_P(ReloadContinues, SaveLoadAndPlayOnIsTheUninterruptedRun) {
  std::unique_ptr<Sim> original = built(GetParam());
  run(*original, 90);
  std::unique_ptr<Sim> copy = reloaded(*original);
  EXPECT_EQ(saved(*copy), saved(*original));
  run(*original, 90);
  run(*copy, 90);
  EXPECT_EQ(original->state.day, 180);
  EXPECT_EQ(saved(*copy), saved(*original));
}

INSTANTIATE_TEST_SUITE_P(RealAtlas, ReloadContinues,
                         testing::Values("world2026", "energy_crisis", "arms_race", "recession", "multipolar",
                                         "random_world", "medieval1200"));

// An online round of world2026 with five players seated among the computer countries: their season
// records, the strategic sites' points and the honours come back from a save as they were, so a
// server restarted on day 60 ranks its players on day 120 as one that never stopped.
TEST(ReloadContinues, AnOnlineRoundWithFivePlayersSavedOnDaySixtyIsTheUninterruptedRound) {
  std::unique_ptr<Sim> original = built("world2026");
  GameState& s = original->state;
  s.settings.minutesPerDay = 15;
  const std::vector<int> joiners = firstOfPool(*original, 5);
  ASSERT_EQ(joiners.size(), 5u);
  openOnlineRound(*original, joiners);
  run(*original, 60);
  std::unique_ptr<Sim> copy = reloaded(*original);
  // The save itself may round what it writes: the records read back are compared as numbers too.
  EXPECT_TRUE(copy->state.seasonRecords == s.seasonRecords);
  run(*original, 60);
  run(*copy, 60);
  ASSERT_EQ(original->state.day, 120);
  EXPECT_TRUE(copy->state.seasonRecords == s.seasonRecords);
  EXPECT_FALSE(original->state.honours.empty());
  EXPECT_TRUE(std::any_of(s.seasonRecords.begin(), s.seasonRecords.end(), [](const auto& entry) {
    return entry.second.sitePoints > 0;
  })) << "no player held a strategic site";
  EXPECT_EQ(saved(*copy), saved(*original));
}

// ---- replay -----------------------------------------------------------------------------------

struct LoggedCommand {
  std::int64_t day;
  GameCommand command;
};

// What the player tries on some days; some are refused, and only what was
// accepted goes into the log.
std::vector<GameCommand> attempts(const Sim& sim, std::int64_t day) {
  using G = GameCommand;
  const int capital = sim.atlas().countries[static_cast<std::size_t>(sim.state.player)].capitalProvince;
  switch (day % 5) {
    case 0:
      return {G::budget(BudgetLine::defense, 0.02 + 0.001 * static_cast<double>(day % 7)),
              G::research(TechBranch::economy)};
    case 1:
      return {G::build(capital, BuildingType::solarFarm),
              G::setExport(static_cast<int>(day % 20), day % 2 == 0)};
    case 2:
      return {G::buyGood(static_cast<int>(day % 25), 5), G::law("taxes", static_cast<int>(day % 3))};
    case 3:
      return {G::train(2), G::budget(BudgetLine::health, 0.05)};
    default:
      return {G::expandCapacity(BuildingCategory::energy), G::cancelResearch(TechBranch::economy)};
  }
}

// Plays days, answering the logged commands at the start of their day.
void replay(Sim& sim, const std::vector<LoggedCommand>& log, std::int64_t untilDay) {
  std::size_t next = 0;
  while (next < log.size() && log[next].day < sim.state.day) ++next;
  while (sim.state.day < untilDay) {
    for (; next < log.size() && log[next].day == sim.state.day; ++next) {
      const CommandResult result = sim.commands().apply(sim.state.player, log[next].command);
      ASSERT_TRUE(result.ok) << writeJson(log[next].command.toJson());
    }
    sim.tick();
  }
}

TEST(Replay, TheStartAndTheLogOfAcceptedCommandsGiveTheSameWorld) {
  constexpr std::int64_t kDays = 120;
  const std::unique_ptr<Sim> played = built("world2026");
  const std::string start = saved(*played);
  std::vector<LoggedCommand> log;
  while (played->state.day < kDays) {
    if (played->state.day % 3 == 0) {
      for (const GameCommand& c : attempts(*played, played->state.day)) {
        if (played->commands().apply(played->state.player, c).ok) log.push_back({played->state.day, c});
      }
    }
    played->tick();
  }
  ASSERT_FALSE(log.empty());

  const std::unique_ptr<Sim> fresh = built("world2026");
  EXPECT_EQ(saved(*fresh), start);
  replay(*fresh, log, kDays);
  EXPECT_EQ(saved(*fresh), saved(*played));

  const std::unique_ptr<Sim> first = built("world2026");
  replay(*first, log, kDays / 2);
  const std::unique_ptr<Sim> second = reloaded(*first);
  replay(*second, log, kDays);
  EXPECT_EQ(saved(*second), saved(*played));
}

// ---- replay of an online round -------------------------------------------------------------------

// The round server's strand between two days: the commands its players sent,
// in the order they came, then the day with what the server itself sets each
// step (the countries whose leaders are away, the linked pairs, neither saved).
struct RoundStrand {
  std::vector<int> away;
  std::set<std::string> linked;

  void day(Sim& sim) const {
    sim.state.awayCountries = away;
    sim.guard().linked = linked;
    sim.tick();
  }
};

struct SentCommand {
  std::int64_t day;
  int country;
  GameCommand command;
};

// What the seated players try on a day: letters, forum posts, treaties to one
// another and answers to what was proposed to them, beside their own affairs.
// Some are refused; only the accepted ones go into the log.
std::vector<std::pair<int, GameCommand>> onlineAttempts(const Sim& sim, const std::vector<int>& seated) {
  using G = GameCommand;
  std::vector<std::pair<int, GameCommand>> out;
  const std::int64_t day = sim.state.day;
  for (std::size_t i = 0; i < seated.size(); ++i) {
    const int me = seated[i];
    const int next = seated[(i + 1) % seated.size()];
    switch ((day + static_cast<std::int64_t>(i)) % 4) {
      case 0:
        out.emplace_back(me, G::message(next, "نقترح التعاون"));
        out.emplace_back(me, G::budget(BudgetLine::defense, 0.02 + 0.002 * static_cast<double>(i)));
        break;
      case 1:
        out.emplace_back(me, G::treaty(next, TreatyDraft{TreatyType::nonAggression, 5, {}}));
        out.emplace_back(me, G::worldPost("السلام للجميع"));
        break;
      case 2:
        for (const Proposal& p : sim.state.proposals) {
          if (p.to == me) out.emplace_back(me, G::respond(p.id, p.id % 3 != 0));
        }
        out.emplace_back(me, G::research(TechBranch::economy));
        break;
      default:
        out.emplace_back(me, G::train(1 + static_cast<int>(i)));
        out.emplace_back(me, G::aid(next, "مساعدة لبناء المدارس في العاصمة", 5));
        break;
    }
  }
  return out;
}

void replayRound(Sim& sim, const RoundStrand& strand, const std::vector<SentCommand>& log,
                 std::int64_t untilDay) {
  std::size_t next = 0;
  while (next < log.size() && log[next].day < sim.state.day) ++next;
  while (sim.state.day < untilDay) {
    for (; next < log.size() && log[next].day == sim.state.day; ++next) {
      const CommandResult result = sim.commands().apply(log[next].country, log[next].command);
      ASSERT_TRUE(result.ok) << log[next].country << " " << writeJson(log[next].command.toJson());
    }
    strand.day(sim);
  }
}

// A round server restarted from its start save, given the commands it accepted
// in the order it accepted them, plays the same round; so does one restarted
// halfway from the save it wrote then.
TEST(Replay, AnOnlineRoundsStartAndItsAcceptedCommandsGiveTheSameRound) {
  constexpr std::int64_t kDays = 90;
  const std::unique_ptr<Sim> played = built("world2026");
  // An hour a day: the players' first three real days, when they may send no money, end on day 72.
  played->state.settings.minutesPerDay = 60;
  const std::vector<int> seated = firstOfPool(*played, 5);
  ASSERT_EQ(seated.size(), 5u);
  openOnlineRound(*played, seated);
  const RoundStrand strand{{seated.back()}, {TransferGuard::pair(seated[0], seated[1])}};
  const std::string start = saved(*played);

  std::vector<SentCommand> log;
  std::set<std::string_view> kinds;
  while (played->state.day < kDays) {
    for (auto& [country, command] : onlineAttempts(*played, seated)) {
      if (!played->commands().apply(country, command).ok) continue;
      kinds.insert(findCommandRow(command.t)->type);
      log.push_back({played->state.day, country, std::move(command)});
    }
    strand.day(*played);
  }
  for (std::string_view kind : {"msg", "world", "treaty", "respond", "aid", "train"}) {
    EXPECT_TRUE(kinds.contains(kind)) << "no accepted " << kind;
  }

  Sim fresh(GameState::fromJson(parseJson(start), played->state.atlas), played->catalog);
  replayRound(fresh, strand, log, kDays);
  EXPECT_EQ(saved(fresh), saved(*played));

  Sim first(GameState::fromJson(parseJson(start), played->state.atlas), played->catalog);
  replayRound(first, strand, log, kDays / 2);
  const std::unique_ptr<Sim> restarted = reloaded(first);
  replayRound(*restarted, strand, log, kDays);
  EXPECT_EQ(saved(*restarted), saved(*played));
}

// ---- saves of an older form ---------------------------------------------------------------------

// The fixture world on day 62 as the build before exact knowledge and saved
// political targets wrote it: knowledge in whole numbers, no targets. It loads,
// computes its targets once, and plays on; from then on a save continues exactly.
TEST(OlderSave, AWorldSavedWithWholeKnowledgeAndNoTargetsPlaysOn) {
  const json::value old = parseJson(readFixtureFile("saves/fixture_day62_whole_knowledge.json"));
  for (const json::value& k : old.at("knowledge").as_array()) ASSERT_TRUE(k.is_int64());
  ASSERT_FALSE(old.at("countries").as_array()[0].as_object().contains("apt"));

  Sim sim(GameState::fromJson(old, sharedFixtureAtlas()), nullptr);
  EXPECT_FALSE(sim.politics().approvalTarget(0).has_value());
  sim.tick();
  EXPECT_TRUE(sim.politics().approvalTarget(0).has_value());
  run(sim, 27);  // past day 90, when knowledge drifts again
  std::unique_ptr<Sim> copy = reloaded(sim);
  EXPECT_TRUE(std::any_of(sim.state.knowledge.begin(), sim.state.knowledge.end(), [](float k) {
    return k != std::trunc(k);
  })) << "knowledge drifted in fractions";
  run(sim, 7);
  run(*copy, 7);
  EXPECT_EQ(sim.state.day, 97);
  EXPECT_EQ(saved(*copy), saved(sim));
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
