#include "engine/core/Random.h"

#include <algorithm>
#include <utility>

namespace quench {

namespace {
// value() picks one of 2^24 + 1 evenly spaced floats in [0, 1]; all of them, 1 included, are
// exact in a float's 24-bit mantissa.
constexpr uint64_t kValueSteps = uint64_t{1} << 24;
}  // namespace

Random::Random(uint64_t seed) : engine_(seed) {}

void Random::reseed(uint64_t seed) { engine_.seed(seed); }

uint64_t Random::below(uint64_t bound) {
  // Reject the top partial block of the 64-bit range so every residue is equally likely.
  const uint64_t limit = UINT64_MAX - (UINT64_MAX % bound);
  uint64_t x;
  do {
    x = engine_();
  } while (x >= limit);
  return x % bound;
}

float Random::value() {
  return static_cast<float>(below(kValueSteps + 1)) / static_cast<float>(kValueSteps);
}

float Random::range(float minInclusive, float maxInclusive) {
  if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
  const double t = value();
  // In double so that max - min cannot overflow; the clamp catches the last float rounding.
  const double lo = minInclusive;
  const double hi = maxInclusive;
  const auto result = static_cast<float>(lo + (hi - lo) * t);
  return std::clamp(result, minInclusive, maxInclusive);
}

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span = static_cast<uint64_t>(int64_t{maxExclusive} - int64_t{minInclusive});
  return static_cast<int>(int64_t{minInclusive} + static_cast<int64_t>(below(span)));
}

}  // namespace quench
