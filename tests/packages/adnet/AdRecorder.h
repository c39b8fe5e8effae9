#pragma once
// Test support: records the events of ad objects with the frame each arrived in.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "packages/adnet/Ad.h"
#include "packages/adnet/RewardBasedVideoAd.h"

namespace quench::adnet::testing {

class AdRecorder {
 public:
  struct Entry {
    std::string what;
    uint64_t frame;
    const Ad* sender;
  };

  explicit AdRecorder(World& world) : world_(world) {}

  void watch(Ad& ad) {
    ad.onAdLoaded.add([this](Ad& s, const AdEventArgs&) { note("loaded", s); });
    ad.onAdFailedToLoad.add([this](Ad& s, const AdFailedToLoadEventArgs& a) {
      note("failed", s);
      messages.push_back(a.message);
    });
    ad.onAdOpening.add([this](Ad& s, const AdEventArgs&) { note("opening", s); });
    ad.onAdClosed.add([this](Ad& s, const AdEventArgs&) { note("closed", s); });
    ad.onAdLeavingApplication.add([this](Ad& s, const AdEventArgs&) { note("leaving", s); });
  }
  void watch(RewardBasedVideoAd& video) {
    watch(static_cast<Ad&>(video));
    video.onAdStarted.add([this](Ad& s, const AdEventArgs&) { note("started", s); });
    video.onAdRewarded.add([this](Ad& s, const Reward& r) {
      std::ostringstream text;
      text << "rewarded " << r.amount << " " << r.type;
      note(text.str(), s);
    });
  }

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Entry& e : entries) out.push_back(e.what);
    return out;
  }
  void clear() {
    entries.clear();
    messages.clear();
  }

  std::vector<Entry> entries;
  std::vector<std::string> messages;

 private:
  void note(std::string what, const Ad& sender) { entries.push_back({std::move(what), world_.time().frameCount, &sender}); }
  World& world_;
};

}  // namespace quench::adnet::testing

#include <gtest/gtest.h>

#include "packages/adnet/AdSimulator.h"
#include "packages/adnet/MobileAds.h"
#include "packages/adnet/MonetizationService.h"
#include "tests/support/Harness.h"

namespace quench::adnet::testing {

// A headless world with an ad simulator whose settings each test may change before start().
// Frames last 0.1 s, so the 0.5 s latency answers in the fifth frame after a load.
class AdTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.1f;  ///< (s)

  AdTest() {
    settings.seed = 7;
    settings.loadLatency = 0.5f;
    settings.fillRate = 1;
    settings.closeDelay = 2;
    settings.videoLength = 3;
    settings.rewardType = "coins";
    settings.rewardAmount = 2.5;
    settings.placements = {{"video", true}, {"rewardedVideo", true}};
  }

  AdSimulator& start() {
    sim = &h.world().addSystem<AdSimulator>(h.world(), settings);
    return *sim;
  }
  MobileAds& ads() { return sim->mobileAds(); }
  void frames(int n) { h.frames(n, kFrame); }
  uint64_t frame() { return h.world().time().frameCount; }

  quench::testing::Harness h;
  AdSimulationSettings settings;
  AdSimulator* sim = nullptr;
  AdRecorder rec{h.world()};
};

}  // namespace quench::adnet::testing
