/*
 * Runs batches of index ranges on a pool and checks that each index is handled once, that run()
 * returns after the work is done, and that a pool survives a throwing job, a nested batch and an
 * early end. Jobs report through atomics because ranges may run on several threads at once; the
 * test thread reads the results after run() returns.
 */
#include "engine/core/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cfenv>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quench {
namespace {

struct PoolSplitCase {
  const char* name;
  size_t workers, count, grain;
};

class WorkerPoolSplit : public ::testing::TestWithParam<PoolSplitCase> {};

TEST_P(WorkerPoolSplit, RunsEveryJobOnceBeforeReturning) {
  const PoolSplitCase& k = GetParam();
  WorkerPool pool(k.workers);
  // Twice, so a batch after a batch is covered too (workers going back to sleep and waking).
  for (int batch = 0; batch < 2; ++batch) {
    std::vector<std::atomic<int>> runs(k.count);
    std::atomic<bool> badRange{false};
    pool.run(k.count, k.grain, [&](size_t begin, size_t end) {
      // A range is half open, never empty and at most one grain long, with a grain of 0 counted as
      // 1. For 1001 jobs at grain 16 that allows 62 full ranges and a last one of 9.
      if (begin >= end || end > k.count || end - begin > std::max<size_t>(k.grain, 1)) badRange = true;
      for (size_t i = begin; i < end; ++i) runs[i].fetch_add(1);
    });
    EXPECT_FALSE(badRange);
    for (size_t i = 0; i < k.count; ++i) ASSERT_EQ(runs[i].load(), 1) << "job " << i << ", batch " << batch;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Splits, WorkerPoolSplit,
    ::testing::Values(PoolSplitCase{"noWorkers", 0, 100, 7}, PoolSplitCase{"noJobs", 3, 0, 4},
                      PoolSplitCase{"oneRange", 3, 5, 8}, PoolSplitCase{"unevenLastRange", 3, 1001, 16},
                      PoolSplitCase{"moreWorkersThanRanges", 6, 3, 1}, PoolSplitCase{"grainZeroTakenAsOne", 2, 50, 0},
                      PoolSplitCase{"manyJobs", 4, 100000, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorkerPool, AJobsExceptionReachesTheCallerAndThePoolGoesOn) {
  WorkerPool pool(3);
  std::atomic<int> ran{0};
  try {
    // With a grain of 1 each range is a single index, so begin is sure to be able to equal 400.
    pool.run(1000, 1, [&](size_t begin, size_t) {
      ran.fetch_add(1);
      if (begin == 400) throw std::runtime_error("job 400 failed");
    });
    FAIL() << "the job's exception was swallowed";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "job 400 failed");
  }
  EXPECT_GE(ran.load(), 1);
  std::atomic<int> after{0};
  pool.run(64, 4, [&](size_t begin, size_t end) { after.fetch_add(static_cast<int>(end - begin)); });
  EXPECT_EQ(after.load(), 64);
}

TEST(WorkerPool, ABatchAskedForFromInsideAJobRunsInline) {
  WorkerPool pool(2);
  std::atomic<int> inner{0};
  // Eight outer jobs of ten inner ones make 80. An inner batch that waited for workers busy with
  // outer jobs could hang here.
  pool.run(8, 1, [&](size_t, size_t) {
    pool.run(10, 2, [&](size_t begin, size_t end) { inner.fetch_add(static_cast<int>(end - begin)); });
  });
  EXPECT_EQ(inner.load(), 80);
}

TEST(WorkerPool, JobsRunAtTheCallersRounding) {
  WorkerPool pool(3);
  const int saved = std::fegetround();
  std::fesetround(FE_DOWNWARD);
  // Volatile keeps the division at run time; folded by the compiler, it would not follow the
  // rounding mode set above.
  volatile float one = 1, three = 3;
  const float here = one / three;
  std::vector<float> there(256);
  pool.run(there.size(), 1, [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) there[i] = one / three;
  });
  // Put back before the assertions, since a failing ASSERT leaves the function at once.
  std::fesetround(saved);
  ASSERT_NE(here, static_cast<float>(one) / static_cast<float>(three)) << "rounding downward changes 1/3";
  for (float f : there) ASSERT_EQ(f, here);
}

TEST(WorkerPool, StopsCleanlyWhetherOrNotItWasUsed) {
  for (int i = 0; i < 20; ++i) {
    auto idle = std::make_unique<WorkerPool>(4);
    EXPECT_EQ(idle->workerCount(), 4u);
    idle.reset();  // joined without a batch ever run
    WorkerPool used(3);
    std::atomic<int> sum{0};
    used.run(40, 1, [&](size_t begin, size_t) { sum.fetch_add(static_cast<int>(begin)); });
    // The sum of 0 to 39, as each range begins at its one index.
    EXPECT_EQ(sum.load(), 780);
  }  // `used` joined right after its batch, its workers perhaps not yet asleep
}

}  // namespace
}  // namespace quench
