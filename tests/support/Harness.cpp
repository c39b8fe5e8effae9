/*
 * Builds a test world on in-memory settings and steps it by frame count or by elapsed time.
 */
#include "tests/support/Harness.h"

namespace quench::testing {

Harness::Harness(uint64_t seed) : settings_(std::make_shared<MemorySettingsStore>()) {
  world_ = std::make_unique<World>(WorldSettings{seed, settings_});
}

void Harness::frames(int n, float delta) {
  for (int i = 0; i < n; ++i) world_->step(delta);
}

void Harness::seconds(double seconds, float delta) {
  // The small slack keeps rounding in the summed time from costing an extra frame.
  const double until = world_->time().unscaledTime + seconds - 1e-9;
  while (world_->time().unscaledTime < until) world_->step(delta);
}

}  // namespace quench::testing
