/*
 * Translates player input into calls on the character component. update() handles presses, which
 * are tied to a frame, and fixedUpdate() passes the axes on so that forces are applied in the
 * physics step. Both do nothing while the reference is empty.
 */
#include "game/robot/TransformingRobotUserController.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace quench::game {

QUENCH_COMPONENT(TransformingRobotUserController) {
  type.field("transformingRobotCharacter", &TransformingRobotUserController::transformingRobotCharacter);
}

void TransformingRobotUserController::start() {
  // Overrides any character assigned in the scene with the one on this object.
  transformingRobotCharacter = getComponent<TransformingRobotCharacter>();
}

void TransformingRobotUserController::update() {
  TransformingRobotCharacter* robot = transformingRobotCharacter.get();
  if (!robot) return;
  const Input& in = world().input();
  if (in.getKeyDown(quench::Key::P)) {
    robot->Plane();
  } else if (in.getKeyDown(quench::Key::R)) {
    robot->Robot();
  } else if (in.getKeyDown(quench::Key::T)) {
    robot->Tank();
  }
  // These three tests stand outside the chain above, so an attack, a punch and a hit can all fire
  // in the same frame, even along with a change of form.
  if (in.getButtonDown("Fire1")) robot->Attack();
  if (in.getButtonDown("Fire2")) robot->Punch();
  if (in.getKeyDown(quench::Key::H)) robot->Hit();
}

void TransformingRobotUserController::fixedUpdate() {
  if (TransformingRobotCharacter* robot = transformingRobotCharacter.get())
    robot->Move(world().input().getAxis("Vertical"), world().input().getAxis("Horizontal"));
}

}  // namespace quench::game
