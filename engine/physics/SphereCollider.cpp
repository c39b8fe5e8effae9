/*
 * Works out a sphere's world radius from the object's scale, and the axis-aligned box around it.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

namespace quench {

ColliderShapeDims SphereCollider::shapeDims() const {
  Vector3 s = transform().lossyScale();
  ColliderShapeDims d;
  d.kind = ColliderShapeDims::Sphere;
  // Signs are dropped, so mirrored objects work: radius 0.5 under scale (1, -3, 2) gives 1.5.
  d.radius = std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  return d;
}

Bounds SphereCollider::bounds() const {
  const Vector3 c = worldCenter();
  const float r = shapeDims().radius;
  return {c - Vector3{r, r, r}, c + Vector3{r, r, r}};
}

}  // namespace quench

using quench::SphereCollider;
QUENCH_COMPONENT_BASE(SphereCollider, quench::Collider) {
  type.field("radius", &SphereCollider::radius).unit("m");
}
