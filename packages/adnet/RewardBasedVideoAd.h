#pragma once
#include "packages/adnet/Ad.h"
#include "packages/adnet/Reward.h"

namespace quench::adnet {

// The SDK's single rewarded-video object (MobileAds::rewardBasedVideo). Each load names its
// ad-unit id. A showing raises opening and started in the frame after the show, rewarded once
// the video has played to its end, and closed after the player closes it; a video closed
// before its end grants nothing.
class RewardBasedVideoAd final : public Ad {
 public:
  // Loads a video for `adUnitId`; one already loaded or on its way is replaced. A load during
  // a showing leaves the showing alone.
  void load(const AdRequest& request, std::string adUnitId);
  // Covers the window with the loaded video. False, and nothing happens, when none is loaded
  // or another ad covers the window.
  bool show();

  Event<Ad&, const AdEventArgs&> onAdStarted;
  Event<Ad&, const Reward&> onAdRewarded;

 private:
  friend class MobileAds;
  explicit RewardBasedVideoAd(std::shared_ptr<AdSimulator*> link);
};

}  // namespace quench::adnet
