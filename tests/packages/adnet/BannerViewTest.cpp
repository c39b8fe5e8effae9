/*
 * Takes a banner through loading, tapping, hiding, reloading and destroying in a simulated ad
 * world, and checks which events it raises and whether it is drawn. The recorder starts watching
 * before load() is called, and the tests then advance the frames by hand, because events arrive
 * while frames run and not inside the calls. Where loading is only the starting point, a helper
 * supplies a loaded banner and an emptied recorder. The expected frame counts follow from the 0.1
 * s frame and the delays set in the simulated world.
 */
#include "packages/adnet/BannerView.h"

#include <gtest/gtest.h>

#include "tests/packages/adnet/AdTest.h"

namespace quench::adnet {
namespace {

using Names = std::vector<std::string>;

class BannerViewTest : public testing::AdTest {
 protected:
  // Returns a banner that is loaded and on screen, with the recorder emptied so that later checks
  // see only what the test itself causes. The check in here is an EXPECT because a gtest ASSERT
  // returns without a value, which does not compile in a function that returns one.
  std::shared_ptr<BannerView> loadedBanner() {
    start();
    ads().initialize("app-id");
    auto banner = ads().createBannerView("banner-unit", AdSize::smartBanner(), AdPosition::Top);
    rec.watch(*banner);
    banner->load(AdRequest::Builder().addKeyword("game").build());
    frames(5);
    EXPECT_EQ(rec.names(), Names{"loaded"});
    rec.clear();
    return banner;
  }
};

TEST_F(BannerViewTest, LoadAnswersAfterItsLatencyAndTheBannerAppearsWhenLoaded) {
  start();
  ads().initialize("app-id");
  auto banner = ads().createBannerView("banner-unit", AdSize::smartBanner(), AdPosition::Top);
  rec.watch(*banner);
  banner->load(AdRequest::Builder().addKeyword("game").build());
  EXPECT_TRUE(rec.entries.empty()) << "no event inside the call";
  EXPECT_EQ(banner->loadState(), Ad::LoadState::Loading);
  EXPECT_TRUE(sim->visibleBanners().empty()) << "nothing to draw before the ad arrives";

  frames(4);  // 0.4 s of the 0.5 s latency
  EXPECT_TRUE(rec.entries.empty());
  frames(1);
  ASSERT_EQ(rec.names(), Names{"loaded"});
  EXPECT_EQ(rec.entries[0].frame, 5u);
  EXPECT_EQ(rec.entries[0].sender, banner.get()) << "the sender is the banner";
  EXPECT_TRUE(banner->isLoaded());
  EXPECT_EQ(sim->visibleBanners(), std::vector<const BannerView*>{banner.get()});
  EXPECT_EQ(banner->size(), AdSize::smartBanner());
  EXPECT_EQ(banner->position(), AdPosition::Top);
  ASSERT_TRUE(banner->lastRequest());
  EXPECT_EQ(banner->lastRequest()->keywords(), Names{"game"});
}

TEST_F(BannerViewTest, TappingOpensItsPageWhichClosesOnlyOnceTheCloseControlIsAvailable) {
  auto banner = loadedBanner();
  ASSERT_TRUE(sim->clickBanner(*banner));
  EXPECT_TRUE(rec.entries.empty());
  ASSERT_NE(sim->showing(), nullptr);
  EXPECT_EQ(sim->showing()->kind, AdPresentation::Kind::BannerPage);
  EXPECT_FALSE(sim->clickBanner(*banner)) << "its page already covers the window";

  frames(1);
  // The extra parentheses keep the macro from splitting the braced list into several arguments at
  // its commas.
  EXPECT_EQ(rec.names(), (Names{"opening", "leaving"}));
  EXPECT_FALSE(sim->closeShowing()) << "the close control comes after 2 s";
  // With the frame above, 20 frames have run since the tap: 20 x 0.1 s = 2.0 s, just the delay of
  // the close control.
  frames(19);
  EXPECT_TRUE(sim->canClose());
  EXPECT_TRUE(sim->closeShowing());
  EXPECT_EQ(sim->showing(), nullptr) << "the window is free at once";
  EXPECT_EQ(rec.names(), (Names{"opening", "leaving"})) << "closed comes in a later frame";
  frames(1);
  EXPECT_EQ(rec.names(), (Names{"opening", "leaving", "closed"}));
  EXPECT_TRUE(banner->isVisible()) << "the banner itself stays";
}

TEST_F(BannerViewTest, HideAndShowChangeOnlyWhetherItIsDrawn) {
  auto banner = loadedBanner();
  banner->hide();
  EXPECT_FALSE(banner->isVisible());
  EXPECT_TRUE(sim->visibleBanners().empty());
  EXPECT_FALSE(sim->clickBanner(*banner)) << "a hidden banner cannot be tapped";
  banner->show();
  EXPECT_TRUE(banner->isVisible());
  frames(3);
  EXPECT_TRUE(rec.entries.empty()) << "showing and hiding raise no events";
}

TEST_F(BannerViewTest, DestroyDropsItsPendingEventsAndLaterCallsDoNothing) {
  start();
  ads().initialize("app-id");
  auto banner = ads().createBannerView("banner-unit", AdSize::banner(), AdPosition::Bottom);
  rec.watch(*banner);
  banner->load(AdRequest());
  frames(2);
  banner->destroy();
  // Two of the five latency frames have passed, so an answer would be due in the third of these
  // ten.
  frames(10);
  EXPECT_TRUE(rec.entries.empty()) << "the load under way never answers";
  EXPECT_TRUE(banner->isDestroyed());

  banner->show();
  banner->load(AdRequest());
  frames(10);
  EXPECT_FALSE(banner->isVisible());
  EXPECT_EQ(banner->loadCount(), 1) << "a load on a destroyed banner is ignored";
  EXPECT_TRUE(rec.entries.empty());
  EXPECT_FALSE(sim->clickBanner(*banner));
}

// Here the ad has already arrived, so destroying has to remove something drawn, not just cancel a
// load.
TEST_F(BannerViewTest, DestroyingALoadedBannerTakesItOffTheScreen) {
  auto banner = loadedBanner();
  banner->destroy();
  EXPECT_TRUE(sim->visibleBanners().empty());
  banner->show();
  EXPECT_FALSE(banner->isVisible());
}

TEST_F(BannerViewTest, ReloadingGivesAFreshAdAndOnlyTheLatestLoadAnswers) {
  auto banner = loadedBanner();
  banner->load(AdRequest());
  EXPECT_FALSE(banner->isVisible()) << "the old ad is dropped while the new one loads";
  frames(3);
  banner->load(AdRequest());  // supersedes the load of 0.3 s ago
  // Seven frames have now run since the first reload, which would have answered in its fifth, but
  // only four since the second. One more frame completes the 0.5 s of the second.
  frames(4);
  EXPECT_TRUE(rec.entries.empty()) << "the first reload was superseded";
  frames(1);
  EXPECT_EQ(rec.names(), Names{"loaded"});
  // One load in loadedBanner() and two here: a superseded load still counts.
  EXPECT_EQ(banner->loadCount(), 3);
}

}  // namespace
}  // namespace quench::adnet
