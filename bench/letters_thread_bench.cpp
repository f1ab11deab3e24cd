// A full world forum on world2026 of the real atlas: the 200 posts the store
// keeps, every fifth one an answer and every tenth the owner's. An open forum
// computes its model on every notification (each game day, each state
// online), so the model with its 200 bubble views should stay within 1 ms;
// building the 200 bubbles happens only when the list changes.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <string>

#include "features/country/letters_thread.h"

#include "engine/core/sim.h"
#include "model/game_state.h"
#include "rules/events.h"
#include "support/client_world.h"
#include "support/qt_bench_main.h"
#include "support/real_world.h"

namespace {

using namespace dravik;

constexpr int kForumPosts = 200;

std::unique_ptr<Sim> withFullForum() {
  auto sim = realWorld2026(1);
  GameState& s = sim->state;
  const int countries = static_cast<int>(s.countries.size());
  s.messages.clear();
  for (int i = 0; i < kForumPosts; ++i) {
    LeaderMessage m;
    m.id = s.newId();
    m.day = s.day - (kForumPosts - i) / 20;
    m.from = i % 10 == 0 ? kOwnerSender : (i * 13) % countries;
    m.to = kWorldChannel;
    m.text = i % 10 == 0 ? "Admin Lina: إعلان رقم " + std::to_string(i) +
                               " عن الموسم، التفاصيل: https://dravik.example/s"
                         : "بيان للمنبر رقم " + std::to_string(i) + " بشأن الحدود والتجارة بين دول المنطقة";
    if (i % 5 == 1 && i > 1) m.quote(s.messages[static_cast<std::size_t>(i - 2)]);
    s.messages.push_back(std::move(m));
  }
  s.stats.insertOrAssign("mute_13", 1.0);
  return sim;
}

ClientWorld& world() {
  static ClientWorld w(withFullForum(), std::make_shared<const EventCatalog>());
  return w;
}

void BM_ForumModel(benchmark::State& st) {
  GameController& c = *world().controller;
  std::size_t shown = 0;
  for (auto _ : st) {
    ThreadView view = threadView(c, kForumConversation, std::nullopt);
    std::vector<BubbleView> bubbles;
    bubbles.reserve(view.messages.size());
    for (const LeaderMessage& m : view.messages) bubbles.push_back(bubbleView(c, m, true, true));
    benchmark::DoNotOptimize(bubbles.data());
    shown = bubbles.size();
  }
  st.counters["bubbles"] = static_cast<double>(shown);
}
BENCHMARK(BM_ForumModel)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// The forum view made offscreen with its 200 bubbles, then thrown away.
void BM_ForumBuild(benchmark::State& st) {
  GameController& c = *world().controller;
  for (auto _ : st) {
    auto thread = std::make_unique<Thread>(c, kForumConversation, std::nullopt);
    thread->resize(720, 900);
    benchmark::DoNotOptimize(thread.get());
    thread.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_ForumBuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// A notification that changes nothing: the model afresh, the bubbles kept.
void BM_ForumQuietRefresh(benchmark::State& st) {
  GameController& c = *world().controller;
  Thread thread(c, kForumConversation, std::nullopt);
  thread.resize(720, 900);
  for (auto _ : st) {
    c.refresh();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_ForumQuietRefresh)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return dravik::runQtBenchmarks<QApplication>(argc, argv, [] { world().controller.reset(); });
}
