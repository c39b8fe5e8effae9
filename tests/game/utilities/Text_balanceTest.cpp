/*
 * Checks that a text laid out for 1280 x 720 is fitted to the current screen in one frame: the x
 * offset by width, the y offset and font size by height.
 */
#include "game/utilities/Text_balance.h"

#include <gtest/gtest.h>

#include "engine/gui/GuiText.h"
#include "engine/screen/Screen.h"
#include "tests/support/Harness.h"

namespace quench::game {
namespace {

TEST(TextBalanceTest, OffsetByWidthAndHeightFontByHeightTruncated) {
  struct Case {
    int width, height;
    Vector2 offset;
    int fontSize;
  };
  // 800 x 480 gives the factors 800 / 1280 = 0.625 and 480 / 720 = 2/3, so the offset 100 becomes
  // 62.5 and 50 becomes 33.33.
  const Case cases[] = {
      {1280, 720, {100, 50}, 20},
      {1920, 1080, {150, 75}, 30},
      {800, 480, {62.5f, 100.0f / 3.0f}, 13},  // 20 / 1.5 = 13.33
      {2560, 720, {200, 50}, 20},              // a wide screen does not grow the font
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    testing::Harness h;
    h.world().addSystem<Screen>().setSize(c.width, c.height);
    GameObject& g = h.object("Score");
    auto& text = g.addComponent<GuiText>();
    text.pixelOffset = {100, 50};
    text.fontSize = 20;
    g.addComponent<Text_balance>();
    h.frames(1);
    EXPECT_FLOAT_EQ(text.pixelOffset.x, c.offset.x);
    EXPECT_FLOAT_EQ(text.pixelOffset.y, c.offset.y);
    EXPECT_EQ(text.fontSize, c.fontSize);
  }
}

}  // namespace
}  // namespace quench::game
