/*
 * Checks how pointers, the mouse, keys and named buttons are turned into presses, taps and a
 * selection. A test lays out canvases, feeds raw input, runs frames and then reads the probe's
 * calls, the input axes or the event system's selected object. Input has to stay set across a
 * frame to be noticed as held, so the frame counts between steps are part of each test. Positions
 * are in screen pixels with y up, on canvases that may overlap.
 */
#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "tests/engine/ui/UiFixture.h"

namespace quench::testing {
namespace {

class EventSystemTest : public UiFixture {
 protected:
  // probeObject is declared before probe and so is built first, which the second initialiser
  // relies on.
  EventSystemTest() : probeObject(h.object("Probe")), probe(probeObject.addComponent<UiProbe>()) {}
  GameObject& probeObject;
  UiProbe& probe;
};

TEST_F(EventSystemTest, TwoFingersHoldAStickAndAFireButtonAtOnce) {
  GameObject& controls = canvas("Controls");
  // The area is 300x300 around (200, 200), so it spans 50 to 350 both ways, and each stick
  // position used below falls inside it. The fire button at (1100, 200) is far away, so each
  // finger has one clear target.
  GameObject& stickArea = element("Stick", controls, {0, 0}, {200, 200}, {300, 300});
  stickArea.addComponent<Image>();
  Joystick& stick = stickArea.addComponent<Joystick>();
  stick.radius = 100;
  stick.handle = element("Knob", stickArea, {0.5f, 0.5f}, {0, 0}, {60, 60}).getComponent<RectTransform>();
  Button& fire = button("Fire", controls, {1100, 200}, {150, 150});
  bind(fire.onPressed, probeObject, "FireOn");
  bind(fire.onReleased, probeObject, "FireOff");

  // Finger 1 pushes the stick fully right and half up; finger 2 holds fire.
  h.input().setPointer(1, {200 + 100, 200 + 50}, true);
  h.input().setPointer(2, {1100, 200}, true);
  h.frames(2);  // the axes fed in one frame are read from the next
  // The finger is (100, 50) from the stick's centre, which over a radius of 100 gives (1, 0.5).
  // Its length is sqrt(1.25), about 1.118, which is over 1, so both parts are divided by it: about
  // 0.894 and 0.447. Scaling both keeps the direction, where clamping each axis alone would not.
  EXPECT_NEAR(h.input().getAxis("Horizontal"), 1 / std::sqrt(1.25f), 1e-4f) << "held to the unit circle";
  EXPECT_NEAR(h.input().getAxis("Vertical"), 0.5f / std::sqrt(1.25f), 1e-4f);
  EXPECT_TRUE(stick.isHeld());
  EXPECT_TRUE(fire.isPressed());
  EXPECT_EQ(probe.calls, std::vector<std::string>{"FireOn()"});
  EXPECT_TRUE(ui.events().isPointerOverUi(1));

  // The stick finger slides left while fire stays held; the knob follows it.
  h.input().setPointer(1, {200 - 50, 200}, true);
  h.frames(2);
  // Now the finger is 50 left of the centre: -50 / 100 = -0.5. That lies within the radius, so
  // nothing is scaled and the knob sits exactly under the finger.
  EXPECT_NEAR(h.input().getAxis("Horizontal"), -0.5f, 1e-4f);
  EXPECT_NEAR(h.input().getAxis("Vertical"), 0, 1e-4f);
  EXPECT_EQ(stick.handle->anchoredPosition, (Vector2{-50, 0}));
  EXPECT_TRUE(fire.isPressed());

  // Finger 2 lifts while finger 1 is left as it was, so presses must be tracked per pointer id.
  h.input().setPointer(2, {1100, 200}, false);
  h.frames(1);
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"FireOn()", "FireOff()"}));
  EXPECT_TRUE(stick.isHeld()) << "lifting one finger leaves the other alone";

  h.input().setPointer(1, {150, 200}, false);
  // Two frames again, since the axes are read one frame after they are fed. Letting go has to put
  // them back to exactly 0 and the knob back to the middle, or the player would keep moving.
  h.frames(2);
  EXPECT_FALSE(stick.isHeld());
  EXPECT_EQ(h.input().getAxis("Horizontal"), 0);
  EXPECT_EQ(stick.handle->anchoredPosition, (Vector2{0, 0}));
}

// The sorting orders of two canvases, given in the order they are created, and the button expected
// to win.
struct Overlap {
  int firstOrder, secondOrder;
  const char* expected;
};

class TopmostControl : public EventSystemTest, public ::testing::WithParamInterface<Overlap> {};

TEST_P(TopmostControl, GetsTheTap) {
  GameObject& a = canvas("A", GetParam().firstOrder);
  GameObject& b = canvas("B", GetParam().secondOrder);
  // The two buttons share one position, so only the canvases decide. The variable names follow the
  // order of creation, not the outcome: with orders 5 and 0 the button called under is the one on
  // top.
  Button& under = button("First", a, {640, 360});
  Button& over = button("Second", b, {640, 360});
  bind(under.onClick, probeObject, "WithString");
  under.onClick.stringArg = "first";
  bind(over.onClick, probeObject, "WithString");
  over.onClick.stringArg = "second";
  tapAt({640, 360});
  EXPECT_EQ(probe.calls, std::vector<std::string>{std::string("WithString(") + GetParam().expected + ")"});
}

INSTANTIATE_TEST_SUITE_P(Sorting, TopmostControl,
                         ::testing::Values(Overlap{0, 0, "second"},   // later in the hierarchy is on top
                                           Overlap{5, 0, "first"},    // higher sorting order wins
                                           Overlap{-1, 3, "second"}));

TEST_F(EventSystemTest, OnlyRaycastTargetsOfEnabledCanvasesCatchPointers) {
  GameObject& below = canvas("Below");
  Button& play = button("Play", below, {640, 360});
  bind(play.onClick, probeObject, "Hit");
  GameObject& above = canvas("Above", 1);
  // The veil is as large as the 1280x720 screen and its canvas sorts above the button's, so a tap
  // anywhere meets it first.
  GameObject& veil = element("Veil", above, {0.5f, 0.5f}, {0, 0}, {1280, 720});
  Image& veilImage = veil.addComponent<Image>();

  tapAt({640, 360});
  EXPECT_TRUE(probe.calls.empty()) << "a panel over the button blocks it";
  veilImage.raycastTarget = false;
  tapAt({640, 360});
  EXPECT_EQ(probe.calls.size(), 1u) << "a picture that is not a raycast target lets the finger through";
  // Blocking is switched back on so that the disabled canvas is the one thing that can let the
  // next tap through.
  veilImage.raycastTarget = true;
  above.getComponent<Canvas>()->setEnabled(false);
  tapAt({640, 360});
  EXPECT_EQ(probe.calls.size(), 2u) << "a disabled canvas neither draws nor blocks";
}

TEST_F(EventSystemTest, TheMouseTapsLikeAFinger) {
  GameObject& root = canvas("Canvas");
  Button& play = button("Play", root, {100, 100});
  bind(play.onClick, probeObject, "Hit");
  h.input().setMousePosition({100, 100});
  h.input().setMouseButton(0, true);
  h.frames(1);
  EXPECT_TRUE(play.isPressed());
  h.input().setMouseButton(0, false);
  h.frames(1);
  EXPECT_EQ(probe.calls, std::vector<std::string>{"Hit()"});
  // The cursor still rests on the button, but with the mouse button up it no longer counts as
  // being over the UI.
  EXPECT_FALSE(ui.events().isPointerOverUi(EventSystem::kMousePointer));
}

TEST_F(EventSystemTest, AFingerAlsoReportedAsTheMouseTapsOnce) {
  GameObject& root = canvas("Canvas");
  Button& play = button("Play", root, {100, 100});
  bind(play.onClick, probeObject, "Hit");
  // What the platform feeds for one finger: a pointer, and the mouse for code that reads it.
  h.input().setPointer(0, {100, 100}, true);
  h.input().setMousePosition({100, 100});
  h.input().setMouseButton(0, true);
  h.frames(1);
  h.input().setPointer(0, {100, 100}, false);
  h.input().setMouseButton(0, false);
  // The second frame gives a late tap from the mouse the chance to show up, which would make two
  // calls out of one finger.
  h.frames(2);
  EXPECT_EQ(probe.calls, std::vector<std::string>{"Hit()"});
  // A finger down and up within one frame shows only as the mouse's tap; it still counts.
  h.input().setPointer(0, {100, 100}, true);
  h.input().setMouseButton(0, true);
  // No frame has run since the finger went down, so the pointer's final state looks as if nothing
  // happened. The press has to be recovered from the mouse button, and the list grows by one tap,
  // not two.
  h.input().setPointer(0, {100, 100}, false);
  h.input().setMouseButton(0, false);
  h.frames(2);
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"Hit()", "Hit()"}));
}

TEST_F(EventSystemTest, KeysMoveTheSelectionBetweenUsableButtonsAndEnterTapsIt) {
  GameObject& menu = canvas("Menu");
  // A column of three, a fourth right of the middle one, and a locked one below the column.
  Button& top = button("Top", menu, {640, 500});
  Button& middle = button("Middle", menu, {640, 360});
  Button& bottom = button("Bottom", menu, {640, 220});
  Button& side = button("Side", menu, {900, 360});
  Button& locked = button("Locked", menu, {640, 80});
  // Set before any key is pressed, so that the selection has to skip this button from the start.
  locked.interactable = false;
  const char* names[] = {"Top", "Middle", "Bottom", "Side", "Locked"};
  Button* all[] = {&top, &middle, &bottom, &side, &locked};
  for (int i = 0; i < 5; ++i) {
    bind(all[i]->onClick, probeObject, "WithString");
    // All five buttons call the same method, so each passes its own name to show which one was
    // tapped.
    all[i]->onClick.stringArg = names[i];
  }
  // Reads the selection afresh at each call and turns a null selection into "none", so the checks
  // can compare plain strings.
  auto selected = [&]() -> std::string {
    GameObject* s = ui.events().currentSelected();
    return s ? s->name() : "none";
  };

  EXPECT_EQ(selected(), "none");
  pressKey(Key::Down);
  EXPECT_EQ(selected(), "Top") << "the first move selects the first button";
  EXPECT_TRUE(top.isSelected());
  pressKey(Key::Down);
  EXPECT_EQ(selected(), "Middle");
  pressKey(Key::Right);
  EXPECT_EQ(selected(), "Side");
  EXPECT_FALSE(middle.isSelected());
  // Left goes from Side back to Middle, and Down then reaches Bottom; the check after both would
  // fail if either move went astray.
  pressKey(Key::Left);
  pressKey(Key::Down);
  EXPECT_EQ(selected(), "Bottom");
  pressKey(Key::Down);
  EXPECT_EQ(selected(), "Bottom") << "a button that is not interactable cannot be selected";
  pressKey(Key::Tab);
  // Bottom was created third and Side fourth, so Tab goes to Side even though it lies up and to
  // the right.
  EXPECT_EQ(selected(), "Side") << "tab follows the drawing order";
  // Shift has to be down while the Tab press is processed and released afterwards, or it would
  // also apply to later keys.
  h.input().setKey(Key::LeftShift, true);
  pressKey(Key::Tab);
  h.input().setKey(Key::LeftShift, false);
  EXPECT_EQ(selected(), "Bottom");

  pressKey(Key::Enter);
  // The same moves through named buttons instead of keys. Enter has just tapped Bottom; Navigate
  // Up then selects Middle, and Submit taps that, which gives the two calls in this order. Each
  // button stays down for one frame, so its press is seen, and the move is finished before the
  // submit.
  h.input().setButton("Navigate Up", true);
  h.frames(1);
  h.input().setButton("Navigate Up", false);
  h.input().setButton("Submit", true);
  h.frames(1);
  h.input().setButton("Submit", false);
  h.frames(1);
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"WithString(Bottom)", "WithString(Middle)"}));
}

TEST_F(EventSystemTest, TouchingAButtonSelectsItAndTouchingNothingClearsTheSelection) {
  GameObject& menu = canvas("Menu");
  button("Play", menu, {640, 360});
  tapAt({640, 360});
  ASSERT_NE(ui.events().currentSelected(), nullptr);
  EXPECT_EQ(ui.events().currentSelected()->name(), "Play");
  // An empty spot must clear the selection, not leave Play selected for a later Enter.
  tapAt({10, 10});
  EXPECT_EQ(ui.events().currentSelected(), nullptr);
}

}  // namespace
}  // namespace quench::testing
