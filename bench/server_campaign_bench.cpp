// One game day of a supplied campaign of the owner on world2026 of the real
// atlas: Jordan on Syria, on the follow-up days that repeat the missile
// salvos and the land invasion. The world ticks to each of those days outside
// the measured time.
#include <benchmark/benchmark.h>

#include <memory>

#include "campaign_runner.h"
#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "online/utc_time.h"
#include "support/real_world.h"

namespace {

using namespace dravik;

void BM_SuppliedCampaignDay(benchmark::State& st) {
  std::unique_ptr<Sim> sim = realWorld2026(0);
  const int jor = *sim->atlas().indexOf(std::string_view("JOR"));
  const int syr = *sim->atlas().indexOf(std::string_view("SYR"));
  const UtcTime start = *parseUtcTime("2026-03-01T12:00:00Z");
  Campaign campaign = CampaignRunner(*sim).start(syr, jor, 1, 1, true, {}, start);
  // Past the missile day and the first invasion: every day from here is a follow-up day.
  for (int i = 0; i < 2; ++i) {
    while (sim->state.day < campaign.nextDay) sim->tick();
    CampaignRunner(*sim).day(campaign, start);
  }
  for (auto _ : st) {
    st.PauseTiming();
    while (sim->state.day < campaign.nextDay) sim->tick();
    st.ResumeTiming();
    benchmark::DoNotOptimize(CampaignRunner(*sim).day(campaign, start));
  }
  st.counters["log"] = static_cast<double>(campaign.log.size());
  st.counters["armies"] = static_cast<double>(sim->state.armies.size());
}
BENCHMARK(BM_SuppliedCampaignDay)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
