/*
 * Feeds pointer motion to a MouseLook and checks the yaw and pitch it keeps, and the rotation it
 * gives its object. Angles grow by motion times sensitivity, are held to limits, and start from
 * the object's existing pose. Positive pitch looks up, which is a negative x Euler angle on the
 * transform. Most tests use the fixture's camera; those that need a fresh start build their own
 * harness.
 */
#include "packages/look/MouseLook.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "tests/support/Harness.h"

namespace quench::look {
namespace {

using Axes = MouseLook::RotationAxes;

class MouseLookTest : public ::testing::Test {
 protected:
  // Feeds one frame of pointer motion and runs it.
  void move(float dx, float dy) {
    h.input().addMouseMotion(dx, dy);
    h.frames(1);
  }

  quench::testing::Harness h;
  GameObject& camera = h.object("camera");
  MouseLook& look = camera.addComponent<MouseLook>();
};

TEST_F(MouseLookTest, DefaultsMatchWhatTheSniperRifleExpects) {
  EXPECT_EQ(look.sensitivityX, 15);
  EXPECT_EQ(look.sensitivityY, 15);
  EXPECT_EQ(look.minimumY, -60);
  EXPECT_EQ(look.maximumY, 60);
  EXPECT_EQ(look.axes, Axes::MouseXAndY);
  EXPECT_FALSE(look.clampYaw);
}

struct TurnCase {
  const char* name;
  Axes axes;
  float sensitivityX, sensitivityY;
  float dx, dy;  ///< pointer motion of one frame
  float yaw, pitch;  ///< (degrees) expected after it
};

const TurnCase kTurns[] = {
    {"both axes, defaults", Axes::MouseXAndY, 15, 15, 1, 0.5f, 15, 7.5f},
    {"both axes, scoped sensitivities", Axes::MouseXAndY, 3, 3, 2, -1, 6, -3},
    {"each axis its own factor", Axes::MouseXAndY, 10, 2, 1, 1, 10, 2},
    {"horizontal only ignores vertical motion", Axes::MouseX, 15, 15, 1, 2, 15, 0},
    {"vertical only ignores horizontal motion", Axes::MouseY, 15, 15, 1, 2, 0, 30},
};

// A harness per row, so that angles start from zero and do not add up over the table.
TEST_F(MouseLookTest, TurnsByMotionTimesSensitivityOnTheChosenAxes) {
  for (const TurnCase& c : kTurns) {
    SCOPED_TRACE(c.name);
    quench::testing::Harness world;
    GameObject& o = world.object("o");
    auto& l = o.addComponent<MouseLook>();
    l.axes = c.axes;
    l.sensitivityX = c.sensitivityX;
    l.sensitivityY = c.sensitivityY;
    // The look takes its starting angles in this frame, before any motion is fed.
    world.frames(1);  // start
    world.input().addMouseMotion(c.dx, c.dy);
    world.frames(1);
    EXPECT_NEAR(l.yaw(), c.yaw, 1e-4);
    EXPECT_NEAR(l.pitch(), c.pitch, 1e-4);
    // On the object: a positive yaw turns the view to the right, a positive pitch up.
    const Vector3 f = o.transform().forward();
    EXPECT_NEAR(std::atan2(f.x, f.z) * kRadToDeg, c.yaw, 1e-3);
    EXPECT_NEAR(std::asin(f.y) * kRadToDeg, c.pitch, 1e-3);
  }
}

// 1 x 15 from the first move plus 1 x 3 from the second gives 18; the angle already turned is not
// rescaled.
TEST_F(MouseLookTest, ANewSensitivityCountsFromTheNextFrame) {
  move(1, 1);
  look.sensitivityX = 3;
  look.sensitivityY = 3;
  move(1, 1);
  EXPECT_NEAR(look.yaw(), 18, 1e-4);
  EXPECT_NEAR(look.pitch(), 18, 1e-4);
}

TEST_F(MouseLookTest, PitchStaysWithinItsLimits) {
  move(0, 10);  // 150 degrees up
  EXPECT_FLOAT_EQ(look.pitch(), 60);
  EXPECT_NEAR(std::asin(camera.transform().forward().y) * kRadToDeg, 60, 1e-3);
  // The stored pitch is itself limited: 60 - 15 = 45. Had 150 been kept, this move would give 135
  // and the view would still sit at 60.
  move(0, -1);
  EXPECT_FLOAT_EQ(look.pitch(), 45) << "no wind-up beyond the limit";
  move(0, -20);
  EXPECT_FLOAT_EQ(look.pitch(), -60);
  look.minimumY = -10;
  look.maximumY = 20;
  // No motion at all: the new limits alone pull the pitch from -60 to -10.
  move(0, 0);
  EXPECT_FLOAT_EQ(look.pitch(), -10);
}

// The kept yaw is not wrapped, while the transform shows 450 - 360 = 90. Clamping then brings 450
// to 30, and a move of -150 degrees stops at -30.
TEST_F(MouseLookTest, YawTurnsFreelyUnlessClamped) {
  move(30, 0);  // 450 degrees
  EXPECT_FLOAT_EQ(look.yaw(), 450);
  EXPECT_NEAR(camera.transform().localEulerAngles().y, 90, 1e-3);
  look.clampYaw = true;
  look.minimumX = -30;
  look.maximumX = 30;
  move(0, 0);
  EXPECT_FLOAT_EQ(look.yaw(), 30);
  move(-10, 0);
  EXPECT_FLOAT_EQ(look.yaw(), -30);
}

TEST_F(MouseLookTest, StartsFromThePoseTheObjectAlreadyHas) {
  quench::testing::Harness world;
  GameObject& o = world.object("o");
  o.transform().setLocalEulerAngles({-20, 30, 0});  // looking up 20, turned right 30
  auto& l = o.addComponent<MouseLook>();
  world.frames(1);
  EXPECT_NEAR(l.yaw(), 30, 1e-3);
  EXPECT_NEAR(l.pitch(), 20, 1e-3);
  EXPECT_NEAR(o.transform().localEulerAngles().y, 30, 1e-3) << "no snap without motion";
}

// The pitch is read back from the transform, so the -25 set outside shows as 25, and the vertical
// motion of 5 is ignored while yaw still turns by 15.
TEST_F(MouseLookTest, TheHorizontalOnlyLookKeepsAPitchSetByOthers) {
  look.axes = Axes::MouseX;
  h.frames(1);
  camera.transform().setLocalEulerAngles({-25, 0, 0});
  move(1, 5);
  EXPECT_NEAR(look.pitch(), 25, 1e-3);
  EXPECT_NEAR(camera.transform().localEulerAngles().y, 15, 1e-3);
}

}  // namespace
}  // namespace quench::look
