#pragma once
// What the physics world's files share about its Bullet objects: the broad-phase groups and
// what meets what, the user tags on Bullet objects, conversions to and from Bullet's types,
// and the shapes and poses made from colliders. Only engine/physics/ includes it.
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

namespace quench::bullet_bridge {
// Broad-phase groups. Bit 0 is Bullet's default query group, so plain Bullet queries (the
// benchmark's baseline, adapters) see every object that has a shape.
enum Group : int {
  kQuery = 1,
  kStatic = 1 << 1,         ///< solid collider without a body
  kStaticTrigger = 1 << 2,  ///< trigger without a body
  kDynamic = 1 << 3,        ///< a dynamic body's compound
  kKinematic = 1 << 4,      ///< a kinematic body's compound, a character capsule
  kBodyTrigger = 1 << 5,    ///< trigger belonging to a body
  kAll = (1 << 6) - 1,
};

// Which groups meet which: nothing happens between two objects without a body, nor between a
// static and a kinematic solid, nor between two kinematic solids.
inline int maskOf(int group) {
  switch (group) {
    case kStatic: return kQuery | kDynamic | kBodyTrigger;
    case kStaticTrigger: return kQuery | kDynamic | kKinematic | kBodyTrigger;
    case kKinematic: return kQuery | kStaticTrigger | kDynamic | kBodyTrigger;
    default: return kAll;
  }
}

// What a Bullet object's user pointer is.
enum UserKind : int { kNone = -1, kOwnCollider = 1, kBody = 2 };

// Bullet's default ray against a convex shape misses when the ray starts within the shape's
// margin (about a centimetre) of its surface; the GJK cast does not.
constexpr unsigned kRayFlags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
// (m) rays run this much past their length, since the GJK cast can miss a surface in the last
// few millimetres; hits beyond the asked length are dropped.
constexpr float kRayPad = 0.01f;

// A contact is new only once the shapes are this close (m); it lasts while Bullet keeps any point
// in its manifold (a trigger's, while the shapes stay within Bullet's contact breaking threshold),
// so resting contacts do not flicker.
constexpr float kEnterDistance = 0.005f;

constexpr int kTriggerGroups = kStaticTrigger | kBodyTrigger;

// (m) How far apart two shapes in contact may drift before Bullet drops the contact: for a pair,
// the smaller of the two shapes' values (Bullet's relative threshold, which its dispatcher uses
// unless told otherwise).
inline float breakingThresholdOf(const btCollisionShape& shape) {
  return shape.getContactBreakingThreshold(gContactBreakingThreshold);
}

inline btVector3 bt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

inline uint64_t keyOf(const Object& o) {
  const ObjectId id = o.id();
  return (uint64_t{id.index} << 32) | id.generation;
}

inline std::unique_ptr<btCollisionShape> makeShape(const ColliderShapeDims& d) {
  constexpr float kMin = 1e-4f;  // (m) Bullet misbehaves with zero-size shapes
  switch (d.kind) {
    case ColliderShapeDims::Sphere: return std::make_unique<btSphereShape>(std::max(d.radius, kMin));
    case ColliderShapeDims::Capsule: {
      const float r = std::max(d.radius, kMin);
      const float cylinder = std::max(0.0f, d.height - 2 * r);
      if (d.direction == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (d.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ColliderShapeDims::Box:
    default: {
      Vector3 h = Vector3::max(d.halfExtents, {kMin, kMin, kMin});
      return std::make_unique<btBoxShape>(bt(h));
    }
  }
}

// Where a collider's shape sits in the world: its object's pose with `center` applied. A
// character capsule stays upright whatever its object's rotation.
inline btTransform colliderPose(const Collider& c) {
  const bool upright = c.isCharacter();
  return btTransform(upright ? btQuaternion::getIdentity() : bt(c.transform().rotation()), bt(c.worldCenter()));
}

inline btTransform objectPose(const Transform& t) { return btTransform(bt(t.rotation()), bt(t.position())); }

inline bool samePose(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

// A pose kept as its twelve numbers (basis rows, then origin), to tell whether it changed at all.
using PoseBits = std::array<float, 12>;
inline PoseBits poseBitsOf(const btTransform& t) {
  const btMatrix3x3& m = t.getBasis();
  const btVector3& o = t.getOrigin();
  return {m[0].x(), m[0].y(), m[0].z(), m[1].x(), m[1].y(), m[1].z(),
          m[2].x(), m[2].y(), m[2].z(), o.x(),    o.y(),    o.z()};
}

// (m³) how much of a body's mass a shape takes.
inline float volumeOf(const ColliderShapeDims& d) {
  switch (d.kind) {
    case ColliderShapeDims::Sphere: return 4.0f / 3.0f * kPi * d.radius * d.radius * d.radius;
    case ColliderShapeDims::Capsule:
      return kPi * d.radius * d.radius * (4.0f / 3.0f * d.radius + std::max(0.0f, d.height - 2 * d.radius));
    case ColliderShapeDims::Box:
    default: return 8 * d.halfExtents.x * d.halfExtents.y * d.halfExtents.z;
  }
}


}  // namespace quench::bullet_bridge
