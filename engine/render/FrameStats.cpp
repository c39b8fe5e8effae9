/*
 * Keeps one time and one draw-call count per frame in two parallel vectors and reduces them on
 * request. Nothing is cached, so summary() sorts the times again for each of its three
 * percentiles.
 */
#include "engine/render/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace quench {

void FrameStats::add(double frameSeconds, uint32_t drawCalls) {
  times_.push_back(frameSeconds);
  drawCalls_.push_back(drawCalls);
}

void FrameStats::clear() {
  times_.clear();
  drawCalls_.clear();
}

double FrameStats::percentileMs(double p) const {
  if (times_.empty()) return 0;
  // Sorting a copy leaves times_ in recording order and lets the method stay const.
  std::vector<double> sorted = times_;
  std::sort(sorted.begin(), sorted.end());
  // Nearest rank: the smallest value with at least p% of the frames at or below it.
  const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
  // Ranks count from 1: for 10 frames p95 gives ceil(9.5) = 10, so index 9, the slowest; p = 0
  // gives rank 0, held at index 0.
  const size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
  return sorted[std::min(index, sorted.size() - 1)] * 1000.0;
}

double FrameStats::meanDrawCalls() const {
  if (drawCalls_.empty()) return 0;
  return std::accumulate(drawCalls_.begin(), drawCalls_.end(), 0.0) / static_cast<double>(drawCalls_.size());
}

uint32_t FrameStats::maxDrawCalls() const {
  return drawCalls_.empty() ? 0 : *std::max_element(drawCalls_.begin(), drawCalls_.end());
}

std::string FrameStats::summary() const {
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "frames %zu: median %.2f ms, p95 %.2f ms, p99 %.2f ms, draw calls per frame %.1f (max %u)", frames(),
                percentileMs(50), percentileMs(95), percentileMs(99), meanDrawCalls(), maxDrawCalls());
  return buf;
}

}  // namespace quench
