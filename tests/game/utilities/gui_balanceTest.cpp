/*
 * Checks that a picture's inset rectangle, designed for 1280 x 720, is fitted to the screen, with
 * x and width following the screen's width and y and height its height, and that fitting it again
 * does not compound.
 */
#include "game/utilities/gui_balance.h"

#include <gtest/gtest.h>

#include "engine/gui/GuiTexture.h"
#include "engine/screen/Screen.h"
#include "tests/support/Harness.h"

namespace quench::game {
namespace {

TEST(GuiBalanceTest, TheDesignedRectangleFollowsTheScreen) {
  struct Case {
    int width, height;
    Rect expected;
  };
  // 800 x 480 scales by 0.625 across and 2/3 down: the width 200 becomes 125 and the height 80
  // becomes 53.33.
  const Case cases[] = {
      {1280, 720, {100, 50, 200, 80}},
      {1920, 1080, {150, 75, 300, 120}},
      {800, 480, {62.5f, 100.0f / 3.0f, 125, 160.0f / 3.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    testing::Harness h;
    h.world().addSystem<Screen>().setSize(c.width, c.height);
    GameObject& g = h.object("Badge");
    auto& picture = g.addComponent<GuiTexture>();
    picture.pixelInsetPosition = {100, 50};
    picture.pixelInsetSize = {200, 80};
    auto& balance = g.addComponent<gui_balance>();
    h.frames(1);
    EXPECT_FLOAT_EQ(picture.pixelInsetPosition.x, c.expected.x);
    EXPECT_FLOAT_EQ(picture.pixelInsetPosition.y, c.expected.y);
    EXPECT_FLOAT_EQ(picture.pixelInsetSize.x, c.expected.width);
    EXPECT_FLOAT_EQ(picture.pixelInsetSize.y, c.expected.height);
    // At 1920 x 1080, scaling the already scaled width would give 300 * 1.5 = 450 instead of 300.
    balance.Balans();  // again: the same result from the stored design values
    EXPECT_FLOAT_EQ(picture.pixelInsetSize.x, c.expected.width);
  }
}

}  // namespace
}  // namespace quench::game
