/*
 * Turns a turntable object with simulated mouse drags and checks the angles that build up and the
 * rotation that results. Each case sets speed, friction and lerpSpeed, optionally holds button 0
 * and feeds in motion, then runs frames and compares rotations by the angle between them. The
 * rotation eases toward a target made from xDeg and yDeg, which is the identity while both are
 * still 0.
 */
#include "game/utilities/rotate.h"

#include <gtest/gtest.h>

#include "tests/support/Harness.h"

namespace quench::game {
namespace {

class RotateTest : public ::testing::Test {
 protected:
  rotate& spinner(int speed, float friction, float lerpSpeed) {
    GameObject& g = h.object("Turntable");
    g.transform().setEulerAngles({30, 60, 10});
    auto& r = g.addComponent<rotate>();
    r.speed = speed;
    r.friction = friction;
    r.lerpSpeed = lerpSpeed;
    return r;
  }
  testing::Harness h;
};

TEST_F(RotateTest, WithoutDraggingItEasesTowardTheIdentity) {
  rotate& r = spinner(2, 0.5f, 3);
  const Quaternion start = r.transform().rotation();
  h.frames(1, 0.1f);
  const float after1 = Quaternion::angle(r.transform().rotation(), Quaternion::identity());
  EXPECT_LT(after1, Quaternion::angle(start, Quaternion::identity()));
  // More than a degree must be left after one frame; the 60 further frames below then close the
  // gap to under 0.01.
  EXPECT_GT(after1, 1) << "eases, does not snap";
  h.frames(60, 0.1f);
  EXPECT_LT(Quaternion::angle(r.transform().rotation(), Quaternion::identity()), 0.01f);
}

TEST_F(RotateTest, DraggingPilesUpAnglesThatDecreaseForPositiveMotion) {
  rotate& r = spinner(2, 0.5f, 10);
  h.input().setMouseButton(0, true);
  h.input().addMouseMotion(3, 1);
  h.frames(1, 0.1f);
  EXPECT_FLOAT_EQ(r.xDeg, -3);  // 0 - 0.5 * (2 * 3)
  EXPECT_FLOAT_EQ(r.yDeg, -1);
  h.input().setMouseButton(0, false);
  h.frames(30, 0.1f);
  EXPECT_FLOAT_EQ(r.xDeg, -3) << "released: the angles hold";
  // The drag's x total becomes the turn about y and its y total the turn about x, so the target is
  // (-1, -3, 0).
  EXPECT_LT(Quaternion::angle(r.transform().rotation(), Quaternion::euler(-1, -3, 0)), 0.01f);
}

TEST_F(RotateTest, ZeroFactorsLeaveItAlone) {
  struct Case {
    int speed;
    float friction, lerpSpeed;
  };
  // Each case zeroes one factor. With speed or friction at 0 the angles stay 0 although the mouse
  // moves; with lerpSpeed at 0 the rotation itself stays put.
  for (const Case& c : {Case{0, 1, 5}, Case{2, 0, 5}, Case{2, 1, 0}}) {
    SCOPED_TRACE(std::to_string(c.speed) + " " + std::to_string(c.friction) + " " + std::to_string(c.lerpSpeed));
    testing::Harness fresh;
    GameObject& g = fresh.object("Turntable");
    const Quaternion start = Quaternion::euler(30, 60, 10);
    g.transform().setRotation(start);
    auto& r = g.addComponent<rotate>();
    r.speed = c.speed;
    r.friction = c.friction;
    r.lerpSpeed = c.lerpSpeed;
    fresh.input().setMouseButton(0, true);
    fresh.input().addMouseMotion(5, 5);
    fresh.frames(1, 0.1f);
    if (c.lerpSpeed == 0) {
      EXPECT_LT(Quaternion::angle(g.transform().rotation(), start), 1e-3f) << "never turns";
    } else {
      EXPECT_EQ(r.xDeg, 0) << "the pointer has no effect";
      EXPECT_EQ(r.yDeg, 0);
    }
  }
}

}  // namespace
}  // namespace quench::game
