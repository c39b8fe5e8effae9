/*
 * Checks how Input withholds its state from the game during a hold. Each test queues changes
 * through the setters and calls beginFrame to make them current. It then reads the plain getters,
 * which show no press, key, axis or finger while held, though raw() still shows them. The later
 * tests follow when a hold really ends after hold(false).
 */
#include "engine/core/Input.h"

#include <gtest/gtest.h>

namespace quench {
namespace {

// What the game reads of the primary button, a key, a named button, an axis and the fingers.
struct GameView {
  bool mouse, mouseDown, mouseUp, key, keyDown, fire, touching;
  float horizontal;
  bool anything() const { return mouse || mouseDown || mouseUp || key || keyDown || fire || touching || horizontal != 0; }
};

GameView seen(const Input& in) {
  return {in.getMouseButton(0), in.getMouseButtonDown(0), in.getMouseButtonUp(0), in.getKey(Key::Space),
          in.getKeyDown(Key::Space), in.getButton("Fire1"), !in.pointers().empty(), in.getAxis("Horizontal")};
}

TEST(InputHoldTest, WhileHeldTheGameReadsNothingAndTheLayerReadsEverything) {
  Input in;
  in.hold(true);
  in.setMouseButton(0, true);
  in.setKey(Key::Space, true);
  in.setButton("Fire1", true);
  in.setAxis("Horizontal", 0.5f);
  in.setPointer(3, {10, 20}, true);
  in.setMousePosition({10, 20});
  in.beginFrame();
  EXPECT_FALSE(seen(in).anything());
  EXPECT_TRUE(in.isHeld());
  EXPECT_TRUE(in.raw().getMouseButtonDown(0));
  EXPECT_TRUE(in.raw().getMouseButton(0));
  EXPECT_TRUE(in.raw().getKeyDown(Key::Space));
  EXPECT_EQ(in.raw().pointers().size(), 1u);
  EXPECT_EQ(in.mousePosition(), (Vector2{10, 20})) << "where the pointer is stays known";
}

TEST(InputHoldTest, LettingGoWaitsUntilEverythingPressedDuringTheHoldHasComeUp) {
  Input in;
  in.hold(true);
  in.setMouseButton(0, true);
  in.setPointer(1, {5, 5}, true);
  in.beginFrame();
  in.hold(false);
  // hold(false) only asks for the end: beginFrame grants it in the first frame with nothing down
  // and nothing just released.
  in.beginFrame();
  EXPECT_TRUE(in.isHeld()) << "the finger is still down";
  EXPECT_FALSE(seen(in).anything());

  in.setMouseButton(0, false);
  in.setPointer(1, {5, 5}, false);
  in.beginFrame();
  EXPECT_TRUE(in.isHeld()) << "the frame of the release still belongs to the layer";
  EXPECT_FALSE(in.getMouseButtonUp(0)) << "the game never sees half a tap";

  in.beginFrame();
  EXPECT_FALSE(in.isHeld());
  in.setMouseButton(0, true);
  in.beginFrame();
  EXPECT_TRUE(in.getMouseButtonDown(0)) << "a new touch is the game's again";
}

// An axis value is not a press, so it cannot delay the end of a hold; its old value returns
// without a new setAxis.
TEST(InputHoldTest, AStickRestingOffCentreDoesNotKeepTheGameLockedOut) {
  Input in;
  in.setAxis("Horizontal", 0.3f);
  in.hold(true);
  in.beginFrame();
  EXPECT_EQ(in.getAxis("Horizontal"), 0);
  in.hold(false);
  in.beginFrame();
  EXPECT_FALSE(in.isHeld());
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.3f);
}

TEST(InputHoldTest, HoldingAgainBeforeTheReleaseEndsKeepsItHeld) {
  Input in;
  in.hold(true);
  in.setKey(Key::Space, true);
  in.beginFrame();
  in.hold(false);
  in.hold(true);
  in.setKey(Key::Space, false);
  // Two frames after the key comes up would end a released hold, but the second hold(true) has
  // withdrawn that request.
  in.beginFrame();
  in.beginFrame();
  EXPECT_TRUE(in.isHeld());
}

}  // namespace
}  // namespace quench
