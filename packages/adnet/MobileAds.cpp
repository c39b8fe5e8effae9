/*
 * Creates the ad objects and hands each the simulator's link; banners are also tracked through
 * weak pointers, so the simulator can find them for drawing without keeping them alive.
 */
#include "packages/adnet/MobileAds.h"

#include "engine/core/Log.h"
#include "packages/adnet/AdSimulator.h"

namespace quench::adnet {

MobileAds::MobileAds(AdSimulator& simulator)
    : simulator_(simulator), rewardBasedVideo_(new RewardBasedVideoAd(simulator.link())) {}

MobileAds::~MobileAds() = default;

void MobileAds::initialize(std::string appId) {
  if (initialized_) return;
  // Refusal leaves initialized_ false, so a later call with an id still takes effect.
  if (appId.empty()) {
    Log::error(
        "MobileAds::initialize: the application id is empty, so no ad can load. Set the application id "
        "(or, in test mode, the sample ids in assets/config/ads.json).");
    return;
  }
  appId_ = std::move(appId);
  initialized_ = true;
}

std::shared_ptr<BannerView> MobileAds::createBannerView(std::string adUnitId, AdSize size, AdPosition position) {
  // The constructor is private and open only to friends, which rules out std::make_shared.
  std::shared_ptr<BannerView> banner(new BannerView(simulator_.link(), std::move(adUnitId), size, position));
  // Entries of released banners are dropped here, which keeps the list from growing without end.
  std::erase_if(banners_, [](const std::weak_ptr<BannerView>& w) { return w.expired(); });
  banners_.push_back(banner);
  return banner;
}

std::shared_ptr<InterstitialAd> MobileAds::createInterstitial(std::string adUnitId) {
  return std::shared_ptr<InterstitialAd>(new InterstitialAd(simulator_.link(), std::move(adUnitId)));
}

std::vector<std::shared_ptr<BannerView>> MobileAds::banners() const {
  std::vector<std::shared_ptr<BannerView>> out;
  for (const auto& w : banners_)
    if (auto b = w.lock()) out.push_back(std::move(b));
  return out;
}

}  // namespace quench::adnet
