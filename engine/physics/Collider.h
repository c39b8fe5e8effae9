#pragma once
#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/PhysicMaterial.h"

class btCollisionShape;
class btCollisionObject;

namespace quench {

class PhysicsWorld;
class Rigidbody;

// What a collider's shape is made of once the transform's scale has been applied; the physics
// world rebuilds the Bullet shape when this changes.
struct ColliderShapeDims {
  enum Kind { Box, Sphere, Capsule } kind = Box;
  Vector3 halfExtents{};  ///< (m) box
  float radius = 0;       ///< (m) sphere, capsule
  float height = 0;       ///< (m) capsule, total, caps included
  int direction = 1;      ///< capsule axis: 0 x, 1 y, 2 z
  bool operator==(const ColliderShapeDims&) const = default;
};

// A solid or trigger shape attached to an object. A collider belongs to the nearest enabled
// Rigidbody on its object or above it (the body's shape is then the compound of all of them);
// without one it is static and follows its transform at every fixed step. The transform's scale
// applies to the shape. Changes to the fields (size, centre, isTrigger...), to the scale and to
// the parent reach the simulation at the next fixed step; enabling and disabling act at once.
// Needs a PhysicsWorld system in the world.
class Collider : public Behaviour {
 public:
  Collider();
  ~Collider() override;

  // A trigger reports overlaps (onTriggerEnter/Stay/Exit) and never pushes anything.
  bool isTrigger = false;
  // Null means PhysicMaterial::defaults().
  AssetRef<PhysicMaterial> material;
  // (m) offset of the shape from the object's origin, in the object's local space.
  Vector3 center{};

  // The material in use: `material`, or the defaults.
  const PhysicMaterial& sharedMaterial() const { return material ? *material : PhysicMaterial::defaults(); }
  // The body this collider belongs to, or nullptr when it is static.
  Rigidbody* attachedRigidbody() const;
  // World-space bounds of the shape, from the current transform.
  virtual Bounds bounds() const = 0;
  // The shape's dimensions after scale (used by the physics world).
  virtual ColliderShapeDims shapeDims() const = 0;
  // World position of `center`.
  Vector3 worldCenter() const;
  // A character controller's capsule: upright, never part of a body, moved only by its moves.
  bool isCharacter() const { return isCharacter_; }

  void onEnable() override;
  void onDisable() override;

 protected:
  // The physics world this collider is registered with, or nullptr.
  PhysicsWorld* physicsWorld() const { return physics_; }
  bool isCharacter_ = false;  ///< set by CharacterController

 private:
  friend class PhysicsWorld;
  friend class CharacterController;
  // State kept by the physics world while this collider is registered.
  PhysicsWorld* physics_ = nullptr;
  int slot_ = -1;                       ///< index in the physics world's collider list
  Rigidbody* owner_ = nullptr;          ///< the body whose compound holds this shape, if any
  int childIndex_ = -1;                 ///< index in the owner's compound
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  ///< own object when static or a trigger
  ColliderShapeDims builtDims_{};
  bool builtTrigger_ = false;
  // (m) Bullet's contact breaking threshold for the shape as built, which depends on its size:
  // how far apart a trigger pair may drift and still touch.
  float breakingThreshold_ = 0;
  // The transform's world change count and the centre when the pose last reached Bullet; a
  // collider whose transform has not changed since is not looked at again.
  bool poseSynced_ = false;
  uint32_t syncedPoseCount_ = 0;
  Vector3 syncedCenter_{};
  // Bumped whenever this collider's shape or pose in Bullet changes (for characters standing
  // on it).
  uint32_t bulletChanges_ = 0;
  // The step (plus one) in which this collider's own object last moved, so the bodies touching
  // it are woken in one pass over the contacts rather than one pass per moving collider; for a
  // child of a body's compound, the step its place in the body last changed.
  uint64_t movedInStep_ = 0;
  // Entries of the physics world's contact list this collider is in, so one that touches
  // nothing leaves without a look through every contact.
  uint32_t contactCount_ = 0;
};

}  // namespace quench
