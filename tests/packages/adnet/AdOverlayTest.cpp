/*
 * Checks what the ad overlay draws and how it handles taps, with a recording painter in place of a
 * real window. The fixture starts the simulator, adds the screen, UI and overlay systems, and
 * leaves an interstitial already showing, so tests about banners first have to wait and close it.
 * Taps go in through the world's input and results are read from the painter's calls, the
 * simulator's showing ad and the recorded events. A final table test works out banner rectangles
 * and insets without drawing.
 */
#include "packages/adnet/AdOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/RecordingPainter.h"
#include "engine/screen/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "packages/adnet/BannerView.h"
#include "tests/packages/adnet/AdTest.h"

namespace quench::adnet {
namespace {

class AdOverlayTest : public testing::AdTest {
 protected:
  // start() comes first because ads(), sim and rec are used from here on. Eight frames are enough
  // for the load to be answered, which show() needs in order to return true.
  void SetUp() override {
    start();
    screen = &h.world().addSystem<Screen>();
    screen->setSize(1280, 720);
    screen->setPainter(&painter);
    h.world().addSystem<UiSystem>();
    h.world().addSystem<AdOverlay>();
    ads().initialize("app-id");
    ad = ads().createInterstitial("interstitial-unit");
    rec.watch(*ad);
    ad->load(AdRequest());
    frames(8);
    ASSERT_TRUE(ad->show());
    frames(1);
  }
  // Takes a point measured from the top left, as the painter's rectangles are, and flips it for
  // the input, whose y grows upwards: y 400 becomes 320. Press and release fall in separate
  // frames, so both edges can be seen.
  void tapAt(Vector2 topLeftPixels) {
    h.input().setMousePosition({topLeftPixels.x, 720 - topLeftPixels.y});
    h.input().setMouseButton(0, true);
    frames(1);
    h.input().setMouseButton(0, false);
    frames(1);
  }
  // Matches a whole drawn string, not a part of one.
  bool drewText(const std::string& t) {
    auto texts = painter.texts();
    return std::find(texts.begin(), texts.end(), t) != texts.end();
  }
  RecordingPainter painter{{1280, 720}};
  Screen* screen = nullptr;
  std::shared_ptr<InterstitialAd> ad;
};

TEST_F(AdOverlayTest, CoversTheScreenAndClosesOnlyFromTheCloseControlOnceItIsThere) {
  // Clearing just before a single frame leaves that frame's calls alone in the recording. The
  // later checks on drawing do the same.
  painter.clear();
  frames(1);
  ASSERT_FALSE(painter.calls().empty());
  EXPECT_EQ(painter.calls().front().rect, (Rect{0, 0, 1280, 720})) << "the ad covers the whole window";
  EXPECT_FALSE(drewText("X")) << "no close control before the close delay";
  // The position comes from the overlay's own layout, so the early tap hits the right spot and is
  // refused for its timing alone.
  const Vector2 close = AdOverlay::closeRect({1280, 720}).center();
  tapAt(close);
  EXPECT_NE(sim->showing(), nullptr) << "too early to close";
  frames(25);  // past the 2 s close delay
  painter.clear();
  frames(1);
  EXPECT_TRUE(drewText("X"));
  tapAt(close);
  EXPECT_EQ(sim->showing(), nullptr);
  // The ad is gone from the simulator as soon as the tap is handled, but its closed event comes
  // through a later frame.
  frames(2);
  EXPECT_EQ(rec.names().back(), "closed");
  painter.clear();
  frames(1);
  EXPECT_TRUE(painter.calls().empty()) << "nothing drawn once closed";
}

// The point lies away from the close control, so the tap counts as a click on the ad.
TEST_F(AdOverlayTest, ATapOnTheAdLeavesTheApplication) {
  tapAt({640, 400});
  frames(2);
  auto names = rec.names();
  EXPECT_NE(std::find(names.begin(), names.end(), "leaving"), names.end());
}

// Counts what the game underneath reads of the primary button.
class ClickCounter : public Behaviour {
 public:
  int downs = 0;
  void update() override {
    if (world().input().getMouseButtonDown(0)) ++downs;
  }
};

TEST_F(AdOverlayTest, TheShownAdTakesTheInputAndGivesItBackOnceClosed) {
  // A button over the whole screen, as a menu under the ad would have.
  GameObject& canvas = h.object("Canvas");
  canvas.addComponent<RectTransform>();
  canvas.addComponent<Canvas>();
  GameObject& whole = h.object("Whole", &canvas);
  auto& rt = whole.addComponent<RectTransform>();
  // Anchors from 0 to 1 on both axes stretch the button with the canvas, so a tap at any point
  // would hit it if the input got through.
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  whole.addComponent<Image>();
  int taps = 0;
  whole.addComponent<Button>().clicked.add([&] { ++taps; });
  auto& counter = h.object("Game").addComponent<ClickCounter>();
  frames(1);

  const Vector2 close = AdOverlay::closeRect({1280, 720}).center();
  // The first tap opens the ad's target but does not close the ad; the second, on the close
  // control, does. Neither may show up in taps or in downs, which cover the UI path and the
  // polling path.
  tapAt({640, 400});
  frames(25);  // past the 2 s close delay
  tapAt(close);
  EXPECT_EQ(sim->showing(), nullptr);
  EXPECT_EQ(taps, 0) << "the taps on the ad never reach the menu under it";
  EXPECT_EQ(counter.downs, 0);
  auto names = rec.names();
  EXPECT_NE(std::find(names.begin(), names.end(), "leaving"), names.end()) << "the ad got the first tap";

  // Runs a frame with the ad gone before tapping again, so the next press is not part of the
  // closing one.
  frames(1);
  tapAt({640, 400});
  EXPECT_EQ(taps, 1) << "once the ad is gone the menu is the player's again";
  EXPECT_EQ(counter.downs, 1);
}

TEST_F(AdOverlayTest, ALoadedBannerIsDrawnAcrossTheTopUntilHiddenAndCoveredByAShownAd) {
  frames(25);
  // The interstitial from SetUp must go first, since it would cover the banner and be the first
  // thing drawn.
  ASSERT_TRUE(sim->closeShowing());
  frames(1);
  auto banner = ads().createBannerView("banner-unit", AdSize::smartBanner(), AdPosition::Top);
  banner->load(AdRequest());
  frames(6);
  painter.clear();
  frames(1);
  ASSERT_FALSE(painter.calls().empty());
  EXPECT_EQ(painter.calls().front().rect, (Rect{0, 0, 1280, 50})) << "full width, at the top";
  EXPECT_TRUE(drewText("Ad"));
  EXPECT_EQ(screen->insetTop(), 50) << "the UI lays out below it";

  banner->hide();
  painter.clear();
  frames(1);
  EXPECT_TRUE(painter.calls().empty());
  // The reserved strip goes away with the banner: hiding it takes the top inset from 50 back to 0.
  EXPECT_EQ(screen->insetTop(), 0) << "and has the whole screen again";

  banner->show();
  // The earlier show used the interstitial up, so it is loaded again before it can cover the
  // banner.
  ad->load(AdRequest());
  frames(8);
  ASSERT_TRUE(ad->show());
  painter.clear();
  frames(1);
  ASSERT_GT(painter.calls().size(), 1u);
  bool coveredAfterBanner = false;
  // Starts at 1 because call 0 is what was drawn first. A full-window rectangle found after it was
  // painted later and so lies on top.
  for (size_t i = 1; i < painter.calls().size(); ++i)
    coveredAfterBanner = coveredAfterBanner || painter.calls()[i].rect == Rect{0, 0, 1280, 720};
  EXPECT_TRUE(coveredAfterBanner) << "the shown ad draws over the banner";
}

TEST_F(AdOverlayTest, ATapOnTheBannerOpensItsPageAndATapBelowItDoesNot) {
  frames(25);
  ASSERT_TRUE(sim->closeShowing());
  frames(2);
  auto banner = ads().createBannerView("banner-unit", AdSize::smartBanner(), AdPosition::Top);
  rec.watch(*banner);
  banner->load(AdRequest());
  frames(6);

  // The strip covers y from 0 to 50, so 80 misses it and 25 hits it.
  tapAt({640, 80});  // just under the 50-pixel strip
  EXPECT_EQ(sim->showing(), nullptr) << "the screen under the banner is the game's";

  tapAt({640, 25});
  ASSERT_NE(sim->showing(), nullptr);
  EXPECT_EQ(sim->showing()->kind, AdPresentation::Kind::BannerPage);
  EXPECT_TRUE(h.input().isHeld()) << "the page takes the input like any shown ad";
  auto names = rec.names();
  EXPECT_NE(std::find(names.begin(), names.end(), "opening"), names.end());
}

// Where a banner is drawn, and the strip along the top or bottom edge it keeps from the UI.
TEST(AdOverlayBannerRectTest, SmartBannersSuitTheScreenAndFixedOnesKeepTheirSize) {
  struct Case {
    AdSize size;
    AdPosition position;
    Vector2 screen;
    Rect expected;
    float insetTop, insetBottom;
  };
  // Smart banners take the full width and a height that depends on the screen's: 32 for 400, 50
  // for 720, 90 for 1080. At the bottom, y is 1080 - 90 = 990. The fixed size stays 320 by 50:
  // centred on 800 it starts at (800 - 320) / 2 = 240, and at the bottom right at 480, 430. A
  // centred banner touches no edge and so reserves no inset.
  const Case cases[] = {
      {AdSize::smartBanner(), AdPosition::Top, {1280, 720}, {0, 0, 1280, 50}, 50, 0},
      {AdSize::smartBanner(), AdPosition::Top, {800, 400}, {0, 0, 800, 32}, 32, 0},
      {AdSize::smartBanner(), AdPosition::Bottom, {1920, 1080}, {0, 990, 1920, 90}, 0, 90},
      {AdSize::banner(), AdPosition::Top, {800, 480}, {240, 0, 320, 50}, 50, 0},
      {AdSize::banner(), AdPosition::BottomRight, {800, 480}, {480, 430, 320, 50}, 0, 50},
      {AdSize::banner(), AdPosition::Center, {800, 480}, {240, 215, 320, 50}, 0, 0},
  };
  quench::testing::Harness h;
  AdSimulator sim(h.world());
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y);
    // The banner is neither loaded nor shown, as both functions work from its size and position
    // and the screen given.
    auto banner = sim.mobileAds().createBannerView("unit", c.size, c.position);
    EXPECT_EQ(AdOverlay::bannerRect(*banner, c.screen), c.expected);
    const AdOverlay::Insets in = AdOverlay::bannerInsets({banner.get()}, c.screen);
    EXPECT_EQ(in.top, c.insetTop);
    EXPECT_EQ(in.bottom, c.insetBottom);
  }
}

}  // namespace
}  // namespace quench::adnet
