// Jobs the interface thread waits on, shared with the global pool: each runs
// once, the first failure comes back after all have run, and the caller gets
// through them alone when every pool thread is busy.
#include <QThreadPool>

#include <atomic>
#include <future>
#include <latch>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "game/services/background.h"

namespace dravik {
inline namespace DRAVIK_UNITY_ID {

TEST(JobsWithPool, RunEveryJobOnceAndThrowTheFirstFailureAfterAll) {
  const RunJobs run = jobsWithPool();
  for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{300}}) {
    std::vector<std::atomic<int>> runs(n);
    run(n, [&](std::size_t i) { runs[i].fetch_add(1); });
    for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(runs[i].load(), 1) << n << " jobs, job " << i;
  }
  std::atomic<int> ran{0};
  EXPECT_THROW(run(50,
                   [&](std::size_t i) {
                     ran.fetch_add(1);
                     if (i % 10 == 3) throw std::runtime_error("job failed");
                   }),
               std::runtime_error);
  EXPECT_EQ(ran.load(), 50);
  QThreadPool::globalInstance()->waitForDone();
}

TEST(JobsWithPool, TheCallerRunsThemAllWhileEveryPoolThreadIsBusy) {
  QThreadPool& pool = *QThreadPool::globalInstance();
  const int threads = pool.maxThreadCount();
  std::promise<void> release;
  const std::shared_future<void> held = release.get_future().share();
  std::latch allBusy(threads);
  for (int t = 0; t < threads; ++t)
    pool.start([held, &allBusy] {
      allBusy.count_down();
      held.wait();
    });
  allBusy.wait();

  std::mutex lock;
  std::set<std::thread::id> takers;
  std::atomic<int> sum{0};
  jobsWithPool()(100, [&](std::size_t i) {
    sum.fetch_add(static_cast<int>(i));
    const std::lock_guard hold(lock);
    takers.insert(std::this_thread::get_id());
  });
  EXPECT_EQ(sum.load(), 4950);
  EXPECT_EQ(takers, std::set<std::thread::id>{std::this_thread::get_id()});
  release.set_value();
  pool.waitForDone();  // the helpers asked for meanwhile find nothing left and leave
}

}  // namespace DRAVIK_UNITY_ID
}  // namespace dravik
