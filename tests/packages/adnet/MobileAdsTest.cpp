/*
 * Checks the rules that the kinds of ad share, and how the SDK is initialised. Failure cases run
 * over a table of banner, interstitial and rewarded video, so one test body covers the three
 * through the common Ad type. Each entry creates or fetches its ad, has the recorder watch it and
 * starts a load; the test then advances frames and inspects the failure and its message.
 */
#include "packages/adnet/MobileAds.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/packages/adnet/AdTest.h"

namespace quench::adnet {
namespace {

using Names = std::vector<std::string>;

// One kind of ad of the SDK, made, watched and loaded the way the game does it.
struct AdKind {
  // Names the kind in the failure output, as the loop would otherwise not tell which one failed.
  const char* name;
  std::function<std::shared_ptr<Ad>(MobileAds&, testing::AdRecorder&)> makeAndLoad;
};

std::shared_ptr<Ad> bannerKind(MobileAds& ads, testing::AdRecorder& rec) {
  auto b = ads.createBannerView("banner-unit", AdSize::smartBanner(), AdPosition::Top);
  rec.watch(*b);
  b->load(AdRequest());
  return b;
}
std::shared_ptr<Ad> interstitialKind(MobileAds& ads, testing::AdRecorder& rec) {
  auto i = ads.createInterstitial("interstitial-unit");
  rec.watch(*i);
  i->load(AdRequest());
  return i;
}
// Takes the ad-unit id at load time, where the other two take it at creation. The pointer returned
// has no owner and a use count of zero, so it is valid only as long as the SDK object lives.
std::shared_ptr<Ad> rewardedKind(MobileAds& ads, testing::AdRecorder& rec) {
  rec.watch(ads.rewardBasedVideo());
  ads.rewardBasedVideo().load(AdRequest(), "rewarded-unit");
  // Not owned by the caller: the SDK keeps its single rewarded-video object.
  return std::shared_ptr<Ad>(std::shared_ptr<Ad>{}, &ads.rewardBasedVideo());
}

const AdKind kKinds[] = {{"banner", bannerKind}, {"interstitial", interstitialKind}, {"rewarded", rewardedKind}};

class MobileAdsTest : public testing::AdTest {};

TEST_F(MobileAdsTest, AtFillRateZeroEveryKindFailsWithAMessageThatHoldsNoIdentifier) {
  // Has to be set before start(), which builds the simulator from the settings.
  settings.fillRate = 0;
  start();
  ads().initialize("app-id");
  for (const AdKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    // Drops the failure of the previous kind, so that index 0 below belongs to this one.
    rec.clear();
    std::shared_ptr<Ad> ad = kind.makeAndLoad(ads(), rec);
    EXPECT_TRUE(rec.entries.empty());
    frames(5);
    ASSERT_EQ(rec.names(), Names{"failed"});
    EXPECT_EQ(rec.entries[0].sender, ad.get());
    EXPECT_EQ(ad->loadState(), Ad::LoadState::Failed);
    EXPECT_NE(rec.messages[0].find("No fill"), std::string::npos) << rec.messages[0];
    // The three ids in the table contain "unit", so one search covers them all; the message may
    // not use that word in any other sense either.
    EXPECT_EQ(rec.messages[0].find("unit"), std::string::npos) << "no ad-unit id in a message that gets logged";
    EXPECT_EQ(rec.messages[0].find("app-id"), std::string::npos);
    // Four times the latency, so a retry would have answered by now.
    frames(20);
    EXPECT_EQ(rec.names().size(), 1u) << "a failed load is not retried by the SDK";
  }
}

TEST_F(MobileAdsTest, LoadsBeforeInitialisationFailInTheNextFrameSayingWhatToDo) {
  start();
  for (const AdKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    rec.clear();
    std::shared_ptr<Ad> ad = kind.makeAndLoad(ads(), rec);
    // One frame is enough here: this failure does not wait for the 0.5 s latency.
    frames(1);
    ASSERT_EQ(rec.names(), Names{"failed"});
    EXPECT_NE(rec.messages[0].find("initialize"), std::string::npos) << rec.messages[0];
  }
}

TEST_F(MobileAdsTest, AnEmptyAdUnitIdFailsTheLoad) {
  start();
  ads().initialize("app-id");
  auto ad = ads().createInterstitial("");
  rec.watch(*ad);
  ad->load(AdRequest());
  frames(1);
  ASSERT_EQ(rec.names(), Names{"failed"});
  EXPECT_NE(rec.messages[0].find("ad-unit id"), std::string::npos);
}

TEST_F(MobileAdsTest, InitialiseKeepsTheFirstIdAndRefusesAnEmptyOneWithAnErrorLine) {
  start();
  // The empty id comes first to show that refusing it leaves the SDK open to a later valid call.
  // The error is checked before those calls, so it can only stem from this one.
  ads().initialize("");
  EXPECT_FALSE(ads().isInitialized());
  EXPECT_TRUE(h.log().hasErrors());
  ads().initialize("first-app");
  ads().initialize("second-app");
  EXPECT_TRUE(ads().isInitialized());
  EXPECT_EQ(ads().appId(), "first-app");
  EXPECT_FALSE(h.log().containsSubstring("first-app")) << "identifiers are never logged";
}

}  // namespace
}  // namespace quench::adnet
