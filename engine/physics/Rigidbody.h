#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;
struct btDefaultMotionState;

namespace quench {

class Collider;
class PhysicsWorld;

// A body moved by the physics world. Its shape is the compound of the enabled colliders on its
// object and on its children (down to the next Rigidbody). The public fields may be changed at
// any time; the physics world applies them at the next fixed step. Dynamic bodies write their
// pose to the transform after every step; a transform moved by hand teleports the body.
// Kinematic bodies follow their transform and push dynamic ones. Mass spreads over the solid
// colliders by volume; the centre of mass and the inertia follow from that.
class Rigidbody : public Behaviour {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass = 1.0f;          ///< (kg)
  float drag = 0.0f;          ///< (1/s) linear velocity lost: v ← v / (1 + drag·dt)
  float angularDrag = 0.05f;  ///< (1/s) the same for the angular velocity
  bool useGravity = true;
  bool isKinematic = false;
  int constraints = RigidbodyConstraints::None;  ///< RigidbodyConstraints bits

  Vector3 velocity() const;         ///< (m/s)
  void setVelocity(Vector3 v);
  Vector3 angularVelocity() const;  ///< (rad/s)
  void setAngularVelocity(Vector3 w);
  // Velocity of the body at a world point (m/s), turning included.
  Vector3 pointVelocity(Vector3 worldPoint) const;
  // Where the body's object is in the simulation (m); the transform shows the same after each
  // step.
  Vector3 position() const;
  Quaternion rotation() const;
  // (m) world position of the centre of mass.
  Vector3 worldCenterOfMass() const;

  // Forces and torques in world space, at the centre of mass; ignored by kinematic bodies.
  void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void addRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
  void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);
  // A force at a world point: the push plus the torque it makes about the centre of mass.
  void addForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
  // A blast at `centre` that reaches `radius` metres: the body is pushed away from the centre
  // with `force` scaled by 1 − distance/radius (nothing beyond the radius; the full force
  // everywhere when radius is 0). The push is aimed from a point `upwardsModifier` metres below
  // the centre, which lifts bodies beside the blast.
  void addExplosionForce(float force, Vector3 centre, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  // A kinematic body moved to this pose at the next fixed step, pushing what is in the way.
  void movePosition(Vector3 position);
  void moveRotation(Quaternion rotation);

  bool isSleeping() const;
  void wakeUp();

  // For adapters over the physics library (the ray-cast vehicle): null while not in a world.
  btRigidBody* bulletBody() const { return body_.get(); }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  // Fields changed since the last step reach Bullet before a force that depends on them.
  void applyPendingSettings();

  PhysicsWorld* physics_ = nullptr;
  int slot_ = -1;  ///< index in the physics world's body list
  std::unique_ptr<btDefaultMotionState> motion_;
  std::unique_ptr<btCollisionShape> emptyShape_;  ///< the shape while no solid collider is attached
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  std::vector<Collider*> children_;  ///< solid colliders in compound order
  // (m) Bullet's contact breaking threshold of the compound as last built (see Collider's).
  float breakingThreshold_ = 0;
  // A kinematic body's bounds in the broad phase are made again only when they may have changed:
  // its pose in Bullet differs from the one they were made at (basis rows, then origin), or a
  // child's place in the compound changed.
  std::array<float, 12> boundsPose_{};
  bool boundsStale_ = true;
  // Bumped whenever a kinematic body's pose in Bullet or its compound changes, with the step
  // (plus one) it last did, for the trigger tests that reuse a still pair's distance.
  uint32_t poseChanges_ = 0;
  uint64_t poseChangedInStep_ = 0;
  // Pose of Bullet's body frame (centre of mass, principal axes) in the object's frame.
  Vector3 comPosition_{};
  Quaternion comRotation_{};
  // What was last handed to Bullet, to notice changes of the public fields.
  float appliedMass_ = -1, appliedDrag_ = -1, appliedAngularDrag_ = -1;
  bool appliedGravity_ = true, appliedKinematic_ = false, inWorld_ = false;
  int appliedConstraints_ = -1;
  // Pose written to the transform after the last step, to notice the transform moved by hand.
  Vector3 writtenPosition_{};
  Quaternion writtenRotation_{};
  bool hasWrittenPose_ = false;
  bool hasMoveTarget_ = false;
  Vector3 movePosition_{};
  Quaternion moveRotation_{};
  Vector3 velocityBeforeStep_{};
};

}  // namespace quench
