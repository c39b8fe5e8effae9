#pragma once
// An ad manager on a headless world whose simulated networks answer after 0.5 s and fill
// every request unless a test changes the settings before make(). Frames last 0.1 s.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/ads/AdsManager.h"
#include "packages/adnet/AdSimulator.h"
#include "packages/adnet/MobileAds.h"
#include "packages/adnet/MonetizationService.h"
#include "tests/packages/adnet/SimulatedAds.h"

namespace quench::game::adsfixture {

// Identifiers that show which mode asked for an ad.
inline adnet::AdConfig testAdConfig() {
  adnet::AdConfig c;
  c.liveAppId = "live-app";
  c.liveBannerId = "live-banner";
  c.liveInterstitialId = "live-interstitial";
  c.liveRewardedId = "live-rewarded";
  c.sampleAppId = "sample-app";
  c.sampleBannerId = "sample-banner";
  c.sampleInterstitialId = "sample-interstitial";
  c.sampleRewardedId = "sample-rewarded";
  c.testDevices = {{"galaxyE7", "E7E7E7E7E7E7E7E7E7E7E7E7E7E7E7E7"},
                   {"J7", "J7J7J7J7J7J7J7J7J7J7J7J7J7J7J7J7"},
                   {"galaxyTabA", "ABABABABABABABABABABABABABABABAB"},
                   {"placeholder", "0123456789abcdef0123456789abcdef"}};
  c.secondaryGameId = "game-42";
  return c;
}

// A manager of type T on a new root object "AdsManager", created as a scene load creates it.
template <class T = AdsManager>
T& addAdsManager(World& world, const adnet::AdConfig& config, AdsManager::Mode mode = AdsManager::Mode::Test,
                 AdsManager::TestingDevice device = AdsManager::TestingDevice::galaxyE7) {
  World::BuildScope scope(world);
  T& m = world.createObject("AdsManager").addComponent<T>();
  m.gameMode = mode;
  m.device = device;
  m.adsConfig = std::make_shared<adnet::AdConfigAsset>(config);
  return m;
}

// The simulated networks (tests/packages/adnet/SimulatedAds.h) with the manager on top.
class AdsScene : public adnet::testing::SimulatedAds {
 public:
  template <class T = AdsManager>
  T& make(AdsManager::Mode mode = AdsManager::Mode::Test,
          AdsManager::TestingDevice device = AdsManager::TestingDevice::galaxyE7) {
    start();
    return addAdsManager<T>(h.world(), config, mode, device);
  }
  // A manager that has started and whose start-up requests have all answered.
  AdsManager& ready(AdsManager::Mode mode = AdsManager::Mode::Test) {
    AdsManager& m = make(mode);
    frames(6);
    return m;
  }

  adnet::MobileAds& sdk() { return sim->mobileAds(); }
  adnet::MonetizationService& service() { return sim->monetization(); }
  // Closes the ad on the window as soon as its close control works.
  void closeWhenAllowed() {
    for (int i = 0; i < 100 && showing() && !sim->closeShowing(); ++i) frames(1);
    frames(1);
  }

  adnet::AdConfig config = testAdConfig();
};

class AdsManagerFixture : public ::testing::Test, public AdsScene {};

}  // namespace quench::game::adsfixture
