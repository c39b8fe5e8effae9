#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quench {

// Frame times and draw calls gathered over a run, for --benchmark and the inspector.
class FrameStats {
 public:
  // One frame: its time (s) and how many draw calls it issued.
  void add(double frameSeconds, uint32_t drawCalls);
  void clear();
  size_t frames() const { return times_.size(); }

  // (ms) the p-th percentile of frame time, p in 0..100, by nearest rank; 0 with no frames.
  double percentileMs(double p) const;
  double meanDrawCalls() const;
  uint32_t maxDrawCalls() const;
  // "frames 600: median 2.10 ms, p95 3.40 ms, p99 4.90 ms, draw calls per frame 12.0 (max 14)"
  std::string summary() const;

 private:
  std::vector<double> times_;
  std::vector<uint32_t> drawCalls_;
};

}  // namespace quench
