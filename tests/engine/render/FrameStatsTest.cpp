/*
 * Checks frame time percentiles, given in milliseconds from times added in seconds, and the
 * maximum and mean of draw calls.
 */
#include "engine/render/FrameStats.h"

#include <gtest/gtest.h>

namespace quench {
namespace {

TEST(FrameStatsTest, PercentilesByNearestRank) {
  FrameStats s;
  // 1..100 ms, added out of order.
  for (int i = 100; i >= 1; --i) s.add(i / 1000.0, static_cast<uint32_t>(i % 7));
  struct Case {
    double p, ms;
  };
  // The rank is p percent of the 100 frames rounded up, at least 1: 0.5 gives rank 1, 99.5 gives
  // rank 100.
  for (Case c : {Case{50, 50}, Case{95, 95}, Case{99, 99}, Case{100, 100}, Case{0, 1}, Case{0.5, 1}, Case{99.5, 100}})
    EXPECT_DOUBLE_EQ(s.percentileMs(c.p), c.ms) << "p" << c.p;
  EXPECT_EQ(s.maxDrawCalls(), 6u);
}

TEST(FrameStatsTest, OddCountsAndEmptyRuns) {
  FrameStats s;
  EXPECT_EQ(s.percentileMs(50), 0);
  EXPECT_EQ(s.meanDrawCalls(), 0);
  s.add(0.010, 4);
  s.add(0.030, 8);
  s.add(0.020, 6);
  EXPECT_DOUBLE_EQ(s.percentileMs(50), 20);
  EXPECT_DOUBLE_EQ(s.meanDrawCalls(), 6);
  EXPECT_NE(s.summary().find("median 20.00 ms"), std::string::npos) << s.summary();
}

}  // namespace
}  // namespace quench
