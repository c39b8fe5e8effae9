/*
 * Keeps the robot's form, animation and rigidbody in step. The form methods set the physics
 * through RobotModeChange() and then fire the matching trigger, while Move() reads `robotMode` to
 * choose which forces to apply. start() has to run first, since it fetches the animator and body
 * that the other methods use; where either is absent, its part is skipped.
 */
#include "game/robot/TransformingRobotCharacter.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace quench::game {

QUENCH_COMPONENT(TransformingRobotCharacter) {
  type.field("robotAnimator", &TransformingRobotCharacter::robotAnimator);
  type.field("robotSpeed", &TransformingRobotCharacter::robotSpeed);
  type.field("tankSpeed", &TransformingRobotCharacter::tankSpeed);
  type.field("tankRotateSpeed", &TransformingRobotCharacter::tankRotateSpeed);
  type.field("planeSpeed", &TransformingRobotCharacter::planeSpeed);
  type.field("planeRotateSpeed", &TransformingRobotCharacter::planeRotateSpeed);
  type.field("robotMode", &TransformingRobotCharacter::robotMode);
  type.field("robotRigidBody", &TransformingRobotCharacter::robotRigidBody);
  type.method("Robot", &TransformingRobotCharacter::Robot);
  type.method("Tank", &TransformingRobotCharacter::Tank);
  type.method("Plane", &TransformingRobotCharacter::Plane);
  type.method("Attack", &TransformingRobotCharacter::Attack);
  type.method("Punch", &TransformingRobotCharacter::Punch);
  type.method("Hit", &TransformingRobotCharacter::Hit);
  type.method("RobotModeChange", &TransformingRobotCharacter::RobotModeChange);
}

namespace {
constexpr int kRobot = 0, kTank = 1, kPlane = 2;
}  // namespace

void TransformingRobotCharacter::start() {
  // Replaces whatever the scene assigned to the field with the component on this object; the same
  // goes for the body below.
  robotAnimator = getComponent<Animator>();
  if (Animator* a = robotAnimator.get()) a->speed = robotSpeed;
  robotRigidBody = getComponent<Rigidbody>();
  // The starting form's physics is not applied: the body keeps what the scene gave it until
  // the first change of form.
}

void TransformingRobotCharacter::trigger(const char* name) {
  if (Animator* a = robotAnimator.get()) a->setTrigger(name);
}

void TransformingRobotCharacter::Robot() {
  RobotModeChange(kRobot);
  trigger("Robot");
}
void TransformingRobotCharacter::Tank() {
  RobotModeChange(kTank);
  trigger("Tank");
}
void TransformingRobotCharacter::Plane() {
  RobotModeChange(kPlane);
  trigger("Plane");
}
void TransformingRobotCharacter::Attack() { trigger("Attack"); }
void TransformingRobotCharacter::Punch() { trigger("Punch"); }
void TransformingRobotCharacter::Hit() { trigger("Hit"); }

void TransformingRobotCharacter::RobotModeChange(int aRobotMode) {
  robotMode = aRobotMode;
  // After an unknown form the rotation, constraints and gravity stay as they were, and Move()
  // finds no matching branch, so it feeds only the animator.
  if (aRobotMode != kRobot && aRobotMode != kTank && aRobotMode != kPlane) return;
  Animator* a = robotAnimator.get();
  Rigidbody* body = robotRigidBody.get();
  // Walking and driving start upright, facing the world's axes.
  if (aRobotMode != kPlane) transform().setRotation(Quaternion::identity());
  // Root motion is left to the Robot form, as the other two are moved by the forces in Move().
  if (a) a->applyRootMotion = aRobotMode == kRobot;
  if (body) {
    // Position constraints are the scene's; only the rotation bits belong to the form.
    int rotation = RigidbodyConstraints::None;
    if (aRobotMode == kRobot) rotation = RigidbodyConstraints::FreezeRotation;
    // Tank form keeps Y free so that the turning torque can act, while X and Z are held against
    // tipping over. Plane form freezes no rotation, because it has to pitch as well as turn.
    if (aRobotMode == kTank) rotation = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
    // Clears all three rotation bits before adding the form's own. Going from Robot to Tank thus
    // releases Y, which a plain OR would leave frozen.
    body->constraints = (body->constraints & ~RigidbodyConstraints::FreezeRotation) | rotation;
    body->useGravity = aRobotMode != kPlane;
  }
}

// The animator gets both inputs in every form. The Robot form has no branch below, so it receives
// no force here.
void TransformingRobotCharacter::Move(float v, float h) {
  if (Animator* a = robotAnimator.get()) {
    a->setFloat("Forward", v);
    a->setFloat("Turn", h);
  }
  Rigidbody* body = robotRigidBody.get();
  if (!body) return;
  // Multiplies each force and torque below: v 1, a step of 0.02 s and tankSpeed 500 give a force
  // of 10. The speed factors therefore depend on the step length.
  const float dt = world().time().deltaTime;
  const Transform& t = transform();
  if (robotMode == kTank) {
    body->addForce(t.right() * v * dt * tankSpeed, ForceMode::Force);
    body->addTorque(t.up() * h * dt * tankRotateSpeed, ForceMode::Force);
  } else if (robotMode == kPlane) {
    // The plane always flies forward; the inputs only steer it.
    body->addForce(t.right() * dt * planeSpeed, ForceMode::Force);
    body->addTorque(t.up() * h * dt * planeRotateSpeed, ForceMode::Force);
    // Travel is along local X, so a torque about local Z raises or lowers the nose.
    body->addTorque(t.forward() * v * dt * planeRotateSpeed, ForceMode::Force);
  }
}

}  // namespace quench::game
