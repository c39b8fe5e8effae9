#include "packages/character/ThirdPersonCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CameraArm.h"
#include "engine/physics/PhysicsWorld.h"

namespace quench::character {

QUENCH_COMPONENT(ThirdPersonCamera) {
  type.field("target", &ThirdPersonCamera::target);
  type.field("distance", &ThirdPersonCamera::distance).unit("m");
  type.field("height", &ThirdPersonCamera::height).unit("m");
  type.field("shoulder", &ThirdPersonCamera::shoulder).unit("m");
  type.field("aimDistance", &ThirdPersonCamera::aimDistance).unit("m");
  type.field("aimShoulder", &ThirdPersonCamera::aimShoulder).unit("m");
  type.field("aimBlendTime", &ThirdPersonCamera::aimBlendTime).unit("s");
  type.field("sensitivityX", &ThirdPersonCamera::sensitivityX).unit("deg per unit");
  type.field("sensitivityY", &ThirdPersonCamera::sensitivityY).unit("deg per unit");
  type.field("startPitch", &ThirdPersonCamera::startPitch).range(-89, 89).unit("deg");
  type.field("minPitch", &ThirdPersonCamera::minPitch).range(-89, 89).unit("deg");
  type.field("maxPitch", &ThirdPersonCamera::maxPitch).range(-89, 89).unit("deg");
  type.field("probeRadius", &ThirdPersonCamera::probeRadius).unit("m");
  type.field("wallMargin", &ThirdPersonCamera::wallMargin).unit("m");
  type.field("returnSpeed", &ThirdPersonCamera::returnSpeed).unit("1/s");
  type.field("headClearance", &ThirdPersonCamera::headClearance).unit("m");
  type.method("setAiming", &ThirdPersonCamera::setAiming);
  type.method("snap", &ThirdPersonCamera::snap);
}

void ThirdPersonCamera::setAngles(float yawDegrees, float pitchDegrees) {
  yaw_ = yawDegrees;
  pitch_ = std::clamp(pitchDegrees, minPitch, maxPitch);
}

Transform* ThirdPersonCamera::followed() const {
  if (Transform* t = target.get()) return t;
  if (GameObject* player = world().findWithTag("Player")) return &player->transform();
  return nullptr;
}

void ThirdPersonCamera::start() {
  // Begin behind the target, looking the way it faces.
  if (Transform* t = followed()) yaw_ = deltaAngle(0, t->eulerAngles().y);
  pitch_ = std::clamp(startPitch, minPitch, maxPitch);
  blend_ = aiming_ ? 1.0f : 0.0f;
  place(blend_, -1);
}

void ThirdPersonCamera::snap() {
  blend_ = aiming_ ? 1.0f : 0.0f;
  place(blend_, -1);
}

void ThirdPersonCamera::lateUpdate() {
  const Input& input = world().input();
  yaw_ = deltaAngle(0, yaw_ + input.getAxis("Mouse X") * sensitivityX);
  // Pushing the pointer up looks up, which brings the camera down behind the target.
  pitch_ = std::clamp(pitch_ - input.getAxis("Mouse Y") * sensitivityY, minPitch, maxPitch);
  const float dt = world().time().deltaTime;
  const float rate = aimBlendTime > 0 ? dt / aimBlendTime : 1.0f;
  blend_ = moveTowards(blend_, aiming_ ? 1.0f : 0.0f, rate);
  place(blend_, dt);
}

float ThirdPersonCamera::freeReach(const Transform& t, Vector3 from, Vector3 dir, float length) const {
  if (length <= kEpsilon) return 0;
  const PhysicsWorld* physics = world().findSystem<PhysicsWorld>();
  if (!physics) return length;
  return CameraArm{probeRadius, wallMargin}.reach(*physics, t, from, dir, length).length;
}

namespace {

// The share of an arm in use next: a wall pulls it in at once; a freed arm lets out by the
// exponential easing, or at once when placing without easing (dt < 0).
float nextShare(float current, float free, float dt, float returnSpeed) {
  if (free <= current || dt < 0) return free;
  const float keep = std::exp(-std::max(returnSpeed, 0.0f) * dt);
  return std::min(free, free - (free - current) * keep);
}

}  // namespace

void ThirdPersonCamera::place(float blend, float dt) {
  Transform* t = followed();
  if (!t) return;
  const Quaternion orbit = Quaternion::euler(pitch_, yaw_, 0);
  const Vector3 right = orbit * Vector3::right();
  const Vector3 back = -(orbit * Vector3::forward());
  const float wanted = std::max(lerp(distance, aimDistance, blend), 0.0f);
  const float side = lerp(shoulder, aimShoulder, blend);
  const Vector3 pivot = t->position() + Vector3::up() * height;

  // Out to the shoulder first, so that a wall behind leaves the target beside the middle of the
  // view instead of filling it; then back from wherever the shoulder could be.
  const Vector3 sideDir = side < 0 ? -right : right;
  const float sideLength = std::fabs(side);
  const float sideFree = freeReach(*t, pivot, sideDir, sideLength);
  sideShare_ = sideLength > kEpsilon ? nextShare(sideShare_, sideFree / sideLength, dt, returnSpeed) : 1.0f;
  const Vector3 shoulderPoint = pivot + sideDir * (sideLength * sideShare_);

  const float armFree = freeReach(*t, shoulderPoint, back, wanted);
  armShare_ = wanted > kEpsilon ? nextShare(armShare_, armFree / wanted, dt, returnSpeed) : 1.0f;
  currentDistance_ = wanted * armShare_;
  blocked_ = sideFree < sideLength - 1e-4f || armFree < wanted - 1e-4f;

  Vector3 at = shoulderPoint + back * currentDistance_;
  // Squeezed against the target, rise over its head (as far as a ceiling lets) so the view is
  // never from inside it.
  lift_ = 0;
  const Vector3 offset = at - pivot;
  const float across = offset.x * offset.x + offset.z * offset.z;
  const float clearance = std::max(headClearance, 0.0f);
  if (offset.sqrLength() < clearance * clearance && across < clearance * clearance) {
    const float wantedLift = std::sqrt(clearance * clearance - across) - offset.y;
    if (wantedLift > 0) {
      lift_ = freeReach(*t, at, Vector3::up(), wantedLift);
      at += Vector3::up() * lift_;
    }
  }
  transform().setPositionAndRotation(at, orbit);
}

}  // namespace quench::character
