#pragma once
// Test support: a headless world with an ad simulator whose settings a test may change before
// start(). Frames last 0.1 s, so the 0.5 s latency answers in the fifth frame after a load.
#include <cstdint>

#include "packages/adnet/AdPresentation.h"
#include "packages/adnet/AdSimulationSettings.h"
#include "packages/adnet/AdSimulator.h"
#include "tests/support/Harness.h"

namespace quench::adnet::testing {

class SimulatedAds {
 public:
  static constexpr float kFrame = 0.1f;  ///< (s)

  SimulatedAds() {
    settings.seed = 7;
    settings.loadLatency = 0.5f;
    settings.fillRate = 1;
    settings.closeDelay = 2;
    settings.videoLength = 3;
    settings.rewardType = "coins";
    settings.rewardAmount = 2.5;
    settings.placements = {{"video", true}, {"rewardedVideo", true}};
  }

  // The world's simulator, made from `settings` the first time.
  AdSimulator& start() {
    if (!sim) sim = &h.world().addSystem<AdSimulator>(h.world(), settings);
    return *sim;
  }
  void frames(int n) { h.frames(n, kFrame); }
  uint64_t frame() { return h.world().time().frameCount; }
  // The ad covering the window, or null.
  const AdPresentation* showing() const { return sim->showing(); }

  quench::testing::Harness h;
  AdSimulationSettings settings;
  AdSimulator* sim = nullptr;
};

}  // namespace quench::adnet::testing
