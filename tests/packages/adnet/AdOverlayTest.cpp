#include "packages/adnet/AdOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/RecordingPainter.h"
#include "engine/screen/Screen.h"
#include "tests/packages/adnet/AdRecorder.h"

namespace quench::adnet {
namespace {

class AdOverlayTest : public testing::AdTest {
 protected:
  void SetUp() override {
    start();
    screen = &h.world().addSystem<Screen>();
    screen->setSize(1280, 720);
    screen->setPainter(&painter);
    h.world().addSystem<AdOverlay>();
    ads().initialize("app-id");
    ad = ads().createInterstitial("interstitial-unit");
    rec.watch(*ad);
    ad->load(AdRequest());
    frames(8);
    ASSERT_TRUE(ad->show());
    frames(1);
  }
  void tapAt(Vector2 topLeftPixels) {
    h.input().setMousePosition({topLeftPixels.x, 720 - topLeftPixels.y});
    h.input().setMouseButton(0, true);
    frames(1);
    h.input().setMouseButton(0, false);
    frames(1);
  }
  bool drewText(const std::string& t) {
    auto texts = painter.texts();
    return std::find(texts.begin(), texts.end(), t) != texts.end();
  }
  RecordingPainter painter{{1280, 720}};
  Screen* screen = nullptr;
  std::shared_ptr<InterstitialAd> ad;
};

TEST_F(AdOverlayTest, CoversTheScreenAndClosesOnlyFromTheCloseControlOnceItIsThere) {
  painter.clear();
  frames(1);
  ASSERT_FALSE(painter.calls().empty());
  EXPECT_EQ(painter.calls().front().rect, (Rect{0, 0, 1280, 720})) << "the ad covers the whole window";
  EXPECT_FALSE(drewText("X")) << "no close control before the close delay";
  const Vector2 close = AdOverlay::closeRect({1280, 720}).center();
  tapAt(close);
  EXPECT_NE(sim->showing(), nullptr) << "too early to close";
  frames(25);  // past the 2 s close delay
  painter.clear();
  frames(1);
  EXPECT_TRUE(drewText("X"));
  tapAt(close);
  EXPECT_EQ(sim->showing(), nullptr);
  frames(2);
  EXPECT_EQ(rec.names().back(), "closed");
  painter.clear();
  frames(1);
  EXPECT_TRUE(painter.calls().empty()) << "nothing drawn once closed";
}

TEST_F(AdOverlayTest, ATapOnTheAdLeavesTheApplication) {
  tapAt({640, 400});
  frames(2);
  auto names = rec.names();
  EXPECT_NE(std::find(names.begin(), names.end(), "leaving"), names.end());
}

}  // namespace
}  // namespace quench::adnet
