/*
 * Loads and shows the rewarded video, passing handlers for the started and rewarded events along
 * with the show.
 */
#include "packages/adnet/RewardBasedVideoAd.h"

#include "packages/adnet/AdSimulator.h"

namespace quench::adnet {

RewardBasedVideoAd::RewardBasedVideoAd(std::shared_ptr<AdSimulator*> link) : Ad(std::move(link), {}) {}

void RewardBasedVideoAd::load(const AdRequest& request, std::string adUnitId) {
  setAdUnitId(std::move(adUnitId));
  startLoad(request);
}

bool RewardBasedVideoAd::show() {
  AdSimulator* sim = simulator();
  if (!sim || !isLoaded()) return false;
  // Filled in at show time and copied into the handler, which runs after this function has
  // returned.
  Reward reward;
  reward.type = sim->settings().rewardType;
  reward.amount = sim->settings().rewardAmount;
  const bool shown = present(
      AdPresentation::Kind::RewardedVideo, sim->settings().videoLength,
      [](Ad& self) {
        auto& video = static_cast<RewardBasedVideoAd&>(self);
        video.onAdStarted.raise(self, AdEventArgs{});
      },
      [reward](Ad& self) {
        auto& video = static_cast<RewardBasedVideoAd&>(self);
        video.onAdRewarded.raise(self, reward);
      });
  // A refused video is not used up and stays loaded for a later show.
  if (!shown) return false;
  consumeLoaded();
  return true;
}

}  // namespace quench::adnet
