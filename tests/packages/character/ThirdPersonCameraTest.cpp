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
    EXPECT_NEAR(rig.yaw(), c.expectedYaw, 1e-3f);
    EXPECT_NEAR(rig.pitch(), c.expectedPitch, 1e-3f);
    EXPECT_EQ(rig.blockedByWall(), c.belowTheFloor);
    if (c.belowTheFloor) EXPECT_GT(eye.position().y, 0.0f);
    else EXPECT_NEAR(Vector3::distance(eye.position(), pivot()), rig.distance, 1e-3f);
    // Whatever the angles, the camera looks at the pivot.
    EXPECT_GT(Vector3::dot(eye.forward(), (pivot() - eye.position()).normalized()), 0.999f);
  }
}

TEST_F(ThirdPersonCameraTest, AWallBehindPullsTheCameraInFrontOfIt) {
  wall("Wall", {0, 2, -2.5f}, {8, 4, 1});  // its near face at z = -2
  h.frames(1, kDt);
  EXPECT_TRUE(rig.blockedByWall());
  EXPECT_GT(eye.position().z, -2.0f) << "in front of the wall";
  EXPECT_LT(rig.currentDistance(), rig.distance);
  EXPECT_GE(rig.currentDistance(), rig.minDistance);

  target.transform().setPosition({0, 0, 10});  // walk away from the wall: full distance again
  h.frames(1, kDt);
  EXPECT_FALSE(rig.blockedByWall());
  EXPECT_NEAR(rig.currentDistance(), rig.distance, 1e-3f);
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
