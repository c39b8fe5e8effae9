#pragma once
#include <memory>
#include <string>
#include <vector>

#include "packages/adnet/AdPosition.h"
#include "packages/adnet/AdSize.h"
#include "packages/adnet/BannerView.h"
#include "packages/adnet/InterstitialAd.h"
#include "packages/adnet/RewardBasedVideoAd.h"

namespace quench::adnet {

class AdSimulator;

// The mobile advertising SDK: initialised once with the application id, it makes banner views
// and interstitials and owns the single rewarded-video object. Reached through
// AdSimulator::mobileAds(). Identifiers are kept, never logged.
class MobileAds {
 public:
  ~MobileAds();
  MobileAds(const MobileAds&) = delete;
  MobileAds& operator=(const MobileAds&) = delete;

  // Loads made before this fail with a message. An empty id is refused with an error line
  // (which does not show any identifier). A second call changes nothing.
  void initialize(std::string appId);
  bool isInitialized() const { return initialized_; }
  const std::string& appId() const { return appId_; }

  std::shared_ptr<BannerView> createBannerView(std::string adUnitId, AdSize size, AdPosition position);
  std::shared_ptr<InterstitialAd> createInterstitial(std::string adUnitId);
  RewardBasedVideoAd& rewardBasedVideo() { return *rewardBasedVideo_; }

  // Banner views made so far that are still held by someone, in creation order.
  std::vector<std::shared_ptr<BannerView>> banners() const;

 private:
  friend class AdSimulator;
  explicit MobileAds(AdSimulator& simulator);

  AdSimulator& simulator_;
  bool initialized_ = false;
  std::string appId_;
  std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo_;
  std::vector<std::weak_ptr<BannerView>> banners_;  ///< for drawing; the game owns them
};

}  // namespace quench::adnet
