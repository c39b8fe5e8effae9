/*
 * Looks up the player once in start, then each frame turns the chosen part by a spherical blend
 * toward the direction to that player. Without a part or a player it does nothing.
 */
#include "game/enemies/Robot_RotateTop.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace quench::game {

QUENCH_COMPONENT(Robot_RotateTop) {
  type.field("RotationSpeedTop", &Robot_RotateTop::RotationSpeedTop).unit("1/s");
  type.field("top", &Robot_RotateTop::top);
}

void Robot_RotateTop::start() {
  GameObject* player = world().findWithTag("Player");
  target = player ? &player->transform() : nullptr;
}

void Robot_RotateTop::update() {
  Transform* part = top.get();
  if (!part || !target) return;
  const Vector3 toward = target->position() - part->position();
  // Standing on the player's very spot there is no direction to turn to.
  if (toward.sqrLength() < 1e-8f) return;
  const Quaternion want = Quaternion::lookRotation(toward, Vector3::up());
  // At speed 5 and a 0.02 s frame the blend is 0.1, so a 90 degree gap shrinks to 81, then 72.9.
  part->setRotation(Quaternion::slerp(part->rotation(), want, RotationSpeedTop * world().time().deltaTime));
}

}  // namespace quench::game
