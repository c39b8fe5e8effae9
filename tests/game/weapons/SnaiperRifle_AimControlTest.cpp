/*
 * Checks where the scope picture and its two black side bars go, and that they are drawn in the
 * GUI pass. The layout is a static function of screen size, tested by itself; the drawing test
 * then compares the recorded draw calls with that same layout. A painter that records calls stands
 * in for the screen, so texture, rectangle and colour of each draw can be inspected in order.
 */
#include "game/weapons/SnaiperRifle_AimControl.h"

#include <gtest/gtest.h>

#include "engine/gui/Gui.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/RecordingPainter.h"
#include "engine/screen/Screen.h"
#include "tests/support/Harness.h"

namespace quench::game {
namespace {

TEST(SnaiperRifle_AimControlTest, TheScopeIsAScreenHighSquareInTheMiddleWithBarsBeside) {
  struct Case {
    int w, h;
    Rect scope, left, right;
  };
  const Case cases[] = {
      {1920, 1080, {420, 0, 1080, 1080}, {0, 0, 420, 1080}, {1500, 0, 1920, 1080}},
      {1280, 720, {280, 0, 720, 720}, {0, 0, 280, 720}, {1000, 0, 1280, 720}},
      // Odd sizes: the halves are rounded down (400 and 240).
      {801, 481, {160, 0, 481, 481}, {0, 0, 160, 481}, {640, 0, 801, 481}},
  };
  // For 1920x1080 the square starts at 960 - 540 = 420 and the right bar at 960 + 540 = 1500. At
  // 801x481 the square spans 160 to 641 while the bar starts at 640, so they overlap by one pixel
  // instead of leaving a gap.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const auto r = SnaiperRifle_AimControl::layout(c.w, c.h);
    EXPECT_EQ(r[0], c.scope);
    EXPECT_EQ(r[1], c.left);
    EXPECT_EQ(r[2], c.right);
  }
}

// Draws before the scope in the same pass and leaves the GUI colour see-through, as a fading
// overlay does.
class FadedDrawer : public Behaviour {
 public:
  void onGUI() override {
    // Alpha 0 stays set for whoever draws next, so the scope has to set its own colour to be seen.
    if (Gui* gui = Gui::of(world())) gui->setColor(Color{0, 0, 0, 0});
  }
};

TEST(SnaiperRifle_AimControlTest, DrawsInTheGuiPassOnlyWhileEnabledWhateverColourWasLeftBefore) {
  testing::Harness h;
  RecordingPainter painter{{1920, 1080}};
  Screen& screen = h.world().addSystem<Screen>();
  screen.setSize(1920, 1080);
  screen.setPainter(&painter);
  h.world().addSystem<GuiSystem>();
  auto scope = std::make_shared<Texture>();
  auto black = std::make_shared<Texture>();
  h.object("Overlay").addComponent<FadedDrawer>();
  auto& overlay = h.object("Rifle").addComponent<SnaiperRifle_AimControl>();
  overlay.CrossFire = scope;
  overlay.CrossFireBlack = black;
  h.frames(1);
  // Stops the test here if the number is wrong, as the loop below indexes three calls.
  ASSERT_EQ(painter.calls().size(), 3u);
  const Texture* order[] = {scope.get(), black.get(), black.get()};
  const auto rects = SnaiperRifle_AimControl::layout(1920, 1080);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(painter.calls()[i].texture, order[i]);
    EXPECT_EQ(painter.calls()[i].rect, rects[i]);
    EXPECT_EQ(painter.calls()[i].color, Color::white()) << "drawn opaque";
  }
  overlay.setEnabled(false);
  // The recorder keeps its calls until cleared, so the three from the enabled frame have to go
  // first.
  painter.clear();
  h.frames(1);
  EXPECT_TRUE(painter.calls().empty());
}

}  // namespace
}  // namespace quench::game
