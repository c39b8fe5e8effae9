/*
 * Runs frames with a painter that records instead of drawing, then checks the recorded calls.
 * Tests create canvases, legacy texts and pictures, or hand drawing code to a GuiDrawer, and then
 * call frame(), which returns the calls of that one frame. Position in the list is drawing order,
 * so a later entry lies over an earlier one. The last test leaves the painter out and checks that
 * GUI calls are still counted.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/gui/Gui.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/GuiTexture.h"
#include "engine/render/RecordingPainter.h"
#include "engine/screen/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/Harness.h"

namespace quench::testing {
namespace {

// Runs a test's drawing code in its GUI pass.
class GuiDrawer : public Behaviour {
 public:
  std::function<void(Gui&)> draw;
  void onGUI() override {
    // Does nothing when the world has no Gui or no code was given; calling an empty std::function
    // would throw.
    if (Gui* gui = Gui::of(world()); gui && draw) draw(*gui);
  }
};

class GuiTest : public ::testing::Test {
 protected:
  // The members below are initialised before this body runs, so the screen and the texture already
  // exist here.
  GuiTest() {
    screen.setPainter(&painter);
    texture->width = texture->height = 8;
  }

  // Makes a new object on each call, so a test can have several drawers in one pass. The code runs
  // later, inside frame(), so whatever it captures by reference must still be alive then.
  GuiDrawer& drawer(std::function<void(Gui&)> fn) {
    auto& d = h.object("Drawer").addComponent<GuiDrawer>();
    d.draw = std::move(fn);
    return d;
  }
  // Clearing first keeps earlier frames out of the list. The result is a copy, so a later frame
  // does not alter calls a test still holds.
  std::vector<RecordingPainter::Call> frame() {
    painter.clear();
    h.frames(1);
    return painter.calls();
  }

  Harness h;
  RecordingPainter painter;
  Screen& screen = h.world().addSystem<Screen>();
  // In the game's order: the legacy screen elements under the canvases.
  GuiSystem& guiSystem = h.world().addSystem<GuiSystem>();
  // Members are initialised in the order they are declared, so moving this above guiSystem would
  // add the two systems in the opposite order.
  UiSystem& ui = h.world().addSystem<UiSystem>();
  AssetRef<Texture> texture = std::make_shared<Texture>();
};

TEST_F(GuiTest, ThePassDrawsOverTheCanvasesWithTheCurrentColour) {
  GameObject& canvas = h.object("Canvas");
  canvas.addComponent<Canvas>();
  h.object("Panel", &canvas).addComponent<RectTransform>();
  canvas.transform().child(0)->gameObject().addComponent<Image>();
  drawer([&](Gui& gui) {
    gui.drawTexture({10, 20, 30, 40}, texture, Color(1, 1, 1, 0.5f));
    gui.setColor(Color(1, 0, 0, 1));
    gui.label({0, 0, 100, 20}, "Health 100");
  });
  auto calls = frame();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, RecordingPainter::Kind::Image) << "the canvas first";
  EXPECT_EQ(calls[0].texture, nullptr);
  EXPECT_EQ(calls[1].rect, (Rect{10, 20, 30, 40})) << "GUI rectangles are top-left pixels, passed as they are";
  EXPECT_EQ(calls[1].texture, texture.get());
  EXPECT_EQ(calls[1].color, Color(1, 1, 1, 0.5f));
  EXPECT_EQ(calls[2].text, "Health 100");
  EXPECT_EQ(calls[2].color, Color(1, 0, 0, 1)) << "white text tinted by the colour set before it";
  // The picture is drawn before setColor runs, so red left over from the first pass would show up
  // here.
  EXPECT_EQ(frame()[1].color, Color(1, 1, 1, 0.5f)) << "the colour is reset at each pass";
}

TEST_F(GuiTest, LegacyScreenTextsLieUnderTheCanvasesAndThePassDrawsOverBoth) {
  // A loading screen or dialog on a canvas must cover the HUD's legacy texts.
  h.object("Heat").addComponent<GuiText>().text = "100";
  GameObject& canvas = h.object("Canvas");
  canvas.addComponent<Canvas>();
  h.object("Cover", &canvas).addComponent<RectTransform>();
  canvas.transform().child(0)->gameObject().addComponent<Image>();
  drawer([](Gui& gui) { gui.label({0, 0, 100, 20}, "over"); });
  auto calls = frame();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].text, "100") << "the legacy text first";
  EXPECT_EQ(calls[1].kind, RecordingPainter::Kind::Image) << "the canvas over it";
  EXPECT_EQ(calls[2].text, "over") << "the GUI pass over both";
}

TEST_F(GuiTest, ASkinSetInThePassHoldsForWhatIsDrawnAfterItInThatPass) {
  auto skin = std::make_shared<GuiSkin>();
  skin->fontSize = 30;
  skin->textColor = Color(0, 1, 0, 1);
  skin->boxBackground = texture;
  // Created before the drawer below and run before it in the pass, which is why the skin already
  // applies to that drawer's label and box.
  GuiDrawer& setter = drawer([&](Gui& gui) { gui.setSkin(skin); });
  drawer([&](Gui& gui) {
    gui.label({0, 0, 100, 40}, "Paused");
    gui.box({0, 50, 100, 40}, "Menu");
  });
  auto calls = frame();
  // The label makes one call and the box two: its background, then its text.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].sizePx, 30);
  EXPECT_EQ(calls[0].color, Color(0, 1, 0, 1));
  EXPECT_EQ(calls[0].align, TextAlign::UpperLeft);
  EXPECT_EQ(calls[1].texture, texture.get()) << "the skin's box background";
  EXPECT_EQ(calls[2].align, TextAlign::UpperCenter);

  // Takes away the only call to setSkin. The next frame must fall back to the default look, so a
  // skin does not last beyond the pass that set it.
  setter.setEnabled(false);
  calls = frame();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].sizePx, 16) << "without the skin, the default";
  EXPECT_EQ(calls[1].texture, nullptr);
}

TEST_F(GuiTest, ScreenPicturesAreInFractionsOfTheScreenPlusTheirInset) {
  GameObject& go = h.object("Crosshair");
  go.transform().setPosition({0.5f, 0.5f, 1});
  // A scale of zero takes no share of the screen, so the picture's size comes from the pixel inset
  // alone.
  go.transform().setLocalScale({0, 0, 1});
  auto& pic = go.addComponent<GuiTexture>();
  pic.texture = texture;
  pic.pixelInsetPosition = {-50, -25};
  pic.pixelInsetSize = {100, 50};
  GameObject& back = h.object("Backdrop");
  back.transform().setPosition({0, 0, 0});
  auto& full = back.addComponent<GuiTexture>();
  full.texture = texture;  // scale 1: the whole screen

  auto calls = frame();
  ASSERT_EQ(calls.size(), 2u);
  // The backdrop was created second but has z 0 against the crosshair's 1, so z decides the order,
  // not creation.
  EXPECT_EQ(calls[0].rect, (Rect{0, 0, 1280, 720})) << "lower z first";
  // The middle of 1280x720 is (640, 360), and the inset moves the corner by 50 and 25 to (590,
  // 335). At 800x600 the same sum gives 400 - 50 = 350 and 300 - 25 = 275.
  EXPECT_EQ(calls[1].rect, (Rect{590, 335, 100, 50}));
  screen.setSize(800, 600);
  EXPECT_EQ(frame()[1].rect, (Rect{350, 275, 100, 50}));

  // A banner's strip along the top: the pictures keep to what is left, as the canvases do.
  screen.setInsets(100, 0);
  calls = frame();
  // The top 100 pixels are taken, leaving 500 of the 600. The crosshair's centre moves to 100 +
  // 250 = 350, and its top edge to 325.
  EXPECT_EQ(calls[0].rect, (Rect{0, 100, 800, 500}));
  EXPECT_EQ(calls[1].rect, (Rect{350, 325, 100, 50}));
}

TEST_F(GuiTest, ScreenTextsSitByTheirAnchor) {
  GameObject& go = h.object("Ammo");
  go.transform().setPosition({0.5f, 0.5f, 0});
  auto& t = go.addComponent<GuiText>();
  t.text = "abcd";  // 40x20 at 20 px with the recording painter's measure
  t.fontSize = 20;
  t.pixelOffset = {10, 0};
  // The anchor point is the screen's middle plus the offset, (650, 360). UpperLeft puts the text's
  // corner there, MiddleCenter moves it back by half the size (20, 10), and LowerRight by all of
  // it (40, 20).
  const std::pair<TextAlign, Rect> cases[] = {
      {TextAlign::UpperLeft, {650, 360, 40, 20}},
      {TextAlign::MiddleCenter, {630, 350, 40, 20}},
      {TextAlign::LowerRight, {610, 340, 40, 20}},
  };
  for (auto [anchor, rect] : cases) {
    t.anchor = anchor;
    auto calls = frame();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rect, rect) << static_cast<int>(anchor);
    EXPECT_EQ(calls[0].align, anchor);
  }
}

TEST(GuiHeadless, CallsWithoutAPainterAreCountedAndDrawNothing) {
  Harness h;
  GuiSystem& gui = h.world().addSystem<GuiSystem>();
  auto& d = h.object("Drawer").addComponent<GuiDrawer>();
  d.draw = [](Gui& g) {
    g.box({0, 0, 10, 10}, "x");
    g.label({0, 0, 10, 10}, "y");
    g.drawTexture({0, 0, 10, 10}, nullptr);
  };
  h.object("Text").addComponent<GuiText>().text = "z";
  h.frames(2);
  // Two frames ran, yet the count is that of one pass. The box counts once, and the legacy text is
  // not among the calls.
  EXPECT_EQ(gui.gui().callCount(), 3u);
  // This test adds no Screen of its own, and the size still reads as 1280x720.
  EXPECT_EQ(gui.gui().screenWidth(), 1280);
  EXPECT_EQ(gui.gui().screenHeight(), 720);
  EXPECT_FALSE(h.log().hasErrors());
}

}  // namespace
}  // namespace quench::testing
