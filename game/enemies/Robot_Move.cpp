#include "game/enemies/Robot_Move.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace quench::game {

QUENCH_COMPONENT(Robot_Move) {
  type.field("CanShoot", &Robot_Move::CanShoot);
  type.field("stop_distance", &Robot_Move::stop_distance).unit("m");
  type.field("shoot_distance", &Robot_Move::shoot_distance).unit("m");
}

namespace {
const int kCanWalkId = Animator::stringToHash("CanWalk");
Transform* transformOf(GameObject* go) { return go ? &go->transform() : nullptr; }
}  // namespace

void Robot_Move::start() {
  anim = getComponent<Animator>();
  target = transformOf(world().findWithTag("Player"));
  agent = getComponent<NavMeshAgent>();
  _player = world().findWithTag("Player");
  _target = transformOf(_player.get());
}

void Robot_Move::update() {
  // Without a player there is nothing to walk to or measure against; the scene is missing it.
  if (!target || !_target) return;
  if (NavMeshAgent* a = agent.get(); a && a->isActiveAndEnabled()) {
    a->stoppingDistance = stop_distance;
    a->setDestination(_target->position());
  }
  // One distance serves both the walk and the guns: setting the animator's parameter moves nothing.
  const float distance = Vector3::distance(transform().position(), target->position());
  // A robot whose animator lacks the parameter simply shows no walk.
  if (Animator* a = anim.get(); a && a->hasParameter(kCanWalkId)) a->setBool(kCanWalkId, distance > stop_distance);
  CanShoot = distance <= shoot_distance;
}

}  // namespace quench::game
