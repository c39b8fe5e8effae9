/*
 * Drives a button through simulated fingers, direct pointer calls and click(), and checks which
 * described methods of a probe component get called. A binding holds a target object, a component
 * name, a method name and one argument per kind; the probe writes each call as text, so a test
 * compares the list of calls and their order in one step. Finger tests set a pointer and then run
 * frames, because input takes effect as frames run, whereas direct calls act at once. Broken
 * bindings, copied trees and state tints are covered as well.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace quench::testing {
namespace {

class ButtonTest : public UiFixture {
 protected:
  // The members are built in the order they are declared below, not as listed here: root must
  // exist before play is placed on it, and probeObject before the probe is added to it. Keep both
  // when reordering the fields.
  ButtonTest()
      : root(canvas("Canvas")),
        probeObject(h.object("Probe")),
        probe(probeObject.addComponent<UiProbe>()),
        play(button("Play", root, {640, 360}, {200, 80})) {}

  // The button's centre in screen pixels (the canvas is at its reference size).
  static constexpr Vector2 kCentre{640, 360};

  GameObject& root;
  GameObject& probeObject;
  UiProbe& probe;
  Button& play;
};

struct ArgCase {
  const char* method;
  UiCall args;
  const char* expected;
};

// Joins the fixture with a parameter, so each case gets its own canvas, probe and button, and no
// recorded call carries over.
class TapArgument : public ButtonTest, public ::testing::WithParamInterface<ArgCase> {};

TEST_P(TapArgument, AFingerTapCallsTheBoundOperationWithItsArgument) {
  const ArgCase& c = GetParam();
  // Assigning the arguments replaces the whole binding, target and method included, so it has to
  // come before bind. The other way round would wipe out what bind had set.
  play.onClick = c.args;
  bind(play.onClick, probeObject, c.method);
  tapAt(kCentre);
  EXPECT_EQ(probe.calls, std::vector<std::string>{c.expected});
  EXPECT_FALSE(h.log().hasErrors());
}

// Fills just the argument fields; target, component and method stay at their defaults until the
// test binds them.
UiCall withArgs(int i, float f, bool b, std::string s) {
  UiCall c;
  c.intArg = i;
  c.floatArg = f;
  c.boolArg = b;
  c.stringArg = std::move(s);
  return c;
}

// Every argument field is set in every case: the method's parameter decides which is passed.
INSTANTIATE_TEST_SUITE_P(Kinds, TapArgument,
                         ::testing::Values(ArgCase{"Hit", withArgs(7, 0.5f, true, "x"), "Hit()"},
                                           ArgCase{"WithInt", withArgs(7, 0.5f, true, "x"), "WithInt(7)"},
                                           ArgCase{"WithFloat", withArgs(7, 0.5f, true, "x"), "WithFloat(0.500000)"},
                                           ArgCase{"WithBool", withArgs(7, 0.5f, true, "x"), "WithBool(true)"},
                                           ArgCase{"WithBool", withArgs(7, 0.5f, false, "x"), "WithBool(false)"},
                                           ArgCase{"WithString", withArgs(7, 0.5f, true, "Level 3"),
                                                   "WithString(Level 3)"}));

TEST_F(ButtonTest, ScriptTapsGoThroughTheSameBindingsAsFingers) {
  bind(play.onPressed, probeObject, "FireOn");
  bind(play.onReleased, probeObject, "FireOff");
  bind(play.onClick, probeObject, "Hit");
  int raised = 0;
  // A listener added from code sits beside the described onClick binding, and one tap has to reach
  // both, once each.
  play.clicked.add([&] { ++raised; });
  EXPECT_TRUE(play.click());
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"FireOn()", "FireOff()", "Hit()"}));
  EXPECT_EQ(raised, 1);

  // As the script runner reaches it: `press`, `release`, then `click` (down, up, click).
  probe.calls.clear();
  // Going through the base reference shows that the three steps work by virtual call, without
  // knowing that the target is a button.
  PointerTarget& target = play;
  target.pointerDown();
  EXPECT_TRUE(play.isPressed());
  target.pointerUp();
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"FireOn()", "FireOff()"})) << "a release alone is no tap";
  target.pointerDown();
  target.pointerUp();
  target.pointerClick();
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"FireOn()", "FireOff()", "FireOn()", "FireOff()", "Hit()"}));
}

TEST_F(ButtonTest, AButtonThatCannotBeUsedIgnoresFingersScriptsAndHeldPresses) {
  bind(play.onPressed, probeObject, "FireOn");
  bind(play.onClick, probeObject, "Hit");
  // Tries the ways in one after the other: click(), the three separate pointer steps, and a real
  // finger tap. None may reach the probe.
  auto tryAll = [&] {
    EXPECT_FALSE(play.click());
    play.pointerDown();
    play.pointerUp();
    play.pointerClick();
    tapAt(kCentre);
  };
  play.interactable = false;
  tryAll();
  // Each reason is undone before the next is set, so that only one is in force at a time: not
  // interactable, then component disabled, then object inactive. Otherwise an earlier one could
  // hide a failure of a later one.
  play.interactable = true;
  play.setEnabled(false);
  tryAll();
  play.setEnabled(true);
  play.gameObject().setActive(false);
  tryAll();
  EXPECT_TRUE(probe.calls.empty());
}

TEST_F(ButtonTest, AHeldButtonCallsPressedOnceAndReleasedWhenLetGo) {
  bind(play.onPressed, probeObject, "FireOn");
  bind(play.onReleased, probeObject, "FireOff");
  h.input().setPointer(3, kCentre, true);
  // Ten frames with the finger down must still give a single FireOn; a call per frame would show
  // up here as ten entries. Pointer id 3 also shows that ids need not start at 0.
  h.frames(10);
  EXPECT_EQ(probe.calls, std::vector<std::string>{"FireOn()"});
  EXPECT_TRUE(play.isPressed());
  h.input().setPointer(3, kCentre, false);
  h.frames(1);
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"FireOn()", "FireOff()"}));
  EXPECT_FALSE(play.isPressed());
}

TEST_F(ButtonTest, SlidingOffBeforeLiftingReleasesWithoutATap) {
  bind(play.onReleased, probeObject, "FireOff");
  bind(play.onClick, probeObject, "Hit");
  h.input().setPointer(0, kCentre, true);
  h.frames(1);
  // The button is 200x80 around (640, 360), so it spans 540 to 740 across and 320 to 400 up; (50,
  // 50) is well outside. The frame before this move lets the press land on the button first, and
  // the one after lets the slide be seen before the lift.
  h.input().setPointer(0, {50, 50}, true);
  h.frames(1);
  h.input().setPointer(0, {50, 50}, false);
  h.frames(1);
  EXPECT_EQ(probe.calls, std::vector<std::string>{"FireOff()"});
}

TEST_F(ButtonTest, AHeldButtonThatGoesAwayIsReleased) {
  bind(play.onReleased, probeObject, "FireOff");
  h.input().setPointer(0, kCentre, true);
  h.frames(1);
  play.gameObject().setActive(false);
  // No frame runs between hiding the button and this check, so the release has to happen inside
  // setActive itself.
  EXPECT_EQ(probe.calls, std::vector<std::string>{"FireOff()"}) << "a fire button hidden while held stops firing";
}

TEST_F(ButtonTest, ALabelOnTheButtonPassesTheTapToIt) {
  bind(play.onClick, probeObject, "Hit");
  // The 180x60 label covers the centre of the 200x80 button, so the tap meets the label first. It
  // has no button of its own, and the tap must go on to its parent.
  GameObject& label = element("Label", play.gameObject(), {0.5f, 0.5f}, {0, 0}, {180, 60});
  label.addComponent<Text>().text = "Play";
  tapAt(kCentre);
  EXPECT_EQ(probe.calls, std::vector<std::string>{"Hit()"});
}

struct BadBinding {
  const char* component;
  const char* method;
  bool target;
  const char* message;  // part of the error line
};

// Gives each broken binding a fresh fixture, which matters because the test counts the lines in
// the log.
class BrokenBinding : public ButtonTest, public ::testing::WithParamInterface<BadBinding> {};

TEST_P(BrokenBinding, IsOneErrorLineNamingTheButtonAndWhatToFix) {
  const BadBinding& b = GetParam();
  play.onClick.target = b.target ? &probeObject : nullptr;
  play.onClick.component = b.component;
  play.onClick.method = b.method;
  // Click still returns true: it tells that the button accepted the tap, not that the bound call
  // worked.
  EXPECT_TRUE(play.click());
  // Exactly one line means the fault is neither swallowed nor reported twice. The assert also
  // guards the index on the next line.
  ASSERT_EQ(h.log().lines().size(), 1u);
  const std::string line = h.log().lines()[0].text;
  EXPECT_NE(line.find("Button /Canvas/Play: onClick"), std::string::npos) << line;
  EXPECT_NE(line.find(b.message), std::string::npos) << line;
  EXPECT_TRUE(probe.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenBinding,
    ::testing::Values(BadBinding{"UiProbe", "Hit", false, "set onClick.target"},
                      BadBinding{"NoSuchType", "Hit", true, "\"NoSuchType\", which is not a described type"},
                      BadBinding{"UiProbe", "Jump", true, "UiProbe on /Probe describes no such method"},
                      BadBinding{"Button", "Hit", true, "/Probe has no Button component"},
                      BadBinding{"", "Jump", true, "any component of /Probe"}));

TEST_F(ButtonTest, WithoutAComponentNameTheFirstComponentDescribingTheMethodIsCalled) {
  bind(play.onClick, probeObject, "WithInt");
  // With the component name empty, the method name alone has to find the component on the target.
  play.onClick.component.clear();
  play.onClick.intArg = 2;
  play.click();
  EXPECT_EQ(probe.calls, std::vector<std::string>{"WithInt(2)"});
}

TEST_F(ButtonTest, ACopyCallsTheCopyOfATargetInsideItsTree) {
  GameObject& menu = element("Menu", root, {0.5f, 0.5f}, {0, 0}, {400, 400});
  UiProbe& inner = menu.addComponent<UiProbe>();
  Button& b = button("Level", menu, {100, 100});
  // The target is the menu, which is an ancestor of the button and the root of the tree copied
  // below. That makes it part of the copy, so the binding must be redirected to the new menu; the
  // method and argument are plain data and carry over.
  bind(b.onClick, menu, "WithInt");
  b.onClick.intArg = 4;
  GameObject& copy = h.world().instantiate(menu, &root.transform());
  Button* copied = copy.transform().find("Level")->gameObject().getComponent<Button>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->onClick.target.get(), &copy);
  EXPECT_EQ(copied->onClick.method, "WithInt");
  EXPECT_EQ(copied->onClick.intArg, 4);
  copied->click();
  // The original probe staying empty proves that the copied button does not still point at the old
  // menu.
  EXPECT_TRUE(inner.calls.empty());
  EXPECT_EQ(copy.getComponent<UiProbe>()->calls, std::vector<std::string>{"WithInt(4)"});
}

TEST_F(ButtonTest, ItsImageIsTintedByItsState) {
  // Clears the recording and runs one frame, then returns the colour of the first image drawn. If
  // none was drawn the result is the clear colour, which matches none of the colours expected
  // below.
  auto drawnColour = [&] {
    painter.clear();
    h.frames(1);
    for (const auto& c : painter.calls())
      if (c.kind == RecordingPainter::Kind::Image) return c.color;
    return Color::clear();
  };
  play.getComponent<Image>()->color = Color(1, 0, 0, 1);
  EXPECT_EQ(drawnColour(), Color(1, 0, 0, 1));
  h.input().setPointer(0, kCentre, true);
  // Together with the frame inside drawnColour this makes two frames after the press, so the check
  // does not depend on whether input or drawing comes first within a frame.
  h.frames(1);
  EXPECT_EQ(drawnColour(), Color(1, 0, 0, 1) * play.pressedColor);
  h.input().setPointer(0, kCentre, false);
  h.frames(1);
  // The finger is lifted before this, so the disabled tint is checked without a press still being
  // held. The tint multiplies the image's own red and does not replace it.
  play.interactable = false;
  EXPECT_EQ(drawnColour(), Color(1, 0, 0, 1) * play.disabledColor);
}

}  // namespace
}  // namespace quench::testing
