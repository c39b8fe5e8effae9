#pragma once
// A transforming robot alone in a world with physics and animation: a 2 kg box body without
// gravity (so only the robot's own forces move it) and an animator whose states are named
// after the triggers, so a test can see which trigger fired.
#include <gtest/gtest.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/robot/TransformingRobotCharacter.h"
#include "tests/support/Harness.h"

namespace quench::game {

class RobotFixture : public ::testing::Test {
 public:
  static constexpr float kStep = 0.02f;  ///< (s) frames of one physics step each
  static constexpr float kMass = 2;      ///< (kg)

 protected:

  void SetUp() override {
    h.world().addSystem<PhysicsWorld>();
    h.world().addSystem<AnimationSystem>();
    model = &h.object("TransformingRobot");
    model->transform().setPosition({0, 10, 0});
    model->addComponent<BoxCollider>();
    body = &model->addComponent<Rigidbody>();
    body->mass = kMass;
    body->useGravity = false;
    body->angularDrag = 0;
    body->constraints = RigidbodyConstraints::FreezePositionY;
    animator = &model->addComponent<Animator>();
    for (const char* t : {"Robot", "Tank", "Plane", "Attack", "Punch", "Hit"})
      animator->addParameter(t, AnimatorParameterType::Trigger);
    animator->addParameter("Forward", AnimatorParameterType::Float);
    animator->addParameter("Turn", AnimatorParameterType::Float);
    animator->addState({.name = "Idle"});
    for (const char* form : {"Robot", "Tank", "Plane"}) {
      animator->addState({.name = form});
      animator->addTransition({.from = "*", .to = form, .conditions = {{form, AnimatorConditionMode::Trigger}}});
    }
    // Attack, then Punch, then Hit: one transition a frame shows all three were set at once.
    const char* chain[] = {"Idle", "Attack", "Punch", "Hit"};
    for (int i = 1; i < 4; ++i) {
      animator->addState({.name = chain[i]});
      animator->addTransition({.from = chain[i - 1], .to = chain[i], .conditions = {{chain[i], AnimatorConditionMode::Trigger}}});
    }
    robot = &model->addComponent<TransformingRobotCharacter>();
    h.frames(1, kStep);
  }

  testing::Harness h;
  GameObject* model = nullptr;
  Rigidbody* body = nullptr;
  Animator* animator = nullptr;
  TransformingRobotCharacter* robot = nullptr;
};

}  // namespace quench::game
