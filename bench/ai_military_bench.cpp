// The computer military planner on world2026: one planning pass (procurement and
// organisation) and one army-control pass for every computer country, with four
// wars under way so that targets, pressure, strikes, fleets and air wings are
// all worked out. A computer country plans every 7 to 11 days and controls its
// armies every 2 days at war and every 10 in peace, so a day costs about a
// ninth of the first and a fifth to a half of the second.
#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "data/world_atlas.h"
#include "engine/ai/ai_military.h"
#include "engine/ai/ai_system.h"
#include "engine/commands/commands.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "support/real_world.h"

namespace {

using namespace dravik;

// world2026 after 30 days with four wars declared on the first; built once.
const GameState& atWar() {
  static const GameState state = [] {
    std::unique_ptr<Sim> sim = realWorld2026(1);
    const char* const wars[][2] = {{"IND", "PAK"}, {"RUS", "UKR"}, {"ARM", "AZE"}, {"ETH", "ERI"}};
    for (const auto& pair : wars)
      sim->commands().apply(
          *sim->atlas().indexOf(pair[0]),
          GameCommand::declare(*sim->atlas().indexOf(pair[1]), WarGoalType::annexProvinces));
    while (sim->state.day < 30) sim->tick();
    return sim->state;
  }();
  return state;
}

std::vector<int> computerCountries(const Sim& sim) {
  std::vector<int> out;
  for (const CountryState& c : sim.state.countries)
    if (c.alive && !sim.state.isHuman(c.index)) out.push_back(c.index);
  return out;
}

template <class Pass>
void runPass(benchmark::State& st, std::int64_t day, Pass pass) {
  std::optional<Sim> sim;
  std::vector<int> countries;
  for (auto _ : st) {
    st.PauseTiming();
    sim.reset();
    sim.emplace(atWar(), nullptr);
    sim->state.day = day;
    sim->index.rebuild();
    countries = computerCountries(*sim);
    st.ResumeTiming();
    for (const int c : countries) pass(sim->ai().military(), c);
  }
  st.counters["countries"] = static_cast<double>(countries.size());
}

void BM_PlanAll(benchmark::State& st) {
  runPass(st, 30, [](AiMilitary& m, int c) {
    m.procure(c, 0.5);
    m.organize(c);
  });
}
BENCHMARK(BM_PlanAll)->Unit(benchmark::kMillisecond);

// Day 30 is a tenth day (peacetime posts) and a sixth day (strikes).
void BM_ControlAll(benchmark::State& st) {
  runPass(st, 30, [](AiMilitary& m, int c) { m.controlArmies(c); });
}
BENCHMARK(BM_ControlAll)->Unit(benchmark::kMillisecond);

void BM_AutoDefendAll(benchmark::State& st) {
  runPass(st, 30, [](AiMilitary& m, int c) { m.autoDefend(c); });
}
BENCHMARK(BM_AutoDefendAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
