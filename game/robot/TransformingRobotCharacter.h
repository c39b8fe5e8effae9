#pragma once
// A robot that changes between three forms: Robot (walks by its animation's root motion),
// Tank and Plane (pushed by forces along the model's local X, its direction of travel).
// It holds the form, sets the physics up for it, fires the animator's triggers and turns the
// two inputs into animator floats and, in Tank and Plane form, into forces and torques.
#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

namespace quench::game {

class TransformingRobotCharacter : public Behaviour {
 public:
  Ref<Animator> robotAnimator;
  float robotSpeed = 1.0f;        ///< animator playback speed, applied once at start
  float tankSpeed = 1.0f;         ///< force factor in Tank form
  float tankRotateSpeed = 1.0f;   ///< torque factor in Tank form
  float planeSpeed = 1.0f;        ///< force factor in Plane form
  float planeRotateSpeed = 1.0f;  ///< torque factor in Plane form, turn and pitch
  int robotMode = 1;              ///< 0 Robot, 1 Tank, 2 Plane
  Ref<Rigidbody> robotRigidBody;

  void start() override;

  void Robot();
  void Tank();
  void Plane();
  void Attack();
  void Punch();
  void Hit();
  // Stores the form and sets the physics up for it; an unknown form is only stored.
  void RobotModeChange(int aRobotMode);
  // `v` forward input, `h` turn input, each -1..1; called every physics step.
  void Move(float v, float h);

 private:
  void trigger(const char* name);
};

}  // namespace quench::game
