#include "game/robot/TransformingRobotCameraScript.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/Harness.h"

namespace quench::game {
namespace {

TEST(TransformingRobotCameraScriptTest, EasesAFractionOfTheGapEachPhysicsStepAndStopsWhenPaused) {
  testing::Harness h;
  GameObject& target = h.object("CameraTarget");
  target.transform().setPosition({10, 0, 0});
  target.transform().setEulerAngles({0, 90, 0});
  GameObject& cam = h.object("Camera");
  auto& follow = cam.addComponent<TransformingRobotCameraScript>();
  follow.target = &target;
  h.frames(1, 0.02f);
  // 0.02 s × 3 = 6% of the distance; 0.02 × 0.2 = 0.4% of the way between the quaternions,
  // which over a 90 degree turn is 2·atan(0.004·sin 45° / (0.996 + 0.004·cos 45°)) = 0.3245° (the angle read back loses a little to single precision).
  EXPECT_NEAR(cam.transform().position().x, 0.6f, 1e-4f);
  EXPECT_NEAR(Quaternion::angle(cam.transform().rotation(), Quaternion::identity()), 0.3245f, 0.002f);
  h.frames(1, 0.02f);
  EXPECT_NEAR(cam.transform().position().x, 0.6f + 9.4f * 0.06f, 1e-4f);
  h.time().timeScale = 0;
  const Vector3 held = cam.transform().position();
  h.frames(10, 0.02f);
  EXPECT_EQ(cam.transform().position(), held);
  h.time().timeScale = 1;
  h.seconds(10, 0.02f);
  EXPECT_LT(Vector3::distance(cam.transform().position(), {10, 0, 0}), 1e-3f);
}

TEST(TransformingRobotCameraScriptTest, LongStepsClampTheEasingAtTheTarget) {
  testing::Harness h;
  GameObject& target = h.object("CameraTarget");
  target.transform().setPosition({4, 2, 0});
  GameObject& cam = h.object("Camera");
  auto& follow = cam.addComponent<TransformingRobotCameraScript>();
  follow.target = &target;
  follow.speed = 100;  // 100 × 0.02 = 2: clamped to 1, never beyond the target
  h.frames(1, 0.02f);
  EXPECT_LT(Vector3::distance(cam.transform().position(), {4, 2, 0}), 1e-5f);
}

TEST(TransformingRobotCameraScriptTest, WithAPivotAWallPullsItInAtOnceAndItEasesBackOut) {
  testing::Harness h;
  h.world().addSystem<PhysicsWorld>();
  GameObject& robot = h.object("Robot");
  robot.addComponent<BoxCollider>().size = {2, 3, 2};  // its own body: not a wall to the arm
  GameObject& target = h.object("CameraTarget");
  target.transform().setParent(&robot.transform());
  target.transform().setLocalPosition({0, 1.5f, -6});
  GameObject& wall = h.object("Wall");
  wall.transform().setPosition({0, 2, -3});
  wall.addComponent<BoxCollider>().size = {10, 4, 1};  // its near face at z = -2.5
  GameObject& cam = h.object("Camera");
  cam.transform().setPosition({0, 1.5f, -6});  // where the target is: behind the wall
  auto& follow = cam.addComponent<TransformingRobotCameraScript>();
  follow.target = &target;
  follow.pivot = &robot.transform();

  h.frames(1, 0.02f);
  EXPECT_TRUE(follow.blockedByWall());
  const float pulled = cam.transform().position().z;
  EXPECT_GT(pulled, -2.5f + follow.probeRadius) << "in front of the wall in one step, not eased through it";
  EXPECT_LT(pulled, -1.5f) << "but no nearer than the wall makes it";

  wall.setActive(false);
  h.frames(1, 0.02f);
  EXPECT_FALSE(follow.blockedByWall());
  // One step covers speed × dt of the gap, as the plain easing does.
  EXPECT_NEAR(cam.transform().position().z, pulled + (-6 - pulled) * 0.02f * follow.speed, 1e-3f);
  h.seconds(10, 0.02f);
  EXPECT_NEAR(cam.transform().position().z, -6.0f, 1e-3f);
}

}  // namespace
}  // namespace quench::game
