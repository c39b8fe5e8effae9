/*
 * Turns a box's local size into scaled half extents, then into a world box that encloses it at any
 * rotation.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

namespace quench {

ColliderShapeDims BoxCollider::shapeDims() const {
  Vector3 s = transform().lossyScale();
  ColliderShapeDims d;
  d.kind = ColliderShapeDims::Box;
  // The absolute value keeps extents positive under mirroring: size 2 at scale -3 gives 3.
  d.halfExtents = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
  return d;
}

Bounds BoxCollider::bounds() const {
  const Transform& t = transform();
  const Vector3 c = worldCenter();
  const Quaternion r = t.rotation();
  const Vector3 h = shapeDims().halfExtents;
  // Extent of a rotated box along each world axis: the sum of its half axes' absolute parts.
  const Vector3 ax = r * Vector3{h.x, 0, 0}, ay = r * Vector3{0, h.y, 0}, az = r * Vector3{0, 0, h.z};
  // A unit cube turned 45 degrees about y reaches 0.354 + 0.354 = 0.707 along x and z, but still
  // 0.5 along y.
  const Vector3 e{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                  std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
  return {c - e, c + e};
}

}  // namespace quench

using quench::BoxCollider;
QUENCH_COMPONENT_BASE(BoxCollider, quench::Collider) { type.field("size", &BoxCollider::size).unit("m"); }
