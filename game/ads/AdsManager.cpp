/*
 * Requests and shows ads from two networks: a primary one with a banner, an interstitial and a
 * rewarded video, and a secondary one with placements. awake() copies the identifiers out of the
 * settings and picks the mode, and start() relies on them when it initializes the primary network,
 * subscribes the handlers and makes the first requests. Showing an interstitial or a primary
 * rewarded video that is not loaded requests it for a later call, while the secondary videos are
 * shown by routines that wait until their placement is ready. Most handlers only log, but some of
 * the rewarded video ones also request the next video.
 */
#include "game/ads/AdsManager.h"

#include <charconv>
#include <chrono>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "packages/adnet/AdSimulator.h"
#include "packages/adnet/AdSize.h"
#include "packages/adnet/MobileAds.h"
#include "packages/adnet/MonetizationService.h"
#include "packages/adnet/ShowAdPlacementContent.h"

namespace quench::game {

// The strings are the names that scene data such as a UiCall refers to, so renaming one, odd
// spelling included, breaks the calls that use it.
QUENCH_COMPONENT(AdsManager) {
  type.field("counter", &AdsManager::counter);
  type.field("gameMode", &AdsManager::gameMode).names({"Live", "Test"});
  type.field("device", &AdsManager::device).names({"galaxyE7", "J7", "galaxyTabA"});
  type.field("isTestMode", &AdsManager::isTestMode);
  type.field("rewardedPlacementId", &AdsManager::rewardedPlacementId);
  type.field("videoPlacementId", &AdsManager::videoPlacementId);
  type.field("check", &AdsManager::check);
  type.field("adsConfig", &AdsManager::adsConfig);
  type.method("ShowBanner", &AdsManager::ShowBanner);
  type.method("HideBanner", &AdsManager::HideBanner);
  type.method("DesroyBanner", &AdsManager::DesroyBanner);
  type.method("ShowInterstitial", &AdsManager::ShowInterstitial);
  type.method("ShowAlternateAd", &AdsManager::ShowAlternateAd);
  type.method("ShowSecondaryAd", &AdsManager::ShowSecondaryAd);
  type.method("ShowPrimaryRewardedAd", &AdsManager::ShowPrimaryRewardedAd);
  type.method("ShowSecondaryRewardedAd", &AdsManager::ShowSecondaryRewardedAd);
  // The name is overloaded, so the cast picks the int version, which matches the int argument a
  // UiCall can carry.
  type.method("ShowRewardedVideoOnPriority",
              static_cast<void (AdsManager::*)(int)>(&AdsManager::ShowRewardedVideoOnPriority));
  type.method("RequestBanner", &AdsManager::RequestBanner);
  type.method("RequestInterstitial", &AdsManager::RequestInterstitial);
  type.method("RequestRewardBasedVideo", &AdsManager::RequestRewardBasedVideo);
  type.method("RequestSecondaryAd", &AdsManager::RequestSecondaryAd);
}

using namespace adnet;

// The first caller creates the simulator if the world has none. One that exists already is
// returned as it is, and adsConfig is then not consulted.
adnet::AdSimulator& AdsManager::ads() {
  // The networks take their behaviour from the same settings file as the identifiers.
  if (!world().findSystem<AdSimulator>() && adsConfig)
    return world().addSystem<AdSimulator>(world(), adsConfig->config().simulation);
  return AdSimulator::of(world());
}

void AdsManager::awake() {
  ReadLiveIds();
  // With several managers, the one that wakes last is the one `instance` refers to.
  instance = this;
  SetUpTestIds();
  SetTestDeviceID();
  // gameMode decides: a value for isTestMode set in the scene is overwritten here.
  isTestMode = gameMode == Mode::Test;
  world().dontDestroyOnLoad(gameObject());
}

// This is the one place that reports missing settings. SetUpTestIds() and SetTestDeviceID() return
// silently on the same condition, so awake() logs the error once.
void AdsManager::ReadLiveIds() {
  if (!adsConfig) {
    Log::error(
        "AdsManager on \"" + gameObject().name() +
        "\" has no ads settings: set its adsConfig to \"config/ads.json\" in the scene. No ad will load.");
    return;
  }
  const AdConfig& c = adsConfig->config();
  primaryAppId = c.liveAppId;
  primaryBanner = c.liveBannerId;
  primaryInterstitial = c.liveInterstitialId;
  primaryRewarded = c.liveRewardedId;
  secondaryGameId = c.secondaryGameId;
}

// The sample ids are read in both modes. Which set is used is decided by isTestMode in start() and
// again in each primary request.
void AdsManager::SetUpTestIds() {
  if (!adsConfig) return;
  const AdConfig& c = adsConfig->config();
  primaryTestAppId = c.sampleAppId;
  primaryTestBanner = c.sampleBannerId;
  primaryTestInterstitial = c.sampleInterstitialId;
  primaryTestRewarded = c.sampleRewardedId;
}

void AdsManager::SetTestDeviceID() {
  if (!adsConfig) return;
  const AdConfig& c = adsConfig->config();
  switch (device) {
    case TestingDevice::galaxyE7: deviceID = c.testDeviceId("galaxyE7"); break;
    case TestingDevice::J7: deviceID = c.testDeviceId("J7"); break;
    case TestingDevice::galaxyTabA: deviceID = c.testDeviceId("galaxyTabA"); break;
    // A device value outside the three above takes the id stored under "placeholder".
    default: deviceID = c.testDeviceId("placeholder"); break;
  }
}

void AdsManager::start() {
  appId = isTestMode ? primaryTestAppId : primaryAppId;
  MobileAds& sdk = ads().mobileAds();
  sdk.initialize(appId);

  // The rewarded video is one object held by the SDK and reused for every load, so its handlers
  // are subscribed once, here. Banners and interstitials are new objects for each request and are
  // subscribed where they are created.
  rewardBasedVideo = &sdk.rewardBasedVideo();
  subscribe(rewardBasedVideo->onAdLoaded, &AdsManager::HandleRewardBasedVideoLoaded);
  subscribe(rewardBasedVideo->onAdFailedToLoad, &AdsManager::HandleRewardBasedVideoFailedToLoad);
  subscribe(rewardBasedVideo->onAdOpening, &AdsManager::HandleRewardBasedVideoOpened);
  subscribe(rewardBasedVideo->onAdStarted, &AdsManager::HandleRewardBasedVideoStarted);
  subscribe(rewardBasedVideo->onAdRewarded, &AdsManager::HandleRewardBasedVideoRewarded);
  subscribe(rewardBasedVideo->onAdClosed, &AdsManager::HandleRewardBasedVideoClosed);
  subscribe(rewardBasedVideo->onAdLeavingApplication, &AdsManager::HandleRewardBasedVideoLeftApplication);

  // One failing request must not keep the others from running; the failure is not the
  // player's business, so it is dropped without a word.
  try {
    RequestBanner();
  } catch (...) {
  }
  try {
    RequestInterstitial();
  } catch (...) {
  }
  try {
    RequestSecondaryAd();
  } catch (...) {
  }
  try {
    RequestRewardBasedVideo();
  } catch (...) {
  }
}

// Used for banners and interstitials; the rewarded video is loaded with a plain request instead.
// deviceID comes from SetTestDeviceID(), so awake() must have run first.
adnet::AdRequest AdsManager::CreateAdRequest() const {
  using namespace std::chrono;
  return AdRequest::Builder()
      .addTestDevice(std::string(AdRequest::kTestDeviceSimulator))
      .addTestDevice(deviceID)
      .addKeyword("game")
      .setGender(Gender::Male)
      .setBirthday(year{1985} / January / 1)
      .tagForChildDirectedTreatment(false)
      .addExtra("color_bg", "9B30FF")
      .build();
}

void AdsManager::RequestBanner() {
  adUnitIdBanner = isTestMode ? primaryTestBanner : primaryBanner;
  // The old view is destroyed before its pointer is replaced, since nothing here could reach it
  // afterwards.
  if (bannerView) bannerView->destroy();
  bannerView = ads().mobileAds().createBannerView(adUnitIdBanner, AdSize::smartBanner(), AdPosition::Top);
  subscribe(bannerView->onAdLoaded, &AdsManager::HandleAdLoaded);
  subscribe(bannerView->onAdFailedToLoad, &AdsManager::HandleAdFailedToLoad);
  subscribe(bannerView->onAdOpening, &AdsManager::HandleAdOpened);
  subscribe(bannerView->onAdClosed, &AdsManager::HandleAdClosed);
  subscribe(bannerView->onAdLeavingApplication, &AdsManager::HandleAdLeftApplication);
  // Loading comes last, so the handlers are in place for whatever event the load raises.
  bannerView->load(CreateAdRequest());
}

// Follows the same order as RequestBanner(): choose the id by mode, destroy the old ad, create and
// subscribe the new one, then load.
void AdsManager::RequestInterstitial() {
  adUnitIdInterstitial = isTestMode ? primaryTestInterstitial : primaryInterstitial;
  if (interstitial) interstitial->destroy();
  interstitial = ads().mobileAds().createInterstitial(adUnitIdInterstitial);
  subscribe(interstitial->onAdLoaded, &AdsManager::HandleInterstitialLoaded);
  subscribe(interstitial->onAdFailedToLoad, &AdsManager::HandleInterstitialFailedToLoad);
  subscribe(interstitial->onAdOpening, &AdsManager::HandleInterstitialOpened);
  subscribe(interstitial->onAdClosed, &AdsManager::HandleInterstitialClosed);
  subscribe(interstitial->onAdLeavingApplication, &AdsManager::HandleInterstitialLeftApplication);
  interstitial->load(CreateAdRequest());
}

void AdsManager::RequestRewardBasedVideo() {
  adUnitIdRewarded = isTestMode ? primaryTestRewarded : primaryRewarded;
  // A call that arrives before start() finds no object yet and fetches it here. This does not
  // subscribe the handlers; start() still does that.
  if (!rewardBasedVideo) rewardBasedVideo = &ads().mobileAds().rewardBasedVideo();
  rewardBasedVideo->load(AdRequest::Builder().build(), adUnitIdRewarded);
}

// Only initializes the service and asks for no particular ad. Whether one is available is found
// out later, by polling isReady() in the show routines.
void AdsManager::RequestSecondaryAd() {
  // The service runs out of test mode in both modes; only the primary network has sample ids.
  ads().monetization().initialize(secondaryGameId, false);
}

// Does nothing until RequestBanner() has made a view; the call is not remembered for later.
void AdsManager::ShowBanner() {
  if (bannerView) bannerView->show();
}

void AdsManager::HideBanner() {
  if (bannerView) bannerView->hide();
}

// Showing a banner again after this takes a new RequestBanner().
void AdsManager::DesroyBanner() {
  if (bannerView) bannerView->destroy();
}

void AdsManager::ShowInterstitial() {
  if (interstitial && interstitial->isLoaded()) {
    interstitial->show();
  } else {
    // Nothing is shown by this call; the ad requested here is for a later one. The interstitial's
    // closed handler requests nothing, so this branch is also what fetches the next ad.
    RequestInterstitial();
  }
}

// Alternates between the networks: starting at counter 0, the calls go interstitial, secondary
// video, interstitial and so on. Any other starting value, say 5, plays the secondary video first
// and resets the counter to 0. An interstitial turn is used up even when no ad was loaded and the
// call only requested one.
void AdsManager::ShowAlternateAd() {
  if (counter != 0) {
    counter = 0;
    startRoutine(ShowAdWhenReady());
  } else {
    counter = 1;
    ShowInterstitial();
  }
}

void AdsManager::ShowSecondaryAd() { startRoutine(ShowAdWhenReady()); }

// When no video is loaded the player sees nothing from this call, and the request made here serves
// a later one.
void AdsManager::ShowPrimaryRewardedAd() {
  if (!rewardBasedVideo) rewardBasedVideo = &ads().mobileAds().rewardBasedVideo();
  if (rewardBasedVideo->isLoaded()) {
    rewardBasedVideo->show();
  } else {
    RequestRewardBasedVideo();
  }
}

void AdsManager::ShowSecondaryRewardedAd() { startRoutine(WaitForSecondaryRewardedAd()); }

void AdsManager::ShowRewardedVideoOnPriority(Priority P) {
  if (!rewardBasedVideo) rewardBasedVideo = &ads().mobileAds().rewardBasedVideo();
  switch (P) {
    case Priority::Primary:
      if (rewardBasedVideo->isLoaded()) {
        ShowPrimaryRewardedAd();
      } else {
        // With no primary video at hand, the secondary one takes this turn while a primary one is
        // requested for the next.
        startRoutine(WaitForSecondaryRewardedAd());
        RequestRewardBasedVideo();
      }
      break;
    case Priority::Secondary:
      // The plain video placement decides, not the rewarded one.
      if (ads().monetization().isReady(videoPlacementId)) {
        // The routine waits for the rewarded placement, which may become ready later than the
        // video placement checked above.
        startRoutine(WaitForSecondaryRewardedAd());
      } else {
        ShowPrimaryRewardedAd();
      }
      break;
    // Reached through the int overload, which casts without a range check: a number that is
    // neither priority shows nothing.
    default: break;
  }
}

void AdsManager::ShowRewardedVideoOnPriority(int P) { ShowRewardedVideoOnPriority(static_cast<Priority>(P)); }

Routine AdsManager::ShowAdWhenReady() {
  // Waits in game time, so a stopped game holds the video back.
  while (!ads().monetization().isReady(videoPlacementId)) co_await waitForSeconds(0.25);
  // The shared pointer keeps the content alive through the cast and the call to show().
  std::shared_ptr<PlacementContent> content = ads().monetization().getPlacementContent(videoPlacementId);
  // Content of another kind makes the cast null, and the routine ends without showing anything.
  if (auto* ad = dynamic_cast<ShowAdPlacementContent*>(content.get())) ad->show();
}

// Polls once per frame, where ShowAdWhenReady() polls every quarter of a second of game time. The
// result of the showing goes to HandleShowResultSecondary().
Routine AdsManager::WaitForSecondaryRewardedAd() {
  while (!ads().monetization().isReady(rewardedPlacementId)) co_await nextFrame();
  std::shared_ptr<PlacementContent> content = ads().monetization().getPlacementContent(rewardedPlacementId);
  if (auto* ad = dynamic_cast<ShowAdPlacementContent*>(content.get())) {
    // The result can arrive after this manager is gone, so the callback holds a Ref rather than
    // `this`; a dead Ref gives null and the result is dropped.
    Ref<AdsManager> self(this);
    ad->show([self](ShowResult result) {
      if (AdsManager* manager = self.get()) manager->HandleShowResultSecondary(result);
    });
  }
}

// Only logs: a finished secondary video grants no reward here.
void AdsManager::HandleShowResultSecondary(adnet::ShowResult result) {
  switch (result) {
    case ShowResult::Failed: Log::error("The ad failed to be shown."); break;
    case ShowResult::Skipped: Log::info("The ad was skipped before reaching the end."); break;
    case ShowResult::Finished: Log::info("The ad was successfully shown."); break;
    default: break;
  }
}

void AdsManager::HandleAdLoaded(Ad&, const AdEventArgs&) { Log::info("HandleAdLoaded event received"); }

// A banner that fails to load is logged and not requested again, unlike the rewarded video.
void AdsManager::HandleAdFailedToLoad(Ad&, const AdFailedToLoadEventArgs& args) {
  Log::info("HandleFailedToReceiveAd event received with message: " + args.message);
}

void AdsManager::HandleAdOpened(Ad&, const AdEventArgs&) { Log::info("HandleAdOpened event received"); }

void AdsManager::HandleAdClosed(Ad&, const AdEventArgs&) { Log::info("HandleAdClosed event received"); }

void AdsManager::HandleAdLeftApplication(Ad&, const AdEventArgs&) {
  Log::info("HandleAdLeftApplication event received");
}

void AdsManager::HandleInterstitialLoaded(Ad&, const AdEventArgs&) {
  Log::info("HandleInterstitialLoaded event received");
}

void AdsManager::HandleInterstitialFailedToLoad(Ad&, const AdFailedToLoadEventArgs& args) {
  Log::info("HandleInterstitialFailedToLoad event received with message: " + args.message);
}

void AdsManager::HandleInterstitialOpened(Ad&, const AdEventArgs&) {
  Log::info("HandleInterstitialOpened event received");
}

void AdsManager::HandleInterstitialClosed(Ad&, const AdEventArgs&) {
  Log::info("HandleInterstitialClosed event received");
}

void AdsManager::HandleInterstitialLeftApplication(Ad&, const AdEventArgs&) {
  Log::info("HandleInterstitialLeftApplication event received");
}

void AdsManager::HandleRewardBasedVideoLoaded(Ad&, const AdEventArgs&) {
  Log::info("HandleRewardBasedVideoLoaded event received");
}

void AdsManager::HandleRewardBasedVideoFailedToLoad(Ad&, const AdFailedToLoadEventArgs& args) {
  Log::info("HandleRewardBasedVideoFailedToLoad event received with message: " + args.message);
  RequestRewardBasedVideo();
}

void AdsManager::HandleRewardBasedVideoOpened(Ad&, const AdEventArgs&) {
  Log::info("HandleRewardBasedVideoOpened event received");
  // Starts a new showing: the next reward event counts as its first.
  check = false;
}

void AdsManager::HandleRewardBasedVideoStarted(Ad&, const AdEventArgs&) {
  Log::info("HandleRewardBasedVideoStarted event received");
}

void AdsManager::HandleRewardBasedVideoRewarded(Ad&, const Reward& args) {
  Log::info("HandleRewardBasedVideoRewarded event received for " + DoubleText(args.amount) + " " + args.type);
  // `check` lets only the first reward event of a showing request another video; it stays true
  // until the next video opens.
  if (!check) {
    check = true;
    RequestRewardBasedVideo();
  }
}

void AdsManager::HandleRewardBasedVideoClosed(Ad&, const AdEventArgs&) {
  Log::info("HandleRewardBasedVideoClosed event received");
  // Requests whether or not a reward came, so a video closed early is replaced too.
  RequestRewardBasedVideo();
}

void AdsManager::HandleRewardBasedVideoLeftApplication(Ad&, const AdEventArgs&) {
  Log::info("HandleRewardBasedVideoLeftApplication event received");
}

// Takes the digits and the exponent from the shortest scientific form and places the decimal point
// itself. Exponents from -4 to 14 are written out in full, and others keep an exponent: 1e14 gives
// "100000000000000" and 1e15 gives "1E+15".
std::string AdsManager::DoubleText(double value) {
  // The shortest digits that read back as `value`, as d.ddde±x.
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  if (ec != std::errc()) return "NaN";
  // to_chars writes no terminating null, so the string is built from the end pointer it returns.
  std::string sci(buf, end);
  // Not-a-number and the infinities must leave here, because their text has no 'e' for the split
  // below to find.
  if (sci == "nan" || sci == "-nan") return "NaN";
  if (sci == "inf") return "Infinity";
  if (sci == "-inf") return "-Infinity";
  const size_t e = sci.find('e');
  // Skips the 'e' and reads the sign with the digits: "1.5e-07" gives -7.
  const int exponent = std::atoi(sci.c_str() + e + 1);
  std::string mantissa = sci.substr(0, e);
  // The sign is set aside so that `digits` holds digits only and its size can be compared with the
  // exponent.
  const bool negative = mantissa[0] == '-';
  if (negative) mantissa.erase(0, 1);
  std::string digits;
  for (char c : mantissa)
    if (c != '.') digits += c;
  std::string out = negative ? "-" : "";
  if (exponent < -4 || exponent > 14) {
    out += digits.substr(0, 1);
    // A single digit gets no decimal point, so the result is "1E+15" and not "1.E+15".
    if (digits.size() > 1) out += "." + digits.substr(1);
    const int magnitude = exponent < 0 ? -exponent : exponent;
    out += exponent < 0 ? "E-" : "E+";
    // Exponents have at least two digits: 1.5e-7 becomes "1.5E-07".
    if (magnitude < 10) out += "0";
    out += std::to_string(magnitude);
  } else if (exponent < 0) {
    // For 0.0025 the digits are "25" and the exponent is -3, so 3 - 1 = 2 zeros go after "0.".
    out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else if (static_cast<size_t>(exponent) + 1 >= digits.size()) {
    // Whole numbers: 1500 has digits "15" and exponent 3, so 4 - 2 = 2 zeros are added. Zero has
    // digit "0" and exponent 0 and stays "0".
    out += digits + std::string(static_cast<size_t>(exponent) + 1 - digits.size(), '0');
  } else {
    // The point falls inside the digits: 12.75 has "1275" and exponent 1, so it is split after two
    // digits.
    out += digits.substr(0, static_cast<size_t>(exponent) + 1) + "." + digits.substr(static_cast<size_t>(exponent) + 1);
  }
  return out;
}

}  // namespace quench::game
