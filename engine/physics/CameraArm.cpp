/*
 * Sweeps a sphere out from the pivot and turns the first hit's distance into the camera's reach.
 */
#include "engine/physics/CameraArm.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace quench {

CameraArm::Reach CameraArm::reach(const PhysicsWorld& physics, const Transform& own, Vector3 from, Vector3 dir,
                                  float length) const {
  const auto hit = physics.sphereCastSkipping(from, std::max(probeRadius, 0.01f), dir, length,
                                              [&own](const Collider& c) { return c.transform().isChildOf(own); });
  if (!hit) return {length, false};
  // With the default margin a hit at 3 m gives 2.9, one at 0.05 m gives 0; std::clamp needs
  // `length` not negative.
  return {std::clamp(hit->distance - wallMargin, 0.0f, length), true};
}

}  // namespace quench
