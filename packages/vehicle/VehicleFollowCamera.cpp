/*
 * Keeps a camera behind a target by working out an ideal place from the target's heading, easing
 * toward it, and shortening the line from the look point when something solid is in the way. The
 * camera's own transform is the state carried between frames, so moving it elsewhere changes where
 * the next easing starts.
 */
#include "packages/vehicle/VehicleFollowCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CameraArm.h"
#include "engine/physics/PhysicsWorld.h"

namespace quench::vehicle {

QUENCH_COMPONENT(VehicleFollowCamera) {
  type.field("target", &VehicleFollowCamera::target);
  type.field("distance", &VehicleFollowCamera::distance).unit("m");
  type.field("height", &VehicleFollowCamera::height).unit("m");
  type.field("lookHeight", &VehicleFollowCamera::lookHeight).unit("m");
  type.field("positionDamping", &VehicleFollowCamera::positionDamping).unit("1/s");
  type.field("rotationDamping", &VehicleFollowCamera::rotationDamping).unit("1/s");
  type.field("probeRadius", &VehicleFollowCamera::probeRadius).unit("m");
  type.field("wallMargin", &VehicleFollowCamera::wallMargin).unit("m");
  type.method("snap", &VehicleFollowCamera::snap);
}

// With the default fields, a target at the origin facing +z gives (0, 2.8, -7).
Vector3 VehicleFollowCamera::wantedPosition() const {
  const Transform& t = *target;
  Vector3 heading = t.forward();
  heading.y = 0;
  // A target pointing straight up or down has no heading on the ground; world forward stands in,
  // as a near-zero vector cannot be normalized.
  heading = heading.sqrLength() < 1e-6f ? Vector3::forward() : heading.normalized();
  return t.position() - heading * distance + Vector3::up() * height;
}

Vector3 VehicleFollowCamera::clearOfWalls(Vector3 lookPoint, Vector3 at) {
  // Reset first, so the early return below reports no wall.
  blocked_ = false;
  const PhysicsWorld* physics = world().findSystem<PhysicsWorld>();
  const Vector3 arm = at - lookPoint;
  const float length = arm.length();
  // A zero-length arm has no direction and would divide by zero below.
  if (!physics || length <= kEpsilon) return at;
  const CameraArm::Reach free = CameraArm{probeRadius, wallMargin}.reach(*physics, *target, lookPoint, arm / length, length);
  blocked_ = free.blocked;
  return lookPoint + arm * (free.length / length);
}

// Without a target nothing is marked as placed, so the first frame that has one snaps.
void VehicleFollowCamera::snap() {
  if (!target) return;
  const Vector3 lookPoint = target->position() + Vector3::up() * lookHeight;
  const Vector3 at = clearOfWalls(lookPoint, wantedPosition());
  const Vector3 look = lookPoint - at;
  transform().setPositionAndRotation(at, Quaternion::lookRotation(look));
  placed_ = true;
}

void VehicleFollowCamera::lateUpdate() {
  if (!target) return;
  if (!placed_) {
    snap();
    return;
  }
  // With damping 4, a 1/60 s frame closes about 6.4% of the gap.
  const float dt = world().time().deltaTime;
  const Vector3 lookPoint = target->position() + Vector3::up() * lookHeight;
  // Eased toward the wanted place, then pulled in front of whatever stands between: in at once,
  // out again at the easing's pace.
  const Vector3 at = clearOfWalls(
      lookPoint, Vector3::lerp(transform().position(), wantedPosition(), 1 - std::exp(-positionDamping * dt)));
  const Vector3 look = lookPoint - at;
  Quaternion rotation = transform().rotation();
  if (look.sqrLength() > 1e-6f)
    rotation = Quaternion::slerp(rotation, Quaternion::lookRotation(look), 1 - std::exp(-rotationDamping * dt));
  transform().setPositionAndRotation(at, rotation);
}

}  // namespace quench::vehicle
