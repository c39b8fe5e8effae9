#pragma once
#include <cstdint>
#include <random>

namespace quench {

// A seeded random source. The same seed gives the same sequence on every run and platform: the
// engine is a 64-bit Mersenne Twister and the mapping to ranges is our own, not the standard
// library's distributions (whose output differs between library vendors).
class Random {
 public:
  explicit Random(uint64_t seed = 1);
  void reseed(uint64_t seed);

  // [0, 1], both ends included.
  float value();
  // Both ends included; if max < min the two swap.
  float range(float minInclusive, float maxInclusive);
  // Upper end excluded; returns min when max <= min.
  int range(int minInclusive, int maxExclusive);

 private:
  // Uniform in [0, bound), bound > 0, without modulo bias.
  uint64_t below(uint64_t bound);

  std::mt19937_64 engine_;
};

}  // namespace quench
