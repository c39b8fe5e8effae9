/*
 * Feeds keys, buttons and axes to the controller and reads the outcome from the robot and its
 * animator. One form change at most is taken in a frame, while the attack inputs do not exclude
 * one another, and the axes act in each physics step. Tests release keys and buttons before
 * running more frames, so those frames show only what the first one set off.
 */
#include "game/robot/TransformingRobotUserController.h"

#include "tests/game/robot/RobotFixture.h"

namespace quench::game {
namespace {

class TransformingRobotUserControllerTest : public RobotFixture {
 protected:
  void SetUp() override {
    RobotFixture::SetUp();
    controller = &model->addComponent<TransformingRobotUserController>();
    h.frames(1, kStep);
  }
  void tap(quench::Key k) { h.input().setKey(k, true); }
  void releaseKeys() {
    for (quench::Key k : {quench::Key::P, quench::Key::R, quench::Key::T, quench::Key::H}) h.input().setKey(k, false);
  }
  TransformingRobotUserController* controller = nullptr;
};

TEST_F(TransformingRobotUserControllerTest, OneFormChangeAFramePBeforeRBeforeT) {
  struct Case {
    std::vector<quench::Key> keys;
    int mode;
    const char* state;
  };
  const Case cases[] = {
      {{quench::Key::P, quench::Key::R}, 2, "Plane"},
      {{quench::Key::R, quench::Key::T}, 0, "Robot"},
      {{quench::Key::T}, 1, "Tank"},
      {{quench::Key::P, quench::Key::R, quench::Key::T}, 2, "Plane"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    for (quench::Key k : c.keys) tap(k);
    h.frames(1, kStep);
    releaseKeys();
    h.frames(2, kStep);  // a second form would show as a later state change
    EXPECT_EQ(robot->robotMode, c.mode);
    EXPECT_EQ(animator->currentState(), c.state);
  }
}

TEST_F(TransformingRobotUserControllerTest, Fire1Fire2AndHFireTheirTriggersInOneFrame) {
  h.input().setButton("Fire1", true);
  h.input().setButton("Fire2", true);
  tap(quench::Key::H);
  h.frames(1, kStep);
  h.input().setButton("Fire1", false);
  h.input().setButton("Fire2", false);
  releaseKeys();
  // The animator moves one link of the Attack, Punch, Hit chain in a frame; a trigger that had not
  // been set would stop it short of Hit.
  h.frames(3, kStep);
  EXPECT_EQ(animator->currentState(), "Hit") << "Attack, Punch and Hit were all set";
  EXPECT_EQ(robot->robotMode, 1) << "no form change";
}

TEST_F(TransformingRobotUserControllerTest, TheAxesDriveEveryPhysicsStep) {
  robot->tankSpeed = 500;
  h.input().setAxis("Vertical", 1);
  h.input().setAxis("Horizontal", -0.5f);
  h.frames(1, 2 * kStep);  // one frame, two physics steps
  // The push is 0.02 * 500 = 10 N, so two steps give 2 * 10 / 2 * 0.02 = 0.2 m/s. Driving once per
  // frame would give only 0.1.
  EXPECT_NEAR(body->velocity().x, 2 * (kStep * 500) / kMass * kStep, 1e-4f);
  EXPECT_EQ(animator->getFloat("Turn"), -0.5f);
}

}  // namespace
}  // namespace quench::game
