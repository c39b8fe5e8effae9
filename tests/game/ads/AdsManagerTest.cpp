/*
 * Runs an AdsManager against simulated ad networks and checks which ad holds the window, how often
 * each ad was asked for and what was logged. Time is counted in frames: after frames(1) the
 * start-up requests are out but unanswered, after frames(6) they have been answered, and many
 * tests choose between these two states before calling a show method. Settings have to be changed
 * before make(). Tests that compare modes, settings or seeds build a separate AdsScene for each
 * case, so that no state of the SDK carries over.
 */
#include "game/ads/AdsManager.h"

#include <chrono>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "tests/game/ads/AdsManagerFixture.h"

namespace quench::game {
namespace {

using adnet::AdPresentation;
using Kind = adnet::AdPresentation::Kind;
using Mode = AdsManager::Mode;
using Device = AdsManager::TestingDevice;

// The fixture is itself an AdsScene, so a test can call make(), frames() and showing() directly
// and pass *this where a scene is wanted.
class AdsManagerTest : public adsfixture::AdsManagerFixture {};

TEST_F(AdsManagerTest, CreationPublishesTheManagerWhichOutlivesSceneLoads) {
  AdsManager& first = make();
  // Read before any frame has run: the instance, the ids and the device are set as part of
  // creation, after addAdsManager has filled in mode, device and config.
  EXPECT_EQ(AdsManager::instance.get(), &first);
  EXPECT_TRUE(first.isTestMode);
  EXPECT_EQ(first.primaryTestAppId, "sample-app");
  EXPECT_EQ(first.primaryTestRewarded, "sample-rewarded");
  EXPECT_EQ(first.deviceID, config.testDevices.at("galaxyE7"));
  EXPECT_TRUE(first.gameObject().survivesSceneLoads());
  EXPECT_EQ(first.counter, 0);
  EXPECT_FALSE(first.check);

  h.world().unloadSceneObjects();
  EXPECT_EQ(AdsManager::instance.get(), &first) << "a scene change keeps the manager";

  // Nothing stops a second one: it takes over the shared instance and the first lives on.
  AdsManager& second = make(Mode::Live);
  EXPECT_EQ(AdsManager::instance.get(), &second);
  EXPECT_FALSE(second.isTestMode);
  frames(1);
  EXPECT_TRUE(first.isActiveAndEnabled());
}

TEST_F(AdsManagerTest, EachTestDeviceHasItsIdAndAnyOtherValueThePlaceholder) {
  // The last two values match none of the named devices listed here, and both have to end at the
  // placeholder's id instead of failing.
  const std::pair<Device, const char*> cases[] = {
      {Device::galaxyE7, "galaxyE7"},
      {Device::J7, "J7"},
      {Device::galaxyTabA, "galaxyTabA"},
      {static_cast<Device>(3), "placeholder"},
      {static_cast<Device>(-1), "placeholder"},
  };
  for (auto [device, name] : cases) {
    AdsManager& m = make(Mode::Test, device);
    EXPECT_EQ(m.deviceID, config.testDevices.at(name)) << name;
  }
}

// The ids one mode must hand to the primary network: the app id for the SDK and one unit id for
// each kind of ad. The app id also labels the case in a failure message.
struct ModeCase {
  Mode mode;
  const char* app;
  const char* banner;
  const char* interstitial;
  const char* rewarded;
};

TEST_F(AdsManagerTest, TestModeAsksThePrimaryNetworkWithSampleIdsAndTheSecondaryAsLive) {
  const ModeCase cases[] = {
      {Mode::Test, "sample-app", "sample-banner", "sample-interstitial", "sample-rewarded"},
      {Mode::Live, "live-app", "live-banner", "live-interstitial", "live-rewarded"},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.app);
    adsfixture::AdsScene scene;  // the SDK is initialised once per world
    AdsManager& m = scene.make(c.mode);
    // One frame is enough, because the ad objects and their ids exist as soon as the requests are
    // made; no answer is needed.
    scene.frames(1);
    EXPECT_EQ(m.appId, c.app);
    EXPECT_EQ(scene.sdk().appId(), c.app);
    EXPECT_EQ(m.bannerView->adUnitId(), c.banner);
    EXPECT_EQ(m.interstitial->adUnitId(), c.interstitial);
    EXPECT_EQ(m.rewardBasedVideo->adUnitId(), c.rewarded);
    EXPECT_EQ(m.adUnitIdRewarded, c.rewarded);
    // There is one secondary game id for both modes, so only the primary network's ids differ
    // between the cases.
    EXPECT_EQ(scene.service().gameId(), "game-42");
    EXPECT_FALSE(scene.service().testMode()) << "the secondary network is never in test mode";
  }
}

TEST_F(AdsManagerTest, BannersAndInterstitialsAskWithTheTargetedRequestAndRewardedVideosWithAnEmptyOne) {
  for (Mode mode : {Mode::Test, Mode::Live}) {
    adsfixture::AdsScene scene;
    AdsManager& m = scene.make(mode, Device::J7);
    scene.frames(1);
    // The two ads have different types, and a braced list needs a single one, hence the casts to
    // their common base.
    for (const adnet::Ad* ad : {static_cast<const adnet::Ad*>(m.bannerView.get()),
                                static_cast<const adnet::Ad*>(m.interstitial.get())}) {
      // A fatal check, since the request is dereferenced on the next line.
      ASSERT_TRUE(ad->lastRequest());
      const adnet::AdRequest& r = *ad->lastRequest();
      EXPECT_EQ(r.testDevices(), (std::vector<std::string>{"SIMULATOR", config.testDevices.at("J7")}))
          << "the test devices go in, in live mode too";
      EXPECT_EQ(r.keywords(), std::vector<std::string>{"game"});
      EXPECT_EQ(r.gender(), adnet::Gender::Male);
      EXPECT_EQ(r.birthday(), std::chrono::year{1985} / std::chrono::January / 1);
      EXPECT_EQ(r.childDirectedTreatment(), false);
      EXPECT_EQ(r.extras(), (std::map<std::string, std::string>{{"color_bg", "9B30FF"}}));
    }
    ASSERT_TRUE(m.rewardBasedVideo->lastRequest());
    EXPECT_TRUE(m.rewardBasedVideo->lastRequest()->isEmpty());
    EXPECT_EQ(m.bannerView->size(), adnet::AdSize::smartBanner());
    EXPECT_EQ(m.bannerView->position(), adnet::AdPosition::Top);
  }
}

TEST_F(AdsManagerTest, StartUpRequestsEveryAdAndLogsWhatLoads) {
  AdsManager& m = ready();
  // A count of exactly 1 also catches a handler that is subscribed twice.
  for (const char* line : {"HandleAdLoaded event received", "HandleInterstitialLoaded event received",
                           "HandleRewardBasedVideoLoaded event received"})
    EXPECT_EQ(h.log().count(line), 1) << line;
  EXPECT_TRUE(m.bannerView->isVisible()) << "a loaded banner shows at the top";
  EXPECT_TRUE(m.interstitial->isLoaded());
  EXPECT_TRUE(service().isReady("video"));
  EXPECT_TRUE(service().isReady("rewardedVideo"));
  EXPECT_EQ(showing(), nullptr) << "start-up shows nothing";
  EXPECT_FALSE(h.log().hasErrors());
}

TEST_F(AdsManagerTest, TheFirstAlternateAdShowsTheStartUpInterstitialWhichIsNotReplacedWhenItCloses) {
  AdsManager& m = ready();
  // A shared copy keeps the first ad alive after the manager has replaced it, so that its
  // destroyed state can still be read further down.
  const std::shared_ptr<adnet::InterstitialAd> startUp = m.interstitial;
  m.ShowAlternateAd();
  EXPECT_EQ(m.counter, 1);
  ASSERT_NE(showing(), nullptr);
  EXPECT_EQ(showing()->kind, Kind::Interstitial);
  EXPECT_EQ(m.interstitial, startUp);
  frames(1);
  EXPECT_TRUE(h.log().contains("HandleInterstitialOpened event received"));
  closeWhenAllowed();
  EXPECT_TRUE(h.log().contains("HandleInterstitialClosed event received"));
  // Ten frames are 1 s, twice the answering time, so a request made on closing would have been
  // answered by now and shown up in the load count.
  frames(10);
  EXPECT_EQ(m.interstitial, startUp) << "closing requests nothing";
  EXPECT_EQ(startUp->loadCount(), 1);

  // The next show finds none loaded: it asks for one and shows nothing now.
  m.ShowInterstitial();
  EXPECT_EQ(showing(), nullptr);
  EXPECT_NE(m.interstitial, startUp);
  EXPECT_TRUE(startUp->isDestroyed()) << "one interstitial at a time";
  // Long enough for the new request to be answered; the count of 2 is the start-up load plus this
  // one.
  frames(6);
  EXPECT_EQ(h.log().count("HandleInterstitialLoaded event received"), 2);
  EXPECT_EQ(showing(), nullptr) << "a late load does not show itself";
  m.ShowInterstitial();
  ASSERT_NE(showing(), nullptr);
  EXPECT_EQ(showing()->adId, "sample-interstitial");
}

TEST_F(AdsManagerTest, AlternateAdsGoInterstitialThenSecondaryVideoByTurns) {
  AdsManager& m = ready();
  m.ShowAlternateAd();
  ASSERT_NE(showing(), nullptr);
  EXPECT_EQ(showing()->kind, Kind::Interstitial);
  closeWhenAllowed();

  // The counter picks the turn and flips with each call: at 0 the interstitial is due and it
  // becomes 1, at 1 the secondary video is due and it becomes 0.
  m.ShowAlternateAd();
  EXPECT_EQ(m.counter, 0);
  ASSERT_NE(showing(), nullptr) << "a ready placement shows at once";
  EXPECT_EQ(showing()->kind, Kind::ServiceVideo);
  EXPECT_EQ(showing()->adId, "video");
  closeWhenAllowed();

  // The third turn is the interstitial's again: it was used up, so it is asked for instead.
  m.ShowAlternateAd();
  // The counter has flipped although nothing was shown, so a turn that only asks for an ad is
  // still used up.
  EXPECT_EQ(m.counter, 1);
  EXPECT_EQ(showing(), nullptr);
  // The interstitial asked for above gets time to load, yet the next call still goes to the
  // secondary network, because the turn decides and not what happens to be loaded.
  frames(6);
  m.ShowAlternateAd();
  EXPECT_EQ(m.counter, 0);
  frames(10);
  ASSERT_NE(showing(), nullptr);
  EXPECT_EQ(showing()->adId, "video");
}

// Every service-video showing of `placement` seen while running `n` frames.
std::vector<uint64_t> showingsOf(adsfixture::AdsScene& s, const std::string& placement, int n) {
  // Holds the ids of separate showings, in the order they appeared.
  std::vector<uint64_t> ids;
  for (int i = 0; i < n; ++i) {
    const AdPresentation* p = s.showing();
    // One showing stays up for many frames, so it is added only when its id differs from the last
    // one recorded. A showing seen on ten frames gives one entry; a second one of the same
    // placement has a new id and gives another.
    if (p && p->adId == placement && (ids.empty() || ids.back() != p->id)) ids.push_back(p->id);
    // Closes whatever is on the window, of this placement or not, so that a waiting ad can take
    // its place. This comes after the id is recorded, and `p` is not read again once the showing
    // is closed.
    if (p && s.sim->canClose()) s.sim->closeShowing();
    s.frames(1);
  }
  return ids;
}

TEST_F(AdsManagerTest, TwoSecondaryAdsAskedBeforeThePlacementIsReadyEachShowOnce) {
  AdsManager& m = make();
  frames(1);
  ASSERT_FALSE(service().isReady("video"));
  // Both calls come before the placement is ready, so each has to wait for it on its own. The 200
  // frames below are 20 s, enough for both to show in turn and for an unwanted third showing to be
  // noticed.
  m.ShowSecondaryAd();
  m.ShowSecondaryAd();
  EXPECT_EQ(showingsOf(*this, "video", 200).size(), 2u);
}

TEST_F(AdsManagerTest, StoppedGameTimeHoldsTheVideoRoutineButNotTheRewardedOne) {
  AdsManager& m = make();
  frames(1);
  // Stops game time only. Frames go on and the simulated networks still answer, as the readiness
  // check below shows, so what remains held is the routine that waits in game time.
  h.time().timeScale = 0;
  m.ShowSecondaryAd();
  m.ShowSecondaryRewardedAd();
  frames(20);
  ASSERT_TRUE(service().isReady("video"));
  ASSERT_NE(showing(), nullptr) << "the frame-by-frame routine goes on";
  EXPECT_EQ(showing()->adId, "rewardedVideo");
  closeWhenAllowed();
  EXPECT_TRUE(h.log().contains("The ad was skipped before reaching the end."));
  // Fifty frames would be 5 s of running game time, far beyond the 0.25 s wait, and the window is
  // free, so only the stopped clock can be holding the video back.
  frames(50);
  EXPECT_EQ(showing(), nullptr) << "the 0.25 s wait stands still";
  h.time().timeScale = 1;
  // Three frames add 0.3 s of game time, just past the 0.25 s wait.
  frames(3);
  ASSERT_NE(showing(), nullptr);
  EXPECT_EQ(showing()->adId, "video");
}

// One call of ShowRewardedVideoOnPriority: the state it starts from, and what is on the window at
// once and 20 frames later. Nothing is closed in between, so a showing that began at the call is
// still up at the second look.
struct PriorityCase {
  const char* name;
  int priority;
  bool onlyRewardedPlacement;  ///< the plain video placement does not exist
  int framesBefore;            ///< after make(), before the call
  const char* shownFirst;      ///< right after the call (nullptr: nothing)
  const char* shownLater;      ///< 20 frames later
  int primaryLoadsAfter;       ///< loads of the rewarded video asked for by then
};

TEST_F(AdsManagerTest, RewardedVideosOnPriorityFallBackBothWays) {
  // Priority 1 tries the primary video; with none loaded it asks for another, which makes 2 loads
  // with the start-up one, and leaves the show to the secondary network, which waits until its
  // placement is ready. Priority 0 goes by the plain video placement: if that is not ready, the
  // primary is tried, and it shows its loaded video or asks for one without waiting to show it. A
  // value such as 5 does nothing.
  const PriorityCase cases[] = {
      {"primary, loaded", 1, false, 6, "sample-rewarded", "sample-rewarded", 1},
      {"primary, none loaded", 1, false, 1, nullptr, "rewardedVideo", 2},
      {"secondary, video ready", 0, false, 6, "rewardedVideo", "rewardedVideo", 1},
      {"secondary, only the rewarded placement ready", 0, true, 6, "sample-rewarded", "sample-rewarded", 1},
      {"secondary, nothing ready", 0, false, 1, nullptr, nullptr, 2},
      {"another value", 5, false, 6, nullptr, nullptr, 1},
  };
  for (const PriorityCase& c : cases) {
    SCOPED_TRACE(c.name);
    adsfixture::AdsScene s;
    // Has to come before make(), which starts the simulated networks with these settings.
    if (c.onlyRewardedPlacement) s.settings.placements = {{"rewardedVideo", true}};
    AdsManager& m = s.make();
    s.frames(c.framesBefore);
    m.ShowRewardedVideoOnPriority(c.priority);
    // Turns an empty window into the text "nothing", so that both outcomes compare as strings and
    // no null pointer is read.
    auto shown = [&]() -> std::string { return s.showing() ? s.showing()->adId : "nothing"; };
    EXPECT_EQ(shown(), c.shownFirst ? c.shownFirst : "nothing");
    s.frames(20);
    EXPECT_EQ(shown(), c.shownLater ? c.shownLater : "nothing");
    EXPECT_EQ(m.rewardBasedVideo->loadCount(), c.primaryLoadsAfter);
  }
}

TEST_F(AdsManagerTest, ARewardedShowingRewardsOnceAndAsksForTheNextVideoOnRewardAndOnClose) {
  AdsManager& m = ready();
  // Set by hand so that the clearing on opening can be seen; after ready() alone the flag could be
  // false already.
  m.check = true;
  m.ShowPrimaryRewardedAd();
  frames(1);
  EXPECT_TRUE(h.log().contains("HandleRewardBasedVideoOpened event received"));
  EXPECT_TRUE(h.log().contains("HandleRewardBasedVideoStarted event received"));
  EXPECT_FALSE(m.check) << "opening clears the reward flag";
  // Thirty frames are 3 s, in which the video plays far enough to give its reward.
  frames(30);
  const std::string rewardLine = "HandleRewardBasedVideoRewarded event received for 2.5 coins";
  EXPECT_EQ(h.log().count(rewardLine), 1);
  EXPECT_TRUE(m.check);
  // The loads add up as one at start-up, one on the reward and one on closing, which makes 3 at
  // the end.
  EXPECT_EQ(m.rewardBasedVideo->loadCount(), 2) << "the first reward asks for the next video";

  // A second reward within the same showing is only written down.
  adnet::Reward again;
  again.type = "coins";
  again.amount = 2.5;
  // Raised on the ad's own event, which reaches the manager's handler without the simulator. The
  // flag is already true by now, and the handler logs the line but makes no request.
  m.rewardBasedVideo->onAdRewarded.raise(*m.rewardBasedVideo, again);
  EXPECT_EQ(h.log().count(rewardLine), 2);
  EXPECT_EQ(m.rewardBasedVideo->loadCount(), 2);

  closeWhenAllowed();
  EXPECT_TRUE(h.log().contains("HandleRewardBasedVideoClosed event received"));
  EXPECT_EQ(m.rewardBasedVideo->loadCount(), 3) << "closing asks again";
  frames(6);
  EXPECT_TRUE(m.rewardBasedVideo->isLoaded());
}

TEST_F(AdsManagerTest, APrimaryRewardedShowWithNothingLoadedAsksForAVideoAndShowsNothing) {
  AdsManager& m = make();
  frames(1);
  m.ShowPrimaryRewardedAd();
  EXPECT_EQ(showing(), nullptr);
  // The start-up request is still unanswered after one frame; the show adds a second one to it.
  EXPECT_EQ(m.rewardBasedVideo->loadCount(), 2);
}

TEST_F(AdsManagerTest, FailedLoadsAreLoggedAndOnlyTheRewardedVideoAsksAgainAtOnce) {
  // No request is ever filled, so each answer is a failure.
  settings.fillRate = 0;
  AdsManager& m = make();
  frames(1);
  int failures = 0;
  for (int i = 0; i < 30; ++i) {
    // Read before the frame runs, because the failure and the new request it causes both happen
    // within that frame.
    const int before = m.rewardBasedVideo->loadCount();
    frames(1);
    const int now = h.log().count(
        "HandleRewardBasedVideoFailedToLoad event received with message: No fill: the ad network had no ad for "
        "this request (simulated fill rate 0.00).");
    // A growing count of failure lines marks the frame in which an answer came; in the other
    // frames there is nothing to compare.
    if (now > failures) {
      EXPECT_EQ(m.rewardBasedVideo->loadCount(), before + 1) << "asked again in the frame of the failure";
      failures = now;
    }
  }
  // The loop covers 3 s, which has room for about six answers 0.5 s apart; asking for 5 allows for
  // answers that fall a frame late.
  EXPECT_GE(failures, 5) << "a retry every 0.5 s, without limit";
  EXPECT_TRUE(h.log().containsSubstring("HandleFailedToReceiveAd event received with message: No fill"));
  EXPECT_TRUE(h.log().containsSubstring("HandleInterstitialFailedToLoad event received with message: No fill"));
  EXPECT_EQ(m.bannerView->loadCount(), 1);
  EXPECT_EQ(m.interstitial->loadCount(), 1);
}

TEST_F(AdsManagerTest, ADestroyedBannerStaysTheBannerViewAndShowingItShowsNothing) {
  AdsManager& m = ready();
  // A raw pointer is enough: the manager keeps this banner to the end of the test, even when it is
  // destroyed, and the pointer is compared with the manager's below.
  const adnet::BannerView* banner = m.bannerView.get();
  m.HideBanner();
  EXPECT_FALSE(banner->isVisible());
  m.ShowBanner();
  EXPECT_TRUE(banner->isVisible());
  m.DesroyBanner();
  m.ShowBanner();
  // Long enough for a replacement banner to load, had one been asked for.
  frames(6);
  EXPECT_EQ(m.bannerView.get(), banner);
  EXPECT_TRUE(banner->isDestroyed());
  EXPECT_FALSE(banner->isVisible());
  EXPECT_TRUE(sim->visibleBanners().empty());
  // The destroyed banner is still in the SDK's list, so a size of 1 means that no other was added.
  EXPECT_EQ(sdk().banners().size(), 1u) << "no new banner is requested";
}

// A manager whose banner and secondary requests fail as a missing SDK would.
class FailingAdsManager : public AdsManager {
 public:
  void RequestBanner() override { throw std::runtime_error("no banner support"); }
  // An int is not a std::exception, so start-up gets past this only if it catches everything
  // thrown, whatever its type.
  void RequestSecondaryAd() override { throw 7; }
};

TEST_F(AdsManagerTest, AStartUpRequestThatThrowsDoesNotStopTheNextOne) {
  AdsManager& m = make<FailingAdsManager>();
  frames(6);
  // The override throws before any banner is made, so the view stays null, and the later requests
  // must not depend on it.
  EXPECT_EQ(m.bannerView, nullptr);
  EXPECT_FALSE(service().isInitialized());
  EXPECT_TRUE(m.interstitial && m.interstitial->isLoaded());
  EXPECT_TRUE(m.rewardBasedVideo->isLoaded());
  // The whole log is compared and not searched, so one extra line about the failures would fail
  // the test.
  std::vector<std::string> lines;
  for (const LogLine& l : h.log().lines()) lines.push_back(l.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"HandleInterstitialLoaded event received",
                                             "HandleRewardBasedVideoLoaded event received"}))
      << "the failures are dropped without a word";
  // The first turn is the interstitial's, which does not depend on either of the failed requests.
  m.ShowAlternateAd();
  EXPECT_NE(showing(), nullptr) << "shows go on";
}

TEST_F(AdsManagerTest, EveryEventOfThePrimaryNetworkHasItsLogLine) {
  AdsManager& m = ready();
  adnet::AdFailedToLoadEventArgs failed;
  failed.message = "why";
  adnet::Reward reward;
  reward.type = "gems";
  reward.amount = 10;
  adnet::BannerView& b = *m.bannerView;
  adnet::InterstitialAd& i = *m.interstitial;
  adnet::RewardBasedVideoAd& v = *m.rewardBasedVideo;
  const adnet::AdEventArgs none;
  // The lambdas refer to the locals above, which outlive the table.
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { b.onAdLoaded.raise(b, none); }, "HandleAdLoaded event received"},
      {[&] { b.onAdFailedToLoad.raise(b, failed); }, "HandleFailedToReceiveAd event received with message: why"},
      {[&] { b.onAdOpening.raise(b, none); }, "HandleAdOpened event received"},
      {[&] { b.onAdClosed.raise(b, none); }, "HandleAdClosed event received"},
      {[&] { b.onAdLeavingApplication.raise(b, none); }, "HandleAdLeftApplication event received"},
      {[&] { i.onAdLoaded.raise(i, none); }, "HandleInterstitialLoaded event received"},
      {[&] { i.onAdFailedToLoad.raise(i, failed); }, "HandleInterstitialFailedToLoad event received with message: why"},
      {[&] { i.onAdOpening.raise(i, none); }, "HandleInterstitialOpened event received"},
      {[&] { i.onAdClosed.raise(i, none); }, "HandleInterstitialClosed event received"},
      {[&] { i.onAdLeavingApplication.raise(i, none); }, "HandleInterstitialLeftApplication event received"},
      {[&] { v.onAdLoaded.raise(v, none); }, "HandleRewardBasedVideoLoaded event received"},
      {[&] { v.onAdFailedToLoad.raise(v, failed); },
       "HandleRewardBasedVideoFailedToLoad event received with message: why"},
      {[&] { v.onAdOpening.raise(v, none); }, "HandleRewardBasedVideoOpened event received"},
      {[&] { v.onAdStarted.raise(v, none); }, "HandleRewardBasedVideoStarted event received"},
      {[&] { v.onAdRewarded.raise(v, reward); }, "HandleRewardBasedVideoRewarded event received for 10 gems"},
      {[&] { v.onAdClosed.raise(v, none); }, "HandleRewardBasedVideoClosed event received"},
      {[&] { v.onAdLeavingApplication.raise(v, none); }, "HandleRewardBasedVideoLeftApplication event received"},
  };
  for (const auto& [raise, line] : cases) {
    // No frame runs in this loop, so a line can come only from the handler itself. Exactly one
    // more line rules out an event that is handled twice, and also one whose answer would be
    // logged later by the simulated network.
    const size_t before = h.log().lines().size();
    raise();
    const auto lines = h.log().lines();
    ASSERT_EQ(lines.size(), before + 1) << line;
    EXPECT_EQ(lines.back().text, line);
    EXPECT_EQ(lines.back().level, LogLevel::Info);
  }
}

TEST_F(AdsManagerTest, TheSecondaryRewardedShowingEndsWithItsResultLine) {
  struct Case {
    const char* name;
    bool playToEnd;
    bool coverFirst;  ///< an interstitial holds the window, so the show fails
    LogLevel level;
    const char* line;
  };
  const Case cases[] = {
      {"finished", true, false, LogLevel::Info, "The ad was successfully shown."},
      {"skipped", false, false, LogLevel::Info, "The ad was skipped before reaching the end."},
      {"failed", false, true, LogLevel::Error, "The ad failed to be shown."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    adsfixture::AdsScene s;
    AdsManager& m = s.make();
    s.frames(6);
    // The interstitial takes the window first, so the video cannot be shown. What showing() finds
    // below is then the interstitial, and closing it ends the case.
    if (c.coverFirst) m.ShowInterstitial();
    m.ShowSecondaryRewardedAd();
    ASSERT_NE(s.showing(), nullptr);
    // 31 frames are 3.1 s and carry the video to its end. Without them it is closed as soon as its
    // close control works, which is earlier and counts as skipped.
    if (c.playToEnd) s.frames(31);
    s.closeWhenAllowed();
    // Counts the matching lines, so that a result reported twice fails as well as one that is
    // missing.
    int found = 0;
    for (const LogLine& l : s.h.log().lines())
      if (l.text == c.line) {
        ++found;
        EXPECT_EQ(l.level, c.level);
      }
    EXPECT_EQ(found, 1);
    EXPECT_FALSE(s.h.log().containsSubstring("HandleRewardBasedVideoRewarded"))
        << "the secondary network's reward is only a line";
  }
}

// The ad lines of a run with patchy fill and uneven latency, each with the frame it came in.
std::vector<std::pair<uint64_t, std::string>> adLinesOfARun(uint64_t seed) {
  adsfixture::AdsScene s;
  // All settings are in place before make(), and the scene is local, so a run depends on nothing
  // but its seed.
  s.settings.seed = seed;
  s.settings.fillRate = 0.6f;
  s.settings.loadLatencyJitter = 0.7f;
  AdsManager& m = s.make();
  std::vector<std::pair<uint64_t, std::string>> lines;
  // Index of the first log line not yet collected; it carries over from frame to frame, so each
  // line is taken once.
  size_t seen = 0;
  for (int frame = 0; frame < 300; ++frame) {
    // The calls come at fixed frames, far enough apart for ads to load, show and close in between,
    // which leaves the seed as the only difference between runs.
    if (frame == 30 || frame == 100 || frame == 160) m.ShowAlternateAd();
    if (frame == 220) m.ShowRewardedVideoOnPriority(AdsManager::Priority::Primary);
    if (s.sim->canClose()) s.sim->closeShowing();
    s.frames(1);
    const auto all = s.h.log().lines();
    // The frame count is read after the frame has run, so lines from a show call made just before
    // it carry that same frame's number.
    for (; seen < all.size(); ++seen) lines.push_back({s.h.world().time().frameCount, all[seen].text});
  }
  return lines;
}

TEST(AdsManagerRepeatTest, TheSameSeedLogsTheSameAdEventsOnTheSameFrames) {
  const auto first = adLinesOfARun(11);
  // Two nearly empty logs would be equal whatever the seed did, so the run has to have logged
  // enough to compare.
  ASSERT_GT(first.size(), 5u);
  EXPECT_EQ(adLinesOfARun(11), first);
  EXPECT_NE(adLinesOfARun(12), first) << "the seed decides fills and latencies";
}

TEST(AdsManagerDoubleTextTest, RewardAmountsReadAsTheDefaultTextOfADouble) {
  // The pairs lie on both sides of the change to exponent form: 1e14 is still written out in
  // digits and 1e15 is not, 0.0001 is and 1e-5 is not. The exponent has a sign and is padded to
  // two digits, as in 1E-05, and a whole number has no decimal point.
  const std::pair<double, const char*> cases[] = {
      {10, "10"},        {2.5, "2.5"},         {0.1, "0.1"},           {0, "0"},
      {1e9, "1000000000"}, {123456.789, "123456.789"}, {0.0001, "0.0001"}, {1e-5, "1E-05"},
      {1e15, "1E+15"},   {1.5e20, "1.5E+20"},  {-3, "-3"},             {100000000000000, "100000000000000"},
  };
  for (auto [value, text] : cases) EXPECT_EQ(AdsManager::DoubleText(value), text) << value;
}

}  // namespace
}  // namespace quench::game
