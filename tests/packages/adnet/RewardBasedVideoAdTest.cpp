/*
 * Checks the rewarded video, a single object owned by the SDK that is loaded and shown again and
 * again. The tests follow its events from opening through the reward to closing, and vary when the
 * player closes it. Two of them call load() from inside event handlers, as a game would, and check
 * that this disturbs neither the running showing nor the frame loop. Timing rests on a 3 s video
 * that can be closed after 2 s.
 */
#include "packages/adnet/RewardBasedVideoAd.h"

#include <gtest/gtest.h>

#include "tests/packages/adnet/AdTest.h"

namespace quench::adnet {
namespace {

using Names = std::vector<std::string>;

class RewardBasedVideoAdTest : public testing::AdTest {
 protected:
  RewardBasedVideoAd& video() { return ads().rewardBasedVideo(); }
  // A failed ASSERT leaves only this helper, not the test that called it. Handlers that a test
  // adds after this call do not see the first "loaded".
  void startLoaded() {
    start();
    ads().initialize("app-id");
    rec.watch(video());
    video().load(AdRequest(), "rewarded-unit");
    frames(5);
    ASSERT_EQ(rec.names(), Names{"loaded"});
    rec.clear();
  }
};

TEST_F(RewardBasedVideoAdTest, AShowingOpensStartsRewardsAtItsEndAndClosesWhenClosed) {
  startLoaded();
  EXPECT_EQ(video().adUnitId(), "rewarded-unit");
  ASSERT_TRUE(video().show());
  EXPECT_TRUE(rec.entries.empty()) << "no event inside the call";
  EXPECT_FALSE(video().isLoaded());
  ASSERT_NE(sim->showing(), nullptr);
  EXPECT_EQ(sim->showing()->kind, AdPresentation::Kind::RewardedVideo);

  frames(1);
  // Opening and started share one frame and must come in this order.
  EXPECT_EQ(rec.names(), (Names{"opening", "started"}));
  frames(28);  // 2.9 s of the 3 s video
  EXPECT_EQ(rec.names(), (Names{"opening", "started"}));
  frames(1);
  // The text combines the amount and the type from the settings; the amount of 2.5 would reveal
  // any rounding to whole coins.
  EXPECT_EQ(rec.names(), (Names{"opening", "started", "rewarded 2.5 coins"}));
  EXPECT_TRUE(sim->showing()->playedToEnd);
  EXPECT_NE(sim->showing(), nullptr) << "a played video waits for the player to close it";

  ASSERT_TRUE(sim->closeShowing());
  frames(1);
  EXPECT_EQ(rec.names(), (Names{"opening", "started", "rewarded 2.5 coins", "closed"}));
  for (const auto& e : rec.entries) EXPECT_EQ(e.sender, &video());
}

TEST_F(RewardBasedVideoAdTest, AVideoClosedBeforeItsEndGrantsNothing) {
  startLoaded();
  ASSERT_TRUE(video().show());
  frames(21);  // 2.1 s: closable, not yet played
  ASSERT_TRUE(sim->closeShowing());
  // Runs on to 4.1 s after show(), past the 3 s mark, so a reward still scheduled for the end of
  // the video would be caught.
  frames(20);
  EXPECT_EQ(rec.names(), (Names{"opening", "started", "closed"}));
}

TEST_F(RewardBasedVideoAdTest, ALoadDuringAShowingLeavesTheShowingAlone) {
  startLoaded();
  // The game asks for the next video from its rewarded handler and again when it closes.
  video().onAdRewarded.add([this](Ad&, const Reward&) { video().load(AdRequest(), "rewarded-unit"); });
  video().onAdClosed.add([this](Ad&, const AdEventArgs&) { video().load(AdRequest(), "rewarded-unit"); });
  ASSERT_TRUE(video().show());
  // The reward arrives in the 30th frame and its handler starts a load while the video still
  // covers the window.
  frames(30);
  ASSERT_TRUE(sim->closeShowing());
  frames(1);
  EXPECT_EQ(rec.names(), (Names{"opening", "started", "rewarded 2.5 coins", "closed"}));
  // The load from the closed handler replaces the one from the rewarded handler, so the answer is
  // due five frames after the close.
  frames(5);
  EXPECT_EQ(rec.names().back(), "loaded");
  // One load in startLoaded(), one from each of the two handlers.
  EXPECT_EQ(video().loadCount(), 3);
  EXPECT_TRUE(video().isLoaded());
  EXPECT_TRUE(video().show());
}

TEST_F(RewardBasedVideoAdTest, ClosingAtOncePlaysThroughInTheNextFrameAndClosesInTheOneAfter) {
  // Set before startLoaded(), which creates the simulator.
  settings.closeAtOnce = true;
  startLoaded();
  ASSERT_TRUE(video().show());
  const uint64_t shownIn = frame();
  frames(1);
  EXPECT_EQ(rec.names(), (Names{"opening", "started", "rewarded 2.5 coins"}));
  EXPECT_EQ(sim->showing(), nullptr) << "closed without the player";
  frames(1);
  ASSERT_EQ(rec.names(), (Names{"opening", "started", "rewarded 2.5 coins", "closed"}));
  EXPECT_EQ(rec.entries[0].frame, shownIn + 1);
  // Index 3 is "closed": the first three events share the frame after show(), and this one follows
  // a frame later.
  EXPECT_EQ(rec.entries[3].frame, shownIn + 2);
}

TEST_F(RewardBasedVideoAdTest, RetryingFromTheFailureHandlerAnswersOnceAFrameNeverInALoop) {
  settings.fillRate = 0;
  // Without latency, an answer given inside load() would call the handler, which loads again, and
  // so on without end. Holding the answer back to the next frame breaks that chain.
  settings.loadLatency = 0;
  start();
  ads().initialize("app-id");
  rec.watch(video());
  video().onAdFailedToLoad.add([this](Ad&, const AdFailedToLoadEventArgs&) { video().load(AdRequest(), "rewarded-unit"); });
  video().load(AdRequest(), "rewarded-unit");
  frames(5);
  ASSERT_EQ(rec.names(), Names(5, "failed"));
  // The first load is made in frame 0 and fails in frame 1; the retry made there fails in frame 2,
  // and so on up to frame 5.
  for (size_t i = 0; i < rec.entries.size(); ++i) EXPECT_EQ(rec.entries[i].frame, i + 1);
  EXPECT_FALSE(video().show());
}

}  // namespace
}  // namespace quench::adnet
