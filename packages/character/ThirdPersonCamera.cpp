#include "packages/character/ThirdPersonCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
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
  type.field("wallMargin", &ThirdPersonCamera::wallMargin).unit("m");
  type.field("minDistance", &ThirdPersonCamera::minDistance).unit("m");
  type.method("setAiming", &ThirdPersonCamera::setAiming);
  type.method("snap", &ThirdPersonCamera::snap);
}

namespace {

bool belongsTo(const Collider& c, const Transform& root) {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (t == &root) return true;
  return false;
}

}  // namespace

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
  place(blend_);
}

void ThirdPersonCamera::snap() {
  blend_ = aiming_ ? 1.0f : 0.0f;
  place(blend_);
}

void ThirdPersonCamera::lateUpdate() {
  const Input& input = world().input();
  yaw_ = deltaAngle(0, yaw_ + input.getAxis("Mouse X") * sensitivityX);
  // Pushing the pointer up looks up, which brings the camera down behind the target.
  pitch_ = std::clamp(pitch_ - input.getAxis("Mouse Y") * sensitivityY, minPitch, maxPitch);
  const float rate = aimBlendTime > 0 ? world().time().deltaTime / aimBlendTime : 1.0f;
  blend_ = moveTowards(blend_, aiming_ ? 1.0f : 0.0f, rate);
  place(blend_);
}

void ThirdPersonCamera::place(float blend) {
  Transform* t = followed();
  if (!t) return;
  const Quaternion orbit = Quaternion::euler(pitch_, yaw_, 0);
  const float wanted = lerp(distance, aimDistance, blend);
  const float side = lerp(shoulder, aimShoulder, blend);
  const Vector3 pivot = t->position() + Vector3::up() * height;
  const Vector3 offset = orbit * Vector3::right() * side - orbit * Vector3::forward() * wanted;
  const float reach = offset.length();

  float along = reach;
  blocked_ = false;
  if (const PhysicsWorld* physics = world().findSystem<PhysicsWorld>(); physics && reach > kEpsilon) {
    for (const RaycastHit& hit : physics->raycastAll(pivot, offset, reach)) {
      if (!hit.collider || belongsTo(*hit.collider, *t)) continue;
      along = std::clamp(hit.distance - wallMargin, std::min(minDistance, reach), reach);
      blocked_ = true;
      break;
    }
  }
  const Vector3 at = reach > kEpsilon ? pivot + offset * (along / reach) : pivot;
  currentDistance_ = along;
  transform().setPositionAndRotation(at, orbit);
}

}  // namespace quench::character
