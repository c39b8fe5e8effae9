#include "game/robot/TransformingRobotCameraScript.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace quench::game {

QUENCH_COMPONENT(TransformingRobotCameraScript) {
  type.field("target", &TransformingRobotCameraScript::target);
  type.field("turnSpeed", &TransformingRobotCameraScript::turnSpeed).unit("1/s");
  type.field("speed", &TransformingRobotCameraScript::speed).unit("1/s");
}

void TransformingRobotCameraScript::fixedUpdate() {
  const GameObject* t = target.get();
  if (!t) return;
  const float dt = world().time().deltaTime;
  Transform& self = transform();
  self.setPosition(Vector3::lerp(self.position(), t->transform().position(), dt * speed));
  self.setRotation(Quaternion::lerp(self.rotation(), t->transform().rotation(), dt * turnSpeed));
}

}  // namespace quench::game
