#pragma once
// The one place through which the game shows advertising: a banner, interstitials and
// rewarded videos of the mobile ad SDK, and the plain and rewarded video placements of the
// monetization service. It sits on an object of the first scene, publishes itself as
// `instance` and survives every later scene load; the menus and the HUD call its show
// operations. Every SDK event is written to the log; no reward changes any game state.
//
// Its identifiers (live and sample), the test devices and the placeholder come from the ads
// settings file that the scene value `adsConfig` points at ("config/ads.json").
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "packages/adnet/AdConfigAsset.h"
#include "packages/adnet/AdEventArgs.h"
#include "packages/adnet/AdFailedToLoadEventArgs.h"
#include "packages/adnet/AdRequest.h"
#include "packages/adnet/BannerView.h"
#include "packages/adnet/InterstitialAd.h"
#include "packages/adnet/Reward.h"
#include "packages/adnet/RewardBasedVideoAd.h"
#include "packages/adnet/ShowResult.h"

namespace quench::adnet {
class AdSimulator;
}

namespace quench::game {

class AdsManager : public Behaviour {
 public:
  enum class Mode { Live = 0, Test = 1 };
  enum class Priority { Secondary = 0, Primary = 1 };
  enum class TestingDevice { galaxyE7 = 0, J7 = 1, galaxyTabA = 2 };

  // The manager made last; it outlives every scene after its own.
  static inline Ref<AdsManager> instance;

  std::shared_ptr<adnet::BannerView> bannerView;
  std::shared_ptr<adnet::InterstitialAd> interstitial;
  // The SDK's single rewarded-video object, taken at start.
  adnet::RewardBasedVideoAd* rewardBasedVideo = nullptr;
  // What ShowAlternateAd shows next: 0 an interstitial, otherwise a secondary-network video.
  int counter = 0;
  Mode gameMode = Mode::Live;
  TestingDevice device = TestingDevice::galaxyE7;
  bool isTestMode = false;
  // Live identifiers of the primary network (from the settings file at creation).
  std::string primaryAppId, primaryBanner, primaryInterstitial, primaryRewarded;
  // The primary network's published sample identifiers (SetUpTestIds).
  std::string primaryTestAppId, primaryTestBanner, primaryTestInterstitial, primaryTestRewarded;
  std::string rewardedPlacementId = "rewardedVideo";
  std::string videoPlacementId = "video";
  std::string secondaryGameId;
  // The identifiers in use, live or sample by isTestMode.
  std::string appId, adUnitIdBanner, adUnitIdInterstitial, adUnitIdRewarded;
  // The test device put into banner and interstitial requests.
  std::string deviceID;
  // A reward of the current primary rewarded video has been handled.
  bool check = false;

  // The ads settings file; without one no identifier is known and every load fails.
  AssetRef<adnet::AdConfigAsset> adsConfig;

  void awake() override;
  void start() override;

  void ShowBanner();
  void HideBanner();
  // Destroys the current banner view; the field keeps referring to it.
  void DesroyBanner();
  // Shows the interstitial if one is loaded; otherwise requests one and shows nothing now.
  void ShowInterstitial();
  // An interstitial and a secondary-network video by turns, the interstitial first.
  void ShowAlternateAd();
  // Shows the secondary network's video once its placement is ready.
  void ShowSecondaryAd();
  void ShowPrimaryRewardedAd();
  void ShowSecondaryRewardedAd();
  void ShowRewardedVideoOnPriority(Priority P);
  // For the scenes' controls: 0 the secondary network, 1 the primary; other values do nothing.
  void ShowRewardedVideoOnPriority(int P);

  // Virtual so that a test can stand in a request that fails.
  virtual void RequestBanner();
  virtual void RequestInterstitial();
  virtual void RequestRewardBasedVideo();
  virtual void RequestSecondaryAd();

  // Banner events.
  void HandleAdLoaded(adnet::Ad& sender, const adnet::AdEventArgs& args);
  void HandleAdFailedToLoad(adnet::Ad& sender, const adnet::AdFailedToLoadEventArgs& args);
  void HandleAdOpened(adnet::Ad& sender, const adnet::AdEventArgs& args);
  void HandleAdClosed(adnet::Ad& sender, const adnet::AdEventArgs& args);
  void HandleAdLeftApplication(adnet::Ad& sender, const adnet::AdEventArgs& args);
  // Interstitial events.
  void HandleInterstitialLoaded(adnet::Ad& sender, const adnet::AdEventArgs& args);
  void HandleInterstitialFailedToLoad(adnet::Ad& sender, const adnet::AdFailedToLoadEventArgs& args);
  void HandleInterstitialOpened(adnet::Ad& sender, const adnet::AdEventArgs& args);
  void HandleInterstitialClosed(adnet::Ad& sender, const adnet::AdEventArgs& args);
  void HandleInterstitialLeftApplication(adnet::Ad& sender, const adnet::AdEventArgs& args);
  // Rewarded-video events.
  void HandleRewardBasedVideoLoaded(adnet::Ad& sender, const adnet::AdEventArgs& args);
  void HandleRewardBasedVideoFailedToLoad(adnet::Ad& sender, const adnet::AdFailedToLoadEventArgs& args);
  void HandleRewardBasedVideoOpened(adnet::Ad& sender, const adnet::AdEventArgs& args);
  void HandleRewardBasedVideoStarted(adnet::Ad& sender, const adnet::AdEventArgs& args);
  void HandleRewardBasedVideoRewarded(adnet::Ad& sender, const adnet::Reward& args);
  void HandleRewardBasedVideoClosed(adnet::Ad& sender, const adnet::AdEventArgs& args);
  void HandleRewardBasedVideoLeftApplication(adnet::Ad& sender, const adnet::AdEventArgs& args);

  // A double as the log writes reward amounts: the shortest text that reads back the same,
  // in plain digits unless the exponent is below -4 or above 14 ("10", "2.5", "1E-05").
  static std::string DoubleText(double value);

 private:
  void SetUpTestIds();
  void SetTestDeviceID();
  adnet::AdRequest CreateAdRequest() const;
  Routine ShowAdWhenReady();
  Routine WaitForSecondaryRewardedAd();
  void HandleShowResultSecondary(adnet::ShowResult result);
  // The live identifiers the settings file holds for this build.
  void ReadLiveIds();
  adnet::AdSimulator& ads();
};

}  // namespace quench::game
