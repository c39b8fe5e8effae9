#include "packages/character/ThirdPersonCamera.h"

#include <gtest/gtest.h>

#include "tests/packages/character/CharacterScene.h"

namespace quench::character {
namespace {

using testing::CharacterScene;
using testing::kDt;

class ThirdPersonCameraTest : public CharacterScene {
 protected:
  ThirdPersonCameraTest() {
    rig.target = &target.transform();
    h.frames(1, kDt);
  }
  ~ThirdPersonCameraTest() override { h.input().releaseAll(); }

  Vector3 pivot() const { return target.transform().position() + Vector3::up() * rig.height; }

  ThirdPersonController& target = player();
  GameObject& cameraObject = h.object("Camera");
  ThirdPersonCamera& rig = cameraObject.addComponent<ThirdPersonCamera>();
  Transform& eye = cameraObject.transform();
};

TEST_F(ThirdPersonCameraTest, StaysBehindAndAboveItsTargetLookingAtThePivot) {
  EXPECT_NEAR(Vector3::distance(eye.position(), pivot()), rig.distance, 1e-3f)
      << "the target's own capsule is not a wall";
  EXPECT_FALSE(rig.blockedByWall());
  EXPECT_LT(eye.position().z, -1.0f) << "behind a target facing +z";
  EXPECT_GT(eye.position().y, pivot().y) << "pitched down from above";
  EXPECT_GT(Vector3::dot(eye.forward(), (pivot() - eye.position()).normalized()), 0.999f);

  target.transform().setPosition({3, 0, 5});
  h.frames(1, kDt);
  EXPECT_NEAR(Vector3::distance(eye.position(), pivot()), rig.distance, 1e-3f) << "follows at once";
}

struct OrbitCase {
  const char* name;
  float mouseX, mouseY;
  float expectedYaw, expectedPitch;  ///< (degrees) starting from yaw 0, pitch 15
  bool belowTheFloor;  ///< the orbit would take the camera under the floor, which stops it
};

TEST_F(ThirdPersonCameraTest, ThePointerOrbitsWithPitchHeldInItsLimits) {
  const OrbitCase cases[] = {
      {"right turns the view right", 10, 0, 10 * rig.sensitivityX, 15, false},
      {"up looks up", 0, 2, 0, 15 - 2 * rig.sensitivityY, false},
      {"far up stops at the lowest camera", 0, 100, 0, rig.minPitch, true},
      {"far down stops at the highest", 0, -100, 0, rig.maxPitch, false},
      {"yaw wraps round", 50, 0, 50 * rig.sensitivityX - 360, 15, false},
  };
  for (const OrbitCase& c : cases) {
    SCOPED_TRACE(c.name);
    rig.setAngles(0, 15);
    h.input().setAxis("Mouse X", c.mouseX);
    h.input().setAxis("Mouse Y", c.mouseY);
    h.frames(1, kDt);
    rig.snap();  // the arm these angles allow, not still letting out after a case the floor stopped
    EXPECT_NEAR(rig.yaw(), c.expectedYaw, 1e-3f);
    EXPECT_NEAR(rig.pitch(), c.expectedPitch, 1e-3f);
    EXPECT_EQ(rig.blockedByWall(), c.belowTheFloor);
    if (c.belowTheFloor) EXPECT_GT(eye.position().y, 0.0f);
    else EXPECT_NEAR(Vector3::distance(eye.position(), pivot()), rig.distance, 1e-3f);
    // Whatever the angles, the camera looks at the pivot.
    EXPECT_GT(Vector3::dot(eye.forward(), (pivot() - eye.position()).normalized()), 0.999f);
  }
}

struct ArmCase {
  const char* name;
  bool trigger;      ///< the box behind is a trigger volume, not a wall
  bool targetsOwn;   ///< the box behind is a collider of the target's own (a child of it)
  bool blocks;
};

TEST_F(ThirdPersonCameraTest, OnlyAWallBehindShortensTheArm) {
  const ArmCase cases[] = {
      {"a wall", false, false, true},
      {"a trigger volume", true, false, false},
      {"the target's own collider", false, true, false},
  };
  for (const ArmCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& box = wall("Behind", {0, 2, -2.5f}, {8, 4, 1});  // its near face at z = -2
    box.getComponent<BoxCollider>()->isTrigger = c.trigger;
    if (c.targetsOwn) box.transform().setParent(&target.transform(), true);
    h.frames(3, kDt);  // field changes reach the simulation at a fixed step
    rig.snap();        // the arm as it is now, not still letting out after the previous case
    EXPECT_EQ(rig.blockedByWall(), c.blocks);
    if (c.blocks) {
      EXPECT_GT(eye.position().z, -2.0f + rig.probeRadius) << "the whole probe stays in front of the wall";
      EXPECT_LT(rig.currentDistance(), rig.distance);
    } else {
      EXPECT_NEAR(rig.currentDistance(), rig.distance, 1e-3f);
    }
    box.setActive(false);
  }
}

TEST_F(ThirdPersonCameraTest, PullsInAtOnceAndLetsOutGradually) {
  GameObject& box = wall("Wall", {0, 2, -2.5f}, {8, 4, 1});
  h.frames(1, kDt);
  const float pulled = rig.currentDistance();
  ASSERT_LT(pulled, rig.distance - 1);
  EXPECT_GT(eye.position().z, -2.0f) << "in front of the wall from the first frame";

  box.setActive(false);  // the wall goes: the arm lets out, never jumps
  h.frames(1, kDt);
  EXPECT_FALSE(rig.blockedByWall());
  float previous = rig.currentDistance();
  EXPECT_GT(previous, pulled);
  EXPECT_LT(previous, pulled + 0.5f * (rig.distance - pulled)) << "one frame lets out only a little";
  for (int frame = 0; frame < 20; ++frame) {
    h.frames(1, kDt);
    EXPECT_GE(rig.currentDistance(), previous);
    previous = rig.currentDistance();
  }
  EXPECT_LT(previous, rig.distance - 0.05f) << "still easing a third of a second later";
  h.seconds(3, kDt);
  EXPECT_NEAR(rig.currentDistance(), rig.distance, 1e-3f);

  box.setActive(true);  // and back in at once when the wall returns
  h.frames(1, kDt);
  EXPECT_NEAR(rig.currentDistance(), pulled, 1e-3f);
}

TEST_F(ThirdPersonCameraTest, AWallBehindKeepsTheCameraOverTheShoulder) {
  rig.shoulder = 0.9f;
  wall("Wall", {0, 2, -1.2f}, {8, 4, 1});  // its near face at z = -0.7, just behind the capsule
  rig.snap();
  h.frames(1, kDt);
  EXPECT_TRUE(rig.blockedByWall());
  const Vector3 offset = eye.position() - pivot();
  EXPECT_NEAR(Vector3::dot(offset, eye.right()), rig.shoulder, 1e-3f)
      << "the target stays beside the middle of the view, not in front of it";
  EXPECT_GT(eye.position().z, -0.7f);
}

TEST_F(ThirdPersonCameraTest, SqueezedIntoACornerItRisesOverTheHead) {
  rig.shoulder = 0.9f;
  wall("Back", {0, 2, -1.2f}, {8, 4, 1});   // near face at z = -0.7
  wall("Right", {1.2f, 2, 0}, {1, 4, 8});   // near face at x = 0.7
  rig.snap();
  h.frames(1, kDt);
  ASSERT_TRUE(rig.blockedByWall());
  EXPECT_GT(rig.headLift(), 0.0f);
  EXPECT_GE(Vector3::distance(eye.position(), pivot()), rig.headClearance - 1e-3f) << "not inside the head";
  EXPECT_LT(eye.position().x, 0.7f - rig.probeRadius);
  EXPECT_GT(eye.position().z, -0.7f + rig.probeRadius);

  // A low ceiling stops the rise: the camera stays below it rather than going through.
  wall("Ceiling", {0, pivot().y + 0.5f + 0.5f, 0}, {8, 1, 8});  // underside 0.5 m over the pivot
  h.frames(1, kDt);
  EXPECT_LT(eye.position().y, pivot().y + 0.5f - rig.probeRadius);
}

TEST_F(ThirdPersonCameraTest, AimingEasesInOverTheRightShoulder) {
  target.cameraRig = &rig;
  target.setAiming(true);
  h.frames(1, kDt);
  const float midway = Vector3::distance(eye.position(), pivot());
  EXPECT_LT(midway, rig.distance);
  EXPECT_GT(midway, rig.aimDistance) << "eases, does not jump";
  h.seconds(rig.aimBlendTime + 0.05, kDt);
  const Vector3 offset = eye.position() - pivot();
  EXPECT_NEAR(Vector3::dot(offset, eye.right()), rig.aimShoulder, 1e-3f);
  EXPECT_NEAR(-Vector3::dot(offset, eye.forward()), rig.aimDistance, 1e-3f);

  target.setAiming(false);
  h.seconds(rig.aimBlendTime + 0.05, kDt);
  EXPECT_NEAR(Vector3::distance(eye.position(), pivot()), rig.distance, 1e-3f);
}

}  // namespace
}  // namespace quench::character
