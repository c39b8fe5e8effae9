/*
 * Drives one Bullet body on behalf of a scene object. Enabling and disabling hand the component to
 * the physics world and take it back; in between, reads go straight to the Bullet body, while
 * velocity and force calls first hand over changed public fields, then act and wake the body.
 * While body_ is null, velocities read as zero, the pose comes from the transform and forces do
 * nothing. The move calls only store a target pose.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsWorld.h"

namespace quench {

using bullet_bridge::bt;
using bullet_bridge::fromBt;

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // The world has to let go first, because body_ and its shapes are freed as soon as this
  // destructor's body ends.
  if (physics_) physics_->removeBody(*this);
}

void Rigidbody::onEnable() {
  if (PhysicsWorld* p = PhysicsWorld::of(*this)) p->addBody(*this);
}

void Rigidbody::onDisable() {
  if (physics_) physics_->removeBody(*this);
}

void Rigidbody::applyPendingSettings() {
  if (physics_) physics_->applyBodySettings(*this);
}

Vector3 Rigidbody::velocity() const { return body_ ? fromBt(body_->getLinearVelocity()) : Vector3{}; }

void Rigidbody::setVelocity(Vector3 v) {
  if (!body_) return;
  applyPendingSettings();
  // Bullet stores a velocity as given, so frozen axes are removed here: (3, 4, 0) times a factor
  // of (1, 0, 1) becomes (3, 0, 0).
  body_->setLinearVelocity(bt(v) * body_->getLinearFactor());
  body_->activate(true);
}

Vector3 Rigidbody::angularVelocity() const { return body_ ? fromBt(body_->getAngularVelocity()) : Vector3{}; }

void Rigidbody::setAngularVelocity(Vector3 w) {
  if (!body_) return;
  applyPendingSettings();
  body_->setAngularVelocity(bt(w) * body_->getAngularFactor());
  body_->activate(true);
}

Vector3 Rigidbody::pointVelocity(Vector3 worldPoint) const {
  if (!body_) return {};
  // Bullet wants the offset from the centre of mass in world axes: at 2 rad/s about y, an offset
  // of (1, 0, 0) adds (0, 0, -2) m/s to the linear velocity.
  return fromBt(body_->getVelocityInLocalPoint(bt(worldPoint) - body_->getCenterOfMassPosition()));
}

Vector3 Rigidbody::position() const {
  if (!body_) return transform().position();
  // Bullet's origin is the centre of mass, so its offset is turned and taken off: with
  // comPosition_ (0, 1, 0), no rotation and Bullet at y = 5, the object is at y = 4.
  return rotation() * (comPosition_ * -1.0f) + fromBt(body_->getWorldTransform().getOrigin());
}

Quaternion Rigidbody::rotation() const {
  if (!body_) return transform().rotation();
  const btQuaternion q = body_->getWorldTransform().getRotation();
  // Bullet's rotation is the object's times comRotation_, so the conjugate on the right undoes the
  // principal-axes turn.
  return (Quaternion{q.x(), q.y(), q.z(), q.w()} * comRotation_.conjugate()).normalized();
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (!body_) return transform().transformPoint(Vector3{});
  return fromBt(body_->getCenterOfMassPosition());
}

void Rigidbody::addForce(Vector3 force, ForceMode mode) {
  applyPendingSettings();
  if (!body_ || isKinematic) return;
  const btVector3 f = bt(force);
  switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(f); break;
    // Bullet divides by its own mass, so the field must already have reached it: 5 m/s² on a 2 kg
    // body is passed as 10 N.
    case ForceMode::Acceleration: body_->applyCentralForce(f * mass); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: body_->applyCentralImpulse(f * mass); break;
  }
  body_->activate(true);
}

void Rigidbody::addRelativeForce(Vector3 localForce, ForceMode mode) {
  addForce(rotation() * localForce, mode);
}

void Rigidbody::addTorque(Vector3 torque, ForceMode mode) {
  applyPendingSettings();
  if (!body_ || isKinematic) return;
  const btVector3 t = bt(torque);
  switch (mode) {
    case ForceMode::Force: body_->applyTorque(t); break;
    case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
    // Without the inertia in the way, the change is the same now as spread over the next step.
    case ForceMode::Acceleration:
      body_->setAngularVelocity(body_->getAngularVelocity() + t * Time::kFixedDelta * body_->getAngularFactor());
      break;
    case ForceMode::VelocityChange:
      body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
      break;
  }
  body_->activate(true);
}

void Rigidbody::addRelativeTorque(Vector3 localTorque, ForceMode mode) {
  addTorque(rotation() * localTorque, mode);
}

void Rigidbody::addForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
  applyPendingSettings();
  if (!body_ || isKinematic) return;
  // The lever arm runs from the centre of mass, not from the object's origin. In the mass-scaled
  // modes below, the turn still depends on the inertia.
  const btVector3 rel = bt(worldPoint) - body_->getCenterOfMassPosition();
  const btVector3 f = bt(force);
  switch (mode) {
    case ForceMode::Force: body_->applyForce(f, rel); break;
    case ForceMode::Acceleration: body_->applyForce(f * mass, rel); break;
    case ForceMode::Impulse: body_->applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: body_->applyImpulse(f * mass, rel); break;
  }
  body_->activate(true);
}

void Rigidbody::addExplosionForce(float force, Vector3 centre, float radius, float upwardsModifier, ForceMode mode) {
  applyPendingSettings();
  if (!body_ || isKinematic) return;
  const Vector3 at = worldCenterOfMass();
  const float distance = Vector3::distance(at, centre);
  if (radius > 0 && distance > radius) return;
  // Linear falloff: force 100 with radius 10 at distance 4 pushes with 60. A radius of 0 or less
  // means no limit and no falloff.
  const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  Vector3 dir = (at - (centre - Vector3::up() * upwardsModifier)).normalized();
  if (dir.sqrLength() < kEpsilon) dir = Vector3::up();  // at the very centre: straight up
  addForce(dir * (force * falloff), mode);
}

void Rigidbody::movePosition(Vector3 p) {
  // The first move call fills the other half with the current pose, so moving alone does not turn
  // the body. With a target already waiting, the other half is kept, and the two calls combine in
  // either order.
  if (!hasMoveTarget_) moveRotation_ = rotation();
  movePosition_ = p;
  hasMoveTarget_ = true;
}

void Rigidbody::moveRotation(Quaternion r) {
  if (!hasMoveTarget_) movePosition_ = position();
  moveRotation_ = r.normalized();
  hasMoveTarget_ = true;
}

bool Rigidbody::isSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::wakeUp() {
  if (body_) body_->activate(true);
}

}  // namespace quench

using quench::Rigidbody;
QUENCH_COMPONENT(Rigidbody) {
  type.field("mass", &Rigidbody::mass).unit("kg");
  type.field("drag", &Rigidbody::drag).unit("1/s");
  type.field("angularDrag", &Rigidbody::angularDrag).unit("1/s");
  type.field("useGravity", &Rigidbody::useGravity);
  type.field("isKinematic", &Rigidbody::isKinematic);
  type.field("constraints", &Rigidbody::constraints);
}
