/*
 * Checks the life of a full-window ad: one load allows one showing, the showing occupies the
 * window until it is closed, and a new load is needed before the next. Tests obtain a loaded ad,
 * show it, and then act as the player through the simulator by clicking or closing it. Events are
 * compared after frames have run, since the calls themselves raise none. Destroying or releasing
 * the ad has to silence whatever was still pending.
 */
#include "packages/adnet/InterstitialAd.h"

#include <gtest/gtest.h>

#include "tests/packages/adnet/AdTest.h"

namespace quench::adnet {
namespace {

using Names = std::vector<std::string>;

class InterstitialAdTest : public testing::AdTest {
 protected:
  // Can be called more than once in a test: the simulator is kept and a repeated initialize()
  // leaves the first id in place. The recorder must be empty on entry, or the comparison with a
  // single "loaded" fails; it is emptied again on return.
  std::shared_ptr<InterstitialAd> loaded() {
    if (!sim) start();
    ads().initialize("app-id");
    auto ad = ads().createInterstitial("interstitial-unit");
    rec.watch(*ad);
    ad->load(AdRequest());
    frames(5);
    EXPECT_EQ(rec.names(), Names{"loaded"});
    rec.clear();
    return ad;
  }
};

TEST_F(InterstitialAdTest, ShowOpensInTheNextFrameAndOneLoadGivesOneShowing) {
  auto ad = loaded();
  ASSERT_TRUE(ad->isLoaded());
  ASSERT_TRUE(ad->show());
  EXPECT_FALSE(ad->isLoaded()) << "the ad is used up by showing it";
  EXPECT_TRUE(rec.entries.empty()) << "no event inside the call";
  ASSERT_NE(sim->showing(), nullptr);
  EXPECT_EQ(sim->showing()->kind, AdPresentation::Kind::Interstitial);
  EXPECT_EQ(sim->showing()->adId, "interstitial-unit");

  const uint64_t shownIn = frame();
  frames(1);
  ASSERT_EQ(rec.names(), Names{"opening"});
  EXPECT_EQ(rec.entries[0].frame, shownIn + 1);

  ASSERT_TRUE(sim->clickShowing());
  frames(1);
  EXPECT_EQ(rec.names(), (Names{"opening", "leaving"}));

  EXPECT_FALSE(sim->closeShowing()) << "the close control comes after 2 s";
  // Frames since show(): 1 + 1 + 18 = 20, or 2.0 s, which is when the close control appears.
  frames(18);
  ASSERT_TRUE(sim->closeShowing());
  frames(1);
  EXPECT_EQ(rec.names(), (Names{"opening", "leaving", "closed"}));

  EXPECT_FALSE(ad->show()) << "nothing loaded any more";
  // Twice the load latency, long enough for an automatic reload to show up.
  frames(10);
  EXPECT_EQ(rec.names().size(), 3u) << "closing does not load another";
  EXPECT_EQ(ad->loadCount(), 1);
}

TEST_F(InterstitialAdTest, ALoadAfterAShowingLoadsAgain) {
  auto ad = loaded();
  ASSERT_TRUE(ad->show());
  frames(20);
  ASSERT_TRUE(sim->closeShowing());
  frames(1);
  rec.clear();
  ad->load(AdRequest());
  frames(5);
  EXPECT_EQ(rec.names(), Names{"loaded"});
  EXPECT_TRUE(ad->show());
}

TEST_F(InterstitialAdTest, ShowFindsNothingWhenNotLoadedOrWhenTheWindowIsCovered) {
  start();
  ads().initialize("app-id");
  auto early = ads().createInterstitial("interstitial-unit");
  rec.watch(*early);
  early->load(AdRequest());
  EXPECT_FALSE(early->show()) << "still loading";
  EXPECT_EQ(sim->showing(), nullptr);
  // Its load is still under way and would otherwise add a second "loaded" while the next ad is
  // being prepared.
  early->destroy();

  auto first = loaded();
  auto second = loaded();
  ASSERT_TRUE(first->show());
  EXPECT_FALSE(second->show()) << "one ad covers the window at a time";
  EXPECT_TRUE(second->isLoaded()) << "a refused show keeps the ad";
  frames(1);
  EXPECT_EQ(rec.names(), Names{"opening"});
  EXPECT_EQ(rec.entries[0].sender, first.get());
}

TEST_F(InterstitialAdTest, DestroyingAShownInterstitialFreesTheWindowWithoutAClosedEvent) {
  auto ad = loaded();
  // The opening event is due in the next frame, so destroying the ad now catches it while it is
  // still pending.
  ASSERT_TRUE(ad->show());
  ad->destroy();
  EXPECT_EQ(sim->showing(), nullptr);
  frames(10);
  EXPECT_TRUE(rec.entries.empty()) << "not even the opening arrives";
  ad->load(AdRequest());
  frames(10);
  EXPECT_TRUE(rec.entries.empty());
  EXPECT_FALSE(ad->show());
}

TEST_F(InterstitialAdTest, ReleasingTheLastHandleDropsItsPendingEvents) {
  start();
  ads().initialize("app-id");
  auto ad = ads().createInterstitial("interstitial-unit");
  rec.watch(*ad);
  ad->load(AdRequest());
  ad.reset();  // the game let go of it: nothing may call into the freed object
  frames(10);
  EXPECT_TRUE(rec.entries.empty());
  // An empty queue shows that the load was removed, not merely that its answer went unrecorded.
  EXPECT_EQ(sim->pendingCount(), 0u);
}

}  // namespace
}  // namespace quench::adnet
