#include <gtest/gtest.h>

#include "tests/engine/ui/UiFixture.h"

namespace quench::testing {
namespace {

class RectTransformTest : public UiFixture {};

void expectRect(const Rect& r, const Rect& want) {
  EXPECT_NEAR(r.x, want.x, 1e-3f);
  EXPECT_NEAR(r.y, want.y, 1e-3f);
  EXPECT_NEAR(r.width, want.width, 1e-3f);
  EXPECT_NEAR(r.height, want.height, 1e-3f);
}

struct ScaleCase {
  int width, height;
  float match;
  float scale;   // expected pixels per canvas unit
  Rect corner;   // 200x100 pinned 20 units in from the upper-right corner
  Rect bar;      // stretched along the bottom, 20 units of margin each side, 80 tall, 10 up
};

class CanvasScaling : public RectTransformTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaling, AnchoredElementsScaleFromTheReferenceResolution) {
  const ScaleCase& c = GetParam();
  setScreen(c.width, c.height);
  GameObject& root = canvas("Canvas");
  root.getComponent<Canvas>()->matchWidthOrHeight = c.match;

  GameObject& corner = element("Corner", root, {1, 1}, {-20, -20}, {200, 100}, {1, 1});
  auto& bar = *element("Bar", root, {0, 0}, {0, 10}, {-40, 80}, {0.5f, 0}).getComponent<RectTransform>();
  bar.anchorMax = {1, 0};

  EXPECT_NEAR(root.getComponent<Canvas>()->scaleFactorFor(screen.size()), c.scale, 1e-4f);
  expectRect(corner.getComponent<RectTransform>()->pixelRect(), c.corner);
  expectRect(bar.pixelRect(), c.bar);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaling,
    ::testing::Values(
        // The reference itself: canvas units are pixels.
        ScaleCase{1280, 720, 0, 1, {1060, 600, 200, 100}, {20, 10, 1240, 80}},
        // Same aspect, larger: everything 1.5 times, whatever the match.
        ScaleCase{1920, 1080, 0, 1.5f, {1590, 900, 300, 150}, {30, 15, 1860, 120}},
        ScaleCase{1920, 1080, 1, 1.5f, {1590, 900, 300, 150}, {30, 15, 1860, 120}},
        // 800x480 is wider than 16:9. Matching the width scales by 800/1280...
        ScaleCase{800, 480, 0, 0.625f, {662.5f, 405, 125, 62.5f}, {12.5f, 6.25f, 775, 50}},
        // ...the height by 480/720...
        ScaleCase{800, 480, 1, 2.0f / 3.0f, {800 - 40.0f / 3 - 400.0f / 3, 480 - 40.0f / 3 - 200.0f / 3, 400.0f / 3,
                                             200.0f / 3},
                  {40.0f / 3, 20.0f / 3, 800 - 80.0f / 3, 160.0f / 3}},
        // ...and half-way by the geometric mean of the two.
        ScaleCase{800, 480, 0.5f, 0.6454972f,
                  {800 - 0.6454972f * 220, 480 - 0.6454972f * 120, 0.6454972f * 200, 0.6454972f * 100},
                  {0.6454972f * 20, 0.6454972f * 10, 800 - 0.6454972f * 40, 0.6454972f * 80}}));

// A strip kept covered along the top (a banner ad) moves the canvas below it: what is pinned to
// the top edge sits under the strip's lower edge, scaled for the smaller area, and is tapped
// where it is drawn.
TEST_F(RectTransformTest, ACanvasLaysOutInTheSafeAreaBelowACoveredStrip) {
  GameObject& root = canvas("Canvas");
  root.getComponent<Canvas>()->matchWidthOrHeight = 1;
  GameObject& back = element("Back", root, {0, 1}, {20, -20}, {170, 80}, {0, 1});
  back.addComponent<Image>();
  int taps = 0;
  back.addComponent<Button>().clicked.add([&] { ++taps; });
  expectRect(back.getComponent<RectTransform>()->pixelRect(), {20, 620, 170, 80});

  screen.setInsets(72, 0);
  const float s = 648.0f / 720;
  expectRect(back.getComponent<RectTransform>()->pixelRect(), {20 * s, 648 - 20 * s - 80 * s, 170 * s, 80 * s});
  tapAt({40, 720 - 60});  // under the strip, where the button was
  EXPECT_EQ(taps, 0);
  tapAt({40, 648 - 40});
  EXPECT_EQ(taps, 1);

  screen.setInsets(0, 0);
  expectRect(back.getComponent<RectTransform>()->pixelRect(), {20, 620, 170, 80});
}

TEST_F(RectTransformTest, ChildrenAreLaidOutInTheNearestParentRectangle) {
  GameObject& root = canvas("Canvas");
  GameObject& panel = element("Panel", root, {0.5f, 0.5f}, {100, 0}, {400, 200});
  // An object without a RectTransform passes its parent's rectangle through.
  GameObject& group = h.object("Group", &panel);
  GameObject& child = element("Child", group, {0, 0}, {10, 10}, {50, 20}, {0, 0});
  // Panel: centre (740, 360), so its lower-left is (540, 260).
  expectRect(panel.getComponent<RectTransform>()->pixelRect(), {540, 260, 400, 200});
  expectRect(child.getComponent<RectTransform>()->pixelRect(), {550, 270, 50, 20});
  EXPECT_EQ(child.getComponent<RectTransform>()->localPosition(), (Vector2{-190, -90}))
      << "relative to the panel's pivot, its centre";
}

TEST_F(RectTransformTest, LocalScaleScalesAnElementAndItsChildrenAboutThePivot) {
  GameObject& root = canvas("Canvas");
  GameObject& panel = element("Panel", root, {0.5f, 0.5f}, {0, 0}, {200, 100});
  GameObject& child = element("Child", panel, {1, 1}, {-10, -10}, {20, 20}, {1, 1});
  panel.transform().setLocalScale({2, 0.5f, 1});
  expectRect(panel.getComponent<RectTransform>()->pixelRect(), {440, 335, 400, 50});
  // 10 units in from the panel's corner, scaled like the panel.
  expectRect(child.getComponent<RectTransform>()->pixelRect(), {780, 370, 40, 10});
}

}  // namespace
}  // namespace quench::testing
