// A year of each era played by the computers ends in the world it ended in
// before: the saved bytes hash to the figure recorded here. A change to how the
// day is computed (caches, layout, reused buffers) must leave it as it is; the
// figures change only with a change that says why the old world was wrong.
// When the atlas data or a rule changes on purpose, run the test, take the
// "saved world hashes to" figure its failure prints and record it here with that change.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/scenario.h"
#include "engine/core/sim.h"
#include "support/scenario_test_util.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

// 64-bit FNV-1a over the bytes: the same on every build and machine.
std::uint64_t hashOf(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

struct PlayedYear {
  const char* scenario;
  int days;
  std::uint64_t hash;
};

std::unique_ptr<Sim> builtFor(std::string_view scenario) {
  const bool medieval = scenario == kMedievalScenario;
  ScenarioBuilder builder(medieval ? realMedievalAtlas() : realWorldAtlas(), nullptr);
  return builder.build(Difficulty::normal, medieval ? "" : "USA", std::string(scenario), 2026);
}

class WorldHash : public testing::TestWithParam<PlayedYear> {};

TEST_P(WorldHash, PlayedByTheComputersTheSavedWorldIsTheRecordedOne) {
  const PlayedYear& year = GetParam();
  std::unique_ptr<Sim> sim = builtFor(year.scenario);
  for (int d = 0; d < year.days; ++d) sim->tick();
  ASSERT_EQ(sim->state.day, year.days);
  const std::uint64_t got = hashOf(sim->state.toText());
  char shown[24];
  std::snprintf(shown, sizeof shown, "0x%016llxull", static_cast<unsigned long long>(got));
  EXPECT_EQ(got, year.hash) << year.scenario << " after " << year.days << " days: saved world hashes to "
                            << shown;
}

INSTANTIATE_TEST_SUITE_P(BothEras, WorldHash,
                         testing::Values(PlayedYear{"world2026", 365, 0xb9a3dc261bcd9c55ull},
                                         PlayedYear{"medieval1200", 365, 0x369aac17cc84a3ddull}),
                         [](const testing::TestParamInfo<PlayedYear>& info) {
                           return std::string(info.param.scenario);
                         });

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
