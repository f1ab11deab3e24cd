// The council on the real atlas: in world2026 a neutral member answers an
// unjustified war with a proposal the members vote on; then, as an online
// round, sanctions judged and enacted at once, a breach punished, a lift put
// to the players, and a month of days run over it. And a year of single-player
// days: the motion voted after a week, the first seat election, and the world
// saved and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "engine/council/council_regions.h"
#include "engine/council/council_system.h"
#include "engine/war/war_system.h"
#include "model/json_util.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

GameCommand command(std::string type, json::object args) {
  return GameCommand{std::move(type), std::move(args)};
}

TEST(CouncilRealWorld, AProposalVotedThenSanctionsEnactedPunishedAndLifted) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "USA", "world2026", 2026);
  GameState& s = sim->state;
  const auto idx = [&](const char* id) { return *sim->atlas().indexOf(id); };
  const int usa = idx("USA"), rus = idx("RUS"), ukr = idx("UKR"), chn = idx("CHN"), fra = idx("FRA"),
            gbr = idx("GBR"), ind = idx("IND");
  CouncilSystem& council = sim->council();
  ASSERT_TRUE(s.council.isMember(usa));
  for (int i = 0; i < 3; ++i) sim->tick();
  // Neither war below rests on a claim.
  s.countries[static_cast<std::size_t>(ind)].casusBelli = {};
  s.countries[static_cast<std::size_t>(rus)].casusBelli = {};

  // Single player: the war draws a proposal from a member allied to neither side.
  const std::int64_t war = sim->war().declare(ind, idx("PAK"), WarGoalType::annexProvinces).id;
  const auto motion = std::find_if(s.council.resolutions.begin(), s.council.resolutions.end(),
                                   [&](const Resolution& r) { return r.warId == war; });
  ASSERT_NE(motion, s.council.resolutions.end());
  const std::int64_t motionId = motion->id;
  EXPECT_EQ(motion->target, ind);
  EXPECT_EQ(motion->state, "pending");
  EXPECT_TRUE(s.council.isMember(static_cast<int>(motion->proposer)));
  EXPECT_FALSE(s.allied(static_cast<int>(motion->proposer), ind));
  EXPECT_EQ(sim->commands().apply(usa, command("vote", {{"r", motionId}, {"v", 1}})).msg, "سُجّل التصويت");
  EXPECT_EQ(council._byId(motionId)->votes.valueOr(usa, 0), 1);

  // An online round of ten real minutes a game day.
  s.settings.online = true;
  s.settings.minutesPerDay = 10;
  s.humans = {usa, rus, chn, fra, gbr};
  const std::size_t filedOffline = s.council.resolutions.size();
  sim->war().declare(rus, ukr, WarGoalType::annexProvinces);
  EXPECT_EQ(s.council.resolutions.size(), filedOffline);  // the online council files nothing itself

  const CommandResult filed = sim->commands().apply(
      usa, command("resolution", {{"type", "sanctions"}, {"c", rus}, {"m", json::array{"arms", "trade"}}}));
  EXPECT_EQ(filed.msg, "صدر القرار ونُفذ فوراً");
  const std::int64_t onRussia = s.council.resolutions.back().id;
  EXPECT_EQ(s.council.resolutions.back().until, s.day + 144);
  EXPECT_TRUE(council.measureOn(rus, "trade"));
  EXPECT_GE(council.sanctionPressure(rus), 0.5);
  EXPECT_EQ(council.dealWarning(chn, rus, {"arms"}).value_or("").find(s.nameOf(rus)), 0u);

  council.violate(chn, rus, "arms", "صفقة سلاح");
  EXPECT_TRUE(council.measureOn(chn, "arms"));
  const std::int64_t onChina = s.council.resolutions.back().id;
  for (int i = 0; i < 30; ++i) sim->tick();

  // China asks the other players to lift its punishment; it has no vote itself.
  const CommandResult asked =
      sim->commands().apply(chn, command("resolution", {{"type", "lift"}, {"ref", onChina}}));
  ASSERT_TRUE(asked.ok) << asked.msg.value_or("");
  const std::int64_t lift = s.council.resolutions.back().id;
  EXPECT_EQ(council.liftVoters(s.council.resolutions.back()), (std::vector<int>{usa, rus, fra, gbr}));
  for (int voter : {usa, fra, gbr})
    EXPECT_TRUE(sim->commands().apply(voter, command("vote", {{"r", lift}, {"v", 1}})).ok);
  EXPECT_EQ(council._byId(lift)->state, "passed");
  EXPECT_EQ(council._byId(onChina)->state, "lifted");
  EXPECT_FALSE(council.measureOn(chn, "arms"));
  EXPECT_TRUE(council._inForce(*council._byId(onRussia)));
  for (int i = 0; i < 10; ++i) sim->tick();

  // The council's records survive a save.
  const std::string saved = writeJson(s.toJson());
  EXPECT_EQ(writeJson(GameState::fromJson(parseJson(saved), s.atlas).toJson()), saved);
}

TEST(CouncilRealWorld, AYearOfDaysVotesOnAWarAndHoldsTheFirstElection) {
  ScenarioBuilder builder(realWorldAtlas(), nullptr);
  std::unique_ptr<Sim> sim = builder.build(Difficulty::normal, "USA", "world2026", 2026);
  GameState& s = sim->state;
  const WorldAtlas& atlas = sim->atlas();
  const auto idx = [&](const char* id) { return *atlas.indexOf(id); };
  const auto regionOf = [&](std::int64_t c) {
    return seatRegion(atlas.countries[static_cast<std::size_t>(c)].continent);
  };
  CouncilState& council = s.council;
  ASSERT_EQ(council.nextElection, 365);
  ASSERT_EQ(council.elected.size(), 10u);
  // Every first term outlasts the first election; one seat is cut short so it has one to fill.
  const std::string_view leavingRegion = regionOf(council.elected.begin()->first);
  council.elected.begin()->second = 200;

  for (int i = 0; i < 3; ++i) sim->tick();
  const int ind = idx("IND");
  s.countries[static_cast<std::size_t>(ind)].casusBelli = {};
  const std::int64_t war = sim->war().declare(ind, idx("PAK"), WarGoalType::annexProvinces).id;
  const auto filed = std::find_if(council.resolutions.begin(), council.resolutions.end(),
                                  [&](const Resolution& r) { return r.warId == war; });
  ASSERT_NE(filed, council.resolutions.end());
  const std::int64_t motion = filed->id;
  const std::size_t members = council.members().size();

  for (int i = 0; i < 7; ++i) sim->tick();
  const Resolution* voted = sim->council()._byId(motion);
  ASSERT_NE(voted, nullptr);
  EXPECT_NE(voted->state, "pending");
  EXPECT_EQ(voted->votes.size(), members);

  while (s.day <= 365) sim->tick();
  EXPECT_EQ(council.nextElection, 730);
  std::map<std::string_view, int> perRegion;
  int newSeats = 0;
  for (const auto& [member, until] : council.elected) {
    ++perRegion[regionOf(member)];
    EXPECT_TRUE(s.countries[static_cast<std::size_t>(member)].alive);
    EXPECT_EQ(std::count(council.permanent.begin(), council.permanent.end(), member), 0);
    EXPECT_TRUE(until == 730 || until == 1460 || until == 365 + 730) << until;
    if (until != 365 + 730) continue;
    ++newSeats;
    EXPECT_EQ(regionOf(member), leavingRegion);
  }
  EXPECT_EQ(newSeats, 1);
  for (const SeatRegion& region : kSeatRegions)
    EXPECT_EQ(perRegion[region.name], region.seats) << region.name;
  for (const Resolution& r : council.resolutions) {
    const std::string_view state = r.state;
    EXPECT_TRUE(state == "pending" || state == "passed" || state == "failed" || state == "vetoed" ||
                state == "expired")
        << state;
    if (state == "pending") {
      EXPECT_LT(s.day - r.day, 7);
    }
  }

  const std::string saved = writeJson(s.toJson());
  EXPECT_EQ(writeJson(GameState::fromJson(parseJson(saved), s.atlas).toJson()), saved);
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
