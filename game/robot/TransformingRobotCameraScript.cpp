/*
 * Moves a camera toward its target each physics step, with an optional wall test. fixedUpdate()
 * first passes both the goal and the camera's present position through clearOfWalls(), then eases
 * from the one to the other.
 */
#include "game/robot/TransformingRobotCameraScript.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CameraArm.h"
#include "engine/physics/PhysicsWorld.h"

namespace quench::game {

QUENCH_COMPONENT(TransformingRobotCameraScript) {
  type.field("target", &TransformingRobotCameraScript::target);
  type.field("turnSpeed", &TransformingRobotCameraScript::turnSpeed).unit("1/s");
  type.field("speed", &TransformingRobotCameraScript::speed).unit("1/s");
  type.field("pivot", &TransformingRobotCameraScript::pivot);
  type.field("pivotHeight", &TransformingRobotCameraScript::pivotHeight).unit("m");
  type.field("probeRadius", &TransformingRobotCameraScript::probeRadius).unit("m");
  type.field("wallMargin", &TransformingRobotCameraScript::wallMargin).unit("m");
}

// `blocked` is only ever raised here, never cleared, so the caller has to pass it in as false.
Vector3 TransformingRobotCameraScript::clearOfWalls(const Transform& p, Vector3 to, bool& blocked) const {
  const PhysicsWorld* physics = world().findSystem<PhysicsWorld>();
  const Vector3 from = p.position() + Vector3::up() * pivotHeight;
  const Vector3 arm = to - from;
  const float length = arm.length();
  // The length test also guards the divisions by `length` below.
  if (!physics || length <= kEpsilon) return to;
  const CameraArm::Reach free = CameraArm{probeRadius, wallMargin}.reach(*physics, p, from, arm / length, length);
  if (!free.blocked) return to;
  blocked = true;
  // Scales the whole arm by the free share: an arm of 4 m with 3 m free ends at three quarters of
  // the way.
  return from + arm * (free.length / length);
}

void TransformingRobotCameraScript::fixedUpdate() {
  const GameObject* t = target.get();
  if (!t) return;
  const float dt = world().time().deltaTime;
  Transform& self = transform();
  Vector3 goal = t->transform().position();
  Vector3 at = self.position();
  blocked_ = false;
  if (const Transform* p = pivot.get()) {
    goal = clearOfWalls(*p, goal, blocked_);
    // A wall between the robot and the camera as it stands: in front of the wall now, not
    // eased through it.
    bool behind = false;
    at = clearOfWalls(*p, at, behind);
    blocked_ = blocked_ || behind;
  }
  // The factor is the share of the gap closed in this step: at 0.02 s and speed 3 it is 0.06, so a
  // gap of 10 m shrinks by 0.6 m.
  self.setPosition(Vector3::lerp(at, goal, dt * speed));
  self.setRotation(Quaternion::lerp(self.rotation(), t->transform().rotation(), dt * turnSpeed));
}

}  // namespace quench::game
