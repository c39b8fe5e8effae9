/*
 * Drives the robot through form changes and Move calls and checks the rigid body, the model's
 * rotation and the animator. A form change sets constraints, gravity and root motion and fires a
 * trigger. Move then pushes and turns the body as the current form does, which shows in the
 * velocities only after a physics step, so tests call Move first and run a frame next. Form 0 is
 * the robot, 1 the tank and 2 the plane.
 */
#include "game/robot/TransformingRobotCharacter.h"

#include "engine/physics/RigidbodyConstraints.h"
#include "tests/game/robot/RobotFixture.h"

namespace quench::game {
namespace {

using RC = RigidbodyConstraints;
using TransformingRobotCharacterTest = RobotFixture;

// The public form change for a form number: Robot, Tank or Plane.
void changeTo(TransformingRobotCharacter& robot, int form) {
  if (form == 0) robot.Robot();
  if (form == 1) robot.Tank();
  if (form == 2) robot.Plane();
}

// Velocity (m/s) after one step of a continuous force: F / m * Δt.
float afterOneStep(float force) { return force / RobotFixture::kMass * RobotFixture::kStep; }

// The mode is already 1 here, yet the tank's set-up has not been applied: constraints and gravity
// are still the ones the fixture gave the body.
TEST_F(TransformingRobotCharacterTest, StartFindsItsPartsAndLeavesTheBodyAsTheSceneMadeIt) {
  EXPECT_EQ(robot->robotAnimator.get(), animator);
  EXPECT_EQ(robot->robotRigidBody.get(), body);
  EXPECT_EQ(robot->robotMode, 1);
  EXPECT_EQ(body->constraints, RC::FreezePositionY);
  EXPECT_FALSE(body->useGravity);
  EXPECT_TRUE(animator->applyRootMotion);
}

TEST_F(TransformingRobotCharacterTest, RobotSpeedIsThePlaybackSpeed) {
  // A separate harness, because robotSpeed has to be in place before the component's first frame
  // and the fixture has already run that one for its own robot.
  testing::Harness fresh;
  fresh.world().addSystem<AnimationSystem>();
  GameObject& g = fresh.object("Robot");
  auto& a = g.addComponent<Animator>();
  auto& r = g.addComponent<TransformingRobotCharacter>();
  r.robotSpeed = 1.5f;
  fresh.frames(1);
  EXPECT_EQ(a.speed, 1.5f);
}

TEST_F(TransformingRobotCharacterTest, AFreshRobotDrivesAsATankAlongItsLocalX) {
  model->transform().setEulerAngles({0, 90, 0});  // local X now points to world -z
  robot->tankSpeed = 500;
  robot->Move(1, 0);
  h.frames(1, kStep);
  const Vector3 v = body->velocity();
  // The force is 1 * 0.02 * 500 = 10 N, so one step on 2 kg gives 10 / 2 * 0.02 = 0.1 m/s.
  EXPECT_NEAR(v.z, -afterOneStep(1 * kStep * 500), 1e-4f);
  EXPECT_NEAR(v.x, 0, 1e-4f);
  EXPECT_EQ(animator->getFloat("Forward"), 1);
}

TEST_F(TransformingRobotCharacterTest, TheFormsSetTheBodyUp) {
  struct Case {
    int mode;
    int rotationBits;
    bool gravity, rootMotion;
    const char* state;
  };
  // The order matters: each row starts from the body the row before left behind. The repeated tank
  // row shows that changing to the current form again gives the same set-up.
  const Case cases[] = {
      {0, RC::FreezeRotation, true, true, "Robot"},
      {2, RC::None, false, false, "Plane"},
      // After the plane, the tank has gravity again and stands on X and Z.
      {1, RC::FreezeRotationX | RC::FreezeRotationZ, true, false, "Tank"},
      {1, RC::FreezeRotationX | RC::FreezeRotationZ, true, false, "Tank"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    changeTo(*robot, c.mode);
    h.frames(1, kStep);
    EXPECT_EQ(robot->robotMode, c.mode);
    EXPECT_EQ(body->constraints, c.rotationBits | RC::FreezePositionY) << "position constraints stay";
    EXPECT_EQ(body->useGravity, c.gravity);
    EXPECT_EQ(animator->applyRootMotion, c.rootMotion);
    EXPECT_EQ(animator->currentState(), c.state) << "its trigger fired";
  }
}

TEST_F(TransformingRobotCharacterTest, TankAndRobotStraightenTheModelThePlaneKeepsIt) {
  struct Case {
    int form;
    bool straightened;
  };
  for (const Case& c : {Case{1, true}, Case{0, true}, Case{2, false}}) {
    const Quaternion tilted = Quaternion::euler(20, 70, -15);
    model->transform().setRotation(tilted);
    changeTo(*robot, c.form);
    // Read with no frame in between, so the straightening has to happen inside the form change
    // itself.
    const Quaternion now = model->transform().rotation();
    EXPECT_LT(Quaternion::angle(now, c.straightened ? Quaternion::identity() : tilted), 1e-3f) << robot->robotMode;
  }
}

TEST_F(TransformingRobotCharacterTest, ThePlaneFliesForwardWithNoInputAndSteersWithIt) {
  robot->Plane();
  robot->planeSpeed = 1000;
  for (int i = 0; i < 3; ++i) {
    robot->Move(0, 0);
    h.frames(1, kStep);
  }
  // Each Move pushes with 0.02 * 1000 = 20 N, which adds 20 / 2 * 0.02 = 0.2 m/s a step, so 0.6
  // m/s after three.
  EXPECT_NEAR(body->velocity().x, 3 * afterOneStep(kStep * 1000), 1e-3f);
  EXPECT_NEAR(body->angularVelocity().length(), 0, 1e-5f);
  robot->planeRotateSpeed = 50;
  robot->Move(1, 1);  // pitch about local Z, turn about local Y
  h.frames(1, kStep);
  const Vector3 w = body->angularVelocity();
  EXPECT_GT(w.y, 0);
  EXPECT_GT(w.z, 0);
}

TEST_F(TransformingRobotCharacterTest, TheTankTurnsAboutItsUp) {
  robot->Tank();
  robot->tankRotateSpeed = 50;
  robot->Move(0, -1);
  h.frames(1, kStep);
  EXPECT_LT(body->angularVelocity().y, 0);
  EXPECT_NEAR(body->velocity().length(), 0, 1e-5f) << "no forward input, no push";
}

TEST_F(TransformingRobotCharacterTest, RobotFormAndUnknownFormsOnlySetTheAnimatorFloats) {
  for (int mode : {0, 5}) {
    SCOPED_TRACE(mode);
    robot->RobotModeChange(mode);
    // Gravity and earlier velocity are cleared, so motion seen after the frame could come only
    // from Move.
    body->useGravity = false;
    body->setVelocity({});
    const int constraints = body->constraints;
    // Large speeds make a stray push plain: with input 0.5 it would give 0.5 * 0.02 * 1000 / 2 *
    // 0.02 = 0.1 m/s, far above the 1e-6 tolerance.
    robot->tankSpeed = robot->planeSpeed = robot->tankRotateSpeed = robot->planeRotateSpeed = 1000;
    robot->Move(0.5f, -0.25f);
    h.frames(1, kStep);
    EXPECT_EQ(robot->robotMode, mode);
    EXPECT_EQ(body->constraints, constraints);
    EXPECT_NEAR(body->velocity().length(), 0, 1e-6f);
    EXPECT_NEAR(body->angularVelocity().length(), 0, 1e-6f);
    EXPECT_EQ(animator->getFloat("Forward"), 0.5f);
    EXPECT_EQ(animator->getFloat("Turn"), -0.25f);
  }
}

TEST_F(TransformingRobotCharacterTest, AnUnknownFormChangesNoSetUp) {
  model->transform().setEulerAngles({10, 20, 30});
  const Quaternion before = model->transform().rotation();
  // The number itself is stored, while constraints, gravity, root motion and rotation keep the
  // values they had before the call.
  robot->RobotModeChange(5);
  EXPECT_EQ(robot->robotMode, 5);
  EXPECT_EQ(body->constraints, RC::FreezePositionY);
  EXPECT_FALSE(body->useGravity);
  EXPECT_TRUE(animator->applyRootMotion);
  EXPECT_LT(Quaternion::angle(model->transform().rotation(), before), 1e-4f);
}

}  // namespace
}  // namespace quench::game
