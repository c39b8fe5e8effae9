/*
 * Reduces a scaled capsule to a radius, a total height and an axis, from which the cap centres and
 * then the world bounds follow.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

namespace quench {

namespace {
Vector3 axisOf(int direction) {
  return direction == 0 ? Vector3::right() : (direction == 2 ? Vector3::forward() : Vector3::up());
}
}  // namespace

ColliderShapeDims CapsuleCollider::shapeDims() const {
  const Vector3 s = transform().lossyScale();
  // Clamped because it indexes the scale below; a direction of 5 becomes 2.
  const int axis = std::clamp(direction, 0, 2);
  float across = 0;
  for (int i = 0; i < 3; ++i)
    if (i != axis) across = std::max(across, std::fabs(s[i]));
  ColliderShapeDims d;
  d.kind = ColliderShapeDims::Capsule;
  d.direction = axis;
  d.radius = std::fabs(radius) * across;
  // Never below two radii, so the half length in capCentres cannot go negative. Radius 0.5, height
  // 2 along y at scale (3, 1, 1) gives radius 1.5 and height 3, a sphere.
  d.height = std::max(std::fabs(height * s[axis]), 2 * d.radius);
  return d;
}

void CapsuleCollider::capCentres(Vector3& a, Vector3& b) const {
  const ColliderShapeDims d = shapeDims();
  const Vector3 axis = transform().rotation() * axisOf(d.direction);
  const float half = d.height * 0.5f - d.radius;
  const Vector3 c = worldCenter();
  a = c - axis * half;
  b = c + axis * half;
}

Bounds CapsuleCollider::bounds() const {
  Vector3 a, b;
  capCentres(a, b);
  const float r = shapeDims().radius;
  const Vector3 e{r, r, r};
  // A capsule is a sphere swept between its cap centres, so padding their box by the radius is
  // exact at any rotation.
  return {Vector3::min(a, b) - e, Vector3::max(a, b) + e};
}

}  // namespace quench

using quench::CapsuleCollider;
QUENCH_COMPONENT_BASE(CapsuleCollider, quench::Collider) {
  type.field("radius", &CapsuleCollider::radius).unit("m");
  type.field("height", &CapsuleCollider::height).unit("m");
  type.field("direction", &CapsuleCollider::direction).range(0, 2);
}
